#include "engine/shaders/nsb/NiBinaryShader.h"

NiBinaryShader::NiBinaryShader() = default;

NiBinaryShader::~NiBinaryShader() = default;

void NiBinaryShader::SetPassUserDefinedDataSet(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet) {
    if (uiPass >= m_kPassUDDSets.size()) {
        m_kPassUDDSets.resize(uiPass + 1);
    }
    m_kPassUDDSets[uiPass] = pkSet;
}

NSBUserDefinedDataSet* NiBinaryShader::GetPassUserDefinedDataSet(std::uint32_t uiPass) const {
    return uiPass < m_kPassUDDSets.size() ? m_kPassUDDSets[uiPass] : nullptr;
}

void NiBinaryShader::InsertPass(std::uint32_t uiIndex, NiD3DPass* pkPass) {
    if (uiIndex >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetSize(uiIndex + m_kPasses.GetGrowBy());
    }
    if (!m_kPasses.GetAt(uiIndex) && pkPass) {
        m_uiPassCount++;
    }
    m_kPasses.SetAt(uiIndex, pkPass);
    if (m_kPassUDDSets.size() < m_uiPassCount) {
        m_kPassUDDSets.resize(m_uiPassCount);
    }
}

bool NiBinaryShader::SetupGeometry(NiGeometry* pkGeometry) {
    return NiD3DShader::SetupGeometry(pkGeometry);
}

bool NiBinaryShader::Initialize(NiDX9Renderer* pkRenderer) {
    return NiD3DShader::Initialize(pkRenderer);
}

std::uint32_t NiBinaryShader::PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                 NiDX9GeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld,
                                                 const NiBound& kWorldBound) {
    return NiD3DShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                           kWorld, kWorldBound);
}

std::uint32_t NiBinaryShader::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld,
                                             const NiBound& kWorldBound) {
    return NiD3DShader::UpdatePipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                       kWorldBound);
}

std::uint32_t NiBinaryShader::SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                 NiDX9GeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld,
                                                 const NiBound& kWorldBound) {
    return NiD3DShader::SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                           kWorld, kWorldBound);
}

std::uint32_t NiBinaryShader::SetupTransformations(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                             pkEffects, kWorld, kWorldBound);
}

std::uint32_t NiBinaryShader::SetupShaderPrograms(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    return NiD3DShader::SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                            pkEffects, kWorld, kWorldBound);
}

NiDX9GeometryBufferData* NiBinaryShader::PrepareGeometryForRendering(
    NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState) {
    return NiD3DShader::PrepareGeometryForRendering(pkGeometry, pkPartition, pkBuffData, pkState);
}

std::uint32_t NiBinaryShader::NextPass() {
    return NiD3DShader::NextPass();
}

void NiBinaryShader::SetShaderDecl(NiD3DShaderDeclaration* pkDecl) {
    NiD3DShader::SetShaderDecl(pkDecl);
}
