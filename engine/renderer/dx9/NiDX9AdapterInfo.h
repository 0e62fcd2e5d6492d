#pragma once

// One adapter: its identifier, the display modes it offers in the formats the renderer tests,
// and its hardware and reference device types. Built by the adapter set (NiDX9AdapterSet); the
// device-selection dialog and the game read it directly, renderer creation checks its modes.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/renderer/dx9/NiDX9DeviceInfo.h"
#include "engine/renderer/dx9/NiDX9ModeInfo.h"
#include "platform/d3d9/Direct3D9.h"

class NiDX9AdapterInfo {
public:
    // NiDX9AdapterInfo
    //   Asks Direct3D about adapter uiAdapter: its identifier, its modes in each format of
    //   kDisplayFormats (zero entries skipped; a mode that cannot be read is skipped; modes of
    //   one format and size share one mode info), its desktop format, then its HAL and REF
    //   devices.
    NiDX9AdapterInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter,
                     const NiPointerList<D3DFORMAT>& kDisplayFormats);

    // ~NiDX9AdapterInfo
    //   Frees the modes and the devices.
    ~NiDX9AdapterInfo();

    NiDX9AdapterInfo(const NiDX9AdapterInfo&) = delete;
    NiDX9AdapterInfo& operator=(const NiDX9AdapterInfo&) = delete;

    // FindMode
    //   The mode of exactly that format and size, or null. When found and uiRefreshRate is not
    //   0, uiRefreshRate becomes the mode's closest listed rate.
    const NiDX9ModeInfo* FindMode(D3DFORMAT eFormat, std::uint32_t uiWidth, std::uint32_t uiHeight,
                                  std::uint32_t& uiRefreshRate) const;

    std::uint32_t m_uiAdapter;
    D3DADAPTER_IDENTIFIER9 m_kAdapterIdentifier;
    // Owned, in discovery order.
    NiPtrArray<NiDX9ModeInfo*> m_kModes;
    // Owned; null only when allocation failed.
    NiDX9DeviceInfo* m_pkHALDeviceInfo;
    NiDX9DeviceInfo* m_pkREFDeviceInfo;

private:
    // FindModeInfo
    //   The mode info of that format and size, or null.
    NiDX9ModeInfo* FindModeInfo(D3DFORMAT eFormat, std::uint32_t uiWidth,
                                std::uint32_t uiHeight) const;
};
