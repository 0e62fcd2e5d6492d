// The battle action queue: the damage flags as applied to a target, the damage lists and their
// HP updates, pushing attacks (at once, queued, the sixth), hit results, skill hit groups with
// their projectiles, flushing and clearing, killing hits, the start speed of an attack and the
// per-frame steering that shows the damage when the swing has played out.

#include "client/characters/BattleActionQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiKFMFile.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;

// A "MobInfo.brn" row: max HP 500 at 70, the attacker weapon kind at 87, the weapon kind at 91.
Row MobRow(std::uint16_t usId, std::uint32_t uiAttackKind, std::uint32_t uiWeaponKind) {
    return looktest::MobInfoRow(
        {.id = usId, .maxHP = 500, .attackKind = uiAttackKind, .weaponKind = uiWeaponKind});
}

// A "MobViewInfo.brn" row: mob id and the projectile flag at 98.
Row MobViewRow(std::uint16_t usId, std::uint32_t uiProjectile) {
    // Uses the model name "Mob", the actor that SetUp writes, so that a monster of any id in the
    // tables can be built from one set of files.
    return looktest::MobViewInfoRow(
        {.id = usId, .model = "Mob", .projectile = uiProjectile, .npcView = 0xFFFF});
}

// A "DamageSoundInfo.brn" row: 11 names of 32 bytes, "A<attacker>T<target>".
Row SoundRow(std::uint32_t uiAttacker) {
    // Slots count from 0 while target kinds count from 1: the name for target kind 2 sits at byte
    // 32, and kind 11 ends the row at byte 352.
    Row kRow(11 * 32, 0);
    for (std::uint32_t i = 0; i < 11; i++) {
        PutText(kRow, i * 32, "A" + std::to_string(uiAttacker) + "T" + std::to_string(i + 1));
    }
    return kRow;
}

// An "ActiveSkillView.brn" row: id, projectile flag at 91, speed at 191, effect name at 195,
// sound name at 227.
Row SkillViewRow(std::uint16_t usId, std::uint32_t uiProjectile) {
    // Bytes not written below stay zero. The effect name has the 32 bytes from 195 up to 227,
    // where the sound name begins.
    Row kRow(330, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 91, uiProjectile);
    PutU32(kRow, 191, 650);
    PutText(kRow, 195, "FireBall");
    PutText(kRow, 227, "fire.wav");
    return kRow;
}

// An "ActiveSkill.brn" row: id and the held-release u16 at 665.
Row SkillRow(std::uint16_t usId, std::uint16_t usHeld) {
    // The held-release value takes bytes 665 and 666, so the row must be at least 667 bytes long.
    Row kRow(670, 0);
    PutU16(kRow, 0, usId);
    PutU16(kRow, 665, usHeld);
    return kRow;
}

// An "EffectViewInfo.brn" row of an id.
Row EffectViewRow(std::uint16_t usId) {
    Row kRow(18, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 2, 400);
    return kRow;
}

// The mobs: 10 a target of weapon kind 3, 11 a melee attacker of weapon kind 2, 12 a ranged
// attacker, 20-23 attackers of weapon kinds 0, 1, 18, 19, 30-33 targets of kinds 0, 1, 11, 12,
// 34 a target whose sound is "-".
constexpr std::uint16_t kTargetMob = 10;
constexpr std::uint16_t kMeleeMob = 11;
constexpr std::uint16_t kRangedMob = 12;

// Records the numbers, sounds, camera shakes and projectiles the queue asks for.
class Recorder : public CharHudHooks,
                 public CharSoundHooks,
                 public CharWorldHooks,
                 public CharWindowHooks,
                 public CharSocialHooks,
                 public CharEffectHooks {
public:
    struct Number {
        std::uint16_t usHandle;
        std::uint32_t uiFlags;
    };
    struct Sound {
        std::string kName;
        NiPoint3 kPoint;
    };
    // One call of LaunchSkillProjectile. uiDamage is the length of the damage list at the time of
    // the call, because a launch that works empties that list.
    struct Launch {
        std::string kName;
        float fSpeed;
        std::uint16_t usShotId;
        std::size_t uiDamage;
        Char* pkTarget;
    };

    void ShowDamageNumber(std::uint16_t usHandle, std::uint32_t uiFlags) override {
        m_kNumbers.push_back({usHandle, uiFlags});
    }
    void PlayWavAt(const char* pcName, const NiPoint3& kPoint) override {
        m_kSounds.push_back({pcName, kPoint});
    }
    void ShakeCamera(const std::uint8_t* pucPreset) override { m_kShakes.push_back(pucPreset); }
    bool IsCamShakeOn() override { return m_bCamShake; }
    // This predicate and IsGuildState2 read the same flag, so a test switches both guild
    // conditions together and does not cover one without the other.
    bool HasGuildRelationKind2() override { return m_bGuild; }
    bool IsGuildState2() override { return m_bGuild; }
    bool GiveProjectileDamage(std::uint16_t usKey, std::uint16_t usAttacker,
                              const BattleDamage& kDamage) override {
        // False tells the queue that no projectile took the damage, which then goes into the
        // queued action. The refusal is not recorded, so m_kGiven lists just the hits that were
        // accepted.
        if (!m_bProjectileFlies) {
            return false;
        }
        // An accepted hit is stored as plain numbers in the order key, attacker handle, flags. A
        // hit with flags 23 on key 7 from handle 2 becomes {7, 2, 23}.
        m_kGiven.push_back({usKey, usAttacker, kDamage.m_uiFlags});
        return true;
    }
    bool LaunchSkillProjectile(const char* pcName, const std::uint8_t* /*pucSkillView*/,
                               Char* /*pkShooter*/, Char* pkTarget, float fSpeed,
                               std::uint16_t usShotId, BattleDamageList& rkDamage) override {
        // Recorded before the failure check, so a refused launch counts as well, and before the
        // clear, so that the list size is still the real one.
        m_kLaunches.push_back({pcName, fSpeed, usShotId, rkDamage.size(), pkTarget});
        if (!m_bLaunchWorks) {
            // The list stays untouched on failure: the queue still has the damage and shows it
            // itself.
            return false;
        }
        // Emptying the list stands for the projectile taking the damage over. Were it left filled,
        // the caller would still hold entries to show at once.
        rkDamage.clear();
        return true;
    }

    std::vector<Number> m_kNumbers;
    std::vector<Sound> m_kSounds;
    std::vector<const std::uint8_t*> m_kShakes;
    std::vector<std::vector<std::uint32_t>> m_kGiven;
    std::vector<Launch> m_kLaunches;
    // The defaults fit the plain case: camera option on, no guild relation, no projectile in
    // flight, launches succeed. A test changes just the switch it is about.
    bool m_bCamShake = true;
    bool m_bGuild = false;
    bool m_bProjectileFlies = false;
    bool m_bLaunchWorks = true;
};

// A sequence whose time, end and state the test sets.
class TestSequence : public NiControllerSequence {
public:
    // Writes the time and the play state straight into the inherited members, so a swing can be
    // put at an exact point, even past its end, without running an animation.
    void Set(float fTime, float fEnd, bool bPlaying) {
        m_fPrevLocalTime = fTime;
        SetEndKeyTime(fEnd);
        m_uiPlayState = bPlaying ? ANIMATING : INACTIVE;
    }
};

// An attacker whose LaunchProjectile records the actions it is handed.
class Attacker : public Char {
public:
    bool LaunchProjectile(BattleAction* pkAction, bool bApplyNow) override {
        // Keeps the key and not the pointer, because the queue drops its actions after a flush and
        // the pointer would dangle by the time the test looks.
        m_kLaunched.push_back(pkAction->m_usKey);
        m_kApplyNow.push_back(bApplyNow);
        // The damage is not applied here, so an action that leaves the queue through this call
        // adds no number to the recorder. The flush tests count on that to tell attacks from hit
        // groups.
        return false;
    }
    std::vector<std::uint16_t> m_kLaunched;
    std::vector<bool> m_kApplyNow;
};

