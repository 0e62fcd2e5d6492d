// A replay of a cached sound id takes nothing from the heap: the one source restarts and the
// playing list's nodes come from the engine's item pool. A program of its own, since counting
// replaces the global operator new.

#include <gtest/gtest.h>

#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/tests/SoundPoolTestSupport.h"
#include "testkit/AllocationCounter.h"

namespace {

using SoundPoolAllocationTest = SoundPoolTest;

TEST_F(SoundPoolAllocationTest, ACachedReplayAllocatesNothing) {
    WriteSound("interface\\click.wav", 44100);
    CachedSoundPool kPool;
    ASSERT_TRUE(Ready(kPool, 6));
    kPool.AllocateNames(1);
    kPool.SetName(0, "interface\\click.wav");
    NiAudioSource* pkSource = kPool.Play({0, nullptr}, false);
    ASSERT_NE(pkSource, nullptr);
    kPool.Update(0.0f);
    const std::uint32_t uiSources = System()->GetSourceCount();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(kPool.Play({0, nullptr}, false), pkSource);
        kPool.Update(0.0f);
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount(), uiBefore);
    EXPECT_EQ(System()->GetSourceCount(), uiSources);
    EXPECT_EQ(kPool.GetPlayingCount(), 6u);
}

} // namespace
