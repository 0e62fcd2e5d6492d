#pragma once

// The name text atlas: every distinct (text, colour) pair of the name plates is drawn once with
// GDI into a cell of a large texture and handed out as a counted NameTextCell; equal texts in
// equal colours share one cell. Cells are given out in order and a full atlas compacts: cells
// only the atlas still holds move behind the ones in use. The head-up text layer embeds the one
// atlas and sets it up for its 2D or 3D plate layout.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/D3D9.h"
#include "platform/gdi/WinGdi.h"

class NameTextAtlas;

// One cell of an atlas texture and the text drawn into it. The atlas holds one reference to
// every cell; a cell nobody else holds is free for reuse.
class NameTextCell : public NiRefObject {
public:
    NameTextCell(NameTextAtlas* pkAtlas, NiSourceTexture* pkTexture, std::uint32_t uiIndex);

    NameTextAtlas* m_pkAtlas;
    NiSourceTexturePtr m_spTexture;
    std::uint32_t m_uiIndex;
    std::string m_kText;
    COLORREF m_uiColour = 0;
};

using NameTextCellPtr = NiRefPtr<NameTextCell>;

class NameTextAtlas {
public:
    // The atlas textures and the shared scratch GDI draws into, in pixels.
    static constexpr std::int32_t kTextureSize = 1024;
    static constexpr std::int32_t kScratchWidth = 1024;
    static constexpr std::int32_t kScratchHeight = 256;

    NameTextAtlas();
    virtual ~NameTextAtlas();

    NameTextAtlas(const NameTextAtlas&) = delete;
    NameTextAtlas& operator=(const NameTextAtlas&) = delete;

    // Setup
    //   Cells of iWidth x (iHeight + 1) (plus a margin of 2 each way) filling whole 1024 x 1024
    //   textures, enough textures for uiCount cells, the black brush and the font of the font
    //   description slot; the shared scratch is made on the first call. Drops every old cell
    //   first. False, the atlas partly made, when a cell does not fit the scratch or a texture,
    //   the brush or the font cannot be made.
    bool Setup(std::int32_t iWidth, std::int32_t iHeight, int iFontSlot, std::uint32_t uiCount);

    // Acquire
    //   A cell showing the text (null: empty) in the colour: the cell of an equal text and
    //   colour, else a free cell drawn now. Null when no cell is free or the surfaces cannot be
    //   opened.
    NameTextCellPtr Acquire(const char* pcText, COLORREF uiColour);

    // HasFreeCell
    //   Whether a cell can be taken, compacting the cells when the atlas is full.
    bool HasFreeCell();

    // MeasureText
    //   The size of the part of the text that fits one cell, plus the margin; (0, 0) when the
    //   scratch cannot be opened.
    virtual void MeasureText(const char* pcText, std::int32_t& riWidth, std::int32_t& riHeight);

    // GetCellSize
    //   The cell size with its margin.
    virtual void GetCellSize(std::int32_t& riWidth, std::int32_t& riHeight) const;

    // GetCellOrigin
    //   The pixel origin of the cell in its texture.
    void GetCellOrigin(const NameTextCell* pkCell, std::int32_t& riX, std::int32_t& riY) const;

    // Release
    //   Drops every cell (none in use) and deletes the font and the brush.
    void Release();

    // Shutdown
    //   Releases the shared scratch and does Release.
    void Shutdown();

    std::uint32_t GetCellCount() const { return static_cast<std::uint32_t>(m_kCells.size()); }
    std::uint32_t GetInUseCount() const { return m_uiInUse; }
    const std::vector<NameTextCellPtr>& GetCells() const { return m_kCells; }
    HFONT GetFont() const { return m_hFont; }

    // GetScratchTexture
    //   The shared scratch GDI draws into; null before the first Setup and after Shutdown.
    static NiSourceTexture* GetScratchTexture() { return ms_spScratch; }

protected:
    // DrawCell
    //   Draws the pending text white on black into the scratch and copies the pending area
    //   into the cell: the text's coverage as alpha under the pending colour, fully
    //   transparent where there is no text.
    virtual void DrawCell();

    // FitText
    //   Measures the pending text character by character (a lead byte starts a two-byte
    //   character) up to the cell width: the bytes that fit and their size; true when the
    //   whole text fits.
    bool FitText(std::int32_t& riWidth, std::int32_t& riHeight);

private:
    // OpenSurfaces
    //   The scratch's surface and device context with the font selected, and the cell
    //   texture's surface when one is given; false when one of them is missing (CloseSurfaces
    //   undoes what was opened).
    bool OpenSurfaces(NiSourceTexture* pkCellTexture);

    // CloseSurfaces
    //   Gives the scratch's device context back and releases both surfaces.
    void CloseSurfaces();

    // ClampToCell
    //   Keeps a drawn area inside one cell with its margin, so that a font taller than the
    //   cell never reaches the next cell.
    void ClampToCell(std::int32_t& riWidth, std::int32_t& riHeight) const;

    // The scratch every atlas draws into, made by the first Setup and kept until Shutdown.
    static NiSourceTexturePtr ms_spScratch;

    std::int32_t m_aiCellOrigin[2] = {0, 0};
    HFONT m_hFont = nullptr;
    HBRUSH m_hBrush = nullptr;
    std::int32_t m_iCellWidth = 0;
    std::int32_t m_iCellHeight = 0;
    std::int32_t m_aiMargin[2] = {2, 2};
    std::vector<NameTextCellPtr> m_kCells;
    std::uint32_t m_uiInUse = 0;
    std::int32_t m_aiPendingSize[2] = {0, 0};
    std::uint32_t m_uiPendingLength = 0;
    IDirect3DSurface9* m_pkScratchSurface = nullptr;
    IDirect3DSurface9* m_pkDestSurface = nullptr;
    HDC m_hScratchDC = nullptr;
    const char* m_pcPendingText = nullptr;
    COLORREF m_uiPendingColour = 0;
    std::uint32_t m_uiEmptyPixel = 0;
};
