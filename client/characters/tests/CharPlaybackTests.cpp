// The playback of a character on an assembled actor: the idles by class, kind and combat, the
// random start phase, the random idles, a gather object's own four ids, moving and stopping,
// the attacks by kind with their hit keys, the swing held before its hit, the hit reactions,
// death, the seat transitions with their collision modes and the per-frame target update.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/collision/NiCollisionData.h"
#include "platform/system/CRandom.h"

namespace {

using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The class lines the tests assemble: the Joker plays the plain ids without a weapon, the
// Fighter adds its unarmed offset 10 to idles and moves.
constexpr std::uint8_t kFighter = 1;
constexpr std::uint8_t kJoker = 21;

// A gather object's mob (MobInfo kind 8).
constexpr std::uint16_t kGatherMob = 400;

// The cycle type that plays once and holds.
constexpr std::uint32_t kClamp = 2;

// "MobInfo.brn" (120 bytes): the id, the name and the kind at 99.
Row MobRow(std::uint16_t usId, std::uint32_t uiKind) {
    return looktest::MobInfoRow({.id = usId, .kind = uiKind});
}

// The skills: one letting the idles play with choice 0, one with choice 1, a moving skill, and
// a plain one.
constexpr std::uint16_t kIdleSkill = 10;
constexpr std::uint16_t kIdleChoiceSkill = 11;
constexpr std::uint16_t kMovingSkill = 12;
constexpr std::uint16_t kPlainSkill = 13;

// "ActiveSkill.brn" (670 bytes): the id, the idle choice at 184, the idle flag at 188 and the
// skill kind at 527.
Row SkillRow(std::uint16_t usId, std::uint32_t uiChoice, std::uint8_t ucIdle,
             std::uint32_t uiKind) {
    // The row starts as zeros, so a field that is not written below reads as 0. The kind sits at
    // offset 527, which is not a multiple of four, so the values go in by byte offset instead of
    // through an ordinary aligned struct.
    Row kRow(670, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 184, uiChoice);
    kRow[188] = ucIdle;
    PutU32(kRow, 527, uiKind);
    return kRow;
}

// "EffectViewInfo.brn" (18 bytes): the id, amplitude, period and decay in hundredths.
Row EffectViewRow(std::uint16_t usId) {
    Row kRow(18, 0);
    PutU16(kRow, 0, usId);
    // In hundredths, 400 is an amplitude of 4.0, 50 a period of 0.5 and 100 a decay of 1.0. The
    // three values fill bytes 2 to 13, and the last four of the 18 bytes stay zero.
    PutU32(kRow, 2, 400);
    PutU32(kRow, 6, 50);
    PutU32(kRow, 10, 100);
    return kRow;
}

// A character that counts the hit-key collections, the returns to idle and the random idles
// asked of it, and whose hit keys and projectiles the test decides and records.
class PlaybackChar : public Char {
public:
    // The three counting overrides note the call and then pass it to Char, so the character under
    // test behaves as a plain Char would and the counters add no effect of their own.
    void CollectHitKeys() override {
        m_uiCollects++;
        Char::CollectHitKeys();
    }
    bool ResumeIdle() override {
        m_uiResumes++;
        return Char::ResumeIdle();
    }
    bool PlayRandomIdle(float fTime) override {
        m_kRandomIdleTimes.push_back(fTime);
        return Char::PlayRandomIdle(fTime);
    }
    // Replaces the hit-key search with the test's own answer. The answer is m_bHitDue whether or
    // not the caller consumes; a call counts as consumed only when it asks for that and a hit is
    // due, so a mere look at the key leaves the count alone.
    bool UpdateAttackHit(bool bConsume) override {
        if (bConsume && m_bHitDue) {
            m_uiConsumed++;
        }
        return m_bHitDue;
    }
    // Notes the action's key in place of a launch and answers false in every case. A test reads
    // the size of m_kLaunched to learn how many projectiles were asked for.
    bool LaunchProjectile(BattleAction* pkAction, bool /*bApplyNow*/) override {
        m_kLaunched.push_back(pkAction->m_usKey);
        return false;
    }
    // Hold
    //   As many abnormal states holding the character in place.
    void Hold(std::uint32_t uiCount) { m_uiAbEffect19Count = uiCount; }
    std::uint32_t m_uiCollects = 0;
    std::uint32_t m_uiResumes = 0;
    std::vector<float> m_kRandomIdleTimes;
    // Consuming does not clear this flag: it keeps its value until the test writes it, so one hit
    // can stay due over several updates, as the gathering test needs.
    bool m_bHitDue = false;
    std::uint32_t m_uiConsumed = 0;
    std::vector<std::uint16_t> m_kLaunched;
};

// Each test gets freshly loaded tables on top of the base class's set-up, then assembles its
// characters with AssembleChar. Time is driven by hand through Advance, so nothing moves between
// two calls unless the test says so.
class CharPlaybackTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        Load<MobInfoHolder>({MobRow(kGatherMob, 8)});
        Load<ActiveSkillHolder>({SkillRow(kIdleSkill, 0, 1, 0), SkillRow(kIdleChoiceSkill, 1, 1, 0),
                                 SkillRow(kMovingSkill, 0, 0, 36), SkillRow(kPlainSkill, 0, 0, 0)});
        Load<EffectViewInfoHolder>({EffectViewRow(0)});
    }

    void TearDown() override {
        // Tests that call CreateMainChar leave a character in the one shared manager. It is
        // emptied first, while the tables are still loaded, and the base class is torn down last,
        // the reverse of the set-up.
        CharManager::GetInstance().RemoveEverything();
        MobInfoHolder::ReleaseInstance();
        ActiveSkillHolder::ReleaseInstance();
        EffectViewInfoHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    // AssembleChar
    //   The character on a freshly assembled game actor of the class, its first event player
    //   bound to it, at the origin facing +y.
    void AssembleChar(Char& rkChar, std::uint8_t ucClass) {
        // In googletest a failed ASSERT leaves just this helper, not the test that called it. The
        // calling test would go on with a character that has no animator, so read the first
        // reported failure first.
        ASSERT_NE(Assemble(rkChar.m_kLook, ucClass, 1), nullptr);
        // The character and the test class share one animator by smart pointer. Assembling another
        // character makes m_spActor the new one's, so a test that still needs the earlier animator
        // must keep its own pointer to it, as the mount test does.
        rkChar.m_spActorManager = m_spActor;
        rkChar.m_kActionSlot[0].SetActor(m_spActor);
        // Facing +y is the known start for the heading checks: the tests move or attack along x,
        // so a turn shows up as a changed vector and a character that did not turn still gives (0,
        // 1, 0).
        rkChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }

    // Bind
    //   A new sequence from 0 to 1.0 s bound to the actor under the id.
    NiControllerSequence* Bind(std::uint32_t uiId, std::uint32_t uiCycle = kClamp) {
        NiControllerSequencePtr spSequence = looktest::MadeSequence("made", 1.0f, uiCycle);
        // EXPECT stands here because googletest's ASSERT macros return without a value and so do
        // not compile in a function that returns a pointer. Callers check the result for null
        // where they depend on it.
        EXPECT_TRUE(m_spActor->ChangeSequence(uiId, spSequence));
        return m_spActor->GetSequence(uiId);
    }

    // Advance
    //   The animator and the model at the time.
    void Advance(float fTime) {
        // The time is absolute, not a step, so the tests pass rising values. The animator is
        // updated before the model, so that the model is updated with the sequences the animator
        // has just chosen.
        m_spActor->Update(fTime);
        m_spCharRoot->Update(fTime);
    }
};

