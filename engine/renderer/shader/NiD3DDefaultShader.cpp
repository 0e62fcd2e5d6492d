/*
 * Turns a geometry's properties and texture effects into fixed-function Direct3D 9 passes, and
 * takes over the passes of the last build while nothing they depend on has changed. Pre-processing
 * brings render states and lights up to date, UpdatePipeline compares a snapshot of the inputs
 * with the kept one and then reuses or rebuilds, and post-processing puts the lighting state back.
 * A build hands over to a pass builder that works on this shader's state: StartPass opens a pass
 * and fills the stage and texture budgets, the stage methods append to it and take from the
 * budgets, and EndPass closes and counts it. The open pass, the budgets and the vertex alpha flag
 * therefore have a meaning only between StartPass and EndPass.
 */
#include "engine/renderer/shader/NiD3DDefaultShader.h"

#include <algorithm>
#include <bit>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiTextureTransform.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DDefaultPassBuilder.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureTransforms.h"

namespace {

// TakeOne
//   One less of a budget, which stays at 0.
void TakeOne(std::uint32_t& uiLeft) {
    // The counter is unsigned: a decrement at 0 would wrap to 4294967295 and read as an almost
    // endless budget.
    if (uiLeft > 0) {
        uiLeft--;
    }
}

} // namespace

NiD3DDefaultShader::NiD3DDefaultShader() = default;

NiD3DDefaultShader::~NiD3DDefaultShader() {
    // The lists hold plain pointers, so emptying them drops the entries without releasing a
    // reference on the effects.
    for (NiPtrArray<NiTextureEffect*>& kList : m_akEffects) {
        kList.RemoveAll();
    }
    m_puiPassFogFlags.reset();
    m_uiPassFogFlagCapacity = 0;
}

// A second call with the same renderer returns at once. Another renderer goes through the whole
// set-up again, because the operations read below depend on its device.
bool NiD3DDefaultShader::Initialize(NiDX9Renderer* pkRenderer) {
    if (m_bInitialized && m_pkD3DRenderer == pkRenderer) {
        return true;
    }
    if (!NiD3DShader::Initialize(pkRenderer)) {
        return false;
    }
    const DWORD uiOps = pkRenderer->GetDeviceCaps().TextureOpCaps;
    m_bBlendTextureAlpha = (uiOps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    // The luminance variant is tried first: it also applies the luma scale and offset that
    // AddBumpStage sets. A device that reports both bits gets D3DTOP_BUMPENVMAPLUMINANCE.
    if (uiOps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) {
        m_uiBumpOp = D3DTOP_BUMPENVMAPLUMINANCE;
    } else if (uiOps & D3DTEXOPCAPS_BUMPENVMAP) {
        m_uiBumpOp = D3DTOP_BUMPENVMAP;
    }
    return true;
}

// Render states and lights are set from the properties and effects before the base class does its
// part; a missing property state gives the light manager null properties.
std::uint32_t NiD3DDefaultShader::PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                     NiDX9GeometryBufferData* pkBuffData,
                                                     const NiPropertyState* pkState,
                                                     const NiDynamicEffectState* pkEffects,
                                                     const NiTransform& kWorld,
                                                     const NiBound& kWorldBound) {
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->UpdateRenderState(pkState);
    }
    if (m_pkD3DRenderer && m_pkD3DRenderer->GetLightManager()) {
        m_pkD3DRenderer->GetLightManager()->SetState(pkEffects,
                                                     pkState ? pkState->GetTexturing() : nullptr,
                                                     pkState ? pkState->GetVertexColor() : nullptr);
    }
    const std::uint32_t uiResult = NiD3DShader::PreProcessPipeline(
        pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    if (m_pkD3DRenderState) {
        // Read after the updates above, so the saved value is the one that holds for this geometry
        // before its passes run. PostProcessPipeline writes it back.
        m_uiSavedLighting = m_pkD3DRenderState->GetRenderState(D3DRS_LIGHTING);
    }
    return uiResult;
}

