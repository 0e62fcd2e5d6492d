// The mix of 2D and 3D samples as the output carries it: levels, sides, rates, loops, offsets
// and statuses.

#include <cmath>
#include <gtest/gtest.h>

#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
#include "platform/sound/tests/SoundFixtures.h"

using namespace SoundFixtures;

namespace {

// A 16-bit sample is read as a part of 32768 and written as a part of 32767, so 16384 goes in as
// 0.5 and comes out as 16383.5.
constexpr double kFull = 16384.0 * 32767.0 / 32768.0; // the constant fixtures' level out

// The file image reaches the library through a block of the session. A failed allocation comes
// back as null; it is not reported here.
HSAMPLE Sample2D(Session& kSession, const std::string& kWav) {
    return AIL_allocate_file_sample(kSession.hDriver, kSession.Block(kWav), 0);
}

// Each case sets a pair of levels, reads it back and measures both channels of the output. The
// 8-bit case can share kFull with the others because 16384 is 64 * 256 and so loses nothing in 8
// bits.
TEST(SoundMixerTest, TwoDimensionalLevelsSetEachChannel) {
    Session kSession;
    const struct {
        float fLeft;
        float fRight;
        std::uint16_t usChannels;
        std::uint16_t usBits;
    } akCases[] = {{1.0f, 1.0f, 1, 16},
                   {0.5f, 0.25f, 1, 16},
                   {0.0f, 1.0f, 2, 16},
                   {0.75f, 0.75f, 1, 8},
                   {1.5f, -1.0f, 1, 16}};
    for (const auto& kCase : akCases) {
        HSAMPLE h = Sample2D(kSession, PcmWav(Constant(2000, kCase.usChannels, 16384),
                                              kCase.usChannels, kOutputRate, kCase.usBits));
        ASSERT_NE(h, nullptr);
        AIL_set_sample_volume_levels(h, kCase.fLeft, kCase.fRight);
        // Both start at a value no case expects, so a call that writes nothing fails the checks
        // below.
        F32 fLeft = -1.0f;
        F32 fRight = -1.0f;
        AIL_sample_volume_levels(h, &fLeft, &fRight);
        // Levels are held to 0..1 when they are set: the pair 1.5 and -1.0 must read back, and
        // sound, as 1.0 and 0.0.
        const float fWantLeft =
            kCase.fLeft > 1.0f ? 1.0f : (kCase.fLeft < 0.0f ? 0.0f : kCase.fLeft);
        const float fWantRight =
            kCase.fRight > 1.0f ? 1.0f : (kCase.fRight < 0.0f ? 0.0f : kCase.fRight);
        EXPECT_FLOAT_EQ(fLeft, fWantLeft);
        EXPECT_FLOAT_EQ(fRight, fWantRight);
        AIL_start_sample(h);
        const std::vector<std::int16_t> kOut = kSession.Render(1000);
        // The output is interleaved left, right, so 1000 and 1001 are the two channels of frame
        // 500, halfway through what was rendered.
        EXPECT_NEAR(kOut[1000], kFull * fWantLeft, 2.0) << kCase.fLeft;
        EXPECT_NEAR(kOut[1001], kFull * fWantRight, 2.0) << kCase.fRight;
        // The sample has 2000 frames and only 1000 were rendered. Released here, it cannot sound
        // on into the next case and add to its level.
        AIL_release_sample_handle(h);
    }
}

// One file frame is one output frame here, so the 1000 frames allow an exact check: the status has
// to change with the very block that carries the last frame, neither a frame early nor at the next
// render.
TEST(SoundMixerTest, StatusFollowsTheSampleToItsLastFrame) {
    Session kSession;
    HSAMPLE h = Sample2D(kSession, PcmWav(Constant(1000, 1, 8000), 1, kOutputRate));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(AIL_sample_status(h), SMP_DONE);
    AIL_start_sample(h);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);
    kSession.Render(999);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);
    std::vector<std::int16_t> kOut = kSession.Render(1);
    EXPECT_NE(kOut[0], 0); // the last frame
    EXPECT_EQ(AIL_sample_status(h), SMP_DONE);
    kOut = kSession.Render(10);
    EXPECT_EQ(kOut[0], 0);

    // Stopping keeps the place; starting again begins at the start.
    AIL_start_sample(h);
    kSession.Render(300);
    AIL_stop_sample(h);
    EXPECT_EQ(AIL_sample_status(h), SMP_STOPPED);
    // The position is given in whole milliseconds, rounded down: the 1000 frames make 22 ms, and
    // the 300 frames played make 6 ms.
    S32 iTotal = 0;
    S32 iCurrent = 0;
    AIL_sample_ms_position(h, &iTotal, &iCurrent);
    EXPECT_EQ(iTotal, 1000 * 1000 / 44100);
    EXPECT_EQ(iCurrent, 300 * 1000 / 44100);
    kOut = kSession.Render(100);
    EXPECT_EQ(kOut[0], 0);
    // Rendering while stopped must not move the position. The null shows that a caller may leave
    // out the total.
    AIL_sample_ms_position(h, nullptr, &iCurrent);
    EXPECT_EQ(iCurrent, 300 * 1000 / 44100);
    AIL_start_sample(h);
    // 999 frames without an end prove the start from frame 0. Had the sample gone on from frame
    // 300, only 700 would have been left and it would be done by now.
    kSession.Render(999);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);

    AIL_release_sample_handle(h);
    // The handle is still asked after its release: it has to answer with SMP_FREE and a rate of 0.
    EXPECT_EQ(AIL_sample_status(h), SMP_FREE);
    EXPECT_EQ(AIL_sample_playback_rate(h), 0);
}

