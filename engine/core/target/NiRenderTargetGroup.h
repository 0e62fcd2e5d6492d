#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiDepthStencilBuffer.h"

class NiPixelFormat;
class NiRenderer;

// Up to four colour buffers and one depth/stencil buffer that the renderer draws into together.
// The number of colour slots is fixed when the group is made. The renderer keeps its own data
// for the group, which is dropped whenever a buffer changes. Groups are made at run time only.
class NiRenderTargetGroup : public NiObject {
    NiDeclareTypeRecord(NiRenderTargetGroup, NiObject);

public:
    // The most colour buffers a group holds.
    static constexpr std::uint32_t MAX_BUFFERS = 4;

    // The renderer's data for a group; the renderer defines, makes and stores it.
    class RendererData {
    public:
        virtual ~RendererData() = default;
    };

    // ~NiRenderTargetGroup
    //   Deletes the renderer data, releases the depth/stencil buffer and the colour buffers.
    ~NiRenderTargetGroup() override;

    // Create
    //   A group of uiCount empty colour slots; null without a renderer, for a count above 4 or
    //   above what the renderer draws into at once.
    static NiRefPtr<NiRenderTargetGroup> Create(std::uint32_t uiCount, NiRenderer* pkRenderer);

    // Create
    //   A group of one colour slot holding pkBuffer, with pkDepthBuffer (may be null); null
    //   without a renderer or a buffer, or when the renderer draws into no buffer at all.
    static NiRefPtr<NiRenderTargetGroup> Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                NiDepthStencilBuffer* pkDepthBuffer);

    // Create
    //   As above, with the renderer's default depth/stencil buffer when bUseDefaultDepth is set
    //   and the renderer finds it compatible, else, when bCreateDepth is set, a new compatible
    //   depth/stencil buffer.
    static NiRefPtr<NiRenderTargetGroup> Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                bool bUseDefaultDepth, bool bCreateDepth);

    // GetDebugStrings
    //   NiObject's lines, then the "NiRenderTargetGroup" header line.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetWidth / GetHeight
    //   The size of the colour buffer in a slot; 0 for an empty slot or an index past 3.
    virtual std::uint32_t GetWidth(std::uint32_t uiIndex) const;
    virtual std::uint32_t GetHeight(std::uint32_t uiIndex) const;

    // GetDepthStencilWidth / GetDepthStencilHeight
    //   The depth/stencil buffer's size; 0 without one.
    virtual std::uint32_t GetDepthStencilWidth() const;
    virtual std::uint32_t GetDepthStencilHeight() const;

    // GetPixelFormat
    //   The pixel format of a slot's buffer's renderer data; null for an empty slot or a
    //   buffer without data.
    virtual const NiPixelFormat* GetPixelFormat(std::uint32_t uiIndex) const;

    // GetDepthStencilPixelFormat
    //   The same for the depth/stencil buffer.
    virtual const NiPixelFormat* GetDepthStencilPixelFormat() const;

    // GetBufferCount
    //   The number of colour slots.
    virtual std::uint32_t GetBufferCount() const;

    // SetBuffer
    //   Drops the renderer data, then stores pkBuffer in a slot; false (buffers kept) for an
    //   index at or past the buffer count.
    virtual bool SetBuffer(Ni2DBuffer* pkBuffer, std::uint32_t uiIndex);

    // SetDepthStencilBuffer
    //   Drops the renderer data and stores the depth/stencil buffer (null allowed); true.
    virtual bool SetDepthStencilBuffer(NiDepthStencilBuffer* pkDepthBuffer);

    // GetBuffer
    //   The colour buffer of a slot, or null (also past index 3).
    virtual Ni2DBuffer* GetBuffer(std::uint32_t uiIndex) const;

    // GetDepthStencilBuffer
    //   The depth/stencil buffer, or null.
    virtual NiDepthStencilBuffer* GetDepthStencilBuffer() const;

    // GetRendererData / SetRendererData
    //   The renderer's data, or null; the setter deletes the previous data and keeps the new.
    virtual RendererData* GetRendererData() const;
    virtual void SetRendererData(RendererData* pkData);

    // GetBufferRendererData
    //   The renderer data of a slot's buffer; null for an empty slot.
    virtual Ni2DBuffer::RendererData* GetBufferRendererData(std::uint32_t uiIndex) const;

    // GetDepthStencilRendererData
    //   The depth/stencil buffer's renderer data; null without one.
    virtual Ni2DBuffer::RendererData* GetDepthStencilRendererData() const;

protected:
    NiRenderTargetGroup();

private:
    Ni2DBufferPtr m_aspBuffers[MAX_BUFFERS];
    std::uint32_t m_uiNumBuffers;
    NiDepthStencilBufferPtr m_spDepthStencilBuffer;
    std::unique_ptr<RendererData> m_spRendererData;
};

using NiRenderTargetGroupPtr = NiRefPtr<NiRenderTargetGroup>;
