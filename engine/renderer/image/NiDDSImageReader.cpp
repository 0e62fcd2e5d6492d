#include "engine/renderer/image/NiDDSImageReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiImageReaderSupport.h"

using namespace NiImageReaderSupport;

namespace {

// The header's reserved words, the rest of a FourCC pixel-format block, and the caps' tail.
constexpr std::uint32_t RESERVED_BYTES = 44;
constexpr std::uint32_t FOURCC_BLOCK_REST = 20;
constexpr std::uint32_t CAPS_REST = 12;

// 16-bit levels are read in pieces of this many bytes.
constexpr std::uint32_t PIECE_BYTES = 512;

// One channel of an uncompressed pixel: its mask, its shift, and the 8-bit value of each of its
// raw values (a channel without bits gives its fallback).
struct ChannelTable {
    std::uint32_t m_uiMask;
    std::uint32_t m_uiShift;
    std::uint8_t m_aucValues[256];

    void Build(std::uint32_t uiMask, std::uint8_t ucFallback) {
        m_uiMask = uiMask;
        m_uiShift = uiMask ? static_cast<std::uint32_t>(std::countr_zero(uiMask)) : 0;
        const std::uint32_t uiBits = static_cast<std::uint32_t>(std::popcount(uiMask));
        std::memset(m_aucValues, ucFallback, sizeof(m_aucValues));
        if (uiBits == 0) {
            return;
        }
        for (std::uint32_t ui = 0; ui < (1u << uiBits); ui++) {
            m_aucValues[ui] = NiDDSImageReader::ExpandBits(ui, uiBits);
        }
    }

    std::uint8_t Get(std::uint32_t uiPixel) const {
        return m_aucValues[(uiPixel & m_uiMask) >> m_uiShift];
    }
};

// Whether a mask is one run of at most 8 bits inside a pixel of uiBitCount bits (or empty), so
// that its values index a channel table.
bool IsUsableMask(std::uint32_t uiMask, std::uint32_t uiBitCount) {
    if (uiMask == 0) {
        return true;
    }
    const std::uint32_t uiRun = uiMask >> std::countr_zero(uiMask);
    return (uiRun & (uiRun + 1)) == 0 && std::popcount(uiMask) <= 8 &&
           (uiBitCount >= 32 || (uiMask >> uiBitCount) == 0);
}

std::uint32_t Little32(const std::uint8_t* pucBytes) {
    return static_cast<std::uint32_t>(pucBytes[0]) | static_cast<std::uint32_t>(pucBytes[1]) << 8 |
           static_cast<std::uint32_t>(pucBytes[2]) << 16 |
           static_cast<std::uint32_t>(pucBytes[3]) << 24;
}

} // namespace

NiDDSImageReader::NiDDSImageReader()
    : m_uiHeight(0), m_uiWidth(0), m_uiLevelCount(0), m_kSourceFormat(NiPixelFormat::DXT1),
      m_uiBitCount(0), m_auiMasks{} {}

NiDDSImageReader::~NiDDSImageReader() = default;

bool NiDDSImageReader::CanRead(const char* pcExtension) const {
    static const char* const s_apcExtensions[] = {".dds", nullptr};
    return IsExtension(pcExtension, s_apcExtensions);
}

std::uint8_t NiDDSImageReader::ExpandBits(std::uint32_t uiValue, std::uint32_t uiBits) {
    if (uiBits == 0 || uiBits > 8) {
        return 0;
    }
    const int iBits = static_cast<int>(uiBits);
    std::uint32_t uiResult = 0;
    for (int iShift = 8 - iBits; iShift > -iBits; iShift -= iBits) {
        uiResult |= iShift >= 0 ? uiValue << iShift : uiValue >> -iShift;
    }
    return static_cast<std::uint8_t>(uiResult);
}

