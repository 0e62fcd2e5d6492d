// Writes the seeds of the terrain file fuzz targets:
//   terrain_seed_writer <text tree folder> <ASE folder> <cell bit grid folder>
// The text tree files are the parser's tests' texts: every construct, comments with their
// asterisk rule, quotes, a long word, CR LF, lone CR, CTRL+Z and zero-byte files. The ASE
// exports and the cell bit grid files are the height reader's and the grid's tests' files.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine-ext/tests/AseTestTexts.h"
#include "engine-ext/tests/CellBitGridTestFiles.h"
#include "engine-ext/tests/TextTreeTestTexts.h"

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

} // namespace

int main(int iArgCount, char** apcArgs) {
    if (iArgCount != 4) {
        std::fprintf(stderr, "usage: terrain_seed_writer <text tree folder> <ASE folder> "
                             "<cell bit grid folder>\n");
        return 2;
    }
    const bool bTrees = WriteTextTreeSeeds(apcArgs[1]);
    const bool bAse = WriteAseSeeds(apcArgs[2]);
    const bool bGrids = WriteCellBitGridSeeds(apcArgs[3]);
    return bTrees && bAse && bGrids ? 0 : 1;
}
