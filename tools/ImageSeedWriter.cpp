// Writes small images that start the image-reader fuzz targets off inside their formats:
//   image_seed_writer <png folder> <nif folder>
// The PNG files cover the colour types, depths, transparency and interlacing the reader takes;
// the scene files each hold one pixel data of another kind. The files named *-large.* are
// larger than the 32 KiB buffer the engine reads files through.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"
#include "testkit/PngWriter.h"

namespace {

// The colour types are the PNG codes: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
// Transparency means alpha values for palette entries with type 3 and a colour key with types 0
// and 2; PNG does not allow it with 4 and 6, which have an alpha channel.
struct PngSeed {
    const char* name;
    int colorType;
    int bitDepth;
    bool transparency;
    bool interlaced;
    std::uint32_t width;
    std::uint32_t height;
};

const PngSeed kPngSeeds[] = {
    {"rgb8.png", 2, 8, false, false, 3, 2},       {"rgb16-key.png", 2, 16, true, false, 4, 3},
    {"rgba8-adam7.png", 6, 8, false, true, 9, 9}, {"rgba16.png", 6, 16, false, false, 2, 2},
    {"grey1.png", 0, 1, false, false, 13, 3},     {"grey4-key.png", 0, 4, true, true, 7, 5},
    {"grey16.png", 0, 16, false, false, 3, 3},    {"greyalpha8.png", 4, 8, false, false, 4, 2},
    {"pal1.png", 3, 1, false, false, 9, 2},       {"pal2-trns.png", 3, 2, true, false, 5, 4},
    {"pal4-even.png", 3, 4, true, false, 6, 3},   {"pal4-odd-adam7.png", 3, 4, false, true, 5, 5},
    {"pal8-trns.png", 3, 8, true, false, 4, 4},   {"rgba8-large.png", 6, 8, false, false, 128, 96},
};

// Samples per pixel; grey and palette images both have one.
int Channels(int colorType) {
    return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "image_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Builds unfiltered rows, a palette where the type needs one, and the transparency, then encodes
// into memory. The file is opened after that, so a refused image leaves no file behind.
bool WritePngSeed(const std::string& folder, const PngSeed& seed) {
    PngWriteOptions options;
    options.width = seed.width;
    options.height = seed.height;
    options.colorType = seed.colorType;
    options.bitDepth = seed.bitDepth;
    options.interlaced = seed.interlaced;
    // Counted in bits because small depths pack several pixels into a byte: 13 pixels of 1 bit are
    // 13 bits, rounded up to 2 bytes for the row.
    const std::uint32_t rowBits =
        seed.width * static_cast<std::uint32_t>(Channels(seed.colorType) * seed.bitDepth);
    // Large images get noise, which deflate cannot shrink below the buffer size.
    const bool noise = seed.width * seed.height > 1024;
    // A fixed start makes the noise, and so the file, the same on every run. The sequence relies
    // on unsigned arithmetic wrapping at 32 bits.
    std::uint32_t state = 12345;
    for (std::uint32_t y = 0; y < seed.height; y++) {
        std::vector<std::uint8_t> row((rowBits + 7) / 8);
        for (std::size_t i = 0; i < row.size(); i++) {
            state = state * 1103515245u + 12345u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            row[i] = noise ? static_cast<std::uint8_t>(state >> 24)
                           : static_cast<std::uint8_t>((i * 37 + y * 91) & 0xFF);
        }
        // An 8-bit index could go up to 255, but the palette below has 16 entries at that depth.
        // Smaller depths need no limit, as their palette has an entry for every value the bits can
        // hold.
        if (seed.colorType == 3 && seed.bitDepth == 8) {
            for (std::uint8_t& index : row) {
                index = static_cast<std::uint8_t>(index % 16);
            }
        }
        options.rows.push_back(row);
    }
    if (seed.colorType == 3) {
        const std::uint32_t entries = seed.bitDepth == 8 ? 16u : 1u << seed.bitDepth;
        for (std::uint32_t i = 0; i < entries; i++) {
            // With at most 16 entries the values stay within a byte: entry 15 is 240, 15, 75.
            options.palette.push_back(static_cast<std::uint8_t>(i * 16));
            options.palette.push_back(static_cast<std::uint8_t>(255 - i * 16));
            options.palette.push_back(static_cast<std::uint8_t>(i * 5));
        }
        if (seed.transparency) {
            // Covers the first two entries, one clear and one partly so; PNG treats palette
            // entries beyond the list as opaque.
            options.paletteAlpha = {0, 100};
        }
    } else if (seed.transparency) {
        options.colorKey = true;
    }
    std::string bytes;
    if (!WritePng(options, bytes)) {
        std::fprintf(stderr, "image_seed_writer: libpng refused %s\n", seed.name);
        return false;
    }
    return WriteBytes(folder + "/" + seed.name, bytes);
}

// Fills each face from the start of its level 0, with values one higher from face to face so that
// faces can be told apart. GetSizeInBytes() has to be the size of a single face, or the last face
// would be overrun.
void Fill(NiPixelData* data) {
    for (std::uint32_t face = 0; face < data->GetFaces(); face++) {
        std::uint8_t* pixels = data->GetPixels(0, face);
        for (std::uint32_t i = 0; i < data->GetSizeInBytes(); i++) {
            pixels[i] = static_cast<std::uint8_t>(i * 13 + face);
        }
    }
}

// The pixel data is the one object inserted, so its palette must be set before this call.
bool WriteNifSeed(const std::string& path, NiPixelData* data) {
    NiObjectStream stream;
    stream.InsertObject(data);
    if (!stream.Save(path.c_str())) {
        std::fprintf(stderr, "image_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: image_seed_writer <png folder> <nif folder>\n");
        return 2;
    }
    const std::string pngFolder = argv[1];
    const std::string nifFolder = argv[2];
    AddClientRoot(nifFolder.c_str());
    NiInit();
    bool ok = true;
    for (const PngSeed& seed : kPngSeeds) {
        ok &= WritePngSeed(pngFolder, seed);
    }
    {
        // The enclosing block matters: it releases these pointers before NiShutdown() runs. The
        // fourth argument is 0 for the seeds with mipmaps and 1 for those with a single level.
        NiRefPtr<NiPixelData> mipmapped = new NiPixelData(8, 4, NiPixelFormat::RGBA32, 0);
        Fill(mipmapped);
        ok &= WriteNifSeed(nifFolder + "/rgba32-mipmapped.nif", mipmapped);

        NiRefPtr<NiPixelData> palettized = new NiPixelData(4, 4, NiPixelFormat::PALA8, 1);
        Fill(palettized);
        // All 256 entries are needed, since Fill() may write any byte value as an index.
        std::vector<NiPalette::PaletteEntry> entries(256);
        for (std::uint32_t i = 0; i < entries.size(); i++) {
            entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i / 2), 255};
        }
        palettized->SetPalette(new NiPalette(true, 256, entries.data()));
        ok &= WriteNifSeed(nifFolder + "/pala8-palette.nif", palettized);

        NiRefPtr<NiPixelData> packed = new NiPixelData(6, 2, NiPixelFormat::PAL4, 1);
        Fill(packed);
        // Uses the first 16 of the entries above, enough for any 4-bit index, so the filled bytes
        // need no limit.
        packed->SetPalette(new NiPalette(false, 16, entries.data()));
        ok &= WriteNifSeed(nifFolder + "/pal4.nif", packed);

        // Any 16 bytes form a DXT5 block that can be decoded, so the plain byte pattern serves
        // here too.
        NiRefPtr<NiPixelData> compressed = new NiPixelData(8, 8, NiPixelFormat::DXT5, 0);
        Fill(compressed);
        ok &= WriteNifSeed(nifFolder + "/dxt5-mipmapped.nif", compressed);

        NiRefPtr<NiPixelData> cube = new NiPixelData(2, 2, NiPixelFormat::BGR565, 0, 6);
        Fill(cube);
        ok &= WriteNifSeed(nifFolder + "/cube-565.nif", cube);

        // Larger than the 32 KiB read buffer: its 98,304 pixel bytes are one read.
        NiRefPtr<NiPixelData> large = new NiPixelData(192, 128, NiPixelFormat::RGBA32, 1);
        Fill(large);
        ok &= WriteNifSeed(nifFolder + "/rgba32-large.nif", large);
    }
    NiShutdown();
    return ok ? 0 : 1;
}
