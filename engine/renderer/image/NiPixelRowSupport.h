#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/LittleEndian.h"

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

// A packed pixel's load and store, little-endian whatever the machine (one load or store on a
// little-endian one).
inline std::uint32_t Load16(const std::uint8_t* puc) {
    return LittleEndian::LoadU16(puc);
}

inline std::uint32_t Load32(const std::uint8_t* puc) {
    return LittleEndian::LoadU32(puc);
}

inline void Store16(std::uint8_t* puc, std::uint32_t uiPixel) {
    LittleEndian::StoreU16(puc, static_cast<std::uint16_t>(uiPixel));
}

inline void Store32(std::uint8_t* puc, std::uint32_t uiPixel) {
    LittleEndian::StoreU32(puc, uiPixel);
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
