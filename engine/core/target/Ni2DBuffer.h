#pragma once

#include <cstdint>

#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/render/NiRenderer.h"

class NiPixelFormat;
class NiPixelRect;

// A drawing surface as the engine sees it: a width and height and the renderer's data for the
// surface behind it (a back buffer, a texture level, a depth buffer). Buffers are made at run
// time only; they are never streamed.
class Ni2DBuffer : public NiObject {
    NiDeclareTypeRecord(Ni2DBuffer, NiObject);

public:
    // The renderer's surface for a buffer; each renderer derives its surface kinds from it.
    class RendererData : public NiRefObject {
    public:
        RendererData() = default;
        ~RendererData() override = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        // GetWidth / GetHeight
        //   The surface's size.
        virtual std::uint32_t GetWidth() const = 0;
        virtual std::uint32_t GetHeight() const = 0;

        // GetPixelFormat
        //   The surface's pixel format, or null while it has none.
        virtual const NiPixelFormat* GetPixelFormat() const = 0;
    };

    using RendererDataPtr = NiRefPtr<RendererData>;

    ~Ni2DBuffer() override;

    // Create
    //   A buffer of that size without renderer data; null when memory runs out.
    static NiRefPtr<Ni2DBuffer> Create(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // Create
    //   A buffer of that size holding pkData; null when pkData is null or has no pixel format.
    static NiRefPtr<Ni2DBuffer> Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                       RendererData* pkData);

    // GetDebugStrings
    //   NiObject's lines, then the "Ni2DBuffer" header line.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FastCopy
    //   The renderer's FastCopy from this buffer into pkDest; false unless both buffers have
    //   renderer data and a renderer exists.
    virtual bool FastCopy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect = nullptr,
                          std::uint32_t uiDestX = 0, std::uint32_t uiDestY = 0) const;

    // Copy
    //   The renderer's stretching Copy from this buffer into pkDest; false unless both buffers
    //   have renderer data and a renderer exists.
    virtual bool Copy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect = nullptr,
                      const NiPixelRect* pkDestRect = nullptr,
                      NiRenderer::CopyFilter eFilter = NiRenderer::COPY_FILTER_NONE) const;

    // CreateRendererData
    //   True when the buffer has renderer data already or no renderer exists; otherwise the
    //   renderer's CreateDepthStencilRendererData answer. The renderer makes surfaces on
    //   request only for depth/stencil buffers, so a colour buffer without data answers false.
    virtual bool CreateRendererData(const NiPixelFormat* pkFormat);

    // SetSize / GetWidth / GetHeight
    //   The buffer's size.
    void SetSize(std::uint32_t uiWidth, std::uint32_t uiHeight);
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

    // GetRendererData / SetRendererData
    //   The renderer's surface data (reference counted), or null.
    RendererData* GetRendererData() const { return m_spRendererData; }
    void SetRendererData(RendererData* pkData) { m_spRendererData = pkData; }

    // GetPixelFormat
    //   The renderer data's pixel format; null without renderer data.
    const NiPixelFormat* GetPixelFormat() const;

protected:
    // Ni2DBuffer
    //   Size 0 x 0, no renderer data; buffers come from Create.
    Ni2DBuffer();

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    RendererDataPtr m_spRendererData;
};

using Ni2DBufferPtr = NiRefPtr<Ni2DBuffer>;
