// The renderer's checks of what may be drawn into together: the buffers of one render-target
// group, and a colour buffer with a depth/stencil buffer.

#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// BufferData
//   The renderer data when it is Direct3D 9 buffer data; null otherwise.
const NiDX92DBufferData* BufferData(const Ni2DBuffer::RendererData* pkData) {
    return dynamic_cast<const NiDX92DBufferData*>(pkData);
}

// SurfaceDesc
//   The description of the data's surface; false without data, surface or description.
bool SurfaceDesc(const NiDX92DBufferData* pkData, D3DSURFACE_DESC& kDesc) {
    return pkData && pkData->GetSurface() && SUCCEEDED(pkData->GetSurface()->GetDesc(&kDesc));
}

} // namespace

bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup* pkGroup) {
    if (!pkGroup) {
        return false;
    }
    const std::uint32_t uiCount = pkGroup->GetBufferCount();
    if (uiCount > GetMaxBuffersPerRenderTargetGroup()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ++ui) {
        const NiDX92DBufferData* pkData = BufferData(pkGroup->GetBufferRendererData(ui));
        if (!pkData || !pkData->GetSurface()) {
            return false;
        }
        const NiPixelFormat* pkFormat = pkData->GetPixelFormat();
        const std::uint32_t uiBits = pkFormat ? pkFormat->GetBitsPerPixel() : 0;
        // Every earlier buffer is compared with this one: only the last buffer of the group may
        // be multisampled, and all must agree in size (and in bit depth unless the device lets
        // them differ).
        for (std::uint32_t uj = 0; uj < ui; ++uj) {
            D3DSURFACE_DESC kDesc{};
            if (!SurfaceDesc(BufferData(pkGroup->GetBufferRendererData(uj)), kDesc)) {
                return false;
            }
            if (kDesc.MultiSampleType != D3DMULTISAMPLE_NONE) {
                return false;
            }
            if (pkData->GetWidth() != kDesc.Width || pkData->GetHeight() != kDesc.Height) {
                return false;
            }
            if (!GetIndependentBufferBitDepths() && uiBits != GetFormatSize(kDesc.Format)) {
                return false;
            }
        }
    }
    const NiDX9DepthStencilBufferData* pkDepth =
        dynamic_cast<const NiDX9DepthStencilBufferData*>(pkGroup->GetDepthStencilRendererData());
    if (pkDepth && !pkDepth->GetSurface()) {
        return false;
    }
    return true;
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer* pkBuffer,
                                            NiDepthStencilBuffer* pkDepthBuffer) {
    if (!pkBuffer || !pkDepthBuffer || !ms_spD3D9) {
        return false;
    }
    D3DSURFACE_DESC kDesc{};
    D3DSURFACE_DESC kDepthDesc{};
    if (!SurfaceDesc(BufferData(pkBuffer->GetRendererData()), kDesc) ||
        !SurfaceDesc(BufferData(pkDepthBuffer->GetRendererData()), kDepthDesc)) {
        return false;
    }
    if (kDesc.Width > kDepthDesc.Width || kDesc.Height > kDepthDesc.Height) {
        return false;
    }
    if (kDesc.MultiSampleType != kDepthDesc.MultiSampleType ||
        kDesc.MultiSampleQuality != kDepthDesc.MultiSampleQuality) {
        return false;
    }
    return SUCCEEDED(
        ms_spD3D9->CheckDepthStencilMatch(m_uiAdapter, static_cast<D3DDEVTYPE>(m_uiDevType),
                                          m_eAdapterFormat, kDesc.Format, kDepthDesc.Format));
}
