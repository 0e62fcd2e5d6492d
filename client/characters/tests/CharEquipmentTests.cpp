// Equipment on the written Fighter: what each equip position records and attaches, the armour
// sets and costumes with their covering rules, two-piece weapons, sub items, upgrade effects and
// the pet effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/CharLook.h"
#include "client/characters/Item.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::EquipTypeRow;
using looktest::ItemSpec;
using looktest::SubItemSpec;
using looktest::UpEffectRow;
using looktest::ViewSpec;

constexpr std::uint8_t kFighter = 1;
// The gender numbers also choose folders: 1 goes with "Fighter-m" and "Male", 0 with "Fighter-f".
constexpr std::uint8_t kMale = 1;
constexpr std::uint8_t kFemale = 0;

// Every record offset of the equipment look record.
constexpr std::uint32_t kAllOffsets[] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18,
                                         20, 22, 24, 26, 28, 30, 32, 34, 36, 38};

// Looks at direct children only and stops at the first match. Empty places in the child array and
// unnamed children are skipped, and a match that is no node gives null.
NiNode* ChildNamed(NiNode* pkParent, const char* pcName) {
    if (pkParent == nullptr) {
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < pkParent->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkParent->GetAt(ui);
        if (pkChild != nullptr && pkChild->GetName() != nullptr &&
            std::string(pkChild->GetName()) == pcName) {
            return NiDynamicCast<NiNode>(pkChild);
        }
    }
    return nullptr;
}

// Counts direct children of any kind, not just nodes, so a duplicate left behind by a second
// attach shows up. A null parent counts as 0.
std::uint32_t ChildrenNamed(NiNode* pkParent, const char* pcName) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; pkParent != nullptr && ui < pkParent->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkParent->GetAt(ui);
        if (pkChild != nullptr && pkChild->GetName() != nullptr &&
            std::string(pkChild->GetName()) == pcName) {
            uiCount++;
        }
    }
    return uiCount;
}

// Returns null when the property, its glow map or the map's texture is missing, so a test can
// compare the result with null to tell whether the texture effect was applied.
NiTexture* GlowTextureOf(NiAVObject* pkObject) {
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(8));
    NiTexturingProperty::Map* pkMap =
        pkTexturing != nullptr ? pkTexturing->GetMap(NiTexturingProperty::GLOW_INDEX) : nullptr;
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

// Depth first, the object itself before its children. A caller that wants a certain mesh must
// start from that mesh's own group, as the upgrade test does with "LODGroup01".
NiGeometry* FirstGeometry(NiAVObject* pkObject) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        return pkGeometry;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t ui = 0; pkNode != nullptr && ui < pkNode->GetChildCount(); ui++) {
        if (NiGeometry* pkFound = FirstGeometry(pkNode->GetAt(ui))) {
            return pkFound;
        }
    }
    return nullptr;
}

// View
//   A view row spec of a separate model named as the item.
ViewSpec View(std::uint16_t usId, const std::string& kName) {
    // Fields not set here keep their defaults, so a test adds just what it is about: an upgrade
    // row, an equip type, an armour set or sub items.
    ViewSpec kView{};
    kView.id = usId;
    kView.name = kName;
    kView.model = kName;
    return kView;
}

// The smart pointer keeps the node alive until the caller has attached it to a parent, which then
// holds its own reference.
NiNodePtr NamedNode(const char* pcName) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

// Holds one look that the tests dress again for each case. The cases therefore end with
// ClearBindings, so that nothing worn in one case reaches the next.
class CharEquipmentTest : public looktest::CharLookTest {
protected:
    void TearDown() override {
        // m_kLook is a member and lives longer than the base fixture's teardown, so its bindings
        // are let go first, also when a failed ASSERT has left a test halfway.
        m_kLook.ClearBindings();
        CharLookTest::TearDown();
    }

    // WriteItem / WriteItemScene
    //   An item model (the writer's) or a given scene at "ResItem\<folder><name>.nif".
    void WriteItem(const std::string& kFolder, const std::string& kName, bool bTwoPiece = false,
                   std::uint32_t uiWup = 0) {
        // The tests recognise what was attached by mesh name: an item "Sword" carries "SwordMesh",
        // and the two-piece form has "LeftMesh" and "RightMesh" under the nodes "Left" and
        // "Right". With uiWup the model also gets that many upgrade points, "WUP01" onwards.
        std::string kError;
        ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), kFolder, kName, std::string(), bTwoPiece,
                                   uiWup, kError))
            << kError;
    }
    void WriteItemScene(const std::string& kRelative, NiNode* pkModel) {
        WriteScene("ResItem\\" + kRelative + ".nif", pkModel);
    }

    // WriteSet
    //   The Fighter's armour set and, when given, a set texture "<texture>.dds" in its folder.
    void WriteSet(std::uint8_t ucGender, std::uint32_t uiSetNo, const std::string& kTexture) {
        std::string kError;
        ASSERT_TRUE(WriteArmourSet(m_kFolder.Path(), "Fighter", ucGender, uiSetNo, true,
                                   std::string(), kError))
            << kError;
        // The set number goes into the texture's bytes, so the textures of two sets differ. An
        // empty name writes no texture, as for set 255.
        if (!kTexture.empty()) {
            Write(std::string("ResChar\\Fighter-") + (ucGender == 1 ? "m\\" : "f\\") + kTexture +
                      ".dds",
                  TextureBytes(4, 4, 30, static_cast<std::uint8_t>(uiSetNo), 90));
        }
    }

    // A function that returns a value cannot use ASSERT, so a failure is only noted here, and the
    // callers wrap the call in ASSERT_NE to stop.
    NiNode* Dress(std::uint8_t ucGender = kMale) {
        NiNode* pkModel = Assemble(m_kLook, kFighter, ucGender);
        EXPECT_NE(pkModel, nullptr);
        return pkModel;
    }

    // Equipment hangs as a direct child of the slot node under one fixed name. That tells it apart
    // from the sub items and from the model's own pieces on the same slot.
    NiNode* Equipped(std::uint32_t uiSlot) {
        return ChildNamed(m_kLook.GetSlotNode(uiSlot), kEquipedNodeName);
    }

    // Holds: the slot's equipment holds an object of the name.
    bool Holds(std::uint32_t uiSlot, const char* pcName) {
        NiNode* pkOn = Equipped(uiSlot);
        return pkOn != nullptr && pkOn->FindObjectByName(pcName) != nullptr;
    }

    // Asks for the male Fighter's texture only. The armour tests that use it all dress a male
    // character.
    NiTexture* SetTexture(std::uint16_t usItemId) {
        return ModelPartCache::GetInstance().GetSetTexture(kFighter, kMale, usItemId);
    }

    // The model data of a set's level-0 mesh of the kind.
    NiGeometryData* SetData(std::uint16_t usSetNo, CharBodyKind eKind) {
        // Tests compare model data pointers, not mesh pointers: the character's mesh and the
        // cached set's mesh may be different objects, but after a change of set both refer to the
        // same data.
        CharBodyParts* pkParts =
            ModelPartCache::GetInstance().GetSetParts(kFighter, kMale, usSetNo);
        if (pkParts == nullptr) {
            return nullptr;
        }
        // A kind that is neither body nor leg is taken as shoes, here and in Current, so the two
        // helpers stay comparable for the same kind.
        NiGeometry* pkMesh = eKind == BODY_KIND_BODY  ? pkParts->m_apBody[0]
                             : eKind == BODY_KIND_LEG ? pkParts->m_apLeg[0]
                                                      : pkParts->m_apShoes[0];
        return pkMesh != nullptr ? pkMesh->GetModelData() : nullptr;
    }

    NiGeometry* Current(CharBodyKind eKind) {
        return eKind == BODY_KIND_BODY  ? m_kLook.m_pBody
               : eKind == BODY_KIND_LEG ? m_kLook.m_pLeg
                                        : m_kLook.m_pShoes;
    }

    // Walks over the whole record, so an id written to a wrong offset is caught as well. For
    // offset 26 and id 102, place 26 must hold 102 and the other nineteen kNoItem. Passing
    // 0xFFFFFFFF matches no offset and demands an empty record.
    void ExpectRecord(std::uint32_t uiOffset, std::uint16_t usId) {
        for (std::uint32_t uiAt : kAllOffsets) {
            EXPECT_EQ(m_kLook.m_kEquipLook.GetId(uiAt),
                      uiAt == uiOffset ? usId : EquipLook::kNoItem)
                << "offset " << uiAt;
        }
    }

    CharLook m_kLook;
};

