#pragma once

// What the machine offers the renderer, built once from Direct3D 9 queries without making a
// device: one NiDX9AdapterInfo per adapter ordinal. NiDX9Renderer::GetSystemDesc builds and
// caches it; the device-selection dialog and the game read it directly.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/renderer/dx9/NiDX9AdapterInfo.h"
#include "platform/d3d9/Direct3D9.h"

class NiDX9AdapterSet {
public:
    // NiDX9AdapterSet
    //   Describes every adapter of the Direct3D object in the display formats of
    //   kDisplayFormats; an adapter whose info cannot be allocated is left null. The object is
    //   not kept.
    NiDX9AdapterSet(IDirect3D9* pkD3D9, const NiPointerList<D3DFORMAT>& kDisplayFormats);

    // ~NiDX9AdapterSet
    //   Frees the adapter infos.
    ~NiDX9AdapterSet();

    NiDX9AdapterSet(const NiDX9AdapterSet&) = delete;
    NiDX9AdapterSet& operator=(const NiDX9AdapterSet&) = delete;

    // GetAdapter
    //   The info of adapter ordinal uiAdapter; null past the count or for a failed allocation.
    const NiDX9AdapterInfo* GetAdapter(std::uint32_t uiAdapter) const {
        return m_kAdapters.GetAt(uiAdapter);
    }

    // As Direct3D reported it.
    std::uint32_t m_uiNumAdapters;
    // Owned; entry i for adapter ordinal i.
    NiPtrArray<NiDX9AdapterInfo*> m_kAdapters;
};
