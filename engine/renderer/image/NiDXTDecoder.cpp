#include "engine/renderer/image/NiDXTDecoder.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#endif

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiImageConverterSupport.h"
#include "engine/renderer/image/NiPixelRowSupport.h"
#include "platform/system/LittleEndian.h"

namespace {

// One 5-6-5 colour as bytes, without bit replication (31 becomes 248, 63 becomes 252).
struct Color {
    std::uint32_t m_uiRed;
    std::uint32_t m_uiGreen;
    std::uint32_t m_uiBlue;
};

inline Color Expand565(std::uint32_t uiColor) {
    return {(uiColor >> 8) & 0xF8, (uiColor >> 3) & 0xFC, (uiColor << 3) & 0xFF};
}

// A colour block: two little-endian 5-6-5 endpoints, then the 2-bit colour index of each of
// the sixteen pixels, row by row from the top, column 0 in the low bits, as one little-endian
// u32.
inline std::uint32_t ReadColor0(const std::uint8_t* puc) {
    return LittleEndian::LoadU16(puc);
}
inline std::uint32_t ReadColor1(const std::uint8_t* puc) {
    return LittleEndian::LoadU16(puc + 2);
}
inline std::uint32_t ReadIndices(const std::uint8_t* puc) {
    return LittleEndian::LoadU32(puc + 4);
}

// The four colours of the four-colour rule: c0, c1, (2 c0 + c1) / 3, (c0 + 2 c1) / 3.
inline void FourColors(const Color& kC0, const Color& kC1, Color akColors[4]) {
    akColors[0] = kC0;
    akColors[1] = kC1;
    akColors[2] = {(2 * kC0.m_uiRed + kC1.m_uiRed) / 3, (2 * kC0.m_uiGreen + kC1.m_uiGreen) / 3,
                   (2 * kC0.m_uiBlue + kC1.m_uiBlue) / 3};
    akColors[3] = {(kC0.m_uiRed + 2 * kC1.m_uiRed) / 3, (kC0.m_uiGreen + 2 * kC1.m_uiGreen) / 3,
                   (kC0.m_uiBlue + 2 * kC1.m_uiBlue) / 3};
}

// A colour as the first three bytes of an R, G, B, A pixel read as a little-endian u32.
inline std::uint32_t PackRGB(const Color& kColor) {
    return kColor.m_uiRed | (kColor.m_uiGreen << 8) | (kColor.m_uiBlue << 16);
}

// The bytes of the blocks of one level of a compressed format.
std::uint64_t CompressedLevelSize(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                  std::uint32_t uiBlockBytes) {
    return ((static_cast<std::uint64_t>(uiWidth) + 3) / 4) *
           ((static_cast<std::uint64_t>(uiHeight) + 3) / 4) * uiBlockBytes;
}

// The colours of a DXT1 colour block as R, G, B, A words: four opaque ones when c0 > c1, else
// three and a fourth with the average's colour and alpha 0.
inline void DXT1Words(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    const std::uint32_t uiC0 = ReadColor0(puc);
    const std::uint32_t uiC1 = ReadColor1(puc);
    const Color kC0 = Expand565(uiC0);
    const Color kC1 = Expand565(uiC1);
    Color akColors[4];
    std::uint32_t auiAlpha[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (uiC0 > uiC1) {
        FourColors(kC0, kC1, akColors);
    } else {
        akColors[0] = kC0;
        akColors[1] = kC1;
        akColors[2] = {(kC0.m_uiRed + kC1.m_uiRed) >> 1, (kC0.m_uiGreen + kC1.m_uiGreen) >> 1,
                       (kC0.m_uiBlue + kC1.m_uiBlue) >> 1};
        akColors[3] = akColors[2];
        auiAlpha[3] = 0;
    }
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        auiWords[ui] = PackRGB(akColors[ui]) | (auiAlpha[ui] << 24);
    }
}

// The four colours of a DXT3 or DXT5 colour block as R, G, B words with alpha 0.
inline void FourColorWords(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    Color akColors[4];
    FourColors(Expand565(ReadColor0(puc)), Expand565(ReadColor1(puc)), akColors);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        auiWords[ui] = PackRGB(akColors[ui]);
    }
}

