#pragma once

// Boxed multi-line labels over characters: the store sign of a character that runs a private
// store (owner, kind of store and title) and the chat balloon of a character that just spoke.
// GDI writes the lines into the pool's scratch texture, a half-transparent box with cut corners
// and a white outline is drawn around them and the result is composed into the object's fixed
// cell of the pool texture, which its screen quad shows.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/d3d9/D3D9.h"
#include "platform/gdi/WinGdi.h"

class Char;
class NiCamera;
struct HeadUpPoolResources;

// The drawing state of one boxed label: the surfaces open while it is drawn and the layout of
// its last drawing (lines, box and text origin in cell pixels).
struct BoxedLabel {
    static constexpr std::uint32_t kMaxLines = 4;
    // Every cell is this many pixels high.
    static constexpr std::int32_t kCellHeight = 81;
    // The box's fixed rows: the text block ends above kTextBottom, the box above kBoxBottom.
    static constexpr std::int32_t kTextBottom = 70;
    static constexpr std::int32_t kBoxTop = 65;
    static constexpr std::int32_t kBoxBottom = 73;
    // The scratch rectangle the outline is drawn in.
    static constexpr std::int32_t kOutlineHeight = 80;
    // The scratch's colour keys and the colours they compose to.
    static constexpr std::uint32_t kEmptyPixel = 0xFF00FF;
    static constexpr std::uint32_t kShadePixel = 0xFF01FF;
    static constexpr std::uint32_t kOutlinePixel = 0xFFFFFF;
    static constexpr std::uint32_t kShadeColour = 0x80000000;

    // The box indices of m_aiBox.
    enum { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    IDirect3DSurface9* m_pkScratchSurface = nullptr;
    IDirect3DSurface9* m_pkDestSurface = nullptr;
    std::uint32_t m_uiLineCount = 0;
    const char* m_apcLineStart[kMaxLines] = {};
    std::uint32_t m_auiLineLength[kMaxLines] = {};
    std::int32_t m_iBoxWidth = 0;
    std::int32_t m_iBoxHeight = 0;
    std::int32_t m_iLineHeight = 0;
    std::int32_t m_iTextX = 0;
    std::int32_t m_iTextY = 0;
    std::int32_t m_aiBox[4] = {0, 0, 0, 0};
};

// What differs between the pools' labels.
struct BoxedLabelStyle {
    std::int32_t m_iCellWidth;
    std::int32_t m_iWrapWidth;
    bool m_bLineFeedEnds; // a line-feed byte ends a line (signs)
    const HeadUpPoolResources* m_pkResources;
};

// OpenBoxedLabelSurfaces
//   Level 0 of the pool's scratch and of the pool texture into the label; false (neither kept)
//   when either is missing.
bool OpenBoxedLabelSurfaces(BoxedLabel& kLabel, const BoxedLabelStyle& kStyle,
                            NiSourceTexture* pkPoolTexture);

// CloseBoxedLabelSurfaces
//   Releases the surfaces the label holds.
void CloseBoxedLabelSurfaces(BoxedLabel& kLabel);

// DrawBoxedLabel
//   With the surfaces open: lays the text (uiLength bytes) out in lines, draws the outline and
//   the lines in the colour into the scratch and composes the box into the cell at the
//   origin. Stops where a device context or a lock is refused (the cell keeps what was
//   composed before).
void DrawBoxedLabel(BoxedLabel& kLabel, const BoxedLabelStyle& kStyle, const char* pcText,
                    std::uint32_t uiLength, COLORREF uiColour, const std::int32_t (&aiOrigin)[2]);

// MakeBoxedLabelQuad
//   The hidden quad over the cell of the pool texture (cells of iCellWidth x 81 filling its
//   width in rows) and the cell's origin: textured nearest and modulated, under a white
//   material.
NiScreenElementsPtr MakeBoxedLabelQuad(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell,
                                       std::int32_t iCellWidth, std::int32_t (&aiOrigin)[2]);

// SetBoxedLabelAlpha
//   The alpha of the quad's material (its revision raised).
void SetBoxedLabelAlpha(NiScreenElements* pkQuad, float fAlpha);

// Where ProjectBoxedLabel leaves a label.
enum class BoxedLabelPlace {
    Gone,   // no character of the handle, or it stands beyond the range
    Hidden, // its head does not project onto the screen
    Shown,  // kScreen holds the projected head (x, y, depth)
};

// ProjectBoxedLabel
//   The common first steps of a label's update: the character of the handle, within the range
//   of the scene camera; the quad's alpha by the distance (fading out over the last 300
//   units); the character's name tag point (raised 3) projected onto the layer camera's
//   screen. A hidden label's quad is culled, a shown one's not. fAnchorDistance is the scene
//   camera's distance to that point.
BoxedLabelPlace ProjectBoxedLabel(std::uint16_t usHandle, NiScreenElements* pkQuad,
                                  const NiCamera* pkSceneCamera, const NiCamera* pkLayerCamera,
                                  const Char*& rpkChar, NiPoint3& kScreen, float& fAnchorDistance);

class StoreSign {
public:
    static constexpr std::int32_t kCellWidth = 228;
    static constexpr std::int32_t kCellHeight = BoxedLabel::kCellHeight;
    static constexpr std::int32_t kWrapWidth = 200;
    static constexpr std::uint32_t kMaxLines = BoxedLabel::kMaxLines;
    static constexpr float kLifetime = 12.0f;
    static constexpr COLORREF kSellingColour = 0xF0BA91;
    static constexpr COLORREF kBuyingColour = 0xBDC2F3;
    static constexpr std::uint32_t kLastTextSize = 256;
    // The quad's place from the projected head, and the player's own sign's extra lift.
    static constexpr float kOffsetX = -114.0f;
    static constexpr float kOffsetY = -102.0f;
    static constexpr float kMainCharLift = 8.0f;

