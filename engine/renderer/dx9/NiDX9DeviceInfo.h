#pragma once

// One device type (hardware or reference) on one adapter: its capabilities and the display
// formats it can run in. Built by the adapter enumeration (NiDX9AdapterInfo); renderer creation
// chooses its frame-buffer and depth/stencil formats with it, and the device-selection dialog
// and the game read it directly.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "platform/d3d9/Direct3D9.h"

class NiDX9DeviceInfo {
public:
    // NiDX9DeviceInfo
    //   Asks Direct3D about the device type on that adapter: its caps, then every display
    //   format of kDisplayFormats (zero entries skipped) in which it runs windowed on
    //   eDesktopFormat or full screen. A failed caps query leaves the caps' device type 0 and no
    //   display formats.
    NiDX9DeviceInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter, D3DDEVTYPE eDeviceType,
                    D3DFORMAT eDesktopFormat, const NiPointerList<D3DFORMAT>& kDisplayFormats);

    // ~NiDX9DeviceInfo
    //   Frees the display-format infos.
    ~NiDX9DeviceInfo();

    NiDX9DeviceInfo(const NiDX9DeviceInfo&) = delete;
    NiDX9DeviceInfo& operator=(const NiDX9DeviceInfo&) = delete;

    // GetDisplayFormatInfo
    //   The info of display format eFormat; null when the device does not run in it.
    const NiDX9DisplayFormatInfo* GetDisplayFormatInfo(D3DFORMAT eFormat) const;

    // GetFrameBufferFormat
    //   The frame-buffer index of the first display format (list order) that runs windowed
    //   (or, full screen, full screen) with uiBPP bits per pixel. Windowed, without one of
    //   that depth, the first that runs windowed at all; 0 when none does.
    std::uint32_t GetFrameBufferFormat(bool bWindowed, std::uint32_t uiBPP) const;

    // FindRenderFormat
    //   The name the device dialog asks by: GetFrameBufferFormat.
    std::uint32_t FindRenderFormat(bool bWindowed, std::uint32_t uiBPP) const {
        return GetFrameBufferFormat(bWindowed, uiBPP);
    }

    // FindDepthStencilFormat
    //   The depth/stencil format for that display format and render target in the window mode
    //   asked for: no stencil looks for (depth, 0), 1 stencil bit for (15, 1) up to 16 depth
    //   bits and (24, 1) above, 2 or more for (24, 8), each by the closest match. 0 when the
    //   display format is not listed or nothing fits.
    D3DFORMAT FindDepthStencilFormat(bool bWindowed, D3DFORMAT eDisplayFormat,
                                     D3DFORMAT eRenderTarget, std::uint32_t uiDepthBits,
                                     std::uint32_t uiStencilBits) const;

    D3DDEVTYPE m_eDeviceType;
    // Its device type is 0 when the caps query failed: the device cannot be used.
    D3DCAPS9 m_kD3DCaps9;
    // Owned, in discovery order, one per format.
    NiPointerList<NiDX9DisplayFormatInfo*> m_kDisplayFormats;
    // A windowed device can be made on the adapter's desktop format.
    bool m_bWindowedOnDesktop;
};
