/*
 * Decodes a DDS stream into pixel data in two stages: the 128 bytes of magic and header are
 * checked and turned into member state, then the levels of each face are read as that state
 * directs. The state shared by the stages is the level count, the source format, the bit count and
 * the channel masks, so a header must have been accepted before any pixels are read. A bit count
 * of 0 marks block and float formats, whose bytes are copied unchanged. Other images are converted
 * level by level, with 16-bit and 32-bit pixels going through per-channel lookup tables.
 */
#include "engine/renderer/image/NiDDSImageReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiImageReaderSupport.h"
#include "platform/system/LittleEndian.h"

using namespace NiImageReaderSupport;

namespace {

// The offset of each header field used, in the 124 bytes after the magic (the pitch, the 44
// reserved bytes, the pixel-format block's size and the caps' tail are not used).
enum HeaderOffset : std::size_t {
    // Offsets count from the end of the magic, so a field's place in the file is 4 bytes further
    // on: the height at 8 is file byte 12.
    AT_HEADER_SIZE = 0,
    AT_FLAGS = 4,
    AT_HEIGHT = 8,
    AT_WIDTH = 12,
    AT_DEPTH = 20,
    AT_MIPMAP_COUNT = 24,
    AT_PF_FLAGS = 76,
    AT_FOURCC = 80,
    AT_BIT_COUNT = 84,
    // The first of four consecutive words in the order of the MASK_ constants: red at 88, green at
    // 92, blue at 96 and alpha at 100.
    AT_MASKS = 88,
    AT_CAPS1 = 104,
    AT_CAPS2 = 108,
};

// 16-bit levels are read in pieces of this many bytes.
constexpr std::uint32_t PIECE_BYTES = 512;

// One channel of an uncompressed pixel: its mask, its shift, and the 8-bit value of each of its
// raw values (a channel without bits gives its fallback).
struct ChannelTable {
    std::uint32_t m_uiMask;
    std::uint32_t m_uiShift;
    std::uint8_t m_aucValues[256];

    // The mask must have passed IsUsableMask: 8 bits fill exactly the 256 entries, and a ninth
    // would write past the table.
    void Build(std::uint32_t uiMask, std::uint8_t ucFallback) {
        m_uiMask = uiMask;
        // countr_zero of 0 is 32, and shifting a 32-bit value by that is undefined, so an empty
        // mask gets shift 0. Get then looks up entry 0, which holds the fallback.
        m_uiShift = uiMask ? static_cast<std::uint32_t>(std::countr_zero(uiMask)) : 0;
        const std::uint32_t uiBits = static_cast<std::uint32_t>(std::popcount(uiMask));
        std::memset(m_aucValues, ucFallback, sizeof(m_aucValues));
        if (uiBits == 0) {
            return;
        }
        // Entries from 1 << uiBits upward keep the fallback, but Get cannot reach them because the
        // mask limits the index.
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
    // An empty mask has to leave here, before the shift by countr_zero below would become a shift
    // by 32.
    if (uiMask == 0) {
        return true;
    }
    // With its low zeros shifted out, a single run is one less than a power of two, so adding 1
    // shares no bit with it. 0xF800 gives 0x1F, and 0x1F & 0x20 is 0, while the split mask 0x5
    // gives 5 & 6 = 4 and is refused. The test for 32 bits avoids an undefined shift by 32.
    const std::uint32_t uiRun = uiMask >> std::countr_zero(uiMask);
    return (uiRun & (uiRun + 1)) == 0 && std::popcount(uiMask) <= 8 &&
           (uiBitCount >= 32 || (uiMask >> uiBitCount) == 0);
}

std::uint32_t ReverseBytes(std::uint32_t uiValue) {
    return (uiValue >> 24) | ((uiValue >> 8) & 0xFF00) | ((uiValue << 8) & 0xFF0000) |
           (uiValue << 24);
}

} // namespace

// The header's u32 words: little-endian, or big-endian in a byte-swapped file.
class NiDDSImageReader::HeaderWords {
public:
    // Keeps only the pointer, so the header bytes must outlive this object.
    HeaderWords(const std::uint8_t* pucHeader, bool bSwapped)
        : m_pucHeader(pucHeader), m_bSwapped(bSwapped) {}

