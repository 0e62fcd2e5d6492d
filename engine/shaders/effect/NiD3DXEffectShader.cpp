/*
 * Draws geometry with one technique of a D3DX effect. LoadEffect takes the effect and technique
 * handle from the effect file, and BuildShaderDeclaration derives a vertex declaration from the
 * passes' inputs. In a draw, PreProcessPipeline selects the technique and FirstPass begins the
 * effect; SetupTransformations sets the parameters, SetupShaderPrograms opens the pass, PostRender
 * closes it, and NextPass moves on or ends the effect. These steps share m_uiCurrentPass and
 * depend on that order. Device loss and reset go to the effect factory, while ReleaseEffect drops
 * what LoadEffect took so that it can be loaded again.
 */
#include "engine/shaders/effect/NiD3DXEffectShader.h"

#include <vector>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderReports.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTimeSyncController.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectStateManager.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

// The stand-in of an input already declared by an earlier pass.
constexpr UINT REPEATED_INPUT = 0xFFFFFFFF;

// NameOf
//   The text, or empty for none.
const char* NameOf(const char* pcText) {
    // Names are printed with "%s", which must not be given a null pointer.
    return pcText ? pcText : "";
}

// PassInputs
//   The vertex-shader inputs of pass uiPass of the technique; none for a pass without a
//   vertex shader or whose shader does not read.
std::vector<D3DXSEMANTIC> PassInputs(ID3DXBaseEffect* pkEffect, D3DXHANDLE hTechnique,
                                     UINT uiPass) {
    const D3DXHANDLE hPass = pkEffect->GetPass(hTechnique, uiPass);
    D3DXPASS_DESC kPass{};
    if (!hPass || FAILED(pkEffect->GetPassDesc(hPass, &kPass)) || !kPass.pVertexShaderFunction) {
        return {};
    }
    // The first call passes no array and serves to learn whether the shader reads and has inputs
    // at all; the second fetches them.
    UINT uiCount = 0;
    if (FAILED(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, nullptr, &uiCount)) ||
        uiCount == 0) {
        return {};
    }
    // The layer never answers more than a declaration holds; an array of that many suffices.
    std::vector<D3DXSEMANTIC> kInputs(MAXD3DDECLLENGTH);
    if (FAILED(
            D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, kInputs.data(), &uiCount))) {
        return {};
    }
    // Cuts the array to the entries really filled, so callers do not take the zeroed rest for
    // inputs.
    kInputs.resize(uiCount < MAXD3DDECLLENGTH ? uiCount : MAXD3DDECLLENGTH);
    return kInputs;
}

} // namespace

NiD3DXEffectShader::NiD3DXEffectShader() = default;

NiD3DXEffectShader::~NiD3DXEffectShader() {
    m_spEffect.Reset();
    m_pkEffectObject = nullptr;
    m_spTechnique = nullptr;
}

const char* NiD3DXEffectShader::ShaderName() const {
    return NameOf(GetName());
}

// Prepares time-driven effects and makes up a missing declaration before the base class handles
// the geometry.
bool NiD3DXEffectShader::SetupGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    if (m_spTechnique && m_spTechnique->GetTimeParameterPresent()) {
        NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
        spController->SetTarget(pkGeometry);
        // The walk starts at the geometry itself and ends at the root, so no ancestor is left
        // without the flag.
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent()) {
            pkObject->SetSelectiveUpdate(true);
        }
    }
    // Covers a shader whose declaration could not be built at load time; if it still cannot be,
    // the member stays null and the base class is called all the same.
    if (!m_spShaderDecl) {
        BuildShaderDeclaration();
    }
    return NiD3DShader::SetupGeometry(pkGeometry);
}

// Safe to repeat: once initialized it returns at once. The base class must come first, since
// LoadEffect and the declaration use the renderer pointer.
bool NiD3DXEffectShader::Initialize(NiDX9Renderer* pkRenderer) {
    if (m_bInitialized) {
        return true;
    }
    if (!NiD3DShader::Initialize(pkRenderer)) {
        return false;
    }
    // The name picks the technique within the effect file, so a shader without one has nothing to
    // load and fails below.
    if (GetName() && GetName()[0] != '\0') {
        LoadEffect();
    }
    // Both the ID3DXEffect interface and the technique handle are required; a file that loads but
    // lacks the named technique still gives false.
    return m_spEffect && m_hTechnique ? m_bInitialized : false;
}

