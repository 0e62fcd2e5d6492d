// The title messages of departments 23 and 24 on the sample title table: another character's
// shown title (kind 10 keeps its weapon title), putting a title on (the refusals, 2563 while
// riding or in house mode), a title earned, the weapon title's text and kill without a weapon,
// and bodies shorter than their fields.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/LevelTables.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kOwnHandle = 77;
// 1234 is 0x04D2, so its wire bytes are D2 04. The cut-off 24/3 body in the first test spells
// those two bytes out by hand.
constexpr std::uint16_t kOtherHandle = 1234;
// No character is given this handle, so a 24/3 message for it must leave the known character
// alone.
constexpr std::uint16_t kUnknownHandle = 999;
// Seeded before each check. It is neither empty nor a text of the sample table, so a kept title
// can be told from a cleared or replaced one.
constexpr const char kOldTitle[] = "Slayer of Ogres";

// A player's character whose riding a test decides.
class RidingPlayer : public MainChar {
public:
    bool IsRiding() const override { return m_bRiding; }
    bool m_bRiding = false;
};

// Low byte first, as the message bodies carry it: 2563 is 0x0A03 and becomes 03 0A.
Bytes U16(std::uint16_t us) {
    return {static_cast<std::uint8_t>(us & 0xFF), static_cast<std::uint8_t>(us >> 8)};
}
// The 24/2 body: kind, level, value, result.
Bytes SetResult(std::uint8_t ucKind, std::uint8_t ucLevel, std::uint16_t usResult) {
    // The value is fixed at 5 because no case here depends on it. Result 2561 (0x0A01) for kind 3,
    // level 2 gives the six bytes 03 02 05 00 01 0A.
    return {ucKind,
            ucLevel,
            5,
            0,
            static_cast<std::uint8_t>(usResult & 0xFF),
            static_cast<std::uint8_t>(usResult >> 8)};
}
// The 24/3 body: handle, kind, level.
Bytes OtherTitle(std::uint16_t usHandle, std::uint8_t ucKind, std::uint8_t ucLevel) {
    // Four bytes in all: handle 1234, kind 2, level 1 gives D2 04 02 01. A body one byte shorter
    // has no level.
    Bytes kBody = U16(usHandle);
    kBody.push_back(ucKind);
    kBody.push_back(ucLevel);
    return kBody;
}

