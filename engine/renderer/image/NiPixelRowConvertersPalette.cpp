// The routines whose source is 4-bit or 8-bit palette indices. Each builds its table of the 16
// or 256 entries once (from the palette's first entries, the rest zero, so that every index
// names an entry) and then looks every pixel up.

#include <vector>

#include "engine/renderer/image/NiPaletteTable.h"
#include "engine/renderer/image/NiPixelRowConverters.h"
#include "engine/renderer/image/NiPixelRowSupport.h"

using namespace NiPixelRowSupport;

namespace {

using Entry = NiPalette::PaletteEntry;

// ExpandNibbles
//   One index per pixel from 4-bit indices, two a byte with the high nibble first. The pixels
//   run on across rows; with an odd pixel count the last one, which has no nibble, gets 0.
std::vector<std::uint8_t> ExpandNibbles(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                        const std::uint8_t* pucSrc) {
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    // The zero fill is what gives the last pixel of an odd count its index 0, since the loop below
    // does not reach it.
    std::vector<std::uint8_t> kIndices(uiPixels, 0);
    // The division rounds down. Five pixels give two bytes, which fill indices 0 to 3; index 4
    // keeps its zero and a third source byte is not read.
    const std::size_t uiBytes = uiPixels / 2;
    for (std::size_t ui = 0; ui < uiBytes; ui++) {
        // A byte of 0xA3 gives index 10, then index 3. Both values are at most 15, which is what
        // allows LookUp to use a table of only 16 entries without a range test.
        kIndices[ui * 2] = static_cast<std::uint8_t>(pucSrc[ui] >> 4);
        kIndices[ui * 2 + 1] = static_cast<std::uint8_t>(pucSrc[ui] & 0x0F);
    }
    return kIndices;
}

// BuildPackedTable
//   The destination pixel of each of the uiSize entries: with each entry's alpha, or opaque.
template <bool bWithAlpha>
void BuildPackedTable(const NiPalette* pkPalette, const NiPixelChannelInfo& kD,
                      std::uint32_t* puiTable, std::uint32_t uiSize) {
    // The array is sized for the larger palette and serves both, so uiSize must not exceed
    // PAL8_ENTRIES. Only the first uiSize entries are filled and read.
    Entry akEntries[NiPaletteTable::PAL8_ENTRIES];
    NiPaletteTable::Fill(pkPalette, akEntries, uiSize);
    // Packed once because it is the same for each entry when bWithAlpha is false.
    const std::uint32_t uiOpaque =
        NiPackChannel(0xFF, kD.m_uiAlphaMask, kD.m_ucAlphaShift, kD.m_ucAlphaLoss);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        const Entry& kEntry = akEntries[ui];
        const std::uint32_t uiAlpha = bWithAlpha
                                          ? NiPackChannel(kEntry.m_ucAlpha, kD.m_uiAlphaMask,
                                                          kD.m_ucAlphaShift, kD.m_ucAlphaLoss)
                                          : uiOpaque;
        // All shifting and masking happens here, once per entry, so that a pixel later costs a
        // single lookup. An 8-bit palette needs 256 of these steps however large the level is.
        puiTable[ui] =
            NiPackChannel(kEntry.m_ucRed, kD.m_uiRedMask, kD.m_ucRedShift, kD.m_ucRedLoss) |
            NiPackChannel(kEntry.m_ucGreen, kD.m_uiGreenMask, kD.m_ucGreenShift, kD.m_ucGreenLoss) |
            NiPackChannel(kEntry.m_ucBlue, kD.m_uiBlueMask, kD.m_ucBlueShift, kD.m_ucBlueLoss) |
            uiAlpha;
    }
}

// LookUp
//   Each index's table value, written as uiDestStride-byte pixels.
template <std::uint32_t uiDestStride>
void LookUp(const std::uint8_t* pucIndices, std::size_t uiPixels, const std::uint32_t* puiTable,
            std::uint8_t* pucDest) {
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        // The index is not tested against the table's length. Callers must pair 4-bit indices with
        // at least 16 entries and 8-bit indices with 256, where a byte cannot go past the end.
        const std::uint32_t uiPixel = puiTable[pucIndices[ui]];
        // The table holds 32-bit values for both widths; for 16-bit pixels Store16 writes the low
        // half.
        if constexpr (uiDestStride == 2) {
            Store16(pucDest + ui * 2, uiPixel);
        } else {
            Store32(pucDest + ui * 4, uiPixel);
        }
    }
}