// Can be called again at any time to refresh the pointers. It reports nothing, so callers test
// m_spEffect and m_hTechnique afterwards.
void NiD3DXEffectShader::LoadEffect() {
    NiD3DXEffectFile* pkFile = m_spTechnique ? m_spTechnique->GetFile() : nullptr;
    if (!pkFile) {
        return;
    }
    // An effect the file already holds is used as it is; only an empty file is made to load one.
    if (!pkFile->GetEffect()) {
        pkFile->ReloadEffect(m_pkD3DRenderer);
        if (!pkFile->GetEffect()) {
            return;
        }
    }
    m_pkEffectObject = pkFile->GetEffect();
    // The old reference is let go before QueryInterface writes a new pointer in its place.
    m_spEffect.Reset();
    m_pkEffectObject->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(m_spEffect.Out()));
    // Name and implementation number together select the technique. No match leaves a null handle,
    // and PreProcessPipeline then tries the load again.
    NiD3DXEffectTechnique* pkTechnique = pkFile->GetTechnique(GetName(), m_uiEffectImplementation);
    m_hTechnique = pkTechnique ? pkTechnique->GetTechniqueHandle() : nullptr;
    if (!m_spShaderDecl) {
        BuildShaderDeclaration();
    }
}

// Empties the file's effect as well as this shader's own pointers, so whatever else uses the same
// file has to load again too.
void NiD3DXEffectShader::ReleaseEffect() {
    NiD3DXEffectFile* pkFile = m_spTechnique ? m_spTechnique->GetFile() : nullptr;
    if (pkFile) {
        pkFile->ReleaseEffect();
    }
    m_spEffect.Reset();
    m_pkEffectObject = nullptr;
    // A handle has meaning only within the effect that gave it, so it must not outlive that
    // effect.
    m_hTechnique = nullptr;
    // Cleared so that the next LoadEffect builds a declaration from the newly loaded passes, since
    // it skips one that is already there.
    m_spShaderDecl = nullptr;
    m_bInitialized = false;
}

// Merges the vertex inputs of all passes into one declaration, so a single vertex layout serves
// the whole technique. Every early return leaves the declaration unset, and SetupGeometry or
// LoadEffect can then try again.
void NiD3DXEffectShader::BuildShaderDeclaration() {
    if (!m_pkEffectObject || !m_hTechnique || !m_pkD3DRenderer) {
        return;
    }
    D3DXTECHNIQUE_DESC kTechnique{};
    if (FAILED(m_pkEffectObject->GetTechniqueDesc(m_hTechnique, &kTechnique))) {
        return;
    }
    // Every pass's inputs in pass order; an input an earlier pass declared stands aside.
    std::vector<D3DXSEMANTIC> kInputs;
    std::uint32_t uiDistinct = 0;
    for (UINT uiPass = 0; uiPass < kTechnique.Passes; uiPass++) {
        // Fixed before the pass adds its own inputs, so these are compared with earlier passes
        // only. If pass 0 reads POSITION0 and TEXCOORD0 and pass 1 reads POSITION0 and NORMAL0,
        // the list has four items, the third is marked as repeated, and uiDistinct is 3.
        const std::size_t uiEarlier = kInputs.size();
        for (D3DXSEMANTIC kInput : PassInputs(m_pkEffectObject, m_hTechnique, uiPass)) {
            bool bRepeated = false;
            for (std::size_t ui = 0; ui < uiEarlier && !bRepeated; ui++) {
                bRepeated = kInputs[ui].Usage == kInput.Usage &&
                            kInputs[ui].UsageIndex == kInput.UsageIndex;
            }
            if (bRepeated) {
                // The marker equals no real usage, so a marked item cannot match in later passes;
                // the first occurrence still does.
                kInput.Usage = REPEATED_INPUT;
                kInput.UsageIndex = REPEATED_INPUT;
            } else {
                uiDistinct++;
            }
            kInputs.push_back(kInput);
        }
    }
    if (uiDistinct == 0) {
        return;
    }

    NiD3DShaderDeclarationPtr spDecl =
        NiD3DShaderDeclaration::Create(m_pkD3DRenderer, uiDistinct, 1);
    if (!spDecl) {
        return;
    }
    std::uint32_t uiEntry = 0;
    for (const D3DXSEMANTIC& kInput : kInputs) {
        std::int32_t iParameter = 0;
        std::uint32_t uiType = 0;
        std::uint32_t uiUsage = 0;
        std::uint32_t uiMethod = 0;
        // Marked inputs, and usages without a default entry, are passed over. uiEntry moves only
        // after an entry is written, so the entries stay consecutive.
        if (kInput.Usage == REPEATED_INPUT ||
            !NiD3DShaderDeclaration::GetDefaultEntryForUsage(
                kInput.Usage, kInput.UsageIndex, iParameter, uiType, uiUsage, uiMethod)) {
            continue;
        }
        spDecl->SetEntry(0, uiEntry, uiEntry, iParameter, uiType, uiUsage, kInput.UsageIndex,
                         uiMethod);
        uiEntry++;
    }
    spDecl->SetSoftwareProcessing(m_bSoftwareVertexProcessing);
    SetShaderDecl(spDecl);
}

