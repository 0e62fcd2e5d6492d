#pragma once

// The text panel: a frame window whose background is a nine-slice panel cut from one texture
// (four corners, four edges and the centre), so it takes any size above twice its borders, and
// which the player can resize by dragging its borders when the panel is resizable. The border
// grab zones reach 7 pixels to each side of each edge, outside the window too. The item
// tooltips, the multi-line text windows, the chat panels and MessageWin build on it.
//
// A resize reports the position change of the left and top borders as event 13 (two i32: new
// x - x, new y - y) raised upwards; the panel does not move itself, the receiver moves it.

#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"

class NiTexture;

class KtWinTextPanel : public KtWinFrame {
    NiDeclareTypeRecord(KtWinTextPanel, KtWinFrame);

public:
    // The event a resize step raises upwards; its data is two i32 (dx, dy of the position).
    static constexpr std::uint32_t kEventResized = 13;

    // How far the border grab strips (and the point test) reach beyond each edge, both ways.
    static constexpr std::int32_t kGrabReach = 7;

    // The size limits of border dragging.
    static constexpr std::int32_t kMinWidth = 100;
    static constexpr std::int32_t kMaxWidth = 500;
    static constexpr std::int32_t kMinHeight = 60;
    static constexpr std::int32_t kMaxHeight = 300;

    // The number of quads of the panel geometry, in the order of QuadRect.
    static constexpr std::uint32_t kQuadCount = 9;

    // KtWinTextPanel
    //   A frame that is neither resizable nor resizing nor input locked, with the limits
    //   100..500 wide and 60..300 high, no panel geometry and nothing grabbed.
    KtWinTextPanel();

    // ~KtWinTextPanel
    //   Releases the panel geometry.
    ~KtWinTextPanel() override;

    // ---- KtWin overrides ----

    // The frame's creations stay reachable; a panel is made through its own Create below.
    using KtWinFrame::Create;

    // ProcessMouse
    //   The panel's mouse step: nothing (rbHit false) while input is locked. A left press on
    //   a border of the shown panel brings it to the front and is used up at once; on a
    //   resizable panel with no capture held it takes the capture and starts a resize. The
    //   release that ends a resize gives the capture back (when still held) and records home.
    //   While resizing with the
    //   capture, one resize step (the grabbed borders follow the pointer within the limits,
    //   then event 13 upwards). Last, when the panel can take input, the frame's dragging with
    //   the left and right presses kept for it. rbHit: the frame's answer.
    void ProcessMouse(bool& rbHit) override;

    // ContainsPoint
    //   Whether the screen point, in window coordinates, lies within 7 pixels of the window:
    //   -7 <= x < width + 7 and -7 <= y < height + 7.
    bool ContainsPoint(std::int32_t iX, std::int32_t iY) override;

    // ---- Virtual operations added here, in slot order ----

    // Resize
    //   Nothing when the size equals the panel size. Otherwise the width is raised to at least
    //   2 x border width + 1 and the height to at least 2 x border height + 1; the panel size
    //   and the window's width and height take them, the nine quads move to their rectangles
    //   for the new size (texture coordinates stay) and the window is updated.
    virtual void Resize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // Create
    //   CreateEmpty (x, y, parent, target, no name, id 0), then SetSkin (texture, border
    //   width, border height), then the window takes the texture's size. False when either
    //   step fails.
    virtual bool Create(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                        std::uint32_t uiBorderWidth, std::int32_t iX, std::int32_t iY,
                        KtWin* pkParent, KtEventNode* pkTarget);

    // ---- Non-virtual operations ----

    // SetSkin
    //   False unless the texture exists and is wider than twice the border width and higher
    //   than twice the border height. Stores the borders, takes the texture size as the panel
    //   size and makes the panel geometry: blending on, the texture as base map (modes 0,
    //   apply mode 2) and the nine quads with texture coordinates equal to their rectangles
    //   divided by the texture size; attaches it under the window (replacing an earlier one)
    //   and updates the window. True.
    bool SetSkin(NiTexture* pkTexture, std::uint32_t uiBorderWidth, std::uint32_t uiBorderHeight);

