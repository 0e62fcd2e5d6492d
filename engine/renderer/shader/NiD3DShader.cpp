/*
 * Drives one geometry through a shader's list of passes and keeps the state that spans them.
 * PreProcessPipeline and PostProcessPipeline bracket the draw: the first applies property, light
 * and group states, the second restores the group's saved ones. In between, FirstPass and NextPass
 * move m_uiCurrentPass and m_spCurrentPass, which the setup methods read, so FirstPass must come
 * before them. Work shared by the passes, such as the unskinned transform and the vertex
 * declaration, is done in pass 0. SetupGeometry prepares an extra data of attribute pairs in
 * advance, and DestroyRendererData and RecreateRendererData switch the shader off and on through
 * m_bInitialized.
 */
#include "engine/renderer/shader/NiD3DShader.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiSCMExtraData.h"

namespace {

// CountAttributeEntries
//   The attribute entries of a map; 0 for null.
std::uint32_t CountAttributeEntries(NiD3DShaderConstantMap* pkMap) {
    // Counts an entry even if its key is null or the geometry lacks that extra data, so the result
    // is an upper bound for what AppendAttributePairs stores.
    std::uint32_t uiCount = 0;
    if (pkMap) {
        for (std::uint32_t ui = 0; ui < pkMap->GetEntryCount(); ui++) {
            NiD3DShaderConstantMapEntry* pkEntry = pkMap->GetEntryAtIndex(ui);
            if (pkEntry &&
                pkEntry->GetMapping() == NiD3DShaderConstantMapEntry::MAPPING_ATTRIBUTE) {
                uiCount++;
            }
        }
    }
    return uiCount;
}

// AppendAttributePairs
//   Appends (key, extra data) for every attribute entry of the map whose key names an extra
//   data of the geometry, up to the list's capacity.
void AppendAttributePairs(NiD3DShaderConstantMap* pkMap, NiGeometry* pkGeometry,
                          std::uint32_t uiKeyHigh, NiSCMExtraData::Entry* pkEntries,
                          std::uint32_t uiCapacity, std::uint32_t& uiCount) {
    if (!pkMap || !pkEntries) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkMap->GetEntryCount(); ui++) {
        NiD3DShaderConstantMapEntry* pkEntry = pkMap->GetEntryAtIndex(ui);
        if (!pkEntry || pkEntry->GetMapping() != NiD3DShaderConstantMapEntry::MAPPING_ATTRIBUTE ||
            !pkEntry->GetKey()) {
            continue;
        }
        NiExtraData* pkExtra = pkGeometry->GetExtraData(pkEntry->GetKey());
        // A full list drops further pairs instead of writing past the array; an attribute the
        // geometry does not carry takes no slot.
        if (!pkExtra || uiCount >= uiCapacity) {
            continue;
        }
        // The low 16 bits hold the register and uiKeyHigh marks the source map: register 5 of a
        // pass map gives key 5, of a shader-wide map 5 | SCM_SHARED_KEY.
        pkEntries[uiCount].m_uiKey = (pkEntry->GetShaderRegister() & 0xFFFF) | uiKeyHigh;
        pkEntries[uiCount].m_pkExtra = pkExtra;
        uiCount++;
    }
}

} // namespace

NiD3DShader::NiD3DShader() : m_kPasses(2, 2) {}

NiD3DShader::~NiD3DShader() {
    // Entries are removed from the factory only where it still returns this object, so another
    // shader registered under the same name and implementation stays.
    const char* pcName = GetName();
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    if (pcName && pcName[0] != '\0' && pkFactory) {
        if (pkFactory->FindShader(pcName, m_uiImplementation) == this) {
            pkFactory->RemoveShader(pcName, m_uiImplementation);
        }
        // The best implementation is also looked up under 0xFFFFFFFF, a second entry that would
        // otherwise keep pointing at a destroyed shader.
        if (m_bIsBestImplementation && pkFactory->FindShader(pcName, 0xFFFFFFFF) == this) {
            pkFactory->RemoveShader(pcName, 0xFFFFFFFF);
        }
    }
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->ReleaseD3DShader(this);
    }
    m_bInitialized = false;
    NiD3DRenderStateGroup::ReleaseGroup(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;

    m_uiCurrentPass = 0;
    m_uiPassCount = 0;
    const std::uint32_t uiSize = m_kPasses.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        m_kPasses.SetAt(ui, nullptr);
    }
    m_kPasses.SetSize(0);

    m_spCurrentPass = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelConstantMap = nullptr;
    m_spShaderDecl = nullptr;
}

