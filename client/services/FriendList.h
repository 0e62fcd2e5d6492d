#pragma once

// The friend list that the friend windows show: up to 100 friend records in order of arrival,
// keyed by name. The network handlers call the operations and then let the windows rebuild
// their rows; each window owns its own list.
//
// Results of AddOrUpdate: 0 refused (full), 1 appended, 2 an entry of that name overwritten.
// The other operations that name an entry answer 1 when it was found and changed, else 0.

#include <cstddef>
#include <cstdint>

#include "client/services/Name16.h"

// One friend, 68 bytes, laid out alike in the friend-list message and here.
struct FriendRecord {
    static constexpr std::size_t kSize = 68;
    static constexpr std::size_t kMapSize = 12;
    static constexpr std::size_t kTextSize = 32;

    // FriendRecord
    //   Every field zero: no name, no map, never seen.
    FriendRecord();

    // Read / Write
    //   The record field by field from or to the kSize bytes at pucBytes, little-endian.
    void Read(const std::uint8_t* pucBytes);
    void Write(std::uint8_t* pucBytes) const;

    std::uint32_t m_uiDateTime; // PackedDateTime: online flag and last-seen date
    Name16 m_kName;             // the key
    std::uint8_t m_ucClassId;   // looked up in the class-name table
    std::uint8_t m_ucLevel;
    std::uint8_t m_ucFlag; // a yes/no flag with a text for each
    std::uint8_t m_ucUnused;
    char m_acMapName[kMapSize]; // zero padded, looked up in the map table
    char m_acText[kTextSize];   // free text, shown as it stands
};

class FriendList {
public:
    static constexpr int kCapacity = 100;

    // FriendList
    //   The 100 records zeroed, count 0.
    FriendList();

    // ~FriendList
    //   Count 0.
    ~FriendList();

    // AddOrUpdate
    //   Overwrites the whole record of the entry with the same name (2), or appends it (1);
    //   0 when the count is 100 or above and no entry has that name.
    int AddOrUpdate(const FriendRecord& kRecord);

    // Remove
    //   Removes the first entry of that name, moving the later ones down in order; 1, or 0 when
    //   no entry has it.
    int Remove(const Name16& kName);

    // Find
    //   The first entry of that name, or null.
    FriendRecord* Find(const Name16& kName);
    const FriendRecord* Find(const Name16& kName) const;

    // SetOnline
    //   Sets the online bit of the named entry; 1, or 0 when absent.
    int SetOnline(const Name16& kName);

    // Stamp
    //   StampAt the named entry's index; 0 when absent.
    int Stamp(const Name16& kName);

    // StampAt
    //   Writes the local date and hour into the entry's word (online bit cleared, bits 26-31
    //   kept); 1, or 0 for an index outside 0..count-1.
    int StampAt(int iIndex);

    // SetMap
    //   Copies the 12 bytes of the map name into the named entry; 1, or 0 when absent.
    int SetMap(const Name16& kName, const char (&acMapName)[FriendRecord::kMapSize]);

    // SetFlag / SetLevel
    //   Writes the yes/no flag or the level of the named entry; 1, or 0 when absent.
    int SetFlag(const Name16& kName, std::uint8_t ucFlag);
    int SetLevel(const Name16& kName, std::uint8_t ucLevel);

    // GetCount
    //   The number of valid entries.
    int GetCount() const { return m_iCount; }

    // GetAt
    //   The entry at an index, or null outside 0..count-1.
    const FriendRecord* GetAt(int iIndex) const;

private:
    // FindIndex
    //   The index of the first entry of that name, or -1.
    int FindIndex(const Name16& kName) const;

    int m_iCount;
    FriendRecord m_akRecords[kCapacity];
};
