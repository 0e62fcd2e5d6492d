// Its own program: it links the allocation counter, which replaces the global operator new,
// and the other tests of the library should not run under that. The triangle-pair find takes
// nothing from the heap, whatever way it answers.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/collision/NiTriTriIntersector.h"
#include "testkit/AllocationCounter.h"

namespace {

TEST(NiTriTriIntersectorAllocationTest, FindTakesNothingFromTheHeap) {
    const NiPoint3 akA[3] = {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 2, 0)};
    const NiPoint3 kVelocityA(0.25f, 0, 0);
    // A crossing pair, a parallel pair, one at rest overlapping and one that stays apart.
    const NiPoint3 aakB[4][3] = {
        {NiPoint3(0.5f, 0.5f, 1), NiPoint3(2, 1, 3), NiPoint3(1, 2, 2)},
        {NiPoint3(0.5f, 0.5f, 1), NiPoint3(1.5f, 0.5f, 1), NiPoint3(0.5f, 1.5f, 1)},
        {NiPoint3(0.5f, 0.5f, -1), NiPoint3(0.5f, 0.5f, 1), NiPoint3(0.5f, 1, 0)},
        {NiPoint3(5, 5, 1), NiPoint3(6, 5, 1), NiPoint3(5, 6, 1)},
    };
    const NiPoint3 akVelocityB[4] = {NiPoint3(0.25f, 0, -1), NiPoint3(0, 0, -2),
                                     NiPoint3(0.25f, 0, 0), NiPoint3(0, 0, -1)};
    int iContacts = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (int i = 0; i < 4; i++) {
        NiTriTriIntersector kTri(&akA[0], &akA[1], &akA[2], &kVelocityA, &aakB[i][0], &aakB[i][1],
                                 &aakB[i][2], &akVelocityB[i]);
        float fTime;
        NiPoint3 kPoint;
        NiPoint3 kNormalA;
        NiPoint3 kNormalB;
        if (kTri.Find(2.0f, fTime, kPoint, true, kNormalA, kNormalB)) {
            iContacts++;
        }
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - uiBefore, 0u);
    EXPECT_EQ(iContacts, 3);
}

} // namespace
