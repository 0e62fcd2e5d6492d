// Writes small TGA, BMP, SGI and DDS files that start the image-file reader fuzz targets off
// inside their formats:
//   image_file_seed_writer <seeds folder>
// into <seeds folder>/tga_reader, bmp_reader, sgi_reader and dds_reader, and the TGA, BMP and
// DDS files again into image_file_decoder (all of which must exist).
// Together they cover every pixel kind, storage and layout the readers decode. The files named
// *-large.* are larger than the 32 KiB buffer the engine reads files through, so reading them
// refills it and takes the path for reads larger than it.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/ImageFileWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the same bytes on every run: byte i is at * 37 + seed * 11, reduced by modulo, which must
// not be zero. Blocks of eight bytes alternate between changing values and two runs of four. With
// seed 0 and modulo 256, bytes 0 to 7 begin 0, 37, 74, while bytes 8 to 15 are four times 74 and
// then four times 111. A smaller modulo keeps the bytes below it, which suits palette indices.
Bytes Pattern(std::size_t count, std::uint32_t seed, std::uint32_t modulo = 256) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; i++) {
        // Runs of four equal values now and then, so that run-length encoders find runs.
        const std::size_t at = (i / 8) % 2 ? i / 4 : i;
        bytes[i] = static_cast<std::uint8_t>((at * 37 + seed * 11) % modulo);
    }
    return bytes;
}

// Replaces a file of the same name but does not create the folder. If the open fails, the stream
// is already in a failed state and ignores the write, so the one test after it covers both steps.
bool Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "image_file_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Writes the small seeds of the table, then two large ones. The types are the TGA codes: 1 mapped,
// 2 true colour, 3 grey, and 9, 10 and 11 the same three with run-length encoding.
bool WriteTgaSeeds(const std::string& folder) {
    struct Seed {
        const char* name;
        std::uint8_t type;
        std::uint8_t depth;
        // Bit 0x20 means that the top row is stored first, and the low four bits count the alpha
        // bits: 0x28 is top first with 8 bits of alpha.
        std::uint8_t descriptor;
        // 0 leaves the colour map out. truecolor-map.tga has a map although its pixels hold
        // colours, so a reader must step over the map to reach them.
        std::uint8_t mapEntrySize;
        std::uint16_t mapLength;
    };
    const Seed seeds[] = {
        {"rgb24-top.tga", 2, 24, 0x20, 0, 0},    {"rgb24-bottom.tga", 2, 24, 0x00, 0, 0},
        {"rgba32.tga", 2, 32, 0x28, 0, 0},       {"rgb16.tga", 2, 16, 0x20, 0, 0},
        {"grey8.tga", 3, 8, 0x00, 0, 0},         {"mapped8-24.tga", 1, 8, 0x20, 24, 40},
        {"mapped8-32.tga", 1, 8, 0x00, 32, 256}, {"mapped8-16.tga", 1, 8, 0x20, 16, 16},
        {"mapped4.tga", 1, 4, 0x20, 24, 16},     {"mapped16.tga", 1, 16, 0x20, 32, 20},
        {"rle-rgb24.tga", 10, 24, 0x00, 0, 0},   {"rle-rgba32.tga", 10, 32, 0x20, 0, 0},
        {"rle-grey.tga", 11, 8, 0x20, 0, 0},     {"rle-mapped8.tga", 9, 8, 0x00, 24, 64},
        {"rle-rgb16.tga", 10, 16, 0x20, 0, 0},   {"truecolor-map.tga", 2, 24, 0x20, 24, 4},
        {"grey16.tga", 3, 16, 0x28, 0, 0},       {"rle-grey16.tga", 11, 16, 0x08, 0, 0},
    };
    // Results are joined with &=, which, unlike &&, still makes the call on its right, so a file
    // that fails does not keep the later ones from being written.
    bool ok = true;
    for (const Seed& seed : seeds) {
        TgaWriteOptions options;
        options.imageType = seed.type;
        options.depth = seed.depth;
        options.descriptor = seed.descriptor;
        // Two 4-bit pixels share a byte, so that seed has an even width; the others have an odd
        // one.
        options.width = seed.depth == 4 ? 6 : 7;
        options.height = 5;
        // TGA places the id right after the header, so in the type 2 seeds whatever follows starts
        // four bytes later.
        options.id = seed.type == 2 ? "seed" : "";
        if (seed.mapEntrySize) {
            options.colorMapType = 1;
            options.colorMapEntrySize = seed.mapEntrySize;
            options.colorMapLength = seed.mapLength;
            options.colorMapFirst = seed.type == 9 ? 2 : 0;
            // Entries take whole bytes: 24 bits need 3, so the 40 entries of mapped8-24.tga make
            // 120 bytes.
            options.colorMap = Pattern(seed.mapLength * ((seed.mapEntrySize + 7u) / 8u), 3);
        }
        const std::uint32_t rowBytes =
            seed.depth == 4 ? options.width / 2u : options.width * (seed.depth + 7u) / 8u;
        // In the 8-bit mapped seeds a pixel byte is an index, and the modulo keeps it inside the
        // map: 0 to 39 for a map of 40. The 4-bit seed is given 256 below instead, because its map
        // of 16 entries covers whatever either half of a byte can hold.
        const std::uint32_t modulo = seed.type == 1 || seed.type == 9 ? seed.mapLength : 256;
        options.pixels = Pattern(std::size_t{rowBytes} * options.height, seed.depth,
                                 seed.depth == 4 ? 256 : modulo);
        ok &= Save(folder + "/" + seed.name, WriteTga(options));
    }
    // One row of 72,000 bytes, read at once, and a run-length image of many rows.
    for (const std::uint8_t type : {std::uint8_t{2}, std::uint8_t{10}}) {
        TgaWriteOptions options;
        options.imageType = type;
        // The depth stays at the default of TgaWriteOptions, which has to be 24 bits to match the
        // three bytes a pixel used below. The run-length image has 128 * 128 * 3 = 49,152 bytes
        // before encoding.
        options.width = type == 2 ? 24000 : 128;
        options.height = type == 2 ? 1 : 128;
        options.pixels = Pattern(std::size_t{options.width} * options.height * 3, type);
        ok &= Save(folder + (type == 2 ? "/rgb24-large.tga" : "/rle-rgb24-large.tga"),
                   WriteTga(options));
    }
    return ok;
}

