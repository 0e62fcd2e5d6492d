/*
 * Decodes an uncompressed bitmap front to back, each step consuming bytes from where the last one
 * stopped. ReadFile starts with ReadHeader, which validates the two headers and leaves their
 * values in the members; ReadColorTable and ReadRows then work from those members, so neither can
 * run before a successful ReadHeader. Between them ReadFile skips whatever lies before the pixels
 * and makes the target image. Because the members describe one file at a time, both public read
 * methods hold a ReadLock on the reader.
 */
#include "engine/renderer/image/NiBMPImageReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiImageReaderSupport.h"
#include "engine/renderer/image/NiPaletteTable.h"
#include "platform/system/LittleEndian.h"

using namespace NiImageReaderSupport;

namespace {

// The offset of each field used in the file header and the information header after it (the
// file size, reserved words, planes, image size, resolutions and important colours are not).
enum HeaderOffset : std::size_t {
    // Offsets count from the start of the file, so a field of the information header has the 14
    // bytes of the file header added: the width, 4 bytes into its header, is at 18.
    AT_MAGIC = 0,
    AT_PIXEL_DATA_OFFSET = 10,
    AT_INFO_SIZE = 14,
    AT_WIDTH = 18,
    AT_HEIGHT = 22,
    AT_BIT_COUNT = 28,
    AT_COMPRESSION = 30,
    AT_COLORS_USED = 46,
};

// The bytes of a file row of that many bytes of pixels, padded to a multiple of 4.
std::uint64_t PaddedRow(std::uint64_t uiBytes) {
    // Adding 3 and clearing the two low bits rounds up: 15 bytes (5 pixels of 24 bits) give 18,
    // then 16, while 16 stays 16.
    return (uiBytes + 3) & ~std::uint64_t{3};
}

// Swaps the first and third byte of every pixel of uiStride bytes (blue first to red first).
void SwapRedAndBlue(std::uint8_t* pucPixels, std::size_t uiPixels, std::uint32_t uiStride) {
    // The stride must be at least 3; with 4 the last byte of each pixel stays as it is.
    for (std::size_t ui = 0; ui < uiPixels; ui++, pucPixels += uiStride) {
        std::swap(pucPixels[0], pucPixels[2]);
    }
}

} // namespace

// These are placeholders until ReadHeader overwrites them.
NiBMPImageReader::NiBMPImageReader()
    : m_uiWidth(0), m_uiHeight(0), m_kOutputFormat(NiPixelFormat::RGB24), m_usBitCount(0),
      m_uiColorsUsed(0), m_uiPixelDataOffset(0), m_uiHeaderSize(0), m_bBottomUp(false) {}

NiBMPImageReader::~NiBMPImageReader() = default;

bool NiBMPImageReader::CanRead(const char* pcExtension) const {
    static const char* const s_apcExtensions[] = {".bmp", nullptr};
    return IsExtension(pcExtension, s_apcExtensions);
}

