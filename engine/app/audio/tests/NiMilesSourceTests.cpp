// Miles sources on the mixer: PCM, IMA ADPCM and MP3 files loaded once per bare file name and
// played in 2D and 3D, the level and side the placement gives, what reaches the library, the
// status after the end, fades, and shared blocks freed by the last unload.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/app/audio/tests/AudioTestSupport.h"
#include "engine/core/scene/NiNode.h"
#include "platform/sound/MssOutput.h"
#include "platform/sound/tests/SoundFixtures.h"

using namespace SoundFixtures;

namespace {

using NiMilesSourceTest = AudioTest;

// Equal-power centre: straight ahead, both sides get sqrt(0.5) = 0.7071 of the level, so their
// squares add up to 1. The same number turns a sine's peak into its RMS, and the first test uses
// it both ways.
const double kCentre = std::sqrt(0.5);

// The three kinds of file, each a long constant-ish tone.
struct FileCase {
    const char* pcName;
    std::string kBytes;
    // How far the measured level may lie from the expected one. 0.0 does not ask for an exact
    // match: it marks the sine fixture, for which the test scales the expected level and sets a
    // tolerance of its own.
    double dTolerance;
};

// The fixtures hold 44100 mono frames with a peak of 16384. That is one second at the output rate,
// which is the play length the first test expects back.
std::vector<FileCase> FileCases() {
    const std::vector<std::int16_t> kConstant = Constant(44100, 1, 16384);
    return {{"pcm.wav", PcmWav(kConstant, 1, kOutputRate), 0.003},
            {"adpcm.wav", AdpcmWav(kConstant, 1, kOutputRate, 1024), 0.02},
            {"tone.mp3", Mp3(Sine(44100, 1, kOutputRate, 441.0f, 16384.0f), 1, kOutputRate), 0.0}};
}

// Goes through the audio system, so StartSound must have succeeded first. Nothing is loaded here;
// callers change type-specific settings on the result and then call Load. The gain of 1.0 lets
// rendered levels be compared with the full level without a further factor.
NiRefPtr<NiMilesSource> NewSource(std::uint32_t uiType, const std::string& kFile) {
    NiRefPtr<NiMilesSource> spSource =
        NiDynamicCast<NiMilesSource>(NiAudioSystem::GetAudioSystem()->CreateSource(uiType));
    spSource->SetFilename(kFile.c_str());
    spSource->SetGain(1.0f);
    return spSource;
}

// Runs each file as a 2D sample, a 2D stream and a 3D sample, nine runs in all. A run loads,
// plays, renders a short stretch and compares the RMS of both sides, then checks the play length
// and what Stop leaves behind.
TEST_F(NiMilesSourceTest, EachKindOfFilePlaysIn2DAnd3D) {
    ASSERT_TRUE(StartSound());
    for (const FileCase& kCase : FileCases()) {
        const std::string kFile = WriteFile(kCase.pcName, kCase.kBytes);
        for (std::uint32_t uiType : {NiAudioSource::TYPE_2D, NiAudioSource::TYPE_3D}) {
            for (bool bStreamed : {false, true}) {
                if (bStreamed && uiType == NiAudioSource::TYPE_3D) {
                    continue;
                }
                const std::string kWhat = std::string(kCase.pcName) +
                                          (uiType == NiAudioSource::TYPE_3D ? " 3D" : " 2D") +
                                          (bStreamed ? " stream" : "");
                NiRefPtr<NiMilesSource> spSource = NewSource(uiType, kFile);
                // Set before Load, so that the file is taken up in the chosen way from the start.
                spSource->SetStreamed(bStreamed);
                ASSERT_TRUE(spSource->Load()) << kWhat;
                ASSERT_TRUE(spSource->Play()) << kWhat;
                EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_PLAYING) << kWhat;
                // Hands the placement to the library before anything is rendered; the levels
                // measured below depend on it for a 3D source.
                System()->Update(0.0f, true);
                // A 3D sound at the listener is heard from straight ahead, a 2D one whole.
                const double dLevel = uiType == NiAudioSource::TYPE_3D ? kCentre : 1.0;
                // 4410 of the fixture's 44100 frames, so the sound is still running when it is
                // measured. The RMS starts at frame 441 to keep the beginning of the sound out of
                // the average.
                const std::vector<std::int16_t> kOut = Render(4410);
                const double dLeft = Rms(kOut, 0, 441, 4410) / kFullLevel;
                const double dRight = Rms(kOut, 1, 441, 4410) / kFullLevel;
                // The MP3 fixture is a sine: its RMS is the level over the square root of 2.
                const double dWant = kCase.dTolerance == 0.0 ? dLevel * kCentre : dLevel;
                // The encoder's filters take a few percent of the tone's level.
                const double dTolerance = kCase.dTolerance == 0.0 ? 0.06 : kCase.dTolerance;
                // PCM in 2D must give 1.0 within 0.003, and in 3D 0.7071. The MP3 sine in 3D comes
                // to 0.7071 * 0.7071 = 0.5, within 0.06.
                EXPECT_NEAR(dLeft, dWant, dTolerance) << kWhat;
                EXPECT_NEAR(dRight, dWant, dTolerance) << kWhat;
                float fLength = 0.0f;
                // True for the MP3 as an unstreamed 2D sample alone, as the WAV fixtures begin
                // with RIFF. The same MP3 does report a length as a stream or in 3D.
                if (!bStreamed && uiType == NiAudioSource::TYPE_2D &&
                    kCase.kBytes.compare(0, 4, "RIFF") != 0) {
                    // A 2D sample of an MP3 file is held as the file: no WAV length.
                    EXPECT_FALSE(spSource->GetPlayLength(fLength)) << kWhat;
                } else {
                    EXPECT_TRUE(spSource->GetPlayLength(fLength)) << kWhat;
                    EXPECT_NEAR(fLength, 1.0f, 0.01f) << kWhat;
                }
                EXPECT_TRUE(spSource->Stop()) << kWhat;
                // Stop gives up the library handle but not the sound data, so the source stays
                // loaded.
                EXPECT_EQ(spSource->GetHandle(), nullptr) << kWhat;
                EXPECT_TRUE(spSource->IsLoaded()) << kWhat;
            }
        }
    }
}

