/*
 * Puts the state of one draw on the device and takes part of it back. SetupRenderingPass handles
 * vertex processing, render states and texture stages, SetupShaderPrograms binds the programs and
 * their constants, and PostProcessRenderingPass restores the group's render states. Both setup
 * methods work through one state cache shared by all passes, so SetRenderer must come first. While
 * a pass is being filled, SetStage keeps the counters that CheckFreeStages relies on.
 */
#include "engine/renderer/shader/NiD3DPass.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DUtility.h"

namespace {

// FreeString
//   Frees an owned program text and leaves the field null.
void FreeString(char*& pcString) {
    // delete[] ignores null, so a text that was never set needs no test. The null afterwards
    // matters because a pooled pass lives on and is released again later.
    delete[] pcString;
    pcString = nullptr;
}

} // namespace

// The second argument is the grow-by that SetStage adds when an index lies past this first size.
NiD3DPass::NiD3DPass() : m_kStages(NiD3DTextureStage::GetMaxTextureBlendStages(), STAGE_GROW_BY) {}

NiD3DPass::~NiD3DPass() {
    ReleaseContents();
}

// Each field ends null or 0, so the destructor finds nothing left to release in a pass that
// already went back to the pool.
void NiD3DPass::ReleaseContents() {
    m_spPixelConstantMap = nullptr;
    m_spPixelShader = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spVertexShader = nullptr;
    // The group is a plain pointer owned by the pass, so it is handed back and cleared by hand,
    // unlike the smart pointers above.
    NiD3DRenderStateGroup::ReleaseGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;
    FreeString(m_pcPixelShaderProgramFile);
    FreeString(m_pcPixelShaderEntryPoint);
    FreeString(m_pcPixelShaderTarget);
    FreeString(m_pcVertexShaderProgramFile);
    FreeString(m_pcVertexShaderEntryPoint);
    FreeString(m_pcVertexShaderTarget);
    m_kStages.RemoveAll();
    // The counters are kept beside the array, not derived from it; one left over would make
    // SetStage and CheckFreeStages count from the wrong stage when the pass is used again.
    m_uiStageCount = 0;
    m_uiStagesSet = 0;
    m_uiTexturesPerPass = 0;
    m_bSoftwareVP = 0;
}

// Only the device is held by a reference. The renderer and its state cache are plain pointers, so
// null has to be set here before either is destroyed.
void NiD3DPass::SetRenderer(NiDX9Renderer* pkRenderer) {
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
    ms_spD3DDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}

// SetStage
//   An index past the array's room grows it to grow-by + index slots first.
std::uint32_t NiD3DPass::SetStage(std::uint32_t uiIndex, NiD3DTextureStage* pkStage) {
    if (uiIndex >= NiD3DTextureStage::GetMaxSamplerStages()) {
        return 1;
    }
    if (uiIndex >= m_kStages.GetAllocatedSize()) {
        // With a grow-by of 4, index 8 asks for 12 slots, which leaves room for indices 9 to 11 as
        // well.
        m_kStages.SetSize(m_kStages.GetGrowBy() + uiIndex);
    }
    m_kStages.SetAt(uiIndex, pkStage);
    if (!pkStage) {
        if (m_uiStageCount != 0 && m_uiStageCount == uiIndex + 1) {
            m_uiStageCount--;
        }
        return 0;
    }
    pkStage->SetStage(uiIndex);
    // The count grows only when the stage lands right behind the run: filling 0, 1, 2 in order
    // gives 3, while filling index 2 of an empty pass leaves 0.
    if (m_uiStageCount == uiIndex) {
        m_uiStageCount++;
    }
    m_uiStagesSet++;
    // The texture is looked at only now, so one given to the stage after this call is not counted.
    if (pkStage->GetTexture()) {
        m_uiTexturesPerPass++;
    }
    return 0;
}

