#pragma once

#include <cstdint>
#include <memory>

// One block of memory from which the objects that a scene file places in the same group carve
// their arrays, so that a whole group costs one allocation. The stream that reads the group
// table makes the groups and holds a use of each while it loads; every carved array holds one
// more. The group deletes itself when its last use is released.
class NiBlockGroup {
public:
    // Create
    //   Makes a group of uiSize bytes (no block for 0) that the caller holds one use of.
    static NiBlockGroup* Create(std::uint32_t uiSize);

    // Carve
    //   Hands out the next uiBytes of the block (not cleared: the caller constructs what it
    //   places there) and adds a use; null (no use added) when the block has fewer bytes left.
    void* Carve(std::uint32_t uiBytes);

    // AddUse
    //   Adds one use of the group.
    void AddUse() { m_uiUseCount++; }

    // ReleaseUse
    //   Drops one use; the group is deleted with its block when none is left.
    static void ReleaseUse(NiBlockGroup* pkGroup);

    // GetSize / GetUseCount / GetRemaining
    //   The block's size in bytes, the number of uses, and the bytes not yet carved.
    std::uint32_t GetSize() const { return m_uiSize; }
    std::uint32_t GetUseCount() const { return m_uiUseCount; }
    std::uint32_t GetRemaining() const { return m_uiSize - m_uiUsed; }

    // SetSize
    //   While saving: the size that the writer records for the group (no block is made).
    void SetSize(std::uint32_t uiSize) { m_uiSaveSize = uiSize; }
    std::uint32_t GetSaveSize() const { return m_uiSaveSize; }

private:
    explicit NiBlockGroup(std::uint32_t uiSize);

    std::uint32_t m_uiSize;
    std::unique_ptr<std::uint8_t[]> m_pucBase;
    std::uint32_t m_uiUsed;
    std::uint32_t m_uiUseCount;
    std::uint32_t m_uiSaveSize;
};
