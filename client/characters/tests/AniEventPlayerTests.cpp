// The animation-event players of a character on an assembled actor: the "AE" and "SE" keys of
// a sequence made here, their effects and sounds when the sequence passes them, the restart of
// a finished clamped sequence, the action record's timed effects and sounds per loop, the keys
// beginning with '!', and the projectile a ranged attacker fires.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/AniEventPlayer.h"
#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The "ActionEffectInfo.brn" rows of the keys: effects 12 and 13, the flight effects 40
// (attached at "Op_Ground") and 41 (at "Chest").
constexpr std::uint16_t kEffect12 = 12;
constexpr std::uint16_t kEffect13 = 13;
constexpr std::uint16_t kFlight40 = 40;
constexpr std::uint16_t kFlight41 = 41;

// The sequence ids the tests bind, and the cycle types.
constexpr std::uint32_t kSkillSequence = 601010;
// This id is used both for players and for monsters in the ranged tests, so a difference in the
// result comes from the attacker and not from the sequence.
constexpr std::uint32_t kArcherAttack = 301040;
constexpr std::uint32_t kIdleSequence = 101010;
// A looping sequence starts over by itself, while a clamped one stops at its end and is restarted
// by the player, so the tests have to pick the right one.
constexpr std::uint32_t kLoop = 0;
constexpr std::uint32_t kClamp = 2;

// The monsters: one without the projectile flag, one firing "Eff_FireBall"; the target's handle.
constexpr std::uint16_t kMeleeMob = 300;
constexpr std::uint16_t kCasterMob = 301;
constexpr std::uint16_t kTargetMob = 302;
constexpr std::uint16_t kTargetHandle = 77;

// The skills: one of effect kind 4, one of kind 3; the weapons of the archer cases.
constexpr std::uint16_t kSpotSkill = 21;
constexpr std::uint16_t kPlainSkill = 22;
constexpr std::uint16_t kBow = 5010;
constexpr std::uint16_t kCrossbow = 5002;
constexpr std::uint16_t kSword = 5001;

// The effect and sound names are derived from the id, as "Eff12" and "Snd12" for 12, so no two
// rows are alike. The id is written as 32 bits here, while the other rows of this test use 16. The
// attachment name decides whether a flight effect counts as attached by default.
Row EffectRow(std::uint16_t usId, const std::string& kAttach) {
    Row kRow(120, 0);
    PutU32(kRow, 0, usId);
    PutText(kRow, 4, "Eff" + std::to_string(usId));
    PutText(kRow, 36, kAttach);
    PutText(kRow, 55, "Snd" + std::to_string(usId));
    return kRow;
}

// "MobInfo.brn" (120 bytes): the id, the name; "MobViewInfo.brn" (200 bytes): the id, the
// projectile flag at 98 and its effect name at 102.
Row MobRow(std::uint16_t usId) {
    return looktest::MobInfoRow(
        {.id = usId, .keyName = "Mob" + std::to_string(usId), .maxHP = 100});
}

// All monsters share the model "Beast", so the one actor written during setup serves each of them.
// The flag decides whether the monster fires at all; a name beside a flag of 0 must have no
// effect, which the melee monster's "Eff_Unused" checks.
Row MobViewRow(std::uint16_t usId, std::uint32_t uiProjectile, const std::string& kEffect) {
    return looktest::MobViewInfoRow(
        {.id = usId, .model = "Beast", .projectile = uiProjectile, .projectileEffect = kEffect});
}

// "ActiveSkill.brn" (200 bytes): the id and the effect kind at 180.
Row SkillRow(std::uint16_t usId, std::uint32_t uiKind) {
    // Just the two fields the event player depends on are filled; the rest stays 0.
    Row kRow(200, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 180, uiKind);
    return kRow;
}

// An effect manager and a sound manager that record what the players ask of them.
class EventEffects : public looktest::RecordingEffects {
public:
    // The row is kept as a pointer into the loaded table, so a test compares it with the lookup's
    // result. These records must not be used once the tables are released.
    struct KeyStart {
        const std::uint8_t* row;
        std::uint32_t sequence;
        float elapsed;
        Char* owner;
        std::uint8_t alternate;
    };
    struct RecordStart {
        const ActionRecord* record;
        std::uint32_t index;
        Char* owner;
        Char* target;
        std::uint8_t mode;
    };
    // The name is copied into a string, so it stays valid after the call. The damage is kept as a
    // count taken during the call, because the attacker's own list is empty once the projectile
    // has been launched.
    struct Launch {
        std::string name;
        const std::uint8_t* flight;
        Char* from;
        Char* to;
        float time;
        float speed;
        std::uint16_t key;
        std::size_t damage;
        bool defaultAttach;
    };

    // Returns a fixed id of 1, as the record effects do, so the tests tell starts apart by the
    // recorded arguments and not by the id.
    CharEffectId StartActionEffect(const std::uint8_t* pucRow, std::uint32_t uiSequence,
                                   float fElapsed, Char* pkOwner,
                                   std::uint8_t ucAlternate) override {
        m_kKeyStarts.push_back({pucRow, uiSequence, fElapsed, pkOwner, ucAlternate});
        return 1;
    }
    CharEffectId StartActionRecordEffect(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                         Char* pkOwner, Char* pkTarget,
                                         std::uint8_t ucMode) override {
        m_kRecordStarts.push_back({pkRecord, uiIndex, pkOwner, pkTarget, ucMode});
        return 1;
    }
    bool LaunchProjectile(const char* pcName, const std::uint8_t* pucFlight, Char* pkFrom,
                          Char* pkTo, float fTime, float fSpeed, std::uint16_t usKey,
                          const OwningPointerList<BattleDamage>& rkDamage,
                          bool bDefaultAttach) override {
        m_kLaunches.push_back({pcName, pucFlight, pkFrom, pkTo, fTime, fSpeed, usKey,
                               rkDamage.size(), bDefaultAttach});
        // A key counts as flying once its launch succeeded, and nothing here takes it off again.
        // Tests therefore need a fresh key for each attack that is meant to launch, while a
        // repeated key stands for a twin in flight.
        if (m_bLaunchSucceeds) {
            m_kFlying.push_back(usKey);
        }
        return m_bLaunchSucceeds;
    }
    // The attacker is ignored and the key alone decides, so two characters using one key would
    // block each other here.
    bool IsProjectileFlying(std::uint16_t usKey, const Char* /*pkFrom*/) override {
        return std::find(m_kFlying.begin(), m_kFlying.end(), usKey) != m_kFlying.end();
    }

    std::vector<KeyStart> m_kKeyStarts;
    std::vector<RecordStart> m_kRecordStarts;
    std::vector<Launch> m_kLaunches;
    std::vector<std::uint16_t> m_kFlying;
    bool m_bLaunchSucceeds = true;
};

// Keeps sounds of sequence keys and sounds of action records in separate lists, so a test can see
// which of the two paths asked for a sound.
class EventSounds : public CharSoundHooks {
public:
    struct RecordSound {
        const ActionRecord* record;
        std::uint32_t index;
        Char* owner;
        Char* target;
    };
    void PlayEffectSoundOnChar(const std::uint8_t* pucRow, Char* pkChar) override {
        m_kKeySounds.emplace_back(pucRow, pkChar);
    }
    void PlayActionRecordSound(const ActionRecord* pkRecord, std::uint32_t uiIndex, Char* pkOwner,
                               Char* pkTarget) override {
        m_kRecordSounds.push_back({pkRecord, uiIndex, pkOwner, pkTarget});
    }

