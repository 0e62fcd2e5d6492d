// Monster and NPC set-up: the MobInfo initialisation, the standing and random idles, the NPC
// idle actions with their timed action, death, the "Hit" keys of an attack, the weapon kind and
// attack variant, the action id, the name tag, the state effects, the mount's animator and the
// move queue, on the model writer's actors.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/CRandom.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The monsters and NPCs of the tables.
constexpr std::uint16_t kBeast = 10;         // a monster on the "Beast" actor
constexpr std::uint16_t kGuard = 11;         // an NPC with an idle action and a timed one
constexpr std::uint16_t kStatue = 12;        // a monster drawn as an NPC (NPC view record)
constexpr std::uint16_t kLostBeast = 13;     // a monster whose actor was never written
constexpr std::uint16_t kRestlessBeast = 14; // a monster with two random idles and a record
constexpr std::uint16_t kPlainNpc = 15;      // an NPC without NPC view record
constexpr std::uint16_t kStandingNpc = 16;   // an NPC of MobInfo kind 24

// The NPC view records.
constexpr std::uint32_t kGuardView = 7;
// kStatue and kRestlessBeast share this record, so a difference between them comes from the random
// idle rows and not from the view.
constexpr std::uint32_t kStatueView = 8;

// The sequences the tests bind: the guard's idle action and its timed action, an attack, and
// the random idles.
constexpr std::uint32_t kIdleAction = 801100;
constexpr std::uint32_t kTimedAction = 801200;
// A sequence's family is its id rounded down to 100000: this one belongs to 300000, the attacks.
constexpr std::uint32_t kAttack = 301000;
// Both random idles lie in the 100000 family, beside the standing idle 101000.
constexpr std::uint32_t kRandomIdleA = 103000;
constexpr std::uint32_t kRandomIdleB = 104000;

// The timed action's interval, milliseconds.
constexpr std::uint32_t kInterval = 5000;

// Writes a single byte in place; the offset must lie inside the row, which the callers create at
// full size beforehand.
void PutU8(Row& rkRow, std::size_t uiOffset, std::uint8_t ucValue) {
    rkRow[uiOffset] = ucValue;
}

// "MobInfo.brn" (108 bytes): id, name at 34, max HP at 70, speeds at 74 and 78, NPC byte at 82,
// scale at 83 (thousandths), weapon kind at 91, kind at 99.
Row MobRow(std::uint16_t usId, std::uint8_t ucNpc, std::uint32_t uiWeaponKind = 0,
           std::uint32_t uiKind = 0) {
    // The row's name comes from the id: id 10 reads back as "Mob10". The random idle rows below
    // rely on this when they name "Mob14". The 1000 at offset 83 is a scale of 1.0 in thousandths.
    return looktest::MobInfoRow({.id = usId,
                                 .maxHP = 700,
                                 .walkSpeed = 30,
                                 .runSpeed = 80,
                                 .npc = ucNpc,
                                 .at83 = 1000,
                                 .weaponKind = uiWeaponKind,
                                 .kind = uiKind});
}

// "MobViewInfo.brn" (182 bytes): id, model name at 34, NPC view id at 174 (0 none), shake row
// at 178.
Row MobViewRow(std::uint16_t usId, const std::string& kModel, std::uint16_t usNpcView = 0) {
    return looktest::MobViewInfoRow(
        {.id = usId, .model = kModel, .at66 = "-", .npcView = usNpcView});
}

// "NPCViewInfo.brn" (632 bytes): id, model kind 0 at 2 (a fighter: the u32 id at 0 takes no
// other kind), gender at 6, idle action at 11, timed action at 15, its interval at 19, repeat
// byte at 23.
Row NpcViewRow(std::uint32_t uiId, std::uint32_t uiIdle, std::uint32_t uiTimed,
               std::uint8_t ucRepeat) {
    Row kRow(632, 0);
    // The u32 covers bytes 0 to 3, so it also fills the model kind at 2. Id 7 gives 7, 0, 0, 0 and
    // leaves kind 0; an id of 65536 or more would change the kind.
    PutU32(kRow, 0, uiId);
    PutU8(kRow, 6, 1);
    PutU32(kRow, 11, uiIdle);
    PutU32(kRow, 15, uiTimed);
    // The interval is written even when uiTimed is 0; such a record has no timed action to use it.
    PutU32(kRow, 19, kInterval);
    PutU8(kRow, 23, ucRepeat);
    return kRow;
}

// "MobRandomIdleAni.brn" (36 bytes): the monster's name and the idle's sequence id at 32.
Row RandomIdleRow(const std::string& kName, std::uint32_t uiSequence) {
    Row kRow(36, 0);
    // The name has to fit in the 32 bytes before the sequence id.
    PutText(kRow, 0, kName);
    PutU32(kRow, 32, uiSequence);
    return kRow;
}

// "ActionViewInfo.brn" (113 bytes): the id byte and the sequence key at 105.
Row ActionViewRow(std::uint8_t ucId, std::uint32_t uiKey) {
    Row kRow(113, 0);
    kRow[0] = ucId;
    PutU32(kRow, 105, uiKey);
    return kRow;
}

// "MapViewInfo.brn" (213 bytes): id, the map's 12-byte name at 2, the view distance at 209.
Row MapViewRow(std::uint16_t usId, const std::string& kName, std::uint32_t uiDistance) {
    Row kRow(213, 0);
    PutU16(kRow, 0, usId);
    PutText(kRow, 2, kName);
    PutU32(kRow, 209, uiDistance);
    return kRow;
}

// A world whose current map is "Rocks".
class MapWorld : public CharWorldHooks {
public:
    bool GetCurrentMapName(Name12& kName) override {
        // Matches the name in the MapViewInfo row, which is how the view distance is found.
        kName = Name12("Rocks");
        return true;
    }
};