// A count is the number of plays in total, not of repeats after the first, and 0 means without
// end. Both samples run in the same mix, so each render moves both on.
TEST(SoundMixerTest, LoopCountsPlayThatManyTimes) {
    Session kSession;
    const std::string kWav = PcmWav(Constant(500, 1, 8000), 1, kOutputRate);
    HSAMPLE hThrice = Sample2D(kSession, kWav);
    HSAMPLE hForever = Sample2D(kSession, kWav);
    AIL_set_sample_loop_count(hThrice, 3);
    AIL_set_sample_loop_count(hForever, 0);
    AIL_start_sample(hThrice);
    AIL_start_sample(hForever);
    // Three plays of 500 frames end with output frame 1500, so the sample still plays after 1499.
    kSession.Render(1499);
    EXPECT_EQ(AIL_sample_status(hThrice), SMP_PLAYING);
    kSession.Render(1);
    EXPECT_EQ(AIL_sample_status(hThrice), SMP_DONE);
    const std::vector<std::int16_t> kOut = kSession.Render(10000);
    EXPECT_EQ(AIL_sample_status(hForever), SMP_PLAYING);
    // This is the left channel of the last frame rendered. hThrice has ended, so the level is that
    // of hForever alone, after 11500 frames or 23 plays.
    EXPECT_NEAR(kOut[2 * 9999], 8000.0 * 32767 / 32768, 2.0);
}