// Puts one item on each listed position of a fresh character, then checks the record, the slots it
// hangs on and that taking it off clears both.
TEST_F(CharEquipmentTest, EachPositionRecordsAndAttachesOnItsSlotsAndComesOff) {
    struct Case {
        std::uint32_t uiPosition;
        std::int32_t iOffset; // -1: recorded nowhere
        std::vector<std::uint32_t> kSlots;
        bool bPair; // Left and Right pieces on the two slots
    };
    // Several positions share a slot but not a record: 1 and 2 both hang on slot 0 and record at 0
    // and 26, and 12 and 13 both hang on slot 10 and record at 4 and 30. Positions 4, 14 and 17
    // attach without being recorded.
    const Case akCases[] = {
        {1, 0, {0}, false},    {2, 26, {0}, false},   {4, -1, {4}, false},
        {9, 32, {6}, false},   {10, 8, {9}, false},   {11, 28, {9}, false},
        {12, 4, {10}, false},  {13, 30, {10}, false}, {14, -1, {11, 12}, true},
        {17, -1, {13}, false}, {18, 36, {14}, false}, {22, 14, {15, 16}, true},
        {24, 2, {4}, false},   {26, 24, {3}, false},  {28, 38, {5}, false},
    };
    std::vector<ItemSpec> kItems;
    std::vector<ViewSpec> kViews;
    for (const Case& kCase : akCases) {
        // Ids and names follow from the position: 12 gives item 112, model "Item12" and mesh
        // "Item12Mesh". The second loop derives the same values again, so the two places must
        // change together.
        const std::uint16_t usId = static_cast<std::uint16_t>(100 + kCase.uiPosition);
        const std::string kName = "Item" + std::to_string(kCase.uiPosition);
        kItems.push_back({usId, 0, kCase.uiPosition});
        ViewSpec kView = View(usId, kName);
        kViews.push_back(kView);
        // The models for these positions are looked up in the folder of the wearer's gender, the
        // others directly under "ResItem". A file in the wrong folder would not be found and the
        // slot would stay empty.
        const bool bGendered = kCase.uiPosition == 1 || kCase.uiPosition == 2 ||
                               kCase.uiPosition == 9 || kCase.uiPosition == 18 ||
                               kCase.uiPosition == 24 || kCase.uiPosition == 26;
        WriteItem(bGendered ? "Male\\" : "", kName, kCase.bPair);
    }
    LoadItems(kItems, kViews);

    for (const Case& kCase : akCases) {
        SCOPED_TRACE("position " + std::to_string(kCase.uiPosition));
        const std::uint16_t usId = static_cast<std::uint16_t>(100 + kCase.uiPosition);
        const std::string kMesh = "Item" + std::to_string(kCase.uiPosition) + "Mesh";
        ASSERT_NE(Dress(), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemById(usId));
        // The -1 of an unrecorded position becomes 0xFFFFFFFF, which ExpectRecord reads as an
        // empty record.
        ExpectRecord(kCase.iOffset < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kCase.iOffset),
                     usId);
        for (std::uint32_t ui = 0; ui < kCase.kSlots.size(); ui++) {
            NiNode* pkOn = Equipped(kCase.kSlots[ui]);
            ASSERT_NE(pkOn, nullptr) << "slot " << kCase.kSlots[ui];
            // For a pair the order of kSlots matters: the first slot takes the left piece and the
            // second the right one, so position 14 has "LeftMesh" on slot 11 and "RightMesh" on
            // slot 12.
            const char* pcPart = !kCase.bPair ? kMesh.c_str() : ui == 0 ? "LeftMesh" : "RightMesh";
            EXPECT_NE(pkOn->FindObjectByName(pcPart), nullptr) << "slot " << kCase.kSlots[ui];
        }
        // Counts the holding slots over the whole character, which catches equipment that was also
        // hung on a slot the case does not name.
        std::uint32_t uiHolding = 0;
        for (std::uint32_t uiSlot = 0; uiSlot < SLOT_COUNT; uiSlot++) {
            uiHolding += Equipped(uiSlot) != nullptr ? 1u : 0u;
        }
        EXPECT_EQ(uiHolding, kCase.kSlots.size());

        m_kLook.UnequipPosition(kCase.uiPosition);
        ExpectRecord(0xFFFFFFFFu, 0);
        for (std::uint32_t uiSlot : kCase.kSlots) {
            EXPECT_EQ(Equipped(uiSlot), nullptr) << "slot " << uiSlot;
        }
        m_kLook.ClearBindings();
    }
}

// These positions have neither a place in the record nor a slot for a model. Equipping still
// succeeds and still attaches the sub items, which are kept by position.
TEST_F(CharEquipmentTest, PositionsWithoutRecordOrSlotAttachOnlyTheirSubItems) {
    WriteScene("ResChar\\Common\\_CsubHat.nif", BuildPartModel("_CsubHat", 90));
    Load<UpEffectHolder>({UpEffectRow(9, 7, 0xFF)});
    const std::uint32_t auiPositions[] = {3, 5, 6, 15, 16, 23, 25, 27};
    std::vector<ItemSpec> kItems;
    std::vector<ViewSpec> kViews;
    for (std::uint32_t uiPosition : auiPositions) {
        const std::uint16_t usId = static_cast<std::uint16_t>(200 + uiPosition);
        const std::string kName = "Loose" + std::to_string(uiPosition);
        kItems.push_back({usId, 5, uiPosition});
        ViewSpec kView = View(usId, kName);
        // Together with level 4 and the two upgrade points written below, this would start effects
        // on a weapon. That none start shows that effects depend on an attached model.
        kView.upEffect = 9;
        kView.maleSubItems = {{1, "_CsubHat", ""}};
        kViews.push_back(kView);
        // The model is written both with and without the gender folder, so the empty slots cannot
        // be put down to a file that was not found.
        WriteItem("", kName, false, 2);
        WriteItem("Male\\", kName, false, 2);
    }
    LoadItems(kItems, kViews);

    for (std::uint32_t uiPosition : auiPositions) {
        SCOPED_TRACE("position " + std::to_string(uiPosition));
        ASSERT_NE(Dress(), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemId(static_cast<std::uint16_t>(200 + uiPosition), 4));
        ExpectRecord(0xFFFFFFFFu, 0);
        for (std::uint32_t uiSlot = 0; uiSlot < SLOT_COUNT; uiSlot++) {
            EXPECT_EQ(Equipped(uiSlot), nullptr) << "slot " << uiSlot;
        }
        char acSubItem[16];
        // The position is padded to two digits, so position 3 gives "_SubItem03". That is ten
        // characters and the end mark, which fits the buffer of 16.
        std::snprintf(acSubItem, sizeof(acSubItem), "_SubItem%02u", uiPosition);
        EXPECT_EQ(m_kLook.GetSubItemCount(uiPosition), 1u);
        // Sub-position 1 hangs on the hat slot whatever the equip position is; the position shows
        // only in the node's name.
        EXPECT_EQ(ChildrenNamed(m_kLook.GetSlotNode(SLOT_HAT_ACC), acSubItem), 1u);
        EXPECT_TRUE(m_kEffects.m_kStarts.empty());

        m_kLook.UnequipPosition(uiPosition);
        EXPECT_EQ(m_kLook.GetSubItemCount(uiPosition), 0u);
        EXPECT_EQ(ChildrenNamed(m_kLook.GetSlotNode(SLOT_HAT_ACC), acSubItem), 0u);
        m_kLook.ClearBindings();
    }
}

