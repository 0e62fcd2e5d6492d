// Writes text shader files (.NSF) that start the text-shader fuzz target off inside the
// language:
//   nsf_seed_writer <folder>
// The files are the compiler tests' texts: a file of every construct, and short files of the
// paths the tests walk (an empty file, a syntax error, an open block comment, a byte 0xFF that
// ends the input, nested platform blocks, operators that fail, unfit states, line ends of two
// bytes), and the sample data's text shader files.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/shaders/nsf/tests/NSFTestTexts.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

// WriteSeed
//   The text as the file kFolder/pcName; false, after a message, when it cannot be written.
bool WriteSeed(const std::string& kFolder, const char* pcName, std::string_view kText) {
    const std::string kPath = kFolder + "/" + pcName;
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "nsf_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kText.data(), 1, kText.size(), pkFile) == kText.size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// IsTextShaderFile
//   True for a name ending in ".NSF"; the sample folder's program files are not seeds.
bool IsTextShaderFile(const char* pcName) {
    const std::size_t uiLength = std::strlen(pcName);
    return uiLength > 4 && std::strcmp(pcName + uiLength - 4, ".NSF") == 0;
}

} // namespace

int main(int iArgCount, char** apcArgs) {
    if (iArgCount != 2) {
        std::fprintf(stderr, "usage: nsf_seed_writer <folder>\n");
        return 2;
    }
    for (const nsf_test::SeedText& kSeed : nsf_test::kSeedTexts) {
        if (!WriteSeed(apcArgs[1], kSeed.m_pcName, kSeed.m_kText)) {
            return 1;
        }
    }
    for (const SampleShaderFile& kFile : SampleShaderFiles()) {
        if (IsTextShaderFile(kFile.m_pcName) &&
            !WriteSeed(apcArgs[1], kFile.m_pcName, kFile.m_kText)) {
            return 1;
        }
    }
    return 0;
}