TEST(SoundMixerTest, PositionsAndRates) {
    Session kSession;
    const std::vector<std::int16_t> kRamp = Ramp(4000);
    HSAMPLE h = Sample2D(kSession, PcmWav(kRamp, 1, 22050));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(AIL_sample_playback_rate(h), 22050);
    // A byte position before the start: playing begins at that frame.
    AIL_set_sample_position(h, 2001); // frame 1000, whole frames
    // A mono 16-bit frame has 2 bytes, so byte 2001 lies inside frame 1000 and is rounded down to
    // its beginning. A start keeps a position set beforehand instead of going back to frame 0.
    AIL_start_sample(h);
    std::vector<std::int16_t> kOut = kSession.Render(4);
    EXPECT_NEAR(kOut[0], kRamp[1000] * 32767.0 / 32768.0, 1.0);
    // At half the output rate each frame lasts two output frames, in between interpolated.
    EXPECT_NEAR(kOut[2], (kRamp[1000] + kRamp[1001]) / 2.0 * 32767.0 / 32768.0, 1.0);
    EXPECT_NEAR(kOut[4], kRamp[1001] * 32767.0 / 32768.0, 1.0);

    // Milliseconds count at the playback rate; the file lasts twice its frames at 22050.
    AIL_set_sample_ms_position(h, 100);
    // At 22050 frames a second 100 ms are exactly 2205 frames, so the value reads back without a
    // rounding loss.
    S32 iCurrent = 0;
    AIL_sample_ms_position(h, nullptr, &iCurrent);
    EXPECT_EQ(iCurrent, 100);
    AIL_set_sample_ms_position(h, 0);
    AIL_start_sample(h);
    // The position was set back to 0, so all 4000 frames play, each for two output frames: 8000 in
    // total, with the end on the last of them.
    kSession.Render(7999);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);
    kSession.Render(1);
    EXPECT_EQ(AIL_sample_status(h), SMP_DONE);

    // Twice the file's rate: a quarter of the output frames.
    AIL_set_sample_playback_rate(h, 44100);
    // A rate of 0 is ignored, and the 44100 set before it stays.
    AIL_set_sample_playback_rate(h, 0);
    EXPECT_EQ(AIL_sample_playback_rate(h), 44100);
    AIL_start_sample(h);
    // At 44100 one file frame is one output frame: the 4000 frames now last 4000, and output frame
    // 10 carries file frame 10 without interpolation. The start after the end began at frame 0
    // again.
    kOut = kSession.Render(3999);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);
    EXPECT_NEAR(kOut[2 * 10], kRamp[10] * 32767.0 / 32768.0, 1.0);
    kSession.Render(1);
    EXPECT_EQ(AIL_sample_status(h), SMP_DONE);
}

// Two measures over one second of output: the sign changes give the pitch, the RMS the level. With
// 45 degrees between file frames, linear interpolation keeps about 95 percent of the RMS, some
// 8061 of 8485. That is a loss of about 424, within the 720 allowed.
TEST(SoundMixerTest, ResamplingKeepsThePitch) {
    Session kSession;
    // A 1 kHz tone at 8 kHz comes out at 1 kHz at the output rate.
    HSAMPLE h = Sample2D(kSession, PcmWav(Sine(8000, 1, 8000, 1000.0f, 12000.0f), 1, 8000));
    AIL_start_sample(h);
    const std::vector<std::int16_t> kOut = kSession.Render(44100);
    int iCrossings = 0;
    // Only the left channel is read, at the even indices. The loop starts at 1 because each frame
    // is compared with the one before it.
    for (std::size_t i = 1; i < 44100; ++i) {
        iCrossings += (kOut[2 * (i - 1)] < 0) != (kOut[2 * i] < 0) ? 1 : 0;
    }
    // A cycle changes sign twice, so 1000 cycles give 2000 changes. The margin of 4 leaves room
    // for the two ends of the second.
    EXPECT_NEAR(iCrossings, 2000, 4);
    // Linear interpolation between eight frames a cycle loses a few percent of the level.
    EXPECT_NEAR(Rms(kOut, 0, 0, 44100), 12000.0 / std::sqrt(2.0), 12000.0 * 0.06);
}

// A 3D sample of a constant mono file, playing forever.
H3DSAMPLE Sample3D(Session& kSession, void* pvWav) {
    H3DSAMPLE h = AIL_allocate_3D_sample_handle(kSession.hProvider);
    // The file is set only on a valid handle. The call returns 0 when it refuses the file, and the
    // test then sees null in both cases.
    if (h == nullptr || AIL_set_3D_sample_file(h, pvWav) == 0) {
        return nullptr;
    }
    AIL_set_3D_sample_loop_count(h, 0);
    return h;
}

