#pragma once

// Reading and writing single pixels as a packed A8R8G8B8 colour, for the copies and fills the
// device does itself (Clear, ColorFill, StretchRect between formats, the front buffer), and
// writing depth and stencil values.

#include <cstdint>

#include "platform/d3d9/D3D9Formats.h"

namespace d3d9 {

// CanConvertColor
//   True for the colour formats ReadColor and WriteColor handle: the 8-bit-per-channel RGB
//   formats, the 16-bit and 8-bit packed ones, A8, L8, A8L8 and the 10-bit ones.
bool CanConvertColor(D3DFORMAT format);

// ReadColor
//   The pixel at pixel as 0xAARRGGBB, narrow channels widened by repeating their bits, a
//   missing alpha 0xFF; 0 for a format CanConvertColor refuses.
DWORD ReadColor(D3DFORMAT format, const std::uint8_t* pixel);

// WriteColor
//   Stores the colour in the format, channels cut to their width (luminance from the BT.601
//   weights); does nothing for a format CanConvertColor refuses.
void WriteColor(D3DFORMAT format, std::uint8_t* pixel, DWORD color);

// WriteDepthStencil
//   Stores depth z (clamped to 0 to 1) and the low bits of stencil into a depth pixel, each
//   only when asked; does nothing for a format that is not a depth format.
void WriteDepthStencil(D3DFORMAT format, std::uint8_t* pixel, float z, DWORD stencil,
                       bool writeDepth, bool writeStencil);

} // namespace d3d9
