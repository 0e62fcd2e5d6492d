#pragma once

#include <cstdint>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPixelFormat.h"

// Reads DirectDraw Surface files (".dds"): the magic "DDS ", a 124-byte header with its pixel
// format block, then every mipmap level of every face. Block-compressed (DXT1, DXT3, DXT5) and
// floating-point images keep their format and their bytes; uncompressed RGB images of 16, 24
// or 32 bits become RGB24 or RGBA32, each channel widened to 8 bits by repeating its bits.
// Mipmap chains and complete cube maps (six faces, each with all its levels) are read. A file
// whose magic is byte-reversed is read with the stream's byte swapping on. Refused: another
// magic, header size or missing header flags, volume textures, unknown FourCCs and bit counts,
// RGB channel masks that are not one run of at most 8 bits inside the pixel, partial cube
// maps, caps without the texture, mipmap or complex bits, a mipmap count beyond the image's
// full chain or the 15 levels pixel data holds, an empty image or one of more than 2^32
// pixels, and files too short for their levels and faces.
class NiDDSImageReader : public NiImageFileReader {
public:
    NiDDSImageReader();
    ~NiDDSImageReader() override;

    // CanRead
    //   True for ".dds" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The file's image, in pkOptionalDest when it has the image's size, format, level count
    //   and face count (its revision then moves on), else in new pixel data; null when the
    //   file is refused.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads the 128 bytes of magic and header: the size, the format ReadFile gives, whether
    //   the file holds a mipmap chain, and 6 faces for a cube map, else 1. False where ReadFile
    //   refuses the header.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

    // GetLevelCount
    //   The levels of the last header read (the full chain for a mipmap count of 0).
    std::uint32_t GetLevelCount() const { return m_uiLevelCount; }

    // GetSourceFormat
    //   The format of the pixels in the last file read.
    const NiPixelFormat& GetSourceFormat() const { return m_kSourceFormat; }

    // ExpandBits
    //   A channel value of 1 to 8 bits widened to 8 bits by repeating its bits downward from
    //   the top (5 bits: (v << 3) | (v >> 2)), so that full scale stays full scale.
    static std::uint8_t ExpandBits(std::uint32_t uiValue, std::uint32_t uiBits);

    // "DDS " as a little-endian u32.
    static constexpr std::uint32_t MAGIC = 0x20534444;
    static constexpr std::uint32_t HEADER_SIZE = 124;

    // Header flags: caps, height, width and pixel format must all be there; depth.
    static constexpr std::uint32_t FLAGS_REQUIRED = 0x1007;
    static constexpr std::uint32_t FLAG_DEPTH = 0x800000;

    // Pixel-format flags.
    static constexpr std::uint32_t PF_ALPHA_PIXELS = 0x1;
    static constexpr std::uint32_t PF_FOURCC = 0x4;
    static constexpr std::uint32_t PF_RGB = 0x40;

    // Caps 1 and caps 2 bits.
    static constexpr std::uint32_t CAPS_COMPLEX = 0x8;
    static constexpr std::uint32_t CAPS_TEXTURE = 0x1000;
    static constexpr std::uint32_t CAPS_MIPMAP = 0x400000;
    static constexpr std::uint32_t CAPS2_CUBEMAP = 0x200;
    static constexpr std::uint32_t CAPS2_CUBEMAP_ALL_FACES = 0xFC00;
    static constexpr std::uint32_t CAPS2_VOLUME = 0x200000;

    // The FourCC values: block formats as their letters, float formats as Direct3D numbers.
    static constexpr std::uint32_t FOURCC_DXT1 = 0x31545844;
    static constexpr std::uint32_t FOURCC_DXT3 = 0x33545844;
    static constexpr std::uint32_t FOURCC_DXT5 = 0x35545844;
    static constexpr std::uint32_t FOURCC_R16F = 111;
    static constexpr std::uint32_t FOURCC_G16R16F = 112;
    static constexpr std::uint32_t FOURCC_A16B16G16R16F = 113;
    static constexpr std::uint32_t FOURCC_R32F = 114;
    static constexpr std::uint32_t FOURCC_G32R32F = 115;
    static constexpr std::uint32_t FOURCC_A32B32G32R32F = 116;

private:
    // The channel masks in the order red, green, blue, alpha.
    enum { MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, NUM_MASKS };

    // The header's u32 words, in the file's byte order.
    class HeaderWords;

    // ReadPixelFormat
    //   The header's pixel-format block: the source format and the format ReadFile gives;
    //   false (with the reason kept) for a format this reader does not take.
    bool ReadPixelFormat(const HeaderWords& kWords, NiPixelFormat& kFormat);

    // ReadRGBLevel
    //   Reads one level of uiPixels uncompressed pixels into pucDest in kFormat.
    bool ReadRGBLevel(NiFile& kFile, std::uint8_t* pucDest, std::uint32_t uiPixels,
                      const NiPixelFormat& kFormat);

    std::uint32_t m_uiHeight;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiLevelCount;
    NiPixelFormat m_kSourceFormat;

    // The RGB pixel layout as the file gives it.
    std::uint32_t m_uiBitCount;
    std::uint32_t m_auiMasks[NUM_MASKS];
};
