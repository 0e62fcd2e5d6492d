#include "engine/renderer/image/NiDXTDecoder.h"

#include <algorithm>
#include <cstring>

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

} // namespace

NiDXTDecoder::NiDXTDecoder()
    : m_pfnAlphaDecoder(nullptr), m_pfnColorDecoder(&NiDXTDecoder::DecodeFourColorBlock),
      m_pucCursor(nullptr), m_uiPitch(0) {
    for (std::uint32_t ui = 0; ui < 256; ui++) {
        m_aucNibbles[ui][0] = static_cast<std::uint8_t>((ui & 0x0F) * 0.06666667 * 255.0);
        m_aucNibbles[ui][1] = static_cast<std::uint8_t>((ui >> 4) * 0.06666667 * 255.0);
    }
}

NiDXTDecoder::~NiDXTDecoder() = default;

NiPixelData* NiDXTDecoder::Decompress(const NiPixelData& kSrc) {
    std::uint32_t uiBlockBytes = 16;
    switch (kSrc.GetPixelFormat().GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
        m_pfnAlphaDecoder = nullptr;
        m_pfnColorDecoder = &NiDXTDecoder::DecodeDXT1ColorBlock;
        uiBlockBytes = 8;
        break;
    case NiPixelFormat::FORMAT_DXT3:
        m_pfnAlphaDecoder = &NiDXTDecoder::DecodeExplicitAlphaBlock;
        m_pfnColorDecoder = &NiDXTDecoder::DecodeFourColorBlock;
        break;
    case NiPixelFormat::FORMAT_DXT5:
        m_pfnAlphaDecoder = &NiDXTDecoder::DecodeInterpolatedAlphaBlock;
        m_pfnColorDecoder = &NiDXTDecoder::DecodeFourColorBlock;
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
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const std::uint32_t uiW = pkDest->GetWidth(uiLevel);
            m_pucCursor = kSrc.GetPixels(uiLevel, uiFace);
            m_uiPitch = uiW * 4;
            DecodeLevel(uiW, pkDest->GetHeight(uiLevel), pkDest->GetPixels(uiLevel, uiFace));
        }
    }
    m_pucCursor = nullptr;
    return kDest.Release();
}

void NiDXTDecoder::DecodeLevel(std::uint32_t uiWidth, std::uint32_t uiHeight,
                               std::uint8_t* pucDest) {
    const std::uint32_t uiBlocksX = uiWidth / 4;
    const std::uint32_t uiBlocksY = uiHeight / 4;
    const std::uint32_t uiRestX = uiWidth % 4;
    const std::uint32_t uiRestY = uiHeight % 4;
    alignas(16) std::uint8_t aucBlock[BLOCK_BYTES] = {};

    // One block row: uiRows rows of each block copied out.
    const auto DecodeBlockRow = [&](std::uint8_t* pucRow, std::uint32_t uiRows) {
        for (std::uint32_t uiX = 0; uiX < uiBlocksX; uiX++) {
            DecodeBlock(aucBlock);
            std::uint8_t* pucOut = pucRow + static_cast<std::size_t>(uiX) * BLOCK_ROW_BYTES;
            for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
                std::memcpy(pucOut + static_cast<std::size_t>(uiRow) * m_uiPitch,
                            aucBlock + uiRow * BLOCK_ROW_BYTES, BLOCK_ROW_BYTES);
            }
        }
        if (uiRestX) {
            DecodeBlock(aucBlock);
            std::uint8_t* pucOut = pucRow + static_cast<std::size_t>(uiBlocksX) * BLOCK_ROW_BYTES;
            for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
                std::memcpy(pucOut + static_cast<std::size_t>(uiRow) * m_uiPitch,
                            aucBlock + uiRow * BLOCK_ROW_BYTES, uiRestX * 4);
            }
        }
    };

    for (std::uint32_t uiY = 0; uiY < uiBlocksY; uiY++) {
        DecodeBlockRow(pucDest + static_cast<std::size_t>(uiY) * 4 * m_uiPitch, 4);
    }
    if (uiRestY) {
        DecodeBlockRow(pucDest + static_cast<std::size_t>(uiBlocksY) * 4 * m_uiPitch, uiRestY);
    }
}

