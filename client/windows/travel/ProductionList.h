#pragma once

// The player's production list: the produce entries the player has worked on and the points
// earned with each. The item tooltip sums the points of one production kind into the player's
// mastery. The list is empty until something gives it entries. One list for the program.

#include <cstdint>
#include <vector>

// One entry: the "Produce.brn" id and the points earned with it.
struct ProductionEntry {
    std::uint16_t m_usProduceId;
    std::uint32_t m_uiPoints;
};

class ProductionList {
public:
    // GetInstance
    //   The program's production list.
    static ProductionList& GetInstance();

    // GetCount
    //   The number of entries.
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }

    // GetEntry
    //   Entry uiIndex (from 0); null past the end.
    const ProductionEntry* GetEntry(std::uint32_t uiIndex) const;

    // SetEntries
    //   Replaces the entries.
    void SetEntries(const std::vector<ProductionEntry>& kEntries) { m_kEntries = kEntries; }

private:
    ProductionList() = default;

    std::vector<ProductionEntry> m_kEntries;
};
