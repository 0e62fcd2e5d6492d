/*
 * Loads a table of text records, keyed by group and index, from a file whose contents are XORed
 * with a fixed key. Load reads the records into a fixed array, then unscrambles them in place.
 * Lookups scan that array from the start and stop at the first empty slot or higher group, so the
 * file must list its groups in ascending order.
 */
#include "client/services/GroupedTextFile.h"

#include <cstring>
#include <memory>

#include "client/services/GroupedTextKey.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

GroupedTextFile::GroupedTextFile() : m_count(0), m_records{}, m_key{} {
    static_assert(sizeof(m_key) == kGroupedTextKey.size());
    std::memcpy(m_key, kGroupedTextKey.data(), sizeof(m_key));
    Clear();
}

void GroupedTextFile::Clear() {
    m_count = 0;
    // The whole array is marked empty because lookups stop at kEmptyGroup and do not consult
    // m_count.
    for (GroupedTextRecord& record : m_records) {
        record.group = kEmptyGroup;
        record.index = 0xFFFFFFFF;
        std::memset(record.text, 0xFF, sizeof(record.text));
    }
}

bool GroupedTextFile::Load(const char* path) {
    Clear();
    const std::unique_ptr<PlatformFile> file = PlatformFile::Open(path, "rb");
    if (!file) {
        return false;
    }
    std::uint8_t field[4];
    if (file->Read(field, sizeof(field)) != sizeof(field)) {
        return false;
    }
    const std::uint32_t count = LittleEndian::LoadU32(field) ^ LittleEndian::LoadU32(m_key);
    // Bounds the count before it is used to index m_records; the table stays empty on refusal.
    if (count > static_cast<std::uint32_t>(kMaxRecords)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; i++) {
        std::uint8_t bytes[kRecordSize];
        if (file->Read(bytes, sizeof(bytes)) != sizeof(bytes)) {
            // Drops the records already stored, which lookups would otherwise find still
            // scrambled.
            Clear();
            return false;
        }
        GroupedTextRecord& record = m_records[i];
        record.group = LittleEndian::LoadU32(bytes);
        record.index = LittleEndian::LoadU32(bytes + 4);
        std::memcpy(record.text, bytes + 8, kTextSize);
    }
    for (GroupedTextRecord& record : m_records) {
        // Skips the slots the file did not fill. The test sees the group as stored, before
        // unscrambling.
        if (record.group != kEmptyGroup) {
            Unscramble(record);
        }
    }
    m_count = static_cast<std::int32_t>(count);
    return true;
}

void GroupedTextFile::Unscramble(GroupedTextRecord& record) const {
    // One key byte is used for each number, so just its low byte changes; the count in Load takes
    // four.
    record.group ^= m_key[1];
    record.index ^= m_key[2];
    for (std::uint32_t i = 0; i < kTextSize; i++) {
        record.text[i] =
            static_cast<char>(static_cast<std::uint8_t>(record.text[i]) ^ m_key[i % 32]);
    }
    // A text that fills its bytes ends at the last one.
    record.text[kTextSize - 1] = 0;
}

const GroupedTextRecord* GroupedTextFile::Find(std::uint32_t group, std::uint32_t index) const {
    for (const GroupedTextRecord& record : m_records) {
        // With groups 1, 1, 3, a search for group 2 ends at the 3. Indexes within a group may come
        // in any order, and the first match wins.
        if (record.group == kEmptyGroup || record.group > group) {
            return nullptr;
        }
        if (record.group == group && record.index == index) {
            return &record;
        }
    }
    return nullptr;
}

std::int32_t GroupedTextFile::GetLastIndex(std::int32_t group) const {
    // Negative groups are rejected before the cast to unsigned below.
    if (group < 0 || group >= kGroupLimit) {
        return -1;
    }
    const auto wanted = static_cast<std::uint32_t>(group);
    std::int32_t last = -1;
    for (const GroupedTextRecord& record : m_records) {
        if (record.group == kEmptyGroup || record.group > wanted) {
            break;
        }
        if (record.group == wanted) {
            // Keeps the index of the group's last record in file order, not the largest: indexes 4
            // then 2 give 2.
            last = static_cast<std::int32_t>(record.index);
        }
    }
    return last;
}