bool NiDDSImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    const ReaderLock kLock(m_kReadCriticalSection);
    kFile.SetEndianSwap(false);
    std::uint32_t uiMagic = 0;
    if (!NiStreamLoadBinary(kFile, uiMagic)) {
        return false;
    }
    if (uiMagic != MAGIC) {
        const std::uint32_t uiReversed = (uiMagic >> 24) | ((uiMagic >> 8) & 0xFF00) |
                                         ((uiMagic << 8) & 0xFF0000) | (uiMagic << 24);
        if (uiReversed != MAGIC) {
            return false;
        }
        kFile.SetEndianSwap(true);
    }

    std::uint32_t uiHeaderSize = 0;
    std::uint32_t uiFlags = 0;
    std::uint32_t uiDepth = 0;
    std::uint32_t uiMipmapCount = 0;
    if (!NiStreamLoadBinary(kFile, uiHeaderSize) || uiHeaderSize != HEADER_SIZE ||
        !NiStreamLoadBinary(kFile, uiFlags) || (uiFlags & FLAGS_REQUIRED) != FLAGS_REQUIRED ||
        !NiStreamLoadBinary(kFile, m_uiHeight) || !NiStreamLoadBinary(kFile, m_uiWidth) ||
        !Skip(kFile, 4) || !NiStreamLoadBinary(kFile, uiDepth) ||
        ((uiFlags & FLAG_DEPTH) && uiDepth != 0) || !NiStreamLoadBinary(kFile, uiMipmapCount) ||
        !Skip(kFile, RESERVED_BYTES)) {
        return false;
    }
    NiPixelFormat kReported;
    if (!ReadPixelFormat(kFile, kReported)) {
        return false;
    }

    std::uint32_t uiCaps1 = 0;
    std::uint32_t uiCaps2 = 0;
    if (!NiStreamLoadBinary(kFile, uiCaps1) || !NiStreamLoadBinary(kFile, uiCaps2) ||
        !Skip(kFile, CAPS_REST)) {
        return false;
    }
    if (!(uiCaps1 & (CAPS_COMPLEX | CAPS_TEXTURE | CAPS_MIPMAP)) || (uiCaps2 & CAPS2_VOLUME)) {
        return false;
    }
    const bool bCube = (uiCaps2 & CAPS2_CUBEMAP) != 0;
    if (bCube && (uiCaps2 & CAPS2_CUBEMAP_ALL_FACES) != CAPS2_CUBEMAP_ALL_FACES) {
        return false;
    }
    if (!IsImageSizeInRange(m_uiWidth, m_uiHeight)) {
        return false;
    }

    // A count of 0 asks for the full chain; a longer chain than the image has, or than pixel
    // data holds, would read levels that do not exist.
    const bool bMipmapped =
        (uiCaps1 & CAPS_COMPLEX) && (uiCaps1 & CAPS_MIPMAP) && uiMipmapCount != 1;
    const std::uint32_t uiFullChain = NiPixelData::ComputeMipmapLevels(m_uiWidth, m_uiHeight);
    m_uiLevelCount = bMipmapped ? (uiMipmapCount ? uiMipmapCount : uiFullChain) : 1;
    if (m_uiLevelCount > uiFullChain || m_uiLevelCount > NiPixelData::MAX_MIPMAP_LEVELS) {
        return false;
    }

    uiWidth = m_uiWidth;
    uiHeight = m_uiHeight;
    kFormat = kReported;
    bMipmap = bMipmapped;
    uiFaces = bCube ? 6 : 1;
    return true;
}

bool NiDDSImageReader::ReadPixelFormat(NiFile& kFile, NiPixelFormat& kFormat) {
    std::uint32_t uiSize = 0;
    std::uint32_t uiFlags = 0;
    std::uint32_t uiFourCC = 0;
    if (!NiStreamLoadBinary(kFile, uiSize) || !NiStreamLoadBinary(kFile, uiFlags) ||
        !NiStreamLoadBinary(kFile, uiFourCC)) {
        return false;
    }
    if (uiFlags & PF_FOURCC) {
        switch (uiFourCC) {
        case FOURCC_DXT1:
            m_kSourceFormat = NiPixelFormat::DXT1;
            break;
        case FOURCC_DXT3:
            m_kSourceFormat = NiPixelFormat::DXT3;
            break;
        case FOURCC_DXT5:
            m_kSourceFormat = NiPixelFormat::DXT5;
            break;
        case FOURCC_R16F:
            m_kSourceFormat = NiPixelFormat::R16F;
            break;
        case FOURCC_G16R16F:
            m_kSourceFormat = NiPixelFormat::RG16F;
            break;
        case FOURCC_A16B16G16R16F:
            m_kSourceFormat = NiPixelFormat::RGBA64;
            break;
        case FOURCC_R32F:
            m_kSourceFormat = NiPixelFormat::R32F;
            break;
        case FOURCC_G32R32F:
            m_kSourceFormat = NiPixelFormat::RG32F;
            break;
        case FOURCC_A32B32G32R32F:
            m_kSourceFormat = NiPixelFormat::RGBA128;
            break;
        default:
            return false;
        }
        m_uiBitCount = 0;
        std::fill(m_auiMasks, m_auiMasks + NUM_MASKS, 0u);
        kFormat = m_kSourceFormat;
        return Skip(kFile, FOURCC_BLOCK_REST);
    }
    if (!(uiFlags & PF_RGB)) {
        return false;
    }
    if (!NiStreamLoadBinary(kFile, m_uiBitCount) || !NiStreamLoadBinary(kFile, m_auiMasks[0]) ||
        !NiStreamLoadBinary(kFile, m_auiMasks[1]) || !NiStreamLoadBinary(kFile, m_auiMasks[2]) ||
        !NiStreamLoadBinary(kFile, m_auiMasks[3])) {
        return false;
    }
    if (!(uiFlags & PF_ALPHA_PIXELS)) {
        m_auiMasks[MASK_ALPHA] = 0;
    }
    if (m_uiBitCount != 16 && m_uiBitCount != 24 && m_uiBitCount != 32) {
        return false;
    }
    for (std::uint32_t uiMask : m_auiMasks) {
        if (!IsUsableMask(uiMask, m_uiBitCount)) {
            return false;
        }
    }
    m_kSourceFormat = NiPixelFormat::CreateFromRGBAMasks(
        static_cast<std::uint8_t>(m_uiBitCount), m_auiMasks[MASK_RED], m_auiMasks[MASK_GREEN],
        m_auiMasks[MASK_BLUE], m_auiMasks[MASK_ALPHA]);
    const bool bAlpha = m_auiMasks[MASK_ALPHA] != 0;
    if (m_uiBitCount == 32 || (m_uiBitCount == 16 && bAlpha)) {
        kFormat = NiPixelFormat::RGBA32;
    } else {
        kFormat = NiPixelFormat::RGB24;
    }
    return true;
}

