/*
 * Draws boxed text labels in two passes and keeps store signs placed over their characters.
 * Layout, DrawOutline and DrawLines work in a scratch surface where two reserved colours stand for
 * "nothing" and "shade"; Compose then turns that picture into alpha pixels in the label's own cell
 * of the pool texture. StoreSign::SetText runs this path between opening and closing the surfaces,
 * since signs share one scratch. StoreSign::Update runs apart from it: it projects the character's
 * head, moves the quad and competes for the hovered-sign role held by HeadUpTextManager. Losing
 * that role makes a sign draw its text again in its store's colour.
 */
#include "client/world/headup/StoreSign.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiCamera.h"
#include "client/ui/KtUiInput.h"
#include "client/world/headup/HeadUpSurfaces.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/NamePlate.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/CodePage949.h"

namespace {

// The name tag point is raised this much before it is projected.
constexpr float kAnchorRaise = 3.0f;

// The four corner patterns, rows top to bottom: 1 writes the outline, 2 the shade, 0 leaves
// the pixel.
using CornerPattern = std::uint8_t[4][4];
// Each pattern overlaps the ends of the straight frame lines. Placed at (left - 3, top - 3), the 1
// in the second row lands on (left, top - 2), where the top line starts, and the 1 in the last row
// on (left - 2, top), where the left line starts.
constexpr CornerPattern kTopLeft = {{0, 0, 0, 2}, {0, 0, 2, 1}, {0, 2, 1, 2}, {2, 1, 2, 2}};
constexpr CornerPattern kBottomLeft = {{2, 1, 2, 2}, {0, 2, 1, 2}, {0, 0, 2, 1}, {0, 0, 0, 2}};
constexpr CornerPattern kTopRight = {{2, 0, 0, 0}, {1, 2, 0, 0}, {2, 1, 2, 0}, {2, 2, 1, 2}};
constexpr CornerPattern kBottomRight = {{2, 2, 1, 2}, {2, 1, 2, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}};

// A locked rectangle of a surface, every access kept inside it. Pixels are read and written
// as 0x00RRGGBB (24-bit formats) or 0xAARRGGBB values.
class LockedPixels {
public:
    // Lock
    //   Locks the rectangle (clipped to the surface) of a 24- or 32-bit surface; false when
    //   the format is another, the rectangle empty or the lock refused.
    bool Lock(IDirect3DSurface9* pkSurface, std::int32_t iLeft, std::int32_t iTop,
              std::int32_t iRight, std::int32_t iBottom) {
        D3DSURFACE_DESC kDesc;
        if (pkSurface == nullptr || FAILED(pkSurface->GetDesc(&kDesc))) {
            return false;
        }
        // The byte count is what Get and Put copy per pixel. With 3 bytes the top byte of a value
        // is dropped on writing and reads back as 0.
        if (kDesc.Format == D3DFMT_R8G8B8) {
            m_iBytes = 3;
        } else if (kDesc.Format == D3DFMT_A8R8G8B8 || kDesc.Format == D3DFMT_X8R8G8B8) {
            m_iBytes = 4;
        } else {
            return false;
        }
        // std::max and std::min need both arguments of one type, hence the explicit LONG.
        const RECT kRect = {std::max<LONG>(iLeft, 0), std::max<LONG>(iTop, 0),
                            std::min<LONG>(iRight, static_cast<LONG>(kDesc.Width)),
                            std::min<LONG>(iBottom, static_cast<LONG>(kDesc.Height))};
        if (kRect.right <= kRect.left || kRect.bottom <= kRect.top) {
            return false;
        }
        D3DLOCKED_RECT kLocked;
        if (FAILED(pkSurface->LockRect(&kLocked, &kRect, 0)) || kLocked.pBits == nullptr) {
            return false;
        }
        // The surface is remembered only after the lock succeeded, so Unlock and the destructor
        // never unlock one that was refused. No reference is taken: the surface must outlive this
        // object.
        m_pkSurface = pkSurface;
        m_pucBits = static_cast<std::uint8_t*>(kLocked.pBits);
        m_iPitch = kLocked.Pitch;
        // Coordinates stay those of the asked rectangle.
        m_iOriginX = kRect.left - iLeft;
        // The locked bits start at the clipped corner, so the origin is how much was cut off.
        // Asked for top -5, the lock starts at row 0 and the origin is 5: y = 5 reaches the first
        // locked row and y = 4 is outside.
        m_iOriginY = kRect.top - iTop;
        m_iWidth = kRect.right - kRect.left;
        m_iHeight = kRect.bottom - kRect.top;
        return true;
    }