class GameTitlesTest : public ::testing::Test {
protected:
    // The tables are loaded before any message is sent, because the expected lines are compared
    // with exactly these texts. A failed ASSERT here ends SetUp and skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        const std::string kPath = m_kFolder.PathOf("CharacterTitleData.brn");
        // In the sample titles the level picks the rank word (0 Novice, 1 Adept, 2 Expert, 3
        // Master) and the number in the text is the kind plus one. Kind 2 at level 1 therefore
        // reads "Adept of title 3".
        ASSERT_TRUE(BuildSampleCharacterTitles(12).Write(kPath));
        ASSERT_TRUE(LoadCharacterTitleData(kPath.c_str()));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kWeaponTitleText3, "Weapon text 3"},
                        {GameFrameWork::kTitleRidingText, "Not while riding"},
                        {GameFrameWork::kTitleHouseText, "Not in the house"},
                        {GameFrameWork::kTitleFailedText, "Title failed"},
                        {GameFrameWork::kTitleEarnedText, "New title: %s"}}));
        // The text for result 2564 lives in the second text table, so both holders must be loaded
        // for the refusal cases.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{GameFrameWork::kTitleRefusedText2, "Title refused"}}));
        // The main character is a process-wide pointer. The old value is kept so that TearDown can
        // put it back before the fixture's own player is destroyed.
        m_pkBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        m_kPlayer.SetHandle(kOwnHandle);
        // The earned titles: no title (shown before), kind 2 level 1 shown now, kind 3 level 2.
        const std::uint8_t aaucTitles[][2] = {{0, 0x80}, {2, 0xC1}, {3, 0x82}};
        // Each pair is a kind and a level byte. The low bits of the level byte are the level and
        // 0x40 marks the title on show, so 0xC1 is 0x80 + 0x40 + level 1. Just one entry carries
        // 0x40. The copy fills the first three entries, which the count set next must match.
        std::memcpy(m_kPlayer.m_aucTitles, aaucTitles, sizeof(aaucTitles));
        m_kPlayer.m_uiTitleCount = 3;
        m_kPlayer.SetTitleText(kOldTitle);
        m_kPlayer.SetTitleShown(true);
        PlayerBriefBuilder kBrief;
        kBrief.Handle(kOtherHandle).Name("Other").Position(150, 100).State(1).Class(1);
        // The character goes into the shared CharManager, where the 24/3 message looks it up by
        // handle. TearDown has to remove it again, or it would still be there for the next test.
        m_pkOther = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                 kBrief.Bytes().size());
        ASSERT_NE(m_pkOther, nullptr);
    }

    // What is undone here outlives the fixture: the character manager, the main character pointer
    // and the loaded tables. The pointer has to be restored at this point, since m_kPlayer is
    // destroyed right after TearDown.
    void TearDown() override {
        CharManager::GetInstance().Remove(m_pkOther);
        g_PKMAINCHAR = m_pkBefore;
        GetCharacterTitleTable().Release();
        ReleaseAllDataTableHolders();
    }

    // Delivers one message to the framework and returns the system-window lines that this call
    // added. It also expects the handler to report the whole body as consumed, which holds for
    // unknown handles and cut-off bodies too. The check is an EXPECT because a gtest ASSERT cannot
    // be used in a function that returns a value.
    Lines Send(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        EXPECT_EQ(m_kGame.OnNetMessage(usDepartment, usCommand,
                                       static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << usDepartment << "/" << usCommand;
        Lines kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        // Starting at the size noted before the call leaves out lines from earlier sends, so
        // several sends in one test can be checked one by one.
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            if (kAll[ui].m_eWindow == GameFrameWork::ChatLineWindow::SystemMessages) {
                kLines.push_back(kAll[ui].m_kText);
            }
        }
        return kLines;
    }

    // The level bytes of the earned titles.
    std::vector<std::uint8_t> Levels() const {
        // The raw bytes are returned with their flag bits, so comparing the list catches a moved
        // or lost shown flag as well as a changed level.
        std::vector<std::uint8_t> kLevels;
        for (std::uint32_t i = 0; i < m_kPlayer.m_uiTitleCount; i++) {
            kLevels.push_back(m_kPlayer.m_aucTitles[i][1]);
        }
        return kLevels;
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
    RidingPlayer m_kPlayer;
    MainChar* m_pkBefore = nullptr;
    Char* m_pkOther = nullptr;
};

TEST_F(GameTitlesTest, AnotherCharactersTitleByKindAndKind10KeepsItsText) {
    struct Case {
        const char* m_pcWhat;
        std::uint8_t m_ucKind;
        std::uint8_t m_ucLevel;
        const char* m_pcText;
        bool m_bShown;
    };
    // Kind 0 empties and hides the title whatever level is sent, here 3. Kind 10 has no text from
    // the table: the text already there stays and is still shown.
    const Case akCases[] = {
        {"a title of the table", 2, 1, "Adept of title 3", true},
        {"no title", 0, 3, "", false},
        {"the weapon title", 10, 2, kOldTitle, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Put back for each case, because the kind 0 case leaves an empty text, and the kind 10
        // case can only prove that it keeps a text if there is one.
        m_pkOther->SetTitleText(kOldTitle);
        m_pkOther->SetTitleShown(true);
        Send(24, 3, OtherTitle(kOtherHandle, kCase.m_ucKind, kCase.m_ucLevel));
        EXPECT_EQ(m_pkOther->m_uiTitleKind, kCase.m_ucKind);
        EXPECT_STREQ(m_pkOther->m_szTitle, kCase.m_pcText);
        EXPECT_EQ(m_pkOther->m_bTitleShown != 0, kCase.m_bShown);
    }
    m_pkOther->SetTitleText(kOldTitle);
    // Neither message may reach the character: the first has an unknown handle, the second has the
    // right handle and a kind but no level byte.
    Send(24, 3, OtherTitle(kUnknownHandle, 2, 1));
    Send(24, 3, {0xD2, 0x04, 2});
    EXPECT_STREQ(m_pkOther->m_szTitle, kOldTitle);
    // The 10 is left from the loop's last case. Had either message been applied, the kind would
    // now be 2.
    EXPECT_EQ(m_pkOther->m_uiTitleKind, 10u);
}

TEST_F(GameTitlesTest, RefusalsShowOneTextAnd2563WhileRidingOnlyTheRidingText) {
    struct Case {
        const char* m_pcWhat;
        std::uint16_t m_usResult;
        bool m_bRiding;
        std::uint8_t m_ucState;
        Lines m_kLines;
    };
    // The order of the checks shows in the rows. Riding wins over house mode when both hold, and
    // house mode wins over the general failure text. Riding matters for 2563 only: 2564 and 2562
    // are sent while riding and still give their own texts.
    const Case akCases[] = {
        {"2563 while riding", 2563, true, 1, {"Not while riding"}},
        {"2563 riding in house mode", 2563, true, Char::kHouseStateResting, {"Not while riding"}},
        {"2563 in house mode", 2563, false, Char::kHouseStateResting, {"Not in the house"}},
        {"2563 otherwise", 2563, false, 1, {"Title failed"}},
        {"2564", 2564, true, 1, {"Title refused"}},
        {"another code", 2562, true, 1, {"Title failed"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_kPlayer.m_bRiding = kCase.m_bRiding;
        m_kPlayer.SetState(kCase.m_ucState);
        // Kind 3 at level 2 is a title the player has earned, so the unchanged list shows that the
        // result code stopped it, not a missing entry.
        EXPECT_EQ(Send(24, 2, SetResult(3, 2, kCase.m_usResult)), kCase.m_kLines);
        EXPECT_EQ(Levels(), (std::vector<std::uint8_t>{0x80, 0xC1, 0x82})) << "nothing put on";
        EXPECT_STREQ(m_kPlayer.m_szTitle, kOldTitle);
    }
}

TEST_F(GameTitlesTest, PuttingATitleOnMovesTheShownFlagAndTakesItsText) {
    struct Case {
        const char* m_pcWhat;
        std::uint8_t m_ucKind;
        std::uint8_t m_ucLevel;
        std::vector<std::uint8_t> m_kLevels;
        const char* m_pcText;
        bool m_bShown;
    };
    // Putting on kind 3 takes 0x40 from the old entry (0xC1 becomes 0x81) and adds it to the new
    // one (0x82 becomes 0xC2). Kind 0 is an entry of the list like the others and gets the flag
    // too, though its text is empty. The weapon title has no entry, so no byte keeps the flag.
    const Case akCases[] = {
        {"an earned title", 3, 2, {0x80, 0x81, 0xC2}, "Expert of title 4", true},
        {"no title", 0, 0, {0xC0, 0x81, 0x82}, "", false},
        {"the weapon title", 10, 0, {0x80, 0x81, 0x82}, kOldTitle, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Each case moves the flag, so the starting bytes are written again before the next one.
        m_kPlayer.m_aucTitles[0][1] = 0x80;
        m_kPlayer.m_aucTitles[1][1] = 0xC1;
        m_kPlayer.m_aucTitles[2][1] = 0x82;
        m_kPlayer.SetTitleText(kOldTitle);
        m_kPlayer.SetTitleShown(true);
        // 2561 is the accepted result, and it is applied without a line in the system window.
        EXPECT_TRUE(Send(24, 2, SetResult(kCase.m_ucKind, kCase.m_ucLevel, 2561)).empty());
        EXPECT_EQ(Levels(), kCase.m_kLevels);
        EXPECT_EQ(m_kPlayer.m_uiTitleKind, kCase.m_ucKind);
        EXPECT_STREQ(m_kPlayer.m_szTitle, kCase.m_pcText);
        EXPECT_EQ(m_kPlayer.m_bTitleShown != 0, kCase.m_bShown);
    }
}

TEST_F(GameTitlesTest, AnEarnedTitleIsAppendedWithItsFlagsAndTold) {
    // The level byte 0x81 is told as level 1, "Adept", so the high bit does not count towards the
    // level. The entry still stores the byte as it came.
    EXPECT_EQ(Send(24, 4, {5, 0x81}), Lines({"New title: Adept of title 6"}));
    EXPECT_EQ(Send(24, 4, {7, 3}), Lines({"New title: Master of title 8"}));
    ASSERT_EQ(m_kPlayer.m_uiTitleCount, 5u);
    // The fixture fills entries 0 to 2, so the two new titles must stand at 3 and 4, in the order
    // they arrived.
    EXPECT_EQ(m_kPlayer.m_aucTitles[3][0], 5);
    EXPECT_EQ(m_kPlayer.m_aucTitles[3][1], 0x81);
    EXPECT_EQ(m_kPlayer.m_aucTitles[4][0], 7);
    // A full list tells the title and keeps its entries.
    m_kPlayer.m_uiTitleCount = MainChar::kTitleEntries;
    EXPECT_EQ(Send(24, 4, {1, 0}), Lines({"New title: Novice of title 2"}));
    EXPECT_EQ(m_kPlayer.m_uiTitleCount, MainChar::kTitleEntries);
}

TEST_F(GameTitlesTest, WeaponTitleTextAndAKillWithoutAWeapon) {
    // This message has no fields, so Send passes a null body of size 0.
    EXPECT_EQ(Send(23, 3, {}), Lines({"Weapon text 3"}));
    // Depends on the weapon slot of the shared inventory being empty. The kill is then consumed
    // without a line.
    EXPECT_TRUE(Send(23, 13, U16(7)).empty());
}

TEST_F(GameTitlesTest, AKillCountsOnTheEquippedWeaponsSlotsOfThatMonsterBelowTheLastThreshold) {
    // The sample tables: "Short Sword" is a weapon; monster 1 has ten levels, the last at
    // 10000 kills.
    const std::string kItems = m_kFolder.PathOf(ItemInfoHolder::kFileName);
    // The item table has to be loaded before the weapon is created and equipped, since the item id
    // is looked up in it.
    ASSERT_TRUE(BuildSampleTable(TableId::ItemInfo, 12).Write(kItems));
    ASSERT_TRUE(ItemInfoHolder::Load(kItems.c_str()));
    const std::string kTitles = m_kFolder.PathOf("WeaponTitleData.brn");
    ASSERT_TRUE(BuildSampleWeaponTitles(4).Write(kTitles));
    ASSERT_TRUE(LoadWeaponTitleData(kTitles.c_str()));
    // The title slots (key, counter with its flag bits): monster 1 below a threshold, monster 1
    // at the last threshold, monster 2.
    const std::uint16_t ausKeys[] = {1, 1, 2};
    // The low bits are the kill count and the high bits are flags. 0x30000063 is 99 kills and must
    // become 0x30000064, with its flags untouched. 0x10002710 is 10000 kills, the last threshold,
    // and must stay.
    const std::uint32_t auiCounters[] = {0x30000063, 0x10002710, 5};
    ItemRecord kRecord;
    kRecord.m_usItemId = kSampleFixedItems[0].id;
    for (std::uint32_t i = 0; i < 3; i++) {
        // A slot takes six bytes, a u16 key and a u32 counter, so the three slots start at record
        // offsets 9, 15 and 21. m_aucData begins at kDataOffset within the record, hence the
        // subtraction.
        std::uint8_t* puc = kRecord.m_aucData + (9 + 6 * i - ItemRecord::kDataOffset);
        LittleEndian::StoreU16(puc, ausKeys[i]);
        LittleEndian::StoreU32(puc + 2, auiCounters[i]);
    }
    Item* pkWeapon = Item::CreateFromRecord(kRecord);
    ASSERT_NE(pkWeapon, nullptr);
    g_kInventory.SetEquipItem(pkWeapon, Inventory::kWeaponSlot);
    // From here pkWeapon is a plain pointer kept alive by the inventory's reference. It may be
    // read until the slot is emptied.
    pkWeapon->DecRefCount(); // the inventory holds it now
    ASSERT_NE(g_kInventory.GetEquippedWeapon(), nullptr);
    Send(23, 13, U16(1));
    // One kill of monster 1 raises the first slot by one. The second has the same key but is full,
    // and the third has another key.
    const std::uint32_t auiAfter[] = {0x30000064, 0x10002710, 5};
    for (std::uint32_t i = 0; i < 3; i++) {
        const std::uint8_t* puc =
            pkWeapon->GetRecord().m_aucData + (9 + 6 * i - ItemRecord::kDataOffset);
        EXPECT_EQ(LittleEndian::LoadU32(puc + 2), auiAfter[i]) << "slot " << i;
    }
    // The inventory is shared by the tests, so the slot is emptied for those that expect no
    // weapon. This gives up the inventory's reference, and pkWeapon must not be used afterwards.
    g_kInventory.SetEquipItem(nullptr, Inventory::kWeaponSlot);
    GetWeaponTitleTable().Release();
}

TEST_F(GameTitlesTest, BodiesShorterThanTheirFieldsChangeNothing) {
    // The last byte is the low half of 2561, the accepted result. If the handler acted on this
    // half-read field, kind 3 would be put on and the levels below would differ.
    EXPECT_TRUE(Send(24, 2, {3, 2, 5, 0, 0x01}).empty());
    EXPECT_TRUE(Send(24, 4, {5}).empty());
    // One byte of a two-byte monster id.
    EXPECT_TRUE(Send(23, 13, {7}).empty());
    EXPECT_EQ(Levels(), (std::vector<std::uint8_t>{0x80, 0xC1, 0x82}));
    EXPECT_STREQ(m_kPlayer.m_szTitle, kOldTitle);
}

} // namespace
