/*
 * Draws a window background as nine quads cut from one texture and lets the player resize the
 * window by dragging its borders. SetSkin builds the quads once, and Resize later moves only their
 * vertices, so the corners keep their size while the edges and centre stretch. ProcessMouse drives
 * a drag: a press fills the grabbed flags through HitTestBorders, and each later call with the
 * capture held runs ResizeStep until the release. The drag depends on g_pkCapturedWin, which the
 * window manager shares and may clear between two calls. A step changes the size here but only
 * reports the change of position, as an event.
 */
#include "client/ui/KtWinTextPanel.h"

#include <algorithm>

#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// RaiseCount / LowerCount
//   One more (less) on a non-zero count.
void RaiseCount(KtMouseButtonEvent eEvent) {
    if (g_akMouseButton[eEvent].m_iCount != 0) {
        g_akMouseButton[eEvent].m_iCount++;
    }
}

void LowerCount(KtMouseButtonEvent eEvent) {
    if (g_akMouseButton[eEvent].m_iCount != 0) {
        g_akMouseButton[eEvent].m_iCount--;
    }
}

// InStrip
//   Whether (x, y) lies in the rectangle from (left, top) to (right, bottom), the right and
//   bottom coordinates excluded.
bool InStrip(std::int64_t iX, std::int64_t iY, std::int64_t iLeft, std::int64_t iTop,
             std::int64_t iRight, std::int64_t iBottom) {
    return iX >= iLeft && iX < iRight && iY >= iTop && iY < iBottom;
}

// ClampStep
//   The step d held so that iSize + iSign * d stays within [iMin, iMax] (iSign is -1 for the
//   left and top borders, whose drag shrinks the size, and +1 for the right and bottom ones).
std::int32_t ClampStep(std::int32_t iStep, std::int32_t iSize, std::int32_t iSign,
                       std::int32_t iMin, std::int32_t iMax) {
    // The bounds are worked out in 64 bits because the difference of two 32-bit values can
    // overflow. Example for a left border, size 120, limits 100 to 500: the step may run from 120
    // - 500 = -380 to 120 - 100 = 20, so dragging right stops after 20 pixels. For a right border
    // the range is -20 to 380. std::clamp requires iMin not to exceed iMax.
    const std::int64_t iLow = iSign > 0 ? static_cast<std::int64_t>(iMin) - iSize
                                        : static_cast<std::int64_t>(iSize) - iMax;
    const std::int64_t iHigh = iSign > 0 ? static_cast<std::int64_t>(iMax) - iSize
                                         : static_cast<std::int64_t>(iSize) - iMin;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(iStep, iLow, iHigh));
}

// AxisStep
//   One axis of a resize step: the new position and size for the grabbed borders, the near
//   one (left, top) winning as HitTestBorders leaves it alone.
void AxisStep(bool bNear, bool bFar, std::int32_t iStep, std::int32_t iPos, std::int32_t iSize,
              std::int32_t iMin, std::int32_t iMax, std::int32_t& riNewPos,
              std::int32_t& riNewSize) {
    riNewPos = iPos;
    riNewSize = iSize;
    if (bNear) {
        // Position and size take the same clamped step with opposite signs, so the far border
        // stays where it is. Example: position 50, size 120, minimum 100, step 30 is held to 20,
        // giving position 70 and size 100; the far end is 170 before and after.
        const std::int32_t iClamped = ClampStep(iStep, iSize, -1, iMin, iMax);
        riNewPos = iPos + iClamped;
        riNewSize = iSize - iClamped;
    } else if (bFar) {
        riNewSize = iSize + ClampStep(iStep, iSize, 1, iMin, iMax);
    }
}

} // namespace

KtWinTextPanel::KtWinTextPanel()
    : m_uiPanelWidth(0), m_uiPanelHeight(0), m_uiBorderHeight(0), m_uiBorderWidth(0),
      m_bResizable(0), m_bResizing(0), m_iLastMouseX(0), m_iLastMouseY(0), m_iGrabX(0), m_iGrabY(0),
      m_iGrabWidth(0), m_iGrabHeight(0), m_iMinWidth(kMinWidth), m_iMaxWidth(kMaxWidth),
      m_iMinHeight(kMinHeight), m_iMaxHeight(kMaxHeight), m_abGrabbed{0, 0, 0, 0},
      m_bInputLocked(0) {}

