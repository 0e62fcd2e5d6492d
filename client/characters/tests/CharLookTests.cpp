/*
 * Binds character models to looks and checks what equipment, hair, faces and masks leave behind in
 * record bytes, scene nodes, textures and recorded effects. Where tables matter their rows are
 * loaded first; a model is then assembled or built, and binding it fills the slot, face and eye
 * pointers that the later calls work on. The class has to be set before the bind, because a look
 * left at its default class takes the simple bind of six slots. Expected face and detail textures
 * are fetched from the shared part cache, so they are compared as pointers, not as pixels. Several
 * tests run their cases on one look, and there the order of the cases matters.
 */
#include "client/characters/CharLook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/charmodels/CharModelWriter.h"

using namespace looktest;

namespace {

// The children of the slot node named name.
std::uint32_t ChildrenNamed(NiNode* pkNode, const char* pcName) {
    std::uint32_t uiCount = 0;
    // The null test is part of the loop condition, so a slot that was never bound counts as zero.
    // Only direct children are looked at.
    for (std::uint32_t ui = 0; pkNode != nullptr && ui < pkNode->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        // A child array may hold empty places and an object may have no name; both must be ruled
        // out before strcmp, which cannot take null.
        if (pkChild != nullptr && pkChild->GetName() != nullptr &&
            std::strcmp(pkChild->GetName(), pcName) == 0) {
            uiCount++;
        }
    }
    return uiCount;
}

// Every "EquipedNode" below the object.
std::uint32_t EquipedNodesBelow(NiAVObject* pkObject) {
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    // Geometry and other objects that are not nodes end the recursion here.
    if (pkNode == nullptr) {
        return 0;
    }
    // Each node counts its matching children and the recursion then goes below them, so no child
    // is counted twice. The object the walk starts from is not counted itself.
    std::uint32_t uiCount = ChildrenNamed(pkNode, kEquipedNodeName);
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        uiCount += EquipedNodesBelow(pkNode->GetAt(ui));
    }
    return uiCount;
}

class CharLookAssemblyTest : public CharLookTest {};

} // namespace

TEST(EquipLookTest, LevelsShareTheirBytesAsNibbles) {
    EquipLook kLook;
    // Ids take two bytes each, so the valid offsets are the even ones.
    for (std::uint32_t ui = 0; ui < EquipLook::kIdBytes; ui += 2) {
        EXPECT_EQ(kLook.GetId(ui), EquipLook::kNoItem) << ui;
    }
    // Or-ing the three level bytes gives 0 only when all of them are 0, so one check covers the
    // levels of a new record.
    EXPECT_EQ(kLook.m_aucBytes[40] | kLook.m_aucBytes[41] | kLook.m_aucBytes[42], 0);
    struct Case {
        std::uint32_t uiOffset;
        std::uint32_t uiByte;
        std::uint8_t ucByteValue;
    };
    // Level 9 of each item: the nibble it sits in.
    const Case akCases[] = {
        {LOOK_LEFT_HAND, 40, 0x09}, {LOOK_WEAPON, 40, 0x90}, {LOOK_BODY, 41, 0x09},
        {LOOK_LEGS, 41, 0x90},      {LOOK_SHOES, 42, 0x09},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiOffset);
        EquipLook kOne;
        // A new record for each case lets the whole byte be compared: the weapon's 9 must give
        // 0x90 in byte 40, which also shows that the low nibble stayed 0.
        kOne.SetLevel(kCase.uiOffset, 9);
        EXPECT_EQ(kOne.m_aucBytes[kCase.uiByte], kCase.ucByteValue);
        EXPECT_EQ(kOne.GetLevel(kCase.uiOffset), 9);
    }
    // The two items of byte 40 keep each other's level; a level above 15 keeps its low bits.
    kLook.SetLevel(LOOK_WEAPON, 7);
    // 18 is 0x12, whose low four bits are 2. With the weapon's 7 in the high nibble the byte
    // becomes 0x72, so the excess bit must not run over into the neighbour's level.
    kLook.SetLevel(LOOK_LEFT_HAND, 18);
    EXPECT_EQ(kLook.GetLevel(LOOK_WEAPON), 7);
    EXPECT_EQ(kLook.GetLevel(LOOK_LEFT_HAND), 2);
    EXPECT_EQ(kLook.m_aucBytes[40], 0x72);
    // Offsets without a level neither give nor take one; odd and far offsets have no id.
    kLook.SetLevel(LOOK_HAT, 5);
    EXPECT_EQ(kLook.GetLevel(LOOK_HAT), 0);
    // The hat has no nibble. Byte 42 belongs to the shoes, and a hat level that spilled into it
    // would show here.
    EXPECT_EQ(kLook.m_aucBytes[42], 0);
    // Offset 3 would straddle two ids, and offset 40 is the first level byte, where an accepted id
    // would overwrite the 0x72 from above.
    kLook.SetId(3, 0x1234);
    kLook.SetId(40, 0x1234);
    EXPECT_EQ(kLook.GetId(3), EquipLook::kNoItem);
    EXPECT_EQ(kLook.m_aucBytes[40], 0x72);
    // An id is stored low byte first, and the pet's ends at byte 39, directly before the level
    // bytes.
    kLook.SetId(LOOK_PET, 0xBEEF);
    EXPECT_EQ(kLook.m_aucBytes[38], 0xEF);
    EXPECT_EQ(kLook.m_aucBytes[39], 0xBE);
}

