#include "platform/system/ClientPath.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <limits.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/CodePage949.h"

namespace {

// A path's components as views into the path (or a root's text).
using Components = std::vector<std::string_view>;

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

// A root with its components, deepest roots first.
struct RootEntry {
    std::string Path;
    std::vector<std::string> Parts;
};

struct ClientPathState {
    std::mutex Lock;
    bool ClientFolderSet = false;
    std::string ClientFolder;
    std::vector<std::string> Roots;
    std::unordered_map<std::string, FolderListing> Listings;
    // The roots a path is tried in, rebuilt when the client folder or the added roots change.
    std::vector<RootEntry> RootOrder;
    bool RootOrderValid = false;
    // Scratch reused by every mapping under the lock, so that a mapping in known folders
    // takes nothing from the heap.
    Components Parts;
    std::vector<std::size_t> Lengths;
    std::string Folded;
    std::string ReadName;
};

ClientPathState& State() {
    static ClientPathState state;
    return state;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Splits at both separators into parts, dropping empty and "." components; ".." is kept for
// the caller. The views point into path.
void SplitClientPath(const char* path, Components& parts) {
    parts.clear();
    const char* at = path;
    while (*at != 0) {
        while (IsSeparator(*at)) {
            ++at;
        }
        const char* start = at;
        while (*at != 0 && !IsSeparator(*at)) {
            ++at;
        }
        const std::string_view part(start, static_cast<std::size_t>(at - start));
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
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
    std::vector<std::string> parts;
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

// AppendComponent
//   path + "/" + name, the root "/" taking no second separator.
void AppendComponent(std::string& path, std::string_view name) {
    if (path != "/") {
        path += '/';
    }
    path.append(name);
}

// FoldName
//   The name lowered the client's way into folded (its capacity kept).
void FoldName(std::string_view name, std::string& folded) {
    folded.assign(name);
    Cp949MakeLower(folded.data());
}

bool ReadListing(ClientPathState& state, const std::string& folder, FolderListing& listing) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    // The strings of a listing read before are written over, keeping their storage.
    std::size_t count = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (count < listing.Names.size()) {
            listing.Names[count].assign(name);
        } else {
            listing.Names.emplace_back(name);
        }
        ++count;
    }
    closedir(dir);
    listing.Names.resize(count);
    std::sort(listing.Names.begin(), listing.Names.end());
    listing.Folded.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        FoldName(listing.Names[i], state.ReadName);
        listing.Folded[i].first.assign(state.ReadName);
        listing.Folded[i].second.assign(listing.Names[i]);
    }
    std::sort(listing.Folded.begin(), listing.Folded.end());
    return true;
}

// The listing of folder, read again when the folder changed since it was cached; null when
// folder is no readable folder.
const FolderListing* FindListing(ClientPathState& state, const std::string& folder) {
    struct stat info {};
    const auto found = state.Listings.find(folder);
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (found != state.Listings.end()) {
            state.Listings.erase(found);
        }
        return nullptr;
    }
    const std::int64_t modified = Nanoseconds(info.st_mtim);
    if (found != state.Listings.end()) {
        const FolderListing& cached = found->second;
        if (cached.Device == info.st_dev && cached.Inode == info.st_ino &&
            cached.Modified == modified && cached.ReadAt - modified >= kSettleNanoseconds) {
            return &cached;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (found == state.Listings.end() && state.Listings.size() >= kMaxListings) {
        state.Listings.clear();
    }
    // A cached listing is read again in place, keeping its storage.
    FolderListing& listing = found != state.Listings.end() ? found->second : state.Listings[folder];
    listing.Device = info.st_dev;
    listing.Inode = info.st_ino;
    listing.Modified = modified;
    listing.ReadAt = Nanoseconds(now);
    if (!ReadListing(state, folder, listing)) {
        state.Listings.erase(folder);
        return nullptr;
    }
    return &listing;
}

// The entry of folder that name stands for: itself when it exists, else the first case-blind
// match in byte order, else name as given. The answer stays valid until the next listing is
// read.
std::string_view MatchComponent(ClientPathState& state, const std::string& folder,
                                std::string_view name) {
    const FolderListing* listing = FindListing(state, folder);
    if (listing == nullptr) {
        return name;
    }
    if (std::binary_search(listing->Names.begin(), listing->Names.end(), name,
                           [](std::string_view a, std::string_view b) { return a < b; })) {
        return name;
    }
    FoldName(name, state.Folded);
    const std::string_view key = state.Folded;
    auto match = std::lower_bound(
        listing->Folded.begin(), listing->Folded.end(), key,
        [](const std::pair<std::string, std::string>& entry, std::string_view wanted) {
            return std::string_view(entry.first) < wanted;
        });
    if (match != listing->Folded.end() && match->first == key) {
        return match->second;
    }
    return name;
}

// Maps parts[first...] inside base into mapped; false when ".." climbs above base.
bool MapInside(ClientPathState& state, const std::string& base, const Components& parts,
               std::size_t first, std::string& mapped) {
    mapped.assign(base);
    std::vector<std::size_t>& lengths = state.Lengths; // mapped's length before each component
    lengths.clear();
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (lengths.empty()) {
                return false;
            }
            mapped.resize(lengths.back());
            lengths.pop_back();
            continue;
        }
        lengths.push_back(mapped.size());
        const std::string_view match = MatchComponent(state, mapped, parts[i]);
        AppendComponent(mapped, match);
    }
    return true;
}

