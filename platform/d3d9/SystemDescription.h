#pragma once

// The machine the layer pretends to be: its adapters, their display modes and desktop mode,
// and for each device type (HAL, REF, SW) the caps and the answers of the Check* queries.
// DefaultSystemDescription() describes one adapter with a HAL device of a typical
// shader-model-3 card; a test changes any part of a copy and installs it (LayerSettings.h).
// The answers are looked up in detail/SystemQueries.h.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9Results.h"
#include "platform/d3d9/D3D9Structures.h"

namespace d3d9 {

// A back-buffer format the device can show on a display format, windowed and/or full screen.
struct BackBufferSupport {
    D3DFORMAT DisplayFormat;
    D3DFORMAT BackBufferFormat;
    bool Windowed;
    bool Fullscreen;
};

// A format the device accepts for a resource type, and the usages it accepts with it (the
// D3DUSAGE_ and D3DUSAGE_QUERY_ bits); usage 0 is always accepted.
struct FormatSupport {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usages;
};

// A multisample type the device supports for a surface format, with its quality levels.
struct MultiSampleSupport {
    D3DFORMAT Format;
    D3DMULTISAMPLE_TYPE Type;
    DWORD QualityLevels;
    bool Windowed;
    bool Fullscreen;
};

struct DeviceDescription {
    bool Present = false; // false: the adapter has no device of this type
    D3DCAPS9 Caps{};
    std::vector<BackBufferSupport> BackBuffers;
    std::vector<FormatSupport> Formats;
    std::vector<MultiSampleSupport> MultiSamples;
    // Pairs (render-target format, depth format) that CheckDepthStencilMatch refuses although
    // both are supported in their roles.
    std::vector<std::pair<D3DFORMAT, D3DFORMAT>> DepthStencilMismatches;
};

struct AdapterDescription {
    D3DADAPTER_IDENTIFIER9 Identifier{};
    std::vector<D3DDISPLAYMODE> Modes; // in the order EnumAdapterModes gives them
    D3DDISPLAYMODE DesktopMode{};
    std::uint64_t VideoMemoryBytes = 0; // what default-pool and managed resources may take
    DeviceDescription Hal;
    DeviceDescription Ref;
    DeviceDescription Sw;
};

struct SystemDescription {
    std::vector<AdapterDescription> Adapters;
};

// DefaultSystemDescription
//   One adapter, desktop 1920 x 1080 X8R8G8B8 at 60 Hz, modes from 640 x 480 to 1920 x 1080 in
//   X8R8G8B8 and R5G6B5, 256 MB, and a HAL device with shader model 3 caps; no REF or SW device.
SystemDescription DefaultSystemDescription();

// DesktopFormatOfDepth
//   The Direct3D format a desktop of that many bits per pixel shows: X8R8G8B8 for 32 and for
//   24 (an X display of depth 24 keeps its pixels in 32 bits, as Windows reports such a mode),
//   R5G6B5 for 16, X1R5G5B5 for 15; D3DFMT_UNKNOWN for any other depth.
D3DFORMAT DesktopFormatOfDepth(UINT bitsPerPixel);

// DefaultHalDevice
//   The default adapter's HAL device, for building other descriptions.
DeviceDescription DefaultHalDevice(UINT adapterOrdinal);

// ReferenceDevice
//   A reference rasteriser as the SDK installs it: the HAL device's answers with the REF
//   device type and no hardware bits, for descriptions that want one.
DeviceDescription ReferenceDevice(UINT adapterOrdinal);

} // namespace d3d9