// The left and right level of the next frames of the mix, in parts of the full level.
void Levels(Session& kSession, double& dLeft, double& dRight) {
    // The last of the 64 frames is the one measured, so a change made just before the call may
    // take effect anywhere in the first 63. Each call moves the mix on by 64 frames.
    const std::vector<std::int16_t> kOut = kSession.Render(64);
    dLeft = kOut[2 * 63] / kFull;
    dRight = kOut[2 * 63 + 1] / kFull;
}

// Up to the minimum distance the level is full; beyond it, it is the minimum divided by the
// distance, and from the maximum on it is zero.
TEST(SoundMixerTest, ThreeDimensionalLevelFallsBetweenTheDistances) {
    Session kSession;
    void* pvWav = kSession.Block(PcmWav(Constant(1000, 1, 16384), 1, kOutputRate));
    H3DSAMPLE h = Sample3D(kSession, pvWav);
    ASSERT_NE(h, nullptr);
    AIL_set_3D_sample_distances(h, 100.0f, 2.0f); // the maximum first
    F32 fMax = 0.0f;
    F32 fMin = 0.0f;
    AIL_3D_sample_distances(h, &fMax, &fMin);
    EXPECT_FLOAT_EQ(fMax, 100.0f);
    EXPECT_FLOAT_EQ(fMin, 2.0f);
    AIL_start_3D_sample(h);
    // A source in the middle gives each side the root of one half, about 0.707, so that the power
    // of both sides together stays 1.
    const double kCentre = std::sqrt(0.5);
    // With the minimum at 2, distance 8 gives 2 / 8 = 0.25 and distance 50 gives 0.04. At 100 the
    // same rule would still give 0.02, so the 0.0 there tests the cut at the maximum. The factor
    // multiplies the distance first: 16 * 0.5 and 4 * 2 both count as 8.
    const struct {
        float fDistance;
        float fFactor;
        double dLevel;
    } akCases[] = {
        {0.0f, 1.0f, 1.0},   {1.0f, 1.0f, 1.0},   {2.0f, 1.0f, 1.0},
        {8.0f, 1.0f, 0.25},  {50.0f, 1.0f, 0.04}, {100.0f, 1.0f, 0.0},
        {500.0f, 1.0f, 0.0}, {16.0f, 0.5f, 0.25}, {4.0f, 2.0f, 0.25},
    };
    for (const auto& kCase : akCases) {
        // The factor belongs to the provider, not to the sample, and has to reach a sample that is
        // already playing.
        AIL_set_3D_distance_factor(kSession.hProvider, kCase.fFactor);
        AIL_set_3D_position(h, 0.0f, 0.0f, kCase.fDistance); // straight ahead
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(kSession, dLeft, dRight);
        EXPECT_NEAR(dLeft, kCase.dLevel * kCentre, 0.002) << kCase.fDistance;
        EXPECT_NEAR(dRight, kCase.dLevel * kCentre, 0.002) << kCase.fDistance;
    }
    // The volume scales the placed level.
    AIL_set_3D_distance_factor(kSession.hProvider, 1.0f);
    // Distance 1 is inside the minimum, so the placed level is 1 and the volume alone makes the
    // result: 0.5 * 0.707 = 0.354.
    AIL_set_3D_position(h, 0.0f, 0.0f, 1.0f);
    AIL_set_3D_sample_volume(h, 0.5f);
    EXPECT_FLOAT_EQ(AIL_3D_sample_volume(h), 0.5f);
    double dLeft = 0.0;
    double dRight = 0.0;
    Levels(kSession, dLeft, dRight);
    EXPECT_NEAR(dLeft, 0.5 * kCentre, 0.002);
}