TEST_F(CharLookAssemblyTest, AppearanceFillsThePartSetAndAFaceValueOf255Keeps) {
    // The face value picks a row by its position: face 0 is model 2 with texture 3, face 1 changes
    // only the texture, face 2 changes neither, and from 3 on there is no row.
    std::vector<Row> kFaces = {FaceRow(2, 3), FaceRow(255, 1), FaceRow(255, 255)};
    Load<FaceInfoHolder>(kFaces);
    CharLook kLook;
    EXPECT_EQ(kLook.m_ucGender, 1);
    EXPECT_EQ(kLook.m_ucHairId, 0xFF);
    EXPECT_EQ(kLook.m_iRidingId, -1);
    EXPECT_FLOAT_EQ(kLook.GetHeadHeight(), kUnboundHeadHeight);
    // A mob id other than the expected 0xFFFF is planted so that the reset by SetFromAppearance
    // can be seen.
    kLook.m_usMobId = 77;

    CharAppearance kAppearance;
    kAppearance.SetLookField(2);
    kAppearance.SetClassId(23);
    kAppearance.SetGender(0);
    kAppearance.SetHairId(4);
    kAppearance.SetHairColor(5);
    kAppearance.SetFace(0);
    SetFromAppearance(kLook, kAppearance);
    EXPECT_EQ(kLook.m_ucClass, 23);
    EXPECT_EQ(kLook.m_ucGender, 0);
    EXPECT_EQ(kLook.m_ucHairId, 4);
    EXPECT_EQ(kLook.m_ucHairColour, 5);
    EXPECT_EQ(kLook.m_ucLookFlags, 2);
    EXPECT_EQ(kLook.m_usMobId, 0xFFFF);
    EXPECT_EQ(kLook.m_ucFaceModel, 2);
    EXPECT_EQ(kLook.m_ucFaceTexture, 3);

    struct Case {
        std::uint8_t ucFace;
        std::uint8_t ucModel;
        std::uint8_t ucTexture;
    };
    const Case akCases[] = {
        {1, 2, 1}, // the model number 255 keeps 2
        {2, 2, 1}, // both 255
        {9, 2, 1}, // no row
    };
    // The same look goes through all cases, so each starts from the result before it. From 2 and
    // 3, face 1 keeps model 2 and takes texture 1; the two later faces must leave exactly that
    // pair. In another order the expected values would differ.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucFace));
        kAppearance.SetFace(kCase.ucFace);
        SetFromAppearance(kLook, kAppearance);
        EXPECT_EQ(kLook.m_ucFaceModel, kCase.ucModel);
        EXPECT_EQ(kLook.m_ucFaceTexture, kCase.ucTexture);
    }
}

