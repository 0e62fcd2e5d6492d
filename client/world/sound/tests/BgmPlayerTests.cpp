// The music player on the engine's audio over the deviceless output: its states, the
// cross-fade's gains at set clock times, the map music of "MapViewInfo" rows, the volume in the
// mix, both restart rules of the frame step, the town chosen by the minimap area, missing files
// and the debugger trace.

// The table writer comes before the sound library's header: its column types U32 and F32 would
// otherwise shadow that header's types of the same names.
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/SoundLayerHooks.h"
#include "client/world/sound/tests/SoundPoolTestSupport.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/object/NiSystem.h"
#include "platform/system/CRandom.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// The comment's ten seconds make the sample rate 44100 a second: 441000 / 44100 = 10, and kShort
// is 2205 / 44100 = 0.05 s.
constexpr std::size_t kLong = 441000; // ten seconds
constexpr std::size_t kShort = 2205;  // a twentieth of a second
// Enough of the mix for a short track's stream to reach its end.
constexpr std::size_t kPastShortEnd = 8820;

// The whole "MapViewInfo" row as the client's table has it.
constexpr std::size_t kRowSize = 218;

// One map of the test's "MapViewInfo.brn": its id, name, three track names, pause and volume;
// uiSize below kRowSize cuts the row short.
struct MusicMap {
    // The defaults describe a silent map: a name that starts with '-' ends the track list, so
    // three dashes leave no track to draw from.
    std::uint16_t usId = 0;
    const char* pcMap = "";
    const char* apcTracks[3] = {"-", "-", "-"};
    // Milliseconds in the row, though the player waits in whole seconds: 2500 counts as 2.
    std::uint16_t usPauseMs = 0;
    // A percentage: 80 gives the track a gain factor of 0.8, which is multiplied by the music
    // volume and the master volume.
    std::uint32_t uiVolume = 100;
    std::size_t uiSize = kRowSize;
};

// Null counts as not playing, so a test can pass GetCurrentSource() straight in when no track was
// loaded.
bool IsPlaying(NiAudioSource* pkSource) {
    return pkSource && pkSource->GetStatus() == NiMilesSource::STATUS_PLAYING;
}

// Building a std::string from a null pointer is undefined, so null becomes a visible text that
// makes a comparison fail with a readable message.
std::string Text(const char* pcText) {
    return pcText ? pcText : "(null)";
}