// Returns 0 without building when the gathered inputs equal those of the kept passes and these
// still stand in the pass array. Otherwise it builds and, if the result can be described by a
// snapshot, keeps it for the next call.
std::uint32_t NiD3DDefaultShader::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                 NiDX9GeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld,
                                                 const NiBound& kWorldBound) {
    PassInputs& kInputs = m_kGathered;
    const bool bKeepable = GatherPassInputs(pkGeometry, pkBuffData, pkState, pkEffects, kInputs);
    if (bKeepable && TakeKeptPasses(kInputs)) {
        return 0;
    }
    // Forgetting comes before the build: if that fails, or its result can't be kept, the kept
    // count stays 0 and no later call can match passes that are out of date.
    ForgetKeptPasses();
    ResetPasses();
    const std::uint32_t uiResult =
        BuildPasses(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    // KEPT_PASSES bounds m_aspKeptPasses. A build with more passes still renders, but is built
    // again on the next call.
    if (uiResult == 0 && bKeepable && m_uiPassCount > 0 && m_uiPassCount <= KEPT_PASSES) {
        m_kKeptInputs = kInputs;
        for (std::uint32_t ui = 0; ui < m_uiPassCount; ui++) {
            m_aspKeptPasses[ui] = m_kPasses.GetAt(ui);
        }
        m_uiKeptPassCount = m_uiPassCount;
    }
    return uiResult;
}

// Collects in kInputs what a build's result depends on. False means that the snapshot can't stand
// for the build; kInputs may then be half filled and must not be compared or kept, which is why
// UpdatePipeline tests the result first.
bool NiD3DDefaultShader::GatherPassInputs(NiGeometry* pkGeometry,
                                          NiDX9GeometryBufferData* pkBuffData,
                                          const NiPropertyState* pkState,
                                          const NiDynamicEffectState* pkEffects,
                                          PassInputs& kInputs) {
    // As Build begins: no buffer data, or no geometry and incomplete data, builds nothing.
    if (!pkBuffData || !pkGeometry) {
        return false;
    }
    if (!pkState) {
        pkState = pkGeometry->GetPropertyState();
        if (!pkState) {
            return false;
        }
    }
    // Passes of texture effects follow the effects' projections from frame to frame.
    ClassifyTextureEffects(pkEffects);
    for (const NiPtrArray<NiTextureEffect*>& kList : m_akEffects) {
        if (kList.GetSize() != 0) {
            return false;
        }
    }
    kInputs.m_uiSets = NiD3DDefaultPassBuilder::TextureSetsOf(pkGeometry, pkBuffData);
    kInputs.m_pkTexturing = pkState->GetTexturing();
    // Cleared first because the same PassInputs object is refilled on each call. Without a
    // texturing property, the mode and count of an earlier geometry would otherwise remain and
    // upset the comparison.
    kInputs.m_uiApplyMode = 0;
    kInputs.m_uiMapCount = 0;
    if (const NiTexturingProperty* pkTexturing = kInputs.m_pkTexturing) {
        kInputs.m_uiApplyMode = pkTexturing->GetApplyMode();
        const NiPtrArray<NiTexturingProperty::Map*>& kMaps = pkTexturing->GetMaps();
        kInputs.m_uiMapCount = kMaps.GetSize();
        // KEPT_MAPS bounds m_akMaps; this test has to come before the loop that writes to it.
        if (kInputs.m_uiMapCount > KEPT_MAPS) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < kInputs.m_uiMapCount; ui++) {
            NiTexturingProperty::Map* pkMap = kMaps.GetAt(ui);
            // The whole slot is reset, since a map without a transform or bump data would
            // otherwise carry the numbers of an earlier geometry and compare as different.
            KeptMap& kKept = kInputs.m_akMaps[ui];
            kKept = KeptMap{};
            kKept.m_pkMap = pkMap;
            if (!pkMap) {
                continue;
            }
            // The values are recorded beside the map's address because a map can be edited in
            // place: same pointer, other texture or clamp mode.
            kKept.m_pkTexture = pkMap->GetTexture();
            kKept.m_uiIndex = pkMap->GetTextureIndex();
            kKept.m_uiFilter = pkMap->GetFilterMode();
            kKept.m_uiClamp = pkMap->GetClampMode();
            if (NiTextureTransform* pkTransform = pkMap->GetTextureTransform()) {
                kKept.m_pkTransform = pkTransform;
                const NiMatrix3& kMatrix = pkTransform->GetMatrix();
                // Entries are stored row by row: entry 5 is row 5 / 3 = 1, column 5 % 3 = 2. An
                // animated transform changes them and so forces a rebuild.
                for (std::uint32_t uiEntry = 0; uiEntry < 9; uiEntry++) {
                    kKept.m_afMatrix[uiEntry] = kMatrix.GetEntry(uiEntry / 3, uiEntry % 3);
                }
            }
            // The bump matrix and luma values end up in stage states, so they belong to the
            // snapshot as well. The cast leaves the zeros in place if the slot holds a plain map.
            if (ui == NiTexturingProperty::BUMP_INDEX) {
                if (const auto* pkBump = dynamic_cast<const NiTexturingProperty::BumpMap*>(pkMap)) {
                    kKept.m_afBump[0] = pkBump->GetBumpMat00();
                    kKept.m_afBump[1] = pkBump->GetBumpMat01();
                    kKept.m_afBump[2] = pkBump->GetBumpMat10();
                    kKept.m_afBump[3] = pkBump->GetBumpMat11();
                    kKept.m_afBump[4] = pkBump->GetLumaScale();
                    kKept.m_afBump[5] = pkBump->GetLumaOffset();
                }
            }
        }
    }
    kInputs.m_pkAlpha = pkState->GetAlpha();
    // Flags are compared as well as the pointer, so switching blending or testing on in the same
    // property is noticed.
    kInputs.m_uiAlphaFlags = kInputs.m_pkAlpha ? kInputs.m_pkAlpha->GetFlags() : 0;
    const NiFogProperty* pkFog = pkState->GetFog();
    kInputs.m_bFog = pkFog && pkFog->GetFog();
    kInputs.m_uiFogColor = 0;
    // The colour is read from the render states, not from the fog property. With fog off it stays
    // 0, so a change of fog colour doesn't cost a rebuild then.
    if (kInputs.m_bFog && m_pkD3DRenderState) {
        kInputs.m_uiFogColor = m_pkD3DRenderState->GetRenderState(D3DRS_FOGCOLOR);
    }
    // The device limits set the budgets in StartPass and so decide how the work is split over
    // passes. A change in them must not match older passes.
    kInputs.m_uiMaxStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    kInputs.m_uiMaxTextures = NiD3DTextureStage::GetMaxSimultaneousTextures();
    kInputs.m_bBlendTextureAlpha = m_bBlendTextureAlpha;
    kInputs.m_uiBumpOp = m_uiBumpOp;
    return true;
}