// The eight alphas of a DXT5 alpha block's endpoints: six between them when a0 > a1, else four
// between them, 0 and 255. Made as words, not bytes, so that the reads that follow are not held
// up by byte stores.
inline void InterpolatedAlphas(std::uint32_t uiA0, std::uint32_t uiA1, std::uint32_t auiAlphas[8]) {
    auiAlphas[0] = uiA0;
    auiAlphas[1] = uiA1;
    if (uiA0 > uiA1) {
        for (std::uint32_t ui = 1; ui < 7; ui++) {
            auiAlphas[ui + 1] = ((7 - ui) * uiA0 + ui * uiA1) / 7;
        }
    } else {
        for (std::uint32_t ui = 1; ui < 5; ui++) {
            auiAlphas[ui + 1] = ((5 - ui) * uiA0 + ui * uiA1) / 5;
        }
        auiAlphas[6] = 0;
        auiAlphas[7] = 255;
    }
}

// Sixteen 3-bit indices in the six bytes after a DXT5 alpha block's endpoints, least
// significant bits first: the block as one little-endian u64 without its low two bytes.
inline std::uint64_t ReadAlphaIndices(const std::uint8_t* puc) {
    return LittleEndian::LoadU64(puc) >> 16;
}

// The palettes of the level loop: the same words as DXT1Words, FourColorWords and
// InterpolatedAlphas (alpha moved to the top byte), made without branches. With SSE2 all
// colours or alphas of a block are made at once in 16-bit lanes; the divisions by 3, 5 and 7 are
// multiplications by 21846, 13108 and 9363 keeping the high 16 bits, which give the same
// quotients for every sum the endpoints can make (at most 744, 1275 and 1785).
#if defined(__SSE2__)

// The endpoints of a colour block as 16-bit lanes (r0, g0, b0, 0, r1, g1, b1, 0), expanded as
// Expand565 does: the right shifts are high halves of products, the left shift a low half.
inline __m128i ExpandedEndpoints(const std::uint8_t* puc) {
    const __m128i kBoth = _mm_cvtsi32_si128(static_cast<int>(LittleEndian::LoadU32(puc)));
    const __m128i kPairs = _mm_unpacklo_epi16(kBoth, kBoth);
    const __m128i kLanes = _mm_unpacklo_epi32(kPairs, kPairs); // c0 x 4, c1 x 4
    const __m128i kHigh = _mm_mulhi_epu16(kLanes, _mm_setr_epi16(256, 8192, 0, 0, 256, 8192, 0, 0));
    const __m128i kLow = _mm_mullo_epi16(kLanes, _mm_setr_epi16(0, 0, 8, 0, 0, 0, 8, 0));
    return _mm_and_si128(_mm_or_si128(kHigh, kLow),
                         _mm_setr_epi16(0xF8, 0xFC, 0xFF, 0, 0xF8, 0xFC, 0xFF, 0));
}

// The four-colour rule's words (alpha 0) from expanded endpoints.
inline __m128i FourColorVector(__m128i kEnds) {
    const __m128i kSwapped = _mm_shuffle_epi32(kEnds, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i kThirds = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(kEnds, kEnds), kSwapped),
                                            _mm_set1_epi16(21846));
    return _mm_packus_epi16(kEnds, kThirds);
}

inline void DXT1PaletteWords(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    const __m128i kEnds = ExpandedEndpoints(puc);
    const __m128i kFour = FourColorVector(kEnds);
    const __m128i kHalf =
        _mm_srli_epi16(_mm_add_epi16(kEnds, _mm_shuffle_epi32(kEnds, _MM_SHUFFLE(1, 0, 3, 2))), 1);
    const __m128i kThree = _mm_packus_epi16(kEnds, kHalf);
    const int iFour = -static_cast<int>(ReadColor0(puc) > ReadColor1(puc));
    const __m128i kMask = _mm_set1_epi32(iFour);
    const __m128i kAlpha = _mm_or_si128(_mm_setr_epi32(-0x1000000, -0x1000000, -0x1000000, 0),
                                        _mm_and_si128(kMask, _mm_setr_epi32(0, 0, 0, -0x1000000)));
    const __m128i kColors =
        _mm_or_si128(_mm_and_si128(kMask, kFour), _mm_andnot_si128(kMask, kThree));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(auiWords), _mm_or_si128(kColors, kAlpha));
}

