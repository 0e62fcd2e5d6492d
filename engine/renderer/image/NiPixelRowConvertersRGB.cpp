// The routines whose source is R, G, B or R, G, B, A bytes.

#include <cstring>

#include "engine/renderer/image/NiPixelRowConverters.h"
#include "engine/renderer/image/NiPixelRowSupport.h"

using namespace NiPixelRowSupport;

namespace {

// The opaque alpha of a destination: 0 when it has no alpha bits.
inline std::uint32_t OpaqueAlpha(const NiPixelChannelInfo& kDest) {
    // The packed value is ANDed into the alpha mask's position, so the result can be joined with
    // the colour bits by OR.
    return NiPackChannel(0xFF, kDest.m_uiAlphaMask, kDest.m_ucAlphaShift, kDest.m_ucAlphaLoss);
}

// Source pixels of uiSrcStride bytes to packed pixels of uiDestStride bytes.
template <std::uint32_t uiSrcStride, std::uint32_t uiDestStride>
void PackBytes(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
               std::uint8_t* pucDest, const NiPixelChannelInfo& kDest, const std::uint8_t* pucSrc) {
    // As the source's length is unknown here, the caller answers for width times height times
    // uiSrcStride bytes. A destination that is too small is not written at all.
    if (!Fits(uiDestSize, uiWidth, uiHeight, uiDestStride)) {
        return;
    }
    ChannelTable kRed;
    ChannelTable kGreen;
    ChannelTable kBlue;
    ChannelTable kAlpha;
    // Each table holds the finished bits for the 256 values a byte can take. With a loss of 3, a
    // shift of 11 and a mask of 0xF800, the value 200 becomes 25 after the loss and 0xC800 after
    // the shift. The tables stay valid for this one destination layout, so they are built anew on
    // each call.
    kRed.Build(kDest.m_uiRedMask, kDest.m_ucRedShift, kDest.m_ucRedLoss);
    kGreen.Build(kDest.m_uiGreenMask, kDest.m_ucGreenShift, kDest.m_ucGreenLoss);
    kBlue.Build(kDest.m_uiBlueMask, kDest.m_ucBlueShift, kDest.m_ucBlueLoss);
    kAlpha.Build(kDest.m_uiAlphaMask, kDest.m_ucAlphaShift, kDest.m_ucAlphaLoss);
    const std::uint32_t uiOpaque = OpaqueAlpha(kDest);
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        const std::uint8_t* pucPixel = pucSrc + ui * uiSrcStride;
        // The entries are already shifted and masked, so joining them takes only OR. This relies
        // on the channel masks not overlapping. The source order is fixed as red, green, blue.
        std::uint32_t uiPixel = kRed.m_auiBits[pucPixel[0]] | kGreen.m_auiBits[pucPixel[1]] |
                                kBlue.m_auiBits[pucPixel[2]];
        // A three-byte pixel has no byte 3 of its own; reading one would take the next pixel's
        // red, and for the last pixel would run past the source.
        if constexpr (uiSrcStride == 4) {
            uiPixel |= kAlpha.m_auiBits[pucPixel[3]];
        } else {
            uiPixel |= uiOpaque;
        }
        // Store16 keeps the low 16 bits, so the masks of a 16-bit destination must lie there.
        if constexpr (uiDestStride == 2) {
            Store16(pucDest + ui * 2, uiPixel);
        } else {
            Store32(pucDest + ui * 4, uiPixel);
        }
    }
}

// Source pixels of uiSrcStride bytes (R, G, B first) to a 24-bit layout.
template <std::uint32_t uiSrcStride>
void BytesTo24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
               std::uint8_t* pucDest, const NiPixelChannelInfo& kDest, const std::uint8_t* pucSrc) {
    // Both conditions are tested before any write, since the code below can only produce three
    // bytes a pixel in one of two orders.
    if (!kDest.Is24BitLayout() || !Fits(uiDestSize, uiWidth, uiHeight, 3)) {
        return;
    }
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    if (kDest.m_uiRedMask == 0xFF) {
        // Three-byte pixels in the same order are identical on both sides and are copied in one
        // go; the buffers must not overlap, as memcpy requires.
        if constexpr (uiSrcStride == 3) {
            std::memcpy(pucDest, pucSrc, uiPixels * 3);
        } else {
            // Four-byte pixels lose their alpha: the source steps by 4 and the destination by 3,
            // so pixel 2 moves from bytes 8 to 10 to bytes 6 to 8.
            for (std::size_t ui = 0; ui < uiPixels; ui++) {
                pucDest[ui * 3] = pucSrc[ui * 4];
                pucDest[ui * 3 + 1] = pucSrc[ui * 4 + 1];
                pucDest[ui * 3 + 2] = pucSrc[ui * 4 + 2];
            }
        }
        return;
    }
    // Blue comes first in the destination, so the outer bytes swap: 10, 20, 30 is stored as 30,
    // 20, 10. The source stride is general here, which lets one loop serve both kinds of source
    // and skip any alpha byte.
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        pucDest[ui * 3] = pucSrc[ui * uiSrcStride + 2];
        pucDest[ui * 3 + 1] = pucSrc[ui * uiSrcStride + 1];
        pucDest[ui * 3 + 2] = pucSrc[ui * uiSrcStride];
    }
}

} // namespace

// The source has no alpha, so the destination's alpha bits, if its layout has them, are set to
// opaque.
void NiPixelRowConverters::RGB24ToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                           std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                           const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                           const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBytes<3, 2>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

void NiPixelRowConverters::RGB24ToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                           std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                           const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                           const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBytes<3, 4>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

void NiPixelRowConverters::RGB24To24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                     std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                     const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                     const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    BytesTo24<3>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

// Carries the source's alpha into the alpha bits the destination has; with fewer than eight of
// them, the low bits given by the loss are cut off.
void NiPixelRowConverters::RGBA32ToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                            std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                            const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                            const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBytes<4, 2>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

void NiPixelRowConverters::RGBA32ToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                            std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                            const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                            const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    PackBytes<4, 4>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}

// Alpha has no place in a 24-bit layout and is dropped, not blended into the colours.
void NiPixelRowConverters::RGBA32To24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                      std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                      const NiPalette*, const NiPixelChannelInfo& kDestInfo,
                                      const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    BytesTo24<4>(uiWidth, uiHeight, uiDestSize, pucDest, kDestInfo, pucSrc);
}
