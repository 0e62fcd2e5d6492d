#pragma once

// A process-wide pool of small shader objects (passes, stages, state groups, state entries):
// blocks of items that double in size, and a free array of the items not in use. Items are
// never freed while the pool lives, so steady drawing allocates nothing; the pool's
// destruction frees every block, whatever is still taken.

#include <cstdint>
#include <memory>
#include <new>

template <class T>
class NiD3DPool {
public:
    // NiD3DPool
    //   An empty pool whose first block will hold uiFirstBlock items (at least 1).
    explicit NiD3DPool(std::uint32_t uiFirstBlock)
        : m_uiNextBlock(uiFirstBlock ? uiFirstBlock : 1) {}

    NiD3DPool(const NiD3DPool&) = delete;
    NiD3DPool& operator=(const NiD3DPool&) = delete;

    // ~NiD3DPool
    //   Frees every block (running the items' destructors) and the free array.
    ~NiD3DPool() {
        // Unlink the chain one block at a time so that a long chain does not recurse.
        while (m_spBlocks) {
            std::unique_ptr<Block> spNext = std::move(m_spBlocks->m_spNext);
            m_spBlocks = std::move(spNext);
        }
    }

    // Take
    //   Free item 0, the last free item moving into its place; an empty pool first allocates
    //   a block of the next block size and doubles that size. Null when memory runs out.
    T* Take() {
        if (m_uiFreeCount == 0 && !Grow()) {
            return nullptr;
        }
        T* pkItem = m_ppkFree[0];
        m_uiFreeCount--;
        m_ppkFree[0] = m_ppkFree[m_uiFreeCount];
        m_ppkFree[m_uiFreeCount] = nullptr;
        return pkItem;
    }

    // Return
    //   Appends pkItem to the free array unless it is there already; nothing for null.
    void Return(T* pkItem) {
        if (!pkItem) {
            return;
        }
        for (std::uint32_t ui = 0; ui < m_uiFreeCount; ui++) {
            if (m_ppkFree[ui] == pkItem) {
                return;
            }
        }
        AddFree(pkItem);
    }

    // GetFreeCount / GetNextBlockSize / GetBlockCount / GetItemCount
    //   The free items, the size of the next block, the blocks allocated and the items they
    //   hold together.
    std::uint32_t GetFreeCount() const { return m_uiFreeCount; }
    std::uint32_t GetNextBlockSize() const { return m_uiNextBlock; }
    std::uint32_t GetBlockCount() const {
        std::uint32_t uiCount = 0;
        for (const Block* pkBlock = m_spBlocks.get(); pkBlock; pkBlock = pkBlock->m_spNext.get()) {
            uiCount++;
        }
        return uiCount;
    }
    std::uint32_t GetItemCount() const {
        std::uint32_t uiCount = 0;
        for (const Block* pkBlock = m_spBlocks.get(); pkBlock; pkBlock = pkBlock->m_spNext.get()) {
            uiCount += pkBlock->m_uiSize;
        }
        return uiCount;
    }

private:
    struct Block {
        std::unique_ptr<T[]> m_spItems;
        std::uint32_t m_uiSize = 0;
        std::unique_ptr<Block> m_spNext;
    };

    // Reserve
    //   Room for uiCount free items, the capacity doubling (from 1) until it fits; false when
    //   memory runs out.
    bool Reserve(std::uint32_t uiCount) {
        if (uiCount <= m_uiFreeCapacity) {
            return true;
        }
        std::uint32_t uiCapacity = m_uiFreeCapacity ? m_uiFreeCapacity : 1;
        while (uiCapacity < uiCount) {
            uiCapacity *= 2;
        }
        std::unique_ptr<T*[]> ppkFree(new (std::nothrow) T*[uiCapacity]());
        if (!ppkFree) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < m_uiFreeCount; ui++) {
            ppkFree[ui] = m_ppkFree[ui];
        }
        m_ppkFree = std::move(ppkFree);
        m_uiFreeCapacity = uiCapacity;
        return true;
    }

    // AddFree
    //   Appends to the free array; nothing when it cannot grow.
    void AddFree(T* pkItem) {
        if (Reserve(m_uiFreeCount + 1)) {
            m_ppkFree[m_uiFreeCount++] = pkItem;
        }
    }

    // Grow
    //   A new block of the next block size, all its items free; false when memory runs out.
    bool Grow() {
        if (!Reserve(m_uiFreeCount + m_uiNextBlock)) {
            return false;
        }
        std::unique_ptr<Block> spBlock(new (std::nothrow) Block);
        if (!spBlock) {
            return false;
        }
        spBlock->m_spItems.reset(new (std::nothrow) T[m_uiNextBlock]);
        if (!spBlock->m_spItems) {
            return false;
        }
        spBlock->m_uiSize = m_uiNextBlock;
        for (std::uint32_t ui = 0; ui < m_uiNextBlock; ui++) {
            m_ppkFree[m_uiFreeCount++] = &spBlock->m_spItems[ui];
        }
        spBlock->m_spNext = std::move(m_spBlocks);
        m_spBlocks = std::move(spBlock);
        m_uiNextBlock *= 2;
        return true;
    }

    std::unique_ptr<T*[]> m_ppkFree;
    std::uint32_t m_uiFreeCount = 0;
    std::uint32_t m_uiFreeCapacity = 0;
    std::uint32_t m_uiNextBlock;
    std::unique_ptr<Block> m_spBlocks;
};
