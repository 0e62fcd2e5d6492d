// Equipment changes of a character on the written Fighter: the weapon positions wait in the
// gathering stow or in the deferred record while the character gathers or swings, everything
// else changes at once, and the records are applied when the gathering or the swing ends.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/Item.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;
using looktest::PutText;
using looktest::Row;

// The gear: weapons and costumes of the four weapon positions, a gathering tool, a hat.
constexpr std::uint16_t kSword = 8101;
constexpr std::uint16_t kShield = 8102;
constexpr std::uint16_t kSwordCostume = 8103;
constexpr std::uint16_t kShieldCostume = 8104;
constexpr std::uint16_t kHoe = 8105;
constexpr std::uint16_t kAxe = 8106;
constexpr std::uint16_t kHat = 8107;
// An empty position reads as this id. In a record it can therefore mean "nothing recorded" or
// "taken off", and the m_abOff flag of the position tells the two apart.
constexpr std::uint16_t kNone = EquipLook::kNoItem;
constexpr std::uint16_t kAxeEffect = 9;

// The Fighter's sequences: an attack, the two cast families, the unarmed idle.
constexpr std::uint32_t kAttack = 301000;
constexpr std::uint32_t kCast = 601000;
constexpr std::uint32_t kCast2 = 701000;
// The last digits carry the weapon offset: 101010 is the idle with bare hands, and the same idle
// with the shield on is 101030 in the replay test.
constexpr std::uint32_t kFighterIdle = 101010;
// SetUp writes this id into the "Collect" record of the action file that the character's slot
// plays from.
constexpr std::uint32_t kGatherSequence = 806000;

// A character that records the sequences it is asked to play and can pretend to use a skill.
class GearChar : public Char {
public:
    // Notes the request before passing it on, so a refused sequence is listed too. The base class
    // still does the playing, which keeps real sequence state for the tests that swing and settle.
    bool PlaySequence(std::uint32_t uiId, bool bForce, bool bLoop) override {
        m_kPlayed.push_back(uiId);
        m_kForced.push_back(bForce);
        return Char::PlaySequence(uiId, bForce, bLoop);
    }
    // The flag can add a skill but not hide one: with m_bSkill false the base class decides.
    bool IsUsingSkill() const override { return m_bSkill || Char::IsUsingSkill(); }
    std::vector<std::uint32_t> m_kPlayed;
    // Runs parallel to m_kPlayed: the same index describes the same call, so both lists have to be
    // cleared together.
    std::vector<bool> m_kForced;
    bool m_bSkill = false;
};

// The take-off flag index of a weapon position (10, 12, 11, 13 in that order).
std::size_t FlagIndex(std::uint32_t uiPosition) {
    // Whatever is not 10, 12 or 11 falls through to index 3, so a caller must pass one of the four
    // weapon positions. Position 11 gives 2, for example, and 13 gives 3.
    return uiPosition == 10 ? 0 : uiPosition == 12 ? 1 : uiPosition == 11 ? 2 : 3;
}

// The item id and level a record holds for a weapon position.
std::uint16_t RecordedId(const CharWeaponStow& kRecord, std::uint32_t uiPosition) {
    return uiPosition == 10   ? kRecord.m_usItem10
           : uiPosition == 12 ? kRecord.m_usItem12
           : uiPosition == 11 ? kRecord.m_usItem11
                              : kRecord.m_usItem13;
}

// A level is read for positions 10 and 12. The costume positions 11 and 13 answer 0, so the
// costume equipped with level 2 is compared with 0.
std::uint8_t RecordedLevel(const CharWeaponStow& kRecord, std::uint32_t uiPosition) {
    return uiPosition == 10 ? kRecord.m_ucLevel10 : uiPosition == 12 ? kRecord.m_ucLevel12 : 0;
}

// An item of the id carrying an upgrade level (the byte at record offset 2).
struct ItemDeleter {
    // Items are reference counted, so the holder gives back its reference instead of deleting the
    // object.
    void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
};
using ItemHolder = std::unique_ptr<Item, ItemDeleter>;
ItemHolder LevelledItem(std::uint16_t usId, std::uint8_t ucLevel) {
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    // The data bytes follow the two-byte item id, which makes index 0 here offset 2 of the record.
    kRecord.m_aucData[0] = ucLevel;
    return ItemHolder(Item::CreateFromRecord(kRecord));
}