// Shared ground of the tests. The character manager, the hooks and the table holders are global,
// so SetUp fills them for one test and TearDown empties them again. m_kRecorder is what the hooks
// point to and must outlive their use.
class BattleActionQueueTest : public testing::Test {
protected:
    void SetUp() override {
        // The manager is a singleton and tests reuse the handles 1 and 2, so characters from an
        // earlier test must be gone before new ones are made.
        CharManager::GetInstance().RemoveEverything();
        // One object serves as all six hook interfaces, which lets a test compare numbers, sounds,
        // shakes and launches in one place.
        SetCharHudHooks(&m_kRecorder);
        SetCharSoundHooks(&m_kRecorder);
        SetCharWorldHooks(&m_kRecorder);
        SetCharWindowHooks(&m_kRecorder);
        SetCharSocialHooks(&m_kRecorder);
        SetCharEffectHooks(&m_kRecorder);
        std::vector<Row> kMobs = {MobRow(kTargetMob, 1, 3), MobRow(kMeleeMob, 2, 1),
                                  MobRow(kRangedMob, 2, 1)};
        // The kinds lie on both sides of the sound table's limits. Attacker kinds 1 and 18 and
        // target kinds 1 and 11 are inside; 0, 19 and 12 are outside.
        const std::uint32_t auiAttackerKinds[] = {0, 1, 18, 19};
        const std::uint32_t auiTargetKinds[] = {0, 1, 11, 12};
        // Each turn adds an attacker and a target. For i = 2 they are mob 22 with attacker kind 18
        // and mob 32 with target kind 11.
        for (std::uint16_t i = 0; i < 4; i++) {
            kMobs.push_back(MobRow(static_cast<std::uint16_t>(20 + i), auiAttackerKinds[i], 1));
            kMobs.push_back(MobRow(static_cast<std::uint16_t>(30 + i), 1, auiTargetKinds[i]));
        }
        // Target kind 2 gives attacker kind 1 an ordinary sound, "A1T2", right beside the "-" in
        // the slot for target kind 1.
        kMobs.push_back(MobRow(34, 1, 2));
        Load<MobInfoHolder>(kMobs);
        // Every monster is drawn with the one written actor.
        ASSERT_TRUE(m_kActors.WriteActor("Mob"));
        // The ranged mob gets its row first, with the projectile flag set. The loop then leaves
        // its id out, so that no id appears twice in the table.
        std::vector<Row> kViews = {MobViewRow(kRangedMob, 1)};
        for (const Row& kMob : kMobs) {
            // Reads the id back from the row's first two bytes, low byte first: 34 is stored as
            // 34, 0 and comes out as 34 | (0 << 8).
            const std::uint16_t usId = static_cast<std::uint16_t>(kMob[0] | (kMob[1] << 8));
            if (usId != kRangedMob) {
                kViews.push_back(MobViewRow(usId, 0));
            }
        }
        Load<MobViewInfoHolder>(kViews);
        std::vector<Row> kSounds;
        // Row i - 1 belongs to attacker kind i, so 18 rows make kind 18 the last one with sounds
        // and leave kind 19 past the end.
        for (std::uint32_t i = 1; i <= 18; i++) {
            kSounds.push_back(SoundRow(i));
        }
        // Row 0, slot 0 is attacker kind 1 on target kind 1. The 31 zero bytes fill the field to
        // its 32 bytes, so that nothing of the "A1T1" written earlier is left behind the "-".
        PutText(kSounds[0], 0, std::string("-") + std::string(31, '\0'));
        Load<DamageSoundInfoHolder>(kSounds);
        // Skill 100 applies its damage directly and skill 101 launches a projectile. In the next
        // table skill 100 has no held release and skill 102 has one.
        Load<ActiveSkillViewHolder>({SkillViewRow(100, 0), SkillViewRow(101, 1)});
        Load<ActiveSkillHolder>({SkillRow(100, 0), SkillRow(102, 1)});
        // Id 1 is the row that a critical hit passes to the camera shake, compared by address in
        // the shake test.
        Load<EffectViewInfoHolder>({EffectViewRow(0), EffectViewRow(1)});
    }

    void TearDown() override {
        // The characters go first, while the hooks and tables they may use are still in place. The
        // hooks are cleared next, since the recorder dies with the fixture.
        CharManager::GetInstance().RemoveEverything();
        SetCharHudHooks(nullptr);
        SetCharSoundHooks(nullptr);
        SetCharWorldHooks(nullptr);
        SetCharWindowHooks(nullptr);
        SetCharSocialHooks(nullptr);
        SetCharEffectHooks(nullptr);
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        DamageSoundInfoHolder::ReleaseInstance();
        ActiveSkillViewHolder::ReleaseInstance();
        ActiveSkillHolder::ReleaseInstance();
        EffectViewInfoHolder::ReleaseInstance();
    }

    // Writes the rows to a temporary file under the holder's own name and version and loads them
    // through the real loader. A failed ASSERT leaves just this function: SetUp goes on, with the
    // test marked as failed.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // Target
    //   A listed monster of the mob at full HP 500 (HP updates start fresh).
    Char* Target(std::uint16_t usHandle, std::uint16_t usMob = kTargetMob) {
        Char* pkChar =
            CharManager::GetInstance().CreateChar(usMob, usHandle, nullptr, nullptr, false, false);
        // ASSERT needs a function without a return value, so this one uses EXPECT and then guards
        // the pointer itself.
        EXPECT_NE(pkChar, nullptr);
        if (pkChar != nullptr) {
            // Loops ask for handle 1 again and again and expect a living target at 500 HP, even
            // when the case before killed it.
            pkChar->SetHP(500);
        }
        return pkChar;
    }

    // Animate
    //   Gives the attacker an animator whose current sequence (uiId) is m_spSequence.
    void Animate(Char& rkChar, std::uint32_t uiId = 301000) {
        NiKFMFile* pkFile = new NiKFMFile;
        // The root name given here is the same as the name set on the node below, and the rebuild
        // of the animator for that node is asserted.
        pkFile->SetModel("model.nif", "Root");
        rkChar.m_spActorManager = new NiKFMAnimator(pkFile, false);
        m_spModel = new NiNode;
        m_spModel->SetName("Root");
        ASSERT_TRUE(rkChar.m_spActorManager->RebuildForModel(m_spModel));
        // The fixture keeps the sequence so that the test can move its time later. A second call
        // replaces it, so m_spSequence drives the attacker that was animated last.
        m_spSequence = new TestSequence;
        m_spSequence->Set(0.0f, 1.0f, true);
        ASSERT_TRUE(rkChar.m_spActorManager->ChangeSequence(uiId, m_spSequence));
        // PushAction looks at this id to decide whether an attack is queued, so a test must call
        // Animate, or set the id by hand, before it pushes.
        rkChar.m_iSequenceId = static_cast<std::int32_t>(uiId);
        // Guards the setup: if the animator ran another sequence, the times set later would have
        // no effect on the attacker.
        ASSERT_EQ(rkChar.GetCurrentSequenceObject(), m_spSequence);
    }

    // Action
    //   An attack queued at fStart lasting fDuration, with one hit on the target.
    static std::unique_ptr<BattleAction> Action(std::uint16_t usTarget, std::uint32_t uiFlags,
                                                float fStart = 0.0f, float fDuration = 1.0f,
                                                bool bArrived = true) {
        auto spAction = std::make_unique<BattleAction>();
        spAction->m_fStartTime = fStart;
        spAction->m_fDuration = fDuration;
        spAction->m_bDamageArrived = bArrived ? 1 : 0;
        // The target 0xFFFF gives an action with an empty damage list. bArrived is separate from
        // that, so an action can hold a hit that has not arrived, or be marked as arrived without
        // one.
        if (usTarget != 0xFFFF) {
            auto spHit = std::make_unique<BattleDamage>();
            spHit->m_bShowNumber = 1;
            spHit->m_uiFlags = uiFlags;
            spHit->m_usTarget = usTarget;
            spAction->m_kDamage.push_back(std::move(spHit));
        }
        return spAction;
    }

    Recorder m_kRecorder;
    TempFolder m_kFolder;
    looktest::MobActorFolder m_kActors;
    NiNodePtr m_spModel;
    NiRefPtr<TestSequence> m_spSequence;
};

} // namespace

