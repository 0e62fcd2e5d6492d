#include "client/ui/KtWinRClickBut.h"

#include <cstddef>

#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"

namespace {

// The records raised around KtWinBut's step, so that an event it consumed still counts as
// pending for the right-button steps here.
constexpr KtMouseButtonEvent akRaisedEvents[] = {
    KT_MOUSE_LEFT_PRESSED,
    KT_MOUSE_LEFT_RELEASED,
    KT_MOUSE_RIGHT_PRESSED,
    KT_MOUSE_RIGHT_RELEASED,
};

} // namespace

KtWinRClickBut::KtWinRClickBut() : m_iRightCommandId(0), m_iRightParam(0) {}

void KtWinRClickBut::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (!CanProcessInput()) {
        return;
    }

    bool abRaised[std::size(akRaisedEvents)];
    for (std::size_t ui = 0; ui < std::size(akRaisedEvents); ui++) {
        KtMouseButtonRecord& kRecord = g_akMouseButton[akRaisedEvents[ui]];
        abRaised[ui] = kRecord.m_iCount != 0;
        if (abRaised[ui]) {
            kRecord.m_iCount++;
        }
    }

    KtMouseButtonRecord& kRightPressed = g_akMouseButton[KT_MOUSE_RIGHT_PRESSED];
    KtMouseButtonRecord& kRightReleased = g_akMouseButton[KT_MOUSE_RIGHT_RELEASED];
    const std::int32_t iRightPressed = kRightPressed.m_iCount;
    const std::int32_t iRightReleased = kRightReleased.m_iCount;

    KtWinBut::ProcessMouse(rbHit);
    const bool bOver = rbHit;

    // KtWin's step inside consumed the right events over the button as any window does. Here
    // a right event is consumed only when this button handles it, so that one it leaves (the
    // left button wins) stays for the windows behind.
    if (kRightPressed.m_iCount < iRightPressed) {
        kRightPressed.m_iCount = iRightPressed;
    }
    if (kRightReleased.m_iCount < iRightReleased) {
        kRightReleased.m_iCount = iRightReleased;
    }

    if (!IsMouseEvent(KT_MOUSE_LEFT_PRESSED) && !IsMouseEvent(KT_MOUSE_LEFT_RELEASED)) {
        kRightPressed.m_ucHandled = 0;
        kRightReleased.m_ucHandled = 0;
        if (IsMouseEvent(KT_MOUSE_RIGHT_PRESSED) && bOver) {
            if (GetClickMode() == CLICK_AT_PRESS) {
                OnRightClick();
                SetPressed(false);
            } else {
                g_pkCapturedWin = this;
                SetPressed(true);
            }
            kRightPressed.m_ucHandled = 1;
            SetState(IsPressed() ? STATE_PRESSED : STATE_OVER);
        } else if (IsMouseEvent(KT_MOUSE_RIGHT_RELEASED)) {
            SetPressed(false);
            if (g_pkCapturedWin == this) {
                g_pkCapturedWin = nullptr;
                kRightReleased.m_ucHandled = 1;
            }
            if (bOver) {
                // A release over the button clicks also when the press began elsewhere.
                if (GetClickMode() == CLICK_AT_RELEASE) {
                    OnRightClick();
                }
                kRightReleased.m_ucHandled = 1;
                SetState(STATE_OVER);
            } else {
                SetState(STATE_NORMAL);
            }
        } else if (bOver) {
            SetState(IsPressed() ? STATE_PRESSED : STATE_OVER);
        } else {
            SetState(IsPressed() ? STATE_OVER : STATE_NORMAL);
        }
    }

    for (KtMouseButtonRecord* pkRecord : {&kRightPressed, &kRightReleased}) {
        if (pkRecord->m_ucHandled && pkRecord->m_iCount != 0) {
            pkRecord->m_iCount--;
        }
        pkRecord->m_ucHandled = 0;
    }
    for (std::size_t ui = 0; ui < std::size(akRaisedEvents); ui++) {
        if (abRaised[ui]) {
            ConsumeMouseEvent(akRaisedEvents[ui]);
        }
    }
}

void KtWinRClickBut::SetRightCommand(std::int32_t iCommandId) {
    m_iRightCommandId = iCommandId;
}

void KtWinRClickBut::SetRightParam(std::int32_t iParam) {
    m_iRightParam = iParam;
}

void KtWinRClickBut::OnRightClick() {
    if (KtWin* pkParent = GetParentWin()) {
        // The two values travel as 32-bit words, as the left command's do.
        PostCommand(pkParent, static_cast<std::uint32_t>(m_iRightCommandId),
                    static_cast<std::uint32_t>(m_iRightParam));
    }
}

bool KtWinRClickBut::CreateEmpty(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                 std::uint32_t uiHeight, KtWin* pkParent, std::uint32_t uiCommandId,
                                 std::int32_t iRightCommandId) {
    if (!CreateNoImage(iX, iY, uiWidth, uiHeight, pkParent, uiCommandId, nullptr, 0)) {
        return false;
    }
    SetRightCommand(iRightCommandId);
    return true;
}

bool KtWinRClickBut::CreateFromTextureRects(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                            bool bAlphaMask, const std::int32_t* piRects,
                                            std::uint32_t uiCount, KtWin* pkParent,
                                            std::uint32_t uiCommandId,
                                            std::int32_t iRightCommandId) {
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromTextureRects(pkTexture, bAlphaMask, piRects, uiCount);
    if (!spSet) {
        return false;
    }
    return Create(iX, iY, spSet, pkParent, uiCommandId, iRightCommandId);
}

bool KtWinRClickBut::Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                            std::uint32_t uiCommandId, std::int32_t iRightCommandId) {
    if (!KtWinBut::Create(iX, iY, pkSet, pkParent, uiCommandId, nullptr, 0)) {
        return false;
    }
    SetRightCommand(iRightCommandId);
    return true;
}

KtWinRClickBut* KtWinRClickBut::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                       std::uint32_t uiHeight, KtWin* pkParent,
                                       std::int32_t iCommandId, std::int32_t iRightCommandId) {
    return KtCreateWin<KtWinRClickBut>([&](KtWinRClickBut& kWin) {
        return kWin.CreateEmpty(iX, iY, uiWidth, uiHeight, pkParent,
                                static_cast<std::uint32_t>(iCommandId), iRightCommandId);
    });
}

KtWinRClickBut* KtWinRClickBut::CreateFromImageSet(std::int32_t iX, std::int32_t iY,
                                                   KtImageSet* pkSet, KtWin* pkParent,
                                                   std::uint32_t uiCommandId,
                                                   std::int32_t iRightCommandId) {
    return KtCreateWin<KtWinRClickBut>([&](KtWinRClickBut& kWin) {
        return kWin.Create(iX, iY, pkSet, pkParent, uiCommandId, iRightCommandId);
    });
}
