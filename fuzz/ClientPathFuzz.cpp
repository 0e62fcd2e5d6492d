// Arbitrary bytes as a client path: whatever the mapping accepts must lie inside one of the
// client's roots, with no "." or ".." left in it, and maps the same again. The first byte may
// pick how the path is taken:
//   '@' the client folder's own absolute path in place of the '@', so that absolute paths are
//       tried as well;
//   '#' the rest inside each of kSweepFolders folders, more than the listing cache keeps, so
//       the cache starts over while the paths are mapped (and the first maps as before);
//   '~' the rest with no client folder set, so the working folder (the fixture's, for the
//       moment) stands in, and then with a client folder relative to the working folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

// More folders than the listing cache keeps (1,024).
constexpr int kSweepFolders = 1040;

std::string SweepFolder(int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "Many/%04d", index);
    return name;
}

struct Fixture {
    TempFolder Folder;
    std::string Executable;

    Fixture() {
        for (const char* file :
             {"Game/ChrInv.nif", "game/other.nif", "resmenu/Login.nif", "DATA/TextData.BRN",
              "Deep/Er/Still/File.Txt", "\xB0\xA1/\x81\x41.nif"}) {
            Folder.WriteFile(file, "x");
        }
        Folder.MakeFolder("Empty");
        for (int i = 0; i < kSweepFolders; ++i) {
            if (!Folder.MakeFolder(SweepFolder(i))) {
                std::abort();
            }
        }
        if (!Folder.IsValid() || !SetClientFolder(Folder.Path().c_str())) {
            std::abort();
        }
        Executable = GetExecutableFolder();
    }
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

// Whether mapped is root or lies below it, made of plain components only.
bool LiesInside(const std::string& mapped, const std::string& root) {
    if (root.empty() || mapped.compare(0, root.size(), root) != 0) {
        return false;
    }
    if (mapped.size() == root.size()) {
        return true;
    }
    std::size_t at = root.size();
    if (root != "/") {
        if (mapped[at] != '/') {
            return false;
        }
        ++at;
    }
    while (at <= mapped.size()) {
        std::size_t end = mapped.find('/', at);
        if (end == std::string::npos) {
            end = mapped.size();
        }
        const std::string part = mapped.substr(at, end - at);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

// Maps path; when accepted it must lie inside one of roots and map the same again. The
// mapping, empty when refused.
std::string CheckMapping(const std::string& path, const std::string& root,
                         const std::string& executable) {
    std::string mapped;
    if (!MapClientPath(path.c_str(), mapped)) {
        if (!mapped.empty()) {
            std::abort();
        }
        return mapped;
    }
    if (!LiesInside(mapped, root) && !LiesInside(mapped, executable)) {
        std::abort();
    }
    std::string again;
    if (!MapClientPath(path.c_str(), again) || again != mapped) {
        std::abort();
    }
    return mapped;
}

// The rest mapped inside every sweep folder; the cache starts over on the way.
void Sweep(const Fixture& fixture, const std::string& rest) {
    const std::string first = SweepFolder(0) + '/' + rest;
    const std::string before = CheckMapping(first, fixture.Folder.Path(), fixture.Executable);
    std::string mapped;
    for (int i = 1; i < kSweepFolders; ++i) {
        if (MapClientPath((SweepFolder(i) + '/' + rest).c_str(), mapped) &&
            !LiesInside(mapped, fixture.Folder.Path())) {
            std::abort();
        }
    }
    if (CheckMapping(first, fixture.Folder.Path(), fixture.Executable) != before) {
        std::abort(); // a listing read again must give the same
    }
}

// The rest mapped with the working folder as the client folder: by default and as a relative
// client folder. The working folder and client folder are put back after.
void FromWorkingFolder(const Fixture& fixture, const std::string& rest) {
    const std::string& folder = fixture.Folder.Path();
    const std::size_t slash = folder.rfind('/');
    char saved[4096];
    if (slash == std::string::npos || getcwd(saved, sizeof(saved)) == nullptr ||
        chdir(folder.c_str()) != 0) {
        std::abort();
    }
    if (!SetClientFolder(nullptr)) {
        std::abort();
    }
    const std::string working = GetClientFolder();
    const std::string byDefault = CheckMapping(rest, working, fixture.Executable);
    const std::string parent = slash == 0 ? std::string("/") : folder.substr(0, slash);
    if (chdir(parent.c_str()) != 0 || !SetClientFolder(folder.substr(slash + 1).c_str()) ||
        GetClientFolder() != working) {
        std::abort();
    }
    if (CheckMapping(rest, working, fixture.Executable) != byDefault) {
        std::abort();
    }
    if (chdir(saved) != 0 || !SetClientFolder(folder.c_str())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = GetFixture();
    std::string path(reinterpret_cast<const char*>(data), size);
    if (!path.empty() && path[0] == '#') {
        Sweep(fixture, path.substr(1));
        return 0;
    }
    if (!path.empty() && path[0] == '~') {
        FromWorkingFolder(fixture, path.substr(1));
        return 0;
    }
    if (!path.empty() && path[0] == '@') {
        path.replace(0, 1, fixture.Folder.Path());
    }
    CheckMapping(path, fixture.Folder.Path(), fixture.Executable);
    return 0;
}