// A character that records the operations other code owns.
class ProbeChar : public Char {
public:
    // The overrides log the call and answer success without running the base code. A test can thus
    // check the order of calls, but m_iSequenceId does not change through them.
    bool ResumeIdle() override {
        m_kCalls.push_back("ResumeIdle");
        return true;
    }
    bool PlaySitIdle() override {
        m_kCalls.push_back("PlaySitIdle");
        return true;
    }
    bool PlayDeathSequence() override {
        m_kCalls.push_back("PlayDeathSequence");
        return true;
    }
    void MoveTo(const NiPoint3& kPoint, bool /*bRestart*/, const NiPoint3& /*kFacing*/,
                bool /*bCancelSkill*/) override {
        // The point is recorded and the position stays where it was, so the move queue test
        // measures each distance from the same place.
        m_kMoves.push_back(kPoint);
    }

    std::vector<std::string> m_kCalls;
    std::vector<NiPoint3> m_kMoves;
};

using KeySpec = looktest::TextKeySpec;

class CharMobSetupTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteCreatureActor(m_kFolder.Path(), "Beast", CharBodyOptions(), kError))
            << kError;
        // kBeast has weapon kind 3 and kStandingNpc MobInfo kind 24. The second argument is the
        // NPC byte, which decides whether a view record gives idle actions or an NPC's looks.
        Load<MobInfoHolder>({MobRow(kBeast, 0, 3), MobRow(kGuard, 1), MobRow(kStatue, 0),
                             MobRow(kLostBeast, 0), MobRow(kRestlessBeast, 0), MobRow(kPlainNpc, 1),
                             MobRow(kStandingNpc, 1, 0, 24)});
        // The monsters and NPCs share the one written actor, "Beast", except kLostBeast, whose
        // model name has no file behind it.
        Load<MobViewInfoHolder>(
            {MobViewRow(kBeast, "Beast"), MobViewRow(kGuard, "Beast", kGuardView),
             MobViewRow(kStatue, "Beast", kStatueView), MobViewRow(kLostBeast, "NoSuchBeast"),
             MobViewRow(kRestlessBeast, "Beast", kStatueView), MobViewRow(kPlainNpc, "Beast"),
             MobViewRow(kStandingNpc, "Beast")});
        Load<NPCViewInfoHolder>({NpcViewRow(kGuardView, kIdleAction, kTimedAction, 1),
                                 NpcViewRow(kStatueView, kIdleAction, 0, 0)});
        // The "Mob99" row stands between the two of "Mob14", so a pick has to match on the name
        // and cannot assume that a monster's rows are neighbours.
        Load<MobRandomIdleAniHolder>({RandomIdleRow("Mob14", kRandomIdleA),
                                      RandomIdleRow("Mob99", 109000),
                                      RandomIdleRow("Mob14", kRandomIdleB)});
    }

    void TearDown() override {
        // m_kChar is a member and outlives TearDown, so its references to the actor and the mount
        // must be dropped here, before the base fixture is taken down.
        m_kChar.m_spActorManager = nullptr;
        m_kChar.m_kMount.Clear();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        NPCViewInfoHolder::ReleaseInstance();
        MobRandomIdleAniHolder::ReleaseInstance();
        // These last two tables are loaded by single tests. They are released here for the whole
        // fixture, so that no rows carry over into the next test.
        ActionViewInfoHolder::ReleaseInstance();
        MapViewInfoHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    // Build
    //   m_kChar as the monster or NPC with its model built from its actor.
    void Build(std::uint16_t usMob) {
        // A failed ASSERT in a helper leaves the helper and not the test, which then goes on with
        // an unbuilt character. The first failure reported is the one to look at.
        ASSERT_TRUE(m_kChar.InitFromMobInfo(usMob, 40));
        ASSERT_TRUE(m_kChar.BuildModel(true, 0));
        ASSERT_NE(m_kChar.m_spActorManager, nullptr);
    }

    // Bind
    //   A clamped sequence from 0 to fEnd with the text keys, bound to the character's actor.
    NiControllerSequence* Bind(std::uint32_t uiId, const std::vector<KeySpec>& kKeys,
                               float fEnd = 1.0f) {
        NiControllerSequencePtr spSequence = looktest::MadeSequence("made", fEnd, 2, kKeys);
        EXPECT_TRUE(m_kChar.m_spActorManager->ChangeSequence(uiId, spSequence));
        // Returns the sequence as the actor holds it. The pointer is raw, so it is good only while
        // the actor keeps that sequence under the id.
        return m_kChar.m_spActorManager->GetSequence(uiId);
    }

    // Advance
    //   The actor and its model (whose controllers run the sequences) at the time.
    void Advance(float fTime) {
        // The actor goes first because it decides which sequence runs; the model's update then
        // moves the controllers to the same time. In the other order a sequence started now would
        // be run a frame late.
        m_kChar.m_spActorManager->Update(fTime);
        m_kChar.m_spActorManager->GetModelRoot()->Update(fTime);
    }

    // Frame
    //   One frame at the time: the frame clock, the actor, then the NPC idle routine.
    void Frame(float fTime) {
        // UpdateNpcIdleAction takes no time argument, so the clock and the actor must both stand
        // at fTime before it is called.
        PublishFrameTime(fTime);
        Advance(fTime);
        m_kChar.UpdateNpcIdleAction();
    }

    ProbeChar m_kChar;
};

} // namespace

