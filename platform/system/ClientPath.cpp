#include "platform/system/ClientPath.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/CodePage949.h"

namespace {

using Components = std::vector<std::string>;

// A listing read within this time of the folder's last change may miss entries made in the
// same timestamp tick (coarse on many file systems), so it is read again on the next use.
constexpr std::int64_t kSettleNanoseconds = 2000000000;

// Past this many folders the listing cache starts over rather than grow without bound.
constexpr std::size_t kMaxListings = 1024;

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

struct FolderListing {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::int64_t Modified = 0;
    std::int64_t ReadAt = 0;
    std::vector<std::string> Names;                          // byte order
    std::vector<std::pair<std::string, std::string>> Folded; // (lowered name, name), byte order
};

struct ClientPathState {
    std::mutex Lock;
    bool ClientFolderSet = false;
    std::string ClientFolder;
    std::vector<std::string> Roots;
    std::unordered_map<std::string, FolderListing> Listings;
};

ClientPathState& State() {
    static ClientPathState state;
    return state;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Splits at both separators, dropping empty and "." components; ".." is kept for the caller.
Components SplitClientPath(const char* path) {
    Components parts;
    const char* at = path;
    while (*at != 0) {
        while (IsSeparator(*at)) {
            ++at;
        }
        const char* start = at;
        while (*at != 0 && !IsSeparator(*at)) {
            ++at;
        }
        std::string part(start, static_cast<std::size_t>(at - start));
        if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string WorkingFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) {
        return std::string();
    }
    return buffer;
}

// A Linux absolute path with "." and ".." resolved by name and no trailing separator.
std::string NormaliseFolder(const std::string& absolute) {
    Components parts;
    std::size_t at = 0;
    while (at < absolute.size()) {
        std::size_t end = absolute.find('/', at);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        std::string part = absolute.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        at = end + 1;
    }
    std::string folder;
    for (const std::string& part : parts) {
        folder += '/';
        folder += part;
    }
    return folder.empty() ? std::string("/") : folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + '/' + name;
}

std::string FoldName(const std::string& name) {
    std::string folded = name;
    Cp949MakeLower(folded.data());
    return folded;
}

bool ReadListing(const std::string& folder, FolderListing& listing) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    listing.Names.clear();
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            listing.Names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(listing.Names.begin(), listing.Names.end());
    listing.Folded.clear();
    listing.Folded.reserve(listing.Names.size());
    for (const std::string& name : listing.Names) {
        listing.Folded.emplace_back(FoldName(name), name);
    }
    std::sort(listing.Folded.begin(), listing.Folded.end());
    return true;
}

// The listing of folder, read again when the folder changed since it was cached; null when
// folder is no readable folder.
const FolderListing* FindListing(ClientPathState& state, const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        state.Listings.erase(folder);
        return nullptr;
    }
    const std::int64_t modified = Nanoseconds(info.st_mtim);
    auto found = state.Listings.find(folder);
    if (found != state.Listings.end()) {
        const FolderListing& cached = found->second;
        if (cached.Device == info.st_dev && cached.Inode == info.st_ino &&
            cached.Modified == modified && cached.ReadAt - modified >= kSettleNanoseconds) {
            return &cached;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    FolderListing listing;
    listing.Device = info.st_dev;
    listing.Inode = info.st_ino;
    listing.Modified = modified;
    listing.ReadAt = Nanoseconds(now);
    if (!ReadListing(folder, listing)) {
        state.Listings.erase(folder);
        return nullptr;
    }
    if (found == state.Listings.end() && state.Listings.size() >= kMaxListings) {
        state.Listings.clear();
    }
    FolderListing& stored = state.Listings[folder];
    stored = std::move(listing);
    return &stored;
}

// The entry of folder that name stands for: itself when it exists, else the first case-blind
// match in byte order, else name as given.
std::string MatchComponent(ClientPathState& state, const std::string& folder,
                           const std::string& name) {
    const FolderListing* listing = FindListing(state, folder);
    if (listing == nullptr) {
        return name;
    }
    if (std::binary_search(listing->Names.begin(), listing->Names.end(), name)) {
        return name;
    }
    const std::pair<std::string, std::string> key(FoldName(name), std::string());
    auto match = std::lower_bound(listing->Folded.begin(), listing->Folded.end(), key);
    if (match != listing->Folded.end() && match->first == key.first) {
        return match->second;
    }
    return name;
}

// Maps parts[first...] inside base; false when ".." climbs above base.
bool MapInside(ClientPathState& state, const std::string& base, const Components& parts,
               std::size_t first, std::string& mapped) {
    std::string current = base;
    std::vector<std::size_t> lengths; // length of current before each component was added
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (lengths.empty()) {
                return false;
            }
            current.resize(lengths.back());
            lengths.pop_back();
            continue;
        }
        lengths.push_back(current.size());
        current = JoinPath(current, MatchComponent(state, current, parts[i]));
    }
    mapped = std::move(current);
    return true;
}

