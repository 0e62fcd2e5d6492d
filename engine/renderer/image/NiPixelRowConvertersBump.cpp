// The routines whose source is bump bytes (U, V) or bump-luminance bytes (U, V, luminance,
// unused). The destination's bump channels sit in its red, green and alpha slots.

#include "engine/renderer/image/NiPixelRowConverters.h"
#include "engine/renderer/image/NiPixelRowSupport.h"

using namespace NiPixelRowSupport;

namespace {

// Source pixels of uiSrcStride bytes to packed pixels of uiDestStride bytes: U through the red
// slot, V through the green slot, and the alpha slot from byte 2 (bump-luminance) or all ones.
template <std::uint32_t uiSrcStride, std::uint32_t uiDestStride>
void PackBump(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
              std::uint8_t* pucDest, const NiPixelChannelInfo& kD, const std::uint8_t* pucSrc) {
    // Only the destination size can be tested here, since the length of the source is not passed
    // in; the caller must supply width times height times uiSrcStride readable bytes. A
    // destination that is too small is left untouched, and nothing reports it to the caller.
    if (!Fits(uiDestSize, uiWidth, uiHeight, uiDestStride)) {
        return;
    }
    // The opaque alpha bits depend on the destination layout alone, so they are packed once here
    // instead of once per pixel.
    const std::uint32_t uiOnes =
        NiPackChannel(0xFFFFFFFF, kD.m_uiAlphaMask, kD.m_ucAlphaShift, kD.m_ucAlphaLoss);
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        // Source pixels follow each other without row padding, so one running index covers the
        // level. With a stride of 4, pixel 5 starts at byte 20.
        const std::uint8_t* pucPixel = pucSrc + ui * uiSrcStride;
        std::uint32_t uiPixel =
            NiPackChannel(pucPixel[0], kD.m_uiRedMask, kD.m_ucRedShift, kD.m_ucRedLoss) |
            NiPackChannel(pucPixel[1], kD.m_uiGreenMask, kD.m_ucGreenShift, kD.m_ucGreenLoss);
        // The stride settles the choice at compile time, so the two-byte instances contain no read
        // of byte 2, which would belong to the next pixel. Byte 3 of a four-byte pixel is not
        // read.
        if constexpr (uiSrcStride == 4) {
            uiPixel |=
                NiPackChannel(pucPixel[2], kD.m_uiAlphaMask, kD.m_ucAlphaShift, kD.m_ucAlphaLoss);
        } else {
            uiPixel |= uiOnes;
        }
        // Store16 keeps the low 16 bits of uiPixel, so for a 16-bit destination the red, green and
        // alpha masks must lie within those bits.
        if constexpr (uiDestStride == 2) {
            Store16(pucDest + ui * 2, uiPixel);
        } else {
            Store32(pucDest + ui * 4, uiPixel);
        }
    }
}

} // namespace

// Two source bytes carry no luminance, so the destination's alpha slot is filled with ones. The
// palette and the source's channel info play no part, as the byte order is fixed.
void NiPixelRowConverters::BumpToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                          std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                          const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                          const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBump<2, 2>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

void NiPixelRowConverters::BumpToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                          std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                          const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                          const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBump<2, 4>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

// Reads four bytes a pixel and puts luminance in the alpha slot.
void NiPixelRowConverters::BumpLumaToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                              const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                              const std::uint8_t* pucSrc,
                                              const NiPixelChannelInfo&) {
    PackBump<4, 2>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

void NiPixelRowConverters::BumpLumaToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                              const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                              const std::uint8_t* pucSrc,
                                              const NiPixelChannelInfo&) {
    PackBump<4, 4>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}
