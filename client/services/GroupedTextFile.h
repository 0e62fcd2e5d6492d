#pragma once

// A small file of text records found by (group, index), stored lightly scrambled with the key
// table of GroupedTextKey.h: the client settings file "Zorvik.ini" (group 0: channel names) and
// "Quillnest.hb" (group 1: the sign-up texts). The file holds a u32 record count XORed with the
// key's first four bytes read as a little-endian u32, then that many records of 136 bytes:
// u32 group XOR key byte 1, u32 index XOR key byte 2, and 128 text bytes, byte i XOR key byte
// (i mod 32). Records are sorted by group, then by index, and the lookups rely on that order.
// The client only reads these files.

#include <cstdint>

// One record as read: group, index and a zero-terminated text.
struct GroupedTextRecord {
    std::uint32_t group;
    std::uint32_t index;
    char text[128];
};

class GroupedTextFile {
public:
    // The most records a file may hold.
    static constexpr std::int32_t kMaxRecords = 64;
    // The size of one record in the file.
    static constexpr std::uint32_t kRecordSize = 136;
    // The size of a record's text, terminator included.
    static constexpr std::uint32_t kTextSize = 128;
    // The group word of an empty record slot.
    static constexpr std::uint32_t kEmptyGroup = 0xFFFFFFFF;
    // GetLastIndex accepts groups below this.
    static constexpr std::int32_t kGroupLimit = 64;

    // GroupedTextFile
    //   No records: count 0, every slot empty (all 0xFF), the key table set.
    GroupedTextFile();

    // Load
    //   Reads the file at path (through the client path mapping) and returns true; false, with
    //   no records, when it does not open, its count is above 64 or it is shorter than its
    //   records. A record text without a terminator ends at 127 characters.
    bool Load(const char* path);

    // Find
    //   The record (group, index), or null: the scan stops at an empty slot or at the first
    //   record of a greater group.
    const GroupedTextRecord* Find(std::uint32_t group, std::uint32_t index) const;

    // GetLastIndex
    //   The index of the last record of group, or -1 when it has none or group is outside
    //   0 to 63 (then nothing is searched).
    std::int32_t GetLastIndex(std::int32_t group) const;

    // GetCount
    //   The number of records loaded.
    std::int32_t GetCount() const { return m_count; }

private:
    // Clear
    //   Count 0 and every slot empty.
    void Clear();

    // Unscramble
    //   Turns one record as stored into its plain form.
    void Unscramble(GroupedTextRecord& record) const;

    std::int32_t m_count;
    GroupedTextRecord m_records[kMaxRecords];
    std::uint8_t m_key[32];
};
