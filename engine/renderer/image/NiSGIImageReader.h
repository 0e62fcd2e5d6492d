#pragma once

#include <cstdint>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPixelFormat.h"

// Reads Silicon Graphics image files (".sgi", ".rgb", ".rgba", ".int", ".inta"): a 512-byte
// big-endian header, then the pixels channel by channel, bottom row first, verbatim or
// run-length encoded row by row. One or three channels come out as RGB24 (grey copied into
// red, green and blue), two or four as RGBA32 (grey and alpha, or red, green, blue and alpha);
// one level, one face, rows top to bottom. Of 2-byte samples the most significant byte is kept.
// Run-length rows must lie inside the file; a row whose codes end early leaves the rest of its
// channel zero. Refused: another magic, an unknown storage kind, no channels or more than four,
// samples other than 1 or 2 bytes, an empty image and files too short for their pixels.
class NiSGIImageReader : public NiImageFileReader {
public:
    NiSGIImageReader();
    ~NiSGIImageReader() override;

    // CanRead
    //   True for ".sgi", ".rgb", ".rgba", ".int" and ".inta" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The file's image, in pkOptionalDest when its first level has the image's size and its
    //   format is the image's (its revision then moves on), else in new pixel data; null when
    //   the file is refused.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads the 512-byte header: the size, the format ReadFile gives, no mipmaps, one face.
    //   False where ReadFile refuses the header.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

    static constexpr std::uint16_t MAGIC = 474;
    static constexpr std::uint32_t HEADER_SIZE = 512;
    // The storage kinds.
    static constexpr std::uint8_t STORAGE_VERBATIM = 0;
    static constexpr std::uint8_t STORAGE_RLE = 1;
    static constexpr std::uint16_t MAX_CHANNELS = 4;

private:
    // ReadVerbatim / ReadRunLength
    //   Fill byte c of every pixel of the image from channel c of the file; false when the file
    //   is short, a row lies outside it or a buffer cannot be had.
    bool ReadVerbatim(NiFile& kFile, std::uint8_t* pucPixels, std::uint32_t uiStride);
    bool ReadRunLength(NiFile& kFile, std::uint8_t* pucPixels, std::uint32_t uiStride);

    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
    std::uint16_t m_usChannels;
    std::uint8_t m_ucBytesPerChannel;
    bool m_bRunLength;
    NiPixelFormat m_kOutputFormat;
};
