// The terrain's measured paths. Text tree parsing: a generated descriptor of about 4 MB (the
// map keys, then layer blocks with their keys, comments and CR LF line ends, as the map tools
// write them) parsed from its file, file read included (goal: 50 MB/s or more).
// Loading a map's ground: a 1025 x 1025 ".HTD" with its offsets and four layers over the whole
// map with 512 x 512 blend images, by phase (the data: descriptor, heights, blend maps and the
// hiding of covered texels; the geometry: tiles and shapes; the whole Load with its peak heap),
// the hiding of covered texels alone (goal: under 30 ns per texel and later layer) and the
// ground query at random points (goal: under 50 ns).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/TextTreeParser.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/AllocationCounter.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "testkit/TerrainFileWriter.h"

namespace {

constexpr std::size_t kDescriptorBytes = 4 * 1024 * 1024;

// GeneratedDescriptor
//   A descriptor of at least kDescriptorBytes: the map keys once, then layer blocks.
std::string GeneratedDescriptor() {
    std::string kText = "// generated terrain descriptor\r\n"
                        "#KTFILE :HeightMap\r\n#FILE_VER :0.01\r\n"
                        "#HeightFileName :\"ResMap\\field\\Bench\\Bench.HTD\"\r\n"
                        "#HEIGHTMAP_WIDTH :1025\r\n#HEIGHTMAP_HEIGHT :1025\r\n"
                        "#OneBlockWidth :50.000000\r\n#OneBlockHeight :50.000000\r\n"
                        "#QuadsWide :32\r\n#QuadsHigh :32\r\n";
    for (std::uint32_t ui = 0; kText.size() < kDescriptorBytes; ui++) {
        const std::string kIndex = std::to_string(ui);
        kText += "/* layer " + kIndex + " */\r\n#Layer\r\n{\r\n";
        kText += "\t#DiffuseFileName :\"ResMap\\field\\Bench\\Ground" + kIndex + ".dds\"\r\n";
        kText += "\t#BlendFileName :ResMap\\field\\Bench\\Blend" + kIndex + ".bmp\r\n";
        kText += "\t#StartPos_X :" + std::to_string(ui % 1024) + ".000000\r\n";
        kText += "\t#StartPos_Y :" + std::to_string(ui * 7 % 1024) + ".000000\r\n";
        kText += "\t#Width :512.000000\r\n\t#Height :512.000000\r\n";
        kText += "\t#UVScaleDiffuse :8.000000 // samples per repeat\r\n";
        kText += "\t#UVScaleBlend :1.000000\r\n}\r\n";
    }
    return kText;
}

void BM_TextTreeParse(benchmark::State& kState) {
    TempFolder kFolder;
    const std::string kText = GeneratedDescriptor();
    if (!kFolder.IsValid() || !kFolder.WriteFile("Bench.ini", kText)) {
        kState.SkipWithError("cannot write the descriptor");
        return;
    }
    const std::string kPath = kFolder.PathOf("Bench.ini");
    std::size_t uiChildren = 0;
    for (auto _ : kState) {
        TextTreeParser kParser;
        TextTreeNode* pkRoot = kParser.ParseFile(kPath.c_str());
        if (!pkRoot) {
            kState.SkipWithError("the descriptor did not parse");
            return;
        }
        uiChildren = pkRoot->m_kChildren.size();
        benchmark::DoNotOptimize(pkRoot);
    }
    kState.SetBytesProcessed(kState.iterations() * static_cast<std::int64_t>(kText.size()));
    kState.counters["top_level_nodes"] = static_cast<double>(uiChildren);
}
BENCHMARK(BM_TextTreeParse)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr std::uint32_t kSide = 1025;
constexpr std::uint16_t kBlendSide = 512;
constexpr std::uint32_t kLayers = 4;

// The map's files, written once: rolling heights, small offsets, and four layers over the whole
// map (the first of one weight, the others a half, a band and a disc, opaque where they show).
class BenchMap {
public:
    BenchMap() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        TerrainDescriptorText kText;
        kText.width = kText.height = kSide;
        kText.quadsWide = kText.quadsHigh = 32;
        kText.quadWidth = kText.quadHeight = 50.0f;
        std::vector<float> kHeights(kSide * kSide), kOffsets(kSide * kSide);
        for (std::uint32_t r = 0; r < kSide; r++) {
            for (std::uint32_t c = 0; c < kSide; c++) {
                kHeights[r * kSide + c] =
                    40.0f * std::sin(float(c) * 0.02f) * std::cos(float(r) * 0.03f);
                kOffsets[r * kSide + c] = float((c + r) % 4) * 0.1f;
            }
        }
        m_bValid = m_kFolder.IsValid() &&
                   m_kFolder.WriteFile("Bench.HTD", WriteTerrainHeights(kSide * kSide, kHeights)) &&
                   m_kFolder.WriteFile("Bench.HTDG", WriteTerrainHeights(kSide * kSide, kOffsets));
        for (std::uint32_t i = 0; i < kLayers && m_bValid; i++) {
            TerrainLayerText kLayer;
            kLayer.diffuseFile = "Ground" + std::to_string(i) + ".tga";
            kLayer.blendFile = "Blend" + std::to_string(i) + ".tga";
            kLayer.width = kLayer.height = float(kSide);
            kLayer.uvScaleDiffuse = 8.0f;
            kText.layers.push_back(kLayer);
            const auto Texel = [i](std::uint32_t x, std::uint32_t y) {
                const float dx = float(x) - 256.0f, dy = float(y) - 256.0f;
                const bool bShows = i == 1   ? x < kBlendSide / 2
                                    : i == 2 ? (y / 64) % 2 == 0
                                             : dx * dx + dy * dy < 150.0f * 150.0f;
                const std::uint8_t uc = bShows ? 255 : static_cast<std::uint8_t>((x + y) % 2);
                return TerrainBlendTexel{uc, uc};
            };
            m_bValid = m_kFolder.WriteFile(kLayer.blendFile,
                                           WriteTerrainBlendImage(kBlendSide, kBlendSide, Texel));
        }
        kText.heightFile = "Bench.HTD";
        m_bValid = m_bValid && m_kFolder.WriteFile("Bench.ini", WriteTerrainDescriptor(kText));
    }