// Single values are compared first, the maps last. The counts are known to be equal by then, so
// one count bounds both arrays; slots beyond it may hold leftovers and are not looked at.
bool NiD3DDefaultShader::PassInputs::Same(const PassInputs& kOther) const {
    if (m_pkTexturing != kOther.m_pkTexturing || m_uiApplyMode != kOther.m_uiApplyMode ||
        m_uiMapCount != kOther.m_uiMapCount || m_pkAlpha != kOther.m_pkAlpha ||
        m_uiAlphaFlags != kOther.m_uiAlphaFlags || m_bFog != kOther.m_bFog ||
        m_uiFogColor != kOther.m_uiFogColor || m_uiSets != kOther.m_uiSets ||
        m_uiMaxStages != kOther.m_uiMaxStages || m_uiMaxTextures != kOther.m_uiMaxTextures ||
        m_bBlendTextureAlpha != kOther.m_bBlendTextureAlpha || m_uiBumpOp != kOther.m_uiBumpOp) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiMapCount; ui++) {
        if (!(m_akMaps[ui] == kOther.m_akMaps[ui])) {
            return false;
        }
    }
    return true;
}

// Setting a slot to null releases its reference on the pass. Slots from m_uiKeptPassCount on are
// already null, as only that many were filled.
void NiD3DDefaultShader::ForgetKeptPasses() {
    for (std::uint32_t ui = 0; ui < m_uiKeptPassCount; ui++) {
        m_aspKeptPasses[ui] = nullptr;
    }
    m_uiKeptPassCount = 0;
}