    void Unlock() {
        if (m_pkSurface != nullptr) {
            m_pkSurface->UnlockRect();
            m_pkSurface = nullptr;
        }
    }

    // Unlocking on scope exit matters to the callers: DrawOutline's lock must be gone before
    // DrawLines asks the same surface for a device context, and Compose may return with only the
    // scratch locked.
    ~LockedPixels() { Unlock(); }

    // False outside the locked rectangle, with ruiValue left as it was.
    bool Get(std::int32_t x, std::int32_t y, std::uint32_t& ruiValue) const {
        std::uint8_t* pucPixel = At(x, y);
        if (pucPixel == nullptr) {
            return false;
        }
        ruiValue = 0;
        // Copying the low bytes relies on little-endian order, in which blue comes first in memory
        // for both pixel sizes.
        std::memcpy(&ruiValue, pucPixel, static_cast<std::size_t>(m_iBytes));
        return true;
    }

    void Put(std::int32_t x, std::int32_t y, std::uint32_t uiValue) {
        if (std::uint8_t* pucPixel = At(x, y)) {
            std::memcpy(pucPixel, &uiValue, static_cast<std::size_t>(m_iBytes));
        }
    }

    // Fill
    //   iWidth x iHeight pixels from (x, y), what lies outside left alone.
    void Fill(std::int32_t x, std::int32_t y, std::int32_t iWidth, std::int32_t iHeight,
              std::uint32_t uiValue) {
        for (std::int32_t j = 0; j < iHeight; j++) {
            for (std::int32_t i = 0; i < iWidth; i++) {
                Put(x + i, y + j, uiValue);
            }
        }
    }

private:
    // The one place where coordinates become an address. Null outside the rectangle is what lets
    // Fill, DrawCorner and Compose run over the edges without checks of their own, and keeps a
    // label from writing into a neighbouring cell.
    std::uint8_t* At(std::int32_t x, std::int32_t y) const {
        const std::int32_t iX = x - m_iOriginX;
        const std::int32_t iY = y - m_iOriginY;
        if (m_pucBits == nullptr || iX < 0 || iY < 0 || iX >= m_iWidth || iY >= m_iHeight) {
            return nullptr;
        }
        // The pitch is the byte distance between rows of the whole surface, which can be more than
        // the width times the pixel size.
        return m_pucBits + static_cast<std::ptrdiff_t>(iY) * m_iPitch +
               static_cast<std::ptrdiff_t>(iX) * m_iBytes;
    }

    IDirect3DSurface9* m_pkSurface = nullptr;
    std::uint8_t* m_pucBits = nullptr;
    std::int32_t m_iPitch = 0;
    std::int32_t m_iBytes = 0;
    std::int32_t m_iOriginX = 0;
    std::int32_t m_iOriginY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
};

// The line count that keeps the box's first row (box top - 3) inside the cell.
std::uint32_t LinesThatFit(std::int32_t iLineHeight) {
    // The box grows upwards from fixed bottom rows, so height is lost at the top. There are 62
    // rows of room: a line height of 12 takes 13 rows a line and gives 62 / 13 = 4 lines, a height
    // of 20 gives 62 / 21 = 2.
    const std::int32_t iRoom = BoxedLabel::kBoxTop - 3;
    const std::int32_t iFit = iRoom / (std::max(iLineHeight, 0) + 1);
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(iFit, 0, BoxedLabel::kMaxLines));
}