KtWinTextPanel::~KtWinTextPanel() = default;

void KtWinTextPanel::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (m_bInputLocked) {
        return;
    }

    const bool bPress = IsMouseEvent(KT_MOUSE_LEFT_PRESSED);
    // The short-circuit order matters: HitTestBorders rewrites the grabbed flags, so it runs only
    // on a press on the shown panel. Between presses the flags keep the borders the drag began
    // with, even when the pointer runs off them.
    if (bPress && IsShow() && HitTestBorders()) {
        BringToFront();
        // A press on a border is used up at once, so the frame does not drag on it.
        g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_ucHandled = 0;
        ConsumeMouseEvent(KT_MOUSE_LEFT_PRESSED);
        // Resizing starts only if no window holds the capture. Otherwise the border press has
        // still been used up above, but no resize follows.
        if (m_bResizable && !g_pkCapturedWin) {
            g_pkCapturedWin = this;
            if (!m_bResizing) {
                m_bResizing = 1;
                // ResizeStep works with differences from the last pointer position, so it is
                // seeded here. The first step, which runs further down in this same call, then
                // sees no movement.
                m_iLastMouseX = g_kMousePos.x;
                m_iLastMouseY = g_kMousePos.y;
                GetPosition(m_iGrabX, m_iGrabY);
                m_iGrabWidth = static_cast<std::int32_t>(GetWidth());
                m_iGrabHeight = static_cast<std::int32_t>(GetHeight());
            }
        } else {
            m_bResizing = 0;
        }
    } else {
        // A press that misses the borders ends a resize left over from a drag whose release was
        // not seen here.
        if (bPress) {
            m_bResizing = 0;
        }
        if (IsMouseEvent(KT_MOUSE_LEFT_RELEASED)) {
            // As for the frame's drag: the capture is already gone in the release frame.
            if (g_pkCapturedWin == this || m_bResizing) {
                // The capture is given back only if it is still this panel's; another window may
                // own it by now. m_bResizing alone is enough to get here, because RouteMouse drops
                // the capture once no button is held, before the panel sees the release.
                if (g_pkCapturedWin == this) {
                    g_pkCapturedWin = nullptr;
                }
                RecordHome();
            }
            m_bResizing = 0;
        }
    }

    // Both conditions are needed: the manager can clear the capture while m_bResizing is still
    // set, and the panel can hold the capture for a drag of the frame without resizing.
    if (m_bResizing && g_pkCapturedWin == this) {
        ResizeStep();
    }

    if (CanProcessInput()) {
        // The press counts stand one higher while the frame's step runs and are lowered again
        // after it, for example 1 to 2 and back to 1. A zero count is left alone both ways, so no
        // press is invented and none goes below zero.
        RaiseCount(KT_MOUSE_LEFT_PRESSED);
        RaiseCount(KT_MOUSE_RIGHT_PRESSED);
        KtWinFrame::ProcessMouse(rbHit);
        g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_ucHandled = 0;
        g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_ucHandled = 0;
        LowerCount(KT_MOUSE_LEFT_PRESSED);
        LowerCount(KT_MOUSE_RIGHT_PRESSED);
    }
}

