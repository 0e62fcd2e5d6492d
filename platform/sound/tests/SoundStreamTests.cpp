// Streams: decoded from the file piece by piece as they play, with the same sound as a loaded
// sample, their transport and positions, and damaged data.

#include <gtest/gtest.h>

#include "platform/sound/Mss.h"
#include "platform/sound/tests/SoundFixtures.h"

using namespace SoundFixtures;

namespace {

// Longer than the stream's decoding window, so it is read in several pieces.
constexpr std::size_t kFrames = 20000;

// Each format is played as a stream and then as a loaded sample, and the two outputs have to agree
// in every value. All are written under the same file name, so the format has to be found from the
// contents.
TEST(SoundStreamTest, StreamsSoundAsTheLoadedSample) {
    const struct {
        const char* pcName;
        std::string kBytes;
    } akCases[] = {
        {"pcm16 stereo", PcmWav(Sine(kFrames, 2, 22050, 440.0f, 9000.0f), 2, 22050)},
        {"pcm8 mono", PcmWav(Sine(kFrames, 1, 44100, 440.0f, 9000.0f), 1, 44100, 8)},
        {"adpcm stereo", AdpcmWav(Sine(kFrames, 2, 44100, 440.0f, 9000.0f), 2, 44100, 1024)},
        {"mp3 mono", Mp3(Sine(kFrames, 1, 44100, 440.0f, 9000.0f), 1, 44100)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Session kSession;
        const std::string kPath = kSession.WriteFile("music.snd", kCase.kBytes);
        HSTREAM hStream = AIL_open_stream(kSession.hDriver, kPath.c_str(), 0);
        ASSERT_NE(hStream, nullptr);
        EXPECT_EQ(AIL_stream_status(hStream), static_cast<S32>(SMP_DONE));
        AIL_start_stream(hStream);
        // 50000 frames cover the longest case: 20000 frames at 22050 last 40000 output frames. The
        // silence after the end is compared as well.
        const std::vector<std::int16_t> kStreamed = kSession.Render(50000);
        EXPECT_EQ(AIL_stream_status(hStream), static_cast<S32>(SMP_DONE));
        // Closed before the sample starts, so the second render carries the sample alone.
        AIL_close_stream(hStream);
        EXPECT_EQ(AIL_stream_status(hStream), static_cast<S32>(SMP_FREE));

        HSAMPLE hSample =
            AIL_allocate_file_sample(kSession.hDriver, kSession.Block(kCase.kBytes), 0);
        ASSERT_NE(hSample, nullptr);
        AIL_start_sample(hSample);
        const std::vector<std::int16_t> kLoaded = kSession.Render(50000);
        // Differences are counted and checked once, since a check per value could report up to
        // 100000 failures.
        std::size_t uiDifferent = 0;
        for (std::size_t i = 0; i < kLoaded.size(); ++i) {
            uiDifferent += kLoaded[i] != kStreamed[i] ? 1u : 0u;
        }
        EXPECT_EQ(uiDifferent, 0u);
        // Two silent outputs would also be equal. A sine of 9000 has an RMS of about 6364, so 3000
        // shows that there was sound.
        EXPECT_GT(Rms(kStreamed, 0, 0, 10000), 3000.0);
    }
}

TEST(SoundStreamTest, PauseLoopsAndPositions) {
    Session kSession;
    const std::vector<std::int16_t> kRamp = Ramp(kFrames);
    const std::string kPath = kSession.WriteFile("ramp.wav", PcmWav(kRamp, 1, kOutputRate));
    HSTREAM h = AIL_open_stream(kSession.hDriver, kPath.c_str(), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(AIL_stream_playback_rate(h), 44100);
    S32 iTotal = 0;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    S32 iCurrent = -1;
    AIL_stream_ms_position(h, &iTotal, &iCurrent);
    EXPECT_EQ(iTotal, static_cast<S32>(kFrames * 1000 / 44100));
    EXPECT_EQ(iCurrent, 0);

    AIL_set_stream_volume_levels(h, 1.0f, 0.5f);
    F32 fLeft = 0.0f;
    F32 fRight = 0.0f;
    AIL_stream_volume_levels(h, &fLeft, &fRight);
    EXPECT_EQ(fLeft, 1.0f);
    EXPECT_EQ(fRight, 0.5f);
    AIL_set_stream_loop_count(h, 2);
    AIL_start_stream(h);
    std::vector<std::int16_t> kOut = kSession.Render(5000);
    // Positions are bytes of the file's data: 5000 mono 16-bit frames are 10000 bytes.
    EXPECT_EQ(AIL_stream_position(h), 10000);
    AIL_pause_stream(h, 1);
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_STOPPED));
    kOut = kSession.Render(100);
    EXPECT_EQ(kOut[0], 0);
    // Unlike a stopped sample that is started again, a paused stream goes on where it was: the
    // next frame out is 5000, although 100 frames of silence were rendered in between.
    AIL_pause_stream(h, 0);
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_PLAYING));
    kOut = kSession.Render(1);
    EXPECT_NEAR(kOut[0], kRamp[5000] * 32767.0 / 32768.0, 1.0);
    EXPECT_NEAR(kOut[1], kRamp[5000] * 0.5 * 32767.0 / 32768.0, 1.0);
    // Two plays: the rest of the first and the whole second.
    kSession.Render(kFrames - 5001 + kFrames - 1);
    // 5001 frames of the first play are out, so 14999 of it and 20000 of the second remain. The
    // render above takes all but one of these 34999.
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_PLAYING));
    kSession.Render(1);
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_DONE));

    // A position set before the start is where it starts: in milliseconds and in bytes.
    AIL_set_stream_ms_position(h, 100);
    AIL_stream_ms_position(h, nullptr, &iCurrent);
    EXPECT_EQ(iCurrent, 100);
    AIL_set_stream_position(h, 2 * 12345);
    EXPECT_EQ(AIL_stream_position(h), 2 * 12345);
    // The count of 2 from above would otherwise still hold for this start.
    AIL_set_stream_loop_count(h, 1);
    AIL_start_stream(h);
    kOut = kSession.Render(1);
    EXPECT_NEAR(kOut[0], kRamp[12345] * 32767.0 / 32768.0, 1.0);
    // A position past the end is the end.
    AIL_set_stream_position(h, 0x7FFFFFFF);
    // The position is held to the data's length, 40000 bytes, so a start there has nothing left to
    // play.
    EXPECT_EQ(AIL_stream_position(h), static_cast<S32>(2 * kFrames));
    AIL_start_stream(h);
    kSession.Render(1);
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_DONE));
}