// Follows a two-piece weapon through equipping, taking off with a shield recorded beneath it, and
// replacement by a one-piece weapon.
TEST_F(CharEquipmentTest, TwoPieceWeaponsHoldBothHandsAndLeaveBoth) {
    // The pieces stand away from the model's root; on the hands they sit at the origin.
    NiNodePtr spTwin = BuildItemModel("Twin", true, 0);
    spTwin->FindObjectByName("Left")->SetTranslate(NiPoint3(-4.0f, 1.0f, 2.0f));
    spTwin->FindObjectByName("Right")->SetTranslate(NiPoint3(4.0f, 1.0f, 2.0f));
    WriteItemScene("Twin", spTwin);
    WriteItem("", "Sword");
    WriteItem("", "Buckler");
    // Both kinds must be split into left and right pieces, while the sword's kind 3 stays whole.
    for (std::uint32_t uiKind : {17u, 18u}) {
        SCOPED_TRACE("kind " + std::to_string(uiKind));
        ViewSpec kTwin = View(1, "Twin");
        ViewSpec kSword = View(2, "Sword");
        ViewSpec kShield = View(3, "Buckler");
        LoadItems({{1, 5, 12, uiKind}, {2, 5, 12, 3}, {3, 6, 10}}, {kTwin, kSword, kShield});
        ASSERT_NE(Dress(), nullptr);

        // Both pieces at their hands' origins.
        ASSERT_TRUE(m_kLook.EquipItemId(1, 0));
        // The left piece goes on the shield slot and the right one on the weapon slot, although
        // the item is recorded as the right-hand weapon alone.
        NiNode* pkLeft = Equipped(SLOT_SHIELD);
        NiNode* pkRight = Equipped(SLOT_WEAPON);
        ASSERT_NE(pkLeft, nullptr);
        ASSERT_NE(pkRight, nullptr);
        EXPECT_NE(pkLeft->FindObjectByName("LeftMesh"), nullptr);
        EXPECT_NE(pkRight->FindObjectByName("RightMesh"), nullptr);
        // The piece is taken out of the model; the mesh of the whole model must not come along
        // with it.
        EXPECT_EQ(pkRight->FindObjectByName("TwinMesh"), nullptr);
        // The translations of -4 and 4 set above must be gone, otherwise the pieces would float
        // beside the hands.
        EXPECT_EQ(pkLeft->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(pkRight->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(m_kLook.GetRightWeapon(), 1);

        // Taking it off clears both hands and the left-hand record.
        m_kLook.EquipItemId(3, 0);
        // The weapon goes on after the shield, so its left piece takes the shield's slot while the
        // shield stays in the record, as the next check shows.
        m_kLook.EquipItemId(1, 0);
        EXPECT_EQ(m_kLook.GetLeftWeapon(), 3);
        m_kLook.UnequipPosition(12);
        EXPECT_EQ(Equipped(SLOT_SHIELD), nullptr);
        EXPECT_EQ(Equipped(SLOT_WEAPON), nullptr);
        EXPECT_EQ(m_kLook.GetRightWeapon(), EquipLook::kNoItem);
        // Unlike the costume at position 13, a two-piece weapon at position 12 takes the shield's
        // record with it, so no shield comes back here.
        EXPECT_EQ(m_kLook.GetLeftWeapon(), EquipLook::kNoItem);

        // A one-piece weapon after a two-piece one takes the left piece away.
        m_kLook.EquipItemId(1, 0);
        m_kLook.EquipItemId(2, 0);
        EXPECT_EQ(Equipped(SLOT_SHIELD), nullptr);
        ASSERT_NE(Equipped(SLOT_WEAPON), nullptr);
        EXPECT_TRUE(Holds(SLOT_WEAPON, "SwordMesh"));
        m_kLook.ClearBindings();
    }
}

// A costume at position 13 covers the hands without erasing what is recorded for weapon and
// shield. That record is what both hands are restored from.
TEST_F(CharEquipmentTest, TwoPieceCostumeOverAWeaponGivesTheHandsBack) {
    WriteItem("", "Twin", true);
    WriteItem("", "Sword");
    WriteItem("", "Buckler");
    ViewSpec kTwin = View(1, "Twin");
    ViewSpec kSword = View(2, "Sword");
    ViewSpec kShield = View(3, "Buckler");
    LoadItems({{1, 26, 13, 17}, {2, 5, 12, 3}, {3, 6, 10}}, {kTwin, kSword, kShield});
    ASSERT_NE(Dress(), nullptr);
    m_kLook.EquipItemId(2, 0);
    m_kLook.EquipItemId(3, 0);
    // The sword and the shield go on first, so this replaces models on both hands and not just on
    // the right one.
    ASSERT_TRUE(m_kLook.EquipItemId(1, 0));
    ASSERT_NE(Equipped(SLOT_SHIELD), nullptr);
    EXPECT_TRUE(Holds(SLOT_SHIELD, "LeftMesh"));
    EXPECT_TRUE(Holds(SLOT_WEAPON, "RightMesh"));

    // One call has to restore two slots, since the costume occupied the shield slot as well.
    m_kLook.UnequipPosition(13);
    EXPECT_EQ(m_kLook.GetRightCostumeWeapon(), EquipLook::kNoItem);
    ASSERT_NE(Equipped(SLOT_WEAPON), nullptr);
    EXPECT_TRUE(Holds(SLOT_WEAPON, "SwordMesh"));
    ASSERT_NE(Equipped(SLOT_SHIELD), nullptr);
    EXPECT_TRUE(Holds(SLOT_SHIELD, "BucklerMesh"));
}

// An item model with the upgrade points "WUP01" to "WUP03", two names that are no points, and
// a "LODGroup01" for the texture effect.
NiNodePtr BladeModel() {
    NiNodePtr spModel = BuildItemModel("Blade", false, 3);
    // Neither name may count as an upgrade point: "WUP1" lacks the second digit and "XWUP01" has
    // the pattern in the wrong place. An effect started on either would raise the number of starts
    // above two.
    spModel->AttachChild(NamedNode("WUP1"));
    spModel->AttachChild(NamedNode("XWUP01"));
    spModel->AttachChild(BuildPartModel("LODGroup01", 100));
    return spModel;
}

TEST_F(CharEquipmentTest, UpgradeEffectsStartFromLevelTwoOnTheUpgradePoints) {
    WriteItemScene("Blade", BladeModel());
    std::string kError;
    ASSERT_TRUE(WriteUpgradeTexEffect(m_kFolder.Path(), 1, kError)) << kError;
    // The row names effects for level 1 as well (level 0's byte is the id's high byte): that
    // level still shows none.
    looktest::Row kUpEffect = UpEffectRow(9, 7, 1);
    // The level is the index into both byte runs of the row: here the level 1 entry names attached
    // effect 7 and texture effect 1, the values the row already uses for higher levels.
    kUpEffect[kUpEffectAttachedBase + 1] = 7;
    kUpEffect[kUpEffectTextureBase + 1] = 1;
    // Row 4 holds 0xFF in both places, which stands for no effect. Item 2 shares the blade model
    // and differs by this row alone, so its bare look at level 5 comes from the row.
    Load<UpEffectHolder>({UpEffectRow(4, 0xFF, 0xFF), kUpEffect});
    ViewSpec kBlade = View(1, "Blade");
    kBlade.upEffect = 9;
    ViewSpec kPlain = View(2, "Blade");
    kPlain.upEffect = 4;
    LoadItems({{1, 5, 12, 3}, {2, 5, 12, 3}}, {kBlade, kPlain});

    struct Case {
        std::uint16_t usId;
        std::uint8_t ucLevel;
        bool bEffects;
    };
    // Level 2 is the lowest level that shows effects, and 12 is the highest one tried. Item 1 at
    // level 1 has its effects named in the row and still shows none.
    const Case akCases[] = {
        {1, 0, false}, {1, 1, false}, {1, 2, true}, {1, 12, true}, {2, 5, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("item " + std::to_string(kCase.usId) + " level " +
                     std::to_string(kCase.ucLevel));
        // The recorder belongs to the fixture and would otherwise still hold the starts and
        // visibility calls of the case before.
        m_kEffects.m_kStarts.clear();
        m_kEffects.m_kShown.clear();
        ASSERT_NE(Dress(), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemId(kCase.usId, kCase.ucLevel));
        NiNode* pkBlade = Equipped(SLOT_WEAPON);
        ASSERT_NE(pkBlade, nullptr);
        NiGeometry* pkGroupMesh = FirstGeometry(pkBlade->FindObjectByName("LODGroup01"));
        ASSERT_NE(pkGroupMesh, nullptr);
        if (!kCase.bEffects) {
            EXPECT_TRUE(m_kEffects.m_kStarts.empty());
            // m_aEffect is indexed by equip position and then by upgrade point, so [12][0] is the
            // weapon's "WUP01".
            EXPECT_EQ(m_kLook.m_aEffect[12][0], kNoCharEffect);
            EXPECT_EQ(GlowTextureOf(pkGroupMesh), nullptr);
        } else {
            // The model has three upgrade points, but two effects are expected, on "WUP01" and
            // "WUP02". The number 7 in the row is padded to three digits in the effect's name.
            ASSERT_EQ(m_kEffects.m_kStarts.size(), 2u);
            EXPECT_EQ(m_kEffects.m_kStarts[0].name, "itemeffect007");
            EXPECT_EQ(m_kEffects.m_kStarts[0].node, pkBlade->FindObjectByName("WUP01"));
            EXPECT_EQ(m_kEffects.m_kStarts[1].node, pkBlade->FindObjectByName("WUP02"));
            EXPECT_EQ(m_kLook.m_aEffect[12][0], m_kEffects.m_kStarts[0].id);
            EXPECT_EQ(m_kLook.m_aEffect[12][1], m_kEffects.m_kStarts[1].id);
            // The texture effect is the second, separate part: it puts a glow map on the mesh
            // under "LODGroup01" and starts nothing in the recorder.
            EXPECT_NE(GlowTextureOf(pkGroupMesh), nullptr);
            // Hidden until the character's visibility shows them.
            ASSERT_EQ(m_kEffects.m_kShown.size(), 2u);
            EXPECT_FALSE(m_kEffects.m_kShown[0].second);
            EXPECT_FALSE(m_kEffects.m_kShown[1].second);

            m_kLook.UnequipPosition(12);
            EXPECT_EQ(m_kLook.m_aEffect[12][0], kNoCharEffect);
            // Clearing the ids alone would not do: the effects started for the weapon must also
            // have been ended.
            EXPECT_TRUE(m_kEffects.Live().empty());
        }
        m_kLook.ClearBindings();
    }
}

// With the dual byte set, both hands get effects; without it, only the right one does. The points
// have different numbers on the two pieces so that the place of each id can be checked.
TEST_F(CharEquipmentTest, TwoPieceWeaponEffectsGoToBothHandsWithTheDualByte) {
    NiNodePtr spTwin = BuildItemModel("Twin", true, 0);
    NiNode* pkLeftPiece = NiDynamicCast<NiNode>(spTwin->FindObjectByName("Left"));
    NiNode* pkRightPiece = NiDynamicCast<NiNode>(spTwin->FindObjectByName("Right"));
    pkLeftPiece->AttachChild(NamedNode("WUP01"));
    pkRightPiece->AttachChild(NamedNode("WUP02"));
    WriteItemScene("Twin", spTwin);
    Load<UpEffectHolder>({UpEffectRow(9, 11, 0xFF)});
    for (std::uint8_t ucDual : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE("dual " + std::to_string(ucDual));
        ViewSpec kView = View(1, "Twin");
        kView.upEffect = 9;
        ItemSpec kItem{1, 5, 12, 18};
        // The byte sits on the item, not on its view row, so the item table is loaded again for
        // each value while the model and the upgrade row stay the same.
        kItem.dualEffect = ucDual;
        LoadItems({kItem}, {kView});
        m_kEffects.m_kStarts.clear();
        ASSERT_NE(Dress(), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemId(1, 3));
        ASSERT_NE(Equipped(SLOT_SHIELD), nullptr);
        ASSERT_NE(Equipped(SLOT_WEAPON), nullptr);
        NiAVObject* pkLeftPoint = Equipped(SLOT_SHIELD)->FindObjectByName("WUP01");
        NiAVObject* pkRightPoint = Equipped(SLOT_WEAPON)->FindObjectByName("WUP02");
        ASSERT_NE(pkLeftPoint, nullptr);
        ASSERT_NE(pkRightPoint, nullptr);
        ASSERT_EQ(m_kEffects.m_kStarts.size(), ucDual != 0 ? 2u : 1u);
        // The right hand starts first, so start 0 is the same in both cases.
        EXPECT_EQ(m_kEffects.m_kStarts[0].node, pkRightPoint);
        // The second index comes from the point's number and not from the order of starting:
        // "WUP02" is kept at 1 although it started first.
        EXPECT_EQ(m_kLook.m_aEffect[12][1], m_kEffects.m_kStarts[0].id);
        if (ucDual != 0) {
            EXPECT_EQ(m_kEffects.m_kStarts[1].node, pkLeftPoint);
            // The left piece's effect is kept under the shield's position 10, not under the
            // weapon's 12.
            EXPECT_EQ(m_kLook.m_aEffect[10][0], m_kEffects.m_kStarts[1].id);
        }
        // One call for position 12 must end the effect stored under position 10 too, or it would
        // go on running after the weapon is gone.
        m_kLook.UnequipPosition(12);
        EXPECT_TRUE(m_kEffects.Live().empty());
        m_kLook.ClearBindings();
    }
}

// A costume weapon shows the effects of the real weapon it covers, on its own upgrade points. The
// upgrade row and the level come from the covered weapon, since the costume's view names no
// upgrade row.
TEST_F(CharEquipmentTest, CostumeWeaponShowsTheCoveredWeaponsEffects) {
    WriteItem("", "Blade", false, 1);
    WriteItem("", "Fancy", false, 1);
    Load<UpEffectHolder>({UpEffectRow(9, 21, 0xFF)});
    ViewSpec kBlade = View(1, "Blade");
    kBlade.upEffect = 9;
    ViewSpec kFancy = View(2, "Fancy");
    LoadItems({{1, 5, 12, 3}, {2, 26, 13, 3}}, {kBlade, kFancy});
    ASSERT_NE(Dress(), nullptr);
    ASSERT_TRUE(m_kLook.EquipItemId(1, 4));
    // The blade has one upgrade point and so one effect. This is the state that the costume then
    // takes over.
    ASSERT_EQ(m_kEffects.Live().size(), 1u);
    ASSERT_TRUE(m_kLook.EquipItemById(2));
    ASSERT_TRUE(Holds(SLOT_WEAPON, "FancyMesh"));
    std::vector<looktest::RecordingEffects::Start> kLive = m_kEffects.Live();
    // Still one and not two: the effect on the blade ended when the costume replaced it.
    ASSERT_EQ(kLive.size(), 1u);
    EXPECT_EQ(kLive[0].name, "itemeffect021");
    ASSERT_NE(Equipped(SLOT_WEAPON), nullptr);
    EXPECT_EQ(kLive[0].node, Equipped(SLOT_WEAPON)->FindObjectByName("WUP01"));
    // The id moves from the weapon's position 12 to the costume's 13, so taking either item off
    // finds the effects that belong to it.
    EXPECT_EQ(m_kLook.m_aEffect[13][0], kLive[0].id);
    EXPECT_EQ(m_kLook.m_aEffect[12][0], kNoCharEffect);

    // The weapon goes back with its level and its own effects.
    m_kLook.UnequipPosition(13);
    ASSERT_TRUE(Holds(SLOT_WEAPON, "BladeMesh"));
    EXPECT_EQ(m_kLook.m_kEquipLook.GetLevel(LOOK_WEAPON), 4);
    kLive = m_kEffects.Live();
    ASSERT_EQ(kLive.size(), 1u);
    EXPECT_EQ(m_kLook.m_aEffect[12][0], kLive[0].id);
    EXPECT_EQ(m_kLook.m_aEffect[13][0], kNoCharEffect);
}

// Puts the costume on first and the real item afterwards, for both hands. The other order is the
// subject of the test above.
TEST_F(CharEquipmentTest, ReappliedCostumeWeaponsFollowTheWeaponUnderThem) {
    WriteItem("", "Blade", false, 1);
    WriteItem("", "Fancy", false, 1);
    WriteItem("", "Buckler", false, 1);
    WriteItem("", "Veil", false, 1);
    Load<UpEffectHolder>({UpEffectRow(9, 21, 0xFF)});
    ViewSpec kBlade = View(1, "Blade");
    kBlade.upEffect = 9;
    ViewSpec kShield = View(3, "Buckler");
    kShield.upEffect = 9;
    LoadItems({{1, 5, 12, 3}, {2, 26, 13, 3}, {3, 6, 10, 30}, {4, 26, 11, 30}},
              {kBlade, View(2, "Fancy"), kShield, View(4, "Veil")});
    struct Case {
        const char* pcName;
        std::uint16_t usReal;
        std::uint16_t usCostume;
        std::uint32_t uiRealPosition;
        std::uint32_t uiCostumePosition;
        std::uint32_t uiSlot;
        const char* pcCostumeMesh;
    };
    // The same steps run for the right hand with positions 12 and 13 and for the left hand with 10
    // and 11. One ReapplyCostumeWeapon call without arguments has to handle either.
    const Case akCases[] = {
        {"weapon costume", 1, 2, 12, 13, SLOT_WEAPON, "FancyMesh"},
        {"left-hand costume", 3, 4, 10, 11, SLOT_SHIELD, "VeilMesh"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ASSERT_NE(Dress(), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemById(kCase.usCostume));
        // Nothing is worn under the costume yet, and its own view names no upgrade row, so there
        // is no source for effects.
        EXPECT_TRUE(m_kEffects.Live().empty());
        // The real item under the costume only records; re-applying shows its effects on the
        // costume.
        ASSERT_TRUE(m_kLook.EquipItemId(kCase.usReal, 4));
        EXPECT_TRUE(Holds(kCase.uiSlot, kCase.pcCostumeMesh));
        // Equipping the real item leaves the costume in place; this call attaches the costume
        // again and reads the row and the level of the item now recorded beneath it.
        m_kLook.ReapplyCostumeWeapon();
        ASSERT_NE(Equipped(kCase.uiSlot), nullptr);
        EXPECT_TRUE(Holds(kCase.uiSlot, kCase.pcCostumeMesh));
        std::vector<looktest::RecordingEffects::Start> kLive = m_kEffects.Live();
        ASSERT_EQ(kLive.size(), 1u);
        ASSERT_NE(Equipped(kCase.uiSlot), nullptr);
        EXPECT_EQ(kLive[0].node, Equipped(kCase.uiSlot)->FindObjectByName("WUP01"));
        // Kept under the costume's position even though the real item supplied the effect.
        EXPECT_EQ(m_kLook.m_aEffect[kCase.uiCostumePosition][0], kLive[0].id);

        // Taking the real item off keeps the costume on, without the effects.
        m_kLook.UnequipPosition(kCase.uiRealPosition);
        ASSERT_NE(Equipped(kCase.uiSlot), nullptr);
        EXPECT_TRUE(Holds(kCase.uiSlot, kCase.pcCostumeMesh));
        EXPECT_TRUE(m_kEffects.Live().empty());
        m_kLook.ClearBindings();
    }
}

// While the look is locked, equipping a hat, a hat costume or glasses succeeds and fills the
// record but attaches no model. After unlocking, the same call attaches it.
TEST_F(CharEquipmentTest, ALockedLookOnlyRecordsHatsAndEyes) {
    WriteItem("Male\\", "Cap");
    WriteItem("Male\\", "Crown");
    WriteItem("Male\\", "Glasses");
    LoadItems({{1, 0, 1}, {2, 26, 2}, {3, 0, 26}},
              {View(1, "Cap"), View(2, "Crown"), View(3, "Glasses")});
    const struct {
        std::uint16_t usId;
        std::uint32_t uiOffset;
        std::uint32_t uiSlot;
    } akCases[] = {
        {1, LOOK_HAT, SLOT_HAT_ACC}, {2, LOOK_HAT_COSTUME, SLOT_HAT_ACC}, {3, LOOK_EYE, SLOT_EYE}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE("item " + std::to_string(kCase.usId));
        // A new character for each item keeps the hat and the hat costume from covering one
        // another on their shared slot.
        ASSERT_NE(Dress(), nullptr);
        m_kLook.SetLookLocked(true);
        ASSERT_TRUE(m_kLook.EquipItemById(kCase.usId));
        EXPECT_EQ(m_kLook.m_kEquipLook.GetId(kCase.uiOffset), kCase.usId);
        EXPECT_EQ(Equipped(kCase.uiSlot), nullptr);
        m_kLook.SetLookLocked(false);
        // The item is equipped a second time after the unlock, and it is this call that the test
        // relies on to attach the model.
        ASSERT_TRUE(m_kLook.EquipItemById(kCase.usId));
        EXPECT_NE(Equipped(kCase.uiSlot), nullptr);
        m_kLook.ClearBindings();
    }
}

// A model can bring pieces of its own on the hat, back and tail slots. Wearing an item there hides
// them without removing them, so that they can be shown again when the item comes off.
TEST_F(CharEquipmentTest, WornCostumeSlotsHideTheModelsOwnPieces) {
    WriteItem("Male\\", "Crown");
    WriteItem("Male\\", "Cape");
    WriteItem("Male\\", "Brush");
    LoadItems({{1, 26, 2}, {2, 0, 9}, {3, 0, 18}},
              {View(1, "Crown"), View(2, "Cape"), View(3, "Brush")});
    const struct {
        std::uint32_t uiPosition;
        std::uint32_t uiSlot;
    } akCases[] = {{2, SLOT_HAT_ACC}, {9, SLOT_BACK}, {18, SLOT_TAIL}};
    // Ids run 1, 2, 3 in step with akCases, so the cases must stay in the order of the items
    // loaded above.
    std::uint16_t usId = 1;
    for (const auto& kCase : akCases) {
        SCOPED_TRACE("position " + std::to_string(kCase.uiPosition));
        ASSERT_NE(Dress(), nullptr);
        NiNodePtr spOwn = NamedNode("OwnPiece");
        // Stands for a piece of the model itself. It is attached before the item goes on, since
        // equipping is what hides it.
        m_kLook.GetSlotNode(kCase.uiSlot)->AttachChild(spOwn);
        ASSERT_TRUE(m_kLook.EquipItemById(usId++));
        EXPECT_TRUE(spOwn->GetAppCulled());
        ASSERT_NE(Equipped(kCase.uiSlot), nullptr);
        // The item hangs on the same slot node as the hidden piece, so the hiding has to pass over
        // it.
        EXPECT_FALSE(Equipped(kCase.uiSlot)->GetAppCulled());
        m_kLook.UnequipPosition(kCase.uiPosition);
        EXPECT_FALSE(spOwn->GetAppCulled());
        m_kLook.ClearBindings();
    }
}

// Runs the same steps for body, legs and shoes. The real armour and its costume have separate
// records, and the costume decides what is seen while it is worn.
TEST_F(CharEquipmentTest, CostumeOverArmourAndBackKeepsTheArmoursLevel) {
    struct Case {
        std::uint32_t uiArmour;
        std::uint32_t uiCostume;
        std::uint32_t uiOffset;
        std::uint32_t uiCostumeOffset;
        CharBodyKind eKind;
    };
    const Case akCases[] = {
        {7, 8, LOOK_BODY, LOOK_BODY_COSTUME, BODY_KIND_BODY},
        {19, 20, LOOK_LEGS, LOOK_LEGS_COSTUME, BODY_KIND_LEG},
        {21, 22, LOOK_SHOES, LOOK_SHOES_COSTUME, BODY_KIND_SHOES},
    };
    WriteSet(kMale, 3, "armour003");
    WriteSet(kMale, 4, "costume004");
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("armour position " + std::to_string(kCase.uiArmour));
        ViewSpec kArmour = View(1, "Armour");
        kArmour.modelKind = kViewArmourSet;
        kArmour.maleSet = 3;
        kArmour.texture = "armour003";
        ViewSpec kCostume = View(2, "Costume");
        kCostume.modelKind = kViewArmourSet;
        kCostume.maleSet = 4;
        kCostume.texture = "costume004";
        LoadItems({{1, 6, kCase.uiArmour}, {2, 26, kCase.uiCostume}}, {kArmour, kCostume});
        ASSERT_NE(Dress(), nullptr);
        // Checked before the comparisons below, which would say nothing if the textures had failed
        // to load and both sides were null.
        ASSERT_NE(SetTexture(1), nullptr);
        ASSERT_NE(SetTexture(2), nullptr);

        ASSERT_TRUE(m_kLook.EquipItemId(1, 5));
        EXPECT_EQ(m_kLook.m_kEquipLook.GetLevel(kCase.uiOffset), 5);
        // A set change has two visible halves, texture and geometry, and both are checked at each
        // step.
        EXPECT_EQ(looktest::BaseTextureOf(Current(kCase.eKind)), SetTexture(1));
        EXPECT_EQ(Current(kCase.eKind)->GetModelData(), SetData(3, kCase.eKind));

        ASSERT_TRUE(m_kLook.EquipItemById(2));
        EXPECT_EQ(m_kLook.m_kEquipLook.GetId(kCase.uiOffset), 1);
        EXPECT_EQ(m_kLook.m_kEquipLook.GetId(kCase.uiCostumeOffset), 2);
        EXPECT_EQ(looktest::BaseTextureOf(Current(kCase.eKind)), SetTexture(2));
        EXPECT_EQ(Current(kCase.eKind)->GetModelData(), SetData(4, kCase.eKind));
        // The armour under the costume is only recorded.
        ASSERT_TRUE(m_kLook.EquipItemId(1, 6));
        EXPECT_EQ(looktest::BaseTextureOf(Current(kCase.eKind)), SetTexture(2));

        m_kLook.UnequipPosition(kCase.uiCostume);
        EXPECT_EQ(m_kLook.m_kEquipLook.GetLevel(kCase.uiOffset), 6);
        EXPECT_EQ(looktest::BaseTextureOf(Current(kCase.eKind)), SetTexture(1));
        EXPECT_EQ(Current(kCase.eKind)->GetModelData(), SetData(3, kCase.eKind));

        // Without armour the default set comes back.
        m_kLook.UnequipPosition(kCase.uiArmour);
        EXPECT_EQ(m_kLook.m_kEquipLook.GetId(kCase.uiOffset), EquipLook::kNoItem);
        EXPECT_EQ(Current(kCase.eKind)->GetModelData(), SetData(0, kCase.eKind));
        // The costume now goes on with no armour beneath it. Taking it off has no recorded item to
        // return to and must end at set 0.
        m_kLook.EquipItemById(2);
        m_kLook.UnequipPosition(kCase.uiCostume);
        EXPECT_EQ(Current(kCase.eKind)->GetModelData(), SetData(0, kCase.eKind));
        m_kLook.ClearBindings();
    }
}

TEST_F(CharEquipmentTest, CostumeCoversOtherPiecesWithSet255AndUncoversThem) {
    WriteSet(kMale, 4, "costume004");
    WriteSet(kMale, 5, "legs005");
    WriteSet(kMale, 6, "costume006");
    WriteSet(kMale, 255, std::string());
    // The two types differ in the second flag, and it decides about the legs: type 1 covers them,
    // type 2 does not. The first flag is set in both, yet the body stays uncovered, as it is the
    // piece the costume itself shows.
    Load<ItemViewEquipTypeInfoHolder>(
        {EquipTypeRow(1, true, true, false, 1), EquipTypeRow(2, true, false, false, 1)});
    ViewSpec kLongCoat = View(1, "LongCoat");
    kLongCoat.modelKind = kViewArmourSet;
    kLongCoat.maleSet = 4;
    kLongCoat.texture = "costume004";
    kLongCoat.equipType = 1;
    ViewSpec kLegs = View(2, "Legs");
    kLegs.modelKind = kViewArmourSet;
    kLegs.maleSet = 5;
    kLegs.texture = "legs005";
    ViewSpec kShortCoat = View(3, "ShortCoat");
    kShortCoat.modelKind = kViewArmourSet;
    kShortCoat.maleSet = 6;
    kShortCoat.texture = "costume006";
    kShortCoat.equipType = 2;
    LoadItems({{1, 26, 8}, {2, 6, 19}, {3, 26, 8}}, {kLongCoat, kLegs, kShortCoat});
    ASSERT_NE(Dress(), nullptr);
    ASSERT_NE(SetData(255, BODY_KIND_LEG), nullptr);
    // Kept to show that the shoes are not touched at all: the third flag is off, so even the mesh
    // object must stay the same.
    NiGeometry* pkOwnShoes = m_kLook.m_pShoes;

    // The legs go on first with level 3, so that the coat has a visible piece to cover.
    ASSERT_TRUE(m_kLook.EquipItemId(2, 3));
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    EXPECT_EQ(m_kLook.m_abCovered[BODY_KIND_LEG], 1);
    EXPECT_EQ(m_kLook.m_abCovered[BODY_KIND_BODY], 0);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(255, BODY_KIND_LEG));
    EXPECT_EQ(m_kLook.m_pBody->GetModelData(), SetData(4, BODY_KIND_BODY));
    EXPECT_EQ(m_kLook.m_pShoes, pkOwnShoes);
    // Covered legs only record.
    ASSERT_TRUE(m_kLook.EquipItemId(2, 4));
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(255, BODY_KIND_LEG));

    // A costume that covers less gives the legs back, with their level.
    ASSERT_TRUE(m_kLook.EquipItemById(3));
    EXPECT_EQ(m_kLook.m_abCovered[BODY_KIND_LEG], 0);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(5, BODY_KIND_LEG));
    EXPECT_EQ(looktest::BaseTextureOf(m_kLook.m_pLeg), SetTexture(2));
    // This is the level recorded while the legs were hidden, not the 3 they were first worn with.
    EXPECT_EQ(m_kLook.m_kEquipLook.GetLevel(LOOK_LEGS), 4);
    EXPECT_EQ(m_kLook.m_pBody->GetModelData(), SetData(6, BODY_KIND_BODY));

    // Taking the covering costume off uncovers; without legs the default set shows.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    // Taking off legs that are covered changes the record and not the picture: set 255 stays until
    // the coat goes.
    m_kLook.UnequipPosition(19);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(255, BODY_KIND_LEG));
    m_kLook.UnequipPosition(8);
    EXPECT_EQ(m_kLook.m_abCovered[BODY_KIND_LEG], 0);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(0, BODY_KIND_LEG));
    EXPECT_EQ(m_kLook.m_pBody->GetModelData(), SetData(0, BODY_KIND_BODY));
}