void KtWinTextPanel::ResizeStep() {
    std::int32_t iDx = 0;
    std::int32_t iDy = 0;
    if (g_kMousePos.x == 0 && g_kMousePos.y == 0) {
        // The window manager's leave step runs with the pointer at (0, 0); the step then
        // follows the device's own vertical movement.
        iDx = 1;
        iDy = g_iMouseMoveY;
        m_iLastMouseX += 1;
        m_iLastMouseY += iDy;
    } else {
        iDx = g_kMousePos.x - m_iLastMouseX;
        iDy = g_kMousePos.y - m_iLastMouseY;
        m_iLastMouseX = g_kMousePos.x;
        m_iLastMouseY = g_kMousePos.y;
    }

    // Position and size are read afresh at each step, since the receiver of the event moves the
    // window between steps. Values kept from the start of the drag would be out of date.
    GetPosition(m_iGrabX, m_iGrabY);
    m_iGrabWidth = static_cast<std::int32_t>(GetWidth());
    m_iGrabHeight = static_cast<std::int32_t>(GetHeight());

    std::int32_t iNewX = 0;
    std::int32_t iNewY = 0;
    std::int32_t iNewWidth = 0;
    std::int32_t iNewHeight = 0;
    // The axes are independent, so a grabbed corner changes both. An axis with no grabbed border
    // keeps its position and size whatever the pointer does.
    AxisStep(m_abGrabbed[EDGE_LEFT] != 0, m_abGrabbed[EDGE_RIGHT] != 0, iDx, m_iGrabX, m_iGrabWidth,
             m_iMinWidth, m_iMaxWidth, iNewX, iNewWidth);
    AxisStep(m_abGrabbed[EDGE_TOP] != 0, m_abGrabbed[EDGE_BOTTOM] != 0, iDy, m_iGrabY,
             m_iGrabHeight, m_iMinHeight, m_iMaxHeight, iNewY, iNewHeight);

    // SetSizeLimits accepts any numbers, so a size could come out negative; it is held at 0 before
    // the cast, which would otherwise turn it into a huge unsigned size.
    Resize(static_cast<std::uint32_t>(std::max(iNewWidth, 0)),
           static_cast<std::uint32_t>(std::max(iNewHeight, 0)));

    // An entry can differ from zero only when the left or top border is grabbed. The array is
    // local to this call, so a receiver must copy the values rather than keep the pointer. The
    // event is raised at each step, also when nothing changed.
    std::int32_t aiMoved[2] = {iNewX - m_iGrabX, iNewY - m_iGrabY};
    RaiseEvent(kEventResized, aiMoved, kUp);
}

bool KtWinTextPanel::ContainsPoint(std::int32_t iX, std::int32_t iY) {
    ScreenToLocal(iX, iY);
    // The size is widened to a signed type so that the comparison with negative coordinates works.
    // For a width of 200, x may run from -7 to 206.
    const std::int64_t iWidth = GetWidth();
    const std::int64_t iHeight = GetHeight();
    return iX >= -kGrabReach && iX < iWidth + kGrabReach && iY >= -kGrabReach &&
           iY < iHeight + kGrabReach;
}

void KtWinTextPanel::Resize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The comparison is with the panel's own size, not the window's width and height, which Create
    // or other code sets separately.
    if (uiWidth == m_uiPanelWidth && uiHeight == m_uiPanelHeight) {
        return;
    }
    // The extra 1 keeps a centre at least one pixel wide and high: a border of 16 gives a minimum
    // of 33. The 64-bit product keeps a large border from wrapping to a small minimum.
    const std::uint64_t uiMinWidth = 2ull * m_uiBorderWidth + 1;
    const std::uint64_t uiMinHeight = 2ull * m_uiBorderHeight + 1;
    if (uiWidth < uiMinWidth) {
        uiWidth = static_cast<std::uint32_t>(uiMinWidth);
    }
    if (uiHeight < uiMinHeight) {
        uiHeight = static_cast<std::uint32_t>(uiMinHeight);
    }
    m_uiPanelWidth = uiWidth;
    m_uiPanelHeight = uiHeight;
    SetWidth(uiWidth);
    SetHeight(uiHeight);
    if (m_spPanelGeometry) {
        NiScreenElementsData* pkData = m_spPanelGeometry->GetScreenElementsData();
        if (pkData) {
            for (std::uint32_t ui = 0; ui < kQuadCount; ui++) {
                float afRect[4];
                // The quad number serves as the polygon index too, which holds because SetSkin
                // inserts the quads in this same order.
                QuadRect(ui, uiWidth, uiHeight, m_uiBorderWidth, m_uiBorderHeight, afRect);
                pkData->SetRectangle(static_cast<int>(ui), afRect[0], afRect[1], afRect[2],
                                     afRect[3]);
            }
            pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
            pkData->UpdateBound();
        }
    }
    NiAVObject::Update(0.0f, false);
}

