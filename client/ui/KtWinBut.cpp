/*
 * Turns left mouse events into a button's look and its clicks. ProcessMouse lets KtWin's step do
 * the hit test, works out press, capture and release, calls the virtual OnClick when a click is
 * due and hands the resulting state to SetState, which picks the image frame. A subclass changes
 * what a click does by replacing OnClick, as the close button does. Creation records the image
 * set's frame count, on which SetState relies to choose a frame.
 */
#include "client/ui/KtWinBut.h"

#include "client/services/InterfaceSounds.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"

KtWinBut::KtWinBut()
    : m_uiCommandId(0), m_uiCommandParam(0), m_uiClickMode(CLICK_AT_RELEASE),
      m_uiState(STATE_NORMAL), m_bPressed(false), m_uiFrameCount(0), m_bClickSound(true),
      m_bChecked(false) {}

void KtWinBut::SetEnable(bool bEnable) {
    KtWin::SetEnable(bEnable);
    if (!IsEnable()) {
        SetState(STATE_DISABLED);
    }
}

void KtWinBut::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (!CanProcessInput()) {
        return;
    }

    // Both events are sampled before KtWin's step, which may consume them; read afterwards, a
    // press or release over the button could be missed.
    const bool bPress = IsMouseEvent(KT_MOUSE_LEFT_PRESSED);
    const bool bRelease = IsMouseEvent(KT_MOUSE_LEFT_RELEASED);

    // KtWin's step consumes the left-held event over the window; a button leaves it for the
    // windows behind.
    KtMouseButtonRecord& kHeld = g_akMouseButton[KT_MOUSE_LEFT_HELD];
    const std::int32_t iHeld = kHeld.m_iCount;
    KtWin::ProcessMouse(rbHit);
    if (kHeld.m_iCount < iHeld) {
        kHeld.m_iCount = iHeld;
    }
    const bool bOver = rbHit;

    // Without the button held, a stale press is dropped even if its release was never seen here.
    // This comes before the press branch, which may set the flag again.
    if (!IsMouseEvent(KT_MOUSE_LEFT_HELD)) {
        m_bPressed = false;
    }

    if (bPress && bOver) {
        // KtWin's step consumed the press.
        if (m_uiClickMode == CLICK_AT_RELEASE) {
            g_pkCapturedWin = this;
            m_bPressed = true;
        } else {
            // With the flag clear, a button that clicks at the press shows the mouse-over look,
            // not the pressed one, unless it is checked.
            m_bPressed = false;
            OnClick();
            PlayClickSound();
        }
    } else if (bRelease) {
        m_bPressed = false;
        if (g_pkCapturedWin == this) {
            g_pkCapturedWin = nullptr;
            // A release over the button was consumed by KtWin's step already.
            if (!bOver) {
                ConsumeMouseEvent(KT_MOUSE_LEFT_RELEASED);
            }
        }
        // The capture is not part of this test: the window manager may already have taken it back
        // in the release frame, before the windows run.
        if (bOver && m_uiClickMode == CLICK_AT_RELEASE) {
            OnClick();
            PlayClickSound();
        }
    }

    if (m_bChecked) {
        SetState(STATE_PRESSED);
    } else if (bOver) {
        SetState(m_bPressed ? STATE_PRESSED : STATE_OVER);
    } else {
        // Dragging off a pressed button goes from state 1 to 2, and dragging back returns it to 1,
        // so the user sees that the press is still pending.
        SetState(m_bPressed ? STATE_OVER : STATE_NORMAL);
    }
}

void KtWinBut::SetCommandId(std::uint32_t uiCommandId) {
    m_uiCommandId = uiCommandId;
}

void KtWinBut::SetCommandParam(std::uint32_t uiParam) {
    m_uiCommandParam = uiParam;
}

std::uint32_t KtWinBut::GetCommandId() const {
    return m_uiCommandId;
}

void KtWinBut::OnClick() {
    PostClickCommand();
}

void KtWinBut::PostClickCommand() {
    if (KtWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, m_uiCommandId, m_uiCommandParam);
    }
}

