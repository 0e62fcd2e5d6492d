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
