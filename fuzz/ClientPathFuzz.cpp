// Arbitrary bytes as a client path: whatever the mapping accepts must lie inside one of the
// client's roots, with no "." or ".." left in it. An input that starts with '@' has the client
// folder's own absolute path in place of the '@', so that absolute paths are tried as well.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = GetFixture();
    std::string path(reinterpret_cast<const char*>(data), size);
    if (!path.empty() && path[0] == '@') {
        path.replace(0, 1, fixture.Folder.Path());
    }
    std::string mapped;
    if (!MapClientPath(path.c_str(), mapped)) {
        if (!mapped.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!LiesInside(mapped, fixture.Folder.Path()) && !LiesInside(mapped, fixture.Executable)) {
        std::abort();
    }
    std::string again;
    if (!MapClientPath(path.c_str(), again) || again != mapped) {
        std::abort();
    }
    return 0;
}
