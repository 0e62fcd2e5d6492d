#pragma once

// What the renderer needs to know of a Direct3D 9 surface format: its printable name, its bits
// per pixel, its depth and stencil bits and its place in the renderer's fixed order of
// depth/stencil formats. The enumeration describes display modes and chooses depth/stencil
// formats with them; the buffer set-up prints the names. None of them keeps state.

#include <cstdint>

#include "platform/d3d9/D3D9Formats.h"

// NiDX9FormatName
//   "D3DFMT_" and the format's Direct3D 9 identifier; "UNKNOWN" for 0 and for any value the
//   table does not hold. Never null.
const char* NiDX9FormatName(D3DFORMAT eFormat);

// NiDX9FormatBitsPerPixel
//   The bits per pixel; 0 for the unknown format, vertex data and the four-character-code
//   formats; -1 for a value the table does not know.
std::int32_t NiDX9FormatBitsPerPixel(D3DFORMAT eFormat);

// NiDX9DepthStencilBits
//   The depth and stencil bits of a fixed-point depth format; 0 and 0 for every other format
//   (the floating-point depth formats among them). Both outputs are always written.
void NiDX9DepthStencilBits(D3DFORMAT eFormat, std::uint32_t& uiDepthBits,
                           std::uint32_t& uiStencilBits);

// The number of places in the depth/stencil order; NiDX9DepthStencilIndex answers it for a
// format outside the order.
inline constexpr std::uint32_t NI_DX9_DEPTH_STENCIL_FORMATS = 9;

// NiDX9DepthStencilIndex
//   The format's place 0 to 8 in the depth/stencil order (D16_LOCKABLE, D32, D15S1, D24S8,
//   D24X8, D24X4S4, D32F_LOCKABLE, D24FS8, D16); 9 for any other format.
std::uint32_t NiDX9DepthStencilIndex(D3DFORMAT eFormat);