void KtWinBut::SetChecked(bool bChecked) {
    // Only the flag changes here; the look follows at the next ProcessMouse that is allowed to
    // take input.
    m_bChecked = bChecked;
}

void KtWinBut::SetStuckDown(bool bStuckDown) {
    m_bChecked = bStuckDown;
}

bool KtWinBut::CreateNoImage(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, KtWin* pkParent, std::uint32_t uiCommandId,
                             const char* pcName, std::int32_t iId) {
    if (!KtWin::Create(iX, iY, uiWidth, uiHeight, pkParent, pcName, iId)) {
        return false;
    }
    SetState(STATE_NORMAL);
    m_uiFrameCount = 0;
    SetCommandId(uiCommandId);
    return true;
}

bool KtWinBut::CreateFromTextureRects(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                      bool bAlphaMask, const std::int32_t* piRects,
                                      std::uint32_t uiCount, KtWin* pkParent,
                                      std::uint32_t uiCommandId) {
    // The local reference holds the new set until Create has returned.
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromTextureRects(pkTexture, bAlphaMask, piRects, uiCount);
    if (!spSet) {
        return false;
    }
    return Create(iX, iY, spSet, pkParent, uiCommandId, nullptr, 0);
}

bool KtWinBut::Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                      std::uint32_t uiCommandId, const char* pcName, std::int32_t iId) {
    // A null set makes this call fail, which keeps the GetFrameCount call below from being reached
    // with one.
    if (!KtWinImage::Create(iX, iY, pkSet, pkParent, pcName, iId)) {
        return false;
    }
    // State 0 selects frame 0 whatever the count, so this can precede storing the count.
    SetState(STATE_NORMAL);
    m_uiFrameCount = pkSet->GetFrameCount();
    SetCommandId(uiCommandId);
    return true;
}

void KtWinBut::SetState(std::uint32_t uiState) {
    if (uiState == m_uiState) {
        return;
    }
    // The hook runs before the store, so GetState still gives the old state inside it.
    OnStateChanged(uiState);
    m_uiState = uiState;
    if (uiState > STATE_DISABLED) {
        return;
    }
    // The looks lie in frames 0 to 3; a set without the look's frame shows frame 0.
    const std::int32_t iFrame = uiState < m_uiFrameCount ? static_cast<std::int32_t>(uiState) : 0;
    // With a two-frame set, state 1 shows frame 1, while states 2 and 3 fail the comparison and
    // show frame 0.
    SelectFrame(iFrame);
}

void KtWinBut::OnStateChanged(std::uint32_t) {}

void KtWinBut::PlayClickSound() const {
    if (m_bClickSound) {
        PlayButtonSound();
    }
}

KtWinBut* KtWinBut::CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                 KtWin* pkParent, std::uint32_t uiCommandId, const char* pcName,
                                 std::int32_t iId) {
    // Capturing by reference is enough, since KtCreateWin runs the lambda before it returns.
    return KtCreateWin<KtWinBut>([&](KtWinBut& kWin) {
        return kWin.Create(iX, iY, pkSet, pkParent, uiCommandId, pcName, iId);
    });
}

KtWinBut* KtWinBut::CreateButtonNoImage(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                        std::uint32_t uiHeight, KtWin* pkParent,
                                        std::uint32_t uiCommandId, const char* pcName,
                                        std::int32_t iId) {
    return KtCreateWin<KtWinBut>([&](KtWinBut& kWin) {
        return kWin.CreateNoImage(iX, iY, uiWidth, uiHeight, pkParent, uiCommandId, pcName, iId);
    });
}

// Replaces the command post, so the command id 0 given at creation is not sent by a click.
void KtWinCloseBut::OnClick() {
    if (KtWin* pkParent = GetParentWin()) {
        PostWinMsg(pkParent, MSG_HIDE, 0, 0);
    }
}

KtWinCloseBut* KtWinCloseBut::CreateCloseButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                                KtWin* pkParent) {
    return KtCreateWin<KtWinCloseBut>(
        [&](KtWinCloseBut& kWin) { return kWin.Create(iX, iY, pkSet, pkParent, 0, nullptr, 0); });
}
