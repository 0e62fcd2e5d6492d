// The sequences of a character: the weapon offsets by class and weapon, the current id with
// its family and variant, and the starts of the primary and the layered sequence on an
// assembled actor.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharLook.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "tools/charmodels/ActionFileWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;

// The weapons of the offset table: a Joker's two weapon classes.
constexpr std::uint16_t kWeaponClass18 = 5018;
constexpr std::uint16_t kWeaponClass17 = 5017;

class CharSequenceTest : public CharLookTest {
protected:
    // Gives the two item ids the weapon types 18 and 17, which the Joker rows of the offset table
    // tell apart. It has to run before a character equips either id.
    void LoadWeapons() {
        ItemSpec kEighteen{kWeaponClass18, 1, 4};
        kEighteen.weaponType = 18;
        ItemSpec kSeventeen{kWeaponClass17, 1, 4};
        kSeventeen.weaponType = 17;
        LoadItems({kEighteen, kSeventeen}, {{kWeaponClass18}, {kWeaponClass17}});
    }
};

// Id
//   The id a character starts for a family and variant.
std::uint32_t Id(Char& rkChar, std::uint32_t uiFamily, std::uint32_t uiVariant) {
    // GetSequenceForFamily returns only the weapon offset, not a full id. A Fighter's run is
    // 200000 + 2000 + 10 = 202010.
    return uiFamily + uiVariant + rkChar.GetSequenceForFamily(uiFamily, uiVariant);
}

} // namespace

// Checks the offset through the full id, so the expected offset of a row is its id less family and
// variant: 301520 - 300000 - 1500 = 20 for the Fighter's attack.
TEST_F(CharSequenceTest, TheWeaponOffsetFollowsTheClassAndTheWeapon) {
    LoadWeapons();
    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint16_t usWeapon;
        bool bShape;
        std::uint32_t uiFamily;
        std::uint32_t uiVariant;
        std::uint32_t uiId;
    };
    // The offset depends on family and variant as well as on class and weapon. An Archer gets 40
    // idle but 30 walking, a Cleric 10 idle but 0 running, and a Joker with weapon type 18 gets 0
    // standing but 90 seated.
    const Case kCases[] = {
        {"a monster's standing idle", 0, EquipLook::kNoItem, false, 100000, 1000, 101000},
        {"Fighter idle", 1, EquipLook::kNoItem, false, 100000, 1000, 101010},
        {"Fighter walk", 1, EquipLook::kNoItem, false, 200000, 1000, 201010},
        {"Fighter run", 1, EquipLook::kNoItem, false, 200000, 2000, 202010},
        {"Fighter attack kind 1500", 1, EquipLook::kNoItem, false, 300000, 1500, 301520},
        {"Cleric idle", 6, EquipLook::kNoItem, false, 100000, 1000, 101010},
        {"Cleric run keeps no offset", 6, EquipLook::kNoItem, false, 200000, 2000, 202000},
        {"Archer idle", 11, EquipLook::kNoItem, false, 100000, 1000, 101040},
        {"Archer walk", 11, EquipLook::kNoItem, false, 200000, 1000, 201030},
        {"Mage idle", 16, EquipLook::kNoItem, false, 100000, 1000, 101060},
        {"Mage walk", 16, EquipLook::kNoItem, false, 200000, 1000, 201060},
        {"Joker standing idle with class 18", 21, kWeaponClass18, false, 100000, 1000, 101000},
        {"Joker seated idle with class 18", 21, kWeaponClass18, false, 100000, 2000, 102090},
        {"Joker seated idle with class 17", 21, kWeaponClass17, false, 100000, 2000, 102020},
        {"Joker seated idle without a weapon", 21, EquipLook::kNoItem, false, 100000, 2000, 102000},
        {"Joker attack kind 2500 with class 17", 21, kWeaponClass17, false, 300000, 2500, 302520},
        {"cast variant 9000", 1, EquipLook::kNoItem, false, 600000, 9000, 609000},
        {"second cast variant 9000", 16, EquipLook::kNoItem, false, 700000, 9000, 709000},
        {"hit reactions take no offset", 1, EquipLook::kNoItem, false, 400000, 1000, 401000},
        {"a worn shape", 1, EquipLook::kNoItem, true, 100000, 1000, 101000},
        {"a worn shape's walk", 11, EquipLook::kNoItem, true, 200000, 1000, 201000},
    };
    for (const Case& kCase : kCases) {
        // A new character for each row keeps the class, weapon and shape of one case out of the
        // next.
        Char kChar;
        kChar.m_kLook.m_ucClass = kCase.ucClass;
        kChar.m_kLook.m_kEquipLook.SetId(LOOK_WEAPON, kCase.usWeapon);
        // A worn shape drops the offset whatever the class: the Fighter's idle 101010 becomes
        // 101000 and the Archer's walk 201030 becomes 201000.
        kChar.SetShapeChanged(kCase.bShape);
        EXPECT_EQ(Id(kChar, kCase.uiFamily, kCase.uiVariant), kCase.uiId) << kCase.pcName;
    }
}

