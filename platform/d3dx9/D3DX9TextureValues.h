#pragma once

// The values D3DX's image and texture functions take and answer: the "default" and "from the
// file" stand-ins for sizes, levels and formats, the filter bits, the image file formats and
// the description of an image file.

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/D3D9ResourceValues.h"

// Sizes and level counts: D3DX_DEFAULT (or 0) takes the file's size rounded up to a power of
// two and a full chain of levels; D3DX_DEFAULT_NONPOW2 the file's size, rounded only for a
// device that needs powers of two; D3DX_FROM_FILE the file's size and levels as they are.
constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;

// Formats: D3DFMT_UNKNOWN takes the file's format, or the nearest the device has;
// D3DFMT_FROM_FILE the file's format exactly.
constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFDu);

// Filters: one of the five kinds in the low byte, with edge and colour-space bits above.
// D3DX_DEFAULT stands for TRIANGLE | DITHER as an image filter and for BOX as a mip filter.
constexpr DWORD D3DX_FILTER_NONE = 1;     // no scaling: outside the source is transparent black
constexpr DWORD D3DX_FILTER_POINT = 2;    // the nearest source pixel
constexpr DWORD D3DX_FILTER_LINEAR = 3;   // the four (eight in a volume) nearest, weighted
constexpr DWORD D3DX_FILTER_TRIANGLE = 4; // every source pixel under a tent as wide as the step
constexpr DWORD D3DX_FILTER_BOX = 5;      // the source area a pixel covers, averaged
constexpr DWORD D3DX_FILTER_MIRROR_U = 1u << 16; // past an edge mirror instead of wrapping
constexpr DWORD D3DX_FILTER_MIRROR_V = 2u << 16;
constexpr DWORD D3DX_FILTER_MIRROR_W = 4u << 16;
constexpr DWORD D3DX_FILTER_MIRROR = 7u << 16;
constexpr DWORD D3DX_FILTER_DITHER = 1u << 19;
constexpr DWORD D3DX_FILTER_DITHER_DIFFUSION = 2u << 19;
constexpr DWORD D3DX_FILTER_SRGB_IN = 1u << 21;  // the source holds sRGB values
constexpr DWORD D3DX_FILTER_SRGB_OUT = 2u << 21; // the result is to hold sRGB values
constexpr DWORD D3DX_FILTER_SRGB = 3u << 21;

// The top levels of a DDS file to leave out, in the mip filter's bits 26 to 30.
constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS_MASK = 0x1F;
constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS_SHIFT = 26;

// D3DX_SKIP_DDS_MIP_LEVELS
//   The mip filter with the number of DDS levels to leave out.
constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS(DWORD levels, DWORD filter) {
    return (levels & D3DX_SKIP_DDS_MIP_LEVELS_MASK) << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT | filter;
}

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
    D3DXIFF_HDR = 7,
    D3DXIFF_PFM = 8,
    D3DXIFF_FORCE_DWORD = 0x7FFFFFFF,
};

// What an image file holds: the size of its first level (depth 1 unless a volume), its
// levels, the format of its pixels, whether it is a plain, cube or volume texture, and the
// kind of file.
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// PALETTEENTRY, the loaders' palette colour, is the system's (platform/system/Win32Types.h).