    std::vector<std::pair<const std::uint8_t*, Char*>> m_kKeySounds;
    std::vector<RecordSound> m_kRecordSounds;
};

// A character whose battle queue records the damage applied at once.
class RangedChar : public Char {
public:
    // Records the action and leaves its damage list alone. A list found empty after a call was
    // therefore emptied by the attack code and not by this override. The answer true lets a test
    // see that the queue's result is passed on.
    bool ApplyBattleDamagesNow(BattleAction* pkAction) override {
        m_kApplied.push_back(pkAction);
        return true;
    }
    std::vector<BattleAction*> m_kApplied;
};

// A record of a sequence with up to three effects and two sounds at their times ("-" none).
struct RecordSpec {
    std::uint32_t sequence;
    const char* effects[3];
    std::uint32_t effectTimes[3];
    const char* sounds[2];
    std::uint32_t soundTimes[2];
};

// Sets the sequence, the names and the times in milliseconds; the weapon mask, the attachments and
// the other fields keep the record's defaults. The player holds a pointer to such a record, so a
// test keeps the returned copy alive while it is in use.
ActionRecord MakeRecord(const RecordSpec& kSpec) {
    ActionRecord kRecord;
    kRecord.uiSequenceId = kSpec.sequence;
    for (std::uint32_t i = 0; i < ActionRecord::kEffectCount; i++) {
        std::strncpy(kRecord.aacEffectName[i], kSpec.effects[i], ActionRecord::kNameLength);
        kRecord.auiEffectTime[i] = kSpec.effectTimes[i];
    }
    for (std::uint32_t i = 0; i < ActionRecord::kSoundCount; i++) {
        std::strncpy(kRecord.aacSoundName[i], kSpec.sounds[i], ActionRecord::kNameLength);
        kRecord.auiSoundTime[i] = kSpec.soundTimes[i];
    }
    return kRecord;
}

using KeySpec = looktest::TextKeySpec;

// The damage of an attack on the target.
std::unique_ptr<BattleAction> MakeAttack(std::uint16_t usKey, std::uint16_t usTarget) {
    // The action owns its single damage entry, and the test owns the action. Launching a
    // projectile empties the list, so a test reads its size to see whether the damage has left the
    // action.
    auto spAction = std::make_unique<BattleAction>();
    spAction->m_usKey = usKey;
    auto spDamage = std::make_unique<BattleDamage>();
    spDamage->m_usTarget = usTarget;
    spDamage->m_uiFlags = 25;
    spAction->m_kDamage.push_back(std::move(spDamage));
    return spAction;
}

class AniEventPlayerTest : public CharLookTest {
protected:
    // The base setup comes first, and the hooks it may have installed are saved for the teardown.
    // The recorders have to be in place before a test creates characters or fires events, or those
    // calls would reach other hooks.
    void SetUp() override {
        CharLookTest::SetUp();
        m_pkBaseEffects = SetCharEffectHooks(&m_kEvents);
        m_pkPreviousSounds = SetCharSoundHooks(&m_kSounds);
        Load<ActionEffectInfoHolder>({EffectRow(kEffect12, "Chest"), EffectRow(kEffect13, "Ground"),
                                      EffectRow(kFlight40, "Op_Ground"),
                                      EffectRow(kFlight41, "Chest")});
        Load<MobInfoHolder>({MobRow(kMeleeMob), MobRow(kCasterMob), MobRow(kTargetMob)});
        ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Beast"));
        Load<MobViewInfoHolder>({MobViewRow(kMeleeMob, 0, "Eff_Unused"),
                                 MobViewRow(kCasterMob, 1, "Eff_FireBall"),
                                 MobViewRow(kTargetMob, 0, "-")});
        Load<ActiveSkillHolder>({SkillRow(kSpotSkill, 4), SkillRow(kPlainSkill, 3)});
    }

    // Undone roughly in reverse: the characters go first, while the hooks and tables they may
    // still use are in place. The hooks have to be put back because the recorders are members of
    // this fixture and would otherwise stay installed after it is destroyed.
    void TearDown() override {
        // The character is a member and outlives this function, so its hold on the actor is
        // dropped by hand before the base class tears down.
        m_kChar.m_spActorManager = nullptr;
        CharManager::GetInstance().RemoveEverything();
        SetCharSoundHooks(m_pkPreviousSounds);
        SetCharEffectHooks(m_pkBaseEffects);
        ActionEffectInfoHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        ActiveSkillHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    // AssembleChar
    //   The character on the assembled game actor of the class, its first player bound to it.
    void AssembleChar(std::uint8_t ucClass) {
        // The actor is set in two places: the character uses it to play sequences, and the first
        // slot's player uses it to read keys and times. Leaving out the second makes the player's
        // setup report that it has no actor.
        ASSERT_NE(Assemble(m_kChar.m_kLook, ucClass, 1), nullptr);
        m_kChar.m_spActorManager = m_spActor;
        m_kChar.m_kActionSlot[0].SetActor(m_spActor);
    }

    // Bind
    //   A new sequence of the keys, from 0 to fEnd, bound to the actor under the id.
    NiControllerSequence* Bind(std::uint32_t uiId, const std::vector<KeySpec>& kKeys,
                               float fEnd = 1.0f, std::uint32_t uiCycle = kClamp) {
        // Returns the sequence as the actor holds it under the id and not the one made here, so a
        // test looks at the object that really plays. The check is a non-fatal one because a
        // function that returns a value cannot use the fatal kind.
        NiControllerSequencePtr spSequence = looktest::MadeSequence("events", fEnd, uiCycle, kKeys);
        EXPECT_TRUE(m_spActor->ChangeSequence(uiId, spSequence));
        return m_spActor->GetSequence(uiId);
    }

    // Play
    //   The character plays the bound id and the animator starts it at time 0.
    void Play(std::uint32_t uiId, bool bLoop = false, float fTime = 0.0f) {
        // Playing only asks for the sequence; the first update that follows starts it, so the time
        // given here becomes its start. A test that passes 10 and then advances to 10.5 is half a
        // second into the sequence.
        ASSERT_TRUE(m_kChar.PlaySequence(uiId, true, bLoop));
        Advance(fTime);
    }

    // Advance
    //   The animator and the model at the game time.
    void Advance(float fTime) {
        // Times are absolute game seconds and not steps, and a test hands them over in rising
        // order. The actor is updated before the model under it, so the model sees the sequence at
        // the new time.
        m_spActor->Update(fTime);
        m_spCharRoot->Update(fTime);
    }

    // Target
    //   A monster of the manager under kTargetHandle.
    Char* Target() {
        // The character manager owns the monster, and the teardown removes it. Code under test can
        // find it through the manager by its handle, without being given the pointer.
        Char* pkTarget = CharManager::GetInstance().CreateChar(kTargetMob, kTargetHandle, nullptr,
                                                               nullptr, false, false);
        EXPECT_NE(pkTarget, nullptr);
        return pkTarget;
    }

    // Members are destroyed in reverse order, so the recorders declared here are still alive while
    // the character below them goes.
    EventEffects m_kEvents;
    EventSounds m_kSounds;
    RangedChar m_kChar;
    CharEffectHooks* m_pkBaseEffects = nullptr;
    CharSoundHooks* m_pkPreviousSounds = nullptr;
};

} // namespace