TEST_F(BattleActionQueueTest, TheFlagsDecideNumberSoundAndDeath) {
    struct Case {
        const char* pcName;
        std::uint8_t ucShow;
        std::uint32_t uiFlags;
        bool bNumber;
        std::uint32_t uiNumberFlags;
        bool bSound;
        bool bDies;
    };
    // Bit 0x80000000 kills and is taken off the number: 0x80000000 | 30 shows as 30. Bit
    // 0x04000000 holds back death, sound and number, and 0x01000000 brings the number back. Bit
    // 0x10000000 drops the kind bits: 0x10500000 | 7 shows as 0x10000007. Bit 0x00800000 silences
    // the hit.
    const Case kCases[] = {
        {"a plain hit", 1, 30, true, 30, true, false},
        {"the kind bits reach the number", 1, 0x00500000u | 30, true, 0x00500000u | 30, true,
         false},
        {"bits outside the number mask stay off it", 1, 0x08000000u | 30, true, 30, true, false},
        {"a killing hit", 1, 0x80000000u | 30, true, 30, true, true},
        {"no death, no number", 1, 0x84000000u | 30, false, 0, false, false},
        {"no death with the number bit", 1, 0x05000000u | 30, true, 0x05000000u | 30, false, false},
        {"the plain number", 1, 0x10500000u | 7, true, 0x10000007u, false, false},
        {"no hit sound", 1, 0x00800000u | 9, true, 0x00800000u | 9, false, false},
        {"a placeholder shows but sounds nothing", 1, 0x20000000u | 4, true, 0x20000004u, false,
         false},
        {"no number asked", 0, 12, false, 0, true, false},
    };
    // The melee mob has attacker kind 2 and the target mob kind 3, a pair with a name in the
    // table, so a missing sound comes from the flags alone.
    Char* pkAttacker = Target(2, kMeleeMob);
    for (const Case& kCase : kCases) {
        // A new target for each case, because the killing case leaves a dead one behind and would
        // spoil the check of the next.
        Char* pkTarget = Target(1);
        m_kRecorder.m_kNumbers.clear();
        m_kRecorder.m_kSounds.clear();
        BattleDamage kEntry;
        kEntry.m_bShowNumber = kCase.ucShow;
        kEntry.m_uiFlags = kCase.uiFlags;
        kEntry.m_usTarget = 1;
        BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
        // An ASSERT, since the lines below read element 0 and must not run on an empty vector.
        ASSERT_EQ(m_kRecorder.m_kNumbers.size(), kCase.bNumber ? 1u : 0u) << kCase.pcName;
        if (kCase.bNumber) {
            EXPECT_EQ(m_kRecorder.m_kNumbers[0].usHandle, 1) << kCase.pcName;
            EXPECT_EQ(m_kRecorder.m_kNumbers[0].uiFlags, kCase.uiNumberFlags) << kCase.pcName;
        }
        EXPECT_EQ(m_kRecorder.m_kSounds.size(), kCase.bSound ? 1u : 0u) << kCase.pcName;
        EXPECT_EQ(!pkTarget->IsAlive(), kCase.bDies) << kCase.pcName;
    }

    // Nothing happens without an attacker or a target.
    m_kRecorder.m_kNumbers.clear();
    // A null attacker is tried with a target that exists, then a real attacker with handle 77,
    // which no character has. Both calls must return without showing anything.
    BattleDamage kEntry;
    kEntry.m_bShowNumber = 1;
    kEntry.m_usTarget = 1;
    BattleActionQueue::ApplyBattleDamage(kEntry, nullptr);
    kEntry.m_usTarget = 77;
    BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());
}

TEST_F(BattleActionQueueTest, ADyingTargetShowsOnlyKillingNumbersAndFullHPDropsNothing) {
    Char* pkAttacker = Target(2, kMeleeMob);
    Char* pkTarget = Target(1);
    // The previous HP starts below the current 500, so the test can see the hit set it: with full
    // HP it must become 500, leaving no drop to draw.
    pkTarget->SetPrevHP(100);
    BattleDamage kEntry;
    kEntry.m_bShowNumber = 1;
    kEntry.m_uiFlags = 5;
    kEntry.m_usTarget = 1;
    BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
    EXPECT_EQ(pkTarget->GetPrevHP(), 500u) << "full HP shows no drop";

    // Sequence 501000 marks the target as dying while its state is still unchanged. The number is
    // then held back unless the flags carry the killing bit.
    pkTarget->m_iSequenceId = 501000;
    BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 1u) << "no number on a dying target";
    kEntry.m_uiFlags = 0x80000000u | 5;
    BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 2u) << "unless the hit kills";

    // A dead target does not die again.
    pkTarget->m_iSequenceId = 101000;
    pkTarget->SetState(Char::kStateDead);
    // The 40 HP are a probe. The entry still has the killing bit, and the value must be the same
    // after the hit is applied to a target that is already dead.
    pkTarget->SetHP(40);
    BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
    EXPECT_EQ(pkTarget->GetHP(), 40u);
}

TEST_F(BattleActionQueueTest, HitSoundsComeFromTheKindsInTheTablesRange) {
    struct Case {
        std::uint16_t usAttackerMob;
        std::uint16_t usTargetMob;
        const char* pcSound;
    };
    // Attackers 20-23 have weapon kinds 0, 1, 18, 19; targets 30-33 kinds 0, 1, 11, 12; the
    // sound of kind 1 on kind 1 is "-".
    const Case kCases[] = {
        {20, 31, nullptr}, {21, 30, nullptr}, {21, 31, nullptr},
        {21, 32, "A1T11"}, {22, 31, "A18T1"}, {22, 32, "A18T11"},
        {22, 33, nullptr}, {23, 31, nullptr}, {21, 34, "A1T2"},
    };
    // Attacker 22 on target 32 means kind 18 on kind 11: row 17, slot 10, "A18T11". Attacker 23
    // has kind 19 and finds no row, target 33 has kind 12 and finds no slot, and 21 on 31 finds
    // "-", which plays nothing.
    for (const Case& kCase : kCases) {
        Char* pkAttacker = Target(2, kCase.usAttackerMob);
        Char* pkTarget = Target(1, kCase.usTargetMob);
        // The sound is expected at height 35, which is 30 above the target's own position, with
        // the other two coordinates unchanged.
        pkTarget->SetPosition(NiPoint3(10.0f, 20.0f, 5.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        m_kRecorder.m_kSounds.clear();
        BattleDamage kEntry;
        kEntry.m_uiFlags = 1;
        kEntry.m_usTarget = 1;
        BattleActionQueue::ApplyBattleDamage(kEntry, pkAttacker);
        const std::string kLabel =
            std::to_string(kCase.usAttackerMob) + " on " + std::to_string(kCase.usTargetMob);
        if (kCase.pcSound == nullptr) {
            EXPECT_TRUE(m_kRecorder.m_kSounds.empty()) << kLabel;
            continue;
        }
        ASSERT_EQ(m_kRecorder.m_kSounds.size(), 1u) << kLabel;
        EXPECT_EQ(m_kRecorder.m_kSounds[0].kName, kCase.pcSound) << kLabel;
        EXPECT_EQ(m_kRecorder.m_kSounds[0].kPoint, NiPoint3(10.0f, 20.0f, 35.0f))
            << "at the chest point of a model without a chest node";
    }
}

TEST_F(BattleActionQueueTest, ThePlayersCriticalHitShakesTheCameraWithTheOption) {
    CharManager::GetInstance().CreateMainChar();
    Char* pkMonster = Target(2, kMeleeMob);
    Target(1);
    BattleDamage kEntry;
    // 0x40000000 is the critical bit. The same entry is applied three times, so the differing
    // results come from the attacker and from the camera option.
    kEntry.m_uiFlags = 0x40000000u | 3;
    kEntry.m_usTarget = 1;
    BattleActionQueue::ApplyBattleDamage(kEntry, pkMonster);
    EXPECT_TRUE(m_kRecorder.m_kShakes.empty()) << "a monster's critical";
    BattleActionQueue::ApplyBattleDamage(kEntry, g_PKMAINCHAR);
    ASSERT_EQ(m_kRecorder.m_kShakes.size(), 1u);
    // Compares addresses: the preset must be the loaded table row itself, not a copy of it.
    EXPECT_EQ(m_kRecorder.m_kShakes[0], FindEffectViewInfo(1));
    m_kRecorder.m_bCamShake = false;
    BattleActionQueue::ApplyBattleDamage(kEntry, g_PKMAINCHAR);
    EXPECT_EQ(m_kRecorder.m_kShakes.size(), 1u) << "the option is off";
}

TEST_F(BattleActionQueueTest, AddingDamageOverwritesTheSameTargetsLastEntry) {
    Char* pkTarget = Target(1);
    Target(2);
    BattleDamageList kList;
    // The arguments after the list are flags, target, HP sequence, HP and whether to show a
    // number; the last one is the extra value, where 0xFFFF means none.
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 1, 490, 1, 0, 0xFFFF);
    // Without an extra value the hit lands in the target's existing entry and replaces flags, HP,
    // sequence and show flag. The target's HP follows at once, before the hit is shown.
    BattleActionQueue::AddBattleDamage(kList, 20, 1, 2, 470, 0, 0, 0xFFFF);
    ASSERT_EQ(kList.size(), 1u) << "two hits of one target";
    EXPECT_EQ(kList.back()->m_uiFlags, 20u);
    EXPECT_EQ(kList.back()->m_uiHP, 470u);
    EXPECT_EQ(kList.back()->m_uiHPSeq, 2u);
    EXPECT_EQ(kList.back()->m_bShowNumber, 0);
    EXPECT_EQ(pkTarget->GetHP(), 470u);

    // With extra value 5 the same target gets a second entry instead, so hits that must be shown
    // one after another stay apart in the list.
    BattleActionQueue::AddBattleDamage(kList, 30, 1, 3, 440, 1, 0, 5);
    EXPECT_EQ(kList.size(), 2u) << "an extra value keeps its own entry";
    EXPECT_EQ(kList.back()->m_usExtra, 5);
    BattleActionQueue::AddBattleDamage(kList, 40, 2, 1, 460, 1, 0, 0xFFFF);
    EXPECT_EQ(kList.size(), 3u) << "another target";
    // No character has handle 99, so there is no HP to update, yet the entry is kept.
    BattleActionQueue::AddBattleDamage(kList, 50, 99, 1, 1, 1, 0, 0xFFFF);
    EXPECT_EQ(kList.size(), 4u) << "an absent target is listed all the same";
}

TEST_F(BattleActionQueueTest, EachEntryMakesOneHPUpdate) {
    // With both guild predicates on, repeated updates of one sequence would count as stale:
    // the old HP of sequence 9 would then get through as the fifth stale update.
    m_kRecorder.m_bGuild = true;
    Char* pkTarget = Target(1);
    BattleDamageList kList;
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 10, 450, 1, 0, 1);
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 11, 400, 1, 0, 1);
    // Sequence 9 is older than 11, so its 480 HP must not replace the 400 that are already there.
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 9, 480, 1, 0, 1);
    EXPECT_EQ(pkTarget->GetHP(), 400u) << "the newest value holds";
    // One stale update, the one from sequence 9. If an entry made two updates, the count would be
    // higher.
    EXPECT_EQ(pkTarget->m_uiHPUpdateStale, 1u);

    struct Case {
        const char* pcName;
        bool bGuild;
        std::uint32_t uiFlags;
        std::uint32_t uiSeq;
        bool bUpdated;
    };
    // A placeholder, bit 0x20000000, changes the HP when the guild conditions hold and its
    // sequence is a real one. The sequence 0xFFFE0000 means there is none, and such an entry is
    // left out even then.
    const Case kCases[] = {
        {"a hit", false, 10, 20, true},
        {"a placeholder", false, 0x20000000u, 21, false},
        {"a placeholder with the guild's relation", true, 0x20000000u, 22, true},
        {"a placeholder of no sequence", true, 0x20000000u, 0xFFFE0000u, false},
    };
    std::uint32_t uiHP = 300;
    for (const Case& kCase : kCases) {
        m_kRecorder.m_bGuild = kCase.bGuild;
        // The HP falls by one per case, to 299, 298, 297 and 296, so equality proves that this
        // very case made the update. The second case, for example, must leave the target at 299.
        BattleActionQueue::AddBattleDamage(kList, kCase.uiFlags, 1, kCase.uiSeq, --uiHP, 1, 0, 1);
        EXPECT_EQ(pkTarget->GetHP() == uiHP, kCase.bUpdated) << kCase.pcName;
    }
}

