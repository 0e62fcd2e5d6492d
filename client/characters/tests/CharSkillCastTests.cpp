// Skill casting on an assembled Fighter: the cast states from the request to the release with
// its hit at the release's "Hit" key, a skill without start action, the loop that waits for the
// release notice, flagged skills as layers, held releases with their effect and sound, the
// range the player sees casts in, the moving skills' placement and dash, and cancelling.

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "tools/charmodels/ActionFileWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The cast's sequences: a start (0.5 s), a loop, a release with its "Hit" at 0.4 s, and the
// dash's looping release without hits.
constexpr std::uint32_t kStartSequence = 601100;
constexpr std::uint32_t kLoopSequence = 601200;
constexpr std::uint32_t kReleaseSequence = 601300;
constexpr std::uint32_t kDashSequence = 701300;
// Lies inside the release's 1.0 s. The same constant is bound as the text key and compared with
// the collected key time, so the two can be tested for exact equality.
constexpr float kReleaseHit = 0.4f;

// The action kinds the view rows name.
constexpr const char* kStartAction = "SkillStart";
constexpr const char* kLoopAction = "SkillLoop";
constexpr const char* kReleaseAction = "SkillRelease";
constexpr const char* kDashAction = "SkillDash";

// The skills.
constexpr std::uint16_t kFullSkill = 200;     // start, loop, release
constexpr std::uint16_t kNoStartSkill = 201;  // release only
constexpr std::uint16_t kFlaggedSkill = 202;  // start and release, byte 188 set
constexpr std::uint16_t kMovingSkill = 203;   // kind 36, the dash release
constexpr std::uint16_t kHeldSkill = 204;     // held release with an effect and a sound
constexpr std::uint16_t kBadStartSkill = 205; // a start action the file lacks
constexpr std::uint16_t kBadEndSkill = 206;   // a release the file lacks
constexpr std::uint16_t kMovingSkill2 = 207;  // kind 38
constexpr std::uint16_t kViewOnlySkill = 208; // no "ActiveSkill.brn" row

// The target monster.
constexpr std::uint16_t kTargetMob = 500;
// Target creates the monster under this handle and QueueHitGroup aims its damage at it; the two
// must agree for a hit to find its character.
constexpr std::uint16_t kTargetHandle = 7;

// What the tests vary in a view row. A name of "-" means that the skill has no such action, and
// uiMode 1 marks a release that is held and plays the skill's own effect.
struct SkillView {
    std::uint16_t usId;
    bool bStart;
    std::uint32_t uiMode;
    const char* pcStart;
    const char* pcLoop;
    const char* pcRelease;
};

// "ActiveSkillView.brn" (360 bytes): the id, the start flag at 87, the release mode at 91, the
// three action names, the effect value, name, sound, attach node and option.
Row SkillViewRow(const SkillView& kView) {
    // Starts from zeros and writes each field at its byte offset. The offsets aren't aligned,
    // since the table rows are packed. The three action names lie 32 bytes apart, so a longer text
    // would run into the next one.
    Row kRow(360, 0);
    PutU16(kRow, 0, kView.usId);
    PutU32(kRow, 87, kView.bStart ? 1 : 0);
    PutU32(kRow, 91, kView.uiMode);
    PutText(kRow, 95, kView.pcStart);
    PutText(kRow, 127, kView.pcLoop);
    PutText(kRow, 159, kView.pcRelease);
    PutU32(kRow, 191, 7);
    // Only the held skill names an effect. The other values are the same in each row and come back
    // in the held release's test as effect value 7, attach node "Weapon" and option 3.
    PutText(kRow, 195, kView.usId == kHeldSkill ? "Blaze" : "-");
    PutText(kRow, 227, "blaze_wav");
    PutText(kRow, 291, "Weapon");
    PutU32(kRow, 323, 3);
    return kRow;
}

// "ActiveSkill.brn" (670 bytes): the id, the flag at 188, the kind at 527.
Row SkillRow(std::uint16_t usId, std::uint8_t ucFlag, std::uint32_t uiKind) {
    Row kRow(670, 0);
    PutU16(kRow, 0, usId);
    // A nonzero flag makes the skill play its actions as a layer over the primary sequence, which
    // lets the caster go on moving.
    kRow[188] = ucFlag;
    PutU32(kRow, 527, uiKind);
    return kRow;
}

// "MobInfo.brn" (120 bytes): the id and a name.
Row MobRow(std::uint16_t usId) {
    Row kRow(120, 0);
    PutU16(kRow, 0, usId);
    PutText(kRow, 34, "Target");
    return kRow;
}

ActionRecordSpec Record(const char* pcKind, std::uint32_t uiSequence) {
    // Name and kind get the same text, so the action named by a view row is found by either. The
    // weapon mask admits any weapon, which keeps the caster's equipment out of these tests.
    ActionRecordSpec kRecord;
    kRecord.name = pcKind;
    kRecord.kind = pcKind;
    kRecord.weaponMask = ActionRecord::kAnyWeapon;
    kRecord.sequenceId = uiSequence;
    return kRecord;
}

// Flat ground everywhere.
class FlatWorld : public CharWorldHooks {
public:
    // The ground is at height 0 and is found at any point, so placing and moving a character can't
    // fail for lack of ground and x and y come through unchanged.
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, 0.0f);
        return true;
    }
};