// First checks the key parser and the row lookup alone, then what the setup makes of a whole
// sequence. "AE" keys go to the effect queue and "SE" keys to the missile queue; a key has to pass
// both the parser and the row lookup to be queued.
TEST_F(AniEventPlayerTest, AniEventKeysQueueOnlyTwoLettersAndFiveDigitsOfAKnownRow) {
    struct Case {
        const char* pcText;
        bool bParsed;
        std::uint32_t uiQueue;
        std::uint32_t uiNumber;
    };
    // The parser judges the form and not the number: "SE99999" is accepted although no such row
    // exists, and the row lookup rejects it later. The length must be exactly seven, and the
    // letters are upper case.
    const Case kCases[] = {
        {"AE00012", true, 0, 12},  {"SE00040", true, 1, 40}, {"AE12", false, 0, 0},
        {"AE000120", false, 0, 0}, {"XE00012", false, 0, 0}, {"AS00012", false, 0, 0},
        {"AE0001x", false, 0, 0},  {"ae00012", false, 0, 0}, {"SE99999", true, 1, 99999},
        {"", false, 0, 0},         {nullptr, false, 0, 0},
    };
    for (const Case& kCase : kCases) {
        // Starting from 7, which is no valid result in this table, shows that a successful parse
        // writes both outputs.
        std::uint32_t uiQueue = 7;
        std::uint32_t uiNumber = 7;
        const char* pcName = kCase.pcText != nullptr ? kCase.pcText : "(null)";
        ASSERT_EQ(AniEventPlayer::ParseEffectKey(kCase.pcText, uiQueue, uiNumber), kCase.bParsed)
            << pcName;
        if (kCase.bParsed) {
            EXPECT_EQ(uiQueue, kCase.uiQueue) << pcName;
            EXPECT_EQ(uiNumber, kCase.uiNumber) << pcName;
        }
    }
    EXPECT_NE(AniEventPlayer::FindEffectRow(kEffect12), nullptr);
    EXPECT_EQ(AniEventPlayer::FindEffectRow(99999), nullptr) << "beyond the 16-bit keys";
    // 99999 - 65536 is 34463, the low 16 bits of the larger number. The check makes sure the test
    // tables hold no such row, so the null above cannot hide a number that was cut.
    EXPECT_EQ(AniEventPlayer::FindEffectRow(99999 - 65536), nullptr) << "no low-half match";

    AssembleChar(1);
    // The keys are not listed in order of time: "SE00040" at 0.1 stands behind keys at 0.5 and
    // 0.6. Of the seven, two end up in each queue; the malformed one, the one without a row and
    // "Hit" are dropped without an error.
    Bind(kSkillSequence, {{0.3f, "AE00012"},
                          {0.35f, "AE12"},
                          {0.4f, "AE00099"}, // no such row
                          {0.5f, "SE00041"},
                          {0.6f, "AE00013"},
                          {0.1f, "SE00040"},
                          {0.2f, "Hit"}});
    Play(kSkillSequence);
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    kPlayer.Setup(false);
    ASSERT_EQ(kPlayer.m_kEffectKeys.size(), 2u);
    EXPECT_FLOAT_EQ(kPlayer.m_kEffectKeys.begin()->first, 0.3f);
    EXPECT_EQ(kPlayer.m_kEffectKeys.begin()->second, FindActionEffectInfo(kEffect12));
    ASSERT_EQ(kPlayer.m_kMissileKeys.size(), 2u);

    // The missile queue gives its keys in time order, taken or looked at.
    EXPECT_EQ(kPlayer.TakeShootEffect(AniEventPlayer::kMissileQueue, false),
              FindActionEffectInfo(kFlight40));
    // The flag decides whether the key is removed. The look before left flight 40 in place, so it
    // comes again here; taking it makes 41, at 0.5, the next one, and after that the queue answers
    // null.
    EXPECT_EQ(kPlayer.TakeShootEffect(AniEventPlayer::kMissileQueue, true),
              FindActionEffectInfo(kFlight40));
    EXPECT_EQ(kPlayer.TakeShootEffect(AniEventPlayer::kMissileQueue, true),
              FindActionEffectInfo(kFlight41));
    EXPECT_EQ(kPlayer.TakeShootEffect(AniEventPlayer::kMissileQueue, true), nullptr);
    EXPECT_EQ(kPlayer.TakeShootEffect(5, true), nullptr) << "no such queue";
    kPlayer.ClearQueues();
    EXPECT_TRUE(kPlayer.m_kEffectKeys.empty());
}

TEST_F(AniEventPlayerTest, AniEventKeysAt03And06StartTheirEffectsAndARestartQueuesBothAgain) {
    AssembleChar(1);
    // The malformed key at 0.45 lies between two steps of the test. If it were queued, the count
    // at 0.5 would rise to 2.
    NiControllerSequence* pkSequence =
        Bind(kSkillSequence, {{0.3f, "AE00012"}, {0.6f, "AE00013"}, {0.45f, "AE12"}});
    Play(kSkillSequence);
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    kPlayer.Restart(0.0f);
    ASSERT_EQ(kPlayer.m_kEffectKeys.size(), 2u);

    const std::uint8_t* pucRow12 = FindActionEffectInfo(kEffect12);
    const std::uint8_t* pucRow13 = FindActionEffectInfo(kEffect13);
    struct Step {
        float fTime;
        std::size_t uiStarts;
        const std::uint8_t* pucLast;
        float fElapsed;
    };
    // A key fires in the first update at or after its time and is told how late it is: the key at
    // 0.3 seen at 0.35 gives 0.05, and the one at 0.6 seen at 0.7 gives 0.1. The steps at 0.5 and
    // 0.9 prove that a fired key does not fire twice.
    const Step kSteps[] = {
        {0.2f, 0, nullptr, 0.0f},  {0.35f, 1, pucRow12, 0.05f}, {0.5f, 1, pucRow12, 0.05f},
        {0.7f, 2, pucRow13, 0.1f}, {0.9f, 2, pucRow13, 0.1f},
    };
    for (const Step& kStep : kSteps) {
        // The animator has to move before the player looks, because the player compares its keys
        // with the time the sequence has reached.
        Advance(kStep.fTime);
        kPlayer.Update(kStep.fTime);
        ASSERT_EQ(m_kEvents.m_kKeyStarts.size(), kStep.uiStarts) << kStep.fTime;
        ASSERT_EQ(m_kSounds.m_kKeySounds.size(), kStep.uiStarts) << "each start has its sound";
        if (kStep.uiStarts > 0) {
            const EventEffects::KeyStart& kLast = m_kEvents.m_kKeyStarts.back();
            EXPECT_EQ(kLast.row, kStep.pucLast) << kStep.fTime;
            EXPECT_EQ(kLast.sequence, kSkillSequence);
            EXPECT_NEAR(kLast.elapsed, kStep.fElapsed, 1e-4f) << kStep.fTime;
            EXPECT_EQ(kLast.owner, &m_kChar);
            EXPECT_EQ(kLast.alternate, 0);
            EXPECT_EQ(m_kSounds.m_kKeySounds.back(),
                      std::make_pair(kStep.pucLast, static_cast<Char*>(&m_kChar)));
        }
    }
    EXPECT_TRUE(kPlayer.m_kEffectKeys.empty());

    // Past its end the clamped sequence starts over and the keys are queued again.
    Advance(1.2f);
    ASSERT_GE(pkSequence->GetLastTime(), pkSequence->GetEndKeyTime());
    kPlayer.Update(1.2f);
    // This offset marks the start as not yet known, and the animator's next update fills it in
    // with its own time. That is why the sequence itself runs from 1.3 although the player
    // restarted at 1.2.
    EXPECT_EQ(pkSequence->GetOffset(), -FLT_MAX);
    EXPECT_FLOAT_EQ(kPlayer.m_fStartTime, 1.2f);
    EXPECT_EQ(kPlayer.m_kEffectKeys.size(), 2u);
    EXPECT_EQ(m_kEvents.m_kKeyStarts.size(), 2u) << "nothing fires at the restart";
    Advance(1.3f);
    EXPECT_LT(pkSequence->GetLastTime(), 0.3f) << "the animator started the sequence over";
    kPlayer.Update(1.3f);
    // Counted from 1.2 or from 1.3, this is 0.45 or 0.35 into the new run. Both lie between the
    // keys at 0.3 and 0.6, so exactly one more effect starts, and it is effect 12 again.
    Advance(1.65f);
    kPlayer.Update(1.65f);
    ASSERT_EQ(m_kEvents.m_kKeyStarts.size(), 3u);
    EXPECT_EQ(m_kEvents.m_kKeyStarts.back().row, pucRow12);
}