// Leaves the file just after the first 54 bytes, where ReadFile carries on. The members may
// already be changed when it returns false, but the size and format arguments are set only on
// success.
bool NiBMPImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    const ReadLock kLock(*this);
    ClearLastError();
    // Load does the little-endian decoding from raw bytes, so the file itself must not swap any.
    kFile.SetEndianSwap(false);
    uiFaces = 1;
    std::uint8_t aucHeader[FILE_HEADER_SIZE + INFO_HEADER_SIZE];
    using LittleEndian::Load;
    const std::size_t uiSize = sizeof(aucHeader);
    std::uint16_t usMagic = 0;
    // The magic is read by itself so that a short file of another kind is reported as not a bitmap
    // rather than as a truncated one.
    if (!ReadBytes(kFile, aucHeader, sizeof(usMagic)) ||
        !Load(aucHeader, uiSize, AT_MAGIC, usMagic) || usMagic != MAGIC) {
        return SetLastError("the file does not start with \"BM\"");
    }

    std::int32_t iHeight = 0;
    std::uint32_t uiCompression = 0;
    if (!ReadBytes(kFile, aucHeader + sizeof(usMagic), uiSize - sizeof(usMagic)) ||
        !Load(aucHeader, uiSize, AT_PIXEL_DATA_OFFSET, m_uiPixelDataOffset) ||
        !Load(aucHeader, uiSize, AT_INFO_SIZE, m_uiHeaderSize) ||
        !Load(aucHeader, uiSize, AT_WIDTH, m_uiWidth) ||
        !Load(aucHeader, uiSize, AT_HEIGHT, iHeight) ||
        !Load(aucHeader, uiSize, AT_BIT_COUNT, m_usBitCount) ||
        !Load(aucHeader, uiSize, AT_COMPRESSION, uiCompression) ||
        !Load(aucHeader, uiSize, AT_COLORS_USED, m_uiColorsUsed)) {
        return SetLastError("the file ends inside its headers");
    }

    switch (m_usBitCount) {
    case 4:
    case 8:
        m_kOutputFormat = NiPixelFormat::PAL8;
        break;
    case 24:
        m_kOutputFormat = NiPixelFormat::RGB24;
        break;
    case 32:
        m_kOutputFormat = NiPixelFormat::RGBA32;
        break;
    default:
        return SetLastError("%u bits per pixel, not 4, 8, 24 or 32", m_usBitCount);
    }
    if (uiCompression == COMPRESSION_RLE8 || uiCompression == COMPRESSION_RLE4) {
        return SetLastError("run-length compressed pixels");
    }
    // A smaller header (the oldest bitmaps) holds other fields than those just read.
    if (m_uiHeaderSize < INFO_HEADER_SIZE) {
        return SetLastError("an information header of %u bytes, fewer than %u", m_uiHeaderSize,
                            INFO_HEADER_SIZE);
    }
    // The sign of the height gives only the row order. Negating as unsigned also covers the lowest
    // 32-bit value, whose signed negation would overflow: -2 becomes 2, and -2147483648 becomes
    // 2147483648. Zero counts as bottom-up here and is then refused as empty.
    m_bBottomUp = iHeight >= 0;
    m_uiHeight = iHeight >= 0 ? static_cast<std::uint32_t>(iHeight)
                              : 0u - static_cast<std::uint32_t>(iHeight);
    if (!IsImageSizeInRange(m_uiWidth, m_uiHeight)) {
        return SetLastError("an image of %u x %u pixels is empty or too large", m_uiWidth,
                            m_uiHeight);
    }
    // Zero colours used means a full table for palettized images: 16 entries for 4 bits, 256 for
    // 8. The deeper formats keep 0, as they need no table; a count made up for them would make
    // ReadFile skip pixel bytes, and shifting by 32 is undefined.
    if (m_uiColorsUsed == 0 && m_usBitCount != 24 && m_usBitCount != 32) {
        m_uiColorsUsed = 1u << m_usBitCount;
    }
    // The colour table is read into 256 entries; what lies beyond them is skipped with the
    // gap before the pixels.
    m_uiColorsUsed = std::min(m_uiColorsUsed, MAX_COLORS);

    uiWidth = m_uiWidth;
    uiHeight = m_uiHeight;
    kFormat = m_kOutputFormat;
    bMipmap = true;
    return true;
}

NiPixelData* NiBMPImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    // ReadHeader takes the same lock again while this one is held, so ReadLock has to allow
    // nesting. Holding it here keeps the members unchanged until the rows are read.
    const ReadLock kLock(*this);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    if (!ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
        return nullptr;
    }

    // The colour table follows the information header, whatever size it declares.
    const bool bPalettized = m_kOutputFormat == NiPixelFormat::PAL8;
    NiPalette::PaletteEntry akEntries[MAX_COLORS];
    // The subtraction cannot wrap, since ReadHeader refuses sizes under 40. A header of 124 bytes
    // skips 84 here, one of 40 skips none.
    if (!Skip(kFile, m_uiHeaderSize - INFO_HEADER_SIZE)) {
        SetLastError("the file ends inside its information header");
        return nullptr;
    }
    // A 24- or 32-bit file may carry a colour table too; its entries are passed over unused.
    if (bPalettized ? !ReadColorTable(kFile, akEntries)
                    : !Skip(kFile, std::uint64_t{m_uiColorsUsed} * 4)) {
        SetLastError("the file ends inside its colour table");
        return nullptr;
    }
    // Signed 64-bit arithmetic lets the gap go negative. An 8-bit file with 256 colours and its
    // pixels at 1078 gives 1078 - 14 - 40 - 1024 = 0. With a gap of zero or less nothing is
    // skipped and the rows are read from the current position.
    const std::int64_t iGap = std::int64_t{m_uiPixelDataOffset} - FILE_HEADER_SIZE -
                              std::int64_t{m_uiHeaderSize} - std::int64_t{m_uiColorsUsed} * 4;
    if (iGap > 0 && !Skip(kFile, static_cast<std::uint64_t>(iGap))) {
        SetLastError("the file ends before its pixels");
        return nullptr;
    }

    // The file must hold every row before the image is made.
    const std::uint64_t uiRowBytes = m_usBitCount == 4
                                         ? (std::uint64_t{uiWidth} + 1) / 2
                                         : std::uint64_t{uiWidth} * (m_usBitCount / 8u);
    // A tiny file that declares a huge image is thus refused without allocating for it. For 4 bits
    // and a width of 5, a row has 3 bytes of pixels and takes 4 in the file.
    if (!HasBytes(kFile, PaddedRow(uiRowBytes) * uiHeight)) {
        SetLastError("the file is too short for its rows");
        return nullptr;
    }

    ReadTarget kTarget(pkOptionalDest, uiWidth, uiHeight, m_kOutputFormat, 1, 1,
                       ReadTarget::ANY_COUNTS);
    NiPixelData* pkTarget = kTarget.Get();
    if (!pkTarget) {
        SetLastError("no memory for an image of %u x %u pixels", uiWidth, uiHeight);
        return nullptr;
    }
    if (bPalettized) {
        // Only the first m_uiColorsUsed entries were filled, so that count goes along with the
        // array.
        pkTarget->SetPalette(
            NiPaletteTable::Create(false, akEntries, m_uiColorsUsed, NiPaletteTable::PAL8_ENTRIES));
    }
    if (!ReadRows(kFile, *pkTarget)) {
        SetLastError("the file ends inside its rows");
        return nullptr;
    }
    // The image leaves kTarget only once every row is in; the failure paths return null without
    // releasing it.
    return kTarget.Release();
}

