/*
 * Decodes .tga and .targa images into pixel data in one forward pass over the file: header, image
 * id, colour map, rows. ReadHeader stores the header in members and derives from it the output
 * format, the source bytes per pixel and an unpacker; ReadFile calls it first and works from those
 * members. ReadFile then reads the colour map, compares the file's length with the least the
 * pixels can take, and obtains the target. Each row is gathered in a row buffer, directly or
 * through ReadRunLengthRow, and the chosen unpacker turns that buffer into one target row. Because
 * this state lives in the object, one reader decodes one file at a time; the row buffer and colour
 * map are kept for later files.
 */
#include "engine/renderer/image/NiTGAImageReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiImageReaderSupport.h"
#include "engine/renderer/image/NiPaletteTable.h"
#include "platform/system/LittleEndian.h"

using namespace NiImageReaderSupport;

namespace {

// A run-length packet holds at most this many pixels.
constexpr std::uint32_t MAX_PACKET_PIXELS = 128;

// The header's bytes, and the offset of each field in them.
constexpr std::size_t HEADER_BYTES = 18;
// Unscoped, so the offsets convert to std::size_t without a cast when passed to Load. The 2-byte
// fields at 3 and 5 start at odd offsets, where a plain struct would get padding, so the fields
// are picked out of a byte array instead.
enum HeaderOffset : std::size_t {
    AT_ID_LENGTH = 0,
    AT_COLOR_MAP_TYPE = 1,
    AT_IMAGE_TYPE = 2,
    AT_COLOR_MAP_FIRST = 3,
    AT_COLOR_MAP_LENGTH = 5,
    AT_COLOR_MAP_ENTRY_SIZE = 7,
    AT_X_ORIGIN = 8,
    AT_Y_ORIGIN = 10,
    AT_WIDTH = 12,
    AT_HEIGHT = 14,
    AT_PIXEL_DEPTH = 16,
    AT_DESCRIPTOR = 17,
};

// What ColorMapEntry gives for an index outside the colour map: black in RGB24, fully transparent
// black in RGBA32. It lives at namespace scope because ColorMapEntry returns a reference.
const NiPalette::PaletteEntry ZERO_ENTRY = {0, 0, 0, 0};

// The red, green and blue of a 16-bit (A1 R5 G5 B5) value; the attribute bit is dropped.
void Expand16Bit(std::uint32_t uiValue, std::uint8_t* pucRGB) {
    // Five bits are moved to the top of a byte and the low three stay zero, so the largest value
    // 31 becomes 248. For example 0x7C00 gives 248, 0, 0.
    pucRGB[0] = static_cast<std::uint8_t>(((uiValue >> 10) & 31) << 3);
    pucRGB[1] = static_cast<std::uint8_t>(((uiValue >> 5) & 31) << 3);
    pucRGB[2] = static_cast<std::uint8_t>((uiValue & 31) << 3);
}

} // namespace

// The unpacker stays null until ReadHeader picks one, and the two capacities of 0 make the first
// file that needs a buffer allocate it.
NiTGAImageReader::NiTGAImageReader()
    : m_ucIDLength(0), m_ucColorMapType(0), m_ucImageType(0), m_usColorMapFirstIndex(0),
      m_usColorMapLength(0), m_ucColorMapEntrySize(0), m_usXOrigin(0), m_usYOrigin(0), m_usWidth(0),
      m_usHeight(0), m_ucPixelDepth(0), m_ucImageDescriptor(0), m_ucSourceBytesPerPixel(0),
      m_bColorMapHasAlpha(false), m_bPalettized(false), m_bBottomUp(false), m_bRunLength(false),
      m_kOutputFormat(NiPixelFormat::RGB24), m_uiRowBufferSize(0), m_uiColorMapCapacity(0),
      m_pfnUnpacker(nullptr), m_uiPacketPixelsLeft(0), m_bPacketIsRun(false), m_aucRunValue{} {}

