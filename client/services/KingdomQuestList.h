#pragma once

// The kingdom quests the server offers: up to 300 entries keyed by quest id, and the time the
// list was made or last cleared. The server sends two messages:
//   the list: u16 count, then count 105-byte quest records;
//   the state update: u16 count, then count 7-byte records (u32 quest id, u8 state, u16
//   number), packed.
// Results of AddOrUpdate: 0 refused, 1 appended, 2 overwritten (the lists' own rule).

#include <cstddef>
#include <cstdint>
#include <string>

// One quest: the server's 105-byte record in bytes 0-104, then room the window uses.
//   0 u32 quest id, 4 u8 state, 5 u16 number shown in the row, 9 34 bytes of name,
//   43 i32 start time (-1 none), 47 nine i32 calendar fields of the start (seconds, minutes,
//   hours, day, month, year, weekday, day of year, daylight flag), 83 u16 duration in minutes,
//   85 u8 lowest and 86 u8 highest level that sees it; 156 four 26-byte sub-records.
class KingdomQuestEntry {
public:
    static constexpr std::size_t kSize = 324;
    static constexpr std::size_t kRecordSize = 105;
    static constexpr std::size_t kNameSize = 34;
    static constexpr std::size_t kCalendarFields = 9;
    static constexpr std::size_t kSubRecords = 4;
    static constexpr std::size_t kSubRecordSize = 26;

    // KingdomQuestEntry
    //   All bytes zero (bytes 1-24 of each sub-record cleared).
    KingdomQuestEntry();

    // SetRecord
    //   Copies the server's record (kRecordSize bytes) over bytes 0-104.
    void SetRecord(const std::uint8_t* pucRecord);

    // GetQuestId / GetState / GetNumber
    //   The key, the state (selects the row's text), the number shown in the row.
    std::uint32_t GetQuestId() const;
    std::uint8_t GetState() const { return m_aucBytes[4]; }
    std::uint16_t GetNumber() const;

    // SetState / SetNumber
    //   What the state update writes.
    void SetState(std::uint8_t ucState) { m_aucBytes[4] = ucState; }
    void SetNumber(std::uint16_t usNumber);

    // GetName
    //   The quest name up to its first zero byte, at most 34 characters.
    std::string GetName() const;

    // GetStartTime
    //   The start time value; -1 for none.
    std::int32_t GetStartTime() const;

    // GetStartCalendarField
    //   Calendar field 0-8 of the start (seconds ... daylight flag); 0 for another index.
    std::int32_t GetStartCalendarField(std::size_t uiField) const;

    // GetDuration / GetMinLevel / GetMaxLevel
    //   The duration in minutes; the lowest and highest level that sees the quest.
    std::uint16_t GetDuration() const;
    std::uint8_t GetMinLevel() const { return m_aucBytes[85]; }
    std::uint8_t GetMaxLevel() const { return m_aucBytes[86]; }

    // GetSubRecord
    //   The 26 bytes of sub-record 0-3; null for another index.
    std::uint8_t* GetSubRecord(std::size_t uiIndex);

    // GetBytes
    //   All kSize bytes.
    const std::uint8_t* GetBytes() const { return m_aucBytes; }

private:
    std::uint8_t m_aucBytes[kSize];
};

class KingdomQuestList {
public:
    static constexpr int kCapacity = 300;
    static constexpr std::size_t kStateRecordSize = 7;

    // KingdomQuestList
    //   The 300 entries constructed, the current time recorded, count 0.
    KingdomQuestList();

    // Clear
    //   Records the current time, count 0.
    void Clear();

    // AddOrUpdate
    //   With 300 or more stored: 0 without searching. The entry of the same quest id gets the
    //   record's 105 bytes, 2; else appended, 1.
    int AddOrUpdate(const std::uint8_t* pucRecord);

    // AddAll
    //   AddOrUpdate for every record of the list message of uiLength bytes (their results
    //   ignored); true. A message shorter than its count and records changes nothing: false.
    bool AddAll(const void* pvMessage, std::size_t uiLength);

    // UpdateStates
    //   Writes the state and number of every record of the update message into the entry of its
    //   quest id; 1 when every id was found, else 0 (the others still applied). A message shorter
    //   than its count and records changes nothing: 0.
    int UpdateStates(const void* pvMessage, std::size_t uiLength);

    // Remove
    //   Removes the entry of that quest id, moving the later ones down; its index, or -1.
    int Remove(std::uint32_t uiQuestId);

    // GetCount / GetAt / GetTime
    //   The number of entries; the entry at an index (null outside 0..count-1); the time value
    //   recorded at construction or the last Clear.
    int GetCount() const { return m_iCount; }
    const KingdomQuestEntry* GetAt(int iIndex) const;
    std::uint32_t GetTime() const { return m_uiTime; }

private:
    // FindIndex
    //   The index of the first entry with that quest id, or -1.
    int FindIndex(std::uint32_t uiQuestId) const;

    int m_iCount;
    KingdomQuestEntry m_akEntries[kCapacity];
    std::uint32_t m_uiTime;
};