// The point at which bad data is noticed depends on the type: a 3D source refuses it in Load,
// while a 2D sample loads the bytes and fails in Play. A file that does not exist fails in Load
// for both.
TEST_F(NiMilesSourceTest, DamagedFilesDoNotLoad) {
    ASSERT_TRUE(StartSound());
    std::string kShort = ConstantWav(1000);
    // A WAV file needs at least 44 bytes ahead of its first sample: 12 for RIFF, 24 for the format
    // chunk and 8 for the data header. At 30 bytes the file still starts like a WAV but its
    // headers are incomplete.
    kShort.resize(30);
    const std::string kFiles[] = {WriteFile("short.wav", kShort),
                                  WriteFile("text.wav", "not a sound at all"),
                                  m_kFolder.PathOf("missing.wav")};
    // Taken as a baseline, so that the checks below compare differences and do not depend on
    // blocks that already exist.
    const std::size_t uiBlocks = MssLiveBlockCount();
    for (const std::string& kFile : kFiles) {
        NiRefPtr<NiMilesSource> spSource = NewSource(NiAudioSource::TYPE_3D, kFile);
        EXPECT_FALSE(spSource->Load()) << kFile;
        EXPECT_FALSE(spSource->IsLoaded()) << kFile;
        EXPECT_FALSE(spSource->Play()) << kFile;
        // A failed load must give back whatever it allocated while trying.
        EXPECT_EQ(MssLiveBlockCount(), uiBlocks) << kFile;
    }
    // A 2D sample keeps what it read; it cannot start.
    NiRefPtr<NiMilesSource> spSample = NewSource(NiAudioSource::TYPE_2D, kFiles[1]);
    // The text file can be read, which is enough for Load here; its content matters when Play
    // hands it to the library.
    EXPECT_TRUE(spSample->Load());
    EXPECT_FALSE(spSample->Play());
    NiRefPtr<NiMilesSource> spMissing = NewSource(NiAudioSource::TYPE_2D, kFiles[2]);
    EXPECT_FALSE(spMissing->Load());
    // Other types load nothing and never play.
    NiRefPtr<NiMilesSource> spOther = NewSource(5, kFiles[0]);
    // Load answers true although no data is held, so its result alone does not say that a source
    // can play. IsLoaded does.
    EXPECT_TRUE(spOther->Load());
    EXPECT_FALSE(spOther->IsLoaded());
    EXPECT_FALSE(spOther->Play());
}