bool NiBMPImageReader::ReadColorTable(NiFile& kFile, NiPalette::PaletteEntry* pkEntries) {
    std::uint8_t aucTable[MAX_COLORS * 4];
    // ReadHeader capped the count at 256, so the read fits the 1024 bytes of aucTable.
    if (!ReadBytes(kFile, aucTable, std::uint64_t{m_uiColorsUsed} * 4)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiColorsUsed; ui++) {
        const std::uint8_t* pucEntry = aucTable + ui * 4;
        pkEntries[ui] = {pucEntry[2], pucEntry[1], pucEntry[0], 255};
    }
    return true;
}

// Expects the file at the first pixel row and a target of the size and format ReadHeader found.
// Rows are written straight into the target, so a short read leaves the earlier ones there.
bool NiBMPImageReader::ReadRows(NiFile& kFile, NiPixelData& kTarget) {
    const std::uint32_t uiWidth = m_uiWidth;
    const std::uint32_t uiHeight = m_uiHeight;
    const std::uint32_t uiStride = kTarget.GetPixelStride();
    const std::size_t uiDestRow = std::size_t{uiWidth} * uiStride;
    std::uint8_t* pucPixels = kTarget.GetPixels();

    if (m_usBitCount == 4) {
        // The target has one byte per pixel and the file half of one, so each row goes through a
        // buffer that also takes the padding.
        const std::size_t uiFileRow = static_cast<std::size_t>(PaddedRow((uiWidth + 1ull) / 2));
        std::unique_ptr<std::uint8_t[]> spRow(new (std::nothrow) std::uint8_t[uiFileRow]);
        if (!spRow) {
            return false;
        }
        for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
            if (!ReadBytes(kFile, spRow.get(), uiFileRow)) {
                return false;
            }
            // The first file row of a bottom-up image is the lowest: with a height of 3, rows 0,
            // 1, 2 go to 2, 1, 0.
            const std::uint32_t uiDestY = m_bBottomUp ? uiHeight - 1 - uiRow : uiRow;
            std::uint8_t* pucDest = pucPixels + uiDestRow * uiDestY;
            for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
                const std::uint8_t ucByte = spRow[uiX / 2];
                // The high half of a byte is the left pixel: 0x1F gives index 1, then 15. An odd
                // width leaves the low half of the last byte unused.
                pucDest[uiX] = static_cast<std::uint8_t>((uiX & 1) ? ucByte & 15 : ucByte >> 4);
            }
        }
        return true;
    }

    // From here on a file pixel is as wide as a target pixel, so the target's row length gives the
    // file's once padded.
    const std::size_t uiFileRow = static_cast<std::size_t>(PaddedRow(uiDestRow));
    // Top-down rows without padding lie in the file just as in memory, so one read takes them all.
    if (!m_bBottomUp && uiFileRow == uiDestRow) {
        if (!ReadBytes(kFile, pucPixels, uiDestRow * uiHeight)) {
            return false;
        }
    } else {
        // Rounding up to 4 adds at most 3 bytes. They are read to move past them and never used; a
        // bottom-up row without padding asks for 0 bytes here.
        std::uint8_t aucPadding[3];
        for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
            const std::uint32_t uiDestY = m_bBottomUp ? uiHeight - 1 - uiRow : uiRow;
            if (!ReadBytes(kFile, pucPixels + uiDestRow * uiDestY, uiDestRow) ||
                !ReadBytes(kFile, aucPadding, uiFileRow - uiDestRow)) {
                return false;
            }
        }
    }
    // Palette indices have a stride below 3 and need no swap. The swap runs over the whole level
    // as one block, which relies on its rows following each other without gaps.
    if (uiStride >= 3) {
        SwapRedAndBlue(pucPixels, std::size_t{uiWidth} * uiHeight, uiStride);
    }
    return true;
}