TEST_F(CharLookAssemblyTest, PlayerModelsBindTheirSlotsLevelsFaceAndEyeShape) {
    // Two classes go through the same checks, each with a new look and a newly assembled model.
    for (const std::uint8_t ucClass : {std::uint8_t{1}, std::uint8_t{21}}) {
        SCOPED_TRACE(static_cast<int>(ucClass));
        CharLook kLook;
        NiNode* pkModel = Assemble(kLook, ucClass, 1);
        ASSERT_NE(pkModel, nullptr);
        for (std::uint32_t ui = 0; ui < SLOT_COUNT; ui++) {
            ASSERT_NE(kLook.GetSlotNode(ui), nullptr) << kCharLookSlotNames[ui];
            EXPECT_STREQ(kLook.GetSlotNode(ui)->GetName(), kCharLookSlotNames[ui]);
        }
        EXPECT_EQ(kLook.m_uiLodLevels, 3u);
        // The current body is the one of detail level 0, and its parent's name confirms that the
        // array starts with the finest level's node.
        EXPECT_EQ(kLook.m_pBody, kLook.m_apBodyLod[0]);
        EXPECT_STREQ(kLook.m_pBody->GetParent()->GetName(), "LOD0");
        ASSERT_NE(kLook.m_pDefaultFace, nullptr);
        EXPECT_STREQ(kLook.m_pDefaultFace->GetName(), "#Face");
        ASSERT_NE(kLook.m_pEyeShape, nullptr);
        EXPECT_TRUE(kLook.m_pEyeShape->GetAppCulled()) << "the closed eyes wait for a blink";
        EXPECT_FLOAT_EQ(kLook.GetHeadHeight(),
                        kLook.GetSlotNode(SLOT_HAIR_LINK)->GetWorldTranslate().z);
        // The height is the node's world height: a raised character has its head higher.
        const float fHead = kLook.GetHeadHeight();
        m_spCharRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 10.0f));
        // World positions change only in Update. Without it the bind below would still see the old
        // height, and the 10 units would be missing.
        m_spCharRoot->Update(0.0f);
        EXPECT_TRUE(kLook.BindModel(pkModel));
        EXPECT_FLOAT_EQ(kLook.GetHeadHeight(), fHead + 10.0f);
        EXPECT_EQ(kLook.GetShaderState()->m_pkRoot, pkModel);

        // An empty record equips nothing: only the body's own pieces remain.
        kLook.RefreshEquipment();
        kLook.RefreshPreviewEquipment();
        // The whole model is searched, not just the slots, so a piece hung in the wrong place
        // would be found too.
        EXPECT_EQ(EquipedNodesBelow(pkModel), 0u);
        for (std::uint32_t ui = 0; ui < EquipLook::kIdBytes; ui += 2) {
            EXPECT_EQ(kLook.m_kEquipLook.GetId(ui), EquipLook::kNoItem);
        }
        EXPECT_EQ(kLook.m_pBody, kLook.m_apBodyLod[0]);
        EXPECT_STREQ(kLook.m_pBody->GetParent()->GetName(), "LOD0");
        EXPECT_TRUE(m_kEffects.m_kStarts.empty());
    }
}

