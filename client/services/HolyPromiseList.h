#pragma once

// The holy-promise (mentor and pupil) list: one upper entry, which the window shows in a list
// of its own (an empty name: none), and up to 20 lower entries in order of arrival, keyed by
// name. The server sends it as one message:
//   bytes 0-21 the upper entry, byte 22 flags (bit 0: empty the lower list first),
//   bytes 23-24 u16 count, from byte 25 count lower entries of 22 bytes, packed.

#include <cstddef>
#include <cstdint>

#include "client/services/Name16.h"

// One entry, 22 bytes, laid out alike on the wire and here.
struct HolyPromiseEntry {
    static constexpr std::size_t kSize = 22;

    // HolyPromiseEntry
    //   Every field zero: no name, never seen.
    HolyPromiseEntry();

    // Read / Write
    //   The entry field by field from or to the kSize bytes at pucBytes, little-endian.
    void Read(const std::uint8_t* pucBytes);
    void Write(std::uint8_t* pucBytes) const;

    Name16 m_kName;             // the key
    std::uint32_t m_uiDateTime; // PackedDateTime
    std::uint8_t m_ucLevel;
    std::uint8_t m_ucSecond; // stored and copied, not read here
};

class HolyPromiseList {
public:
    static constexpr int kLowerCapacity = 20;
    static constexpr std::size_t kMessageHeaderSize = 25;
    static constexpr std::uint8_t kFlagEmptyLower = 0x1;

    // HolyPromiseList
    //   The lower entries zeroed, the upper entry reset, count 0.
    HolyPromiseList();

    // Clear
    //   ResetUpper, count 0.
    void Clear();

    // ResetUpper
    //   Zeroes the upper entry's name and stamps its word with the local date and hour.
    void ResetUpper();

    // Load
    //   Reads the list message of uiLength bytes: the upper entry whole; count 0 when flag bit 0
    //   is set; then AddOrUpdateLower for each lower entry, stopping at the first refusal; 1.
    //   A message shorter than its header and count entries changes nothing and answers 0.
    int Load(const void* pvMessage, std::size_t uiLength);

    // AddOrUpdateLower
    //   Overwrites the lower entry of the same name (2) or appends (1); 0 when 20 or more are
    //   stored and none has that name. The upper entry is not searched.
    int AddOrUpdateLower(const HolyPromiseEntry& kEntry);

    // RemoveLower
    //   Removes the first lower entry of that name, keeping the order of the rest; 1, or 0 when
    //   none has it.
    int RemoveLower(const Name16& kName);

    // Find
    //   The upper entry (index -1) when its name matches, else the first lower entry of that
    //   name and its index; null (index untouched) when none matches. piIndex may be null.
    HolyPromiseEntry* Find(const Name16& kName, int* piIndex);

    // Remove
    //   The upper entry named: ResetUpper, 1; else RemoveLower.
    int Remove(const Name16& kName);

    // Set
    //   The upper entry named: overwritten, 1; else 1 when AddOrUpdateLower appended or
    //   overwrote, 0 when it refused.
    int Set(const HolyPromiseEntry& kEntry);

    // SetOnline / Stamp / SetLevel
    //   Set the online bit, stamp the word, or write the level of the named entry (upper or
    //   lower); 1, or 0 when none has that name.
    int SetOnline(const Name16& kName);
    int Stamp(const Name16& kName);
    int SetLevel(const Name16& kName, std::uint8_t ucLevel);

    // GetUpper
    //   The upper entry.
    const HolyPromiseEntry& GetUpper() const { return m_kUpper; }

    // GetCount / GetLowerAt
    //   The number of lower entries; the lower entry at an index, null outside 0..count-1.
    int GetCount() const { return m_iCount; }
    const HolyPromiseEntry* GetLowerAt(int iIndex) const;

private:
    // FindLowerIndex
    //   The index of the first lower entry of that name, or -1.
    int FindLowerIndex(const Name16& kName) const;

    HolyPromiseEntry m_kUpper;
    int m_iCount;
    HolyPromiseEntry m_akLower[kLowerCapacity];
};