// Follows one player through a change of sequence. The loop count is preset to 3 so that its reset
// shows, and the skill, the spot flag and the action state are changed one after the other to show
// what each of them controls.
TEST_F(AniEventPlayerTest, AniEventUpdateFollowsTheCurrentSequenceAndPassesTheSkillSwitch) {
    AssembleChar(1);
    Bind(kSkillSequence, {{0.3f, "AE00012"}});
    Bind(kIdleSequence, {{0.1f, "AE00013"}}, 2.0f, kLoop);
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    Play(kSkillSequence);
    kPlayer.Setup(true);

    // A skill of effect kind 4 passes the owner's skill-spot flag.
    const std::uint16_t usSkill = kSpotSkill;
    // The player keeps the address of the skill id, which is a local of this test, while the
    // player lives on in the fixture. It has to be set back to null before the test ends.
    kPlayer.m_pusSkillRow = &usSkill;
    m_kChar.SetSkillSpot(10, 20, true);
    kPlayer.m_uiLoopCount = 3;
    Advance(0.4f);
    kPlayer.Update(0.4f);
    EXPECT_EQ(kPlayer.m_iSequenceId, static_cast<std::int32_t>(kSkillSequence));
    EXPECT_EQ(kPlayer.m_uiLoopCount, 0u) << "a newly followed sequence resets the loop count";
    ASSERT_EQ(m_kEvents.m_kKeyStarts.size(), 1u);
    EXPECT_EQ(m_kEvents.m_kKeyStarts[0].alternate, 1);

    // A cancelled action keeps the followed sequence.
    kPlayer.m_pusSkillRow = nullptr;
    // The character already plays the idle sequence here, but in action state 4 the player stays
    // with the old one. Once the state is 0 again, the same call with the same time switches over.
    m_kChar.PlaySequence(kIdleSequence, true, true);
    m_kChar.m_uiActionState = 4;
    kPlayer.Update(0.4f);
    EXPECT_EQ(kPlayer.m_iSequenceId, static_cast<std::int32_t>(kSkillSequence));
    m_kChar.m_uiActionState = 0;
    kPlayer.Update(0.4f);
    EXPECT_EQ(kPlayer.m_iSequenceId, static_cast<std::int32_t>(kIdleSequence));

    // A looping sequence past its length fires nothing and never restarts.
    Advance(0.5f);
    // The update at 0.5 started the two-second loop, so at 3.0 it is 2.5 seconds in, beyond its
    // length. Without that earlier update the sequence would just be starting at 3.0.
    Advance(3.0f);
    kPlayer.Setup(true);
    // Compared with the count after the setup and not with a fixed number, since the point is that
    // the update leaves the queue alone, neither firing its keys nor filling it anew.
    const std::size_t uiQueued = kPlayer.m_kEffectKeys.size();
    kPlayer.Update(3.0f);
    EXPECT_EQ(kPlayer.m_kEffectKeys.size(), uiQueued);
    EXPECT_EQ(m_kEvents.m_kKeyStarts.size(), 1u);

    // Without an owner nothing happens.
    AniEventPlayer kLoose;
    kLoose.Update(1.0f);
}

// Each case builds its own player beside the character's, so the queues start empty, and then
// compares the debug text and the number of queued keys. A setup that goes through writes nothing
// and queues the one key.
TEST_F(AniEventPlayerTest, AniEventSetupWritesWhyItDoesNothing) {
    AssembleChar(1);
    m_kChar.SetName("Lia");
    Bind(kSkillSequence, {{0.3f, "AE00012"}});
    Play(kSkillSequence);
    const std::uint16_t usSkill = kPlainSkill;

    struct Case {
        const char* pcName;
        bool bOwner;
        bool bActor;
        bool bMovingWithSkill;
        bool bForce;
        const char* pcText;
        std::size_t uiQueued;
    };
    // Order matters in the first checks: without an owner there is no name to add, while the
    // message about the missing actor ends with the owner's name. Force overrides the refusal for
    // a moving character with a skill.
    const Case kCases[] = {
        {"no owner", false, true, false, false, "Char setting error return\n", 0},
        {"no actor", true, false, false, false, "Char setting error NO ACTOR return\nLia", 0},
        {"moving with a skill", true, true, true, false, "if you use skill, this works is cancel\n",
         0},
        {"moving with a skill, forced", true, true, true, true, "", 1},
        {"standing", true, true, false, false, "", 1},
    };
    for (const Case& kCase : kCases) {
        AniEventPlayer kPlayer;
        kPlayer.SetOwner(kCase.bOwner ? &m_kChar : nullptr);
        kPlayer.SetActor(kCase.bActor ? static_cast<NiKFMAnimator*>(m_spActor) : nullptr);
        // The skill is set on the character's first slot and not on the player under test, so the
        // setup has to look it up through its owner.
        m_kChar.m_kActionSlot[0].m_pusSkillRow = kCase.bMovingWithSkill ? &usSkill : nullptr;
        if (kCase.bMovingWithSkill) {
            m_kChar.MoveTo(NiPoint3(500.0f, 0.0f, 0.0f), false, NiPoint3(0.0f, 0.0f, 0.0f), false);
            ASSERT_TRUE(m_kChar.IsMoving());
        } else {
            m_kChar.StopMover();
        }
        // Opened after the character was set moving or stopped, so that the captured text comes
        // from the setup alone.
        DebugOutputCapture kCapture;
        kPlayer.Setup(kCase.bForce);
        EXPECT_EQ(kCapture.Text(), kCase.pcText) << kCase.pcName;
        EXPECT_EQ(kPlayer.m_kEffectKeys.size(), kCase.uiQueued) << kCase.pcName;
    }

    // Without a current sequence nothing is read.
    m_kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
    m_kChar.m_iSequenceId = Char::kNoSequence;
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    // A marker entry that no sequence could have produced. It is still there after the setup, so a
    // setup without a current sequence returns before it clears the queues; a player may thus keep
    // keys of an earlier sequence.
    kPlayer.m_kEffectKeys.emplace(1.0f, nullptr);
    kPlayer.Setup(true);
    EXPECT_EQ(kPlayer.m_kEffectKeys.size(), 1u) << "the queues stay as they were";
}