TEST_F(CharLookAssemblyTest, HeadHeightAndSimpleBindsFollowTheModelsNodes) {
    // A body without "HairLink".
    CharBodyOptions kOptions;
    // The missing slot is tolerated here because the class is set: the bind succeeds, leaves that
    // slot null and still fills the others.
    kOptions.skipSlots = {"HairLink"};
    NiNodePtr spNoHairLink = BuildCharBody(kOptions);
    spNoHairLink->Update(0.0f);
    CharLook kPlayer;
    kPlayer.m_ucClass = 1;
    EXPECT_TRUE(kPlayer.BindModel(spNoHairLink));
    EXPECT_FLOAT_EQ(kPlayer.GetHeadHeight(), kDefaultHeadHeight);
    EXPECT_EQ(kPlayer.GetSlotNode(SLOT_HAIR_LINK), nullptr);
    EXPECT_NE(kPlayer.GetSlotNode(SLOT_CHEST), nullptr);

    // A simple model binds six slots and stops at the first one it lacks.
    struct Case {
        const char* pcWhat;
        std::vector<std::string> kSkip;
        bool bBound;
        std::vector<std::uint32_t> kBound;
    };
    // The last list holds the slot indices expected to be filled. The simple bind tries "HairLink"
    // first, so without it nothing is bound. "Shield" comes third, so without it slots 1 and 5 are
    // already filled and stay so, although the bind reports failure.
    const Case akCases[] = {
        {"all six", {}, true, {1, 5, 9, 10, 15, 16}},
        {"no shield", {"Shield"}, false, {1, 5}},
        {"no hair link", {"HairLink"}, false, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CharBodyOptions kSimple;
        kSimple.skipSlots = kCase.kSkip;
        NiNodePtr spModel = BuildCharBody(kSimple);
        spModel->Update(0.0f);
        CharLook kLook;
        // The class is left at its default, which is what selects the simple bind.
        EXPECT_EQ(kLook.BindModel(spModel), kCase.bBound);
        std::vector<std::uint32_t> kBound;
        for (std::uint32_t ui = 0; ui < SLOT_COUNT; ui++) {
            if (kLook.GetSlotNode(ui) != nullptr) {
                kBound.push_back(ui);
            }
        }
        EXPECT_EQ(kBound, kCase.kBound);
        // Even a successful simple bind leaves the default face unset and the number of detail
        // levels at 0.
        EXPECT_EQ(kLook.m_pDefaultFace, nullptr);
        EXPECT_EQ(kLook.m_uiLodLevels, 0u);
    }

    // A slot whose named object is not a node stays empty.
    NiNodePtr spOdd = BuildCharBody(CharBodyOptions());
    NiAVObject* pkBelt = spOdd->FindObjectByName("Belt");
    ASSERT_NE(pkBelt, nullptr);
    // The real belt node is renamed so that the search for "Belt" can only reach the body mesh,
    // which gets the name below. The mesh is geometry, so the slot stays null while the bind as a
    // whole still succeeds.
    pkBelt->SetName("OldBelt");
    NiGeometry* pkMesh = FindBodyMesh(spOdd, "Body");
    ASSERT_NE(pkMesh, nullptr);
    pkMesh->SetName("Belt");
    CharLook kOddLook;
    kOddLook.m_ucClass = 1;
    EXPECT_TRUE(kOddLook.BindModel(spOdd));
    EXPECT_EQ(kOddLook.GetSlotNode(SLOT_BELT), nullptr);
}

TEST_F(CharLookAssemblyTest, SlotsTakeOneEquipedNodeAndKeepTheirDefaultPieces) {
    CharLook kLook;
    NiNode* pkModel = Assemble(kLook, 1, 1);
    ASSERT_NE(pkModel, nullptr);
    NiNode* pkSlot = kLook.GetSlotNode(SLOT_BACK);
    NiNodePtr spDefault = BuildPartModel("DefaultCape", 40);
    pkSlot->AttachChild(spDefault);
    // The effect is stored under position 9, the number passed to AttachToSlot below. Attaching at
    // a position must remove that position's effects and clear their ids, or they would outlive
    // the piece they belong to.
    kLook.m_aEffect[9][0] = m_kEffects.AddEffectOnNode("Old", pkSlot);

    NiNodePtr spFirst = BuildPartModel("Cape", 90);
    NiNodePtr spSecond = BuildPartModel("Wings", 90);
    EXPECT_TRUE(kLook.AttachToSlot(SLOT_BACK, spFirst, 9));
    EXPECT_STREQ(spFirst->GetName(), kEquipedNodeName);
    EXPECT_EQ(m_kEffects.m_kRemoved, std::vector<CharEffectId>{1}) << "the position's effects";
    EXPECT_EQ(kLook.m_aEffect[9][0], kNoCharEffect);
    EXPECT_TRUE(kLook.AttachToSlot(SLOT_BACK, spSecond, 9));
    // The replaced piece is detached, but the test's own smart pointer keeps it alive, so its
    // parent can still be read.
    EXPECT_EQ(spFirst->GetParent(), nullptr);
    EXPECT_EQ(spSecond->GetParent(), pkSlot);
    EXPECT_EQ(ChildrenNamed(pkSlot, kEquipedNodeName), 1u);

    // Despite the method's name, false hides the slot's default pieces and leaves the equipped one
    // visible. The cape the body came with gives way to the worn one.
    kLook.ShowSlotEquipment(SLOT_BACK, false);
    EXPECT_TRUE(spDefault->GetAppCulled());
    EXPECT_FALSE(spSecond->GetAppCulled());
    kLook.ShowSlotEquipment(SLOT_BACK, true);
    EXPECT_FALSE(spDefault->GetAppCulled());
    // This culls the slot node itself, and with it everything attached there, default or equipped.
    kLook.ShowSlotNode(SLOT_BACK, false);
    EXPECT_TRUE(pkSlot->GetAppCulled());

    // Hair parts are named apart and several stay side by side.
    NiNodePtr spHairA = BuildPartModel("HairA", 90);
    NiNodePtr spHairB = BuildPartModel("HairB", 90);
    // The hair slot is the exception to the rule of one piece: its parts get a name of their own,
    // and attaching a second part does not push out the first.
    EXPECT_TRUE(kLook.AttachToSlot(SLOT_HAIR_LINK, spHairA, 0));
    EXPECT_TRUE(kLook.AttachToSlot(SLOT_HAIR_LINK, spHairB, 0));
    EXPECT_EQ(ChildrenNamed(kLook.GetSlotNode(SLOT_HAIR_LINK), kHairPartsNodeName), 2u);

    // Empty slots and slots past the table refuse.
    kLook.m_apSlotNode[SLOT_TAIL] = nullptr;
    EXPECT_FALSE(kLook.AttachToSlot(SLOT_TAIL, BuildPartModel("Tail", 9), 18));
    // SLOT_COUNT is the first index past the table, so it tests the bound exactly.
    EXPECT_FALSE(kLook.AttachToSlot(SLOT_COUNT, BuildPartModel("Far", 9), 0));
    EXPECT_TRUE(kLook.AttachToSlot(SLOT_BACK, nullptr, 9));
    EXPECT_EQ(ChildrenNamed(pkSlot, kEquipedNodeName), 0u) << "a null part empties the slot";
}

TEST_F(CharLookAssemblyTest, PartsMaskAndShowMaskHideHairFaceAndEyes) {
    CharLook kLook;
    ASSERT_NE(Assemble(kLook, 1, 1), nullptr);
    // All six entries have to be filled, because the lambda below dereferences each of them.
    for (std::uint32_t k = 0; k < kHairPartCount; k++) {
        kLook.m_aspHairPart[k] = BuildPartModel("Part", 10);
    }
    kLook.m_spFace = kLook.m_pDefaultFace;
    auto Shown = [&kLook] {
        std::string kText;
        for (const NiNodePtr& spPart : kLook.m_aspHairPart) {
            kText += spPart->GetAppCulled() ? '-' : 'H';
        }
        return kText + (kLook.m_spFace->GetAppCulled() ? '-' : 'F');
    };
    struct Case {
        std::uint8_t ucMask;
        const char* pcShown;
        std::uint8_t bMasked;
    };
    // Bit 0 shows everything. Otherwise bits 1 to 6 stand for hair parts 1 to 6 and bit 7 for the
    // face: 0xC2 is 1100 0010, so parts 1 and 6 and the face show. The parts count as masked
    // exactly when the face is hidden, which is why 0x80 gives 0 and 0x7E gives 1.
    const Case akCases[] = {
        {0x01, "HHHHHHF", 0},
        {0xFF, "HHHHHHF", 0},
        {0x00, "-------", 1},
        {0x06, "HH-----", 1},
        {0x80, "------F", 0},
        {0xC2,
         "H----H"
         "F",
         0},
        {0x7E, "HHHHHH-", 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucMask));
        // The parameter is signed, so 0x80 arrives as -128; the bits are what counts. Every call
        // sets all parts anew, and nothing remains from the case before.
        kLook.ShowPartsMask(static_cast<std::int8_t>(kCase.ucMask));
        EXPECT_EQ(Shown(), kCase.pcShown);
        EXPECT_EQ(kLook.m_bPartsMasked, kCase.bMasked);
    }

    // The blink: only unmasked, only for a new mask; bits 0 and 4 open the closed-eye shape.
    kLook.ShowPartsMask(1);
    NiAVObject* pkEye = kLook.m_pEyeShape;
    // The stored mask is set to a value other than the 0 that follows, so the first call counts as
    // a new mask and is carried out.
    kLook.m_ucShowMask = 17;
    kLook.ApplyShowMask(0);
    EXPECT_TRUE(pkEye->GetAppCulled());
    kLook.ApplyShowMask(0x10);
    EXPECT_FALSE(pkEye->GetAppCulled());
    // The shape is culled by hand behind the look's back; if the repeated mask were applied again,
    // it would become visible.
    pkEye->SetAppCulled(true);
    kLook.ApplyShowMask(0x10);
    EXPECT_TRUE(pkEye->GetAppCulled()) << "the same mask again changes nothing";
    kLook.ApplyShowMask(0x01);
    EXPECT_FALSE(pkEye->GetAppCulled());
    // Masking the parts leaves the eye shape's own flag as it was, and the refused mask 0x02 is
    // not stored either, so the look still holds 0x01.
    kLook.ShowPartsMask(0);
    kLook.ApplyShowMask(0x02);
    EXPECT_FALSE(pkEye->GetAppCulled()) << "masked parts hold the blink";
    EXPECT_EQ(kLook.m_ucShowMask, 0x01);
}