bool KtWinTextPanel::Create(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                            std::uint32_t uiBorderWidth, std::int32_t iX, std::int32_t iY,
                            KtWin* pkParent, KtEventNode* pkTarget) {
    if (!CreateEmpty(iX, iY, pkParent, pkTarget, nullptr, 0)) {
        return false;
    }
    // SetSkin takes the border width first, while Create takes the height first, so the two
    // arguments change places here.
    if (!SetSkin(pkTexture, uiBorderWidth, uiBorderHeight)) {
        return false;
    }
    // SetSkin records only the panel size, so the window's own size is set here. It must come
    // after SetSkin, which has then ruled out a null texture.
    SetWidth(pkTexture->GetWidth());
    SetHeight(pkTexture->GetHeight());
    return true;
}

bool KtWinTextPanel::SetSkin(NiTexture* pkTexture, std::uint32_t uiBorderWidth,
                             std::uint32_t uiBorderHeight) {
    if (!pkTexture) {
        return false;
    }
    const std::uint32_t uiWidth = pkTexture->GetWidth();
    const std::uint32_t uiHeight = pkTexture->GetHeight();
    // Equality is refused as well: a texture 32 wide with borders of 16 would leave no centre
    // column. All checks come before the first store, so a refused skin leaves the earlier one
    // whole.
    if (uiWidth <= 2ull * uiBorderWidth || uiHeight <= 2ull * uiBorderHeight) {
        return false;
    }
    m_uiBorderWidth = uiBorderWidth;
    m_uiBorderHeight = uiBorderHeight;
    m_uiPanelWidth = uiWidth;
    m_uiPanelHeight = uiHeight;

    // Each quad takes four vertices and two triangles, so the nine need 36 and 18.
    NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData(
        false, true, 1, kQuadCount, 1, 4 * kQuadCount, 4, 2 * kQuadCount, 2);
    const float fWidth = static_cast<float>(uiWidth);
    const float fHeight = static_cast<float>(uiHeight);
    for (std::uint32_t ui = 0; ui < kQuadCount; ui++) {
        float afRect[4];
        QuadRect(ui, uiWidth, uiHeight, uiBorderWidth, uiBorderHeight, afRect);
        const int iPolygon = spData->Insert(4);
        spData->SetRectangle(iPolygon, afRect[0], afRect[1], afRect[2], afRect[3]);
        // Example with a 64 x 64 texture and borders of 16: the top-right quad is (48, 0, 16, 16),
        // so its texture rectangle runs from (0.75, 0) to (1, 0.25).
        spData->SetTextureRect(iPolygon, 0, afRect[0] / fWidth, afRect[1] / fHeight,
                               (afRect[0] + afRect[2]) / fWidth, (afRect[1] + afRect[3]) / fHeight);
    }
    spData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    spData->UpdateBound();

    NiRefPtr<NiScreenElements> spGeometry = new NiScreenElements(spData);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spGeometry->AttachPropertyRef(spAlpha);
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // Nearest filtering keeps texels of neighbouring slices from blending at the cuts when a slice
    // is stretched, and clamping keeps the outer edges from wrapping round to the opposite side.
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(
        pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spGeometry->AttachPropertyRef(spTexturing);

    if (m_spPanelGeometry) {
        // The old geometry must be detached before the member is overwritten, since the member is
        // what identifies the child to remove.
        DetachChild(m_spPanelGeometry);
    }
    m_spPanelGeometry = spGeometry;
    AttachChild(m_spPanelGeometry);
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
    return true;
}

bool KtWinTextPanel::HitTestBorders() {
    for (std::uint8_t& rbGrabbed : m_abGrabbed) {
        rbGrabbed = 0;
    }
    std::int32_t iScreenX = 0;
    std::int32_t iScreenY = 0;
    GetScreenPosition(iScreenX, iScreenY);
    const std::int64_t iX = iScreenX;
    const std::int64_t iY = iScreenY;
    const std::int64_t iW = GetWidth();
    const std::int64_t iH = GetHeight();
    const std::int64_t iMouseX = g_kMousePos.x;
    const std::int64_t iMouseY = g_kMousePos.y;
    const std::int64_t iReach = kGrabReach;
    // Example for a window at (100, 50), 200 x 100: the left strip covers x 93 to 106 and y 43 to
    // 156, the top strip x 93 to 306 and y 43 to 56. They overlap at the corner, where both flags
    // are set and the drag works on both axes.
    m_abGrabbed[EDGE_LEFT] =
        InStrip(iMouseX, iMouseY, iX - iReach, iY - iReach, iX + iReach, iY + iH + iReach);
    m_abGrabbed[EDGE_TOP] =
        InStrip(iMouseX, iMouseY, iX - iReach, iY - iReach, iX + iW + iReach, iY + iReach);
    m_abGrabbed[EDGE_RIGHT] = InStrip(iMouseX, iMouseY, iX + iW - iReach, iY - iReach,
                                      iX + iW + iReach, iY + iH + iReach);
    m_abGrabbed[EDGE_BOTTOM] = InStrip(iMouseX, iMouseY, iX - iReach, iY + iH - iReach,
                                       iX + iW + iReach, iY + iH + iReach);
    // Opposite strips can meet only when the window is less than 14 pixels across, twice the
    // reach. One border must win, since a drag moves one end of an axis.
    if (m_abGrabbed[EDGE_LEFT] && m_abGrabbed[EDGE_RIGHT]) {
        m_abGrabbed[EDGE_RIGHT] = 0;
    }
    if (m_abGrabbed[EDGE_TOP] && m_abGrabbed[EDGE_BOTTOM]) {
        m_abGrabbed[EDGE_BOTTOM] = 0;
    }
    return m_abGrabbed[EDGE_LEFT] || m_abGrabbed[EDGE_TOP] || m_abGrabbed[EDGE_RIGHT] ||
           m_abGrabbed[EDGE_BOTTOM];
}

bool KtWinTextPanel::IsGrabbed(Edge eEdge) const {
    return eEdge < EDGE_COUNT && m_abGrabbed[eEdge] != 0;
}

bool KtWinTextPanel::QuadRect(std::uint32_t uiQuad, std::uint32_t uiWidth, std::uint32_t uiHeight,
                              std::uint32_t uiBorderWidth, std::uint32_t uiBorderHeight,
                              float afRect[4]) {
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    const float fBw = static_cast<float>(uiBorderWidth);
    const float fBh = static_cast<float>(uiBorderHeight);
    // The nine rectangles tile the panel without gap or overlap. For 100 x 60 with borders 10 wide
    // and 8 high, the top is (10, 0, 80, 8) and the centre (10, 8, 80, 44). The row order is
    // relied on by SetSkin and Resize.
    const float akRects[kQuadCount][4] = {
        {0.0f, 0.0f, fBw, fBh},                       // top-left
        {fW - fBw, 0.0f, fBw, fBh},                   // top-right
        {0.0f, fH - fBh, fBw, fBh},                   // bottom-left
        {fW - fBw, fH - fBh, fBw, fBh},               // bottom-right
        {fBw, 0.0f, fW - 2.0f * fBw, fBh},            // top
        {0.0f, fBh, fBw, fH - 2.0f * fBh},            // left
        {fW - fBw, fBh, fBw, fH - 2.0f * fBh},        // right
        {fBw, fH - fBh, fW - 2.0f * fBw, fBh},        // bottom
        {fBw, fBh, fW - 2.0f * fBw, fH - 2.0f * fBh}, // centre
    };
    // An index past the end returns before the copy and leaves afRect untouched.
    if (uiQuad >= kQuadCount) {
        return false;
    }
    std::copy(akRects[uiQuad], akRects[uiQuad] + 4, afRect);
    return true;
}

KtWinTextPanel* KtWinTextPanel::CreateTextPanel(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                                                std::uint32_t uiBorderWidth, std::int32_t iX,
                                                std::int32_t iY, KtWin* pkParent,
                                                KtEventNode* pkTarget) {
    return KtCreateWin<KtWinTextPanel>([&](KtWinTextPanel& kPanel) {
        return kPanel.Create(pkTexture, uiBorderHeight, uiBorderWidth, iX, iY, pkParent, pkTarget);
    });
}
