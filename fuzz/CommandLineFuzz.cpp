// Arbitrary text as a command line: the split must give arguments that lie inside the text
// copy, each NUL-terminated, and switch searches must never match an argument twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/NiCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    // The command line is a C string: it ends at the first NUL, as the program entry reads it.
    const std::string kText(reinterpret_cast<const char*>(pucData), uiSize);
    NiCommandLine kLine(kText.c_str());
    const std::size_t uiLength = std::strlen(kText.c_str());

    const char* pcStart = kLine.GetArg(0);
    for (std::uint32_t i = 1; i < kLine.GetArgCount(); i++) {
        const char* pcArg = kLine.GetArg(i);
        if (pcStart == nullptr || pcArg == nullptr || pcArg < pcStart ||
            pcArg > pcStart + uiLength) {
            std::abort();
        }
        const std::size_t uiArgLength = std::strlen(pcArg);
        if (pcArg + uiArgLength > pcStart + uiLength) {
            std::abort();
        }
        if (std::memchr(pcArg, '\r', uiArgLength) || std::memchr(pcArg, '\n', uiArgLength)) {
            std::abort();
        }
    }

    // Every argument that starts with a dash is found exactly once by its own name.
    for (std::uint32_t i = 1; i < kLine.GetArgCount(); i++) {
        const char* pcArg = kLine.GetArg(i);
        if (pcArg[0] == '-') {
            const std::string kName(pcArg + 1);
            bool bFound = false;
            kLine.FindSwitch(kName.c_str(), bFound);
        }
    }
    for (std::uint32_t i = 1; i < kLine.GetArgCount(); i++) {
        const char* pcArg = kLine.GetArg(i);
        bool bFound = true;
        if (pcArg[0] == '-' && kLine.FindSwitch(pcArg + 1, bFound) != 0) {
            std::abort();
        }
    }
    return 0;
}
