/*
 * Draws geometry in a single fixed-function Direct3D pass with two texture stages: the base map,
 * shifted and scaled by optional data on the geometry, multiplied by the dark map as a mask. The
 * constructor builds the pass and its fixed states once; UpdatePipeline then sets the textures and
 * the stage 0 matrix in that same pass for the geometry at hand. Two shared instances, one
 * blending and one not, are made on first request and held here until ReleaseMaskShaders takes
 * them out of the shader factory and drops them.
 */
#include "client/ui/MaskShader.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/system/LittleEndian.h"

namespace {

MaskShaderPtr s_spMaskShader;
MaskShaderPtr s_spMaskShaderNoAlphaBlend;

// The implementation key under which the shader factory files a best-implementation shader.
constexpr std::uint32_t kBestImplementation = 0xFFFFFFFF;

// MapTexture
//   The texture of the map, or null without one.
NiTexture* MapTexture(const NiTexturingProperty::Map* pkMap) {
    return pkMap ? pkMap->GetTexture() : nullptr;
}

// ReadTexMat
//   The four floats of the geometry's "*texmat" when it is binary data of 16 bytes.
bool ReadTexMat(const NiGeometry* pkGeometry, float afValues[4]) {
    const auto* pkData =
        NiDynamicCast<NiBinaryExtraData>(pkGeometry->GetExtraData(kTexMatExtraDataName));
    // The exact size is checked before anything is read: four floats at offsets 0, 4, 8 and 12
    // fill the 16 bytes. On false, afValues is left unwritten, so callers must not use it.
    if (!pkData || pkData->GetSize() != kTexMatExtraDataSize || !pkData->GetData()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        afValues[ui] = LittleEndian::LoadFloat(pkData->GetData() + 4 * ui);
    }
    return true;
}

// ForgetInFactory
//   Takes the shader out of the shader factory's cache by name. Meshes may keep drawing with a
//   released shared shader, and while the cache names it the shader a getter makes next could
//   not be attached under the same name.
void ForgetInFactory(MaskShader* pkShader) {
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    if (!pkShader || !pkFactory || !pkShader->GetName()) {
        return;
    }
    // The factory may hold the shader under its own implementation number or under the
    // best-implementation key, so both are tried.
    const std::uint32_t auiKeys[] = {pkShader->GetImplementation(), kBestImplementation};
    for (std::uint32_t uiKey : auiKeys) {
        // Comparing pointers keeps a different shader filed under the same name in the cache.
        if (pkFactory->FindShader(pkShader->GetName(), uiKey) == pkShader) {
            pkFactory->RemoveShader(pkShader->GetName(), uiKey);
        }
    }
}

D3DMATRIX IdentityMatrix() {
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    return kMatrix;
}

} // namespace

MaskShader::MaskShader(bool bAlphaBlend) : m_bAlphaBlend(bAlphaBlend) {
    SetName(bAlphaBlend ? kBlendName : kNoBlendName);
    BuildPass();
}

MaskShader::~MaskShader() {
    m_spPass = nullptr;
}

bool MaskShader::Initialize(NiDX9Renderer* pkRenderer) {
    return NiD3DDefaultShader::Initialize(pkRenderer);
}

void MaskShader::BuildPass() {
    NiD3DTextureStagePtr spStage0 = NiD3DTextureStage::CreateNewStage();
    if (spStage0) {
        spStage0->SetStage(0);
        spStage0->SetTexture(nullptr);
        spStage0->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
        // Only stage 0 transforms its coordinates. The mask reads the second coordinate set
        // unchanged, so it stays in place while the base image moves or scales beneath it.
        spStage0->SetUseTextureTransformation(true);
        spStage0->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
        // SELECTARG1 passes the texture colour through alone, so the diffuse colour named as the
        // second argument has no effect.
        spStage0->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        spStage0->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        spStage0->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        spStage0->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
        spStage0->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
        spStage0->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);
    }
    NiD3DTextureStagePtr spStage1 = NiD3DTextureStage::CreateNewStage();
    if (spStage1) {
        spStage1->SetStage(1);
        spStage1->SetTexture(nullptr);
        spStage1->SetStageState(D3DTSS_TEXCOORDINDEX, 1, false);
        // Colour and alpha are both multiplied by the stage 0 result: a base alpha of 0.8 under a
        // mask alpha of 0.5 gives 0.4.
        spStage1->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        spStage1->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        spStage1->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, false);
        spStage1->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
        spStage1->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
        spStage1->SetStageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT, false);
    }

    m_spPass = NiD3DPass::CreateNewPass();
    if (!m_spPass) {
        return;
    }
    // Using the current stage count as the index appends, which puts the base stage at 0 and the
    // mask stage at 1, where SetupTextureStages looks them up.
    m_spPass->SetStage(m_spPass->GetStageCount(), spStage0);
    m_spPass->SetStage(m_spPass->GetStageCount(), spStage1);
    if (!m_spPass->GetRenderStateGroup()) {
        m_spPass->SetRenderStateGroup(NiD3DRenderStateGroup::GetFreeGroup());
    }
    NiD3DRenderStateGroup* pkGroup = m_spPass->GetRenderStateGroup();
    if (!pkGroup) {
        return;
    }
    pkGroup->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW, false);
    // Depth is neither tested nor written, so what is drawn later covers what was drawn earlier.
    pkGroup->SetRenderState(D3DRS_ZENABLE, 0, false);
    pkGroup->SetRenderState(D3DRS_ZWRITEENABLE, 0, false);
    pkGroup->SetRenderState(D3DRS_ALPHABLENDENABLE, m_bAlphaBlend ? 1 : 0, false);
    // These factors matter only while blending is on: a source alpha of 0.25 gives a quarter of
    // the source plus three quarters of the target.
    pkGroup->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, false);
    pkGroup->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, false);
    pkGroup->SetRenderState(D3DRS_FOGENABLE, 0, false);
    pkGroup->SetRenderState(D3DRS_LIGHTING, 0, false);
    pkGroup->SetRenderState(D3DRS_ALPHATESTENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL, false);
    // With a reference of 0 and a greater-or-equal test, every alpha value passes.
    pkGroup->SetRenderState(D3DRS_ALPHAREF, 0, false);
}