// TargetCode / Heading
//   The animator's target; where the character turns to (or faces when it does not turn).
std::uint32_t TargetCode(const Char& kChar) {
    // The target is the id the animator is heading for. During a transition it already differs
    // from GetCurCode, so a test can check a choice through the target without advancing through
    // the crossfade.
    return kChar.m_spActorManager->GetTargetCode();
}

NiPoint3 Heading(const Char& kChar) {
    // A turn takes time, so while the rotator is active its end point is compared, not the
    // direction it has reached. That lets the tests check a turn right after the call that began
    // it.
    return kChar.m_kRotator.m_bActive != 0 ? kChar.m_kRotator.m_kTo : kChar.m_kRotator.m_kCurrent;
}

} // namespace

TEST_F(CharPlaybackTest, TheIdleFollowsTheClassTheKindAndCombat) {
    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        bool bNpc;
        bool bCombat;
        std::int32_t iId;
    };
    // The id is a base plus the class's offset: 101000 at rest and 102000 in combat, so the
    // Fighter's 10 gives 102010 in combat. An NPC gets the resting id even when combat is asked
    // for.
    const Case kCases[] = {
        {"a player in combat", kJoker, false, true, 102000},
        {"a player at rest", kJoker, false, false, 101000},
        {"an NPC in combat stands", kJoker, true, true, 101000},
        {"an NPC at rest", kJoker, true, false, 101000},
        {"a Fighter in combat takes its offset", kFighter, false, true, 102010},
        {"a Fighter at rest", kFighter, false, false, 101010},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kCase.ucClass);
        kChar.m_ucPlayerKind = kCase.bNpc ? Char::kPlayerKindNpc : 0;
        // Both fields get values that differ from what PlayIdle leaves behind, so the checks for
        // 1.0 and 0.0 below prove a reset and do not merely find the initial values.
        kChar.m_fAnimSpeed = 0.5f;
        kChar.m_fLastUpdateTime = 3.0f;
        EXPECT_TRUE(kChar.PlayIdle(kCase.bCombat)) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId) << kCase.pcName;
        EXPECT_EQ(TargetCode(kChar), static_cast<std::uint32_t>(kCase.iId)) << kCase.pcName;
        EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, 1.0f) << kCase.pcName;
        EXPECT_FLOAT_EQ(kChar.m_fLastUpdateTime, 0.0f) << kCase.pcName;
    }

    // A character that was never assembled has no animator. PlayIdle must then answer false and
    // leave the sequence id at kNoSequence, so the id never names something that is not playing.
    Char kUnbuilt;
    EXPECT_FALSE(kUnbuilt.PlayIdle(true)) << "no animator, nothing to play";
    EXPECT_EQ(kUnbuilt.m_iSequenceId, Char::kNoSequence);
}

TEST_F(CharPlaybackTest, TheIdleStartsAtARandomPhase) {
    std::vector<float> kOffsets;
    for (const unsigned int uiSeed : {1u, 7u, 12345u}) {
        msvcrt::srand(uiSeed);
        // The phase is a whole number of hundredths from 0.00 to 0.99. A draw of 4217, for
        // example, leaves 17, so the idle starts at 0.17 of its end key time.
        const float fExpected = static_cast<float>(msvcrt::rand() % 100) * 0.01f;
        Char kChar;
        AssembleChar(kChar, kJoker);
        // The prediction above used up the first draw, so the same seed is set again. It comes
        // after the assembly, which keeps any draw made while assembling from shifting the one
        // PlayIdle takes.
        msvcrt::srand(uiSeed);
        ASSERT_TRUE(kChar.PlayIdle(false));
        const NiControllerSequence* pkIdle = kChar.GetSequence(101000);
        ASSERT_NE(pkIdle, nullptr);
        EXPECT_FLOAT_EQ(pkIdle->GetOffset(), fExpected * pkIdle->GetEndKeyTime()) << uiSeed;
        kOffsets.push_back(pkIdle->GetOffset());
    }
    // One differing pair is enough: two different seeds can give the same remainder of 100, so
    // asking for three distinct offsets would be too strict.
    EXPECT_TRUE(kOffsets[0] != kOffsets[1] || kOffsets[1] != kOffsets[2])
        << "the phase changes with the random source";
}

TEST_F(CharPlaybackTest, ADeadCharacterAskedToIdleShowsItsDeathPose) {
    struct Case {
        const char* pcName;
        bool bTransparent;
    };
    const Case kCases[] = {{"plain", false}, {"transparent: the death is forced", true}};
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        // PlayIdle still answers true for the dead, because it did play something, namely 501000.
        // ResumeIdle refuses with false and leaves that id in place. No Advance runs in between,
        // so the current code shows the pose is taken without waiting for a crossfade.
        kChar.SetState(Char::kStateDead);
        kChar.m_bTransparent = kCase.bTransparent ? 1 : 0;
        EXPECT_TRUE(kChar.PlayIdle(false)) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId, 501000) << kCase.pcName;
        EXPECT_EQ(m_spActor->GetCurCode(), 501000u) << kCase.pcName << ": at once";
        EXPECT_FALSE(kChar.ResumeIdle()) << kCase.pcName << ": the dead do not idle";
        EXPECT_EQ(kChar.m_iSequenceId, 501000) << kCase.pcName;
    }
}

