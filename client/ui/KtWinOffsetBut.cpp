#include "client/ui/KtWinOffsetBut.h"

#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"

namespace {

// RaiseCount
//   One more on a count that is not 0.
void RaiseCount(KtMouseButtonEvent eEvent) {
    KtMouseButtonRecord& kRecord = g_akMouseButton[eEvent];
    if (kRecord.m_iCount != 0) {
        kRecord.m_iCount++;
    }
}

// DropCount
//   One less on a count, never below 0.
void DropCount(KtMouseButtonEvent eEvent) {
    KtMouseButtonRecord& kRecord = g_akMouseButton[eEvent];
    if (kRecord.m_iCount > 0) {
        kRecord.m_iCount--;
    }
}

} // namespace

KtWinOffsetBut::KtWinOffsetBut()
    : m_bDragOutWatch(false), m_bOwnerFlag(false), m_bDraggedOut(false), m_auiOwnerValues{},
      m_iBaseX(0), m_iBaseY(0), m_iOffsetX(0), m_iOffsetY(0), m_bOffsetOn(false) {}

KtWinOffsetBut::~KtWinOffsetBut() = default;

void KtWinOffsetBut::SetOwnerValue(std::uint32_t uiIndex, std::uint32_t uiValue) {
    if (uiIndex < kOwnerValueCount) {
        m_auiOwnerValues[uiIndex] = uiValue;
    }
}

std::uint32_t KtWinOffsetBut::GetOwnerValue(std::uint32_t uiIndex) const {
    return uiIndex < kOwnerValueCount ? m_auiOwnerValues[uiIndex] : 0;
}

void KtWinOffsetBut::MoveByOffset() {
    if (m_bOffsetOn) {
        SetPosition(m_iBaseX + m_iOffsetX, m_iBaseY + m_iOffsetY);
    }
}

void KtWinOffsetBut::SetState(std::uint32_t uiState) {
    if (uiState == GetState()) {
        return;
    }
    StoreState(uiState);
    const std::uint32_t uiFrames = GetFrameCount();
    switch (uiState) {
    case STATE_NORMAL:
        SelectFrame(0);
        if (m_bOffsetOn) {
            SetPosition(m_iBaseX, m_iBaseY);
        }
        break;
    case STATE_PRESSED:
        // A two-frame set shows its second frame, its pressed look.
        SelectFrame(uiFrames >= 3 ? 2 : (uiFrames == 2 ? 1 : 0));
        MoveByOffset();
        break;
    case STATE_OVER:
        if (uiFrames >= 3) {
            SelectFrame(2);
            MoveByOffset();
        } else {
            SelectFrame(0);
        }
        break;
    case STATE_DISABLED:
        SelectFrame(uiFrames >= 4 ? 3 : 0);
        break;
    default:
        break;
    }
}

void KtWinOffsetBut::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (!CanProcessInput()) {
        return;
    }
    const bool bPress = IsMouseEvent(KT_MOUSE_LEFT_PRESSED);
    const bool bRelease = IsMouseEvent(KT_MOUSE_LEFT_RELEASED);
    RaiseCount(KT_MOUSE_LEFT_PRESSED);
    RaiseCount(KT_MOUSE_LEFT_RELEASED);
    KtWin::ProcessMouse(rbHit);
    const bool bOver = rbHit;

    bool bPressHandled = false;
    bool bReleaseHandled = false;
    if (bPress && bOver) {
        if (GetClickMode() == CLICK_AT_PRESS) {
            OnClick();
            SetPressed(false);
        } else {
            g_pkCapturedWin = this;
            SetPressed(true);
        }
        bPressHandled = true;
    } else if (bRelease) {
        SetPressed(false);
        if (g_pkCapturedWin == this) {
            g_pkCapturedWin = nullptr;
            bReleaseHandled = true;
        }
        if (bOver && GetClickMode() == CLICK_AT_RELEASE) {
            OnClick();
            bReleaseHandled = true;
        }
    }

    if (bOver) {
        if (IsPressed()) {
            SetState(STATE_PRESSED);
        } else {
            SetState(STATE_OVER);
            m_bDraggedOut = false;
        }
    } else if (IsPressed()) {
        if (m_bDragOutWatch) {
            m_bDraggedOut = true;
        }
    } else {
        SetState(STATE_NORMAL);
        m_bDraggedOut = false;
    }

    if (bPressHandled) {
        DropCount(KT_MOUSE_LEFT_PRESSED);
    }
    if (bReleaseHandled) {
        DropCount(KT_MOUSE_LEFT_RELEASED);
    }
    DropCount(KT_MOUSE_LEFT_PRESSED);
    DropCount(KT_MOUSE_LEFT_RELEASED);
}

KtWinOffsetBut* KtWinOffsetBut::CreateOffsetButton(std::int32_t iX, std::int32_t iY,
                                                   KtImageSet* pkSet, KtWin* pkParent,
                                                   std::uint32_t uiCommandId, const char* pcName,
                                                   std::int32_t iId) {
    return KtCreateWin<KtWinOffsetBut>([&](KtWinOffsetBut& kWin) {
        return kWin.Create(iX, iY, pkSet, pkParent, uiCommandId, pcName, iId);
    });
}