// Layout
//   Clears the scratch's cell area to the empty colour, measures the line height and splits
//   the text into lines; the box follows from them. False when the scratch's context is
//   refused.
bool Layout(BoxedLabel& kLabel, const BoxedLabelStyle& kStyle, const char* pcText,
            std::uint32_t uiLength) {
    HDC hDC = nullptr;
    if (FAILED(kLabel.m_pkScratchSurface->GetDC(&hDC))) {
        return false;
    }
    const RECT kCell = {0, 0, kStyle.m_iCellWidth, BoxedLabel::kCellHeight};
    // The brush has to paint exactly kEmptyPixel, because Compose leaves out only that colour;
    // another one would show as an opaque rectangle around the box.
    FillRect(hDC, &kCell, kStyle.m_pkResources->m_hBrush);
    HGDIOBJ hOldFont = SelectObject(hDC, kStyle.m_pkResources->m_hFont);
    SIZE kSize = {0, 0};
    // Only the height is used; it belongs to the font and not to the letter, so one character is
    // enough.
    GetTextExtentPoint32A(hDC, "W", 1, &kSize);
    kLabel.m_iLineHeight = kSize.cy;

    const std::uint32_t uiMaxLines = LinesThatFit(kLabel.m_iLineHeight);
    std::uint32_t uiPos = 0;
    std::int32_t iMaxWidth = 0;
    kLabel.m_uiLineCount = 0;
    for (std::uint32_t uiLine = 0; uiLine < uiMaxLines; uiLine++) {
        const std::uint32_t uiStart = uiPos;
        std::int32_t iWidth = 0;
        while (uiPos < uiLength) {
            const char* pcChar = pcText + uiPos;
            // The line feed is tested before the width, so one that follows an exactly full line
            // ends that line and adds no blank one. It counts into the line's length, so a blank
            // line still moves uiPos and is not taken for the end of the text below.
            if (kStyle.m_bLineFeedEnds && *pcChar == '\n') {
                uiPos++;
                break;
            }
            // A two-byte character is measured and wrapped as one unit, so it is never split
            // between lines. A lead byte that is the last byte of the text counts as a single one,
            // which keeps the read inside uiLength.
            const std::uint32_t uiChar =
                IsDBCSLeadByte(static_cast<BYTE>(*pcChar)) && uiPos + 1 < uiLength ? 2 : 1;
            SIZE kChar = {0, 0};
            GetTextExtentPoint32A(hDC, pcChar, static_cast<int>(uiChar), &kChar);
            if (iWidth + kChar.cx > kStyle.m_iWrapWidth) {
                break;
            }
            iWidth += kChar.cx;
            uiPos += uiChar;
        }
        // Nothing was taken: either the text is used up or one character alone is wider than the
        // wrap width. In the second case the remaining lines could not advance either.
        if (uiPos == uiStart) {
            break;
        }
        // The line points into the caller's text and is not copied, so that text must stay in
        // place for as long as the lines are used.
        kLabel.m_apcLineStart[uiLine] = pcText + uiStart;
        kLabel.m_auiLineLength[uiLine] = uiPos - uiStart;
        kLabel.m_uiLineCount = uiLine + 1;
        iMaxWidth = std::max(iMaxWidth, iWidth);
    }
    // Clears the unused entries, so that no pointer into an earlier text stays behind when the new
    // one has fewer lines.
    for (std::uint32_t uiLine = kLabel.m_uiLineCount; uiLine < BoxedLabel::kMaxLines; uiLine++) {
        kLabel.m_apcLineStart[uiLine] = nullptr;
        kLabel.m_auiLineLength[uiLine] = 0;
    }

    // Each line takes one spare row. Two lines of height 12, the wider 100 pixels, in a cell of
    // 228: block 26, text at (64, 44), box from (59, 39) to (168, 73), box width 109 and height
    // 34. Width and height thus equal right - left and bottom - top, which Compose relies on.
    const std::int32_t iBlock =
        static_cast<std::int32_t>(kLabel.m_uiLineCount) * (kLabel.m_iLineHeight + 1);
    kLabel.m_iTextX = (kStyle.m_iCellWidth - iMaxWidth) / 2;
    kLabel.m_iTextY = BoxedLabel::kTextBottom - iBlock;
    kLabel.m_aiBox[BoxedLabel::kLeft] = kLabel.m_iTextX - 5;
    kLabel.m_aiBox[BoxedLabel::kTop] = BoxedLabel::kBoxTop - iBlock;
    kLabel.m_aiBox[BoxedLabel::kRight] = kLabel.m_iTextX + 4 + iMaxWidth;
    kLabel.m_aiBox[BoxedLabel::kBottom] = BoxedLabel::kBoxBottom;
    kLabel.m_iBoxWidth = iMaxWidth + 9;
    kLabel.m_iBoxHeight = iBlock + 8;

    // The context's own font goes back before the context is released, and the release must come
    // before any lock of the scratch.
    SelectObject(hDC, hOldFont);
    kLabel.m_pkScratchSurface->ReleaseDC(hDC);
    return true;
}