TEST(SoundMixerTest, ALibraryStartedAgainBeginsWithTheStartSettings) {
    {
        // The inner block ends this session before the next one is built; the two must not
        // overlap.
        Session kFirst;
        AIL_set_3D_distance_factor(kFirst.hProvider, 0.25f);
        AIL_set_3D_speaker_type(kFirst.hProvider, AIL_3D_HEADPHONE);
        AIL_set_3D_room_type(kFirst.hProvider, 7);
        const S32 iTwo = 2;
        // The assert makes sure the limit of 2 was accepted. Otherwise reading 64 in the second
        // session would prove nothing.
        ASSERT_EQ(AIL_set_3D_provider_preference(kFirst.hProvider, kMssMaxSamplesName, &iTwo), 1);
    }
    // A second start in one process (a second login) hears with the start values, not the
    // last session's.
    Session kSession;
    EXPECT_EQ(AIL_3D_speaker_type(kSession.hProvider), AIL_3D_2_SPEAKER);
    EXPECT_EQ(AIL_3D_room_type(kSession.hProvider), 0);
    S32 iLimit = 0;
    AIL_3D_provider_attribute(kSession.hProvider, kMssMaxSamplesName, &iLimit);
    EXPECT_EQ(iLimit, 64);
    void* pvWav = kSession.Block(PcmWav(Constant(1000, 1, 16384), 1, kOutputRate));
    H3DSAMPLE h = Sample3D(kSession, pvWav);
    ASSERT_NE(h, nullptr);
    AIL_set_3D_sample_distances(h, 100.0f, 2.0f);
    // The factor is checked by ear, through the level. A 0.25 left over from the first session
    // would turn distance 4 into 1, inside the minimum of 2, and the level would be full.
    AIL_set_3D_position(h, 0.0f, 0.0f, 4.0f); // distance factor 1: half the level
    AIL_start_3D_sample(h);
    double dLeft = 0.0;
    double dRight = 0.0;
    Levels(kSession, dLeft, dRight);
    EXPECT_NEAR(dLeft, 0.5 * std::sqrt(0.5), 0.002);
    EXPECT_NEAR(dRight, 0.5 * std::sqrt(0.5), 0.002);
}

