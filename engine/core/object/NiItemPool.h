#pragma once

#include <cstddef>
#include <cstdint>

// The process-wide pool of three-word records from which every list node and hash-map item is
// made. Records come in blocks of 2048; the first record of each block links the block chain,
// so a block adds 2047 records to the free list. The pool only grows while the engine runs and
// all of it is guarded by one recursive lock. Its state is never destroyed, so lists and maps
// in static storage can still return their records while the program exits.
class NiItemPool {
public:
    // TakeRecord
    //   Returns a record of RECORD_SIZE zeroed bytes, allocating a new block when the free list
    //   is empty; never null.
    static void* TakeRecord();

    // ReturnRecord
    //   Puts a record taken from this pool back on the free list; null is ignored.
    static void ReturnRecord(void* pvRecord);

    // ReturnRecords
    //   Puts a chain of records taken from this pool back, each record's first word naming the
    //   next (null ending the chain), under one lock; the free list ends as ReturnRecord on each
    //   in chain order would leave it. Null is ignored.
    static void ReturnRecords(void* pvFirst);

    // TakeRecords
    //   Takes up to uiCount zeroed records under one lock into ppvRecords, in the order
    //   TakeRecord would return them, and returns how many: all asked for while the free list
    //   holds them, else what it holds, or after adding a block when it is empty (so a block is
    //   added only when TakeRecord would add one). 0 only for a uiCount of 0.
    static std::uint32_t TakeRecords(void** ppvRecords, std::uint32_t uiCount);

    // GiveBackUntaken
    //   Puts back the last uiCount records of a TakeRecords array (ppvRecords[0] the first of
    //   them) unused, under one lock, leaving the free list as it was before they were taken.
    static void GiveBackUntaken(void* const* ppvRecords, std::uint32_t uiCount);

    // FreeAllBlocks
    //   Frees every block, for the core library's shutdown, and returns true; while any list or
    //   map still holds a record nothing is freed and the result is false.
    static bool FreeAllBlocks();

    // GetBlockCount
    //   Returns the number of blocks allocated, 0 before the first take.
    static std::uint32_t GetBlockCount();

    // GetFreeCount
    //   Returns the number of records on the free list.
    static std::uint32_t GetFreeCount();

    // A record is three words: a node's next, previous and element, an item's next, key and
    // value. Nodes and items are checked against these sizes where they are declared.
    static constexpr std::uint32_t RECORDS_PER_BLOCK = 2048;
    static constexpr std::size_t RECORD_SIZE = 3 * sizeof(void*);
    static constexpr std::size_t RECORD_ALIGN = alignof(void*);
};

// Records taken from the item pool ahead, a batch under one lock, for code that takes many in
// a row (a list filled every frame). Take hands them out in the pool's order; the records not
// handed out go back on destruction; when nothing else took records meanwhile, the free list is
// left as taking only the used ones one by one would leave it.
class NiItemReserve {
public:
    // NiItemReserve
    //   Holds no record yet.
    NiItemReserve() = default;

    // ~NiItemReserve
    //   Gives back the records not handed out.
    ~NiItemReserve() { NiItemPool::GiveBackUntaken(m_apvRecords + m_uiNext, m_uiCount - m_uiNext); }

    NiItemReserve(const NiItemReserve&) = delete;
    NiItemReserve& operator=(const NiItemReserve&) = delete;

    // Take
    //   Returns a zeroed record, as NiItemPool::TakeRecord; never null.
    void* Take() {
        if (m_uiNext == m_uiCount) {
            m_uiCount = NiItemPool::TakeRecords(m_apvRecords, BATCH);
            m_uiNext = 0;
        }
        return m_apvRecords[m_uiNext++];
    }

private:
    static constexpr std::uint32_t BATCH = 128;
    void* m_apvRecords[BATCH];
    std::uint32_t m_uiNext = 0;
    std::uint32_t m_uiCount = 0;
};
