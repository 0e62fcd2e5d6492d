// zoneshot DATA MAP OUT.png (ZoneShot.h): prints the loaded zone's line and writes its
// picture, or prints the failure line and returns 1.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "tools/zoneshot/ZoneShot.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    ZoneShotOptions options;
    std::string error;
    if (!ParseZoneShotArguments(arguments, options, error)) {
        std::fprintf(stderr, "zoneshot: %s\n%s\n", error.c_str(), kZoneShotUsage);
        return 2;
    }
    NiInit();
    ZoneShotReport report;
    const bool ok = RunZoneShot(options, report, error);
    std::fputs(FormatZoneShotReport(report).c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "zoneshot: %s\n", error.c_str());
    }
    NiShutdown();
    return ok ? 0 : 1;
}