// Adds a legs costume to the covering rules. The legs can then show the real legs, the costume or
// set 255, depending on what is worn and in which order it was put on.
TEST_F(CharEquipmentTest, ACoveredCostumeShowsAgainWhenUncovered) {
    WriteSet(kMale, 4, "costume004");
    WriteSet(kMale, 5, "legs005");
    WriteSet(kMale, 7, "skirt007");
    WriteSet(kMale, 255, std::string());
    Load<ItemViewEquipTypeInfoHolder>({EquipTypeRow(1, true, true, false, 1)});
    ViewSpec kLongCoat = View(1, "LongCoat");
    kLongCoat.modelKind = kViewArmourSet;
    kLongCoat.maleSet = 4;
    kLongCoat.texture = "costume004";
    kLongCoat.equipType = 1;
    ViewSpec kLegs = View(2, "Legs");
    kLegs.modelKind = kViewArmourSet;
    kLegs.maleSet = 5;
    kLegs.texture = "legs005";
    ViewSpec kSkirt = View(3, "Skirt");
    kSkirt.modelKind = kViewArmourSet;
    kSkirt.maleSet = 7;
    kSkirt.texture = "skirt007";
    LoadItems({{1, 26, 8}, {2, 6, 19}, {3, 26, 20}}, {kLongCoat, kLegs, kSkirt});
    ASSERT_NE(Dress(), nullptr);
    ASSERT_TRUE(m_kLook.EquipItemId(2, 2));
    ASSERT_TRUE(m_kLook.EquipItemById(3));
    // The coat goes on last and covers the legs costume just as it would cover real legs.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(255, BODY_KIND_LEG));

    // The coat comes off: the legs costume shows again.
    m_kLook.UnequipPosition(8);
    EXPECT_EQ(m_kLook.m_abCovered[BODY_KIND_LEG], 0);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(7, BODY_KIND_LEG));
    EXPECT_EQ(looktest::BaseTextureOf(m_kLook.m_pLeg), SetTexture(3));

    // A legs costume put on over covered legs, then taken off: the legs stay covered.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    // The same items in the other order: a legs costume put on after the coat is shown, although
    // the coat still covers the legs.
    ASSERT_TRUE(m_kLook.EquipItemById(3));
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(7, BODY_KIND_LEG));
    // The coat is still worn, so the way back leads to set 255 and not to the real legs of set 5.
    m_kLook.UnequipPosition(20);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(255, BODY_KIND_LEG));
    // With both costumes gone, the real legs return with the level they were given at the start.
    m_kLook.UnequipPosition(8);
    EXPECT_EQ(m_kLook.m_pLeg->GetModelData(), SetData(5, BODY_KIND_LEG));
    EXPECT_EQ(m_kLook.m_kEquipLook.GetLevel(LOOK_LEGS), 2);
}