NiTGAImageReader::~NiTGAImageReader() = default;

// The null at the end of the list marks its end, since IsExtension is given no count.
bool NiTGAImageReader::CanRead(const char* pcExtension) const {
    static const char* const s_apcExtensions[] = {".tga", ".targa", nullptr};
    return IsExtension(pcExtension, s_apcExtensions);
}

// Reads the header and the image id, so on success the file stands at the colour map, or at the
// pixels if there is none. It also succeeds for a pixel depth that has no unpacker, so a caller
// can still learn the size. On failure the members may already hold part of the refused header.
bool NiTGAImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    // ReadFile takes the same lock and then calls this method, so the lock has to allow nesting
    // within one thread.
    const ReadLock kLock(*this);
    ClearLastError();
    // Multi-byte values are put together from single bytes by LittleEndian, so the file must hand
    // its bytes over in their stored order.
    kFile.SetEndianSwap(false);
    uiFaces = 1;

    std::uint8_t aucHeader[HEADER_BYTES];
    if (!ReadBytes(kFile, aucHeader, sizeof(aucHeader))) {
        return SetLastError("the file ends inside its 18-byte header");
    }
    using LittleEndian::Load;
    const std::size_t uiSize = sizeof(aucHeader);
    const bool bDecoded = Load(aucHeader, uiSize, AT_ID_LENGTH, m_ucIDLength) &&
                          Load(aucHeader, uiSize, AT_COLOR_MAP_TYPE, m_ucColorMapType) &&
                          Load(aucHeader, uiSize, AT_IMAGE_TYPE, m_ucImageType) &&
                          Load(aucHeader, uiSize, AT_COLOR_MAP_FIRST, m_usColorMapFirstIndex) &&
                          Load(aucHeader, uiSize, AT_COLOR_MAP_LENGTH, m_usColorMapLength) &&
                          Load(aucHeader, uiSize, AT_COLOR_MAP_ENTRY_SIZE, m_ucColorMapEntrySize) &&
                          Load(aucHeader, uiSize, AT_X_ORIGIN, m_usXOrigin) &&
                          Load(aucHeader, uiSize, AT_Y_ORIGIN, m_usYOrigin) &&
                          Load(aucHeader, uiSize, AT_WIDTH, m_usWidth) &&
                          Load(aucHeader, uiSize, AT_HEIGHT, m_usHeight) &&
                          Load(aucHeader, uiSize, AT_PIXEL_DEPTH, m_ucPixelDepth) &&
                          Load(aucHeader, uiSize, AT_DESCRIPTOR, m_ucImageDescriptor);
    // The id length is one byte, so 255 bytes hold the longest id. The id is read only to move
    // past it; its content is dropped.
    std::uint8_t aucID[255];
    if (!bDecoded || !ReadBytes(kFile, aucID, m_ucIDLength)) {
        return SetLastError("the file ends inside its image id");
    }
    // A clear bit means that the file starts with the bottom row; ReadFile then mirrors the row
    // numbers.
    m_bBottomUp = (m_ucImageDescriptor & DESCRIPTOR_TOP_ORIGIN) == 0;

    switch (m_ucImageType) {
    case TYPE_COLOR_MAPPED:
    case TYPE_TRUE_COLOR:
    case TYPE_GREY:
    case TYPE_RLE_COLOR_MAPPED:
    case TYPE_RLE_TRUE_COLOR:
    case TYPE_RLE_GREY:
        break;
    default:
        return SetLastError("image type %u is none of 1, 2, 3, 9, 10 and 11", m_ucImageType);
    }
    m_bPalettized = m_ucImageType == TYPE_COLOR_MAPPED || m_ucImageType == TYPE_RLE_COLOR_MAPPED;
    // A plain comparison is enough because the switch above has let through only 1, 2, 3 and the
    // run-length types 9, 10 and 11. A newly accepted type has to fit this order.
    m_bRunLength = m_ucImageType >= TYPE_RLE_COLOR_MAPPED;
    // For colour-mapped images the size of a map entry decides about alpha, not the size of a
    // pixel: 8-bit indices into 32-bit entries give PALA8, into 24-bit entries PAL8.
    m_bColorMapHasAlpha = (m_bPalettized ? m_ucColorMapEntrySize : m_ucPixelDepth) == 32;
    if (!IsImageSizeInRange(m_usWidth, m_usHeight)) {
        return SetLastError("an image of %u x %u pixels is empty or too large", m_usWidth,
                            m_usHeight);
    }
    // This makes a difference at 15 and 16 bits only, where a 2-byte pixel is either grey with
    // alpha or a packed colour.
    const bool bGrey = m_ucImageType == TYPE_GREY || m_ucImageType == TYPE_RLE_GREY;

    // The output format follows what the pixels hold: indices of 4 or 8 bits stay indices, so
    // that a row never holds more than its target row; wider colour-mapped pixels become colours.
    const bool bAlpha = m_bColorMapHasAlpha;
    const NiPixelFormat& kColors = bAlpha ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    switch (m_ucPixelDepth) {
    case 4:
        // Packets of half-byte pixels have no size in bytes.
        if (!m_bPalettized || m_bRunLength) {
            return SetLastError("4-bit pixels need a colour map and no run-length encoding");
        }
        // Zero stands for pixels smaller than a byte; ReadFile then counts width / 2 bytes for a
        // row.
        m_ucSourceBytesPerPixel = 0;
        m_pfnUnpacker = &NiTGAImageReader::Unpack4BitIndices;
        m_kOutputFormat = bAlpha ? NiPixelFormat::PALA4 : NiPixelFormat::PAL4;
        break;
    case 8:
        m_ucSourceBytesPerPixel = 1;
        if (m_bPalettized) {
            m_pfnUnpacker = &NiTGAImageReader::Unpack8BitIndices;
            m_kOutputFormat = bAlpha ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8;
        } else {
            m_pfnUnpacker = &NiTGAImageReader::UnpackGreyToRGB;
            m_kOutputFormat = NiPixelFormat::RGB24;
        }
        break;
    case 15:
    case 16:
        m_ucSourceBytesPerPixel = 2;
        if (m_bPalettized) {
            // Indices of 2 bytes do not fit the palettized formats, so they are looked up in the
            // map while unpacking and leave as colours.
            m_pfnUnpacker = bAlpha ? &NiTGAImageReader::Unpack16BitIndicesToRGBA
                                   : &NiTGAImageReader::Unpack16BitIndicesToRGB;
            m_kOutputFormat = kColors;
        } else if (bGrey) {
            m_pfnUnpacker = &NiTGAImageReader::UnpackGreyAlphaToRGBA;
            m_kOutputFormat = NiPixelFormat::RGBA32;
        } else {
            m_pfnUnpacker = &NiTGAImageReader::Unpack16BitColorToRGB;
            m_kOutputFormat = NiPixelFormat::RGB24;
        }
        break;
    case 24:
        m_ucSourceBytesPerPixel = 3;
        m_pfnUnpacker = &NiTGAImageReader::Unpack24BitColorToRGB;
        m_kOutputFormat = NiPixelFormat::RGB24;
        break;
    case 32:
        m_ucSourceBytesPerPixel = 4;
        m_pfnUnpacker = &NiTGAImageReader::Unpack32BitColorToRGBA;
        m_kOutputFormat = NiPixelFormat::RGBA32;
        break;
    default:
        // Reported as the header's map and alpha suggest; ReadFile refuses the depth.
        m_ucSourceBytesPerPixel = 0;
        // ReadFile tests this null pointer before it touches the map or the pixels.
        m_pfnUnpacker = nullptr;
        if (!m_bPalettized) {
            m_kOutputFormat = kColors;
        } else if (m_usColorMapLength == 16) {
            m_kOutputFormat = bAlpha ? NiPixelFormat::PALA4 : NiPixelFormat::PAL4;
        } else {
            m_kOutputFormat = bAlpha ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8;
        }
        break;
    }

    // Packets may run on from row to row, so their state outlives a call of ReadRunLengthRow.
    // Clearing it here keeps a packet left over from an earlier file, for instance one that failed
    // midway, from leaking into this one.
    m_uiPacketPixelsLeft = 0;
    m_bPacketIsRun = false;
    std::memset(m_aucRunValue, 0, sizeof(m_aucRunValue));
    uiWidth = m_usWidth;
    uiHeight = m_usHeight;
    kFormat = m_kOutputFormat;
    bMipmap = false;
    return true;
}