// The pattern's zeros are skipped, so the cut-off corner keeps the empty key and stays transparent
// in the cell.
void DrawCorner(LockedPixels& kPixels, std::int32_t x, std::int32_t y,
                const CornerPattern& kPattern) {
    for (std::int32_t j = 0; j < 4; j++) {
        for (std::int32_t i = 0; i < 4; i++) {
            if (kPattern[j][i] == 1) {
                kPixels.Put(x + i, y + j, BoxedLabel::kOutlinePixel);
            } else if (kPattern[j][i] == 2) {
                kPixels.Put(x + i, y + j, BoxedLabel::kShadePixel);
            }
        }
    }
}

// DrawOutline
//   The white frame two pixels outside the box and its cut corners, into the scratch.
bool DrawOutline(const BoxedLabel& kLabel, const BoxedLabelStyle& kStyle) {
    LockedPixels kPixels;
    // The frame reaches 3 pixels beyond the box. At the full sign wrap width of 200 the box spans
    // 9 to 218, so columns 6 to 221 are touched, and the lowest row is 76; all of it lies inside
    // this rectangle.
    if (!kPixels.Lock(kLabel.m_pkScratchSurface, 0, 0, kStyle.m_iCellWidth - 1,
                      BoxedLabel::kOutlineHeight)) {
        return false;
    }
    const std::int32_t iLeft = kLabel.m_aiBox[BoxedLabel::kLeft];
    const std::int32_t iTop = kLabel.m_aiBox[BoxedLabel::kTop];
    const std::int32_t iRight = kLabel.m_aiBox[BoxedLabel::kRight];
    const std::int32_t iBottom = kLabel.m_aiBox[BoxedLabel::kBottom];
    for (std::int32_t x = iLeft; x <= iRight; x++) {
        kPixels.Put(x, iTop - 2, BoxedLabel::kOutlinePixel);
        kPixels.Put(x, iBottom + 2, BoxedLabel::kOutlinePixel);
    }
    for (std::int32_t y = iTop; y <= iBottom; y++) {
        kPixels.Put(iLeft - 2, y, BoxedLabel::kOutlinePixel);
        kPixels.Put(iRight + 2, y, BoxedLabel::kOutlinePixel);
    }
    // The left and top corners start 3 pixels outside the box and end on its edge; the right and
    // bottom ones start on the edge. Their shade pixels also cover the edge spots that the fills
    // in Compose miss.
    DrawCorner(kPixels, iLeft - 3, iTop - 3, kTopLeft);
    DrawCorner(kPixels, iLeft - 3, iBottom, kBottomLeft);
    DrawCorner(kPixels, iRight, iTop - 3, kTopRight);
    DrawCorner(kPixels, iRight, iBottom, kBottomRight);
    return true;
}

// DrawLines
//   The lines in the colour over the scratch, transparent background.
bool DrawLines(const BoxedLabel& kLabel, const BoxedLabelStyle& kStyle, COLORREF uiColour) {
    HDC hDC = nullptr;
    if (FAILED(kLabel.m_pkScratchSurface->GetDC(&hDC))) {
        return false;
    }
    // With an opaque background GDI would paint a block behind the glyphs, and Compose would copy
    // it into the cell as solid pixels.
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, uiColour);
    HGDIOBJ hOldFont = SelectObject(hDC, kStyle.m_pkResources->m_hFont);
    // Uses the same font and line step as Layout, so the measured box fits. Every line starts at
    // the same x: the block is centred in the cell, the lines in it are left-aligned.
    for (std::uint32_t i = 0; i < kLabel.m_uiLineCount; i++) {
        TextOutA(hDC, kLabel.m_iTextX,
                 kLabel.m_iTextY + static_cast<std::int32_t>(i) * (kLabel.m_iLineHeight + 1),
                 kLabel.m_apcLineStart[i], static_cast<int>(kLabel.m_auiLineLength[i]));
    }
    SelectObject(hDC, hOldFont);
    kLabel.m_pkScratchSurface->ReleaseDC(hDC);
    return true;
}