TEST_F(CharSequenceTest, TheCurrentIdGivesItsFamilyAndVariant) {
    Char kChar;
    std::uint32_t uiFamily = 0;
    std::uint32_t uiVariant = 0;
    // With nothing playing, the returned id is -2 as an unsigned value while family and variant
    // are both -1, so a caller can't test all three against one constant.
    EXPECT_EQ(kChar.GetCurrentSequence(false, &uiFamily, &uiVariant), 0xFFFFFFFEu);
    EXPECT_EQ(uiFamily, 0xFFFFFFFFu);
    EXPECT_EQ(uiVariant, 0xFFFFFFFFu);
    EXPECT_EQ(kChar.IsInSequenceFamily(500000), 0);

    // The weapon offset belongs to neither part: 202010 splits into 200000 and 2000, and the
    // remaining 10 is dropped.
    kChar.m_iSequenceId = 202010;
    EXPECT_EQ(kChar.GetCurrentSequence(false, &uiFamily, &uiVariant), 202010u);
    EXPECT_EQ(uiFamily, 200000u);
    EXPECT_EQ(uiVariant, 2000u);
    // A layered id takes precedence over the primary one unless the first argument asks for the
    // primary. Either out pointer may be null when the caller doesn't need that part.
    kChar.m_iOverrideSequenceId = 301520;
    EXPECT_EQ(kChar.GetCurrentSequence(false, &uiFamily, nullptr), 301520u) << "the layer";
    EXPECT_EQ(uiFamily, 300000u);
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, &uiVariant), 202010u);
    EXPECT_EQ(uiVariant, 2000u);
    // The result has three values: 1 when the argument is the current family, 2 when it is the
    // current variant, 0 otherwise. The primary's 200000 gives 0 here because the layer 301520 is
    // the current sequence.
    EXPECT_EQ(kChar.IsInSequenceFamily(300000), 1);
    EXPECT_EQ(kChar.IsInSequenceFamily(1500), 2);
    EXPECT_EQ(kChar.IsInSequenceFamily(200000), 0);
    kChar.m_uiActionState = 4;
    EXPECT_EQ(kChar.GetCurrentSequence(false, nullptr, nullptr), 202010u)
        << "a cancelled action ignores the layer";

    // A dying character keeps its HP: the death family is the current one.
    Char kDying;
    kDying.SetMaxHP(100);
    kDying.SetHP(50);
    kDying.m_iSequenceId = 501000;
    // 501000 lies in the death family 500000, so this write is dropped and the 50 set before the
    // death stays.
    kDying.SetHP(10);
    EXPECT_EQ(kDying.GetHP(), 50u);
}

TEST_F(CharSequenceTest, WeightsAreNeverNegative) {
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    SetSequenceWeight(spSequence, 0.75f);
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 0.75f);
    SetSequenceWeight(spSequence, -1.0f);
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 0.0f);
    // NaN compares false with every number, so a plain test for less than zero would let it
    // through. It has to end as 0 like a negative weight.
    SetSequenceWeight(spSequence, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 0.0f);
    // A null sequence is accepted; the check is that the call returns.
    SetSequenceWeight(nullptr, 1.0f);
}

TEST_F(CharSequenceTest, WithoutAnAnimatorNothingStarts) {
    Char kChar;
    EXPECT_FALSE(kChar.PlaySequence(101000, true, false));
    EXPECT_FALSE(kChar.BlendSequence(101000, 1));
    EXPECT_FALSE(kChar.PlayPoseWithLayer(101000, 1));
    EXPECT_TRUE(kChar.PlayFamilySequence(100000, 1000)) << "nothing to start is no failure";
    // Reports done without an animator, so code that waits for the end of an animation isn't held
    // up by a character that has none.
    EXPECT_TRUE(kChar.IsSequenceDone());
    EXPECT_EQ(kChar.GetSequence(101000), nullptr);
    EXPECT_EQ(kChar.m_iSequenceId, Char::kNoSequence);
    // The same family start returned true above, so the house state is decided before the missing
    // animator is.
    kChar.SetState(Char::kHouseStateResting);
    EXPECT_FALSE(kChar.PlayFamilySequence(100000, 1000)) << "nothing plays in house mode";
}

