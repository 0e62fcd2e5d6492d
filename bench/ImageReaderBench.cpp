// Decoding speed of the TGA, BMP, SGI and DDS readers on 1024 x 1024 images read from files,
// in megapixels (of level 0 and every mipmap level) per second. Each read makes a new image,
// as the texture road does; the "Reuse" variants fill the same image again.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiBMPImageReader.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiDXTDecoder.h"
#include "engine/renderer/image/NiSGIImageReader.h"
#include "engine/renderer/image/NiTGAImageReader.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

// Every picture is SIDE by SIDE, so level 0 holds 1,048,576 pixels. The throughput figures are
// computed from this constant too, so changing it keeps sizes and rates in step.
constexpr std::uint32_t SIDE = 1024;

// A picture of flat bands and noisy stretches, as painted textures have: run-length packets of
// both kinds.
std::vector<std::uint8_t> Picture(std::uint32_t uiBytesPerPixel) {
    std::vector<std::uint8_t> kPixels(std::size_t{SIDE} * SIDE * uiBytesPerPixel);
    // The fixed seed gives the same bytes on every run, so timings of different builds compare the
    // same input.
    std::uint32_t uiNoise = 12345;
    for (std::uint32_t uiY = 0; uiY < SIDE; uiY++) {
        for (std::uint32_t uiX = 0; uiX < SIDE; uiX++) {
            std::uint8_t* pucPixel = &kPixels[(std::size_t{uiY} * SIDE + uiX) * uiBytesPerPixel];
            // Tiles of 48 by 16 pixels alternate like a chessboard: pixel (0, 0) is flat, (48, 0)
            // gives 1 + 0 and is noisy, (48, 16) gives 1 + 1 and is flat again.
            const bool bFlat = ((uiX / 48) + (uiY / 16)) % 2 == 0;
            for (std::uint32_t ui = 0; ui < uiBytesPerPixel; ui++) {
                // The generator also steps for flat bytes, and its unsigned arithmetic wraps at 32
                // bits by definition.
                uiNoise = uiNoise * 1103515245u + 12345u;
                // The flat value leaves uiX out, so neighbouring pixels of a tile are equal and
                // form runs. Row 32, channel 1 gives 2 * 13 + 40 = 66; larger sums wrap to a byte.
                // The noise takes bits 16 to 23 because the low bits of such a generator repeat
                // after short periods.
                pucPixel[ui] = bFlat ? static_cast<std::uint8_t>(uiY / 16 * 13 + ui * 40)
                                     : static_cast<std::uint8_t>(uiNoise >> 16);
            }
        }
    }
    return kPixels;
}

// Writes one input file per format while it is constructed and keeps their paths. Put writes
// through m_kFolder, so the folder has to be constructed before the constructor body runs.
struct BenchFiles {
    TempFolder m_kFolder;
    std::string m_kTga;
    std::string m_kBmp;
    std::string m_kDds;
    std::string m_kSgi;
    // Pixels of all DDS levels together, 1024 * 1024 down to 1 * 1, which makes 1,398,101.
    std::uint64_t m_uiDdsPixels = 0;

    BenchFiles() {
        if (!m_kFolder.IsValid()) {
            std::abort();
        }
        NiInit();

        TgaWriteOptions kTga;
        kTga.imageType = 10;
        kTga.depth = 24;
        kTga.descriptor = 0;
        kTga.width = SIDE;
        kTga.height = SIDE;
        kTga.pixels = Picture(3);
        m_kTga = Put("rle24.tga", WriteTga(kTga));

        BmpWriteOptions kBmp;
        kBmp.width = SIDE;
        kBmp.height = SIDE;
        const std::vector<std::uint8_t> kBgr = Picture(3);
        for (std::uint32_t uiY = 0; uiY < SIDE; uiY++) {
            // Each row is a slice of 3072 bytes; row 1 covers bytes 3072 up to, but not including,
            // 6144.
            kBmp.rows.emplace_back(kBgr.begin() + static_cast<std::ptrdiff_t>(uiY) * SIDE * 3,
                                   kBgr.begin() + static_cast<std::ptrdiff_t>(uiY + 1) * SIDE * 3);
        }
        m_kBmp = Put("rgb24.bmp", WriteBmp(kBmp));

        DdsWriteOptions kDds;
        kDds.width = SIDE;
        kDds.height = SIDE;
        kDds.mipmapCount = 0;
        kDds.caps1 = NiDDSImageReader::CAPS_COMPLEX | NiDDSImageReader::CAPS_TEXTURE |
                     NiDDSImageReader::CAPS_MIPMAP;
        kDds.pixelFormatFlags = NiDDSImageReader::PF_FOURCC;
        kDds.fourCC = DdsFourCC("DXT5");
        std::uint32_t uiNoise = 777;
        // Runs for eleven levels, 1024 down to 1; halving 1 gives 0, which ends the loop.
        for (std::uint32_t uiSide = SIDE; uiSide >= 1; uiSide /= 2) {
            // Sides round up to whole 4 x 4 blocks: 1024 gives 256 * 256 blocks, while sides 2 and
            // 1 still take one full block. A DXT5 block is 16 bytes, and any bit pattern decodes,
            // so noise will do as data.
            const std::uint32_t uiBlocks = ((uiSide + 3) / 4) * ((uiSide + 3) / 4);
            for (std::uint32_t ui = 0; ui < uiBlocks * 16; ui++) {
                uiNoise = uiNoise * 1103515245u + 12345u;
                kDds.data.push_back(static_cast<std::uint8_t>(uiNoise >> 16));
            }
            // Counts the level's real pixels, not the padded block: the 2 x 2 level adds 4.
            m_uiDdsPixels += std::uint64_t{uiSide} * uiSide;
        }
        m_kDds = Put("dxt5.dds", WriteDds(kDds));

        SgiWriteOptions kSgi;
        kSgi.storage = 1;
        kSgi.width = SIDE;
        kSgi.height = SIDE;
        kSgi.channels = 4;
        const std::vector<std::uint8_t> kPlanes = Picture(4);
        kSgi.samples.assign(kPlanes.begin(), kPlanes.end());
        m_kSgi = Put("rle.rgba", WriteSgi(kSgi));
    }

