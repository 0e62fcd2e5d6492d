#pragma once

#include <cstddef>
#include <cstdint>

// What the pixel row converters share: the size check of a destination level and the loads and
// stores of packed pixels. Packed pixels are little-endian in memory, the first channel in the
// lowest bits, whatever the machine.
namespace NiPixelRowSupport {

// PixelCount
//   The pixels of a level, without overflow.
inline std::size_t PixelCount(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    return static_cast<std::size_t>(uiWidth) * uiHeight;
}

// Fits
//   Whether a destination level of uiDestSize bytes holds the level's pixels at that size.
inline bool Fits(std::uint32_t uiDestSize, std::uint32_t uiWidth, std::uint32_t uiHeight,
                 std::uint32_t uiBytesPerPixel) {
    return static_cast<std::uint64_t>(uiWidth) * uiHeight * uiBytesPerPixel <= uiDestSize;
}

inline std::uint32_t Load16(const std::uint8_t* puc) {
    return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8);
}

inline std::uint32_t Load32(const std::uint8_t* puc) {
    return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
           (static_cast<std::uint32_t>(puc[2]) << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
}

inline void Store16(std::uint8_t* puc, std::uint32_t uiPixel) {
    puc[0] = static_cast<std::uint8_t>(uiPixel);
    puc[1] = static_cast<std::uint8_t>(uiPixel >> 8);
}

inline void Store32(std::uint8_t* puc, std::uint32_t uiPixel) {
    puc[0] = static_cast<std::uint8_t>(uiPixel);
    puc[1] = static_cast<std::uint8_t>(uiPixel >> 8);
    puc[2] = static_cast<std::uint8_t>(uiPixel >> 16);
    puc[3] = static_cast<std::uint8_t>(uiPixel >> 24);
}

} // namespace NiPixelRowSupport