    // Get
    //   Reads the word at uiOffset into uiValue; false, uiValue untouched, past the header.
    bool Get(std::size_t uiOffset, std::uint32_t& uiValue) const {
        // The word goes through a local so that a failed load leaves the caller's variable as it
        // was.
        std::uint32_t uiWord = 0;
        if (!LittleEndian::Load(m_pucHeader, HEADER_SIZE, uiOffset, uiWord)) {
            return false;
        }
        uiValue = m_bSwapped ? ReverseBytes(uiWord) : uiWord;
        return true;
    }

private:
    const std::uint8_t* m_pucHeader;
    bool m_bSwapped;
};

// Until a header has been read, the level count is 0 and the DXT1 source format is just a starting
// value.
NiDDSImageReader::NiDDSImageReader()
    : m_uiHeight(0), m_uiWidth(0), m_uiLevelCount(0), m_kSourceFormat(NiPixelFormat::DXT1),
      m_uiBitCount(0), m_auiMasks{} {}

NiDDSImageReader::~NiDDSImageReader() = default;

bool NiDDSImageReader::CanRead(const char* pcExtension) const {
    static const char* const s_apcExtensions[] = {".dds", nullptr};
    return IsExtension(pcExtension, s_apcExtensions);
}

// Copies of the value are laid side by side from bit 7 down, and the last one is cut off at bit 0.
// For the 3-bit value 5 the shifts are 5, 2 and -1, giving 160 | 20 | 2 = 182. Widths outside 1 to
// 8 give 0, which also keeps a step of 0 from looping forever.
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

// The output parameters are set only after every check has passed, so a refusal leaves them alone.
// The members are filled along the way and can then hold a mix of old and new values.
bool NiDDSImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    // ReadFile already holds this lock when it calls here, so the lock must allow the same thread
    // to take it twice.
    const ReadLock kLock(*this);
    ClearLastError();
    // Clears a setting that an earlier use of the stream may have left on. For a byte-swapped file
    // it is turned on below and stays on after the return, because ReadRGBLevel relies on it for
    // its words.
    kFile.SetEndianSwap(false);
    std::uint8_t aucMagic[4];
    if (!ReadBytes(kFile, aucMagic, sizeof(aucMagic))) {
        return SetLastError("the file ends before its magic");
    }
    const std::uint32_t uiMagic = LittleEndian::LoadU32(aucMagic);
    const bool bSwapped = uiMagic != MAGIC;
    if (bSwapped) {
        if (ReverseBytes(uiMagic) != MAGIC) {
            return SetLastError("the file does not start with \"DDS \"");
        }
        kFile.SetEndianSwap(true);
    }

    std::uint8_t aucHeader[HEADER_SIZE];
    if (!ReadBytes(kFile, aucHeader, sizeof(aucHeader))) {
        return SetLastError("the file ends inside its 124-byte header");
    }
    // The header was read as plain bytes, so its words are put in order here and not by the
    // stream.
    const HeaderWords kWords(aucHeader, bSwapped);
    std::uint32_t uiHeaderSize = 0;
    std::uint32_t uiFlags = 0;
    std::uint32_t uiDepth = 0;
    std::uint32_t uiMipmapCount = 0;
    std::uint32_t uiCaps1 = 0;
    std::uint32_t uiCaps2 = 0;
    if (!kWords.Get(AT_HEADER_SIZE, uiHeaderSize) || !kWords.Get(AT_FLAGS, uiFlags) ||
        !kWords.Get(AT_HEIGHT, m_uiHeight) || !kWords.Get(AT_WIDTH, m_uiWidth) ||
        !kWords.Get(AT_DEPTH, uiDepth) || !kWords.Get(AT_MIPMAP_COUNT, uiMipmapCount) ||
        !kWords.Get(AT_CAPS1, uiCaps1) || !kWords.Get(AT_CAPS2, uiCaps2)) {
        return SetLastError("the header is cut short");
    }
    if (uiHeaderSize != HEADER_SIZE) {
        return SetLastError("a header size of %u, not %u", uiHeaderSize, HEADER_SIZE);
    }
    if ((uiFlags & FLAGS_REQUIRED) != FLAGS_REQUIRED) {
        return SetLastError("header flags 0x%X lack caps, height, width or pixel format", uiFlags);
    }
    // The depth flag alone is accepted when the depth is 0. Volumes are also caught by their caps
    // bit below.
    if ((uiFlags & FLAG_DEPTH) && uiDepth != 0) {
        return SetLastError("a volume texture of depth %u", uiDepth);
    }
    NiPixelFormat kReported;
    if (!ReadPixelFormat(kWords, kReported)) {
        return false;
    }

