#pragma once

// A text sprite: the screen quad that shows one atlas cell, hung relative to its parent node
// (centred above its anchor, offset by the desc), and its alpha.

#include <cstdint>
#include <string>

#include "client/world/headup/NameTextAtlas.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefObject.h"

struct TextSpriteDesc {
    std::string m_kText;
    COLORREF m_uiColour = 0;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
};

class TextSprite : public NiRefObject {
public:
    explicit TextSprite(NameTextAtlas* pkAtlas);
    ~TextSprite() override;

    // SetText
    //   Keeps the desc and shows its text: measured by the atlas (nothing more for a zero
    //   width), a cell acquired (nothing more without one) and a quad of the measured size
    //   over the cell's texels, filtered bilinear for 3D plates (inset a texel) and nearest for
    //   2D ones, under a white material.
    void SetText(const TextSpriteDesc& kDesc);

    // GetNode
    //   The quad; null before a text was shown.
    NiScreenElements* GetNode() const { return m_spQuad; }

    // SetAlpha
    //   The alpha of the quad's material, its revision raised so the renderer sees it.
    void SetAlpha(float fAlpha);

    const TextSpriteDesc& GetDesc() const { return m_kDesc; }
    NameTextCell* GetCell() const { return m_spCell; }

private:
    // BuildQuad
    //   The quad of iWidth x iHeight centred above the desc offsets, over the texels of the
    //   cell at (iOriginX, iOriginY) of the sprite's texture, with its texturing and material.
    void BuildQuad(std::int32_t iWidth, std::int32_t iHeight, std::int32_t iOriginX,
                   std::int32_t iOriginY);

    NameTextAtlas* m_pkAtlas;
    NameTextCellPtr m_spCell;
    TextSpriteDesc m_kDesc;
    NiScreenElementsPtr m_spQuad;
    NiSourceTexture* m_pkTexture = nullptr;
};

using TextSpritePtr = NiRefPtr<TextSprite>;
