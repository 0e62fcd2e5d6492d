#pragma once

// The player's loot filter: the item classes that the automatic loot leaves on the ground. A
// new filter takes every class.

#include <algorithm>
#include <cstdint>
#include <vector>

class LootFilter {
public:
    // Accepts
    //   Whether the automatic loot picks up an item of this class.
    bool Accepts(std::uint32_t uiItemClass) const {
        return !std::binary_search(m_kRefused.begin(), m_kRefused.end(), uiItemClass);
    }

    // SetAccepted
    //   Takes (true) or leaves (false) the items of one class.
    void SetAccepted(std::uint32_t uiItemClass, bool bAccepted) {
        auto it = std::lower_bound(m_kRefused.begin(), m_kRefused.end(), uiItemClass);
        const bool bRefused = it != m_kRefused.end() && *it == uiItemClass;
        if (bAccepted && bRefused) {
            m_kRefused.erase(it);
        } else if (!bAccepted && !bRefused) {
            m_kRefused.insert(it, uiItemClass);
        }
    }

    // Clear
    //   Every class is taken again.
    void Clear() { m_kRefused.clear(); }

private:
    // The refused classes, sorted.
    std::vector<std::uint32_t> m_kRefused;
};
