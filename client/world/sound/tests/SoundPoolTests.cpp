// The sound pools on the engine's audio over the deviceless output: capacities from the
// layer's budget, the gain in the mix, the cached restart, the recycling play, the range,
// reaping, voice stealing, trimming and the master volume.

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/RecyclingSoundPool.h"
#include "client/world/sound/tests/SoundPoolTestSupport.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The longest PlayOut here is 22050 frames, half a second, so a kLong sound is still playing when
// it is checked. A kShort one is over after the usual 4 * kShort, 1764 frames.
constexpr std::size_t kLong = 441000; // ten seconds
constexpr std::size_t kShort = 441;   // a hundredth of a second

// Lets one table of cases run against both pools, so behaviour they share is checked once for each
// and differences show up as separate rows.
enum class Kind { CACHED, RECYCLING };

const char* KindName(Kind eKind) {
    return eKind == Kind::CACHED ? "cached" : "recycling";
}

// The pool comes back without sources and disabled; callers pass it to Ready before they play
// anything.
std::unique_ptr<SoundPool> MakePool(Kind eKind) {
    if (eKind == Kind::CACHED) {
        return std::make_unique<CachedSoundPool>();
    }
    return std::make_unique<RecyclingSoundPool>();
}

// A null source counts as not playing, so the result of a refused play can be passed straight in.
bool IsPlaying(NiAudioSource* pkSource) {
    return pkSource && pkSource->GetStatus() == NiMilesSource::STATUS_PLAYING;
}

TEST_F(SoundPoolTest, CapacityComesFromTheLayersBudget) {
    struct Case {
        std::uint32_t uiLeft;
        std::uint32_t uiAsked;
        bool bGranted;
        std::uint32_t uiCapacity;
        std::uint32_t uiLeftAfter;
    };
    // A budget that is too small still gives what it has: with 5 left and 6 asked, Init returns
    // false but the pool keeps a capacity of 5 and the budget drops to 0.
    const Case kCases[] = {
        {100, 32, true, 32, 68},
        {6, 6, true, 6, 0},
        {5, 6, false, 5, 0},
        {0, 1, false, 0, 0},
    };
    for (const Case& kCase : kCases) {
        // Each case draws on a budget of its own, which leaves m_kBudget at its full 100 for the
        // sums further down.
        SoundSourceBudget kBudget(System(), kCase.uiLeft);
        CachedSoundPool kPool;
        EXPECT_EQ(kPool.Init(kBudget, kCase.uiAsked), kCase.bGranted) << kCase.uiLeft;
        EXPECT_EQ(kPool.GetCapacity(), kCase.uiCapacity) << kCase.uiLeft;
        EXPECT_EQ(kBudget.GetLeft(), kCase.uiLeftAfter) << kCase.uiLeft;
    }
    // The sound layer's pools in their order take 32 of the 100 (music, interface and its
    // by-name pool, voice, ambience and its positioned emitters, second environment, footstep,
    // speech).
    std::vector<std::unique_ptr<SoundPool>> kChannels;
    for (std::uint32_t uiCapacity : {2u, 6u, 5u, 6u, 3u, 5u, 3u, 1u, 1u}) {
        kChannels.push_back(std::make_unique<RecyclingSoundPool>());
        EXPECT_TRUE(kChannels.back()->Init(m_kBudget, uiCapacity));
    }
    EXPECT_EQ(m_kBudget.GetLeft(), 68u);
    // The pools of the cases above left the registry when they went out of scope, so just the nine
    // in kChannels are counted.
    EXPECT_EQ(SoundPool::GetPoolCount(), 9u);
    // A second Init gives the old capacity back first.
    EXPECT_TRUE(kChannels[0]->Init(m_kBudget, 70));
    // 68 were left and the pool held 2, so 70 can be granted in full only because the 2 went back
    // before the new request was served.
    EXPECT_EQ(m_kBudget.GetLeft(), 0u);
    // The same exchange on an empty budget: the pool returns its 6, asks for 7, gets the 6 back
    // and reports false.
    EXPECT_FALSE(kChannels[1]->Init(m_kBudget, 7));
    EXPECT_EQ(kChannels[1]->GetCapacity(), 6u);
    // Without an audio system nothing is granted.
    SoundSourceBudget kSilent(nullptr, 100);
    CachedSoundPool kPool;
    EXPECT_FALSE(kPool.Init(kSilent, 1));
    EXPECT_EQ(kSilent.GetLeft(), 100u);
}

