/*
 * Checks a doubly linked list of pointers whose nodes are records taken from a pool shared by the
 * whole process. A position is a node pointer; the walking and removing calls take it by reference
 * and move it on, with null meaning the end. Since other code may have used the pool before, the
 * tests compare its free count with one read beforehand, and several put records back in reverse
 * so that the free list keeps its order. The last test uses smart pointers as elements to check
 * that the list takes and drops references.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/NiItemPool.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/tests/TrackedObject.h"

namespace {

// The four addresses are distinct and not null, so a null result from the list cannot be mistaken
// for an element.
class NiPointerListTest : public ::testing::Test {
protected:
    int aiTargets[4] = {};
    int* const pkA = &aiTargets[0];
    int* const pkB = &aiTargets[1];
    int* const pkC = &aiTargets[2];
    int* const pkD = &aiTargets[3];
};

std::vector<int*> Forward(const NiPointerList<int*>& kList) {
    std::vector<int*> kElements;
    // The loop has no step of its own: GetNext returns the element at kPos and then moves kPos to
    // the next node, or to null after the tail.
    for (auto kPos = kList.GetHeadPos(); kPos;) {
        kElements.push_back(kList.GetNext(kPos));
    }
    return kElements;
}

std::vector<int*> Backward(const NiPointerList<int*>& kList) {
    std::vector<int*> kElements;
    for (auto kPos = kList.GetTailPos(); kPos;) {
        kElements.push_back(kList.GetPrev(kPos));
    }
    return kElements;
}

// Walking both ways checks both sets of links; a wrong back link would not show in a forward walk
// alone.
void ExpectOrder(const NiPointerList<int*>& kList, const std::vector<int*>& kExpected) {
    EXPECT_EQ(Forward(kList), kExpected);
    const std::vector<int*> kReversed(kExpected.rbegin(), kExpected.rend());
    EXPECT_EQ(Backward(kList), kReversed);
    EXPECT_EQ(kList.GetSize(), kExpected.size());
    EXPECT_EQ(kList.IsEmpty(), kExpected.empty());
}

TEST_F(NiPointerListTest, AddsAtBothEndsAndWalksBothWays) {
    NiPointerList<int*> kList;
    ExpectOrder(kList, {});
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetHead(), nullptr);

    auto kPosB = kList.AddTail(pkB);
    EXPECT_EQ(kList.Get(kPosB), pkB);
    kList.AddTail(pkC);
    kList.AddHead(pkA);
    ExpectOrder(kList, {pkA, pkB, pkC});
    EXPECT_EQ(kList.GetHead(), pkA);
    EXPECT_EQ(kList.GetTail(), pkC);
}

TEST_F(NiPointerListTest, InsertsBeforeAndAfterAPosition) {
    NiPointerList<int*> kList;
    auto kPosB = kList.AddTail(pkB);
    // The position of B stays usable after a neighbour is inserted, so the next line can pass it
    // again.
    kList.InsertBefore(kPosB, pkA);
    kList.InsertAfter(kPosB, pkC);
    ExpectOrder(kList, {pkA, pkB, pkC});
    kList.InsertAfter(kList.GetTailPos(), pkD);
    kList.InsertBefore(kList.GetHeadPos(), pkD);
    ExpectOrder(kList, {pkD, pkA, pkB, pkC, pkD});
    // With a null position InsertBefore adds at the head and InsertAfter at the tail, so D A B C D
    // becomes B D A B C D A.
    kList.InsertBefore(nullptr, pkB);
    kList.InsertAfter(nullptr, pkA);
    ExpectOrder(kList, {pkB, pkD, pkA, pkB, pkC, pkD, pkA});
}

TEST_F(NiPointerListTest, RemovePosAdvancesThePosition) {
    NiPointerList<int*> kList;
    kList.AddTail(pkA);
    auto kPos = kList.AddTail(pkB);
    kList.AddTail(pkC);

    // RemovePos moves the position to the following node, so a caller can remove while walking and
    // is not left with the address of a removed node. From A B C, removing B leaves it at C, and
    // removing C leaves it null.
    EXPECT_EQ(kList.RemovePos(kPos), pkB);
    EXPECT_EQ(kList.Get(kPos), pkC);
    ExpectOrder(kList, {pkA, pkC});

    EXPECT_EQ(kList.RemovePos(kPos), pkC);
    EXPECT_EQ(kPos, nullptr);
    ExpectOrder(kList, {pkA});

    // Removing at a null position returns null and leaves the list as it was, so running off the
    // end does no harm.
    EXPECT_EQ(kList.RemovePos(kPos), nullptr);
    ExpectOrder(kList, {pkA});

    kPos = kList.GetHeadPos();
    EXPECT_EQ(kList.RemovePos(kPos), pkA);
    EXPECT_EQ(kPos, nullptr);
    ExpectOrder(kList, {});
    EXPECT_EQ(kList.GetTailPos(), nullptr);
}

TEST_F(NiPointerListTest, RemoveTakesTheFirstMatchOnly) {
    NiPointerList<int*> kList;
    kList.AddTail(pkA);
    kList.AddTail(pkB);
    kList.AddTail(pkA);
    EXPECT_EQ(kList.Remove(pkA), pkA);
    ExpectOrder(kList, {pkB, pkA});
    // An absent element gives null, the same result a stored null would give.
    EXPECT_EQ(kList.Remove(pkC), nullptr);
    ExpectOrder(kList, {pkB, pkA});
}

TEST_F(NiPointerListTest, RemovesAtTheEnds) {
    NiPointerList<int*> kList;
    EXPECT_EQ(kList.RemoveHead(), nullptr);
    EXPECT_EQ(kList.RemoveTail(), nullptr);
    kList.AddTail(pkA);
    kList.AddTail(pkB);
    kList.AddTail(pkC);
    EXPECT_EQ(kList.RemoveHead(), pkA);
    EXPECT_EQ(kList.RemoveTail(), pkC);
    ExpectOrder(kList, {pkB});
}

TEST_F(NiPointerListTest, FindPosSearchesFromAStart) {
    NiPointerList<int*> kList;
    auto kFirst = kList.AddTail(pkA);
    kList.AddTail(pkB);
    auto kSecond = kList.AddTail(pkA);
    EXPECT_EQ(kList.FindPos(pkA), kFirst);
    // Starting at the second node passes over the first A, so the search yields the third node.
    // Searching again from the node after a match finds the next one.
    EXPECT_EQ(kList.FindPos(pkA, kList.GetHeadPos()->m_pkNext), kSecond);
    EXPECT_EQ(kList.FindPos(pkC), nullptr);
}

TEST_F(NiPointerListTest, WalkingFromANullPositionGivesNothing) {
    NiPointerList<int*> kList;
    kList.AddTail(pkA);
    NiPointerList<int*>::Position kPos = nullptr;
    EXPECT_EQ(kList.GetNext(kPos), nullptr);
    EXPECT_EQ(kList.GetPrev(kPos), nullptr);
    EXPECT_EQ(kList.Get(kPos), nullptr);
    EXPECT_EQ(kPos, nullptr);
}

TEST_F(NiPointerListTest, NodesComeFromAndReturnToThePool) {
    NiPointerList<int*> kList;
    NiItemPool::ReturnRecord(NiItemPool::TakeRecord()); // at least one record is free
    // If no record were free, AddTail would bring in a whole block and the count would rise
    // instead of falling by one.
    const std::uint32_t uiFree = NiItemPool::GetFreeCount();
    kList.AddTail(pkA);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - 1);
    kList.RemoveAll();
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree);
    ExpectOrder(kList, {});
}

// The pool list empties as the plain one does and gives its nodes back in the same order: the
// head's first, so the tail's record is the next one taken.
TEST_F(NiPointerListTest, PoolListRemovesAllAsThePlainListDoes) {
    NiPoolPointerList<int*> kList;
    // The second round reuses the list that RemoveAll emptied, which would fail if a stale head,
    // tail or size were left behind.
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        kList.AddTail(pkA);
        kList.AddTail(pkB);
        kList.AddHead(pkC);
        ExpectOrder(kList, {pkC, pkA, pkB});
        std::vector<void*> kNodes;
        // The node addresses are noted before RemoveAll, because afterwards the nodes belong to
        // the pool and must not be read through the list.
        for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            kNodes.push_back(kPos);
        }
        const std::uint32_t uiFree = NiItemPool::GetFreeCount();
        kList.RemoveAll();
        ExpectOrder(kList, {});
        EXPECT_EQ(kList.GetHeadPos(), nullptr);
        EXPECT_EQ(kList.GetTailPos(), nullptr);
        EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree + 3);
        std::vector<void*> kTaken;
        for (int j = 0; j < 3; j++) {
            kTaken.push_back(NiItemPool::TakeRecord());
        }
        // The pool hands out the record returned last. Nodes go back in the order C, A, B, so they
        // are taken again as B, A, C, the reverse of kNodes.
        EXPECT_EQ(kTaken, std::vector<void*>(kNodes.rbegin(), kNodes.rend()));
        for (auto it = kTaken.rbegin(); it != kTaken.rend(); ++it) {
            NiItemPool::ReturnRecord(*it);
        }
    }
    // The list is already empty here, so this checks that a repeated RemoveAll is harmless.
    kList.RemoveAll();
    ExpectOrder(kList, {});
}

// Tails added from a reserve make the list and use the records AddTail alone would; the
// reserve's unused records go back, so the pool stands as after node-by-node adds.
TEST_F(NiPointerListTest, TailsFromAReserveAreTheTailsAddTailMakes) {
    for (const std::uint32_t uiCount : {1u, 3u, 127u, 128u, 129u, 300u}) {
        SCOPED_TRACE(uiCount);
        // The records AddTail would take, one by one, and the one after them; put back so the
        // free list is as before.
        std::vector<void*> kRecords;
        for (std::uint32_t ui = 0; ui <= uiCount; ui++) {
            kRecords.push_back(NiItemPool::TakeRecord());
        }
        for (auto it = kRecords.rbegin(); it != kRecords.rend(); ++it) {
            NiItemPool::ReturnRecord(*it);
        }
        // The loops above took and returned uiCount + 1 records, so at least that many are free
        // and uiFree - uiCount cannot wrap below zero.
        const std::uint32_t uiFree = NiItemPool::GetFreeCount();
        NiPoolPointerList<int*> kList;
        std::vector<int*> kExpected;
        std::vector<void*> kNodes;
        {
            // The inner block ends the reserve's life before the checks. While it lived, records
            // it still held would be missing from the free count.
            NiItemReserve kReserve;
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                kNodes.push_back(kList.AddTail(aiTargets + ui % 4, kReserve));
                kExpected.push_back(aiTargets + ui % 4);
            }
        }
        // The last entry of kRecords is left out because the list must not use it; it has to be
        // the next record the pool gives, as checked below.
        EXPECT_EQ(kNodes, std::vector<void*>(kRecords.begin(), kRecords.end() - 1));
        ExpectOrder(kList, kExpected);
        EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - uiCount);
        void* pvNext = NiItemPool::TakeRecord();
        EXPECT_EQ(pvNext, kRecords.back());
        NiItemPool::ReturnRecord(pvNext);
        kList.RemoveAll();
        EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree);
    }
}

TEST_F(NiPointerListTest, ANodeAfterTheFreeListRunsDryTakesASecondBlock) {
    std::vector<void*> kHeld;
    // Draining the pool forces the next AddTail to get a new block. The records are kept in kHeld
    // so they can go back at the end.
    while (NiItemPool::GetFreeCount() > 0) {
        kHeld.push_back(NiItemPool::TakeRecord());
    }
    const std::uint32_t uiBlocks = NiItemPool::GetBlockCount();
    {
        NiPointerList<int*> kList;
        kList.AddTail(pkA);
        EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 1);
        // Two records are gone from the new block. One is the list's node, which comes back when
        // the list is destroyed; the other stays taken, so the later count is one below
        // RECORDS_PER_BLOCK.
        EXPECT_EQ(NiItemPool::GetFreeCount(), NiItemPool::RECORDS_PER_BLOCK - 2);
        ExpectOrder(kList, {pkA});
    }
    EXPECT_EQ(NiItemPool::GetFreeCount(), NiItemPool::RECORDS_PER_BLOCK - 1);
    for (void* pvRecord : kHeld) {
        NiItemPool::ReturnRecord(pvRecord);
    }
}

TEST(NiPointerList, SmartPointerElementsAreReferencedAndReleased) {
    int iDeleted = 0;
    TrackedObjectPtr spKept = new TrackedObject(&iDeleted);
    {
        NiPointerList<TrackedObjectPtr> kList;
        kList.AddTail(spKept);
        EXPECT_EQ(spKept->GetRefCount(), 2u);
        kList.AddTail(new TrackedObject(&iDeleted));
        kList.AddHead(new TrackedObject(&iDeleted));
        EXPECT_EQ(kList.GetSize(), 3u);

        {
            auto kPos = kList.GetTailPos();
            // The list's reference is gone and spRemoved holds the one that remains, so the object
            // lives until this inner block closes.
            TrackedObjectPtr spRemoved = kList.RemovePos(kPos);
            EXPECT_EQ(spRemoved->GetRefCount(), 1u);
            EXPECT_EQ(iDeleted, 0);
        }
        EXPECT_EQ(iDeleted, 1);

        EXPECT_EQ(kList.Remove(spKept), spKept);
        // The pointer returned by Remove was a temporary that released its reference at the end of
        // the statement above, leaving spKept as the single holder.
        EXPECT_EQ(spKept->GetRefCount(), 1u);
        kList.AddTail(spKept);
        // The result is discarded, so the object added by AddHead loses its last reference at once
        // and the deletion count reaches 2.
        kList.RemoveHead();
        EXPECT_EQ(iDeleted, 2);
        kList.AddTail(new TrackedObject(&iDeleted));
    }
    // Destroying the list released its two remaining elements: the new object died, while spKept's
    // object merely went from two references to one.
    EXPECT_EQ(iDeleted, 3);
    EXPECT_EQ(spKept->GetRefCount(), 1u);
}

} // namespace