// The client folder, the working folder at first use unless one was set; empty when unknown.
const std::string& ClientFolderLocked(ClientPathState& state) {
    if (!state.ClientFolderSet) {
        const std::string working = WorkingFolder();
        if (working.empty()) {
            state.ClientFolder.clear();
            return state.ClientFolder;
        }
        state.ClientFolder = NormaliseFolder(working);
        state.ClientFolderSet = true;
        state.RootOrderValid = false;
    }
    return state.ClientFolder;
}

// The roots an absolute path is tried in: the added roots, the client folder and the
// executable's folder, the deepest first (it is the one a path is most plainly inside).
const std::vector<RootEntry>& RootOrder(ClientPathState& state) {
    const std::string& client = ClientFolderLocked(state);
    if (state.RootOrderValid) {
        return state.RootOrder;
    }
    state.RootOrder.clear();
    std::vector<std::string> roots = state.Roots;
    for (const std::string& root : {client, GetExecutableFolder()}) {
        if (!root.empty()) {
            roots.push_back(root);
        }
    }
    for (const std::string& root : roots) {
        RootEntry entry;
        entry.Path = root;
        Components parts;
        SplitClientPath(root.c_str(), parts);
        entry.Parts.assign(parts.begin(), parts.end());
        state.RootOrder.push_back(std::move(entry));
    }
    std::stable_sort(
        state.RootOrder.begin(), state.RootOrder.end(),
        [](const RootEntry& a, const RootEntry& b) { return a.Parts.size() > b.Parts.size(); });
    state.RootOrderValid = state.ClientFolderSet;
    return state.RootOrder;
}

bool MapAbsolute(ClientPathState& state, const char* path, std::string& mapped) {
    const std::vector<RootEntry>& roots = RootOrder(state);
    Components& parts = state.Parts;
    SplitClientPath(path, parts);
    for (const RootEntry& root : roots) {
        // Whole components are compared, so the root "/a/b" does not take "/a/bc".
        if (root.Parts.size() > parts.size() ||
            !std::equal(root.Parts.begin(), root.Parts.end(), parts.begin())) {
            continue;
        }
        if (MapInside(state, root.Path, parts, root.Parts.size(), mapped)) {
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
    const std::string& folder = ClientFolderLocked(state);
    SplitClientPath(path, state.Parts);
    if (folder.empty() || !MapInside(state, folder, state.Parts, 0, mapped)) {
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
        state.RootOrderValid = false;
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
    state.RootOrderValid = false;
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
    state.RootOrderValid = false;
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
    state.RootOrderValid = false;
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