// The skill effects started, each with the hits it took.
class SkillEffects : public CharEffectHooks {
public:
    // A copy of one call's arguments. The hits are kept as a count because the list itself is
    // emptied before the call returns.
    struct Played {
        std::string kName;
        Char* pkCaster;
        Char* pkTarget;
        float fTime;
        std::string kAttach;
        float fValue;
        std::size_t uiHits;
        std::uint32_t uiOption;
    };
    CharEffectId PlaySkillEffect(const char* pcName, Char* pkCaster, Char* pkTarget, float fTime,
                                 const char* pcAttachNode, float fValue, BattleDamageList& rkHits,
                                 std::uint32_t uiOption) override {
        // The size has to be read before the clear below, or each effect would be recorded with 0
        // hits.
        m_kPlayed.push_back(
            {pcName, pkCaster, pkTarget, fTime, pcAttachNode, fValue, rkHits.size(), uiOption});
        // The list is a reference to the caller's, so clearing it takes the hits over from the
        // caster. The held release's test relies on this when it expects an empty queue.
        rkHits.clear();
        return 1;
    }
    std::vector<Played> m_kPlayed;
};

// Keeps only the names, in playing order; the position is ignored.
class SkillSounds : public CharSoundHooks {
public:
    void PlayWavAt(const char* pcName, const NiPoint3& /*kPoint*/) override {
        m_kNames.push_back(pcName);
    }
    std::vector<std::string> m_kNames;
};

// A caster that counts its returns to idle and movement animations and whose effect-19
// abnormal states the test sets.
class CastChar : public Char {
public:
    // Counts the call before passing it on, so an attempt is counted even when the base method
    // returns false.
    bool ResumeIdle() override {
        m_uiResumes++;
        return Char::ResumeIdle();
    }
    bool PlayMove() override {
        m_uiMoves++;
        return Char::PlayMove();
    }
    // Writes the count of effect-19 states directly, without creating any state. Above zero the
    // caster counts as held in place, and 0 lets it go again.
    void Hold(std::uint32_t uiCount) { m_uiAbEffect19Count = uiCount; }
    std::uint32_t m_uiResumes = 0;
    std::uint32_t m_uiMoves = 0;
};

// Builds a Fighter whose four cast sequences are made in memory, with its own tables, hooks and
// clock. Time passes only through Frame, so the tests can count states and frames exactly.
class CharSkillCastTest : public CharLookTest {
protected:
    void SetUp() override {
        // The base comes first because the files below are written to the folder it provides.
        CharLookTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteActionFile(
            m_kFolder.Path(), "Fighter-M",
            {Record(kStartAction, kStartSequence), Record(kLoopAction, kLoopSequence),
             Record(kReleaseAction, kReleaseSequence), Record(kDashAction, kDashSequence)},
            kError))
            << kError;
        m_pkActions = LoadActionFile("Fighter-M");
        ASSERT_NE(m_pkActions, nullptr);
        Load<ActiveSkillViewHolder>({
            SkillViewRow({kFullSkill, true, 0, kStartAction, kLoopAction, kReleaseAction}),
            SkillViewRow({kNoStartSkill, false, 0, "-", "-", kReleaseAction}),
            SkillViewRow({kFlaggedSkill, true, 0, kStartAction, "-", kReleaseAction}),
            SkillViewRow({kMovingSkill, false, 0, "-", "-", kDashAction}),
            SkillViewRow({kHeldSkill, false, 1, "-", "-", kReleaseAction}),
            SkillViewRow({kBadStartSkill, true, 0, "NoSuchAction", "-", kReleaseAction}),
            SkillViewRow({kBadEndSkill, false, 0, "-", "-", "NoSuchAction"}),
            SkillViewRow({kMovingSkill2, false, 0, "-", "-", kDashAction}),
            SkillViewRow({kViewOnlySkill, false, 0, "-", "-", kReleaseAction}),
        });
        // The skill with only a view row is left out here on purpose of the test that needs both
        // rows. Kinds 36 and 38 are the two that dash.
        Load<ActiveSkillHolder>({SkillRow(kFullSkill, 0, 0), SkillRow(kNoStartSkill, 0, 0),
                                 SkillRow(kFlaggedSkill, 1, 0), SkillRow(kMovingSkill, 0, 36),
                                 SkillRow(kHeldSkill, 0, 0), SkillRow(kBadStartSkill, 0, 0),
                                 SkillRow(kBadEndSkill, 0, 0), SkillRow(kMovingSkill2, 0, 38)});
        Load<MobInfoHolder>({MobRow(kTargetMob)});
        Row kTargetView(182, 0);
        PutU16(kTargetView, 0, kTargetMob);
        PutU16(kTargetView, 174, 0xFFFF);
        looktest::MobViewModel(kTargetView, "Mob");
        Load<MobViewInfoHolder>({kTargetView});
        ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Mob"));
        // Each setter returns the hooks that were in place. They are kept so that TearDown can put
        // them back and no later test calls into a destroyed fixture.
        m_pkWorldBefore = SetCharWorldHooks(&m_kWorld);
        m_pkEffectsBefore = SetCharEffectHooks(&m_kEffects);
        m_pkSoundsBefore = SetCharSoundHooks(&m_kSounds);

