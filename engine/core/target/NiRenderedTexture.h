#pragma once

#include <cstdint>

#include "engine/core/image/NiTexture.h"
#include "engine/core/target/Ni2DBuffer.h"

class NiRenderer;

// A texture whose pixels the renderer draws (render to texture): the texture and the 2D buffer
// the renderer draws into, both given their renderer data when the texture is made. Rendered
// textures are made at run time only; they are never streamed.
class NiRenderedTexture : public NiTexture {
    NiDeclareTypeRecord(NiRenderedTexture, NiTexture);

public:
    // ~NiRenderedTexture
    //   Releases the buffer, then NiTexture's destructor.
    ~NiRenderedTexture() override;

    // Create
    //   A texture of that size with a buffer of that size, given renderer data by pkRenderer;
    //   null without a renderer, for a side of 0 or not a power of two unless the renderer
    //   takes such sizes (capability 0x8, or 0x4 for its conditions), and when the renderer
    //   cannot make the data.
    static NiRefPtr<NiRenderedTexture> Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              NiRenderer* pkRenderer,
                                              const FormatPrefs& kPrefs = FormatPrefs());

    // GetWidth / GetHeight
    //   The buffer's size; 0 without a buffer.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // GetBuffer
    //   The buffer the renderer draws into, or null.
    virtual Ni2DBuffer* GetBuffer() const;

    // GetBufferRef
    //   The buffer's holder, which the renderer's texture buffer data attaches itself to or
    //   fills with a buffer of its own.
    Ni2DBufferPtr& GetBufferRef() { return m_spBuffer; }

    // IsSizeAllowed
    //   Whether pkRenderer takes a rendered texture of that size: sides that are powers of two
    //   always, any other (0 included) only with capability 0x8 or 0x4.
    static bool IsSizeAllowed(std::uint32_t uiWidth, std::uint32_t uiHeight,
                              const NiRenderer* pkRenderer);

protected:
    NiRenderedTexture();

    Ni2DBufferPtr m_spBuffer;
};

using NiRenderedTexturePtr = NiRefPtr<NiRenderedTexture>;
