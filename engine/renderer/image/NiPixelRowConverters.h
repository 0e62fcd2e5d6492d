#pragma once

#include <cstdint>

#include "engine/renderer/image/NiPixelChannelInfo.h"

class NiPalette;

// The routines with which the image converter turns one mipmap level of one face from a source
// format into a destination format. Each knows the byte layout of one side (8-bit channels in a
// fixed order, or palette indices) and reads the other side's layout from its channel info, so
// one routine serves every packed 16- or 32-bit format.
//
// Every routine takes: width, height, the destination level's size in bytes, the destination
// pixels, the source palette (or null), the destination layout, the source pixels and the source
// layout. It converts width x height pixels as one run (levels have no row padding). A routine
// writes nothing when the destination level is smaller than the pixels it would write, or when
// a 24-bit side's masks are not green 0xFF00 with red 0xFF or 0xFF0000. The caller makes sure
// the source holds the pixels the routine reads.
using NiPixelRowConverter = void (*)(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                     std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                     const NiPalette* pkSrcPalette,
                                     const NiPixelChannelInfo& kDestInfo,
                                     const std::uint8_t* pucSrc,
                                     const NiPixelChannelInfo& kSrcInfo);

namespace NiPixelRowConverters {

// RGB24ToPacked16 / RGB24ToPacked32
//   R, G, B bytes to 16- or 32-bit pixels of the destination layout, alpha opaque.
void RGB24ToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                     std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                     const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                     const NiPixelChannelInfo& kSrcInfo);
void RGB24ToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                     std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                     const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                     const NiPixelChannelInfo& kSrcInfo);

// RGB24To24
//   R, G, B bytes to a 24-bit layout: copied whole for red mask 0xFF, each pixel's bytes
//   2, 1, 0 for red mask 0xFF0000.
void RGB24To24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
               std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
               const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
               const NiPixelChannelInfo& kSrcInfo);

// RGBA32ToPacked16 / RGBA32ToPacked32
//   R, G, B, A bytes to 16- or 32-bit pixels of the destination layout.
void RGBA32ToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                      std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                      const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                      const NiPixelChannelInfo& kSrcInfo);
void RGBA32ToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                      std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                      const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                      const NiPixelChannelInfo& kSrcInfo);

// RGBA32To24
//   R, G, B, A bytes to a 24-bit layout (bytes 0, 1, 2 or 2, 1, 0); alpha dropped.
void RGBA32To24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                const NiPixelChannelInfo& kSrcInfo);

// Packed16ToRGB24 / Packed32ToRGB24
//   16- or 32-bit pixels of the source layout to R, G, B bytes.
void Packed16ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                     std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                     const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                     const NiPixelChannelInfo& kSrcInfo);
void Packed32ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                     std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                     const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                     const NiPixelChannelInfo& kSrcInfo);

// Packed16ToRGBA32WithAlpha / Packed32ToRGBA32WithAlpha
//   16- or 32-bit pixels with an alpha channel to R, G, B, A bytes.
void Packed16ToRGBA32WithAlpha(std::uint32_t uiWidth, std::uint32_t uiHeight,
                               std::uint32_t uiDestSize, std::uint8_t* pucDest,
                               const NiPalette* pkSrcPalette, const NiPixelChannelInfo& kDestInfo,
                               const std::uint8_t* pucSrc, const NiPixelChannelInfo& kSrcInfo);
void Packed32ToRGBA32WithAlpha(std::uint32_t uiWidth, std::uint32_t uiHeight,
                               std::uint32_t uiDestSize, std::uint8_t* pucDest,
                               const NiPalette* pkSrcPalette, const NiPixelChannelInfo& kDestInfo,
                               const std::uint8_t* pucSrc, const NiPixelChannelInfo& kSrcInfo);

// Packed16ToRGBA32Opaque / Packed32ToRGBA32Opaque
//   16- or 32-bit pixels without alpha to R, G, B bytes and alpha 255.
void Packed16ToRGBA32Opaque(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                            std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                            const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                            const NiPixelChannelInfo& kSrcInfo);
void Packed32ToRGBA32Opaque(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                            std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                            const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                            const NiPixelChannelInfo& kSrcInfo);

// Bits24ToRGB24
//   A 24-bit layout to R, G, B bytes: copied whole for red mask 0xFF, bytes 0 and 2 swapped
//   for red mask 0xFF0000.
void Bits24ToRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                   std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                   const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                   const NiPixelChannelInfo& kSrcInfo);

// Bits24ToRGBA32
//   A 24-bit layout to R, G, B bytes (bytes 2, 1, 0 for red mask 0xFF0000) and alpha 255.
void Bits24ToRGBA32(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                    std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                    const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                    const NiPixelChannelInfo& kSrcInfo);

// Repack16
//   16-bit pixels of the source layout to 16-bit pixels of the destination layout; each of
//   red, green, blue and alpha goes through 8 bits.
void Repack16(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
              std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
              const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
              const NiPixelChannelInfo& kSrcInfo);

// BumpToPacked16 / BumpToPacked32
//   U, V bytes to 16- or 32-bit pixels: U through the red slot, V through the green slot and
//   the alpha slot filled with ones.
void BumpToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                    std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                    const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                    const NiPixelChannelInfo& kSrcInfo);
void BumpToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                    std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                    const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                    const NiPixelChannelInfo& kSrcInfo);

// BumpLumaToPacked16 / BumpLumaToPacked32
//   U, V, luminance and unused bytes to 16- or 32-bit pixels: U, V and luminance through the
//   red, green and alpha slots.
void BumpLumaToPacked16(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                        std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                        const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                        const NiPixelChannelInfo& kSrcInfo);
void BumpLumaToPacked32(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                        std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                        const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                        const NiPixelChannelInfo& kSrcInfo);

// Palette4To24 / Palette8To24
//   4-bit (two a byte, high nibble first) or 8-bit indices to a 24-bit layout: each entry's
//   red, green, blue (red mask 0xFF) or blue, green, red (0xFF0000); alpha ignored. Indices past
//   the palette's entries give black.
void Palette4To24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                  std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                  const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                  const NiPixelChannelInfo& kSrcInfo);
void Palette8To24(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                  std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                  const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                  const NiPixelChannelInfo& kSrcInfo);

// Pal4OpaqueToPacked / Pal4AlphaToPacked
//   4-bit indices to 32-bit pixels through a table of the 16 entries packed once into the
//   destination layout, with opaque alpha or with each entry's alpha.
void Pal4OpaqueToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                        std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                        const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                        const NiPixelChannelInfo& kSrcInfo);
void Pal4AlphaToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                       std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                       const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                       const NiPixelChannelInfo& kSrcInfo);

// Pal8OpaqueToPacked / Pal8AlphaToPacked
//   8-bit indices to 16- or 32-bit pixels (the width the destination level's size gives)
//   through a table of the 256 entries packed once into the destination layout, with opaque
//   alpha or with each entry's alpha.
void Pal8OpaqueToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                        std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                        const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                        const NiPixelChannelInfo& kSrcInfo);
void Pal8AlphaToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                       std::uint8_t* pucDest, const NiPalette* pkSrcPalette,
                       const NiPixelChannelInfo& kDestInfo, const std::uint8_t* pucSrc,
                       const NiPixelChannelInfo& kSrcInfo);

} // namespace NiPixelRowConverters
