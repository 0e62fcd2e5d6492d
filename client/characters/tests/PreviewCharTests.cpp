/*
 * Checks the character previews shown on the selection, creation and hair shop screens: their
 * packed look bytes, the table rows that fill them, the model built from them, and the blinking
 * and detail level while they run. Most tests share a fixture that builds actor files in a
 * temporary folder and keeps the global character manager and the look tables empty between tests.
 * Rows are assembled byte by byte, loaded into global table holders, and read back through
 * previews that the manager creates and owns. Expected results sit in case tables, so a failure
 * names its case. The blink tests also swap the process clock, and must do so before the preview
 * is created.
 */
#include "client/characters/PreviewChar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/Item.h"
#include "client/characters/LookTables.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/core/scene/NiLODNode.h"
#include "engine/core/scene/NiRangeLODData.h"
#include "platform/system/CRandom.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// A "HairInfo.brn" row: hair id, required grade, and the availability of the four columns
// (Fighter, Archer, Cleric, Mage/Joker).
Row HairRow(std::uint8_t ucId, std::uint8_t ucGrade, std::uint32_t uiFighter,
            std::uint32_t uiArcher, std::uint32_t uiCleric, std::uint32_t uiMage) {
    // The availability values are gender bits: 1 admits gender 1, 2 admits gender 0, 3 admits both
    // and 0 neither. Each is a 32-bit little-endian number, so the four columns fill bytes 66 to
    // 81.
    Row kRow(86, 0);
    kRow[0] = ucId;
    kRow[kHairGradeOffset] = ucGrade;
    LittleEndian::StoreU32(kRow.data() + 66, uiFighter);
    LittleEndian::StoreU32(kRow.data() + 70, uiArcher);
    LittleEndian::StoreU32(kRow.data() + 74, uiCleric);
    LittleEndian::StoreU32(kRow.data() + 78, uiMage);
    return kRow;
}

// A "HairColorInfo.brn" row of the grade.
Row ColorRow(std::uint8_t ucGrade) {
    Row kRow(62, 0);
    kRow[kHairColorGradeOffset] = ucGrade;
    return kRow;
}

// A "FaceInfo.brn" row whose face pairs are (base + pair * 2, base + pair * 2 + 1).
Row FaceRow(std::uint8_t ucGrade, std::uint8_t ucBase) {
    Row kRow(54, 0);
    kRow[kFaceGradeOffset] = ucGrade;
    // Twenty bytes make ten pairs, one for each gender of the five class lines. With base 100,
    // pair 3 holds 106 and 107, so a wrong pair shows up at once in the number read back.
    for (std::uint32_t i = 0; i < 20; i++) {
        kRow[kFaceDefaultsOffset + i] = static_cast<std::uint8_t>(ucBase + i);
    }
    return kRow;
}

// An "ItemInfo.brn" row: id, then the class at 102 and the maximum stack at 106.
Row ItemRow(std::uint16_t usId, std::uint32_t uiClass) {
    Row kRow(112, 0);
    // The id is 16 bits wide, stored low byte first. Bytes not set here stay zero.
    LittleEndian::StoreU16(kRow.data(), usId);
    LittleEndian::StoreU32(kRow.data() + Item::kClassOffset, uiClass);
    LittleEndian::StoreU32(kRow.data() + Item::kMaxStackOffset, 1);
    return kRow;
}

// The writer's class actors in a temporary client folder (the look tests' world), the look
// tables loaded for a test and released after it; the manager emptied around it.
class PreviewCharTest : public looktest::CharLookTest {
protected:
    void SetUp() override {
        looktest::CharLookTest::SetUp();
        // Runs after the base set-up so that counts such as GetCharCount() start from zero,
        // whatever an earlier test left in the global manager.
        CharManager::GetInstance().RemoveEverything();
    }

    void TearDown() override {
        // Characters go first, while the world and tables they were built from still exist; the
        // base tear-down comes last.
        CharManager::GetInstance().RemoveEverything();
        // This table is loaded by tests of this fixture itself. Left in place, it would break the
        // check that FirstMobRandomIdleRow finds nothing when no table is loaded.
        MobRandomIdleAniHolder::ReleaseInstance();
        looktest::CharLookTest::TearDown();
    }

    // Hair ids 7 and 3 at positions 0 and 1 (no id 1 exists); two colours; one face.
    void LoadLookTables() {
        // Ids and positions differ on purpose: a lookup by id finds 7 and 3, while a lookup by
        // position would accept 0 and 1. Value 3 in each column keeps gender and class from ruling
        // a row out.
        Load<HairInfoHolder>({HairRow(7, 0, 3, 3, 3, 3), HairRow(3, 0, 3, 3, 3, 3)});
        Load<HairColorInfoHolder>({ColorRow(0), ColorRow(0)});
        Load<FaceInfoHolder>({FaceRow(0, 100)});
    }

    static CharAppearance Look(std::uint8_t ucByte0, std::uint8_t ucHair, std::uint8_t ucColor,
                               std::uint8_t ucFace) {
        // Byte 0 packs three fields: bits 0-1 the look field, bits 2-6 the class and bit 7 the
        // gender. The 0x85 used throughout is 0x80 | 1 << 2 | 1, which is gender 1, class 1, look
        // field 1.
        const std::uint8_t aucBytes[4] = {ucByte0, ucHair, ucColor, ucFace};
        return CharAppearance::FromBytes(aucBytes);
    }
};

} // namespace

