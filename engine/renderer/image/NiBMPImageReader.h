#pragma once

#include <cstdint>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelFormat.h"

// Reads Windows bitmap files (".bmp"): a 14-byte file header starting with "BM", an information
// header of at least 40 bytes, an optional colour table and uncompressed rows padded to 4 bytes,
// bottom-up unless the height is negative. 4- and 8-bit images come out as PAL8 (4-bit ones with
// one index per byte) with a 256-entry palette without alpha: the first entries from the colour
// table, at most 256 of them, the rest zero. 24-bit images come out as RGB24, 32-bit ones as
// RGBA32 with the fourth byte as alpha; one level, one face, rows top to bottom, red first.
// The colour table is found after the information header's own size. Refused: another magic,
// 1- and 16-bit images, run-length compression, information headers under 40 bytes, empty
// images or images of more than 2^32 pixels, and files too short for their rows.
class NiBMPImageReader : public NiImageFileReader {
public:
    NiBMPImageReader();
    ~NiBMPImageReader() override;

    // CanRead
    //   True for ".bmp" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The file's image, in pkOptionalDest when its first level has the image's size and its
    //   format is the image's (its revision then moves on, and a PAL8 image gets the file's
    //   palette), else in new pixel data; null when the file is refused or ends early.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads both headers: the size, the format ReadFile gives, mipmapped true (as the format's
    //   reader always answers), one face. False where ReadFile refuses the header.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

    // The letters "BM" as a little-endian u16.
    static constexpr std::uint16_t MAGIC = 0x4D42;
    // The file header and the information header this reader reads.
    static constexpr std::uint32_t FILE_HEADER_SIZE = 14;
    static constexpr std::uint32_t INFO_HEADER_SIZE = 40;
    // The compression values of 8-bit and 4-bit run-length images.
    static constexpr std::uint32_t COMPRESSION_RLE8 = 1;
    static constexpr std::uint32_t COMPRESSION_RLE4 = 2;
    // The colour table holds at most this many entries.
    static constexpr std::uint32_t MAX_COLORS = 256;

private:
    // ReadColorTable
    //   Reads the colours-used entries (blue, green, red, reserved) of the colour table into
    //   pkEntries as (red, green, blue, 255); false on a short read.
    bool ReadColorTable(NiFile& kFile, NiPalette::PaletteEntry* pkEntries);

    // ReadRows
    //   Reads the rows into the image's level 0; false on a short read.
    bool ReadRows(NiFile& kFile, NiPixelData& kTarget);

    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    NiPixelFormat m_kOutputFormat;
    std::uint16_t m_usBitCount;
    std::uint32_t m_uiColorsUsed;
    std::uint32_t m_uiPixelDataOffset;
    std::uint32_t m_uiHeaderSize;
    bool m_bBottomUp;
};
