/*
 * Builds the program's production list on first use and bounds-checks entry lookups.
 */
#include "client/windows/travel/ProductionList.h"

ProductionList& ProductionList::GetInstance() {
    static ProductionList s_kList;
    return s_kList;
}

const ProductionEntry* ProductionList::GetEntry(std::uint32_t uiIndex) const {
    // The pointer holds only until SetEntries replaces the entries.
    return uiIndex < m_kEntries.size() ? &m_kEntries[uiIndex] : nullptr;
}