// Follows the count of live library blocks through loads and unloads. Blocks are shared by sources
// of the same type whose files have the same bare name, whatever the folder, and a block lives
// until its last holder lets go.
TEST_F(NiMilesSourceTest, SourcesOfOneBareNameShareOneBlockFreedByTheLastUnload) {
    ASSERT_TRUE(StartSound());
    // Two folders, one bare name. The source loaded first supplies the sound for both.
    const std::string kFirstFile = WriteFile("sound/a/hit.wav", ConstantWav(2000));
    const std::string kSecondFile = WriteFile("sound/b/hit.wav", ConstantWav(2000));
    const std::size_t uiBlocks = MssLiveBlockCount();
    NiRefPtr<NiMilesSource> spFirst = NewSource(NiAudioSource::TYPE_3D, kFirstFile);
    NiRefPtr<NiMilesSource> spSecond = NewSource(NiAudioSource::TYPE_3D, kSecondFile);
    NiRefPtr<NiMilesSource> sp2D = NewSource(NiAudioSource::TYPE_2D, kSecondFile);
    ASSERT_TRUE(spFirst->Load());
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 1);
    ASSERT_TRUE(spSecond->Load());
    EXPECT_EQ(spSecond->GetSoundData(), spFirst->GetSoundData());
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 1); // nothing read
    // Another type reads its own.
    ASSERT_TRUE(sp2D->Load());
    EXPECT_NE(sp2D->GetSoundData(), spFirst->GetSoundData());
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 2);
    // Dropping the last reference destroys the source, and that releases its block without a call
    // to Unload.
    sp2D = nullptr;
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 1);

    // Both play from the one block.
    ASSERT_TRUE(spFirst->Play());
    ASSERT_TRUE(spSecond->Play());
    System()->Update(0.0f, true);
    double dLeft = 0.0;
    double dRight = 0.0;
    Levels(dLeft, dRight);
    // The mixer adds the two sources: 2 * 0.7071 = 1.414 times the full level on a side. A second
    // source that did not start would leave 0.7071.
    EXPECT_NEAR(dLeft, 2.0 * kCentre, 0.005);

    EXPECT_TRUE(spFirst->Unload());
    // A repeated Unload must not count as another holder leaving; otherwise the block would be
    // freed while spSecond is still playing from it.
    EXPECT_FALSE(spFirst->Unload());
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 1);
    EXPECT_EQ(spSecond->GetStatus(), NiMilesSource::STATUS_PLAYING);
    EXPECT_TRUE(spSecond->Unload());
    EXPECT_EQ(MssLiveBlockCount(), uiBlocks);

    // A clone shares the block as well, in either order of unloading.
    for (bool bCloneFirst : {true, false}) {
        ASSERT_TRUE(spFirst->Load());
        NiRefPtr<NiObject> spCopy = spFirst->Clone();
        NiMilesSource* pkClone = NiDynamicCast<NiMilesSource>(spCopy);
        ASSERT_NE(pkClone, nullptr);
        EXPECT_TRUE(pkClone->IsLoaded());
        EXPECT_EQ(pkClone->GetSoundData(), spFirst->GetSoundData());
        EXPECT_EQ(pkClone->GetHandle(), nullptr);
        EXPECT_TRUE(pkClone->IsEqual(spFirst));
        EXPECT_TRUE(bCloneFirst ? pkClone->Unload() : spFirst->Unload());
        // One holder is left after the first unload, and the block must still be there; the second
        // unload brings the count back to the baseline.
        EXPECT_EQ(MssLiveBlockCount(), uiBlocks + 1);
        EXPECT_TRUE(bCloneFirst ? spFirst->Unload() : pkClone->Unload());
        EXPECT_EQ(MssLiveBlockCount(), uiBlocks);
    }
}

