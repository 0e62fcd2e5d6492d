/*
 * Shows one cell of an icon atlas on a quad by setting the atlas as base texture and narrowing the
 * quad's texture rectangle to that cell. Create builds the quad, SetCell picks the picture through
 * ShowAtlasCell, and SetShow toggles it afterwards. The static helpers keep no state of their own:
 * the stored index and shown flag are passed in by reference, so other overlays can use them with
 * their own quads and cell sizes.
 */
#include "client/ui/KtIconCell.h"

#include "client/services/IconTextures.h"
#include "client/ui/KtScreenQuad.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"

// Index -1 matches no drawable cell, so the first successful SetCell always cuts the rectangle,
// even for cell 0.
KtIconCell::KtIconCell() : m_iIndex(-1), m_bShown(false) {}

KtIconCell::~KtIconCell() = default;

void KtIconCell::Create(NiNode* pkSlot) {
    if (pkSlot == nullptr) {
        return;
    }
    m_spQuad = MakeOverlayQuad(32, 32, m_spTexturing);
    pkSlot->AttachChild(m_spQuad);
}

void KtIconCell::SetCell(const char* pcName, std::int32_t iIndex) {
    ShowAtlasCell(m_spQuad, m_spTexturing, pcName, iIndex, 32, 32, m_iIndex, m_bShown);
}

void KtIconCell::SetShow(bool bShow) {
    // m_bShown stays unchanged, so a cell hidden here can be shown again without another SetCell.
    if (m_bShown && m_spQuad != nullptr) {
        m_spQuad->SetAppCulled(!bShow);
    }
}

NiRefPtr<NiScreenElements>
KtIconCell::MakeOverlayQuad(std::uint32_t uiWidth, std::uint32_t uiHeight,
                            NiRefPtr<NiTexturingProperty>& rspTexturing) {
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(
        KtScreenQuad::CreateTexturedQuad(uiWidth, uiHeight, 0, 0, uiWidth, uiHeight));
    // The property goes back to the caller because the texture is set on it later, whenever an
    // atlas is chosen.
    rspTexturing = new NiTexturingProperty;
    rspTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spQuad->AttachPropertyRef(rspTexturing);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    spQuad->AttachPropertyRef(spAlpha);
    spQuad->SetAppCulled(true);
    return spQuad;
}

void KtIconCell::ShowAtlasCell(NiScreenElements* pkQuad, NiTexturingProperty* pkTexturing,
                               const char* pcName, std::int32_t iIndex, std::uint32_t uiCellWidth,
                               std::uint32_t uiCellHeight, std::int32_t& riIndex, bool& rbShown) {
    NiTexture* pkTexture = nullptr;
    // The null test must come before the first character is read; names that mean no icon never
    // reach the loader.
    if (pcName != nullptr && pcName[0] != '-' && iIndex != -1) {
        pkTexture = LoadIconTexture(pcName);
    }
    // riIndex is left alone when hiding: the quad still holds that cell's rectangle, so showing
    // the same index again needs no new cut.
    if (pkTexture == nullptr) {
        rbShown = false;
        if (pkQuad != nullptr) {
            pkQuad->SetAppCulled(true);
        }
        return;
    }
    if (pkTexturing != nullptr) {
        pkTexturing->SetBaseTexture(pkTexture);
    }
    if (pkQuad != nullptr) {
        pkQuad->SetAppCulled(false);
    }
    rbShown = true;
    if (iIndex != riIndex && pkTexturing != nullptr) {
        SetAtlasRect(pkQuad, pkTexture, iIndex, uiCellWidth, uiCellHeight);
        riIndex = iIndex;
    }
}

bool KtIconCell::SetAtlasRect(NiScreenElements* pkQuad, NiTexture* pkTexture, std::int32_t iIndex,
                              std::uint32_t uiCellWidth, std::uint32_t uiCellHeight) {
    if (pkQuad == nullptr || pkTexture == nullptr || iIndex < 0 || uiCellWidth == 0 ||
        uiCellHeight == 0) {
        return false;
    }
    NiScreenElementsData* pkData = pkQuad->GetScreenElementsData();
    const std::uint32_t uiWidth = pkTexture->GetWidth();
    const std::uint32_t uiHeight = pkTexture->GetHeight();
    // Whole columns only: a 100-wide atlas with 32-wide cells has 3, and the last 4 pixels are
    // ignored.
    const std::uint32_t uiColumns = uiWidth / uiCellWidth;
    // An atlas smaller than one cell has no cell to show (and no column to divide by).
    if (pkData == nullptr || uiColumns == 0 || uiHeight < uiCellHeight) {
        return false;
    }
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(iIndex);
    // In a 256 x 256 atlas of 32 x 32 cells there are 8 columns, so index 10 is column 2, row 1:
    // left 64, top 32, giving u 0.25 to 0.375 and v 0.125 to 0.25.
    const float fLeft = static_cast<float>((uiIndex % uiColumns) * uiCellWidth);
    const float fTop = static_cast<float>((uiIndex / uiColumns) * uiCellHeight);
    const float fWidth = static_cast<float>(uiWidth);
    const float fHeight = static_cast<float>(uiHeight);
    if (!pkData->SetTextureRect(0, 0, fLeft / fWidth, fTop / fHeight,
                                (fLeft + static_cast<float>(uiCellWidth)) / fWidth,
                                (fTop + static_cast<float>(uiCellHeight)) / fHeight)) {
        return false;
    }
    // The coordinates were changed in place, so the data is marked for the renderer to pick up the
    // new ones.
    pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    return true;
}
