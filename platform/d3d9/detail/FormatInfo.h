#pragma once

// What the layer knows of each surface format: how its pixels lie in memory (in blocks: one
// pixel, a 2 x 1 pair of the packed YUV formats, a 4 x 4 block of the DXT formats), whether it
// holds depth and stencil, and its name. Sizes are computed as Direct3D 9 computes them.

#include "platform/d3d9/D3D9Formats.h"

namespace d3d9 {

struct FormatLayout {
    UINT BlockWidth;  // pixels across one block
    UINT BlockHeight; // pixels down one block
    UINT BlockBytes;  // bytes of one block
};

// GetFormatLayout
//   The format's block layout; false for formats that have no memory layout of their own
//   (unknown values, D3DFMT_MULTI2_ARGB8, D3DFMT_VERTEXDATA).
bool GetFormatLayout(D3DFORMAT format, FormatLayout& layout);

// IsBlockCompressed
//   True for DXT1 to DXT5.
bool IsBlockCompressed(D3DFORMAT format);

// IsDepthFormat, FormatDepthBits, FormatStencilBits
//   Whether the format is a depth/stencil format, and its depth and stencil bits (0 for
//   formats that have none; the float depth formats count their 24 or 32 bits).
bool IsDepthFormat(D3DFORMAT format);
UINT FormatDepthBits(D3DFORMAT format);
UINT FormatStencilBits(D3DFORMAT format);

// IsLockableDepthFormat
//   True for the depth formats a lock may read: D16_LOCKABLE and D32F_LOCKABLE.
bool IsLockableDepthFormat(D3DFORMAT format);

// RowBytes, RowCount
//   The bytes of one row of blocks across width pixels, and the rows of blocks down height
//   pixels; both round partial blocks up, and a layout-less format gives 0.
UINT RowBytes(D3DFORMAT format, UINT width);
UINT RowCount(D3DFORMAT format, UINT height);

// MipLevelCount
//   The levels of a full chain down to 1 x 1 x 1: 1 + log2 of the largest side, rounded down;
//   0 when a side is 0.
UINT MipLevelCount(UINT width, UINT height, UINT depth = 1);

// MipExtent
//   A side's length at a level: max(1, size >> level).
UINT MipExtent(UINT size, UINT level);

// FormatName
//   "D3DFMT_" and the format's name, or "UNKNOWN" for a value that is none.
const char* FormatName(D3DFORMAT format);

} // namespace d3d9
