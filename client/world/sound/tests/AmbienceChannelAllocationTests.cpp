// The ambience channel's frames take nothing from the heap while the player stays inside or
// outside the emitters, nor when an emitter is left: only a sound that starts loads. A program
// of its own, since counting replaces the global operator new.

// Ahead of the sound library's headers, whose global U32 and F32 its column types would shadow.
#include "tools/tablewriter/TableWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/tests/SoundPoolTestSupport.h"
#include "testkit/AllocationCounter.h"

namespace {

using AmbienceChannelAllocationTest = SoundPoolTest;

std::vector<std::uint8_t> Record(const char* pcName, float fX, float fRadius,
                                 std::uint32_t uiKind) {
    TableRecord kRecord;
    kRecord.U32(1).Zeros(28).Text(pcName, AmbienceChannel::kRecordNameSize);
    kRecord.Float(fX).Float(0.0f).Float(fRadius).Float(0.0f);
    kRecord.U32(0).U32(100).U32(uiKind);
    return kRecord.Data();
}

TEST_F(AmbienceChannelAllocationTest, FramesThatStartNothingAllocateNothing) {
    WriteSound("amb\\wind.wav", 44100);
    WriteSound("amb\\brook.wav", 44100);
    TableWriter kWriter(AmbienceChannel::kTableVersion);
    for (const std::vector<std::uint8_t>& kBytes :
         {Record("amb\\wind.wav", 0.0f, 50.0f, AmbienceEmitter::kKindPlain),
          Record("amb\\brook.wav", 80.0f, 50.0f, AmbienceEmitter::kKindPositioned),
          Record("amb\\wind.wav", 300.0f, 50.0f, AmbienceEmitter::kKindPlain)}) {
        ASSERT_TRUE(kWriter.AddRecordBytes(kBytes.data(), kBytes.size()));
    }
    const std::vector<std::uint8_t> kTable = kWriter.Build();
    WriteFile("ResSystem/AmbienceSound/Quiet.brn", std::string(kTable.begin(), kTable.end()));
    auto spPlayer = std::make_unique<MainChar>();
    g_PKMAINCHAR = spPlayer.get();
    {
        AmbienceChannel kChannel;
        ASSERT_TRUE(kChannel.Init(m_kBudget, 8));
        kChannel.SetEnabled(true);
        kChannel.LoadMapAmbience("Quiet");
        ASSERT_EQ(kChannel.GetEmitters().size(), 3u);
        // Inside the plain and the positioned emitter at once.
        spPlayer->GetRootNode()->SetTranslate(NiPoint3(40.0f, 0.0f, 0.0f));
        SoundPool::UpdatePools(0.0f);
        ASSERT_EQ(kChannel.GetPlayingCount(), 1u);
        ASSERT_EQ(kChannel.GetPositionedSounds().size(), 1u);
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        // Staying inside, then leaving both, then staying outside.
        for (float fX : {41.0f, 39.0f, 200.0f, 210.0f, 220.0f}) {
            spPlayer->GetRootNode()->SetTranslate(NiPoint3(fX, 0.0f, 0.0f));
            SoundPool::UpdatePools(0.0f);
        }
        EXPECT_EQ(AllocationCounter::GetAllocationCount(), uiBefore);
        EXPECT_EQ(kChannel.GetPlayingCount(), 0u);
        EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    }
    g_PKMAINCHAR = nullptr;
}

} // namespace