// A negative height marks rows stored top to bottom, and a colour count of 0 stands for the full
// table of the bit depth. The header sizes 40, 108 and 124 are those of the info, V4 and V5
// headers.
bool WriteBmpSeeds(const std::string& folder) {
    struct Seed {
        const char* name;
        std::uint16_t bitCount;
        std::uint32_t width;
        std::int32_t height;
        std::uint32_t colors;
        std::uint32_t headerSize;
    };
    const Seed seeds[] = {
        {"rgb24-bottom.bmp", 24, 3, 4, 0, 40},  {"rgb24-top.bmp", 24, 4, -3, 0, 40},
        {"rgba32.bmp", 32, 3, 3, 0, 40},        {"pal8-full.bmp", 8, 5, 3, 0, 40},
        {"pal8-two.bmp", 8, 6, 2, 2, 40},       {"pal4-odd.bmp", 4, 5, 3, 0, 40},
        {"pal8-v5header.bmp", 8, 3, 3, 8, 124}, {"rgb24-v4header.bmp", 24, 2, 2, 0, 108},
    };
    bool ok = true;
    for (const Seed& seed : seeds) {
        BmpWriteOptions options;
        options.bitCount = seed.bitCount;
        options.width = seed.width;
        options.height = seed.height;
        options.colorsUsed = seed.colors;
        options.headerSize = seed.headerSize;
        if (seed.bitCount <= 8) {
            // pal8-full.bmp has 0 colours and gets 1 << 8 = 256 entries, pal8-two.bmp gets 2. With
            // four bytes an entry the tables are 1,024 and 8 bytes long.
            const std::uint32_t entries = seed.colors ? seed.colors : 1u << seed.bitCount;
            options.colorTable = Pattern(entries * 4, 5);
        }
        // Bytes of pixels alone, without the padding to a multiple of four that BMP rows have in
        // the file: 3 pixels of 24 bits give 9, and 5 pixels of 4 bits round up to 3.
        const std::uint32_t rowBytes =
            seed.bitCount == 4 ? (seed.width + 1) / 2 : seed.width * seed.bitCount / 8;
        const std::uint32_t rows =
            static_cast<std::uint32_t>(seed.height < 0 ? -seed.height : seed.height);
        for (std::uint32_t row = 0; row < rows; row++) {
            // The row number as the seed makes neighbouring rows differ, so rows read in the wrong
            // order show. The colour count as the modulo keeps indices inside a short table; a
            // full table has an entry for any index.
            options.rows.push_back(Pattern(rowBytes, row, seed.colors ? seed.colors : 256));
        }
        ok &= Save(folder + "/" + seed.name, WriteBmp(options));
    }
    // Top to bottom without padding: the 73,728 pixel bytes are read at once.
    BmpWriteOptions large;
    // 128 pixels of 3 bytes make rows of 384 bytes, already a multiple of four, so another width
    // could bring padding back between the rows.
    large.width = 128;
    large.height = -192;
    for (std::uint32_t row = 0; row < 192; row++) {
        large.rows.push_back(Pattern(128 * 3, row));
    }
    ok &= Save(folder + "/rgb24-large.bmp", WriteBmp(large));
    return ok;
}