TEST_F(BattleActionQueueTest, TheSelectedTargetsGaugeFollows) {
    CharManager::GetInstance().CreateMainChar();
    Char* pkTarget = Target(1);
    BattleDamageList kList;
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 1, 450, 1, 0, 1);
    EXPECT_EQ(pkTarget->GetGauge4(), 0u);
    // The gauge follows the HP only while the main character has this target selected. The first
    // hit left it at 0; the second, after the selection, sets it to 430.
    g_PKMAINCHAR->m_usSelectedHandle = 1;
    BattleActionQueue::AddBattleDamage(kList, 10, 1, 2, 430, 1, 0, 1);
    EXPECT_EQ(pkTarget->GetGauge4(), 430u);
}

TEST_F(BattleActionQueueTest, AppliedDamageStopsAfterTheFirstRealEntry) {
    Char* pkAttacker = Target(2, kMeleeMob);
    Target(1);
    // An entry counts as a placeholder when it shows no number and has no HP sequence
    // (0xFFFE0000). Having either one makes it real.
    auto Entry = [](std::uint8_t ucShow, std::uint32_t uiSeq) {
        auto spEntry = std::make_unique<BattleDamage>();
        spEntry->m_bShowNumber = ucShow;
        spEntry->m_uiHPSeq = uiSeq;
        spEntry->m_usTarget = 1;
        spEntry->m_uiFlags = 1;
        return spEntry;
    };
    BattleDamageList kList;
    kList.push_back(Entry(0, 0xFFFE0000u));
    kList.push_back(Entry(1, 0xFFFE0000u));
    kList.push_back(Entry(1, 3));
    // With false the walk removes entries until a real one has been applied. The first is a
    // skipped placeholder, the second is real because it shows a number, and the third stays in
    // the list.
    EXPECT_TRUE(BattleActionQueue::ApplyBattleDamages(kList, pkAttacker, false));
    EXPECT_EQ(kList.size(), 1u) << "the placeholder is skipped, the real entry ends it";
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 1u);

    BattleDamageList kPlaceholders;
    kPlaceholders.push_back(Entry(0, 0xFFFE0000u));
    kPlaceholders.push_back(Entry(0, 0xFFFE0000u));
    // Placeholders are used up even when nothing real follows them, and the result is false
    // because no real entry was applied.
    EXPECT_FALSE(BattleActionQueue::ApplyBattleDamages(kPlaceholders, pkAttacker, false));
    EXPECT_TRUE(kPlaceholders.empty());

    // The list still holds the entry with sequence 3 from the first call. With true as the last
    // argument both are applied and the list ends up empty.
    kList.push_back(Entry(0, 7));
    EXPECT_TRUE(BattleActionQueue::ApplyBattleDamages(kList, pkAttacker, true));
    EXPECT_TRUE(kList.empty());

    BattleDamageList kCopy;
    kList.push_back(Entry(1, 4));
    kList.push_back(Entry(0, 5));
    // The copy makes entries of its own, as the differing addresses show, so the source list can
    // be applied or emptied without harm to it.
    BattleActionQueue::CopyBattleDamages(kCopy, kList);
    ASSERT_EQ(kCopy.size(), 2u);
    EXPECT_EQ(kCopy.back()->m_uiHPSeq, 5u);
    EXPECT_NE(kCopy.back().get(), kList.back().get());
}

TEST_F(BattleActionQueueTest, AnAttackOutsideTheQueueFamiliesIsShownAtOnce) {
    Target(1);
    struct Case {
        std::int32_t iSequence;
        bool bQueued;
    };
    // In these samples the hundred thousands decide: 1, 2, 3, 4, 6 and 7 queue the attack, so
    // 301520 waits as a 3. The 5 and 8 families, and no sequence at all, show the damage at once
    // and leave the queue inactive.
    const Case kCases[] = {{Char::kNoSequence, false},
                           {101000, true},
                           {201010, true},
                           {301520, true},
                           {401000, true},
                           {501000, false},
                           {609000, true},
                           {709000, true},
                           {800000, false}};
    for (const Case& kCase : kCases) {
        Attacker kAttacker;
        kAttacker.m_iSequenceId = kCase.iSequence;
        m_kRecorder.m_kNumbers.clear();
        kAttacker.PushAction(Action(1, 5));
        EXPECT_EQ(kAttacker.m_kActions.size(), kCase.bQueued ? 1u : 0u) << kCase.iSequence;
        EXPECT_EQ(m_kRecorder.m_kNumbers.size(), kCase.bQueued ? 0u : 1u) << kCase.iSequence;
        EXPECT_EQ(kAttacker.m_bQueueActive, kCase.bQueued ? 1 : 0) << kCase.iSequence;
    }
}

