#pragma once

// D3DXLoadSurfaceFromSurface: a rectangle of one surface into a rectangle of another,
// converted between their formats, colour-keyed and scaled with a filter.

#include "platform/d3d9/Surface9.h"
#include "platform/d3dx9/D3DX9TextureValues.h"

// D3DXLoadSurfaceFromSurface
//   Loads pSrcRect of the source (null: all of it) into pDestRect of the destination (null:
//   all of it); the two may be one surface. Filter is D3DX_DEFAULT (TRIANGLE | DITHER) or a
//   D3DX_FILTER_* kind with its edge and sRGB bits; with D3DX_FILTER_NONE nothing is scaled
//   and what lies outside the source is transparent black. Source pixels equal to ColorKey
//   (as 0xAARRGGBB; 0: no key) become transparent black. A render-target source that cannot
//   be locked is read back through system memory, and a default-pool destination that cannot
//   be locked is written through system memory (a compressed one then only in whole blocks).
//   The palettes are not used: no palettised format is converted. D3D_OK; D3DERR_INVALIDCALL
//   for a null surface, a bad filter, or a rectangle that is empty or leaves its surface;
//   E_NOTIMPL for a pair of formats that cannot be converted; a failed device call's result.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface,
                                   const PALETTEENTRY* pDestPalette, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                   const RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey);