// A hat's equip type can choose which hair parts show. A type without a row leaves the current
// mask alone, for hats and hat costumes alike.
TEST_F(CharEquipmentTest, HatsApplyTheirEquipTypeMaskOrLeaveIt) {
    WriteItem("Male\\", "Cap");
    Load<ItemViewEquipTypeInfoHolder>({EquipTypeRow(3, false, false, false, 0x04)});
    struct Case {
        std::uint32_t uiPosition;
        std::uint32_t uiEquipType;
        std::uint32_t uiShownParts; // bit k: hair part k shown afterwards
        std::uint8_t ucMasked;
    };
    // In a mask, bit k + 1 stands for hair part k. Type 3 has mask 0x04, bit 2, so part 1 shows,
    // written here as 0x02. Type 77 has no row, so the mask 0x08 set beforehand stays and part 2
    // shows, written as 0x04.
    const Case akCases[] = {
        {1, 3, 0x02, 1},
        {1, 77, 0x04, 1},
        {2, 3, 0x02, 1},
        {2, 77, 0x04, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("position " + std::to_string(kCase.uiPosition) + " type " +
                     std::to_string(kCase.uiEquipType));
        ViewSpec kCap = View(1, "Cap");
        kCap.equipType = kCase.uiEquipType;
        LoadItems({{1, 0, kCase.uiPosition}}, {kCap});
        ASSERT_NE(Dress(), nullptr);
        // Puts a node in each hair part, since the checks below read the culling state of every
        // one of them.
        for (NiNodePtr& rspPart : m_kLook.m_aspHairPart) {
            rspPart = new NiNode;
        }
        // Before the hat: only hair part 2 shows.
        m_kLook.ShowPartsMask(0x08);
        ASSERT_TRUE(m_kLook.EquipItemById(1));
        ASSERT_NE(Equipped(SLOT_HAT_ACC), nullptr);
        for (std::uint32_t k = 0; k < kHairPartCount; k++) {
            EXPECT_EQ(!m_kLook.m_aspHairPart[k]->GetAppCulled(),
                      (kCase.uiShownParts & (1u << k)) != 0)
                << "part " << k;
        }
        // Also set for type 77: the mask applied before the hat is still in force.
        EXPECT_EQ(m_kLook.m_bPartsMasked, kCase.ucMasked);

        // Off again: every part shows.
        m_kLook.UnequipPosition(kCase.uiPosition);
        EXPECT_EQ(Equipped(SLOT_HAT_ACC), nullptr);
        for (const NiNodePtr& spPart : m_kLook.m_aspHairPart) {
            EXPECT_FALSE(spPart->GetAppCulled());
        }
        m_kLook.ClearBindings();
    }
}

// The hat and its costume share a slot, and the hat's sub items come and go with the hat's
// visibility. The records of the two stay independent throughout.
TEST_F(CharEquipmentTest, HatCostumeHidesTheHatAndGivesItBack) {
    WriteItem("Male\\", "Cap");
    WriteItem("Male\\", "Crown");
    WriteScene("ResChar\\Common\\_CsubFeather.nif", BuildPartModel("_CsubFeather", 90));
    ViewSpec kCap = View(1, "Cap");
    kCap.maleSubItems = {{2, "_CsubFeather", ""}};
    ViewSpec kCrown = View(2, "Crown");
    LoadItems({{1, 0, 1}, {2, 26, 2}}, {kCap, kCrown});
    ASSERT_NE(Dress(), nullptr);
    // The hat's sub items are kept as those of position 2.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    // The hat is at position 1, yet its sub items are counted under 2, which is also the number in
    // the node's name "_SubItem02". Asking for position 1 would be the wrong question.
    EXPECT_EQ(m_kLook.GetSubItemCount(2), 1u);
    EXPECT_EQ(ChildrenNamed(m_kLook.GetSlotNode(SLOT_HAIR_LINK), "_SubItem02"), 1u);
    ASSERT_TRUE(m_kLook.EquipItemById(2));
    // The crown has no sub items of its own, so the count drops to 0 when it replaces the hat.
    EXPECT_EQ(m_kLook.GetSubItemCount(2), 0u);
    // Equipping the hat again under the crown must not bring back the hat's model.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    EXPECT_TRUE(Holds(SLOT_HAT_ACC, "CrownMesh"));
    m_kLook.UnequipPosition(2);
    ASSERT_NE(Equipped(SLOT_HAT_ACC), nullptr);
    EXPECT_TRUE(Holds(SLOT_HAT_ACC, "CapMesh"));
    // The sub items return together with the cap, built again from the hat's view row.
    EXPECT_EQ(m_kLook.GetSubItemCount(2), 1u);
    EXPECT_EQ(m_kLook.m_kEquipLook.GetId(LOOK_HAT_COSTUME), EquipLook::kNoItem);
    ASSERT_TRUE(m_kLook.EquipItemById(2));
    // Removes the covered hat: its record empties while the crown stays on the slot.
    m_kLook.UnequipPosition(1);
    EXPECT_TRUE(Holds(SLOT_HAT_ACC, "CrownMesh"));
    EXPECT_EQ(m_kLook.m_kEquipLook.GetId(LOOK_HAT), EquipLook::kNoItem);
    // Without the costume the hat takes its sub items off with it.
    m_kLook.UnequipPosition(2);
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    EXPECT_EQ(m_kLook.GetSubItemCount(2), 1u);
    m_kLook.UnequipPosition(1);
    EXPECT_EQ(m_kLook.GetSubItemCount(2), 0u);
    EXPECT_EQ(Equipped(SLOT_HAT_ACC), nullptr);
}

// Goes through the whole mapping from sub-position to slot. The test model contains a whole mesh
// and a left and a right piece, so it can be seen which part ended up where.
TEST_F(CharEquipmentTest, EverySubPositionAttachesOnItsSlots) {
    NiNodePtr spSub = BuildItemModel("_CsubLR", true, 0);
    WriteScene("ResChar\\Common\\_CsubLR.nif", spSub);
    // W is the whole model, L its left piece and R its right piece.
    enum Part { W, L, R };
    struct Target {
        std::uint32_t uiSlot;
        Part ePart;
    };
    struct Case {
        std::uint32_t uiSubPosition;
        std::vector<Target> kTargets;
    };
    // From 11 to 25 the numbers come in threes: both sides, left alone, right alone. So 11 fills
    // slots 7 and 8, 12 slot 7 and 13 slot 8. The last group differs, as 27 and 28 attach the
    // whole model to slots 15 and 16. Numbers 0, 8 and 29 attach nothing.
    const Case akCases[] = {
        {1, {{0, W}}},
        {2, {{1, W}}},
        {3, {{2, W}}},
        {4, {{3, W}}},
        {5, {{4, W}}},
        {6, {{5, W}}},
        {7, {{6, W}}},
        {8, {}},
        {9, {{13, W}}},
        {10, {{14, W}}},
        {11, {{7, L}, {8, R}}},
        {12, {{7, L}}},
        {13, {{8, R}}},
        {14, {{17, L}, {18, R}}},
        {15, {{17, L}}},
        {16, {{18, R}}},
        {17, {{12, R}, {11, L}}},
        {18, {{11, L}}},
        {19, {{12, R}}},
        {20, {{19, L}, {20, R}}},
        {21, {{19, L}}},
        {22, {{20, R}}},
        {23, {{21, L}, {22, R}}},
        {24, {{21, L}}},
        {25, {{22, R}}},
        {26, {{15, L}, {16, R}}},
        {27, {{15, W}}},
        {28, {{16, W}}},
        {29, {}},
        {0, {}},
    };
    // One character serves all the cases, which works because each ends by removing its sub items
    // and checking that none are left.
    ASSERT_NE(Dress(), nullptr);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("sub-position " + std::to_string(kCase.uiSubPosition));
        // The 5 is the equip position under which the sub items are kept, and the name passed last
        // is given to the attached nodes. Neither influences the slot.
        m_kLook.AttachSubItem(5, kCase.uiSubPosition, "_CsubLR", "", "_SubItem05");
        EXPECT_EQ(m_kLook.GetSubItemCount(5), kCase.kTargets.size());
        std::uint32_t uiFound = 0;
        for (std::uint32_t uiSlot = 0; uiSlot < SLOT_COUNT; uiSlot++) {
            // The sum over all slots must equal the number of targets, so a part hung on a further
            // slot is noticed.
            uiFound += ChildrenNamed(m_kLook.GetSlotNode(uiSlot), "_SubItem05");
        }
        EXPECT_EQ(uiFound, kCase.kTargets.size());
        for (const Target& kTarget : kCase.kTargets) {
            NiNode* pkSub = ChildNamed(m_kLook.GetSlotNode(kTarget.uiSlot), "_SubItem05");
            ASSERT_NE(pkSub, nullptr) << "slot " << kTarget.uiSlot;
            const bool bLeft = pkSub->FindObjectByName("LeftMesh") != nullptr;
            const bool bRight = pkSub->FindObjectByName("RightMesh") != nullptr;
            const bool bWhole = pkSub->FindObjectByName("_CsubLRMesh") != nullptr;
            // The whole model contains both side pieces, so for W all three meshes are found. For
            // L just "LeftMesh" is found, and for R just "RightMesh".
            EXPECT_EQ(bWhole, kTarget.ePart == W) << "slot " << kTarget.uiSlot;
            EXPECT_EQ(bLeft, kTarget.ePart != R) << "slot " << kTarget.uiSlot;
            EXPECT_EQ(bRight, kTarget.ePart != L) << "slot " << kTarget.uiSlot;
        }
        m_kLook.RemoveSubItems(5);
        EXPECT_EQ(m_kLook.GetSubItemCount(5), 0u);
        for (std::uint32_t uiSlot = 0; uiSlot < SLOT_COUNT; uiSlot++) {
            EXPECT_EQ(ChildrenNamed(m_kLook.GetSlotNode(uiSlot), "_SubItem05"), 0u);
        }
    }
}