bool NiD3DShader::SetupGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return true;
    }
    // The old cache goes first, so a second call replaces it, and a shader without attribute
    // entries leaves none behind.
    pkGeometry->RemoveExtraData(SCM_DATA_NAME);

    const std::uint32_t uiSize = m_kPasses.GetSize();
    // The shader-wide maps are appended again for each pass, hence the factor. With 2 passes, 3
    // attribute entries in the shared vertex map and 1 in each pass's own, the vertex list gets
    // room for 3 * 2 + 1 + 1 = 8 pairs. Empty pass slots and missing extra data leave part of it
    // unused.
    std::uint32_t uiVertexCount = CountAttributeEntries(m_spVertexConstantMap) * uiSize;
    std::uint32_t uiPixelCount = CountAttributeEntries(m_spPixelConstantMap) * uiSize;
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (pkPass) {
            uiVertexCount += CountAttributeEntries(pkPass->GetVertexConstantMap());
            uiPixelCount += CountAttributeEntries(pkPass->GetPixelConstantMap());
        }
    }
    if (uiVertexCount == 0 && uiPixelCount == 0) {
        return true;
    }

    // The vertex side is the first list, the pixel side the second.
    NiRefPtr<NiSCMExtraData> spCache =
        new NiSCMExtraData(SCM_DATA_NAME, uiVertexCount, uiPixelCount);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (!pkPass) {
            continue;
        }
        AppendAttributePairs(m_spPixelConstantMap, pkGeometry, SCM_SHARED_KEY,
                             spCache->m_pkSecondEntries.get(), spCache->m_uiSecondCapacity,
                             spCache->m_uiSecondCount);
        AppendAttributePairs(m_spVertexConstantMap, pkGeometry, SCM_SHARED_KEY,
                             spCache->m_pkFirstEntries.get(), spCache->m_uiFirstCapacity,
                             spCache->m_uiFirstCount);
        AppendAttributePairs(pkPass->GetPixelConstantMap(), pkGeometry, 0,
                             spCache->m_pkSecondEntries.get(), spCache->m_uiSecondCapacity,
                             spCache->m_uiSecondCount);
        AppendAttributePairs(pkPass->GetVertexConstantMap(), pkGeometry, 0,
                             spCache->m_pkFirstEntries.get(), spCache->m_uiFirstCapacity,
                             spCache->m_uiFirstCount);
    }
    pkGeometry->AddExtraData(spCache);
    return true;
}

bool NiD3DShader::Initialize(NiDX9Renderer* pkRenderer) {
    if (!pkRenderer) {
        return false;
    }
    NiD3DShaderInterface::Initialize(pkRenderer);
    return true;
}

std::uint32_t NiD3DShader::PreProcessPipeline(NiGeometry*, NiSkinInstance*,
                                              NiDX9GeometryBufferData*,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform&, const NiBound&) {
    // The flag is false after DestroyRendererData, so a shader whose programs have lost their
    // device data refuses the draw with 0xFFFFFFFF; success is 0.
    if (!m_bInitialized) {
        return 0xFFFFFFFF;
    }
    if (m_bUsesNiRenderState && m_pkD3DRenderState) {
        m_pkD3DRenderState->UpdateRenderState(pkState);
    }
    if (m_bUsesNiLightState && m_pkD3DRenderer) {
        NiDX9LightManager* pkLights = m_pkD3DRenderer->GetLightManager();
        if (pkLights) {
            pkLights->SetState(pkEffects, pkState ? pkState->GetTexturing() : nullptr,
                               pkState ? pkState->GetVertexColor() : nullptr);
        }
    }
    // The group comes last, so its values win where UpdateRenderState has set the same state from
    // the properties.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->SetRenderStates();
    }
    return 0;
}

std::uint32_t NiD3DShader::UpdatePipeline(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                          const NiPropertyState*, const NiDynamicEffectState*,
                                          const NiTransform&, const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShader::SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform& kWorld,
                                              const NiBound& kWorldBound) {
    if (!m_spCurrentPass) {
        return 0;
    }
    return m_spCurrentPass->SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                               kWorld, kWorldBound, m_uiCurrentPass);
}

