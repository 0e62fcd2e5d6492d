#pragma once

// The fixed-function programs made so far, by state key. A draw builds its key and looks it
// up; only a key never seen before generates GLSL. Once every key of a scene has been seen,
// looking up allocates nothing.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/d3d9/detail/FixedFunctionGenerator.h"

namespace d3d9 {

struct FixedFunctionCacheEntry {
    FixedFunctionKey Key;
    FixedFunctionProgram Program;
    std::uint32_t LinkedProgram = 0; // the drawing side's program object, 0 until it links one
};

class FixedFunctionCache {
public:
    FixedFunctionCache() = default;
    FixedFunctionCache(const FixedFunctionCache&) = delete;
    FixedFunctionCache& operator=(const FixedFunctionCache&) = delete;

    // Find
    //   The entry of the key, generated on first sight. The entry stays where it is until
    //   Clear.
    FixedFunctionCacheEntry& Find(const FixedFunctionKey& key);

    // Clear
    //   Forgets every entry (the drawing side deletes its program objects first).
    void Clear();

    // Size, Lookups, Generations
    //   The entries held; the look-ups and the programs generated since construction or Clear.
    std::size_t Size() const { return m_entries.size(); }
    std::uint64_t Lookups() const { return m_lookups; }
    std::uint64_t Generations() const { return m_generations; }

private:
    std::unordered_map<FixedFunctionKey, std::unique_ptr<FixedFunctionCacheEntry>,
                       FixedFunctionKeyHash>
        m_entries;
    FixedFunctionCacheEntry* m_last = nullptr; // the entry of the previous look-up
    std::uint64_t m_lookups = 0;
    std::uint64_t m_generations = 0;
};

} // namespace d3d9
