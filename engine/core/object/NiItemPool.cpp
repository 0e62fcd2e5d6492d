#include "engine/core/object/NiItemPool.h"

#include <cstring>
#include <new>

#include "engine/core/object/NiCriticalSection.h"

namespace {

struct PoolRecord {
    PoolRecord* m_pkNext; // the free list, or in record 0 of a block the block chain
    void* m_apvWords[2];
};
static_assert(sizeof(PoolRecord) == NiItemPool::RECORD_SIZE);
static_assert(alignof(PoolRecord) == NiItemPool::RECORD_ALIGN);

struct PoolState {
    NiCriticalSection m_kLock;
    PoolRecord* m_pkFreeList = nullptr;
    PoolRecord* m_pkBlocks = nullptr;
    std::uint32_t m_uiBlockCount = 0;
    std::uint32_t m_uiFreeCount = 0;
};

// Built on first use in static storage and never destroyed: lists and maps in other static
// objects may return records during static destruction, and the blocks stay reachable.
PoolState& GetPool() {
    alignas(PoolState) static unsigned char s_aucStorage[sizeof(PoolState)];
    static PoolState* const s_pkPool = ::new (s_aucStorage) PoolState();
    return *s_pkPool;
}

// Called with the lock held and the free list empty.
void AddBlock(PoolState& kPool) {
    // The block chain owns the block; FreeAllBlocks deletes it.
    PoolRecord* pkBlock = new PoolRecord[NiItemPool::RECORDS_PER_BLOCK]();
    for (std::uint32_t ui = 1; ui + 1 < NiItemPool::RECORDS_PER_BLOCK; ui++) {
        pkBlock[ui].m_pkNext = &pkBlock[ui + 1];
    }
    pkBlock[NiItemPool::RECORDS_PER_BLOCK - 1].m_pkNext = kPool.m_pkFreeList;
    kPool.m_pkFreeList = &pkBlock[1];
    pkBlock[0].m_pkNext = kPool.m_pkBlocks;
    kPool.m_pkBlocks = pkBlock;
    kPool.m_uiBlockCount++;
    kPool.m_uiFreeCount += NiItemPool::RECORDS_PER_BLOCK - 1;
}

// Called with the lock held: the record held a node or item until now; it becomes a pool
// record again, at the head of the free list.
void PutBack(PoolState& kPool, void* pvRecord) {
    PoolRecord* pkRecord = ::new (pvRecord) PoolRecord;
    pkRecord->m_apvWords[0] = nullptr;
    pkRecord->m_pkNext = kPool.m_pkFreeList;
    kPool.m_pkFreeList = pkRecord;
    kPool.m_uiFreeCount++;
}

} // namespace

void* NiItemPool::TakeRecord() {
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    if (!kPool.m_pkFreeList) {
        AddBlock(kPool);
    }
    PoolRecord* pkRecord = kPool.m_pkFreeList;
    kPool.m_pkFreeList = pkRecord->m_pkNext;
    kPool.m_uiFreeCount--;
    std::memset(static_cast<void*>(pkRecord), 0, sizeof(PoolRecord));
    kPool.m_kLock.Unlock();
    return pkRecord;
}

std::uint32_t NiItemPool::TakeRecords(void** ppvRecords, std::uint32_t uiCount) {
    if (uiCount == 0) {
        return 0;
    }
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    if (!kPool.m_pkFreeList) {
        AddBlock(kPool);
    }
    std::uint32_t uiTaken = 0;
    while (uiTaken < uiCount && kPool.m_pkFreeList) {
        PoolRecord* pkRecord = kPool.m_pkFreeList;
        kPool.m_pkFreeList = pkRecord->m_pkNext;
        std::memset(static_cast<void*>(pkRecord), 0, sizeof(PoolRecord));
        ppvRecords[uiTaken++] = pkRecord;
    }
    kPool.m_uiFreeCount -= uiTaken;
    kPool.m_kLock.Unlock();
    return uiTaken;
}

void NiItemPool::GiveBackUntaken(void* const* ppvRecords, std::uint32_t uiCount) {
    if (uiCount == 0) {
        return;
    }
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    // The last taken goes back first, so the first taken heads the free list again.
    for (std::uint32_t ui = uiCount; ui > 0; ui--) {
        PutBack(kPool, ppvRecords[ui - 1]);
    }
    kPool.m_kLock.Unlock();
}

void NiItemPool::ReturnRecord(void* pvRecord) {
    if (!pvRecord) {
        return;
    }
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    PutBack(kPool, pvRecord);
    kPool.m_kLock.Unlock();
}

void NiItemPool::ReturnRecords(void* pvFirst) {
    if (!pvFirst) {
        return;
    }
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    for (void* pvRecord = pvFirst; pvRecord;) {
        void* pvNext;
        std::memcpy(&pvNext, pvRecord, sizeof(pvNext));
        PutBack(kPool, pvRecord);
        pvRecord = pvNext;
    }
    kPool.m_kLock.Unlock();
}

bool NiItemPool::FreeAllBlocks() {
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    // A list or map that outlives the engine still holds records; freeing their blocks under
    // them would leave it pointing into freed memory, so the blocks stay until all are back.
    if (kPool.m_uiFreeCount != kPool.m_uiBlockCount * (NiItemPool::RECORDS_PER_BLOCK - 1)) {
        kPool.m_kLock.Unlock();
        return false;
    }
    while (kPool.m_pkBlocks) {
        PoolRecord* pkBlock = kPool.m_pkBlocks;
        kPool.m_pkBlocks = pkBlock->m_pkNext;
        delete[] pkBlock;
    }
    kPool.m_pkFreeList = nullptr;
    kPool.m_uiBlockCount = 0;
    kPool.m_uiFreeCount = 0;
    kPool.m_kLock.Unlock();
    return true;
}

std::uint32_t NiItemPool::GetBlockCount() {
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    const std::uint32_t uiCount = kPool.m_uiBlockCount;
    kPool.m_kLock.Unlock();
    return uiCount;
}

std::uint32_t NiItemPool::GetFreeCount() {
    PoolState& kPool = GetPool();
    kPool.m_kLock.Lock();
    const std::uint32_t uiCount = kPool.m_uiFreeCount;
    kPool.m_kLock.Unlock();
    return uiCount;
}