NiPixelData* NiDDSImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    const ReaderLock kLock(m_kReadCriticalSection);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    if (!ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
        return nullptr;
    }
    const std::uint32_t uiLevels = m_uiLevelCount;
    // Block and float formats keep their bytes. Uncompressed pixels always go through their
    // masks, which for a layout equal to the one reported gives the same bytes, and reads the
    // words of a byte-swapped file in their order.
    const bool bStraight = m_uiBitCount == 0;

    // The file must hold every level of every face before the image is made.
    std::uint64_t uiFaceBytes = 0;
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        const std::uint32_t uiLevelWidth = std::max(uiWidth >> uiLevel, 1u);
        const std::uint32_t uiLevelHeight = std::max(uiHeight >> uiLevel, 1u);
        uiFaceBytes +=
            bStraight ? NiPixelData::ComputeLevelSize(m_kSourceFormat, uiLevelWidth, uiLevelHeight)
                      : std::uint64_t{uiLevelWidth} * uiLevelHeight * (m_uiBitCount / 8);
    }
    if (!HasBytes(kFile, uiFaceBytes * uiFaces)) {
        return nullptr;
    }

    ReadTarget kTarget(pkOptionalDest, uiWidth, uiHeight, kFormat, uiLevels, uiFaces,
                       ReadTarget::SAME_COUNTS);
    NiPixelData* pkTarget = kTarget.Get();
    if (!pkTarget) {
        return nullptr;
    }
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            std::uint8_t* pucDest = pkTarget->GetPixels(uiLevel, uiFace);
            const bool bRead =
                bStraight ? ReadBytes(kFile, pucDest, pkTarget->GetSizeInBytes(uiLevel))
                          : ReadRGBLevel(kFile, pucDest,
                                         pkTarget->GetWidth(uiLevel) * pkTarget->GetHeight(uiLevel),
                                         kFormat);
            if (!bRead) {
                return nullptr;
            }
        }
    }
    return kTarget.Release();
}

bool NiDDSImageReader::ReadRGBLevel(NiFile& kFile, std::uint8_t* pucDest, std::uint32_t uiPixels,
                                    const NiPixelFormat& kFormat) {
    if (m_uiBitCount == 24) {
        if (!ReadBytes(kFile, pucDest, std::uint64_t{uiPixels} * 3)) {
            return false;
        }
        if (m_auiMasks[MASK_RED] == 0xFF0000) {
            for (std::uint32_t ui = 0; ui < uiPixels; ui++, pucDest += 3) {
                std::swap(pucDest[0], pucDest[2]);
            }
        }
        return true;
    }

    ChannelTable akChannels[NUM_MASKS];
    for (std::uint32_t ui = 0; ui < NUM_MASKS; ui++) {
        akChannels[ui].Build(m_auiMasks[ui], ui == MASK_ALPHA ? 255 : 0);
    }
    if (m_uiBitCount == 32) {
        // Read as words, so that a byte-swapped file's pixels come out in order, then widened
        // in place.
        if (!ReadWords(kFile, pucDest, uiPixels, 4)) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < uiPixels; ui++, pucDest += 4) {
            const std::uint32_t uiPixel = Little32(pucDest);
            pucDest[0] = akChannels[MASK_RED].Get(uiPixel);
            pucDest[1] = akChannels[MASK_GREEN].Get(uiPixel);
            pucDest[2] = akChannels[MASK_BLUE].Get(uiPixel);
            pucDest[3] = akChannels[MASK_ALPHA].Get(uiPixel);
        }
        return true;
    }

    const std::uint32_t uiStride = kFormat.GetBitsPerPixel() / 8u;
    std::uint16_t ausPiece[PIECE_BYTES / 2];
    while (uiPixels > 0) {
        const std::uint32_t uiCount = std::min<std::uint32_t>(uiPixels, PIECE_BYTES / 2);
        if (!ReadWords(kFile, ausPiece, uiCount, 2)) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < uiCount; ui++, pucDest += uiStride) {
            const std::uint32_t uiPixel = ausPiece[ui];
            pucDest[0] = akChannels[MASK_RED].Get(uiPixel);
            pucDest[1] = akChannels[MASK_GREEN].Get(uiPixel);
            pucDest[2] = akChannels[MASK_BLUE].Get(uiPixel);
            if (uiStride == 4) {
                pucDest[3] = akChannels[MASK_ALPHA].Get(uiPixel);
            }
        }
        uiPixels -= uiCount;
    }
    return true;
}
