// The routines whose source is a packed 16-, 24- or 32-bit layout read from its channel info.

#include <cstring>

#include "engine/renderer/image/NiPixelRowConverters.h"
#include "engine/renderer/image/NiPixelRowSupport.h"

using namespace NiPixelRowSupport;

namespace {

// The packed source pixel at index ui.
template <std::uint32_t uiSrcStride>
inline std::uint32_t LoadPixel(const std::uint8_t* pucSrc, std::size_t ui) {
    // The test is on 2 alone, so another stride would be loaded and stepped as four bytes.
    // Three-byte pixels must therefore stay with the Bits24 routines, which read their bytes one
    // at a time.
    if constexpr (uiSrcStride == 2) {
        return Load16(pucSrc + ui * 2);
    } else {
        return Load32(pucSrc + ui * 4);
    }
}

// Packed source pixels to R, G, B bytes (uiDestStride 3) or R, G, B, A bytes (4), alpha from
// the source (bWithAlpha) or 255.
template <std::uint32_t uiSrcStride, std::uint32_t uiDestStride, bool bWithAlpha>
void UnpackToBytes(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                   std::uint8_t* pucDest, const std::uint8_t* pucSrc,
                   const NiPixelChannelInfo& kSrc) {
    // The check covers the destination only. The source must hold width times height times
    // uiSrcStride bytes, and a refused call returns without writing anything.
    if (!Fits(uiDestSize, uiWidth, uiHeight, uiDestStride)) {
        return;
    }
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        // The load assembles the bytes in little-endian order, so the source masks apply to the
        // same integer on each machine. Bytes 0x34 0x12 give 0x1234.
        const std::uint32_t uiPixel = LoadPixel<uiSrcStride>(pucSrc, ui);
        std::uint8_t* pucOut = pucDest + ui * uiDestStride;
        // The masks, shifts and losses decide where each channel is found, while the output order
        // is fixed as red, green, blue. One loop thus serves source layouts with red in the high
        // bits as well as those with red in the low bits.
        pucOut[0] = NiUnpackChannel(uiPixel, kSrc.m_uiRedMask, kSrc.m_ucRedShift, kSrc.m_ucRedLoss);
        pucOut[1] =
            NiUnpackChannel(uiPixel, kSrc.m_uiGreenMask, kSrc.m_ucGreenShift, kSrc.m_ucGreenLoss);
        pucOut[2] =
            NiUnpackChannel(uiPixel, kSrc.m_uiBlueMask, kSrc.m_ucBlueShift, kSrc.m_ucBlueLoss);
        // With a destination stride of 3 this write must not be compiled in: byte 3 would be the
        // next pixel's red, and for the last pixel it would lie past the size that Fits accepted.
        if constexpr (uiDestStride == 4) {
            // bWithAlpha is a template constant, so the choice is the same for a whole instance.
            // The opaque form ignores the source's alpha bits even where the layout has them.
            pucOut[3] = bWithAlpha ? NiUnpackChannel(uiPixel, kSrc.m_uiAlphaMask,
                                                     kSrc.m_ucAlphaShift, kSrc.m_ucAlphaLoss)
                                   : std::uint8_t{0xFF};
        }
    }
}

} // namespace

// The destination's channel info is left unnamed because the output order is fixed; a level that
// wants blue first is not served by this routine. Source alpha is dropped.
void NiPixelRowConverters::Packed16ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                           std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                           const NiPalette*, const NiPixelChannelInfo&,
                                           const std::uint8_t* pucSrc,
                                           const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<2, 3, false>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

void NiPixelRowConverters::Packed32ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                           std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                           const NiPalette*, const NiPixelChannelInfo&,
                                           const std::uint8_t* pucSrc,
                                           const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<4, 3, false>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

