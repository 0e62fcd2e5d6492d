/*
 * Ties colour buffers and an optional depth/stencil buffer into one group, together with the
 * renderer's data for that combination. The Create overloads fix the number of slots and the
 * setters fill them; each setter first drops the renderer data, so data made for the former
 * buffers is not kept. The size, format and data getters go through GetBuffer or the depth/stencil
 * pointer and answer 0 or null when nothing is there.
 */
#include "engine/core/target/NiRenderTargetGroup.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/render/NiRenderer.h"

// With a count of 0, SetBuffer refuses every index until a Create sets the count.
NiRenderTargetGroup::NiRenderTargetGroup() : m_uiNumBuffers(0) {}

NiRenderTargetGroup::~NiRenderTargetGroup() {
    // The renderer data goes first, so its destructor runs while the group still holds its
    // buffers.
    m_spRendererData.reset();
    m_spDepthStencilBuffer = nullptr;
    for (Ni2DBufferPtr& spBuffer : m_aspBuffers) {
        spBuffer = nullptr;
    }
}

NiRefPtr<NiRenderTargetGroup> NiRenderTargetGroup::Create(std::uint32_t uiCount,
                                                          NiRenderer* pkRenderer) {
    if (!pkRenderer || uiCount > MAX_BUFFERS ||
        uiCount > pkRenderer->GetMaxBuffersPerRenderTargetGroup()) {
        return nullptr;
    }
    NiRefPtr<NiRenderTargetGroup> spGroup = new (std::nothrow) NiRenderTargetGroup;
    if (spGroup) {
        spGroup->m_uiNumBuffers = uiCount;
    }
    return spGroup;
}

NiRefPtr<NiRenderTargetGroup> NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer,
                                                          NiRenderer* pkRenderer,
                                                          NiDepthStencilBuffer* pkDepthBuffer) {
    if (!pkRenderer || !pkBuffer || pkRenderer->GetMaxBuffersPerRenderTargetGroup() == 0) {
        return nullptr;
    }
    NiRefPtr<NiRenderTargetGroup> spGroup = new (std::nothrow) NiRenderTargetGroup;
    if (!spGroup) {
        return nullptr;
    }
    // The count has to be set before SetBuffer, which at a count of 0 would refuse index 0 and
    // leave the slot empty.
    spGroup->m_uiNumBuffers = 1;
    spGroup->SetBuffer(pkBuffer, 0);
    if (pkDepthBuffer) {
        spGroup->SetDepthStencilBuffer(pkDepthBuffer);
    }
    return spGroup;
}

NiRefPtr<NiRenderTargetGroup> NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer,
                                                          NiRenderer* pkRenderer,
                                                          bool bUseDefaultDepth,
                                                          bool bCreateDepth) {
    if (!pkRenderer || !pkBuffer) {
        return nullptr;
    }
    NiDepthStencilBufferPtr spDepthBuffer;
    if (bUseDefaultDepth) {
        NiDepthStencilBuffer* pkDefault = pkRenderer->GetDefaultDepthStencilBuffer();
        if (pkDefault && pkRenderer->IsDepthBufferCompatible(pkBuffer, pkDefault)) {
            spDepthBuffer = pkDefault;
        }
    }
    // Reached with null when the default was not wanted, is missing or is incompatible. If no new
    // buffer can be made either, the group is still requested, without depth.
    if (!spDepthBuffer && bCreateDepth) {
        spDepthBuffer = NiDepthStencilBuffer::CreateCompatible(pkBuffer, pkRenderer);
    }
    return Create(pkBuffer, pkRenderer, spDepthBuffer);
}

void NiRenderTargetGroup::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiRenderTargetGroup"));
}

std::uint32_t NiRenderTargetGroup::GetWidth(std::uint32_t uiIndex) const {
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetHeight(std::uint32_t uiIndex) const {
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetHeight() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilWidth() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilHeight() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetHeight() : 0;
}

const NiPixelFormat* NiRenderTargetGroup::GetPixelFormat(std::uint32_t uiIndex) const {
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetPixelFormat() : nullptr;
}

const NiPixelFormat* NiRenderTargetGroup::GetDepthStencilPixelFormat() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetPixelFormat() : nullptr;
}

std::uint32_t NiRenderTargetGroup::GetBufferCount() const {
    return m_uiNumBuffers;
}

bool NiRenderTargetGroup::SetBuffer(Ni2DBuffer* pkBuffer, std::uint32_t uiIndex) {
    // Runs before the index check, so a refused index drops the renderer data as well. In a group
    // of 2 slots, index 1 is stored and index 2 answers false, with the data gone in both cases.
    SetRendererData(nullptr);
    if (uiIndex >= m_uiNumBuffers) {
        return false;
    }
    m_aspBuffers[uiIndex] = pkBuffer;
    return true;
}

bool NiRenderTargetGroup::SetDepthStencilBuffer(NiDepthStencilBuffer* pkDepthBuffer) {
    SetRendererData(nullptr);
    m_spDepthStencilBuffer = pkDepthBuffer;
    return true;
}

Ni2DBuffer* NiRenderTargetGroup::GetBuffer(std::uint32_t uiIndex) const {
    // The bound is the array size, not the slot count: in a group of 2, indexes 2 and 3 read slots
    // that SetBuffer never fills and give null, while 4 is stopped here.
    return uiIndex < MAX_BUFFERS ? static_cast<Ni2DBuffer*>(m_aspBuffers[uiIndex]) : nullptr;
}

NiDepthStencilBuffer* NiRenderTargetGroup::GetDepthStencilBuffer() const {
    return m_spDepthStencilBuffer;
}

NiRenderTargetGroup::RendererData* NiRenderTargetGroup::GetRendererData() const {
    return m_spRendererData.get();
}

void NiRenderTargetGroup::SetRendererData(RendererData* pkData) {
    // The group owns pkData from here on. Resetting to the pointer already held would delete the
    // object and keep its dangling address.
    if (pkData != m_spRendererData.get()) {
        m_spRendererData.reset(pkData);
    }
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetBufferRendererData(std::uint32_t uiIndex) const {
    // This data belongs to the buffer, not to the group, so SetRendererData does not touch it.
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetRendererData() : nullptr;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetDepthStencilRendererData() const {
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetRendererData() : nullptr;
}