// Takes the kept passes over where they stand in m_kPasses, without copying anything. All tests
// come before the first change, so a false result leaves the shader as it was for the rebuild.
bool NiD3DDefaultShader::TakeKeptPasses(const PassInputs& kInputs) {
    if (m_uiKeptPassCount == 0 || m_uiPassCount < m_uiKeptPassCount ||
        !kInputs.Same(m_kKeptInputs)) {
        return false;
    }
    // Equal inputs are not enough: the array must still hold the same pass objects in the same
    // order, as it may have been reset or refilled since they were kept.
    for (std::uint32_t ui = 0; ui < m_uiKeptPassCount; ui++) {
        if (m_kPasses.GetAt(ui) != m_aspKeptPasses[ui]) {
            return false;
        }
    }
    // Passes added behind the kept ones are dropped. With 2 kept and 3 present, slot 2 is cleared
    // and the count goes back to 2.
    for (std::uint32_t ui = m_uiKeptPassCount; ui < m_uiPassCount; ui++) {
        m_kPasses.SetAt(ui, nullptr);
    }
    m_uiPassCount = m_uiKeptPassCount;
    m_spCurrentPass = nullptr;
    m_uiCurrentPass = 0;
    return true;
}

std::uint32_t NiD3DDefaultShader::PostProcessPipeline(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiDX9GeometryBufferData* pkBuffData,
    const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
    const NiTransform& kWorld, const NiBound& kWorldBound) {
    // Undoes whatever the passes did to lighting, before the base class finishes, so that the
    // change does not reach the next geometry.
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->SetRenderState(D3DRS_LIGHTING, m_uiSavedLighting, false);
    }
    return NiD3DShader::PostProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                            kWorld, kWorldBound);
}

// ClassifyTextureEffects recognises an effect state by its address alone. Clearing the remembered
// pointer makes it sort again even when the same object comes back with other effects.
void NiD3DDefaultShader::ResetTextureEffects() {
    for (NiPtrArray<NiTextureEffect*>& kList : m_akEffects) {
        kList.RemoveAll();
    }
    m_pkLastEffectState = nullptr;
}

// Sorts the effects into one list per kind and returns early for the state sorted last. A null
// state leaves all lists empty.
void NiD3DDefaultShader::ClassifyTextureEffects(const NiDynamicEffectState* pkEffects) {
    if (pkEffects == m_pkLastEffectState) {
        return;
    }
    for (NiPtrArray<NiTextureEffect*>& kList : m_akEffects) {
        kList.RemoveAll();
    }
    m_pkLastEffectState = pkEffects;
    if (!pkEffects) {
        return;
    }
    NiDX9TextureManager* pkManager =
        m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureManager() : nullptr;
    auto kSort = [&](NiTextureEffect* pkEffect) {
        // An effect that is switched off, has no texture, or has one in an unusable format is left
        // out. Without a texture manager the format can't be checked, so nothing is listed.
        if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetEffectTexture() || !pkManager ||
            pkManager->GetTextureFormatIndex(pkEffect->GetEffectTexture()) == UNUSABLE_FORMAT) {
            return;
        }
        const bool bClipped = pkEffect->GetClippingPlaneEnable();
        // The effect's own type picks the list, not the place in the state it came from. A
        // clipping plane matters for projected lights and shadows; for the other two kinds it is
        // ignored.
        switch (pkEffect->GetTextureType()) {
        case NiTextureEffect::PROJECTED_LIGHT:
            m_akEffects[bClipped ? PROJ_LIGHT_CLIPPED : PROJ_LIGHT].Add(pkEffect);
            break;
        case NiTextureEffect::PROJECTED_SHADOW:
            m_akEffects[bClipped ? PROJ_SHADOW_CLIPPED : PROJ_SHADOW].Add(pkEffect);
            break;
        case NiTextureEffect::ENVIRONMENT_MAP:
            m_akEffects[ENVIRONMENT_MAP].Add(pkEffect);
            break;
        case NiTextureEffect::FOG_MAP:
            m_akEffects[FOG_MAP].Add(pkEffect);
            break;
        default:
            break;
        }
    };
    NiDynamicEffectState::Iterator kPos = pkEffects->GetProjLightHeadPos();
    // The getter moves the position on, and a null position ends the loop, so an empty list is
    // skipped. Effects of one kind keep their order.
    while (kPos) {
        kSort(pkEffects->GetNextProjLight(kPos));
    }
    kPos = pkEffects->GetProjShadowHeadPos();
    while (kPos) {
        kSort(pkEffects->GetNextProjShadow(kPos));
    }
    kSort(pkEffects->GetEnvironmentMap());
    kSort(pkEffects->GetFogMap());
}