TEST_F(SoundPoolTest, LoadingNeedsAnEnabledPoolAndAFileOrAStream) {
    WriteSound("interface\\tone.wav", kShort);
    struct Case {
        const char* pcWhat;
        bool bPositioned;
        const char* pcName;
        bool bStreamed;
        bool bEnabled;
        bool bLoaded;
    };
    // The name keeps its backslash while WriteSound turned it into a folder on disk, so the loaded
    // rows also show that the pools find a file by such a name.
    const Case kCases[] = {
        {"positioned", true, "interface\\tone.wav", false, true, true},
        {"plain", false, "interface\\tone.wav", false, true, true},
        {"plain streamed", false, "interface\\tone.wav", true, true, true},
        {"positioned, disabled", true, "interface\\tone.wav", false, false, false},
        {"plain, disabled", false, "interface\\tone.wav", false, false, false},
        {"positioned, missing", true, "missing.wav", false, true, false},
        {"plain, missing", false, "missing.wav", false, true, false},
        // A stream opens its file when it starts.
        {"plain streamed, missing", false, "missing.wav", true, true, true},
        {"no name", false, nullptr, false, true, false},
    };
    // Master 0.5 times pool volume 0.5 gives the gain of 0.25 expected of each loaded source,
    // before anything is played.
    SoundPool::SetMasterVolume(0.5f);
    for (const Case& kCase : kCases) {
        RecyclingSoundPool kPool;
        ASSERT_TRUE(Ready(kPool, 1));
        // Ready has just enabled the pool, so the case's own setting has to come after it.
        kPool.SetEnabled(kCase.bEnabled);
        kPool.SetVolume(0.5f);
        kPool.SetMinDistance(35.0f);
        NiRefPtr<NiAudioSource> spSource = kCase.bPositioned
                                               ? kPool.LoadPositioned(kCase.pcName, kCase.bStreamed)
                                               : kPool.LoadPlain(kCase.pcName, kCase.bStreamed);
        ASSERT_EQ(spSource != nullptr, kCase.bLoaded) << kCase.pcWhat;
        if (!spSource) {
            continue;
        }
        EXPECT_EQ(spSource->GetType(),
                  kCase.bPositioned ? NiAudioSource::TYPE_3D : NiAudioSource::TYPE_2D);
        EXPECT_EQ(std::string(spSource->GetFilename()), std::string(GetSoundDir()) + kCase.pcName)
            << kCase.pcWhat;
        EXPECT_EQ(spSource->IsStreamed(), kCase.bStreamed) << kCase.pcWhat;
        EXPECT_FLOAT_EQ(spSource->GetGain(), 0.25f) << kCase.pcWhat;
        float fMin = 0.0f;
        float fMax = 0.0f;
        spSource->GetMinMaxDistance(fMin, fMax);
        // The pool's minimum distance reaches positioned sources alone; a plain one keeps 0
        // although SetMinDistance was called on its pool.
        EXPECT_FLOAT_EQ(fMin, kCase.bPositioned ? 35.0f : 0.0f) << kCase.pcWhat;
    }
}

TEST_F(SoundPoolTest, GainIsMasterTimesPoolVolumeInTheMix) {
    WriteSound("tone.wav", kLong);
    struct Case {
        float fMaster;
        float fVolume;
        double dLevel;
    };
    // MixLevel measures in parts of a full fixture, so the level equals the product of both
    // volumes: 0.5 x 0.5 is heard as 0.25. The two mixed rows show that neither factor is applied
    // twice or dropped.
    const Case kCases[] = {
        {1.0f, 1.0f, 1.0}, {0.5f, 0.5f, 0.25}, {1.0f, 0.5f, 0.5}, {0.5f, 1.0f, 0.5}};
    for (Kind eKind : {Kind::CACHED, Kind::RECYCLING}) {
        for (const Case& kCase : kCases) {
            std::unique_ptr<SoundPool> spPool = MakePool(eKind);
            ASSERT_TRUE(Ready(*spPool, 1));
            ASSERT_TRUE(spPool->AllocateNames(1));
            spPool->SetName(0, "tone.wav");
            SoundPool::SetMasterVolume(kCase.fMaster);
            spPool->SetVolume(kCase.fVolume);
            NiAudioSource* pkSource = spPool->Play({0, nullptr}, true);
            ASSERT_NE(pkSource, nullptr) << KindName(eKind);
            EXPECT_FLOAT_EQ(pkSource->GetGain(), kCase.fMaster * kCase.fVolume);
            EXPECT_NEAR(MixLevel(), kCase.dLevel, 0.005)
                << KindName(eKind) << " " << kCase.fMaster << " x " << kCase.fVolume;
            // The next case measures the whole mix, so a sound left running here would add to its
            // level.
            spPool->StopAll();
        }
    }
}