class CharWeaponChangeTest : public CharLookTest {
protected:
    // The order matters: the base fixture provides the folder, the action file must be written
    // before it is loaded, and the gear tables and models are in place before the look is
    // assembled and the tests equip from them.
    void SetUp() override {
        CharLookTest::SetUp();
        std::string kError;
        ActionRecordSpec kCollect;
        kCollect.name = "Collect";
        kCollect.kind = "ActionCollect";
        kCollect.sequenceId = kGatherSequence;
        ASSERT_TRUE(WriteActionFile(m_kFolder.Path(), "Fighter-M", {kCollect}, kError)) << kError;
        m_pkFighterFile = LoadActionFile("Fighter-M");
        ASSERT_NE(m_pkFighterFile, nullptr);
        LoadGear();
        ASSERT_NE(Assemble(m_kChar.m_kLook, 1, 1), nullptr);
        // The character and its action slot share the actor that Settle advances, so time passed
        // there reaches the sequence the character is playing.
        m_kChar.m_spActorManager = m_spActor;
        m_kChar.m_kActionSlot[0].SetOwner(&m_kChar);
        m_kChar.m_kActionSlot[0].SetActor(m_spActor);
        // The slot gets a plain pointer while m_pkFighterFile keeps the ownership, so the file has
        // to stay loaded as long as the tests play sequences.
        m_kChar.m_kActionSlot[0].m_pkActionFile = m_pkFighterFile.get();
        // StartCollect takes this second character as its target, so it gets a handle and a place
        // of its own.
        m_kTree.SetHandle(77);
        m_kTree.SetPosition(NiPoint3(0.0f, 100.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    }

    void TearDown() override {
        // The look drops its bindings first, so that it no longer refers to the model when the
        // base fixture takes its own things down.
        m_kChar.m_kLook.ClearBindings();
        CharLookTest::TearDown();
    }

    // Builds the info row, the view row and the model file of a piece from one table entry, which
    // keeps id and name the same in all three.
    void LoadGear() {
        const struct {
            std::uint16_t usId;
            std::uint32_t uiClass;
            std::uint32_t uiPosition;
            std::uint32_t uiType;
            const char* pcName;
            const char* pcFolder;
        } akGear[] = {
            {kSword, 5, 12, 3, "Sword", ""},
            {kShield, 6, 10, 2, "Shield", ""},
            {kSwordCostume, 26, 13, 3, "Fancy", ""},
            {kShieldCostume, 26, 11, 30, "Veil", ""},
            {kHoe, 5, 12, 15, "Hoe", ""},
            {kAxe, 5, 12, 15, "Axe", ""},
            {kHat, 7, 1, 0, "Cap", "Male\\"},
        };
        // The axe's upgrade effect, shown from level 2 on the model's upgrade point.
        Load<UpEffectHolder>({looktest::UpEffectRow(kAxeEffect, 21, 0xFF)});
        std::vector<Row> kInfo;
        std::vector<Row> kViews;
        for (const auto& kGear : akGear) {
            ItemSpec kSpec{kGear.usId, kGear.uiClass, kGear.uiPosition};
            kSpec.weaponType = kGear.uiType;
            kSpec.weaponKind = kGear.uiType;
            Row kRow = looktest::ItemInfoRow(kSpec);
            // The name field starts right behind the two-byte id, at offset 2.
            PutText(kRow, 2, kGear.pcName);
            kInfo.push_back(kRow);
            looktest::ViewSpec kView{kGear.usId};
            kView.name = kGear.pcName;
            kView.model = kGear.pcName;
            // Of this gear only the axe has an upgrade effect, so an effect that is live in the
            // costume test must come from the axe.
            kView.upEffect = kGear.usId == kAxe ? kAxeEffect : std::uint16_t{0};
            kViews.push_back(looktest::ItemViewRow(kView));
            std::string kError;
            // The file is written under the name the view row gives as its model. Shows later
            // finds the piece by its mesh, "SwordMesh" for "Sword".
            ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), kGear.pcFolder, kGear.pcName,
                                       std::string(), false, 1, kError))
                << kError;
        }
        Load<ItemInfoHolder>(kInfo);
        Load<ItemViewInfoHolder>(kViews);
    }

    // Settle: the animator and the model run for the seconds in steps of 0.05.
    void Settle(float fSeconds) {
        // The end is fixed once, and m_fNow carries on from the previous call, so time does not
        // jump back within a test. The last step can pass the end by up to 0.05.
        for (float fEnd = m_fNow + fSeconds; m_fNow < fEnd;) {
            m_fNow += 0.05f;
            m_spActor->Update(m_fNow);
            m_spCharRoot->Update(m_fNow);
            // The character itself is not updated here, so its last update time is set by hand to
            // the time the actor has reached.
            m_kChar.m_fLastUpdateTime = m_fNow;
        }
    }

    // Dress: the sword (level 3) and the shield (level 2) on, straight through the part set.
    void Dress() {
        // The levels matter to the record test: it equips the same ids at other levels, so a
        // change applied too early would alter the look's bytes even though the id stays the same.
        ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kSword, 3));
        ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kShield, 2));
    }

    // Reads what the look has recorded, which can differ from the model in the slot: with a
    // costume over it the axe is worn while Shows finds "Fancy". Tests check both where the
    // difference counts.
    std::uint16_t Worn(std::uint32_t uiOffset) const {
        return m_kChar.m_kLook.m_kEquipLook.GetId(uiOffset);
    }

    // Shows: the slot's equipment holds the model of the name.
    bool Shows(std::uint32_t uiSlot, const std::string& kName) const {
        NiNode* pkSlot = m_kChar.m_kLook.GetSlotNode(uiSlot);
        // A slot without a node counts as showing nothing.
        if (pkSlot == nullptr) {
            return false;
        }
        for (std::uint32_t i = 0; i < pkSlot->GetChildCount(); i++) {
            NiAVObject* pkChild = pkSlot->GetAt(i);
            // A node's child array can have empty places, and a child can lack a name, so both are
            // checked before the name is compared.
            if (pkChild != nullptr && pkChild->GetName() != nullptr &&
                std::string(pkChild->GetName()) == kEquipedNodeName) {
                // The first child with the equipment name decides the answer, so another model in
                // the slot gives false.
                return pkChild->FindObjectByName((kName + "Mesh").c_str()) != nullptr;
            }
        }
        return false;
    }

    GearChar m_kChar;
    Char m_kTree;
    std::unique_ptr<ActionFile> m_pkFighterFile;
    float m_fNow = 0.0f;
};

} // namespace

