#pragma once

// The 4 x 4 blocks of the compressed formats DXT1 to DXT5: two 5-6-5 colours with 2-bit
// indices between them (DXT1 may mark pixels transparent), preceded in DXT2/3 by sixteen
// 4-bit alphas and in DXT4/5 by two alphas with 3-bit indices. DXT2 and DXT4 hold colours
// multiplied by their alpha; decoding divides it out and encoding multiplies it in.

#include <cstdint>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx9/detail/D3DX9ColorImage.h"

namespace d3dx9 {

// DecodeBlock
//   The sixteen pixels of a block, row by row.
void DecodeBlock(D3DFORMAT format, const std::uint8_t* block, Color pixels[16]);

// EncodeBlock
//   A block for sixteen pixels, row by row: the end colours along the pixels' main axis and
//   each pixel's nearest step. In DXT1 pixels with alpha below one half become transparent.
void EncodeBlock(D3DFORMAT format, const Color pixels[16], std::uint8_t* block);

} // namespace d3dx9