    // Prepares a terrain that resolves the map's files.
    void Prepare(KtRdTerrain& kTerrain) const {
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
    }

    std::string Descriptor() const { return m_kFolder.PathOf("Bench.ini"); }
    bool IsValid() const { return m_bValid; }

private:
    TempFolder m_kFolder;
    bool m_bValid = false;
};

const BenchMap& GetBenchMap() {
    static const BenchMap s_kMap;
    return s_kMap;
}

// The data phase: descriptor, heights with offsets, blend maps, hidden texels.
void BM_TerrainLoadData(benchmark::State& kState) {
    const BenchMap& kMap = GetBenchMap();
    MessageBoxCapture kBoxes; // the colour textures are not there: no box may wait
    for (auto _ : kState) {
        KtRdTerrain kTerrain;
        kMap.Prepare(kTerrain);
        if (!kMap.IsValid() || !kTerrain.LoadData(kMap.Descriptor().c_str())) {
            kState.SkipWithError("the map does not load");
            return;
        }
        benchmark::DoNotOptimize(kTerrain.m_pfHeights.get());
    }
}
BENCHMARK(BM_TerrainLoadData)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The geometry phase: the root, the tiles and one shape per tile and layer.
void BM_TerrainBuildGeometry(benchmark::State& kState) {
    const BenchMap& kMap = GetBenchMap();
    MessageBoxCapture kBoxes;
    KtRdTerrain kTerrain;
    kMap.Prepare(kTerrain);
    if (!kMap.IsValid() || !kTerrain.LoadData(kMap.Descriptor().c_str())) {
        kState.SkipWithError("the map does not load");
        return;
    }
    std::uint32_t uiShapes = 0;
    for (auto _ : kState) {
        kTerrain.m_spRootNode = new NiNode;
        kTerrain.BuildTiles();
        kTerrain.BuildTileLayers();
        kTerrain.m_spRootNode->UpdateProperties();
        uiShapes = kTerrain.m_spRootNode->GetEffectiveChildCount();
    }
    kState.counters["tiles"] = double(kTerrain.m_uiTileCount);
    kState.counters["shapes"] = double(uiShapes);
}
BENCHMARK(BM_TerrainBuildGeometry)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The whole load, with the heap it needs at its peak and what the terrain keeps.
void BM_TerrainLoad(benchmark::State& kState) {
    const BenchMap& kMap = GetBenchMap();
    MessageBoxCapture kBoxes;
    double dPeak = 0.0, dKept = 0.0;
    for (auto _ : kState) {
        const std::size_t uiBefore = AllocationCounter::GetLiveBytes();
        AllocationCounter::ResetPeak();
        {
            KtRdTerrain kTerrain;
            kMap.Prepare(kTerrain);
            if (!kMap.IsValid() || !kTerrain.Load(kMap.Descriptor().c_str())) {
                kState.SkipWithError("the map does not load");
                return;
            }
            dKept = double(AllocationCounter::GetLiveBytes() - uiBefore);
            dPeak = double(AllocationCounter::GetPeakBytes() - uiBefore);
        }
    }
    kState.counters["PeakBytes"] = dPeak;
    kState.counters["KeptBytes"] = dKept;
}
BENCHMARK(BM_TerrainLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Hiding the covered texels of every layer but the last; the counter is the time per texel
// and later layer.
void BM_TerrainHideCoveredTexels(benchmark::State& kState) {
    const BenchMap& kMap = GetBenchMap();
    MessageBoxCapture kBoxes;
    KtRdTerrain kTerrain;
    kMap.Prepare(kTerrain);
    if (!kMap.IsValid() || !kTerrain.LoadData(kMap.Descriptor().c_str())) {
        kState.SkipWithError("the map does not load");
        return;
    }
    // The weights as read, before any hiding: layers after the first come straight from their
    // images, the first is opaque everywhere.
    std::vector<std::vector<float>> kWeights(kLayers);
    std::uint64_t ulPairs = 0;
    for (std::uint32_t i = 0; i < kLayers; i++) {
        CKtTerrainLayer& kLayer = kTerrain.m_kLayers[i];
        const std::size_t uiTexels = std::size_t(kLayer.m_uiBlendWidth) * kLayer.m_uiBlendHeight;
        kWeights[i].assign(kLayer.m_pfBlendWeights.get(), kLayer.m_pfBlendWeights.get() + uiTexels);
        if (i == 0) {
            std::fill(kWeights[i].begin(), kWeights[i].end(), 255.0f);
        }
        ulPairs += uiTexels * (kLayers - 1 - i);
    }
    for (auto _ : kState) {
        kState.PauseTiming();
        for (std::uint32_t i = 0; i < kLayers; i++) {
            std::copy(kWeights[i].begin(), kWeights[i].end(),
                      kTerrain.m_kLayers[i].m_pfBlendWeights.get());
        }
        kState.ResumeTiming();
        kTerrain.HideCoveredTexels();
    }
    kState.counters["ns_per_texel_layer"] =
        benchmark::Counter(double(ulPairs) * double(kState.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_TerrainHideCoveredTexels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ground under random points of the map.
void BM_TerrainGetGroundPoint(benchmark::State& kState) {
    const BenchMap& kMap = GetBenchMap();
    MessageBoxCapture kBoxes;
    KtRdTerrain kTerrain;
    kMap.Prepare(kTerrain);
    if (!kMap.IsValid() || !kTerrain.Load(kMap.Descriptor().c_str())) {
        kState.SkipWithError("the map does not load");
        return;
    }
    BenchRandom kRandom;
    std::vector<NiPoint3> kPoints(4096);
    const float fExtent = float(kSide - 1) * 50.0f;
    for (NiPoint3& kP : kPoints) {
        kP = NiPoint3(kRandom.Range(0.0f, fExtent), kRandom.Range(0.0f, fExtent), 0.0f);
    }
    std::size_t ui = 0;
    NiPoint3 kGround, kNormal;
    for (auto _ : kState) {
        const NiPoint3& kP = kPoints[ui++ & 4095];
        benchmark::DoNotOptimize(kTerrain.GetGroundPoint(kP.x, kP.y, kGround, &kNormal));
    }
}
BENCHMARK(BM_TerrainGetGroundPoint);

} // namespace