    // Any one of the three bits is enough.
    if (!(uiCaps1 & (CAPS_COMPLEX | CAPS_TEXTURE | CAPS_MIPMAP))) {
        return SetLastError("caps 0x%X lack the texture, mipmap and complex bits", uiCaps1);
    }
    if (uiCaps2 & CAPS2_VOLUME) {
        return SetLastError("a volume texture");
    }
    const bool bCube = (uiCaps2 & CAPS2_CUBEMAP) != 0;
    // ReadFile reads six faces for every cube map, so a file that declares fewer cannot be laid
    // out that way.
    if (bCube && (uiCaps2 & CAPS2_CUBEMAP_ALL_FACES) != CAPS2_CUBEMAP_ALL_FACES) {
        return SetLastError("a cube map without all six faces");
    }
    if (!IsImageSizeInRange(m_uiWidth, m_uiHeight)) {
        return SetLastError("an image of %u x %u pixels is empty or too large", m_uiWidth,
                            m_uiHeight);
    }

    // A count of 0 asks for the full chain; a longer chain than the image has, or than pixel
    // data holds, would read levels that do not exist.
    const bool bMipmapped =
        (uiCaps1 & CAPS_COMPLEX) && (uiCaps1 & CAPS_MIPMAP) && uiMipmapCount != 1;
    const std::uint32_t uiFullChain = NiPixelData::ComputeMipmapLevels(m_uiWidth, m_uiHeight);
    // Without both the complex and the mipmap caps the stored count is ignored: a count of 5 then
    // still gives one level.
    m_uiLevelCount = bMipmapped ? (uiMipmapCount ? uiMipmapCount : uiFullChain) : 1;
    if (m_uiLevelCount > uiFullChain || m_uiLevelCount > NiPixelData::MAX_MIPMAP_LEVELS) {
        return SetLastError("%u mipmap levels, more than the image's chain of %u", m_uiLevelCount,
                            std::min(uiFullChain, NiPixelData::MAX_MIPMAP_LEVELS));
    }

    uiWidth = m_uiWidth;
    uiHeight = m_uiHeight;
    kFormat = kReported;
    bMipmap = bMipmapped;
    uiFaces = bCube ? 6 : 1;
    return true;
}

