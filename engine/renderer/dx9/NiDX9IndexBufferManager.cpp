#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"

#include <cstring>
#include <vector>

namespace {

// The most vertices 16-bit indices reach.
constexpr std::uint32_t kMaxIndexedVertices = 0x10000;

} // namespace

NiDX9IndexBufferManager::NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice)
    : m_pkD3DDevice(pkDevice) {}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager() {
    if (m_pkPointBuffer) {
        m_pkPointBuffer->Release();
    }
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::CreateIndexBuffer(const std::uint16_t* pusIndices,
                                                                  std::uint32_t uiCount) {
    if (!m_pkD3DDevice || !pusIndices || uiCount == 0 || uiCount > 0x7FFFFFFFu / 2) {
        return nullptr;
    }
    const UINT uiBytes = uiCount * 2;
    IDirect3DIndexBuffer9* pkBuffer = nullptr;
    if (FAILED(m_pkD3DDevice->CreateIndexBuffer(uiBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                D3DPOOL_MANAGED, &pkBuffer, nullptr)) ||
        !pkBuffer) {
        return nullptr;
    }
    void* pvData = nullptr;
    if (FAILED(pkBuffer->Lock(0, uiBytes, &pvData, 0)) || !pvData) {
        pkBuffer->Release();
        return nullptr;
    }
    std::memcpy(pvData, pusIndices, uiBytes);
    pkBuffer->Unlock();
    return pkBuffer;
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::ResizeTempPointConnectivity(std::uint32_t uiVertices,
                                                     std::uint32_t& uiIndexCount) {
    uiIndexCount = 0;
    const std::uint32_t uiQuads = uiVertices / 4;
    if (uiQuads == 0 || uiVertices > kMaxIndexedVertices) {
        return nullptr;
    }
    if (uiQuads > m_uiPointQuads || !m_pkPointBuffer) {
        std::vector<std::uint16_t> kIndices(static_cast<std::size_t>(uiQuads) * 6);
        for (std::uint32_t uiQuad = 0; uiQuad < uiQuads; uiQuad++) {
            const auto usBase = static_cast<std::uint16_t>(uiQuad * 4);
            std::uint16_t* pusOut = &kIndices[static_cast<std::size_t>(uiQuad) * 6];
            pusOut[0] = usBase;
            pusOut[1] = static_cast<std::uint16_t>(usBase + 1);
            pusOut[2] = static_cast<std::uint16_t>(usBase + 2);
            pusOut[3] = usBase;
            pusOut[4] = static_cast<std::uint16_t>(usBase + 2);
            pusOut[5] = static_cast<std::uint16_t>(usBase + 3);
        }
        IDirect3DIndexBuffer9* pkBuffer =
            CreateIndexBuffer(kIndices.data(), static_cast<std::uint32_t>(kIndices.size()));
        if (!pkBuffer) {
            return nullptr;
        }
        if (m_pkPointBuffer) {
            m_pkPointBuffer->Release();
        }
        m_pkPointBuffer = pkBuffer;
        m_uiPointQuads = uiQuads;
    }
    uiIndexCount = uiQuads * 6;
    return m_pkPointBuffer;
}