// Tries ten changes in each of four situations. Each change must leave the look alone and land in
// the one record that belongs to the situation.
TEST_F(CharWeaponChangeTest, WeaponChangesWaitInTheRecordOfTheirSituation) {
    Dress();
    const ItemHolder spSword = LevelledItem(kSword, 5);
    const ItemHolder spShield = LevelledItem(kShield, 3);
    ASSERT_NE(spSword, nullptr);
    ASSERT_NE(spShield, nullptr);
    // Makes sure the level byte reaches the item. Without it the "sword item at 5" case could not
    // tell a lost level from a level that was never set.
    ASSERT_EQ(spSword->GetUpgradeLevel(), 5);

    struct Change {
        const char* pcName;
        // Gives the number of changes applied. EquipItem answers with a bool, which its entries
        // turn into 1 or 0 so that all entries compare alike.
        std::function<int(Char&)> fnChange;
        std::uint32_t uiPosition;
        std::uint16_t usId;
        std::uint8_t ucLevel;
    };
    // The level expected in the record depends on the way in: the sword keeps the 4 passed with
    // its id and the 5 of its item, while a shield passed as an item at level 3 is recorded with
    // 0.
    const Change kChanges[] = {
        {"shield by id", [](Char& c) { return c.EquipItemById(kShield); }, 10, kShield, 0},
        {"sword with level 4", [](Char& c) { return c.EquipItemWithLevel(kSword, 4); }, 12, kSword,
         4},
        {"sword item at 5", [&](Char& c) { return c.EquipItem(spSword.get()) ? 1 : 0; }, 12, kSword,
         5},
        {"shield item at 3 keeps no level",
         [&](Char& c) { return c.EquipItem(spShield.get()) ? 1 : 0; }, 10, kShield, 0},
        {"sword costume by id", [](Char& c) { return c.EquipItemById(kSwordCostume); }, 13,
         kSwordCostume, 0},
        {"shield costume with level",
         [](Char& c) { return c.EquipItemWithLevel(kShieldCostume, 2); }, 11, kShieldCostume, 0},
        {"left hand off", [](Char& c) { return c.UnequipPosition(10); }, 10, kNone, 0},
        {"weapon off", [](Char& c) { return c.UnequipPosition(12); }, 12, kNone, 0},
        {"left costume off", [](Char& c) { return c.UnequipPosition(11); }, 11, kNone, 0},
        {"weapon costume off", [](Char& c) { return c.UnequipPosition(13); }, 13, kNone, 0},
    };
    struct Situation {
        const char* pcName;
        std::function<void()> fnEnter;
        // A pointer to member, so one loop can check the gathering stow or the deferred record.
        CharWeaponStow Char::*pRecord;
    };
    const Situation kSituations[] = {
        {"gathering", [&] { ASSERT_TRUE(m_kChar.StartCollect(&m_kTree, kHoe)); },
         &Char::m_kGatherStow},
        {"attacking", [&] { ASSERT_TRUE(m_kChar.PlaySequence(kAttack, false, false)); },
         &Char::m_kDeferredWeapon},
        {"casting", [&] { ASSERT_TRUE(m_kChar.PlaySequence(kCast, false, false)); },
         &Char::m_kDeferredWeapon},
        {"casting the second kind",
         [&] { ASSERT_TRUE(m_kChar.PlaySequence(kCast2, false, false)); },
         &Char::m_kDeferredWeapon},
    };
    for (const Situation& kSituation : kSituations) {
        SCOPED_TRACE(kSituation.pcName);
        // Entered once for all ten changes. That works because none of them may be applied, so the
        // situation is the same for the last as for the first.
        kSituation.fnEnter();
        for (const Change& kChange : kChanges) {
            SCOPED_TRACE(kChange.pcName);
            CharWeaponStow& kRecord = m_kChar.*kSituation.pRecord;
            // Starts from an empty record, so nothing left by the previous change or by entering
            // the situation can pass for the result of this one.
            kRecord = CharWeaponStow();
            // A pending take-off of the position, which an equip clears.
            kRecord.m_abOff[FlagIndex(kChange.uiPosition)] = 1;
            // Copied after the situation was entered, because gathering itself alters the look by
            // putting the tool in hand.
            const EquipLook kBefore = m_kChar.m_kLook.m_kEquipLook;

            EXPECT_EQ(kChange.fnChange(m_kChar), 0) << "nothing applied";
            EXPECT_EQ(RecordedId(kRecord, kChange.uiPosition), kChange.usId);
            EXPECT_EQ(RecordedLevel(kRecord, kChange.uiPosition), kChange.ucLevel);
            // An equip has to turn the 1 set above into 0, or the old take-off would still be
            // pending beside the new weapon. A take-off has to end with 1.
            EXPECT_EQ(kRecord.m_abOff[FlagIndex(kChange.uiPosition)],
                      kChange.usId == kNone ? 1 : 0);
            // This mark is what makes a record count: the costume test shows that
            // ApplyDeferredWeapon ignores an id while it is 0.
            EXPECT_EQ(kRecord.m_uiValid, 1u);
            // One change may write its own position and no other, or applying the record would
            // also alter gear the player left alone.
            for (std::uint32_t uiOther : {10u, 11u, 12u, 13u}) {
                if (uiOther != kChange.uiPosition) {
                    EXPECT_EQ(RecordedId(kRecord, uiOther), kNone) << uiOther;
                    EXPECT_EQ(kRecord.m_abOff[FlagIndex(uiOther)], 0) << uiOther;
                }
            }
            // Compares the look as raw bytes, so a changed level is noticed as well as a changed
            // id.
            EXPECT_EQ(std::memcmp(kBefore.m_aucBytes, m_kChar.m_kLook.m_kEquipLook.m_aucBytes,
                                  EquipLook::kSize),
                      0)
                << "the look is unchanged";
        }
        // The stow is given back before it is emptied, since the restore works from it. Both
        // records are empty by the time the idle plays, so no pending change is carried into the
        // next situation.
        m_kChar.RestoreGatherStow();
        m_kChar.m_kGatherStow = CharWeaponStow();
        m_kChar.m_kDeferredWeapon = CharWeaponStow();
        ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false));
    }
}

