// The renderer interface's operations that creation and the texture renderer data do not
// build. Frames, render-target groups in use, copies and screen shots refuse (false or null)
// until they are built; the settings keep their values.

#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// ToByte
//   A colour channel 0..1 as 0..255 (clamped).
std::uint32_t ToByte(float fValue) {
    if (!(fValue > 0.0f)) {
        return 0;
    }
    if (fValue >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint32_t>(fValue * 255.0f + 0.5f);
}

} // namespace

void NiDX9Renderer::SetBackgroundColor(const NiColorRGBA& kColor) {
    m_uiBackground = (ToByte(kColor.a) << 24) | (ToByte(kColor.r) << 16) | (ToByte(kColor.g) << 8) |
                     ToByte(kColor.b);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& kColor) {
    SetBackgroundColor(NiColorRGBA(kColor.r, kColor.g, kColor.b, 1.0f));
}

void NiDX9Renderer::GetBackgroundColor(NiColorRGBA& kColor) const {
    kColor.a = static_cast<float>((m_uiBackground >> 24) & 0xFF) / 255.0f;
    kColor.r = static_cast<float>((m_uiBackground >> 16) & 0xFF) / 255.0f;
    kColor.g = static_cast<float>((m_uiBackground >> 8) & 0xFF) / 255.0f;
    kColor.b = static_cast<float>(m_uiBackground & 0xFF) / 255.0f;
}

bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup*) {
    return false;
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) {
    return false;
}

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const {
    return m_spDefaultGroup ? m_spDefaultGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer() const {
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

void NiDX9Renderer::PurgeGeometryData(NiGeometryData*) {}
void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial) {
    // The device material hangs on the property; the state cache made it and frees it.
    if (m_pkRenderState && pkMaterial) {
        m_pkRenderState->PurgeMaterial(pkMaterial);
    }
}
void NiDX9Renderer::PurgeEffect(NiDynamicEffect*) {}
void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture*) {}
void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition*) {}
void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance*) {}

NiPixelData* NiDX9Renderer::TakeScreenShot(const NiPixelRect*) {
    return nullptr;
}

bool NiDX9Renderer::FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiPixelRect*, std::uint32_t,
                             std::uint32_t) {
    return false;
}

bool NiDX9Renderer::Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiPixelRect*, const NiPixelRect*,
                         CopyFilter) {
    return false;
}

bool NiDX9Renderer::SetLeftRightSwap(bool bSwap) {
    m_bLeftRightSwap = bSwap;
    return true;
}

void NiDX9Renderer::SetMaxFogValue(float fFogVal) {
    m_fMaxFogValue = fFogVal;
}

void NiDX9Renderer::OnPaletteChanged(NiPalette*) {}

bool NiDX9Renderer::OnBeginFrame() {
    return false;
}
bool NiDX9Renderer::OnEndFrame() {
    return false;
}
bool NiDX9Renderer::OnDisplayFrame() {
    return false;
}
bool NiDX9Renderer::Clear(const NiViewportRect*, std::uint32_t) {
    return false;
}

void NiDX9Renderer::SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                  const NiPoint3&, const NiFrustum&, const NiViewportRect&) {}

void NiDX9Renderer::SetScreenSpaceCameraData(const NiViewportRect*) {}

bool NiDX9Renderer::OnBeginUsingRenderTargetGroup(NiRenderTargetGroup*, std::uint32_t) {
    return false;
}

bool NiDX9Renderer::OnEndUsingRenderTargetGroup() {
    return false;
}

void NiDX9Renderer::EndBatch() {}
void NiDX9Renderer::RenderShape(NiTriShape*) {}
void NiDX9Renderer::RenderStrips(NiTriStrips*) {}
void NiDX9Renderer::RenderParticles(NiParticles*) {}
void NiDX9Renderer::RenderLines(NiLines*) {}
void NiDX9Renderer::RenderScreenTexture(NiScreenTexture*) {}