// SeedGiving
//   The first seed whose first draws of rand, modulo iModulo, are the given values.
unsigned int SeedGiving(std::initializer_list<int> kDraws, int iModulo) {
    // The tests name the draws they want and search for a seed, so that none depends on a
    // hard-coded seed. SeedGiving({0, 1}, 2) returns the first seed whose first draw is even and
    // whose second is odd. The search itself leaves the generator somewhere in its sequence, so
    // the caller must pass the result to srand before the player draws.
    for (unsigned int uiSeed = 1; uiSeed < 100000; uiSeed++) {
        msvcrt::srand(uiSeed);
        bool bMatch = true;
        for (int iDraw : kDraws) {
            // After a mismatch the && stops further draws. That does no harm, since the next
            // candidate is seeded afresh.
            bMatch = bMatch && msvcrt::rand() % iModulo == iDraw;
        }
        if (bMatch) {
            return uiSeed;
        }
    }
    // A value has to be returned, so the failure is recorded without ending the test and seed 1
    // stands in.
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

class BgmPlayerTest : public SoundPoolTest {
protected:
    // The order matters. The base class comes first because MakePlayer relies on its Ready, and
    // the clock is replaced and set to zero before a player exists, so that fades and end times
    // are measured on the test's clock from the start.
    void SetUp() override {
        SoundPoolTest::SetUp();
        // A frequency of 1000000 makes one count one microsecond, so m_iMicroseconds is the clock
        // itself.
        SetPerformanceCounterSource([this] { return m_iMicroseconds; }, 1000000);
        NiRestartHighResSeconds();
        NiHighResSeconds(); // the clock's zero
        // The setter hands back the hook it replaces. It is kept because this lambda captures the
        // fixture and must not outlive it.
        m_kAreaBefore = SetMiniMapAreaHook([this] { return m_iArea; });
        m_spPlayer = MakePlayer();
    }

    // Undoes SetUp with the players first, while the audio of the base class still exists. The
    // area hook and the counter source both capture this fixture, so they have to be replaced
    // before it is destroyed, or a later call would read a dead object.
    void TearDown() override {
        m_spPlayer.reset();
        m_kExtraPlayers.clear();
        SetMiniMapAreaHook(m_kAreaBefore);
        // The table is held globally, and a test that expects no map rows would otherwise find
        // those of the test before it.
        MapViewInfoHolder::ReleaseInstance();
        SetPerformanceCounterSource({}, 0);
        NiRestartHighResSeconds();
        // In standard C a generator never seeded behaves as after srand(1), so the next test
        // starts from that sequence whatever was drawn here.
        msvcrt::srand(1);
        SoundPoolTest::TearDown();
    }

    // MakePlayer
    //   A player initialised with the music channel's two sources and enabled.
    std::unique_ptr<BgmPlayer> MakePlayer() {
        auto spPlayer = std::make_unique<BgmPlayer>();
        // An ASSERT macro returns without a value and so cannot stand in a function that returns
        // one; a failed Ready is recorded and the test goes on.
        EXPECT_TRUE(Ready(*spPlayer, 2));
        return spPlayer;
    }

    // FreshPlayer
    //   Another player for one case of a table, kept until the end of the test.
    BgmPlayer& FreshPlayer() {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        // Players of earlier cases live on, which is why the table tests silence theirs before the
        // next case.
        m_kExtraPlayers.push_back(MakePlayer());
        return *m_kExtraPlayers.back();
    }

    // LoadMaps
    //   Writes and loads the maps as "MapViewInfo.brn".
    bool LoadMaps(const std::vector<MusicMap>& kMaps) const {
        TableWriter kWriter(MapViewInfoHolder::kVersion);
        for (const MusicMap& kMap : kMaps) {
            TableRecord kFull;
            // Fields go in the order of the row: id, name, three tracks, pause, zeros, volume,
            // zeros. The writer has no field names, so a change of order here would put values
            // where the player does not look for them.
            kFull.U16(kMap.usId).Text(kMap.pcMap, 12);
            for (const char* pcTrack : kMap.apcTracks) {
                kFull.Text(pcTrack, BgmPlayer::kRowTrackSize);
            }
            // The fields up to and including the pause take 112 bytes, so the zeros fill the gap
            // from there to the volume's offset.
            kFull.U16(kMap.usPauseMs).Zeros(BgmPlayer::kRowVolumeOffset - 112);
            // The 4 is the volume itself; the zeros bring the row to kRowSize, 218 bytes.
            kFull.U32(kMap.uiVolume).Zeros(kRowSize - BgmPlayer::kRowVolumeOffset - 4);
            TableRecord kRow;
            // The full row is built first and then cut, so a short row is a true prefix of a whole
            // one. A uiSize beyond the data is held to the data's length.
            kRow.Bytes(kFull.Data().data(), std::min(kMap.uiSize, kFull.Data().size()));
            if (!kWriter.AddRecord(kRow)) {
                return false;
            }
        }
        const std::string kPath = m_kFolder.PathOf("MapViewInfo.brn");
        // The load is tried only after a successful write. Either failure gives false, which the
        // tests check with ASSERT_TRUE before they use the maps.
        return kWriter.Write(kPath) && MapViewInfoHolder::Load(kPath.c_str());
    }

    // At
    //   The clock set to fSeconds, then the sound layer's frame: every source's update (the
    //   fades) and the player's.
    void At(float fSeconds, BgmPlayer* pkPlayer = nullptr) {
        // The product is taken in double, since 185.5 s is 185,500,000 microseconds, far above
        // 2^24, where a float no longer holds every whole number. Nothing makes the clock run
        // forward only: tests also set it back to 0 between cases.
        m_iMicroseconds = static_cast<std::int64_t>(static_cast<double>(fSeconds) * 1e6);
        // The time is read once, so the sources and the player work with the same instant.
        const float fTime = NiHighResSeconds();
        // The sources go first so that the player sees the gains of this frame. In the other order
        // a fade that has just reached silence would be cleaned up one frame late, and checks made
        // right after a single At would fail.
        System()->UpdateAllSources(fTime);
        (pkPlayer ? *pkPlayer : *m_spPlayer).Update(fTime);
    }

    // EndTrackAt
    //   Renders the mix past a short track's end and runs the frame at fSeconds.
    void EndTrackAt(float fSeconds, BgmPlayer* pkPlayer = nullptr) {
        // Two kinds of time are at work: fades and pauses follow the test's clock, while a stream
        // advances only with the samples rendered. Moving the clock alone therefore ends no track.
        // The 8820 samples rendered here go well past the 2205 of a short one, and the frame that
        // follows lets the player notice the end.
        PlayOut(kPastShortEnd);
        At(fSeconds, pkPlayer);
    }

    // Read by the counter source whenever the clock is asked for. Setting it alone runs no frame;
    // At does both.
    std::int64_t m_iMicroseconds = 0;
    // The area the minimap hook reports; a test sets it before the call or frame that is to read
    // it.
    std::int32_t m_iArea = 0;
    MiniMapAreaHook m_kAreaBefore;
    std::unique_ptr<BgmPlayer> m_spPlayer;
    std::vector<std::unique_ptr<BgmPlayer>> m_kExtraPlayers;
};

// Pins the values a player has before its first track. The current and previous slots differ from
// the start, 0 and 1, which lets the first cross-fade simply swap them.
TEST_F(BgmPlayerTest, StartsIdleOnTwoPlaceholderSlots) {
    BgmPlayer& kPlayer = *m_spPlayer;
    EXPECT_EQ(kPlayer.GetCapacity(), 2u);
    EXPECT_EQ(kPlayer.GetNameCount(), 2u);
    EXPECT_EQ(Text(kPlayer.GetName(0)), "bogus");
    EXPECT_EQ(Text(kPlayer.GetName(1)), "bogus");
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle);
    // No track has ended yet; -1 lies before any reading of a clock that starts at zero.
    EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), -1.0f);
    EXPECT_EQ(kPlayer.GetCurrentSlot(), 0u);
    EXPECT_EQ(kPlayer.GetPreviousSlot(), 1u);
    EXPECT_EQ(kPlayer.GetMapId(), BgmPlayer::kNoMap);
    EXPECT_FLOAT_EQ(kPlayer.GetFadeTime(), 6.0f);
    EXPECT_FLOAT_EQ(kPlayer.GetGainFactor(), 1.0f);
    EXPECT_EQ(kPlayer.GetCurrentSource(), nullptr);
    // Without a source budget's audio system the player cannot start.
    SoundSourceBudget kSilent(nullptr, 100);
    BgmPlayer kUnready;
    EXPECT_FALSE(kUnready.Init(kSilent, 2));
}