TEST_F(BattleActionQueueTest, PushingSetsTheQueuesFields) {
    Target(1);
    Attacker kPlayer;
    kPlayer.m_iSequenceId = 101000;
    kPlayer.PushAction(Action(1, 5));
    ASSERT_EQ(kPlayer.m_kActions.size(), 1u);
    EXPECT_EQ(kPlayer.m_kActions.front()->m_iSerial, 0);
    EXPECT_EQ(kPlayer.m_kActions.front()->m_bFinishNow, 0);
    EXPECT_EQ(kPlayer.m_usQueueTarget, 1);
    // The first push into an empty queue sets the last sequence time to 1000, far beyond the
    // length of the swings used in these tests.
    EXPECT_FLOAT_EQ(kPlayer.m_fLastSeqTime, 1000.0f);
    // A value the push would not set itself, so a reset by the second push would be noticed.
    kPlayer.m_fLastSeqTime = 2.0f;
    kPlayer.PushAction(Action(1, 0x80000000u | 5));
    EXPECT_EQ(kPlayer.m_kActions.back()->m_iSerial, 1);
    EXPECT_EQ(kPlayer.m_kActions.back()->m_bFinishNow, 1) << "a killing hit";
    EXPECT_FLOAT_EQ(kPlayer.m_fLastSeqTime, 2.0f) << "only an empty queue resets it";
    kPlayer.PushAction(Action(0xFFFF, 0));
    EXPECT_EQ(kPlayer.m_usQueueTarget, 1) << "an action without damage keeps the target";

    Attacker kMonster;
    // Set up from the mob table, the attacker is a monster. Its attacks get the finish flag
    // without a killing hit, unlike the player's plain attack above.
    ASSERT_TRUE(kMonster.InitFromMobInfo(kMeleeMob, 5));
    kMonster.m_iSequenceId = 101000;
    kMonster.PushAction(Action(1, 5));
    EXPECT_EQ(kMonster.m_kActions.back()->m_bFinishNow, 1) << "a monster's attack";
}

TEST_F(BattleActionQueueTest, ASixthAttackMakesRoomOrIsDropped) {
    Target(1);
    Attacker kAttacker;
    kAttacker.m_iSequenceId = 101000;
    // Five attacks fill the queue. Their flags 1 to 5 serve as names, so the test can tell which
    // ones are left. All have their damage, which leaves nothing to throw out for a sixth.
    for (int i = 0; i < 5; i++) {
        kAttacker.PushAction(Action(1, static_cast<std::uint32_t>(i + 1)));
    }
    kAttacker.PushAction(Action(1, 6));
    ASSERT_EQ(kAttacker.m_kActions.size(), 5u);
    EXPECT_EQ(kAttacker.m_kActions.back()->m_kDamage.front()->m_uiFlags, 5u)
        << "the sixth is deleted";
    EXPECT_EQ(kAttacker.m_uiFinishedCount, 1u);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty()) << "and never shown";

    // One waiting attack without its damage: that one goes.
    auto kIt = std::next(kAttacker.m_kActions.begin(), 2);
    (*kIt)->m_bDamageArrived = 0;
    kAttacker.PushAction(Action(1, 7));
    ASSERT_EQ(kAttacker.m_kActions.size(), 5u);
    std::vector<std::uint32_t> kFlags;
    for (const auto& spAction : kAttacker.m_kActions) {
        kFlags.push_back(spAction->m_kDamage.front()->m_uiFlags);
    }
    EXPECT_EQ(kFlags, (std::vector<std::uint32_t>{1, 2, 4, 5, 7}));
    // The dropped sixth attack used no serial: the first five have 0 to 4, and this one gets 5.
    EXPECT_EQ(kAttacker.m_kActions.back()->m_iSerial, 5);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());
}

TEST_F(BattleActionQueueTest, HitResultsFindTheirAttack) {
    Char* pkTarget = Target(1);
    Attacker kAttacker;
    kAttacker.SetHandle(2);
    kAttacker.m_iSequenceId = 101000;

    // An attack started here takes the key of its first result; the values are not queued.
    kAttacker.PushAction(Action(0xFFFF, 0, 0.0f, 1.0f, false));
    // The arguments are key, extra value, flags, target, HP sequence, HP and whether to show a
    // number. This first result gives the action its key and marks it as arrived; the list stays
    // empty and the HP stays at 500.
    kAttacker.AddHit(7, 3, 11, 1, 1, 480, 1);
    ASSERT_EQ(kAttacker.FirstUnkeyedAction(), nullptr);
    EXPECT_EQ(kAttacker.m_kActions.front()->m_usKey, 7);
    EXPECT_EQ(kAttacker.m_kActions.front()->m_bDamageArrived, 1);
    EXPECT_TRUE(kAttacker.FindActionDamage(7)->empty());
    EXPECT_EQ(pkTarget->GetHP(), 500u);

    // Two hits of one target with the key: a melee attacker lists them with their extra value.
    kAttacker.AddHit(7, 3, 11, 1, 2, 470, 1);
    // This hit has no extra value, so it overwrites the entry of the hit before it. The flags
    // become 12 and the HP 460, while the extra value 3 of the first hit remains.
    kAttacker.AddHit(7, 0xFFFF, 12, 1, 3, 460, 1);
    BattleDamageList* pkDamage = kAttacker.FindActionDamage(7);
    ASSERT_NE(pkDamage, nullptr);
    ASSERT_EQ(pkDamage->size(), 1u);
    EXPECT_EQ(pkDamage->front()->m_uiFlags, 12u);
    EXPECT_EQ(pkDamage->front()->m_usExtra, 3);
    EXPECT_EQ(pkTarget->GetHP(), 460u);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty()) << "shown when the swing ends";

    // A hit of no queued attack is shown at once.
    kAttacker.AddHit(9, 0xFFFF, 13, 1, 4, 450, 1);
    ASSERT_EQ(m_kRecorder.m_kNumbers.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kNumbers[0].uiFlags, 13u);
    EXPECT_EQ(pkTarget->GetHP(), 450u);
    EXPECT_EQ(kAttacker.FindActionDamage(9), nullptr);
}

