// Writes the seeds of the terrain file fuzz targets:
//   terrain_seed_writer <text tree folder> <ASE folder> <cell bit grid folder> <terrain folder>
// The text tree files are the parser's tests' texts: every construct, comments with their
// asterisk rule, quotes, a long word, CR LF, lone CR, CTRL+Z and zero-byte files. The ASE
// exports and the cell bit grid files are the height reader's and the grid's tests' files. The
// terrains are the terrain tests' grids written by the terrain file writer, as fuzz inputs of
// their files (testkit/TerrainFileWriter.h): one layer, a second layer hiding the first,
// offsets with vertex colours and a graded second layer, ASE heights and a count one too many.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine-ext/tests/AseTestTexts.h"
#include "engine-ext/tests/CellBitGridTestFiles.h"
#include "engine-ext/tests/TextTreeTestTexts.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TerrainFileWriter.h"

namespace {

// WriteSeed
//   The bytes as the file kFolder/pcName; false, after a message, when it cannot be written.
bool WriteSeed(const std::string& kFolder, const char* pcName, std::string_view kBytes) {
    const std::string kPath = kFolder + "/" + pcName;
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "terrain_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bWritten;
}

bool WriteTextTreeSeeds(const std::string& kFolder) {
    bool bOk = WriteSeed(kFolder, text_tree_test::kLongWordName, text_tree_test::kLongWordText);
    for (const text_tree_test::TreeCase& kCase : text_tree_test::kTreeCases) {
        bOk &= WriteSeed(kFolder, kCase.m_pcName, kCase.m_kText);
    }
    return bOk;
}

bool WriteAseSeeds(const std::string& kFolder) {
    bool bOk = true;
    for (const ase_test::AseText& kText : ase_test::kSeedTexts) {
        bOk &= WriteSeed(kFolder, kText.m_pcName, kText.m_kText);
    }
    return bOk;
}

bool WriteCellBitGridSeeds(const std::string& kFolder) {
    bool bOk = true;
    for (const cell_grid_test::GridFile& kFile : cell_grid_test::kGridFiles) {
        bOk &= WriteSeed(kFolder, kFile.m_pcName, kFile.m_kBytes);
    }
    return bOk;
}

TerrainLayerText FullLayer(const TerrainDescriptorText& kText, const char* pcBlend) {
    TerrainLayerText kLayer;
    kLayer.blendFile = pcBlend;
    kLayer.width = float(kText.width);
    kLayer.height = float(kText.height);
    return kLayer;
}

// A height file of uiCount in its count field and as many values of a small ramp.
std::string Heights(std::uint32_t uiCount) {
    std::vector<float> kValues(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        kValues[i] = float(i % 7) * 0.5f;
    }
    return WriteTerrainHeights(uiCount, kValues);
}

bool WriteTerrainSeeds(const std::string& kFolder) {
    bool bOk = true;
    {
        TerrainDescriptorText kText;
        kText.layers = {FullLayer(kText, "blend0.tga")};
        bOk &= WriteSeed(kFolder, "one-layer.bin",
                         WriteTerrainFuzzInput({WriteTerrainDescriptor(kText), Heights(9), "", "",
                                                WriteTerrainFlatBlendImage(4, 0)}));
    }
    {
        TerrainDescriptorText kText;
        kText.width = kText.height = 9;
        kText.layers = {FullLayer(kText, "blend0.tga"), FullLayer(kText, "blend1.tga")};
        bOk &= WriteSeed(kFolder, "second-layer-hides-first.bin",
                         WriteTerrainFuzzInput({WriteTerrainDescriptor(kText), Heights(81), "", "",
                                                WriteTerrainFlatBlendImage(8, 0),
                                                WriteTerrainFlatBlendImage(8, 255)}));
    }
    {
        TerrainDescriptorText kText;
        kText.width = kText.height = 5;
        kText.quadsWide = 4;
        kText.quadsHigh = 2;
        kText.vertexColorFile = "colors.tga";
        kText.layers = {FullLayer(kText, "blend0.tga"), FullLayer(kText, "blend1.tga")};
        kText.layers[1].startX = 1.0f;
        kText.layers[1].width = 4.0f;
        const std::string kGraded =
            WriteTerrainBlendImage(4, 4, [](std::uint32_t x, std::uint32_t y) {
                return TerrainBlendTexel{static_cast<std::uint8_t>(x * 80 + y * 5),
                                         static_cast<std::uint8_t>(y * 60)};
            });
        TgaWriteOptions kColours;
        kColours.width = kColours.height = 5;
        kColours.pixels.assign(75, 0);
        for (std::size_t i = 0; i < kColours.pixels.size(); i++) {
            kColours.pixels[i] = static_cast<std::uint8_t>(i * 3);
        }
        bOk &= WriteSeed(
            kFolder, "offsets-colours-graded-layer.bin",
            WriteTerrainFuzzInput({WriteTerrainDescriptor(kText), Heights(25), Heights(25), "",
                                   WriteTerrainFlatBlendImage(2, 0), kGraded, WriteTga(kColours)}));
    }
    {
        TerrainDescriptorText kText;
        kText.width = kText.height = 2;
        kText.quadsWide = kText.quadsHigh = 1;
        kText.heightFile = "map.ASE";
        kText.layers = {FullLayer(kText, "blend0.tga")};
        bOk &= WriteSeed(kFolder, "ase-heights.bin",
                         WriteTerrainFuzzInput({WriteTerrainDescriptor(kText), "", "",
                                                std::string(ase_test::kGrid3x3),
                                                WriteTerrainFlatBlendImage(2, 0)}));
    }
    {
        TerrainDescriptorText kText;
        bOk &= WriteSeed(kFolder, "count-one-too-many.bin",
                         WriteTerrainFuzzInput({WriteTerrainDescriptor(kText), Heights(10)}));
    }
    return bOk;
}

} // namespace

int main(int iArgCount, char** apcArgs) {
    if (iArgCount != 5) {
        std::fprintf(stderr, "usage: terrain_seed_writer <text tree folder> <ASE folder> "
                             "<cell bit grid folder> <terrain folder>\n");
        return 2;
    }
    const bool bTrees = WriteTextTreeSeeds(apcArgs[1]);
    const bool bAse = WriteAseSeeds(apcArgs[2]);
    const bool bGrids = WriteCellBitGridSeeds(apcArgs[3]);
    const bool bTerrains = WriteTerrainSeeds(apcArgs[4]);
    return bTrees && bAse && bGrids && bTerrains ? 0 : 1;
}
