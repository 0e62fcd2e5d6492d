/*
 * Indexes the records of a loaded table by id and level in one flat array of pointers, ten entries
 * per id, and answers its lookups from that array. Load checks every record before it fills the
 * array, which is why the lookups can read thresholds without testing for failure. The entries
 * point at the table's own records, so the index has to be dropped before the table is loaded
 * again or released. The second table type has no index and hands out texts straight from its
 * records.
 */
#include "client/services/LevelTables.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/services/TableLoadReport.h"

LevelDataTable::LevelDataTable() : m_indexSize(0), m_indexCapacity(0) {
    Init();
}

LevelDataTable::~LevelDataTable() {
    Release();
}

void LevelDataTable::FreeLevelIndex() {
    // Entry and the lookups compare against the size, so 0 is enough to put the old pointers out
    // of reach while the array itself stays.
    m_indexSize = 0;
}

void LevelDataTable::Release() {
    FreeLevelIndex();
    m_levelIndex.reset();
    m_indexCapacity = 0;
    DataTable::Release();
}

// ReadLevelFields
//   Reads the id, level and threshold of a record; false when the record is too short.
bool LevelDataTable::ReadLevelFields(const std::uint8_t* record, LevelFields& fields) {
    BoundedReader reader = GetRecordReaderOf(record);
    return reader.Seek(kIdOffset) && reader.U16(fields.id) && reader.Seek(kLevelOffset) &&
           reader.U8(fields.level) && reader.Seek(kThresholdOffset) && reader.U32(fields.threshold);
}

// PositionOf
//   The level index entry of a record: id x 10 + level.
std::uint32_t LevelDataTable::PositionOf(const LevelFields& fields) {
    return static_cast<std::uint32_t>(fields.id) * kLevelCount + fields.level;
}

// ThresholdOf
//   The threshold of an indexed record.
std::uint32_t LevelDataTable::ThresholdOf(const std::uint8_t* record) {
    // Every indexed record was read whole at load time.
    LevelFields fields;
    ReadLevelFields(record, fields);
    return fields.threshold;
}

int LevelDataTable::Load(const char* path, std::uint32_t version, std::uint32_t recordDataSize) {
    // The old index goes before the file is read: whichever way the load fails, the size is then 0
    // and lookups answer null or -1 instead of following pointers into the previous data.
    FreeLevelIndex();
    if (LoadChecked(path, version, recordDataSize) == 0) {
        return 0; // the table reported why
    }
    const std::uint32_t count = GetRecordCount();
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < count; i++) {
        // The header's record size says nothing of each record's own length.
        LevelFields fields;
        if (!ReadLevelFields(GetRecord(i), fields)) {
            ReportTableLoadFailure(path, "record %u is too short for its threshold at %u", i,
                                   kThresholdOffset);
            return 0;
        }
        // Level 10 would fall on the next id's entries: id 3 with level 10 gives 3 x 10 + 10 = 40,
        // which is the place of id 4, level 0.
        if (fields.level >= kLevelCount) {
            ReportTableLoadFailure(path, "record %u has level %u, levels run from 0 to %u", i,
                                   fields.level, kLevelCount - 1);
            return 0;
        }
        // The index ends just past the highest position: if that is id 12, level 3, it needs 12 x
        // 10 + 3 + 1 = 124 entries. With 16-bit ids it cannot pass 655360.
        size = std::max(size, PositionOf(fields) + 1);
    }
    // Each record raises size to at least 1, so 0 means a table without records, which counts as
    // loaded.
    if (size == 0) {
        return 1;
    }
    if (size > m_indexCapacity) {
        m_levelIndex.reset(new (std::nothrow) const std::uint8_t*[size]);
        // The reset has already dropped the old array, so a failed allocation must take the
        // capacity to 0 too; a stale capacity would make a later load skip the allocation and fill
        // a null array.
        m_indexCapacity = m_levelIndex != nullptr ? size : 0;
        if (m_levelIndex == nullptr) {
            ReportTableLoadFailure(path, "no memory for a level index of %u entries", size);
            return 0;
        }
    }
    // The array of the last load is filled again: entries without a record are null.
    std::fill_n(m_levelIndex.get(), size, nullptr);
    for (std::uint32_t i = 0; i < count; i++) {
        const std::uint8_t* record = GetRecord(i);
        LevelFields fields;
        ReadLevelFields(record, fields);
        // Of two records with the same id and level, the later one in the file takes the entry.
        m_levelIndex[PositionOf(fields)] = record;
    }
    m_indexSize = size;
    return 1;
}

