#include "client/ui/KtWinFrame.h"

#include <cstdlib>

#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiInput.h"

namespace {

// RaiseCount
//   One more on a non-zero count, so that the inherited handling cannot use the event up.
void RaiseCount(KtMouseButtonRecord& kRecord) {
    if (kRecord.m_iCount != 0) {
        kRecord.m_iCount++;
    }
}

// LowerCount
//   One less on a non-zero count.
void LowerCount(KtMouseButtonRecord& kRecord) {
    if (kRecord.m_iCount != 0) {
        kRecord.m_iCount--;
    }
}

} // namespace

KtWinFrame::KtWinFrame()
    : m_pkEventTarget(nullptr), m_iDragOffsetX(0), m_iDragOffsetY(0), m_bDraggable(1),
      m_bDragging(0), m_iGrabOffsetX(0), m_iGrabOffsetY(0), m_iHomeX(0),
      m_iHomeY(0), m_abSnapEdge{1, 1, 1, 1}, m_abSnapped{0, 0, 0, 0} {
    RecordHome();
}

KtWinFrame::~KtWinFrame() = default;

void KtWinFrame::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (!CanProcessInput()) {
        return;
    }
    KtMouseButtonRecord& kPress = g_akMouseButton[KT_MOUSE_LEFT_PRESSED];
    KtMouseButtonRecord& kRelease = g_akMouseButton[KT_MOUSE_LEFT_RELEASED];

    // The inherited handling may use up one of each; the raise keeps them pending here.
    RaiseCount(kPress);
    RaiseCount(kRelease);
    KtWinImage::ProcessMouse(rbHit);
    kPress.m_ucHandled = 0;
    kRelease.m_ucHandled = 0;

    const bool bPress = IsMouseEvent(KT_MOUSE_LEFT_PRESSED);
    const bool bRelease = IsMouseEvent(KT_MOUSE_LEFT_RELEASED);
    if (bPress && rbHit) {
        // A press on a frame never reaches the windows behind it, drag or not.
        kPress.m_ucHandled = 1;
        if (m_bDraggable && !g_pkCapturedWin) {
            g_pkCapturedWin = this;
            if (!m_bDragging) {
                m_bDragging = 1;
                m_iDragOffsetX = GetX() - g_kMousePos.x;
                m_iDragOffsetY = GetY() - g_kMousePos.y;
                m_iGrabOffsetX = m_iDragOffsetX;
                m_iGrabOffsetY = m_iDragOffsetY;
            }
        } else {
            m_bDragging = 0;
        }
    } else {
        if (bPress) {
            m_bDragging = 0;
        }
        if (bRelease) {
            // The window manager gives the capture back in the release frame before any
            // window runs, so the release that ends this frame's own drag counts too.
            if (g_pkCapturedWin == this || m_bDragging) {
                if (g_pkCapturedWin == this) {
                    g_pkCapturedWin = nullptr;
                }
                kRelease.m_ucHandled = 1;
                RecordHome();
            }
            m_bDragging = 0;
        }
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    if (g_kMousePos.x < 0 || g_kMousePos.y < 0 ||
        static_cast<std::int64_t>(g_kMousePos.x) > kScreen.m_uiMaxX ||
        static_cast<std::int64_t>(g_kMousePos.y) > kScreen.m_uiMaxY) {
        m_bDragging = 0;
        if (g_pkCapturedWin == this) {
            g_pkCapturedWin = nullptr;
        }
    }

    if (m_bDragging && g_pkCapturedWin == this) {
        MoveSnapped(g_kMousePos.x + m_iDragOffsetX, g_kMousePos.y + m_iDragOffsetY);
    }

    // The events this frame used up go; then the raises are taken back.
    for (KtMouseButtonRecord* pkRecord : {&kPress, &kRelease}) {
        if (pkRecord->m_ucHandled) {
            LowerCount(*pkRecord);
        }
        pkRecord->m_ucHandled = 0;
    }
    LowerCount(kPress);
    LowerCount(kRelease);
}

void KtWinFrame::Notify(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    if (m_pkEventTarget) {
        m_pkEventTarget->Notify(uiCode, pvData, pkSender);
    }
    KtWinImage::Notify(uiCode, pvData, pkSender);
}

void KtWinFrame::BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    if (m_pkEventTarget) {
        m_pkEventTarget->Notify(uiCode, pvData, pkSender);
    }
    KtWinImage::BubbleUp(uiCode, pvData, pkSender);
}

void KtWinFrame::SetEventTarget(KtEventNode* pkTarget) {
    m_pkEventTarget = pkTarget;
}