// PaletteTo24
//   Indices (one a byte) to a 24-bit layout through the entries.
void PaletteTo24(const std::uint8_t* pucIndices, std::size_t uiPixels, const NiPalette* pkPalette,
                 std::uint32_t uiSize, const NiPixelChannelInfo& kDest, std::uint8_t* pucDest) {
    Entry akEntries[NiPaletteTable::PAL8_ENTRIES];
    // The entries are copied into a local table of uiSize, so a palette with fewer entries than
    // the indices can name is not read past its end in the loop.
    NiPaletteTable::Fill(pkPalette, akEntries, uiSize);
    // The caller has already established a 24-bit layout, so a red mask other than 0xFF is taken
    // to mean blue first.
    const bool bRedFirst = kDest.m_uiRedMask == 0xFF;
    for (std::size_t ui = 0; ui < uiPixels; ui++) {
        const Entry& kEntry = akEntries[pucIndices[ui]];
        std::uint8_t* pucOut = pucDest + ui * 3;
        // Only the outer bytes depend on the order. An entry of red 10, green 20, blue 30 is
        // written as 10, 20, 30 or as 30, 20, 10.
        pucOut[0] = bRedFirst ? kEntry.m_ucRed : kEntry.m_ucBlue;
        pucOut[1] = kEntry.m_ucGreen;
        pucOut[2] = bRedFirst ? kEntry.m_ucBlue : kEntry.m_ucRed;
    }
}

// Pal8ToPacked
//   8-bit indices to 32-bit pixels when the destination level holds 4 bytes a pixel, else to
//   16-bit pixels when it holds 2.
template <bool bWithAlpha>
void Pal8ToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                  std::uint8_t* pucDest, const NiPalette* pkPalette,
                  const NiPixelChannelInfo& kDest, const std::uint8_t* pucSrc) {
    // The pixel width is inferred from the size alone, not from the channel info. For 4 x 4
    // pixels, 64 bytes or more selects 32-bit output, 32 to 63 bytes selects 16-bit, and less
    // writes nothing. uiDestSize must therefore be the size of the level itself: a 16-bit level
    // inside a buffer twice its size would be written as 32-bit pixels.
    const bool b32 = Fits(uiDestSize, uiWidth, uiHeight, 4);
    if (!b32 && !Fits(uiDestSize, uiWidth, uiHeight, 2)) {
        return;
    }
    std::uint32_t auiTable[NiPaletteTable::PAL8_ENTRIES];
    // The table has the full 256 entries because each value of a source byte is a possible index.
    // It is built after the size checks, so a refused call does no work.
    BuildPackedTable<bWithAlpha>(pkPalette, kDest, auiTable, NiPaletteTable::PAL8_ENTRIES);
    const std::size_t uiPixels = PixelCount(uiWidth, uiHeight);
    // The source already holds one index a byte, so it goes to LookUp directly, with no expansion
    // step.
    if (b32) {
        LookUp<4>(pucSrc, uiPixels, auiTable, pucDest);
    } else {
        LookUp<2>(pucSrc, uiPixels, auiTable, pucDest);
    }
}

// Pal4ToPacked
//   4-bit indices to 32-bit pixels.
template <bool bWithAlpha>
void Pal4ToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDestSize,
                  std::uint8_t* pucDest, const NiPalette* pkPalette,
                  const NiPixelChannelInfo& kDest, const std::uint8_t* pucSrc) {
    // There is no 16-bit fallback as in Pal8ToPacked; a destination with less than four bytes a
    // pixel is left as it is.
    if (!Fits(uiDestSize, uiWidth, uiHeight, 4)) {
        return;
    }
    std::uint32_t auiTable[NiPaletteTable::PAL4_ENTRIES];
    BuildPackedTable<bWithAlpha>(pkPalette, kDest, auiTable, NiPaletteTable::PAL4_ENTRIES);
    // The indices need a temporary buffer of one byte a pixel. Coming after the size check, that
    // buffer is at most a quarter of uiDestSize.
    const std::vector<std::uint8_t> kIndices = ExpandNibbles(uiWidth, uiHeight, pucSrc);
    LookUp<4>(kIndices.data(), kIndices.size(), auiTable, pucDest);
}

} // namespace