TEST_F(CharWeaponChangeTest, OnFootAndIdleEveryChangeIsShownAtOnce) {
    ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false));
    // The result 1 means the change reached the look, against 0 for one that went into a record.
    EXPECT_EQ(m_kChar.EquipItemWithLevel(kSword, 4), 1);
    EXPECT_EQ(Worn(LOOK_WEAPON), kSword);
    EXPECT_EQ(m_kChar.m_kLook.m_kEquipLook.GetLevel(LOOK_WEAPON), 4);
    EXPECT_TRUE(Shows(SLOT_WEAPON, "Sword"));
    EXPECT_EQ(m_kChar.EquipItemById(kShield), 1);
    EXPECT_EQ(Worn(LOOK_LEFT_HAND), kShield);
    EXPECT_EQ(m_kChar.UnequipPosition(12), 1);
    EXPECT_EQ(Worn(LOOK_WEAPON), kNone);
    EXPECT_FALSE(Shows(SLOT_WEAPON, "Sword"));
    // 0x10000 + 8101 is 73637, whose low 16 bits are 8101 again. An id cut to 16 bits unchecked
    // would equip the sword, so 0 is expected.
    EXPECT_EQ(m_kChar.EquipItemById(0x10000u + kSword), 0) << "no item id";
    EXPECT_FALSE(m_kChar.EquipItem(nullptr));
    // None of the changes above may leave a record marked, or it would be applied again after a
    // later swing.
    EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_uiValid, 0u);
    EXPECT_EQ(m_kChar.m_kGatherStow.m_uiValid, 0u);
}

