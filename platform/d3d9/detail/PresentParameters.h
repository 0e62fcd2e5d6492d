#pragma once

// Checking and resolving presentation parameters, as CreateDevice, Reset and
// CreateAdditionalSwapChain do it.

#include "platform/d3d9/SystemDescription.h"

namespace d3d9 {

// ResolvePresentParameters
//   Checks the parameters against the adapter and device and fills in what Direct3D fills in:
//   the device window from the focus window when it has none, a windowed width or height of
//   0 from the window's client size (1024 x 768 for a window nobody reported), an unknown
//   windowed format from the desktop, a back-buffer count of 0 as 1. D3D_OK with the result in
//   resolved; INVALIDCALL otherwise. A count above 3 (above 1 with D3DSWAPEFFECT_COPY) fails,
//   and the count Direct3D would allow is left in countAllowed for the caller to write back.
HRESULT ResolvePresentParameters(const AdapterDescription& adapter, const DeviceDescription& device,
                                 HWND focusWindow, const D3DPRESENT_PARAMETERS& asked,
                                 D3DPRESENT_PARAMETERS& resolved, UINT& countAllowed);

// DisplayFormatOf
//   The display format a full-screen back buffer of the format shows in: the format with its
//   alpha bits unused (A8R8G8B8 shows as X8R8G8B8, A1R5G5B5 as X1R5G5B5), others themselves.
D3DFORMAT DisplayFormatOf(D3DFORMAT backBufferFormat);

// DisplayModeOf
//   The display mode resolved parameters show in: the desktop's when windowed, else the back
//   buffer's size and display format at the refresh rate asked (or the first listed one).
D3DDISPLAYMODE DisplayModeOf(const AdapterDescription& adapter,
                             const D3DPRESENT_PARAMETERS& resolved);

} // namespace d3d9