        ASSERT_NE(Assemble(m_kChar.m_kLook, 1, 1), nullptr);
        m_kChar.m_spActorManager = m_spActor;
        m_kChar.m_kActionSlot[0].SetActor(m_spActor);
        // The slot gets a plain pointer; m_pkActions keeps the ownership and has to live as long
        // as the slot uses the file.
        m_kChar.m_kActionSlot[0].m_pkActionFile = m_pkActions.get();
        m_kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        m_kChar.SetRunSpeed(100.0f);
        // The start and the release clamp, so they reach an end that the cast can notice. The loop
        // and the dash repeat and have to be ended by something else: the release notice or the
        // distance to the goal.
        Bind(kStartSequence, {}, 0.5f, kClamp);
        Bind(kLoopSequence, {}, 1.0f, kLoop);
        Bind(kReleaseSequence, {{kReleaseHit, "Hit"}}, 1.0f, kClamp);
        Bind(kDashSequence, {}, 2.0f, kLoop);
        Connect({kStartSequence, kLoopSequence, kReleaseSequence, kDashSequence});
    }

    void TearDown() override {
        // The listed characters go first, while the hooks and tables they were created with are
        // still in place.
        CharManager::GetInstance().RemoveEverything();
        SetCharWorldHooks(m_pkWorldBefore);
        SetCharEffectHooks(m_pkEffectsBefore);
        SetCharSoundHooks(m_pkSoundsBefore);
        // The caster is a member and outlives TearDown, so its actions and hit groups are dropped
        // before the tables are released.
        m_kChar.ClearActions();
        m_kChar.ClearHitGroups();
        ActiveSkillViewHolder::ReleaseInstance();
        ActiveSkillHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    static constexpr std::uint32_t kClamp = 2;
    static constexpr std::uint32_t kLoop = 0;

    using KeyAt = looktest::TextKeySpec;

    // Bind
    //   A sequence from 0 to fEnd with the text keys, bound to the actor.
    void Bind(std::uint32_t uiId, const std::vector<KeyAt>& kKeys, float fEnd,
              std::uint32_t uiCycle) {
        NiControllerSequencePtr spSequence = looktest::MadeSequence("made", fEnd, uiCycle, kKeys);
        // A fatal assertion leaves only this helper, not the test that called it; a failed binding
        // then shows up again as a cast that can't play.
        ASSERT_TRUE(m_spActor->ChangeSequence(uiId, spSequence));
    }

    // Connect
    //   The actor's file lists the sequences with short cross-fades to and from every other.
    void Connect(const std::vector<std::uint32_t>& kIds) {
        NiKFMFile* pkFile = m_spActor->GetKFMFile();
        for (const std::uint32_t uiId : kIds) {
            pkFile->AddSequence(uiId, "made.kf", 0);
        }
        std::unique_ptr<std::uint32_t[]> spAll;
        std::uint32_t uiCount = 0;
        // Read back after the additions, so the list holds the new ids as well as those the
        // actor's file already had, and the new sequences are joined with both.
        pkFile->GetSequenceIDs(spAll, uiCount);
        for (const std::uint32_t uiId : kIds) {
            for (std::uint32_t i = 0; i < uiCount; i++) {
                // A sequence gets no transition to itself. A pair of new ids is visited from both
                // sides, so its transitions are added twice with the same values.
                if (spAll[i] != uiId) {
                    pkFile->AddTransition(spAll[i], uiId, NiKFMFile::TYPE_CROSSFADE, 0.05f);
                    pkFile->AddTransition(uiId, spAll[i], NiKFMFile::TYPE_CROSSFADE, 0.05f);
                }
            }
        }
    }

    // Frame
    //   The next frame, 0.05 s on: the clock, the animator and model, the movement, the cast.
    void Frame() {
        // The order matters. The clock is published before anything reads it, the animator runs
        // before the cast, so the cast sees this frame's sequence time, and the movement runs
        // before the cast, so a dash is measured by the distance left after this frame's step.
        m_fNow += 0.05f;
        PublishFrameTime(m_fNow);
        m_kChar.m_fLastUpdateTime = m_fNow;
        m_spActor->Update(m_fNow);
        m_spCharRoot->Update(m_fNow);
        m_kChar.UpdateMovement(m_fNow);
        m_kChar.UpdateSkillCast(m_fNow);
    }

    // FramesUntil
    //   Frames until the state is reached (at most uiLimit); whether it was.
    bool FramesUntil(std::uint32_t uiState, std::uint32_t uiLimit = 100) {
        // Returns at once when the state is already reached. The default limit of 100 frames is
        // five seconds, which keeps a cast that hangs from hanging the test.
        for (std::uint32_t i = 0; i < uiLimit && m_kChar.m_uiSkillCastState != uiState; i++) {
            Frame();
        }
        return m_kChar.m_uiSkillCastState == uiState;
    }

    // Target
    //   The listed monster the casts aim at, 100 ahead.
    Char* Target() {
        const NiPoint3 kAt(0.0f, 100.0f, 0.0f);
        // The manager keeps the new character and RemoveEverything takes it away in TearDown, so
        // the returned pointer isn't the test's to delete.
        Char* pkTarget = CharManager::GetInstance().CreateChar(kTargetMob, kTargetHandle, &kAt,
                                                               nullptr, false, false);
        // A fatal assertion can't be used in a function that returns a value, so the callers check
        // the pointer again.
        EXPECT_NE(pkTarget, nullptr);
        return pkTarget;
    }

    // QueueHitGroup
    //   A hit group of the skill with one damage entry on the target.
    void QueueHitGroup(std::uint16_t usSkillId) {
        auto spGroup = std::make_unique<BattleHitGroup>();
        spGroup->m_usSkillId = usSkillId;
        auto spDamage = std::make_unique<BattleDamage>();
        // The damage names its target by handle, not by pointer, so a group can be queued before
        // the target exists.
        spDamage->m_usTarget = kTargetHandle;
        spGroup->m_kDamage.push_back(std::move(spDamage));
        // The group moves to the character, which owns it from here on.
        m_kChar.AddHitGroup(std::move(spGroup));
    }

    // SequenceTime
    //   Where the sequence stands.
    float SequenceTime(std::uint32_t uiId) {
        const NiControllerSequence* pkSequence = m_spActor->GetSequence(uiId);
        // An unknown id gives -1, below any time a sequence can stand at, so a check for a minimum
        // time fails instead of reading a null pointer.
        return pkSequence != nullptr ? pkSequence->GetLastTime() : -1.0f;
    }

    // Declared before the caster, which is therefore destroyed first and doesn't outlive the file
    // or the hooks.
    std::unique_ptr<ActionFile> m_pkActions;
    FlatWorld m_kWorld;
    SkillEffects m_kEffects;
    SkillSounds m_kSounds;
    CharWorldHooks* m_pkWorldBefore = nullptr;
    CharEffectHooks* m_pkEffectsBefore = nullptr;
    CharSoundHooks* m_pkSoundsBefore = nullptr;
    CastChar m_kChar;
    float m_fNow = 0.0f;
};

} // namespace