TEST_F(CharWeaponChangeTest, ASwordTakenOffInMidSwingShowsUntilTheFamilyEnds) {
    Dress();
    ASSERT_TRUE(m_kChar.PlaySequence(kAttack, false, false));
    Settle(0.1f);
    // The take-off answers 0 and goes into the deferred record, so both the recorded id and the
    // shown model stay as they were.
    EXPECT_EQ(m_kChar.UnequipPosition(12), 0);
    EXPECT_EQ(Worn(LOOK_WEAPON), kSword);
    EXPECT_TRUE(Shows(SLOT_WEAPON, "Sword"));

    // Still swinging: the idle fall-back leaves the sword in hand.
    m_kChar.CheckIdleFallback();
    EXPECT_TRUE(Shows(SLOT_WEAPON, "Sword"));
    EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_uiValid, 1u);

    // The swing has played out: the hand is empty and the record spent.
    Settle(3.0f);
    // A precondition of the next call: the fall-back applies the record once the sequence has
    // ended, so this separates a swing that is still running from a record that was not applied.
    ASSERT_TRUE(m_kChar.IsSequenceDone());
    m_kChar.CheckIdleFallback();
    EXPECT_EQ(Worn(LOOK_WEAPON), kNone);
    EXPECT_FALSE(Shows(SLOT_WEAPON, "Sword"));
    EXPECT_EQ(Worn(LOOK_LEFT_HAND), kShield) << "the shield was not part of the change";
    // A freshly made record is the measure of "spent": no take-off flag, no valid mark and no id
    // may remain.
    const CharWeaponStow kReset;
    EXPECT_EQ(std::memcmp(&m_kChar.m_kDeferredWeapon.m_abOff, kReset.m_abOff, 4), 0);
    EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_uiValid, 0u);
    EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_usItem12, kNone);
}