TEST_F(CharPlaybackTest, AGatherObjectPlaysItsOwnFourIds) {
    Char kObject;
    AssembleChar(kObject, kFighter);
    // The actor comes from the player assembly, so the character is made into a mob afterwards: no
    // class, not a player, and an id whose MobInfo row has kind 8. IsGatherObject is asserted
    // because every id below depends on it.
    kObject.m_kLook.m_ucClass = 0;
    kObject.m_bIsPlayer = 0;
    kObject.SetMobId(kGatherMob);
    ASSERT_TRUE(kObject.IsGatherObject());
    const std::uint32_t auiIds[] = {100, 200, 300, 400};
    NiKFMFile* pkFile = m_spActor->GetKFMFile();
    for (const std::uint32_t uiId : auiIds) {
        // An id must be known in two places: bound to the animator as a sequence, and listed in
        // the KFM file that describes the ids and their transitions. AddSequence answers 0 on
        // success.
        ASSERT_NE(Bind(uiId), nullptr);
        ASSERT_EQ(pkFile->AddSequence(uiId, "made.kf", 0), 0u);
    }
    for (const std::uint32_t uiFrom : auiIds) {
        for (const std::uint32_t uiTo : auiIds) {
            // The two loops add all 16 ordered pairs of the four ids, an id to itself included,
            // each a crossfade of 0.1 s. The animator looks transitions up by pair, so one
            // direction does not stand for the other.
            pkFile->AddTransition(uiFrom, uiTo, NiKFMFile::TYPE_CROSSFADE, 0.1f);
        }
    }

    EXPECT_TRUE(kObject.PlayIdle(true));
    EXPECT_EQ(kObject.m_iSequenceId, 100) << "no family, no random phase";
    EXPECT_FALSE(kObject.IsGatherCollapsing());
    // The standing sequence begins at 0.0 and lasts 1.0 s. At 0.5 UpdateTarget must leave it
    // alone; at 1.5 it is past its end, holding its last pose because of the clamp cycle, and
    // UpdateTarget moves on to 200.
    Advance(0.0f);
    Advance(0.5f);
    kObject.UpdateTarget(0.5f);
    EXPECT_EQ(TargetCode(kObject), 100u) << "still standing";
    Advance(1.5f);
    kObject.UpdateTarget(1.5f);
    EXPECT_EQ(TargetCode(kObject), 200u) << "worked once the standing pose is done";
    // At 1.5 only the target had become 200. These two steps begin the 0.1 s crossfade and carry
    // it past its end, which is when the current code follows the target.
    Advance(1.6f);
    Advance(1.8f);
    EXPECT_EQ(m_spActor->GetCurCode(), 200u);

    EXPECT_TRUE(kObject.PlayGatherCollapse());
    EXPECT_TRUE(kObject.IsGatherCollapsing());
    // The collapse is timed the same way: begun at 2.0, halfway at 2.5 and over by 3.5, when
    // UpdateTarget moves from 300 to 400. IsGatherCollapsing holds for both ids, so the object
    // still counts as collapsing after it has come to rest.
    Advance(2.0f);
    Advance(2.5f);
    kObject.UpdateTarget(2.5f);
    EXPECT_EQ(TargetCode(kObject), 300u) << "still collapsing";
    Advance(3.5f);
    kObject.UpdateTarget(3.5f);
    EXPECT_EQ(TargetCode(kObject), 400u) << "collapsed once the collapse is done";
    EXPECT_TRUE(kObject.IsGatherCollapsing());

    // The object goes back to its standing id first. Otherwise it would already be at 400, and the
    // check after PlayIdle could pass without anything having been chosen.
    kObject.PlaySequence(100, false, false);
    kObject.SetState(Char::kStateDead);
    EXPECT_TRUE(kObject.PlayIdle(false));
    EXPECT_EQ(kObject.m_iSequenceId, 400) << "dead gives the collapsed pose, not the death";
    EXPECT_FALSE(kObject.ResumeIdle());
    EXPECT_EQ(kObject.m_iSequenceId, 400);
}

TEST_F(CharPlaybackTest, MovingChoosesWalkOrRunAndLeavesARunningMoveAlone) {
    const NiPoint3 kZero(0.0f, 0.0f, 0.0f);
    const NiPoint3 kFar(100.0f, 0.0f, 0.0f);
    // kFacing of zero means that no facing is given. iStart is the sequence already playing before
    // the move, iId the one expected after it, and kTurn the heading the character should end up
    // turning to.
    struct Case {
        const char* pcName;
        NiPoint3 kDestination;
        bool bRestart;
        NiPoint3 kFacing;
        bool bCancelSkill;
        std::uint32_t uiMoveFlags;
        std::int32_t iStart;
        bool bMoving;
        std::int32_t iId;
        NiPoint3 kTurn;
    };
    // Move flag 1 asks for the run, 202000, and 0 for the walk, 201000. In the case of the running
    // move the flags ask for a walk, yet the run stays unless bRestart is set. A given facing of
    // (1, 0, 0) ends as a heading of (-1, 0, 0), even though the destination lies along +x.
    const Case kCases[] = {
        {"half a unit away", NiPoint3(0.5f, 0.0f, 0.0f), false, kZero, true, 1, 101000, false,
         101000, NiPoint3(0.0f, 1.0f, 0.0f)},
        {"running", kFar, false, kZero, true, 1, 101000, true, 202000, NiPoint3(1.0f, 0.0f, 0.0f)},
        {"walking", kFar, false, kZero, true, 0, 101000, true, 201000, NiPoint3(1.0f, 0.0f, 0.0f)},
        {"a running move is left alone", kFar, false, kZero, true, 0, 202000, true, 202000,
         NiPoint3(1.0f, 0.0f, 0.0f)},
        {"a restart plays the move again", kFar, true, kZero, true, 0, 202000, true, 201000,
         NiPoint3(1.0f, 0.0f, 0.0f)},
        {"a facing turns the other way and plays nothing", kFar, false, NiPoint3(1.0f, 0.0f, 0.0f),
         true, 1, 101000, true, 101000, NiPoint3(-1.0f, 0.0f, 0.0f)},
        {"without cancelSkill the animation stays", kFar, false, kZero, false, 1, 101000, true,
         101000, NiPoint3(1.0f, 0.0f, 0.0f)},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        kChar.SetWalkSpeed(40.0f);
        kChar.SetRunSpeed(100.0f);
        ASSERT_TRUE(kChar.PlaySequence(static_cast<std::uint32_t>(kCase.iStart), true, false));
        kChar.m_uiMoveFlags = kCase.uiMoveFlags;
        kChar.MoveTo(kCase.kDestination, kCase.bRestart, kCase.kFacing, kCase.bCancelSkill);
        EXPECT_EQ(kChar.IsMoving(), kCase.bMoving) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId) << kCase.pcName;
        EXPECT_LT((Heading(kChar) - kCase.kTurn).Length(), 1e-4f) << kCase.pcName;
        // The speed is checked where the move itself began the walk or the run. A run that was
        // left alone is excluded through iStart, since no sequence was begun there that would set
        // the mover's speed.
        if (kCase.iId == 201000) {
            EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 40.0f) << kCase.pcName;
        } else if (kCase.iId == 202000 && kCase.iStart != 202000) {
            EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 100.0f) << kCase.pcName;
        }
    }

    // The checked twin refuses what does not move, and any move while a metamorphosis plays.
    Char kChar;
    AssembleChar(kChar, kJoker);
    EXPECT_FALSE(kChar.MoveToChecked(NiPoint3(0.5f, 0.0f, 0.0f), false, kZero, true));
    // The refusal depends on the metamorphosis player being busy, not on the distance: the same
    // far point that is refused here is accepted once the player has been replaced by an idle one.
    ASSERT_TRUE(kChar.m_spMetamorphosis->Play("Metamorphosis"));
    EXPECT_FALSE(kChar.MoveToChecked(kFar, false, kZero, true));
    EXPECT_FALSE(kChar.IsMoving());
    kChar.m_spMetamorphosis = new ActionSequencePlayer; // nothing plays any more
    EXPECT_TRUE(kChar.MoveToChecked(kFar, false, kZero, true));
    EXPECT_TRUE(kChar.IsMoving());
}

