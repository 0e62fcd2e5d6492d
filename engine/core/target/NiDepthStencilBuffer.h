#pragma once

#include <cstdint>

#include "engine/core/target/Ni2DBuffer.h"

class NiPixelFormat;
class NiRenderer;

// A depth/stencil surface: a 2D buffer whose renderer data the renderer makes on request from a
// depth/stencil pixel format (format code 15).
class NiDepthStencilBuffer : public Ni2DBuffer {
    NiDeclareTypeRecord(NiDepthStencilBuffer, Ni2DBuffer);

public:
    ~NiDepthStencilBuffer() override;

    // Create
    //   A buffer of that size whose renderer data is made from pkFormat; null without a renderer
    //   or a format, for a format of another code than 15, and when the data cannot be made.
    static NiRefPtr<NiDepthStencilBuffer> Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                 NiRenderer* pkRenderer,
                                                 const NiPixelFormat* pkFormat);

    // CreateCompatible
    //   A buffer of pkColorBuffer's size in the renderer's default depth/stencil format for the
    //   colour buffer's format; null when either argument is null or the renderer has no such
    //   format.
    static NiRefPtr<NiDepthStencilBuffer> CreateCompatible(Ni2DBuffer* pkColorBuffer,
                                                           NiRenderer* pkRenderer);

    // Create
    //   A buffer of that size holding pkData (the renderer's own depth surfaces); null for null
    //   data.
    static NiRefPtr<NiDepthStencilBuffer> Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                 RendererData* pkData);

protected:
    NiDepthStencilBuffer();
};

using NiDepthStencilBufferPtr = NiRefPtr<NiDepthStencilBuffer>;