inline void FourColorPaletteWords(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(auiWords), FourColorVector(ExpandedEndpoints(puc)));
}

// The eight alphas of InterpolatedAlphas in 16-bit lanes.
inline __m128i InterpolatedAlphaVector(const std::uint8_t* puc) {
    const __m128i kA0 = _mm_set1_epi16(puc[0]);
    const __m128i kA1 = _mm_set1_epi16(puc[1]);
    // Lanes 0 and 1 are a0 x 7 / 7 and a1 x 7 / 7 (and x 5 / 5): the endpoints themselves.
    const __m128i kSevenths =
        _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(kA0, _mm_setr_epi16(7, 0, 6, 5, 4, 3, 2, 1)),
                                      _mm_mullo_epi16(kA1, _mm_setr_epi16(0, 7, 1, 2, 3, 4, 5, 6))),
                        _mm_set1_epi16(9363));
    const __m128i kFifths = _mm_or_si128(
        _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(kA0, _mm_setr_epi16(5, 0, 4, 3, 2, 1, 0, 0)),
                                      _mm_mullo_epi16(kA1, _mm_setr_epi16(0, 5, 1, 2, 3, 4, 0, 0))),
                        _mm_set1_epi16(13108)),
        _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, 255));
    const __m128i kMask = _mm_cmpgt_epi16(kA0, kA1);
    return _mm_or_si128(_mm_and_si128(kMask, kSevenths), _mm_andnot_si128(kMask, kFifths));
}

inline void InterpolatedAlphaWords(const std::uint8_t* puc, std::uint32_t auiWords[8]) {
    const __m128i kAlphas = InterpolatedAlphaVector(puc);
    const __m128i kZero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(auiWords),
                     _mm_slli_epi32(_mm_unpacklo_epi16(kZero, kAlphas), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(auiWords + 4),
                     _mm_slli_epi32(_mm_unpackhi_epi16(kZero, kAlphas), 8));
}

#else

inline void DXT1PaletteWords(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    DXT1Words(puc, auiWords);
}

inline void FourColorPaletteWords(const std::uint8_t* puc, std::uint32_t auiWords[4]) {
    FourColorWords(puc, auiWords);
}

inline void InterpolatedAlphaWords(const std::uint8_t* puc, std::uint32_t auiWords[8]) {
    InterpolatedAlphas(puc[0], puc[1], auiWords);
    for (std::uint32_t ui = 0; ui < 8; ui++) {
        auiWords[ui] <<= 24;
    }
}

#endif

// StoreRow
//   One row of four pixels at pucOut: the colour words picked by the row's four 2-bit indices
//   (uiIndices, column 0 lowest), each ORed with the alpha word its column's alpha code picks.
//   Written out pixel by pixel so that every shift is a constant.
template <class AlphaOf>
inline void StoreRow(std::uint8_t* pucOut, const std::uint32_t auiWords[4], std::uint32_t uiIndices,
                     const AlphaOf& kAlphaOf) {
    NiPixelRowSupport::Store32(pucOut, auiWords[uiIndices & 3] | kAlphaOf(0));
    NiPixelRowSupport::Store32(pucOut + 4, auiWords[(uiIndices >> 2) & 3] | kAlphaOf(1));
    NiPixelRowSupport::Store32(pucOut + 8, auiWords[(uiIndices >> 4) & 3] | kAlphaOf(2));
    NiPixelRowSupport::Store32(pucOut + 12, auiWords[(uiIndices >> 6) & 3] | kAlphaOf(3));
}

// The block kinds the level loop is made for. Each decodes one block at pucSrc into four rows
// of four R, G, B, A pixels, row r at pucOut + r x uiPitch.

struct DXT1Blocks {
    static constexpr std::uint32_t SOURCE_BYTES = 8;