// Storage 0 is verbatim and 1 run-length encoded, each with one and two bytes per channel among
// the small seeds.
bool WriteSgiSeeds(const std::string& folder) {
    struct Seed {
        const char* name;
        std::uint8_t storage;
        std::uint8_t bytes;
        std::uint16_t channels;
    };
    const Seed seeds[] = {
        {"grey.sgi", 0, 1, 1},    {"grey-alpha.sgi", 0, 1, 2}, {"rgb.sgi", 0, 1, 3},
        {"rgba.sgi", 0, 1, 4},    {"rgb16.sgi", 0, 2, 3},      {"rle-grey.sgi", 1, 1, 1},
        {"rle-rgb.sgi", 1, 1, 3}, {"rle-rgba.sgi", 1, 1, 4},   {"rle-rgba16.sgi", 1, 2, 4},
    };
    bool ok = true;
    for (const Seed& seed : seeds) {
        SgiWriteOptions options;
        options.storage = seed.storage;
        options.bytesPerChannel = seed.bytes;
        options.width = 6;
        options.height = 4;
        options.channels = seed.channels;
        const Bytes samples =
            Pattern(std::size_t{options.width} * options.height * options.channels, 7);
        for (std::uint8_t sample : samples) {
            // Multiplying by 257 repeats the byte in both halves, 0xAB becoming 0xABAB, so 0 to
            // 255 spreads over the whole range 0 to 65,535.
            options.samples.push_back(seed.bytes == 2 ? static_cast<std::uint16_t>(sample * 257)
                                                      : sample);
        }
        ok &= Save(folder + "/" + seed.name, WriteSgi(options));
    }
    // Verbatim planes of 76,800 bytes, read at once, and run-length rows.
    for (const std::uint8_t storage : {std::uint8_t{0}, std::uint8_t{1}}) {
        SgiWriteOptions options;
        options.storage = storage;
        // The run-length image is 128 * 128 * 3 = 49,152 samples before encoding.
        options.width = storage ? 128 : 160;
        options.height = storage ? 128 : 160;
        options.channels = 3;
        for (std::uint8_t sample :
             Pattern(std::size_t{options.width} * options.height * options.channels, 9)) {
            options.samples.push_back(sample);
        }
        ok &= Save(folder + (storage ? "/rle-rgb-large.sgi" : "/rgb-large.sgi"), WriteSgi(options));
    }
    return ok;
}

