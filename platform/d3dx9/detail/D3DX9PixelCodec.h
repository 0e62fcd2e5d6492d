#pragma once

// Reading pixels of a surface format into colours and writing them back: the colour formats
// through the Direct3D layer's pixel conversion, the compressed formats block by block, and
// the luminance, 16-bit, signed (bump) and floating-point formats from a table of their
// channels. Palettised, packed YUV and depth formats are copied only as they are.

#include <cstdint>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx9/detail/D3DX9ColorImage.h"

namespace d3dx9 {

// Pixels in memory: Width x Height x Depth pixels of the format from Bits (the first block),
// rows of blocks RowPitch bytes apart and slices SlicePitch bytes apart.
struct PixelRegion {
    D3DFORMAT Format;
    UINT Width;
    UINT Height;
    UINT Depth;
    std::uint8_t* Bits;
    UINT RowPitch;
    UINT SlicePitch;
};

// CanConvertFormat
//   True for the formats ReadRegion and WriteRegion handle.
bool CanConvertFormat(D3DFORMAT format);

// ReadRegion
//   The region's pixels as colours in image (allocated at the region's size); E_NOTIMPL for a
//   format CanConvertFormat refuses, E_OUTOFMEMORY when the image cannot be had.
HRESULT ReadRegion(const PixelRegion& region, ColorImage& image);

// WriteRegion
//   The image (of the region's size) stored into the region; E_NOTIMPL for a format
//   CanConvertFormat refuses. A compressed block that the region only partly covers (at its
//   right and bottom edges) repeats the last pixel of the image into the rest.
HRESULT WriteRegion(const ColorImage& image, const PixelRegion& region);

// CopyRegion
//   The bytes of one region into another of the same format and size, row by row.
void CopyRegion(const PixelRegion& source, const PixelRegion& dest);

} // namespace d3dx9
