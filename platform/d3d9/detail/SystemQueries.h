#pragma once

// The answers of a system description (SystemDescription.h) to the questions IDirect3D9 and
// the device ask: the device of a type, the display formats and modes, and the Check* queries.

#include "platform/d3d9/SystemDescription.h"

namespace d3d9 {

// FindDevice
//   The adapter's description of a device type; null for a type that is none of HAL, REF, SW
//   or that the adapter lacks.
const DeviceDescription* FindDevice(const AdapterDescription& adapter, D3DDEVTYPE type);

// IsDisplayFormat
//   True when some display mode of the adapter, or its desktop, has the format.
bool IsDisplayFormat(const AdapterDescription& adapter, D3DFORMAT format);

// CountModes, FindMode
//   The adapter's modes of exactly that format; the mode number index of them (false past the
//   last).
UINT CountModes(const AdapterDescription& adapter, D3DFORMAT format);
bool FindMode(const AdapterDescription& adapter, D3DFORMAT format, UINT index,
              D3DDISPLAYMODE& mode);

// CheckType
//   D3D_OK when the device shows the back buffer on the display format in that window mode
//   (an unknown windowed back-buffer format stands for the display format), else
//   D3DERR_NOTAVAILABLE.
HRESULT CheckType(const AdapterDescription& adapter, const DeviceDescription& device,
                  D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, bool windowed);

// CheckFormat
//   D3D_OK when the adapter format is a display format and the format is listed for the
//   resource type with every usage bit asked, else D3DERR_NOTAVAILABLE.
HRESULT CheckFormat(const AdapterDescription& adapter, const DeviceDescription& device,
                    D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);

// CheckMultiSample
//   D3D_OK with the quality levels when listed (type none always, with one level), else
//   D3DERR_NOTAVAILABLE with 0 levels.
HRESULT CheckMultiSample(const DeviceDescription& device, D3DFORMAT format, bool windowed,
                         D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels);

// CheckDepthMatch
//   D3D_OK when the render target is a render-target surface format, the depth format a
//   depth surface format and the pair no listed mismatch, else D3DERR_NOTAVAILABLE.
HRESULT CheckDepthMatch(const AdapterDescription& adapter, const DeviceDescription& device,
                        D3DFORMAT adapterFormat, D3DFORMAT renderTarget, D3DFORMAT depth);

} // namespace d3d9