TEST_F(BattleActionQueueTest, ARangedAttackersHitsGoToItsProjectile) {
    Target(1);
    Attacker kArcher;
    kArcher.SetHandle(2);
    // Class 11 makes this attacker a ranged one, which the ASSERT below confirms before the test
    // relies on it.
    kArcher.m_kLook.m_ucClass = 11;
    kArcher.m_iSequenceId = 101000;
    ASSERT_TRUE(kArcher.HasRangedAttack());

    // Two ranged actions with one key: the first takes the result.
    auto spFirst = Action(0xFFFF, 0, 0.0f, 1.0f, false);
    spFirst->m_usKey = 7;
    auto spSecond = Action(0xFFFF, 0, 0.0f, 1.0f, false);
    spSecond->m_usKey = 7;
    // A prepared record, marked with kFreeSlot, waits in the first action. The first result is
    // written into it instead of adding an entry, and the mark goes back to 0.
    auto spFree = std::make_unique<BattleDamage>();
    spFree->m_usFreeSlot = BattleDamage::kFreeSlot;
    spFirst->m_kDamage.push_back(std::move(spFree));
    kArcher.PushAction(std::move(spFirst));
    kArcher.PushAction(std::move(spSecond));

    // No projectile flies yet: the free record takes the result, then the list grows.
    kArcher.AddHit(7, 3, 21, 1, 1, 490, 1);
    // The pointer to the first action's list is used again after later hits, so it must stay valid
    // until the flush removes the action.
    BattleDamageList* pkDamage = kArcher.FindActionDamage(7);
    ASSERT_EQ(pkDamage->size(), 1u);
    EXPECT_EQ(pkDamage->front()->m_uiFlags, 21u);
    EXPECT_EQ(pkDamage->front()->m_usFreeSlot, 0);
    kArcher.AddHit(7, 3, 22, 1, 2, 480, 1);
    ASSERT_EQ(pkDamage->size(), 1u) << "the same target with extra 65535 overwrites";
    EXPECT_EQ(pkDamage->front()->m_uiFlags, 22u);
    EXPECT_EQ(kArcher.m_kActions.front()->m_bDamageArrived, 1);
    EXPECT_EQ(kArcher.m_kActions.back()->m_bDamageArrived, 0);

    // A flying projectile of the key takes the results through the effect hook.
    m_kRecorder.m_bProjectileFlies = true;
    // The hook now accepts the damage, so the queue must keep no copy. Key 8 has no queued action,
    // and its hit goes to the projectile too instead of being shown at once.
    kArcher.AddHit(7, 3, 23, 1, 3, 470, 1);
    kArcher.AddHit(8, 3, 24, 1, 4, 460, 1);
    EXPECT_EQ(m_kRecorder.m_kGiven,
              (std::vector<std::vector<std::uint32_t>>{{7, 2, 23}, {8, 2, 24}}));
    EXPECT_EQ(pkDamage->size(), 1u);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());

    // The flush fires one projectile for the key: only the attack whose damage arrived.
    kArcher.Flush();
    EXPECT_EQ(kArcher.m_kLaunched, (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(kArcher.m_kApplyNow, (std::vector<bool>{true}));
    EXPECT_TRUE(kArcher.m_kActions.empty());
    EXPECT_EQ(kArcher.m_uiFinishedCount, 2u);
}

TEST_F(BattleActionQueueTest, SkillHitGroupsApplyOrLaunchTheirProjectile) {
    Target(1);
    Attacker kCaster;
    kCaster.SetHandle(2);
    kCaster.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(kCaster.ApplyFirstHitGroup(&kCaster, true)) << "no group";

    auto Group = [](std::uint16_t usSkill, std::uint16_t usKey) {
        auto spGroup = std::make_unique<BattleHitGroup>();
        spGroup->m_usSkillId = usSkill;
        spGroup->m_usKey = usKey;
        // The different extra values 1 and 2 keep two entries for one target. With 0xFFFF the
        // second would overwrite the first, and the group could not be applied in steps.
        BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 31, 1, 5, 400, 1, 0, 1);
        BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 32, 1, 6, 390, 1, 0, 2);
        return spGroup;
    };
    kCaster.AddHitGroup(Group(100, 4));
    EXPECT_EQ(kCaster.m_bQueueActive, 1);
    EXPECT_TRUE(kCaster.HasHitGroups());
    ASSERT_NE(kCaster.FindHitGroupDamage(4), nullptr);
    EXPECT_EQ(kCaster.FindHitGroupDamage(5), nullptr);
    // Without a character to act for, the call fails and the group stays, as the next call shows
    // by applying it.
    EXPECT_FALSE(kCaster.ApplyFirstHitGroup(nullptr, true));

    // A plain skill: up to the first real entry, the group kept.
    EXPECT_TRUE(kCaster.ApplyFirstHitGroup(&kCaster, false));
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 1u);
    EXPECT_EQ(kCaster.FindHitGroupDamage(4)->size(), 1u);
    EXPECT_TRUE(kCaster.ApplyFirstHitGroup(&kCaster, true));
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 2u);
    EXPECT_FALSE(kCaster.HasHitGroups());

    // A projectile skill: launched through the effect hook with the row's name and speed, its
    // sound at the caster's right hand.
    kCaster.AddHitGroup(Group(101, 6));
    EXPECT_TRUE(kCaster.ApplyFirstHitGroup(&kCaster, true));
    ASSERT_EQ(m_kRecorder.m_kLaunches.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kLaunches[0].kName, "FireBall");
    EXPECT_FLOAT_EQ(m_kRecorder.m_kLaunches[0].fSpeed, 650.0f);
    EXPECT_EQ(m_kRecorder.m_kLaunches[0].usShotId, 6);
    EXPECT_EQ(m_kRecorder.m_kLaunches[0].uiDamage, 2u);
    EXPECT_EQ(m_kRecorder.m_kLaunches[0].pkTarget, CharManager::GetInstance().FindByHandle(1));
    // The count is still 2 from the plain skill. The launch emptied the list, so nothing was left
    // for the queue to show.
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 2u) << "the projectile shows it on impact";
    ASSERT_EQ(m_kRecorder.m_kSounds.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kSounds[0].kName, "fire.wav");
    // The point lies 25 above the caster's own height of 3, with the other coordinates unchanged.
    EXPECT_EQ(m_kRecorder.m_kSounds[0].kPoint, NiPoint3(1.0f, 2.0f, 28.0f));

    // Without a projectile to carry it the damage is shown at once.
    m_kRecorder.m_bLaunchWorks = false;
    // This launch is refused and the list comes back full, so both entries are shown and the count
    // goes from 2 to 4.
    kCaster.AddHitGroup(Group(101, 7));
    kCaster.ApplyFirstHitGroup(&kCaster, true);
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 4u);

    // A group without damage.
    auto spEmpty = std::make_unique<BattleHitGroup>();
    kCaster.AddHitGroup(std::move(spEmpty));
    EXPECT_TRUE(kCaster.ApplyFirstHitGroup(&kCaster, true));
    EXPECT_FALSE(kCaster.HasHitGroups());
}

TEST_F(BattleActionQueueTest, FlushShowsEverythingAndAHeldSkillKeepsItsGroup) {
    Target(1);
    Attacker kAttacker;
    kAttacker.m_iSequenceId = 101000;
    kAttacker.PushAction(Action(1, 5, 0.0f, 1.0f, true));
    kAttacker.PushAction(Action(1, 6, 0.0f, 1.0f, false));
    auto spGroup = std::make_unique<BattleHitGroup>();
    spGroup->m_usSkillId = 100;
    BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 31, 1, 5, 400, 1, 0, 1);
    BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 32, 1, 6, 390, 1, 0, 2);
    kAttacker.AddHitGroup(std::move(spGroup));
    // This mark and the speed of 3.0 are set by hand so that the flush's own reset of both can be
    // seen.
    kAttacker.m_bAwaitingHit = 1;
    kAttacker.m_fAnimSpeed = 3.0f;

    // The skill in use holds its release: only the first real entry shows.
    const std::uint16_t usHeldSkill = 102;
    kAttacker.m_kActionSlot[0].m_pusSkillRow = &usHeldSkill;
    kAttacker.Flush();
    EXPECT_EQ(kAttacker.m_kLaunched.size(), 1u) << "the attack whose damage arrived";
    EXPECT_TRUE(kAttacker.m_kActions.empty());
    // The number comes from the hit group. The launched attack adds none, because the test
    // attacker just records it.
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 1u);
    EXPECT_TRUE(kAttacker.HasHitGroups());
    EXPECT_FLOAT_EQ(kAttacker.m_fAnimSpeed, 1.0f);
    EXPECT_EQ(kAttacker.m_bAwaitingHit, 0);

    // With no skill in the slot the second flush shows the remaining entry, and the group goes.
    kAttacker.m_kActionSlot[0].m_pusSkillRow = nullptr;
    kAttacker.Flush();
    EXPECT_EQ(m_kRecorder.m_kNumbers.size(), 2u);
    EXPECT_FALSE(kAttacker.HasHitGroups());
}

TEST_F(BattleActionQueueTest, ClearsApplyNothing) {
    Char* pkTarget = Target(1);
    Attacker kAttacker;
    kAttacker.m_iSequenceId = 101000;
    // The queue and the group both hold killing hits, so if either clear applied its damage, the
    // target would be dead and a number recorded.
    kAttacker.PushAction(Action(1, 0x80000000u | 5));
    auto spGroup = std::make_unique<BattleHitGroup>();
    BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 0x80000000u | 31, 1, 5, 0, 1, 0, 1);
    kAttacker.AddHitGroup(std::move(spGroup));
    kAttacker.m_fAnimSpeed = 2.0f;
    kAttacker.m_bAwaitingHit = 1;

    // Clears the attacks and leaves the hit groups, yet it already resets the active mark, the
    // speed and the waiting mark.
    kAttacker.ClearActions();
    EXPECT_TRUE(kAttacker.m_kActions.empty());
    EXPECT_TRUE(kAttacker.HasHitGroups());
    EXPECT_EQ(kAttacker.m_bQueueActive, 0);
    EXPECT_FLOAT_EQ(kAttacker.m_fAnimSpeed, 1.0f);
    EXPECT_EQ(kAttacker.m_bAwaitingHit, 0);
    // Set again by hand, because ClearActions has reset it and the effect of ClearHitGroups could
    // not be seen otherwise.
    kAttacker.m_bQueueActive = 1;
    kAttacker.ClearHitGroups();
    EXPECT_FALSE(kAttacker.HasPendingBattleActions());
    EXPECT_EQ(kAttacker.m_bQueueActive, 0);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());
    EXPECT_TRUE(pkTarget->IsAlive());
    EXPECT_TRUE(kAttacker.m_kLaunched.empty());

    // Death empties both.
    kAttacker.PushAction(Action(1, 5));
    kAttacker.AddHitGroup(std::make_unique<BattleHitGroup>());
    kAttacker.Die();
    EXPECT_FALSE(kAttacker.HasPendingBattleActions());
}