void KtWinFrame::SetDraggable(bool bDraggable) {
    m_bDraggable = bDraggable ? 1 : 0;
}

bool KtWinFrame::IsDraggable() const {
    return m_bDraggable != 0;
}

bool KtWinFrame::CreateEmpty(std::int32_t iX, std::int32_t iY, KtWin* pkParent,
                             KtEventNode* pkTarget, const char* pcName, std::int32_t iId) {
    if (!KtWin::Create(iX, iY, 1, 1, pkParent, pcName, iId)) {
        return false;
    }
    // The frame draws nothing of its own.
    ReleaseImageInst();
    SetShow(false);
    SetEventTarget(pkTarget);
    return true;
}

bool KtWinFrame::CreateFromTexture(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                   bool bAlphaMask, std::int32_t iTexX, std::int32_t iTexY,
                                   std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                   KtWin* pkParent, KtEventNode* pkTarget, const char* pcName,
                                   std::int32_t iId) {
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromTexture(pkTexture, bAlphaMask, iTexX, iTexY, uiTexWidth, uiTexHeight);
    if (!spSet) {
        return false;
    }
    return Create(iX, iY, spSet, pkParent, pkTarget, pcName, iId);
}

bool KtWinFrame::Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        KtEventNode* pkTarget, const char* pcName, std::int32_t iId) {
    if (!KtWinImage::Create(iX, iY, pkSet, pkParent, pcName, iId)) {
        return false;
    }
    SetShow(false);
    RecordHome();
    SetEventTarget(pkTarget);
    return true;
}

void KtWinFrame::RecordHome() {
    m_iHomeX = GetX();
    m_iHomeY = GetY();
}

void KtWinFrame::SnapAxis(Edge eEdge, std::int32_t& riPos, std::int32_t iExtent, std::int32_t iEdge,
                          std::int32_t iMouse, std::int32_t& riHome, std::int32_t& riDragOffset,
                          std::int32_t iGrabOffset) {
    // Held at the edge: the position is the edge's, and the offset puts it there from the
    // pointer's current place, so the next request is that place plus the movement since.
    auto Hold = [&]() {
        riDragOffset = iEdge - iMouse - iExtent;
        riPos = iEdge - iExtent;
    };
    if (!m_abSnapped[eEdge]) {
        if (std::abs(static_cast<std::int64_t>(riPos) + iExtent - iEdge) < kSnapDistance) {
            m_abSnapped[eEdge] = 1;
            riHome = riPos;
            Hold();
        }
        return;
    }
    // The unsnapped position follows the pointer while the window is held.
    riHome += riPos + iExtent - iEdge;
    if (std::abs(static_cast<std::int64_t>(riHome) + iExtent - iEdge) < kSnapDistance) {
        Hold();
        return;
    }
    m_abSnapped[eEdge] = 0;
    riHome = riPos;
    riDragOffset = iGrabOffset;
}

void KtWinFrame::MoveSnapped(std::int32_t iX, std::int32_t iY) {
    const KtScreenSize& kScreen = KtGetScreenSize();
    const std::int32_t iRight = static_cast<std::int32_t>(kScreen.m_uiMaxX);
    const std::int32_t iBottom = static_cast<std::int32_t>(kScreen.m_uiMaxY);
    const std::int32_t iWidthExtent = static_cast<std::int32_t>(GetWidth()) - 1;
    const std::int32_t iHeightExtent = static_cast<std::int32_t>(GetHeight()) - 1;
    if (m_abSnapEdge[EDGE_LEFT]) {
        SnapAxis(EDGE_LEFT, iX, 0, 0, g_kMousePos.x, m_iHomeX, m_iDragOffsetX, m_iGrabOffsetX);
    }
    if (m_abSnapEdge[EDGE_TOP]) {
        SnapAxis(EDGE_TOP, iY, 0, 0, g_kMousePos.y, m_iHomeY, m_iDragOffsetY, m_iGrabOffsetY);
    }
    if (m_abSnapEdge[EDGE_RIGHT]) {
        SnapAxis(EDGE_RIGHT, iX, iWidthExtent, iRight, g_kMousePos.x, m_iHomeX, m_iDragOffsetX,
                 m_iGrabOffsetX);
    }
    if (m_abSnapEdge[EDGE_BOTTOM]) {
        SnapAxis(EDGE_BOTTOM, iY, iHeightExtent, iBottom, g_kMousePos.y, m_iHomeY, m_iDragOffsetY,
                 m_iGrabOffsetY);
    }
    SetPosition(iX, iY);
}

bool KtWinFrame::IsSnapped(Edge eEdge) const {
    return eEdge < EDGE_COUNT && m_abSnapped[eEdge] != 0;
}
