/*
 * Checks objects that carry their own reference count, and the smart pointer that raises and
 * lowers it. A new object starts at zero, a pointer adds one when it takes the object and removes
 * one when it lets go, and the release that reaches zero deletes the object. The tests see a
 * deletion through an integer whose address the object was given, so they need not touch the dead
 * object. The live object count is shared by the process and is therefore compared with a value
 * read beforehand.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/tests/TrackedObject.h"

namespace {

// The inherited constructors let it report deletion through the same counter, and its own member
// shows that a pointer to the derived type still reaches derived data.
class DerivedObject : public TrackedObject {
public:
    using TrackedObject::TrackedObject;
    int m_iValue = 7;
};

TEST(NiRefObject, NewObjectStartsAtZeroAndIsCountedAlive) {
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    {
        // An object on the stack must not be given to a counting pointer: its last release would
        // delete memory that was not allocated with new.
        TrackedObject kObject;
        EXPECT_EQ(kObject.GetRefCount(), 0u);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore + 1);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore);
}

TEST(NiRefObject, DecRefCountReturnsNewCountAndDeletesOnceAtZero) {
    int iDeleted = 0;
    TrackedObject* pkObject = new TrackedObject(&iDeleted);
    pkObject->IncRefCount();
    pkObject->IncRefCount();
    EXPECT_EQ(pkObject->GetRefCount(), 2u);
    EXPECT_EQ(pkObject->DecRefCount(), 1u);
    EXPECT_EQ(iDeleted, 0);
    // The new count is returned although the object is gone, so pkObject must not be used after
    // this call.
    EXPECT_EQ(pkObject->DecRefCount(), 0u);
    EXPECT_EQ(iDeleted, 1);
}

TEST(NiRefObject, CopyStartsItsOwnCountAndAssignmentKeepsIt) {
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    TrackedObjectPtr spOriginal = new TrackedObject;
    // The extra reference brings the count to 2, so a copy or assignment that wrongly took over
    // the count would be noticed.
    spOriginal->IncRefCount();
    ASSERT_EQ(spOriginal->GetRefCount(), 2u);

    TrackedObject kCopy(*spOriginal);
    EXPECT_EQ(kCopy.GetRefCount(), 0u);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore + 2);

    TrackedObjectPtr spOther = new TrackedObject;
    *spOther = *spOriginal;
    // The assignment copies the contents but not the count. spOther's object still has one holder;
    // a count of 2 would keep it alive after that holder had gone.
    EXPECT_EQ(spOther->GetRefCount(), 1u);
    EXPECT_EQ(spOriginal->GetRefCount(), 2u);
    // Gives back the reference taken by hand; without it, spOriginal's release would leave the
    // count at 1 and the object would leak.
    spOriginal->DecRefCount();
}

TEST(NiRefObject, CountsStayExactUnderConcurrentHolders) {
    int iDeleted = 0;
    TrackedObjectPtr spShared = new TrackedObject(&iDeleted);
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 4; i++) {
        // The four threads together take and drop 80000 references. A lost update would leave a
        // final count other than 1 or delete the object early. The threads hold spShared by
        // reference, so they are joined before it is read or destroyed.
        kThreads.emplace_back([&spShared] {
            for (int j = 0; j < 20000; j++) {
                TrackedObjectPtr spCopy = spShared;
            }
        });
    }
    for (std::thread& kThread : kThreads) {
        kThread.join();
    }
    EXPECT_EQ(spShared->GetRefCount(), 1u);
    EXPECT_EQ(iDeleted, 0);
}

TEST(NiRefPtr, HoldersShareOneObjectThatDiesWithTheLast) {
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    int iDeleted = 0;
    {
        TrackedObjectPtr spFirst = new TrackedObject(&iDeleted);
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        {
            TrackedObjectPtr spSecond = spFirst;
            TrackedObjectPtr spThird(spSecond);
            EXPECT_EQ(spFirst->GetRefCount(), 3u);
        }
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        EXPECT_EQ(iDeleted, 0);
    }
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore);
}

TEST(NiRefPtr, SelfAssignmentChangesNothing) {
    int iDeleted = 0;
    TrackedObjectPtr spObject = new TrackedObject(&iDeleted);
    TrackedObject* pkRaw = spObject;
    const TrackedObjectPtr& spSame = spObject;

    // Releasing before referencing would take the count from 1 to 0 here and delete the very
    // object being assigned.
    spObject = pkRaw;
    EXPECT_EQ(spObject->GetRefCount(), 1u);
    spObject = spSame;
    EXPECT_EQ(spObject->GetRefCount(), 1u);

    TrackedObjectPtr spSecond = spObject;
    spSecond = spObject;
    EXPECT_EQ(spObject->GetRefCount(), 2u);
    EXPECT_EQ(iDeleted, 0);
}

TEST(NiRefPtr, AssignmentReleasesTheOldObjectAfterReferencingTheNew) {
    int iOldDeleted = 0;
    int iNewDeleted = 0;
    TrackedObjectPtr spObject = new TrackedObject(&iOldDeleted);
    TrackedObject* pkNew = new TrackedObject(&iNewDeleted);

    // 99 is a count this test cannot reach, so it would show that the callback did not run.
    std::uint32_t uiNewCountWhenOldDied = 99;
    // Runs while the old object is being deleted. Reading 1 at that moment proves that the new
    // object was referenced before the old one was released.
    spObject->OnDelete([&] { uiNewCountWhenOldDied = pkNew->GetRefCount(); });

    spObject = pkNew;
    EXPECT_EQ(iOldDeleted, 1);
    EXPECT_EQ(iNewDeleted, 0);
    EXPECT_EQ(uiNewCountWhenOldDied, 1u);
    EXPECT_EQ(spObject->GetRefCount(), 1u);
}

TEST(NiRefPtr, WalkingAChainKeepsTheNextObjectAlive) {
    // Each object is held only by the one before it.
    int iDeleted = 0;
    TrackedObjectPtr spWalk = new TrackedObject(&iDeleted);
    spWalk->m_spNext = new TrackedObject(&iDeleted);
    spWalk->m_spNext->m_spNext = new TrackedObject(&iDeleted);

    // The pointer on the right lives inside the object about to be released. The second object
    // must gain its reference first, going to 2; the first then dies with its m_spNext, and the
    // count falls back to 1.
    spWalk = spWalk->m_spNext;
    EXPECT_EQ(iDeleted, 1);
    ASSERT_TRUE(spWalk);
    EXPECT_EQ(spWalk->GetRefCount(), 1u);
    ASSERT_TRUE(spWalk->m_spNext);

    // The cast makes this an assignment from a raw pointer, which has to keep the same order as
    // the smart pointer form.
    spWalk = static_cast<TrackedObject*>(spWalk->m_spNext);
    EXPECT_EQ(iDeleted, 2);
    EXPECT_EQ(spWalk->GetRefCount(), 1u);

    // The last object has no successor, so the walk pointer takes null and the third object is
    // deleted.
    spWalk = spWalk->m_spNext;
    EXPECT_EQ(iDeleted, 3);
    EXPECT_FALSE(spWalk);
}

TEST(NiRefPtr, NullIsAcceptedEverywhere) {
    int iDeleted = 0;
    TrackedObjectPtr spEmpty;
    EXPECT_FALSE(spEmpty);
    EXPECT_TRUE(spEmpty == nullptr);
    spEmpty = nullptr;
    TrackedObjectPtr spCopy = spEmpty;
    EXPECT_FALSE(spCopy);

    TrackedObjectPtr spObject = new TrackedObject(&iDeleted);
    spObject = spEmpty;
    EXPECT_EQ(iDeleted, 1);
    EXPECT_FALSE(spObject);
}

TEST(NiRefPtr, ComparesByAddress) {
    TrackedObjectPtr spA = new TrackedObject;
    TrackedObjectPtr spAlsoA = spA;
    TrackedObjectPtr spB = new TrackedObject;
    TrackedObject* pkA = spA;

    EXPECT_TRUE(spA == spAlsoA);
    EXPECT_FALSE(spA != spAlsoA);
    EXPECT_TRUE(spA != spB);
    EXPECT_TRUE(spA == pkA);
    EXPECT_TRUE(pkA == spA);
    EXPECT_TRUE(spB != pkA);
    EXPECT_EQ(&*spA, pkA);
}

TEST(NiRefPtr, ConvertsFromADerivedClassPointer) {
    int iDeleted = 0;
    NiRefPtr<DerivedObject> spDerived = new DerivedObject(&iDeleted);
    {
        // The count sits in the object, so pointers of base and derived type share it: it reads 2
        // while spBase lives and 1 afterwards.
        TrackedObjectPtr spBase = spDerived;
        EXPECT_EQ(spDerived->GetRefCount(), 2u);
        EXPECT_TRUE(spBase == spDerived.operator->());
    }
    EXPECT_EQ(spDerived->GetRefCount(), 1u);
    EXPECT_EQ(spDerived->m_iValue, 7);
    spDerived = nullptr;
    EXPECT_EQ(iDeleted, 1);
}

} // namespace
