#pragma once

#include <cstdint>
#include <memory>

class NiGeometry;

// The array into which culling collects the geometry to draw: pointers (no references) in the
// order they were appended. Its storage stays when it is emptied, so a frame's culling reuses
// the last frame's room.
class NiVisibleArray {
public:
    // NiVisibleArray
    //   An empty array with room for uiMaxSize entries that grows by uiGrowBy (0 taken as 1).
    explicit NiVisibleArray(std::uint32_t uiMaxSize = 1024, std::uint32_t uiGrowBy = 1024);
    ~NiVisibleArray();

    NiVisibleArray(const NiVisibleArray&) = delete;
    NiVisibleArray& operator=(const NiVisibleArray&) = delete;

    // Add
    //   Appends kGeometry at index count, first growing the room by grow-by when it is full.
    //   Inline: culling appends every visible geometry.
    void Add(NiGeometry& kGeometry) {
        if (m_uiCount >= m_uiAllocatedSize) {
            SetAllocatedSize(m_uiAllocatedSize + m_uiGrowBy);
        }
        m_ppkItems[m_uiCount++] = &kGeometry;
    }

    // GetAt
    //   The geometry at uiIndex, or null past the count.
    NiGeometry* GetAt(std::uint32_t uiIndex) const {
        return uiIndex < m_uiCount ? m_ppkItems[uiIndex] : nullptr;
    }

    // GetCount
    //   The number of entries.
    std::uint32_t GetCount() const { return m_uiCount; }

    // RemoveAll
    //   Empties the array; its room stays.
    void RemoveAll() { m_uiCount = 0; }

    // GetAllocatedSize
    //   The room, in entries.
    std::uint32_t GetAllocatedSize() const { return m_uiAllocatedSize; }

    // SetAllocatedSize
    //   Gives the array room for exactly uiMaxSize entries, cutting the count to it; nothing
    //   when the room is already that. 0 leaves no storage.
    void SetAllocatedSize(std::uint32_t uiMaxSize);

    // GetGrowBy / SetGrowBy
    //   How many entries a full array grows by; 0 is taken as 1.
    std::uint32_t GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(std::uint32_t uiGrowBy) { m_uiGrowBy = uiGrowBy ? uiGrowBy : 1; }

private:
    std::unique_ptr<NiGeometry*[]> m_ppkItems;
    std::uint32_t m_uiCount;
    std::uint32_t m_uiAllocatedSize;
    std::uint32_t m_uiGrowBy;
};
