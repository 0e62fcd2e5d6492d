/*
 * Draws short texts with GDI and keeps each one in a cell of a larger texture, so that an equal
 * text in an equal colour is drawn once and shared. Setup has to succeed first, as it lays out the
 * cells and makes the font and brush. Acquire then finds or claims a cell and hands the text
 * through the pending members to the steps that open the surfaces, fit, draw and close. The cell
 * list keeps the cells in use at the front; once it is full, cells held by nobody else are taken
 * back. All atlases draw through one static scratch texture.
 */
#include "client/world/headup/NameTextAtlas.h"

#include <algorithm>
#include <cstring>

#include "client/world/headup/HeadUpSurfaces.h"
#include "platform/system/CodePage949.h"

namespace {

// What GDI draws the text in and fills the scratch with before it.
constexpr COLORREF kTextWhite = 0xFFFFFF;
constexpr COLORREF kBrushBlack = 0;
// Where the text stands in its drawn area: one pixel in from the left and the top.
constexpr int kTextInset = 1;

// The bytes of one pixel of a surface format GDI draws into; 0 for any other format.
std::int32_t ScratchPixelSize(D3DFORMAT eFormat) {
    // The blue byte comes first in memory in all three formats, which the copy loop in DrawCell
    // relies on. A size of 0 makes DrawCell leave the cell unwritten.
    switch (eFormat) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

} // namespace

NiSourceTexturePtr NameTextAtlas::ms_spScratch;

// uiIndex is the place inside the cell's own texture and starts at 0 again for each texture. It
// stays fixed when HasFreeCell reorders the list, so no pixels have to move.
NameTextCell::NameTextCell(NameTextAtlas* pkAtlas, NiSourceTexture* pkTexture,
                           std::uint32_t uiIndex)
    : m_pkAtlas(pkAtlas), m_spTexture(pkTexture), m_uiIndex(uiIndex) {}

NameTextAtlas::NameTextAtlas() = default;

// Leaves the scratch alone, because other atlases may still draw through it; Shutdown is what
// drops it.
NameTextAtlas::~NameTextAtlas() {
    Release();
}

bool NameTextAtlas::Setup(std::int32_t iWidth, std::int32_t iHeight, int iFontSlot,
                          std::uint32_t uiCount) {
    // 1: the cell and its margin; a cell must fit the scratch GDI draws it in.
    if (iWidth < 0 || iHeight < 0 || iWidth > kScratchWidth - 2 || iHeight > kScratchHeight - 3) {
        // Nothing has been changed yet, so an earlier setup stays as it was. The limits come from
        // the sizes set below: iWidth + 2 must fit kScratchWidth, and iHeight + 1 + 2 must fit
        // kScratchHeight.
        return false;
    }
    m_iCellWidth = iWidth;
    m_iCellHeight = iHeight + 1;
    m_aiMargin[0] = 2;
    m_aiMargin[1] = 2;

    // 2: the shared scratch, once.
    if (!ms_spScratch) {
        ms_spScratch = CreateHeadUpTexture(kScratchWidth, kScratchHeight, false);
        if (!ms_spScratch) {
            return false;
        }
    }

    // 3: whole textures of cells, enough of them for uiCount.
    const std::uint32_t uiColumns =
        static_cast<std::uint32_t>(kTextureSize / (m_iCellWidth + m_aiMargin[0]));
    const std::uint32_t uiRows =
        static_cast<std::uint32_t>(kTextureSize / (m_iCellHeight + m_aiMargin[1]));
    const std::uint64_t uiPerTexture = static_cast<std::uint64_t>(uiColumns) * uiRows;
    // Rounds up: 100 cells at 48 per texture give (100 + 47) / 48 = 3 textures, so 144 cells. A
    // count of 0 gives no texture, and Acquire then returns null.
    const std::uint64_t uiTextures = (uiCount + uiPerTexture - 1) / uiPerTexture;

    // 4: the old cells go (the caller removed the plates holding them).
    Release();

    // 5: the textures and their cells.
    for (std::uint64_t t = 0; t < uiTextures; t++) {
        NiSourceTexturePtr spTexture = CreateHeadUpTexture(kTextureSize, kTextureSize, true);
        if (!spTexture) {
            return false;
        }
        for (std::uint64_t i = 0; i < uiPerTexture; i++) {
            // The cell keeps a reference to its texture, so the texture lives as long as one of
            // its cells does.
            m_kCells.push_back(new NameTextCell(this, spTexture, static_cast<std::uint32_t>(i)));
        }
    }

    // 6, 7: the brush and the font.
    m_uiInUse = 0;
    // The brush and font must be made after Release, which deletes both.
    m_hBrush = CreateSolidBrush(kBrushBlack);
    if (m_hBrush == nullptr) {
        return false;
    }
    m_hFont = CreateHeadUpFont(iFontSlot);
    return m_hFont != nullptr;
}

// Returns null when no cell is free or the surfaces do not open. The text pointer is only borrowed
// for the call, while the cell keeps its own copy for later comparisons. A null text counts as an
// empty one.
NameTextCellPtr NameTextAtlas::Acquire(const char* pcText, COLORREF uiColour) {
    m_pcPendingText = pcText != nullptr ? pcText : "";
    m_uiPendingColour = uiColour;

    // An equal text in an equal colour shares its cell.
    const std::size_t uiLength = std::strlen(m_pcPendingText);
    // Only cells in use are compared. Those behind them may still carry an old text, but they are
    // free to be overwritten.
    for (std::uint32_t i = 0; i < m_uiInUse; i++) {
        NameTextCell* pkCell = m_kCells[i];
        if (pkCell->m_uiColour == uiColour && pkCell->m_kText.size() == uiLength &&
            std::memcmp(pkCell->m_kText.data(), m_pcPendingText, uiLength) == 0) {
            return pkCell;
        }
    }

    if (!HasFreeCell()) {
        return nullptr;
    }
    NameTextCell* pkCell = m_kCells[m_uiInUse];
    pkCell->m_kText.assign(m_pcPendingText, uiLength);
    pkCell->m_uiColour = uiColour;
    m_uiInUse++;
    GetCellOrigin(pkCell, m_aiCellOrigin[0], m_aiCellOrigin[1]);
    // A cell whose surfaces cannot be opened stays counted until a compaction frees it.
    if (!OpenSurfaces(pkCell->m_spTexture)) {
        CloseSurfaces();
        return nullptr;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    FitText(iWidth, iHeight);
    // The margin makes room for the inset at the left and top: a text of 40 x 12 takes 42 x 14.
    // DrawCell fills and copies just this area, so it must be set before the call.
    m_aiPendingSize[0] = iWidth + m_aiMargin[0];
    m_aiPendingSize[1] = iHeight + m_aiMargin[1];
    ClampToCell(m_aiPendingSize[0], m_aiPendingSize[1]);
    DrawCell();
    CloseSurfaces();
    return pkCell;
}

bool NameTextAtlas::HasFreeCell() {
    if (m_uiInUse < m_kCells.size()) {
        return true;
    }
    // Full: cells only the atlas holds move behind the ones in use.
    std::uint32_t i = 0;
    while (i < m_uiInUse) {
        if (m_kCells[i]->GetRefCount() == 1) {
            // The freed cell trades places with the last one in use, and i stays put because the
            // cell swapped in has not been checked yet. With A, B, C in use and only A free, the
            // list becomes C, B, A with two in use.
            std::swap(m_kCells[i], m_kCells[m_uiInUse - 1]);
            m_uiInUse--;
        } else {
            i++;
        }
    }
    return m_uiInUse < m_kCells.size();
}

// Gives the size Acquire would draw the text at, margin included and cut to the cell, without
// claiming a cell. Both sizes stay 0 when the scratch cannot be opened; an empty text measures as
// the bare margin, 2 x 2.
void NameTextAtlas::MeasureText(const char* pcText, std::int32_t& riWidth, std::int32_t& riHeight) {
    m_pcPendingText = pcText != nullptr ? pcText : "";
    riWidth = 0;
    riHeight = 0;
    if (!OpenSurfaces(nullptr)) {
        CloseSurfaces();
        return;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    FitText(iWidth, iHeight);
    CloseSurfaces();
    riWidth = iWidth + m_aiMargin[0];
    riHeight = iHeight + m_aiMargin[1];
    ClampToCell(riWidth, riHeight);
}

void NameTextAtlas::GetCellSize(std::int32_t& riWidth, std::int32_t& riHeight) const {
    riWidth = m_iCellWidth + m_aiMargin[0];
    riHeight = m_iCellHeight + m_aiMargin[1];
}

void NameTextAtlas::GetCellOrigin(const NameTextCell* pkCell, std::int32_t& riX,
                                  std::int32_t& riY) const {
    riX = 0;
    riY = 0;
    const std::int32_t iCellWidth = m_iCellWidth + m_aiMargin[0];
    const std::int32_t iCellHeight = m_iCellHeight + m_aiMargin[1];
    if (pkCell == nullptr || !pkCell->m_spTexture || iCellWidth <= 0) {
        return;
    }
    const std::uint32_t uiColumns =
        pkCell->m_spTexture->GetWidth() / static_cast<std::uint32_t>(iCellWidth);
    if (uiColumns == 0) {
        return;
    }
    // Cells run left to right, then down. With cells 100 wide in a texture 256 wide there are 2
    // columns, so index 5 stands in column 1 of row 2: x is 100 and y is two cell heights.
    riX = static_cast<std::int32_t>(pkCell->m_uiIndex % uiColumns) * iCellWidth;
    riY = static_cast<std::int32_t>(pkCell->m_uiIndex / uiColumns) * iCellHeight;
}

// May run repeatedly, as the handles are nulled once deleted; Setup, Shutdown and the destructor
// all call it. Resetting the count along with the list keeps Acquire from indexing cells that are
// gone.
void NameTextAtlas::Release() {
    m_kCells.clear();
    m_uiInUse = 0;
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    if (m_hBrush != nullptr) {
        DeleteObject(m_hBrush);
        m_hBrush = nullptr;
    }
}

void NameTextAtlas::Shutdown() {
    // This drops the scratch for every atlas, not just this one. The next Setup creates it again.
    ms_spScratch = nullptr;
    Release();
}

// Expects the surfaces open and the pending text, length, size, colour and cell origin set, as
// Acquire leaves them.
void NameTextAtlas::DrawCell() {
    // 1: white text on black in the scratch; the context goes back before the locks.
    const RECT kFill{0, 0, m_aiPendingSize[0], m_aiPendingSize[1]};
    // The scratch still holds the text drawn before, which would otherwise show through as
    // coverage.
    FillRect(m_hScratchDC, &kFill, m_hBrush);
    SetBkMode(m_hScratchDC, TRANSPARENT);
    SetTextColor(m_hScratchDC, kTextWhite);
    TextOutA(m_hScratchDC, kTextInset, kTextInset, m_pcPendingText,
             static_cast<int>(m_uiPendingLength));
    // Direct3D refuses to lock a surface while its device context is out. Clearing the handle
    // keeps CloseSurfaces from releasing it a second time.
    m_pkScratchSurface->ReleaseDC(m_hScratchDC);
    m_hScratchDC = nullptr;
    if (m_pkDestSurface == nullptr) {
        return;
    }

    // 2: the area read and written (already inside the cell) stays inside the scratch and the
    // texture.
    D3DSURFACE_DESC kScratch{};
    D3DSURFACE_DESC kDest{};
    if (FAILED(m_pkScratchSurface->GetDesc(&kScratch)) ||
        FAILED(m_pkDestSurface->GetDesc(&kDest)) || kDest.Format != D3DFMT_A8R8G8B8) {
        return;
    }
    const std::int32_t iPixelSize = ScratchPixelSize(kScratch.Format);
    const std::int32_t iWidth =
        std::min({m_aiPendingSize[0], static_cast<std::int32_t>(kScratch.Width),
                  static_cast<std::int32_t>(kDest.Width) - m_aiCellOrigin[0]});
    const std::int32_t iHeight =
        std::min({m_aiPendingSize[1], static_cast<std::int32_t>(kScratch.Height),
                  static_cast<std::int32_t>(kDest.Height) - m_aiCellOrigin[1]});
    if (iPixelSize == 0 || iWidth <= 0 || iHeight <= 0 || m_aiCellOrigin[0] < 0 ||
        m_aiCellOrigin[1] < 0) {
        return;
    }
    D3DLOCKED_RECT kFrom{};
    if (FAILED(m_pkScratchSurface->LockRect(&kFrom, nullptr, D3DLOCK_READONLY))) {
        return;
    }
    // Locking just this rectangle makes pBits point at the cell's own corner, so the loops count
    // from 0 on both sides although the scratch is read from its top left.
    const RECT kTo{m_aiCellOrigin[0], m_aiCellOrigin[1], m_aiCellOrigin[0] + iWidth,
                   m_aiCellOrigin[1] + iHeight};
    D3DLOCKED_RECT kInto{};
    if (FAILED(m_pkDestSurface->LockRect(&kInto, &kTo, 0))) {
        m_pkScratchSurface->UnlockRect();
        return;
    }

    // 3: the glyph coverage (the blue byte of white on black) is the alpha of the colour.
    const std::uint32_t uiColour = ((m_uiPendingColour & 0xFFu) << 16) |
                                   (m_uiPendingColour & 0xFF00u) |
                                   ((m_uiPendingColour >> 16) & 0xFFu);
    for (std::int32_t y = 0; y < iHeight; y++) {
        const auto* pucFrom = static_cast<const std::uint8_t*>(kFrom.pBits) +
                              static_cast<std::ptrdiff_t>(y) * kFrom.Pitch;
        auto* pucInto =
            static_cast<std::uint8_t*>(kInto.pBits) + static_cast<std::ptrdiff_t>(y) * kInto.Pitch;
        for (std::int32_t x = 0; x < iWidth; x++) {
            const std::uint32_t uiCoverage = pucFrom[static_cast<std::ptrdiff_t>(x) * iPixelSize];
            // Red and blue were swapped above from COLORREF to the texture's order: 0xFAC036
            // becomes 0x36C0FA, and coverage 0x80 makes the pixel 0x8036C0FA. Uncovered pixels are
            // written too, which wipes an older text within this area.
            const std::uint32_t uiPixel =
                uiCoverage != 0 ? (uiCoverage << 24) | uiColour : m_uiEmptyPixel;
            std::memcpy(pucInto + static_cast<std::ptrdiff_t>(x) * 4, &uiPixel, 4);
        }
    }

    // 4.
    m_pkDestSurface->UnlockRect();
    m_pkScratchSurface->UnlockRect();
}

// Finds how many leading bytes fit the cell's width and leaves that count in m_uiPendingLength for
// DrawCell. Needs the scratch context open with the font selected. Returns false when the text was
// cut short.
bool NameTextAtlas::FitText(std::int32_t& riWidth, std::int32_t& riHeight) {
    const char* pcText = m_pcPendingText != nullptr ? m_pcPendingText : "";
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    std::uint32_t uiLength = 0;
    bool bWhole = true;
    while (pcText[uiLength] != '\0') {
        // A lead byte and the byte after it are one character; a lead byte at the end is one.
        const bool bPair =
            IsDBCSLeadByte(static_cast<BYTE>(pcText[uiLength])) && pcText[uiLength + 1] != '\0';
        const int iBytes = bPair ? 2 : 1;
        SIZE kSize{0, 0};
        // A character that ends exactly at the edge still fits: at a cell width of 60 and
        // characters 12 wide, five are kept and the sixth, reaching 72, stops the loop. Measuring
        // whole characters keeps a two-byte one from being split.
        if (!GetTextExtentPoint32A(m_hScratchDC, pcText + uiLength, iBytes, &kSize) ||
            iWidth + kSize.cx > m_iCellWidth) {
            bWhole = false;
            break;
        }
        uiLength += static_cast<std::uint32_t>(iBytes);
        iWidth += kSize.cx;
        iHeight = std::max(iHeight, static_cast<std::int32_t>(kSize.cy));
    }
    m_uiPendingLength = uiLength;
    riWidth = iWidth;
    riHeight = iHeight;
    return bWhole;
}

// A failure can leave some of the surfaces open, so callers run CloseSurfaces after false as well.
// A null texture opens the scratch alone, which is enough for measuring.
bool NameTextAtlas::OpenSurfaces(NiSourceTexture* pkCellTexture) {
    m_pkScratchSurface = GetHeadUpSurface(ms_spScratch);
    if (m_pkScratchSurface == nullptr) {
        return false;
    }
    HDC hDc = nullptr;
    if (FAILED(m_pkScratchSurface->GetDC(&hDc))) {
        return false;
    }
    // Stored only once GetDC has succeeded, so CloseSurfaces never releases a context that was not
    // obtained.
    m_hScratchDC = hDc;
    if (SelectObject(m_hScratchDC, m_hFont) == nullptr) {
        return false;
    }
    if (pkCellTexture != nullptr) {
        m_pkDestSurface = GetHeadUpSurface(pkCellTexture);
        if (m_pkDestSurface == nullptr) {
            return false;
        }
    }
    return true;
}

// Copes with any partly opened state through the null checks. The context has to go back before
// the reference to its surface is given up.
void NameTextAtlas::CloseSurfaces() {
    if (m_hScratchDC != nullptr && m_pkScratchSurface != nullptr) {
        m_pkScratchSurface->ReleaseDC(m_hScratchDC);
    }
    m_hScratchDC = nullptr;
    if (m_pkScratchSurface != nullptr) {
        m_pkScratchSurface->Release();
        m_pkScratchSurface = nullptr;
    }
    if (m_pkDestSurface != nullptr) {
        m_pkDestSurface->Release();
        m_pkDestSurface = nullptr;
    }
}

// In practice only the height is cut, since FitText already keeps the width within the cell. With
// Setup height 12 the cell is 12 + 1 + 2 = 15 high, so a text 16 high, 18 with its margin, loses
// its lowest 3 rows.
void NameTextAtlas::ClampToCell(std::int32_t& riWidth, std::int32_t& riHeight) const {
    std::int32_t iCellWidth = 0;
    std::int32_t iCellHeight = 0;
    NameTextAtlas::GetCellSize(iCellWidth, iCellHeight);
    riWidth = std::min(riWidth, iCellWidth);
    riHeight = std::min(riHeight, iCellHeight);
}
