#pragma once

// An index of table rows by name: open addressing over one array of slots, the names being
// views into the loaded table (which outlives every lookup). Rebuilding it for a table of the
// same size or smaller reuses its slots, so that loading the tables again at a restart takes
// nothing from the heap for it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class RowNameIndex {
public:
    // Reset
    //   Empties the index and makes room for uiNames names without growing.
    void Reset(std::size_t uiNames);

    // Insert
    //   Indexes the row under the name; an empty name or a name already indexed changes
    //   nothing (the first row of a name stays). False when nothing was added.
    bool Insert(std::string_view kName, const std::uint8_t* pucRow);

    // Find
    //   The row indexed under the name, compared exactly; null when there is none.
    const std::uint8_t* Find(std::string_view kName) const;

    // Size
    //   The names indexed.
    std::size_t Size() const { return m_uiSize; }

private:
    struct Slot {
        std::string_view kName; // empty: a free slot
        const std::uint8_t* pucRow = nullptr;
    };

    // Grow
    //   At least twice uiNames slots (a power of two), the names indexed so far kept.
    void Grow(std::size_t uiNames);
    static std::size_t Hash(std::string_view kName);
    std::size_t SlotOf(std::string_view kName) const;

    std::vector<Slot> m_kSlots;
    std::size_t m_uiSize = 0;
};