// Follows a full cast through states 0 to 6. In 1 the start action is due, in 2 it plays, in 3 the
// loop is due, in 4 it plays, in 5 the release is due and in 6 it plays; the end brings the state
// back to 0.
TEST_F(CharSkillCastTest, StartLoopAndReleaseRunThroughTheStatesWithTheHitOnTheReleasesKey) {
    Char* pkTarget = Target();
    ASSERT_NE(pkTarget, nullptr);
    // Set beforehand as a leftover of an earlier cast, to show that a new one clears it. A stale
    // flag would make ReleaseSkill leave the state as it is.
    m_kChar.m_bSkillReleased = 1;
    ASSERT_TRUE(m_kChar.UseSkillOnChar(pkTarget, 1, kFullSkill));
    EXPECT_TRUE(m_kChar.IsUsingSkill());
    // State 0 is also the state after a cast, so only IsUsingSkill tells a cast that waits for its
    // first update from none at all.
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 0u);
    EXPECT_EQ(m_kChar.m_bSkillReleased, 0) << "a new cast is not released";
    EXPECT_EQ(m_kChar.m_usTargetHandle, kTargetHandle);
    EXPECT_EQ(m_kChar.m_usLastAttacker, kTargetHandle);
    EXPECT_TRUE(m_kChar.IsSkillBusy());

    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 1u);
    EXPECT_FLOAT_EQ(m_kChar.m_fCastStartTime, m_fNow);
    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 2u) << "the start action plays";
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kStartSequence));
    EXPECT_TRUE(m_kChar.IsCasting());

    ASSERT_TRUE(FramesUntil(3)) << "the start action ends, the loop is asked for";
    EXPECT_GE(SequenceTime(kStartSequence), 0.5f);
    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 4u);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kLoopSequence));

    // Queued during the loop to show that hits wait: 200 frames of 0.05 s pass without the group
    // being applied.
    QueueHitGroup(kFullSkill);
    for (int i = 0; i < 200; i++) {
        Frame();
    }
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 4u) << "the loop waits ten seconds for its release";
    EXPECT_TRUE(m_kChar.HasHitGroups());

    m_kChar.ReleaseSkill(1);
    // The notice changes the state at once, but the release sequence starts only with the next
    // update.
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 5u);
    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 6u);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kReleaseSequence));
    // The key times are gathered from the release's text keys when it starts, and the cast stays
    // busy until the list is empty.
    EXPECT_EQ(m_kChar.m_kHitKeyTimes, std::list<float>{kReleaseHit});
    EXPECT_TRUE(m_kChar.IsSkillBusy()) << "its hit key remains";

    // The hit lands on the first frame at or past the release's key, and only then.
    float fHitAt = -1.0f;
    // 40 frames are two seconds, twice the release's length, so a cast that failed to end would
    // still leave the loop and be caught below.
    for (int i = 0; i < 40 && m_kChar.IsUsingSkill(); i++) {
        Frame();
        // The first frame without the group is the frame of the hit. On the frames before it the
        // other branch checks that the hit flag is still clear, so an early hit fails too.
        if (fHitAt < 0.0f && !m_kChar.HasHitGroups()) {
            fHitAt = SequenceTime(kReleaseSequence);
            EXPECT_EQ(m_kChar.m_bSkillHit, 1);
            EXPECT_TRUE(m_kChar.m_kHitKeyTimes.empty()) << "the key is used up";
            EXPECT_EQ(m_kChar.m_uiSkillCastState, 6u);
        } else if (fHitAt < 0.0f) {
            EXPECT_EQ(m_kChar.m_bSkillHit, 0) << SequenceTime(kReleaseSequence);
        }
    }
    EXPECT_GE(fHitAt, kReleaseHit);
    // One frame is 0.05 s, so the first frame at or past 0.4 lies below 0.45; the other 0.01
    // allows for rounding in the summed clock.
    EXPECT_LT(fHitAt, kReleaseHit + 0.06f);
    EXPECT_FALSE(m_kChar.IsUsingSkill()) << "the cast ends with the release";
    EXPECT_GE(SequenceTime(kReleaseSequence), 1.0f);
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 0u);
    EXPECT_EQ(m_kChar.m_bSkillHit, 0);
    EXPECT_FALSE(m_kChar.HasActionRecord());
    EXPECT_TRUE(m_kEffects.m_kPlayed.empty()) << "only held releases play the skill's effect";
}

TEST_F(CharSkillCastTest, ASkillWithoutStartActionGoesFromOneToFiveInOneUpdate) {
    ASSERT_TRUE(m_kChar.UseSkillOnPoint(10, 20, 1, kNoStartSkill));
    EXPECT_FALSE(m_kChar.SkillHasStartAction());
    Frame();
    ASSERT_EQ(m_kChar.m_uiSkillCastState, 1u);
    // The second update finds no start action and passes over 2, 3 and 4 within one call. The
    // release itself still waits for a third update.
    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 5u);
    EXPECT_NE(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kStartSequence));
    Frame();
    EXPECT_EQ(m_kChar.m_uiSkillCastState, 6u);
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kReleaseSequence));
}