// Runs the base class first and returns its result whether or not the effect is available. A
// shader whose effect was released is loaded again here, at its next draw.
std::uint32_t NiD3DXEffectShader::PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                     NiDX9GeometryBufferData* pkBuffData,
                                                     const NiPropertyState* pkState,
                                                     const NiDynamicEffectState* pkEffects,
                                                     const NiTransform& kWorld,
                                                     const NiBound& kWorldBound) {
    const std::uint32_t uiResult = NiD3DShader::PreProcessPipeline(
        pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    if (!m_spEffect || !m_hTechnique) {
        LoadEffect();
        NiD3DXEffectFile* pkFile = m_spTechnique ? m_spTechnique->GetFile() : nullptr;
        if (!pkFile || !pkFile->GetEffect()) {
            NiD3DUtility::Log("NiD3DXEffectShader::PreProcessPipeline - %s - Effect failed to "
                              "load\n",
                              ShaderName());
        }
    }
    if (m_spEffect) {
        // Has to happen before FirstPass, because Begin starts whichever technique is selected at
        // that moment.
        m_spEffect->SetTechnique(m_hTechnique);
    }
    return uiResult;
}

// Returns how many passes the caller has to draw; without an effect that is 0. The pass index and
// count set here steer all the per-pass methods up to the last NextPass.
std::uint32_t NiD3DXEffectShader::FirstPass() {
    UINT uiPasses = 0;
    if (m_spEffect && FAILED(m_spEffect->Begin(&uiPasses, BEGIN_FLAGS))) {
        NiD3DUtility::Log("NiD3DXEffectShader::FirstPass - %s - ID3DXEffect::Begin failed\n",
                          ShaderName());
    }
    m_uiCurrentPass = 0;
    m_uiPassCount = uiPasses;
    // With no pass to draw there is nothing for NextPass to finish, so the effect is ended here.
    if (uiPasses == 0 && m_spEffect) {
        m_spEffect->End();
    }
    return uiPasses;
}

// Returns the passes still to draw: with three passes, successive calls give 2, 1 and 0. The call
// that reaches 0 also ends the effect, so the last pass must have been closed by PostRender before
// it.
std::uint32_t NiD3DXEffectShader::NextPass() {
    m_uiCurrentPass++;
    // The comparison keeps the unsigned subtraction from wrapping if the index has run past the
    // count.
    const std::uint32_t uiRemaining =
        m_uiCurrentPass < m_uiPassCount ? m_uiPassCount - m_uiCurrentPass : 0;
    if (uiRemaining == 0 && m_spEffect) {
        m_spEffect->End();
    }
    return uiRemaining;
}

// A pass with a vertex shader only needs bones and the model transform made available, while one
// without leaves the transforms to the base class. The effect's parameters are set afterwards in
// both cases, so they can draw on those results.
std::uint32_t NiD3DXEffectShader::SetupTransformations(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->SetSoftwareVertexProcessing(m_bSoftwareVertexProcessing);
    }
    std::uint32_t uiResult = 0;
    if (m_spTechnique && m_spTechnique->PassUsesVertexShader(m_uiCurrentPass)) {
        if (pkPartition) {
            // The bones do not change between the passes of one draw, so their matrices are worked
            // out in pass 0 alone; the bone count is set again in each pass.
            if (m_uiCurrentPass == 0 && m_pkD3DRenderer) {
                m_pkD3DRenderer->CalculateBoneMatrices(
                    pkSkin, kWorld, true, m_uiBoneMatrixRegisters, m_uiBoneCalcMethod == 1);
            }
            if (m_pkD3DRenderState) {
                m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBones);
            }
        } else if (m_pkD3DRenderState) {
            // Without this, unskinned geometry would be drawn with the bone count of the partition
            // before it.
            m_pkD3DRenderState->SetBoneCount(0);
        }
        if (m_pkD3DRenderer) {
            m_pkD3DRenderer->SetModelTransform(kWorld, false);
        }
    } else {
        uiResult = NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                     pkState, pkEffects, kWorld, kWorldBound);
    }

    if (!m_spEffect || !m_spTechnique) {
        return uiResult;
    }
    const char* pcGeometry = pkGeometry ? NameOf(pkGeometry->GetName()) : "";
    // The technique itself keeps the position of this walk, since GetNextParameter takes no
    // argument. Starting another walk over the same technique inside the loop would upset it.
    for (NiD3DXEffectParameter* pkParameter = m_spTechnique->GetFirstParameter(); pkParameter;
         pkParameter = m_spTechnique->GetNextParameter()) {
        const std::uint32_t uiSet =
            pkParameter->SetParameter(m_spEffect, pkGeometry, pkSkin, pkPartition, pkBuffData,
                                      pkState, pkEffects, kWorld, kWorldBound, m_uiCurrentPass);
        // A missing light or texture effect is a matter of scene content, so it is logged only if
        // those reports are switched on; other failures are logged regardless. Neither stops the
        // loop or changes the returned result.
        if (uiSet == RESULT_EFFECT_NOT_FOUND) {
            if (NiD3DShaderReports::GetReportMissingObjects()) {
                NiD3DUtility::Log("NiD3DXEffectShader::SetupTransformations - %s - Parameter %s on "
                                  "geometry with name \"%s\" references a nonexistent "
                                  "NiDynamicEffect object. Default values used.\n",
                                  ShaderName(), NameOf(pkParameter->GetName()), pcGeometry);
            }
        } else if (uiSet != 0) {
            NiD3DUtility::Log("NiD3DXEffectShader::SetupTransformations - %s - Parameter %s "
                              "failed to be set on geometry with name \"%s\"\n",
                              ShaderName(), NameOf(pkParameter->GetName()), pcGeometry);
        }
    }
    return uiResult;
}