TEST_F(CharMobSetupTest, AMonsterTakesItsRowAndAnUnknownIdChangesNothing) {
    Load<MapViewInfoHolder>({MapViewRow(1, "Rocks", 4321)});
    MapWorld kWorld;
    // The hooks must be in place before InitFromMobInfo, which takes the action range from the
    // current map. The earlier hooks are put back at the end, because kWorld lives on this test's
    // stack.
    CharWorldHooks* pkBefore = SetCharWorldHooks(&kWorld);

    ProbeChar kChar;
    kChar.SetName("Before");
    // With no row for the id, the call must fail before it writes a field: the name, handle,
    // player flag and range keep their earlier values.
    EXPECT_FALSE(kChar.InitFromMobInfo(99, 5)) << "no row";
    EXPECT_STREQ(kChar.GetName(), "Before");
    EXPECT_EQ(kChar.GetHandle(), Char::kNoHandle);
    EXPECT_EQ(kChar.m_bIsPlayer, 1);
    EXPECT_EQ(kChar.m_bInitialised, 0);
    EXPECT_FLOAT_EQ(kChar.m_fActionRange, 1000.0f);

    // Stale values are planted so that the reset shows: 12 has to become kNoUpdateSeq and class 3
    // has to become 0.
    kChar.m_uiHPUpdateSeq = 12;
    kChar.m_kLook.m_ucClass = 3;
    ASSERT_TRUE(kChar.InitFromMobInfo(kBeast, 5));
    EXPECT_STREQ(kChar.GetName(), "Mob10");
    EXPECT_EQ(kChar.GetHandle(), 5);
    EXPECT_EQ(kChar.GetMaxHP(), 700u);
    EXPECT_FLOAT_EQ(kChar.GetWalkSpeed(), 30.0f);
    EXPECT_FLOAT_EQ(kChar.GetRunSpeed(), 80.0f);
    EXPECT_EQ(kChar.m_kLook.m_ucClass, 0);
    EXPECT_EQ(kChar.m_kLook.m_usMobId, kBeast);
    EXPECT_EQ(kChar.GetMobInfoRow(), GetMobInfo(kBeast));
    EXPECT_NE(kChar.GetMobViewRow(), nullptr);
    EXPECT_EQ(kChar.m_uiHPUpdateSeq, Char::kNoUpdateSeq);
    EXPECT_EQ(kChar.m_uiGauge4UpdateSeq, Char::kNoUpdateSeq);
    EXPECT_FLOAT_EQ(kChar.m_fActionRange, 4321.0f) << "the current map's view distance";
    EXPECT_EQ(kChar.m_bIsPlayer, 0);
    EXPECT_EQ(kChar.m_bInitialised, 1);
    SetCharWorldHooks(pkBefore);
}

TEST_F(CharMobSetupTest, AMonsterWithAnUnknownActorAnswersNone) {
    // The set-up succeeds because it needs just the table rows; the missing actor file is first
    // noticed in BuildModel.
    ASSERT_TRUE(m_kChar.InitFromMobInfo(kLostBeast, 3));
    EXPECT_FALSE(m_kChar.BuildModel(true, 0)) << "\"NoSuchBeast\" was never written";
    EXPECT_EQ(m_kChar.m_spActorManager, nullptr);
    EXPECT_EQ(ModelPartCache::GetInstance().GetMobActor(kLostBeast), nullptr);
    // With no actor built, the calls that work on one have to do nothing or answer none instead of
    // reaching through the null pointer.
    m_kChar.CollectHitKeys();
    EXPECT_TRUE(m_kChar.m_kHitKeyTimes.empty());
    EXPECT_FALSE(m_kChar.UpdateAttackHit(true));
    EXPECT_EQ(m_kChar.GetHitKeyCount(kAttack), 0u);
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction);
    m_kChar.UpdateMount(1.0f);
    m_kChar.PlaySequenceIfChanged(kIdleAction, 1);
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActNone) << "nothing plays without an actor";

    // The written actor of the same kind of monster builds.
    Build(kBeast);
    EXPECT_NE(m_kChar.GetSequence(101000), nullptr) << "a monster's standing idle";
}

TEST_F(CharMobSetupTest, TheStandingIdleFollowsWhatTheCharacterIs) {
    struct Case {
        const char* pcName;
        std::uint16_t usMob;
        bool bSits;
    };
    const Case kCases[] = {
        {"a monster rests in its seated idle", kBeast, true},
        {"an NPC stands", kPlainNpc, false},
        {"an NPC of kind 24 stands", kStandingNpc, false},
    };
    for (const Case& kCase : kCases) {
        // The same character is set up again for each case, so the call log and the sequence id of
        // the case before must be cleared.
        m_kChar.m_kCalls.clear();
        m_kChar.m_iSequenceId = Char::kNoSequence;
        Build(kCase.usMob);
        EXPECT_TRUE(m_kChar.PlayStandIdle()) << kCase.pcName;
        if (kCase.bSits) {
            // For a monster PlayStandIdle hands over to PlaySitIdle, which the probe merely logs,
            // so the log is checked here and not the sequence id.
            EXPECT_EQ(m_kChar.m_kCalls, std::vector<std::string>{"PlaySitIdle"}) << kCase.pcName;
        } else {
            EXPECT_TRUE(m_kChar.m_kCalls.empty()) << kCase.pcName;
            EXPECT_EQ(m_kChar.m_iSequenceId, 101000) << kCase.pcName;
        }
    }

    // A rider's mount takes its idle id; the rider's own sequence stays.
    Build(kPlainNpc);
    // 999 is a marker: if it is still there after the call, the rider's own sequence was not
    // touched.
    m_kChar.m_iSequenceId = 999;
    m_kChar.m_kMount.m_spActor = ModelPartCache::GetInstance().GetMobActor(kBeast);
    ASSERT_NE(m_kChar.m_kMount.m_spActor, nullptr);
    m_kChar.m_kMount.m_uiIdleId = 101000;
    EXPECT_TRUE(m_kChar.PlayStandIdle());
    EXPECT_EQ(m_kChar.m_kMount.m_spActor->GetTargetCode(), 101000u);
    EXPECT_EQ(m_kChar.m_iSequenceId, 999);
    // No sequence is bound under this id. The call still answers true, and the mount keeps its
    // earlier target.
    m_kChar.m_kMount.m_uiIdleId = 987000;
    EXPECT_TRUE(m_kChar.PlayStandIdle());
    EXPECT_EQ(m_kChar.m_kMount.m_spActor->GetTargetCode(), 101000u) << "an id the mount lacks";
}

