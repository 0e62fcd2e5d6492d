/*
 * Keeps the program's installed image readers and turns a file's bytes into a description or into
 * full pixel data by asking those readers in turn. ReadImageInfo and DecodeImage both go through
 * AskDecoders, which maps a reader's answer to an HRESULT, and then test what the reader filled in
 * with CheckImageInfo or CheckDecodedImage. A reader's answer therefore counts as a success only
 * if its sizes, format and level data agree with each other.
 */
#include "platform/d3dx9/D3DX9ImageDecoder.h"

#include <algorithm>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/detail/D3DX9ImageFiles.h"

namespace d3dx9 {

namespace {

// The readers in the order they were installed.
std::vector<ImageDecoder*>& Decoders() {
    // Built on the first call, so a reader installed from another file's static initializer finds
    // a constructed list.
    static std::vector<ImageDecoder*> decoders;
    return decoders;
}

// Offers the file to each reader in turn through ask(reader), which answers its DecodeResult.
template <class Ask>
HRESULT AskDecoders(const void* data, std::size_t size, Ask ask) {
    if (data == nullptr || size == 0) {
        return D3DERR_INVALIDCALL;
    }
    // A copy of the list, so that a reader that installs or removes readers cannot upset it.
    const std::vector<ImageDecoder*> decoders = Decoders();
    // The copy holds pointers only: a reader removed during this loop may still be asked, so it
    // must stay alive until the loop ends.
    for (ImageDecoder* decoder : decoders) {
        switch (ask(*decoder)) {
        case DecodeResult::Decoded:
            return D3D_OK;
        case DecodeResult::Damaged:
            return D3DXERR_INVALIDDATA;
        case DecodeResult::NotThisFormat:
            // Leaves the switch, not the loop, so the next reader gets the file.
            break;
        }
    }
    return D3DXERR_INVALIDDATA;
}

} // namespace

void InstallImageDecoder(ImageDecoder* decoder) {
    std::vector<ImageDecoder*>& decoders = Decoders();
    // Null is dropped here because AskDecoders dereferences the entries without a test.
    if (decoder != nullptr &&
        std::find(decoders.begin(), decoders.end(), decoder) == decoders.end()) {
        decoders.push_back(decoder);
    }
}

bool UninstallImageDecoder(ImageDecoder* decoder) {
    std::vector<ImageDecoder*>& decoders = Decoders();
    const auto found = std::find(decoders.begin(), decoders.end(), decoder);
    if (decoder == nullptr || found == decoders.end()) {
        return false;
    }
    decoders.erase(found);
    return true;
}

std::size_t InstalledImageDecoderCount() {
    return Decoders().size();
}

UINT FaceCount(const D3DXIMAGE_INFO& info) {
    return info.ResourceType == D3DRTYPE_CUBETEXTURE ? 6u : 1u;
}

// The first factor is widened so that the whole product is taken in 64 bits. A 16 x 16 DXT1 level
// has 4 rows of 4 blocks of 8 bytes: 32 x 4 x 1 = 128.
std::uint64_t LevelBytes(D3DFORMAT format, UINT width, UINT height, UINT depth) {
    return std::uint64_t{d3d9::RowBytes(format, width)} * d3d9::RowCount(format, height) * depth;
}

bool CheckImageInfo(const D3DXIMAGE_INFO& info) {
    d3d9::FormatLayout layout{};
    const bool known =
        info.ImageFileFormat <= D3DXIFF_PFM &&
        (info.ResourceType == D3DRTYPE_TEXTURE || info.ResourceType == D3DRTYPE_CUBETEXTURE ||
         info.ResourceType == D3DRTYPE_VOLUMETEXTURE);
    if (!known || !d3d9::GetFormatLayout(info.Format, layout) || d3d9::IsDepthFormat(info.Format)) {
        return false;
    }
    // The pixel count is taken in 64 bits because a 32-bit product can wrap: 65536 x 65536 would
    // become 0.
    if (info.Width == 0 || info.Height == 0 || info.Depth == 0 || info.Width > kLargestImageSide ||
        info.Height > kLargestImageSide || info.Depth > kLargestImageSide ||
        std::uint64_t{info.Width} * info.Height * info.Depth > kMostImagePixels) {
        return false;
    }
    if ((info.ResourceType != D3DRTYPE_VOLUMETEXTURE && info.Depth != 1) ||
        (info.ResourceType == D3DRTYPE_CUBETEXTURE && info.Width != info.Height)) {
        return false;
    }
    // The upper limit is the full chain down to 1 x 1, which is 9 levels for 256 x 64.
    return info.MipLevels >= 1 &&
           info.MipLevels <= d3d9::MipLevelCount(info.Width, info.Height, info.Depth);
}

bool CheckDecodedImage(const DecodedImage& image) {
    const D3DXIMAGE_INFO& info = image.Info;
    // CheckImageInfo must come first: it guarantees MipLevels is at least 1, which the remainder
    // below divides by.
    if (!CheckImageInfo(info) ||
        image.Levels.size() != std::size_t{FaceCount(info)} * info.MipLevels) {
        return false;
    }
    for (std::size_t index = 0; index < image.Levels.size(); ++index) {
        // With 3 levels per face, index 7 is level 1 of face 2.
        const auto level = static_cast<UINT>(index % info.MipLevels);
        const std::uint64_t expected =
            LevelBytes(info.Format, d3d9::MipExtent(info.Width, level),
                       d3d9::MipExtent(info.Height, level), d3d9::MipExtent(info.Depth, level));
        if (image.Levels[index].size() != expected) {
            return false;
        }
    }
    return true;
}

HRESULT ReadImageInfo(const void* data, std::size_t size, D3DXIMAGE_INFO& info) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    D3DXIMAGE_INFO read{};
    const HRESULT hr = AskDecoders(data, size, [&](ImageDecoder& decoder) {
        // Cleared for each reader, so fields written by one that then declined do not reach the
        // next.
        read = D3DXIMAGE_INFO{};
        return decoder.ReadInfo(bytes, size, read);
    });
    if (FAILED(hr)) {
        return hr;
    }
    if (!CheckImageInfo(read)) {
        return D3DXERR_INVALIDDATA;
    }
    // Written only here, so the caller's info is unchanged on failure.
    info = read;
    return D3D_OK;
}

HRESULT DecodeImage(const void* data, std::size_t size, DecodedImage& image) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const HRESULT hr = AskDecoders(data, size, [&](ImageDecoder& decoder) {
        image = DecodedImage{};
        return decoder.Decode(bytes, size, image);
    });
    if (FAILED(hr)) {
        // Unlike ReadImageInfo, a failure empties the caller's image, even when data is null, so
        // no partial pixels remain.
        image = DecodedImage{};
        return hr;
    }
    if (!CheckDecodedImage(image)) {
        image = DecodedImage{};
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

} // namespace d3dx9