TEST_F(CharPlaybackTest, StoppingReturnsToIdleOnlyFromAnotherFamily) {
    struct Case {
        const char* pcName;
        std::uint32_t uiStart;
        bool bOnlyWhenIdle;
        std::uint32_t uiHeld;
        bool bStopped;
        std::uint32_t uiResumes;
    };
    const Case kCases[] = {
        {"standing idle keeps its idle", 101000, false, 0, true, 0},
        {"running returns to idle", 202000, false, 0, true, 1},
        {"held in place, only when idle: nothing", 202000, true, 1, false, 0},
        {"held in place, always", 202000, false, 1, true, 1},
    };
    for (const Case& kCase : kCases) {
        PlaybackChar kChar;
        AssembleChar(kChar, kJoker);
        ASSERT_TRUE(kChar.PlaySequence(kCase.uiStart, true, false));
        // The facing and the false cancelSkill make MoveTo start the mover without changing the
        // animation. The character therefore moves while uiStart still plays, and StopMove has to
        // judge by that sequence whether to return to idle.
        kChar.MoveTo(NiPoint3(100.0f, 0.0f, 0.0f), false, NiPoint3(1.0f, 0.0f, 0.0f), false);
        ASSERT_TRUE(kChar.IsMoving());
        // The hold is put on after the move has been confirmed, so it can affect StopMove alone.
        // With bOnlyWhenIdle set, a held character keeps moving and no idle is asked for; without
        // it, the hold makes no difference.
        kChar.Hold(kCase.uiHeld);
        kChar.StopMove(kCase.bOnlyWhenIdle);
        EXPECT_EQ(!kChar.IsMoving(), kCase.bStopped) << kCase.pcName;
        EXPECT_EQ(kChar.m_uiResumes, kCase.uiResumes) << kCase.pcName;
        kChar.Hold(0);
    }
}

TEST_F(CharPlaybackTest, TheAttackKindChoosesTheSwingAndTheHitKeysAreAlwaysCollected) {
    struct Case {
        const char* pcName;
        bool bMonster;
        std::uint8_t ucKind;
        std::int32_t iId;
    };
    // Kinds 0 to 2 give 301000 plus 1000 per kind. Kinds 3 to 5 repeat those three with 520 added,
    // so kind 4 is 302000 + 520 = 302520. Kinds 6 and 7 have ids of their own. An unknown kind
    // leaves a player's sequence as it was but makes a monster play 301000.
    const Case kCases[] = {
        {"kind 0", false, 0, 301000},
        {"kind 1", false, 1, 302000},
        {"kind 2", false, 2, 303000},
        {"kind 3", false, 3, 301520},
        {"kind 4", false, 4, 302520},
        {"kind 5", false, 5, 303520},
        {"kind 6", false, 6, 307000},
        {"kind 7", false, 7, 308000},
        {"kind 8 plays nothing", false, 8, 101000},
        {"kind 200 plays nothing", false, 200, 101000},
        {"a monster's kind 1", true, 1, 302000},
        {"a monster's kind 8 keeps its first attack", true, 8, 301000},
    };
    for (const Case& kCase : kCases) {
        PlaybackChar kChar;
        AssembleChar(kChar, kJoker);
        ASSERT_TRUE(kChar.PlaySequence(101000, true, false));
        if (kCase.bMonster) {
            // A monster's actor has its plain ids bound: bound here while the class finds them.
            for (const std::uint32_t uiId : {301000u, 302000u}) {
                ASSERT_NE(kChar.GetSequence(uiId), nullptr);
            }
            kChar.m_kLook.m_ucClass = 0;
            kChar.m_bIsPlayer = 0;
        }
        kChar.m_uiActionState = 2;
        Char kTarget;
        kTarget.SetHandle(5);
        // The target stands along -x while the attacker faces +y, so the expected heading of (-1,
        // 0, 0) can only come from a turn made by the attack call.
        kTarget.SetPosition(NiPoint3(-10.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        kChar.SetTargetAndAttack(&kTarget, kCase.ucKind);
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId) << kCase.pcName;
        // Exactly one collection is expected in every case, also for kinds 8 and 200, where no new
        // sequence plays: the collection does not depend on a swing having been chosen.
        EXPECT_EQ(kChar.m_uiCollects, 1u) << kCase.pcName;
        EXPECT_EQ(kChar.m_usTargetHandle, 5) << kCase.pcName;
        // Despite its name, this field holds the handle of the character being attacked here, the
        // same 5 as the target handle. The ranged-swing test below fills it in the same sense.
        EXPECT_EQ(kChar.m_usLastAttacker, 5) << kCase.pcName;
        EXPECT_LT((Heading(kChar) - NiPoint3(-1.0f, 0.0f, 0.0f)).Length(), 1e-4f)
            << kCase.pcName << ": faces the target";
    }

    // Nobody, or itself: nothing at all.
    PlaybackChar kChar;
    AssembleChar(kChar, kJoker);
    kChar.SetHandle(9);
    kChar.SetTargetAndAttack(nullptr, 0);
    kChar.SetTargetAndAttack(&kChar, 0);
    // The braces make the argument a 16-bit handle, which picks the overload taking a handle. No
    // character has 4321, so the call must end like the one with a null pointer: no collection, no
    // target and no sequence.
    kChar.SetTargetAndAttack(std::uint16_t{4321}, 0);
    EXPECT_EQ(kChar.m_uiCollects, 0u);
    EXPECT_EQ(kChar.m_usTargetHandle, Char::kNoHandle);
    EXPECT_EQ(kChar.m_iSequenceId, Char::kNoSequence);
}

TEST_F(CharPlaybackTest, ThePlayersSwingHoldsJustBeforeItsHitWhileTheDamageIsAwaited) {
    struct Case {
        const char* pcName;
        bool bAwaiting;
        bool bAnimator;
        bool bSequence;
        bool bMainChar;
        bool bKeys;
        float fKeyAfter;
        bool bResult;
        bool bHold;
    };
    // CanApplyHit is true while the main character's hit is awaited, whether or not the swing is
    // held. The hold itself needs a first key more than 0.05 ahead: 0.3 holds, 0.04 runs on. With
    // no animator or no current sequence the answer is true without a hold; for another character
    // or without keys it is false.
    const Case kCases[] = {
        {"not awaiting", false, true, true, true, true, 0.3f, false, false},
        {"no animator", true, false, true, true, true, 0.3f, true, false},
        {"no current sequence", true, true, false, true, true, 0.3f, true, false},
        {"a far key holds", true, true, true, true, true, 0.3f, true, true},
        {"a key within 0.05 runs on", true, true, true, true, true, 0.04f, true, false},
        {"another character", true, true, true, false, true, 0.3f, false, false},
        {"no hit keys", true, true, true, true, false, 0.3f, false, false},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        ASSERT_TRUE(kChar.PlaySequence(301000, true, false));
        Advance(0.0f);
        Advance(0.2f);
        NiControllerSequence* pkSwing = kChar.GetSequence(301000);
        ASSERT_EQ(pkSwing->GetState(), NiControllerSequence::ANIMATING);
        const float fOffset = pkSwing->GetOffset();
        // The key is placed relative to the time the swing has actually reached, so the distance
        // is just fKeyAfter whatever offset the swing began with. The second key, 0.2 later, must
        // play no part in the hold.
        const float fKey = pkSwing->GetLastTime() + kCase.fKeyAfter;
        // This matches the time last given to Advance. The hold works out its offset from this
        // field, so a different value would stop the swing at another point.
        kChar.m_fLastUpdateTime = 0.2f;
        kChar.m_bAwaitingHit = kCase.bAwaiting ? 1 : 0;
        kChar.m_bIsMainChar = kCase.bMainChar ? 1 : 0;
        if (kCase.bKeys) {
            kChar.m_kHitKeyTimes = {fKey, fKey + 0.2f};
        }
        if (!kCase.bSequence) {
            kChar.m_iSequenceId = Char::kNoSequence;
        }
        if (!kCase.bAnimator) {
            // pkSwing is a raw pointer taken earlier. It stays valid after the character lets go
            // of the animator, because the test class still holds it through m_spActor.
            kChar.m_spActorManager = nullptr;
        }
        EXPECT_EQ(kChar.CanApplyHit(), kCase.bResult) << kCase.pcName;
        if (kCase.bHold) {
            EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, 0.0f) << kCase.pcName;
            // Sequence time is the offset plus the animation time. If the swing stands at 0.2, the
            // key is at 0.5 and the offset becomes 0.5 - 0.01 - 0.2 = 0.29. Advancing to 0.2 again
            // then gives 0.49, just short of the key, and the speed of 0 keeps it there.
            EXPECT_FLOAT_EQ(pkSwing->GetOffset(), fKey - 0.01f - 0.2f) << kCase.pcName;
            Advance(0.2f);
            EXPECT_NEAR(pkSwing->GetLastTime(), fKey - 0.01f, 1e-5f) << kCase.pcName;
        } else {
            EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, 1.0f) << kCase.pcName;
            EXPECT_FLOAT_EQ(pkSwing->GetOffset(), fOffset) << kCase.pcName;
        }
    }
}