TEST_F(CharLookAssemblyTest, WeaponFamilyComesFromTheRightHandOrAShieldOnTheLeft) {
    // The values are id, class, position, weapon kind, dual-effect byte, pet flag, weapon type and
    // split byte. Items 503 and 504 share position 10 but differ in class and weapon type, and
    // only 503 counts as a shield.
    LoadItems({{500, 5, 12, 0, 0, 0, 1, 0},
               {501, 5, 12, 0, 0, 0, 10, 0},
               {502, 5, 12, 0, 0, 0, 16, 1},
               {503, 6, 10, 0, 0, 0, 2, 0},
               {504, 5, 10, 0, 0, 0, 12, 0}},
              {{500, "Blade"}});
    struct Case {
        const char* pcWhat;
        std::uint16_t usRight;
        std::uint16_t usLeft;
        std::uint32_t uiFamily;
    };
    // The right hand decides first: type 10 beside a shield gives 40, not the shield's 30. The
    // shield counts only when the right hand is empty, and an id without a row gives 0.
    const Case akCases[] = {
        {"one-hand type 1", 500, 0xFFFF, 10},
        {"type 10", 501, 503, 40},
        {"split type 16", 502, 0xFFFF, 80},
        {"shield alone", 0xFFFF, 503, 30},
        {"other left item alone", 0xFFFF, 504, 0},
        {"empty hands", 0xFFFF, 0xFFFF, 0},
        {"no row", 999, 0xFFFF, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CharLook kLook;
        kLook.m_kEquipLook.SetId(LOOK_WEAPON, kCase.usRight);
        kLook.m_kEquipLook.SetId(LOOK_LEFT_HAND, kCase.usLeft);
        // The costume ids count only while the player wears a class-26 costume weapon.
        kLook.m_kEquipLook.SetId(LOOK_WEAPON_COSTUME, 502);
        // Item 502 gives 80 in the right hand, so the 0 for empty hands shows that its id in the
        // costume place is ignored.
        EXPECT_EQ(kLook.GetWeaponAniFamily(), kCase.uiFamily);
    }
}

// Face and hair ------------------------------------------------------------------------------

class CharFaceHairTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a failure in the base set-up
        // must be asked for here before its folder is used.
        if (HasFatalFailure()) {
            return;
        }
        std::string kError;
        ASSERT_TRUE(WritePartFile(m_kFolder.Path(), "Common\\_CHairA", "", kError)) << kError;
        ASSERT_TRUE(
            WritePartFile(m_kFolder.Path(), "Fighter-m\\Tail", "Fighter-m\\TailSkin", kError))
            << kError;
        ASSERT_TRUE(
            WritePartFile(m_kFolder.Path(), "Fighter-m\\Fringe", "Fighter-m\\FringeSkin", kError))
            << kError;
        Write("ResChar\\Fighter-m\\StrandSkin.dds", TextureBytes(2, 2, 1, 2, 3));
        Write("ResChar\\HDetail\\Auburn.tga", TextureBytes(2, 2, 150, 60, 20, true));
        // An enabled part is loaded from its model file, a disabled one names a node built into
        // the body, and "-" means no part. The 6 after the parts of hair 3 is an untinted part
        // number, counted from 1. Hair 4 has a single built-in part and hair 5 none.
        Load<HairInfoHolder>({
            HairRow(3,
                    {{true, "_CHairA", ""},
                     {false, "Hair02", "StrandSkin"},
                     {false, "-", "StrandSkin"},
                     {true, "Tail", "TailSkin"},
                     {false, "Hair05", "-"},
                     {true, "Fringe", "FringeSkin"}},
                    6, 0),
            HairRow(4, {{false, "Hair01", ""}}),
            HairRow(5, {}),
        });
        // Only keys 0 and 1 have a row, so any other colour is unknown.
        Load<HairColorInfoHolder>({HairColourRow(0, "Auburn"), HairColourRow(1, "")});
    }

    // The hair parts as letters: L loaded on "HairLink", B built in, - none.
    std::string Parts(const CharLook& kLook) const {
        std::string kText;
        for (const NiNodePtr& spPart : kLook.m_aspHairPart) {
            if (spPart == nullptr) {
                kText += '-';
            } else {
                // Both the parent and the name must match for a part to count as loaded; a
                // built-in part keeps its own name and its place in the body.
                const bool bLoaded = spPart->GetParent() == kLook.GetSlotNode(SLOT_HAIR_LINK) &&
                                     std::strcmp(spPart->GetName(), kHairPartsNodeName) == 0;
                kText += bLoaded ? 'L' : 'B';
            }
        }
        return kText;
    }
};