// Damage met while playing ends the stream with SMP_DONE, while a file that is already wrong at
// opening gives no stream at all. The number of frames heard before the end shows how far decoding
// got.
TEST(SoundStreamTest, DamagedDataEndsTheStreamAsDone) {
    Session kSession;
    const std::string kAdpcm = AdpcmWav(Constant(kFrames, 1, 5000), 1, kOutputRate, 512);
    const std::string kMp3 = Mp3(Sine(kFrames, 1, 44100, 440.0f, 9000.0f), 1, 44100);
    std::string kBadBlock = kAdpcm;
    // The data starts at byte 60 in blocks of 512 bytes, and the step index is the third byte of a
    // block's header. Valid indices end at 88, so 200 is refused. A mono block holds 1017 frames,
    // so the ten blocks before it give exactly 10170.
    kBadBlock[60 + 512 * 10 + 2] = static_cast<char>(200); // block 10's step index
    const std::string kPcm = PcmWav(Constant(kFrames, 1, 5000), 1, kOutputRate);
    // Half of the MP3's bytes should give about half of its frames. The margin of 2304 is two MPEG
    // frames of 1152 samples on either side.
    const struct {
        const char* pcName;
        std::string kBytes;
        S32 iLoops;
        std::size_t uiMinFrames; // played before it ends
        std::size_t uiMaxFrames;
    } akCases[] = {
        // Forever, yet the damaged block ends it.
        {"adpcm block with a bad step index", kBadBlock, 0, 10 * 1017, 10 * 1017},
        // mpg123 takes a cut file for a shorter one.
        {"mp3 cut short", kMp3.substr(0, kMp3.size() / 2), 1, kFrames / 2 - 2304,
         kFrames / 2 + 2304},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        const std::string kPath = kSession.WriteFile("damaged.snd", kCase.kBytes);
        HSTREAM h = AIL_open_stream(kSession.hDriver, kPath.c_str(), 0);
        ASSERT_NE(h, nullptr);
        AIL_set_stream_loop_count(h, kCase.iLoops);
        AIL_start_stream(h);
        const std::vector<std::int16_t> kOut = kSession.Render(kFrames);
        EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_DONE));
        // Counts back over the silence at the end, on the left channel, to find the last frame
        // heard. The test for 0 comes first, so a wholly silent output does not index before the
        // start.
        std::size_t uiPlayed = kFrames;
        while (uiPlayed > 0 && kOut[2 * (uiPlayed - 1)] == 0) {
            --uiPlayed;
        }
        EXPECT_GE(uiPlayed, kCase.uiMinFrames);
        EXPECT_LE(uiPlayed, kCase.uiMaxFrames);
        // The next case writes the same file name, so this stream is closed first.
        AIL_close_stream(h);
    }
    // A WAV file cut short is found out by its header: its data chunk is longer than the file.
    EXPECT_EQ(AIL_open_stream(kSession.hDriver,
                              kSession.WriteFile("cut.wav", kPcm.substr(0, 44 + 6000)).c_str(), 0),
              nullptr);
    EXPECT_EQ(AIL_open_stream(kSession.hDriver, kSession.kFolder.PathOf("missing.wav").c_str(), 0),
              nullptr);
    // The file is valid here, which leaves the null driver as the only reason to fail.
    EXPECT_EQ(AIL_open_stream(nullptr, kSession.WriteFile("ok.wav", kPcm).c_str(), 0), nullptr);
}

} // namespace
