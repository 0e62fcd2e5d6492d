/*
 * Checks the reader of the account data and the records the road works on. Text goes through Parse
 * or Load into accounts, characters, items and monsters. Lines that add to an account or a
 * character depend on one read before, so the order of lines counts. Several tests also turn a
 * character into the road's record and back, to see that nothing is lost on the way. The refused
 * texts are each given to a new object, so one failure cannot colour the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/RoadRecords.h"
#include "tools/testserver/TestAccounts.h"

namespace {

TEST(TestAccountsTest, TheShippedFileReadsWhole) {
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Load(TESTSERVER_ACCOUNTS, kError)) << kError;
    EXPECT_EQ(kAccounts.GetClientKey().size(), TestAccounts::CLIENT_KEY_LENGTH);
    // The year takes up two bytes, low byte first: 2006 is 0x07D6, so D6 comes before 07. Month,
    // day and the last number have a byte each.
    EXPECT_EQ(kAccounts.GetVersionStamp(), (std::array<std::uint8_t, 5>{0xD6, 0x07, 4, 27, 0}));
    EXPECT_EQ(kAccounts.GetWorlds().size(), 4u);
    ASSERT_NE(kAccounts.FindArrival("Village01"), nullptr);
    EXPECT_FLOAT_EQ(kAccounts.FindArrival("Village01")->fZ, 250.5f);
    TestAccount* pkAccount = kAccounts.FindByToken("TESTTOKEN0001");
    ASSERT_NE(pkAccount, nullptr);
    EXPECT_EQ(pkAccount->kName, "tester");
    // The count is asserted, not just expected, because the lines below index into the characters
    // and would read past the end of a shorter list.
    ASSERT_EQ(pkAccount->kCharacters.size(), 2u);
    EXPECT_EQ(pkAccount->kCharacters[1].aucAppearance,
              (std::array<std::uint8_t, 4>{0x89, 0x00, 0x01, 0x00}));
    EXPECT_TRUE(pkAccount->kCharacters[1].bRenameRequired);
    // Aldric owns six items over the bag, the equipment and the charged items.
    ASSERT_EQ(pkAccount->kCharacters[0].kItems.size(), 6u);
    EXPECT_EQ(pkAccount->kCharacters[0].kItems[3].usItemId, 101);
    EXPECT_EQ(pkAccount->kCharacters[0].kItems[3].kData.size(), 52u);
    EXPECT_EQ(pkAccount->kCharacters[0].kItems[5].ucStorage, 2);
    EXPECT_TRUE(pkAccount->kCharacters[1].kItems.empty());
    EXPECT_EQ(pkAccount->akCoupons[5].usItemId, 5006);
    EXPECT_EQ(pkAccount->akCoupons[1].usItemId, 0xFFFF);
    ASSERT_NE(kAccounts.FindByToken("TESTTOKEN0002"), nullptr);
    EXPECT_TRUE(kAccounts.FindByToken("TESTTOKEN0002")->kName.empty());
    EXPECT_FALSE(pkAccount->bAdministrator);
    TestAccount* pkWarden = kAccounts.FindByToken("TESTTOKEN0003");
    ASSERT_NE(pkWarden, nullptr);
    EXPECT_TRUE(pkWarden->bAdministrator);
    ASSERT_EQ(pkWarden->kCharacters.size(), 1u);
    EXPECT_EQ(pkWarden->kCharacters[0].kName, "Wardell");
}

TEST(TestAccountsTest, BadLinesAreRefusedWithTheirNumber) {
    // Each text breaks one rule: too few or too many words, a number past its field such as 65536
    // or 256, a key that is too short or not hex, a world, slot, name or token used twice, a line
    // that needs an account before it, or an unknown word. Where a rule needs lines before it,
    // they are good ones and the last line is the bad one.
    const char* apcLines[] = {
        "version 2006 4 27",
        "version 65536 4 27 0",
        "clientkey 0123",
        "clientkey 0123456789ABCDEF0123456789AG",
        "world 1 Aster 6 2",
        "world 256 Aster 6 0",
        "world 1 AVeryLongWorldName17 6 0",
        "world 1 A 6 0\nworld 1 B 6 0",
        "arrival Village01 1 2",
        "arrival Village01 1 2 z",
        "character 0 Aldric 1 00000000 Map 0 0",
        "account T a\ncharacter 5 Aldric 1 00000000 Map 0 0",
        "account T a\ncharacter 0 Aldric 1 0000000 Map 0 0",
        "account T a\ncharacter 0 Aldric 1 00000000 Map 0 2",
        "account T a\ncharacter 0 A 1 00000000 Map 0 0\ncharacter 0 B 1 00000000 Map 0 0",
        "account T a\ncharacter 0 A 1 00000000 M 0 0\naccount U b\ncharacter 0 A 1 00000000 M 0 0",
        "account T a\ncoupon 6 1 1",
        "purchaserefusal 4739",
        "account T a\npurchaserefusal 0",
        "account T a\npurchaserefusal 65536",
        "account T a\npurchaserefusal 4739 1",
        "account T a\naccount T b",
        "account T NameOfNineteenChars1",
        "account - a",
        "unknown 1",
    };
    for (const char* pcText : apcLines) {
        TestAccounts kAccounts;
        std::string kError;
        EXPECT_FALSE(kAccounts.Parse(pcText, kError)) << pcText;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the error begins with "line ".
        EXPECT_EQ(kError.rfind("line ", 0), 0u) << pcText << ": " << kError;
        // A failed parse keeps nothing, not even from the good lines before the bad one: after
        // "world 1 A" and a second world 1, the first world is gone too.
        EXPECT_TRUE(kAccounts.GetAccounts().empty() && kAccounts.GetWorlds().empty()) << pcText;
    }
}

TEST(TestAccountsTest, RefusalsBelongToTheCharacterOfTheirSlot) {
    TestAccounts kAccounts;
    std::string kError;
    // The line names the slot, then the code for a selection and the one for a deletion. The
    // character of slot 3 has to be read before it.
    ASSERT_TRUE(kAccounts.Parse("account T a\ncharacter 3 Cara 1 00000000 - 0 0\n"
                                "refusal 3 1416 77\n",
                                kError))
        << kError;
    const TestCharacter& kCharacter = kAccounts.FindByToken("T")->kCharacters.front();
    const RoadCharacter kRoad = ToRoadCharacter(kCharacter);
    EXPECT_EQ(kRoad.selectRefusal, 1416);
    EXPECT_EQ(kRoad.deleteRefusal, 77);
    // Turned back from the road's record, both codes have to be there still, and in their own
    // fields.
    EXPECT_EQ(ToTestCharacter(kRoad).usSelectRefusal, 1416);
    EXPECT_EQ(ToTestCharacter(kRoad).usDeleteRefusal, 77);
    // In turn: no account yet, a slot with no character in it, and a line with one of its two
    // codes left out.
    const char* apcBad[] = {"refusal 3 1 2\n", "account T a\nrefusal 2 1 2\n",
                            "account T a\ncharacter 3 Cara 1 00000000 - 0 0\nrefusal 3 1\n"};
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, AWorldRefusalBelongsToTheLastAccount) {
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Parse("account T a\nworldrefusal 8\naccount U b\n", kError)) << kError;
    // The line stands between the two accounts and so goes to T. U, read later, keeps 0, which
    // means no refusal. That is also why a line with 0 is not accepted.
    EXPECT_EQ(kAccounts.FindByToken("T")->usWorldLoginRefusal, 8);
    EXPECT_EQ(kAccounts.FindByToken("U")->usWorldLoginRefusal, 0);
    const char* apcBad[] = {"worldrefusal 8\n", "account T a\nworldrefusal 0\n",
                            "account T a\nworldrefusal 65536\n", "account T a\nworldrefusal\n",
                            "account T a\nworldrefusal 1 2\n"};
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, AnAdministratorMarkBelongsToTheLastAccount) {
    TestAccounts kAccounts;
    std::string kError;
    // The mark follows U's line, so T, read earlier, stays without it. It takes no words of its
    // own.
    ASSERT_TRUE(kAccounts.Parse("account T a\naccount U b\nadministrator\n", kError)) << kError;
    EXPECT_FALSE(kAccounts.FindByToken("T")->bAdministrator);
    EXPECT_TRUE(kAccounts.FindByToken("U")->bAdministrator);
    for (const char* pcText : {"administrator\n", "account T a\nadministrator 1\n"}) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, MonsterLinesGiveTheZonesMonsters) {
    TestAccounts kAccounts;
    std::string kError;
    // The second monster has the smallest HP and damage that are accepted, 1 and 1, and gives its
    // drop's data as hex: 0a0b is two bytes.
    ASSERT_TRUE(kAccounts.Parse("monster 8001 1 130 30 60 25 5001\nmonster 8002 2 0 0 1 1 0 0a0b\n",
                                kError))
        << kError;
    ASSERT_EQ(kAccounts.GetMonsters().size(), 2u);
    const TestMonster& kWolf = kAccounts.GetMonsters()[0];
    EXPECT_EQ(kWolf.usHandle, 8001);
    EXPECT_EQ(kWolf.usMobId, 1);
    EXPECT_EQ(kWolf.uiX, 130u);
    EXPECT_EQ(kWolf.uiY, 30u);
    EXPECT_EQ(kWolf.uiHP, 60u);
    EXPECT_EQ(kWolf.uiDamage, 25u);
    EXPECT_EQ(kWolf.usDropItem, 5001);
    // A line that ends with the drop gets one byte of value 1 as its data, not an empty list.
    EXPECT_EQ(kWolf.kDropData, (std::vector<std::uint8_t>{1})) << "the drop's data left out";
    EXPECT_EQ(kAccounts.GetMonsters()[1].kDropData, (std::vector<std::uint8_t>{0x0A, 0x0B}));
    const char* apcBad[] = {
        "monster 8001 1 130 30 60 25\n",                                // no drop
        "monster 8001 1 130 30 0 25 5001\n",                            // no HP
        "monster 8001 1 130 30 60 0 5001\n",                            // no damage
        "monster 65535 1 130 30 60 25 5001\n",                          // the handle of none
        "monster 8001 1 130 30 60 25 5001\nmonster 8001 1 0 0 1 1 0\n", // a handle twice
        "monster 8001 x 130 30 60 25 5001\n",
        "monster 8001 1 130 30 60 25 5001 0g\n",    // data that is no hex
        "monster 8001 1 130 30 60 25 5001 01 02\n", // a word too many
    };
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
        // Holds also for the text in which a good first line is followed by its double: the first
        // monster is not kept.
        EXPECT_TRUE(kOther.GetMonsters().empty()) << pcText;
    }
}

TEST(TestAccountsTest, AMainCharDataLengthBelongsToTheLastAccount) {
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Parse("account T a\nmainchardata 31\naccount U b\n", kError)) << kError;
    EXPECT_EQ(kAccounts.FindByToken("T")->uiMainCharDataSize, 31u);
    // An account without such a line has the length of the whole record, which is what the road's
    // login test expects to receive.
    EXPECT_EQ(kAccounts.FindByToken("U")->uiMainCharDataSize, MainCharZoneData::kSize);
    EXPECT_EQ(ToRoadAccount(kAccounts, *kAccounts.FindByToken("T")).mainCharDataSize, 31u);
    // 256 is the first length too large. The others have no account, no number, or one number too
    // many.
    const char* apcBad[] = {"mainchardata 31\n", "account T a\nmainchardata 256\n",
                            "account T a\nmainchardata\n", "account T a\nmainchardata 1 2\n"};
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, CreateRefusalsBelongToTheLastAccountInTheirOrder) {
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Parse("account T a\ncreaterefusal 131 385\ncreaterefusal 132\n"
                                "account U b\n",
                                kError))
        << kError;
    // Codes are added up over the lines, first by line and then by word: 131 and 385 from the
    // first, 132 from the second.
    EXPECT_EQ(kAccounts.FindByToken("T")->kCreateRefusals,
              (std::vector<std::uint16_t>{131, 385, 132}));
    EXPECT_TRUE(kAccounts.FindByToken("U")->kCreateRefusals.empty());
    // One bad word spoils the whole line: in "131 0" the 131 is good, yet the text is refused.
    // Zero is not a code, and a line has to give at least one.
    const char* apcBad[] = {
        "createrefusal 131\n", "account T a\ncreaterefusal\n", "account T a\ncreaterefusal 131 0\n",
        "account T a\ncreaterefusal 65536\n", "account T a\ncreaterefusal 13x\n"};
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, AForcedRenameResultBelongsToTheCharacterOfItsSlot) {
    TestAccounts kAccounts;
    std::string kError;
    // Slot 3 is given the result 8401. As with the refusals, the character has to come first.
    ASSERT_TRUE(kAccounts.Parse("account T a\ncharacter 3 Cara 1 00000000 - 1 1\n"
                                "forcedrename 3 8401\n",
                                kError))
        << kError;
    const TestCharacter& kCharacter = kAccounts.FindByToken("T")->kCharacters.front();
    EXPECT_EQ(kCharacter.usForcedRenameResult, 8401);
    const RoadCharacter kRoad = ToRoadCharacter(kCharacter);
    EXPECT_EQ(kRoad.forcedRenameResult, 8401);
    // The result has to survive the way into the road's record and back.
    EXPECT_EQ(ToTestCharacter(kRoad).usForcedRenameResult, 8401);
    const char* apcBad[] = {"forcedrename 3 8401\n", "account T a\nforcedrename 2 8401\n",
                            "account T a\ncharacter 3 Cara 1 00000000 - 1 1\nforcedrename 3\n",
                            "account T a\ncharacter 3 Cara 1 00000000 - 1 1\nforcedrename 5 1\n",
                            "account T a\ncharacter 3 Cara 1 00000000 - 1 1\nforcedrename 3 "
                            "65536\n"};
    for (const char* pcText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(pcText, kError)) << pcText;
    }
}

TEST(TestAccountsTest, ItemsBelongToTheCharacterOfTheirSlotInTheirOrder) {
    TestAccounts kAccounts;
    std::string kError;
    // Storage, index, item id and data as hex, where a dash stands for no data. The third line has
    // the largest storage, index and id that are accepted.
    ASSERT_TRUE(kAccounts.Parse("account T a\ncharacter 3 Cara 1 00000000 - 0 0\n"
                                "item 3 9 143 5001 03\n"
                                "item 3 8 12 101 -\n"
                                "item 3 63 1023 65535 00ff10\n",
                                kError))
        << kError;
    const TestCharacter& kCharacter = kAccounts.FindByToken("T")->kCharacters.front();
    ASSERT_EQ(kCharacter.kItems.size(), 3u);
    EXPECT_EQ(kCharacter.kItems[0].ucStorage, 9);
    EXPECT_EQ(kCharacter.kItems[0].usIndex, 143);
    EXPECT_EQ(kCharacter.kItems[0].usItemId, 5001);
    EXPECT_EQ(kCharacter.kItems[0].kData, (std::vector<std::uint8_t>{3}));
    EXPECT_TRUE(kCharacter.kItems[1].kData.empty());
    EXPECT_EQ(kCharacter.kItems[2].kData, (std::vector<std::uint8_t>{0, 0xFF, 0x10}));
    // The road's record keys them by storage and index, and gives them back.
    const RoadCharacter kRoad = ToRoadCharacter(kCharacter);
    ASSERT_EQ(kRoad.items.size(), 3u);
    // The key holds the storage in the upper six bits and the index in the lower ten: 9 * 1024 +
    // 143 = 9359. The largest pair, 63 and 1023, gives 64512 + 1023 = 65535 and just fills the 16
    // bits. This is the reason for both limits.
    EXPECT_EQ(kRoad.items[0].key, 9 << 10 | 143);
    EXPECT_EQ(kRoad.items[2].key, 0xFFFF);
    const TestCharacter kBack = ToTestCharacter(kRoad);
    ASSERT_EQ(kBack.kItems.size(), 3u);
    EXPECT_EQ(kBack.kItems[2].ucStorage, 63);
    EXPECT_EQ(kBack.kItems[2].usIndex, 1023);
    EXPECT_EQ(kBack.kItems[2].kData, kCharacter.kItems[2].kData);

    const std::string kCara = "account T a\ncharacter 3 Cara 1 00000000 - 0 0\n";
    // Each text passes one limit. In the last, 512 hex digits make 256 bytes, one more than an
    // item's data may have.
    const std::string apcBad[] = {
        "item 3 9 0 1 -",                                    // no account
        "account T a\nitem 3 9 0 1 -",                       // no character in the slot
        kCara + "item 3 9 0 1",                              // no data word
        kCara + "item 3 64 0 1 -",                           // storage past 63
        kCara + "item 3 9 1024 1 -",                         // index past 1023
        kCara + "item 3 9 0 65536 -",                        // id past 65535
        kCara + "item 3 9 0 1 0",                            // half a byte
        kCara + "item 3 9 0 1 0g",                           // not hex
        kCara + "item 3 9 0 1 " + std::string(2 * 256, 'a'), // 256 bytes
    };
    for (const std::string& kText : apcBad) {
        TestAccounts kOther;
        EXPECT_FALSE(kOther.Parse(kText, kError)) << kText;
    }
    std::string kMany = kCara;
    for (int i = 0; i < 256; i++) {
        kMany += "item 3 9 0 1 -\n";
    }
    TestAccounts kFull;
    EXPECT_FALSE(kFull.Parse(kMany, kError));
    EXPECT_NE(kError.find("line 258"), std::string::npos) << kError;
}

TEST(TestAccountsTest, CharactersAreAddedInSlotOrderAndNumbered) {
    TestAccounts kAccounts;
    std::string kError;
    // The first line also has a remark and a carriage return at its end, neither of which may end
    // up in the name. The fault line belongs to another reader of the same text and is passed over
    // here.
    ASSERT_TRUE(kAccounts.Parse("account T a # comment\r\ncharacter 3 Cara 1 00000000 - 0 0\n"
                                "fault login silent\naccount U b\n",
                                kError))
        << kError;
    TestAccount& kAccount = *kAccounts.FindByToken("T");
    TestCharacter kNew;
    kNew.ucSlot = 1;
    kNew.kName = "Dain";
    EXPECT_TRUE(kAccounts.CreateCharacter(kAccount, kNew));
    EXPECT_EQ(kAccount.kCharacters.front().kName, "Dain"); // kept in slot order
    EXPECT_FALSE(kAccounts.CreateCharacter(kAccount, kNew)) << "slot taken";
    // Slot 2 is free, so only the name Dain, taken by the character just created, can be the
    // reason.
    kNew.ucSlot = 2;
    EXPECT_FALSE(kAccounts.CreateCharacter(kAccount, kNew)) << "name taken";
    // Seventeen characters, one more than the 16 of a name field in the messages.
    kNew.kName = "NameOfSeventeen17";
    EXPECT_FALSE(kAccounts.CreateCharacter(kAccount, kNew)) << "name too long";
    kNew.kName.clear();
    EXPECT_FALSE(kAccounts.CreateCharacter(kAccount, kNew)) << "no name";

    // Numbers follow the order in which characters come to be, not their slots: Cara was read
    // first and has 1, Dain was created afterwards in a lower slot and has 2.
    EXPECT_EQ(kAccounts.FindCharacter(kAccount, 3)->uiCharNo, 1u) << "numbered as read";
    EXPECT_EQ(kAccounts.FindCharacter(kAccount, 1)->uiCharNo, 2u);
    EXPECT_TRUE(kAccounts.IsNameTaken("Dain"));
    EXPECT_FALSE(kAccounts.IsNameTaken("dain")) << "names compare exactly";
    kNew.kName = "Numbered";
    // A number set by the caller is taken over, and counting goes on from the highest: 40 is
    // followed by 41, although 3 was never used.
    kNew.uiCharNo = 40;
    EXPECT_TRUE(kAccounts.CreateCharacter(*kAccounts.FindByToken("U"), kNew));
    EXPECT_EQ(kAccounts.NextCharNo(), 41u) << "a given number is kept";
    // Slots 1 and 3 are already held by Dain and Cara, so two of the five calls are refused and
    // the results are not looked at. Slots 0, 2 and 4 fill up, which makes 2 + 3 = 5 characters.
    for (std::uint8_t ucSlot = 0; ucSlot < 5; ucSlot++) {
        TestCharacter kFill;
        kFill.ucSlot = ucSlot;
        kFill.kName = "Fill" + std::to_string(ucSlot);
        kAccounts.CreateCharacter(kAccount, kFill);
    }
    EXPECT_EQ(kAccount.kCharacters.size(), TestAccounts::MAX_CHARACTERS);
}

} // namespace