// Returns the finished image or null with the last error set. The target stays with kTarget until
// Release at the very end, so the error returns in between hand nothing to the caller.
NiPixelData* NiTGAImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    const ReadLock kLock(*this);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    if (!ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
        return nullptr;
    }
    if (!m_pfnUnpacker) {
        SetLastError("a pixel depth of %u bits is not read", m_ucPixelDepth);
        return nullptr;
    }
    // Ten pixels take 30 bytes at 24 bits and 5 bytes at 4 bits. The product fits 32 bits, as a
    // 16-bit width times 4 is at most 262140.
    const std::uint32_t uiRowSize =
        m_ucSourceBytesPerPixel ? uiWidth * m_ucSourceBytesPerPixel : uiWidth / 2;

    // The map lies between the id and the pixels, so it has to be consumed even when the pixels do
    // not use it; otherwise the rows would be read from the wrong place.
    if (m_ucColorMapType != 0) {
        if (std::uint32_t{m_usColorMapFirstIndex} + m_usColorMapLength + 1 >= MAX_COLOR_MAP_END) {
            SetLastError("the colour map reaches index %u", MAX_COLOR_MAP_END);
            return nullptr;
        }
        if (!ReadColorMap(kFile)) {
            return nullptr;
        }
    } else if (m_bPalettized) {
        SetLastError("a colour-mapped image without a colour map");
        return nullptr;
    }

    // The file must hold the rows before the image is made: a packet covers at most 128
    // pixels and takes a header byte and at least one pixel value.
    const std::uint64_t uiPixels = std::uint64_t{uiWidth} * uiHeight;
    // A lower bound only: 100 x 100 run-length pixels of 3 bytes need at least 79 packets of 4
    // bytes, 316 bytes, against 30000 bytes uncompressed. A file that passes can still end early,
    // which the row loop detects. The 64-bit arithmetic matters because the byte count of a large
    // image exceeds 32 bits.
    const std::uint64_t uiLeast = m_bRunLength
                                      ? (uiPixels + MAX_PACKET_PIXELS - 1) / MAX_PACKET_PIXELS *
                                            (1u + m_ucSourceBytesPerPixel)
                                      : std::uint64_t{uiRowSize} * uiHeight;
    // Tested before the target is made, so a tiny file that claims a huge image does not cause a
    // huge allocation.
    if (!HasBytes(kFile, uiLeast)) {
        SetLastError("the file is too short for its pixels");
        return nullptr;
    }

    ReadTarget kTarget(pkOptionalDest, uiWidth, uiHeight, m_kOutputFormat, 1, 1,
                       ReadTarget::ANY_COUNTS);
    NiPixelData* pkTarget = kTarget.Get();
    if (!pkTarget) {
        SetLastError("no memory for an image of %u x %u pixels", uiWidth, uiHeight);
        return nullptr;
    }
    const bool bIndices = m_ucPixelDepth == 4 || (m_ucPixelDepth == 8 && m_bPalettized);
    if (bIndices) {
        // The palette is built from the map's first stored entry onwards, whatever index the file
        // gives that entry. This is why the index unpackers subtract m_usColorMapFirstIndex: with
        // a first index of 16, pixel value 16 means palette entry 0.
        const std::uint32_t uiEntries =
            m_ucPixelDepth == 4 ? NiPaletteTable::PAL4_ENTRIES : NiPaletteTable::PAL8_ENTRIES;
        pkTarget->SetPalette(NiPaletteTable::Create(m_bColorMapHasAlpha, m_spColorMap.get(),
                                                    m_usColorMapLength, uiEntries));
    }

    // The buffer only grows and is reused between files. At least one byte is requested because a
    // 4-bit image one pixel wide has a row size of 0. After a failed allocation the recorded size
    // is 0, in step with the empty pointer.
    if (!m_spRowBuffer || m_uiRowBufferSize < uiRowSize) {
        m_spRowBuffer.reset(new (std::nothrow) std::uint8_t[std::max(uiRowSize, 1u)]);
        m_uiRowBufferSize = m_spRowBuffer ? std::max(uiRowSize, 1u) : 0;
        if (!m_spRowBuffer) {
            SetLastError("no memory for a row of %u bytes", uiRowSize);
            return nullptr;
        }
    }

    const std::uint32_t uiStride = pkTarget->GetPixelStride();
    // A pixel stride of 0 marks the half-byte formats, whose rows are packed at two pixels a byte.
    const std::size_t uiDestRow = uiStride ? std::size_t{uiWidth} * uiStride : uiWidth / 2;
    std::uint8_t* pucPixels = pkTarget->GetPixels();
    if (!uiStride) {
        // Half-byte rows of an odd width do not cover the level.
        std::memset(pucPixels, 0, pkTarget->GetSizeInBytes(0));
    }
    for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
        // The file can only be read in its own row order, so the target position is mirrored
        // instead: in a bottom-up image of 4 rows, file row 0 goes to target row 3.
        const std::uint32_t uiDestY = m_bBottomUp ? uiHeight - 1 - uiRow : uiRow;
        const bool bRead = m_bRunLength ? ReadRunLengthRow(kFile)
                                        : ReadBytes(kFile, m_spRowBuffer.get(), uiRowSize);
        // Rows decoded before the failure have already been written to the target's pixels.
        if (!bRead) {
            SetLastError("the file ends inside row %u", uiRow);
            return nullptr;
        }
        (this->*m_pfnUnpacker)(pucPixels + uiDestRow * uiDestY);
    }
    return kTarget.Release();
}