// An entry with sub-position 0 ends the list, whereas an entry that cannot be attached is passed
// over and the list goes on.
TEST_F(CharEquipmentTest, SubItemListsEndAtTheFirstEmptyEntry) {
    WriteScene("ResChar\\Common\\_CsubA.nif", BuildPartModel("_CsubA", 80));
    WriteItem("", "Sword");
    struct Case {
        const char* pcName;
        std::uint8_t ucGender;
        // Inside this struct kMale and kFemale are the two lists. In the initialisers below, the
        // same names mean the gender constants.
        std::vector<SubItemSpec> kMale;
        std::vector<SubItemSpec> kFemale;
        std::vector<std::uint32_t> kSlots;
    };
    // In the third case the missing model is skipped and the entries 3 and 9 fill slots 2 and 13.
    // In the fourth, sub-position 8 has no slot, and entry 4 after it still fills slot 3. The
    // female case must use 6, slot 5, and not the male list's 1.
    const Case akCases[] = {
        {"first entry empty", kMale, {{0, "_CsubA", ""}, {1, "_CsubA", ""}}, {}, {}},
        {"ends at the empty entry",
         kMale,
         {{1, "_CsubA", ""}, {0, "_CsubA", ""}, {2, "_CsubA", ""}},
         {},
         {0}},
        {"a missing model is skipped",
         kMale,
         {{1, "_Cmissing", ""}, {3, "_CsubA", ""}, {9, "_CsubA", ""}},
         {},
         {2, 13}},
        {"sub-position 8 attaches nothing", kMale, {{8, "_CsubA", ""}, {4, "_CsubA", ""}}, {}, {3}},
        {"female entries", kFemale, {{1, "_CsubA", ""}}, {{6, "_CsubA", ""}}, {5}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ViewSpec kView = View(1, "Sword");
        kView.maleSubItems = kCase.kMale;
        kView.femaleSubItems = kCase.kFemale;
        LoadItems({{1, 5, 12, 3}}, {kView});
        ASSERT_NE(Dress(kCase.ucGender), nullptr);
        ASSERT_TRUE(m_kLook.EquipItemById(1));
        // Each sub-position that attaches here fills one slot, so the number of slots is also the
        // number of sub items.
        EXPECT_EQ(m_kLook.GetSubItemCount(12), kCase.kSlots.size());
        for (std::uint32_t uiSlot : kCase.kSlots) {
            EXPECT_EQ(ChildrenNamed(m_kLook.GetSlotNode(uiSlot), "_SubItem12"), 1u)
                << "slot " << uiSlot;
        }
        // Equipping again replaces the sub items; taking off removes them.
        ASSERT_TRUE(m_kLook.EquipItemById(1));
        // The count must not double: the old sub items go before the new ones are attached.
        EXPECT_EQ(m_kLook.GetSubItemCount(12), kCase.kSlots.size());
        m_kLook.UnequipPosition(12);
        EXPECT_EQ(m_kLook.GetSubItemCount(12), 0u);
        m_kLook.ClearBindings();
    }
}

// The pet's effect needs three things together: the pet is worn, its item flag is 1 and the active
// state is set. Losing one of them ends the effect.
TEST_F(CharEquipmentTest, PetEffectRunsOnTheMiniNodeWhileThePetIsActive) {
    NiNodePtr spPet = BuildItemModel("Pet", false, 0);
    NiNodePtr spHolder = NamedNode("PetBody");
    // The node sits one level below the pet's own children, so it is found only by a search
    // through the whole model.
    spHolder->AttachChild(NamedNode("MiniMon"));
    spPet->AttachChild(spHolder);
    WriteItemScene("Pet", spPet);
    WriteItemScene("Stone", BuildItemModel("Stone", false, 0));
    ItemSpec kPet{1, 0, 28};
    kPet.petFlag = 1;
    ViewSpec kPetView = View(1, "Pet");
    ViewSpec kStoneView = View(2, "Stone");
    ItemSpec kStone{2, 0, 28};
    kStone.petFlag = 2;
    LoadItems({kPet, kStone}, {kPetView, kStoneView});
    ASSERT_NE(Dress(), nullptr);

    // Inactive: no effect.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    EXPECT_TRUE(m_kEffects.m_kStarts.empty());
    EXPECT_EQ(m_kLook.m_iPetEffect, kNoCharEffect);

    // Active: on the "Mini" node under the chest.
    m_kLook.m_bPetActive = 1;
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    ASSERT_EQ(m_kEffects.m_kStarts.size(), 1u);
    // The name is that of the node found in the model with "_Auto" added.
    EXPECT_EQ(m_kEffects.m_kStarts[0].name, "MiniMon_Auto");
    ASSERT_NE(Equipped(SLOT_CHEST), nullptr);
    EXPECT_EQ(m_kEffects.m_kStarts[0].node, Equipped(SLOT_CHEST)->FindObjectByName("MiniMon"));
    EXPECT_EQ(m_kLook.m_iPetEffect, m_kEffects.m_kStarts[0].id);

    // Off by the server's state.
    m_kLook.SetPetEffect(false);
    EXPECT_EQ(m_kLook.m_iPetEffect, kNoCharEffect);
    // Switching the effect off clears the active state too, which is why the test sets it again
    // before switching the effect on.
    EXPECT_EQ(m_kLook.m_bPetActive, 0);
    EXPECT_TRUE(m_kEffects.Live().empty());
    m_kLook.m_bPetActive = 1;
    m_kLook.SetPetEffect(true);
    EXPECT_EQ(m_kEffects.Live().size(), 1u);

    // A pet whose flag is not 1 runs none.
    ASSERT_TRUE(m_kLook.EquipItemById(2));
    EXPECT_TRUE(m_kEffects.Live().empty());
    m_kLook.SetPetEffect(true);
    // For this pet even a request to switch the effect on leaves the active state at 0.
    EXPECT_EQ(m_kLook.m_bPetActive, 0);
    EXPECT_TRUE(m_kEffects.Live().empty());

    // Taking the pet off ends its effect.
    ASSERT_TRUE(m_kLook.EquipItemById(1));
    m_kLook.m_bPetActive = 1;
    m_kLook.SetPetEffect(true);
    ASSERT_EQ(m_kEffects.Live().size(), 1u);
    // The active state is cleared along with the effect, so a pet put on later starts out
    // inactive.
    m_kLook.UnequipPosition(28);
    EXPECT_TRUE(m_kEffects.Live().empty());
    EXPECT_EQ(m_kLook.m_bPetActive, 0);
    EXPECT_EQ(Equipped(SLOT_CHEST), nullptr);
}

// Three stages can fail: item 3 has no item row, item 2 has no view row, and item 1 has both rows
// but no model file. The first two refuse the item, while the last still records it.
TEST_F(CharEquipmentTest, MissingItemsOrRowsEquipNothing) {
    ViewSpec kView = View(1, "Sword");
    LoadItems({{1, 5, 12, 3}, {2, 5, 12, 3}}, {kView});
    ASSERT_NE(Dress(), nullptr);
    EXPECT_FALSE(m_kLook.EquipItem(nullptr));
    EXPECT_FALSE(m_kLook.EquipItemRecord(nullptr));
    EXPECT_FALSE(m_kLook.EquipItemById(3));
    // An item without a view row records nothing.
    EXPECT_FALSE(m_kLook.EquipItemById(2));
    EXPECT_EQ(m_kLook.GetRightWeapon(), EquipLook::kNoItem);
    // A model file that is missing still records.
    ItemRecord kRecord;
    kRecord.m_usItemId = 1;
    // Success here means that the item was recorded. The slot can stay empty, so a caller cannot
    // conclude from true that a model is attached.
    EXPECT_TRUE(m_kLook.EquipItemRecord(&kRecord));
    EXPECT_EQ(m_kLook.GetRightWeapon(), 1);
    EXPECT_EQ(Equipped(SLOT_WEAPON), nullptr);
}

} // namespace