bool NiD3DPass::CheckFreeStages(std::uint32_t uiStages, std::uint32_t uiTextures) const {
    // The third test counts the new textures from the stage count on, so stages without a texture
    // use up texture room too. With limits of 8 stages and 4 textures, 3 stages and 1 texture in
    // place, adding 1 stage with 2 textures passes the first two tests (4 and 3) but fails the
    // third (5).
    return m_uiStageCount + uiStages <= NiD3DTextureStage::GetMaxTextureBlendStages() &&
           m_uiTexturesPerPass + uiTextures <= NiD3DTextureStage::GetMaxSimultaneousTextures() &&
           m_uiStageCount + uiTextures <= NiD3DTextureStage::GetMaxSimultaneousTextures();
}

void NiD3DPass::SetPixelShaderProgramFileName(const char* pcName) {
    // ReleaseContents frees this field with delete[], so what SetString leaves here must be null
    // or an array from new[]; the same holds for the other five texts.
    NiD3DUtility::SetString(m_pcPixelShaderProgramFile, 0, pcName);
}
void NiD3DPass::SetPixelShaderProgramEntryPoint(const char* pcEntryPoint) {
    NiD3DUtility::SetString(m_pcPixelShaderEntryPoint, 0, pcEntryPoint);
}
void NiD3DPass::SetPixelShaderProgramShaderTarget(const char* pcTarget) {
    NiD3DUtility::SetString(m_pcPixelShaderTarget, 0, pcTarget);
}
void NiD3DPass::SetVertexShaderProgramFileName(const char* pcName) {
    NiD3DUtility::SetString(m_pcVertexShaderProgramFile, 0, pcName);
}
void NiD3DPass::SetVertexShaderProgramEntryPoint(const char* pcEntryPoint) {
    NiD3DUtility::SetString(m_pcVertexShaderEntryPoint, 0, pcEntryPoint);
}
void NiD3DPass::SetVertexShaderProgramShaderTarget(const char* pcTarget) {
    NiD3DUtility::SetString(m_pcVertexShaderTarget, 0, pcTarget);
}

// SetupShaderPrograms
//   Programs do their own texture transforms, so with a vertex program only the projective
//   divide stays in force on the stages. Nothing reaches the device without a renderer.
std::uint32_t NiD3DPass::SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiSkinPartition::Partition* pkPartition,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld, const NiBound& kWorldBound,
                                             std::uint32_t uiPass) {
    if (!ms_pkRenderState) {
        return 0;
    }
    if (m_spPixelShader) {
        ms_pkRenderState->SetPixelShader(m_spPixelShader->GetShaderHandle(), false);
        if (m_spPixelConstantMap) {
            m_spPixelConstantMap->SetShaderConstants(m_spPixelShader, pkGeometry, pkSkin,
                                                     pkPartition, pkBuffData, pkState, pkEffects,
                                                     kWorld, kWorldBound, uiPass, false);
        }
    } else {
        // Binding null returns pixel work to the fixed-function stages; otherwise the program of
        // an earlier pass would stay in force.
        ms_pkRenderState->SetPixelShader(nullptr, false);
    }

    if (m_spVertexShader) {
        ms_pkRenderState->SetVertexShader(m_spVertexShader->GetShaderHandle(), false);
        if (m_spVertexConstantMap) {
            m_spVertexConstantMap->SetShaderConstants(m_spVertexShader, pkGeometry, pkSkin,
                                                      pkPartition, pkBuffData, pkState, pkEffects,
                                                      kWorld, kWorldBound, uiPass, false);
        }
        const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        for (std::uint32_t ui = 0; ui < uiStages; ui++) {
            // Stage ui reads coordinate set ui, which also clears any coordinate generation flag
            // left in the upper bits of this state.
            ms_pkRenderState->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, ui, false);
            std::uint32_t uiFlags = D3DTTFF_DISABLE;
            const NiD3DTextureStage* pkStage = ui < m_uiStagesSet ? GetStage(ui) : nullptr;
            std::uint32_t uiValue = 0;
            bool bSave = false;
            // uiValue means something only once GetStageState has returned true, hence the order
            // of the tests. A stored D3DTTFF_COUNT3 with D3DTTFF_PROJECTED goes out as
            // D3DTTFF_PROJECTED alone, without its count.
            if (pkStage && pkStage->GetTextureStageGroup() &&
                pkStage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS,
                                                               uiValue, bSave) &&
                (uiValue & D3DTTFF_PROJECTED) != 0) {
                uiFlags = D3DTTFF_PROJECTED;
            }
            ms_pkRenderState->SetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags,
                                                   false);
        }
        return 0;
    }

    // Only this path sets a vertex format; with a vertex program the method has already returned
    // without touching it.
    ms_pkRenderState->SetVertexShader(nullptr, false);
    // The geometry buffer data is the argument, else the partition's, else the model data's.
    NiGeometryData::RendererData* pkData = pkBuffData;
    if (!pkData && pkPartition) {
        pkData = pkPartition->m_pkBuffData;
    }
    if (!pkData && pkGeometry && pkGeometry->GetModelData()) {
        pkData = pkGeometry->GetModelData()->GetRendererData();
    }
    // The cast has no runtime check, so renderer data hung on a partition or on model data must be
    // a NiDX9GeometryBufferData.
    pkBuffData = static_cast<NiDX9GeometryBufferData*>(pkData);
    if (pkBuffData) {
        // An FVF of 0 means the buffer is described by a declaration instead. In Direct3D 9
        // setting one replaces the other, so just one is sent.
        if (pkBuffData->GetFVF() != 0) {
            ms_pkRenderState->SetFVF(pkBuffData->GetFVF(), false);
        } else {
            ms_pkRenderState->SetVertexDeclaration(pkBuffData->GetVertexDeclaration(), false);
        }
    }
    return 0;
}