// Converts the map to red, green, blue and alpha entries in m_spColorMap, with entry 0 being the
// first one stored in the file. On success the file stands at the first pixel row. Entries of a
// known size are converted even if the pixels do not use them.
bool NiTGAImageReader::ReadColorMap(NiFile& kFile) {
    const std::uint32_t uiLength = m_usColorMapLength;
    std::uint32_t uiEntryBytes = 0;
    switch (m_ucColorMapEntrySize) {
    case 8:
        uiEntryBytes = 1;
        break;
    case 15:
    case 16:
        uiEntryBytes = 2;
        break;
    case 24:
        uiEntryBytes = 3;
        break;
    case 32:
        uiEntryBytes = 4;
        break;
    default:
        // A map the pixels do not use is stepped over; one they use cannot be read.
        if (m_bPalettized) {
            return SetLastError("colour-map entries of %u bits are not read",
                                m_ucColorMapEntrySize);
        }
        // Entry sizes are rounded up to whole bytes: 12 bits count as (12 + 7) / 8 = 2 bytes.
        if (!Skip(kFile, std::uint64_t{uiLength} * ((m_ucColorMapEntrySize + 7u) / 8u))) {
            return SetLastError("the file ends inside its colour map");
        }
        return true;
    }
    // Like the row buffer, the map only grows, so it may hold more entries than this file has.
    // m_usColorMapLength, not the capacity, is the limit for lookups.
    if (m_uiColorMapCapacity < uiLength) {
        m_spColorMap.reset(new (std::nothrow) NiPalette::PaletteEntry[uiLength]);
        m_uiColorMapCapacity = m_spColorMap ? uiLength : 0;
        if (!m_spColorMap) {
            return SetLastError("no memory for the colour map");
        }
    }
    // With a length of 0, ColorMapEntry finds any index out of range and does not touch
    // m_spColorMap, which may still be null.
    if (uiLength == 0) {
        return true;
    }
    // Four bytes an entry cover the largest entry size, so one buffer size serves all of them; the
    // read below takes only the bytes the file really has.
    std::unique_ptr<std::uint8_t[]> spRaw(new (std::nothrow) std::uint8_t[uiLength * 4]);
    if (!spRaw) {
        return SetLastError("no memory for the colour map");
    }
    if (!ReadBytes(kFile, spRaw.get(), uiLength * uiEntryBytes)) {
        return SetLastError("the file ends inside its colour map");
    }
    const std::uint8_t* pucRaw = spRaw.get();
    for (std::uint32_t ui = 0; ui < uiLength; ui++, pucRaw += uiEntryBytes) {
        NiPalette::PaletteEntry& kEntry = m_spColorMap[ui];
        // The file stores blue first, so the 3- and 4-byte entries swap red and blue. Entries
        // without an alpha byte become opaque, and a 1-byte entry is a grey level.
        switch (uiEntryBytes) {
        case 1:
            kEntry = {pucRaw[0], pucRaw[0], pucRaw[0], 255};
            break;
        case 2: {
            std::uint8_t aucRGB[3];
            Expand16Bit(LittleEndian::LoadU16(pucRaw), aucRGB);
            kEntry = {aucRGB[0], aucRGB[1], aucRGB[2], 255};
            break;
        }
        case 3:
            kEntry = {pucRaw[2], pucRaw[1], pucRaw[0], 255};
            break;
        default:
            kEntry = {pucRaw[2], pucRaw[1], pucRaw[0], pucRaw[3]};
            break;
        }
    }
    return true;
}