// Follows one track through fade in, playing, fade out and idle. The state changes to fading out
// at once in Stop, but becomes idle only in the frame that finds the source silent.
TEST_F(BgmPlayerTest, PlaysThenFadesOutAndGoesIdleOnceSilent) {
    WriteSound("login.wav", kLong);
    BgmPlayer& kPlayer = *m_spPlayer;
    kPlayer.SetFadeTime(1.0f);
    // The second argument asks for looping: 1 gives the source a loop count of 0, which is
    // endless, while 0 gives a count of 1, a single pass. The third is the track's gain factor.
    kPlayer.Play("login.wav", 1, 1.0f);
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying);
    EXPECT_TRUE(kPlayer.IsPlayingTrack());
    EXPECT_EQ(Text(kPlayer.GetCurrentName()), "login.wav");
    EXPECT_EQ(Text(kPlayer.GetName(0)), "login.wav");
    NiAudioSource* pkSource = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkSource));
    EXPECT_TRUE(pkSource->IsStreamed());
    EXPECT_EQ(pkSource->GetType(), NiAudioSource::TYPE_2D);
    EXPECT_EQ(pkSource->GetLoopCount(), 0u); // loops
    // With no track to cross from, the fade begins at exactly 0, not at kFadeInStartGain as in a
    // cross-fade.
    EXPECT_FLOAT_EQ(pkSource->GetGain(), 0.0f);
    EXPECT_EQ(kPlayer.GetPlayingCount(), 1u);

    // The fade in from 0 over the fade time.
    At(0.5f);
    EXPECT_NEAR(pkSource->GetGain(), 0.5f, 1e-4);
    At(1.5f);
    EXPECT_FLOAT_EQ(pkSource->GetGain(), 1.0f);
    EXPECT_NEAR(MixLevel(), 1.0, 0.01);

    // The clock stands at 1.5, so the one-second fade out is half done at 2.0 and finished at 2.5;
    // the frame at 2.6 is the first one here to find silence.
    kPlayer.Stop();
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateFadingOut);
    EXPECT_FALSE(kPlayer.IsPlayingTrack());
    EXPECT_FALSE(kPlayer.IsRestartPending());
    At(2.0f);
    EXPECT_NEAR(pkSource->GetGain(), 0.5f, 1e-4);
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateFadingOut);
    EXPECT_TRUE(IsPlaying(pkSource));
    At(2.6f);
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle);
    EXPECT_FALSE(IsPlaying(pkSource));
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
    // A stopped player does not restart, however long it waits.
    At(400.0f);
    EXPECT_FALSE(kPlayer.IsRestartPending());
    EXPECT_FALSE(IsPlaying(kPlayer.GetCurrentSource()));
}

// The new track takes the other slot while the old one stays reachable as the previous source,
// until a frame finds it silent.
TEST_F(BgmPlayerTest, ACrossFadeMovesTheOldTrackToThePreviousSlotUntilSilent) {
    WriteSound("a.wav", kLong);
    WriteSound("b.wav", kLong);
    BgmPlayer& kPlayer = *m_spPlayer;
    kPlayer.SetFadeTime(2.0f);
    kPlayer.SetVolume(0.8f);
    kPlayer.Play("a.wav", 1, 1.0f);
    // A counted reference keeps the old source alive after the player lets go of it, so that its
    // status can still be read at the end.
    NiRefPtr<NiAudioSource> spOld = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(spOld));
    At(2.5f);
    EXPECT_FLOAT_EQ(spOld->GetGain(), 0.8f);

    // Both fades start at 2.5 and last 2 s, so they end at 4.5.
    kPlayer.Play("b.wav", 1, 1.0f);
    EXPECT_EQ(kPlayer.GetCurrentSlot(), 1u);
    EXPECT_EQ(kPlayer.GetPreviousSlot(), 0u);
    EXPECT_EQ(kPlayer.GetPreviousSource(), spOld);
    EXPECT_EQ(Text(kPlayer.GetName(1)), "b.wav");
    NiAudioSource* pkNew = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkNew));
    EXPECT_FLOAT_EQ(pkNew->GetGain(), BgmPlayer::kFadeInStartGain);
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying);
    EXPECT_EQ(kPlayer.GetPlayingCount(), 2u);

    struct Moment {
        float fAt;
        float fOldGain;
        float fNewGain;
    };
    // The old gain is 0.8 * (1 - (t - 2.5) / 2): at 3.0 a quarter of the fade is over and 0.6 is
    // left. The new one climbs by the same share from 1e-4 to 0.8, which gives about 0.2001 at
    // 3.0.
    const Moment kMoments[] = {
        {3.0f, 0.6f, 1e-4f + 0.25f * (0.8f - 1e-4f)},
        {3.5f, 0.4f, 1e-4f + 0.5f * (0.8f - 1e-4f)},
        {4.0f, 0.2f, 1e-4f + 0.75f * (0.8f - 1e-4f)},
    };
    for (const Moment& kMoment : kMoments) {
        At(kMoment.fAt);
        EXPECT_NEAR(spOld->GetGain(), kMoment.fOldGain, 1e-4) << kMoment.fAt;
        EXPECT_NEAR(pkNew->GetGain(), kMoment.fNewGain, 1e-4) << kMoment.fAt;
        EXPECT_EQ(kPlayer.GetPreviousSource(), spOld) << kMoment.fAt;
    }
    // Both tracks are heard while they cross.
    EXPECT_NEAR(MixLevel(), 0.8, 0.01);

    // Silent, the old track is stopped and freed; the clean-up marks the player idle.
    At(4.6f);
    EXPECT_EQ(kPlayer.GetPreviousSource(), nullptr);
    EXPECT_FALSE(IsPlaying(spOld));
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle);
    EXPECT_TRUE(IsPlaying(pkNew));
    EXPECT_FLOAT_EQ(pkNew->GetGain(), 0.8f);
    EXPECT_EQ(kPlayer.GetPlayingCount(), 1u);
    EXPECT_NEAR(MixLevel(), 0.8, 0.01);
}

