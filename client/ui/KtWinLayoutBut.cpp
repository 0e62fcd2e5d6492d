/*
 * Implements a button for a row of a layout: clicks are posted to the parent with the row index,
 * and the state picks the image frame. The selected flag overrides the state that mouse handling
 * leaves behind.
 */
#include "client/ui/KtWinLayoutBut.h"

#include "client/ui/KtWinFactory.h"

// Row -1 means no row is set; the casts in the click handlers send it as 0xFFFFFFFF.
KtWinLayoutBut::KtWinLayoutBut() : m_bSelected(false), m_iRowIndex(-1) {}

KtWinLayoutBut::~KtWinLayoutBut() = default;

// The base class must run first, since it may set another state; a selected button then ends up
// selected again.
void KtWinLayoutBut::ProcessMouse(bool& rbHit) {
    KtWinRClickBut::ProcessMouse(rbHit);
    if (m_bSelected) {
        SetState(STATE_SELECTED);
    }
}

void KtWinLayoutBut::OnClick() {
    if (KtWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, GetCommandId(), static_cast<std::uint32_t>(m_iRowIndex));
    }
}

void KtWinLayoutBut::OnRightClick() {
    if (KtWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, static_cast<std::uint32_t>(GetRightCommand()),
                    static_cast<std::uint32_t>(m_iRowIndex));
    }
}

void KtWinLayoutBut::SetState(std::uint32_t uiState) {
    const bool bChanged = uiState != GetState();
    StoreState(uiState);
    if (!bChanged) {
        return;
    }
    // Frames are 0 normal, 1 selected, 2 over, 3 disabled. A set too short for a look falls back
    // to frame 0: with two frames, over shows 0 and selected shows 1.
    const std::uint32_t uiFrames = GetFrameCount();
    switch (uiState) {
    case STATE_NORMAL:
        SelectFrame(0);
        break;
    case STATE_OVER:
        SelectFrame(uiFrames > 2 ? 2 : 0);
        break;
    case STATE_DISABLED:
        SelectFrame(uiFrames > 3 ? 3 : 0);
        break;
    case STATE_SELECTED:
        SelectFrame(uiFrames > 1 ? 1 : 0);
        break;
    default:
        // The pressed look and unknown states keep the frame shown.
        break;
    }
}

// Null is skipped, so indices count only the cells really added, in order.
void KtWinLayoutBut::AddCell(KtWin* pkCell) {
    if (pkCell) {
        m_kCells.push_back(pkCell);
    }
}

KtWin* KtWinLayoutBut::GetCell(std::uint32_t uiIndex) const {
    return uiIndex < m_kCells.size() ? m_kCells[uiIndex] : nullptr;
}

KtWinLayoutBut* KtWinLayoutBut::CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                             KtWin* pkParent, std::uint32_t uiCommandId,
                                             std::int32_t iRightCommandId) {
    return KtCreateWin<KtWinLayoutBut>([&](KtWinLayoutBut& kWin) {
        return kWin.Create(iX, iY, pkSet, pkParent, uiCommandId, iRightCommandId);
    });
}
