#include "platform/win32/ShlObj.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/system/ClientPath.h"

namespace {

// HomeFolder
//   $HOME, else the password database's home of the user; empty when neither is known.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

// ParseUserDir
//   The folder of one user-dirs.dirs value ("$HOME/Name" or "/absolute", in double quotes,
//   '\' escaping the next character); empty for any other form.
std::string ParseUserDir(const std::string& value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"') {
        return {};
    }
    std::string text;
    bool closed = false;
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            text += value[++i];
        } else if (c == '"') {
            closed = true;
            break;
        } else {
            text += c;
        }
    }
    if (!closed) {
        return {};
    }
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
        return home + text.substr(5);
    }
    return !text.empty() && text[0] == '/' ? text : std::string{};
}

// DocumentsFolder
//   The XDG documents directory without a trailing separator; empty without a home folder.
std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    } else {
        config = home + "/.config";
    }
    std::string folder;
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        constexpr const char* kKey = "XDG_DOCUMENTS_DIR=";
        if (line.compare(start, std::strlen(kKey), kKey) == 0) {
            folder = ParseUserDir(line.substr(start + std::strlen(kKey)), home);
        }
    }
    if (folder.empty()) {
        folder = home + "/Documents";
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// RegisterRoot
//   Makes folder a client root once, however often it is handed out.
void RegisterRoot(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> registered;
    const std::lock_guard<std::mutex> guard(lock);
    if (registered.insert(folder).second && !AddClientRoot(folder.c_str())) {
        registered.erase(folder);
    }
}

} // namespace

BOOL SHGetSpecialFolderPathA(HWND /*hwnd*/, LPSTR pszPath, int csidl, BOOL fCreate) {
    if (pszPath == nullptr || csidl != CSIDL_PERSONAL) {
        return FALSE;
    }
    const std::string folder = DocumentsFolder();
    if (folder.empty() || folder.size() >= MAX_PATH) {
        return FALSE;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        if (fCreate == FALSE || !std::filesystem::create_directories(folder, error)) {
            return FALSE;
        }
    }
    RegisterRoot(folder);
    std::memcpy(pszPath, folder.c_str(), folder.size() + 1);
    return TRUE;
}