void NiDXTDecoder::DecodeBlock(std::uint8_t* pucBlock) {
    if (m_pfnAlphaDecoder) {
        (this->*m_pfnAlphaDecoder)(pucBlock);
    }
    (this->*m_pfnColorDecoder)(pucBlock);
}

void NiDXTDecoder::DecodeDXT1ColorBlock(std::uint8_t* pucBlock) {
    const std::uint32_t uiC0 = ReadColor0(m_pucCursor);
    const std::uint32_t uiC1 = ReadColor1(m_pucCursor);
    const Color kC0 = Expand565(uiC0);
    const Color kC1 = Expand565(uiC1);
    Color akColors[4];
    std::uint32_t auiAlpha[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (uiC0 > uiC1) {
        FourColors(kC0, kC1, akColors);
    } else {
        // Three colours; the fourth has the average's colour and alpha 0.
        akColors[0] = kC0;
        akColors[1] = kC1;
        akColors[2] = {(kC0.m_uiRed + kC1.m_uiRed) >> 1, (kC0.m_uiGreen + kC1.m_uiGreen) >> 1,
                       (kC0.m_uiBlue + kC1.m_uiBlue) >> 1};
        akColors[3] = akColors[2];
        auiAlpha[3] = 0;
    }
    std::uint32_t auiPixels[4];
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        auiPixels[ui] = PackRGB(akColors[ui]) | (auiAlpha[ui] << 24);
    }
    std::uint32_t uiIndices = ReadIndices(m_pucCursor);
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 2) {
        NiPixelRowSupport::Store32(pucBlock + uiPixel * 4, auiPixels[uiIndices & 3]);
    }
    m_pucCursor += 8;
}

void NiDXTDecoder::DecodeFourColorBlock(std::uint8_t* pucBlock) {
    const Color kC0 = Expand565(ReadColor0(m_pucCursor));
    const Color kC1 = Expand565(ReadColor1(m_pucCursor));
    Color akColors[4];
    FourColors(kC0, kC1, akColors);
    std::uint32_t auiPixels[4];
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        auiPixels[ui] = PackRGB(akColors[ui]);
    }
    // Red, green and blue replaced; the alpha byte the alpha routine wrote kept (read as a
    // byte, as it was written, so that the store is forwarded to the load).
    std::uint32_t uiIndices = ReadIndices(m_pucCursor);
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 2) {
        std::uint8_t* pucPixel = pucBlock + uiPixel * 4;
        const std::uint32_t uiAlpha = pucPixel[3];
        NiPixelRowSupport::Store32(pucPixel, auiPixels[uiIndices & 3] | (uiAlpha << 24));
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
    const std::uint32_t uiA0 = m_pucCursor[0];
    const std::uint32_t uiA1 = m_pucCursor[1];
    std::uint8_t aucAlphas[8];
    aucAlphas[0] = static_cast<std::uint8_t>(uiA0);
    aucAlphas[1] = static_cast<std::uint8_t>(uiA1);
    if (uiA0 > uiA1) {
        for (std::uint32_t ui = 1; ui < 7; ui++) {
            aucAlphas[ui + 1] = static_cast<std::uint8_t>(((7 - ui) * uiA0 + ui * uiA1) / 7);
        }
    } else {
        for (std::uint32_t ui = 1; ui < 5; ui++) {
            aucAlphas[ui + 1] = static_cast<std::uint8_t>(((5 - ui) * uiA0 + ui * uiA1) / 5);
        }
        aucAlphas[6] = 0;
        aucAlphas[7] = 255;
    }
    // Sixteen 3-bit indices in the six bytes after the endpoints, least significant bits
    // first: the block as one little-endian u64 without its low two bytes.
    std::uint64_t uiIndices = LittleEndian::LoadU64(m_pucCursor) >> 16;
    for (std::uint32_t uiPixel = 0; uiPixel < 16; uiPixel++, uiIndices >>= 3) {
        pucBlock[uiPixel * 4 + 3] = aucAlphas[uiIndices & 7];
    }
    m_pucCursor += 8;
}
