/*
 * Exercises an array of counted references by comparing three views of the same state: each
 * element's reference count, a deletion counter raised through the pointer given to its
 * constructor, and the array's own sizes. GetSize is one past the highest slot in use, while
 * GetEffectiveSize counts the slots that are not null, so the two part as soon as there is a gap.
 * Elements kept in a TrackedObjectPtr outlive their removal; those handed over as a bare new
 * expression belong to the array alone and die with their slot.
 */
#include <gtest/gtest.h>

#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/object/tests/TrackedObject.h"

namespace {

TEST(NiRefPtrArray, StoringReferencesAndClearingReleases) {
    int iDeleted = 0;
    TrackedObjectPtr spA = new TrackedObject(&iDeleted);
    NiRefPtrArray<TrackedObject> kArray(4, 1);

    // Slot 0 stays empty, so the size becomes 2 (highest index 1 plus one) while the effective
    // size is 1.
    kArray.SetAt(1, spA);
    EXPECT_EQ(spA->GetRefCount(), 2u);
    EXPECT_EQ(kArray.GetAt(1), spA);
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 1u);

    kArray.SetAt(1, nullptr);
    EXPECT_EQ(spA->GetRefCount(), 1u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 0u);
    EXPECT_EQ(iDeleted, 0);
}

TEST(NiRefPtrArray, SetAtOverTheOnlyReferenceDeletesTheOldElement) {
    int iOldDeleted = 0;
    NiRefPtrArray<TrackedObject> kArray(2, 1);
    kArray.SetAt(0, new TrackedObject(&iOldDeleted));
    TrackedObjectPtr spNew = new TrackedObject;

    kArray.SetAt(0, spNew);
    EXPECT_EQ(iOldDeleted, 1);
    EXPECT_EQ(spNew->GetRefCount(), 2u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 1u);
}

TEST(NiRefPtrArray, SetAtWithTheOldElementsOwnNextKeepsItAlive) {
    int iDeleted = 0;
    NiRefPtrArray<TrackedObject> kArray(2, 1);
    kArray.SetAt(0, new TrackedObject(&iDeleted));
    kArray.GetAt(0)->m_spNext = new TrackedObject(&iDeleted);

    // The argument lives inside the element being replaced. The array has to reference the new
    // element before it releases the old one, or the old element's destructor would take its next
    // down too and the count would be 2.
    kArray.SetAt(0, kArray.GetAt(0)->m_spNext);
    EXPECT_EQ(iDeleted, 1);
    ASSERT_NE(kArray.GetAt(0), nullptr);
    EXPECT_EQ(kArray.GetAt(0)->GetRefCount(), 1u);
}

TEST(NiRefPtrArray, SetSizeReleasesTheDroppedAndLeavesSurvivorCountsAlone) {
    int iDeleted = 0;
    TrackedObjectPtr spKept = new TrackedObject(&iDeleted);
    TrackedObjectPtr spDroppedShared = new TrackedObject(&iDeleted);
    NiRefPtrArray<TrackedObject> kArray(5, 1);
    kArray.SetAt(0, spKept);
    kArray.SetAt(1, new TrackedObject(&iDeleted));
    kArray.SetAt(3, new TrackedObject(&iDeleted));
    kArray.SetAt(4, spDroppedShared);
    // A raw pointer, so that the test itself adds nothing to the survivor's count of 1.
    TrackedObject* pkSurvivor = kArray.GetAt(1);

    kArray.SetSize(2);
    EXPECT_EQ(iDeleted, 1); // slot 3; slot 4 is still held outside
    EXPECT_EQ(spDroppedShared->GetRefCount(), 1u);
    EXPECT_EQ(spKept->GetRefCount(), 2u);
    EXPECT_EQ(pkSurvivor->GetRefCount(), 1u);
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 2u);

    // Growing moves the elements to larger storage, which must neither add nor drop a reference.
    kArray.SetSize(8);
    EXPECT_EQ(spKept->GetRefCount(), 2u);
    EXPECT_EQ(pkSurvivor->GetRefCount(), 1u);
    EXPECT_EQ(iDeleted, 1);
}

TEST(NiRefPtrArray, RemoveAtHandsTheReferenceToTheCaller) {
    int iDeleted = 0;
    NiRefPtrArray<TrackedObject> kArray(4, 1);
    kArray.Add(new TrackedObject(&iDeleted));
    kArray.Add(new TrackedObject(&iDeleted));
    kArray.Add(new TrackedObject(&iDeleted));

    {
        // The slot's reference passes to the caller, so the count is 1 here and the element dies
        // at the end of this scope.
        TrackedObjectPtr spMiddle = kArray.RemoveAt(1);
        ASSERT_TRUE(spMiddle);
        EXPECT_EQ(spMiddle->GetRefCount(), 1u);
        EXPECT_EQ(iDeleted, 0);
        EXPECT_EQ(kArray.GetSize(), 3u);
        EXPECT_EQ(kArray.GetEffectiveSize(), 2u);
    }
    EXPECT_EQ(iDeleted, 1);

    EXPECT_FALSE(kArray.RemoveAt(1));
    EXPECT_EQ(kArray.GetEffectiveSize(), 2u);

    // Removing the last element lowers the size by one slot, from 3 to 2, although slot 1 is empty
    // as well.
    kArray.RemoveAt(2);
    EXPECT_EQ(iDeleted, 2);
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 1u);

    EXPECT_FALSE(kArray.RemoveAt(2));
    EXPECT_EQ(kArray.GetSize(), 2u);
}

TEST(NiRefPtrArray, AddFirstEmptyReferencesTheElement) {
    TrackedObjectPtr spA = new TrackedObject;
    TrackedObjectPtr spB = new TrackedObject;
    NiRefPtrArray<TrackedObject> kArray(0, 2);
    EXPECT_EQ(kArray.AddFirstEmpty(nullptr), -1);
    EXPECT_EQ(kArray.AddFirstEmpty(spA), 0);
    EXPECT_EQ(kArray.AddFirstEmpty(spB), 1);
    kArray.Remove(spA);
    EXPECT_EQ(spA->GetRefCount(), 1u);
    // The gap at slot 0 is filled before the array is extended.
    EXPECT_EQ(kArray.AddFirstEmpty(spA), 0);
    EXPECT_EQ(spA->GetRefCount(), 2u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 2u);
}

TEST(NiRefPtrArray, RemoveAllAndDestructionReleaseEveryElement) {
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    int iDeleted = 0;
    {
        NiRefPtrArray<TrackedObject> kArray(0, 4);
        kArray.Add(new TrackedObject(&iDeleted));
        kArray.Add(new TrackedObject(&iDeleted));
        kArray.RemoveAll();
        EXPECT_EQ(iDeleted, 2);
        EXPECT_EQ(kArray.GetSize(), 0u);
        EXPECT_EQ(kArray.GetEffectiveSize(), 0u);
        EXPECT_EQ(kArray.GetAllocatedSize(), 4u);

        kArray.Add(new TrackedObject(&iDeleted));
        // Leaves slots 1 and 2 null, so destruction has to step over gaps.
        kArray.SetAt(3, new TrackedObject(&iDeleted));
    }
    EXPECT_EQ(iDeleted, 4);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore);
}

} // namespace
