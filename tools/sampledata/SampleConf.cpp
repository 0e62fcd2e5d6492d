/*
 * Holds the property file's text as one constant and writes it out unchanged.
 */
#include "tools/sampledata/SampleConf.h"

#include <cstring>
#include <filesystem>
#include <fstream>

// The header's extern declaration gives this const array external linkage; without that include it
// would be local to this file.
const char kSampleConfText[] = "; The settings of the client's named objects.\r\n"
                               "[GlowScreenEffect]\r\n"
                               "Enable=FALSE\r\n"
                               "Glowness=0.6\r\n"
                               "BlendFactor=0.5\r\n"
                               "GaussFactor=1.0\r\n"
                               "DownScaling=8.0\r\n"
                               "NumBlurring=3\r\n"
                               "\r\n"
                               "[WorldSetting]\r\n"
                               "Ground_DL_Enable=FALSE\r\n";

bool WriteSampleConf(const std::string& folder, std::string& error) {
    const std::string path = (std::filesystem::path(folder) / kSampleConfName).string();
    // Binary mode keeps each "\r\n" as written, where text mode on Windows would add a second
    // "\r".
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(kSampleConfText, static_cast<std::streamsize>(std::strlen(kSampleConfText)));
    file.close();
    // Tested after close, so that a failed flush counts too.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