TEST_F(BattleActionQueueTest, AKillingHitReplacesTheNewestEntryOnTheTarget) {
    struct Case {
        const char* pcName;
        std::uint32_t uiFlags;
        bool bResult;
        bool bConverted;
    };
    // False means that a queued hit will do the killing, whether it was converted now or kills
    // already. True means that no queued entry can carry the death. A conversion adds 0x80000000,
    // sets the entry's HP to 0 and marks the target with m_bTransparent.
    const Case kCases[] = {
        {"an amount", 40, false, true},
        {"a critical", 0x40000000u, false, true},
        {"no sound", 0x00800000u, false, true},
        {"kills already", 0x80000000u | 40, false, false},
        {"nothing to convert", 0x00100000u, true, false},
    };
    for (const Case& kCase : kCases) {
        Char* pkTarget = Target(1);
        Attacker kAttacker;
        kAttacker.m_iSequenceId = 101000;
        kAttacker.PushAction(Action(1, kCase.uiFlags));
        EXPECT_EQ(kAttacker.ConvertToKillingHit(1), kCase.bResult) << kCase.pcName;
        const BattleDamage& kEntry = *kAttacker.m_kActions.front()->m_kDamage.front();
        if (kCase.bConverted) {
            EXPECT_EQ(kEntry.m_uiFlags, kCase.uiFlags | 0x80000000u) << kCase.pcName;
            EXPECT_EQ(kEntry.m_uiHP, 0u) << kCase.pcName;
        } else {
            EXPECT_EQ(kEntry.m_uiFlags, kCase.uiFlags) << kCase.pcName;
        }
        EXPECT_EQ(pkTarget->m_bTransparent, kCase.bConverted ? 1 : 0) << kCase.pcName;
    }

    // The newest convertible entry on the target: the actions from the newest back (another
    // target's and an entry without an amount are passed over), then the hit groups.
    Target(1);
    Target(3);
    Attacker kAttacker;
    kAttacker.m_iSequenceId = 101000;
    // The search runs from the back: 20 belongs to target 3, and 0x00100000 has no amount, so the
    // oldest action is converted and 10 becomes 0x8000000A. The group is not reached and keeps its
    // 50.
    kAttacker.PushAction(Action(1, 10));
    kAttacker.PushAction(Action(1, 0x00100000u));
    kAttacker.PushAction(Action(3, 20));
    auto spGroup = std::make_unique<BattleHitGroup>();
    BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, 50, 1, 5, 100, 1, 0, 1);
    kAttacker.AddHitGroup(std::move(spGroup));
    EXPECT_FALSE(kAttacker.ConvertToKillingHit(1));
    std::vector<std::uint32_t> kFlags;
    for (const auto& spAction : kAttacker.m_kActions) {
        kFlags.push_back(spAction->m_kDamage.front()->m_uiFlags);
    }
    EXPECT_EQ(kFlags, (std::vector<std::uint32_t>{0x8000000Au, 0x00100000u, 20u}));
    EXPECT_EQ(kAttacker.m_kHitGroups.front()->m_kDamage.front()->m_uiFlags, 50u);
    EXPECT_FALSE(kAttacker.ConvertToKillingHit(1)) << "it kills now";

    // With no actions queued the search moves on to the hit groups, where 50, or 0x32, becomes
    // 0x80000032.
    Attacker kCaster;
    auto spOnly = std::make_unique<BattleHitGroup>();
    BattleActionQueue::AddBattleDamage(spOnly->m_kDamage, 50, 1, 6, 100, 1, 0, 1);
    kCaster.AddHitGroup(std::move(spOnly));
    EXPECT_FALSE(kCaster.ConvertToKillingHit(1));
    EXPECT_EQ(kCaster.m_kHitGroups.front()->m_kDamage.front()->m_uiFlags, 0x80000032u);
    EXPECT_TRUE(kCaster.ConvertToKillingHit(9)) << "no entry on the target";
}

TEST_F(BattleActionQueueTest, TheStartSpeedEndsTheSwingWithTheServersDuration) {
    Target(1);
    struct Case {
        const char* pcName;
        float fEnd;
        float fStart;
        float fDuration;
        float fNow;
        float fSpeed;
    };
    // The speed is the swing's length divided by the time left, held between 0.1 and 3.0. Started
    // at 1.0 with duration 1.5 and now 1.5, there is 1.0 s left, so the speed is 1.0. For the late
    // start the time left is raised to 0.1 s: 0.2 / 0.1 = 2.0. For the long one, 1.0 / 100 is
    // raised to 0.1.
    const Case kCases[] = {
        {"duration 0 gives 3.0", 1.0f, 0.0f, 0.0f, 0.0f, 3.0f},
        {"a late start is at least 0.1 s", 0.2f, 0.0f, 1.0f, 5.0f, 2.0f},
        {"a slow swing", 1.0f, 0.0f, 2.0f, 0.0f, 0.5f},
        {"the time since queueing counts", 1.0f, 1.0f, 1.5f, 1.5f, 1.0f},
        {"a long duration gives 0.1", 1.0f, 0.0f, 100.0f, 0.0f, 0.1f},
    };
    for (const Case& kCase : kCases) {
        Attacker kAttacker;
        // Must come before the push: it sets the sequence id that lets the attack be queued and
        // supplies the length from which the speed is worked out.
        Animate(kAttacker);
        m_spSequence->Set(0.0f, kCase.fEnd, true);
        kAttacker.PushAction(Action(1, 5, kCase.fStart, kCase.fDuration));
        kAttacker.StartHeadAction(kCase.fNow);
        EXPECT_NEAR(kAttacker.m_fQueueSpeed, kCase.fSpeed, 1e-5f) << kCase.pcName;
        EXPECT_NEAR(kAttacker.m_fQueueTargetSpeed, kCase.fSpeed, 1e-5f) << kCase.pcName;
        EXPECT_EQ(kAttacker.m_kActions.front()->m_bStarted, 1) << kCase.pcName;
        EXPECT_EQ(kAttacker.m_uiStartedSequence, 301000u) << kCase.pcName;
        EXPECT_EQ(kAttacker.m_usTargetHandle, 1) << kCase.pcName;
    }

    // Without an actor nothing starts; a ranged attack without damage is dropped.
    Attacker kStill;
    // The id alone gets the attack queued, but there is no animator to run a swing, so the action
    // stays unstarted in the queue.
    kStill.m_iSequenceId = 101000;
    kStill.PushAction(Action(1, 5));
    kStill.StartHeadAction(0.0f);
    EXPECT_EQ(kStill.m_kActions.front()->m_bStarted, 0);
    Attacker kArcher;
    kArcher.m_kLook.m_ucClass = 11;
    Animate(kArcher);
    // Marked as arrived but with an empty damage list: the ranged attacker would have nothing to
    // shoot, so the start removes the action.
    kArcher.PushAction(Action(0xFFFF, 0));
    kArcher.StartHeadAction(0.0f);
    EXPECT_TRUE(kArcher.m_kActions.empty());
}

TEST_F(BattleActionQueueTest, TheDamageShowsAtTheEndOfTheSwing) {
    Target(1);
    Attacker kMonster;
    // A monster's attack has the finish flag from the push on, so it can end by itself without
    // another attack behind it.
    ASSERT_TRUE(kMonster.InitFromMobInfo(kMeleeMob, 2));
    Animate(kMonster);
    m_spSequence->Set(0.0f, 1.0f, true);
    kMonster.PushAction(Action(1, 5, 0.0f, 100.0f));
    kMonster.StartHeadAction(0.0f);
    EXPECT_FLOAT_EQ(kMonster.m_fQueueSpeed, 0.1f) << "clamped";

    // The new swing begins: normal speed.
    m_spSequence->Set(0.5f, 1.0f, true);
    kMonster.Update(0.1f);
    EXPECT_EQ(kMonster.m_bSeqRestarted, 1);
    EXPECT_FLOAT_EQ(kMonster.m_fAnimSpeed, 1.0f);
    m_spSequence->Set(0.9f, 1.0f, true);
    kMonster.Update(0.2f);
    EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());
    EXPECT_EQ(kMonster.m_kActions.size(), 1u);

    // Past its end the monster's attack finishes and shows its damage.
    m_spSequence->Set(1.05f, 1.0f, true);
    kMonster.Update(0.3f);
    EXPECT_TRUE(kMonster.m_kActions.empty());
    ASSERT_EQ(m_kRecorder.m_kNumbers.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kNumbers[0].uiFlags, 5u);
    EXPECT_FLOAT_EQ(kMonster.m_fLastSeqTime, 1000.0f);
    EXPECT_EQ(kMonster.m_bSeqRestarted, 0);
    EXPECT_FLOAT_EQ(kMonster.m_fAnimSpeed, 1.0f);
}