std::uint32_t NiD3DDefaultShader::BuildPasses(NiGeometry* pkGeometry, NiSkinInstance*,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform&, const NiBound&) {
    // A new builder for each build, so that counters such as the next light or decal slot start
    // from their defaults.
    NiD3DDefaultPassBuilder kBuilder(*this);
    return kBuilder.Build(pkGeometry, pkBuffData, pkState, pkEffects);
}

void NiD3DDefaultShader::SetupTextureEffectStage(const NiTextureEffect* pkEffect,
                                                 NiD3DTextureStage* pkStage, bool bSave,
                                                 NiDX9Renderer* pkRenderer) {
    if (!pkEffect || !pkStage) {
        return;
    }
    // Coordinate modes 0 to 4 take the set-ups in table order.
    const NiD3DProjectionSetup pfnSetup = GetProjectionSetup(pkEffect->GetTextureCoordGen());
    // If there is no set-up for the mode, the stage keeps the coordinate states it had.
    if (pfnSetup) {
        pfnSetup(pkEffect->GetWorldProjectionMatrix(), pkEffect->GetWorldProjectionTranslation(),
                 pkStage, bSave, pkRenderer);
    }
}

// Transposes the matrix, since Direct3D multiplies row vectors. Two-dimensional coordinates enter
// as (u, v, 1), so the translation belongs in row 2, not row 3. With an identity matrix and entry
// (0, 2) = 0.25, m[2][0] becomes 0.25 and u = 0.5 gives 0.5 + 0.25 = 0.75.
void NiD3DDefaultShader::SetStageTextureMatrix(const NiMatrix3& kMatrix,
                                               NiD3DTextureStage* pkStage) {
    if (!pkStage) {
        return;
    }
    D3DMATRIX kStage{};
    kStage.m[0][0] = kMatrix.GetEntry(0, 0);
    kStage.m[1][0] = kMatrix.GetEntry(0, 1);
    kStage.m[2][0] = kMatrix.GetEntry(0, 2);
    kStage.m[0][1] = kMatrix.GetEntry(1, 0);
    kStage.m[1][1] = kMatrix.GetEntry(1, 1);
    kStage.m[2][1] = kMatrix.GetEntry(1, 2);
    pkStage->SetTextureTransformation(kStage);
    pkStage->SetUseTextureTransformation(true);
    // Two coordinates come out of the transform, which is why the matrix's third row is not
    // copied.
    pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
}

// The group is created with the first state a pass needs, so a pass without states of its own has
// none; CurrentPassBlendIs allows for that. If no group is to be had, the state is not set.
void NiD3DDefaultShader::PassRenderState(NiD3DPass* pkPass, std::uint32_t uiState,
                                         std::uint32_t uiValue, bool bSave) {
    if (!pkPass) {
        return;
    }
    NiD3DRenderStateGroup* pkGroup = pkPass->GetRenderStateGroup();
    if (!pkGroup) {
        pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
        if (!pkGroup) {
            return;
        }
        pkPass->SetRenderStateGroup(pkGroup);
    }
    pkGroup->SetRenderState(uiState, uiValue, bSave);
}