// Takes alpha from the source's own alpha mask, so this suits layouts that have alpha bits;
// Packed16ToRGBA32Opaque writes 255 instead.
void NiPixelRowConverters::Packed16ToRGBA32WithAlpha(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                     std::uint32_t uiDestSize,
                                                     std::uint8_t* pucDest, const NiPalette*,
                                                     const NiPixelChannelInfo&,
                                                     const std::uint8_t* pucSrc,
                                                     const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<2, 4, true>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

void NiPixelRowConverters::Packed32ToRGBA32WithAlpha(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                     std::uint32_t uiDestSize,
                                                     std::uint8_t* pucDest, const NiPalette*,
                                                     const NiPixelChannelInfo&,
                                                     const std::uint8_t* pucSrc,
                                                     const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<4, 4, true>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

void NiPixelRowConverters::Packed16ToRGBA32Opaque(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                  std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                                  const NiPalette*, const NiPixelChannelInfo&,
                                                  const std::uint8_t* pucSrc,
                                                  const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<2, 4, false>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

// Suits 32-bit sources whose fourth channel is padding, since those bits are not looked at and 255
// is written in their place.
void NiPixelRowConverters::Packed32ToRGBA32Opaque(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                  std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                                  const NiPalette*, const NiPixelChannelInfo&,
                                                  const std::uint8_t* pucSrc,
                                                  const NiPixelChannelInfo& kSrcInfo) {
    UnpackToBytes<4, 4, false>(uiWidth, uiHeight, uiDestSize, pucDest, pucSrc, kSrcInfo);
}

// Handles both byte orders of a 24-bit source and always writes red first. Anything that is not a
// 24-bit layout is refused before a byte is written.
void NiPixelRowConverters::Bits24ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                         std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                         const NiPalette*, const NiPixelChannelInfo&,
                                         const std::uint8_t* pucSrc,
                                         const NiPixelChannelInfo& kSrcInfo) {
    if (!kSrcInfo.Is24BitLayout() || !Fits(uiDestSize, uiWidth, uiHeight, 3)) {
        return;
    }
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    // A red mask of 0xFF puts red in the lowest bits, which is the first byte in memory. The
    // source then already has the output's order and the level can be copied whole; memcpy
    // requires that the two buffers do not overlap.
    if (kSrcInfo.m_uiRedMask == 0xFF) {
        std::memcpy(pucDest, pucSrc, uiPixels * 3);
        return;
    }
    // Otherwise the outer bytes change places and green stays in the middle: 10, 20, 30 becomes
    // 30, 20, 10. Source and destination must be separate buffers, because byte 0 is overwritten
    // before it would be read for byte 2.
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        pucDest[ui * 3] = pucSrc[ui * 3 + 2];
        pucDest[ui * 3 + 1] = pucSrc[ui * 3 + 1];
        pucDest[ui * 3 + 2] = pucSrc[ui * 3];
    }
}

void NiPixelRowConverters::Bits24ToRGBA32(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                          std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                          const NiPalette*, const NiPixelChannelInfo&,
                                          const std::uint8_t* pucSrc,
                                          const NiPixelChannelInfo& kSrcInfo) {
    // The layout is tested as well as the size because the loop below knows only two byte orders,
    // red first and blue first.
    if (!kSrcInfo.Is24BitLayout() || !Fits(uiDestSize, uiWidth, uiHeight, 4)) {
        return;
    }
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    // Blue first in memory: bytes 2, 1, 0.
    const std::size_t uiRed = kSrcInfo.m_uiRedMask == 0xFF0000 ? 2 : 0;
    // Red and blue hold the two outer bytes, so their offsets add up to 2: red at 2 gives blue at
    // 0, and red at 0 gives blue at 2. Settling this before the loop leaves no test per pixel.
    const std::size_t uiBlue = 2 - uiRed;
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        // The source advances by 3 and the destination by 4. Pixel 2 is read from bytes 6 to 8 and
        // written to bytes 8 to 11.
        pucDest[ui * 4] = pucSrc[ui * 3 + uiRed];
        pucDest[ui * 4 + 1] = pucSrc[ui * 3 + 1];
        pucDest[ui * 4 + 2] = pucSrc[ui * 3 + uiBlue];
        // A 24-bit source has no alpha, so each pixel is made opaque.
        pucDest[ui * 4 + 3] = 0xFF;
    }
}

// Converts between two 16-bit layouts by taking each pixel apart with the source's info and
// putting it together with the destination's. Both infos matter here, unlike in the routines that
// write plain bytes.
void NiPixelRowConverters::Repack16(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                    std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                    const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                    const std::uint8_t* pucSrc,
                                    const NiPixelChannelInfo& kSrcInfo) {
    if (!Fits(uiDestSize, uiWidth, uiHeight, 2)) {
        return;
    }
    const NiPixelChannelInfo& kS = kSrcInfo;
    const NiPixelChannelInfo& kD = kDestInfo;
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        // The whole pixel is loaded before anything is stored, and both sides use two bytes a
        // pixel, so a pixel's store does not disturb source pixels still to be read even if the
        // two pointers are equal.
        const std::uint32_t uiPixel = Load16(pucSrc + ui * 2);
        // Going through unpacked channel values lets the two layouts differ in both the position
        // and the width of a channel.
        const std::uint32_t uiRed =
            NiUnpackChannel(uiPixel, kS.m_uiRedMask, kS.m_ucRedShift, kS.m_ucRedLoss);
        const std::uint32_t uiGreen =
            NiUnpackChannel(uiPixel, kS.m_uiGreenMask, kS.m_ucGreenShift, kS.m_ucGreenLoss);
        const std::uint32_t uiBlue =
            NiUnpackChannel(uiPixel, kS.m_uiBlueMask, kS.m_ucBlueShift, kS.m_ucBlueLoss);
        const std::uint32_t uiAlpha =
            NiUnpackChannel(uiPixel, kS.m_uiAlphaMask, kS.m_ucAlphaShift, kS.m_ucAlphaLoss);
        // The four packed channels are joined with OR, which relies on the destination's masks not
        // overlapping. Store16 then keeps the low 16 bits.
        Store16(pucDest + ui * 2,
                NiPackChannel(uiRed, kD.m_uiRedMask, kD.m_ucRedShift, kD.m_ucRedLoss) |
                    NiPackChannel(uiGreen, kD.m_uiGreenMask, kD.m_ucGreenShift, kD.m_ucGreenLoss) |
                    NiPackChannel(uiBlue, kD.m_uiBlueMask, kD.m_ucBlueShift, kD.m_ucBlueLoss) |
                    NiPackChannel(uiAlpha, kD.m_uiAlphaMask, kD.m_ucAlphaShift, kD.m_ucAlphaLoss));
    }
}
