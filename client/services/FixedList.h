#pragma once

// The page of charged (item-mall) items: up to 24 entries of 16 bytes in order of arrival, with
// no duplicate test. One global instance, shown by the charged-item inventory page, which fills
// its 24 slots from GetAt 0..23 and stops at the first null.

#include <cstddef>
#include <cstdint>

// One charged item, 16 bytes as the server sends it.
struct FixedListEntry {
    static constexpr std::size_t kSize = 16;

    // FixedListEntry
    //   Every field zero.
    FixedListEntry();

    // Read / Write
    //   The entry field by field from or to the kSize bytes at pucBytes, little-endian.
    void Read(const std::uint8_t* pucBytes);
    void Write(std::uint8_t* pucBytes) const;

    std::uint32_t m_uiKey;     // the key the server names when it removes the item
    std::uint32_t m_uiItemId;  // handed to the slot window for display
    std::uint8_t m_aucRest[8]; // the rest of the server's entry, stored and copied
};

class FixedList {
public:
    static constexpr int kCapacity = 24;

    // FixedList
    //   Count 0.
    FixedList();

    // ~FixedList
    //   Count 0.
    ~FixedList();

    // Clear
    //   Count 0.
    void Clear();

    // Add
    //   Appends the entry, 1; 0 when 24 or more are stored.
    int Add(const FixedListEntry& kEntry);

    // Remove
    //   Removes the first entry with that key, moving the later ones down; 1, or 0 when absent.
    int Remove(std::uint32_t uiKey);

    // Find
    //   The first entry with that key, or null.
    const FixedListEntry* Find(std::uint32_t uiKey) const;

    // GetAt
    //   The entry at an index, or null when the index is not below the count.
    const FixedListEntry* GetAt(int iIndex) const;

    // GetCount
    //   The number of entries.
    int GetCount() const { return m_iCount; }

private:
    FixedListEntry m_akEntries[kCapacity];
    int m_iCount;
};

// GetChargedItemList
//   The one charged-item list, cleared at its construction and at exit.
FixedList& GetChargedItemList();