// Besides kFormat this sets the source format, bit count and masks that ReadFile and ReadRGBLevel
// use later.
bool NiDDSImageReader::ReadPixelFormat(const HeaderWords& kWords, NiPixelFormat& kFormat) {
    std::uint32_t uiFlags = 0;
    std::uint32_t uiFourCC = 0;
    if (!kWords.Get(AT_PF_FLAGS, uiFlags) || !kWords.Get(AT_FOURCC, uiFourCC)) {
        return SetLastError("the header is cut short");
    }
    // Tested before the RGB flag, so a header with both flags set is taken by its FourCC.
    if (uiFlags & PF_FOURCC) {
        // The word is already in native order, so the same constants match in normal and
        // byte-swapped files.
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
            return SetLastError("the FourCC 0x%08X is not read", uiFourCC);
        }
        // A bit count of 0 is what makes ReadFile copy the bytes unconverted, so every FourCC
        // format must set it, also to clear the value of a previous RGB file.
        m_uiBitCount = 0;
        std::fill(m_auiMasks, m_auiMasks + NUM_MASKS, 0u);
        kFormat = m_kSourceFormat;
        return true;
    }
    if (!(uiFlags & PF_RGB)) {
        return SetLastError("pixel-format flags 0x%X are neither FourCC nor RGB", uiFlags);
    }
    if (!kWords.Get(AT_BIT_COUNT, m_uiBitCount) ||
        !kWords.Get(AT_MASKS + 4 * MASK_RED, m_auiMasks[MASK_RED]) ||
        !kWords.Get(AT_MASKS + 4 * MASK_GREEN, m_auiMasks[MASK_GREEN]) ||
        !kWords.Get(AT_MASKS + 4 * MASK_BLUE, m_auiMasks[MASK_BLUE]) ||
        !kWords.Get(AT_MASKS + 4 * MASK_ALPHA, m_auiMasks[MASK_ALPHA])) {
        return SetLastError("the header is cut short");
    }
    // Without the alpha flag the stored mask does not count. Cleared, it makes the alpha table
    // give 255 for every pixel.
    if (!(uiFlags & PF_ALPHA_PIXELS)) {
        m_auiMasks[MASK_ALPHA] = 0;
    }
    if (m_uiBitCount != 16 && m_uiBitCount != 24 && m_uiBitCount != 32) {
        return SetLastError("an RGB bit count of %u, not 16, 24 or 32", m_uiBitCount);
    }
    // This check is what allows ChannelTable::Build to index its 256 entries without a test of its
    // own.
    for (std::uint32_t uiMask : m_auiMasks) {
        if (!IsUsableMask(uiMask, m_uiBitCount)) {
            return SetLastError("the channel mask 0x%08X is not one run of at most 8 bits", uiMask);
        }
    }
    m_kSourceFormat = NiPixelFormat::CreateFromRGBAMasks(
        static_cast<std::uint8_t>(m_uiBitCount), m_auiMasks[MASK_RED], m_auiMasks[MASK_GREEN],
        m_auiMasks[MASK_BLUE], m_auiMasks[MASK_ALPHA]);
    const bool bAlpha = m_auiMasks[MASK_ALPHA] != 0;
    // 32-bit pixels give RGBA32 even without an alpha mask, with alpha 255, so that they can be
    // converted in place. A 16-bit 5-6-5 image gives RGB24, and a 1-5-5-5 image with alpha gives
    // RGBA32.
    if (m_uiBitCount == 32 || (m_uiBitCount == 16 && bAlpha)) {
        kFormat = NiPixelFormat::RGBA32;
    } else {
        kFormat = NiPixelFormat::RGB24;
    }
    return true;
}

NiPixelData* NiDDSImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    // Held until the pixels are read, since the members set by ReadHeader steer the rest of this
    // method.
    const ReadLock kLock(*this);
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
    // Each side halves and stops at 1. An 8 x 2 image with four levels has 8 x 2, 4 x 1, 2 x 1 and
    // 1 x 1, or 23 pixels: at 32 bits that is 92 bytes a face and 552 for a cube map.
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        const std::uint32_t uiLevelWidth = std::max(uiWidth >> uiLevel, 1u);
        const std::uint32_t uiLevelHeight = std::max(uiHeight >> uiLevel, 1u);
        // The product is made in 64 bits because width times height times pixel size can exceed 32
        // bits.
        uiFaceBytes +=
            bStraight ? NiPixelData::ComputeLevelSize(m_kSourceFormat, uiLevelWidth, uiLevelHeight)
                      : std::uint64_t{uiLevelWidth} * uiLevelHeight * (m_uiBitCount / 8);
    }
    if (!HasBytes(kFile, uiFaceBytes * uiFaces)) {
        SetLastError("the file is too short for its levels and faces");
        return nullptr;
    }

    ReadTarget kTarget(pkOptionalDest, uiWidth, uiHeight, kFormat, uiLevels, uiFaces,
                       ReadTarget::SAME_COUNTS);
    NiPixelData* pkTarget = kTarget.Get();
    if (!pkTarget) {
        SetLastError("no memory for an image of %u x %u pixels", uiWidth, uiHeight);
        return nullptr;
    }
    // The file stores a face with all its levels before the next face, so the order of these two
    // loops must match the order of the reads.
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            std::uint8_t* pucDest = pkTarget->GetPixels(uiLevel, uiFace);
            const bool bRead =
                bStraight ? ReadBytes(kFile, pucDest, pkTarget->GetSizeInBytes(uiLevel))
                          : ReadRGBLevel(kFile, pucDest,
                                         pkTarget->GetWidth(uiLevel) * pkTarget->GetHeight(uiLevel),
                                         kFormat);
            if (!bRead) {
                SetLastError("the file ends inside level %u of face %u", uiLevel, uiFace);
                return nullptr;
            }
        }
    }
    // Reached only when every level has been read. After a failure part way, a reused
    // pkOptionalDest may already hold some of the new levels.
    return kTarget.Release();
}