TEST_F(AniEventPlayerTest, RecordEffectsAt500MsFireOncePerLoopAndDashesNever) {
    AssembleChar(1);
    Char* pkTarget = Target();
    Bind(kIdleSequence, {}, 1.0f, kLoop);
    Play(kIdleSequence, true);
    // Effect 1 and sound 1 are dashes at 100 and 200 ms. Their times do pass in each loop, so it
    // is the name and not the time that keeps them silent.
    const ActionRecord kRecord = MakeRecord({kIdleSequence,
                                             {"Eff_Swing", "-", "Eff_Dust"},
                                             {500, 100, 900},
                                             {"Snd_Swing", "-"},
                                             {500, 200}});
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    kPlayer.m_pkActionRecord = &kRecord;
    // Set by hand to the sequence being played, so that the record events are tested without the
    // update that would normally follow the sequence.
    kPlayer.m_iSequenceId = static_cast<std::int32_t>(kIdleSequence);

    // Per step: the effect and sound indices fired in that call.
    struct Step {
        float fTime;
        std::vector<std::uint32_t> kEffects;
        std::vector<std::uint32_t> kSounds;
    };
    // A call fires the events that lie between the time covered so far and the present time of the
    // loop. From 0.3 to 0.6 that takes in 500 ms, and from 0.8 to 0.95 it takes in 900 ms. In the
    // second loop, 1.6 is 0.6 into it and fires the events at 500 ms again.
    const std::vector<Step> kSteps = {
        {0.3f, {}, {}},
        {0.6f, {0}, {0}},
        {0.8f, {}, {}},
        {0.95f, {2}, {}},
        {1.3f, {}, {}},
        {1.6f, {0}, {0}},
        {1.7f, {}, {}},
        {1.95f, {2}, {}},
        // The call that wraps into a loop covers nothing of it.
        {2.3f, {}, {}},
        {2.6f, {0}, {0}},
    };
    for (const Step& kStep : kSteps) {
        // Cleared before each call, so the lists hold what this one step fired and an event fired
        // again in the next step would show.
        m_kEvents.m_kRecordStarts.clear();
        m_kSounds.m_kRecordSounds.clear();
        Advance(kStep.fTime);
        kPlayer.FireRecordEvents(pkTarget);
        std::vector<std::uint32_t> kEffects;
        for (const EventEffects::RecordStart& kStart : m_kEvents.m_kRecordStarts) {
            kEffects.push_back(kStart.index);
            EXPECT_EQ(kStart.record, &kRecord);
            EXPECT_EQ(kStart.owner, &m_kChar);
            EXPECT_EQ(kStart.target, pkTarget);
            EXPECT_EQ(kStart.mode, 0);
        }
        std::vector<std::uint32_t> kSounds;
        for (const EventSounds::RecordSound& kSound : m_kSounds.m_kRecordSounds) {
            kSounds.push_back(kSound.index);
            EXPECT_EQ(kSound.owner, &m_kChar);
            EXPECT_EQ(kSound.target, pkTarget);
        }
        EXPECT_EQ(kEffects, kStep.kEffects) << kStep.fTime;
        EXPECT_EQ(kSounds, kStep.kSounds) << kStep.fTime;
    }
    EXPECT_TRUE(m_kEvents.m_kKeyStarts.empty()) << "no key of the sequence";
}

// Takes away one condition at a time. The events need a sequence that is really playing and an
// animator on the player; a target is not needed, and null is passed on to the effect as it is.
TEST_F(AniEventPlayerTest, RecordEventsNeedABoundAnimatingSequenceAndAClampedOneEndsAtZero) {
    AssembleChar(1);
    NiControllerSequence* pkSequence = Bind(kSkillSequence, {}, 1.0f, kClamp);
    const ActionRecord kRecord = MakeRecord(
        {kSkillSequence, {"Eff_A", "Eff_B", "-"}, {0, 500, 0}, {"-", "Snd_B"}, {0, 500}});
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    kPlayer.m_pkActionRecord = &kRecord;
    kPlayer.m_iSequenceId = static_cast<std::int32_t>(kSkillSequence);

    // The sequence is bound but was not played, so it is inactive. Effect 0 is due at 0 ms and
    // would fire at once if being bound were enough.
    kPlayer.FireRecordEvents(nullptr);
    EXPECT_EQ(pkSequence->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_TRUE(m_kEvents.m_kRecordStarts.empty()) << "the sequence does not play";

    Play(kSkillSequence);
    Advance(0.2f);
    // The pointer is cleared on the player alone; the character keeps its actor and the sequence
    // runs on. After it is set again, the next call still fires the event at 0 ms, so the failed
    // call did not count the time as covered.
    kPlayer.m_pkActor = nullptr;
    kPlayer.FireRecordEvents(nullptr);
    EXPECT_TRUE(m_kEvents.m_kRecordStarts.empty()) << "no animator";
    kPlayer.SetActor(m_spActor);
    kPlayer.FireRecordEvents(nullptr);
    ASSERT_EQ(m_kEvents.m_kRecordStarts.size(), 1u) << "effect 0 at 0 ms";
    EXPECT_EQ(m_kEvents.m_kRecordStarts[0].target, nullptr);
    Advance(0.7f);
    kPlayer.FireRecordEvents(nullptr);
    EXPECT_EQ(m_kEvents.m_kRecordStarts.size(), 2u);
    EXPECT_EQ(m_kSounds.m_kRecordSounds.size(), 1u);
    EXPECT_EQ(m_kSounds.m_kRecordSounds[0].index, 1u);

    // Past the end the time is 0; nothing fires again in that run.
    Advance(1.5f);
    // The clamped sequence ended at 1.0. Although its time is then taken as 0 and effect 0 is due
    // at 0 ms, that effect does not start a second time.
    kPlayer.FireRecordEvents(nullptr);
    EXPECT_FLOAT_EQ(kPlayer.m_fCoveredTime, 0.0f);
    EXPECT_EQ(m_kEvents.m_kRecordStarts.size(), 2u);

    // Without a record nothing fires, but the time is covered.
    kPlayer.m_pkActionRecord = nullptr;
    // Played anew, the sequence starts with the update at 1.6, so at 2.0 it is 0.4 in. The covered
    // time passes 0.3 although there was no record; a record set later in the run would not catch
    // up on events before that point.
    m_kChar.PlaySequence(kSkillSequence, true, false);
    Advance(1.6f);
    Advance(2.0f);
    kPlayer.FireRecordEvents(nullptr);
    EXPECT_GT(kPlayer.m_fCoveredTime, 0.3f);
    EXPECT_EQ(m_kEvents.m_kRecordStarts.size(), 2u);
}

// Effect 0 of a ranged attack is left to the projectile, so the player must not start it as well.
// That holds for an archer class in an attack sequence and for a monster with the projectile flag;
// in the other cases both effects start here.
TEST_F(AniEventPlayerTest, TheProjectileCarriesEffect0OfArchersAttacksAndFlaggedMonsters) {
    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint16_t usMob;
        bool bPlayer;
        std::uint32_t uiSequence;
        bool bEffect0;
    };
    const Case kCases[] = {
        {"an archer's attack", 11, 0xFFFF, true, kArcherAttack, false},
        {"an archer's idle", 11, 0xFFFF, true, kIdleSequence, true},
        {"a fighter's attack", 1, 0xFFFF, true, kArcherAttack, true},
        {"a monster with the projectile flag", 0, kCasterMob, false, kArcherAttack, false},
        {"a monster without it", 0, kMeleeMob, false, kArcherAttack, true},
    };
    AssembleChar(11);
    Bind(kArcherAttack, {}, 1.0f, kClamp);
    Bind(kIdleSequence, {}, 1.0f, kClamp);
    // Both effects are due at 100 ms and are looked at 500 ms into the sequence, so effect 0 can
    // be missing because of the attacker but not because of its time. The same record also serves
    // the idle case, where the followed sequence differs.
    const ActionRecord kRecord = MakeRecord(
        {kArcherAttack, {"Eff_Shot", "Eff_Flash", "-"}, {100, 100, 0}, {"-", "-"}, {0, 0}});
    float fStart = 0.0f;
    for (const Case& kCase : kCases) {
        m_kEvents.m_kRecordStarts.clear();
        m_kChar.m_kLook.m_ucClass = kCase.ucClass;
        m_kChar.m_bIsPlayer = kCase.bPlayer ? 1 : 0;
        m_kChar.SetMobId(kCase.usMob);
        m_spActor->Reset();
        Play(kCase.uiSequence, false, fStart);
        AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
        // One player serves all cases, so what it remembers of the last run has to be wiped;
        // otherwise effect 1 could be held back as already fired.
        std::memset(kPlayer.m_aucFlags, 0, sizeof(kPlayer.m_aucFlags));
        kPlayer.m_fCoveredTime = 0.0f;
        kPlayer.m_pkActionRecord = &kRecord;
        kPlayer.m_iSequenceId = static_cast<std::int32_t>(kCase.uiSequence);
        Advance(fStart + 0.5f);
        kPlayer.FireRecordEvents(nullptr);
        std::vector<std::uint32_t> kIndices;
        for (const EventEffects::RecordStart& kStart : m_kEvents.m_kRecordStarts) {
            kIndices.push_back(kStart.index);
        }
        const std::vector<std::uint32_t> kWanted =
            kCase.bEffect0 ? std::vector<std::uint32_t>{0, 1} : std::vector<std::uint32_t>{1};
        EXPECT_EQ(kIndices, kWanted) << kCase.pcName;
        // Each case starts 10 seconds later, so game time keeps rising for the animator and no
        // case overlaps the one before: the second starts at 10.0 and is checked at 10.5.
        fStart += 10.0f;
    }
}