    void operator()(const std::uint8_t* pucSrc, std::uint8_t* pucOut, std::size_t uiPitch) const {
        alignas(16) std::uint32_t auiWords[4];
        DXT1PaletteWords(pucSrc, auiWords);
        const auto NoAlpha = [](std::uint32_t) { return 0u; };
        for (std::uint32_t uiRow = 0; uiRow < 4; uiRow++, pucOut += uiPitch) {
            StoreRow(pucOut, auiWords, pucSrc[4 + uiRow], NoAlpha);
        }
    }
};

struct DXT3Blocks {
    static constexpr std::uint32_t SOURCE_BYTES = 16;

    // Alpha x 17 of each nibble, in the top byte of a pixel word.
    std::uint32_t m_auiNibbleAlphas[16];

    void operator()(const std::uint8_t* pucSrc, std::uint8_t* pucOut, std::size_t uiPitch) const {
        alignas(16) std::uint32_t auiWords[4];
        FourColorPaletteWords(pucSrc + 8, auiWords);
        // Two bytes a row, each two pixels with the low nibble first.
        for (std::uint32_t uiRow = 0; uiRow < 4; uiRow++, pucOut += uiPitch) {
            const std::uint32_t uiNibbles = LittleEndian::LoadU16(pucSrc + 2 * uiRow);
            StoreRow(pucOut, auiWords, pucSrc[12 + uiRow], [&](std::uint32_t uiX) {
                return m_auiNibbleAlphas[(uiNibbles >> (4 * uiX)) & 15];
            });
        }
    }
};

struct DXT5Blocks {
    static constexpr std::uint32_t SOURCE_BYTES = 16;

    void operator()(const std::uint8_t* pucSrc, std::uint8_t* pucOut, std::size_t uiPitch) const {
        alignas(16) std::uint32_t auiAlphas[8];
        InterpolatedAlphaWords(pucSrc, auiAlphas);
        alignas(16) std::uint32_t auiWords[4];
        FourColorPaletteWords(pucSrc + 8, auiWords);
        // Twelve bits of alpha codes a row.
        const std::uint64_t uiAlphaIndices = ReadAlphaIndices(pucSrc);
        for (std::uint32_t uiRow = 0; uiRow < 4; uiRow++, pucOut += uiPitch) {
            const auto uiCodes = static_cast<std::uint32_t>(uiAlphaIndices >> (12 * uiRow));
            StoreRow(pucOut, auiWords, pucSrc[12 + uiRow],
                     [&](std::uint32_t uiX) { return auiAlphas[(uiCodes >> (3 * uiX)) & 7]; });
        }
    }
};

// DecodeRun
//   uiBlocks blocks one after another from pucSrc, block i's rows at pucOut + 16 i.
template <class Kind>
inline void DecodeRun(const Kind& kKind, const std::uint8_t* pucSrc, std::uint8_t* pucOut,
                      std::uint32_t uiBlocks, std::size_t uiPitch) {
    for (std::uint32_t ui = 0; ui < uiBlocks;
         ui++, pucSrc += Kind::SOURCE_BYTES, pucOut += NiDXTDecoder::BLOCK_ROW_BYTES) {
        kKind(pucSrc, pucOut, uiPitch);
    }
}

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define NI_DXT_BYTE_SHUFFLES 1

// DXT3 and DXT5 blocks decoded with SSSE3 byte shuffles, for processors that have them (the
// caller checks): the alphas and colour indices of all sixteen pixels are spread into bytes at
// once, and each row is two shuffles into the colour palette and the alphas and one store. The
// palettes and alphas are the ones DXT3Blocks and DXT5Blocks use, so the pixels are theirs to
// the bit.