TEST_F(CharFaceHairTest, HairLoadsEnabledPartsShowsBuiltInOnesAndSkipsDashes) {
    CharLook kLook;
    NiNode* pkModel = Assemble(kLook, 1, 1);
    ASSERT_NE(pkModel, nullptr);
    kLook.m_ucHairColour = 0;
    kLook.ApplyHair(3);
    EXPECT_EQ(kLook.m_ucHairId, 3);
    // Parts 1, 4 and 6 of the row are enabled and load, parts 2 and 5 are built in, and part 3 is
    // the dash. The three loaded ones are the three children expected on the slot.
    EXPECT_EQ(Parts(kLook), "LB-LBL");
    EXPECT_EQ(ChildrenNamed(kLook.GetSlotNode(SLOT_HAIR_LINK), kHairPartsNodeName), 3u);
    // Built-in hair: the named parts shown, the others hidden.
    struct Case {
        const char* pcNode;
        bool bShown;
    };
    const Case akCases[] = {{"#Hair01", false}, {"#Hair02", true}, {"#Hair03", false},
                            {"#Hair04", false}, {"#Hair05", true}, {"#Hair06", false}};
    for (const Case& kCase : akCases) {
        NiAVObject* pkNode = pkModel->FindObjectByName(kCase.pcNode);
        ASSERT_NE(pkNode, nullptr) << kCase.pcNode;
        EXPECT_EQ(!pkNode->GetAppCulled(), kCase.bShown) << kCase.pcNode;
    }
    // A built-in part's texture goes on its first child, a "-" texture leaves it.
    NiTexture* pkStrand = BaseTextureOf(NiDynamicCast<NiNode>(kLook.m_aspHairPart[1])->GetAt(0));
    ASSERT_NE(pkStrand, nullptr);
    EXPECT_NE(pkStrand, BaseTextureOf(NiDynamicCast<NiNode>(kLook.m_aspHairPart[4])->GetAt(0)));
    // Parts of the "_C" kind are read once for every class.
    EXPECT_NE(ModelPartCache::GetInstance().FindHairPart(0, 0, 3, 0), nullptr);

    // Another hair takes the loaded parts off again; an id without a row changes nothing.
    kLook.ApplyHair(4);
    EXPECT_EQ(Parts(kLook), "B-----");
    EXPECT_EQ(ChildrenNamed(kLook.GetSlotNode(SLOT_HAIR_LINK), kHairPartsNodeName), 0u);
    EXPECT_FALSE(pkModel->FindObjectByName("#Hair01")->GetAppCulled());
    EXPECT_TRUE(pkModel->FindObjectByName("#Hair02")->GetAppCulled());
    // The row is looked up before anything is taken off, so an unknown hair leaves both the id and
    // the parts of hair 4 in place.
    kLook.ApplyHair(77);
    EXPECT_EQ(kLook.m_ucHairId, 4);
    EXPECT_EQ(Parts(kLook), "B-----");

    // Removing hair clears the entries and also hides built-in parts, which belong to the body and
    // cannot be detached like loaded ones.
    kLook.RemoveHair();
    EXPECT_EQ(Parts(kLook), "------");
    EXPECT_TRUE(pkModel->FindObjectByName("#Hair01")->GetAppCulled());
}