TEST_F(CharMobSetupTest, RandomIdlesArePickedEvenlyFromTheMonstersRows) {
    ProbeChar kRestless;
    ASSERT_TRUE(kRestless.InitFromMobInfo(kRestlessBeast, 1));
    // The fixed seed makes the 400 picks repeatable. An even choice gives about 200 each, so the
    // bound of 150 leaves room for chance.
    msvcrt::srand(5);
    std::map<std::int32_t, int> kPicks;
    for (int i = 0; i < 400; i++) {
        // A pick of 0 or of the "Mob99" row's 109000 would add a key of its own, so a map of
        // exactly two keys rules both out.
        kPicks[kRestless.PickRandomIdleAni()]++;
    }
    ASSERT_EQ(kPicks.size(), 2u) << "only the two rows of the monster's name";
    EXPECT_GT(kPicks[kRandomIdleA], 150);
    EXPECT_GT(kPicks[kRandomIdleB], 150);

    ProbeChar kBeastChar;
    ASSERT_TRUE(kBeastChar.InitFromMobInfo(kBeast, 2));
    EXPECT_EQ(kBeastChar.PickRandomIdleAni(), 0) << "no rows";
    kRestless.SetState(Char::kHouseStateResting);
    EXPECT_EQ(kRestless.PickRandomIdleAni(), 0) << "not in a house state";
    EXPECT_EQ(ProbeChar().PickRandomIdleAni(), 0) << "a player";

    // The standing idle of a monster with random idles is one of them; without, 101000.
    Build(kRestlessBeast);
    // Both ids are bound, so whichever one is picked has a sequence to play.
    Bind(kRandomIdleA, {});
    Bind(kRandomIdleB, {});
    ASSERT_TRUE(m_kChar.PlayFamilySequence(100000, 1000));
    EXPECT_TRUE(m_kChar.m_iSequenceId == static_cast<std::int32_t>(kRandomIdleA) ||
                m_kChar.m_iSequenceId == static_cast<std::int32_t>(kRandomIdleB))
        << m_kChar.m_iSequenceId;
    Build(kBeast);
    // Without random idle rows the result is 101000, which equals the sum of the two arguments.
    ASSERT_TRUE(m_kChar.PlayFamilySequence(100000, 1000));
    EXPECT_EQ(m_kChar.m_iSequenceId, 101000);
}

TEST_F(CharMobSetupTest, TheNpcViewRecordMakesIdleActions) {
    struct Case {
        const char* pcName;
        std::uint16_t usMob;
        bool bIdleAction;
        bool bDrawnAsNpc;
        bool bRepeats;
    };
    // The record and the NPC byte decide together: an NPC with a record has an idle action, while
    // a monster with one is drawn as an NPC. The repeat byte is 1 in the guard's record and 0 in
    // the statue's.
    const Case kCases[] = {
        {"an NPC with a record", kGuard, true, false, true},
        {"a monster with a record", kStatue, false, true, false},
        {"an NPC without one", kPlainNpc, false, false, false},
        {"a monster without one", kBeast, false, false, false},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        ASSERT_TRUE(kChar.InitFromMobInfo(kCase.usMob, 1));
        EXPECT_EQ(kChar.HasNpcIdleAction(), kCase.bIdleAction) << kCase.pcName;
        EXPECT_EQ(kChar.IsMobDrawnAsNpc(), kCase.bDrawnAsNpc) << kCase.pcName;
        EXPECT_EQ(kChar.RepeatsNpcIdleAction(), kCase.bRepeats) << kCase.pcName;
    }
    EXPECT_EQ(Char().m_ucIdleActMode, Char::kIdleActNone);
}

TEST_F(CharMobSetupTest, AnNpcPlaysItsTimedActionAfterItsInterval) {
    Build(kGuard);
    Bind(kIdleAction, {}, 1.0f);
    Bind(kTimedAction, {}, 1.0f);
    PublishFrameTime(0.0f);
    // A second publication of 0 makes the last two frame times equal, so no step from an earlier
    // test lies between them.
    PublishFrameTime(0.0f);
    ASSERT_TRUE(m_kChar.StartNpcIdleAction(false));
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActWaiting);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kIdleAction));

    // Frames of 0.1 s: the idle action repeats until 5000 ms have passed.
    std::vector<float> kTimedStarts;
    std::int32_t iLast = m_kChar.m_iSequenceId;
    // The loop covers 0 to 13.0 s. Starts are due near 5 s and 11 s, and a third, near 17 s, lies
    // beyond the end, so two are expected.
    for (int i = 0; i <= 130; i++) {
        const float fTime = 0.1f * static_cast<float>(i);
        Frame(fTime);
        // Compares with the id of the frame before, so a start is counted once and not again on
        // each frame of the timed action.
        if (m_kChar.m_iSequenceId != iLast &&
            m_kChar.m_iSequenceId == static_cast<std::int32_t>(kTimedAction)) {
            kTimedStarts.push_back(fTime);
            EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActTimed);
            EXPECT_FLOAT_EQ(m_kChar.m_fIdleActTime, 0.0f);
        }
        iLast = m_kChar.m_iSequenceId;
    }
    ASSERT_EQ(kTimedStarts.size(), 2u);
    // The start is seen on a 0.1 s frame, and rounding can push it to the next one, which the
    // tolerance allows for.
    EXPECT_NEAR(kTimedStarts[0], 5.0f, 0.15f);
    // The timed action's second of play, then five more seconds of waiting.
    EXPECT_NEAR(kTimedStarts[1] - kTimedStarts[0], 6.0f, 0.25f);
    EXPECT_TRUE(m_kChar.m_kCalls.empty()) << "the idle action never gave way to the idle";

    // A forced start begins the idle action over in mode 0.
    m_kChar.m_ucIdleActMode = Char::kIdleActTimed;
    m_kChar.m_fIdleActTime = 3.0f;
    // The mode and time planted above must both be overwritten: with true the call does not leave
    // a running timed action alone.
    EXPECT_TRUE(m_kChar.StartNpcIdleAction(true));
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActWaiting);
    EXPECT_FLOAT_EQ(m_kChar.m_fIdleActTime, 0.0f);
}

