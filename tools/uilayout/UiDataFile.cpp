/*
 * Turns a menu file name as the client spells it into a path under the client root and writes the
 * bytes there.
 */
#include "tools/uilayout/UiDataFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool WriteMenuFile(const std::string& clientRoot, const std::string& name, const std::string& bytes,
                   std::string& error) {
    std::string relative = "ResMenu/" + name;
    // Backslashes become slashes so that lexically_normal sees the folders on every platform:
    // "..\Skin\skin.tga" turns into "ResMenu/../Skin/skin.tga" and then "Skin/skin.tga", with no
    // ResMenu folder needed on the way.
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::filesystem::path path =
        (std::filesystem::path(clientRoot) / relative).lexically_normal();
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    // The error code is tested, not the return value, which is false also when the folders already
    // exist.
    if (failure) {
        error = "cannot make " + path.parent_path().string() + ": " + failure.message();
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // at the end.
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