// Opens the pass that PostRender closes. The order matters: texture stage defaults go first so the
// effect can override them, and unused stages are cleared only once the pass has set its textures.
std::uint32_t NiD3DXEffectShader::SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance*,
                                                      NiSkinPartition::Partition* pkPartition,
                                                      NiDX9GeometryBufferData* pkBuffData,
                                                      const NiPropertyState*,
                                                      const NiDynamicEffectState*,
                                                      const NiTransform&, const NiBound&) {
    NiD3DRenderStateCache* pkCache = m_pkD3DRenderState;
    if (m_uiCurrentPass == 0 && pkCache) {
        const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
            // Each stage starts out reading the coordinate set of its own number, with no texture
            // transform, so settings from earlier draws do not carry over.
            pkCache->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, uiStage, false);
            pkCache->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE,
                                          false);
        }
    }
    NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::Get(m_pkD3DRenderer);
    if (pkManager) {
        // Must come before BeginPass, so that the highest stage read further down reflects this
        // pass and not an earlier one.
        pkManager->ResetHighestTextureStage();
    }

    if (m_spEffect) {
        if (FAILED(m_spEffect->BeginPass(m_uiCurrentPass))) {
            NiD3DUtility::Log("NiD3DXEffectShader::SetupShaderPrograms - %s - "
                              "ID3DXEffect::BeginPass failed\n",
                              ShaderName());
        }
        // D3DX needs this call for parameter changes made while a pass is open to reach the
        // device.
        if (FAILED(m_spEffect->CommitChanges())) {
            NiD3DUtility::Log("NiD3DXEffectShader::SetupShaderPrograms - %s - "
                              "ID3DXEffect::CommitChanges failed\n",
                              ShaderName());
        }
    }

    if (pkCache) {
        // Textures left on stages above the highest one used are removed. With a highest stage of
        // 1 and 8 textures, stages 2 to 7 are cleared; -1 becomes a start at 0, which clears them
        // all.
        const std::int32_t iHighest = pkManager ? pkManager->GetHighestTextureStage() : -1;
        const std::uint32_t uiTextures = NiD3DTextureStage::GetMaxSimultaneousTextures();
        for (std::uint32_t uiStage = static_cast<std::uint32_t>(iHighest + 1); uiStage < uiTextures;
             uiStage++) {
            pkCache->SetTexture(uiStage, nullptr);
        }
    }

    // The vertex format is the same for all passes, so it is set once. The buffer passed in is
    // preferred, then the partition's, then the one attached to the model data; if none exists the
    // device's format is left unchanged.
    if (m_uiCurrentPass == 0 && pkCache) {
        const NiDX9GeometryBufferData* pkDrawn = pkBuffData;
        if (!pkDrawn && pkPartition) {
            pkDrawn = static_cast<const NiDX9GeometryBufferData*>(pkPartition->m_pkBuffData);
        }
        if (!pkDrawn && pkGeometry && pkGeometry->GetModelData()) {
            pkDrawn = static_cast<const NiDX9GeometryBufferData*>(
                pkGeometry->GetModelData()->GetRendererData());
        }
        if (pkDrawn) {
            // An FVF of 0 means the buffer is described by a vertex declaration instead.
            if (pkDrawn->GetFVF() != 0) {
                pkCache->SetFVF(pkDrawn->GetFVF(), false);
            } else {
                pkCache->SetVertexDeclaration(pkDrawn->GetVertexDeclaration(), false);
            }
        }
    }
    return 0;
}