TEST_F(CharPlaybackTest, ASeatChangesOnlyOnceItsTransitionHasPlayedThrough) {
    struct Case {
        const char* pcName;
        bool bPoseFlag;
        bool bSeated;
        std::uint32_t uiPose;
        std::int32_t iTransition;
        std::uint32_t uiSittingAfter;
        NiCollisionData::PropagationMode ePropagation;
    };
    // uiPose 1 plays the standing-up transition 906030 and 0 the sitting-down one 906020, so it is
    // not the same value as m_uiSitting. Without the pose flag the transition still starts but the
    // change is never completed: the character remains seated and the change stays pending.
    const Case kCases[] = {
        {"standing up", true, true, 1, 906030, 0, NiCollisionData::PROPAGATE_ALWAYS},
        {"sitting down", true, false, 0, 906020, 1, NiCollisionData::PROPAGATE_NEVER},
        {"no player poses: seated for good", false, true, 1, 906030, 1,
         NiCollisionData::PROPAGATE_NEVER},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        // SitDown has no effect without the pose flag, so the flag is set for the preparation and
        // gets the case's own value only after the character is seated.
        kChar.m_bPoseFlag = 1;
        if (kCase.bSeated) {
            kChar.SitDown();
            EXPECT_EQ(kChar.m_iSequenceId, 102000) << kCase.pcName << ": the seated idle";
        }
        kChar.m_bPoseFlag = kCase.bPoseFlag ? 1 : 0;
        Advance(0.0f);
        kChar.BeginPoseChange(1.0f, kCase.uiPose);
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iTransition) << kCase.pcName;
        EXPECT_EQ(kChar.m_bPoseChangePending, 1) << kCase.pcName;
        EXPECT_EQ(kChar.m_uiPendingPose, kCase.uiPose) << kCase.pcName;
        const std::uint32_t uiSittingBefore = kChar.m_uiSitting;
        // The transition starts at 1.0. It must still run at 1.6 and be over by 2.3, so these
        // times suit a transition between 0.6 and 1.3 s long; a test actor with other lengths
        // would need other times.
        Advance(1.0f);
        Advance(1.6f);
        kChar.UpdatePoseChange();
        EXPECT_EQ(kChar.m_uiSitting, uiSittingBefore) << kCase.pcName << ": still running";
        EXPECT_EQ(kChar.m_bPoseChangePending, 1) << kCase.pcName;
        Advance(2.3f);
        kChar.UpdatePoseChange();
        EXPECT_EQ(kChar.m_uiSitting, kCase.uiSittingAfter) << kCase.pcName;
        EXPECT_EQ(kChar.m_bPoseChangePending, kCase.bPoseFlag ? 0 : 1) << kCase.pcName;
        const NiCollisionData* pkCollision =
            NiDynamicCast<NiCollisionData>(kChar.m_spRootNode->GetCollisionObject());
        ASSERT_NE(pkCollision, nullptr) << kCase.pcName;
        // The node's own mode is NOTEST both seated and standing. What changes is the propagation:
        // PROPAGATE_ALWAYS lets a test go on to the child nodes, PROPAGATE_NEVER stops it at the
        // root, which takes a seated character out of collision.
        EXPECT_EQ(pkCollision->GetCollisionMode(), NiCollisionData::NOTEST) << kCase.pcName;
        EXPECT_EQ(pkCollision->GetPropagationMode(), kCase.ePropagation) << kCase.pcName;
    }

    // Standing up without collision data makes none; sitting needs player poses.
    Char kChar;
    AssembleChar(kChar, kJoker);
    // StandUp changes collision data that exists but creates none, unlike SitDown, which the cases
    // above rely on to make it. The refused SitDown must leave the node without any as well.
    kChar.StandUp();
    EXPECT_EQ(kChar.m_spRootNode->GetCollisionObject(), nullptr);
    kChar.SitDown();
    EXPECT_EQ(kChar.m_uiSitting, 0u);
    EXPECT_EQ(kChar.m_spRootNode->GetCollisionObject(), nullptr);
}

TEST_F(CharPlaybackTest, TheRandomIdleIsBegunToFitTheTime) {
    // Times and begin key times in lengths of the picked idle.
    struct Case {
        const char* pcName;
        float fTime;
        bool bStartsOver;
        float fBegin;
    };
    // Whole lengths are taken off the time until less than one is left: 1.5 lengths begin at 0.5,
    // and 2.5 lengths also at 0.5. When the time is shorter than the idle, it starts over from 0
    // and m_iSequenceId changes; in the other cases that field keeps 101000 although the animator
    // heads for the picked idle.
    const Case kCases[] = {
        {"longer than the time: from the beginning", 0.5f, true, 0.0f},
        {"shorter: begun one length back", 1.5f, false, 0.5f},
        {"much shorter: two lengths back", 2.5f, false, 0.5f},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        ASSERT_TRUE(kChar.PlaySequence(101000, true, false));
        msvcrt::srand(3);
        const std::uint32_t auiIdles[3] = {103000, 104000, 105000};
        const std::uint32_t uiPick = auiIdles[msvcrt::rand() % 3];
        NiControllerSequence* pkPicked = kChar.GetSequence(uiPick);
        ASSERT_NE(pkPicked, nullptr);
        // The key times divided by the frequency give the length in seconds. It has to be known
        // before the call, because the time passed in is a multiple of it, hence the pick is
        // predicted first and the seed set again.
        const float fLength = pkPicked->GetEndKeyTime() / pkPicked->GetFrequency();
        msvcrt::srand(3);
        EXPECT_TRUE(kChar.PlayRandomIdle(kCase.fTime * fLength)) << kCase.pcName;
        EXPECT_EQ(TargetCode(kChar), uiPick) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId,
                  kCase.bStartsOver ? static_cast<std::int32_t>(uiPick) : 101000)
            << kCase.pcName;
        const NiControllerSequence* pkPick = kChar.GetSequence(uiPick);
        EXPECT_FLOAT_EQ(pkPick->GetBeginKeyTime(), kCase.fBegin * fLength) << kCase.pcName;
        // In Gamebryo an offset of -FLT_MAX means that it has not been set yet and is worked out
        // at the sequence's first update. The idle so takes its start from that update and not
        // from an offset left by an earlier run.
        EXPECT_EQ(pkPick->GetOffset(), -FLT_MAX) << kCase.pcName;
        for (const std::uint32_t uiIdle : auiIdles) {
            // All three idles must be set to play once and hold, not just the picked one, so the
            // check runs over the whole set.
            EXPECT_EQ(kChar.GetSequence(uiIdle)->GetCycleType(), kClamp) << kCase.pcName;
        }
    }

    // Nothing starts while a random idle animates.
    Char kChar;
    AssembleChar(kChar, kJoker);
    ASSERT_TRUE(kChar.PlaySequence(104000, true, false));
    // PlaySequence alone only sets the target. The update at 0.0 brings 104000 into the ANIMATING
    // state, and that state is what makes PlayRandomIdle refuse and keep the target.
    Advance(0.0f);
    ASSERT_EQ(kChar.GetSequence(104000)->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_FALSE(kChar.PlayRandomIdle(0.0f));
    EXPECT_EQ(TargetCode(kChar), 104000u);
}