TEST_F(BattleActionQueueTest, AWaitingAttackSpeedsTheHeadUpAndStartsClamped) {
    Target(1);
    Attacker kAttacker;
    Animate(kAttacker);
    // The first attack is due after 1.0 s; the second has duration 0, which later gives it the
    // highest start speed of 3.0.
    kAttacker.PushAction(Action(1, 5, 0.0f, 1.0f));
    kAttacker.PushAction(Action(1, 6, 0.0f, 0.0f));
    m_spSequence->Set(0.2f, 1.0f, true);
    kAttacker.Update(0.0f);
    EXPECT_EQ(kAttacker.m_bSeqRestarted, 1);

    // Another attack waits: the head is driven toward 5.0.
    m_spSequence->Set(0.5f, 1.0f, true);
    kAttacker.Update(0.1f);
    EXPECT_FLOAT_EQ(kAttacker.m_fQueueTargetSpeed, 5.0f);
    // The speed moves a tenth of the way from 1.0 to the target in this update: 1.0 + 0.1 * (5.0 -
    // 1.0) = 1.4.
    EXPECT_NEAR(kAttacker.m_fAnimSpeed, 1.4f, 1e-5f);

    // The swing ends: its damage shows, the next starts at its clamped speed.
    m_spSequence->Set(1.0f, 1.0f, true);
    kAttacker.Update(0.2f);
    ASSERT_EQ(m_kRecorder.m_kNumbers.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kNumbers[0].uiFlags, 5u);
    ASSERT_EQ(kAttacker.m_kActions.size(), 1u);
    EXPECT_EQ(kAttacker.m_kActions.front()->m_bStarted, 1);
    EXPECT_NEAR(kAttacker.m_fAnimSpeed, 3.0f, 1e-5f);
    // The queue is not empty, so the last time keeps the real 1.0 instead of going back to 1000.
    EXPECT_FLOAT_EQ(kAttacker.m_fLastSeqTime, 1.0f);
    EXPECT_EQ(kAttacker.m_uiFinishedCount, 1u);
}

TEST_F(BattleActionQueueTest, TheUpdatesOtherRules) {
    Target(1);
    // A melee attack without its hit is discarded for the one behind it.
    {
        Attacker kAttacker;
        Animate(kAttacker);
        kAttacker.PushAction(Action(1, 5, 0.0f, 1.0f, false));
        kAttacker.PushAction(Action(1, 6));
        // Set by hand so that the update treats the swing as under way and goes on to the rule
        // under test.
        kAttacker.m_bSeqRestarted = 1;
        kAttacker.StartHeadAction(0.0f);
        // The head has not arrived and another attack is behind it, so the head is dropped. Its
        // flags 5 must not show up as a number.
        kAttacker.Update(0.1f);
        ASSERT_EQ(kAttacker.m_kActions.size(), 1u);
        EXPECT_EQ(kAttacker.m_kActions.front()->m_kDamage.front()->m_uiFlags, 6u);
        EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());

        // Alone it waits for its hit.
        kAttacker.m_kActions.front()->m_bDamageArrived = 0;
        kAttacker.Update(0.2f);
        EXPECT_EQ(kAttacker.m_bAwaitingHit, 1);
        kAttacker.Update(0.2f);
        EXPECT_EQ(kAttacker.m_bAwaitingHit, 1) << "set again each frame";
    }
    // A player's attack past its end without the finish flag waits at speed 0.
    {
        Attacker kAttacker;
        Animate(kAttacker);
        kAttacker.PushAction(Action(1, 5, 0.0f, 1.0f));
        kAttacker.m_bSeqRestarted = 1;
        kAttacker.StartHeadAction(0.0f);
        // 0.5 past the end. The attack is a player's, does not kill and has nothing behind it, so
        // the speed is driven to 0 instead of finishing.
        m_spSequence->Set(1.5f, 1.0f, true);
        kAttacker.Update(0.5f);
        EXPECT_EQ(kAttacker.m_kActions.size(), 1u);
        EXPECT_FLOAT_EQ(kAttacker.m_fQueueTargetSpeed, 0.0f);
        EXPECT_TRUE(m_kRecorder.m_kNumbers.empty());

        // Its target's death deferred to its hit: it finishes and the target dies.
        ASSERT_FALSE(kAttacker.ConvertToKillingHit(1));
        Char* pkTarget = CharManager::GetInstance().FindByHandle(1);
        ASSERT_NE(pkTarget, nullptr);
        ASSERT_TRUE(pkTarget->IsAlive());
        kAttacker.Update(0.6f);
        EXPECT_TRUE(kAttacker.m_kActions.empty());
        EXPECT_FALSE(pkTarget->IsAlive()) << "the killing hit played";
        EXPECT_EQ(kAttacker.m_usQueueTarget, BattleActionQueue::kNoTarget);

        // Its target gone, it finishes.
        Target(2);
        kAttacker.PushAction(Action(2, 5, 0.0f, 1.0f));
        // The end of the previous attack cleared this mark, so it has to be set again for the new
        // swing.
        kAttacker.m_bSeqRestarted = 1;
        kAttacker.StartHeadAction(0.6f);
        m_spSequence->Set(1.5f, 1.0f, true);
        kAttacker.Update(0.7f);
        ASSERT_EQ(kAttacker.m_kActions.size(), 1u);
        // Removes the target in the middle of the swing. The attacker is a local object and stays.
        // With no target left to wait for, the action ends.
        CharManager::GetInstance().RemoveEverything();
        kAttacker.Update(0.8f);
        EXPECT_TRUE(kAttacker.m_kActions.empty());
        EXPECT_EQ(kAttacker.m_usQueueTarget, BattleActionQueue::kNoTarget);
    }
    // Another sequence restarts the head; a stopped one runs at normal speed; a cast holds.
    {
        // The block above removed all characters, so the target has to be made again.
        Target(1);
        Attacker kAttacker;
        Animate(kAttacker);
        kAttacker.PushAction(Action(1, 5, 0.0f, 0.0f));
        kAttacker.m_bSeqRestarted = 1;
        kAttacker.StartHeadAction(0.0f);
        // Pretends that the head was started on another sequence than the current 301000. The
        // update must notice the difference and work the start speed out again: duration 0 gives
        // 3.0 in place of the 1.0 set below.
        kAttacker.m_uiStartedSequence = 302000;
        kAttacker.m_fQueueSpeed = 1.0f;
        kAttacker.Update(0.0f);
        EXPECT_EQ(kAttacker.m_uiStartedSequence, 301000u);
        EXPECT_FLOAT_EQ(kAttacker.m_fQueueTargetSpeed, 3.0f);
        // The sequence is no longer playing, so there is no swing to steer and the speed returns
        // to 1.0.
        m_spSequence->Set(0.5f, 1.0f, false);
        kAttacker.Update(0.1f);
        EXPECT_FLOAT_EQ(kAttacker.m_fAnimSpeed, 1.0f);
        const std::uint16_t usSkill = 100;
        kAttacker.m_kActionSlot[0].m_pusSkillRow = &usSkill;
        kAttacker.m_bAwaitingHit = 1;
        kAttacker.m_fAnimSpeed = 2.0f;
        // With a skill in the slot the update leaves the speed at 2.0 and just drops the waiting
        // mark.
        kAttacker.Update(0.2f);
        EXPECT_EQ(kAttacker.m_bAwaitingHit, 0);
        EXPECT_FLOAT_EQ(kAttacker.m_fAnimSpeed, 2.0f);
        // The slot points at a local declared after the attacker, which is destroyed before it.
        // Clearing the slot keeps the attacker from holding a dangling pointer.
        kAttacker.m_kActionSlot[0].m_pusSkillRow = nullptr;
    }
}
