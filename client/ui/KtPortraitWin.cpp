/*
 * Shows a mesh taken from a layout as a window whose size comes from the mesh's own vertices. The
 * factories differ only in the blend flag they hand to Create, which measures the mesh, attaches
 * it, picks the shader and then makes the base window. SetPortraitTexture and SetTexMat work on
 * the mesh that Create stored, so calls before it do nothing. The texture goes into the mesh's
 * texturing property, the matrix into a named extra data record.
 */
#include "client/ui/KtPortraitWin.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "client/ui/KtWinFactory.h"
#include "client/ui/MaskShader.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/LittleEndian.h"

namespace {

// Rounded
//   The coordinate rounded as the window size wants it: v + 0.5 truncated toward zero. False
//   when that is no number or lies outside the 32-bit range.
bool Rounded(float fValue, std::int32_t& riRounded) {
    // Halves go up on the positive side only: 2.5 becomes 3.0 and gives 3, while -2.5 becomes -2.0
    // and gives -2.
    const float fSum = fValue + 0.5f;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The upper bound is exclusive because 2147483648 no longer fits, and casting such a float
    // would be undefined.
    if (!(fSum >= -2147483648.0f && fSum < 2147483648.0f)) {
        return false;
    }
    riRounded = static_cast<std::int32_t>(fSum);
    return true;
}

// RoundedSpan
//   Rounded(fMax) - Rounded(fMin) (never negative); false when either end does not round.
bool RoundedSpan(float fMin, float fMax, std::uint32_t& ruiSpan) {
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    if (!Rounded(fMin, iMin) || !Rounded(fMax, iMax)) {
        return false;
    }
    // Each end is rounded before subtracting: 0.4 to 63.6 gives 64 - 0 = 64. The 64-bit difference
    // is needed because ends near both limits are further apart than a signed 32-bit value can
    // hold.
    ruiSpan = static_cast<std::uint32_t>(static_cast<std::int64_t>(iMax) - iMin);
    return true;
}

// TexMatBlock
//   The four floats as the 16 bytes of a "*texmat" record.
std::unique_ptr<char[]> TexMatBlock(float fA, float fB, float fC, float fD) {
    std::unique_ptr<char[]> pcData(new char[kTexMatExtraDataSize]);
    const float afValues[4] = {fA, fB, fC, fD};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        LittleEndian::Store(pcData.get() + 4 * ui, afValues[ui]);
    }
    return pcData;
}

} // namespace

KtPortraitWin::KtPortraitWin() : m_pkCurrentTexture(nullptr) {}

KtPortraitWin::~KtPortraitWin() {
    m_spGeometry = nullptr;
}

KtPortraitWin* KtPortraitWin::CreatePortraitWin(std::int32_t iX, std::int32_t iY,
                                                NiTriShape* pkMesh, KtWin* pkParent) {
    return KtCreateWin<KtPortraitWin>(
        [&](KtPortraitWin& kWin) { return kWin.Create(iX, iY, pkMesh, true, pkParent); });
}

KtPortraitWin* KtPortraitWin::CreatePortraitWinNoBlend(std::int32_t iX, std::int32_t iY,
                                                       NiTriShape* pkMesh, KtWin* pkParent) {
    return KtCreateWin<KtPortraitWin>(
        [&](KtPortraitWin& kWin) { return kWin.Create(iX, iY, pkMesh, false, pkParent); });
}

bool KtPortraitWin::Create(std::int32_t iX, std::int32_t iY, NiTriShape* pkMesh, bool bAlphaBlend,
                           KtWin* pkParent) {
    // A null mesh becomes null data here, so the next test covers both.
    NiGeometryData* pkData = pkMesh ? pkMesh->GetModelData() : nullptr;
    if (!pkData || pkData->GetVertexCount() == 0 || !pkData->GetVertices()) {
        return false;
    }
    const NiPoint3* pkVertices = pkData->GetVertices();
    // Seeding from vertex 0 instead of zero keeps the bounds right for a mesh that lies wholly
    // away from the origin.
    float fMinX = pkVertices[0].x;
    float fMaxX = pkVertices[0].x;
    float fMinY = pkVertices[0].y;
    float fMaxY = pkVertices[0].y;
    for (std::uint16_t us = 1; us < pkData->GetVertexCount(); us++) {
        fMinX = std::min(fMinX, pkVertices[us].x);
        fMaxX = std::max(fMaxX, pkVertices[us].x);
        fMinY = std::min(fMinY, pkVertices[us].y);
        fMaxY = std::max(fMaxY, pkVertices[us].y);
    }
    // Layout files may hold any floats: bounds that are no window coordinates make no window.
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    // Measured before the mesh is touched, so a refusal here leaves the mesh and this window as
    // they were.
    if (!RoundedSpan(fMinX, fMaxX, uiWidth) || !RoundedSpan(fMinY, fMaxY, uiHeight)) {
        return false;
    }

    if (m_spGeometry != pkMesh) {
        m_spGeometry = pkMesh;
    }
    AttachChild(pkMesh, true);
    UpdateProperties();
    // A mesh that was hidden in its layout would otherwise stay invisible in the window.
    pkMesh->SetAppCulled(false);
    // Without a shader factory the mesh is drawn without the mask shader.
    NiShaderFactory::AttachShaderToGeometry(pkMesh, bAlphaBlend ? GetMaskShader()
                                                                : GetMaskShaderNoAlphaBlend());
    return KtWin::Create(iX, iY, uiWidth, uiHeight, pkParent, nullptr, 0);
}

void KtPortraitWin::SetPortraitTexture(NiTexture* pkTexture) {
    if (!m_spGeometry) {
        return;
    }
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(m_spGeometry->GetProperty(NiProperty::TEXTURING));
    // An existing property is reused because it may carry the mask as its dark map; only the base
    // map is replaced below.
    if (!pkTexturing) {
        pkTexturing = new NiTexturingProperty;
        m_spGeometry->AttachPropertyRef(pkTexturing);
    }
    // Compares addresses only, so repeated calls with the same texture are cheap. The stored
    // pointer starts null, so a first call with null ends here, after the property was made.
    if (pkTexture == m_pkCurrentTexture) {
        return;
    }
    pkTexturing->SetBaseTexture(pkTexture);
    m_pkCurrentTexture = pkTexture;
    m_spGeometry->UpdateProperties();
}

void KtPortraitWin::SetTexMat(float fUOffset, float fVOffset, float fUScale, float fVScale) {
    if (!m_spGeometry) {
        return;
    }
    NiExtraData* pkExtra = m_spGeometry->GetExtraData(kTexMatExtraDataName);
    auto* pkTexMat = NiDynamicCast<NiBinaryExtraData>(pkExtra);
    // The size is checked as well as the type, since only a record of exactly four floats may be
    // overwritten in place.
    if (pkTexMat && pkTexMat->GetSize() == kTexMatExtraDataSize) {
        pkTexMat->SetValue(kTexMatExtraDataSize, TexMatBlock(fUOffset, fVOffset, fUScale, fVScale));
        return;
    }
    // A record the shader would not read goes, so the mesh never holds two.
    if (pkExtra) {
        m_spGeometry->RemoveExtraData(kTexMatExtraDataName);
    }
    NiRefPtr<NiBinaryExtraData> spTexMat = new NiBinaryExtraData(
        kTexMatExtraDataSize, TexMatBlock(fUOffset, fVOffset, fUScale, fVScale));
    m_spGeometry->AddExtraData(kTexMatExtraDataName, spTexMat);
}
