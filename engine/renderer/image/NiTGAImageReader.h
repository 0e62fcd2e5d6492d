#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelFormat.h"

// Reads Truevision TGA files (".tga", ".targa"): an 18-byte little-endian header, an optional
// colour map, then uncompressed or run-length-encoded rows. The image comes out as one level
// and one face, rows top to bottom, red first:
// - colour-mapped images with 4-bit indices as PAL4 (PALA4 when the map's entries have 32 bits),
//   with 8-bit indices as PAL8 (PALA8); their palette always has 16 or 256 entries, the first
//   taken from the colour map and the rest zero, so every index names an entry;
// - colour-mapped images with 15- or 16-bit indices through the colour map as RGB24 (RGBA32
//   for 32-bit entries), with 24- or 32-bit pixels as RGB24 or RGBA32, the map unused;
// - true-colour and greyscale images as RGB24, or RGBA32 at 32 bits; greyscale images of 15
//   or 16 bits (a grey byte, then an alpha byte) as RGBA32 (grey, grey, grey, alpha).
// Refused: other image types, 4-bit pixels without a colour map or run-length encoded, a
// colour-mapped image without a colour map or whose map has entries of an unknown size, a map
// reaching index 16384, an empty image, and files too short for their pixels. The x and y
// origins, the alpha-bit count, the right-to-left bit and anything after the pixels are not read.
// A refused file's reason is in GetLastError.
class NiTGAImageReader : public NiImageFileReader {
public:
    NiTGAImageReader();
    ~NiTGAImageReader() override;

    // CanRead
    //   True for ".tga" and ".targa" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The file's image, in pkOptionalDest when its first level has the image's size and its
    //   format is the image's (its revision then moves on), else in new pixel data; null when
    //   the file is refused or ends early.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads the header and skips the image id: the size, the format ReadFile gives, no
    //   mipmaps, one face. False for an unknown image type, 4-bit pixels without a colour map,
    //   an empty image or a short header.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

    // The image types.
    enum ImageType : std::uint8_t {
        TYPE_COLOR_MAPPED = 1,
        TYPE_TRUE_COLOR = 2,
        TYPE_GREY = 3,
        TYPE_RLE_COLOR_MAPPED = 9,
        TYPE_RLE_TRUE_COLOR = 10,
        TYPE_RLE_GREY = 11,
    };

    // Image descriptor bit 5: the first row in the file is the top one.
    static constexpr std::uint8_t DESCRIPTOR_TOP_ORIGIN = 0x20;
    // A colour map must end below this index.
    static constexpr std::uint32_t MAX_COLOR_MAP_END = 16384;

private:
    using RowUnpacker = void (NiTGAImageReader::*)(std::uint8_t* pucDest) const;

    // ReadColorMap
    //   Reads the colour map's entries as (red, green, blue, alpha); false on a short read.
    bool ReadColorMap(NiFile& kFile);

    // ReadRunLengthRow
    //   Decodes one row of width pixels into the row buffer; packets run on across rows.
    //   False on a short read.
    bool ReadRunLengthRow(NiFile& kFile);

    // The row unpackers: one target row from the row buffer.
    void Unpack4BitIndices(std::uint8_t* pucDest) const;
    void Unpack8BitIndices(std::uint8_t* pucDest) const;
    void UnpackGreyToRGB(std::uint8_t* pucDest) const;
    void UnpackGreyAlphaToRGBA(std::uint8_t* pucDest) const;
    void Unpack16BitColorToRGB(std::uint8_t* pucDest) const;
    void Unpack16BitIndicesToRGB(std::uint8_t* pucDest) const;
    void Unpack16BitIndicesToRGBA(std::uint8_t* pucDest) const;
    void Unpack24BitColorToRGB(std::uint8_t* pucDest) const;
    void Unpack32BitColorToRGBA(std::uint8_t* pucDest) const;

    // ColorMapEntry
    //   The colour map's entry for a 16-bit index less the first index; zero past the map.
    const NiPalette::PaletteEntry& ColorMapEntry(std::uint32_t uiValue) const;

    // The header as read.
    std::uint8_t m_ucIDLength;
    std::uint8_t m_ucColorMapType;
    std::uint8_t m_ucImageType;
    std::uint16_t m_usColorMapFirstIndex;
    std::uint16_t m_usColorMapLength;
    std::uint8_t m_ucColorMapEntrySize;
    std::uint16_t m_usXOrigin;
    std::uint16_t m_usYOrigin;
    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
    std::uint8_t m_ucPixelDepth;
    std::uint8_t m_ucImageDescriptor;

    // Derived from the header.
    std::uint8_t m_ucSourceBytesPerPixel;
    bool m_bColorMapHasAlpha;
    bool m_bPalettized;
    bool m_bBottomUp;
    bool m_bRunLength;

    NiPixelFormat m_kOutputFormat;

    std::uint32_t m_uiRowBufferSize;
    std::unique_ptr<std::uint8_t[]> m_spRowBuffer;

    std::uint32_t m_uiColorMapCapacity;
    std::unique_ptr<NiPalette::PaletteEntry[]> m_spColorMap;

    RowUnpacker m_pfnUnpacker;

    // The run-length packet being decoded.
    std::uint32_t m_uiPacketPixelsLeft;
    bool m_bPacketIsRun;
    std::uint8_t m_aucRunValue[4];
};