TEST_F(SoundPoolTest, MasterVolumeZeroIsSilentAndRaisingItReachesPlayingSources) {
    WriteSound("tone.wav", kLong);
    CachedSoundPool kCached;
    RecyclingSoundPool kRecycling;
    // Both pools play the same constant tone at half volume, which makes their levels add up
    // simply once the master volume is raised.
    for (SoundPool* pkPool :
         {static_cast<SoundPool*>(&kCached), static_cast<SoundPool*>(&kRecycling)}) {
        ASSERT_TRUE(Ready(*pkPool, 1));
        pkPool->AllocateNames(1);
        pkPool->SetName(0, "tone.wav");
        pkPool->SetVolume(0.5f);
    }
    SoundPool::SetMasterVolume(0.0f);
    // A master volume of zero does not refuse the play: the source starts and runs silently, which
    // is what lets a later raise make it audible.
    NiAudioSource* pkFirst = kCached.Play({0, nullptr}, true);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
    NiAudioSource* pkSecond = kRecycling.Play({0, nullptr}, true);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
    SoundPool::SetMasterVolume(1.0f);
    // No Update has run since the master volume changed, so SetMasterVolume itself must have gone
    // through the playing sources and set 1.0 x 0.5.
    EXPECT_FLOAT_EQ(pkFirst->GetGain(), 0.5f);
    EXPECT_FLOAT_EQ(pkSecond->GetGain(), 0.5f);
    // Two equal tones at 0.5 sum to 1.0; a level of 0.5 would mean that the change reached just
    // one pool.
    EXPECT_NEAR(MixLevel(), 1.0, 0.01);
    // The master volume is multiplied into the sources' gain and leaves the pool's own volume as
    // it was set.
    EXPECT_FLOAT_EQ(kCached.GetVolume(), 0.5f);
}

TEST_F(SoundPoolTest, ACachedIdRestartsItsOneSource) {
    WriteSound("interface\\click.wav", kLong);
    CachedSoundPool kPool;
    // Two plays are made below, so a capacity of 3 keeps one place open, and the refusals that
    // follow come from the name or id and not from a full pool.
    ASSERT_TRUE(Ready(kPool, 3));
    kPool.AllocateNames(2);
    kPool.SetName(0, "interface\\click.wav");
    NiAudioSource* pkFirst = kPool.Play({0, nullptr}, false);
    ASSERT_NE(pkFirst, nullptr);
    // Half a second at 44100 frames a second, so a play time under 0.05 after the second Play can
    // come only from a restart.
    PlayOut(22050);
    EXPECT_GT(pkFirst->GetPlayTime(), 0.4f);
    NiAudioSource* pkAgain = kPool.Play({0, nullptr}, false);
    EXPECT_EQ(pkAgain, pkFirst);
    EXPECT_LT(pkFirst->GetPlayTime(), 0.05f);
    // The restart adds a second entry for the same source, so the count is of plays and not of
    // distinct sources. Code that walks the playing list must expect duplicates.
    EXPECT_EQ(kPool.GetPlayingCount(), 2u);
    EXPECT_EQ(kPool.GetPlayingList().GetSize(), 2u);
    EXPECT_EQ(kPool.GetCachedSource(0), pkFirst);
    // An explicit name, an id without a name and one outside the table play nothing.
    EXPECT_EQ(kPool.Play({0, "interface\\click.wav"}, false), nullptr);
    EXPECT_EQ(kPool.Play({1, nullptr}, false), nullptr);
    EXPECT_EQ(kPool.Play({2, nullptr}, false), nullptr);
    EXPECT_EQ(kPool.GetPlayingCount(), 2u);
    // Stop and free: stopped, out of the playing list and the cache.
    NiRefPtr<NiAudioSource> spKept = pkFirst;
    // spKept holds a reference across this call because the pool lets go of its own; the status
    // could not be read through pkFirst alone. Both entries of the source leave the playing list,
    // taking the count from 2 to 0.
    kPool.StopAndFree(0);
    EXPECT_FALSE(IsPlaying(spKept));
    EXPECT_EQ(kPool.GetPlayingCount(), 0u);
    EXPECT_EQ(kPool.GetCachedSource(0), nullptr);
}