TEST_F(CharMobSetupTest, ScriptedActionsReplayTheIdleActionOrGoBackToIdle) {
    Build(kGuard);
    Bind(kIdleAction, {}, 1.0f);
    Bind(kAttack, {}, 0.5f);
    PublishFrameTime(0.0f);
    ASSERT_TRUE(m_kChar.StartNpcIdleAction(false));
    Frame(0.0f);
    // A time other than zero, so that a wrongful restart by the next call would show as 0.
    m_kChar.m_fIdleActTime = 2.0f;
    m_kChar.PlaySequenceIfChanged(kIdleAction, 1);
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActWaiting) << "the same sequence: nothing";
    EXPECT_FLOAT_EQ(m_kChar.m_fIdleActTime, 2.0f);

    // Another sequence switches the mode to scripted and keeps the second argument as the replay
    // flag. The test starts the sequence itself afterwards.
    m_kChar.PlaySequenceIfChanged(kAttack, 1);
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActScripted);
    EXPECT_EQ(m_kChar.m_bIdleActReplay, 1);
    EXPECT_FLOAT_EQ(m_kChar.m_fIdleActTime, 0.0f);

    // The scripted action plays through; with the replay flag the idle action starts again.
    ASSERT_TRUE(m_kChar.PlaySequence(kAttack, true, false));
    Frame(0.1f);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kAttack)) << "still playing";
    // The attack lasts 0.5 s. First run at 0.1, it ends at 0.6, so it is over by 0.8.
    Frame(0.8f);
    EXPECT_EQ(m_kChar.m_bIdleActReplay, 0);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kIdleAction));
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActWaiting);
    EXPECT_TRUE(m_kChar.m_kCalls.empty());

    // Without the flag it goes back to idle.
    m_kChar.PlaySequenceIfChanged(kAttack, 0);
    ASSERT_TRUE(m_kChar.PlaySequence(kAttack, true, false));
    // The second run begins at 1.0 and ends at 1.5: nothing is called yet on this frame, and the
    // end is found on the frame at 1.7.
    Frame(1.0f);
    EXPECT_TRUE(m_kChar.m_kCalls.empty());
    Frame(1.7f);
    EXPECT_EQ(m_kChar.m_kCalls, std::vector<std::string>{"ResumeIdle"});
    // The mode is still scripted here, as the probe's ResumeIdle logs the call and changes nothing
    // else.
    EXPECT_EQ(m_kChar.m_ucIdleActMode, Char::kIdleActScripted);
}

TEST_F(CharMobSetupTest, AMonsterWithRandomIdlesHasNoIdleAction) {
    ProbeChar kChar;
    ASSERT_TRUE(kChar.InitFromMobInfo(kRestlessBeast, 1));
    // Even a forced start is refused. kStatue has the same view record and plays its idle action,
    // so it is the random idle rows that make the difference.
    EXPECT_FALSE(kChar.StartNpcIdleAction(true)) << "its record's idle action is not played";
    ASSERT_TRUE(kChar.InitFromMobInfo(kStatue, 1));
    EXPECT_TRUE(kChar.StartNpcIdleAction(true)) << "the record's idle action";
}

TEST_F(CharMobSetupTest, HitKeysTimeTheHitsOfAnAttack) {
    Build(kBeast);
    // The key text must match "Hit" exactly, including case and length: "hit" and "Hit2" are
    // passed over, which leaves the keys at 0.2 and 0.4.
    Bind(kAttack, {{0.0f, "start"},
                   {0.2f, "Hit"},
                   {0.3f, "hit"},
                   {0.35f, "Hit2"},
                   {0.4f, "Hit"},
                   {0.5f, "AE00001"}});
    Bind(101000, {{0.1f, "Hit"}});
    Bind(302000, {{0.5f, "end"}});
    EXPECT_EQ(m_kChar.GetHitKeyCount(kAttack), 2u);
    EXPECT_EQ(m_kChar.GetHitKeyCount(302000), 0u);

    ASSERT_TRUE(m_kChar.PlaySequence(kAttack, true, false));
    // The actor has to be updated after PlaySequence so that the attack is the current sequence
    // when its keys are collected.
    Advance(0.0f);
    m_kChar.CollectHitKeys();
    EXPECT_EQ(m_kChar.m_kHitKeyTimes, (std::list<float>{0.2f, 0.4f}));
    // With id 0 the count is taken from the sequence now playing, here the attack with its two
    // keys.
    EXPECT_EQ(m_kChar.GetHitKeyCount(0), 2u);

    struct Step {
        float fTime;
        bool bConsume;
        bool bHit;
        std::size_t uiLeft;
    };
    // A hit is due once the time passes the first key left. At 0.25 the key at 0.2 is due and
    // stays in the list while nothing is consumed, so the same hit is reported twice. At 0.26 it
    // is consumed, 0.3 lies before the key at 0.4, 0.45 consumes that one, and at 0.5 the list is
    // empty.
    const Step kSteps[] = {
        {0.1f, true, false, 2}, {0.25f, false, true, 2}, {0.25f, false, true, 2},
        {0.26f, true, true, 1}, {0.3f, true, false, 1},  {0.45f, true, true, 0},
        {0.5f, true, false, 0},
    };
    for (const Step& kStep : kSteps) {
        Advance(kStep.fTime);
        EXPECT_EQ(m_kChar.UpdateAttackHit(kStep.bConsume), kStep.bHit) << kStep.fTime;
        EXPECT_EQ(m_kChar.m_kHitKeyTimes.size(), kStep.uiLeft) << kStep.fTime;
    }

    // An attack without "Hit" keys never hits.
    ASSERT_TRUE(m_kChar.PlaySequence(302000, true, false));
    Advance(1.0f);
    m_kChar.CollectHitKeys();
    EXPECT_TRUE(m_kChar.m_kHitKeyTimes.empty());
    Advance(1.6f);
    EXPECT_FALSE(m_kChar.UpdateAttackHit(true));

    // "Hit" keys outside the attack, cast and gathering families do not count.
    ASSERT_TRUE(m_kChar.PlaySequence(101000, true, false));
    Advance(2.0f);
    m_kChar.CollectHitKeys();
    // Collecting does not look at the family: the idle's key is in the list. It is UpdateAttackHit
    // that turns it down.
    EXPECT_EQ(m_kChar.m_kHitKeyTimes.size(), 1u);
    Advance(2.5f);
    EXPECT_FALSE(m_kChar.UpdateAttackHit(true));
    // The same sequence, time and key now count, because a record of kind "ActionCollect" in slot
    // 0 marks the character as gathering.
    ActionRecord kCollect;
    std::snprintf(kCollect.acName, sizeof(kCollect.acName), "Gather");
    std::snprintf(kCollect.acKind, sizeof(kCollect.acKind), "ActionCollect");
    m_kChar.m_kActionSlot[0].m_pkActionRecord = &kCollect;
    EXPECT_TRUE(m_kChar.UpdateAttackHit(true)) << "gathering hits at its keys";
    // The record is a local of this test while m_kChar lives on in the fixture, so the pointer
    // must not stay in the slot.
    m_kChar.m_kActionSlot[0].m_pkActionRecord = nullptr;

    // One call removes one entry: of the two at 0.5 the first goes and the order of the rest is
    // kept. 0.25 and 0.5 are exact in binary, so comparing them as floats is reliable.
    m_kChar.m_kHitKeyTimes = {0.5f, 0.25f, 0.5f};
    m_kChar.RemoveHitEntry(0.5f);
    EXPECT_EQ(m_kChar.m_kHitKeyTimes, (std::list<float>{0.25f, 0.5f}));
    // A time that is not in the list removes nothing.
    m_kChar.RemoveHitEntry(0.75f);
    EXPECT_EQ(m_kChar.m_kHitKeyTimes.size(), 2u);
    m_kChar.ClearHitEntries();
    EXPECT_TRUE(m_kChar.m_kHitKeyTimes.empty());
}

