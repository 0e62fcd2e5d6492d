#pragma once

// Image files read through the installed readers (D3DX9ImageDecoder.h), and the checks of
// what a reader hands back before anything relies on it.

#include <cstddef>
#include <cstdint>

#include "platform/d3dx9/D3DX9ImageDecoder.h"

namespace d3dx9 {

// Image limits: the largest side and the most pixels of one level a file may describe.
constexpr UINT kLargestImageSide = 16384;
constexpr std::uint64_t kMostImagePixels = std::uint64_t{1} << 26;

// ReadImageInfo
//   The description of the file from the first reader that takes it. D3D_OK; D3DERR_INVALIDCALL
//   for null or empty data; D3DXERR_INVALIDDATA when no reader takes the file, the reader
//   finds it damaged or its description is not one of a texture (CheckImageInfo).
HRESULT ReadImageInfo(const void* data, std::size_t size, D3DXIMAGE_INFO& info);

// DecodeImage
//   The decoded file from the first reader that takes it, checked by CheckDecodedImage;
//   results as for ReadImageInfo.
HRESULT DecodeImage(const void* data, std::size_t size, DecodedImage& image);

// CheckImageInfo
//   True for a description of a plain, cube or volume texture of a known file kind, with
//   sides from 1 to kLargestImageSide and at most kMostImagePixels in its first level (depth
//   1 unless a volume, equal width and height for a cube), a format with a memory layout,
//   and from 1 to a full chain of levels.
bool CheckImageInfo(const D3DXIMAGE_INFO& info);

// CheckDecodedImage
//   True when the description passes CheckImageInfo and there are as many levels as it says,
//   each of exactly its size.
bool CheckDecodedImage(const DecodedImage& image);

// FaceCount
//   6 for a cube texture's description, else 1.
UINT FaceCount(const D3DXIMAGE_INFO& info);

// LevelBytes
//   The bytes of a level of that size in the format, packed as a decoded level holds them.
std::uint64_t LevelBytes(D3DFORMAT format, UINT width, UINT height, UINT depth);

} // namespace d3dx9