// Does nothing while a pass is open: the blend factors and flags given are then ignored, so a
// caller that needs its own must call EndPass first. If no pass can be created, m_spCurrentPass
// stays null and the stage methods return null.
void NiD3DDefaultShader::StartPass(std::uint32_t uiSrcBlend, std::uint32_t uiDestBlend,
                                   bool bReserve, bool bVertexAlphaFirst) {
    if (m_spCurrentPass) {
        return;
    }
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    if (!spPass) {
        return;
    }
    // With 4 slots, 4 finished passes and a growth of 2, the array goes to 6 before slot 4 is
    // written.
    if (m_uiPassCount >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetSize(m_uiPassCount + m_kPasses.GetGrowBy());
    }
    // The open pass sits in slot m_uiPassCount but isn't counted until EndPass.
    m_kPasses.SetAt(m_uiPassCount, spPass);
    m_spCurrentPass = spPass;

    // The first pass gets no blend states here, so those already in force apply. For later passes,
    // ONE and ZERO mean source * 1 + destination * 0, a plain overwrite, so blending is switched
    // off instead.
    if (m_uiPassCount > 0) {
        if (uiSrcBlend == D3DBLEND_ONE && uiDestBlend == D3DBLEND_ZERO) {
            PassRenderState(spPass, D3DRS_ALPHABLENDENABLE, FALSE, true);
        } else {
            PassRenderState(spPass, D3DRS_SRCBLEND, uiSrcBlend, false);
            PassRenderState(spPass, D3DRS_DESTBLEND, uiDestBlend, false);
            PassRenderState(spPass, D3DRS_ALPHABLENDENABLE, TRUE, true);
        }
    }
    m_bReserveAlphaStage = bReserve;
    m_bVertexAlphaFirst = bVertexAlphaFirst;
    m_uiStagesLeft = NiD3DTextureStage::GetMaxTextureBlendStages();
    m_uiTexturesLeft = NiD3DTextureStage::GetMaxSimultaneousTextures();
    // Holds one stage and one texture back for the alpha stage that EndPass adds. With limits of 8
    // and 4, the caller sees 7 and 3.
    if (bReserve) {
        TakeOne(m_uiStagesLeft);
        TakeOne(m_uiTexturesLeft);
    }
}

void NiD3DDefaultShader::EndPass(NiTexturingProperty::Map* pkBaseMap) {
    if (!m_spCurrentPass) {
        return;
    }
    if (m_bReserveAlphaStage && pkBaseMap) {
        // The stage kept back: the colour stays, the alpha becomes the base map's alpha times
        // the vertex alpha.
        m_uiStagesLeft++;
        // The held-back pair returns to the budgets because PlaceStage takes it again: from 0 left
        // to 1 and back to 0. The map's set is capped at the last one the geometry has, so set 2
        // becomes 1 if 1 is the last.
        m_uiTexturesLeft++;
        NiD3DTextureStage* pkStage =
            AddMapStage(pkBaseMap, std::min(pkBaseMap->GetTextureIndex(), m_uiLastTexCoordSet));
        if (pkStage) {
            // For a map with a texture, AddMapStage has set colour argument 2 to the current
            // colour and alpha argument 1 to the texture. Only the two operations and alpha
            // argument 2 have to change.
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2, false);
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
            pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        }
    }
    // With the pass closed, the budgets drop to 0 so that no room is reported until the next
    // StartPass.
    m_spCurrentPass = nullptr;
    m_uiPassCount++;
    m_uiStagesLeft = 0;
    m_uiTexturesLeft = 0;
}

// Tells whether work that needs these factors can go into the pass at hand. True for the first
// pass, for which StartPass records no factors, and when no pass is open, since a new one can then
// be started with the factors wanted.
bool NiD3DDefaultShader::CurrentPassBlendIs(std::uint32_t uiSrcBlend,
                                            std::uint32_t uiDestBlend) const {
    if (m_uiPassCount == 0 || !m_spCurrentPass) {
        return true;
    }
    const NiD3DRenderStateGroup* pkGroup = m_spCurrentPass->GetRenderStateGroup();
    if (!pkGroup) {
        return false;
    }
    std::uint32_t uiSrc = 0;
    std::uint32_t uiDest = 0;
    bool bSaved = false;
    return pkGroup->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSaved) && uiSrc == uiSrcBlend &&
           pkGroup->GetRenderState(D3DRS_DESTBLEND, uiDest, bSaved) && uiDest == uiDestBlend;
}

// Gives a stage its usual inputs: the texture as argument 1, the result so far as argument 2.
// Alpha passes through unchanged, except that the first stage after StartPass may take the vertex
// alpha; clearing the flag lets later stages carry that alpha on.
void NiD3DDefaultShader::SetTextureArguments(NiD3DTextureStage* pkStage, std::uint32_t uiColorOp) {
    pkStage->SetStageState(D3DTSS_COLOROP, uiColorOp, false);
    pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, false);
    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
    pkStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
    pkStage->SetStageState(D3DTSS_ALPHAARG2, m_bVertexAlphaFirst ? D3DTA_DIFFUSE : D3DTA_CURRENT,
                           false);
    m_bVertexAlphaFirst = false;
}

