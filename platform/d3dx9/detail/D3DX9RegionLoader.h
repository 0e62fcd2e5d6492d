#pragma once

// The pixel work every D3DX loader shares: a part of one region of pixels into another region,
// converted between their formats, keyed and scaled with a filter, or copied byte for byte
// when nothing would change.

#include "platform/d3dx9/detail/D3DX9PixelCodec.h"

namespace d3dx9 {

// The part of a region a load takes: Width x Height x Depth pixels from (X, Y, Z).
struct RegionPart {
    UINT X;
    UINT Y;
    UINT Z;
    UINT Width;
    UINT Height;
    UINT Depth;
};

// WholeRegion
//   The part that is the whole region.
RegionPart WholeRegion(const PixelRegion& region);

// ResolveFilter
//   The filter D3DX_DEFAULT stands for (fallback: TRIANGLE | DITHER for images, BOX for mip
//   levels); any other filter as it is.
DWORD ResolveFilter(DWORD filter, DWORD fallback);

// LoadRegion
//   Fills destPart of dest from sourcePart of source: colour-keyed (key 0: none), through the
//   sRGB curves the filter asks for, and scaled to destPart's size with the filter (resolved,
//   not D3DX_DEFAULT). The bytes are copied as they are when the formats match, the parts are
//   the whole regions of one size and nothing else changes them. E_NOTIMPL when a conversion
//   needs a format CanConvertFormat refuses, E_OUTOFMEMORY when working memory cannot be had.
HRESULT LoadRegion(const PixelRegion& dest, const RegionPart& destPart, const PixelRegion& source,
                   const RegionPart& sourcePart, DWORD filter, D3DCOLOR colorKey);

} // namespace d3dx9
