/*
 * Registers the folder as a client root, digests the registry's tables through the client's
 * reader, then takes the root away again. A digest's position is its registry index, which the
 * zone login's comparison and its refusal index rely on.
 */
#include "tools/testserver/road/ZoneDigests.h"

#include <filesystem>
#include <system_error>

#include "client/services/DataTable.h"
#include "platform/system/ClientPath.h"

bool LoadZoneDigests(const std::string& folder, ZoneDigestSet& digests, std::string& error) {
    std::error_code code;
    const std::filesystem::path root = std::filesystem::absolute(folder, code);
    if (code || !std::filesystem::is_directory(root, code)) {
        error = "the data folder " + folder + " is not a folder";
        return false;
    }
    // The client's path mapping takes absolute paths only inside its roots.
    std::string rootText = root.lexically_normal().string();
    // A folder given as "/data/" becomes "/data", so joining a name adds no second slash; "/"
    // alone is kept.
    if (rootText.size() > 1 && rootText.back() == '/') {
        rootText.pop_back();
    }
    AddClientRoot(rootText.c_str());
    const TableDigestRegistry names; // the fixed order and the names
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        const std::string path = rootText + "/" + names.GetName(i);
        std::string mapped;
        if (!MapClientPath(path.c_str(), mapped) ||
            !std::filesystem::is_regular_file(mapped, code)) {
            // Written out rather than skipped, since a reused set could still hold an earlier
            // folder's digest.
            digests.digests[static_cast<std::size_t>(i)].fill('\0'); // absent: nothing reported
            continue;
        }
        DataTable table;
        table.Load(path.c_str());
        digests.digests[static_cast<std::size_t>(i)] = table.GetDigest();
    }
    RemoveClientRoot(rootText.c_str());
    return true;
}