// The layout and size are tested before the nibbles are expanded, so a refused call allocates
// nothing.
void NiPixelRowConverters::Palette4To24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                        std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                        const NiPalette* pkSrcPalette,
                                        const NiPixelChannelInfo& kDestInfo,
                                        const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    if (!kDestInfo.Is24BitLayout() || !Fits(uiDestSize, uiWidth, uiHeight, 3)) {
        return;
    }
    const std::vector<std::uint8_t> kIndices = ExpandNibbles(uiWidth, uiHeight, pucSrc);
    // The count passed is that of the expanded indices, one for each pixel, not the number of
    // source bytes.
    PaletteTo24(kIndices.data(), kIndices.size(), pkSrcPalette, NiPaletteTable::PAL4_ENTRIES,
                kDestInfo, pucDest);
}

void NiPixelRowConverters::Palette8To24(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                        std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                        const NiPalette* pkSrcPalette,
                                        const NiPixelChannelInfo& kDestInfo,
                                        const std::uint8_t* pucSrc, const NiPixelChannelInfo&) {
    if (!kDestInfo.Is24BitLayout() || !Fits(uiDestSize, uiWidth, uiHeight, 3)) {
        return;
    }
    // An 8-bit source needs no expansion and is read in place, so it must hold width times height
    // bytes.
    PaletteTo24(pucSrc, PixelCount(uiWidth, uiHeight), pkSrcPalette, NiPaletteTable::PAL8_ENTRIES,
                kDestInfo, pucDest);
}

// Ignores the alpha stored in the palette and gives each pixel the destination's full alpha.
void NiPixelRowConverters::Pal4OpaqueToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                              const NiPalette* pkSrcPalette,
                                              const NiPixelChannelInfo& kDestInfo,
                                              const std::uint8_t* pucSrc,
                                              const NiPixelChannelInfo&) {
    Pal4ToPacked<false>(uiWidth, uiHeight, uiDestSize, pucDest, pkSrcPalette, kDestInfo, pucSrc);
}

// Keeps the alpha of each palette entry, so transparency is chosen by index. The source's channel
// info is not needed, as the indices have a fixed form.
void NiPixelRowConverters::Pal4AlphaToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                             const NiPalette* pkSrcPalette,
                                             const NiPixelChannelInfo& kDestInfo,
                                             const std::uint8_t* pucSrc,
                                             const NiPixelChannelInfo&) {
    Pal4ToPacked<true>(uiWidth, uiHeight, uiDestSize, pucDest, pkSrcPalette, kDestInfo, pucSrc);
}

// Writes 32-bit or 16-bit pixels depending on uiDestSize, with the palette's alpha ignored.
void NiPixelRowConverters::Pal8OpaqueToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                              std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                              const NiPalette* pkSrcPalette,
                                              const NiPixelChannelInfo& kDestInfo,
                                              const std::uint8_t* pucSrc,
                                              const NiPixelChannelInfo&) {
    Pal8ToPacked<false>(uiWidth, uiHeight, uiDestSize, pucDest, pkSrcPalette, kDestInfo, pucSrc);
}

// Follows the same size rule as the opaque form but packs each entry's own alpha into the table.
void NiPixelRowConverters::Pal8AlphaToPacked(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             std::uint32_t uiDestSize, std::uint8_t* pucDest,
                                             const NiPalette* pkSrcPalette,
                                             const NiPixelChannelInfo& kDestInfo,
                                             const std::uint8_t* pucSrc,
                                             const NiPixelChannelInfo&) {
    Pal8ToPacked<true>(uiWidth, uiHeight, uiDestSize, pucDest, pkSrcPalette, kDestInfo, pucSrc);
}