// StoreShuffledRows
//   The four rows of the block kBlock (16 bytes, the colour block in bytes 8 to 15) at pucOut,
//   row r at pucOut + r x uiPitch, with pixel p's alpha from byte p of kAlphas.
__attribute__((target("ssse3"))) inline void StoreShuffledRows(__m128i kBlock, __m128i kAlphas,
                                                               const std::uint8_t* pucSrc,
                                                               std::uint8_t* pucOut,
                                                               std::size_t uiPitch) {
    // Pixel 4 r + x's colour index is bits 2 x of byte 12 + r; multiplied by 2^(14 - 2 x) in
    // a 16-bit lane it is the lane's top two bits. Byte p: 4 x pixel p's index, the offset of
    // its colour word.
    const __m128i kColorLow =
        _mm_shuffle_epi8(kBlock, _mm_setr_epi8(12, -128, 12, -128, 12, -128, 12, -128, 13, -128, 13,
                                               -128, 13, -128, 13, -128));
    const __m128i kColorHigh =
        _mm_shuffle_epi8(kBlock, _mm_setr_epi8(14, -128, 14, -128, 14, -128, 14, -128, 15, -128, 15,
                                               -128, 15, -128, 15, -128));
    const __m128i kColorShifts = _mm_setr_epi16(16384, 4096, 1024, 256, 16384, 4096, 1024, 256);
    const __m128i kOffsets = _mm_slli_epi16(
        _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(kColorLow, kColorShifts), 14),
                         _mm_srli_epi16(_mm_mullo_epi16(kColorHigh, kColorShifts), 14)),
        2);
    const __m128i kPalette = FourColorVector(ExpandedEndpoints(pucSrc + 8));

    // Row r: each pixel's offset repeated over its four bytes plus 0 to 3 picks its colour word
    // (alpha byte 0); its alpha goes to byte 3 of the pixel, every other byte zero (bit 7 set).
    __m128i kOffsetSpread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    __m128i kAlphaSpread = _mm_setr_epi8(-128, -128, -128, 0, -128, -128, -128, 1, -128, -128, -128,
                                         2, -128, -128, -128, 3);
    const __m128i kWordBytes = _mm_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
    const __m128i kNextRow = _mm_set1_epi8(4);
    for (std::uint32_t uiRow = 0; uiRow < 4; uiRow++, pucOut += uiPitch) {
        const __m128i kColors = _mm_shuffle_epi8(
            kPalette, _mm_add_epi8(_mm_shuffle_epi8(kOffsets, kOffsetSpread), kWordBytes));
        const __m128i kRowAlphas = _mm_shuffle_epi8(kAlphas, kAlphaSpread);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pucOut), _mm_or_si128(kColors, kRowAlphas));
        kOffsetSpread = _mm_add_epi8(kOffsetSpread, kNextRow);
        kAlphaSpread = _mm_add_epi8(kAlphaSpread, kNextRow);
    }
}

struct DXT3ShuffleBlocks {
    static constexpr std::uint32_t SOURCE_BYTES = 16;

    // The alpha of each nibble, as DXT3Blocks has it, one byte each.
    alignas(16) std::uint8_t m_aucNibbleAlphas[16];
};

struct DXT5ShuffleBlocks {
    static constexpr std::uint32_t SOURCE_BYTES = 16;
};

__attribute__((target("ssse3"))) void DecodeRun(const DXT3ShuffleBlocks& kKind,
                                                const std::uint8_t* pucSrc, std::uint8_t* pucOut,
                                                std::uint32_t uiBlocks, std::size_t uiPitch) {
    const __m128i kNibbleAlphas =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kKind.m_aucNibbleAlphas));
    const __m128i kLowNibbles = _mm_set1_epi8(15);
    for (std::uint32_t ui = 0; ui < uiBlocks;
         ui++, pucSrc += DXT3ShuffleBlocks::SOURCE_BYTES, pucOut += NiDXTDecoder::BLOCK_ROW_BYTES) {
        const __m128i kBlock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pucSrc));
        // Byte p: pixel p's nibble, the low nibble of byte p / 2 first.
        const __m128i kNibbles =
            _mm_unpacklo_epi8(_mm_and_si128(kBlock, kLowNibbles),
                              _mm_and_si128(_mm_srli_epi16(kBlock, 4), kLowNibbles));
        StoreShuffledRows(kBlock, _mm_shuffle_epi8(kNibbleAlphas, kNibbles), pucSrc, pucOut,
                          uiPitch);
    }
}

