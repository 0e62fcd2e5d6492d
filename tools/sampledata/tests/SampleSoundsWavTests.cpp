// The sample sounds' WAV files as the sample writer writes them, read through the sound
// library's file reader from the client's sound folder.

#include "tools/sampledata/SampleSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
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

// On the library's deviceless output the music streams from its file and ends after its half
// second when played once (the music player's restart waits for that end); the plain loop loads
// as a 2D sample and the positioned one as a 3D sample of the provider.
TEST_F(SampleSoundsWavTest, TheMusicStreamsToItsEndAndTheLoopsLoadAsSamples) {
    constexpr std::uint32_t kRate = 44100;
    MssUseDevicelessOutput(kRate);
    AIL_startup();
    ASSERT_NE(AIL_quick_startup(1, 0, kRate, 16, 2), 0);
    HDIGDRIVER hDriver = nullptr;
    AIL_quick_handles(&hDriver, nullptr, nullptr);
    ASSERT_NE(hDriver, nullptr);
    auto Rms = [](std::size_t uiFrames) {
        std::vector<std::int16_t> kOut(uiFrames * 2);
        MssRenderOutput(kOut.data(), uiFrames);
        double dSum = 0.0;
        for (const std::int16_t sValue : kOut) {
            dSum += static_cast<double>(sValue) * sValue;
        }
        return std::sqrt(dSum / static_cast<double>(kOut.size()));
    };

    const std::string kMusic = JoinPath(GetSoundDir(), kSampleMusicTrack);
    HSTREAM hStream = AIL_open_stream(hDriver, kMusic.c_str(), 0);
    ASSERT_NE(hStream, nullptr);
    S32 iTotal = 0;
    S32 iAt = 0;
    AIL_stream_ms_position(hStream, &iTotal, &iAt);
    EXPECT_EQ(iTotal, static_cast<S32>(kSampleMusicFrames * 1000 / kSampleSoundRate));
    AIL_set_stream_loop_count(hStream, 1);
    AIL_start_stream(hStream);
    EXPECT_GT(Rms(kRate / 4), 1000.0);
    EXPECT_EQ(AIL_stream_status(hStream), static_cast<S32>(SMP_PLAYING));
    Rms(kRate / 2);
    EXPECT_EQ(AIL_stream_status(hStream), static_cast<S32>(SMP_DONE));
    EXPECT_EQ(Rms(kRate / 10), 0.0);
    AIL_close_stream(hStream);

    for (const char* pcName : {kSampleAmbiencePlainSound, kSampleAmbiencePositionedSound}) {
        SCOPED_TRACE(pcName);
        void* pvBlock = AIL_file_read(JoinPath(GetSoundDir(), pcName), nullptr);
        ASSERT_NE(pvBlock, nullptr);
        HSAMPLE hSample = AIL_allocate_file_sample(hDriver, pvBlock, 0);
        EXPECT_NE(hSample, nullptr);
        AIL_release_sample_handle(hSample);
        AIL_mem_free_lock(pvBlock);
    }
    HPROENUM uiNext = HPROENUM_FIRST;
    HPROVIDER hProvider = nullptr;
    char* pcProvider = nullptr;
    ASSERT_NE(AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcProvider), 0);
    AIL_open_3D_provider(hProvider);
    void* pvBlock = AIL_file_read(JoinPath(GetSoundDir(), kSampleAmbiencePositionedSound), nullptr);
    ASSERT_NE(pvBlock, nullptr);
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(hProvider);
    ASSERT_NE(hSample, nullptr);
    EXPECT_EQ(AIL_set_3D_sample_file(hSample, pvBlock), 1);
    AIL_release_3D_sample_handle(hSample);
    AIL_shutdown();
    MssUseDevicelessOutput(0);
    AIL_mem_free_lock(pvBlock);
}