TEST_F(CharMobSetupTest, DeathEndsRunsAndJumpsAndPlaysTheDeathSequence) {
    ActionRecord kRun;
    std::snprintf(kRun.acName, sizeof(kRun.acName), "RunWithOneHand");
    std::snprintf(kRun.acKind, sizeof(kRun.acKind), "Run_One");
    ActionRecord kWave;
    std::snprintf(kWave.acName, sizeof(kWave.acName), "Emotion_Wave");
    std::snprintf(kWave.acKind, sizeof(kWave.acKind), "Emotion_Wave");
    struct Case {
        const char* pcName;
        const ActionRecord* pkRecord;
        std::int32_t iSequence;
        bool bJumping;
        std::uint8_t ucState;
        bool bIdleFirst;
    };
    // Die has two separate reasons to resume the idle first: a run action outside the death
    // family, and a jump. The third row has the run action but a sequence in the 500000 family, so
    // that first call is left out.
    const Case kCases[] = {
        {"standing", nullptr, 101000, false, Char::kStateStanding, false},
        {"a run action", &kRun, 202000, false, Char::kStateStanding, true},
        {"a run action in the death family", &kRun, 501000, false, Char::kStateStanding, false},
        {"another action", &kWave, 202000, false, Char::kStateStanding, false},
        {"a jump", nullptr, 101000, true, Char::kStateStanding, true},
        {"a house state", nullptr, 101000, false, Char::kHouseStateStore, false},
    };
    for (const Case& kCase : kCases) {
        ProbeChar kChar;
        kChar.SetMaxHP(100);
        kChar.SetHP(40);
        // The slot borrows a record from the test's stack; it is set back to null at the end of
        // each case, before the character is destroyed.
        kChar.m_kActionSlot[0].m_pkActionRecord = kCase.pkRecord;
        kChar.m_iSequenceId = kCase.iSequence;
        kChar.m_kJump.m_uiPhase = kCase.bJumping ? CharJump::kPhaseTakeOff : CharJump::kPhaseNone;
        kChar.SetState(kCase.ucState);
        kChar.m_bAnimStopped = 1;
        // A waiting battle action is queued to show that Die drops it.
        kChar.m_kActions.push_back(std::make_unique<BattleAction>());
        kChar.Die();
        std::vector<std::string> kExpected;
        // Calls are expected in this order: the end of the run or jump, the mover's stop, the
        // death sequence. The run at 202000 gives "ResumeIdle" twice, the jump at 101000 gives it
        // once and plain standing not at all.
        if (kCase.bIdleFirst) {
            kExpected.push_back("ResumeIdle");
        }
        // Integer division rounds down to the family: 202000 becomes 200000, while 101000 becomes
        // 100000 and adds no call.
        if (kCase.iSequence / 100000 * 100000 != 100000) {
            kExpected.push_back("ResumeIdle"); // the mover's stop outside the idle family
        }
        kExpected.push_back("PlayDeathSequence");
        EXPECT_EQ(kChar.m_kCalls, kExpected) << kCase.pcName;
        EXPECT_EQ(kChar.GetState(), Char::kStateDead) << kCase.pcName;
        EXPECT_TRUE(kChar.IsStateChanged()) << kCase.pcName;
        EXPECT_EQ(kChar.m_bAnimStopped, 0) << kCase.pcName;
        EXPECT_FALSE(kChar.HasPendingBattleActions()) << kCase.pcName;
        // A sequence already in the death family, 501000, leaves the HP at 40; in the other cases
        // it drops to 0.
        EXPECT_EQ(kChar.GetHP(), kCase.iSequence == 501000 ? 40u : 0u)
            << kCase.pcName << ": a dying character keeps its HP";
        kChar.m_kActionSlot[0].m_pkActionRecord = nullptr;
    }
}