__attribute__((target("ssse3"))) void DecodeRun(const DXT5ShuffleBlocks&,
                                                const std::uint8_t* pucSrc, std::uint8_t* pucOut,
                                                std::uint32_t uiBlocks, std::size_t uiPitch) {
    // Pixel p's 3-bit alpha code starts at bit s = 3p % 8 of a byte pair: a 16-bit lane of that
    // pair multiplied by 2^(13 - s) has the code in its top three bits. Pixels 0 to 7 take
    // their pairs from bytes 2 to 5, pixels 8 to 15 from bytes 5 to 7.
    const __m128i kLowPairs = _mm_setr_epi8(2, 3, 2, 3, 2, 3, 3, 4, 3, 4, 3, 4, 4, 5, 4, 5);
    const __m128i kHighPairs = _mm_setr_epi8(5, 6, 5, 6, 5, 6, 6, 7, 6, 7, 6, 7, 7, -128, 7, -128);
    const __m128i kAlphaShifts = _mm_setr_epi16(8192, 1024, 128, 4096, 512, 64, 2048, 256);
    const __m128i kEndPairs = _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
    const __m128i kSeventhWeights = _mm_setr_epi8(7, 0, 0, 7, 6, 1, 5, 2, 4, 3, 3, 4, 2, 5, 1, 6);
    const __m128i kFifthWeights = _mm_setr_epi8(5, 0, 0, 5, 4, 1, 3, 2, 2, 3, 1, 4, 0, 0, 0, 0);
    const __m128i kDifference =
        _mm_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1);
    for (std::uint32_t ui = 0; ui < uiBlocks;
         ui++, pucSrc += DXT5ShuffleBlocks::SOURCE_BYTES, pucOut += NiDXTDecoder::BLOCK_ROW_BYTES) {
        const __m128i kBlock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pucSrc));
        const __m128i kCodes = _mm_packus_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(kBlock, kLowPairs), kAlphaShifts), 13),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(kBlock, kHighPairs), kAlphaShifts),
                           13));
        // The palette of InterpolatedAlphaVector from the same sums: each 16-bit lane the
        // weighted a0 and a1 of a (a0, a1) byte pair, and a0 - a1 for the choice.
        const __m128i kEnds = _mm_shuffle_epi8(kBlock, kEndPairs);
        const __m128i kSevenths =
            _mm_mulhi_epu16(_mm_maddubs_epi16(kEnds, kSeventhWeights), _mm_set1_epi16(9363));
        const __m128i kFifths = _mm_or_si128(
            _mm_mulhi_epu16(_mm_maddubs_epi16(kEnds, kFifthWeights), _mm_set1_epi16(13108)),
            _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, 255));
        const __m128i kMask =
            _mm_cmpgt_epi16(_mm_maddubs_epi16(kEnds, kDifference), _mm_setzero_si128());
        const __m128i kAlphaPalette = _mm_packus_epi16(
            _mm_or_si128(_mm_and_si128(kMask, kSevenths), _mm_andnot_si128(kMask, kFifths)),
            _mm_setzero_si128());
        // Byte p: pixel p's alpha.
        StoreShuffledRows(kBlock, _mm_shuffle_epi8(kAlphaPalette, kCodes), pucSrc, pucOut, uiPitch);
    }
}

// HasSsse3
//   Whether this processor runs SSSE3 instructions; asked once.
bool HasSsse3() {
    static const bool s_bSsse3 = __builtin_cpu_supports("ssse3");
    return s_bSsse3;
}

#else

bool HasSsse3() {
    return false;
}

#endif