// Fills the row buffer with one row of m_usWidth pixels, still in the file's byte order. A packet
// that reaches past the row's end is continued by the next call: with a width of 100, a run of 128
// pixels fills one row and leaves 28 for the next. False when the file ends first. ReadHeader and
// ReadFile have ruled out half-byte pixels and unknown depths, so a pixel has 1 to 4 bytes here.
bool NiTGAImageReader::ReadRunLengthRow(NiFile& kFile) {
    const std::uint32_t uiBytes = m_ucSourceBytesPerPixel;
    std::uint8_t* pucDest = m_spRowBuffer.get();
    std::uint32_t uiNeeded = m_usWidth;
    while (uiNeeded > 0) {
        if (m_uiPacketPixelsLeft == 0) {
            std::uint8_t ucHeader = 0;
            if (kFile.Read(&ucHeader, 1) != 1) {
                return false;
            }
            // The top bit tells a run from literal pixels, and the low seven bits hold the count
            // less one: 0x83 is a run of 4 pixels, 0x03 is followed by 4 separate ones.
            m_bPacketIsRun = (ucHeader & 0x80) != 0;
            m_uiPacketPixelsLeft = (ucHeader & 0x7Fu) + 1;
            // A run's value appears in the file once, so it is kept in a member for rows that
            // continue the run. Literal pixels need no such copy, as the rest of them comes next
            // in the file.
            if (m_bPacketIsRun && kFile.Read(m_aucRunValue, uiBytes) != uiBytes) {
                return false;
            }
        }
        // Limited by both the packet and the row, so a packet longer than the row cannot write
        // past the row buffer.
        const std::uint32_t uiCount = std::min(m_uiPacketPixelsLeft, uiNeeded);
        if (!m_bPacketIsRun) {
            if (kFile.Read(pucDest, uiCount * uiBytes) != uiCount * uiBytes) {
                return false;
            }
            pucDest += uiCount * uiBytes;
        } else if (uiBytes == 1) {
            std::memset(pucDest, m_aucRunValue[0], uiCount);
            pucDest += uiCount;
        } else {
            // One value, then the run so far copied after itself until the run is written.
            const std::size_t uiTotal = std::size_t{uiCount} * uiBytes;
            std::memcpy(pucDest, m_aucRunValue, uiBytes);
            // The finished part doubles each time: 5 pixels of 3 bytes grow from 3 to 6 to 12 and
            // then to 15 bytes. A chunk is never longer than what is done, so source and
            // destination do not overlap as memcpy requires, and copying from the start keeps the
            // pixels in phase.
            for (std::size_t uiDone = uiBytes; uiDone < uiTotal;) {
                const std::size_t uiChunk = std::min(uiDone, uiTotal - uiDone);
                std::memcpy(pucDest + uiDone, pucDest, uiChunk);
                uiDone += uiChunk;
            }
            pucDest += uiTotal;
        }
        m_uiPacketPixelsLeft -= uiCount;
        uiNeeded -= uiCount;
    }
    return true;
}

