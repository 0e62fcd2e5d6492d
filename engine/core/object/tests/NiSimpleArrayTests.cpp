/*
 * Covers an array of plain values whose size, the number of values added, is kept apart from its
 * capacity. Add appends and doubles the capacity when it is full, Reallocate sets the capacity
 * exactly, and indexed access is bounded by the size, not the capacity.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/object/NiSimpleArray.h"

namespace {

TEST(NiSimpleArray, AppendingDoublesTheCapacityWhenFull) {
    NiSimpleArray<std::uint32_t> kArray;
    // Growth happens on the adds that find the array full: the fifth goes from 4 to 8 and the
    // ninth from 8 to 16.
    const std::uint32_t auiCapacityAfterAdd[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    std::uint32_t uiIndex = 0;
    for (std::uint32_t uiCapacity : auiCapacityAfterAdd) {
        EXPECT_EQ(kArray.Add(uiIndex * 10), uiIndex);
        EXPECT_EQ(kArray.GetAllocatedSize(), uiCapacity) << "after add " << uiIndex;
        uiIndex++;
    }
    EXPECT_EQ(kArray.GetSize(), uiIndex);
    for (std::uint32_t ui = 0; ui < uiIndex; ui++) {
        EXPECT_EQ(kArray.GetAt(ui), ui * 10);
    }
}

TEST(NiSimpleArray, ReallocateKeepsTheValues) {
    NiSimpleArray<std::uint32_t> kArray(2);
    EXPECT_EQ(kArray.GetAllocatedSize(), 2u);
    kArray.Add(7);
    kArray.Add(8);
    kArray.Reallocate(2); // the same capacity: nothing
    kArray.Reallocate(5);
    EXPECT_EQ(kArray.GetAllocatedSize(), 5u);
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetAt(0), 7u);
    EXPECT_EQ(kArray.GetAt(1), 8u);
    kArray.Add(9);
    EXPECT_EQ(kArray.GetAllocatedSize(), 5u);
}

TEST(NiSimpleArray, ReallocateBelowTheSizeDropsTheTail) {
    NiSimpleArray<std::uint32_t> kArray;
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        kArray.Add(ui);
    }
    kArray.Reallocate(3);
    EXPECT_EQ(kArray.GetSize(), 3u);
    EXPECT_EQ(kArray.GetAt(2), 2u);
    // Index 3 held the value 3 before the cut; past the size the answer is 0.
    EXPECT_EQ(kArray.GetAt(3), 0u);
    kArray.Reallocate(0);
    EXPECT_EQ(kArray.GetSize(), 0u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 0u);
    // Doubling a capacity of zero would stay at zero, so the first add has to allocate one slot.
    EXPECT_EQ(kArray.Add(4), 0u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 1u);
}

TEST(NiSimpleArray, AccessPastTheSizeIsRefused) {
    NiSimpleArray<std::uint32_t> kArray(4);
    kArray.Add(1);
    EXPECT_TRUE(kArray.SetAt(0, 5));
    EXPECT_EQ(kArray.GetAt(0), 5u);
    // Slot 1 is allocated but lies past the size, and SetAt does not extend the array as Add does.
    EXPECT_FALSE(kArray.SetAt(1, 6));
    EXPECT_EQ(kArray.GetAt(1), 0u);
    kArray.RemoveAll();
    EXPECT_EQ(kArray.GetSize(), 0u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 4u);
    EXPECT_EQ(kArray.GetAt(0), 0u);
}

} // namespace
