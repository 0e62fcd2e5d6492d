#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/object/NiItemPool.h"

namespace {

// Other tests may have left records on the free list; drain it to know where the pool stands.
std::vector<void*> DrainFreeList() {
    std::vector<void*> kHeld;
    while (NiItemPool::GetFreeCount() > 0) {
        kHeld.push_back(NiItemPool::TakeRecord());
    }
    return kHeld;
}

void ReturnAll(const std::vector<void*>& kRecords) {
    for (void* pvRecord : kRecords) {
        NiItemPool::ReturnRecord(pvRecord);
    }
}

TEST(NiItemPool, RecordsAreThreeWordsZeroedOnTake) {
    void* pvRecord = NiItemPool::TakeRecord();
    ASSERT_NE(pvRecord, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pvRecord) % NiItemPool::RECORD_ALIGN, 0u);
    std::memset(pvRecord, 0xAB, NiItemPool::RECORD_SIZE);
    NiItemPool::ReturnRecord(pvRecord);

    // The free list is last in, first out: the same record comes back, zeroed.
    void* pvAgain = NiItemPool::TakeRecord();
    ASSERT_EQ(pvAgain, pvRecord);
    const unsigned char* pucBytes = static_cast<const unsigned char*>(pvAgain);
    for (std::size_t ui = 0; ui < NiItemPool::RECORD_SIZE; ui++) {
        EXPECT_EQ(pucBytes[ui], 0u) << "byte " << ui;
    }
    NiItemPool::ReturnRecord(pvAgain);
}

TEST(NiItemPool, ReturningClearsTheSecondWord) {
    void* pvRecord = NiItemPool::TakeRecord();
    std::memset(pvRecord, 0xAB, NiItemPool::RECORD_SIZE);
    NiItemPool::ReturnRecord(pvRecord);
    void* apvWords[3];
    std::memcpy(apvWords, pvRecord, sizeof(apvWords));
    EXPECT_EQ(apvWords[1], nullptr);
}

// A chain returned at once leaves the free list as returning each record in chain order
// would: the last of the chain is taken first.
TEST(NiItemPool, ReturningAChainIsReturningEachInOrder) {
    std::vector<void*> kRecords;
    for (int i = 0; i < 5; i++) {
        kRecords.push_back(NiItemPool::TakeRecord());
    }
    for (std::size_t ui = 0; ui < kRecords.size(); ui++) {
        void* pvNext = ui + 1 < kRecords.size() ? kRecords[ui + 1] : nullptr;
        std::memset(kRecords[ui], 0xCD, NiItemPool::RECORD_SIZE);
        std::memcpy(kRecords[ui], &pvNext, sizeof(pvNext));
    }
    const std::uint32_t uiFree = NiItemPool::GetFreeCount();
    NiItemPool::ReturnRecords(kRecords.front());
    NiItemPool::ReturnRecords(nullptr);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree + 5);
    for (std::size_t ui = kRecords.size(); ui-- > 0;) {
        void* apvWords[3];
        std::memcpy(apvWords, kRecords[ui], sizeof(apvWords));
        EXPECT_EQ(apvWords[1], nullptr) << ui;
        EXPECT_EQ(NiItemPool::TakeRecord(), kRecords[ui]) << ui;
    }
    ReturnAll(kRecords);
}

// A batch take hands out zeroed the records TakeRecord would, in its order; giving back the
// unused tail leaves the free list as if they had never been taken.
TEST(NiItemPool, ABatchTakesAsTakingEachAndGivesBackItsUnusedTail) {
    std::vector<void*> kOne;
    for (int i = 0; i < 6; i++) {
        kOne.push_back(NiItemPool::TakeRecord());
        std::memset(kOne.back(), 0xAB, NiItemPool::RECORD_SIZE);
    }
    for (auto it = kOne.rbegin(); it != kOne.rend(); ++it) {
        NiItemPool::ReturnRecord(*it);
    }
    const std::uint32_t uiFree = NiItemPool::GetFreeCount();
    void* apvBatch[6] = {};
    EXPECT_EQ(NiItemPool::TakeRecords(apvBatch, 0), 0u);
    ASSERT_EQ(NiItemPool::TakeRecords(apvBatch, 6), 6u);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - 6);
    for (std::size_t ui = 0; ui < 6; ui++) {
        EXPECT_EQ(apvBatch[ui], kOne[ui]) << ui;
        const unsigned char* pucBytes = static_cast<const unsigned char*>(apvBatch[ui]);
        for (std::size_t uiByte = 0; uiByte < NiItemPool::RECORD_SIZE; uiByte++) {
            ASSERT_EQ(pucBytes[uiByte], 0u) << ui << " byte " << uiByte;
        }
    }
    NiItemPool::GiveBackUntaken(apvBatch + 2, 4);
    NiItemPool::GiveBackUntaken(apvBatch, 0);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - 2);
    for (std::size_t ui = 2; ui < 6; ui++) {
        EXPECT_EQ(NiItemPool::TakeRecord(), kOne[ui]) << ui;
    }
    for (auto it = kOne.rbegin(); it != kOne.rend(); ++it) {
        NiItemPool::ReturnRecord(*it);
    }
}

