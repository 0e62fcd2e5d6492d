#include "client/services/RowNameIndex.h"

#include <functional>
#include <utility>

void RowNameIndex::Reset(std::size_t uiNames) {
    for (Slot& kSlot : m_kSlots) {
        kSlot = Slot{};
    }
    m_uiSize = 0;
    if (uiNames * 2 > m_kSlots.size()) {
        Grow(uiNames);
    }
}

bool RowNameIndex::Insert(std::string_view kName, const std::uint8_t* pucRow) {
    if (kName.empty()) {
        return false;
    }
    // Kept at most half full, so that a probe ends soon at a free slot.
    if ((m_uiSize + 1) * 2 > m_kSlots.size()) {
        Grow(m_uiSize + 1);
    }
    Slot& kSlot = m_kSlots[SlotOf(kName)];
    if (!kSlot.kName.empty()) {
        return false;
    }
    kSlot.kName = kName;
    kSlot.pucRow = pucRow;
    m_uiSize++;
    return true;
}

const std::uint8_t* RowNameIndex::Find(std::string_view kName) const {
    if (kName.empty() || m_kSlots.empty()) {
        return nullptr;
    }
    const Slot& kSlot = m_kSlots[SlotOf(kName)];
    return kSlot.kName.empty() ? nullptr : kSlot.pucRow;
}

void RowNameIndex::Grow(std::size_t uiNames) {
    std::size_t uiSlots = 16;
    while (uiSlots < uiNames * 2) {
        uiSlots *= 2;
    }
    std::vector<Slot> kOld = std::move(m_kSlots);
    m_kSlots.assign(uiSlots, Slot{});
    for (const Slot& kSlot : kOld) {
        if (!kSlot.kName.empty()) {
            m_kSlots[SlotOf(kSlot.kName)] = kSlot;
        }
    }
}

std::size_t RowNameIndex::Hash(std::string_view kName) {
    return std::hash<std::string_view>{}(kName);
}

// SlotOf
//   The slot holding the name, or the free slot where it would go (linear probing; there is
//   always a free slot).
std::size_t RowNameIndex::SlotOf(std::string_view kName) const {
    const std::size_t uiMask = m_kSlots.size() - 1;
    std::size_t i = Hash(kName) & uiMask;
    while (!m_kSlots[i].kName.empty() && m_kSlots[i].kName != kName) {
        i = (i + 1) & uiMask;
    }
    return i;
}
