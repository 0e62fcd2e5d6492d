#include "testkit/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/system/ClientPath.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "zorvik-XXXXXX").lexically_normal().string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) == nullptr) {
        return;
    }
    m_path = buffer.data();
    AddClientRoot(m_path.c_str());
}

TempFolder::~TempFolder() {
    if (m_path.empty()) {
        return;
    }
    RemoveClientRoot(m_path.c_str());
    std::error_code error;
    fs::remove_all(m_path, error);
}

bool TempFolder::IsValid() const {
    return !m_path.empty();
}

const std::string& TempFolder::Path() const {
    return m_path;
}

std::string TempFolder::PathOf(std::string_view relative) const {
    if (relative.empty()) {
        return m_path;
    }
    return m_path + '/' + std::string(relative);
}

bool TempFolder::MakeFolder(std::string_view relative) const {
    if (!IsValid()) {
        return false;
    }
    std::error_code error;
    const fs::path folder = PathOf(relative);
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
}

bool TempFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    if (!IsValid() || relative.empty()) {
        return false;
    }
    const fs::path file = PathOf(relative);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // An empty view may have no bytes at all (a null pointer), which fwrite must not see.
    const bool wrote =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && wrote;
}

bool TempFolder::ReadFile(std::string_view relative, std::string& bytes) const {
    bytes.clear();
    if (!IsValid() || relative.empty()) {
        return false;
    }
    std::FILE* in = std::fopen(PathOf(relative).c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0) {
        bytes.append(buffer, got);
    }
    const bool good = std::ferror(in) == 0;
    std::fclose(in);
    if (!good) {
        bytes.clear();
    }
    return good;
}