std::string ClientFolderLocked(ClientPathState& state) {
    if (!state.ClientFolderSet) {
        const std::string working = WorkingFolder();
        if (working.empty()) {
            return std::string();
        }
        state.ClientFolder = NormaliseFolder(working);
        state.ClientFolderSet = true;
    }
    return state.ClientFolder;
}

bool MapAbsolute(ClientPathState& state, const char* path, std::string& mapped) {
    std::vector<std::pair<std::string, Components>> roots;
    for (const std::string& root : state.Roots) {
        roots.emplace_back(root, SplitClientPath(root.c_str()));
    }
    for (const std::string& root : {ClientFolderLocked(state), GetExecutableFolder()}) {
        if (!root.empty()) {
            roots.emplace_back(root, SplitClientPath(root.c_str()));
        }
    }
    // The deepest root first: it is the one the path is most plainly inside.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        return a.second.size() > b.second.size();
    });
    const Components parts = SplitClientPath(path);
    for (const auto& [root, rootParts] : roots) {
        // Whole components are compared, so the root "/a/b" does not take "/a/bc".
        if (rootParts.size() > parts.size() ||
            !std::equal(rootParts.begin(), rootParts.end(), parts.begin())) {
            continue;
        }
        if (MapInside(state, root, parts, rootParts.size(), mapped)) {
            return true;
        }
    }
    return false;
}

bool NamesDrive(const char* path) {
    const char letter = path[0];
    return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && path[1] == ':';
}

} // namespace

bool MapClientPath(const char* path, std::string& mapped) {
    mapped.clear();
    if (path == nullptr || *path == 0 || NamesDrive(path) || path[0] == '\\') {
        return false;
    }
    ClientPathState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    if (path[0] == '/') {
        // "//server/share" is a Windows network path, never one of the client's own.
        if (IsSeparator(path[1]) || !MapAbsolute(state, path, mapped)) {
            mapped.clear();
            return false;
        }
        return true;
    }
    const std::string folder = ClientFolderLocked(state);
    if (folder.empty() || !MapInside(state, folder, SplitClientPath(path), 0, mapped)) {
        mapped.clear();
        return false;
    }
    return true;
}

bool SetClientFolder(const char* path) {
    ClientPathState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    if (path == nullptr || *path == 0) {
        state.ClientFolderSet = false;
        state.ClientFolder.clear();
        return true;
    }
    std::string absolute = path;
    if (absolute[0] != '/') {
        const std::string working = WorkingFolder();
        if (working.empty()) {
            return false;
        }
        absolute = working + '/' + absolute;
    }
    state.ClientFolder = NormaliseFolder(absolute);
    state.ClientFolderSet = true;
    return true;
}

std::string GetClientFolder() {
    ClientPathState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    return ClientFolderLocked(state);
}

bool AddClientRoot(const char* path) {
    if (path == nullptr || path[0] != '/') {
        return false;
    }
    ClientPathState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    state.Roots.push_back(NormaliseFolder(path));
    return true;
}

bool RemoveClientRoot(const char* path) {
    if (path == nullptr || path[0] != '/') {
        return false;
    }
    ClientPathState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    auto found = std::find(state.Roots.begin(), state.Roots.end(), NormaliseFolder(path));
    if (found == state.Roots.end()) {
        return false;
    }
    state.Roots.erase(found);
    return true;
}

std::string GetExecutableFolder() {
    static const std::string folder = [] {
        std::vector<char> buffer(PATH_MAX);
        for (;;) {
            const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (length < 0) {
                return std::string();
            }
            if (static_cast<std::size_t>(length) < buffer.size()) {
                std::string path(buffer.data(), static_cast<std::size_t>(length));
                const std::size_t slash = path.rfind('/');
                if (slash == std::string::npos) {
                    return std::string();
                }
                return slash == 0 ? std::string("/") : path.substr(0, slash);
            }
            buffer.resize(buffer.size() * 2);
        }
    }();
    return folder;
}