const std::uint8_t* LevelDataTable::Entry(std::uint64_t position) const {
    return position < m_indexSize ? m_levelIndex[position] : nullptr;
}

std::int32_t LevelDataTable::GetLastLevel(std::uint16_t id) const {
    const std::uint32_t base = id * kLevelCount;
    if (base >= m_indexSize) {
        return -1;
    }
    std::uint32_t count = 0;
    // The limit of ten stops the run from going on into the next id's entries. With levels 0, 1
    // and 3 present the count stops at 2, so the answer is 1.
    while (count < kLevelCount && Entry(base + count) != nullptr) {
        count++;
    }
    return static_cast<std::int32_t>(count) - 1;
}

std::int32_t LevelDataTable::FindLevel(std::uint16_t id, std::uint32_t counter) const {
    const std::uint32_t base = id * kLevelCount;
    if (base >= m_indexSize) {
        return -1;
    }
    std::int32_t looked = 0;
    for (std::uint32_t level = 0; level < kLevelCount; level++) {
        const std::uint8_t* record = Entry(base + level);
        if (record == nullptr) {
            break;
        }
        // With thresholds 10, 50 and 100, a counter of 50 is not below 50 and gives level 2; a
        // counter of 100 is below none, so the loop ends with looked at 3 and the answer is also
        // 2.
        if (counter < ThresholdOf(record)) {
            return static_cast<std::int32_t>(level);
        }
        looked++;
    }
    return looked - 1;
}

const std::uint8_t* LevelDataTable::FindByValue(std::uint16_t id, std::uint32_t counter,
                                                std::int32_t& level) const {
    level = FindLevel(id, counter);
    if (level < 0) {
        return nullptr;
    }
    return Entry(static_cast<std::uint64_t>(id) * kLevelCount + static_cast<std::uint32_t>(level));
}

const std::uint8_t* LevelDataTable::GetRecordByGrade(std::uint16_t id, std::uint32_t grade) const {
    // Grade 0 must not reach the sum below: for id 4 it would give 40 + 0 - 1 = 39, the entry of
    // id 3, level 9.
    if (grade < 1 || grade > kLevelCount) {
        return nullptr;
    }
    return Entry(static_cast<std::uint64_t>(id) * kLevelCount + grade - 1);
}

const std::uint8_t* LevelDataTable::GetPreviousRecord(std::uint16_t id, std::int32_t level) const {
    // Level L's predecessor is grade L: grades count from 1.
    return level < 1 ? nullptr : GetRecordByGrade(id, static_cast<std::uint32_t>(level));
}

const std::uint8_t* LevelDataTable::GetRecordByLevel(std::uint16_t id, std::uint32_t level) const {
    // The sum is made in 64 bits, so a very large level lands beyond the index and gives null
    // instead of wrapping round to a low entry.
    return Entry(static_cast<std::uint64_t>(id) * kLevelCount + level);
}

int CharacterTitleData::Load(const char* path, std::uint32_t version,
                             std::uint32_t recordDataSize) {
    return LoadChecked(path, version, recordDataSize);
}

const char* CharacterTitleData::GetTitleText(std::uint8_t index, std::uint8_t level) const {
    if (!HasFileBuffer() || index >= GetRecordCount() || level >= kTitleCount) {
        return "";
    }
    // The header's record size is checked at load, not each record's own length.
    const std::uint32_t offset = kTitleOffset + kTitleSize * level;
    // The whole field must lie in the record: level 3 starts at 12 + 40 x 3 = 132, so the record
    // needs 172 bytes.
    if (GetRecordDataSize(index) < offset + kTitleSize) {
        return "";
    }
    const std::uint8_t* title = GetRecord(index) + offset;
    // The caller gets a pointer into the record and not a copy, so without a null in these 40
    // bytes it would read on past the field.
    if (std::memchr(title, 0, kTitleSize) == nullptr) {
        return "";
    }
    return reinterpret_cast<const char*>(title);
}

LevelDataTable& GetWeaponTitleTable() {
    static LevelDataTable s_table;
    return s_table;
}

CharacterTitleData& GetCharacterTitleTable() {
    static CharacterTitleData s_table;
    return s_table;
}

bool LoadWeaponTitleData(const char* path) {
    return GetWeaponTitleTable().Load(path, kWeaponTitleDataVersion,
                                      kWeaponTitleDataRecordDataSize) == 1;
}

bool LoadCharacterTitleData(const char* path) {
    return GetCharacterTitleTable().Load(path, kCharacterTitleDataVersion,
                                         kCharacterTitleDataRecordDataSize) == 1;
}