void NiTGAImageReader::Unpack4BitIndices(std::uint8_t* pucDest) const {
    // Each half byte loses the first index on its own, so one cannot borrow from the other.
    const std::uint32_t uiFirst = m_usColorMapFirstIndex;
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth / 2u; ui++) {
        // The mask wraps an index below the first one: with a first index of 1, the byte 0x20
        // becomes 1 and 15, stored as 0x1F.
        const std::uint32_t uiHigh = ((pucSrc[ui] >> 4) - uiFirst) & 15;
        const std::uint32_t uiLow = ((pucSrc[ui] & 15u) - uiFirst) & 15;
        pucDest[ui] = static_cast<std::uint8_t>(uiHigh << 4 | uiLow);
    }
}

void NiTGAImageReader::Unpack8BitIndices(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    const std::uint32_t uiFirst = m_usColorMapFirstIndex;
    // The result keeps 8 bits, so only the low byte of the first index counts; a first index of
    // 256 changes nothing and the row can be copied whole.
    if ((uiFirst & 0xFF) == 0) {
        std::memcpy(pucDest, pucSrc, m_usWidth);
        return;
    }
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++) {
        // The cast wraps modulo 256, so value 5 with a first index of 16 becomes 245.
        pucDest[ui] = static_cast<std::uint8_t>(pucSrc[ui] - uiFirst);
    }
}

