#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelFormat.h"

// Reads PNG files (".png") with libpng. Palette images become 4-bit (even widths) or 8-bit
// indices with a palette carrying alpha; every other image becomes 32-bit R, G, B, A. What the
// row converters do not take as it is (grey, 16-bit channels, 1- and 2-bit palettes, odd
// widths at 4 bits, colour-key transparency) libpng expands first. Images of more than 65535
// pixels a side, or more pixels than a 16384 x 16384 texture, are refused, as are files too
// short to hold the image their header announces.
class NiPngImageReader : public NiImageFileReader {
public:
    // The kinds of row converter, by the bits per pixel of the rows libpng hands over.
    enum ConverterKind : std::uint8_t {
        CONVERT_4BIT = 0,  // packed 4-bit indices, width / 2 bytes
        CONVERT_8BIT = 1,  // 8-bit indices, width bytes
        CONVERT_NONE = 2,  // 15 or 16 bits: none
        CONVERT_24BIT = 3, // R, G, B to R, G, B, 255
        CONVERT_32BIT = 4, // R, G, B, A as they are
    };

    NiPngImageReader();
    ~NiPngImageReader() override;

    // CanRead
    //   True for ".png" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The image of the file, in pkOptionalDest when that has the image's size and format
    //   (its revision then moves on), else in new pixel data; null when the header is refused
    //   or libpng fails.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads the signature and the header chunk: the size, the format the image will have,
    //   no mipmaps, one face. False when the first chunk is not "IHDR", the file ends early or
    //   the header describes an image this reader does not take.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

    // The largest side this reader takes.
    static constexpr std::uint32_t MAX_SIDE = 0xFFFF;
    // The most pixels an image may have.
    static constexpr std::uint64_t MAX_PIXELS = 16384ull * 16384ull;

private:
    using RowConverter = void (NiPngImageReader::*)(std::uint8_t* pucDest) const;

    // The row converters: from the source row to one destination row of m_usWidth pixels.
    void Copy4BitRow(std::uint8_t* pucDest) const;
    void Copy8BitRow(std::uint8_t* pucDest) const;
    void Expand24BitRow(std::uint8_t* pucDest) const;
    void Copy32BitRow(std::uint8_t* pucDest) const;

    // SelectConverter
    //   The converter kind and function for m_ucBitsPerPixel.
    void SelectConverter();

    // SetPalette
    //   Copies the PNG palette (opaque) and its transparency values into the entry array, and
    //   fills the rest of the entries an index can name with opaque black.
    void SetPalette(const std::uint8_t* pucRGB, std::uint32_t uiColors,
                    const std::uint8_t* pucAlpha, std::uint32_t uiAlphas,
                    std::uint32_t uiIndexBits);

    std::uint8_t m_aucSignature[8];
    std::uint32_t m_uiChunkLength;
    std::uint8_t m_aucChunkType[4];
    char m_acChunkType[5];
    std::uint8_t m_ucColorType;
    std::uint8_t m_ucBitDepth;
    std::uint8_t m_ucInterlace;
    std::uint16_t m_usPaletteEntries;
    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
    std::uint8_t m_ucBitsPerPixel;
    std::uint8_t m_ucConverterKind;
    RowConverter m_pfnRowConverter;
    std::uint8_t m_ucPaletteAlpha;
    std::uint8_t m_ucPalettized;
    NiPixelFormat m_kOutputFormat;
    std::unique_ptr<NiPalette::PaletteEntry[]> m_spPaletteEntries;
    std::uint32_t m_uiPaletteCapacity;
    const std::uint8_t* m_pucSourceRow;
};