TEST_F(CharMobSetupTest, TheWeaponKindAndTheAttackVariant) {
    constexpr std::uint16_t kSword = 3001;
    // The item's kind, 6, differs from the monster row's 3 and from the 1 given without a weapon,
    // so each result shows where it came from.
    ItemSpec kSwordSpec{kSword, 1, 4};
    kSwordSpec.weaponType = 1;
    kSwordSpec.weaponKind = 6;
    LoadItems({kSwordSpec}, {{kSword}});

    struct Kind {
        const char* pcName;
        std::uint16_t usMob;
        std::uint16_t usWeapon;
        std::uint8_t ucState;
        std::uint32_t uiKind;
    };
    const Kind kKinds[] = {
        {"a monster's row", kBeast, EquipLook::kNoItem, Char::kStateStanding, 3},
        {"a monster in a house state", kBeast, EquipLook::kNoItem, Char::kHouseStateResting, 1},
        {"a player without a weapon", 0xFFFF, EquipLook::kNoItem, Char::kStateStanding, 1},
        {"a player's weapon", 0xFFFF, kSword, Char::kStateStanding, 6},
    };
    for (const Kind& kCase : kKinds) {
        Char kChar;
        // 0xFFFF marks the cases that stay a player: no row is taken, and the kind has to come
        // from the weapon slot.
        if (kCase.usMob != 0xFFFF) {
            ASSERT_TRUE(kChar.InitFromMobInfo(kCase.usMob, 1));
        }
        kChar.m_kLook.m_kEquipLook.SetId(LOOK_WEAPON, kCase.usWeapon);
        // A house state outranks the monster's row: kBeast answers 1 while resting and 3 while
        // standing.
        kChar.SetState(kCase.ucState);
        EXPECT_EQ(kChar.GetWeaponKind(), kCase.uiKind) << kCase.pcName;
    }

    struct Variant {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint16_t usWeapon;
        std::uint8_t ucIndex;
        std::uint8_t ucVariant;
    };
    // The variant depends on both class and index: index 8 is variant 2 for a fighter and 0 for an
    // archer. Class 3 counts as a fighter like class 1. Without a weapon or a class the answer is
    // 0.
    const Variant kVariants[] = {
        {"fighter 7", 1, kSword, 7, 1},
        {"archer 7", 11, kSword, 7, 1},
        {"fighter 8", 1, kSword, 8, 2},
        {"archer 8", 11, kSword, 8, 0},
        {"cleric 11", 6, kSword, 11, 5},
        {"joker 6", 21, kSword, 6, 0},
        {"mage 9", 16, kSword, 9, 1},
        {"an advanced fighter 8", 3, kSword, 8, 2},
        {"no weapon", 1, EquipLook::kNoItem, 7, 0},
        {"no class", 0, kSword, 7, 0},
    };
    for (const Variant& kCase : kVariants) {
        Char kChar;
        kChar.m_kLook.m_ucClass = kCase.ucClass;
        kChar.m_kLook.m_kEquipLook.SetId(LOOK_WEAPON, kCase.usWeapon);
        EXPECT_EQ(kChar.GetAttackVariant(kCase.ucIndex), kCase.ucVariant) << kCase.pcName;
    }
}

TEST_F(CharMobSetupTest, TheActionIdIsTheRowOfTheRunningActionSequence) {
    // The id byte and the sequence key are paired, 7 with 801100 and 8 with 802000; the lookup
    // goes from the key to the id.
    Load<ActionViewInfoHolder>({ActionViewRow(7, 801100), ActionViewRow(8, 802000)});
    Build(kBeast);
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction) << "no action";
    // An id is given only if the action is running, its sequence is the one playing and a row has
    // that key. Each step below breaks one of these and expects kNoAction.
    m_kChar.m_uiActionState = 1;
    m_kChar.m_uiActionSequence = 801100;
    m_kChar.m_iSequenceId = 801100;
    EXPECT_EQ(m_kChar.GetActionId(), 7);
    m_kChar.m_uiActionSequence = 803000;
    m_kChar.m_iSequenceId = 803000;
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction) << "no row of that key";
    m_kChar.m_uiActionSequence = 801100;
    m_kChar.m_iSequenceId = 101000;
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction) << "the action's sequence no longer plays";
    m_kChar.m_iSequenceId = 801100;
    m_kChar.m_uiActionState = 4;
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction) << "cancelled";
}