// Compose
//   The cell cleared, the half-transparent box filled in, and the scratch laid over it: the
//   shade key as the box's black, the empty key leaving the cell, anything else opaque.
void Compose(const BoxedLabel& kLabel, const BoxedLabelStyle& kStyle,
             const BoxedLabelOrigin& aiOrigin) {
    const std::int32_t iWidth = kStyle.m_iCellWidth;
    const std::int32_t iHeight = BoxedLabel::kCellHeight;
    LockedPixels kScratch;
    // Both locks are taken before the cell is cleared, so a refused one leaves the old picture
    // whole.
    if (!kScratch.Lock(kLabel.m_pkScratchSurface, 0, 0, iWidth, iHeight)) {
        return;
    }
    LockedPixels kCell;
    if (!kCell.Lock(kLabel.m_pkDestSurface, aiOrigin[0], aiOrigin[1], aiOrigin[0] + iWidth,
                    aiOrigin[1] + iHeight)) {
        return;
    }
    // The cell's coordinates from here on are relative to its origin.
    kCell.Fill(0, 0, iWidth, iHeight, 0);
    const std::int32_t iLeft = kLabel.m_aiBox[BoxedLabel::kLeft];
    const std::int32_t iTop = kLabel.m_aiBox[BoxedLabel::kTop];
    const std::int32_t iBottom = kLabel.m_aiBox[BoxedLabel::kBottom];
    // Three bands make a box without its corners: a narrow one above, a wide one from left - 3 to
    // right + 3, and a narrow one below. The last two share the row iBottom, which is harmless
    // because Put replaces pixels and does not blend them.
    kCell.Fill(iLeft, iTop - 3, kLabel.m_iBoxWidth, 4, BoxedLabel::kShadeColour);
    kCell.Fill(iLeft - 3, iTop + 1, kLabel.m_iBoxWidth + 7, kLabel.m_iBoxHeight,
               BoxedLabel::kShadeColour);
    kCell.Fill(iLeft, iBottom, kLabel.m_iBoxWidth, 4, BoxedLabel::kShadeColour);
    for (std::int32_t y = 0; y < iHeight; y++) {
        for (std::int32_t x = 0; x < iWidth; x++) {
            std::uint32_t uiPixel = 0;
            if (!kScratch.Get(x, y, uiPixel)) {
                continue;
            }
            // The top byte of a scratch pixel may hold anything after GDI or Put, so only the
            // colour is compared with the keys.
            uiPixel &= 0x00FFFFFF;
            if (uiPixel == BoxedLabel::kShadePixel) {
                kCell.Put(x, y, BoxedLabel::kShadeColour);
            } else if (uiPixel != BoxedLabel::kEmptyPixel) {
                // Outline and glyph pixels get full alpha here. An empty-key pixel is not written,
                // so it shows the shade inside the bands and stays transparent outside them.
                kCell.Put(x, y, 0xFF000000 | uiPixel);
            }
        }
    }
}

// ShowsBuyingStore
//   Whether the character of the handle runs a buying store.
bool ShowsBuyingStore(std::uint16_t usHandle) {
    // A flag of 0 is the buying case. An unknown handle counts as not buying, so the sign gets the
    // selling colour.
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    return pkChar != nullptr && pkChar->m_ucHouseTitleFlag == 0;
}

} // namespace

// Boxed labels --------------------------------------------------------------------------------