void NiTGAImageReader::UnpackGreyToRGB(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucDest += 3) {
        pucDest[0] = pucSrc[ui];
        pucDest[1] = pucSrc[ui];
        pucDest[2] = pucSrc[ui];
    }
}

// Each source pixel is a grey byte followed by its alpha byte.
void NiTGAImageReader::UnpackGreyAlphaToRGBA(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucSrc += 2, pucDest += 4) {
        pucDest[0] = pucSrc[0];
        pucDest[1] = pucSrc[0];
        pucDest[2] = pucSrc[0];
        pucDest[3] = pucSrc[1];
    }
}

void NiTGAImageReader::Unpack16BitColorToRGB(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucSrc += 2, pucDest += 3) {
        Expand16Bit(LittleEndian::LoadU16(pucSrc), pucDest);
    }
}

// Looks up a pixel value as stored in the file. With a first index of 100 and 50 entries, 120
// gives entry 20, while 99 and 150 give ZERO_ENTRY. The reference into the map holds until
// ReadColorMap next replaces the array.
const NiPalette::PaletteEntry& NiTGAImageReader::ColorMapEntry(std::uint32_t uiValue) const {
    const std::uint32_t uiIndex = uiValue - m_usColorMapFirstIndex;
    // The first test is needed because the unsigned subtraction wraps for values below the first
    // index.
    return uiValue >= m_usColorMapFirstIndex && uiIndex < m_usColorMapLength ? m_spColorMap[uiIndex]
                                                                             : ZERO_ENTRY;
}