    // HitTestBorders
    //   Clears the four grabbed flags and tests the pointer against the strips reaching 7
    //   pixels to each side of each edge of the window's screen rectangle (right and bottom
    //   coordinates excluded). Left wins over right and top over bottom when both are hit.
    //   Whether any border is grabbed.
    bool HitTestBorders();

    // SetResizable / IsResizable
    //   Whether border dragging may resize the panel.
    void SetResizable(bool bResizable) { m_bResizable = bResizable ? 1 : 0; }
    bool IsResizable() const { return m_bResizable != 0; }

    // SetSizeLimits
    //   The size range border dragging keeps to, in place of 100..500 x 60..300.
    void SetSizeLimits(std::int32_t iMinWidth, std::int32_t iMaxWidth, std::int32_t iMinHeight,
                       std::int32_t iMaxHeight) {
        m_iMinWidth = iMinWidth;
        m_iMaxWidth = iMaxWidth;
        m_iMinHeight = iMinHeight;
        m_iMaxHeight = iMaxHeight;
    }

    // IsResizing
    //   Whether a resize is under way.
    bool IsResizing() const { return m_bResizing != 0; }

    // SetInputLocked / IsInputLocked
    //   Whether the panel ignores the mouse altogether (neither resizes nor drags).
    void SetInputLocked(bool bLocked) { m_bInputLocked = bLocked ? 1 : 0; }
    bool IsInputLocked() const { return m_bInputLocked != 0; }

    // IsGrabbed
    //   The grabbed flag of the last border test for an edge (KtWinFrame::Edge); false for an
    //   index past the last edge.
    bool IsGrabbed(Edge eEdge) const;

    // GetPanelWidth / GetPanelHeight
    //   The nine-slice panel's size.
    std::uint32_t GetPanelWidth() const { return m_uiPanelWidth; }
    std::uint32_t GetPanelHeight() const { return m_uiPanelHeight; }

    // GetBorderWidth / GetBorderHeight
    //   The widths of the left and right slices and the heights of the top and bottom ones.
    std::uint32_t GetBorderWidth() const { return m_uiBorderWidth; }
    std::uint32_t GetBorderHeight() const { return m_uiBorderHeight; }

    // GetPanelGeometry
    //   The nine quads, or null before SetSkin.
    NiScreenElements* GetPanelGeometry() const { return m_spPanelGeometry; }

    // QuadRect
    //   The rectangle (x, y, width, height) of quad uiQuad for a panel of uiWidth x uiHeight
    //   with the given borders: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 top,
    //   5 left, 6 right, 7 bottom, 8 centre. False for an index past the last quad.
    static bool QuadRect(std::uint32_t uiQuad, std::uint32_t uiWidth, std::uint32_t uiHeight,
                         std::uint32_t uiBorderWidth, std::uint32_t uiBorderHeight,
                         float afRect[4]);

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateTextPanel
    //   A text panel made by Create.
    static KtWinTextPanel* CreateTextPanel(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                                           std::uint32_t uiBorderWidth, std::int32_t iX,
                                           std::int32_t iY, KtWin* pkParent, KtEventNode* pkTarget);

private:
    // ResizeStep
    //   One step of a border drag: the grabbed borders follow the pointer within the limits,
    //   Resize, then event 13 upwards with the change of position.
    void ResizeStep();

    std::uint32_t m_uiPanelWidth;
    std::uint32_t m_uiPanelHeight;
    std::uint32_t m_uiBorderHeight;
    std::uint32_t m_uiBorderWidth;
    NiRefPtr<NiScreenElements> m_spPanelGeometry;
    std::uint8_t m_bResizable;
    std::uint8_t m_bResizing;
    std::int32_t m_iLastMouseX;
    std::int32_t m_iLastMouseY;
    std::int32_t m_iGrabX;
    std::int32_t m_iGrabY;
    std::int32_t m_iGrabWidth;
    std::int32_t m_iGrabHeight;
    std::int32_t m_iMinWidth;
    std::int32_t m_iMaxWidth;
    std::int32_t m_iMinHeight;
    std::int32_t m_iMaxHeight;
    std::uint8_t m_abGrabbed[EDGE_COUNT];
    std::uint8_t m_bInputLocked;
};

using KtWinTextPanelPtr = NiRefPtr<KtWinTextPanel>;