bool OpenBoxedLabelSurfaces(BoxedLabel& kLabel, const BoxedLabelStyle& kStyle,
                            NiSourceTexture* pkPoolTexture) {
    // Surfaces still held from an earlier opening are released first; overwriting the pointers
    // would lose their references.
    CloseBoxedLabelSurfaces(kLabel);
    kLabel.m_pkScratchSurface = GetHeadUpSurface(kStyle.m_pkResources->m_spScratch);
    kLabel.m_pkDestSurface = GetHeadUpSurface(pkPoolTexture);
    // The brush and the font are checked here as well, because Layout and DrawLines use them
    // without a test.
    if (kLabel.m_pkScratchSurface == nullptr || kLabel.m_pkDestSurface == nullptr ||
        kStyle.m_pkResources->m_hBrush == nullptr || kStyle.m_pkResources->m_hFont == nullptr) {
        CloseBoxedLabelSurfaces(kLabel);
        return false;
    }
    return true;
}

// Clearing each pointer makes a second call harmless, which the destructor and the opening
// function count on.
void CloseBoxedLabelSurfaces(BoxedLabel& kLabel) {
    if (kLabel.m_pkScratchSurface != nullptr) {
        kLabel.m_pkScratchSurface->Release();
        kLabel.m_pkScratchSurface = nullptr;
    }
    if (kLabel.m_pkDestSurface != nullptr) {
        kLabel.m_pkDestSurface->Release();
        kLabel.m_pkDestSurface = nullptr;
    }
}

void DrawBoxedLabel(BoxedLabel& kLabel, const BoxedLabelStyle& kStyle, const char* pcText,
                    std::uint32_t uiLength, COLORREF uiColour, const BoxedLabelOrigin& aiOrigin) {
    // The order is fixed: Layout clears the scratch and sets the box that the outline follows, and
    // the text goes on top. The cell is touched only by Compose, after all three succeeded.
    if (kLabel.m_pkScratchSurface == nullptr || kLabel.m_pkDestSurface == nullptr ||
        !Layout(kLabel, kStyle, pcText, uiLength) || !DrawOutline(kLabel, kStyle) ||
        !DrawLines(kLabel, kStyle, uiColour)) {
        return;
    }
    Compose(kLabel, kStyle, aiOrigin);
}

NiScreenElementsPtr MakeBoxedLabelQuad(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell,
                                       std::int32_t iCellWidth, BoxedLabelOrigin& aiOrigin) {
    // Cells are numbered row by row. With a texture 1024 wide and cells of 228 there are 4
    // columns, so cell 6 is column 2 of row 1 and its origin is (456, 81). The cell width must not
    // be 0.
    const std::uint32_t uiTextureWidth = pkPoolTexture != nullptr ? pkPoolTexture->GetWidth() : 0;
    const std::uint32_t uiTextureHeight = pkPoolTexture != nullptr ? pkPoolTexture->GetHeight() : 0;
    const std::uint32_t uiCellWidth = static_cast<std::uint32_t>(iCellWidth);
    // A texture narrower than a cell still has one column.
    const std::uint32_t uiColumns = std::max(uiTextureWidth / uiCellWidth, 1u);
    aiOrigin[0] = static_cast<std::int32_t>((uiCell % uiColumns) * uiCellWidth);
    aiOrigin[1] = static_cast<std::int32_t>((uiCell / uiColumns) * BoxedLabel::kCellHeight);

    NiScreenElementsPtr spQuad = new NiScreenElements(KtScreenQuad::CreateTexturedQuad(
        uiTextureWidth, uiTextureHeight, static_cast<std::uint32_t>(aiOrigin[0]),
        static_cast<std::uint32_t>(aiOrigin[1]), uiCellWidth, BoxedLabel::kCellHeight));
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseTexture(pkPoolTexture);
    // Nearest filtering shows the drawn pixels unblended and takes nothing from the neighbouring
    // cells.
    spTexturing->SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST);
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spQuad->AttachPropertyRef(spTexturing);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spQuad->AttachPropertyRef(spMaterial);
    spQuad->UpdateProperties();
    spQuad->Update(0.0f);
    // Stays culled until ProjectBoxedLabel first finds a place for it on the screen.
    spQuad->SetAppCulled(true);
    return spQuad;
}

void SetBoxedLabelAlpha(NiScreenElements* pkQuad, float fAlpha) {
    NiMaterialProperty* pkMaterial =
        pkQuad != nullptr
            ? NiDynamicCast<NiMaterialProperty>(pkQuad->GetProperty(NiProperty::MATERIAL))
            : nullptr;
    // A missing quad or a quad without a material is passed over. The material's alpha fades the
    // whole label on top of the alpha stored in the cell.
    if (pkMaterial != nullptr) {
        pkMaterial->SetAlpha(fAlpha);
    }
}