void NiTGAImageReader::Unpack16BitIndicesToRGB(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucSrc += 2, pucDest += 3) {
        const NiPalette::PaletteEntry& kEntry = ColorMapEntry(LittleEndian::LoadU16(pucSrc));
        pucDest[0] = kEntry.m_ucRed;
        pucDest[1] = kEntry.m_ucGreen;
        pucDest[2] = kEntry.m_ucBlue;
    }
}

// Chosen only for maps with 32-bit entries, so the alpha comes from the file, except for indices
// outside the map, which turn fully transparent.
void NiTGAImageReader::Unpack16BitIndicesToRGBA(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucSrc += 2, pucDest += 4) {
        const NiPalette::PaletteEntry& kEntry = ColorMapEntry(LittleEndian::LoadU16(pucSrc));
        pucDest[0] = kEntry.m_ucRed;
        pucDest[1] = kEntry.m_ucGreen;
        pucDest[2] = kEntry.m_ucBlue;
        pucDest[3] = kEntry.m_ucAlpha;
    }
}

void NiTGAImageReader::Unpack24BitColorToRGB(std::uint8_t* pucDest) const {
    // Blue, green, red to red, green, blue in one pass from the row buffer.
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    const std::uint32_t uiWidth = m_usWidth;
    std::uint32_t ui = 0;
#if defined(__SSE2__)
    // Four pixels a step through 16-byte loads and stores: the first and last byte of each
    // 3-byte pixel come from two bytes further on and back; bytes 12 to 15 of a store are
    // written again by the next step or the tail, which is why at least two pixels must follow.
    const __m128i kMiddle = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    // The source moved down by two bytes supplies red at bytes 0, 3, 6 and 9, and moved up by two
    // it supplies blue at 2, 5, 8 and 11; green stays in place. The bytes 10 20 30 thus become 30
    // 20 10.
    const __m128i kFirst = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0);
    const __m128i kLast = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0);
    // A step converts 12 bytes but touches 16, which reach into the sixth pixel, hence the 6
    // beside a step of 4. At a width of 10 the steps start at pixels 0 and 4, and the tail does 8
    // and 9. A looser bound would read past the row and write zeros into the next target row,
    // which is already decoded in bottom-up images.
    for (; ui + 6 <= uiWidth; ui += 4) {
        const __m128i kBgr =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(pucSrc + std::size_t{ui} * 3));
        const __m128i kRgb =
            _mm_or_si128(_mm_and_si128(kBgr, kMiddle),
                         _mm_or_si128(_mm_and_si128(_mm_srli_si128(kBgr, 2), kFirst),
                                      _mm_and_si128(_mm_slli_si128(kBgr, 2), kLast)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pucDest + std::size_t{ui} * 3), kRgb);
    }
#endif
    // Finishes the pixels left by the 16-byte steps, or does the whole row where SSE2 is not
    // available.
    for (; ui < uiWidth; ui++) {
        const std::size_t uiAt = std::size_t{ui} * 3;
        pucDest[uiAt] = pucSrc[uiAt + 2];
        pucDest[uiAt + 1] = pucSrc[uiAt + 1];
        pucDest[uiAt + 2] = pucSrc[uiAt];
    }
}

// Swaps blue and red and carries the file's alpha over unchanged.
void NiTGAImageReader::Unpack32BitColorToRGBA(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_spRowBuffer.get();
    for (std::uint32_t ui = 0; ui < m_usWidth; ui++, pucSrc += 4, pucDest += 4) {
        pucDest[0] = pucSrc[2];
        pucDest[1] = pucSrc[1];
        pucDest[2] = pucSrc[0];
        pucDest[3] = pucSrc[3];
    }
}