TEST_F(CharPlaybackTest, ReactionsDeathAndMovesPlayTheirFamilies) {
    struct Case {
        const char* pcName;
        bool (Char::*pfnPlay)();
        std::int32_t iId;
        bool bResetsAction;
    };
    // The attacks and the two hit reactions clear the action state from 2 to 0. Walk, run and
    // death leave it at 2, so code that ends an action cannot count on those three to do it.
    const Case kCases[] = {
        {"walk", &Char::PlayWalk, 201000, false},
        {"run", &Char::PlayRun, 202000, false},
        {"first attack", &Char::PlayAttack1, 301000, true},
        {"second attack", &Char::PlayAttack2, 302000, true},
        {"third attack", &Char::PlayAttack3, 303000, true},
        {"hit reaction", &Char::PlayHitReaction, 401000, true},
        {"critical hit reaction", &Char::PlayCriticalHitReaction, 402000, true},
        {"death", &Char::PlayDeathSequence, 501000, false},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        kChar.SetWalkSpeed(40.0f);
        kChar.SetRunSpeed(100.0f);
        // The mover's speed, the action state and the animation speed all start from values that
        // no call under test produces, so each later check shows whether the call wrote the field.
        kChar.m_kMover.SetSpeed(1.0f);
        kChar.m_uiActionState = 2;
        kChar.m_fAnimSpeed = 0.25f;
        EXPECT_TRUE((kChar.*kCase.pfnPlay)()) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId) << kCase.pcName;
        EXPECT_EQ(kChar.m_uiActionState, kCase.bResetsAction ? 0u : 2u) << kCase.pcName;
        // Ids from 400000 up are the hit reactions and the death. These are checked for an
        // animation speed back at 1.0, so a slowed or held swing does not carry its speed over
        // into them.
        if (kCase.iId >= 400000) {
            EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, 1.0f) << kCase.pcName;
        }
        if (kCase.iId == 201000 || kCase.iId == 202000) {
            EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), kCase.iId == 201000 ? 40.0f : 100.0f)
                << kCase.pcName;
        }
    }

    // A move resets the animation speed and the action, and picks walk or run by the flags.
    Char kChar;
    AssembleChar(kChar, kJoker);
    kChar.m_fAnimSpeed = 0.25f;
    kChar.m_uiActionState = 2;
    kChar.m_uiMoveFlags = 0;
    EXPECT_TRUE(kChar.PlayMove());
    EXPECT_EQ(kChar.m_iSequenceId, 201000);
    EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, 1.0f);
    EXPECT_EQ(kChar.m_uiActionState, 0u);
    // The flags now ask for a run, so a PlayMove that ignored the jump would change the id to
    // 202000. The unchanged 201000 shows that the refusal comes before any sequence is chosen.
    kChar.m_kJump.m_uiPhase = CharJump::kPhaseInAir;
    kChar.m_uiMoveFlags = 1;
    EXPECT_FALSE(kChar.PlayMove()) << "not during a jump";
    EXPECT_EQ(kChar.m_iSequenceId, 201000);
}

TEST_F(CharPlaybackTest, DeathAndTheTargetUpdateDropTheTarget) {
    Char kChar;
    // Nobody has the handle 4321. The first update leaves it because there is no animator; the
    // second, after the assembly, looks the character up, does not find it and resets the handle
    // to kNoHandle.
    kChar.m_usTargetHandle = 4321;
    kChar.UpdateTarget(0.0f);
    EXPECT_EQ(kChar.m_usTargetHandle, 4321) << "without an animator nothing is updated";
    AssembleChar(kChar, kJoker);
    kChar.UpdateTarget(0.0f);
    EXPECT_EQ(kChar.m_usTargetHandle, Char::kNoHandle) << "a target that is gone";

    // The defaults differ from the character's own 5 and 6, so the check can tell that death puts
    // the default speeds back. They are shared beyond this character, hence the return to 0 at the
    // end of the test.
    SetDefaultWalkSpeed(33.0f);
    SetDefaultRunSpeed(66.0f);
    struct Case {
        const char* pcName;
        std::uint8_t ucBefore;
        bool bDies;
    };
    const Case kCases[] = {
        {"a living character dies", Char::kStateStanding, true},
        {"the dead die again: every state 3 runs the death handling", Char::kStateDead, true},
    };
    for (const Case& kCase : kCases) {
        // The earlier state is written directly, without SetState, so that the death handling runs
        // just once per case, in the call being checked. The second case starts out dead and must
        // still lose its target and its actions again.
        kChar.m_ucState = kCase.ucBefore;
        kChar.SetWalkSpeed(5.0f);
        kChar.SetRunSpeed(6.0f);
        kChar.m_usTargetHandle = 7;
        kChar.m_kActions.push_back(std::make_unique<BattleAction>());
        kChar.SetState(Char::kStateDead);
        EXPECT_EQ(kChar.m_usTargetHandle, kCase.bDies ? Char::kNoHandle : 7) << kCase.pcName;
        EXPECT_EQ(kChar.m_kActions.empty(), kCase.bDies)
            << kCase.pcName << ": dropped without being applied";
        EXPECT_FLOAT_EQ(kChar.GetWalkSpeed(), kCase.bDies ? 33.0f : 5.0f) << kCase.pcName;
        EXPECT_FLOAT_EQ(kChar.GetRunSpeed(), kCase.bDies ? 66.0f : 6.0f) << kCase.pcName;
        kChar.m_kActions.clear();
    }
    SetDefaultWalkSpeed(0.0f);
    SetDefaultRunSpeed(0.0f);
}

