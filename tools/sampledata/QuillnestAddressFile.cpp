/*
 * Builds two grouped text entries in memory and writes them to one file in a single pass.
 */
#include "tools/sampledata/QuillnestAddressFile.h"

#include <filesystem>
#include <fstream>

#include "tools/sampledata/GroupedTextWriter.h"

bool WriteQuillnestAddressFile(const std::string& folder, std::string& error) {
    const std::string path =
        (std::filesystem::path(folder) / "ResSystem" / "Quillnest.hb").string();
    const std::string bytes =
        BuildGroupedTextFile({{1, 0, kSampleSignUpAddress}, {1, 1, kSampleNoticeAddress}});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // A failed open, write or closing flush each leaves the stream failed, so one test covers them
    // all.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
