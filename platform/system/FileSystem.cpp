/*
 * Serves folder listings, file deletion and folder creation on top of POSIX calls. FindFirstFileA
 * reads and sorts the matching entries at once, so a listing is a snapshot that later changes to
 * the folder don't reorder. The listing goes into a lock-guarded table and its address becomes the
 * handle; FindNextFileA steps through it, and FindClose frees it. Failures set the thread's last
 * error, with errno values translated on the way.
 */
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/system/ClientPath.h"

namespace {

// Info comes from stat and so describes what a link points to, while Link tells that the name
// itself is a symbolic link. Name starts as the bare name and holds folder and name once
// FindFirstFileA has finished the listing.
struct FoundEntry {
    std::string Name;
    struct stat Info;
    bool Link = false;
};

// One open listing: its entries and the next one to hand out.
struct Listing {
    std::vector<FoundEntry> Entries;
    std::size_t Next = 0;
};

// Owns the open listings, each keyed by its own address. The lock covers the map and the position
// inside each listing.
struct ListingTable {
    std::mutex Lock;
    std::map<HANDLE, std::unique_ptr<Listing>> Open;
};

ListingTable& Listings() {
    static ListingTable table;
    return table;
}

// Lowers ASCII letters only; other bytes pass unchanged and must match exactly.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches
//   Whether name fits the pattern's '*' (any run) and '?' (one byte), case-blind.
bool Matches(const char* pattern, const char* name) {
    // Only the latest '*' is remembered. On a mismatch it takes in one more byte and matching
    // resumes behind it: "*.dat" on "a.b.dat" first tries the dot at index 1, fails on 'b', and
    // succeeds from the dot at index 3.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && Fold(*pattern) == Fold(*name))) {
            pattern++;
            name++;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so stars left over match the empty run: "map*" fits "map".
    while (*pattern == '*') {
        pattern++;
    }
    return *pattern == '\0';
}

// Bytes compare unsigned, so those above 0x7F sort after ASCII. When one name begins the other,
// the shorter comes first, which also puts "." before "..".
bool CaseBlindLess(const FoundEntry& a, const FoundEntry& b) {
    const std::size_t n = std::min(a.Name.size(), b.Name.size());
    for (std::size_t i = 0; i < n; i++) {
        const unsigned char ca = static_cast<unsigned char>(Fold(a.Name[i]));
        const unsigned char cb = static_cast<unsigned char>(Fold(b.Name[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    return a.Name.size() < b.Name.size();
}

// ENOENT becomes the path error because for mkdir it means a missing parent. DeleteFileA handles
// the ENOENT of its lstat itself, to report a missing file instead.
DWORD ErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// FileTimeOf
//   A time in the 100-nanosecond ticks since 1601 that FILETIME counts.
FILETIME FileTimeOf(const timespec& time) {
    constexpr std::uint64_t kTicksFrom1601To1970 = 116444736000000000ull;
    // Times before 1970 work too: a negative tv_sec wraps in unsigned arithmetic, and the sum
    // wraps back. For -1 second the result is 10000000 ticks below the 1970 constant.
    const std::uint64_t ticks = kTicksFrom1601To1970 +
                                static_cast<std::uint64_t>(time.tv_sec) * 10000000ull +
                                static_cast<std::uint64_t>(time.tv_nsec) / 100ull;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void Fill(const FoundEntry& entry, const std::string& folder, WIN32_FIND_DATAA& data) {
    // The zeroing also ends cFileName, since at most its size less one byte is copied below, and
    // leaves a folder's size at 0.
    std::memset(&data, 0, sizeof(data));
    const bool isFolder = S_ISDIR(entry.Info.st_mode);
    data.dwFileAttributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (entry.Link) {
        data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    const std::string full = folder + "/" + entry.Name;
    // Read-only means that this process may not write the entry, not that a certain mode bit is
    // missing.
    if (::access(full.c_str(), W_OK) != 0) {
        data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (!isFolder) {
        const auto size = static_cast<std::uint64_t>(entry.Info.st_size);
        // The cast keeps the low 32 bits: a file of 5368709120 bytes gives high 1 and low
        // 1073741824.
        data.nFileSizeLow = static_cast<DWORD>(size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    data.ftCreationTime = FileTimeOf(entry.Info.st_ctim);
    data.ftLastAccessTime = FileTimeOf(entry.Info.st_atim);
    data.ftLastWriteTime = FileTimeOf(entry.Info.st_mtim);
    const std::size_t length = std::min(entry.Name.size(), sizeof(data.cFileName) - 1);
    std::memcpy(data.cFileName, entry.Name.data(), length);
}

// The folder part and the last component of a pattern; the folder is "." when none is given.
void SplitPattern(const char* pattern, std::string& folder, std::string& last) {
    const char* cut = nullptr;
    for (const char* c = pattern; *c != '\0'; c++) {
        if (*c == '\\' || *c == '/') {
            cut = c;
        }
    }
    if (cut == nullptr) {
        folder = ".";
        last = pattern;
        return;
    }
    folder.assign(pattern, static_cast<std::size_t>(cut - pattern));
    // A pattern such as "\name" has its only separator in front, which means the root folder.
    if (folder.empty()) {
        folder = "/";
    }
    last = cut + 1;
}

HANDLE Remember(std::unique_ptr<Listing> listing) {
    ListingTable& table = Listings();
    const std::lock_guard<std::mutex> hold(table.Lock);
    // The address must be taken before the move below, which leaves listing null.
    HANDLE handle = listing.get();
    table.Open.emplace(handle, std::move(listing));
    return handle;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr || *lpFileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    std::string last;
    SplitPattern(lpFileName, folder, last);
    std::string mappedFolder;
    if (!MapClientPath(folder.c_str(), mappedFolder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Windows reads "*.*" as every name, also those without a dot.
    if (last == "*.*" || last.empty()) {
        // An empty last part comes from a pattern ending in a separator, so "ResSystem\" lists the
        // whole folder.
        last = "*";
    }
    auto listing = std::make_unique<Listing>();
    if (last.find_first_of("*?") == std::string::npos) {
        // One name: the mapping finds it without regard to case.
        std::string mapped;
        FoundEntry entry;
        if (!MapClientPath(lpFileName, mapped) || ::stat(mapped.c_str(), &entry.Info) != 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        struct stat own;
        // stat above followed the link; lstat asks about the name itself.
        entry.Link = ::lstat(mapped.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        const std::size_t slash = mapped.find_last_of('/');
        entry.Name = slash == std::string::npos ? mapped : mapped.substr(slash + 1);
        // Folder and name are both cut from the mapped path, so that joined again they give the
        // file just examined.
        mappedFolder = slash == std::string::npos ? std::string(".") : mapped.substr(0, slash);
        listing->Entries.push_back(std::move(entry));
    } else {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(mappedFolder.c_str()), ::closedir);
        if (!dir) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        // "." and ".." are collected apart, because by plain byte order names starting with '!'
        // would sort before them.
        std::vector<FoundEntry> dots;
        while (const dirent* item = ::readdir(dir.get())) {
            FoundEntry entry;
            entry.Name = item->d_name;
            if (!Matches(last.c_str(), entry.Name.c_str())) {
                continue;
            }
            const std::string full = mappedFolder + "/" + entry.Name;
            if (::stat(full.c_str(), &entry.Info) != 0) {
                continue; // a dangling link or an entry removed meanwhile
            }
            struct stat own;
            entry.Link = ::lstat(full.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
            (entry.Name == "." || entry.Name == ".." ? dots : listing->Entries)
                .push_back(std::move(entry));
        }
        std::sort(listing->Entries.begin(), listing->Entries.end(), CaseBlindLess);
        std::sort(dots.begin(), dots.end(), CaseBlindLess);
        listing->Entries.insert(listing->Entries.begin(), dots.begin(), dots.end());
    }
    if (listing->Entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Each entry keeps its folder for the read-only test.
    for (FoundEntry& entry : listing->Entries) {
        entry.Name.insert(0, mappedFolder + "/");
    }
    listing->Next = 0;
    HANDLE handle = Remember(std::move(listing));
    // The listing has at least one entry here, so this fills the caller's data with the first and
    // moves Next to 1.
    FindNextFileA(handle, lpFindFileData);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    ListingTable& table = Listings();
    // Held to the end, so that a FindClose on another thread can't free the listing while it is
    // read.
    const std::lock_guard<std::mutex> hold(table.Lock);
    const auto found = table.Open.find(hFindFile);
    if (found == table.Open.end() || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Listing& listing = *found->second;
    if (listing.Next >= listing.Entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const FoundEntry& stored = listing.Entries[listing.Next++];
    const std::size_t slash = stored.Name.find_last_of('/');
    // Undoes the joining done in FindFirstFileA: "data/map/a.dat" gives the name "a.dat" and the
    // folder "data/map".
    FoundEntry entry{stored.Name.substr(slash + 1), stored.Info, stored.Link};
    Fill(entry, stored.Name.substr(0, slash), *lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    ListingTable& table = Listings();
    const std::lock_guard<std::mutex> hold(table.Lock);
    if (table.Open.erase(hFindFile) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
    std::string mapped;
    if (!MapClientPath(lpFileName, mapped)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat info;
    // lstat doesn't follow links, so a link to a folder passes the folder test below and only the
    // link is removed.
    if (::lstat(mapped.c_str(), &info) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorOf(errno));
        return FALSE;
    }
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(mapped.c_str()) != 0) {
        SetLastError(ErrorOf(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    static_cast<void>(lpSecurityAttributes);
    std::string mapped;
    if (!MapClientPath(lpPathName, mapped)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The process's umask may take further permissions off 0755.
    if (::mkdir(mapped.c_str(), 0755) != 0) {
        SetLastError(ErrorOf(errno));
        return FALSE;
    }
    return TRUE;
}