TEST_F(CharSkillCastTest, ActionsThatCannotPlayEndTheCast) {
    struct Case {
        const char* pcName;
        std::uint16_t usSkill;
        std::uint32_t uiFrames;
    };
    // The frame count is the update on which the cast ends. The first update leads to state 1; a
    // bad start fails on the second, while a bad release reaches state 5 on the second and fails
    // on the third.
    const Case kCases[] = {
        {"a missing start action ends the cast in state 1", kBadStartSkill, 2},
        {"a missing release ends the cast in state 5", kBadEndSkill, 3},
    };
    for (const Case& kCase : kCases) {
        ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kCase.usSkill)) << kCase.pcName;
        // Counts from 1, so the cast is checked as alive on the frames before the last; the Frame
        // after the loop is the one that ends it.
        for (std::uint32_t i = 1; i < kCase.uiFrames; i++) {
            Frame();
            EXPECT_TRUE(m_kChar.IsUsingSkill()) << kCase.pcName << ", frame " << i;
        }
        Frame();
        EXPECT_FALSE(m_kChar.IsUsingSkill()) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_uiSkillCastState, 0u) << kCase.pcName;
    }
}

TEST_F(CharSkillCastTest, OnlyModeOneWithBothRowsStartsACast) {
    struct Case {
        const char* pcName;
        std::uint32_t uiMode;
        std::uint16_t usSkill;
        bool bCasts;
    };
    const Case kCases[] = {
        {"mode 1", 1, kFullSkill, true},
        {"mode 0", 0, kFullSkill, false},
        {"mode 2", 2, kFullSkill, false},
        {"no view row", 1, 999, false},
        {"no skill row", 1, kViewOnlySkill, false},
    };
    for (const Case& kCase : kCases) {
        // Clears the cast of the row before. Without it a refused skill would still find the
        // caster using the previous one.
        m_kChar.EndCast();
        EXPECT_EQ(m_kChar.UseSkillOnPoint(5, 5, kCase.uiMode, kCase.usSkill), kCase.bCasts)
            << kCase.pcName;
        EXPECT_EQ(m_kChar.IsUsingSkill(), kCase.bCasts) << kCase.pcName;
        // A null target doesn't prevent the cast; it only leaves the caster without a target
        // handle.
        EXPECT_EQ(m_kChar.UseSkillOnChar(nullptr, kCase.uiMode, kCase.usSkill), kCase.bCasts)
            << kCase.pcName;
        EXPECT_EQ(m_kChar.IsUsingSkill(), kCase.bCasts) << kCase.pcName;
    }
    EXPECT_EQ(m_kChar.m_usTargetHandle, Char::kNoHandle) << "a null target";
}

TEST_F(CharSkillCastTest, ACasterFarFromThePlayerIgnoresTheSkill) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    g_PKMAINCHAR->SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    struct Case {
        const char* pcName;
        float fDistance;
        bool bNpc;
        bool bShown;
    };
    // Both limits are inclusive: 1000 is still shown and 1001 isn't, and an NPC gets 500 more, so
    // 1500 is shown and 1501 isn't.
    const Case kCases[] = {
        {"at the action range", 1000.0f, false, true},
        {"beyond it", 1001.0f, false, false},
        {"an NPC 500 farther", 1500.0f, true, true},
        {"an NPC beyond that", 1501.0f, true, false},
    };
    for (const Case& kCase : kCases) {
        m_kChar.EndCast();
        m_kChar.m_ucPlayerKind = kCase.bNpc ? Char::kPlayerKindNpc : 0;
        // The player stands at the origin, so the x coordinate is the distance between the two.
        m_kChar.SetPosition(NiPoint3(kCase.fDistance, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(m_kChar.UseSkillOnChar(g_PKMAINCHAR, 1, kFullSkill), kCase.bShown)
            << kCase.pcName;
        EXPECT_EQ(m_kChar.IsUsingSkill(), kCase.bShown) << kCase.pcName;
    }
}

TEST_F(CharSkillCastTest, AFlaggedSkillPlaysItsActionsAsACastLayer) {
    ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kFlaggedSkill));
    EXPECT_TRUE(m_kChar.IsSkillFlagged());
    Frame();
    // Two updates lead from 0 to 1 and from 1 to 2, where the start action plays.
    Frame();
    ASSERT_EQ(m_kChar.m_uiSkillCastState, 2u);
    EXPECT_EQ(m_kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kStartSequence));
    EXPECT_NE(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kStartSequence))
        << "the primary sequence stays";
    // Without a loop action the cast goes on to the release by itself when the start ends; no
    // ReleaseSkill call is needed.
    ASSERT_TRUE(FramesUntil(5)) << "no loop action";
    Frame();
    EXPECT_EQ(m_kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kReleaseSequence));
    Frame();
    m_kChar.CancelSkill(true);
    EXPECT_EQ(m_kChar.m_iOverrideSequenceId, Char::kNoSequence) << "the cast layer is gone";
    EXPECT_FALSE(m_kChar.IsUsingSkill());
}

