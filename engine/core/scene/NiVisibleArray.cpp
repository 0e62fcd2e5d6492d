/*
 * Manages the storage behind the visible array: a resize moves the kept pointers into a new block
 * of exactly the asked size.
 */
#include "engine/core/scene/NiVisibleArray.h"

#include <utility>

NiVisibleArray::NiVisibleArray(std::uint32_t uiMaxSize, std::uint32_t uiGrowBy)
    : m_ppkItems(uiMaxSize ? std::make_unique<NiGeometry*[]>(uiMaxSize) : nullptr), m_uiCount(0),
      m_uiAllocatedSize(uiMaxSize), m_uiGrowBy(uiGrowBy ? uiGrowBy : 1) {}

NiVisibleArray::~NiVisibleArray() = default;

void NiVisibleArray::SetAllocatedSize(std::uint32_t uiMaxSize) {
    if (uiMaxSize == m_uiAllocatedSize) {
        return;
    }
    // Cut before the copy so the loop stays inside both blocks: 5 entries resized to 3 copy
    // indices 0 to 2.
    if (m_uiCount > uiMaxSize) {
        m_uiCount = uiMaxSize;
    }
    std::unique_ptr<NiGeometry*[]> ppkItems =
        uiMaxSize ? std::make_unique<NiGeometry*[]>(uiMaxSize) : nullptr;
    for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
        ppkItems[ui] = m_ppkItems[ui];
    }
    m_ppkItems = std::move(ppkItems);
    m_uiAllocatedSize = uiMaxSize;
}