BoxedLabelPlace ProjectBoxedLabel(std::uint16_t usHandle, NiScreenElements* pkQuad,
                                  const NiCamera* pkSceneCamera, const NiCamera* pkLayerCamera,
                                  const Char*& rpkChar, NiPoint3& kScreen, float& fAnchorDistance) {
    rpkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (rpkChar == nullptr) {
        return BoxedLabelPlace::Gone;
    }
    // Without both cameras there is nothing to project with; the label is only hidden and its
    // owner keeps it.
    if (pkSceneCamera == nullptr || pkLayerCamera == nullptr) {
        pkQuad->SetAppCulled(true);
        return BoxedLabelPlace::Hidden;
    }
    const NiPoint3 kEye = pkSceneCamera->GetWorldLocation();
    // The range and the fade go by the character's position, while fAnchorDistance goes by the
    // raised name tag point, so the two distances differ.
    const float fDistance = (rpkChar->GetPosition() - kEye).Length();
    if (fDistance > HeadUpTextManager::kShowRange) {
        // Gone leaves the quad's cull flag alone; the caller has to retire the label, as
        // StoreSign::Update does through m_uiActive.
        return BoxedLabelPlace::Gone;
    }
    SetBoxedLabelAlpha(pkQuad, PlateAlpha(fDistance));

    NiPoint3 kAnchor;
    rpkChar->GetNameTagPosition(kAnchor);
    kAnchor.z += kAnchorRaise;
    fAnchorDistance = (kAnchor - kEye).Length();
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    KtUiCamera::GetScreenSize(pkLayerCamera, fWidth, fHeight);
    // kScreen is to be used only after Shown; on the other results the caller must not place the
    // quad by it.
    if (!KtUiCamera::WorldToScreen(pkSceneCamera, fWidth, fHeight, kAnchor, kScreen)) {
        pkQuad->SetAppCulled(true);
        return BoxedLabelPlace::Hidden;
    }
    pkQuad->SetAppCulled(false);
    return BoxedLabelPlace::Shown;
}

// StoreSign ---------------------------------------------------------------------------------

StoreSign::StoreSign(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell)
    : m_uiCell(uiCell), m_pkPoolTexture(pkPoolTexture) {
    // Done in the body on purpose: m_aiCellOrigin is declared after m_spQuad, so in the
    // initialiser list its default of (0, 0) would be written over the origin this call returns.
    m_spQuad = MakeBoxedLabelQuad(pkPoolTexture, uiCell, kCellWidth, m_aiCellOrigin);
}

StoreSign::~StoreSign() {
    CloseBoxedLabelSurfaces(m_kLabel);
}

// The handle must be set before, since the store's colour is looked up through it during the
// drawing.
void StoreSign::SetText(const char* pcText) {
    const std::size_t uiLength = pcText != nullptr ? std::strlen(pcText) : 0;
    // Keeps at most 255 bytes and a terminator. The drawing below uses the full text, but
    // DrawLastText can repeat only this part.
    std::snprintf(m_acLastText, sizeof(m_acLastText), "%s", pcText != nullptr ? pcText : "");
    // Must precede the assignments below: the lines of the last layout point into m_kBuffer, whose
    // storage they may replace.
    m_kLabel.ForgetLines();
    // A null or empty text ends here without drawing, so the cell keeps its earlier picture.
    if (uiLength == 0) {
        m_kBuffer.assign(1, '\0');
        return;
    }
    m_kBuffer.assign(pcText, pcText + uiLength + 1);

    const BoxedLabelStyle kStyle = {kCellWidth, kWrapWidth, true,
                                    &HeadUpTextManager::GetSignResources()};
    if (!OpenBoxedLabelSurfaces(m_kLabel, kStyle, m_pkPoolTexture)) {
        return;
    }
    // The hovered sign keeps the colour it was given; every other sign shows its store's.
    if (HeadUpTextManager::GetHoveredSign() != this) {
        m_uiTextColour = ShowsBuyingStore(m_usHandle) ? kBuyingColour : kSellingColour;
    }
    DrawBoxedLabel(m_kLabel, kStyle, m_kBuffer.data(), static_cast<std::uint32_t>(uiLength),
                   m_uiTextColour, m_aiCellOrigin);
    CloseBoxedLabelSurfaces(m_kLabel);
}