// Compares what the engine's getters report with what the library holds. The engine side keeps its
// own axes, units and argument order, and the conversion happens on the way in and is undone on
// the way out.
TEST_F(NiMilesSourceTest, PlacementReachesTheLibraryWithZNegatedAndMaximumFirst) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiMilesSource> spSource =
        NewSource(NiAudioSource::TYPE_3D, WriteFile("hum.wav", ConstantWav(100000)));
    spRoot->AttachChild(spSource);
    spRoot->SetTranslate(1.0f, 2.0f, 3.0f);
    spSource->SetVelocity(NiPoint3(1000.0f, 0.0f, 500.0f));
    // Loop count 0 repeats without end, so the handle taken below stays valid however long the
    // test goes on.
    spSource->SetLoopCount(0);
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    // Must come before the system's update: it carries the parent's translation into the source's
    // world position, which the system then sends. The source has no translation of its own, so
    // (1, 2, 3) comes from the node.
    spRoot->Update(0.0f);
    System()->Update(0.0f, true);
    H3DSAMPLE h = static_cast<H3DSAMPLE>(spSource->GetHandle());
    F32 afRaw[6] = {};
    AIL_3D_position(h, &afRaw[0], &afRaw[1], &afRaw[2]);
    EXPECT_EQ(afRaw[0], 1.0f);
    EXPECT_EQ(afRaw[1], 2.0f);
    EXPECT_EQ(afRaw[2], -3.0f);
    AIL_3D_velocity(h, &afRaw[0], &afRaw[1], &afRaw[2]);
    // The library takes velocity per millisecond, the engine per second: 1000 becomes 1.0, and 500
    // along z becomes 0.5 and then -0.5 through the negated axis.
    EXPECT_FLOAT_EQ(afRaw[0], 1.0f);
    EXPECT_FLOAT_EQ(afRaw[2], -0.5f);
    NiPoint3 kRead;
    spSource->GetPosition(kRead);
    EXPECT_EQ(kRead, NiPoint3(1, 2, 3));
    spSource->GetVelocity(kRead);
    // Reading back multiplies by 1000 again, so a small rounding error is allowed here, unlike for
    // the position.
    EXPECT_NEAR(kRead.x, 1000.0f, 0.01f);
    EXPECT_NEAR(kRead.z, 500.0f, 0.01f);

    EXPECT_TRUE(spSource->SetMinMaxDistance(10.0f, 1000.0f));
    AIL_3D_sample_distances(h, &afRaw[0], &afRaw[1]);
    // The library names the maximum first, so 1000 is in the first slot and 10 in the second; the
    // engine's call takes them the other way round.
    EXPECT_EQ(afRaw[0], 1000.0f);
    EXPECT_EQ(afRaw[1], 10.0f);
    float fMin = 0.0f;
    float fMax = 0.0f;
    spSource->GetMinMaxDistance(fMin, fMax);
    EXPECT_EQ(fMin, 10.0f);
    EXPECT_EQ(fMax, 1000.0f);

    // A directional source sends its turned facing only once it has a cone.
    spSource->SetFacing(NiPoint3(0, 0, 1));
    System()->Update(0.0f, true);
    AIL_3D_orientation(h, &afRaw[0], &afRaw[1], &afRaw[2], &afRaw[3], &afRaw[4], &afRaw[5]);
    EXPECT_EQ(afRaw[2], 1.0f); // the library's fresh facing
    EXPECT_TRUE(spSource->SetCone(60.0f, 120.0f, 0.25f));
    System()->Update(0.0f, true);
    AIL_3D_orientation(h, &afRaw[0], &afRaw[1], &afRaw[2], &afRaw[3], &afRaw[4], &afRaw[5]);
    EXPECT_EQ(afRaw[2], -1.0f);
    NiPoint3 kFacing;
    NiPoint3 kUp;
    // The getter turns the facing back into the engine's axes, so the caller sees the +z it set
    // and not the library's -1.
    spSource->GetOrientation(kFacing, kUp);
    EXPECT_EQ(kFacing, NiPoint3(0, 0, 1));
    EXPECT_EQ(kUp, NiPoint3(0, 1, 0));

    // Occlusion lowers, obstruction and effects are kept.
    EXPECT_TRUE(spSource->SetOcclusion(0.5f));
    EXPECT_TRUE(spSource->SetObstruction(0.4f));
    EXPECT_TRUE(spSource->SetEffectsLevel(0.3f));
    EXPECT_FLOAT_EQ(spSource->GetOcclusion(), 0.5f);
    EXPECT_FLOAT_EQ(spSource->GetObstruction(), 0.4f);
    EXPECT_FLOAT_EQ(spSource->GetEffectsLevel(), 0.3f);
    EXPECT_EQ(spSource->SetSamplePreference("none", &fMin), 0);
    spRoot->DetachChild(spSource);
}