std::uint32_t MaskShader::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* /*pkSkin*/,
                                         NiDX9GeometryBufferData* /*pkBuffData*/,
                                         const NiPropertyState* pkState,
                                         const NiDynamicEffectState* /*pkEffects*/,
                                         const NiTransform& /*kWorld*/,
                                         const NiBound& /*kWorldBound*/) {
    return SetupTextureStages(pkGeometry, pkState);
}

std::uint32_t MaskShader::SetupTextureStages(NiGeometry* pkGeometry,
                                             const NiPropertyState* pkState) {
    // The pass goes into the pass array on first use; later calls change its stages in place.
    if (m_kPasses.GetEffectiveSize() == 0) {
        m_kPasses.SetAt(0, m_spPass);
    }
    m_uiPassCount = 1;

    NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
    NiD3DTextureStage* pkStage0 = m_spPass ? m_spPass->GetStage(0) : nullptr;
    NiD3DTextureStage* pkStage1 = m_spPass ? m_spPass->GetStage(1) : nullptr;
    if (pkTexturing) {
        if (pkStage0) {
            pkStage0->SetTexture(MapTexture(pkTexturing->GetBaseMap()));
        }
        if (pkStage1 && pkTexturing->GetDarkMap()) {
            pkStage1->SetTexture(MapTexture(pkTexturing->GetDarkMap()));
        }
    }
    // The matrix is set even when the geometry has no "*texmat", so a transform from the geometry
    // drawn before does not carry over.
    if (pkStage0) {
        // Direct3D multiplies the coordinate row (u, v, 1) by the matrix.
        D3DMATRIX kMatrix = IdentityMatrix();
        float afTexMat[4];
        if (pkGeometry && ReadTexMat(pkGeometry, afTexMat)) {
            // The data holds the offset first, then the scale. With (0.5, 0.25, 0.5, 0.5), the
            // corner (0, 0) maps to (0.5, 0.25) and (1, 1) to (1.0, 0.75).
            kMatrix.m[0][0] = afTexMat[2];
            kMatrix.m[1][1] = afTexMat[3];
            kMatrix.m[2][0] = afTexMat[0];
            kMatrix.m[2][1] = afTexMat[1];
        }
        pkStage0->SetTextureTransformation(kMatrix);
    }
    return 1;
}

MaskShader_NoAlphaBlend::MaskShader_NoAlphaBlend() : MaskShader(false) {}

MaskShader_NoAlphaBlend::~MaskShader_NoAlphaBlend() = default;

// The returned pointer is not an added reference; a caller that keeps it past ReleaseMaskShaders
// must hold its own.
MaskShader* GetMaskShader() {
    if (!s_spMaskShader) {
        s_spMaskShader = new MaskShader(true);
    }
    return s_spMaskShader;
}

MaskShader* GetMaskShaderNoAlphaBlend() {
    if (!s_spMaskShaderNoAlphaBlend) {
        s_spMaskShaderNoAlphaBlend = new MaskShader_NoAlphaBlend;
    }
    return s_spMaskShaderNoAlphaBlend;
}

// The factory entries go first, while the pointers still identify the shaders. Shaders never
// created are skipped, and a getter called afterwards makes a new instance.
void ReleaseMaskShaders() {
    ForgetInFactory(s_spMaskShader);
    ForgetInFactory(s_spMaskShaderNoAlphaBlend);
    s_spMaskShader = nullptr;
    s_spMaskShaderNoAlphaBlend = nullptr;
}

// Only reports whether both instances exist now; it creates neither.
bool HaveMaskShaders() {
    return s_spMaskShader && s_spMaskShaderNoAlphaBlend;
}
