#pragma once

// The pixel-format side of the renderer's texture data: the mapping between the engine's
// pixel-format records and Direct3D 9 formats in both directions, the palette test, and the
// choice of a render-target or dynamic texture's format from the renderer's format tables.
// None of them keeps state or needs a renderer.

#include <cstdint>
#include <memory>

#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiTexture.h"
#include "platform/d3d9/D3D9Formats.h"

// The number of texture-format kinds, the size of each of the renderer's four format tables.
// The kind is the index: 0 X1R5G5B5, 1 R5G6B5, 2 X8R8G8B8, 3 A1R5G5B5, 4 A4R4G4B4,
// 5 A8R8G8B8, 6 and 7 the palettised kinds (never supported), 8 DXT1, 9 DXT3, 10 DXT5,
// 11 V8U8, 12 L6V5U5, 13 X8L8V8U8, 14 L8, 15 A8, 16 R16F, 17 G16R16F, 18 A16B16G16R16F,
// 19 R32F, 20 G32R32F, 21 A32B32G32R32F.
inline constexpr std::uint32_t NI_DX9_TEXTURE_FORMAT_KINDS = 22;

// DetermineD3DFormat
//   The Direct3D format of a pixel format: its renderer hint when it has one, else the format
//   its code, bits per pixel and channel masks describe; 0 (D3DFMT_UNKNOWN) when none does.
D3DFORMAT DetermineD3DFormat(const NiPixelFormat& kFormat);

// CreatePixelFormatFromD3DFormat
//   Fills kFormat with the engine's record of the Direct3D format's layout, the format as its
//   renderer hint and format index 0. A format without a record gets the unknown record
//   (format code 11, no bits, no channels), still with the format as its hint.
void CreatePixelFormatFromD3DFormat(D3DFORMAT eD3DFormat, NiPixelFormat& kFormat);

// NewPixelFormatFromD3DFormat
//   A new record filled as CreatePixelFormatFromD3DFormat fills one; null only when it cannot
//   be allocated.
std::unique_ptr<NiPixelFormat> NewPixelFormatFromD3DFormat(D3DFORMAT eD3DFormat);

// IsPalettized
//   Whether the format holds palette indices: format codes 2 and 3.
bool IsPalettized(const NiPixelFormat& kFormat);

// ChooseTargetFormat
//   The format of a texture that is rendered into or written by the program: the first entry
//   that is not null among the kinds its preferences list, from a table of
//   NI_DX9_TEXTURE_FORMAT_KINDS entries. The default layout counts as 32-bit colour and the
//   default alpha as none. Null when no listed entry is there, for a layout above 13 and for
//   a null table.
const NiPixelFormat* ChooseTargetFormat(const NiTexture::FormatPrefs& kPrefs,
                                        const NiPixelFormat* const* apkTable);