TEST_F(CharWeaponChangeTest, ANewWeaponUnderTheCostumeShowsItsEffectsOnTheCostume) {
    // The axe's upgrade effect shows on the costume's upgrade point once the costume is put
    // back over it; the part set alone only records a weapon under a costume.
    const struct {
        const char* pcName;
        bool bSwinging;
    } kCases[] = {{"at once", false}, {"after the swing", true}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false));
        Dress();
        ASSERT_TRUE(m_kChar.m_kLook.EquipItemById(kSwordCostume));
        ASSERT_TRUE(Shows(SLOT_WEAPON, "Fancy"));
        // The sword and its costume bring no effect, so the one counted further down belongs to
        // the axe.
        ASSERT_TRUE(m_kEffects.Live().empty());
        if (kCase.bSwinging) {
            ASSERT_TRUE(m_kChar.PlaySequence(kAttack, false, false));
        }
        EXPECT_EQ(m_kChar.EquipItemWithLevel(kAxe, 6), kCase.bSwinging ? 0 : 1);
        if (kCase.bSwinging) {
            EXPECT_EQ(Worn(LOOK_WEAPON), kSword) << "the sword until the swing ends";
            // Called directly, so the swing need not play out first. The axe then takes the
            // sword's place under the costume.
            m_kChar.ApplyDeferredWeapon();
        }
        EXPECT_EQ(Worn(LOOK_WEAPON), kAxe);
        EXPECT_EQ(m_kChar.m_kLook.m_kEquipLook.GetLevel(LOOK_WEAPON), 6);
        EXPECT_TRUE(Shows(SLOT_WEAPON, "Fancy")) << "the costume shows over the new weapon";
        const std::vector<looktest::RecordingEffects::Start> kLive = m_kEffects.Live();
        EXPECT_EQ(kLive.size(), 1u);
        // Guards the element access below, because the size check before it does not stop the
        // test.
        if (kLive.size() == 1) {
            EXPECT_EQ(kLive[0].name, "itemeffect021");
            // The effect is kept under 13, the costume's position, although the axe is worn at 12.
            EXPECT_EQ(m_kChar.m_kLook.m_aEffect[13][0], kLive[0].id);
        }
        EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_usItem12, kNone);
        EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_uiValid, 0u);
        // Ends the swing, so that the two take-offs below are applied at once and answer 1. With
        // the axe gone its effect must be gone too.
        ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false));
        EXPECT_EQ(m_kChar.UnequipPosition(13), 1);
        EXPECT_EQ(m_kChar.UnequipPosition(12), 1);
        EXPECT_TRUE(m_kEffects.Live().empty());
    }

    // Nothing pending: nothing changes.
    m_kChar.m_kDeferredWeapon.m_usItem12 = kSword;
    // The id is set but the valid mark is still 0 from the case before, so the record is not
    // applied and the hand stays empty.
    m_kChar.ApplyDeferredWeapon();
    EXPECT_EQ(Worn(LOOK_WEAPON), kNone);
}

TEST_F(CharWeaponChangeTest, AShieldEquippedWhileGatheringShowsWhenGatheringStops) {
    // The left hand starts empty, so a shield seen after gathering can only have come through the
    // stow.
    ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kSword, 3));
    ASSERT_TRUE(m_kChar.StartCollect(&m_kTree, kHoe));
    EXPECT_EQ(m_kChar.EquipItemWithLevel(kShield, 2), 0);
    EXPECT_TRUE(Shows(SLOT_WEAPON, "Hoe")) << "the tool stays in hand";
    EXPECT_EQ(Worn(LOOK_LEFT_HAND), kNone);
    EXPECT_FALSE(Shows(SLOT_SHIELD, "Shield"));

    // Gives back the sword put away at the start together with the shield recorded meanwhile,
    // which keeps its level 2.
    m_kChar.EndGather();
    EXPECT_EQ(Worn(LOOK_LEFT_HAND), kShield);
    EXPECT_EQ(m_kChar.m_kLook.m_kEquipLook.GetLevel(LOOK_LEFT_HAND), 2);
    EXPECT_TRUE(Shows(SLOT_SHIELD, "Shield"));
    EXPECT_EQ(Worn(LOOK_WEAPON), kSword) << "the stowed sword is back";
    EXPECT_EQ(m_kChar.m_usGatherTarget, Char::kNoHandle);
}

TEST_F(CharWeaponChangeTest, TakingOffPosition13WhileGatheringTakesItOffWhenGatheringEnds) {
    struct Case {
        const char* pcName;
        bool bTakeOff;
        std::uint16_t usAfter;
    };
    // The first case is the control: untouched, the costume comes back by itself. The kNone of the
    // second case is therefore due to the take-off.
    const Case kCases[] = {{"left alone", false, kSwordCostume}, {"taken off", true, kNone}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kSword, 3));
        ASSERT_TRUE(m_kChar.m_kLook.EquipItemById(kSwordCostume));
        ASSERT_TRUE(m_kChar.StartCollect(&m_kTree, kHoe));
        if (kCase.bTakeOff) {
            // The costume is already out of the look at this point, so the take-off has to reach
            // the stow; otherwise EndGather would put the costume back on.
            EXPECT_EQ(m_kChar.UnequipPosition(13), 0);
        }
        EXPECT_EQ(Worn(LOOK_WEAPON_COSTUME), kNone) << "stowed while gathering";
        m_kChar.EndGather();
        EXPECT_EQ(Worn(LOOK_WEAPON_COSTUME), kCase.usAfter);
        EXPECT_EQ(Worn(LOOK_WEAPON), kSword);
    }
}