    // Aborts when the write fails, so a path it returns belongs to a file that was written.
    std::string Put(const char* pcName, const std::string& kBytes) {
        if (!m_kFolder.WriteFile(pcName, kBytes)) {
            std::abort();
        }
        return m_kFolder.PathOf(pcName);
    }
};

// The library may call a benchmark function several times while it settles the iteration count;
// the static local builds the files on the first call and shares them afterwards.
BenchFiles& Files() {
    static BenchFiles s_kFiles;
    return s_kFiles;
}

template <class Reader>
void ReadImage(benchmark::State& kState, const std::string& kPath, std::uint64_t uiPixels,
               bool bReuse) {
    Reader kReader;
    NiPixelDataPtr spReuse;
    // The first read happens before timing starts and supplies the image to refill. Without bReuse
    // spReuse stays null, and each timed read gets null as its target.
    if (bReuse) {
        NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
        spReuse = kReader.ReadFile(kFile, nullptr);
    }
    for (auto _ : kState) {
        // Opening and closing the file is inside the timed loop, so it counts towards the result.
        NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
        NiPixelDataPtr spData = kReader.ReadFile(kFile, spReuse);
        if (!spData) {
            kState.SkipWithError("the reader refused the file");
            // After SkipWithError the loop must be left by hand, and returning also skips the rate
            // below.
            return;
        }
        benchmark::DoNotOptimize(spData->GetPixels());
    }
    // kIsRate divides the total by the measured time: 100 iterations of 1,048,576 pixels are
    // 104.86 megapixels, or about 210 MP/s over half a second.
    kState.counters["MP/s"] = benchmark::Counter(static_cast<double>(uiPixels) *
                                                     static_cast<double>(kState.iterations()) / 1e6,
                                                 benchmark::Counter::kIsRate);
}

// Files() is evaluated as an argument, before ReadImage starts its loop, so building the files is
// not timed here.
void BM_TgaRunLength24(benchmark::State& kState) {
    ReadImage<NiTGAImageReader>(kState, Files().m_kTga, std::uint64_t{SIDE} * SIDE, false);
}
void BM_TgaRunLength24Reuse(benchmark::State& kState) {
    ReadImage<NiTGAImageReader>(kState, Files().m_kTga, std::uint64_t{SIDE} * SIDE, true);
}
void BM_Bmp24(benchmark::State& kState) {
    ReadImage<NiBMPImageReader>(kState, Files().m_kBmp, std::uint64_t{SIDE} * SIDE, false);
}
void BM_Bmp24Reuse(benchmark::State& kState) {
    ReadImage<NiBMPImageReader>(kState, Files().m_kBmp, std::uint64_t{SIDE} * SIDE, true);
}
void BM_DdsDxt5Mipmapped(benchmark::State& kState) {
    ReadImage<NiDDSImageReader>(kState, Files().m_kDds, Files().m_uiDdsPixels, false);
}
void BM_DdsDxt5MipmappedReuse(benchmark::State& kState) {
    ReadImage<NiDDSImageReader>(kState, Files().m_kDds, Files().m_uiDdsPixels, true);
}
void BM_SgiRunLengthRgba(benchmark::State& kState) {
    ReadImage<NiSGIImageReader>(kState, Files().m_kSgi, std::uint64_t{SIDE} * SIDE, false);
}

// The DXT5 file read and then expanded to R, G, B, A, as the converter does for devices
// without block formats.
void BM_DdsDxt5MipmappedExpanded(benchmark::State& kState) {
    NiDDSImageReader kReader;
    NiDXTDecoder kDecoder;
    for (auto _ : kState) {
        NiFile kFile(Files().m_kDds.c_str(), NiFile::READ_ONLY);
        NiPixelDataPtr spData = kReader.ReadFile(kFile, nullptr);
        // A failed read leaves spPixels null without calling the decoder, so the one check below
        // covers both steps.
        NiPixelDataPtr spPixels = spData ? kDecoder.Decompress(*spData) : nullptr;
        if (!spPixels) {
            kState.SkipWithError("the file was not read and expanded");
            return;
        }
        benchmark::DoNotOptimize(spPixels->GetPixels());
    }
    // Uses the same pixel total as BM_DdsDxt5Mipmapped, so the gap between the two rates shows the
    // cost of expansion.
    kState.counters["MP/s"] = benchmark::Counter(static_cast<double>(Files().m_uiDdsPixels) *
                                                     static_cast<double>(kState.iterations()) / 1e6,
                                                 benchmark::Counter::kIsRate);
}

} // namespace

// The unit only changes how times are printed; the MP/s counter is unaffected.
BENCHMARK(BM_TgaRunLength24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRunLength24Reuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24Reuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DdsDxt5Mipmapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DdsDxt5MipmappedReuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DdsDxt5MipmappedExpanded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SgiRunLengthRgba)->Unit(benchmark::kMillisecond);
