#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tools/testserver/RoadRecords.h"

namespace {

TEST(RoadRecordsTest, ListEntryFieldsLieWhereTheCharacterListReadsThem) {
    TestCharacter kCharacter;
    kCharacter.uiCharNo = 0x01020304;
    kCharacter.ucSlot = 4;
    kCharacter.kName = "SixteenCharsName";
    kCharacter.usLevel = 0x1234;
    kCharacter.aucAppearance = {1, 2, 3, 4};
    kCharacter.kMap = "TwelveChars1";
    kCharacter.bSecondRename = true;
    std::array<std::uint8_t, 121> aucEntry;
    aucEntry.fill(0xEE);
    ASSERT_TRUE(WriteRoadListEntry(kCharacter, aucEntry));
    EXPECT_EQ(aucEntry[0], 0x04);
    EXPECT_EQ(aucEntry[3], 0x01);
    EXPECT_EQ(std::string(aucEntry.begin() + 4, aucEntry.begin() + 20), "SixteenCharsName");
    EXPECT_EQ(aucEntry[20], 0x34);
    EXPECT_EQ(aucEntry[21], 0x12);
    EXPECT_EQ(aucEntry[22], 4);
    EXPECT_EQ(std::string(aucEntry.begin() + 23, aucEntry.begin() + 35), "TwelveChars1");
    EXPECT_EQ(aucEntry[40], 1);
    EXPECT_EQ(aucEntry[43], 4);
    EXPECT_EQ(aucEntry[44], 0xFF) << "no look parts";
    EXPECT_EQ(aucEntry[115], 0);
    EXPECT_EQ(aucEntry[116], 1);
    EXPECT_EQ(aucEntry[120], 0);
    std::array<std::uint8_t, 120> aucShort{};
    aucShort.fill(0xEE);
    EXPECT_FALSE(WriteRoadListEntry(kCharacter, aucShort));
    EXPECT_EQ(aucShort[0], 0xEE);
}

TEST(RoadRecordsTest, ArrivalPointsRoundAndClampToTheWire) {
    struct Case {
        float fX;
        std::uint32_t uiExpected;
    };
    const Case akCases[] = {
        {100.0f, 100},
        {100.4f, 100},
        {100.5f, 101},
        {0.0f, 0},
        {-3.5f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {5.0e9f, std::numeric_limits<std::uint32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::uint32_t>::max()},
    };
    for (const Case& kCase : akCases) {
        const ArrivalPoint kPoint = ToArrivalPoint(TestArrivalPoint{"Map", kCase.fX, kCase.fX, 7});
        EXPECT_EQ(kPoint.x, kCase.uiExpected) << kCase.fX;
        EXPECT_EQ(kPoint.y, kCase.uiExpected) << kCase.fX;
        EXPECT_EQ(kPoint.map, MakeMapName("Map"));
    }
}

TEST(RoadRecordsTest, AnAccountGoesToTheRoadAndBackWhole) {
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Parse("arrival Harbor 10.0 20.0 0\n"
                                "arrival Village01 1.0 2.0 3.0\n"
                                "account T name\n"
                                "character 3 SixteenLettersAB 9 89000100 Harbor 1 1\n"
                                "character 1 Aldric 12 08010203 Village01 0 0\n"
                                "coupon 5 5006 2\n"
                                "purchaserefusal 4742\n"
                                "purchaserefusal 4739\n"
                                "createrefusal 131 133\n",
                                kError))
        << kError;
    TestAccount& kAccount = *kAccounts.FindByToken("T");
    RoadAccount kRoad = ToRoadAccount(kAccounts, kAccount);
    EXPECT_EQ(kRoad.createRefusals, (std::vector<std::uint16_t>{131, 133}));
    ASSERT_EQ(kRoad.characters.size(), 2u);
    EXPECT_EQ(kRoad.characters[0].slot, 1);
    EXPECT_EQ(kRoad.characters[1].name, MakeCharName("SixteenLettersAB"));
    EXPECT_EQ(kRoad.characters[1].renameRequired, 1);
    EXPECT_NE(kRoad.characters[0].charNo, kRoad.characters[1].charNo);
    ASSERT_EQ(kRoad.arrivalPoints.size(), 2u);
    EXPECT_EQ(kRoad.arrivalPoints[0].map, MakeMapName("Harbor"));
    EXPECT_EQ(kRoad.coupons[5].itemId, 5006);
    EXPECT_EQ(kRoad.purchaseRefusals, (std::vector<std::uint16_t>{4742, 4739}));

    // A created character in a lower slot, a spent coupon, a cleared rename flag, a refusal used.
    RoadCharacter kNew;
    kNew.charNo = 77;
    kNew.slot = 0;
    kNew.name = MakeCharName("Newcomer");
    kNew.map = MakeMapName("Harbor");
    kRoad.characters.push_back(kNew);
    kRoad.characters[1].renameRequired = 0;
    kRoad.coupons[5].count = 1;
    kRoad.purchaseRefusals.erase(kRoad.purchaseRefusals.begin());
    kRoad.createRefusals.erase(kRoad.createRefusals.begin()); // one refusal sent
    StoreRoadAccount(kRoad, kAccount);
    EXPECT_EQ(kAccount.kCreateRefusals, (std::vector<std::uint16_t>{133}));
    ASSERT_EQ(kAccount.kCharacters.size(), 3u);
    EXPECT_EQ(kAccount.kCharacters[0].kName, "Newcomer");
    EXPECT_EQ(kAccount.kCharacters[0].uiCharNo, 77u);
    EXPECT_EQ(kAccount.kCharacters[2].kName, "SixteenLettersAB");
    EXPECT_FALSE(kAccount.kCharacters[2].bRenameRequired);
    EXPECT_EQ(kAccount.akCoupons[5].usCount, 1);
    EXPECT_EQ(kAccount.kPurchaseRefusals, std::vector<std::uint16_t>{4739});
    EXPECT_EQ(kAccounts.NextCharNo(), 78u);
}

} // namespace