bool NiDDSImageReader::ReadRGBLevel(NiFile& kFile, std::uint8_t* pucDest, std::uint32_t uiPixels,
                                    const NiPixelFormat& kFormat) {
    if (m_uiBitCount == 24) {
        // Three bytes in and three out, so the level is read straight into the destination.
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
        // An image without alpha comes out opaque, and a missing colour channel comes out as 0.
        akChannels[ui].Build(m_auiMasks[ui], ui == MASK_ALPHA ? 255 : 0);
    }
    if (m_uiBitCount == 32) {
        // Read as words, so that a byte-swapped file's pixels come out in order, then widened
        // in place.
        if (!ReadWords(kFile, pucDest, uiPixels, 4)) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < uiPixels; ui++, pucDest += 4) {
            // The whole pixel is loaded before its four bytes are overwritten, which is what makes
            // working in place possible. With the usual masks, 0x80112233 becomes the bytes 11,
            // 22, 33, 80 in hex.
            const std::uint32_t uiPixel = LittleEndian::LoadU32(pucDest);
            pucDest[0] = akChannels[MASK_RED].Get(uiPixel);
            pucDest[1] = akChannels[MASK_GREEN].Get(uiPixel);
            pucDest[2] = akChannels[MASK_BLUE].Get(uiPixel);
            pucDest[3] = akChannels[MASK_ALPHA].Get(uiPixel);
        }
        return true;
    }

    // 3 for RGB24 or 4 for RGBA32. Both are wider than the 2-byte source, so expanding in place
    // from the front would overwrite pixels not yet converted; hence the separate piece buffer.
    const std::uint32_t uiStride = kFormat.GetBitsPerPixel() / 8u;
    // The words come little-endian from the stream (a byte-swapped file's are swapped by it).
    std::uint8_t aucPiece[PIECE_BYTES];
    while (uiPixels > 0) {
        // At most 256 pixels a piece: a level of 700 is read as 256, 256 and 188.
        const std::uint32_t uiCount = std::min<std::uint32_t>(uiPixels, PIECE_BYTES / 2);
        if (!ReadWords(kFile, aucPiece, uiCount, 2)) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < uiCount; ui++, pucDest += uiStride) {
            // In a 5-6-5 pixel 0xFC00 the raw values are 31, 32 and 0, which the tables turn into
            // 255, 130 and 0.
            const std::uint32_t uiPixel = LittleEndian::LoadU16(aucPiece + 2 * ui);
            pucDest[0] = akChannels[MASK_RED].Get(uiPixel);
            pucDest[1] = akChannels[MASK_GREEN].Get(uiPixel);
            pucDest[2] = akChannels[MASK_BLUE].Get(uiPixel);
            // In RGB24 a fourth byte would belong to the next pixel and, after the last one, lie
            // past the level.
            if (uiStride == 4) {
                pucDest[3] = akChannels[MASK_ALPHA].Get(uiPixel);
            }
        }
        uiPixels -= uiCount;
    }
    return true;
}
