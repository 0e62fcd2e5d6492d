#pragma once

// A small image-file format the tests write and a reader of it to install, so that D3DX's
// file functions are tested through a real decoder. A file is the code "TIMG", then seven
// little-endian u32 fields (resource type, format, width, height, depth, levels, file kind)
// and the pixels of every level of every face, packed as DecodedImage holds them.

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9ImageFiles.h"

namespace d3dx9test {

constexpr std::size_t kHeaderBytes = 32;

inline void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i) & 0xFF));
    }
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The file for a description and its levels (face by face, level by level).
inline std::vector<std::uint8_t>
MakeImageFile(const D3DXIMAGE_INFO& info, const std::vector<std::vector<std::uint8_t>>& levels) {
    std::vector<std::uint8_t> bytes = {'T', 'I', 'M', 'G'};
    PutU32(bytes, info.ResourceType);
    PutU32(bytes, info.Format);
    PutU32(bytes, info.Width);
    PutU32(bytes, info.Height);
    PutU32(bytes, info.Depth);
    PutU32(bytes, info.MipLevels);
    PutU32(bytes, info.ImageFileFormat);
    for (const std::vector<std::uint8_t>& level : levels) {
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    return bytes;
}

// A level of a colour format, each pixel the colour of color(x, y, z), written through the
// Direct3D layer's pixel conversion.
inline std::vector<std::uint8_t> MakeLevel(D3DFORMAT format, UINT width, UINT height, UINT depth,
                                           const std::function<DWORD(UINT, UINT, UINT)>& color) {
    d3d9::FormatLayout layout{};
    d3d9::GetFormatLayout(format, layout);
    std::vector<std::uint8_t> level(std::size_t{layout.BlockBytes} * width * height * depth);
    for (UINT z = 0; z < depth; ++z) {
        for (UINT y = 0; y < height; ++y) {
            for (UINT x = 0; x < width; ++x) {
                d3d9::WriteColor(format,
                                 level.data() + ((std::size_t{z} * height + y) * width + x) *
                                                    layout.BlockBytes,
                                 color(x, y, z));
            }
        }
    }
    return level;
}

// A plain description.
inline D3DXIMAGE_INFO Info(D3DRESOURCETYPE type, D3DFORMAT format, UINT width, UINT height,
                           UINT depth, UINT levels, D3DXIMAGE_FILEFORMAT kind = D3DXIFF_TGA) {
    return {width, height, depth, levels, format, type, kind};
}

// A file of one colour per level: level i of face f holds colors[f * levels + i] throughout.
inline std::vector<std::uint8_t> SolidFile(const D3DXIMAGE_INFO& info,
                                           const std::vector<DWORD>& colors) {
    std::vector<std::vector<std::uint8_t>> levels;
    const UINT faces = d3dx9::FaceCount(info);
    for (UINT face = 0; face < faces; ++face) {
        for (UINT level = 0; level < info.MipLevels; ++level) {
            const DWORD color = colors[face * info.MipLevels + level];
            levels.push_back(MakeLevel(info.Format, d3d9::MipExtent(info.Width, level),
                                       d3d9::MipExtent(info.Height, level),
                                       d3d9::MipExtent(info.Depth, level),
                                       [color](UINT, UINT, UINT) { return color; }));
        }
    }
    return MakeImageFile(info, levels);
}

// The reader of the test format. Lying makes it hand back one byte less of the last level
// than the description needs, as a faulty reader would.
class TestDecoder final : public d3dx9::ImageDecoder {
public:
    d3dx9::DecodeResult ReadInfo(const std::uint8_t* data, std::size_t size,
                                 D3DXIMAGE_INFO& info) override {
        if (size < 4 || std::memcmp(data, "TIMG", 4) != 0) {
            return d3dx9::DecodeResult::NotThisFormat;
        }
        if (size < kHeaderBytes) {
            return d3dx9::DecodeResult::Damaged;
        }
        info.ResourceType = static_cast<D3DRESOURCETYPE>(GetU32(data + 4));
        info.Format = static_cast<D3DFORMAT>(GetU32(data + 8));
        info.Width = GetU32(data + 12);
        info.Height = GetU32(data + 16);
        info.Depth = GetU32(data + 20);
        info.MipLevels = GetU32(data + 24);
        info.ImageFileFormat = static_cast<D3DXIMAGE_FILEFORMAT>(GetU32(data + 28));
        return d3dx9::DecodeResult::Decoded;
    }

    d3dx9::DecodeResult Decode(const std::uint8_t* data, std::size_t size,
                               d3dx9::DecodedImage& image) override {
        const d3dx9::DecodeResult header = ReadInfo(data, size, image.Info);
        if (header != d3dx9::DecodeResult::Decoded) {
            return header;
        }
        // Only what the header can describe is read; nonsense sizes are the caller's to refuse.
        if (!d3dx9::CheckImageInfo(image.Info)) {
            return d3dx9::DecodeResult::Decoded;
        }
        const D3DXIMAGE_INFO& info = image.Info;
        std::size_t offset = kHeaderBytes;
        const UINT faces = d3dx9::FaceCount(info);
        for (UINT face = 0; face < faces; ++face) {
            for (UINT level = 0; level < info.MipLevels; ++level) {
                const auto bytes = static_cast<std::size_t>(d3dx9::LevelBytes(
                    info.Format, d3d9::MipExtent(info.Width, level),
                    d3d9::MipExtent(info.Height, level), d3d9::MipExtent(info.Depth, level)));
                if (size - offset < bytes) {
                    return d3dx9::DecodeResult::Damaged;
                }
                image.Levels.emplace_back(data + offset, data + offset + bytes);
                offset += bytes;
            }
        }
        if (Lying && !image.Levels.empty() && !image.Levels.back().empty()) {
            image.Levels.back().pop_back();
        }
        return d3dx9::DecodeResult::Decoded;
    }

    bool Lying = false;
};

} // namespace d3dx9test
