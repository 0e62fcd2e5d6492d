/*
 * Keeps a width and height beside a reference-counted renderer surface and leaves the pixel work
 * to the current renderer. One Create builds on the other and attaches the surface last. Copying
 * and surface creation fetch the renderer anew on each call, so no buffer stores a pointer to it.
 */
#include "engine/core/target/Ni2DBuffer.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/target/NiDepthStencilBuffer.h"

Ni2DBuffer::Ni2DBuffer() : m_uiWidth(0), m_uiHeight(0) {}

Ni2DBuffer::~Ni2DBuffer() = default;

NiRefPtr<Ni2DBuffer> Ni2DBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The nothrow form yields null instead of throwing, which is why the pointer is tested before
    // SetSize.
    NiRefPtr<Ni2DBuffer> spBuffer = new (std::nothrow) Ni2DBuffer;
    if (spBuffer) {
        spBuffer->SetSize(uiWidth, uiHeight);
    }
    return spBuffer;
}

NiRefPtr<Ni2DBuffer> Ni2DBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                        RendererData* pkData) {
    // Checked before allocating, so a refused surface costs nothing.
    if (!pkData || !pkData->GetPixelFormat()) {
        return nullptr;
    }
    NiRefPtr<Ni2DBuffer> spBuffer = Create(uiWidth, uiHeight);
    if (spBuffer) {
        spBuffer->SetRendererData(pkData);
    }
    return spBuffer;
}

void Ni2DBuffer::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("Ni2DBuffer"));
}

bool Ni2DBuffer::FastCopy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect, std::uint32_t uiDestX,
                          std::uint32_t uiDestY) const {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // The order matters: pkDest must be known non-null before its renderer data is read.
    if (!m_spRendererData || !pkDest || !pkDest->m_spRendererData || !pkRenderer) {
        return false;
    }
    return pkRenderer->FastCopy(this, pkDest, pkSrcRect, uiDestX, uiDestY);
}

bool Ni2DBuffer::Copy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                      const NiPixelRect* pkDestRect, NiRenderer::CopyFilter eFilter) const {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!m_spRendererData || !pkDest || !pkDest->m_spRendererData || !pkRenderer) {
        return false;
    }
    return pkRenderer->Copy(this, pkDest, pkSrcRect, pkDestRect, eFilter);
}

bool Ni2DBuffer::CreateRendererData(const NiPixelFormat* pkFormat) {
    // Existing data is kept as it is, and pkFormat is then ignored.
    if (m_spRendererData) {
        return true;
    }
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // True here leaves the buffer without data, so success alone does not mean GetRendererData is
    // non-null.
    if (!pkRenderer) {
        return true;
    }
    NiDepthStencilBuffer* pkDepthStencil = NiDynamicCast<NiDepthStencilBuffer>(this);
    if (!pkDepthStencil) {
        return false;
    }
    return pkRenderer->CreateDepthStencilRendererData(pkDepthStencil, pkFormat);
}

// Only the stored numbers change; attached renderer data is neither resized nor dropped.
void Ni2DBuffer::SetSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
}

const NiPixelFormat* Ni2DBuffer::GetPixelFormat() const {
    return m_spRendererData ? m_spRendererData->GetPixelFormat() : nullptr;
}
