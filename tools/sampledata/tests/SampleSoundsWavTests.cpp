// The sample sounds' WAV files as the sample writer writes them, read through the sound
// library's file reader from the client's sound folder.

#include "tools/sampledata/SampleSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "platform/sound/Mss.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

class SampleSoundsWavTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleSounds(m_kFolder.Path(), kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    }

    void TearDown() override { InitClientDirectories(); }

    TempFolder m_kFolder;
};

struct SoundFile {
    const char* pcName; // relative to the sound folder
    std::uint32_t uiFrames;
    float fHertz;
};

const SoundFile kSoundFiles[] = {
    {kSampleMusicTrack, kSampleMusicFrames, kSampleMusicHertz},
    {kSampleAmbiencePlainSound, kSampleAmbiencePlainFrames, kSampleAmbiencePlainHertz},
    {kSampleAmbiencePositionedSound, kSampleAmbiencePositionedFrames,
     kSampleAmbiencePositionedHertz},
};

} // namespace

// Each WAV reads through the sound library's reader from the sound folder as 16-bit mono PCM
// at the low rate, with its frames, a tone near the peak, and no jump from its end back to its
// start larger than a step within it (the loops do not click).
TEST_F(SampleSoundsWavTest, EveryWavReadsThroughTheSoundLibrary) {
    for (const SoundFile& kFile : kSoundFiles) {
        SCOPED_TRACE(kFile.pcName);
        const std::string kPath = JoinPath(GetSoundDir(), kFile.pcName);
        const S32 iSize = AIL_file_size(kPath.c_str());
        ASSERT_GT(iSize, 0);
        std::unique_ptr<void, void (*)(void*)> spBlock(AIL_file_read(kPath.c_str(), nullptr),
                                                       &AIL_mem_free_lock);
        ASSERT_NE(spBlock, nullptr);
        EXPECT_EQ(AIL_file_type(spBlock.get(), iSize), AILFILETYPE_PCM_WAV);
        AILSOUNDINFO kInfo = {};
        ASSERT_EQ(AIL_WAV_info(spBlock.get(), &kInfo), 1);
        EXPECT_EQ(kInfo.rate, kSampleSoundRate);
        EXPECT_EQ(kInfo.channels, 1);
        EXPECT_EQ(kInfo.bits, 16);
        EXPECT_EQ(kInfo.samples, kFile.uiFrames);
        ASSERT_EQ(kInfo.data_len, kFile.uiFrames * 2u);

        const auto* pucData = static_cast<const std::uint8_t*>(kInfo.data_ptr);
        int iPeak = 0;
        int iLargestStep = 0;
        std::uint32_t uiRises = 0;
        int iPrevious = LittleEndian::LoadI16(pucData);
        for (std::uint32_t i = 1; i < kFile.uiFrames; i++) {
            const int iSample = LittleEndian::LoadI16(pucData + 2 * i);
            iPeak = std::max(iPeak, std::abs(iSample));
            iLargestStep = std::max(iLargestStep, std::abs(iSample - iPrevious));
            uiRises += iPrevious < 0 && iSample >= 0 ? 1u : 0u;
            iPrevious = iSample;
        }
        EXPECT_NEAR(iPeak, kSampleSoundAmplitude, kSampleSoundAmplitude * 0.02);
        // One rise through zero a cycle.
        const double dCycles =
            static_cast<double>(kFile.fHertz) * kFile.uiFrames / kSampleSoundRate;
        EXPECT_NEAR(uiRises, dCycles, 1.0);
        EXPECT_LE(std::abs(LittleEndian::LoadI16(pucData) - iPrevious), iLargestStep);
    }
}
