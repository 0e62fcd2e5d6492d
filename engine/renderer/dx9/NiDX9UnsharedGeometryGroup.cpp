/*
 * Each stream is served by one vertex buffer and one chip from the pool shared through
 * GetChipPool. AllocateStream hands the chip back without storing it in the buffer data, so the
 * caller must set the slot; FreeStream later finds the chip through that slot.
 */
#include "engine/renderer/dx9/NiDX9UnsharedGeometryGroup.h"

#include <utility>

#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"

NiDX9UnsharedGeometryGroup::NiDX9UnsharedGeometryGroup() = default;

NiDX9UnsharedGeometryGroup::~NiDX9UnsharedGeometryGroup() = default;

NiDX9VBChip* NiDX9UnsharedGeometryGroup::AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                                        std::uint32_t uiStream) {
    if (!pkBuffData || !m_spD3DDevice) {
        return nullptr;
    }
    // The product is taken in 64 bits so that the range test can see an overflow: 65536 vertices
    // of 65536 bytes give 4294967296 and are refused, where 32 bits would wrap to 0.
    const std::uint64_t uiSize =
        std::uint64_t{pkBuffData->GetVertCount()} * pkBuffData->GetStride(uiStream);
    if (uiSize == 0 || uiSize > 0xFFFFFFFFu) {
        return nullptr;
    }
    const DWORD uiUsage = pkBuffData->GetSoftwareVP()
                              ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING
                              : D3DUSAGE_WRITEONLY;
    d3d9::ComRef<IDirect3DVertexBuffer9> spVB;
    if (FAILED(m_spD3DDevice->CreateVertexBuffer(static_cast<UINT>(uiSize), uiUsage,
                                                 pkBuffData->GetFVF(), D3DPOOL_MANAGED, spVB.Out(),
                                                 nullptr)) ||
        !spVB) {
        return nullptr;
    }
    // The chip is taken only once the buffer exists, so a failed creation has no chip to give
    // back.
    NiDX9VBChip* pkChip = GetChipPool().Take();
    if (!pkChip) {
        return nullptr;
    }
    pkChip->m_spVB = std::move(spVB);
    pkChip->m_uiOffset = 0;
    pkChip->m_uiSize = static_cast<std::uint32_t>(uiSize);
    pkBuffData->SetBaseVertexIndex(0);
    return pkChip;
}

void NiDX9UnsharedGeometryGroup::FreeStream(NiDX9GeometryBufferData* pkBuffData,
                                            std::uint32_t uiStream) {
    if (!pkBuffData) {
        return;
    }
    NiDX9VBChip* pkChip = pkBuffData->GetChip(uiStream);
    if (!pkChip) {
        return;
    }
    GetChipPool().Return(pkChip);
    // The slot must not keep pointing at a chip that the pool may hand out again.
    pkBuffData->SetChip(uiStream, nullptr);
}