// There are two slots, so a third track within the fade must evict one. It takes the slot of the
// oldest, which is cut off while still audible, and the track that was fading in turns round and
// fades out.
TEST_F(BgmPlayerTest, ATrackChangeWithinTheFadeFreesTheFirstAndFadesTheSecondOut) {
    WriteSound("a.wav", kLong);
    WriteSound("b.wav", kLong);
    WriteSound("c.wav", kLong);
    BgmPlayer& kPlayer = *m_spPlayer;
    kPlayer.SetFadeTime(2.0f);
    kPlayer.SetVolume(0.8f);
    kPlayer.Play("a.wav", 1, 1.0f);
    At(2.5f);
    // Both older sources are held by reference, because the player frees them during the test and
    // their status is read afterwards. Holding the first also means that the third source cannot
    // be given its address, on which the later inequality check relies.
    NiRefPtr<NiAudioSource> spFirst = kPlayer.GetCurrentSource();
    kPlayer.Play("b.wav", 1, 1.0f);
    NiRefPtr<NiAudioSource> spSecond = kPlayer.GetCurrentSource();
    At(3.0f);
    // A quarter of the way from 1e-4 to 0.8, about 0.2001: the fade began at 2.5, lasts 2 s and
    // stands at 3.0.
    const float fSecondGain = 1e-4f + 0.25f * (0.8f - 1e-4f);
    ASSERT_NEAR(spSecond->GetGain(), fSecondGain, 1e-4);

    // The first, still fading, is freed from the slot the third takes; the second fades out.
    kPlayer.Play("c.wav", 1, 1.0f);
    EXPECT_EQ(kPlayer.GetCurrentSlot(), 0u);
    EXPECT_EQ(kPlayer.GetPreviousSource(), spSecond);
    EXPECT_FALSE(IsPlaying(spFirst));
    NiAudioSource* pkThird = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkThird));
    EXPECT_NE(pkThird, spFirst);
    EXPECT_EQ(Text(kPlayer.GetName(0)), "c.wav");
    EXPECT_FLOAT_EQ(pkThird->GetGain(), BgmPlayer::kFadeInStartGain);
    EXPECT_EQ(kPlayer.GetPlayingCount(), 2u);
    // The fade out starts from the gain the second track had reached, not from the full 0.8.
    // Halfway between 3.0 and 5.0 it is about 0.1.
    At(4.0f);
    EXPECT_NEAR(spSecond->GetGain(), fSecondGain * 0.5f, 1e-4);
    EXPECT_NEAR(pkThird->GetGain(), 1e-4f + 0.5f * (0.8f - 1e-4f), 1e-4);
    At(5.1f);
    EXPECT_EQ(kPlayer.GetPreviousSource(), nullptr);
    EXPECT_FALSE(IsPlaying(spSecond));
    EXPECT_FLOAT_EQ(pkThird->GetGain(), 0.8f);
    EXPECT_TRUE(IsPlaying(pkThird));
}

// A fade time of 0 takes a different path: tracks replace each other in one slot, no previous
// source is left, and Stop reaches idle by itself without waiting for a frame. Other tests use
// this to silence a player at once.
TEST_F(BgmPlayerTest, WithoutAFadeTimeTracksSwitchAndStopAtOnce) {
    WriteSound("a.wav", kLong);
    WriteSound("b.wav", kLong);
    BgmPlayer& kPlayer = *m_spPlayer;
    kPlayer.SetFadeTime(0.0f);
    kPlayer.Play("a.wav", 1, 1.0f);
    NiRefPtr<NiAudioSource> spFirst = kPlayer.GetCurrentSource();
    At(0.1f);
    EXPECT_FLOAT_EQ(spFirst->GetGain(), 1.0f);
    // No cross-fade: the same slot, the old track stopped.
    kPlayer.Play("b.wav", 1, 1.0f);
    EXPECT_EQ(kPlayer.GetCurrentSlot(), 0u);
    EXPECT_FALSE(IsPlaying(spFirst));
    EXPECT_EQ(kPlayer.GetPreviousSource(), nullptr);
    NiAudioSource* pkSecond = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkSecond));
    At(0.2f);
    EXPECT_NEAR(MixLevel(), 1.0, 0.01);

    kPlayer.Stop();
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle);
    EXPECT_FALSE(IsPlaying(pkSecond));
    EXPECT_FALSE(kPlayer.IsPlayingTrack());
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
}

// Play compares the name with the current one without regard to case and returns early on a match.
// The name stays current after the track has ended, so asking again does not restart it either;
// the map restart rule inherits this.
TEST_F(BgmPlayerTest, ATrackAskedForAgainDoesNothing) {
    WriteSound("theme.wav", kShort);
    for (const char* pcAgain : {"theme.wav", "THEME.WAV", "Theme.Wav"}) {
        BgmPlayer& kPlayer = FreshPlayer();
        kPlayer.Play("theme.wav", 0, 1.0f);
        NiAudioSource* pkSource = kPlayer.GetCurrentSource();
        ASSERT_TRUE(IsPlaying(pkSource)) << pcAgain;
        {
            DebugOutputCapture kTrace;
            // The other arguments differ on purpose: had the call gone through, the loop count
            // would be 0 and the factor 0.5. The empty trace shows that it returned before the
            // line written for a new track.
            kPlayer.Play(pcAgain, 1, 0.5f);
            EXPECT_EQ(kTrace.Text(), "") << pcAgain;
        }
        EXPECT_EQ(kPlayer.GetCurrentSource(), pkSource) << pcAgain;
        EXPECT_FLOAT_EQ(kPlayer.GetGainFactor(), 1.0f) << pcAgain;
        EXPECT_EQ(pkSource->GetLoopCount(), 1u) << pcAgain;

        // Also once it has ended.
        EndTrackAt(1.0f, &kPlayer);
        ASSERT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << pcAgain;
        kPlayer.Play(pcAgain, 1, 0.5f);
        EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << pcAgain;
        EXPECT_EQ(kPlayer.GetCurrentSource(), pkSource) << pcAgain;
        EXPECT_FALSE(IsPlaying(pkSource)) << pcAgain;
        EXPECT_FALSE(kPlayer.IsPlayingTrack()) << pcAgain;
    }
}