// The target passed in is more than an aim here: while its action state is 4, the player takes
// over the sequence id the target plays and looks for the record of that sequence in its own
// action file.
TEST_F(AniEventPlayerTest, ACancelledTargetLendsItsSequenceAndRestartsTheCoveredTimePerLoop) {
    AssembleChar(1);
    Bind(kIdleSequence, {}, 1.0f, kLoop);
    Bind(kSkillSequence, {}, 1.0f, kClamp);
    ActionFile kFile;
    kFile.m_uiCount = 2;
    kFile.m_pRecords = std::make_unique<ActionRecord[]>(2);
    kFile.m_pRecords[0] =
        MakeRecord({kSkillSequence, {"Eff_Skill", "-", "-"}, {100, 0, 0}, {"-", "-"}, {0, 0}});
    kFile.m_pRecords[1] = MakeRecord(
        {kIdleSequence, {"-", "Eff_Idle", "-"}, {0, 200, 0}, {"Snd_Idle", "-"}, {200, 0}});

    // The mount's player follows what its rider plays while the rider's action is cancelled.
    Char kRider;
    // The rider is a bare character without an actor. The state and the sequence id are all that
    // this test sets on it, and the time comes from the actor of the mount's player.
    kRider.m_uiActionState = 4;
    kRider.m_iSequenceId = static_cast<std::int32_t>(kIdleSequence);
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[2];
    kPlayer.SetActor(m_spActor);
    kPlayer.m_pkActionFile = &kFile;
    // The player starts with the skill's record, which is the wrong one for what is played. If it
    // did not switch, effect 0 would start at 100 ms instead of effect 1 at 200 ms.
    kPlayer.m_pkActionRecord = &kFile.m_pRecords[0];
    kPlayer.m_iSequenceId = static_cast<std::int32_t>(kSkillSequence);
    Play(kIdleSequence, true);

    Advance(0.5f);
    kPlayer.FireRecordEvents(&kRider);
    EXPECT_EQ(kPlayer.m_iSequenceId, static_cast<std::int32_t>(kIdleSequence));
    EXPECT_EQ(kPlayer.m_pkActionRecord, &kFile.m_pRecords[1]);
    ASSERT_EQ(m_kEvents.m_kRecordStarts.size(), 1u);
    EXPECT_EQ(m_kEvents.m_kRecordStarts[0].index, 1u);
    EXPECT_EQ(m_kEvents.m_kRecordStarts[0].target, &kRider);
    ASSERT_EQ(m_kSounds.m_kRecordSounds.size(), 1u);
    EXPECT_EQ(m_kSounds.m_kRecordSounds[0].target, &kRider);

    // The next loop covers from its start again: 1.3 is 0.3 into the loop.
    Advance(1.3f);
    // This one call both enters the new loop and fires its events at 200 ms, because the covered
    // time goes back to the start of the loop: 0.3 seconds in is past 0.2.
    kPlayer.FireRecordEvents(&kRider);
    EXPECT_EQ(kPlayer.m_uiLoopCount, 1u);
    EXPECT_EQ(m_kEvents.m_kRecordStarts.size(), 2u);
    EXPECT_EQ(m_kSounds.m_kRecordSounds.size(), 2u);

    // A sequence id without a record leaves none.
    kRider.m_iSequenceId = 999000;
    // The old record is dropped and not kept, so the mount does not go on with the effects of a
    // sequence its rider no longer plays.
    kPlayer.FireRecordEvents(&kRider);
    EXPECT_EQ(kPlayer.m_pkActionRecord, nullptr);
}