void NiD3DDefaultShader::SetMapSampling(NiD3DTextureStage* pkStage,
                                        NiTexturingProperty::Map* pkMap) {
    pkStage->SetFilterMode(pkMap->GetFilterMode());
    pkStage->SetClampMode(pkMap->GetClampMode());
    if (NiTextureTransform* pkTransform = pkMap->GetTextureTransform()) {
        SetStageTextureMatrix(pkTransform->GetMatrix(), pkStage);
    } else {
        // Stage states stay set on the device from draw to draw, so a map without a transform has
        // to switch it off, or an earlier matrix could move its coordinates.
        pkStage->SetUseTextureTransformation(false);
        pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
    }
}

// Appends the stage behind the last one and charges the budgets. The pass is used unchecked, so
// callers must have made sure that one is open.
void NiD3DDefaultShader::PlaceStage(NiD3DTextureStage* pkStage) {
    TakeOne(m_uiStagesLeft);
    TakeOne(m_uiTexturesLeft);
    m_spCurrentPass->SetStage(m_spCurrentPass->GetStageCount(), pkStage);
}

// Appends a stage that replaces the colour with the map's; callers change the operation afterwards
// to multiply or add, as EndPass changes it for alpha. Null means no open pass, no free stage or
// no stage object, and nothing is placed then.
NiD3DTextureStage* NiD3DDefaultShader::AddMapStage(NiTexturingProperty::Map* pkMap,
                                                   std::uint32_t uiSet) {
    if (!m_spCurrentPass || !m_spCurrentPass->CheckFreeStages(1, pkMap ? 1 : 0)) {
        return nullptr;
    }
    NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage) {
        return nullptr;
    }
    NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
    spStage->SetStageState(D3DTSS_RESULTARG, D3DTA_CURRENT, false);
    // Without a texture the stage yields the vertex colour and uiSet goes unused. Alpha is the
    // vertex alpha if the flag asks for it, otherwise the result so far.
    if (!pkTexture) {
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        spStage->SetStageState(D3DTSS_COLORARG1, D3DTA_DIFFUSE, false);
        spStage->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, false);
        spStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE, false);
        spStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT, false);
        spStage->SetStageState(D3DTSS_ALPHAOP,
                               m_bVertexAlphaFirst ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2, false);
        m_bVertexAlphaFirst = false;
        PlaceStage(spStage);
        return spStage;
    }

    spStage->SetTexture(pkTexture);
    spStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiSet, false);
    SetTextureArguments(spStage, D3DTOP_SELECTARG1);
    SetMapSampling(spStage, pkMap);
    PlaceStage(spStage);
    return spStage;
}

// A bump operation shifts the coordinates of the stage right after it, so the environment map has
// to be added next, with nothing between.
NiD3DTextureStage* NiD3DDefaultShader::AddBumpStage(NiTexturingProperty::BumpMap* pkMap,
                                                    std::uint32_t uiSet) {
    if (!pkMap || !m_spCurrentPass || !m_spCurrentPass->CheckFreeStages(1, 1)) {
        return nullptr;
    }
    NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage) {
        return nullptr;
    }
    spStage->SetTexture(pkMap->GetTexture());
    spStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiSet, false);
    SetTextureArguments(spStage, m_uiBumpOp);
    // A bit copy is needed because a numeric conversion would lose the value: 1.0f has to arrive
    // as 0x3F800000, not as 1, and 0.5f would become 0.
    if (pkMap->GetTexture()) {
        SetMapSampling(spStage, pkMap);
        // The stage states take the floats' bits, as Direct3D reads them.
        spStage->SetStageState(D3DTSS_BUMPENVMAT00, std::bit_cast<DWORD>(pkMap->GetBumpMat00()),
                               false);
        spStage->SetStageState(D3DTSS_BUMPENVMAT01, std::bit_cast<DWORD>(pkMap->GetBumpMat01()),
                               false);
        spStage->SetStageState(D3DTSS_BUMPENVMAT10, std::bit_cast<DWORD>(pkMap->GetBumpMat10()),
                               false);
        spStage->SetStageState(D3DTSS_BUMPENVMAT11, std::bit_cast<DWORD>(pkMap->GetBumpMat11()),
                               false);
        spStage->SetStageState(D3DTSS_BUMPENVLSCALE, std::bit_cast<DWORD>(pkMap->GetLumaScale()),
                               false);
        spStage->SetStageState(D3DTSS_BUMPENVLOFFSET, std::bit_cast<DWORD>(pkMap->GetLumaOffset()),
                               false);
    }
    PlaceStage(spStage);
    return spStage;
}

