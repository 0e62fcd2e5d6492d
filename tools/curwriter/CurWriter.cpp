/*
 * Builds the bytes of a cursor file in memory and, on request, saves them. WriteCursor checks the
 * picture, settles the palette, computes every offset from the strides, then fills one zeroed
 * buffer through raw pointers, so the sizes must be final before the first store. Its row loop
 * sends each pixel to the AND mask and to the XOR image of the chosen form. JoinCursors relies on
 * the fixed 22-byte start that WriteCursor produces, and an empty vector means refusal throughout.
 */
#include "tools/curwriter/CurWriter.h"

#include <algorithm>
#include <fstream>

#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint32_t kLargestSide = 256;
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kHeaderSize = 40;
constexpr std::uint32_t kBlack = 0x000000;

bool IsOpaque(std::uint32_t uiPixel) {
    return (uiPixel >> 24) >= 128;
}

bool IsBright(std::uint32_t uiPixel) {
    // The channel sum is compared with 384, an average of 128, without weighting the colours: pure
    // green (255) is dark, yellow (510) is bright.
    return (uiPixel & 0xFF) + ((uiPixel >> 8) & 0xFF) + ((uiPixel >> 16) & 0xFF) >= 3 * 128;
}

std::uint32_t BitsOf(CurFormat eFormat) {
    switch (eFormat) {
    case CurFormat::Colour32:
        return 32;
    case CurFormat::Colour24:
        return 24;
    case CurFormat::Paletted8:
        return 8;
    case CurFormat::Paletted4:
        return 4;
    case CurFormat::Monochrome:
        return 1;
    }
    return 0;
}

// BuildPalette
//   Black first (transparent pixels take it, so they leave the screen as it is), then the
//   picture's other opaque colours in the order they appear; false when more than uiRoom.
bool BuildPalette(const CurPicture& kPicture, std::size_t uiRoom,
                  std::vector<std::uint32_t>& kPalette) {
    // Black takes one slot even when no pixel uses it, so 4 bits leave room for 15 other colours.
    // Opaque black pixels share index 0 with it.
    kPalette.assign(1, kBlack);
    for (std::uint32_t uiPixel : kPicture.pixels) {
        const std::uint32_t uiColour = uiPixel & 0xFFFFFF;
        if (!IsOpaque(uiPixel) ||
            std::find(kPalette.begin(), kPalette.end(), uiColour) != kPalette.end()) {
            continue;
        }
        // Checked before the push, so a full palette still accepts pixels whose colour it already
        // holds, and no index outgrows its bit width.
        if (kPalette.size() == uiRoom) {
            return false;
        }
        kPalette.push_back(uiColour);
    }
    return true;
}

// Packs a value into a row with the leftmost pixel in the highest bits. At 4 bits, x = 0 gets
// shift 4 and x = 1 gets shift 0 of the same byte. The value is ORed in, so the row must start
// zeroed and each pixel be put once; uiBits must divide 8, or a value would straddle two bytes.
void PutBits(std::uint8_t* pucRow, std::uint32_t x, std::uint32_t uiBits, std::uint32_t uiValue) {
    const std::uint32_t uiBit = x * uiBits;
    const std::uint32_t uiShift = 8 - uiBits - uiBit % 8;
    pucRow[uiBit / 8] = static_cast<std::uint8_t>(pucRow[uiBit / 8] | (uiValue << uiShift));
}

} // namespace