TEST(CharAppearanceTest, FieldsAreTheirBitsAndBytes) {
    CharAppearance kLook;
    kLook.SetLookField(1);
    kLook.SetClassId(21);
    kLook.SetGender(1);
    kLook.SetHairId(9);
    kLook.SetHairColor(4);
    kLook.SetFace(2);
    // 21 << 2 is 0x54, so the byte is 0x80 | 0x54 | 1 = 0xD5.
    EXPECT_EQ(kLook.GetBytes()[0], 0x80 | 21 << 2 | 1);
    EXPECT_EQ(kLook.GetLookField(), 1);
    EXPECT_EQ(kLook.GetClassId(), 21);
    EXPECT_EQ(kLook.GetGender(), 1);
    EXPECT_EQ(kLook.GetBytes()[1], 9);
    EXPECT_EQ(kLook.GetBytes()[2], 4);
    EXPECT_EQ(kLook.GetBytes()[3], 2);
    kLook.SetClassId(6);
    kLook.SetGender(0);
    EXPECT_EQ(kLook.GetBytes()[0], 6 << 2 | 1) << "each setter keeps the other bits";
    // Both values are too wide for their fields. 0xFF is cut to five bits, 31 << 2 = 0x7C, and
    // 0xFE to two bits, 2, which gives 0x7E; the gender bit must stay 0.
    kLook.SetClassId(0xFF);
    kLook.SetLookField(0xFE);
    EXPECT_EQ(kLook.GetBytes()[0], 0x7E) << "only the field's own bits are written";
}

TEST_F(PreviewCharTest, TheCreationStartTakesTheFirstHairOfAMaleFighter) {
    EXPECT_EQ(CharAppearance::MakeCreationStart(), Look(0x85, 0, 0, 0)) << "no table: hair 0";
    // Row 0 has Fighter value 2, which excludes gender 1, and row 1 needs grade 1. Row 2 is the
    // first that fits, and the look stores its position 2, not its id 42.
    Load<HairInfoHolder>(
        {HairRow(40, 0, 2, 3, 3, 3), HairRow(41, 1, 3, 3, 3, 3), HairRow(42, 0, 1, 0, 0, 0)});
    EXPECT_EQ(CharAppearance::MakeCreationStart(), Look(0x85, 2, 0, 0))
        << "female-only and graded rows are skipped; the position is the hair";
}

