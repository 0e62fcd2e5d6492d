// The renderer interface's operations built elsewhere or not yet: the depth/stencil data of a
// group's depth buffer; the renderer data purges of geometry, effects, screen textures and
// skins, and drawing, which do nothing until drawing is built.

#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const {
    return m_pkCurrentOnscreenGroup ? m_pkCurrentOnscreenGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer() const {
    return m_pkCurrentOnscreenGroup ? m_pkCurrentOnscreenGroup->GetBuffer(0) : nullptr;
}

const NiPixelFormat* NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs&) const {
    return nullptr;
}

const NiPixelFormat* NiDX9Renderer::FindClosestDepthStencilFormat(const NiPixelFormat*,
                                                                  std::uint32_t,
                                                                  std::uint32_t) const {
    return nullptr;
}

bool NiDX9Renderer::PrepareSourceTexture(NiSourceTexture*, bool& bChanged, bool& bMipmap) {
    bChanged = false;
    bMipmap = false;
    return false;
}

bool NiDX9Renderer::SetMipmapSkipLevel(std::uint32_t uiSkip) {
    m_uiMipmapSkipLevel = uiSkip;
    return true;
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

bool NiDX9Renderer::PurgeTexture(NiTexture*) {
    return false;
}
bool NiDX9Renderer::PurgeAllTextures(bool) {
    return false;
}

bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture*) {
    return false;
}
bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture*) {
    return false;
}
bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap*) {
    return false;
}
bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) {
    return false;
}
bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture*) {
    return false;
}
void NiDX9Renderer::OnPaletteChanged(NiPalette*) {}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                                   const NiPixelFormat* pkFormat) {
    if (!pkBuffer || !pkFormat) {
        return false;
    }
    NiDepthStencilBufferPtr spBuffer = pkBuffer;
    return NiDX9AdditionalDepthStencilBufferData::Create(m_pkD3DDevice9, spBuffer, pkFormat) !=
           nullptr;
}

void* NiDX9Renderer::LockDynamicTexture(const NiTexture::RendererData*, std::int32_t& iPitch) {
    iPitch = 0;
    return nullptr;
}

bool NiDX9Renderer::UnLockDynamicTexture(const NiTexture::RendererData*) {
    return false;
}

void NiDX9Renderer::EndBatch() {}
void NiDX9Renderer::RenderShape(NiTriShape*) {}
void NiDX9Renderer::RenderStrips(NiTriStrips*) {}
void NiDX9Renderer::RenderParticles(NiParticles*) {}
void NiDX9Renderer::RenderLines(NiLines*) {}
void NiDX9Renderer::RenderScreenTexture(NiScreenTexture*) {}