std::vector<std::uint8_t> WriteCursor(const CurPicture& kPicture, CurFormat eFormat,
                                      CurLayout* pkLayout) {
    const std::uint32_t uiWidth = kPicture.width;
    const std::uint32_t uiHeight = kPicture.height;
    // The side limit also keeps the later size arithmetic small. A hot spot equal to the side is
    // already outside, since positions count from 0.
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > kLargestSide || uiHeight > kLargestSide ||
        kPicture.pixels.size() != std::size_t{uiWidth} * uiHeight || kPicture.hotX >= uiWidth ||
        kPicture.hotY >= uiHeight) {
        return {};
    }
    const std::uint32_t uiBits = BitsOf(eFormat);
    std::vector<std::uint32_t> kPalette;
    // Monochrome comes first because its 1 bit would also pass the test below; its palette is
    // fixed, with index 1 as white. The 24 and 32 bit forms leave the palette empty, so their XOR
    // image directly follows the header.
    if (eFormat == CurFormat::Monochrome) {
        kPalette = {kBlack, 0xFFFFFF};
    } else if (uiBits <= 8 && !BuildPalette(kPicture, std::size_t{1} << uiBits, kPalette)) {
        return {};
    }
    // DIB rows are padded to whole 4-byte units. Five pixels at 24 bits are 120 bits, giving (120
    // + 31) / 32 * 4 = 16 bytes, one of them padding.
    const std::size_t uiXorStride = (std::size_t{uiWidth} * uiBits + 31) / 32 * 4;
    const std::size_t uiAndStride = (std::size_t{uiWidth} + 31) / 32 * 4;
    const std::size_t uiPaletteAt = kDirectorySize + kEntrySize + kHeaderSize;
    const std::size_t uiXorAt = uiPaletteAt + kPalette.size() * 4;
    const std::size_t uiAndAt = uiXorAt + uiXorStride * uiHeight;
    const std::size_t uiEnd = uiAndAt + uiAndStride * uiHeight;
    // The size in the directory entry covers header, palette, XOR image and AND mask. A 32 x 32
    // picture at 24 bits has 40 + 3072 + 128 = 3240 bytes here and 3262 in the whole file.
    const std::size_t uiImageBytes = uiEnd - (kDirectorySize + kEntrySize);
    // The zero fill does real work: reserved and unset header fields, row padding and the colour
    // of skipped transparent pixels are never stored later.
    std::vector<std::uint8_t> kBytes(uiEnd, 0);
    std::uint8_t* pucOut = kBytes.data();

    LittleEndian::StoreU16(pucOut + 0, 0);
    // Type 2 marks a cursor (an icon has 1); the next field is the number of images.
    LittleEndian::StoreU16(pucOut + 2, 2);
    LittleEndian::StoreU16(pucOut + 4, 1);
    std::uint8_t* pucEntry = pucOut + kDirectorySize;
    pucEntry[0] = static_cast<std::uint8_t>(uiWidth & 0xFF); // 256 is written as 0
    pucEntry[1] = static_cast<std::uint8_t>(uiHeight & 0xFF);
    // The count has one byte, so 256 colours become 0, as does a form without a palette. The full
    // count goes into the DIB header.
    pucEntry[2] = static_cast<std::uint8_t>(kPalette.size() < 256 ? kPalette.size() : 0);
    // In a cursor's entry these two fields hold the hot spot; an icon's entry has planes and bit
    // count there.
    LittleEndian::StoreU16(pucEntry + 4, kPicture.hotX);
    LittleEndian::StoreU16(pucEntry + 6, kPicture.hotY);
    LittleEndian::StoreU32(pucEntry + 8, static_cast<std::uint32_t>(uiImageBytes));
    LittleEndian::StoreU32(pucEntry + 12, static_cast<std::uint32_t>(kDirectorySize + kEntrySize));

    std::uint8_t* pucHeader = pucEntry + kEntrySize;
    LittleEndian::StoreU32(pucHeader + 0, static_cast<std::uint32_t>(kHeaderSize));
    LittleEndian::StoreU32(pucHeader + 4, uiWidth);
    // The height counts the XOR image and the AND mask together, so 32 rows are recorded as 64.
    LittleEndian::StoreU32(pucHeader + 8, uiHeight * 2);
    LittleEndian::StoreU16(pucHeader + 12, 1);
    LittleEndian::StoreU16(pucHeader + 14, static_cast<std::uint16_t>(uiBits));
    LittleEndian::StoreU32(pucHeader + 20, static_cast<std::uint32_t>(uiEnd - uiXorAt));
    // A palette may be shorter than its bit width allows, and a reader needs this count to find
    // where the XOR image begins.
    LittleEndian::StoreU32(pucHeader + 32, static_cast<std::uint32_t>(kPalette.size()));
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        // An entry 0x00RRGGBB stored little-endian gives the order blue, green, red, zero that a
        // DIB palette uses.
        LittleEndian::StoreU32(pucOut + uiPaletteAt + i * 4, kPalette[i]);
    }

    // Rows bottom-up: file row r holds the picture's row height - 1 - r.
    for (std::uint32_t r = 0; r < uiHeight; ++r) {
        const std::uint32_t y = uiHeight - 1 - r;
        std::uint8_t* pucXor = pucOut + uiXorAt + uiXorStride * r;
        std::uint8_t* pucAnd = pucOut + uiAndAt + uiAndStride * r;
        for (std::uint32_t x = 0; x < uiWidth; ++x) {
            const std::uint32_t uiPixel = kPicture.pixels[std::size_t{y} * uiWidth + x];
            const bool bOpaque = IsOpaque(uiPixel);
            if (!bOpaque) {
                PutBits(pucAnd, x, 1, 1);
            }
            switch (eFormat) {
            case CurFormat::Colour32:
                // Unlike the other forms, this one keeps the colour and alpha of transparent
                // pixels too, although their AND bit is set.
                LittleEndian::StoreU32(pucXor + std::size_t{x} * 4, uiPixel);
                break;
            case CurFormat::Colour24:
                if (bOpaque) {
                    pucXor[x * 3 + 0] = static_cast<std::uint8_t>(uiPixel);
                    pucXor[x * 3 + 1] = static_cast<std::uint8_t>(uiPixel >> 8);
                    pucXor[x * 3 + 2] = static_cast<std::uint8_t>(uiPixel >> 16);
                }
                break;
            case CurFormat::Paletted8:
            case CurFormat::Paletted4:
                if (bOpaque) {
                    // The search cannot miss, because BuildPalette has already added the colour of
                    // every opaque pixel.
                    const auto it = std::find(kPalette.begin(), kPalette.end(), uiPixel & 0xFFFFFF);
                    PutBits(pucXor, x, uiBits, static_cast<std::uint32_t>(it - kPalette.begin()));
                }
                break;
            case CurFormat::Monochrome:
                if (bOpaque && IsBright(uiPixel)) {
                    PutBits(pucXor, x, 1, 1);
                }
                break;
            }
        }
    }
    // Reached only on success; a refused picture leaves the caller's layout untouched.
    if (pkLayout != nullptr) {
        pkLayout->entryOffset = kDirectorySize;
        pkLayout->imageOffset = kDirectorySize + kEntrySize;
        pkLayout->paletteOffset = uiPaletteAt;
        pkLayout->xorOffset = uiXorAt;
        pkLayout->andOffset = uiAndAt;
    }
    return kBytes;
}