TEST_F(CharSkillCastTest, EndCastTakesOffOnlyAnAnimatingCastLayer) {
    Bind(701100, {}, 1.0f, kLoop);
    Bind(103000, {}, 1.0f, kLoop);
    Connect({701100});
    struct Case {
        const char* pcName;
        std::uint32_t uiLayer;
        bool bGone;
    };
    // The family decides: 601100 and 701100 lie in the cast families 600000 and 700000 and are
    // taken off, while 103000 is an idle and must outlive the cast.
    const Case kCases[] = {
        {"a cast layer", kStartSequence, true},
        {"a second cast family layer", 701100, true},
        {"a random idle layer", 103000, false},
    };
    for (const Case& kCase : kCases) {
        ASSERT_TRUE(m_kChar.BlendSequence(kCase.uiLayer, 1)) << kCase.pcName;
        // One update sets the new layer animating, which EndCast requires before it takes a layer
        // off.
        Frame();
        // The cast's fields are set by hand, since no skill was started, to show that EndCast
        // resets them whichever layer is on.
        m_kChar.m_uiSkillCastState = 4;
        m_kChar.m_bSkillReleased = 1;
        m_kChar.m_bSkillSpotValid = 1;
        m_kChar.EndCast();
        EXPECT_EQ(m_kChar.m_iOverrideSequenceId,
                  kCase.bGone ? Char::kNoSequence : static_cast<std::int32_t>(kCase.uiLayer))
            << kCase.pcName;
        EXPECT_EQ(m_kChar.m_uiSkillCastState, 0u) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_bSkillReleased, 0) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_bSkillSpotValid, 0) << kCase.pcName;
        if (!kCase.bGone) {
            // A layer that EndCast left alone is removed here, both on the actor and in the
            // recorded id, so that it can't leak out of its case.
            m_spActor->DeactivateLayer(kCase.uiLayer, 0.0f);
            m_kChar.m_iOverrideSequenceId = Char::kNoSequence;
        }
    }
}

TEST_F(CharSkillCastTest, TheReleaseNoticeMovesEveryStateButTheFirstToTheRelease) {
    struct Case {
        std::uint32_t uiState;
        std::uint8_t ucReleased;
        std::uint32_t uiAfter;
    };
    // Each row is the state, the released flag before the notice and the state after it. States 1
    // to 4 jump to 5, while 0, 5 and 6 stay. With the flag already set the state doesn't move: 4
    // stays 4.
    const Case kCases[] = {
        {0, 0, 0}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5},
        {5, 0, 5}, {6, 0, 6}, {4, 1, 4}, {1, 1, 1},
    };
    for (const Case& kCase : kCases) {
        m_kChar.m_uiSkillCastState = kCase.uiState;
        m_kChar.m_bSkillReleased = kCase.ucReleased;
        // The value 2 differs from both flags the rows start with, so the check below can see that
        // it was stored even where the state didn't change.
        m_kChar.ReleaseSkill(2);
        EXPECT_EQ(m_kChar.m_uiSkillCastState, kCase.uiAfter)
            << kCase.uiState << " released " << int(kCase.ucReleased);
        EXPECT_EQ(m_kChar.m_bSkillReleased, 2) << "the flag is stored in every case";
    }
}

TEST_F(CharSkillCastTest, AHeldReleasePlaysTheSkillsEffectOnceAndEndsWithItsSequence) {
    Char* pkTarget = Target();
    ASSERT_NE(pkTarget, nullptr);
    ASSERT_TRUE(m_kChar.UseSkillOnChar(pkTarget, 1, kHeldSkill));
    EXPECT_TRUE(m_kChar.IsHeldRelease());
    QueueHitGroup(kHeldSkill);
    ASSERT_TRUE(FramesUntil(6));
    // State 6 starts the release; the effect comes with the update after it.
    Frame();
    ASSERT_EQ(m_kEffects.m_kPlayed.size(), 1u);
    const SkillEffects::Played& kPlayed = m_kEffects.m_kPlayed[0];
    EXPECT_EQ(kPlayed.kName, "Blaze");
    EXPECT_EQ(kPlayed.pkCaster, &m_kChar);
    EXPECT_EQ(kPlayed.pkTarget, pkTarget);
    EXPECT_FLOAT_EQ(kPlayed.fTime, m_fNow);
    EXPECT_EQ(kPlayed.kAttach, "Weapon");
    EXPECT_FLOAT_EQ(kPlayed.fValue, 7.0f);
    EXPECT_EQ(kPlayed.uiHits, 1u) << "the queue's hit entries go with the effect";
    EXPECT_EQ(kPlayed.uiOption, 3u);
    EXPECT_EQ(m_kSounds.m_kNames, std::vector<std::string>{"blaze_wav"});
    EXPECT_FALSE(m_kChar.HasPendingBattleActions()) << "the queue is emptied";
    // The effect counts as the cast's hit, although the release's own key at 0.4 s hasn't been
    // reached yet.
    EXPECT_EQ(m_kChar.m_bSkillHit, 1);

    // Runs the release past its "Hit" key to its end, to show that the key doesn't play the effect
    // a second time.
    for (int i = 0; i < 40 && m_kChar.IsUsingSkill(); i++) {
        Frame();
    }
    EXPECT_FALSE(m_kChar.IsUsingSkill());
    EXPECT_GE(SequenceTime(kReleaseSequence), 1.0f) << "it ends with its sequence";
    EXPECT_EQ(m_kEffects.m_kPlayed.size(), 1u) << "once";
}

TEST_F(CharSkillCastTest, SkillEffectsNeedTheTarget) {
    ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kHeldSkill));
    QueueHitGroup(kHeldSkill);
    // A cast on a point has no target, so the handle is set by hand to one that no character has
    // yet.
    m_kChar.m_usTargetHandle = kTargetHandle;
    EXPECT_FALSE(m_kChar.ApplySkillEffects()) << "no such character";
    // Keeping the entries lets the same call succeed later: once Target has created the character
    // under this handle, the second attempt applies them.
    EXPECT_TRUE(m_kChar.HasHitGroups()) << "the queue keeps its entries";
    EXPECT_TRUE(m_kEffects.m_kPlayed.empty());
    ASSERT_NE(Target(), nullptr);
    EXPECT_TRUE(m_kChar.ApplySkillEffects());
    EXPECT_FALSE(m_kChar.HasHitGroups());
    EXPECT_EQ(m_kEffects.m_kPlayed.size(), 1u);
}

