/*
 * Finds or generates the program of a state key, trying the previous entry first, then the map,
 * then the generator.
 */
#include "platform/d3d9/detail/FixedFunctionCache.h"

namespace d3d9 {

FixedFunctionCacheEntry& FixedFunctionCache::Find(const FixedFunctionKey& key) {
    ++m_lookups;
    // Consecutive draws mostly share their state; that needs no hashing.
    if (m_last != nullptr && m_last->Key == key) {
        return *m_last;
    }
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        m_last = found->second.get();
        return *m_last;
    }
    auto entry = std::make_unique<FixedFunctionCacheEntry>();
    entry->Key = key;
    GenerateFixedFunctionProgram(key, entry->Program);
    ++m_generations;
    // The entry lives on the heap, so this pointer survives both the move into the map and later
    // rehashing.
    m_last = entry.get();
    m_entries.emplace(key, std::move(entry));
    return *m_last;
}

void FixedFunctionCache::Clear() {
    m_entries.clear();
    m_last = nullptr;
    m_lookups = 0;
    m_generations = 0;
}

} // namespace d3d9