// No sequence is bound or played here: the text key by itself starts the effect or sound, whatever
// time the record gives for it. The key chooses the slot, and the record in use says what is in
// it.
TEST_F(AniEventPlayerTest, RecordKeysStartTheRecordsEffectsAndSoundsTowardTheTarget) {
    AssembleChar(1);
    Char* pkTarget = Target();
    // The player is given no target pointer; the handle on its owner leads it through the
    // character manager to the monster.
    m_kChar.m_usTargetHandle = kTargetHandle;
    const ActionRecord kRecord = MakeRecord(
        {kSkillSequence, {"Eff_A", "Eff_B", "Eff_C"}, {0, 0, 0}, {"Snd_A", "Snd_B"}, {0, 0}});
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    const std::uint16_t usKey = 0x1234;
    kPlayer.m_pusKey = &usKey;
    // The check of 0x1234 is 10, which picks "a", so the key for effect 1 reads "!aE1". Taking the
    // digit from the function keeps the test valid for another key value.
    const char cCheck = "0123456789abcdef"[ActionEventListener::GetKeyCheck(usKey)];
    const auto fnKey = [cCheck](const char* pcRest) { return std::string("!") + cCheck + pcRest; };

    kPlayer.OnTextKey(fnKey("E1").c_str());
    EXPECT_TRUE(m_kEvents.m_kRecordStarts.empty()) << "no record in use";

    kPlayer.m_pkActionRecord = &kRecord;
    const std::uint16_t usSpotSkill = kSpotSkill;
    const std::uint16_t usPlainSkill = kPlainSkill;
    struct Case {
        const char* pcName;
        std::string kText;
        const std::uint16_t* pusSkill;
        bool bSpot;
        std::size_t uiEffects;
        std::size_t uiSounds;
        std::uint32_t uiIndex;
        std::uint8_t ucMode;
    };
    // The mode is 1 in one combination: effect 0, a skill of kind 4 and the spot flag. The cases
    // after it take away one condition each, the flag, the kind and the slot, and the mode falls
    // back to 0.
    const Case kCases[] = {
        {"effect 1", fnKey("E1"), nullptr, true, 1, 0, 1, 0},
        {"effect 0 with a kind-4 skill and the spot flag", fnKey("E0"), &usSpotSkill, true, 1, 0, 0,
         1},
        {"effect 0 with a kind-4 skill, no spot", fnKey("E0"), &usSpotSkill, false, 1, 0, 0, 0},
        {"effect 0 with a kind-3 skill", fnKey("E0"), &usPlainSkill, true, 1, 0, 0, 0},
        {"effect 2 with a kind-4 skill", fnKey("E2"), &usSpotSkill, true, 1, 0, 2, 0},
        {"effect 3 is out of range", fnKey("E3"), nullptr, false, 0, 0, 0, 0},
        {"sound 1", fnKey("S1"), nullptr, false, 0, 1, 1, 0},
        {"sound 2 is out of range", fnKey("S2"), nullptr, false, 0, 0, 0, 0},
        {"a wrong check digit", std::string("!") + (cCheck == '0' ? '1' : '0') + "E1", nullptr,
         false, 0, 0, 0, 0},
    };
    for (const Case& kCase : kCases) {
        m_kEvents.m_kRecordStarts.clear();
        m_kSounds.m_kRecordSounds.clear();
        kPlayer.m_pusSkillRow = kCase.pusSkill;
        // Set for each case, in both directions, because the character is shared and would keep
        // the flag of the case before.
        m_kChar.SetSkillSpot(1, 2, kCase.bSpot);
        kPlayer.OnTextKey(kCase.kText.c_str());
        ASSERT_EQ(m_kEvents.m_kRecordStarts.size(), kCase.uiEffects) << kCase.pcName;
        ASSERT_EQ(m_kSounds.m_kRecordSounds.size(), kCase.uiSounds) << kCase.pcName;
        if (kCase.uiEffects == 1) {
            const EventEffects::RecordStart& kStart = m_kEvents.m_kRecordStarts[0];
            EXPECT_EQ(kStart.record, &kRecord);
            EXPECT_EQ(kStart.index, kCase.uiIndex) << kCase.pcName;
            EXPECT_EQ(kStart.owner, &m_kChar);
            EXPECT_EQ(kStart.target, pkTarget);
            EXPECT_EQ(kStart.mode, kCase.ucMode) << kCase.pcName;
        }
        if (kCase.uiSounds == 1) {
            const EventSounds::RecordSound& kSound = m_kSounds.m_kRecordSounds[0];
            EXPECT_EQ(kSound.record, &kRecord);
            EXPECT_EQ(kSound.index, kCase.uiIndex) << kCase.pcName;
            EXPECT_EQ(kSound.owner, &m_kChar);
            EXPECT_EQ(kSound.target, pkTarget);
        }
    }
}

// The sequence is only bound and never played, so the effect is read from its keys and not from a
// running player. The "AE" key at 0.1 is passed over, and of the two "SE" keys the earlier one, at
// 0.2, is taken.
TEST_F(AniEventPlayerTest, TheShootEffectIsTheFirstSEKeyOfTheRecordsSequence) {
    AssembleChar(11);
    Bind(kArcherAttack, {{0.1f, "AE00012"}, {0.2f, "SE00041"}, {0.3f, "SE00040"}});
    Bind(kIdleSequence, {{0.1f, "AE00012"}});
    const ActionRecord kAttack = MakeRecord({kArcherAttack, {"-", "-", "-"}, {}, {"-", "-"}, {}});
    const ActionRecord kIdle = MakeRecord({kIdleSequence, {"-", "-", "-"}, {}, {"-", "-"}, {}});
    const ActionRecord kUnbound = MakeRecord({987000, {"-", "-", "-"}, {}, {"-", "-"}, {}});

    // The capture tells the null results apart: a sequence without an "SE" key and an id that is
    // not bound are both silent, while a missing record writes that the default is used.
    DebugOutputCapture kCapture;
    EXPECT_EQ(m_kChar.GetShootEffect(&kAttack), FindActionEffectInfo(kFlight41));
    EXPECT_EQ(m_kChar.GetShootEffect(&kIdle), nullptr);
    EXPECT_EQ(m_kChar.GetShootEffect(&kUnbound), nullptr);
    EXPECT_EQ(kCapture.Text(), "");
    EXPECT_EQ(m_kChar.GetShootEffect(nullptr), nullptr);
    EXPECT_EQ(kCapture.Text(), "shoot! Use Default\n");
}