// Covers which rows count and how the track is picked. A track behind a dash is not counted, even
// if its name is filled: {"-", "f2.wav", "f3.wav"} has none, and "-silence" ends the list just as
// "-" does.
TEST_F(BgmPlayerTest, MapMusicCountsTheTracksBeforeTheFirstDash) {
    for (const char* pcTrack : {"f1.wav", "f2.wav", "f3.wav"}) {
        WriteSound(pcTrack, kLong);
    }
    ASSERT_TRUE(LoadMaps({
        {1, "Field01", {"-", "f2.wav", "f3.wav"}, 0, 100},
        {2, "Field02", {"f1.wav", "-", "f3.wav"}, 0, 100},
        {3, "Field03", {"f1.wav", "f2.wav", "-silence"}, 0, 80},
        {4, "Field04", {"f1.wav", "f2.wav", "f3.wav"}, 0, 50},
        {5, "Field05", {"f1.wav", "f2.wav", "f3.wav"}, 0, 100, 167}, // ends inside the volume
        {9, "Field09", {"f1.wav", "f2.wav", "f3.wav"}, 0, 100},
    }));
    struct Case {
        // The id asked for and the id kept differ when no usable row is found: the player then
        // stores kNoMap.
        std::uint16_t usMapId;
        std::uint16_t usStoredMapId;
        std::uint32_t uiTrackCount;
        float fGainFactor;
    };
    const Case kCases[] = {
        {1, 1, 0, 1.0f},
        {2, 2, 1, 1.0f},
        {3, 3, 2, 0.8f},
        {4, 4, 3, 0.5f},
        {5, BgmPlayer::kNoMap, 0, 1.0f},  // a row too short counts as none
        {7, BgmPlayer::kNoMap, 0, 1.0f},  // no row
        {10, BgmPlayer::kNoMap, 0, 1.0f}, // above the largest id
    };
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        msvcrt::srand(7);
        // Draws the number the player is about to draw; seeding with 7 again afterwards makes its
        // first draw the same.
        const int iDraw = msvcrt::rand();
        msvcrt::srand(7);
        kPlayer.PlayMapMusic(kCase.usMapId);
        EXPECT_EQ(kPlayer.GetMapId(), kCase.usStoredMapId) << kCase.usMapId;
        EXPECT_EQ(kPlayer.GetTrackCount(), kCase.uiTrackCount) << kCase.usMapId;
        EXPECT_FLOAT_EQ(kPlayer.GetGainFactor(), kCase.fGainFactor) << kCase.usMapId;
        NiAudioSource* pkSource = kPlayer.GetCurrentSource();
        // Such a case must leave the loop here, as the modulo below would divide by zero.
        if (kCase.uiTrackCount == 0) {
            EXPECT_EQ(pkSource, nullptr) << kCase.usMapId;
            EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << kCase.usMapId;
            EXPECT_EQ(Text(kPlayer.GetCurrentName()), "") << kCase.usMapId;
            continue;
        }
        // The draw modulo the track count is the index: a draw of 7 with three tracks gives 1, and
        // so "f2.wav", since the files are numbered from 1.
        const std::uint32_t uiIndex = static_cast<std::uint32_t>(iDraw) % kCase.uiTrackCount;
        EXPECT_EQ(kPlayer.GetTrackIndex(), uiIndex) << kCase.usMapId;
        const std::string kExpected = "f" + std::to_string(uiIndex + 1) + ".wav";
        EXPECT_EQ(Text(kPlayer.GetCurrentName()), kExpected) << kCase.usMapId;
        ASSERT_TRUE(IsPlaying(pkSource)) << kCase.usMapId;
        EXPECT_EQ(pkSource->GetLoopCount(), 1u) << kCase.usMapId; // once
        EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying) << kCase.usMapId;
    }
}

// The level in the mix is the product of map percentage, music volume and master volume: map 2 at
// music volume 0.5 gives 0.5 * 0.5 * 1.0 = 0.25.
TEST_F(BgmPlayerTest, TheMapsVolumePercentageScalesTheMix) {
    WriteSound("loud.wav", kLong);
    WriteSound("soft.wav", kLong);
    ASSERT_TRUE(LoadMaps({
        {1, "Loud", {"loud.wav", "-", "-"}, 0, 100},
        {2, "Soft", {"soft.wav", "-", "-"}, 0, 50},
    }));
    struct Case {
        std::uint16_t usMapId;
        float fMusicVolume;
        float fMaster;
        double dLevel;
    };
    const Case kCases[] = {
        {1, 1.0f, 1.0f, 1.0},
        {2, 1.0f, 1.0f, 0.5},
        {2, 0.5f, 1.0f, 0.25},
        {1, 0.5f, 0.5f, 0.25},
    };
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        // The master volume belongs to the class, not to one player, so it is set for each case
        // and put back to 1 after the loop.
        SoundPool::SetMasterVolume(kCase.fMaster);
        kPlayer.SetVolume(kCase.fMusicVolume);
        kPlayer.SetFadeTime(0.0f);
        kPlayer.PlayMapMusic(kCase.usMapId);
        At(0.1f, &kPlayer);
        EXPECT_NEAR(MixLevel(), kCase.dLevel, 0.005) << kCase.usMapId << " " << kCase.fMusicVolume;
        // With no fade time this silences the player at once. It lives on until the end of the
        // test and would otherwise add its level to the next case.
        kPlayer.Stop();
    }

    // The music volume and the master volume reach a playing track with its map's factor.
    BgmPlayer& kPlayer = FreshPlayer();
    SoundPool::SetMasterVolume(1.0f);
    kPlayer.SetFadeTime(0.0f);
    kPlayer.PlayMapMusic(2);
    At(0.2f, &kPlayer);
    NiAudioSource* pkSource = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkSource));
    kPlayer.SetVolume(0.6f);
    // 0.6 * 0.5 = 0.3, and the halved master then makes it 0.15. No frame runs in between, so both
    // setters reach the playing source directly.
    EXPECT_FLOAT_EQ(pkSource->GetGain(), 0.3f);
    SoundPool::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(pkSource->GetGain(), 0.15f);
    EXPECT_FLOAT_EQ(kPlayer.GetVolume(), 0.6f);
    EXPECT_NEAR(MixLevel(), 0.15, 0.005);
}