std::uint32_t NiD3DShader::SetupTransformations(NiGeometry*, NiSkinInstance* pkSkin,
                                                NiSkinPartition::Partition* pkPartition,
                                                NiDX9GeometryBufferData*, const NiPropertyState*,
                                                const NiDynamicEffectState*,
                                                const NiTransform& kWorld, const NiBound&) {
    if (!m_pkD3DRenderer) {
        return 0;
    }
    // Unskinned geometry has one transform for all passes, so it is set in pass 0 and stays; the
    // bone count of 0 replaces any count a skinned draw has left.
    if (!pkPartition) {
        if (m_uiCurrentPass == 0) {
            if (m_pkD3DRenderState) {
                m_pkD3DRenderState->SetBoneCount(0);
            }
            m_pkD3DRenderer->SetModelTransform(kWorld, true);
        }
        return 0;
    }
    // The matrices are computed from the skin and world transform, not from the pass, so pass 0
    // computes them and later passes reuse them. The bone count and the partition's transform are
    // set on every call, since they follow the partition.
    if (m_uiCurrentPass == 0) {
        m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, false, 4, false);
    }
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBonesPerVertex);
    }
    m_pkD3DRenderer->SetSkinnedModelTransform(pkPartition, pkSkin, kWorld);
    return 0;
}

std::uint32_t NiD3DShader::SetupShaderPrograms(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    if (pkGeometry) {
        // Only the counts go back to 0; the pairs stored by SetupGeometry stay in the arrays. This
        // happens on every pass, before the shared constant maps run.
        NiSCMExtraData* pkCache =
            NiDynamicCast<NiSCMExtraData>(pkGeometry->GetExtraData(SCM_DATA_NAME));
        if (pkCache) {
            pkCache->m_uiFirstCount = 0;
            pkCache->m_uiSecondCount = 0;
        }
    }
    if (!m_spCurrentPass) {
        return 0;
    }

    // The pass runs before the shader-wide maps, so the shared constants are written after
    // anything it sets. Its result is the one returned.
    const std::uint32_t uiResult =
        m_spCurrentPass->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                             pkEffects, kWorld, kWorldBound, m_uiCurrentPass);
    NiD3DPixelShader* pkPixelShader = m_spCurrentPass->GetPixelShader();
    // A shared map needs a program to write to, so a pass without a pixel shader skips it; the
    // vertex side below works the same way.
    if (m_spPixelConstantMap && pkPixelShader) {
        m_spPixelConstantMap->SetShaderConstants(pkPixelShader, pkGeometry, pkSkin, pkPartition,
                                                 pkBuffData, pkState, pkEffects, kWorld,
                                                 kWorldBound, m_uiCurrentPass, true);
    }
    NiD3DVertexShader* pkVertexShader = m_spCurrentPass->GetVertexShader();
    if (m_spVertexConstantMap && pkVertexShader) {
        m_spVertexConstantMap->SetShaderConstants(pkVertexShader, pkGeometry, pkSkin, pkPartition,
                                                  pkBuffData, pkState, pkEffects, kWorld,
                                                  kWorldBound, m_uiCurrentPass, true);
    }
    // The declaration belongs to the shader rather than to a pass, so it is set once in pass 0.
    if (m_uiCurrentPass == 0 && m_spShaderDecl && m_pkD3DRenderState) {
        m_pkD3DRenderState->SetVertexDeclaration(m_spShaderDecl->GetD3DDeclaration(), false);
    }
    return uiResult;
}

NiDX9GeometryBufferData* NiD3DShader::PrepareGeometryForRendering(
    NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState*) {
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // Buffers are packed in pass 0 and, for a partition of VOLATILE data, in every pass. Otherwise
    // the caller's pkBuffData is used as it came: for an unskinned mesh with 2 passes, pass 0
    // returns the packed buffer and pass 1 binds only what is passed in, so the caller has to hand
    // that buffer back.
    if (pkData && m_pkD3DRenderer &&
        (m_uiCurrentPass == 0 ||
         (pkPartition && pkData->GetConsistency() == NiGeometryData::VOLATILE))) {
        NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
        if (!pkPartition) {
            pkBuffData = static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData());
            m_pkD3DRenderer->PackGeometryBuffer(pkBuffData, pkData, pkSkin, m_spShaderDecl, false);
        } else {
            pkBuffData = static_cast<NiDX9GeometryBufferData*>(pkPartition->m_pkBuffData);
            m_pkD3DRenderer->PackSkinPartitionBuffer(pkBuffData, pkData, pkSkin, pkPartition,
                                                     m_spShaderDecl, false);
        }
    }

    // Binding is done on every call, packed or not; stream ui takes vertex buffer ui from offset 0
    // with that stream's own stride.
    if (pkBuffData && m_spD3DDevice) {
        for (std::uint32_t ui = 0; ui < pkBuffData->GetStreamCount(); ui++) {
            m_spD3DDevice->SetStreamSource(ui, pkBuffData->GetVertexBufferAt(ui), 0,
                                           pkBuffData->GetStride(ui));
        }
        m_spD3DDevice->SetIndices(pkBuffData->GetIB());
    }
    return pkBuffData;
}