std::vector<std::uint8_t> JoinCursors(const std::vector<std::vector<std::uint8_t>>& kFiles) {
    constexpr std::size_t kImageAt = kDirectorySize + kEntrySize;
    // The directory stores the image count in 16 bits.
    if (kFiles.empty() || kFiles.size() > 0xFFFF) {
        return {};
    }
    // The first image follows all entries: with two files that is 6 + 2 * 16 = 38.
    std::size_t uiOffset = kDirectorySize + kEntrySize * kFiles.size();
    std::vector<std::uint8_t> kOut(uiOffset, 0);
    LittleEndian::StoreU16(kOut.data() + 2, 2);
    LittleEndian::StoreU16(kOut.data() + 4, static_cast<std::uint16_t>(kFiles.size()));
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        const std::vector<std::uint8_t>& kFile = kFiles[i];
        std::uint16_t usCount = 0;
        std::uint32_t uiBytes = 0;
        std::uint32_t uiAt = 0;
        // Any mismatch refuses the whole join, not just that file. The last test demands that the
        // recorded image size accounts for every byte after the entry.
        if (!LittleEndian::Load(kFile.data(), kFile.size(), 4, usCount) || usCount != 1 ||
            !LittleEndian::Load(kFile.data(), kFile.size(), kDirectorySize + 8, uiBytes) ||
            !LittleEndian::Load(kFile.data(), kFile.size(), kDirectorySize + 12, uiAt) ||
            uiAt != kImageAt || kFile.size() != kImageAt + uiBytes) {
            return {};
        }
        // The pointer is taken anew for each file and used before the insert below, which may
        // reallocate kOut and leave it dangling.
        std::uint8_t* pucEntry = kOut.data() + kDirectorySize + kEntrySize * i;
        // The copied entry keeps its size, hot spot and image length; only the offset has to
        // change.
        std::copy(kFile.begin() + kDirectorySize, kFile.begin() + kImageAt, pucEntry);
        LittleEndian::StoreU32(pucEntry + 12, static_cast<std::uint32_t>(uiOffset));
        kOut.insert(kOut.end(), kFile.begin() + kImageAt, kFile.end());
        // Keeps uiOffset equal to kOut.size(), where the next image will land.
        uiOffset += uiBytes;
    }
    return kOut;
}

bool WriteCursorFile(const std::string& kPath, const CurPicture& kPicture, CurFormat eFormat) {
    const std::vector<std::uint8_t> kBytes = WriteCursor(kPicture, eFormat);
    // A refused picture returns before the file is opened, so an existing file is not truncated
    // for it.
    if (kBytes.empty()) {
        return false;
    }
    std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
    kFile.write(reinterpret_cast<const char*>(kBytes.data()),
                static_cast<std::streamsize>(kBytes.size()));
    // Closing flushes the buffered bytes, so a late write failure shows in the stream state
    // returned below. A failed open also ends up there.
    kFile.close();
    return static_cast<bool>(kFile);
}
