#pragma once

// The list of blocked chat names: up to 100 entries of 18 bytes keyed by name. The chat handler
// drops a line whose speaker is found here. Results of AddOrUpdate: 0 refused, 1 appended,
// 2 overwritten.

#include <cstddef>
#include <cstdint>

#include "client/services/Name16.h"

// One blocked name, 18 bytes, laid out alike in the block-list messages and here.
struct NameList18Entry {
    static constexpr std::size_t kSize = 18;

    // NameList18Entry
    //   No name, the two extra bytes zero.
    NameList18Entry();

    // Read / Write
    //   The entry from or to the kSize bytes at pucBytes.
    void Read(const std::uint8_t* pucBytes);
    void Write(std::uint8_t* pucBytes) const;

    Name16 m_kName;             // the key
    std::uint8_t m_aucExtra[2]; // sent with the name, stored and copied, not read here
};

class NameList18 {
public:
    static constexpr int kCapacity = 100;

    // NameList18
    //   The 100 entries with zero names, count 0.
    NameList18();

    // ~NameList18
    //   Count 0.
    ~NameList18();

    // Find
    //   The first entry of that name, or null. Renaming overwrites the name of the entry found.
    NameList18Entry* Find(const Name16& kName);
    const NameList18Entry* Find(const Name16& kName) const;

    // AddOrUpdate
    //   Overwrites all 18 bytes of the entry of the same name (2), or appends (1); 0 when 100
    //   or more are stored and none has that name.
    int AddOrUpdate(const NameList18Entry& kEntry);

    // Remove
    //   Removes the first entry of that name, moving the later ones down; 1, or 0 when the list
    //   is empty or none has it.
    int Remove(const Name16& kName);

    // Clear
    //   Count 0 (the block-list message replaces the whole list).
    void Clear() { m_iCount = 0; }

    // GetCount / GetAt
    //   The number of entries; the entry at an index, null outside 0..count-1.
    int GetCount() const { return m_iCount; }
    const NameList18Entry* GetAt(int iIndex) const;

private:
    // FindIndex
    //   The index of the first entry of that name, or -1.
    int FindIndex(const Name16& kName) const;

    int m_iCount;
    NameList18Entry m_akEntries[kCapacity];
};
