#pragma once

#include <cstdint>

class NiPixelFormat;

// The channel layout of a little-endian pixel format as the pixel row converters read it: for
// the red, green, blue and alpha slots the channel's mask, its shift (the bits below it) and its
// loss (8 minus its bits: how far an 8-bit value moves down to fit it). A slot the format does
// not fill has mask 0, shift 0 and loss 8, so whatever is packed through it comes out 0.
// Bump formats fill the slots with their own channels: U the red slot, V the green slot and
// luminance the alpha slot, so that the bump routines carry them into the destination.
struct NiPixelChannelInfo {
    std::uint32_t m_uiRedMask;
    std::uint32_t m_uiGreenMask;
    std::uint32_t m_uiBlueMask;
    std::uint32_t m_uiAlphaMask;
    std::uint8_t m_ucRedShift;
    std::uint8_t m_ucGreenShift;
    std::uint8_t m_ucBlueShift;
    std::uint8_t m_ucAlphaShift;
    std::uint8_t m_ucRedLoss;
    std::uint8_t m_ucGreenLoss;
    std::uint8_t m_ucBlueLoss;
    std::uint8_t m_ucAlphaLoss;

    // FromFormat
    //   The layout of kFormat. A channel wider than 8 bits keeps the 8-bit value in its low
    //   bits (loss 0); a channel that does not lie inside the low 32 bits counts as absent.
    static NiPixelChannelInfo FromFormat(const NiPixelFormat& kFormat);

    // Is24BitLayout
    //   Whether the layout is one of the two byte orders the 24-bit routines take: green mask
    //   0xFF00 and red mask 0xFF (red first in memory) or 0xFF0000 (blue first).
    bool Is24BitLayout() const {
        return m_uiGreenMask == 0xFF00 && (m_uiRedMask == 0xFF || m_uiRedMask == 0xFF0000);
    }
};

// NiPackChannel
//   An 8-bit value (or any value, for a fill of ones) moved into a destination channel:
//   ((value >> loss) << shift) & mask.
inline std::uint32_t NiPackChannel(std::uint32_t uiValue, std::uint32_t uiMask,
                                   std::uint8_t ucShift, std::uint8_t ucLoss) {
    return ((uiValue >> ucLoss) << ucShift) & uiMask;
}

// NiUnpackChannel
//   A source channel as a byte, its bits at the top and the lower bits zero (a 5-bit 31 is 248).
inline std::uint8_t NiUnpackChannel(std::uint32_t uiPixel, std::uint32_t uiMask,
                                    std::uint8_t ucShift, std::uint8_t ucLoss) {
    return static_cast<std::uint8_t>(((((uiPixel & uiMask) >> ucShift) & 0xFF) << ucLoss) & 0xFF);
}
