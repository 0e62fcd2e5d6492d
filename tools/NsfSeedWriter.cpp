// Writes text shader files (.NSF) that start the text-shader fuzz target off inside the
// language:
//   nsf_seed_writer <folder>
// The files are the compiler tests' texts: a file of every construct, and short files of the
// paths the tests walk (an empty file, a syntax error, an open block comment, a byte 0xFF that
// ends the input, nested platform blocks, operators that fail, unfit states, line ends of two
// bytes).

#include <cstdio>
#include <string>

#include "engine/shaders/nsf/tests/NSFTestTexts.h"

namespace {

// WriteSeed
//   The text as the file kFolder/pcName; false, after a message, when it cannot be written.
bool WriteSeed(const std::string& kFolder, const nsf_test::SeedText& kSeed) {
    const std::string kPath = kFolder + "/" + kSeed.m_pcName;
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "nsf_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten =
        std::fwrite(kSeed.m_kText.data(), 1, kSeed.m_kText.size(), pkFile) == kSeed.m_kText.size();
    return std::fclose(pkFile) == 0 && bWritten;
}

} // namespace

int main(int iArgCount, char** apcArgs) {
    if (iArgCount != 2) {
        std::fprintf(stderr, "usage: nsf_seed_writer <folder>\n");
        return 2;
    }
    for (const nsf_test::SeedText& kSeed : nsf_test::kSeedTexts) {
        if (!WriteSeed(apcArgs[1], kSeed)) {
            return 1;
        }
    }
    return 0;
}