TEST_F(CharPlaybackTest, PlacingDirectlyStopsTheMoverAtThePoint) {
    Char kChar;
    AssembleChar(kChar, kJoker);
    kChar.MoveTo(NiPoint3(100.0f, 0.0f, 0.0f), false, NiPoint3(0.0f, 0.0f, 0.0f), false);
    ASSERT_TRUE(kChar.IsMoving());
    const NiPoint3 kPoint(12.0f, -3.0f, 4.0f);
    kChar.SetPositionDirect(kPoint);
    EXPECT_FALSE(kChar.IsMoving());
    // The position is kept in three places: the logical one, the one used for rendering and the
    // mover's current point. A direct placement has to write all three and stop the move, or they
    // would disagree about where the character stands.
    EXPECT_EQ(kChar.GetPositionRef(), kPoint);
    EXPECT_EQ(kChar.m_kRenderPosition, kPoint);
    EXPECT_EQ(kChar.m_kMover.GetCurrent(), kPoint);
}

TEST_F(CharPlaybackTest, TheSkillInUseChoosesTheRandomIdle) {
    struct Case {
        const char* pcName;
        std::uint16_t usSkill;
        unsigned int uiSeed;
        std::int32_t iId;
    };
    // The first value picks among the three; an idle skill of choice 0 takes the second's
    // parity.
    msvcrt::srand(5);
    // The first draw is thrown away here because PlayRandomIdle makes its pick among three before
    // it turns to the skill. An odd second draw then means 104000 and an even one 103000, so a
    // skill of choice 0 does not give 105000.
    msvcrt::rand();
    const std::int32_t iParity = (msvcrt::rand() & 1) != 0 ? 104000 : 103000;
    msvcrt::srand(5);
    const std::int32_t iPlain = 103000 + 1000 * (msvcrt::rand() % 3);
    const Case kCases[] = {
        {"an idle skill of choice 1", kIdleChoiceSkill, 5, 105000},
        {"an idle skill of choice 0", kIdleSkill, 5, iParity},
        {"a moving skill", kMovingSkill, 5, 102000},
        {"a skill without the flag", kPlainSkill, 5, iPlain},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        // The slot points at the start of a skill row, where the 16-bit id lies, so the address of
        // a plain id is enough here. The other fields come from the loaded ActiveSkill table by
        // that id.
        kChar.m_kActionSlot[0].m_pusSkillRow = &kCase.usSkill;
        msvcrt::srand(kCase.uiSeed);
        // A time of 0 is shorter than any of the idles, so the pick starts over from its beginning
        // and m_iSequenceId takes its id. With a longer time that field would keep its old value
        // and could not be compared.
        EXPECT_TRUE(kChar.PlayRandomIdle(0.0f)) << kCase.pcName;
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId) << kCase.pcName;
        kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
    }
}

TEST_F(CharPlaybackTest, TheSeatedIdleKeepsARunningCastLayer) {
    struct Case {
        const char* pcName;
        bool bSkill;
        bool bLayer;
        bool bLayerEnded;
        std::int32_t iId; // 0: the random idle
        std::size_t uiRandomIdles;
    };
    // The random idle needs both a skill and a cast layer that is still running. If either is
    // absent the seated idle 102000 plays, and once the layer has ended nothing new starts, so
    // 101000 stays.
    const Case kCases[] = {
        {"no skill: the seated idle", false, true, false, 102000, 0},
        {"a skill without a cast layer", true, false, false, 102000, 0},
        {"a running cast layer: a random idle under it", true, true, false, 0, 1},
        {"an ended cast layer: nothing", true, true, true, 101000, 0},
    };
    const std::uint16_t usSkill = kPlainSkill;
    for (const Case& kCase : kCases) {
        PlaybackChar kChar;
        AssembleChar(kChar, kJoker);
        ASSERT_TRUE(kChar.PlaySequence(101000, true, false));
        if (kCase.bLayer) {
            ASSERT_TRUE(kChar.BlendSequence(609000, 1));
            // The clamp cycle lets the layer come to an end instead of looping. At 0.4 it is still
            // running and at 2.0 it is over, which is the difference between the last two cases.
            kChar.GetSequence(609000)->SetCycleType(kClamp);
        }
        kChar.m_kActionSlot[0].m_pusSkillRow = kCase.bSkill ? &usSkill : nullptr;
        Advance(0.0f);
        Advance(kCase.bLayerEnded ? 2.0f : 0.4f);
        msvcrt::srand(9);
        const std::int32_t iPick = 103000 + 1000 * (msvcrt::rand() % 3);
        msvcrt::srand(9);
        kChar.PlaySitIdle();
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iId != 0 ? kCase.iId : iPick) << kCase.pcName;
        ASSERT_EQ(kChar.m_kRandomIdleTimes.size(), kCase.uiRandomIdles) << kCase.pcName;
        if (kCase.uiRandomIdles != 0) {
            // The random idle is given the time the cast layer has reached, not the time of the
            // update, so that the idle beneath the layer can be begun to fit it.
            EXPECT_FLOAT_EQ(kChar.m_kRandomIdleTimes[0], kChar.GetSequence(609000)->GetLastTime())
                << kCase.pcName << ": at the layer's time";
        }
        kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
    }
}

TEST_F(CharPlaybackTest, TheTargetUpdateFiresARangedSwingAndShakesAGatheredObjectOncePerSwing) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    // The main character serves as the other party. Its handle 50 can be looked up through the
    // manager, while 51 belongs to nobody and stands for a character that is gone.
    Char* pkOther = g_PKMAINCHAR;
    pkOther->SetHandle(50);

    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint32_t uiSequence;
        bool bHitDue;
        bool bArrived;
        std::uint16_t usAttacked;
        std::size_t uiLaunched;
    };
    // A launch needs five things at once: a ranged class, an attack sequence, a hit that is due,
    // damage that has arrived and an attacked character that still exists. Every row after the
    // first takes away one of them.
    const Case kCases[] = {
        {"an archer's hit key with the damage there", 11, 301000, true, true, 50, 1},
        {"the hit key not reached", 11, 301000, false, true, 50, 0},
        {"the damage not arrived", 11, 301000, true, false, 50, 0},
        {"the attacked character gone", 11, 301000, true, true, 51, 0},
        {"not an attack", 11, 101000, true, true, 50, 0},
        {"a melee attacker", kJoker, 301000, true, true, 50, 0},
    };
    for (const Case& kCase : kCases) {
        PlaybackChar kChar;
        AssembleChar(kChar, kCase.ucClass);
        ASSERT_TRUE(kChar.PlaySequence(kCase.uiSequence, true, false));
        kChar.m_usLastAttacker = kCase.usAttacked;
        kChar.m_bHitDue = kCase.bHitDue;
        auto spAction = std::make_unique<BattleAction>();
        spAction->m_usKey = 33;
        spAction->m_bDamageArrived = kCase.bArrived ? 1 : 0;
        kChar.m_kActions.push_back(std::move(spAction));
        kChar.UpdateTarget(1.0f);
        EXPECT_EQ(kChar.m_kLaunched.size(), kCase.uiLaunched) << kCase.pcName;
        // The hit key is used up only together with a launch. When the key is reached but the
        // damage has not arrived, it must stay unconsumed, so a later update can still launch for
        // it.
        EXPECT_EQ(kChar.m_uiConsumed, kCase.uiLaunched) << kCase.pcName << ": the key consumed";
    }

    // Gathering: each swing's hit shakes the object once.
    PlaybackChar kGatherer;
    AssembleChar(kGatherer, kJoker);
    ActionRecord kCollect;
    std::strcpy(kCollect.acName, "Gather");
    std::strcpy(kCollect.acKind, "ActionCollect");
    kGatherer.m_kActionSlot[0].m_pkActionRecord = &kCollect;
    kGatherer.m_usGatherTarget = 50;
    // The object shakes when a hit becomes due after an update without one. The second of two due
    // updates in a row shakes nothing, and a pause re-arms it: false, true, true, false, true
    // gives shakes at the second and fifth. m_bHitReacting carries the last answer from one update
    // to the next.
    const struct {
        bool bHitDue;
        bool bShakes;
    } kSwings[] = {{false, false}, {true, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& kSwing : kSwings) {
        // The oscillator is cleared before every update, so IsActive tells whether this very swing
        // shook the object and not whether an earlier shake is still going on.
        pkOther->m_kOscillator.Reset();
        kGatherer.m_bHitDue = kSwing.bHitDue;
        kGatherer.UpdateTarget(2.0f);
        EXPECT_EQ(pkOther->m_kOscillator.IsActive(), kSwing.bShakes) << kSwing.bHitDue;
        EXPECT_EQ(kGatherer.m_bHitReacting, kSwing.bHitDue ? 1 : 0);
    }
    EXPECT_EQ(kGatherer.m_uiConsumed, 0u) << "the gathering swing's keys stay for its hit";
}

