/*
 * Draws one cell of an icon sheet by scaling and shifting the texture coordinates, without a
 * vertex or pixel program. Initialize builds a single pass whose states stay fixed, and
 * UpdatePipeline then changes just the texture and matrix of its stage 0 for each geometry. As the
 * pass is shared between geometries, what one of them sets stays in the stage until the next call
 * overwrites it.
 */
#include "client/characters/DynaminUV.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

namespace {

// The alpha below which the alpha test drops a pixel.
constexpr std::uint32_t kAlphaReference = 16;

D3DMATRIX IdentityMatrix() {
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    return kMatrix;
}

} // namespace

DynaminUV::DynaminUV() {
    SetName(kName);
}

DynaminUV::~DynaminUV() {
    m_spPass = nullptr;
}

bool DynaminUV::Initialize(NiDX9Renderer* pkRenderer) {
    if (!NiD3DDefaultShader::Initialize(pkRenderer)) {
        return false;
    }
    // A pass that already exists is kept. If the pools gave none, m_spPass stays null, the result
    // is still true, and the next Initialize tries again.
    if (!m_spPass) {
        BuildPass();
    }
    return true;
}

void DynaminUV::BuildPass() {
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    if (spStage) {
        spStage->SetStage(0);
        spStage->SetTexture(nullptr);
        spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
        spStage->SetUseTextureTransformation(true);
        // COUNT2 makes the fixed-function pipeline pass two transformed coordinates on, which is
        // what a flat texture lookup takes.
        spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        spStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        spStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        spStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
        spStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
        spStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
    }

    m_spPass = NiD3DPass::CreateNewPass();
    if (!m_spPass) {
        return;
    }
    // The stage goes in at the pass's current count, which must be 0 here for SetupIconTransform
    // to find it with GetStage(0).
    m_spPass->SetStage(m_spPass->GetStageCount(), spStage);
    if (!m_spPass->GetRenderStateGroup()) {
        m_spPass->SetRenderStateGroup(NiD3DRenderStateGroup::GetFreeGroup());
    }
    NiD3DRenderStateGroup* pkGroup = m_spPass->GetRenderStateGroup();
    if (!pkGroup) {
        return;
    }
    pkGroup->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW, false);
    pkGroup->SetRenderState(D3DRS_ZENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_ZWRITEENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_ALPHABLENDENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, false);
    pkGroup->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, false);
    pkGroup->SetRenderState(D3DRS_FOGENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_LIGHTING, 1, false);
    // Pixels failing the alpha test write neither colour nor depth, so the see-through parts of an
    // icon do not hide what is drawn behind them later. Alpha 15 is dropped, 16 is kept.
    pkGroup->SetRenderState(D3DRS_ALPHATESTENABLE, 1, false);
    pkGroup->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL, false);
    pkGroup->SetRenderState(D3DRS_ALPHAREF, kAlphaReference, false);
}

std::uint32_t DynaminUV::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* /*pkSkin*/,
                                        NiDX9GeometryBufferData* /*pkBuffData*/,
                                        const NiPropertyState* pkState,
                                        const NiDynamicEffectState* /*pkEffects*/,
                                        const NiTransform& /*kWorld*/,
                                        const NiBound& /*kWorldBound*/) {
    return SetupIconTransform(pkGeometry, pkState);
}

std::uint32_t DynaminUV::SetupIconTransform(NiGeometry* pkGeometry,
                                            const NiPropertyState* pkState) {
    // The pass list and count are set before any early return, so they are filled in even when the
    // result is 0.
    m_kPasses.SetAt(0, m_spPass);
    m_uiPassCount = 1;

    NiD3DTextureStage* pkStage = m_spPass ? m_spPass->GetStage(0) : nullptr;
    if (!pkStage) {
        return 0;
    }
    NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
    // Texture and identity matrix are both set before the icon is looked up; otherwise a geometry
    // without "*icon" would be drawn with the cell of the geometry before it.
    pkStage->SetTexture(pkTexturing ? pkTexturing->GetBaseTexture() : nullptr);
    D3DMATRIX kMatrix = IdentityMatrix();
    pkStage->SetTextureTransformation(kMatrix);

    const auto* pkIcon =
        pkGeometry ? NiDynamicCast<NiIntegerExtraData>(pkGeometry->GetExtraData(kIconExtraDataName))
                   : nullptr;
    if (!pkIcon) {
        return 0;
    }
    const std::int32_t iCell = pkIcon->GetValue();
    // Direct3D multiplies the coordinate row (u, v, 1) by the matrix.
    kMatrix.m[0][0] = kIconCellScale;
    kMatrix.m[1][1] = kIconCellScale;
    // Cell 13 gives column 13 % 8 = 5 and row 13 / 8 = 1, so the offsets are 0.625 and 0.125, and
    // the coordinates 0 to 1 map to u 0.625-0.75 and v 0.125-0.25. The cell is not clamped: 64
    // gives row 8 and a v offset of 1.0.
    kMatrix.m[2][0] = static_cast<float>(iCell % kIconSheetCells) * kIconCellScale;
    kMatrix.m[2][1] = static_cast<float>(iCell / kIconSheetCells) * kIconCellScale;
    pkStage->SetTextureTransformation(kMatrix);
    return 1;
}
