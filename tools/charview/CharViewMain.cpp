// charview DATA --class C --gender G [--face F --hair H --colour K --equip ID,...]
//          [--sequence ID --time T] [--png FILE]
// (CharView.h): prints the assembled character's report, or the failure and 1.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "tools/charview/CharView.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CharViewOptions options;
    std::string error;
    if (!ParseCharViewArguments(arguments, options, error)) {
        std::fprintf(stderr, "charview: %s\n%s\n", error.c_str(), kCharViewUsage);
        return 2;
    }
    NiInit();
    CharViewReport report;
    const bool ok = RunCharView(options, report, error);
    if (ok) {
        std::fputs(FormatCharViewReport(report).c_str(), stdout);
    } else {
        std::fprintf(stderr, "charview: %s\n", error.c_str());
    }
    NiShutdown();
    return ok ? 0 : 1;
}