// Once the pause is over, a frame draws anew among the map's tracks. A draw of the current track
// starts nothing, as Play ignores a repeated name, and yet it uses up the pending restart.
TEST_F(BgmPlayerTest, AfterTheMapsPauseTheFrameDrawsTheNextTrack) {
    WriteSound("m1.wav", kShort);
    WriteSound("m2.wav", kShort);
    WriteSound("login.wav", kShort);
    // A pause of 2500 ms counts as 2 whole seconds.
    ASSERT_TRUE(LoadMaps({{1, "Field01", {"m1.wav", "m2.wav", "-"}, 2500, 50}}));
    struct Case {
        const char* pcWhat;
        // Plays a track by name after the map's music. The map stays in force, so the restart
        // draws from its tracks, and since the current name is now "login.wav" even the map's
        // first track counts as new.
        bool bThenByName;
        int iFirstDraw;
        int iRestartDraw;
        const char* pcAfter;
        bool bPlaysAgain;
    };
    const Case kCases[] = {
        {"the other track", false, 0, 1, "m2.wav", true},
        {"the same track", false, 0, 0, "m1.wav", false},
        {"after music by name", true, 0, 1, "m2.wav", true},
        {"after music by name, first track", true, 0, 0, "m1.wav", true},
    };
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        kPlayer.SetFadeTime(0.0f);
        // Two consecutive draws modulo the two tracks: the first for PlayMapMusic, the second for
        // the restart. Playing by name in between must not draw, or the second would be lost.
        msvcrt::srand(SeedGiving({kCase.iFirstDraw, kCase.iRestartDraw}, 2));
        // The case before left the clock at 12.5 or later; the times below count from 0.
        m_iMicroseconds = 0;
        kPlayer.PlayMapMusic(1);
        ASSERT_EQ(Text(kPlayer.GetCurrentName()), "m1.wav") << kCase.pcWhat;
        if (kCase.bThenByName) {
            kPlayer.Play("login.wav", 0, 1.0f);
        }
        // The end time kept is that of the frame which noticed the end, here 10.0.
        EndTrackAt(10.0f, &kPlayer);
        EXPECT_TRUE(kPlayer.IsRestartPending()) << kCase.pcWhat;
        EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 10.0f) << kCase.pcWhat;
        EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << kCase.pcWhat;
        // Exactly 2 s after the end is not yet enough, as the wait must be exceeded. At 12.25 it
        // is, while a pause of the full 2.5 s would still be running; that frame tells the two
        // apart.
        At(12.0f, &kPlayer);
        EXPECT_TRUE(kPlayer.IsRestartPending()) << kCase.pcWhat;
        At(12.25f, &kPlayer);
        EXPECT_FALSE(kPlayer.IsRestartPending()) << kCase.pcWhat;
        EXPECT_EQ(kPlayer.GetTrackIndex(), static_cast<std::uint32_t>(kCase.iRestartDraw))
            << kCase.pcWhat;
        EXPECT_EQ(Text(kPlayer.GetCurrentName()), kCase.pcAfter) << kCase.pcWhat;
        NiAudioSource* pkSource = kPlayer.GetCurrentSource();
        EXPECT_EQ(IsPlaying(pkSource), kCase.bPlaysAgain) << kCase.pcWhat;
        EXPECT_EQ(kPlayer.IsPlayingTrack(), kCase.bPlaysAgain) << kCase.pcWhat;
        if (kCase.bPlaysAgain) {
            // The frame's restart plays at the full music volume and once.
            EXPECT_FLOAT_EQ(kPlayer.GetGainFactor(), 1.0f) << kCase.pcWhat;
            EXPECT_EQ(pkSource->GetLoopCount(), 1u) << kCase.pcWhat;
            At(12.5f, &kPlayer);
            EXPECT_FLOAT_EQ(pkSource->GetGain(), 1.0f) << kCase.pcWhat;
        } else {
            // The early return in Play leaves the map's own factor in place, 50 percent.
            EXPECT_FLOAT_EQ(kPlayer.GetGainFactor(), 0.5f) << kCase.pcWhat;
            // Nothing is pending: later frames start nothing.
            At(30.0f, &kPlayer);
            EXPECT_FALSE(IsPlaying(kPlayer.GetCurrentSource())) << kCase.pcWhat;
        }
    }
}

// A restart that is due can go three ways: with a row but no tracks it is dropped, without the row
// it stays pending, and with the row back it is carried out.
TEST_F(BgmPlayerTest, TheRestartNeedsTheMapsRowAndATrack) {
    WriteSound("m1.wav", kShort);
    WriteSound("login.wav", kShort);
    const std::vector<MusicMap> kMaps = {
        {1, "Empty01", {"-", "m1.wav", "-"}, 0, 100},
        {2, "Field02", {"m1.wav", "-", "-"}, 0, 100},
    };
    ASSERT_TRUE(LoadMaps(kMaps));
    BgmPlayer& kPlayer = *m_spPlayer;
    kPlayer.SetFadeTime(0.0f);

    // A map without tracks, then music by name: nothing to draw from, nothing plays.
    kPlayer.PlayMapMusic(1);
    ASSERT_EQ(kPlayer.GetMapId(), 1u);
    ASSERT_EQ(kPlayer.GetTrackCount(), 0u);
    kPlayer.Play("login.wav", 0, 1.0f);
    EndTrackAt(5.0f);
    ASSERT_TRUE(kPlayer.IsRestartPending());
    // The pause is 0, so 1 s after the end the restart is due. The track count of 0 means no index
    // can be drawn, and the pending mark is cleared all the same.
    At(6.0f);
    EXPECT_FALSE(kPlayer.IsRestartPending());
    EXPECT_EQ(Text(kPlayer.GetCurrentName()), "login.wav");
    EXPECT_FALSE(IsPlaying(kPlayer.GetCurrentSource()));

    // Without the map's row the restart waits for it.
    m_iMicroseconds = 0;
    kPlayer.PlayMapMusic(2);
    ASSERT_EQ(Text(kPlayer.GetCurrentName()), "m1.wav");
    MapViewInfoHolder::ReleaseInstance();
    EndTrackAt(10.0f);
    // 90 s after the end a pause of 0 is long over, so it is the missing row alone that holds the
    // restart back.
    At(100.0f);
    EXPECT_TRUE(kPlayer.IsRestartPending());
    ASSERT_TRUE(LoadMaps(kMaps));
    At(101.0f);
    EXPECT_FALSE(kPlayer.IsRestartPending());
    // Its one track is the current one: asked again, it does not start.
    EXPECT_EQ(kPlayer.GetTrackIndex(), 0u);
    EXPECT_FALSE(IsPlaying(kPlayer.GetCurrentSource()));
}

