#pragma once

// What one device type on one adapter can do with one display format: whether it runs windowed
// and full screen in it, which render-target formats it allows, and for each render target
// which depth/stencil formats go with it and with which multisample types. Built once by the
// adapter enumeration (NiDX9DeviceInfo) from Direct3D's Check* queries.

#include <cstdint>

#include "engine/core/object/NiHashMap.h"
#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "platform/d3d9/Direct3D9.h"

// For one display format and one render-target format: per window mode (windowed first, full
// screen second) one entry per depth/stencil format, in the order of NiDX9DepthStencilIndex.
struct NiDX9DepthStencilTable {
    enum : std::uint32_t {
        WINDOWED = 0,
        FULLSCREEN = 1,
    };

    struct Entry {
        std::uint8_t m_ucUsable;
        // Quality levels of the non-maskable multisample type (low byte of Direct3D's count).
        std::uint8_t m_ucNonmaskableQuality;
        // Bit t - 1: multisample type t (1 non-maskable, 2 to 16 samples) is supported.
        std::uint16_t m_usMultiSampleMask;
    };

    Entry m_aakEntries[2][NI_DX9_DEPTH_STENCIL_FORMATS];
};

class NiDX9DisplayFormatInfo {
public:
    // The frame-buffer format indices: 1 to 17 name the render-target formats the enumeration
    // tries (R8G8B8 ... A32B32G32R32F, the index the renderer's creation takes); 0 is none.
    static constexpr std::uint32_t NUM_FRAME_BUFFER_FORMATS = 18;

    // NiDX9DisplayFormatInfo
    //   Asks Direct3D about format eFormat on that adapter and device type and fills the
    //   render-target map; bFullscreen and bWindowed say in which window modes the format runs.
    NiDX9DisplayFormatInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter, D3DDEVTYPE eDeviceType,
                           D3DFORMAT eFormat, bool bFullscreen, bool bWindowed);

    // ~NiDX9DisplayFormatInfo
    //   Frees the depth/stencil tables.
    ~NiDX9DisplayFormatInfo();

    NiDX9DisplayFormatInfo(const NiDX9DisplayFormatInfo&) = delete;
    NiDX9DisplayFormatInfo& operator=(const NiDX9DisplayFormatInfo&) = delete;

    // GetDepthStencilTable
    //   The table of a render-target format; null when no depth/stencil format goes with it.
    const NiDX9DepthStencilTable* GetDepthStencilTable(D3DFORMAT eRenderTarget) const;

    // FindClosestDepthStencil
    //   The usable depth/stencil format (in the window mode asked for) whose depth and stencil
    //   bits are both at least as near the wanted ones as those of every earlier usable one, so
    //   the later of equal formats wins (D16 over D16_LOCKABLE); 0 when the render target has
    //   no table or nothing is usable.
    D3DFORMAT FindClosestDepthStencil(bool bWindowed, D3DFORMAT eRenderTarget,
                                      std::uint32_t uiDepthBits, std::uint32_t uiStencilBits) const;

    // FindClosestDepthStencilForSelf
    //   The same with this display format as the render target.
    D3DFORMAT FindClosestDepthStencilForSelf(bool bWindowed, std::uint32_t uiDepthBits,
                                             std::uint32_t uiStencilBits) const;

    // FindDepthStencilFormat
    //   The depth/stencil format chosen for this display format as its own render target
    //   (FindClosestDepthStencilForSelf); 0 when nothing fits.
    D3DFORMAT FindDepthStencilFormat(bool bWindowed, std::uint32_t uiDepthBits,
                                     std::uint32_t uiStencilBits) const {
        return FindClosestDepthStencilForSelf(bWindowed, uiDepthBits, uiStencilBits);
    }

    // GetNonmaskableQualityLevels
    //   The name the device dialog asks by: GetNonmaskableQuality.
    std::uint32_t GetNonmaskableQualityLevels(bool bWindowed, D3DFORMAT eRenderTarget,
                                              D3DFORMAT eDepthStencil) const {
        return GetNonmaskableQuality(bWindowed, eRenderTarget, eDepthStencil);
    }

    // IsMultisampleSupported
    //   The name the device dialog asks by: IsMultiSampleSupported.
    bool IsMultisampleSupported(bool bWindowed, std::uint32_t uiType, D3DFORMAT eRenderTarget,
                                D3DFORMAT eDepthStencil) const {
        return IsMultiSampleSupported(bWindowed, uiType, eRenderTarget, eDepthStencil);
    }

    // GetNonmaskableQuality
    //   The non-maskable quality count of that render target and depth format; 0 when the
    //   render target has no table or the depth format is outside the depth/stencil order.
    std::uint32_t GetNonmaskableQuality(bool bWindowed, D3DFORMAT eRenderTarget,
                                        D3DFORMAT eDepthStencil) const;

    // IsMultiSampleSupported
    //   False when the render target has no table or the depth format is outside the order;
    //   true for type 0; otherwise whether type uiType (1 to 16) is supported; false above 16.
    bool IsMultiSampleSupported(bool bWindowed, std::uint32_t uiType, D3DFORMAT eRenderTarget,
                                D3DFORMAT eDepthStencil) const;

    // FrameBufferFormatOfIndex
    //   The render-target format of frame-buffer index uiIndex; 0 for 0 and past 17.
    static D3DFORMAT FrameBufferFormatOfIndex(std::uint32_t uiIndex);

    // FrameBufferIndexOfFormat
    //   The frame-buffer index of a format; 0 for a format not among them.
    static std::uint32_t FrameBufferIndexOfFormat(D3DFORMAT eFormat);

    D3DFORMAT m_eFormat;
    bool m_bWindowed;
    bool m_bFullscreen;
    // Render-target format -> owned table; present only when a depth/stencil format matched.
    NiHashMap<D3DFORMAT, NiDX9DepthStencilTable*> m_kRenderTargets;
};

// NiDX9FrameBufferFormatToD3D
//   The D3D format of an engine frame-buffer format code (1 to 17); D3DFMT_UNKNOWN for 0 and
//   any other code.
inline D3DFORMAT NiDX9FrameBufferFormatToD3D(std::uint32_t uiCode) {
    return NiDX9DisplayFormatInfo::FrameBufferFormatOfIndex(uiCode);
}

// NiDX9FrameBufferFormatFromD3D
//   The engine frame-buffer format code of a D3D format; 0 for a format not in the table.
inline std::uint32_t NiDX9FrameBufferFormatFromD3D(D3DFORMAT eFormat) {
    return NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(eFormat);
}