TEST_F(CharSkillCastTest, MovingSkillsPlaceTheCasterNearTheirPointAndDashFarther) {
    struct Case {
        const char* pcName;
        std::uint16_t usSkill;
        std::uint32_t uiX;
        bool bDash;
    };
    const Case kCases[] = {
        {"a moving skill 30 away places", kMovingSkill, 30, false},
        {"at 40 still", kMovingSkill, 40, false},
        {"a moving skill 300 away dashes", kMovingSkill, 300, true},
        {"kind 38 dashes too", kMovingSkill2, 300, true},
        {"another skill places however far", kFullSkill, 300, false},
    };
    for (const Case& kCase : kCases) {
        // Undoes the dash of the row before. Its speed of 1000 and the saved speed would otherwise
        // carry over, and a saved speed that isn't zero marks a dash under way.
        m_kChar.StopMover();
        m_kChar.m_fDeferredRunSpeed = 0.0f;
        m_kChar.SetRunSpeed(100.0f);
        m_kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        // The caster starts at the origin, so x is also the distance: 30 and 40 are placed at
        // once, and 300 dashes if the skill's kind allows it.
        m_kChar.OnSkillMoveTarget(kCase.uiX, 0, kCase.usSkill);
        EXPECT_EQ(m_kChar.IsMoving(), kCase.bDash) << kCase.pcName;
        // A dash runs at ten times the run speed, 100 to 1000, and keeps the old value in the
        // deferred speed until it arrives.
        EXPECT_FLOAT_EQ(m_kChar.GetRunSpeed(), kCase.bDash ? 1000.0f : 100.0f) << kCase.pcName;
        EXPECT_FLOAT_EQ(m_kChar.m_fDeferredRunSpeed, kCase.bDash ? 100.0f : 0.0f) << kCase.pcName;
        const NiPoint3 kAt = m_kChar.GetPositionRef();
        // No frame has run, so a dashing caster is still at 0 while a placed one already stands on
        // its point.
        EXPECT_FLOAT_EQ(kAt.x, kCase.bDash ? 0.0f : static_cast<float>(kCase.uiX)) << kCase.pcName;
        if (kCase.bDash) {
            EXPECT_FLOAT_EQ(m_kChar.m_kMover.GetTarget().x, static_cast<float>(kCase.uiX));
            // Neither goal nor speed may change: the first dash has to finish at its own point
            // before another can begin.
            m_kChar.OnSkillMoveTarget(900, 0, kCase.usSkill);
            EXPECT_FLOAT_EQ(m_kChar.GetRunSpeed(), 1000.0f) << "a second notice is ignored";
            EXPECT_FLOAT_EQ(m_kChar.m_kMover.GetTarget().x, static_cast<float>(kCase.uiX));
        }
    }
    m_kChar.m_fDeferredRunSpeed = 0.0f;
    m_kChar.OnSkillMoveTarget(500, 0, 999);
    EXPECT_FLOAT_EQ(m_kChar.GetRunSpeed(), 100.0f) << "no skill row, nothing happens";
}

TEST_F(CharSkillCastTest, ADashEndsTheCastNearItsGoalAndTheSpeedReturnsOnArrival) {
    // The cast and the movement are separate requests. The skill starts the action, and only the
    // move notice below sets the caster going.
    ASSERT_TRUE(m_kChar.UseSkillOnPoint(600, 0, 1, kMovingSkill));
    m_kChar.OnSkillMoveTarget(600, 0, kMovingSkill);
    ASSERT_TRUE(m_kChar.IsMoving());
    ASSERT_TRUE(FramesUntil(6));
    EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kDashSequence))
        << "the dash's release plays";
    // The cast ends on the first frame that leaves the dash within 50.0 of its goal.
    float fEndedAt = -1.0f;
    // At 1000 a second the dash covers 50 in a frame. Its release loops and has no end of its own,
    // so the distance left is what ends the cast.
    for (int i = 0; i < 40 && m_kChar.IsUsingSkill(); i++) {
        Frame();
        const float fLeft = 600.0f - m_kChar.m_kMover.GetCurrent().x;
        if (m_kChar.IsUsingSkill()) {
            EXPECT_GT(fLeft, 50.0f) << "still casting";
        } else {
            fEndedAt = fLeft;
        }
    }
    // More than 0 shows that the cast ended before the arrival. The starting value -1 fails here
    // as well if the cast didn't end at all.
    EXPECT_GT(fEndedAt, 0.0f);
    EXPECT_LE(fEndedAt, 50.0f);
    EXPECT_TRUE(m_kChar.IsMoving()) << "the dash goes on";
    EXPECT_FLOAT_EQ(m_kChar.GetRunSpeed(), 1000.0f);
    // At most 50 are left, about one frame's way, so ten frames are ample for the arrival.
    for (int i = 0; i < 10 && m_kChar.IsMoving(); i++) {
        Frame();
    }
    EXPECT_FALSE(m_kChar.IsMoving());
    EXPECT_FLOAT_EQ(m_kChar.GetPositionRef().x, 600.0f);
    EXPECT_FLOAT_EQ(m_kChar.GetRunSpeed(), 100.0f) << "restored on arrival";
    EXPECT_FLOAT_EQ(m_kChar.m_fDeferredRunSpeed, 0.0f);
}

