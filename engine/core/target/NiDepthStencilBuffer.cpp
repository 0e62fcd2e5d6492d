/*
 * Makes depth/stencil buffers along two paths: from a pixel format, where the buffer has its
 * renderer data created, or around renderer data that already exists. CreateCompatible feeds the
 * first path with a format obtained from the renderer. Failures come back as null, and a half-made
 * buffer is let go with its smart pointer.
 */
#include "engine/core/target/NiDepthStencilBuffer.h"

#include <memory>
#include <new>

#include "engine/core/image/NiPixelFormat.h"

NiDepthStencilBuffer::NiDepthStencilBuffer() = default;

NiDepthStencilBuffer::~NiDepthStencilBuffer() = default;

NiRefPtr<NiDepthStencilBuffer> NiDepthStencilBuffer::Create(std::uint32_t uiWidth,
                                                            std::uint32_t uiHeight,
                                                            NiRenderer* pkRenderer,
                                                            const NiPixelFormat* pkFormat) {
    if (!pkRenderer || !pkFormat || pkFormat->GetFormat() != NiPixelFormat::FORMAT_DEPTH_STENCIL) {
        return nullptr;
    }
    NiRefPtr<NiDepthStencilBuffer> spBuffer = new (std::nothrow) NiDepthStencilBuffer;
    if (!spBuffer) {
        return nullptr;
    }
    // The size goes in first because CreateRendererData is handed only the format, so width and
    // height have to be on the buffer by then.
    spBuffer->SetSize(uiWidth, uiHeight);
    // A buffer whose surface cannot be made goes again at once.
    if (!spBuffer->CreateRendererData(pkFormat)) {
        return nullptr;
    }
    return spBuffer;
}

NiRefPtr<NiDepthStencilBuffer> NiDepthStencilBuffer::CreateCompatible(Ni2DBuffer* pkColorBuffer,
                                                                      NiRenderer* pkRenderer) {
    if (!pkColorBuffer || !pkRenderer) {
        return nullptr;
    }
    // The renderer hands out a format of its own making, which is ours to free.
    const std::unique_ptr<const NiPixelFormat> spFormat(
        pkRenderer->GetDefaultDepthStencilFormat(pkColorBuffer->GetPixelFormat()));
    if (!spFormat) {
        return nullptr;
    }
    // spFormat still owns the format during this call and frees it on return, after Create has
    // finished.
    return Create(pkColorBuffer->GetWidth(), pkColorBuffer->GetHeight(), pkRenderer,
                  spFormat.get());
}

NiRefPtr<NiDepthStencilBuffer>
NiDepthStencilBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData) {
    if (!pkData) {
        return nullptr;
    }
    NiRefPtr<NiDepthStencilBuffer> spBuffer = new (std::nothrow) NiDepthStencilBuffer;
    if (spBuffer) {
        spBuffer->SetSize(uiWidth, uiHeight);
        spBuffer->SetRendererData(pkData);
    }
    return spBuffer;
}