TEST_F(CharSequenceTest, AnAssembledActorStartsItsPrimaryAndLayeredSequences) {
    Char kChar;
    ASSERT_NE(Assemble(kChar.m_kLook, 1, 1), nullptr);
    // Assemble builds the actor in the fixture and leaves the character without it; until this
    // assignment the starts would fail as they do without an animator.
    kChar.m_spActorManager = m_spActor;
    NiControllerSequence* pkBase = kChar.GetSequence(kBaseSequenceId);
    ASSERT_NE(pkBase, nullptr) << "every game actor has the base sequence";

    EXPECT_TRUE(kChar.PlaySequence(kBaseSequenceId, false, false));
    EXPECT_EQ(kChar.m_iSequenceId, static_cast<std::int32_t>(kBaseSequenceId));
    EXPECT_EQ(m_spActor->GetTargetCode(), kBaseSequenceId);
    // A failed start must leave the recorded id alone, or the character would claim a sequence
    // that isn't playing.
    EXPECT_FALSE(kChar.PlaySequence(987000, false, false)) << "no such sequence anywhere";
    EXPECT_EQ(kChar.m_iSequenceId, static_cast<std::int32_t>(kBaseSequenceId));

    // The two flags differ in strength: a transparent character refuses ordinary starts and layers
    // but obeys a forced start, while a stopped animation refuses even the forced one.
    kChar.m_bTransparent = 1;
    EXPECT_FALSE(kChar.PlaySequence(kBaseSequenceId, false, false));
    EXPECT_TRUE(kChar.PlaySequence(kBaseSequenceId, true, false)) << "a forced start runs";
    EXPECT_FALSE(kChar.BlendSequence(kBaseSequenceId, 1)) << "no layer while transparent";
    kChar.m_bTransparent = 0;
    kChar.m_bAnimStopped = 1;
    EXPECT_FALSE(kChar.PlaySequence(kBaseSequenceId, true, false));
    kChar.m_bAnimStopped = 0;

    // Looped on request.
    EXPECT_TRUE(kChar.PlaySequence(kBaseSequenceId, false, true));
    // Cycle type 0 is looping; the third argument of PlaySequence asked for it.
    EXPECT_EQ(pkBase->GetCycleType(), 0u);

    // A running id restarts from its beginning.
    m_spActor->Update(0.0f);
    // The updates bring the sequence to ANIMATING and give it a real time offset. -FLT_MAX marks
    // an offset not yet computed, so its return after the next start shows that the sequence will
    // begin again from its start time.
    m_spActor->Update(0.5f);
    ASSERT_EQ(pkBase->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_NE(pkBase->GetOffset(), -FLT_MAX);
    EXPECT_TRUE(kChar.PlaySequence(kBaseSequenceId, false, false));
    EXPECT_EQ(pkBase->GetOffset(), -FLT_MAX);

    EXPECT_TRUE(kChar.BlendSequence(kBaseSequenceId, 2));
    EXPECT_EQ(kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kBaseSequenceId));
    // As with the primary, a layer that can't start leaves the earlier layered id in place.
    EXPECT_FALSE(kChar.BlendSequence(987000, 2));
    EXPECT_EQ(kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kBaseSequenceId));
}