TEST_F(CharSkillCastTest, CancellingWhileMovingKeepsTheMovementUnlessHeldInPlace) {
    struct Case {
        const char* pcName;
        bool bMoving;
        std::uint32_t uiHeld;
        bool bStop;
        std::uint32_t uiMoves;
        std::uint32_t uiResumes;
        bool bStillMoving;
    };
    // A moving caster gets its movement animation back, and on a requested stop goes to idle as
    // well. Under an effect-19 state it goes straight to idle, and the mover isn't stopped even
    // when the stop is asked for. A standing caster only resumes its idle.
    const Case kCases[] = {
        {"moving, kept moving", true, 0, false, 1, 0, true},
        {"moving, stopped", true, 0, true, 1, 1, false},
        {"moving under an effect-19 state", true, 1, false, 0, 1, true},
        {"held in place: the stop waits for idle", true, 1, true, 0, 1, true},
        {"standing", false, 0, true, 0, 1, false},
    };
    for (const Case& kCase : kCases) {
        m_kChar.StopMover();
        m_kChar.Hold(kCase.uiHeld);
        m_kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kFullSkill)) << kCase.pcName;
        Frame();
        Frame();
        ASSERT_EQ(m_kChar.m_uiSkillCastState, 2u) << kCase.pcName;
        if (kCase.bMoving) {
            // Started after the skill, because a plain skill stops its caster when it begins and
            // would end a movement set up earlier.
            m_kChar.m_kMover.MoveBetween(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 900.0f, 0.0f));
        }
        // An effect key still to come, put in by hand; cancelling has to drop it, or it would fire
        // after the cast is gone.
        m_kChar.m_kActionSlot[0].m_kEffectKeys.emplace(0.1f, nullptr);
        m_kChar.m_bSkillSpotValid = 1;
        // Zeroed right before the cancel, so that calls made while the skill started don't count.
        m_kChar.m_uiMoves = 0;
        m_kChar.m_uiResumes = 0;
        m_kChar.CancelSkill(kCase.bStop);
        EXPECT_EQ(m_kChar.m_uiMoves, kCase.uiMoves) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_uiResumes, kCase.uiResumes) << kCase.pcName;
        EXPECT_EQ(m_kChar.IsMoving(), kCase.bStillMoving) << kCase.pcName;
        EXPECT_FALSE(m_kChar.IsUsingSkill()) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_uiSkillCastState, 0u) << kCase.pcName;
        EXPECT_FALSE(m_kChar.HasActionRecord()) << kCase.pcName;
        EXPECT_TRUE(m_kChar.m_kActionSlot[0].m_kEffectKeys.empty()) << kCase.pcName;
        EXPECT_EQ(m_kChar.m_bSkillSpotValid, 0) << kCase.pcName;
    }
    m_kChar.Hold(0);
}

TEST_F(CharSkillCastTest, ANewSkillStopsTheCasterUnlessItKeepsItMoving) {
    struct Case {
        const char* pcName;
        std::uint16_t usSkill;
        bool bStillMoving;
    };
    const Case kCases[] = {
        {"a plain skill stops", kFullSkill, false},
        {"a flagged skill keeps moving", kFlaggedSkill, true},
    };
    for (const Case& kCase : kCases) {
        m_kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        m_kChar.m_kMover.MoveBetween(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 900.0f, 0.0f));
        // Queued before the cast, as a hit still waiting from an earlier action. Starting a skill
        // applies the first waiting group instead of letting it mix with the new cast's hits.
        QueueHitGroup(kCase.usSkill);
        ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kCase.usSkill)) << kCase.pcName;
        EXPECT_EQ(m_kChar.IsMoving(), kCase.bStillMoving) << kCase.pcName;
        // No character with the target's handle exists in this test, so the group leaves the queue
        // even when its target can't be found.
        EXPECT_FALSE(m_kChar.HasHitGroups()) << kCase.pcName << ": the first group is applied";
        m_kChar.StopMover();
    }
}

TEST_F(CharSkillCastTest, TheQueriesFollowTheSkillInUse) {
    EXPECT_FALSE(m_kChar.IsSkillBusy());
    EXPECT_EQ(m_kChar.GetSkillInfo(), nullptr);
    ASSERT_TRUE(m_kChar.UseSkillOnPoint(0, 50, 1, kFullSkill));
    // Compares pointers: the character hands out the table's own row, not a copy.
    EXPECT_EQ(m_kChar.GetSkillInfo(), GetActiveSkillInfo(kFullSkill));
    EXPECT_TRUE(m_kChar.SkillHasStartAction());
    EXPECT_FALSE(m_kChar.IsHeldRelease());
    EXPECT_FALSE(m_kChar.IsSkillFlagged());
    // State and key are set by hand to test the release alone. In state 6 it is the remaining hit
    // keys that keep the skill busy, so the same state is no longer busy once the list is cleared.
    m_kChar.m_uiSkillCastState = 6;
    m_kChar.m_kHitKeyTimes = {0.4f};
    EXPECT_TRUE(m_kChar.IsSkillBusy()) << "a hit key remains";
    m_kChar.EndSkillWhenHitsDone();
    EXPECT_TRUE(m_kChar.IsUsingSkill()) << "not while hits remain";
    m_kChar.m_kHitKeyTimes.clear();
    EXPECT_FALSE(m_kChar.IsSkillBusy());
    // The same call that did nothing above now ends the skill, so it can be repeated until the
    // last hit key is used up.
    m_kChar.EndSkillWhenHitsDone();
    EXPECT_FALSE(m_kChar.IsUsingSkill());
}
