#pragma once

// The readers of image files behind D3DX's file functions. D3DX itself reads no file format:
// the program installs its readers at start-up, and each file is offered to them in the order
// they were installed until one takes it. With none installed, or none that takes the file,
// the file functions answer D3DXERR_INVALIDDATA. What a reader hands back is checked
// (detail/D3DX9ImageFiles.h) before anything relies on it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx9/D3DX9TextureValues.h"
#include "platform/system/ComBase.h"

namespace d3dx9 {

enum class DecodeResult {
    Decoded,       // the reader took the file and filled the answer
    NotThisFormat, // the file is none of the reader's: the next reader is asked
    Damaged,       // the file is the reader's but cannot be read: no other reader is asked
};

// A whole image file: its description and the pixels of every level of every face (six for
// a cube, in the order of D3DCUBEMAP_FACES; one otherwise), face by face, level by level.
// A level holds its rows of pixels (rows of 4 x 4 blocks in a compressed format) packed
// without padding, and for a volume its slices one after another: RowBytes x RowCount x
// depth bytes for the level's size, which is max(1, size >> level) on each side.
struct DecodedImage {
    D3DXIMAGE_INFO Info{};
    std::vector<std::vector<std::uint8_t>> Levels; // index face * Info.MipLevels + level
};

class ImageDecoder {
public:
    // ReadInfo
    //   The description of the file in data (size bytes); a reader needs only its header.
    virtual DecodeResult ReadInfo(const std::uint8_t* data, std::size_t size,
                                  D3DXIMAGE_INFO& info) = 0;

    // Decode
    //   The description and the pixels of the file in data.
    virtual DecodeResult Decode(const std::uint8_t* data, std::size_t size,
                                DecodedImage& image) = 0;

protected:
    ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = default;
    ImageDecoder& operator=(const ImageDecoder&) = default;
    ~ImageDecoder() = default;
};

// InstallImageDecoder
//   Offers files to the reader from now on, after those installed before it (installing one
//   twice changes nothing). The reader stays the caller's and must outlive its installation.
void InstallImageDecoder(ImageDecoder* decoder);

// UninstallImageDecoder
//   Stops offering files to the reader; false when it was not installed.
bool UninstallImageDecoder(ImageDecoder* decoder);

// InstalledImageDecoderCount
//   The readers installed now.
std::size_t InstalledImageDecoderCount();

} // namespace d3dx9