// SetupRenderingPass
//   Nothing reaches the device without a renderer.
std::uint32_t NiD3DPass::SetupRenderingPass(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                            const NiPropertyState*, const NiDynamicEffectState*,
                                            const NiTransform&, const NiBound&, std::uint32_t) {
    if (!ms_pkRenderState) {
        return 0;
    }
    ms_pkRenderState->SetSoftwareVertexProcessing(
        m_spVertexShader ? m_spVertexShader->GetSoftwareVertexProcessing() : m_bSoftwareVP != 0);
    // Paired with RestoreRenderStates in PostProcessRenderingPass, which has to follow the draw
    // for the saved states to come back.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->SetRenderStates();
    }

    std::uint32_t uiResult = 0;
    std::uint32_t uiStage = 0;
    // uiStage runs on into the loops below. With slots 0, 1 and 3 filled, the run stops at 2, so
    // stage 3 is disabled as well.
    while (uiStage < m_kStages.GetSize() && m_kStages.GetAt(uiStage)) {
        uiResult = m_kStages.GetAt(uiStage)->ConfigureStage() ? 1 : 0;
        uiStage++;
    }

    const std::uint32_t uiBlendStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    const std::uint32_t uiSamplerStages = NiD3DTextureStage::GetMaxSamplerStages();
    if (uiStage < uiSamplerStages) {
        for (; uiStage < uiBlendStages; uiStage++) {
            ms_pkRenderState->SetTexture(uiStage, nullptr);
            ms_pkRenderState->SetTextureStageState(uiStage, D3DTSS_COLOROP, D3DTOP_DISABLE, false);
            ms_pkRenderState->SetTextureStageState(uiStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE, false);
            ms_pkRenderState->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS,
                                                   D3DTTFF_DISABLE, false);
        }
        // Samplers past the blend stages have no texture stage states to switch off, so unbinding
        // the texture is enough. With 8 blend and 16 sampler stages this covers 8 to 15.
        for (; uiStage < uiSamplerStages; uiStage++) {
            ms_pkRenderState->SetTexture(uiStage, nullptr);
        }
    }
    return uiResult;
}

std::uint32_t NiD3DPass::PostProcessRenderingPass(std::uint32_t) {
    // Only the group's render states come back; textures, stage states, programs and the vertex
    // processing mode stay as the pass left them.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->RestoreRenderStates();
    }
    return 0;
}
