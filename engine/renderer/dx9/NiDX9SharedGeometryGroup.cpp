/*
 * Hands out vertex buffer space from lists shared by the streams whose keys match. AllocateStream
 * builds a key from the vertex format or stride and the software flag, finds or creates that key's
 * list and takes a chip from it; FreeStream gives the chip back to its list. The group owns the
 * lists through the raw pointers in m_kLists, which Purge deletes.
 */
#include "engine/renderer/dx9/NiDX9SharedGeometryGroup.h"

#include <new>

#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9VBList.h"

NiDX9SharedGeometryGroup::NiDX9SharedGeometryGroup() = default;

NiDX9SharedGeometryGroup::~NiDX9SharedGeometryGroup() {
    Purge();
}

void NiDX9SharedGeometryGroup::Purge() {
    NiHashMap<std::uint32_t, NiDX9VBList*>::Position kPos = m_kLists.GetFirstPos();
    while (kPos) {
        std::uint32_t uiKey = 0;
        NiDX9VBList* pkList = nullptr;
        m_kLists.GetNext(kPos, uiKey, pkList);
        delete pkList;
    }
    m_kLists.RemoveAll();
}

std::uint32_t NiDX9SharedGeometryGroup::MakeVertexKey(const NiDX9GeometryBufferData* pkBuffData,
                                                      std::uint32_t uiStride) {
    std::uint32_t uiKey = pkBuffData->GetFVF();
    if (uiKey == 0) {
        // Without an FVF code the stride identifies the list, marked with KEY_STRIDE to tell it
        // from a format code.
        uiKey = uiStride | KEY_STRIDE;
    }
    if (pkBuffData->GetSoftwareVP()) {
        uiKey |= KEY_SOFTWARE_VP;
    }
    return uiKey;
}

NiDX9VBList* NiDX9SharedGeometryGroup::GetList(std::uint32_t uiKey) const {
    NiDX9VBList* pkList = nullptr;
    return m_kLists.GetAt(uiKey, pkList) ? pkList : nullptr;
}

NiDX9VBChip* NiDX9SharedGeometryGroup::AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                                      std::uint32_t uiStream) {
    if (!pkBuffData) {
        return nullptr;
    }
    const std::uint32_t uiStride = pkBuffData->GetStride(uiStream);
    const std::uint32_t uiKey = MakeVertexKey(pkBuffData, uiStride);
    NiDX9VBList* pkList = GetList(uiKey);
    if (!pkList) {
        pkList = new NiDX9VBList(NiDX9VBList::DEFAULT_CHUNK_SIZE, m_spD3DDevice, uiKey,
                                 pkBuffData->GetSoftwareVP() ? NiDX9VBList::FLAG_SOFTWARE_VP : 0);
        m_kLists.SetAt(uiKey, pkList);
    }
    const std::uint64_t uiSize = std::uint64_t{pkBuffData->GetVertCount()} * uiStride;
    // The product is 64 bits wide because 0x10000000 vertices of 32 bytes would wrap to 0 in 32.
    // Refusing 0 also rules out a zero stride in the division below.
    if (uiSize == 0 || uiSize > 0xFFFFFFFFu) {
        return nullptr;
    }
    NiDX9VBChip* pkChip =
        pkList->Allocate(static_cast<std::uint32_t>(uiSize), pkBuffData->GetStreamCount() > 1);
    if (pkChip) {
        // Turns the byte offset into vertices: offset 4800 with stride 32 gives 150.
        pkBuffData->SetBaseVertexIndex(pkChip->m_uiOffset / uiStride);
    }
    return pkChip;
}

void NiDX9SharedGeometryGroup::FreeStream(NiDX9GeometryBufferData* pkBuffData,
                                          std::uint32_t uiStream) {
    if (!pkBuffData) {
        return;
    }
    NiDX9VBChip* pkChip = pkBuffData->GetChip(uiStream);
    if (!pkChip) {
        return;
    }
    // A chip no longer tied to a chunk and list is only detached from the buffer data.
    if (pkChip->m_pkChunk && pkChip->m_pkChunk->m_pkList) {
        pkChip->m_pkChunk->m_pkList->Free(pkChip);
    }
    pkBuffData->SetChip(uiStream, nullptr);
}