TEST_F(CharMobSetupTest, TheNameTagSitsOverTheHeadTheHouseOrTheMount) {
    // The cases share this actor, so whatever one of them attaches to its root is still there for
    // the next.
    NiKFMAnimatorPtr spMount = ModelPartCache::GetInstance().GetMobActor(kBeast);
    ASSERT_NE(spMount, nullptr);
    NiNode* pkMountRoot = NiDynamicCast<NiNode>(spMount->GetModelRoot());
    ASSERT_NE(pkMountRoot, nullptr);

    // Standing is 10 + 30 + 4 = 44. A name object replaces that sum by its own world height: 10 +
    // 70 = 80 in the house, which stands under the root at z 10, and 90 on the mount, whose root
    // is not attached to the character here.
    struct Case {
        const char* pcName;
        std::uint8_t ucState;
        bool bRiding;
        bool bNameNode;
        float fZ;
    };
    // The character stands at z 10 with a head height of 30 and a name offset of 4.
    const Case kCases[] = {
        {"standing", Char::kStateStanding, false, false, 44.0f},
        {"a house with its name object", Char::kHouseStateStore, false, true, 80.0f},
        {"a house without", Char::kHouseStateResting, false, false, 66.0f},
        {"riding a mount with its name object", Char::kStateStanding, true, true, 90.0f},
        {"riding a mount without", Char::kStateStanding, true, false, 29.0f},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        kChar.SetPosition(NiPoint3(1.0f, 2.0f, 10.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        kChar.m_fNameHeightOffset = 4.0f;
        kChar.SetState(kCase.ucState);
        NiNodePtr spName = new NiNode;
        // The two name objects differ in name and place: "Name" goes under the house node, "#Name"
        // under the mount's root.
        if (kCase.bNameNode && !kCase.bRiding) {
            spName->SetName("Name");
            spName->SetTranslate(NiPoint3(0.0f, 0.0f, 70.0f));
            kChar.m_spHouseNode->AttachChild(spName, true);
            // The world position of the new node is computed by this update; until then it does
            // not include the root's z of 10.
            kChar.GetRootNode()->Update(0.0f);
        }
        if (kCase.bRiding) {
            kChar.m_kMount.m_spActor = spMount;
            if (kCase.bNameNode) {
                spName->SetName("#Name");
                spName->SetTranslate(NiPoint3(0.0f, 0.0f, 90.0f));
                pkMountRoot->AttachChild(spName, true);
                pkMountRoot->Update(0.0f);
            }
        }
        NiPoint3 kPoint;
        // The result is the caller's own point, returned by reference, so the call can be used
        // inside an expression.
        EXPECT_EQ(&kChar.GetNameTagPosition(kPoint), &kPoint);
        EXPECT_FLOAT_EQ(kPoint.z, kCase.fZ) << kCase.pcName;
        EXPECT_FLOAT_EQ(kPoint.x, 1.0f) << kCase.pcName;
        if (kCase.bRiding && kCase.bNameNode) {
            // The mount is shared, and the next case rides it without a name object; a node left
            // behind would give that case 90 instead of 29.
            pkMountRoot->DetachChild(spName);
        }
        kChar.m_kMount.Clear();
    }
}

TEST_F(CharMobSetupTest, StateEffectsAreShownAndHiddenTogether) {
    Char kChar;
    kChar.AddStateEffect(5);
    kChar.AddStateEffect(9);
    // Each call goes through the effects in the order they were added, which is why 5 comes before
    // 9 both when hiding and when showing.
    kChar.ShowStateEffects(false);
    kChar.ShowStateEffects(true);
    using Shown = std::pair<CharEffectId, bool>;
    EXPECT_EQ(m_kEffects.m_kShown,
              (std::vector<Shown>{{5, false}, {9, false}, {5, true}, {9, true}}));
    kChar.m_kStateEffects.clear();
}

TEST_F(CharMobSetupTest, TheMountRestartsItsFinishedSequence) {
    Build(kBeast);
    NiKFMAnimator* pkMount = m_kChar.m_spActorManager;
    // The character's own actor serves as its mount, so a sequence that Bind puts on the actor is
    // also the mount's.
    m_kChar.m_kMount.m_spActor = pkMount;
    NiControllerSequence* pkSequence = Bind(851000, {}, 1.0f);
    ASSERT_TRUE(pkMount->SetTargetAnimation(851000));
    const auto fnFrame = [&](float fTime) {
        // UpdateMount comes before the model's update, as in Advance, so a sequence restarted by
        // the mount is run in the same frame.
        m_kChar.UpdateMount(fTime);
        pkMount->GetModelRoot()->Update(fTime);
    };
    fnFrame(0.0f);
    // A second frame, shortly after the first, lets the target become the current sequence before
    // its code is read.
    fnFrame(0.01f);
    ASSERT_EQ(pkMount->GetCurCode(), 851000u);
    fnFrame(0.5f);
    EXPECT_NEAR(pkSequence->GetLastTime(), 0.5f, 0.02f) << "still playing";
    // The sequence is clamped and 1.0 s long, so at 1.5 it rests on its end. The mount finds it
    // finished on the following frame and starts it again.
    fnFrame(1.5f);
    EXPECT_GE(pkSequence->GetLastTime(), 1.0f) << "played to its end";
    fnFrame(2.0f);
    EXPECT_NEAR(pkSequence->GetLastTime(), 0.0f, 1e-5f) << "restarted";
    // The restart took place at 2.0, so at 2.25 the sequence has run for 0.25 s.
    fnFrame(2.25f);
    EXPECT_NEAR(pkSequence->GetLastTime(), 0.25f, 1e-5f);
}

TEST_F(CharMobSetupTest, TheMoveQueueWalksPointByPoint) {
    ProbeChar kChar;
    kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    kChar.StepMoveQueue();
    EXPECT_TRUE(kChar.m_kMoves.empty()) << "nothing queued";

    kChar.QueueMovePoint(NiPoint3(0.6f, 0.6f, 50.0f)); // within a step on the ground plane
    kChar.StepMoveQueue();
    EXPECT_TRUE(kChar.m_kMoves.empty()) << "a reached point is not walked to";
    EXPECT_TRUE(kChar.m_kMovePoints.empty()) << "but leaves the queue";

    // Distance is measured without z. The point before, (0.6, 0.6), is about 0.85 away despite its
    // z of 50 and counts as reached; this one is about 1.13 away and has to be walked to.
    kChar.QueueMovePoint(NiPoint3(0.8f, 0.8f, 0.0f));
    kChar.QueueMovePoint(NiPoint3(20.0f, 0.0f, 0.0f));
    kChar.StepMoveQueue();
    ASSERT_EQ(kChar.m_kMoves.size(), 1u);
    EXPECT_EQ(kChar.m_kMoves[0], NiPoint3(0.8f, 0.8f, 0.0f));
    // Each step takes one point from the front of the queue and hands it to MoveTo, so two points
    // need two calls.
    kChar.StepMoveQueue();
    ASSERT_EQ(kChar.m_kMoves.size(), 2u);
    EXPECT_EQ(kChar.m_kMoves[1], NiPoint3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kChar.m_kMovePoints.empty());

    kChar.QueueMovePoint(NiPoint3(5.0f, 5.0f, 0.0f));
    // With the queue dropped, the next step finds nothing and the number of moves stays at 2.
    kChar.ClearMoveQueue();
    kChar.StepMoveQueue();
    EXPECT_EQ(kChar.m_kMoves.size(), 2u) << "a new movement dropped the queue";
}

TEST_F(CharMobSetupTest, CastingNeedsASkillInItsCastStates) {
    // Declared outside the loop so that the address lent to each character's slot stays valid; the
    // test needs just a pointer that is not null.
    const std::uint16_t usSkillRow = 1;
    // Runs from 0 to 6 to cover both sides of the casting states 2, 3 and 4; the skill row and the
    // state are both required.
    for (std::uint32_t uiState = 0; uiState <= 6; uiState++) {
        Char kChar;
        kChar.m_uiSkillCastState = uiState;
        EXPECT_FALSE(kChar.IsCasting()) << "no skill, state " << uiState;
        kChar.m_kActionSlot[0].m_pusSkillRow = &usSkillRow;
        EXPECT_EQ(kChar.IsCasting(), uiState >= 2 && uiState <= 4) << uiState;
        kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
    }
}