TEST_F(CharPlaybackTest, ARidersMountPlaysTheIdleTheWalkAndTheRun) {
    // The mount's animator, its three ids bound through a character of its own.
    Char kMountModel;
    AssembleChar(kMountModel, kJoker);
    // The animator is kept before the rider is assembled, since that replaces m_spActor. Asking
    // the model character for each id binds it, so the mount's animator already has the three
    // sequences when the rider uses them.
    NiKFMAnimatorPtr spMount = m_spActor;
    for (const std::uint32_t uiId : {101000u, 201000u, 202000u}) {
        ASSERT_NE(kMountModel.GetSequence(uiId), nullptr);
    }
    Char kRider;
    AssembleChar(kRider, kJoker);
    ASSERT_TRUE(kRider.PlaySequence(801100, true, false));
    kRider.m_kMount.m_spActor = spMount;
    kRider.m_kMount.m_uiIdleId = 101000;
    kRider.m_kMount.m_uiWalkId = 201000;
    kRider.m_kMount.m_uiRunId = 202000;
    kRider.SetWalkSpeed(40.0f);
    kRider.SetRunSpeed(100.0f);
    ASSERT_TRUE(kRider.IsRiding());

    struct Case {
        const char* pcName;
        bool (Char::*pfnPlay)();
        std::uint32_t uiMountId;
        float fSpeed;
    };
    // The cases run in order on the same rider. The seated idle sets no speed of its own, so the
    // 100 expected there is what the run before it left; reordering the rows would change that
    // number.
    const Case kCases[] = {
        {"walk", &Char::PlayWalk, 201000, 40.0f},
        {"run", &Char::PlayRun, 202000, 100.0f},
        {"seated idle", &Char::PlaySitIdle, 101000, 100.0f},
    };
    for (const Case& kCase : kCases) {
        (kRider.*kCase.pfnPlay)();
        EXPECT_EQ(spMount->GetTargetCode(), kCase.uiMountId) << kCase.pcName;
        EXPECT_EQ(kRider.m_iSequenceId, 801100) << kCase.pcName << ": the rider keeps its pose";
        EXPECT_FLOAT_EQ(kRider.m_kMover.GetSpeed(), kCase.fSpeed) << kCase.pcName;
    }
    // The mount's target is 101000 after the last case, so the walk found below must come from
    // this move and its update. Flag 0 picks the walk; the move itself does not replace the
    // rider's own pose.
    kRider.m_uiMoveFlags = 0;
    kRider.MoveTo(NiPoint3(100.0f, 0.0f, 0.0f), false, NiPoint3(1.0f, 0.0f, 0.0f), false);
    kRider.UpdateTarget(0.0f);
    EXPECT_EQ(spMount->GetTargetCode(), 201000u) << "a moving mount keeps its walk";
    EXPECT_TRUE(kRider.PlayIdle(false));
    EXPECT_EQ(spMount->GetTargetCode(), 101000u);
    EXPECT_EQ(kRider.m_iSequenceId, 801100);

    kRider.SetState(Char::kStateDead);
    EXPECT_FALSE(kRider.IsRiding()) << "death dismounts";
}

TEST_F(CharPlaybackTest, TheEventPlayersTargetIsDroppedWhenARecordHasNone) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->SetHandle(50);
    // An action file of one record, for 101000.
    std::vector<std::uint8_t> kBytes(4 + ActionRecord::kSize, 0);
    kBytes[0] = 1;
    std::memcpy(&kBytes[4 + 2], "Idle", 4);
    const std::uint32_t uiIdle = 101000;
    std::memcpy(&kBytes[4 + 108], &uiIdle, sizeof(uiIdle));
    const std::unique_ptr<ActionFile> spFile = ActionFile::Read(kBytes.data(), kBytes.size());
    ASSERT_NE(spFile, nullptr);
    const ActionRecord kRecord;

    struct Case {
        const char* pcName;
        bool bRecord;
        std::uint32_t uiActionState;
        std::uint32_t uiSequence;
        std::uint16_t usTarget;
        std::uint16_t usAfter;
    };
    // In action state 0 the slot's current record decides: with one, a handle nobody has is
    // dropped; without one, it is kept. In state 4 the record is looked up in the slot's file by
    // the playing sequence instead. 101000 is found and 77 is dropped; 202000 is not, and the
    // target becomes 9, the character's own handle.
    const Case kCases[] = {
        {"a record whose target is gone", true, 0, 101000, 77, Char::kNoHandle},
        {"a record whose target is there", true, 0, 101000, 50, 50},
        {"no record keeps the handle", false, 0, 101000, 77, 77},
        {"a cancelled action takes its own file's record", false, 4, 101000, 77, Char::kNoHandle},
        {"a cancelled action without a record", true, 4, 202000, 77, 9},
    };
    for (const Case& kCase : kCases) {
        Char kChar;
        AssembleChar(kChar, kJoker);
        kChar.SetHandle(9);
        // The slot gets a bare pointer, and the test keeps the ownership. The file is made once,
        // outside the loop, so it outlives every character that points to it.
        kChar.m_kActionSlot[0].m_pkActionFile = spFile.get();
        ASSERT_TRUE(kChar.PlaySequence(kCase.uiSequence, true, false));
        kChar.m_kActionSlot[0].m_pkActionRecord = kCase.bRecord ? &kRecord : nullptr;
        kChar.m_uiActionState = kCase.uiActionState;
        kChar.m_usTargetHandle = kCase.usTarget;
        // No pose change is pending here. The same per-frame call also looks after the event
        // player's target, and that part is what the cases check.
        kChar.UpdatePoseChange();
        EXPECT_EQ(kChar.m_usTargetHandle, kCase.usAfter) << kCase.pcName;
    }
}
