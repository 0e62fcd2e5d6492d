#pragma once

// One overlay icon of an item slot: a 32 x 32 quad showing one cell of an icon atlas in front
// of the icon (a seal, a bound sign), modulated by the quad's colour and alpha-blended. Also
// here the atlas arithmetic the overlays share: atlases are equal cells numbered row by row
// from the top left.

#include <cstdint>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiTexturingProperty.h"

class NiNode;
class NiTexture;

class KtIconCell {
public:
    // KtIconCell
    //   A cell without a quad: index -1, not shown.
    KtIconCell();

    // ~KtIconCell
    //   Releases the quad and its texturing.
    ~KtIconCell();

    KtIconCell(const KtIconCell&) = delete;
    KtIconCell& operator=(const KtIconCell&) = delete;

    // Create
    //   Builds the hidden 32 x 32 quad with its texturing (modulate, no texture) and blending
    //   alpha, and attaches it to pkSlot. Nothing for a null slot.
    void Create(NiNode* pkSlot);

    // SetCell
    //   The cell iIndex of the icon atlas pcName (32 x 32 cells). A null name, one beginning
    //   with "-", index -1 or an atlas that does not load hides the quad and clears the shown
    //   flag. Otherwise the atlas becomes the base texture and the quad shows; the texture
    //   rectangle changes only when the index differs from the stored one.
    void SetCell(const char* pcName, std::int32_t iIndex);

    // SetShow
    //   The quad follows bShow while the cell shows an icon; otherwise it stays hidden.
    void SetShow(bool bShow);

    // GetQuad / GetTexturing / GetIndex / IsShown
    //   The quad (null before Create), its texturing, the stored cell index (-1 none) and
    //   whether a cell is shown.
    NiScreenElements* GetQuad() const { return m_spQuad; }
    NiTexturingProperty* GetTexturing() const { return m_spTexturing; }
    std::int32_t GetIndex() const { return m_iIndex; }
    bool IsShown() const { return m_bShown; }

    // MakeOverlayQuad
    //   A hidden uiWidth x uiHeight quad showing its whole texture, with a new texturing
    //   property (no texture, modulate) returned in rspTexturing and a blending alpha
    //   property.
    static NiRefPtr<NiScreenElements> MakeOverlayQuad(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                      NiRefPtr<NiTexturingProperty>& rspTexturing);

    // ShowAtlasCell
    //   The overlay step shared by the item slot's overlays: hides the quad and clears
    //   rbShown for a null name, a name beginning with "-", index -1 or an atlas that does
    //   not load; otherwise sets the atlas as the base texture, shows the quad, sets rbShown
    //   and, when iIndex differs from riIndex, cuts the cell (SetAtlasRect) and stores it.
    static void ShowAtlasCell(NiScreenElements* pkQuad, NiTexturingProperty* pkTexturing,
                              const char* pcName, std::int32_t iIndex, std::uint32_t uiCellWidth,
                              std::uint32_t uiCellHeight, std::int32_t& riIndex, bool& rbShown);

    // SetAtlasRect
    //   Writes the texture rectangle of cell iIndex (uiCellWidth x uiCellHeight cells) of
    //   pkTexture into the quad's polygon 0: columns = width / cell width, column = index mod
    //   columns, row = index / columns. False (nothing written) without a quad or texture,
    //   for a negative index, or for an atlas narrower or lower than one cell.
    static bool SetAtlasRect(NiScreenElements* pkQuad, NiTexture* pkTexture, std::int32_t iIndex,
                             std::uint32_t uiCellWidth, std::uint32_t uiCellHeight);

private:
    NiRefPtr<NiScreenElements> m_spQuad;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    std::int32_t m_iIndex;
    bool m_bShown;
};
