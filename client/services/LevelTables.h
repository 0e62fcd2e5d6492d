#pragma once

// The two tables kept outside the holders, each in one static table object of its own: the
// weapon titles ("WeaponTitleData.brn"), up to ten levels of titles per monster id, a level
// reached when a weapon's counter for that monster is at its threshold; and the character
// titles ("CharacterTitleData.brn"), four title texts per record, one per title level.

#include <cstdint>
#include <memory>

#include "client/services/DataTable.h"
#include "client/services/DataTableList.h"

// The expected versions and record data sizes: kWeaponTitleDataVersion,
// kWeaponTitleDataRecordDataSize, kCharacterTitleDataVersion ...
#define ZORVIK_TITLE_FACTS(row, name, version, size, failure)                                      \
    inline constexpr std::uint32_t k##name##Version = version;                                     \
    inline constexpr std::uint32_t k##name##RecordDataSize = size;
ZORVIK_STARTUP_TABLES(ZORVIK_SKIP_TABLE, ZORVIK_TITLE_FACTS)
#undef ZORVIK_TITLE_FACTS

class LevelDataTable : public DataTable {
public:
    // Where the fields the table reads lie in a record's data.
    static constexpr std::uint32_t kIdOffset = 0;
    static constexpr std::uint32_t kLevelOffset = 2;
    static constexpr std::uint32_t kThresholdOffset = 35; // not aligned
    static constexpr std::uint32_t kLevelCount = 10;

    // LevelDataTable
    //   An empty table without a level index.
    LevelDataTable();

    // ~LevelDataTable
    //   Release.
    ~LevelDataTable();

    // Load
    //   Reads the file at path with LoadChecked and indexes its records by id and level; 1 on
    //   success (also with no records). 0 when LoadChecked fails, or when a record has a level
    //   of 10 or more or is too short for its threshold (the file then stays loaded, unindexed);
    //   every 0 reports the path and its cause.
    int Load(const char* path, std::uint32_t version, std::uint32_t recordDataSize);

    // GetLastLevel
    //   The highest level of the unbroken run from level 0 that id has; -1 without a level 0 or
    //   for an id beyond the index.
    std::int32_t GetLastLevel(std::uint16_t id) const;

    // FindLevel
    //   The first level from 0 whose threshold counter is below; the last level present when
    //   the counter reaches every threshold; -1 without a level 0 or beyond the index.
    std::int32_t FindLevel(std::uint16_t id, std::uint32_t counter) const;

    // FindByValue
    //   The record at FindLevel's level, which goes to level; null when that is -1.
    const std::uint8_t* FindByValue(std::uint16_t id, std::uint32_t counter,
                                    std::int32_t& level) const;

    // GetRecordByGrade
    //   The record of id at level grade - 1; null unless 1 <= grade <= 10 and inside the index.
    const std::uint8_t* GetRecordByGrade(std::uint16_t id, std::uint32_t grade) const;

    // GetPreviousRecord
    //   The record of id at level - 1, the level below the one FindByValue gave; null for a
    //   level below 1 or above 10, and as GetRecordByGrade is.
    const std::uint8_t* GetPreviousRecord(std::uint16_t id, std::int32_t level) const;

    // GetRecordByLevel
    //   The index entry id x 10 + level, which may be null; null beyond the index. The level is
    //   not limited to 0-9, so 10 and more reach the entries of the ids that follow.
    const std::uint8_t* GetRecordByLevel(std::uint16_t id, std::uint32_t level) const;

    // Release
    //   Frees the level index and its array, then the table.
    void Release();

    // GetIndexSize
    //   The number of level index entries; 0 when there is none.
    std::uint32_t GetIndexSize() const { return m_indexSize; }

private:
    // The fields of a record the table itself reads.
    struct LevelFields {
        std::uint16_t id = 0;
        std::uint8_t level = 0;
        std::uint32_t threshold = 0;
    };

    void FreeLevelIndex();
    const std::uint8_t* Entry(std::uint64_t position) const;
    static bool ReadLevelFields(const std::uint8_t* record, LevelFields& fields);
    static std::uint32_t PositionOf(const LevelFields& fields);
    static std::uint32_t ThresholdOf(const std::uint8_t* record);

    // id x 10 + level; the array stays after FreeLevelIndex, for the next load to fill again
    // (a table is loaded again at every start-up table load), and goes with Release.
    std::unique_ptr<const std::uint8_t*[]> m_levelIndex;
    std::uint32_t m_indexSize;     // the entries in use, 0 while there is no index
    std::uint32_t m_indexCapacity; // the entries m_levelIndex can hold
};

class CharacterTitleData : public DataTable {
public:
    // Where the four title texts lie in a record's data, one per level.
    static constexpr std::uint32_t kTitleOffset = 12;
    static constexpr std::uint32_t kTitleSize = 40;
    static constexpr std::uint32_t kTitleCount = 4;

    // Load
    //   LoadChecked: 1 when the file reads and has that version and record data size.
    int Load(const char* path, std::uint32_t version, std::uint32_t recordDataSize);

    // GetTitleText
    //   The title of record index at level; empty without a file, for an index not below the
    //   record count, a level above 3, or a title that does not end inside its field.
    const char* GetTitleText(std::uint8_t index, std::uint8_t level) const;
};

// GetWeaponTitleTable
//   The static weapon-title table, empty until start-up loads it.
LevelDataTable& GetWeaponTitleTable();

// GetCharacterTitleTable
//   The static character-title table, empty until start-up loads it.
CharacterTitleData& GetCharacterTitleTable();

// LoadWeaponTitleData
//   Loads the weapon-title table from path with its version and record data size; true when
//   LevelDataTable::Load gives 1.
bool LoadWeaponTitleData(const char* path);

// LoadCharacterTitleData
//   Loads the character-title table from path with its version and record data size; true
//   when CharacterTitleData::Load gives 1.
bool LoadCharacterTitleData(const char* path);
