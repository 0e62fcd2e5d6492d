/*
 * Answers each question with linear searches over the tables of an adapter or device description,
 * which are read and not changed. Queries that take an adapter or display format test it with
 * IsDisplayFormat before they look at the device's tables. CheckFormat and CheckDepthMatch then
 * share one lookup of format, resource type and usage bits. The tables list what is supported,
 * except the depth mismatches, which list what is refused. No state is kept between calls, so they
 * may come in any order.
 */
#include "platform/d3d9/detail/SystemQueries.h"

namespace d3d9 {

namespace {

// The first entry with this format and type decides; a second entry for the same pair would not be
// consulted.
bool Supports(const DeviceDescription& device, D3DFORMAT format, D3DRESOURCETYPE type,
              DWORD usage) {
    for (const FormatSupport& entry : device.Formats) {
        if (entry.Format == format && entry.Type == type) {
            // Keeps the bits asked for that the entry lacks: asking 0x3 of an entry with 0x1
            // leaves 0x2 and fails, while usage 0 passes for a listed pair.
            return (usage & ~entry.Usages) == 0;
        }
    }
    return false;
}

} // namespace

const DeviceDescription* FindDevice(const AdapterDescription& adapter, D3DDEVTYPE type) {
    const DeviceDescription* device = nullptr;
    switch (type) {
    case D3DDEVTYPE_HAL:
        device = &adapter.Hal;
        break;
    case D3DDEVTYPE_REF:
        device = &adapter.Ref;
        break;
    case D3DDEVTYPE_SW:
        device = &adapter.Sw;
        break;
    default:
        return nullptr;
    }
    // The result points into the adapter description, so it is valid no longer than that is.
    return device->Present ? device : nullptr;
}

bool IsDisplayFormat(const AdapterDescription& adapter, D3DFORMAT format) {
    // The desktop's format counts even when no mode lists it, so CountModes can give 0 for a
    // format accepted here.
    if (adapter.DesktopMode.Format == format) {
        return true;
    }
    for (const D3DDISPLAYMODE& mode : adapter.Modes) {
        if (mode.Format == format) {
            return true;
        }
    }
    return false;
}

UINT CountModes(const AdapterDescription& adapter, D3DFORMAT format) {
    UINT count = 0;
    for (const D3DDISPLAYMODE& mode : adapter.Modes) {
        if (mode.Format == format) {
            ++count;
        }
    }
    return count;
}

// The index counts matching modes alone: among formats A, B, A, index 1 of A is the third entry.
// On false, mode is left as it was.
bool FindMode(const AdapterDescription& adapter, D3DFORMAT format, UINT index,
              D3DDISPLAYMODE& mode) {
    UINT seen = 0;
    for (const D3DDISPLAYMODE& candidate : adapter.Modes) {
        if (candidate.Format == format) {
            if (seen == index) {
                mode = candidate;
                return true;
            }
            ++seen;
        }
    }
    return false;
}

HRESULT CheckType(const AdapterDescription& adapter, const DeviceDescription& device,
                  D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, bool windowed) {
    if (!IsDisplayFormat(adapter, displayFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    // Full screen gets no such substitution: an unknown format is looked up as it stands.
    if (windowed && backBufferFormat == D3DFMT_UNKNOWN) {
        backBufferFormat = displayFormat;
    }
    for (const BackBufferSupport& entry : device.BackBuffers) {
        if (entry.DisplayFormat == displayFormat && entry.BackBufferFormat == backBufferFormat &&
            (windowed ? entry.Windowed : entry.Fullscreen)) {
            return D3D_OK;
        }
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT CheckFormat(const AdapterDescription& adapter, const DeviceDescription& device,
                    D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) {
    if (!IsDisplayFormat(adapter, adapterFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return Supports(device, format, type, usage) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CheckMultiSample(const DeviceDescription& device, D3DFORMAT format, bool windowed,
                         D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels) {
    // Answered before the table is searched, so a format that is not listed passes as well.
    if (type == D3DMULTISAMPLE_NONE) {
        if (qualityLevels != nullptr) {
            *qualityLevels = 1;
        }
        return D3D_OK;
    }
    for (const MultiSampleSupport& entry : device.MultiSamples) {
        if (entry.Format == format && entry.Type == type &&
            (windowed ? entry.Windowed : entry.Fullscreen)) {
            if (qualityLevels != nullptr) {
                *qualityLevels = entry.QualityLevels;
            }
            return D3D_OK;
        }
    }
    if (qualityLevels != nullptr) {
        *qualityLevels = 0;
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT CheckDepthMatch(const AdapterDescription& adapter, const DeviceDescription& device,
                        D3DFORMAT adapterFormat, D3DFORMAT renderTarget, D3DFORMAT depth) {
    if (!IsDisplayFormat(adapter, adapterFormat) ||
        !Supports(device, renderTarget, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET) ||
        !Supports(device, depth, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL)) {
        return D3DERR_NOTAVAILABLE;
    }
    // Reached when both formats are supported by themselves; a pair that is not listed here
    // passes.
    for (const auto& mismatch : device.DepthStencilMismatches) {
        if (mismatch.first == renderTarget && mismatch.second == depth) {
            return D3DERR_NOTAVAILABLE;
        }
    }
    return D3D_OK;
}

} // namespace d3d9
