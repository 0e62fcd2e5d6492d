/*
 * Turns one line of text into a textured screen quad. Setting a text measures it, takes an atlas
 * cell and builds fresh geometry over that cell's texels; a step that yields nothing ends the
 * call. Alpha is set on the material of the finished quad, so it has no effect before a quad
 * exists. The atlas is held by a plain pointer and has to stay alive while texts are set.
 */
#include "client/world/headup/TextSprite.h"

#include "client/services/OptionSettings.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// Whether the name plates are drawn in 3D (the NamePanel3D option).
bool IsNamePanel3D() {
    return GetSystemOptionBlock().m_ucNamePanel3D != 0;
}

} // namespace

TextSprite::TextSprite(NameTextAtlas* pkAtlas) : m_pkAtlas(pkAtlas) {}

TextSprite::~TextSprite() = default;

void TextSprite::SetText(const TextSpriteDesc& kDesc) {
    m_kDesc = kDesc;
    if (m_pkAtlas == nullptr) {
        return;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    m_pkAtlas->MeasureText(m_kDesc.m_kText.c_str(), iWidth, iHeight);
    if (iWidth == 0) {
        return;
    }
    m_spCell = m_pkAtlas->Acquire(m_kDesc.m_kText.c_str(), m_kDesc.m_uiColour);
    if (!m_spCell) {
        return;
    }
    m_pkTexture = m_spCell->m_spTexture;
    std::int32_t iOriginX = 0;
    std::int32_t iOriginY = 0;
    m_pkAtlas->GetCellOrigin(m_spCell, iOriginX, iOriginY);
    BuildQuad(iWidth, iHeight, iOriginX, iOriginY);
}

void TextSprite::SetAlpha(float fAlpha) {
    if (!m_spQuad) {
        return;
    }
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(m_spQuad->GetProperty(NiProperty::MATERIAL));
    if (pkMaterial != nullptr) {
        pkMaterial->SetAlpha(fAlpha);
    }
}

void TextSprite::BuildQuad(std::int32_t iWidth, std::int32_t iHeight, std::int32_t iOriginX,
                           std::int32_t iOriginY) {
    // Both extents are divisors of the texture coordinates below, so a zero must stop here.
    if (m_pkTexture == nullptr || m_pkTexture->GetWidth() == 0 || m_pkTexture->GetHeight() == 0) {
        return;
    }
    const bool b3D = IsNamePanel3D();
    const float fTexWidth = static_cast<float>(m_pkTexture->GetWidth());
    const float fTexHeight = static_cast<float>(m_pkTexture->GetHeight());
    const float fWidth = static_cast<float>(iWidth);
    const float fHeight = static_cast<float>(iHeight);
    // A bilinear 3D plate keeps a texel away from the cell's edge, so that no neighbour bleeds.
    const float fInset = b3D ? 1.0f : 0.0f;
    const float fOriginX = static_cast<float>(iOriginX);
    const float fOriginY = static_cast<float>(iOriginY);

    // Centred on the anchor and hanging above it (y grows downward).
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = spData->Insert(4);
    // A 60 x 12 text with zero offsets gets its left edge at -30 and its top at -12, so it spans x
    // -30 to 30 and ends at y 0.
    spData->SetRectangle(iPolygon, m_kDesc.m_fOffsetX - fWidth * 0.5f, m_kDesc.m_fOffsetY - fHeight,
                         fWidth, fHeight);
    // For that text in a cell at (64, 32) of a 256 x 256 texture, u runs from 64/256 to 124/256 in
    // 2D and from 65/256 to 123/256 in 3D; the quad keeps its size either way.
    spData->SetTextureRect(
        iPolygon, 0, (fOriginX + fInset) / fTexWidth, (fOriginY + fInset) / fTexHeight,
        (fOriginX + fWidth - fInset) / fTexWidth, (fOriginY + fHeight - fInset) / fTexHeight);
    spData->UpdateBound();
    m_spQuad = new NiScreenElements(spData);

    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseTexture(m_pkTexture);
    spTexturing->SetBaseFilterMode(b3D ? NiTexturingProperty::FILTER_BILERP
                                       : NiTexturingProperty::FILTER_NEAREST);
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    // Made anew for every quad, so SetAlpha fades this sprite alone. It is white because the
    // text's colour already went to the atlas with Acquire.
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    const NiColor kWhite(1.0f, 1.0f, 1.0f);
    spMaterial->SetAmbientColor(kWhite);
    spMaterial->SetDiffuseColor(kWhite);
    spMaterial->SetSpecularColor(kWhite);
    spMaterial->SetEmittance(kWhite);
    m_spQuad->AttachPropertyRef(spTexturing);
    m_spQuad->AttachPropertyRef(spMaterial);
    // Runs after both properties are attached, since this pass hands them to the geometry for
    // rendering.
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f);
    m_spQuad->SetAppCulled(false);
}