// The level is the minimum distance over the distance in metres, 1 inside the minimum and 0 from
// the maximum on. The distance is divided by the units per metre, while minimum and maximum are
// used as given.
TEST_F(NiMilesSourceTest, LevelFollowsTheDistancesAndTheWorldScale) {
    ASSERT_TRUE(StartSound());
    Listener()->SetDirection(NiPoint3(0, 0, -1));
    // The listener's new direction counts once its world data is computed; without it, the sources
    // at negative z need not be straight ahead.
    Listener()->UpdateWorldData();
    NiRefPtr<NiMilesSource> spSource =
        NewSource(NiAudioSource::TYPE_3D, WriteFile("hum.wav", ConstantWav(100000)));
    spSource->SetLoopCount(0);
    // Set while there is no handle, so Play has to pass the distances on to the library.
    spSource->SetMinMaxDistance(2.0f, 100.0f);
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    // With a minimum of 2, a distance of 8 gives 2 / 8 = 0.25 and 50 gives 2 / 50 = 0.04. 16 units
    // at 2 units per metre and 4 units at 0.5 are both 8 metres, so they give 0.25 as well.
    const struct {
        float fDistance;
        float fUnitsPerMeter;
        double dLevel;
    } akCases[] = {{1.0f, 1.0f, 1.0},   {2.0f, 1.0f, 1.0},   {8.0f, 1.0f, 0.25},
                   {50.0f, 1.0f, 0.04}, {100.0f, 1.0f, 0.0}, {300.0f, 1.0f, 0.0},
                   {16.0f, 2.0f, 0.25}, {4.0f, 0.5f, 0.25}};
    for (const auto& kCase : akCases) {
        System()->SetWorldUnitsPerMeter(kCase.fUnitsPerMeter);
        spSource->SetTranslate(0.0f, 0.0f, -kCase.fDistance); // ahead of the listener
        spSource->UpdateWorldData();
        // Comes after the scale and the world position are set, since it is the step that sends
        // them on; the levels are measured only then.
        System()->Update(0.0f, true);
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(dLeft, dRight);
        // The distance level is split over the two sides: 0.25 * 0.7071 = 0.177 on each.
        EXPECT_NEAR(dLeft, kCase.dLevel * kCentre, 0.003) << kCase.fDistance;
        EXPECT_NEAR(dRight, kCase.dLevel * kCentre, 0.003) << kCase.fDistance;
    }
}