TEST_F(CharFaceHairTest, HairColourTintsPartsAndGivesUntintedPartsTheirOwnTexture) {
    CharLook kLook;
    ASSERT_NE(Assemble(kLook, 1, 1), nullptr);
    kLook.m_ucHairColour = 1; // no detail texture
    kLook.ApplyHair(3);
    // The cache hands out the same texture object that the look will use, so the tint can be
    // recognised by its pointer.
    NiTexture* pkDetail = ModelPartCache::GetInstance().GetHairDetailTexture(0, "Auburn");
    ASSERT_NE(pkDetail, nullptr);
    auto MeshOf = [&kLook](std::uint32_t k) {
        return NiDynamicCast<NiNode>(kLook.m_aspHairPart[k])->GetAt(0);
    };
    // Index 2 is left out because the dash part has a null entry, which MeshOf would dereference.
    for (std::uint32_t k : {0u, 1u, 3u, 4u, 5u}) {
        EXPECT_EQ(DetailTextureOf(MeshOf(k)), nullptr) << k;
    }
    // Part 6 (k = 5) is untinted: it had a detail map, loses it and gets its own texture back.
    NiTexture* pkFringeOwn = BaseTextureOf(MeshOf(5));
    ASSERT_NE(pkFringeOwn, nullptr);
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(MeshOf(5)->GetProperty(NiTexturingProperty::TEXTURING));
    // Both the detail map and the base texture are spoiled by hand. The colour change must undo
    // both, as skipping the untinted part would leave them like this.
    pkTexturing->SetDetailMap(new NiTexturingProperty::Map(pkDetail, 0));
    pkTexturing->SetBaseTexture(pkDetail);

    EXPECT_TRUE(kLook.ApplyHairColour(0));
    for (std::uint32_t k : {0u, 1u, 3u, 4u}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(DetailTextureOf(MeshOf(k)), pkDetail);
        auto* pkMapOwner = NiDynamicCast<NiTexturingProperty>(
            MeshOf(k)->GetProperty(NiTexturingProperty::TEXTURING));
        NiTexturingProperty::Map* pkMap = pkMapOwner->GetDetailMap();
        EXPECT_EQ(pkMap->GetTextureIndex(), 0u);
        EXPECT_EQ(pkMap->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
        EXPECT_EQ(pkMap->GetFilterMode(), NiTexturingProperty::FILTER_TRILERP);
    }
    EXPECT_EQ(DetailTextureOf(MeshOf(5)), nullptr);
    EXPECT_EQ(BaseTextureOf(MeshOf(5)), pkFringeOwn);

    // A colour without detail texture removes the tint; an unknown colour is refused.
    EXPECT_TRUE(kLook.ApplyHairColour(1));
    EXPECT_EQ(DetailTextureOf(MeshOf(0)), nullptr);
    EXPECT_FALSE(kLook.ApplyHairColour(9));

    // A hair without parts takes a colour without change.
    kLook.ApplyHair(5);
    EXPECT_EQ(Parts(kLook), "------");
    EXPECT_TRUE(kLook.ApplyHairColour(0));
}

TEST_F(CharFaceHairTest, FaceIsTheBodysOwnOrAFaceModelsGroupOnFaceLink) {
    CharLook kLook;
    NiNode* pkModel = Assemble(kLook, 1, 1);
    ASSERT_NE(pkModel, nullptr);
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    NiNode* pkFaceLink = kLook.GetSlotNode(SLOT_FACE_LINK);
    NiNode* pkBodyEye = NiDynamicCast<NiNode>(kLook.m_pEyeShape);
    ASSERT_NE(pkBodyEye, nullptr);

    // Model 0: the body's face with face texture 2 and eye texture 1.
    kLook.m_ucFaceModel = 0;
    kLook.m_ucFaceTexture = 1;
    kLook.ApplyFace();
    EXPECT_EQ(kLook.m_spFace, kLook.m_pDefaultFace);
    EXPECT_TRUE(IsShown(kLook.m_pDefaultFace));
    // The arguments are the class, the gender and the face texture number set above.
    NiTexture* pkFaceTexture = kCache.GetFaceTexture(1, 1, 1);
    ASSERT_NE(pkFaceTexture, nullptr);
    EXPECT_EQ(BaseTextureOf(kLook.m_pDefaultFace->GetAt(0)), pkFaceTexture);
    EXPECT_EQ(BaseTextureOf(pkBodyEye->GetAt(0)), kCache.GetEyeTexture(1, 1, 1));

    // Model 1: the built-in face hidden, the face model's group and eye shape on "FaceLink".
    kLook.m_ucFaceModel = 1;
    kLook.m_ucFaceTexture = 3; // eye texture 3 falls back to 0
    kLook.ApplyFace();
    EXPECT_TRUE(kLook.m_pDefaultFace->GetAppCulled());
    ASSERT_NE(kLook.m_spFace, nullptr);
    EXPECT_EQ(kLook.m_spFace->GetParent(), pkFaceLink);
    EXPECT_STREQ(kLook.m_spFace->GetName(), kEquipedNodeName);
    EXPECT_EQ(BaseTextureOf(kLook.m_spFace->GetAt(0)), kCache.GetFaceTexture(1, 1, 3));
    ASSERT_NE(kLook.m_pFaceEyeShape, nullptr);
    EXPECT_EQ(kLook.m_pFaceEyeShape->GetParent(), pkFaceLink);
    EXPECT_TRUE(pkBodyEye->GetAppCulled());
    EXPECT_EQ(BaseTextureOf(NiDynamicCast<NiNode>(kLook.m_pFaceEyeShape)->GetAt(0)),
              kCache.GetEyeTexture(1, 1, 3));
    // Changing face models keeps one group and one eye shape on the slot.
    kLook.m_ucFaceModel = 2;
    kLook.ApplyFace();
    // The effective count passes over the empty places that detached children leave in the array.
    // The two that remain are the face group and the eye shape, and only the group carries the
    // equipped name.
    EXPECT_EQ(pkFaceLink->GetEffectiveChildCount(), 2u);
    EXPECT_EQ(ChildrenNamed(pkFaceLink, kEquipedNodeName), 1u);
    // The blink opens the face model's eyes, not the body's.
    kLook.m_ucShowMask = 17;
    kLook.ApplyShowMask(0x01);
    EXPECT_FALSE(kLook.m_pFaceEyeShape->GetAppCulled());
    EXPECT_TRUE(pkBodyEye->GetAppCulled());

    // Back to model 0: the slot is emptied.
    kLook.m_ucFaceModel = 0;
    kLook.ApplyFace();
    EXPECT_EQ(pkFaceLink->GetEffectiveChildCount(), 0u);
    // The eye shape left with the face model, so the pointer must be cleared too, or a later blink
    // would work on a detached object.
    EXPECT_EQ(kLook.m_pFaceEyeShape, nullptr);
    EXPECT_EQ(kLook.m_spFace, kLook.m_pDefaultFace);

    // A face model number without a file leaves the built-in face hidden.
    kLook.m_ucFaceModel = 9;
    kLook.ApplyFace();
    // There is no fallback to the body's face: it is hidden for any model number other than 0,
    // whether or not a face model can be loaded.
    EXPECT_TRUE(kLook.m_pDefaultFace->GetAppCulled());
    EXPECT_EQ(pkFaceLink->GetEffectiveChildCount(), 0u);
}

TEST_F(CharFaceHairTest, FaceModelZeroWithoutBuiltInFaceDoesNothing) {
    CharBodyOptions kOptions;
    // The body keeps its eye shape and lacks only the face, so the test can tell whether ApplyFace
    // stops before it reaches the eyes.
    kOptions.face = false;
    NiNodePtr spModel = BuildCharBody(kOptions);
    spModel->Update(0.0f);
    CharLook kLook;
    // The class selects the full bind, which is the one that finds the eye shape needed below.
    kLook.m_ucClass = 1;
    ASSERT_TRUE(kLook.BindModel(spModel));
    NiNode* pkEye = NiDynamicCast<NiNode>(kLook.m_pEyeShape);
    ASSERT_NE(pkEye, nullptr);
    NiTexture* pkBefore = BaseTextureOf(pkEye->GetAt(0));
    kLook.ApplyFace();
    EXPECT_EQ(kLook.m_spFace, nullptr);
    EXPECT_EQ(BaseTextureOf(pkEye->GetAt(0)), pkBefore) << "not even the eye texture";

    // The helper refuses a missing object as well as a missing texture, so callers may pass on a
    // failed lookup and read the result.
    EXPECT_FALSE(CharLook::SetNodeBaseTexture(nullptr, pkBefore));
    EXPECT_FALSE(CharLook::SetNodeBaseTexture(pkEye, nullptr));
}