// The table gives a format either as a fourCC or as a bit count with channel masks, and the loop
// fills in the matching half of the options. The pixel data is sized here, level by level, because
// it must reach as far as the header promises.
bool WriteDdsSeeds(const std::string& folder) {
    struct Seed {
        const char* name;
        std::uint32_t fourCC; // 0: RGB
        std::uint32_t bitCount;
        std::uint32_t masks[4];
        bool alpha;
        std::uint32_t width;
        std::uint32_t height;
        // Goes into the header as it is. 0 in dxt5-chain.dds leaves the count unstated while the
        // caps still announce a chain, and the data then holds four levels, enough for 8 x 8 down
        // to 1 x 1.
        std::uint32_t mipmaps;
        bool cube;
        bool swapped;
    };
    const Seed seeds[] = {
        {"dxt1-chain.dds", DdsFourCC("DXT1"), 0, {0, 0, 0, 0}, false, 8, 8, 4, false, false},
        {"dxt3.dds", DdsFourCC("DXT3"), 0, {0, 0, 0, 0}, false, 8, 4, 1, false, false},
        {"dxt5-chain.dds", DdsFourCC("DXT5"), 0, {0, 0, 0, 0}, false, 8, 8, 0, false, false},
        {"r16f.dds", 111, 0, {0, 0, 0, 0}, false, 4, 4, 1, false, false},
        {"rgba128f.dds", 116, 0, {0, 0, 0, 0}, false, 2, 2, 2, false, false},
        {"rgb565.dds", 0, 16, {0xF800, 0x07E0, 0x001F, 0}, false, 5, 3, 1, false, false},
        {"argb1555.dds", 0, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, true, 4, 4, 3, false, false},
        {"argb4444.dds", 0, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, true, 3, 3, 1, false, false},
        {"xrgb8888.dds", 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, false, 4, 2, 1, false, false},
        {"argb8888.dds", 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true, 4, 4, 3, false, false},
        {"rgb888.dds", 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, false, 3, 3, 1, false, false},
        {"rgb565-swapped.dds", 0, 16, {0xF800, 0x07E0, 0x001F, 0}, false, 4, 2, 1, false, true},
        {"cube-dxt1.dds", DdsFourCC("DXT1"), 0, {0, 0, 0, 0}, false, 4, 4, 2, true, false},
        {"cube-rgb888.dds", 0, 24, {0xFF, 0xFF00, 0xFF0000, 0}, false, 2, 2, 1, true, false},
        // Levels of 98,304 and 81,920 bytes.
        {"xrgb-large.dds", 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, false, 192, 128, 1, false, false},
        {"dxt5-large.dds", DdsFourCC("DXT5"), 0, {0, 0, 0, 0}, false, 256, 320, 1, false, false},
    };
    bool ok = true;
    for (const Seed& seed : seeds) {
        DdsWriteOptions options;
        options.width = seed.width;
        options.height = seed.height;
        options.mipmapCount = seed.mipmaps;
        options.byteSwapped = seed.swapped;
        options.caps1 = 0x1000 | (seed.mipmaps != 1 ? 0x400008u : 0u);
        // The cube bit together with the bits of all six faces, in step with the six-fold data
        // below.
        options.caps2 = seed.cube ? 0xFE00u : 0u;
        if (seed.fourCC) {
            options.pixelFormatFlags = 0x4;
            options.fourCC = seed.fourCC;
        } else {
            options.pixelFormatFlags = 0x40 | (seed.alpha ? 0x1u : 0u);
            options.bitCount = seed.bitCount;
            for (int i = 0; i < 4; i++) {
                options.masks[i] = seed.masks[i];
            }
        }
        // Enough bytes for every level of every face of any of these formats.
        std::size_t levelBytes = 0;
        std::uint32_t width = seed.width;
        std::uint32_t height = seed.height;
        const std::uint32_t levels = seed.mipmaps ? seed.mipmaps : 4;
        for (std::uint32_t level = 0; level < levels; level++) {
            // Compressed levels are stored in blocks of 4 x 4 pixels, rounded up, so a 1 x 1 level
            // still takes a whole block.
            const std::size_t blocks = std::size_t{(width + 3) / 4} * ((height + 3) / 4);
            const std::size_t bytesPerPixel = seed.fourCC == 116 ? 16 : seed.fourCC == 111 ? 2 : 4;
            // Codes below 256 are numeric formats with a fixed size per pixel; other codes are
            // block formats, counted at 16 bytes a block. DXT1 needs only 8, so dxt1-chain.dds
            // with 4 + 1 + 1 + 1 blocks gets 112 bytes where 56 would do.
            levelBytes += seed.fourCC && seed.fourCC < 256
                              ? std::size_t{width} * height * bytesPerPixel
                          : seed.fourCC ? blocks * 16
                                        : std::size_t{width} * height * seed.bitCount / 8;
            // Neither side falls below 1; a side of 0 would make the level add no bytes.
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
        // A cube repeats the whole chain for each face: cube-rgb888.dds has 2 * 2 * 3 = 12 bytes a
        // face and 72 in all.
        options.data = Pattern(levelBytes * (seed.cube ? 6 : 1), seed.bitCount + seed.width);
        ok &= Save(folder + "/" + seed.name, WriteDds(options));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_file_seed_writer <seeds folder>\n");
        return 2;
    }
    const std::string seeds = argv[1];
    // The writers all run even if an earlier one failed; the exit code is 1 for a failed file and
    // 2 for wrong arguments.
    bool ok = WriteTgaSeeds(seeds + "/tga_reader");
    ok &= WriteBmpSeeds(seeds + "/bmp_reader");
    ok &= WriteSgiSeeds(seeds + "/sgi_reader");
    ok &= WriteDdsSeeds(seeds + "/dds_reader");
    // The renderer's decoder behind D3DX reads the same three kinds from memory.
    ok &= WriteTgaSeeds(seeds + "/image_file_decoder");
    ok &= WriteBmpSeeds(seeds + "/image_file_decoder");
    ok &= WriteDdsSeeds(seeds + "/image_file_decoder");
    return ok ? 0 : 1;
}