// Settings made before Play must survive in the source and reach the library when the handle is
// made. While a handle exists, the gain and the play position are read from the library.
TEST_F(NiMilesSourceTest, PlayAppliesTheStoredSettings) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiMilesSource> spSource =
        NewSource(NiAudioSource::TYPE_2D, WriteFile("long.wav", ConstantWav(5 * 44100)));
    // Without a handle the setters store and answer false.
    EXPECT_FALSE(spSource->SetGain(0.7f));
    spSource->SetLoopCount(0);
    EXPECT_FALSE(spSource->SetPlayTime(2.5f));
    EXPECT_FLOAT_EQ(spSource->GetPlayTime(), 2.5f);
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    HSAMPLE h = static_cast<HSAMPLE>(spSource->GetHandle());
    F32 fLeft = 0.0f;
    F32 fRight = 0.0f;
    AIL_sample_volume_levels(h, &fLeft, &fRight);
    EXPECT_FLOAT_EQ(fLeft, 0.7f);
    EXPECT_FLOAT_EQ(fRight, 0.7f);
    S32 iCurrent = 0;
    AIL_sample_ms_position(h, nullptr, &iCurrent);
    // 2.5 seconds stored before the load arrive as 2500 milliseconds.
    EXPECT_EQ(iCurrent, 2500);
    EXPECT_FLOAT_EQ(spSource->GetPlayTime(), 2.5f);
    EXPECT_EQ(spSource->GetPlayPosition(), 2500u); // milliseconds for a 2D sample
    // Loop count 0: it plays on past its end.
    Render(3 * 44100);
    EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_PLAYING);

    // The library gets the gain clamped; the source keeps it as given.
    EXPECT_TRUE(spSource->SetGain(1.5f));
    AIL_sample_volume_levels(h, &fLeft, &fRight);
    EXPECT_FLOAT_EQ(fLeft, 1.0f);
    // With a handle, GetGain answers the library's clamped 1.0. The 1.5 that was stored shows
    // again at the end of this block, when Stop has taken the handle away.
    EXPECT_FLOAT_EQ(spSource->GetGain(), 1.0f);
    EXPECT_TRUE(spSource->SetGain(-0.2f));
    AIL_sample_volume_levels(h, &fLeft, &fRight);
    EXPECT_FLOAT_EQ(fRight, 0.0f);
    EXPECT_TRUE(spSource->SetGain(1.5f));
    EXPECT_TRUE(spSource->Stop());
    EXPECT_FLOAT_EQ(spSource->GetGain(), 1.5f);

    // A 3D sample's play time is a byte offset at its rate.
    NiRefPtr<NiMilesSource> sp3D =
        NewSource(NiAudioSource::TYPE_3D, WriteFile("long3d.wav", ConstantWav(5 * 44100)));
    sp3D->SetPlayTime(1.0f);
    sp3D->SetPlaybackRate(22050);
    ASSERT_TRUE(sp3D->Load());
    ASSERT_TRUE(sp3D->Play());
    EXPECT_EQ(sp3D->GetPlaybackRate(), 22050);
    // One second at 22050 frames of two bytes is 44100 bytes. The stored playback rate has to be
    // applied before the offset is worked out; at 44100 frames a second the offset would be 88200.
    EXPECT_EQ(AIL_3D_sample_offset(static_cast<H3DSAMPLE>(sp3D->GetHandle())), 44100u);
    EXPECT_FLOAT_EQ(sp3D->GetPlayTime(), 1.0f);
    EXPECT_EQ(sp3D->GetPlayPosition(), 44100u);
    sp3D->Rewind();
    EXPECT_EQ(sp3D->GetPlayPosition(), 0u);
}