// A batch adds a block only when the free list is empty, as TakeRecord does; with fewer
// records free than asked it takes what there is.
TEST(NiItemPool, ABatchAddsABlockOnlyWhenNothingIsFree) {
    std::vector<void*> kHeld = DrainFreeList();
    const std::uint32_t uiBlocks = NiItemPool::GetBlockCount();
    std::vector<void*> kBatch(3000);
    ASSERT_EQ(NiItemPool::TakeRecords(kBatch.data(), 3000), NiItemPool::RECORDS_PER_BLOCK - 1);
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 1);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 0u);
    kBatch.resize(NiItemPool::RECORDS_PER_BLOCK - 1);
    const std::set<void*> kDistinct(kBatch.begin(), kBatch.end());
    EXPECT_EQ(kDistinct.size(), kBatch.size());
    NiItemPool::GiveBackUntaken(kBatch.data(), static_cast<std::uint32_t>(kBatch.size()));
    EXPECT_EQ(NiItemPool::GetFreeCount(), NiItemPool::RECORDS_PER_BLOCK - 1);
    ReturnAll(kHeld);
}

TEST(NiItemPool, EachBlockGives2047RecordsAndTheNextTakeAddsABlock) {
    std::vector<void*> kHeld = DrainFreeList();
    const std::uint32_t uiBlocks = NiItemPool::GetBlockCount();

    kHeld.push_back(NiItemPool::TakeRecord());
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 1);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 2046u);

    for (int i = 0; i < 2046; i++) {
        kHeld.push_back(NiItemPool::TakeRecord());
    }
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 1);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 0u);

    kHeld.push_back(NiItemPool::TakeRecord());
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 2);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 2046u);

    const std::set<void*> kDistinct(kHeld.begin(), kHeld.end());
    EXPECT_EQ(kDistinct.size(), kHeld.size());

    const std::uint32_t uiHeld = static_cast<std::uint32_t>(kHeld.size());
    ReturnAll(kHeld);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 2046u + uiHeld);
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 2); // never shrinks
}

TEST(NiItemPool, RecordsOfOneBlockDoNotOverlap) {
    std::vector<void*> kHeld = DrainFreeList();
    const std::size_t uiFirstNew = kHeld.size();
    for (std::uint32_t ui = 0; ui < NiItemPool::RECORDS_PER_BLOCK - 1; ui++) {
        kHeld.push_back(NiItemPool::TakeRecord());
    }
    // Every record of the new block is written whole; a record shared with the block link or
    // with a neighbour would show up as a changed pattern.
    for (std::size_t ui = uiFirstNew; ui < kHeld.size(); ui++) {
        std::memset(kHeld[ui], static_cast<int>(ui & 0x7F), NiItemPool::RECORD_SIZE);
    }
    for (std::size_t ui = uiFirstNew; ui < kHeld.size(); ui++) {
        const unsigned char* pucBytes = static_cast<const unsigned char*>(kHeld[ui]);
        ASSERT_EQ(pucBytes[0], ui & 0x7F);
        ASSERT_EQ(pucBytes[NiItemPool::RECORD_SIZE - 1], ui & 0x7F);
    }
    ReturnAll(kHeld);
}

TEST(NiItemPool, ConcurrentTakersKeepTheFreeListConsistent) {
    const std::uint32_t uiFreeBefore = NiItemPool::GetFreeCount();
    const std::uint32_t uiBlocksBefore = NiItemPool::GetBlockCount();
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 4; i++) {
        kThreads.emplace_back([] {
            std::vector<void*> kMine;
            for (int iRound = 0; iRound < 10; iRound++) {
                for (int j = 0; j < 500; j++) {
                    kMine.push_back(NiItemPool::TakeRecord());
                }
                ReturnAll(kMine);
                kMine.clear();
            }
        });
    }
    for (std::thread& kThread : kThreads) {
        kThread.join();
    }
    const std::uint32_t uiNewBlocks = NiItemPool::GetBlockCount() - uiBlocksBefore;
    EXPECT_EQ(NiItemPool::GetFreeCount(),
              uiFreeBefore + uiNewBlocks * (NiItemPool::RECORDS_PER_BLOCK - 1));
}

TEST(NiItemPool, FreeAllBlocksEmptiesThePoolAndItGrowsAgain) {
    // Nothing else in this test program holds a record between tests.
    NiItemPool::ReturnRecord(NiItemPool::TakeRecord());
    EXPECT_TRUE(NiItemPool::FreeAllBlocks());
    EXPECT_EQ(NiItemPool::GetBlockCount(), 0u);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 0u);

    void* pvRecord = NiItemPool::TakeRecord();
    EXPECT_NE(pvRecord, nullptr);
    EXPECT_EQ(NiItemPool::GetBlockCount(), 1u);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 2046u);
    NiItemPool::ReturnRecord(pvRecord);
    NiItemPool::ReturnRecord(nullptr);
    EXPECT_EQ(NiItemPool::GetFreeCount(), 2047u);
}

TEST(NiItemPool, FreeAllBlocksKeepsBlocksWhileARecordIsOut) {
    void* pvHeld = NiItemPool::TakeRecord();
    const std::uint32_t uiBlocks = NiItemPool::GetBlockCount();
    EXPECT_FALSE(NiItemPool::FreeAllBlocks());
    EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks);

    // The held record is still usable memory and goes back normally.
    std::memset(pvHeld, 0xAB, NiItemPool::RECORD_SIZE);
    NiItemPool::ReturnRecord(pvHeld);
    EXPECT_TRUE(NiItemPool::FreeAllBlocks());
    EXPECT_EQ(NiItemPool::GetBlockCount(), 0u);
}

} // namespace
