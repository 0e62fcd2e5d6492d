#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// On a little-endian machine a packed pixel is one load or store; elsewhere it is put
// together byte by byte.
inline std::uint32_t Load16(const std::uint8_t* puc) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t usPixel;
        std::memcpy(&usPixel, puc, sizeof(usPixel));
        return usPixel;
    } else {
        return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8);
    }
}

inline std::uint32_t Load32(const std::uint8_t* puc) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t uiPixel;
        std::memcpy(&uiPixel, puc, sizeof(uiPixel));
        return uiPixel;
    } else {
        return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
               (static_cast<std::uint32_t>(puc[2]) << 16) |
               (static_cast<std::uint32_t>(puc[3]) << 24);
    }
}

inline void Store16(std::uint8_t* puc, std::uint32_t uiPixel) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint16_t usPixel = static_cast<std::uint16_t>(uiPixel);
        std::memcpy(puc, &usPixel, sizeof(usPixel));
    } else {
        puc[0] = static_cast<std::uint8_t>(uiPixel);
        puc[1] = static_cast<std::uint8_t>(uiPixel >> 8);
    }
}

inline void Store32(std::uint8_t* puc, std::uint32_t uiPixel) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(puc, &uiPixel, sizeof(uiPixel));
    } else {
        puc[0] = static_cast<std::uint8_t>(uiPixel);
        puc[1] = static_cast<std::uint8_t>(uiPixel >> 8);
        puc[2] = static_cast<std::uint8_t>(uiPixel >> 16);
        puc[3] = static_cast<std::uint8_t>(uiPixel >> 24);
    }
}

// ChannelTable
//   The destination bits of each 8-bit value of one channel, packed once per call so that a
//   pixel costs a lookup per channel instead of its shifts.
struct ChannelTable {
    std::uint32_t m_auiBits[256];

    void Build(std::uint32_t uiMask, std::uint8_t ucShift, std::uint8_t ucLoss) {
        for (std::uint32_t ui = 0; ui < 256; ui++) {
            m_auiBits[ui] = ((ui >> ucLoss) << ucShift) & uiMask;
        }
    }
};

} // namespace NiPixelRowSupport
