#pragma once

// Writes TGA, BMP, SGI and DDS files for tests, seed writers and benchmarks, field by field
// from a description of the file (header fields as the file stores them, pixels in file order):
//   TgaWriteOptions options; options.width = 2; options.height = 2; options.pixels = {...};
//   WriteTga(options);
// Nothing is checked: a options may describe a damaged file on purpose.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TgaWriteOptions {
    std::uint8_t imageType = 2;
    std::uint8_t colorMapType = 0;
    std::uint16_t colorMapFirst = 0;
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntrySize = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t depth = 24;
    std::uint8_t descriptor = 0x20; // top-left origin
    std::string id;
    // The colour map's entries as stored (blue first).
    std::vector<std::uint8_t> colorMap;
    // The pixels as stored, rows in file order. Run-length types (9 to 11) encode them with
    // TgaRunLengthEncode unless packets is given.
    std::vector<std::uint8_t> pixels;
    // Run-length types: the packets written as they are.
    std::vector<std::uint8_t> packets;
};

// WriteTga
//   The file's bytes: header, id, colour map, pixels or packets.
std::string WriteTga(const TgaWriteOptions& options);

// TgaRunLengthEncode
//   Packets for pixels of bytesPerPixel bytes: two or more equal pixels in a row make run
//   packets, the others raw packets, up to 128 pixels each, running on across rows.
std::vector<std::uint8_t> TgaRunLengthEncode(const std::vector<std::uint8_t>& pixels,
                                             std::uint32_t bytesPerPixel);

struct BmpWriteOptions {
    std::uint32_t width = 0;
    std::int32_t height = 0; // negative: rows top to bottom
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // The information header's size; bytes past the 40 this writer fills are zero.
    std::uint32_t headerSize = 40;
    // The colour table as stored: blue, green, red, reserved per entry.
    std::vector<std::uint8_t> colorTable;
    // Zero bytes between the colour table and the pixels.
    std::uint32_t gap = 0;
    // The pixel data offset written; 0 writes the true one.
    std::uint32_t pixelDataOffset = 0;
    // The rows in file order without padding; each is padded to a multiple of 4.
    std::vector<std::vector<std::uint8_t>> rows;
};

// WriteBmp
//   The file's bytes: both headers, the colour table, the gap and the padded rows.
std::string WriteBmp(const BmpWriteOptions& options);

struct SgiWriteOptions {
    std::uint16_t magic = 474;
    std::uint8_t storage = 0; // 0 verbatim, 1 run-length
    std::uint8_t bytesPerChannel = 1;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t channels = 0;
    // The samples, channel by channel, each channel's rows bottom first: index
    // (channel * height + row) * width + x.
    std::vector<std::uint16_t> samples;
    // Run-length files: the codes of each row (index channel * height + row) written as they
    // are instead of encoding the samples.
    std::vector<std::vector<std::uint8_t>> rowCodes;
};

// WriteSgi
//   The file's bytes: the 512-byte header, then the planes or the row tables and the rows'
//   codes (each row's start and length in the tables as the writer placed them).
std::string WriteSgi(const SgiWriteOptions& options);

// SgiRunLengthEncode
//   The codes of one row of samples: three or more equal samples make repeat codes, the others
//   literal codes, up to 127 samples each, then the ending 0; words for 2-byte samples.
std::vector<std::uint8_t> SgiRunLengthEncode(const std::uint16_t* samples, std::uint32_t count,
                                             std::uint32_t bytesPerChannel);

struct DdsWriteOptions {
    std::uint32_t magic = 0x20534444;
    std::uint32_t headerSize = 124;
    std::uint32_t flags = 0x1007;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint32_t pitch = 0;
    std::uint32_t depth = 0;
    std::uint32_t mipmapCount = 0;
    std::uint32_t pixelFormatFlags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::uint32_t caps1 = 0x1000;
    std::uint32_t caps2 = 0;
    // Every header word (the magic too) written big-endian.
    bool byteSwapped = false;
    // The surface data after the header, as it is.
    std::vector<std::uint8_t> data;
};

// WriteDds
//   The file's bytes: the magic, the 124-byte header and the data.
std::string WriteDds(const DdsWriteOptions& options);

// Argb32DdsOptions
//   The header of an uncompressed 32-bit A8R8G8B8 surface of the size (flags 0x100F, the
//   pitch, the RGB-with-alpha pixel format and its masks); the data is left empty.
DdsWriteOptions Argb32DdsOptions(std::uint32_t width, std::uint32_t height);

// RadialArgb32Dds
//   A side x side A8R8G8B8 DDS whose texels come from their distance to the centre (0 at the
//   centre, 1 at the middle of an edge, measured from each texel's middle); texel gives its
//   blue, green, red and alpha bytes.
std::string RadialArgb32Dds(std::uint32_t side,
                            const std::function<std::array<std::uint8_t, 4>(float)>& texel);

// DdsFourCC
//   The FourCC of four letters ("DXT1").
std::uint32_t DdsFourCC(const char* letters);
