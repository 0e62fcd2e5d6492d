#include "client/shell/login/QuillnestAddress.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "client/services/ClientDirectories.h"
#include "client/services/GroupedTextFile.h"

namespace {

// The size of the file's path, terminator included.
constexpr std::size_t kPathSize = 260;

} // namespace

bool ReadQuillnestAddress(std::uint32_t uiIndex, char* pcAddress, std::size_t uiSize) {
    char acPath[kPathSize];
    std::snprintf(acPath, sizeof(acPath), kQuillnestAddressFile, GetDataDir());
    std::unique_ptr<GroupedTextFile> spReader(new (std::nothrow) GroupedTextFile);
    if (spReader == nullptr) {
        return false;
    }
    // A file that does not load leaves the reader empty: no group 1.
    spReader->Load(acPath);
    if (spReader->GetLastIndex(static_cast<std::int32_t>(kQuillnestAddressGroup)) == -1) {
        return false;
    }
    const GroupedTextRecord* pkRecord = spReader->Find(kQuillnestAddressGroup, uiIndex);
    if (pkRecord != nullptr && pcAddress != nullptr && uiSize > 0) {
        std::memset(pcAddress, 0, uiSize);
        std::strncpy(pcAddress, pkRecord->text, uiSize - 1);
    }
    return true;
}
