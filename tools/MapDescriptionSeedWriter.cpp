// Writes the seeds of the map-description fuzz target:
//   map_description_seed_writer <folder>
// The sample zone's "Village01.brmd" (first byte 0) and "GlobalLight.nif" (first byte 1), as
// the sample data writer writes them.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleZone.h"

namespace {

// One state check after both writes is enough for the open as well: a stream that failed to open
// stays failed, so put and write do nothing and the function reports the path. cChoice goes in
// front of kBytes and is not part of them.
bool WriteSeed(const std::string& kPath, char cChoice, const std::string& kBytes) {
    std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
    kFile.put(cChoice);
    kFile.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    if (!kFile) {
        std::fprintf(stderr, "map_description_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_description_seed_writer <folder>\n");
        return 2;
    }
    TempFolder kZone;
    std::string kError;
    if (!kZone.IsValid() || !WriteSampleZone(kZone.Path(), kError)) {
        std::fprintf(stderr, "map_description_seed_writer: %s\n", kError.c_str());
        return 1;
    }
    std::ifstream kLights(kZone.Path() + "/ResMap/field/" + kSampleZoneMapName + "/GlobalLight.nif",
                          std::ios::binary);
    std::ostringstream kLightBytes;
    kLightBytes << kLights.rdbuf();
    const std::string kFolder = argv[1];
    // A light file that cannot be opened shows up here as an empty string, because copying its
    // buffer yields no characters. The && chain stops at the first failure, so when village01.brmd
    // cannot be written, globallight.nif is not tried.
    const bool bOk = !kLightBytes.str().empty() &&
                     WriteSeed(kFolder + "/village01.brmd", 0, SampleZoneDescriptionText()) &&
                     WriteSeed(kFolder + "/globallight.nif", 1, kLightBytes.str());
    return bOk ? 0 : 1;
}