void StoreSign::DrawLastText() {
    // SetText writes the kept text again, so it draws from a copy.
    char acText[kLastTextSize];
    // SetText prints its argument into m_acLastText, and snprintf with overlapping source and
    // target is undefined.
    std::memcpy(acText, m_acLastText, sizeof(acText));
    SetText(acText);
}

void StoreSign::Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera) {
    const Char* pkChar = nullptr;
    NiPoint3 kScreen;
    float fAnchorDistance = 0.0f;
    const BoxedLabelPlace ePlace = ProjectBoxedLabel(
        m_usHandle, m_spQuad, pkSceneCamera, pkLayerCamera, pkChar, kScreen, fAnchorDistance);
    if (ePlace == BoxedLabelPlace::Gone) {
        // Nothing in this class makes the sign active again, so from here on IsAlive stays false.
        m_uiActive = 0;
        return;
    }
    // A hidden sign keeps its last screen place and takes no part in the hover test.
    if (ePlace == BoxedLabelPlace::Hidden) {
        return;
    }
    // -114 is half the cell width and centres the quad over the head; y grows downwards. For a
    // head at (500, 400) the quad goes to (386, 298), and the box bottom at row 73 lies at 371, 29
    // pixels above the head.
    kScreen.x += kOffsetX;
    kScreen.y += kOffsetY;
    if (pkChar == g_PKMAINCHAR) {
        kScreen.y -= kMainCharLift;
    }
    m_spQuad->SetTranslate(kScreen);
    // Stored before the hover test, which compares this depth with that of the current holder.
    m_kScreen = kScreen;

    const std::int32_t iLeft = static_cast<std::int32_t>(
        static_cast<float>(m_kLabel.m_aiBox[BoxedLabel::kLeft]) + kScreen.x);
    const std::int32_t iTop = static_cast<std::int32_t>(
        static_cast<float>(m_kLabel.m_aiBox[BoxedLabel::kTop]) + kScreen.y);
    const std::int32_t iRight = static_cast<std::int32_t>(
        static_cast<float>(m_kLabel.m_aiBox[BoxedLabel::kRight]) + kScreen.x);
    const std::int32_t iBottom = static_cast<std::int32_t>(
        static_cast<float>(m_kLabel.m_aiBox[BoxedLabel::kBottom]) + kScreen.y);
    // The box is tested, not the whole cell, and its edges do not count as inside.
    if (g_kMousePos.x > iLeft && g_kMousePos.x < iRight && g_kMousePos.y > iTop &&
        g_kMousePos.y < iBottom) {
        const StoreSign* pkHovered = HeadUpTextManager::GetHoveredSign();
        // A smaller z is nearer. A sign can take the role and lose it to a nearer one updated
        // later; it notices that at the end of its own next update that gets this far.
        if (pkHovered == nullptr || m_kScreen.z < pkHovered->m_kScreen.z) {
            HeadUpTextManager::SetHoveredSign(this);
            m_ucWasHovered = 1;
        }
    }

    m_spQuad->Update(fTime);

    // Update takes the role but never gives it up, so the loss shows only as another holder or
    // none. Since this sign is no longer the hovered one, SetText chooses the store's colour
    // again; clearing the flag keeps this to one redraw.
    if (m_ucWasHovered != 0 && HeadUpTextManager::GetHoveredSign() != this) {
        DrawLastText();
        m_ucWasHovered = 0;
    }
}

bool StoreSign::IsAlive(float fTime) const {
    // The limit itself still counts: a sign started at 10 lives up to and including 22.
    return m_uiActive != 0 && fTime - m_fStartTime <= kLifetime;
}

// Lasts only until the next Update that finds the character in range, which sets the alpha from
// the distance.
void StoreSign::SetAlpha(float fAlpha) {
    SetBoxedLabelAlpha(m_spQuad, fAlpha);
}