TEST_F(PreviewCharTest, CreationListsFollowTheClassLineColumnsAndGrades) {
    // All ids are 0, so only positions can tell the rows apart. Row 3 is open to each class and
    // gender but has grade 4, so it must not appear in any list.
    Load<HairInfoHolder>({HairRow(0, 0, 1, 0, 0, 2), HairRow(0, 0, 0, 3, 0, 0),
                          HairRow(0, 0, 0, 0, 2, 0), HairRow(0, 4, 3, 3, 3, 3),
                          HairRow(0, 0, 0, 0, 0, 3)});
    Load<HairColorInfoHolder>({ColorRow(1), ColorRow(0), ColorRow(0)});
    Load<FaceInfoHolder>({FaceRow(0, 0), FaceRow(2, 0)});
    // Classes run in lines of five: 1-5, 6-10, 11-15, 16-20 and 21-25. The columns are not in line
    // order: class 6 reads the Cleric column and class 11 the Archer column, while 16 and 21 share
    // the last one. Class 21 with gender 1 gets only row 4, as row 0 holds 2 there. Classes 0 and
    // 26 lie outside the lines and get an empty list.
    const struct {
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        std::vector<std::uint8_t> kRows;
    } kCases[] = {
        {1, 1, {0}},     {3, 0, {}},      {11, 0, {1}}, {12, 1, {1}}, {6, 0, {2}},
        {16, 0, {0, 4}}, {21, 0, {0, 4}}, {21, 1, {4}}, {26, 1, {}},  {0, 1, {}},
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(GetCreationHairRows(kCase.ucClass, kCase.ucGender), kCase.kRows)
            << "class " << int(kCase.ucClass) << " gender " << int(kCase.ucGender);
    }
    // Colour row 0 and face row 1 carry a grade above 0 and drop out; the rest keep their table
    // positions instead of being renumbered from 0.
    EXPECT_EQ(GetCreationHairColorRows(), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(GetCreationFaceRows(), (std::vector<std::uint8_t>{0}));
}

TEST_F(PreviewCharTest, PartSettersCheckTheirRowsAndKeepTheirBytes) {
    LoadLookTables();
    enum Setter { kHair, kColor, kFace };
    // Each setter reads only its own bytes of the asked look. ApplyHair takes hair and colour
    // together and needs both rows; SetHairColor ignores the bogus hair 99; ApplyFaceDefaults
    // ignores the hair, the colour and even byte 0. A refused call must leave all four bytes as
    // they were.
    const struct {
        const char* pcName;
        Setter eSetter;
        CharAppearance kAsked;
        bool bResult;
        CharAppearance kKept; // the preview started from Look(0x85, 7, 0, 0)
    } kCases[] = {
        {"hair found by its byte 0", kHair, Look(0x85, 3, 1, 0), true, Look(0x85, 3, 1, 0)},
        {"hair id 1 has no row though position 1 exists", kHair, Look(0x85, 1, 1, 0), false,
         Look(0x85, 7, 0, 0)},
        {"hair without its colour row", kHair, Look(0x85, 3, 2, 0), false, Look(0x85, 7, 0, 0)},
        {"colour row present", kColor, Look(0x85, 99, 1, 0), true, Look(0x85, 7, 1, 0)},
        {"colour row missing", kColor, Look(0x85, 7, 2, 0), false, Look(0x85, 7, 0, 0)},
        {"face row present", kFace, Look(0x04, 99, 9, 0), true, Look(0x85, 7, 0, 0)},
        {"face row missing", kFace, Look(0x85, 7, 0, 1), false, Look(0x85, 7, 0, 0)},
    };
    for (const auto& kCase : kCases) {
        // A new preview for each case keeps the cases independent and lets the change counter be
        // compared with exactly 0 or 1.
        PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
            Look(0x85, 7, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
        ASSERT_NE(pkPreview, nullptr);
        bool bResult = false;
        switch (kCase.eSetter) {
        case kHair:
            bResult = pkPreview->ApplyHair(kCase.kAsked);
            break;
        case kColor:
            bResult = pkPreview->SetHairColor(kCase.kAsked);
            break;
        case kFace:
            bResult = pkPreview->ApplyFaceDefaults(kCase.kAsked);
            break;
        }
        EXPECT_EQ(bResult, kCase.bResult) << kCase.pcName;
        EXPECT_EQ(CharAppearance::FromBytes(pkPreview->GetAppearance()), kCase.kKept)
            << kCase.pcName;
        // The counter moves only when a setter succeeds; building the preview does not count as a
        // change.
        EXPECT_EQ(pkPreview->GetLookChangeCount(), kCase.bResult ? 1u : 0u) << kCase.pcName;
        CharManager::GetInstance().Remove(pkPreview);
    }
}

TEST_F(PreviewCharTest, TheFaceNumbersComeFromTheClassLineAndGender) {
    LoadLookTables();
    const struct {
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        std::uint8_t ucModel; // row offset 34 + pair * 2 holds 100 + pair * 2
    } kCases[] = {
        {1, 1, 100},  {5, 0, 102},  {6, 1, 104},  {10, 0, 106}, {11, 1, 108},
        {15, 0, 110}, {16, 1, 112}, {18, 0, 114}, {21, 1, 116}, {25, 0, 118},
    };
    for (const auto& kCase : kCases) {
        // Built directly, without the manager, so it has no model: the setter has to store the
        // numbers even when there is nothing to dress.
        PreviewChar kPreview;
        CharAppearance kLook = Look(0, 7, 0, 0);
        kLook.SetClassId(kCase.ucClass);
        kLook.SetGender(kCase.ucGender);
        ASSERT_TRUE(kPreview.ApplyFaceDefaults(kLook));
        EXPECT_EQ(kPreview.GetFaceModel(), kCase.ucModel) << int(kCase.ucClass);
        EXPECT_EQ(kPreview.GetFaceTexture(), kCase.ucModel + 1) << int(kCase.ucClass);
    }
    PreviewChar kOutside;
    // The call still succeeds, because its result depends on the face row being there and not on
    // the class having a pair.
    EXPECT_TRUE(kOutside.ApplyFaceDefaults(Look(26 << 2, 7, 0, 0)));
    EXPECT_EQ(kOutside.GetFaceModel(), kNoFaceNumber) << "a class outside the lines has none";
}

TEST_F(PreviewCharTest, AFaceNumberOf255KeepsTheStoredOne) {
    // Only the first pair is changed, the one that class 1 with gender 1 reads through look 0x85.
    Row kKeeps = FaceRow(0, 0);
    kKeeps[kFaceDefaultsOffset] = 20;
    kKeeps[kFaceDefaultsOffset + 1] = 21;
    Row kPartial = FaceRow(0, 0);
    kPartial[kFaceDefaultsOffset] = kNoFaceNumber;
    kPartial[kFaceDefaultsOffset + 1] = 30;
    Load<FaceInfoHolder>({kKeeps, kPartial});
    PreviewChar kPreview;
    ASSERT_TRUE(kPreview.ApplyFaceDefaults(Look(0x85, 0, 0, 0)));
    // The first call stored 20 and 21. Row 1 offers 255 and 30, so the model stays 20 and only the
    // texture changes: the two numbers are judged separately. The look byte still moves on to face
    // 1.
    ASSERT_TRUE(kPreview.ApplyFaceDefaults(Look(0x85, 0, 0, 1)));
    EXPECT_EQ(kPreview.GetFaceModel(), 20);
    EXPECT_EQ(kPreview.GetFaceTexture(), 30);
    EXPECT_EQ(kPreview.GetAppearance()[3], 1);
}

TEST_F(PreviewCharTest, APreviewOfAnAppearanceIsListedAndFound) {
    LoadLookTables();
    CharManager& kManager = CharManager::GetInstance();
    PreviewChar* pkPreview = kManager.CreatePreviewChar(
        Look(0x85, 3, 1, 0), NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    EXPECT_TRUE(kManager.IsListed(pkPreview));
    EXPECT_EQ(kManager.GetCharCount(), 1u);
    EXPECT_EQ(CharAppearance::FromBytes(pkPreview->GetAppearance()), Look(0x85, 3, 1, 0));
    EXPECT_EQ(pkPreview->GetFaceModel(), 100) << "class 1 male face pair";
    EXPECT_EQ(pkPreview->GetPreviewKind(), 2u);
    ASSERT_NE(pkPreview->GetRootNode(), nullptr);
    // The chain is root node, then body node, then the actor's model root. Position and culling
    // are set on the root, while the model can be found under the body node.
    ASSERT_EQ(pkPreview->GetRootNode()->GetEffectiveChildCount(), 1u) << "the body node";
    ASSERT_EQ(pkPreview->m_spModelNode->GetEffectiveChildCount(), 1u) << "the built model";
    NiAVObject* pkModel = pkPreview->m_spModelNode->GetAt(0);
    EXPECT_EQ(pkModel, pkPreview->GetActorManager()->GetModelRoot());
    for (const char* pcMesh : {"Body", "Leg", "Shoes", "#Face", "EyeShape"}) {
        EXPECT_NE(pkModel->FindObjectByName(pcMesh), nullptr) << pcMesh;
    }
    EXPECT_EQ(pkPreview->GetRootNode()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkPreview->GetDirectionRef(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(pkPreview->GetRootNode()->GetAppCulled());
    EXPECT_EQ(kManager.FindByNode(pkPreview->GetRootNode()), pkPreview);

    // A second preview of kind 0 is made beside the first, which must not start a sequence on the
    // creation preview.
    PreviewChar* pkGame = kManager.CreatePreviewChar(
        Look(0x85, 3, 1, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 0);
    ASSERT_NE(pkGame, nullptr);
    EXPECT_EQ(pkPreview->m_iSequenceId, Char::kNoSequence) << "a creation preview plays no idle";
    // Neither pointer is used after this; the manager owns the previews and lets go of both here.
    kManager.RemoveAll();
    EXPECT_EQ(kManager.GetCharCount(), 0u);
}

TEST_F(PreviewCharTest, TheHairShopCopiesThePartListAndClearsTheEntryAtByte26) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    std::uint8_t aucLook[EquipLook::kSize];
    // Counting up gives each slot a different id: offset 0 reads 0x0201 and offset 26 reads
    // 0x1C1B. A shifted or partial copy would therefore be noticed.
    for (std::uint32_t i = 0; i < EquipLook::kSize; i++) {
        aucLook[i] = static_cast<std::uint8_t>(i + 1);
    }
    const EquipLook kMainLook = EquipLook::FromBytes(aucLook);
    g_PKMAINCHAR->m_kLook.SetEquipLook(&kMainLook);
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);

    pkPreview->m_kLook.SetEquipLook(&g_PKMAINCHAR->m_kLook.m_kEquipLook);
    // Changes the preview's own copy. If the two characters shared one list, the last check on the
    // main character would read the cleared id instead of 0x1C1B.
    pkPreview->m_kLook.m_kEquipLook.SetId(26, EquipLook::kNoItem);
    pkPreview->RefreshEquipment2();

    // Re-equipped part by part: ids without an "ItemInfo.brn" row are worn by nobody.
    const EquipLook& kLook = pkPreview->m_kLook.m_kEquipLook;
    // Ids are 16 bits wide, hence the step of two bytes.
    for (std::uint32_t uiOffset = 0; uiOffset < EquipLook::kIdBytes; uiOffset += 2) {
        EXPECT_EQ(kLook.GetId(uiOffset), EquipLook::kNoItem) << uiOffset;
    }
    EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_kEquipLook.GetId(26), LittleEndian::LoadU16(aucLook + 26))
        << "the main character's list is untouched";
}

TEST_F(PreviewCharTest, AnItemByIdHasItsClassDefaults) {
    // One row per kind of default: class 5 for the weapon, 6 for the armour and 0 for a counted
    // item. Id 13 is left out so that a missing row can be tested.
    Load<ItemInfoHolder>({ItemRow(10, 5), ItemRow(11, 6), ItemRow(12, 0)});
    // Items are reference counted, so the creator's reference is dropped with DecRefCount rather
    // than delete. A unique_ptr does not call its deleter for null, so no null check is needed
    // here.
    struct Release {
        void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
    };
    const std::unique_ptr<Item, Release> spWeapon(Item::CreateById(10));
    ASSERT_NE(spWeapon, nullptr);
    EXPECT_EQ(spWeapon->GetItemId(), 10);
    EXPECT_EQ(spWeapon->GetItemClass(), 5u);
    EXPECT_EQ(spWeapon->GetInfo(), ItemInfoHolder::Instance()->FindById(10));
    const std::uint8_t* pucData = spWeapon->GetRecord().m_aucData;
    // The keys are two higher than the index into m_aucData, so key 9 reads bytes 7 and 8. The
    // fixed offsets below are written the same way: 50 - 2 and 13 - 2.
    for (const std::size_t uiKey : {9u, 15u, 21u}) {
        EXPECT_EQ(LittleEndian::LoadU16(pucData + uiKey - 2), 0xFFFF) << uiKey;
    }
    EXPECT_EQ(pucData[50 - 2], 1);
    const std::unique_ptr<Item, Release> spArmour(Item::CreateById(11));
    ASSERT_NE(spArmour, nullptr);
    EXPECT_EQ(spArmour->GetRecord().m_aucData[13 - 2], 1);
    const std::unique_ptr<Item, Release> spPlain(Item::CreateById(12));
    ASSERT_NE(spPlain, nullptr);
    EXPECT_EQ(spPlain->GetCount(), 0u) << "a counted class starts empty";
    EXPECT_EQ(Item::CreateById(13), nullptr) << "no row";
    EXPECT_EQ(Item::CreateById(ItemRecord::kNoItem), nullptr);
}

namespace {

// Replaces the millisecond clock with a hand-set one for a test; the real clock comes back
// with the guard.
class ManualClock {
public:
    ManualClock() {
        // A frequency of 1000 makes one tick one millisecond. The source reads the member on each
        // call, so a test moves time just by assigning m_iMs.
        SetPerformanceCounterSource([this] { return m_iMs; }, 1000);
    }
    // The lambda holds a pointer to this object, so it must be replaced before the object goes
    // away.
    ~ManualClock() { SetPerformanceCounterSource({}, 1000000000); }
    // A copy would leave the installed lambda pointing at the first object, and its destructor
    // would put the real clock back too early.
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::int64_t m_iMs = 10000;
};

// The writer's actor of one mode rewritten with its own model root name, so a test can tell
// which actor a preview was built from.
void WriteNamedActor(const std::string& kRoot, const std::string& kDir, const std::string& kName) {
    CharBodyOptions kOptions;
    kOptions.rootName = kName;
    std::string kError;
    // A failed ASSERT in a helper returns only from the helper; the calling test records the
    // failure and runs on.
    ASSERT_TRUE(WriteCharActor(kRoot, kDir, "Fighter", 1, kOptions, kError)) << kError;
}

} // namespace

TEST_F(PreviewCharTest, EachScreenBuildsTheModelOfItsOwnActor) {
    // The three folders hold the same actor apart from the root name, so the name found in the
    // built model proves which folder was read.
    WriteNamedActor(m_kFolder.Path(), "ResChar\\Fighter-m\\", "GameRoot");
    WriteNamedActor(m_kFolder.Path(), "ResMenu\\CharSelect\\CharSelectAni\\", "SelectRoot");
    WriteNamedActor(m_kFolder.Path(), "ResMenu\\CharCreate\\CharCreateAni\\", "CreateRoot");
    CharManager& kManager = CharManager::GetInstance();
    CharListEntry kEntry;
    const std::uint8_t aucLook[4] = {0x85, 0, 0, 0};
    std::uint8_t aucEntry[CharListEntry::kSize] = {};
    std::memcpy(aucEntry + CharListEntry::kAppearanceOffset, aucLook, 4);
    // Makes each equipment id read 0xFFFF. Left zeroed, the slots would all name item id 0.
    std::memset(aucEntry + CharListEntry::kLookBlockOffset, 0xFF, EquipLook::kIdBytes);
    kEntry = CharListEntry::FromBytes(aucEntry);
    const NiPoint3 kOrigin(0.0f, 0.0f, 0.0f);
    const NiPoint3 kFacing(0.0f, -1.0f, 0.0f);
    const struct {
        const char* pcName;
        // The value 3 exists only in this table to pick the other creation call; it is never
        // passed on as a preview kind.
        std::uint32_t uiKind; // 3: from a character-list entry
        const char* pcRoot;
    } kCases[] = {
        {"character select", 1, "SelectRoot"},
        {"character creation", 2, "CreateRoot"},
        {"the game", 0, "GameRoot"},
        {"a character-list entry", 3, "SelectRoot"},
    };
    for (const auto& kCase : kCases) {
        // Empties the actor cache so that each case loads its own file. Without this, a case could
        // be given an actor left over from the one before.
        ModelPartCache::GetInstance().FlushActors();
        PreviewChar* pkPreview =
            kCase.uiKind == 3
                ? kManager.CreatePreviewCharFromEntry(kEntry, kOrigin, kFacing, true)
                : kManager.CreatePreviewChar(Look(0x85, 0, 0, 0), kOrigin, kFacing, kCase.uiKind);
        ASSERT_NE(pkPreview, nullptr) << kCase.pcName;
        ASSERT_NE(pkPreview->GetActorManager(), nullptr) << kCase.pcName;
        ASSERT_EQ(pkPreview->m_spModelNode->GetChildCount(), 1u) << kCase.pcName;
        EXPECT_STREQ(pkPreview->m_spModelNode->GetAt(0)->GetName(), kCase.pcRoot) << kCase.pcName;
        EXPECT_NE(pkPreview->m_spModelNode->GetAt(0)->FindObjectByName("Body"), nullptr)
            << kCase.pcName;
        EXPECT_FALSE(pkPreview->GetRootNode()->GetAppCulled()) << kCase.pcName;
        kManager.Remove(pkPreview);
    }
    // 0x80 | 26 << 2 is gender 1 with class 26, one past the last class line.
    EXPECT_EQ(kManager.CreatePreviewChar(Look(0x80 | 26 << 2, 0, 0, 0), kOrigin, kFacing, 2),
              nullptr)
        << "a class without an actor gives no preview";
}

TEST_F(PreviewCharTest, APreviewNeverDropsDetailHoweverFarTheCamera) {
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    NiBoneLODController* pkLod = pkPreview->GetActorManager()->GetBoneLODController();
    ASSERT_NE(pkLod, nullptr);
    ASSERT_EQ(pkLod->GetNumberOfBoneLODs(), 3u);
    const CharLook& kLook = pkPreview->m_kLook;
    // Of the three bone levels, 0 has full detail, so 1 and 2 are the two ways to lose some. The
    // second pass starts from the level the first one restored.
    for (std::int32_t iDropped : {1, 2}) {
        // What a far camera does to a world character.
        ASSERT_TRUE(pkLod->SetBoneLOD(iDropped));
        // Confirms that the drop really hid the full body; otherwise the checks after the update
        // would pass without proving anything.
        ASSERT_FALSE(looktest::IsShown(kLook.m_apBodyLod[0]));
        // The time passed in rises from 0.5 to 1.0, so it never runs backwards between the passes.
        // This one update has to bring level 0 back and hide the other two.
        pkPreview->UpdateNearMainChar(0.5f * static_cast<float>(iDropped));
        for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
            EXPECT_EQ(looktest::IsShown(kLook.m_apBodyLod[uiLevel]), uiLevel == 0)
                << "dropped to " << iDropped << ", body of level " << uiLevel;
        }
    }
}

TEST(ShowFullDetailTest, TheFirstRangeShowsForeverAndTheOthersNever) {
    // A range starting at 0 is stretched to 100000000. The others become 1 to 0, an interval that
    // no distance can lie in. The fourth range also starts at 0 and is stretched too, so the near
    // distance decides and not the index.
    const struct {
        float fNear;
        float fFar;
        float fFullNear;
        float fFullFar;
    } kCases[] = {
        {0.0f, 50.0f, 0.0f, 100000000.0f},
        {50.0f, 120.0f, 1.0f, 0.0f},
        {120.0f, 400.0f, 1.0f, 0.0f},
        {0.0f, 10.0f, 0.0f, 100000000.0f},
    };
    NiNodePtr spRoot = new NiNode;
    // The LOD node sits two levels below the root, so ShowFullDetail has to search the whole tree
    // and not just the direct children.
    NiNodePtr spHolder = new NiNode;
    spRoot->AttachChild(spHolder);
    NiLODNodePtr spLod = new NiLODNode;
    spHolder->AttachChild(spLod);
    NiRangeLODDataPtr spRanges = new NiRangeLODData;
    spRanges->SetNumRanges(4);
    for (std::uint32_t i = 0; i < 4; i++) {
        spRanges->SetRange(i, kCases[i].fNear, kCases[i].fFar);
    }
    spLod->SetLODData(spRanges);
    ShowFullDetail(spRoot);
    for (std::uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(spRanges->GetRange(i)->m_fNear, kCases[i].fFullNear) << i;
        EXPECT_EQ(spRanges->GetRange(i)->m_fFar, kCases[i].fFullFar) << i;
    }
    // A null root must be accepted and do nothing.
    ShowFullDetail(nullptr);
}

TEST_F(PreviewCharTest, TheEyesBlinkFor121MsAndStayOpenTwoToFourSeconds) {
    // Has to come before the preview, which takes its first blink time from the clock when it is
    // created. With the real clock, the offsets below would mean nothing.
    ManualClock kClock;
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    ASSERT_NE(pkPreview->m_kLook.m_pEyeShape, nullptr);
    ASSERT_EQ(pkPreview->m_kLook.m_ucShowMask, 0) << "built with open eyes";
    ASSERT_EQ(pkPreview->m_uiBlinkTime, 10000u) << "at the replaced clock's time";
    // Every random value: the eyes never close within 2000 ms of opening and always after 4000.
    for (unsigned uiSeed = 1; uiSeed <= 20; uiSeed++) {
        msvcrt::srand(uiSeed);
        // The clock stands at the moment the eyes last opened: creation for the first seed, the
        // reopening update for later ones. The first round runs 10000 open, 12000 still open,
        // 14001 closed, 14121 still closed, 14122 open.
        const std::int64_t iOpened = kClock.m_iMs;
        kClock.m_iMs = iOpened + 2000;
        pkPreview->UpdateBlink();
        EXPECT_EQ(pkPreview->m_ucBlinkState, 0) << "seed " << uiSeed;
        kClock.m_iMs = iOpened + 4001;
        pkPreview->UpdateBlink();
        ASSERT_EQ(pkPreview->m_ucBlinkState, 1) << "seed " << uiSeed;
        // The mask and the eye mesh must change together with the state: 17 and a visible mesh
        // while closed, 0 and a culled mesh while open.
        EXPECT_EQ(pkPreview->m_kLook.m_ucShowMask, 17);
        EXPECT_FALSE(pkPreview->m_kLook.m_pEyeShape->GetAppCulled()) << "the closed eyes show";
        // The closed time is checked on both sides of its limit: 120 ms must not open the eyes,
        // one more must.
        kClock.m_iMs += 120;
        pkPreview->UpdateBlink();
        EXPECT_EQ(pkPreview->m_ucBlinkState, 1) << "120 ms are too short";
        kClock.m_iMs += 1;
        pkPreview->UpdateBlink();
        ASSERT_EQ(pkPreview->m_ucBlinkState, 0) << "open after 121 ms";
        EXPECT_EQ(pkPreview->m_kLook.m_ucShowMask, 0);
        EXPECT_TRUE(pkPreview->m_kLook.m_pEyeShape->GetAppCulled());
    }
    // Between 2 and 4 s the random number decides; over many blinks both answers come.
    msvcrt::srand(7);
    std::uint32_t uiClosedAt3000 = 0;
    for (std::uint32_t i = 0; i < 40; i++) {
        const std::int64_t iOpened = kClock.m_iMs;
        kClock.m_iMs = iOpened + 3000;
        pkPreview->UpdateBlink();
        // The state is 0 or 1, so the sum counts the rounds whose eyes were already closed at 3000
        // ms.
        uiClosedAt3000 += pkPreview->m_ucBlinkState;
        // Both paths end open. Eyes closed at 3000 have been shut for 1001 ms and open here, then
        // stay open 121 ms later; eyes still open at 3000 close here and open 121 ms later.
        kClock.m_iMs = iOpened + 4001;
        pkPreview->UpdateBlink();
        kClock.m_iMs += 121;
        pkPreview->UpdateBlink();
        ASSERT_EQ(pkPreview->m_ucBlinkState, 0);
    }
    // Neither 0 nor 40 is allowed, as either would mean that the random number has no say at 3000
    // ms.
    EXPECT_GT(uiClosedAt3000, 0u);
    EXPECT_LT(uiClosedAt3000, 40u);
}

TEST_F(PreviewCharTest, HitAndDeathKeepTheEyesClosed) {
    ManualClock kClock;
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    const struct {
        std::int32_t iSequence;
        std::uint8_t ucState; // after 10 s of updates every 100 ms
    } kCases[] = {{401000, 1}, {402000, 1}, {501000, 1}, {101000, 0}};
    for (const auto& kCase : kCases) {
        pkPreview->m_iSequenceId = kCase.iSequence;
        // Starts true, so a sequence expected to hold the eyes shut must close them on the very
        // first update, 100 ms in, far sooner than an ordinary blink could. For 101000 it is
        // enough that one of the 100 updates finds them open.
        bool bClosedThroughout = true;
        for (std::uint32_t i = 0; i < 100; i++) {
            kClock.m_iMs += 100;
            pkPreview->UpdateBlink();
            bClosedThroughout = bClosedThroughout && pkPreview->m_ucBlinkState == 1;
        }
        EXPECT_EQ(bClosedThroughout, kCase.ucState == 1) << kCase.iSequence;
    }
    // One update under the hit sequence shuts the eyes; going back to 101000 lets the ordinary
    // closed time run out. The hit leaves no longer hold behind.
    pkPreview->m_iSequenceId = 401000;
    pkPreview->UpdateBlink();
    pkPreview->m_iSequenceId = 101000;
    kClock.m_iMs += 121;
    pkPreview->UpdateBlink();
    EXPECT_EQ(pkPreview->m_ucBlinkState, 0) << "the eyes open 121 ms after the hit closed them";
}

TEST_F(PreviewCharTest, ThePartSettersDressTheBuiltModel) {
    // The looktest row builders are named in full because this file has its own HairRow and
    // FaceRow with other parameters. Hair id 3 sits at position 1 and is the only one with a part,
    // a mesh with its skin.
    Load<HairInfoHolder>(
        {looktest::HairRow(0, {}), looktest::HairRow(3, {{true, "Tail", "TailSkin"}})});
    Load<HairColorInfoHolder>(
        {looktest::HairColourRow(0, "Auburn"), looktest::HairColourRow(1, "Auburn")});
    Load<FaceInfoHolder>({looktest::FaceRow(0, 0), looktest::FaceRow(1, 2)});
    std::string kError;
    // The part and colour files must exist before ApplyHair runs, since the setter dresses the
    // finished model straight away.
    ASSERT_TRUE(WritePartFile(m_kFolder.Path(), "Fighter-m\\Tail", "Fighter-m\\TailSkin", kError))
        << kError;
    Write("ResChar\\HDetail\\Auburn.tga", TextureBytes(2, 2, 150, 60, 20, true));
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    CharLook& kLook = pkPreview->m_kLook;
    ASSERT_TRUE(pkPreview->ApplyHair(Look(0x85, 3, 1, 0)));
    EXPECT_EQ(kLook.m_ucHairId, 3);
    EXPECT_EQ(kLook.m_ucHairColour, 1);
    ASSERT_NE(kLook.m_aspHairPart[0], nullptr);
    EXPECT_NE(kLook.GetSlotNode(SLOT_HAIR_LINK)->FindObjectByName(kHairPartsNodeName), nullptr)
        << "the hair part sits on HairLink";
    ASSERT_TRUE(pkPreview->ApplyFaceDefaults(Look(0x85, 3, 1, 1)));
    EXPECT_EQ(kLook.m_ucFaceModel, 1);
    EXPECT_EQ(kLook.m_ucFaceTexture, 2);
    ASSERT_NE(kLook.m_spFace, nullptr) << "face model 1 on FaceLink";
    EXPECT_EQ(kLook.m_spFace->GetParent(), kLook.GetSlotNode(SLOT_FACE_LINK));
    // Sets the colour back from 1 to 0 while hair 3 and face 1 stay, so the final bytes show that
    // the three setters do not undo one another.
    ASSERT_TRUE(pkPreview->SetHairColor(Look(0x85, 3, 0, 1)));
    EXPECT_EQ(kLook.m_ucHairColour, 0);
    EXPECT_EQ(CharAppearance::FromBytes(pkPreview->GetAppearance()), Look(0x85, 3, 0, 1));
    EXPECT_EQ(pkPreview->GetLookChangeCount(), 3u);
}

TEST_F(PreviewCharTest, APreviewRecordGivesItsClassAndLook) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    // Class 23 and hair 9 occur in none of the records, so finding them in a result proves they
    // came from the main character.
    g_PKMAINCHAR->m_kLook.m_ucClass = 23;
    g_PKMAINCHAR->m_kLook.m_ucGender = 0;
    g_PKMAINCHAR->m_kLook.m_ucHairId = 9;
    // Kinds 0 to 3 give the first class of a line, 1, 6, 11 or 16, with gender and hair from the
    // record. Kind 4 takes class, gender and hair from the main character. Other kinds return 32,
    // and the look then reads class 0, gender 1 and hair 0xFF although the record says gender 0
    // and hair 4.
    const struct {
        std::uint32_t uiKind;
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        std::uint8_t ucHair;
    } kCases[] = {
        {0, 1, 0, 4},  {1, 6, 0, 4},     {2, 11, 0, 4},    {3, 16, 0, 4},
        {4, 23, 0, 9}, {5, 32, 1, 0xFF}, {9, 32, 1, 0xFF},
    };
    // The records are table rows: a row reader checks each field against the row's length.
    std::vector<Row> kRows;
    for (const auto& kCase : kCases) {
        Row kRecord(11, 0);
        // The kind is a 32-bit number at bytes 2 to 5, followed by the gender at byte 6 and the
        // hair at byte 8.
        LittleEndian::StoreU32(kRecord.data() + 2, kCase.uiKind);
        kRecord[6] = 0;
        kRecord[8] = 4;
        kRecord[9] = 2;
        kRecord[10] = 0;
        kRows.push_back(kRecord);
    }
    // Four bytes end in the middle of the kind field. The row goes in last, so its index equals
    // the number of cases and the other indexes still match the case table.
    kRows.push_back(Row(4, 0));
    Load<MobRandomIdleAniHolder>(kRows);
    const DataTable& kTable = MobRandomIdleAniHolder::Instance()->GetTable();
    for (std::uint32_t i = 0; i < std::size(kCases); i++) {
        const auto& kCase = kCases[i];
        Char kChar;
        kChar.m_kLook.m_usMobId = 77;
        EXPECT_EQ(kChar.AppearanceFromPreviewRecord(kTable.GetRecord(i)), kCase.ucClass)
            << kCase.uiKind;
        // 32 is only a return value meaning no class; it is not written into the look, whose class
        // stays 0.
        EXPECT_EQ(kChar.m_kLook.m_ucClass, kCase.ucClass == 32 ? 0 : kCase.ucClass) << kCase.uiKind;
        EXPECT_EQ(kChar.m_kLook.m_ucGender, kCase.ucGender) << kCase.uiKind;
        EXPECT_EQ(kChar.m_kLook.m_ucHairId, kCase.ucHair) << kCase.uiKind;
        EXPECT_EQ(kChar.m_kLook.m_usMobId, 77) << "the mob id is kept";
    }
    Char kShort;
    EXPECT_EQ(kShort.AppearanceFromPreviewRecord(kTable.GetRecord(std::size(kCases))), 32)
        << "a record too short for its class kind";
    // A null record gives the same answer as one that is too short.
    Char kNoRecord;
    EXPECT_EQ(kNoRecord.AppearanceFromPreviewRecord(nullptr), 32);
}

TEST_F(PreviewCharTest, TheRandomIdleRowsAreFoundFromAnIndex) {
    EXPECT_EQ(Char::FirstMobRandomIdleRow(0), nullptr) << "no table";
    // Each row is filled with its own number, so the first byte tells which row was returned.
    Load<MobRandomIdleAniHolder>({Row(10, 1), Row(10, 2), Row(10, 3)});
    // Index 3 is one past the end. 0xFFFFFFFF would wrap to 0 if one were added to it before the
    // bounds check.
    const struct {
        std::uint32_t uiIndex;
        int iFirstByte; // -1: none
    } kCases[] = {{0, 1}, {1, 2}, {2, 3}, {3, -1}, {0xFFFFFFFFu, -1}};
    for (const auto& kCase : kCases) {
        const std::uint8_t* pucRow = Char::FirstMobRandomIdleRow(kCase.uiIndex);
        if (kCase.iFirstByte < 0) {
            EXPECT_EQ(pucRow, nullptr) << kCase.uiIndex;
        } else {
            ASSERT_NE(pucRow, nullptr) << kCase.uiIndex;
            EXPECT_EQ(pucRow[0], kCase.iFirstByte) << kCase.uiIndex;
        }
    }
}

TEST_F(PreviewCharTest, TheGlowNeedsBothShadersAndTheBlankTextureIsShared) {
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);
    // The request fails, yet both shader names are stored, so the names alone do not mean that the
    // glow is on.
    pkPreview->SetLookGlow(true);
    EXPECT_FALSE(pkPreview->GetLookGlow()) << "no shader factory knows the glow shaders";
    EXPECT_STREQ(pkPreview->m_kLook.GetShaderState()->m_kSkinnedName.c_str(),
                 "FxSkinning_SpactralGlow");
    EXPECT_STREQ(pkPreview->m_kLook.GetShaderState()->m_kUnskinnedName.c_str(),
                 "FxNoSkinning_SpactralGlow");
    // Sets the flag directly, going round the shader lookup, to show that GetLookGlow reports this
    // flag.
    pkPreview->m_kLook.SetGlowFlag(true);
    EXPECT_TRUE(pkPreview->GetLookGlow());

    NiTexture* pkBlank = Char::GetBlankTexture();
    ASSERT_NE(pkBlank, nullptr);
    // The same pointer comes back on the second call: the texture is made once and shared by its
    // users.
    EXPECT_EQ(Char::GetBlankTexture(), pkBlank);
    EXPECT_EQ(pkBlank->GetWidth(), 1u);
    EXPECT_EQ(pkBlank->GetHeight(), 1u);
}

TEST_F(PreviewCharTest, APreviewOutlivesTheActorCacheItCameFrom) {
    // Character select empties the actor cache before each stand's preview.
    for (std::uint32_t uiMode : {1u, 2u, 0u}) {
        PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
            Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), uiMode);
        ASSERT_NE(pkPreview, nullptr) << uiMode;
        // Drops the cached actors and then the remaining parts while the preview is alive. From
        // here on it can rely only on what it holds itself.
        ModelPartCache::GetInstance().FlushActors();
        ModelPartCache::GetInstance().ReleaseAll();
        // Animates after the caches are gone, with times rising from 0.25 to 0.75, so that
        // controllers and bones are really used and not merely kept.
        for (float fTime : {0.25f, 0.5f}) {
            pkPreview->UpdateNearMainChar(fTime);
        }
        pkPreview->GetRootNode()->Update(0.75f);
        // A radius above zero shows that there is still geometry under the root after the update.
        EXPECT_GT(pkPreview->GetRootNode()->GetWorldBound().GetRadius(), 0.0f) << uiMode;
        CharManager::GetInstance().Remove(pkPreview);
    }
}
