#include "engine/renderer/shader/NiD3DShaderInterface.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

NiD3DShaderInterface::NiD3DShaderInterface() = default;

NiD3DShaderInterface::~NiD3DShaderInterface() {
    m_bInitialized = false;
    SetRenderer(nullptr);
}

bool NiD3DShaderInterface::IsInitialized() {
    return m_bInitialized;
}

bool NiD3DShaderInterface::Initialize(NiDX9Renderer* pkRenderer) {
    SetRenderer(pkRenderer);
    m_bInitialized = true;
    return true;
}

std::uint32_t NiD3DShaderInterface::PreProcessPipeline(NiGeometry*, NiSkinInstance*,
                                                       NiDX9GeometryBufferData*,
                                                       const NiPropertyState*,
                                                       const NiDynamicEffectState*,
                                                       const NiTransform&, const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::UpdatePipeline(NiGeometry*, NiSkinInstance*,
                                                   NiDX9GeometryBufferData*, const NiPropertyState*,
                                                   const NiDynamicEffectState*, const NiTransform&,
                                                   const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupRenderingPass(NiGeometry*, NiSkinInstance*,
                                                       NiDX9GeometryBufferData*,
                                                       const NiPropertyState*,
                                                       const NiDynamicEffectState*,
                                                       const NiTransform&, const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupTransformations(
    NiGeometry*, NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
    const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&, const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupShaderPrograms(
    NiGeometry*, NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
    const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&, const NiBound&) {
    return 0;
}

NiDX9GeometryBufferData* NiD3DShaderInterface::PrepareGeometryForRendering(
    NiGeometry*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*) {
    return nullptr;
}

std::uint32_t NiD3DShaderInterface::PostRender(NiGeometry*, NiSkinInstance*,
                                               NiSkinPartition::Partition*,
                                               NiDX9GeometryBufferData*, const NiPropertyState*,
                                               const NiDynamicEffectState*, const NiTransform&,
                                               const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::PostProcessPipeline(NiGeometry*, NiSkinInstance*,
                                                        NiDX9GeometryBufferData*,
                                                        const NiPropertyState*,
                                                        const NiDynamicEffectState*,
                                                        const NiTransform&, const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::FirstPass() {
    return 0;
}

std::uint32_t NiD3DShaderInterface::NextPass() {
    return 0;
}

NiD3DShaderDeclaration* NiD3DShaderInterface::GetShaderDecl() const {
    return nullptr;
}

void NiD3DShaderInterface::SetShaderDecl(NiD3DShaderDeclaration*) {}

void NiD3DShaderInterface::OnDeviceLost() {}

void NiD3DShaderInterface::OnDeviceReset() {}

void NiD3DShaderInterface::DestroyRendererData() {
    m_bInitialized = false;
}

void NiD3DShaderInterface::RecreateRendererData() {}

bool NiD3DShaderInterface::GetVSPresentAllPasses() const {
    return false;
}

bool NiD3DShaderInterface::GetVSPresentAnyPass() const {
    return false;
}

bool NiD3DShaderInterface::GetPSPresentAllPasses() const {
    return false;
}

bool NiD3DShaderInterface::GetPSPresentAnyPass() const {
    return false;
}

void NiD3DShaderInterface::SetRenderer(NiDX9Renderer* pkRenderer) {
    m_pkD3DRenderer = pkRenderer;
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice != m_spD3DDevice) {
        m_spD3DDevice = pkDevice;
    }
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}