TEST_F(SoundPoolTest, TheLoopFlagCountsInTheCachedPlayAndNotInTheRecycling) {
    WriteSound("blip.wav", kShort);
    struct Case {
        Kind eKind;
        bool bLoop;
        std::uint32_t uiLoopCount;
        bool bPlayingAfterTheEnd;
    };
    // A loop count of 0 means endless, 1 means a single pass. The recycling pool gives 1 whatever
    // the flag says, so a caller that needs a loop has to use the cached pool.
    const Case kCases[] = {
        {Kind::CACHED, true, 0, true},
        {Kind::CACHED, false, 1, false},
        {Kind::RECYCLING, true, 1, false},
        {Kind::RECYCLING, false, 1, false},
    };
    for (const Case& kCase : kCases) {
        std::unique_ptr<SoundPool> spPool = MakePool(kCase.eKind);
        ASSERT_TRUE(Ready(*spPool, 1));
        spPool->AllocateNames(1);
        spPool->SetName(0, "blip.wav");
        NiAudioSource* pkSource = spPool->Play({0, nullptr}, kCase.bLoop);
        ASSERT_NE(pkSource, nullptr);
        EXPECT_EQ(pkSource->GetLoopCount(), kCase.uiLoopCount) << KindName(kCase.eKind);
        // Four times the length of the sound: a single pass is over and a loop is in its later
        // rounds. No Update follows, so the pool has not reaped the source and pkSource can still
        // be read.
        PlayOut(4 * kShort);
        EXPECT_EQ(IsPlaying(pkSource), kCase.bPlayingAfterTheEnd)
            << KindName(kCase.eKind) << " loop " << kCase.bLoop;
        spPool->StopAll();
    }
}

TEST_F(SoundPoolTest, PositionedSoundsBeyondTheRadiusAreRefusedAndStopped) {
    WriteSound("hit.wav", kLong);
    struct Case {
        float fX;
        bool bAccepted;
    };
    // The radius is inclusive: 5000.0 is accepted and 5000.1 refused.
    const Case kCases[] = {{0.0f, true}, {4999.9f, true}, {5000.0f, true}, {5000.1f, false}};
    for (Kind eKind : {Kind::CACHED, Kind::RECYCLING}) {
        for (const Case& kCase : kCases) {
            std::unique_ptr<SoundPool> spPool = MakePool(eKind);
            ASSERT_TRUE(Ready(*spPool, 2));
            spPool->AllocateNames(1);
            spPool->SetName(0, "hit.wav");
            const NiPoint3 kPoint(kCase.fX, 0.0f, 0.0f);
            // CanPlayAt and PlayAt are held to the same answer, so a caller may ask first and rely
            // on the result while the pool has room.
            EXPECT_EQ(spPool->CanPlayAt(kPoint), kCase.bAccepted);
            NiAudioSource* pkSource = spPool->PlayAt({0, nullptr}, kPoint, false);
            EXPECT_EQ(pkSource != nullptr, kCase.bAccepted) << KindName(eKind) << " " << kCase.fX;
            if (pkSource) {
                float fMin = 0.0f;
                float fMax = 0.0f;
                pkSource->GetMinMaxDistance(fMin, fMax);
                // No minimum distance was set, so 20 is the pool's default. The maximum is far
                // beyond the radius of 5000, which leaves the cutoff to the pool's own check.
                EXPECT_FLOAT_EQ(fMin, 20.0f);
                EXPECT_FLOAT_EQ(fMax, 1e10f);
                EXPECT_EQ(pkSource->GetWorldTranslate(), kPoint);
            }
            spPool->StopAll();
        }
        // A sound on a node that moves out is stopped at the next update, and reaped.
        std::unique_ptr<SoundPool> spPool = MakePool(eKind);
        ASSERT_TRUE(Ready(*spPool, 2));
        spPool->AllocateNames(1);
        spPool->SetName(0, "hit.wav");
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetTranslate(100.0f, 0.0f, 0.0f);
        // SetTranslate changes the local transform alone; Update carries it into the world
        // transform, which the attached source's position is derived from.
        spNode->Update(0.0f);
        // The long, looped sound cannot have ended by itself, so its disappearance below is due to
        // the distance.
        NiAudioSource* pkSource = spPool->PlayOnNode({0, nullptr}, spNode, true);
        ASSERT_NE(pkSource, nullptr) << KindName(eKind);
        EXPECT_EQ(pkSource->GetParent(), spNode);
        EXPECT_EQ(pkSource->GetWorldTranslate(), NiPoint3(100.0f, 0.0f, 0.0f));
        spPool->Update(0.0f);
        EXPECT_TRUE(IsPlaying(pkSource));
        EXPECT_EQ(spPool->GetPlayingCount(), 1u);
        // Moves out along y where the table used x, so the check has to use the real distance and
        // not one coordinate.
        spNode->SetTranslate(0.0f, 5000.1f, 0.0f);
        spNode->Update(0.0f);
        // A single update both stops the sound and reaps it; the count is already 0 when the call
        // returns.
        spPool->Update(0.0f);
        EXPECT_EQ(spPool->GetPlayingCount(), 0u) << KindName(eKind);
        // spNode is declared after spPool and is therefore destroyed first, so the sources are let
        // go while the node still exists.
        spPool->ReleaseAllSources();
    }
}

