#include "client/characters/PreviewChar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharManager.h"
#include "client/characters/Item.h"
#include "client/characters/LookTables.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// A "HairInfo.brn" row: hair id, required grade, and the availability of the four columns
// (Fighter, Archer, Cleric, Mage/Joker).
Row HairRow(std::uint8_t ucId, std::uint8_t ucGrade, std::uint32_t uiFighter,
            std::uint32_t uiArcher, std::uint32_t uiCleric, std::uint32_t uiMage) {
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
    for (std::uint32_t i = 0; i < 20; i++) {
        kRow[kFaceDefaultsOffset + i] = static_cast<std::uint8_t>(ucBase + i);
    }
    return kRow;
}

// An "ItemInfo.brn" row: id, then the class at 102 and the maximum stack at 106.
Row ItemRow(std::uint16_t usId, std::uint32_t uiClass) {
    Row kRow(112, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    LittleEndian::StoreU32(kRow.data() + Item::kClassOffset, uiClass);
    LittleEndian::StoreU32(kRow.data() + Item::kMaxStackOffset, 1);
    return kRow;
}

// The look tables loaded for a test and released after it; the manager emptied around it.
class PreviewCharTest : public testing::Test {
protected:
    void SetUp() override { CharManager::GetInstance().RemoveEverything(); }

    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        HairInfoHolder::ReleaseInstance();
        HairColorInfoHolder::ReleaseInstance();
        FaceInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // Hair ids 7 and 3 at positions 0 and 1 (no id 1 exists); two colours; one face.
    void LoadLookTables() {
        Load<HairInfoHolder>({HairRow(7, 0, 3, 3, 3, 3), HairRow(3, 0, 3, 3, 3, 3)});
        Load<HairColorInfoHolder>({ColorRow(0), ColorRow(0)});
        Load<FaceInfoHolder>({FaceRow(0, 100)});
    }

    static CharAppearance Look(std::uint8_t ucByte0, std::uint8_t ucHair, std::uint8_t ucColor,
                               std::uint8_t ucFace) {
        const std::uint8_t aucBytes[4] = {ucByte0, ucHair, ucColor, ucFace};
        return CharAppearance::FromBytes(aucBytes);
    }

    TempFolder m_kFolder;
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
    kLook.SetClassId(0xFF);
    kLook.SetLookField(0xFE);
    EXPECT_EQ(kLook.GetBytes()[0], 0x7E) << "only the field's own bits are written";
}

TEST_F(PreviewCharTest, TheCreationStartTakesTheFirstHairOfAMaleFighter) {
    EXPECT_EQ(CharAppearance::MakeCreationStart(), Look(0x85, 0, 0, 0)) << "no table: hair 0";
    Load<HairInfoHolder>(
        {HairRow(40, 0, 2, 3, 3, 3), HairRow(41, 1, 3, 3, 3, 3), HairRow(42, 0, 1, 0, 0, 0)});
    EXPECT_EQ(CharAppearance::MakeCreationStart(), Look(0x85, 2, 0, 0))
        << "female-only and graded rows are skipped; the position is the hair";
}

TEST_F(PreviewCharTest, CreationListsFollowTheClassLineColumnsAndGrades) {
    Load<HairInfoHolder>({HairRow(0, 0, 1, 0, 0, 2), HairRow(0, 0, 0, 3, 0, 0),
                          HairRow(0, 0, 0, 0, 2, 0), HairRow(0, 4, 3, 3, 3, 3),
                          HairRow(0, 0, 0, 0, 0, 3)});
    Load<HairColorInfoHolder>({ColorRow(1), ColorRow(0), ColorRow(0)});
    Load<FaceInfoHolder>({FaceRow(0, 0), FaceRow(2, 0)});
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
    EXPECT_EQ(GetCreationHairColorRows(), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(GetCreationFaceRows(), (std::vector<std::uint8_t>{0}));
}

TEST_F(PreviewCharTest, PartSettersCheckTheirRowsAndKeepTheirBytes) {
    LoadLookTables();
    enum Setter { kHair, kColor, kFace };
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
        EXPECT_EQ(pkPreview->GetShaderApplyCount(), kCase.bResult ? 1u : 0u) << kCase.pcName;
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
        PreviewChar kPreview;
        CharAppearance kLook = Look(0, 7, 0, 0);
        kLook.SetClassId(kCase.ucClass);
        kLook.SetGender(kCase.ucGender);
        ASSERT_TRUE(kPreview.ApplyFaceDefaults(kLook));
        EXPECT_EQ(kPreview.GetFaceModel(), kCase.ucModel) << int(kCase.ucClass);
        EXPECT_EQ(kPreview.GetFaceTexture(), kCase.ucModel + 1) << int(kCase.ucClass);
    }
    PreviewChar kOutside;
    EXPECT_TRUE(kOutside.ApplyFaceDefaults(Look(26 << 2, 7, 0, 0)));
    EXPECT_EQ(kOutside.GetFaceModel(), kNoFaceNumber) << "a class outside the lines has none";
}

TEST_F(PreviewCharTest, AFaceNumberOf255KeepsTheStoredOne) {
    Row kKeeps = FaceRow(0, 0);
    kKeeps[kFaceDefaultsOffset] = 20;
    kKeeps[kFaceDefaultsOffset + 1] = 21;
    Row kPartial = FaceRow(0, 0);
    kPartial[kFaceDefaultsOffset] = kNoFaceNumber;
    kPartial[kFaceDefaultsOffset + 1] = 30;
    Load<FaceInfoHolder>({kKeeps, kPartial});
    PreviewChar kPreview;
    ASSERT_TRUE(kPreview.ApplyFaceDefaults(Look(0x85, 0, 0, 0)));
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
    ASSERT_EQ(pkPreview->GetRootNode()->GetEffectiveChildCount(), 1u) << "the body node";
    EXPECT_EQ(pkPreview->m_spModelNode->GetEffectiveChildCount(), 0u) << "no model built yet";
    EXPECT_EQ(pkPreview->GetRootNode()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkPreview->GetDirectionRef(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(pkPreview->GetRootNode()->GetAppCulled());
    EXPECT_EQ(kManager.FindByNode(pkPreview->GetRootNode()), pkPreview);

    PreviewChar* pkGame = kManager.CreatePreviewChar(
        Look(0x85, 3, 1, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 0);
    ASSERT_NE(pkGame, nullptr);
    EXPECT_EQ(pkGame->m_iSequenceId, Char::kNoSequence) << "no animator plays the idle";
    kManager.RemoveAll();
    EXPECT_EQ(kManager.GetCharCount(), 0u);
}

TEST_F(PreviewCharTest, TheHairShopCopiesThePartListAndClearsTheEntryAtByte26) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    std::uint8_t aucLook[EquipLook::kSize];
    for (std::uint32_t i = 0; i < EquipLook::kSize; i++) {
        aucLook[i] = static_cast<std::uint8_t>(i + 1);
    }
    const EquipLook kMainLook = EquipLook::FromBytes(aucLook);
    g_PKMAINCHAR->m_kLook.SetEquipLook(&kMainLook);
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewChar(
        Look(0x85, 0, 0, 0), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), 2);
    ASSERT_NE(pkPreview, nullptr);

    pkPreview->m_kLook.SetEquipLook(&g_PKMAINCHAR->m_kLook.m_kEquipLook);
    pkPreview->m_kLook.m_kEquipLook.SetId(26, EquipLook::kNoItem);
    pkPreview->RefreshEquipment2();

    // Re-equipped part by part: ids without an "ItemInfo.brn" row are worn by nobody.
    const EquipLook& kLook = pkPreview->m_kLook.m_kEquipLook;
    for (std::uint32_t uiOffset = 0; uiOffset < EquipLook::kIdBytes; uiOffset += 2) {
        EXPECT_EQ(kLook.GetId(uiOffset), EquipLook::kNoItem) << uiOffset;
    }
    EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_kEquipLook.GetId(26), LittleEndian::LoadU16(aucLook + 26))
        << "the main character's list is untouched";
}

TEST_F(PreviewCharTest, AnItemByIdHasItsClassDefaults) {
    Load<ItemInfoHolder>({ItemRow(10, 5), ItemRow(11, 6), ItemRow(12, 0)});
    struct Release {
        void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
    };
    const std::unique_ptr<Item, Release> spWeapon(Item::CreateById(10));
    ASSERT_NE(spWeapon, nullptr);
    EXPECT_EQ(spWeapon->GetItemId(), 10);
    EXPECT_EQ(spWeapon->GetItemClass(), 5u);
    EXPECT_EQ(spWeapon->GetInfo(), ItemInfoHolder::Instance()->FindById(10));
    const std::uint8_t* pucData = spWeapon->GetRecord().m_aucData;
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