// Decides between a projectile and an immediate hit. A character with a monster id goes by that
// monster's flag, even if it is a player, so class and weapon count just for players who are not
// transformed.
TEST_F(AniEventPlayerTest, RangedAttackersFireAndTheOthersHitAtOnce) {
    LoadItems({ItemSpec{kBow, 1, 12, 0, 0, 0, 10}, ItemSpec{kCrossbow, 1, 12, 0, 0, 0, 2},
               ItemSpec{kSword, 1, 12, 0, 0, 0, 1}},
              {{kBow}, {kCrossbow}, {kSword}});
    Char* pkTarget = Target();
    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint16_t usWeapon;
        std::uint16_t usMob;
        bool bPlayer;
        const char* pcProjectile; // null: hits at once
    };
    const Case kCases[] = {
        {"an archer with a bow", 11, kBow, 0xFFFF, true, "Arrow"},
        {"an archer with a crossbow", 12, kCrossbow, 0xFFFF, true, "Arrow"},
        {"an archer with a sword", 11, kSword, 0xFFFF, true, nullptr},
        {"an archer without a weapon", 11, EquipLook::kNoItem, 0xFFFF, true, nullptr},
        {"a fighter with a bow", 1, kBow, 0xFFFF, true, nullptr},
        {"a monster without the projectile flag", 0, EquipLook::kNoItem, kMeleeMob, false, nullptr},
        {"a monster with it", 0, EquipLook::kNoItem, kCasterMob, false, "Eff_FireBall"},
        {"an archer transformed into a melee monster", 11, kBow, kMeleeMob, true, nullptr},
        {"a fighter transformed into a caster", 1, kSword, kCasterMob, true, "Eff_FireBall"},
    };
    // No record is in use: each launch writes that the default flight effect flies.
    DebugOutputCapture kCapture;
    // Raised before each use, so every attack has a new key. With a repeated key the recorder
    // would report the earlier projectile as still flying, and the launch would be refused.
    std::uint16_t usKey = 100;
    for (const Case& kCase : kCases) {
        RangedChar kChar;
        kChar.m_kLook.m_ucClass = kCase.ucClass;
        kChar.m_kLook.m_kEquipLook.SetId(LOOK_WEAPON, kCase.usWeapon);
        kChar.m_bIsPlayer = kCase.bPlayer ? 1 : 0;
        kChar.SetMobId(kCase.usMob);
        // An arbitrary time that must turn up as the projectile's start, which shows that the
        // launch uses the character's last update and not a time passed in.
        kChar.m_fLastUpdateTime = 12.5f;
        m_kEvents.m_kLaunches.clear();
        std::unique_ptr<BattleAction> spAction = MakeAttack(++usKey, kTargetHandle);
        // Called through the base class, as the queue itself would do it, so the test also shows
        // that the character's version is the one that runs.
        BattleActionQueue& rkQueue = kChar;
        const bool bResult = rkQueue.LaunchProjectile(spAction.get(), true);
        if (kCase.pcProjectile == nullptr) {
            EXPECT_TRUE(bResult) << kCase.pcName << ": the queue's answer";
            EXPECT_EQ(kChar.m_kApplied, std::vector<BattleAction*>{spAction.get()}) << kCase.pcName;
            EXPECT_TRUE(m_kEvents.m_kLaunches.empty()) << kCase.pcName;
            EXPECT_EQ(spAction->m_kDamage.size(), 1u) << kCase.pcName;
            continue;
        }
        // False means that the damage has not been applied yet: the projectile carries it. True
        // comes from the immediate hit, where the action still has its damage entry afterwards.
        EXPECT_FALSE(bResult) << kCase.pcName;
        EXPECT_TRUE(kChar.m_kApplied.empty()) << kCase.pcName;
        ASSERT_EQ(m_kEvents.m_kLaunches.size(), 1u) << kCase.pcName;
        const EventEffects::Launch& kLaunch = m_kEvents.m_kLaunches[0];
        EXPECT_EQ(kLaunch.name, kCase.pcProjectile) << kCase.pcName;
        EXPECT_EQ(kLaunch.from, &kChar);
        EXPECT_EQ(kLaunch.to, pkTarget);
        EXPECT_FLOAT_EQ(kLaunch.time, 12.5f);
        EXPECT_FLOAT_EQ(kLaunch.speed, 800.0f);
        EXPECT_EQ(kLaunch.key, usKey);
        EXPECT_EQ(kLaunch.damage, 1u) << "the projectile copies the damage";
        EXPECT_TRUE(spAction->m_kDamage.empty()) << kCase.pcName << ": the projectile owns it";
        EXPECT_EQ(kLaunch.flight, nullptr) << "no record, no key";
        EXPECT_FALSE(kLaunch.defaultAttach);
    }
    std::string kDefaults;
    // Four of the nine cases fire a projectile. Those that hit at once do not ask for a flight
    // effect and so add no line.
    for (int i = 0; i < 4; i++) {
        kDefaults += "shoot! Use Default\n";
    }
    EXPECT_EQ(kCapture.Text(), kDefaults) << "one per projectile";
    EXPECT_FALSE(m_kChar.LaunchProjectile(nullptr, true));
}

// First the refusals, then two attacks with one key, then a launch that fails. What becomes of the
// damage differs: a refusal leaves it in the action, a launch empties the list, and a failed
// launch has it applied at once.
TEST_F(AniEventPlayerTest, AProjectileNeedsDamageATargetAKeyAndNoTwinInFlight) {
    AssembleChar(11);
    Target();
    Bind(kArcherAttack, {{0.2f, "SE00041"}});
    m_kChar.m_bIsPlayer = 0;
    m_kChar.SetMobId(kCasterMob);

    struct Case {
        const char* pcName;
        std::uint16_t usKey;
        std::uint16_t usTarget;
        bool bDamage;
    };
    const Case kCases[] = {
        {"no damage", 5, kTargetHandle, false},
        {"the key is not known", 0xFFFF, kTargetHandle, true},
        {"no such target", 5, 4321, true},
    };
    for (const Case& kCase : kCases) {
        std::unique_ptr<BattleAction> spAction = MakeAttack(kCase.usKey, kCase.usTarget);
        if (!kCase.bDamage) {
            spAction->m_kDamage.clear();
        }
        // None of these three falls back to an immediate hit, so a refused attack neither launches
        // nor applies its damage.
        EXPECT_FALSE(m_kChar.FireProjectile(spAction.get(), true)) << kCase.pcName;
        EXPECT_TRUE(m_kEvents.m_kLaunches.empty()) << kCase.pcName;
        EXPECT_TRUE(m_kChar.m_kApplied.empty()) << kCase.pcName;
        EXPECT_EQ(spAction->m_kDamage.size(), kCase.bDamage ? 1u : 0u) << kCase.pcName;
    }

    // Two ranged actions with one key in one frame: one projectile. The first takes the
    // missile key the first player queued ("Op_Ground": the default attachment).
    AniEventPlayer& kPlayer = m_kChar.m_kActionSlot[0];
    // The bound sequence has a key for flight 41, so getting 40 proves that a queued key is used
    // first. The time 0.3 has not been reached by any playing sequence and does not matter for
    // taking the key.
    kPlayer.m_kMissileKeys.emplace(0.3f, FindActionEffectInfo(kFlight40));
    std::unique_ptr<BattleAction> spFirst = MakeAttack(9, kTargetHandle);
    std::unique_ptr<BattleAction> spSecond = MakeAttack(9, kTargetHandle);
    EXPECT_FALSE(m_kChar.FireProjectile(spFirst.get(), true));
    // Refused because the recorder counts key 9 as flying since the first launch. It returns false
    // just like the successful call, so the result alone does not tell a launch from a refusal;
    // the number of launches and the damage left in the action do.
    EXPECT_FALSE(m_kChar.FireProjectile(spSecond.get(), true));
    ASSERT_EQ(m_kEvents.m_kLaunches.size(), 1u);
    EXPECT_EQ(m_kEvents.m_kLaunches[0].flight, FindActionEffectInfo(kFlight40));
    EXPECT_TRUE(m_kEvents.m_kLaunches[0].defaultAttach);
    EXPECT_TRUE(kPlayer.m_kMissileKeys.empty()) << "the key is taken";
    EXPECT_EQ(spSecond->m_kDamage.size(), 1u) << "the second keeps its damage";

    // Without a queued key the running record's sequence gives the flight effect; a failed
    // launch finishes the attack at once.
    const ActionRecord kRecord = MakeRecord({kArcherAttack, {"-", "-", "-"}, {}, {"-", "-"}, {}});
    kPlayer.m_pkActionRecord = &kRecord;
    // Key 10 is new, so the attack passes the check for a twin and reaches the launch, which is
    // recorded even though it fails.
    m_kEvents.m_bLaunchSucceeds = false;
    std::unique_ptr<BattleAction> spThird = MakeAttack(10, kTargetHandle);
    EXPECT_FALSE(m_kChar.FireProjectile(spThird.get(), false));
    ASSERT_EQ(m_kEvents.m_kLaunches.size(), 2u);
    EXPECT_EQ(m_kEvents.m_kLaunches[1].flight, FindActionEffectInfo(kFlight41));
    EXPECT_FALSE(m_kEvents.m_kLaunches[1].defaultAttach) << "\"Chest\"";
    EXPECT_EQ(m_kChar.m_kApplied, std::vector<BattleAction*>{spThird.get()});
    // The recording character does not touch the list, so the attack code emptied it after the
    // damage was applied, and a later pass cannot apply it again.
    EXPECT_TRUE(spThird->m_kDamage.empty());
}