TEST_F(SoundPoolTest, PositionedSoundsFadeFromTheMinimumDistance) {
    WriteSound("hum.wav", kLong);
    // The sound layer's listener: facing +y with +z up.
    Listener()->SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    Listener()->SetUp(NiPoint3(0.0f, 0.0f, 1.0f));
    // The new direction and up vector have to be carried into the listener's world data before the
    // sounds below are placed around it.
    Listener()->UpdateWorldData();
    // Whole up to 20, then falling as 20 over the distance; ahead heard in the centre, to the
    // side on one side.
    const double dCentre = std::sqrt(0.5);
    struct Case {
        NiPoint3 kPoint;
        double dLeft;
        double dRight;
    };
    // A centred sound splits its power, giving each side sqrt(0.5), about 0.707. At 40 the
    // distance factor is 20 / 40 = 0.5, so each side gets about 0.354; at 80 it is 0.25 and about
    // 0.177. Facing +y with +z up puts +x on the right, so the sound at x = 40 gives 0.5 there and
    // nothing on the left.
    const Case kCases[] = {
        {NiPoint3(0.0f, 10.0f, 0.0f), dCentre, dCentre},
        {NiPoint3(0.0f, 20.0f, 0.0f), dCentre, dCentre},
        {NiPoint3(0.0f, 40.0f, 0.0f), 0.5 * dCentre, 0.5 * dCentre},
        {NiPoint3(0.0f, 80.0f, 0.0f), 0.25 * dCentre, 0.25 * dCentre},
        {NiPoint3(40.0f, 0.0f, 0.0f), 0.0, 0.5},
        {NiPoint3(-40.0f, 0.0f, 0.0f), 0.5, 0.0},
    };
    for (Kind eKind : {Kind::CACHED, Kind::RECYCLING}) {
        for (const Case& kCase : kCases) {
            std::unique_ptr<SoundPool> spPool = MakePool(eKind);
            ASSERT_TRUE(Ready(*spPool, 1));
            spPool->AllocateNames(1);
            spPool->SetName(0, "hum.wav");
            ASSERT_NE(spPool->PlayAt({0, nullptr}, kCase.kPoint, true), nullptr);
            double dLeft = 0.0;
            double dRight = 0.0;
            Levels(dLeft, dRight);
            EXPECT_NEAR(dLeft, kCase.dLeft, 0.005)
                << KindName(eKind) << " " << kCase.kPoint.x << ", " << kCase.kPoint.y;
            EXPECT_NEAR(dRight, kCase.dRight, 0.005)
                << KindName(eKind) << " " << kCase.kPoint.x << ", " << kCase.kPoint.y;
            // Levels listens to everything that plays, so each case must end its sound before the
            // next one is measured.
            spPool->StopAll();
        }
    }
}