// The side comes from the listener's own axes: its right is up cross facing, which for up +y and
// facing +z is +x. The share of the direction that points right, from -1 to 1, sets the balance.
TEST(SoundMixerTest, ThreeDimensionalSideFollowsTheListener) {
    Session kSession;
    void* pvWav = kSession.Block(PcmWav(Constant(1000, 1, 16384), 1, kOutputRate));
    H3DSAMPLE h = Sample3D(kSession, pvWav);
    ASSERT_NE(h, nullptr);
    AIL_start_3D_sample(h);
    // With s as that share, left is cos((1 + s) * pi / 4) and right is sin of the same angle. At
    // 45 degrees s is 0.707, which gives about 0.228 and 0.974. Ahead and behind both have s = 0
    // and sound alike. The moved listener at x = 10 has the sample at x = 9 on its left, so only
    // the difference of the positions counts.
    const struct {
        const char* pcName;
        float afListener[3];
        float afFacing[3];
        float afUp[3];
        float afSample[3];
        double dLeft;
        double dRight;
    } akCases[] = {
        {"right of a listener facing +z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 0.0, 1.0},
        {"left of a listener facing +z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, 1.0, 0.0},
        {"behind", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, std::sqrt(0.5), std::sqrt(0.5)},
        {"ahead of a listener facing +x is its left",
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         1.0,
         0.0},
        {"ahead and right at 45 degrees",
         {0, 0, 0},
         {0, 0, 1},
         {0, 1, 0},
         {0.5f, 0, 0.5f},
         std::cos((1.0 + std::sqrt(0.5)) * 3.14159265 / 4.0),
         std::sin((1.0 + std::sqrt(0.5)) * 3.14159265 / 4.0)},
        {"moved listener", {10, 0, 10}, {0, 0, 1}, {0, 1, 0}, {9, 0, 10}, 1.0, 0.0},
        {"upside-down listener", {0, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, 1.0, 0.0},
    };
    for (const auto& kCase : akCases) {
        AIL_set_3D_position(kSession.hListener, kCase.afListener[0], kCase.afListener[1],
                            kCase.afListener[2]);
        AIL_set_3D_orientation(kSession.hListener, kCase.afFacing[0], kCase.afFacing[1],
                               kCase.afFacing[2], kCase.afUp[0], kCase.afUp[1], kCase.afUp[2]);
        AIL_set_3D_position(h, kCase.afSample[0], kCase.afSample[1], kCase.afSample[2]);
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(kSession, dLeft, dRight);
        EXPECT_NEAR(dLeft, kCase.dLeft, 0.002) << kCase.pcName;
        EXPECT_NEAR(dRight, kCase.dRight, 0.002) << kCase.pcName;
    }
    // The library keeps what it is given: no axis is turned on the way in or out.
    F32 afRead[6] = {};
    // These reads see what the last case of the loop left behind: the sample at x = 1, the
    // listener facing +z with its up at -y. Changing the last case changes the values expected
    // here.
    AIL_3D_position(h, &afRead[0], &afRead[1], &afRead[2]);
    EXPECT_EQ(afRead[0], 1.0f);
    AIL_3D_orientation(kSession.hListener, &afRead[0], &afRead[1], &afRead[2], &afRead[3],
                       &afRead[4], &afRead[5]);
    EXPECT_EQ(afRead[2], 1.0f);
    EXPECT_EQ(afRead[4], -1.0f);
    AIL_set_3D_velocity_vector(h, 0.001f, 0.0f, -0.0005f);
    AIL_3D_velocity(h, &afRead[0], &afRead[1], &afRead[2]);
    EXPECT_FLOAT_EQ(afRead[0], 0.001f);
    EXPECT_FLOAT_EQ(afRead[2], -0.0005f);
}

// The cone and the occlusion each give a factor, and the two are multiplied. The sample stays
// ahead of the listener at full distance level, so nothing else lowers what is measured.
TEST(SoundMixerTest, ConeAndOcclusionLowerTheLevel) {
    Session kSession;
    void* pvWav = kSession.Block(PcmWav(Constant(1000, 1, 16384), 1, kOutputRate));
    H3DSAMPLE h = Sample3D(kSession, pvWav);
    ASSERT_NE(h, nullptr);
    AIL_start_3D_sample(h);
    AIL_set_3D_position(h, 0.0f, 0.0f, 1.0f); // ahead of the listener, at the minimum distance
    AIL_set_3D_sample_cone(h, 60.0f, 120.0f, 0.25f);
    F32 afCone[3] = {};
    AIL_3D_sample_cone(h, &afCone[0], &afCone[1], &afCone[2]);
    EXPECT_EQ(afCone[0], 60.0f);
    EXPECT_EQ(afCone[1], 120.0f);
    EXPECT_EQ(afCone[2], 0.25f);
    const double kCentre = std::sqrt(0.5);
    const float kHalf = std::sqrt(0.5f);
    // The cone angles are full widths, so their edges lie 30 and 60 degrees off the facing. The
    // sample at +z has the listener towards -z: facing aside is 90 degrees off and outside, and 45
    // degrees is halfway, giving (1 + 0.25) / 2 = 0.625. Occlusion o leaves 1 - o, so 0.25 * 0.5 =
    // 0.125 for both together.
    const struct {
        const char* pcName;
        float afFacing[3];
        float fOcclusion;
        double dLevel;
    } akCases[] = {
        {"facing the listener", {0, 0, -1}, 0.0f, 1.0},
        {"facing away", {0, 0, 1}, 0.0f, 0.25},
        {"facing aside", {1, 0, 0}, 0.0f, 0.25},
        {"halfway between the cones", {kHalf, 0, -kHalf}, 0.0f, 0.625},
        {"occluded by half", {0, 0, -1}, 0.5f, 0.5},
        {"occluded and facing away", {0, 0, 1}, 0.5f, 0.125},
        {"fully occluded", {0, 0, -1}, 1.0f, 0.0},
    };
    for (const auto& kCase : akCases) {
        AIL_set_3D_orientation(h, kCase.afFacing[0], kCase.afFacing[1], kCase.afFacing[2], 0.0f,
                               1.0f, 0.0f);
        AIL_set_3D_sample_occlusion(h, kCase.fOcclusion);
        EXPECT_FLOAT_EQ(AIL_3D_sample_occlusion(h), kCase.fOcclusion);
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(kSession, dLeft, dRight);
        EXPECT_NEAR(dLeft, kCase.dLevel * kCentre, 0.003) << kCase.pcName;
    }
    // Obstruction and the effects level are kept and read back; they change no level here.
    AIL_set_3D_sample_occlusion(h, 0.0f);
    // The last case left the sample fully occluded. Without the occlusion taken back and the
    // sample facing the listener, the level below could not show that the next two settings leave
    // it alone.
    AIL_set_3D_orientation(h, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    AIL_set_3D_sample_obstruction(h, 0.4f);
    AIL_set_3D_sample_effects_level(h, 0.3f);
    EXPECT_FLOAT_EQ(AIL_3D_sample_obstruction(h), 0.4f);
    EXPECT_FLOAT_EQ(AIL_3D_sample_effects_level(h), 0.3f);
    double dLeft = 0.0;
    double dRight = 0.0;
    Levels(kSession, dLeft, dRight);
    EXPECT_NEAR(dLeft, kCentre, 0.002);
}

TEST(SoundMixerTest, ThreeDimensionalSamplesPlayToTheirEnd) {
    Session kSession;
    // A stereo file is heard as its mono mix; its offsets are bytes of the file's frames.
    std::vector<std::int16_t> kStereo = Constant(1000, 2, 0);
    for (std::size_t i = 0; i < 1000; ++i) {
        // Only the left channel gets a signal, so the mono mix is (16384 + 0) / 2, half the full
        // level.
        kStereo[2 * i] = 16384;
    }
    void* pvWav = kSession.Block(PcmWav(kStereo, 2, kOutputRate));
    // Sample3D is not used here because it loops forever, and this test needs a single play with
    // an end.
    H3DSAMPLE h = AIL_allocate_3D_sample_handle(kSession.hProvider);
    ASSERT_EQ(AIL_set_3D_sample_file(h, pvWav), 1);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_DONE);
    EXPECT_EQ(AIL_3D_sample_playback_rate(h), 44100);
    // A stereo 16-bit frame has 4 bytes, so 2000 bytes are 500 frames and 500 remain to be played.
    AIL_set_3D_sample_offset(h, 2000); // frame 500
    EXPECT_EQ(AIL_3D_sample_offset(h), 2000u);
    AIL_start_3D_sample(h);
    EXPECT_EQ(AIL_active_3D_sample_count(kSession.hProvider), 1);
    const std::vector<std::int16_t> kOut = kSession.Render(499);
    // No position was set, so the sound is in the middle: the half from the mono mix times 0.707
    // on the left.
    EXPECT_NEAR(kOut[0] / kFull, 0.5 * std::sqrt(0.5), 0.002);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_PLAYING);
    kSession.Render(1);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_DONE);
    // A sample that has reached its end no longer counts as active, though its handle is still
    // allocated.
    EXPECT_EQ(AIL_active_3D_sample_count(kSession.hProvider), 0);
    AIL_start_3D_sample(h);
    AIL_stop_3D_sample(h);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_STOPPED);

    // A 3D sample takes PCM only, and closing the provider releases it.
    void* pvAdpcm = kSession.Block(AdpcmWav(Constant(1000, 1, 100), 1, 22050, 256));
    EXPECT_EQ(AIL_set_3D_sample_file(h, pvAdpcm), 0);
    AIL_close_3D_provider(kSession.hProvider);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_FREE);
    // A closed provider gives out no new handles.
    EXPECT_EQ(AIL_allocate_3D_sample_handle(kSession.hProvider), nullptr);
}

} // namespace