// Four sequences form two pairs. The first pair shares a weight of 1.0 and the second 0.5, so only
// the first of each pair is steered and its partner takes the rest.
TEST_F(CharSequenceTest, TheLookPairsTakeTheirTargetsAndTheirComplements) {
    Char kChar;
    NiControllerSequencePtr aspLook[4];
    for (std::uint32_t i = 0; i < 4; i++) {
        aspLook[i] = new NiControllerSequence;
        SetSequenceWeight(aspLook[i], 0.5f);
        kChar.m_apLookSequence[i] = aspLook[i];
    }
    kChar.m_uiHP = 10;
    kChar.UpdateLookBlend(0.0f);
    EXPECT_FLOAT_EQ(aspLook[0]->GetWeight(), 0.5f) << "nothing blends until the pairs exist";

    kChar.m_bLookBlend = 1;
    kChar.m_fLookWeightH = 0.8f;
    kChar.m_fLookWeightV = 0.9f; // above the second pair's half: clamped
    kChar.UpdateLookBlend(0.0f);
    // One update moves the weight by 1.006 times the gap, so it slightly overshoots: from 0.5
    // towards 0.8 it goes 0.3018 and lands on 0.8018.
    EXPECT_NEAR(aspLook[0]->GetWeight(), 0.8f + 0.006f * 0.3f, 1e-6f);
    EXPECT_NEAR(aspLook[1]->GetWeight(), 1.0f - aspLook[0]->GetWeight(), 1e-6f);
    // The target 0.9 is cut to 0.5, where this weight already stands, so it doesn't move and its
    // partner gets 0.5 - 0.5 = 0.
    EXPECT_NEAR(aspLook[2]->GetWeight(), 0.5f, 1e-6f);
    EXPECT_NEAR(aspLook[3]->GetWeight(), 0.0f, 1e-6f);

    // Within 0.01 of the target the weight settles on it.
    kChar.UpdateLookBlend(0.0f);
    EXPECT_NEAR(aspLook[0]->GetWeight(), 0.8f, 1e-6f);

    // Without HP the targets are the rest pose's.
    kChar.m_uiHP = 0;
    kChar.UpdateLookBlend(0.0f);
    EXPECT_NEAR(aspLook[0]->GetWeight(), 0.5f - 0.006f * 0.3f, 1e-6f);
    EXPECT_NEAR(aspLook[2]->GetWeight(), 0.25f - 0.006f * 0.25f, 1e-6f);
    EXPECT_NEAR(aspLook[3]->GetWeight(), 0.5f - aspLook[2]->GetWeight(), 1e-6f);
}

TEST_F(CharSequenceTest, AFamilyStartHandsTheEventPlayerTheRecordOfItsFullId) {
    ActionRecordSpec kWalk;
    kWalk.name = "Walk";
    kWalk.kind = "Move";
    kWalk.sequenceId = 201010;
    const std::string kBytes = ActionFileBytes({kWalk});
    const std::unique_ptr<ActionFile> spFile =
        ActionFile::Read(reinterpret_cast<const std::uint8_t*>(kBytes.data()), kBytes.size());
    ASSERT_NE(spFile, nullptr);
    ActionFile& kFile = *spFile;
    // Declared after the file on purpose of lifetime: locals are destroyed in reverse order, so
    // the character goes before the file its slot points to.
    Char kChar;
    ASSERT_NE(Assemble(kChar.m_kLook, 1, 1), nullptr);
    kChar.m_spActorManager = m_spActor;
    kChar.m_kActionSlot[0].m_pkActionFile = &kFile;
    kChar.m_kActionSlot[0].SetOwner(&kChar);
    kChar.m_kActionSlot[0].m_aucFlags[1] = 1;
    PublishFrameTime(7.0f);
    ASSERT_TRUE(kChar.PlayFamilySequence(200000, 1000));
    ASSERT_NE(kChar.m_kActionSlot[0].m_pkActionRecord, nullptr) << "the Fighter's walk 201010";
    EXPECT_EQ(kChar.m_kActionSlot[0].m_pkActionRecord->uiSequenceId, 201010u);
    EXPECT_EQ(kChar.m_kActionSlot[0].m_fStartTime, 7.0f) << "restarted at the frame time";
    EXPECT_EQ(kChar.m_kActionSlot[0].m_aucFlags[1], 0) << "the record's fired flags went";

    // A family without a record drops the one before; a skill in use keeps it.
    PublishFrameTime(8.0f);
    // The Fighter's idle is 101010 and the file holds only 201010, so the lookup finds nothing.
    // The start still succeeds, because a record isn't needed to play a sequence.
    ASSERT_TRUE(kChar.PlayFamilySequence(100000, 1000));
    EXPECT_EQ(kChar.m_kActionSlot[0].m_pkActionRecord, nullptr);
    EXPECT_EQ(kChar.m_kActionSlot[0].m_fStartTime, 7.0f) << "no restart without a record";
    const std::uint16_t ausSkill[4] = {};
    // A skill counts as in use as soon as the slot's row pointer is set; the zeros in the row play
    // no part in this check.
    kChar.m_kActionSlot[0].m_pusSkillRow = ausSkill;
    kChar.m_kActionSlot[0].m_pkActionRecord = kFile.FindByName("Walk");
    ASSERT_TRUE(kChar.PlayFamilySequence(100000, 1000));
    EXPECT_NE(kChar.m_kActionSlot[0].m_pkActionRecord, nullptr) << "the skill's record stays";
    // The array is declared after the character and so is destroyed first; clearing the pointer
    // keeps the character's destructor from seeing a dead row.
    kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
}