TEST_F(SoundPoolTest, SoundsOnNodesMoveBetweenNodesAndLeaveThemWhenReaped) {
    WriteSound("step.wav", kShort);
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    // The offset tells the nodes apart by position: a source at y = 50 has taken its world
    // position from spSecond.
    spSecond->SetTranslate(0.0f, 50.0f, 0.0f);
    spSecond->Update(0.0f);
    // The cached id's one source goes under the node it plays on.
    CachedSoundPool kCached;
    ASSERT_TRUE(Ready(kCached, 2));
    kCached.AllocateNames(1);
    kCached.SetName(0, "step.wav");
    NiAudioSource* pkSource = kCached.PlayOnNode({0, nullptr}, spFirst, false);
    ASSERT_NE(pkSource, nullptr);
    EXPECT_EQ(pkSource->GetParent(), spFirst);
    // The id has a single source, so playing it on another node moves it there. The first node
    // must lose the child, or the source would hang in two places.
    ASSERT_EQ(kCached.PlayOnNode({0, nullptr}, spSecond, false), pkSource);
    EXPECT_EQ(pkSource->GetParent(), spSecond);
    EXPECT_EQ(spFirst->GetChildCount(), 0u);
    EXPECT_EQ(pkSource->GetWorldTranslate(), NiPoint3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(kCached.PlayOnNode({0, nullptr}, nullptr, false), nullptr);
    PlayOut(4 * kShort);
    kCached.Update(0.0f);
    // Reaping detaches the source from its node but leaves it in the cache, ready for the next
    // play of the id.
    EXPECT_EQ(pkSource->GetParent(), nullptr);
    EXPECT_EQ(kCached.GetCachedSource(0), pkSource);
    // The recycling pool: a source whose data no other shares stays loaded in the pool; one
    // that shares it is recycled onto the free list.
    RecyclingSoundPool kRecycling;
    ASSERT_TRUE(Ready(kRecycling, 2));
    // Well above the one file in use, so the limit on loaded files plays no part in what the reap
    // below does.
    kRecycling.SetLoadedLimit(5);
    // The name is given with the play here; unlike the cached pool, the recycling one needs no
    // name table for that.
    NiAudioSource* pkOne = kRecycling.PlayOnNode({0, "step.wav"}, spFirst, false);
    NiAudioSource* pkTwo = kRecycling.PlayOnNode({0, "step.wav"}, spSecond, false);
    ASSERT_NE(pkOne, nullptr);
    ASSERT_NE(pkTwo, nullptr);
    EXPECT_EQ(spFirst->GetChildCount() + spSecond->GetChildCount(), 2u);
    // Loaded entries count sound data and not sources: two sources that play step.wav share one
    // entry.
    EXPECT_EQ(kRecycling.GetLoadedCount(), 1u);
    PlayOut(4 * kShort);
    kRecycling.Update(0.0f);
    EXPECT_EQ(kRecycling.GetPlayingCount(), 0u);
    // After the reap one source stays in the list to keep the data loaded, and it stays under its
    // node too. The other is detached and free-listed. Which of the two stays is left open, so the
    // children of both nodes are added up.
    EXPECT_EQ(kRecycling.GetSourceList().GetSize(), 1u);
    EXPECT_EQ(kRecycling.GetFreeCount(NiAudioSource::TYPE_3D), 1u);
    EXPECT_EQ(spFirst->GetChildCount() + spSecond->GetChildCount(), 1u);
    // Releasing also detaches the source that the reap had left under its node and drops the last
    // loaded entry.
    kRecycling.ReleaseAllSources();
    EXPECT_EQ(spFirst->GetChildCount() + spSecond->GetChildCount(), 0u);
    EXPECT_EQ(kRecycling.GetLoadedCount(), 0u);
}

TEST_F(SoundPoolTest, AFullPoolRefusesUntilTheReapFreesItsRoom) {
    WriteSound("a.wav", kShort);
    WriteSound("b.wav", kShort);
    for (Kind eKind : {Kind::CACHED, Kind::RECYCLING}) {
        std::unique_ptr<SoundPool> spPool = MakePool(eKind);
        ASSERT_TRUE(Ready(*spPool, 1));
        spPool->AllocateNames(2);
        spPool->SetName(0, "a.wav");
        spPool->SetName(1, "b.wav");
        ASSERT_NE(spPool->Play({0, nullptr}, false), nullptr) << KindName(eKind);
        // A different id is used so that the cached pool needs a second source; the one place is
        // taken, so the play is refused and does not replace the first sound.
        EXPECT_EQ(spPool->Play({1, nullptr}, false), nullptr) << KindName(eKind);
        // The origin lies well inside the radius, so the refusal comes from the lack of room.
        EXPECT_FALSE(spPool->CanPlayAt(NiPoint3(0.0f, 0.0f, 0.0f)));
        PlayOut(4 * kShort);
        // Ended but not yet reaped: still full.
        EXPECT_EQ(spPool->Play({1, nullptr}, false), nullptr) << KindName(eKind);
        // The end of a sound does not free its place; the update that reaps it does. Without
        // regular updates a pool stays full.
        spPool->Update(0.0f);
        EXPECT_EQ(spPool->GetPlayingCount(), 0u);
        EXPECT_NE(spPool->Play({1, nullptr}, false), nullptr) << KindName(eKind);
    }
}

TEST_F(SoundPoolTest, TheVoicePoolStealsTheFarthestSound) {
    WriteSound("voice.wav", kLong);
    struct Case {
        const char* pcWhat;
        float fNew;
        bool bAccepted;
    };
    // The pool is filled with sounds at 100 and 300, and a newcomer must be strictly nearer than
    // 300 to take a place: 200 and 50 get in, while a tie at 300 is refused. 5000 is inside the
    // radius but still loses to both.
    const Case kCases[] = {
        {"nearer than the farthest", 200.0f, true}, {"nearer than both", 50.0f, true},
        {"farther than both", 400.0f, false},       {"as far as the farthest", 300.0f, false},
        {"at the radius", 5000.0f, false},
    };
    for (const Case& kCase : kCases) {
        VoiceSoundPool kPool;
        ASSERT_TRUE(Ready(kPool, 2));
        ASSERT_NE(kPool.PlayAt({0, "voice.wav"}, NiPoint3(100.0f, 0.0f, 0.0f), false), nullptr);
        ASSERT_NE(kPool.PlayAt({0, "voice.wav"}, NiPoint3(0.0f, 300.0f, 0.0f), false), nullptr);
        NiAudioSource* pkNew =
            kPool.PlayAt({0, "voice.wav"}, NiPoint3(kCase.fNew, 0.0f, 0.0f), false);
        EXPECT_EQ(pkNew != nullptr, kCase.bAccepted) << kCase.pcWhat;
        // What plays: the near sound and either the far one or the new one in its place (the
        // stolen source, shared with the others, is recycled and reused).
        std::vector<NiPoint3> kPlaying;
        // GetNext returns the entry at kPos and moves kPos on; it becomes null after the last
        // entry, which ends the loop.
        for (SoundPool::SourceList::Position kPos = kPool.GetPlayingList().GetHeadPos(); kPos;) {
            NiAudioSource* pkSource = kPool.GetPlayingList().GetNext(kPos);
            EXPECT_TRUE(IsPlaying(pkSource)) << kCase.pcWhat;
            kPlaying.push_back(pkSource->GetWorldTranslate());
        }
        const std::vector<NiPoint3> kWant = {NiPoint3(100.0f, 0.0f, 0.0f),
                                             kCase.bAccepted ? NiPoint3(kCase.fNew, 0.0f, 0.0f)
                                                             : NiPoint3(0.0f, 300.0f, 0.0f)};
        // The order counts as well: the stolen entry leaves the list and the new one goes to the
        // end. The newcomer at 50 thus gives 100 then 50, sorted by start and not by distance.
        EXPECT_EQ(kPlaying, kWant) << kCase.pcWhat;
        EXPECT_EQ(kPool.GetPlayingCount(), 2u) << kCase.pcWhat;
    }
    // Not full, the base rule: the radius alone.
    VoiceSoundPool kPool;
    ASSERT_TRUE(Ready(kPool, 2));
    // A distance of 5000 was refused above by a full pool; with room free the same distance is
    // accepted, since there is no farthest sound to beat.
    EXPECT_TRUE(kPool.CanPlayAt(NiPoint3(5000.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(kPool.CanPlayAt(NiPoint3(5000.1f, 0.0f, 0.0f)));
}

TEST_F(SoundPoolTest, TrimmingUnloadsTheLeastRecentFile) {
    for (const char* pcName : {"a.wav", "b.wav", "c.wav"}) {
        WriteSound(pcName, kShort);
    }
    struct Case {
        const char* pcWhat;
        std::vector<const char*> kPlays;
        std::vector<const char*> kKept; // most recent first
    };
    // In the second row the plays a, b, a, c leave the order c, a, b, so the limit of two drops b
    // although a was loaded first.
    const Case kCases[] = {
        {"three files, limit two", {"a.wav", "b.wav", "c.wav"}, {"c.wav", "b.wav"}},
        {"a replay makes a recent", {"a.wav", "b.wav", "a.wav", "c.wav"}, {"c.wav", "a.wav"}},
        {"one file twice", {"a.wav", "a.wav"}, {"a.wav"}},
    };
    for (const Case& kCase : kCases) {
        RecyclingSoundPool kPool;
        // Four places hold the longest row's plays at once; none is reaped until all of them have
        // been started.
        ASSERT_TRUE(Ready(kPool, 4));
        kPool.SetLoadedLimit(2);
        std::vector<std::pair<std::string, void*>> kData;
        for (const char* pcName : kCase.kPlays) {
            NiAudioSource* pkSource = kPool.Play({0, pcName}, false);
            ASSERT_NE(pkSource, nullptr) << kCase.pcWhat;
            // The loaded list holds bare data pointers without names, so the pointer of each play
            // is noted with its file. These are only compared later, never followed, since the
            // data may be unloaded by then.
            kData.emplace_back(pcName, NiDynamicCast<NiMilesSource>(pkSource)->GetSoundData());
        }
        PlayOut(4 * kShort);
        kPool.Update(0.0f);
        EXPECT_EQ(kPool.GetPlayingCount(), 0u) << kCase.pcWhat;
        // The walk below takes one list entry for each kept name, so the sizes have to match
        // before it starts.
        ASSERT_EQ(kPool.GetLoadedCount(), kCase.kKept.size()) << kCase.pcWhat;
        NiPointerList<void*>::Position kPos = kPool.GetLoadedList().GetHeadPos();
        for (const char* pcKept : kCase.kKept) {
            void* pvData = kPool.GetLoadedList().GetNext(kPos);
            bool bFound = false;
            for (const auto& kEntry : kData) {
                bFound = bFound || (kEntry.first == pcKept && kEntry.second == pvData);
            }
            EXPECT_TRUE(bFound) << kCase.pcWhat << ": " << pcKept;
        }
        // Each kept file keeps one loaded source; every other went to the free list.
        EXPECT_EQ(kPool.GetSourceList().GetSize(), kCase.kKept.size()) << kCase.pcWhat;
        // One source remains for each kept file and the rest are free: 3 - 2 = 1, 4 - 2 = 2 and 2
        // - 1 = 1 for the three rows.
        EXPECT_EQ(kPool.GetFreeCount(NiAudioSource::TYPE_2D),
                  kCase.kPlays.size() - kCase.kKept.size())
            << kCase.pcWhat;
        // A free-listed source is reused before a new one is made.
        const std::uint32_t uiSources = System()->GetSourceCount();
        ASSERT_NE(kPool.Play({0, "b.wav"}, false), nullptr) << kCase.pcWhat;
        EXPECT_EQ(System()->GetSourceCount(), uiSources) << kCase.pcWhat;
    }
    // A file with a source still playing stays loaded; trimming waits for the next update.
    WriteSound("long.wav", kLong);
    RecyclingSoundPool kPool;
    ASSERT_TRUE(Ready(kPool, 4));
    kPool.SetLoadedLimit(1);
    // Played first, so this file is the least recent one and the first in line for trimming.
    NiAudioSource* pkLong = kPool.Play({0, "long.wav"}, false);
    ASSERT_NE(pkLong, nullptr);
    ASSERT_NE(kPool.Play({0, "a.wav"}, false), nullptr);
    PlayOut(4 * kShort);
    kPool.Update(0.0f);
    // Over the limit of 1 on purpose: a.wav has ended, but it is the more recent file, and the
    // older long.wav is still playing and cannot be unloaded.
    EXPECT_EQ(kPool.GetLoadedCount(), 2u);
    // Stopping the source directly leaves the pool's lists untouched; the next update finds it
    // stopped, reaps it and can then trim long.wav.
    pkLong->Stop();
    kPool.Update(0.0f);
    EXPECT_EQ(kPool.GetLoadedCount(), 1u);
}

TEST_F(SoundPoolTest, TheRegistryReachesEveryPool) {
    WriteSound("tone.wav", kLong);
    // Both pools are created with new and have no delete here, because DestroyAllPools ends them.
    // A pool enters the registry when constructed, so the count is 2 before any Init.
    auto* pkFirst = new CachedSoundPool;
    auto* pkSecond = new RecyclingSoundPool;
    EXPECT_EQ(SoundPool::GetPoolCount(), 2u);
    // Init is called directly because Ready would also enable the pool, and the disabled state is
    // tested first.
    ASSERT_TRUE(pkFirst->Init(m_kBudget, 1));
    ASSERT_TRUE(pkSecond->Init(m_kBudget, 1));
    pkFirst->AllocateNames(1);
    pkFirst->SetName(0, "tone.wav");
    // Disabled pools play nothing.
    EXPECT_EQ(pkFirst->Play({0, nullptr}, true), nullptr);
    EXPECT_EQ(pkSecond->Play({0, "tone.wav"}, true), nullptr);
    SoundPool::EnableAllPools(true);
    NiAudioSource* pkA = pkFirst->Play({0, nullptr}, true);
    NiAudioSource* pkB = pkSecond->Play({0, "tone.wav"}, true);
    ASSERT_NE(pkA, nullptr);
    ASSERT_NE(pkB, nullptr);
    SoundPool::StopAllPools();
    // The counts are read after an update, which takes the stopped sources out of the playing
    // lists.
    SoundPool::UpdatePools(0.0f);
    EXPECT_EQ(pkFirst->GetPlayingCount(), 0u);
    EXPECT_EQ(pkSecond->GetPlayingCount(), 0u);
    // A missing file plays nothing and leaves the pool as it was.
    EXPECT_EQ(pkSecond->Play({0, "missing.wav"}, false), nullptr);
    EXPECT_EQ(pkSecond->GetPlayingCount(), 0u);
    // pkFirst and pkSecond dangle after this call and must not be used again. TearDown also
    // expects the registry to be empty.
    SoundPool::DestroyAllPools();
    EXPECT_EQ(SoundPool::GetPoolCount(), 0u);
}

} // namespace