// Unlike a map stage, this one has no coordinate set to name: the effect's projection set-up
// supplies the coordinates. The colour operation again starts as a plain replacement.
NiD3DTextureStage* NiD3DDefaultShader::AddTextureEffectStage(NiTextureEffect* pkEffect) {
    if (!pkEffect || !m_spCurrentPass || !m_spCurrentPass->CheckFreeStages(1, 1)) {
        return nullptr;
    }
    NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage) {
        return nullptr;
    }
    spStage->SetTexture(pkEffect->GetEffectTexture());
    SetTextureArguments(spStage, D3DTOP_SELECTARG1);
    SetupTextureEffectStage(pkEffect, spStage, false, m_pkD3DRenderer);
    spStage->SetFilterMode(pkEffect->GetTextureFilter());
    spStage->SetClampMode(pkEffect->GetTextureClamp());
    PlaceStage(spStage);
    return spStage;
}

NiD3DTextureStage* NiD3DDefaultShader::AddClippingPlaneStage(NiTextureEffect* pkEffect) {
    if (!pkEffect || !m_pkD3DRenderer || !m_spCurrentPass ||
        !m_spCurrentPass->CheckFreeStages(1, 1)) {
        return nullptr;
    }
    NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage) {
        return nullptr;
    }
    // The default texture's first texel is all zeros, its second all ones: sampled nearest
    // and clamped at u = distance from the plane + 0.5, it is one on the plane's positive
    // side and zero on the other.
    spStage->SetTexture(m_pkD3DRenderer->GetDefaultTexture());
    spStage->SetStageState(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION, false);
    spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    // Multiplies the result so far by 1 or 0, so this stage must follow the one whose colour it
    // clips.
    SetTextureArguments(spStage, D3DTOP_MODULATE);
    // Linear filtering would blur the step between the two texels, and wrapping would bring u =
    // 3.5 back to 0.5 instead of holding it at the far edge.
    spStage->SetFilterMode(NiTexturingProperty::FILTER_NEAREST);
    spStage->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);

    // Column 0 maps a camera-space position to its signed distance from the world plane
    // (negated for a shadow) plus 0.5, through the inverse view.
    const NiPlane& kPlane = pkEffect->GetWorldClippingPlane();
    NiPoint3 kNormal = kPlane.GetNormal();
    float fConstant = kPlane.GetConstant();
    if (pkEffect->GetTextureType() == NiTextureEffect::PROJECTED_SHADOW) {
        // Negating both the normal and the constant keeps the plane where it is and swaps its
        // sides.
        kNormal = -kNormal;
        fConstant = -fConstant;
    }
    const D3DMATRIX& kInvView = m_pkD3DRenderer->GetInvView();
    D3DMATRIX kMatrix{};
    // Each row of column 0 is the normal's dot product with that row of the inverse view, which
    // carries the camera-space position into the world. Position w is 1, so row 3 adds the
    // camera's offset and 0.5 - constant. With an identity view, normal (1, 0, 0) and constant 2,
    // x = 5 gives u = 3.5, clamped to the ones, and x = 1 gives -0.5, clamped to the zeros. Column
    // 1 stays 0, so v is 0 throughout.
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][0] = kNormal.x * kInvView.m[i][0] + kNormal.y * kInvView.m[i][1] +
                          kNormal.z * kInvView.m[i][2];
    }
    kMatrix.m[3][0] += 0.5f - fConstant;
    spStage->SetTextureTransformation(kMatrix);
    spStage->SetUseTextureTransformation(true);

    PlaceStage(spStage);
    return spStage;
}