// DecodeLevel
//   One level of uiWidth x uiHeight pixels from the blocks at pucSrc into pucDest (rows of
//   uiWidth x 4 bytes). Whole blocks are stored in place; a block cut by the right or bottom
//   edge is decoded into a buffer and only the pixels the level has are copied out.
template <class Kind>
void DecodeLevel(const Kind& kKind, const std::uint8_t* pucSrc, std::uint32_t uiWidth,
                 std::uint32_t uiHeight, std::uint8_t* pucDest) {
    const std::size_t uiPitch = std::size_t{uiWidth} * 4;
    const std::uint32_t uiBlocksX = uiWidth / 4;
    const std::uint32_t uiRestX = uiWidth % 4;
    alignas(16) std::uint8_t aucBlock[NiDXTDecoder::BLOCK_BYTES];

    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY += 4) {
        const std::uint32_t uiRows = std::min(uiHeight - uiY, 4u);
        std::uint8_t* pucRow = pucDest + uiY * uiPitch;
        if (uiRows == 4) {
            DecodeRun(kKind, pucSrc, pucRow, uiBlocksX, uiPitch);
            pucSrc += std::size_t{uiBlocksX} * Kind::SOURCE_BYTES;
        } else {
            for (std::uint32_t uiX = 0; uiX < uiBlocksX; uiX++, pucSrc += Kind::SOURCE_BYTES) {
                DecodeRun(kKind, pucSrc, aucBlock, 1, NiDXTDecoder::BLOCK_ROW_BYTES);
                for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
                    std::memcpy(pucRow + uiRow * uiPitch +
                                    std::size_t{uiX} * NiDXTDecoder::BLOCK_ROW_BYTES,
                                aucBlock + uiRow * NiDXTDecoder::BLOCK_ROW_BYTES,
                                NiDXTDecoder::BLOCK_ROW_BYTES);
                }
            }
        }
        if (uiRestX) {
            DecodeRun(kKind, pucSrc, aucBlock, 1, NiDXTDecoder::BLOCK_ROW_BYTES);
            pucSrc += Kind::SOURCE_BYTES;
            for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
                std::memcpy(pucRow + uiRow * uiPitch +
                                std::size_t{uiBlocksX} * NiDXTDecoder::BLOCK_ROW_BYTES,
                            aucBlock + uiRow * NiDXTDecoder::BLOCK_ROW_BYTES, uiRestX * 4);
            }
        }
    }
}

// DecodeImage
//   Every level of every face of kSrc into the same level and face of kDest.
template <class Kind>
void DecodeImage(const Kind& kKind, const NiPixelData& kSrc, NiPixelData& kDest) {
    for (std::uint32_t uiFace = 0; uiFace < kDest.GetFaces(); uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < kDest.GetMipmapLevels(); uiLevel++) {
            DecodeLevel(kKind, kSrc.GetPixels(uiLevel, uiFace), kDest.GetWidth(uiLevel),
                        kDest.GetHeight(uiLevel), kDest.GetPixels(uiLevel, uiFace));
        }
    }
}

} // namespace

NiDXTDecoder::NiDXTDecoder() : m_pucCursor(nullptr), m_bByteShuffles(HasSsse3()) {
    for (std::uint32_t ui = 0; ui < 256; ui++) {
        m_aucNibbles[ui][0] = static_cast<std::uint8_t>((ui & 0x0F) * 0.06666667 * 255.0);
        m_aucNibbles[ui][1] = static_cast<std::uint8_t>((ui >> 4) * 0.06666667 * 255.0);
    }
}

NiDXTDecoder::~NiDXTDecoder() = default;

