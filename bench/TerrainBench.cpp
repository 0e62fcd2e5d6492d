// The terrain's measured paths. Text tree parsing: a generated descriptor of about 4 MB (the
// map keys, then layer blocks with their keys, comments and CR LF line ends, as the map tools
// write them) parsed from its file, file read included (goal: 50 MB/s or more).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine-ext/TextTreeParser.h"
#include "testkit/TempFolder.h"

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
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations() * kText.size()));
    kState.counters["top_level_nodes"] = static_cast<double>(uiChildren);
}
BENCHMARK(BM_TextTreeParse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