std::uint32_t NiD3DShader::PostRender(NiGeometry*, NiSkinInstance*, NiSkinPartition::Partition*,
                                      NiDX9GeometryBufferData*, const NiPropertyState*,
                                      const NiDynamicEffectState*, const NiTransform&,
                                      const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShader::PostProcessPipeline(NiGeometry*, NiSkinInstance*,
                                               NiDX9GeometryBufferData*, const NiPropertyState*,
                                               const NiDynamicEffectState*, const NiTransform&,
                                               const NiBound&) {
    // Pairs with the group step of PreProcessPipeline and belongs after the last pass, since
    // NextPass does not apply the group's states again.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->RestoreRenderStates();
    }
    return 0;
}

std::uint32_t NiD3DShader::FirstPass() {
    m_uiCurrentPass = 0;
    m_spCurrentPass = m_kPasses.GetAt(0);
    return m_uiPassCount;
}

std::uint32_t NiD3DShader::NextPass() {
    // The finished pass is cleaned up before the end test, so the last pass gets its
    // PostProcessRenderingPass too.
    if (m_spCurrentPass) {
        m_spCurrentPass->PostProcessRenderingPass(m_uiCurrentPass);
    }
    // With 3 passes FirstPass returns 3 and the NextPass calls return 2, 1 and 0. At 0 the index
    // equals the pass count and m_spCurrentPass still holds the last pass, so FirstPass is needed
    // before another draw.
    m_uiCurrentPass++;
    if (m_uiCurrentPass >= m_uiPassCount) {
        return 0;
    }
    m_spCurrentPass = m_kPasses.GetAt(m_uiCurrentPass);
    return m_uiPassCount - m_uiCurrentPass;
}

void NiD3DShader::DestroyRendererData() {
    // The passes and their program objects stay in place; only the programs' device data goes,
    // which lets RecreateRendererData walk the same list.
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (!pkPass) {
            continue;
        }
        if (NiD3DPixelShader* pkPixel = pkPass->GetPixelShader()) {
            pkPixel->DestroyRendererData();
        }
        if (NiD3DVertexShader* pkVertex = pkPass->GetVertexShader()) {
            pkVertex->DestroyRendererData();
        }
    }
    m_bInitialized = false;
}

void NiD3DShader::RecreateRendererData() {
    if (!m_pkD3DRenderer) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (!pkPass) {
            continue;
        }
        if (NiD3DPixelShader* pkPixel = pkPass->GetPixelShader()) {
            pkPixel->RecreateRendererData();
        }
        if (NiD3DVertexShader* pkVertex = pkPass->GetVertexShader()) {
            pkVertex->RecreateRendererData();
        }
    }
    m_bInitialized = true;
}

bool NiD3DShader::GetVSPresentAllPasses() const {
    // An empty slot counts as a pass without a vertex shader, while an array of size 0 gives true.
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (!pkPass || !pkPass->GetVertexShader()) {
            return false;
        }
    }
    return true;
}

bool NiD3DShader::GetVSPresentAnyPass() const {
    // Empty slots are passed over, so an array of size 0 gives false.
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (pkPass && pkPass->GetVertexShader()) {
            return true;
        }
    }
    return false;
}

bool NiD3DShader::GetPSPresentAllPasses() const {
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (!pkPass || !pkPass->GetPixelShader()) {
            return false;
        }
    }
    return true;
}

bool NiD3DShader::GetPSPresentAnyPass() const {
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (pkPass && pkPass->GetPixelShader()) {
            return true;
        }
    }
    return false;
}

void NiD3DShader::ResetPasses() {
    // m_uiPassCount bounds the loop and so is cleared after it. Afterwards FirstPass returns 0
    // until passes are added again, and with m_spCurrentPass null the per-pass setup of states and
    // programs does nothing and returns 0.
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ui++) {
        m_kPasses.SetAt(ui, nullptr);
    }
    m_spCurrentPass = nullptr;
    m_uiCurrentPass = 0;
    m_uiPassCount = 0;
}
