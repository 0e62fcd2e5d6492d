// Arbitrary bytes as a grouped text record file ("Zorvik.ini"): the load either fails and
// leaves the object empty, or every record it finds has a terminated text, lies in the
// searched group order and is the one its lookup names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/services/GroupedTextFile.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempFolder s_folder;
    static const std::string s_path = s_folder.PathOf("Zorvik.ini");
    if (!s_folder.IsValid() ||
        !s_folder.WriteFile("Zorvik.ini", std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }

    GroupedTextFile file;
    const bool loaded = file.Load(s_path.c_str());
    if (!loaded) {
        if (file.GetCount() != 0 || file.Find(0, 0) != nullptr) {
            std::abort();
        }
        for (std::int32_t group = 0; group < GroupedTextFile::kGroupLimit; group++) {
            if (file.GetLastIndex(group) != -1) {
                std::abort(); // a failed load leaves nothing
            }
        }
        return 0;
    }
    const std::int32_t count = file.GetCount();
    if (count < 0 || count > GroupedTextFile::kMaxRecords ||
        size < 4 + static_cast<std::size_t>(count) * GroupedTextFile::kRecordSize) {
        std::abort();
    }
    for (std::int32_t group = -2; group <= GroupedTextFile::kGroupLimit + 1; group++) {
        const std::int32_t last = file.GetLastIndex(group);
        if (last == -1) {
            continue;
        }
        if (group < 0 || group >= GroupedTextFile::kGroupLimit) {
            std::abort(); // groups outside 0 to 63 are not searched
        }
        const GroupedTextRecord* record =
            file.Find(static_cast<std::uint32_t>(group), static_cast<std::uint32_t>(last));
        if (record == nullptr || record->group != static_cast<std::uint32_t>(group) ||
            record->index != static_cast<std::uint32_t>(last) ||
            std::strlen(record->text) >= GroupedTextFile::kTextSize) {
            std::abort();
        }
    }
    // Lookups of the raw words of the file stay inside the object.
    for (std::size_t at = 4; at + 8 <= size && at < 4 + 64 * 136;
         at += GroupedTextFile::kRecordSize) {
        const GroupedTextRecord* record =
            file.Find(LittleEndian::LoadU32(data + at), LittleEndian::LoadU32(data + at + 4));
        if (record != nullptr && std::strlen(record->text) >= GroupedTextFile::kTextSize) {
            std::abort();
        }
    }
    return 0;
}