TEST_F(CharWeaponChangeTest, AHatChangesAtOnceEvenDuringASwingOrAGather) {
    const struct {
        const char* pcName;
        std::function<void()> fnEnter;
    } kSituations[] = {
        {"idle", [&] { ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false)); }},
        {"attacking", [&] { ASSERT_TRUE(m_kChar.PlaySequence(kAttack, false, false)); }},
        {"gathering", [&] { ASSERT_TRUE(m_kChar.StartCollect(&m_kTree, kHoe)); }},
    };
    for (const auto& kSituation : kSituations) {
        SCOPED_TRACE(kSituation.pcName);
        kSituation.fnEnter();
        EXPECT_EQ(m_kChar.EquipItemById(kHat), 1);
        EXPECT_EQ(Worn(LOOK_HAT), kHat);
        // The hat comes off again within the same situation, so both directions are tried and the
        // next round starts bareheaded.
        EXPECT_EQ(m_kChar.UnequipPosition(1), 1);
        EXPECT_EQ(Worn(LOOK_HAT), kNone);
        EXPECT_EQ(m_kChar.m_kDeferredWeapon.m_uiValid, 0u);
        // Ends the gathering of the last case. The other two pass through the same call without a
        // gathering.
        m_kChar.EndGather();
    }
}

TEST_F(CharWeaponChangeTest, AChangeShownAtOnceReplaysTheFamilyUnlessASkillOrLayerRuns) {
    // The shield (weapon type 2) gives the idle the weapon offset 30; bare hands give 10.
    struct Case {
        const char* pcName;
        std::function<int(Char&)> fnChange;
        bool bSkill;
        bool bLayer;
        std::uint32_t uiReplayed; // 0: nothing plays
    };
    // The cases build on each other: the shield put on by the second is still worn when the skill
    // case takes position 10 off. The first shows that a take-off replays the idle even with
    // nothing worn at position 9.
    const Case kCases[] = {
        {"a take-off", [](Char& c) { return c.UnequipPosition(9); }, false, false, kFighterIdle},
        {"a new weapon", [](Char& c) { return c.EquipItemById(kShield); }, false, false, 101030},
        {"a hat", [](Char& c) { return c.EquipItemById(kHat); }, false, false, 0},
        {"during a skill", [](Char& c) { return c.UnequipPosition(10); }, true, false, 0},
        {"under a layer", [](Char& c) { return c.UnequipPosition(10); }, false, true, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        ASSERT_TRUE(m_kChar.PlaySequence(kFighterIdle, false, false));
        m_kChar.m_bSkill = kCase.bSkill;
        // A layer is simulated by any override id other than kNoSequence.
        m_kChar.m_iOverrideSequenceId = kCase.bLayer ? 203010 : Char::kNoSequence;
        // The idle played above was recorded as well, so the lists are emptied here to hold just
        // what the change causes.
        m_kChar.m_kPlayed.clear();
        m_kChar.m_kForced.clear();
        kCase.fnChange(m_kChar);
        if (kCase.uiReplayed != 0) {
            // Asserted rather than expected, because the next lines read element 0.
            ASSERT_EQ(m_kChar.m_kPlayed.size(), 1u);
            EXPECT_EQ(m_kChar.m_kPlayed[0], kCase.uiReplayed) << "the idle for the new weapon";
            EXPECT_FALSE(m_kChar.m_kForced[0]);
        } else {
            EXPECT_TRUE(m_kChar.m_kPlayed.empty());
        }
        // Both switches are reset, so the next case starts without a skill or a layer.
        m_kChar.m_iOverrideSequenceId = Char::kNoSequence;
        m_kChar.m_bSkill = false;
    }
}