// Walks a 1000-frame sound through none, playing and done. A natural end is remembered by the
// source until Unload, whereas a Stop on its own leaves no such mark.
TEST_F(NiMilesSourceTest, StatusAfterTheEnd) {
    ASSERT_TRUE(StartSound());
    for (std::uint32_t uiType : {NiAudioSource::TYPE_2D, NiAudioSource::TYPE_3D}) {
        NiRefPtr<NiMilesSource> spSource =
            NewSource(uiType, WriteFile("blip.wav", ConstantWav(1000)));
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_NONE);
        ASSERT_TRUE(spSource->Load());
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_NONE);
        ASSERT_TRUE(spSource->Play());
        // One frame short of the end: the update must not release the handle yet.
        Render(999);
        System()->Update(0.0f, true);
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_PLAYING);
        EXPECT_NE(spSource->GetHandle(), nullptr);
        Render(1);
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_DONE); // the library's answer
        System()->Update(0.0f, true);
        // The handle outlives the last frame until the next update, which releases it; from then
        // on the source answers done from its own record.
        EXPECT_EQ(spSource->GetHandle(), nullptr);
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_DONE);
        // Played again, then stopped: done until the next load.
        ASSERT_TRUE(spSource->Play());
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_PLAYING);
        EXPECT_TRUE(spSource->Stop());
        // There is no handle left to stop, so the second call answers false and changes nothing.
        EXPECT_FALSE(spSource->Stop());
        // Still done because of the earlier natural end, not because of this Stop: after the
        // reload below, the same play and stop give none.
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_DONE);
        spSource->Unload();
        ASSERT_TRUE(spSource->Load());
        ASSERT_TRUE(spSource->Play());
        EXPECT_TRUE(spSource->Stop());
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_NONE);
    }
}

// Fades follow the time passed to Update, not the number of frames rendered, so the test can jump
// through the fade in a few updates.
TEST_F(NiMilesSourceTest, FadesShowInTheOutput) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiMilesSource> spSource =
        NewSource(NiAudioSource::TYPE_2D, WriteFile("hum.wav", ConstantWav(100000)));
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    // Target gain 0, starting at time 10 and lasting 2 seconds.
    EXPECT_TRUE(spSource->FadeGain(0.0f, 10.0f, 2.0f));
    const struct {
        float fTime;
        double dLevel;
    } akSteps[] = {{9.0f, 1.0f}, {10.5f, 0.75}, {11.0f, 0.5}, {12.0f, 0.0}, {13.0f, 0.0}};
    for (const auto& kStep : akSteps) {
        System()->Update(kStep.fTime, true);
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(dLeft, dRight);
        EXPECT_NEAR(dLeft, kStep.dLevel, 0.003) << kStep.fTime;
        EXPECT_NEAR(dRight, kStep.dLevel, 0.003) << kStep.fTime;
    }
    // A start time of -1 means that no fade is pending; the finished fade has cleared itself.
    EXPECT_EQ(spSource->GetFadeStartTime(), -1.0f);
    // Fading back in starts from the library's gain.
    spSource->FadeGain(1.0f, 20.0f, 1.0f);
    System()->Update(20.5f, true);
    // Half of the way from 0 to 1. Starting from a gain of 1 would have given 1.0 here.
    EXPECT_NEAR(spSource->GetGain(), 0.5f, 1e-5f);
}

TEST_F(NiMilesSourceTest, AnInterfaceSoundPlaysThroughA2DSource) {
    // As the game's sound layer will: a 2D source of a file under the client folder, played
    // once at full gain, heard on both sides and done after its end.
    ASSERT_TRUE(StartSound());
    const std::string kFile =
        WriteFile("sound/ui/click.wav", PcmWav(Sine(4410, 2, 22050, 500.0f, 8000.0f), 2, 22050));
    NiRefPtr<NiAudioSource> spSource = System()->CreateSource(NiAudioSource::TYPE_2D);
    spSource->SetFilename(kFile.c_str());
    spSource->SetGain(1.0f);
    spSource->SetLoopCount(1);
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    const std::vector<std::int16_t> kOut = Render(8820);
    // The RMS of a sine with peak 8000 is about 5657, so a bound of 4800 leaves room for losses in
    // resampling. The right side is held to half of that.
    EXPECT_GT(Rms(kOut, 0, 0, 8820), 8000.0 * 0.6);
    EXPECT_GT(Rms(kOut, 1, 0, 8820), 4000.0 * 0.6);
    // The end was reached while rendering; this update lets the source take note of it.
    System()->Update(1.0f, true);
    EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_DONE);
}

} // namespace