// With no map set, a frame more than 180 s after the end draws rand modulo 3. A 1 starts the same
// track again, even though Play with its name would do nothing; a 0 or 2 begins a new wait.
TEST_F(BgmPlayerTest, WithoutMapMusicAnEndedTrackMayStartAgainEvery180Seconds) {
    WriteSound("login.wav", kShort);
    struct Case {
        int iDraw;
        bool bRestarts;
    };
    const Case kCases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        kPlayer.SetFadeTime(0.0f);
        m_iMicroseconds = 0;
        kPlayer.Play("login.wav", 0, 1.0f);
        NiAudioSource* pkFirst = kPlayer.GetCurrentSource();
        ASSERT_TRUE(IsPlaying(pkFirst)) << kCase.iDraw;
        EndTrackAt(5.0f, &kPlayer);
        ASSERT_TRUE(kPlayer.IsRestartPending()) << kCase.iDraw;
        // Seeded only now, so that the wanted value is the next draw. The frame at 185.0 must not
        // draw, or the one at 185.5 would get the second value.
        msvcrt::srand(SeedGiving({kCase.iDraw}, 3));
        // Exactly 180 seconds is not yet more than 180.
        At(185.0f, &kPlayer);
        EXPECT_TRUE(kPlayer.IsRestartPending()) << kCase.iDraw;
        EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 5.0f) << kCase.iDraw;
        At(185.5f, &kPlayer);
        EXPECT_EQ(kPlayer.IsRestartPending(), !kCase.bRestarts) << kCase.iDraw;
        // Fetched again, because a restart may have put another source in the slot.
        NiAudioSource* pkSource = kPlayer.GetCurrentSource();
        EXPECT_EQ(IsPlaying(pkSource), kCase.bRestarts) << kCase.iDraw;
        if (kCase.bRestarts) {
            EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying) << kCase.iDraw;
            EXPECT_EQ(Text(kPlayer.GetCurrentName()), "login.wav");
            EXPECT_EQ(pkSource->GetLoopCount(), 1u) << kCase.iDraw;
            EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 5.0f) << kCase.iDraw;
        } else {
            // The wait starts again from now.
            EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << kCase.iDraw;
            EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 185.5f) << kCase.iDraw;
            // 179.5 s after the new start of the wait, so not yet due, though 360 s have passed
            // since the track ended.
            At(365.0f, &kPlayer);
            EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 185.5f) << kCase.iDraw;
            EXPECT_TRUE(kPlayer.IsRestartPending()) << kCase.iDraw;
        }
    }
}

// For the map named "Qld" the minimap area is itself the track index, and no random draw decides.
// The whole name must match: "Qldx" in area 2 still plays its only track, index 0.
TEST_F(BgmPlayerTest, TheTownQldTakesTheMinimapAreasTrack) {
    for (const char* pcTrack : {"q0.wav", "q1.wav", "q2.wav", "f0.wav"}) {
        WriteSound(pcTrack, kShort);
    }
    ASSERT_TRUE(LoadMaps({
        {1, "Qld", {"q0.wav", "q1.wav", "q2.wav"}, 1000, 100},
        {2, "Qldx", {"f0.wav", "-", "-"}, 1000, 100},
    }));
    struct Case {
        std::uint16_t usMapId;
        std::int32_t iArea;
        // The index is stored as the area gives it, even when no track has it. An area of -1 turns
        // into 0xFFFFFFFF when made unsigned, which is past the track count and so plays nothing.
        std::uint32_t uiIndex;
        const char* pcTrack;
    };
    const Case kCases[] = {
        {1, 0, 0, "q0.wav"},
        {1, 2, 2, "q2.wav"},
        {1, 3, 3, ""},            // past the three tracks: nothing
        {1, -1, 0xFFFFFFFFu, ""}, // no area
        {2, 2, 0, "f0.wav"},      // only "Qld" itself follows the area
    };
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        m_iArea = kCase.iArea;
        kPlayer.PlayMapMusic(kCase.usMapId);
        EXPECT_EQ(kPlayer.GetTrackIndex(), kCase.uiIndex) << kCase.iArea;
        EXPECT_EQ(Text(kPlayer.GetCurrentName()), kCase.pcTrack) << kCase.iArea;
        EXPECT_EQ(IsPlaying(kPlayer.GetCurrentSource()), kCase.pcTrack[0] != '\0') << kCase.iArea;
    }

    // After the pause the area's index is taken and the current track starts again.
    BgmPlayer& kPlayer = FreshPlayer();
    kPlayer.SetFadeTime(0.0f);
    m_iMicroseconds = 0;
    m_iArea = 1;
    kPlayer.PlayMapMusic(1);
    // Held, so that the source loaded anew cannot take its address.
    NiRefPtr<NiAudioSource> spFirst = kPlayer.GetCurrentSource();
    NiAudioSource* pkFirst = spFirst;
    ASSERT_TRUE(IsPlaying(pkFirst));
    EndTrackAt(3.0f, &kPlayer);
    ASSERT_TRUE(kPlayer.IsRestartPending());
    // Changed during the pause, to show that the area is read when the restart falls due. The
    // index becomes 2, while the track that starts is still the current "q1.wav".
    m_iArea = 2;
    // Half a second after the end, within the pause of 1 s; the frame at 4.1 is past it.
    At(3.5f, &kPlayer);
    EXPECT_TRUE(kPlayer.IsRestartPending());
    At(4.1f, &kPlayer);
    EXPECT_FALSE(kPlayer.IsRestartPending());
    EXPECT_EQ(kPlayer.GetTrackIndex(), 2u);
    EXPECT_EQ(Text(kPlayer.GetCurrentName()), "q1.wav");
    NiAudioSource* pkAgain = kPlayer.GetCurrentSource();
    ASSERT_TRUE(IsPlaying(pkAgain));
    EXPECT_NE(pkAgain, pkFirst);
    EXPECT_EQ(pkAgain->GetLoopCount(), 1u);
    EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying);
}