// Ends the pass that SetupShaderPrograms began. It must run before NextPass, which may end the
// whole effect. A failure is logged, and the result is 0 either way.
std::uint32_t NiD3DXEffectShader::PostRender(NiGeometry*, NiSkinInstance*,
                                             NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
                                             const NiPropertyState*, const NiDynamicEffectState*,
                                             const NiTransform&, const NiBound&) {
    if (m_spEffect && FAILED(m_spEffect->EndPass())) {
        NiD3DUtility::Log("NiD3DXEffectShader::PostRender - %s - ID3DXEffect::EndPass failed\n",
                          ShaderName());
    }
    return 0;
}

// D3DX effects must be told of a loss before the device can be reset. The factory is told and this
// shader's own pointers stay as they are, because the effect objects survive a reset.
void NiD3DXEffectShader::OnDeviceLost() {
    if (m_pkD3DRenderer) {
        NiD3DXEffectFactory::GetFactory(true);
        NiD3DXEffectFactory::OnLostDevice(m_pkD3DRenderer->GetResetCounter());
    }
}

// The counterpart of OnDeviceLost, to be called once the device has been reset; the effects can
// then restore their device resources.
void NiD3DXEffectShader::OnDeviceReset() {
    if (m_pkD3DRenderer) {
        NiD3DXEffectFactory::GetFactory(true);
        NiD3DXEffectFactory::OnResetDevice(m_pkD3DRenderer->GetResetCounter());
    }
}

// After this the shader counts as uninitialized and has no declaration, technique handle or effect
// until it is loaded again.
void NiD3DXEffectShader::DestroyRendererData() {
    ReleaseEffect();
}

// Fetches the effect, handle and declaration anew; without a technique or its file it does
// nothing.
void NiD3DXEffectShader::RecreateRendererData() {
    LoadEffect();
}

// Without a technique the answer is false, so a true result also tells the caller that a technique
// is there. The three queries below follow the same rule.
bool NiD3DXEffectShader::GetVSPresentAllPasses() const {
    return m_spTechnique && m_spTechnique->AllPassesUseVertexShader();
}

bool NiD3DXEffectShader::GetVSPresentAnyPass() const {
    return m_spTechnique && m_spTechnique->AnyPassUsesVertexShader();
}

bool NiD3DXEffectShader::GetPSPresentAllPasses() const {
    return m_spTechnique && m_spTechnique->AllPassesUsePixelShader();
}

bool NiD3DXEffectShader::GetPSPresentAnyPass() const {
    return m_spTechnique && m_spTechnique->AnyPassUsesPixelShader();
}