NiPixelData* NiDXTDecoder::Decompress(const NiPixelData& kSrc) {
    const std::uint32_t eFormat = kSrc.GetPixelFormat().GetFormat();
    std::uint32_t uiBlockBytes = 16;
    switch (eFormat) {
    case NiPixelFormat::FORMAT_DXT1:
        uiBlockBytes = 8;
        break;
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        break;
    default:
        return nullptr;
    }

    const std::uint32_t uiLevels = kSrc.GetMipmapLevels();
    const std::uint32_t uiFaces = kSrc.GetFaces();
    if (uiLevels == 0 || uiFaces == 0) {
        return nullptr;
    }
    // Every level must hold the blocks its size needs, at the size the new image gives it,
    // before anything is made.
    const std::uint32_t uiWidth = kSrc.GetWidth(0);
    const std::uint32_t uiHeight = kSrc.GetHeight(0);
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        const std::uint32_t uiW = kSrc.GetWidth(uiLevel);
        const std::uint32_t uiH = kSrc.GetHeight(uiLevel);
        if (uiW != std::max(uiWidth >> uiLevel, 1u) || uiH != std::max(uiHeight >> uiLevel, 1u) ||
            kSrc.GetSizeInBytes(uiLevel) < CompressedLevelSize(uiW, uiH, uiBlockBytes) ||
            !kSrc.GetPixels(uiLevel, uiFaces - 1)) {
            return nullptr;
        }
    }

    NiImageConverterSupport::NewPixelData kDest(uiWidth, uiHeight, NiPixelFormat::RGBA32, uiLevels,
                                                uiFaces);
    NiPixelData* pkDest = kDest.Get();
    if (!pkDest) {
        return nullptr;
    }
    if (eFormat == NiPixelFormat::FORMAT_DXT1) {
        DecodeImage(DXT1Blocks{}, kSrc, *pkDest);
    } else if (eFormat == NiPixelFormat::FORMAT_DXT3) {
#ifdef NI_DXT_BYTE_SHUFFLES
        if (m_bByteShuffles) {
            DXT3ShuffleBlocks kBlocks;
            for (std::uint32_t ui = 0; ui < 16; ui++) {
                kBlocks.m_aucNibbleAlphas[ui] = m_aucNibbles[ui][0];
            }
            DecodeImage(kBlocks, kSrc, *pkDest);
        } else
#endif
        {
            DXT3Blocks kBlocks;
            for (std::uint32_t ui = 0; ui < 16; ui++) {
                kBlocks.m_auiNibbleAlphas[ui] = std::uint32_t{m_aucNibbles[ui][0]} << 24;
            }
            DecodeImage(kBlocks, kSrc, *pkDest);
        }
    } else {
#ifdef NI_DXT_BYTE_SHUFFLES
        if (m_bByteShuffles) {
            DecodeImage(DXT5ShuffleBlocks{}, kSrc, *pkDest);
        } else
#endif
        {
            DecodeImage(DXT5Blocks{}, kSrc, *pkDest);
        }
    }
    m_pucCursor = nullptr;
    return kDest.Release();
}

void NiDXTDecoder::SetByteShuffles(bool bUse) {
    m_bByteShuffles = bUse && HasSsse3();
}

void NiDXTDecoder::DecodeDXT1ColorBlock(std::uint8_t* pucBlock) {
    std::uint32_t auiWords[4];
    DXT1Words(m_pucCursor, auiWords);
    std::uint32_t uiIndices = ReadIndices(m_pucCursor);
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 2) {
        NiPixelRowSupport::Store32(pucBlock + uiPixel * 4, auiWords[uiIndices & 3]);
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeFourColorBlock(std::uint8_t* pucBlock) {
    std::uint32_t auiWords[4];
    FourColorWords(m_pucCursor, auiWords);
    // Red, green and blue replaced; the alpha byte the alpha routine wrote kept.
    std::uint32_t uiIndices = ReadIndices(m_pucCursor);
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 2) {
        std::uint8_t* pucPixel = pucBlock + uiPixel * 4;
        const std::uint32_t uiAlpha = pucPixel[3];
        NiPixelRowSupport::Store32(pucPixel, auiWords[uiIndices & 3] | (uiAlpha << 24));
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeExplicitAlphaBlock(std::uint8_t* pucBlock) {
    // Two bytes a row, each two pixels with the low nibble first.
    for (std::uint32_t ui = 0; ui < 8; ui++) {
        const std::uint8_t* pucPair = m_aucNibbles[m_pucCursor[ui]];
        pucBlock[ui * 8 + 3] = pucPair[0];
        pucBlock[ui * 8 + 7] = pucPair[1];
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeInterpolatedAlphaBlock(std::uint8_t* pucBlock) {
    std::uint32_t auiAlphas[8];
    InterpolatedAlphas(m_pucCursor[0], m_pucCursor[1], auiAlphas);
    std::uint64_t uiIndices = ReadAlphaIndices(m_pucCursor);
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 3) {
        pucBlock[uiPixel * 4 + 3] = static_cast<std::uint8_t>(auiAlphas[uiIndices & 7]);
    }
    m_pucCursor += 8;
}