// A file that cannot be loaded leaves no current source and an idle state, but its name is kept as
// the current one. A track already playing is still moved to the previous slot and faded out.
TEST_F(BgmPlayerTest, AMissingFileLeavesThePlayerIdle) {
    WriteSound("real.wav", kLong);
    WriteSound("other.wav", kLong);
    ASSERT_TRUE(LoadMaps({{1, "Field01", {"gone.wav", "-", "-"}, 0, 100}}));
    struct Case {
        const char* pcWhat;
        bool bPlayingBefore;
        bool bByMap;
    };
    const Case kCases[] = {
        {"by name", false, false},
        {"by map", false, true},
        {"by name over a playing track", true, false},
    };
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        kPlayer.SetFadeTime(1.0f);
        m_iMicroseconds = 0;
        NiRefPtr<NiAudioSource> spBefore;
        if (kCase.bPlayingBefore) {
            kPlayer.Play("real.wav", 1, 1.0f);
            spBefore = kPlayer.GetCurrentSource();
            // Past the one-second fade, so the old track is at full gain. Its fade out then runs
            // from 1.5 to 2.5 and is over by the frame at 3.0.
            At(1.5f, &kPlayer);
        }
        if (kCase.bByMap) {
            kPlayer.PlayMapMusic(1);
        } else {
            kPlayer.Play("gone.wav", 1, 1.0f);
        }
        EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStateIdle) << kCase.pcWhat;
        EXPECT_FALSE(kPlayer.IsPlayingTrack()) << kCase.pcWhat;
        EXPECT_EQ(kPlayer.GetCurrentSource(), nullptr) << kCase.pcWhat;
        EXPECT_EQ(Text(kPlayer.GetCurrentName()), "gone.wav") << kCase.pcWhat;
        // The track that played fades out and is freed as before.
        EXPECT_EQ(kPlayer.GetPreviousSource(), spBefore) << kCase.pcWhat;
        At(3.0f, &kPlayer);
        EXPECT_EQ(kPlayer.GetPreviousSource(), nullptr) << kCase.pcWhat;
        EXPECT_FALSE(kPlayer.IsRestartPending()) << kCase.pcWhat;
        // The next request for another track plays it.
        kPlayer.Play("other.wav", 1, 1.0f);
        EXPECT_TRUE(IsPlaying(kPlayer.GetCurrentSource())) << kCase.pcWhat;
        EXPECT_EQ(kPlayer.GetState(), BgmPlayer::kStatePlaying) << kCase.pcWhat;
        // Stops the looping track at once, so that it does not sound on in the next case.
        kPlayer.SetFadeTime(0.0f);
        kPlayer.Stop();
    }
}

// The trace is written for each new name, before it matters whether the file exists: the third
// case has none and still gives the same lines. The second line depends on the player being
// enabled.
TEST_F(BgmPlayerTest, EachNewTrackIsTracedToTheDebugger) {
    WriteSound("login.wav", kLong);
    const std::string kStars(64, '*');
    struct Case {
        bool bEnabled;
        const char* pcName;
    };
    const Case kCases[] = {
        {true, "login.wav"}, {false, "login.wav"}, {true, "%s%n%d.wav"}, // the name is no format
    };
    // If the third name were used as a printf format, its specifiers would fetch arguments that
    // are not there and %n would write through one. It has to come out letter for letter.
    for (const Case& kCase : kCases) {
        BgmPlayer& kPlayer = FreshPlayer();
        kPlayer.SetEnabled(kCase.bEnabled);
        DebugOutputCapture kTrace;
        kPlayer.Play(kCase.pcName, 1, 1.0f);
        std::string kExpected = kStars + kStars + "*************** name" + kCase.pcName +
                                "**************************\n";
        if (kCase.bEnabled) {
            kExpected += "-----------------------enable skipeed---------------------\n";
        }
        EXPECT_EQ(kTrace.Text(), kExpected) << kCase.pcName << " " << kCase.bEnabled;
        // The name is kept either way; only an enabled player plays.
        EXPECT_EQ(Text(kPlayer.GetCurrentName()), kCase.pcName);
        // The first letter tells the one file that exists, "login.wav", from the name without a
        // file.
        EXPECT_EQ(kPlayer.GetState(), kCase.bEnabled && kCase.pcName[0] == 'l'
                                          ? BgmPlayer::kStatePlaying
                                          : BgmPlayer::kStateIdle);
        kPlayer.SetFadeTime(0.0f);
        kPlayer.Stop();
    }
}

// While disabled, both the frame and PlayMapMusic return without touching the player's state. What
// happened meanwhile is picked up by the first frame after it is enabled again.
TEST_F(BgmPlayerTest, ADisabledPlayerIgnoresMapMusicAndFrames) {
    WriteSound("m1.wav", kShort);
    ASSERT_TRUE(LoadMaps({{1, "Field01", {"m1.wav", "-", "-"}, 0, 100}}));
    BgmPlayer& kPlayer = *m_spPlayer;
    // Asked for without looping, so that the track can end while the player is disabled.
    kPlayer.Play("m1.wav", 0, 1.0f);
    kPlayer.SetEnabled(false);
    PlayOut(kPastShortEnd);
    At(5.0f);
    // The end is noticed only by an enabled player's frame.
    EXPECT_FALSE(kPlayer.IsRestartPending());
    // The flag is the player's own record and not the source's status, so it stays set although
    // the stream has run out.
    EXPECT_TRUE(kPlayer.IsPlayingTrack());
    kPlayer.PlayMapMusic(1);
    EXPECT_EQ(kPlayer.GetMapId(), BgmPlayer::kNoMap);
    kPlayer.SetEnabled(true);
    At(6.0f);
    EXPECT_TRUE(kPlayer.IsRestartPending());
    // The end is dated 6.0, when the enabled player first sees it, and not 5.0, so a pause would
    // be counted from there.
    EXPECT_FLOAT_EQ(kPlayer.GetLastEndTime(), 6.0f);
}

} // namespace