    StoreSign(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell);
    virtual ~StoreSign();

    StoreSign(const StoreSign&) = delete;
    StoreSign& operator=(const StoreSign&) = delete;

    // SetText
    //   Lays the text out in at most four lines (a line feed ends a line) and draws the box and
    //   the lines into the sign's cell; keeps the text for DrawLastText.
    void SetText(const char* pcText);

    // DrawLastText
    //   Draws the kept text again (in the sign's colour of that moment).
    void DrawLastText();

    // Update
    //   Places the quad over its character's head, fades it with the distance and takes the
    //   hovered-sign role when the mouse is inside its box and it is the nearest such sign.
    void Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera);

    // IsAlive
    //   Active and at most kLifetime seconds old.
    bool IsAlive(float fTime) const;

    void SetAlpha(float fAlpha);

    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    std::uint32_t GetCell() const { return m_uiCell; }
    COLORREF GetTextColour() const { return m_uiTextColour; }
    void SetTextColour(COLORREF uiColour) { m_uiTextColour = uiColour; }
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float fTime) { m_fStartTime = fTime; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    bool IsActive() const { return m_uiActive != 0; }
    const BoxedLabel& GetLabel() const { return m_kLabel; }
    const std::int32_t (&GetCellOrigin() const)[2] { return m_aiCellOrigin; }
    // The quad's last screen place (x, y, depth).
    const NiPoint3& GetScreenPosition() const { return m_kScreen; }
    const char* GetLastText() const { return m_acLastText; }
    bool WasHovered() const { return m_ucWasHovered != 0; }

private:
    COLORREF m_uiTextColour = 0xFFFFFF;
    std::uint32_t m_uiCell;
    std::uint16_t m_usHandle = 0xFFFF;
    std::vector<char> m_kBuffer;
    float m_fStartTime = 0.0f;
    std::uint32_t m_uiActive = 1;
    NiSourceTexture* m_pkPoolTexture;
    NiScreenElementsPtr m_spQuad;
    std::int32_t m_aiCellOrigin[2] = {0, 0};
    BoxedLabel m_kLabel;
    NiPoint3 m_kScreen{0.0f, 0.0f, 0.0f};
    char m_acLastText[kLastTextSize] = {};
    std::uint8_t m_ucWasHovered = 0;
};
