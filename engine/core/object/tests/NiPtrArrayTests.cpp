/*
 * Checks a growable array of pointers in which null marks an empty slot. It keeps three numbers
 * apart: the size, which may include holes; the effective size, which counts non-null elements;
 * and the allocated size. SetAt writes within the allocated slots and does not grow the array,
 * while Add and AddFirstEmpty grow it when it is full. Removing leaves elements at their indices,
 * so holes arise, and the tests compare the three numbers after such steps.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/object/NiPtrArray.h"

namespace {

// Distinct non-null element values; the array never looks through them.
class NiPtrArrayTest : public ::testing::Test {
protected:
    int aiTargets[4] = {};
    int* const pkA = &aiTargets[0];
    int* const pkB = &aiTargets[1];
    int* const pkC = &aiTargets[2];
    int* const pkD = &aiTargets[3];
};

// An array holding A, a hole and B in four allocated slots has the shape 3, 2, 4.
void ExpectShape(const NiPtrArray<int*>& kArray, std::uint32_t uiSize, std::uint32_t uiCount,
                 std::uint32_t uiCapacity) {
    EXPECT_EQ(kArray.GetSize(), uiSize);
    EXPECT_EQ(kArray.GetEffectiveSize(), uiCount);
    EXPECT_EQ(kArray.GetAllocatedSize(), uiCapacity);
}

TEST_F(NiPtrArrayTest, StartsEmptyWithZeroedSlots) {
    NiPtrArray<int*> kArray(4, 2);
    ExpectShape(kArray, 0, 0, 4);
    EXPECT_EQ(kArray.GetGrowBy(), 2u);
    // The loop runs two slots past the capacity of 4: reads at 4 and 5 must give null instead of
    // touching memory outside the storage.
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        EXPECT_EQ(kArray.GetAt(ui), nullptr);
    }
}

TEST_F(NiPtrArrayTest, SetAtAtOrBeyondCapacityIsIgnored) {
    NiPtrArray<int*> kArray(4, 2);
    // The index comes back even though nothing was stored, so the return value does not tell a
    // caller whether the write took place.
    EXPECT_EQ(kArray.SetAt(4, pkA), 4u);
    EXPECT_EQ(kArray.SetAt(100, pkA), 100u);
    ExpectShape(kArray, 0, 0, 4);
    EXPECT_EQ(kArray.GetAt(4), nullptr);

    NiPtrArray<int*> kNoStorage(0, 1);
    kNoStorage.SetAt(0, pkA);
    ExpectShape(kNoStorage, 0, 0, 0);
}

// One write, with the size and non-null count expected after it. The steps run on the same array,
// so a row's numbers depend on the rows before it.
struct SetAtStep {
    std::uint32_t uiIndex;
    int* pkElement;
    std::uint32_t uiSize;
    std::uint32_t uiCount;
};

TEST_F(NiPtrArrayTest, SetAtMovesSizeAndCountByTheRules) {
    NiPtrArray<int*> kArray(8, 1);
    // The last row takes the size from 6 to 8 and leaves slot 6 as a hole; the two elements then
    // counted are in slots 0 and 7.
    const SetAtStep akSteps[] = {
        {2, pkA, 3, 1},     // beyond size: size = i + 1, count + 1
        {5, nullptr, 6, 1}, // null beyond size still raises size, count unchanged
        {2, pkB, 6, 1},     // non-null over non-null
        {2, nullptr, 6, 0}, // clearing a slot below size lowers the count only
        {3, nullptr, 6, 0}, // null over null
        {0, pkC, 6, 1},     // filling a hole below size
        {0, pkC, 6, 1},     // the same element again
        {7, pkD, 8, 2},     // the last allocated slot
    };
    for (const SetAtStep& kStep : akSteps) {
        SCOPED_TRACE(kStep.uiIndex);
        EXPECT_EQ(kArray.SetAt(kStep.uiIndex, kStep.pkElement), kStep.uiIndex);
        EXPECT_EQ(kArray.GetAt(kStep.uiIndex), kStep.pkElement);
        EXPECT_EQ(kArray.GetSize(), kStep.uiSize);
        EXPECT_EQ(kArray.GetEffectiveSize(), kStep.uiCount);
    }
    EXPECT_EQ(kArray.GetAllocatedSize(), 8u);
}

TEST_F(NiPtrArrayTest, AddAppendsAtSizeAndGrowsByGrowBy) {
    NiPtrArray<int*> kArray(0, 3);
    EXPECT_EQ(kArray.Add(pkA), 0u);
    ExpectShape(kArray, 1, 1, 3);
    EXPECT_EQ(kArray.Add(pkB), 1u);
    EXPECT_EQ(kArray.Add(pkC), 2u);
    ExpectShape(kArray, 3, 3, 3);
    // Size 3 has reached capacity 3, so this Add first grows the storage by 3, to 6, and then
    // stores at index 3.
    EXPECT_EQ(kArray.Add(pkD), 3u);
    ExpectShape(kArray, 4, 4, 6);
    EXPECT_EQ(kArray.GetAt(0), pkA);
    EXPECT_EQ(kArray.GetAt(3), pkD);

    // Holes below size are not reused by Add.
    kArray.SetAt(1, nullptr);
    EXPECT_EQ(kArray.Add(pkB), 4u);
    ExpectShape(kArray, 5, 4, 6);
}

TEST_F(NiPtrArrayTest, GrowByOfZeroStillGrows) {
    NiPtrArray<int*> kArray(0, 0);
    // A grow-by of zero is raised to 1; otherwise a full array could gain no slot and Add would
    // have nowhere to store.
    EXPECT_EQ(kArray.GetGrowBy(), 1u);
    EXPECT_EQ(kArray.Add(pkA), 0u);
    EXPECT_EQ(kArray.GetAt(0), pkA);
    kArray.SetGrowBy(0);
    EXPECT_EQ(kArray.GetGrowBy(), 1u);
    kArray.SetGrowBy(16);
    kArray.Add(pkB);
    // One slot from the first Add plus the new grow-by of 16.
    EXPECT_EQ(kArray.GetAllocatedSize(), 17u);
}

TEST_F(NiPtrArrayTest, AddFirstEmptyRefusesNullReusesHolesAndAppends) {
    NiPtrArray<int*> kArray(3, 2);
    // Null is the mark of an empty slot, so storing it would fill nothing. The refusal is reported
    // as -1, which is why the result is compared as a signed number.
    EXPECT_EQ(kArray.AddFirstEmpty(nullptr), -1);
    ExpectShape(kArray, 0, 0, 3);

    EXPECT_EQ(kArray.AddFirstEmpty(pkA), 0);
    EXPECT_EQ(kArray.AddFirstEmpty(pkB), 1);
    EXPECT_EQ(kArray.AddFirstEmpty(pkC), 2);
    ExpectShape(kArray, 3, 3, 3);

    kArray.Remove(pkB);
    ExpectShape(kArray, 3, 2, 3);
    // The hole at 1 is used before the end is considered: the count goes from 2 to 3 while the
    // size stays 3.
    EXPECT_EQ(kArray.AddFirstEmpty(pkD), 1);
    ExpectShape(kArray, 3, 3, 3);

    // Full: grows by grow-by and appends.
    EXPECT_EQ(kArray.AddFirstEmpty(pkB), 3);
    ExpectShape(kArray, 4, 4, 5);

    // pkA hole left by SetAt of null beyond size counts as empty too.
    kArray.SetAt(4, nullptr);
    ExpectShape(kArray, 5, 4, 5);
    EXPECT_EQ(kArray.AddFirstEmpty(pkA), 4);
    // The array is full now, and a refused null must not make it grow: the capacity stays 5.
    EXPECT_EQ(kArray.AddFirstEmpty(nullptr), -1);
    ExpectShape(kArray, 5, 5, 5);
}

TEST_F(NiPtrArrayTest, SetSizeShrinkingClearsTheDroppedSlots) {
    NiPtrArray<int*> kArray(6, 1);
    kArray.SetAt(0, pkA);
    kArray.SetAt(2, pkB);
    kArray.SetAt(3, pkC);
    kArray.SetAt(5, pkD);
    ExpectShape(kArray, 6, 4, 6);

    // SetSize sets the allocated size; the size follows just when it would exceed it. Slots 3 and
    // 5 are dropped with their elements, so the count falls from 4 to 2.
    kArray.SetSize(3);
    ExpectShape(kArray, 3, 2, 3);
    EXPECT_EQ(kArray.GetAt(0), pkA);
    EXPECT_EQ(kArray.GetAt(2), pkB);
    EXPECT_EQ(kArray.GetAt(3), nullptr);

    // Growing again does not bring the dropped slots back.
    kArray.SetSize(6);
    ExpectShape(kArray, 3, 2, 6);
    EXPECT_EQ(kArray.GetAt(3), nullptr);
    EXPECT_EQ(kArray.GetAt(5), nullptr);
    EXPECT_EQ(kArray.GetAt(2), pkB);
}

TEST_F(NiPtrArrayTest, SetSizeAboveTheSizeKeepsEverySlot) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.SetAt(1, pkA);
    kArray.SetAt(3, pkB);
    kArray.SetSize(4); // same capacity: nothing
    ExpectShape(kArray, 4, 2, 4);
    kArray.SetSize(10);
    ExpectShape(kArray, 4, 2, 10);
    EXPECT_EQ(kArray.GetAt(1), pkA);
    EXPECT_EQ(kArray.GetAt(3), pkB);
    // Index 9 lies within the new capacity, so the write succeeds and takes the size from 4 to 10,
    // with holes in between.
    kArray.SetAt(9, pkC);
    ExpectShape(kArray, 10, 3, 10);
}

TEST_F(NiPtrArrayTest, SetSizeZeroLeavesNoStorage) {
    NiPtrArray<int*> kArray(4, 2);
    kArray.Add(pkA);
    kArray.Add(pkB);
    kArray.SetSize(0);
    ExpectShape(kArray, 0, 0, 0);
    EXPECT_EQ(kArray.GetAt(0), nullptr);
    // With no storage left, Add allocates afresh by the grow-by of 2, which SetSize(0) did not
    // change.
    EXPECT_EQ(kArray.Add(pkC), 0u);
    ExpectShape(kArray, 1, 1, 2);
}

TEST_F(NiPtrArrayTest, RemoveOfTheLastSlotLowersTheSizeByOneOnly) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.SetAt(0, pkA);
    kArray.SetAt(2, pkB);
    ExpectShape(kArray, 3, 2, 4);

    // Slot 1 is a hole; the size still drops by one.
    kArray.Remove(pkB);
    ExpectShape(kArray, 2, 1, 4);
    EXPECT_EQ(kArray.GetAt(2), nullptr);
}

TEST_F(NiPtrArrayTest, RemoveOfAMiddleSlotLeavesTheSize) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.Add(pkA);
    kArray.Add(pkB);
    kArray.Add(pkC);
    // The later elements are not moved down, so C keeps index 2 and an index held elsewhere still
    // finds it.
    kArray.Remove(pkB);
    ExpectShape(kArray, 3, 2, 4);
    EXPECT_EQ(kArray.GetAt(1), nullptr);
    EXPECT_EQ(kArray.GetAt(2), pkC);
}

TEST_F(NiPtrArrayTest, RemoveClearsOnlyTheFirstMatch) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.Add(pkA);
    kArray.Add(pkB);
    kArray.Add(pkA);
    kArray.Remove(pkA);
    ExpectShape(kArray, 3, 2, 4);
    EXPECT_EQ(kArray.GetAt(0), nullptr);
    EXPECT_EQ(kArray.GetAt(2), pkA);
}

TEST_F(NiPtrArrayTest, RemoveOfAnAbsentOrNullElementChangesNothing) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.SetAt(0, pkA);
    kArray.SetAt(2, pkB);
    kArray.Remove(pkC);
    ExpectShape(kArray, 3, 2, 4);
    // pkA null element matches the hole at 1; the count must not drop for it.
    kArray.Remove(nullptr);
    ExpectShape(kArray, 3, 2, 4);
}

TEST_F(NiPtrArrayTest, RemoveAtReturnsTheElementAndFollowsTheSizeRule) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.Add(pkA);
    kArray.Add(pkB);
    kArray.Add(pkC);

    // Slot 1 is not the last, so it becomes a hole and the size stays 3. Removing slot 2 below
    // does lower the size to 2, after which index 2 counts as past the end and gives null.
    EXPECT_EQ(kArray.RemoveAt(1), pkB);
    ExpectShape(kArray, 3, 2, 4);
    EXPECT_EQ(kArray.RemoveAt(1), nullptr); // a hole: nothing counted
    ExpectShape(kArray, 3, 2, 4);
    EXPECT_EQ(kArray.RemoveAt(2), pkC);
    ExpectShape(kArray, 2, 1, 4);
    EXPECT_EQ(kArray.RemoveAt(2), nullptr); // past the size
    EXPECT_EQ(kArray.RemoveAt(3), nullptr);
    ExpectShape(kArray, 2, 1, 4);
}

TEST_F(NiPtrArrayTest, RemoveAllEmptiesButKeepsTheStorage) {
    NiPtrArray<int*> kArray(4, 1);
    kArray.Add(pkA);
    kArray.Add(pkB);
    // The capacity of 4 remains, so the next Add stores at index 0 without new storage.
    kArray.RemoveAll();
    ExpectShape(kArray, 0, 0, 4);
    EXPECT_EQ(kArray.GetAt(0), nullptr);
    EXPECT_EQ(kArray.Add(pkC), 0u);
}

} // namespace
