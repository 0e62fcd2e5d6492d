// The weapon title lines: the progress rule, the title texts of each kind of level and the
// lines a weapon's kill records give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/services/DataTableHolders.h"
#include "client/services/LevelTables.h"
#include "client/windows/status/ItemToolTipTexts.h"
#include "client/windows/status/tests/ToolTipLinesTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

using tooltiptest::RecordingLines;
using Line = RecordingLines::Line;

namespace {

// The items of the test game.
constexpr std::uint16_t kSword = 1;      // a weapon whose title word is "Sword"
constexpr std::uint16_t kPotion = 2;     // not a weapon
constexpr std::uint16_t kShortSword = 3; // a weapon whose row ends before its title word
constexpr std::uint16_t kNoRowItem = 4;  // no row at all

// The monsters and their title levels.
constexpr std::uint16_t kWolf = 7;     // 100, 300, 600
constexpr std::uint16_t kBat = 8;      // 50, 200
constexpr std::uint16_t kOrc = 9;      // ten levels, 10 to 100
constexpr std::uint16_t kTroll = 10;   // rates: 200 without a prefix, 500 with one, 1000
constexpr std::uint16_t kElf = 11;     // a prefix without a rate: 40, 80
constexpr std::uint16_t kGhost = 12;   // two levels of threshold 0
constexpr std::uint16_t kNoName = 13;  // levels but no "MobInfo.brn" row
constexpr std::uint16_t kNoTitle = 14; // a row but no levels
// A kill record with this monster id counts as unused: it gives no title line, and three of them
// leave even the record text out.
constexpr std::uint16_t kEmpty = 0xFFFF;

// The display texts.
constexpr std::uint32_t kRecordText = 2331962870u;
constexpr std::uint32_t kTopText = 2795761136u;
constexpr std::uint32_t kRateText = 725765197u;
constexpr std::uint32_t kRatePrefixText = 742542413u;

struct TextRow {
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// Both rate texts take the monster name, the level's word, the item's title word, the progress
// text and last a signed integer; the prefix version puts the prefix in front. The kinds and
// number of conversions have to match those arguments, since a text that does not match is shown
// unformatted. The doubled percent sign prints as one.
const std::vector<TextRow> kTexts = {
    {kRecordText, "Record: %s"},
    {kTopText, "MAX"},
    {kRateText, "%s %s %s: %s (%+d%%)"},
    {kRatePrefixText, "%s %s %s %s: %s (%+d%%)"},
};

struct LevelRow {
    std::uint16_t m_usMob;
    std::uint8_t m_ucLevel;
    const char* m_pcPrefix;
    const char* m_pcWord;
    std::uint32_t m_uiThreshold;
    // The rate is shown when this flag is set. It is kept in thousandths around 1000 and shown as
    // a signed whole percentage: 1055 gives (1055 - 1000) / 10 = +5 with the fraction dropped, and
    // 950 gives -5.
    std::uint16_t m_usRateFlag;
    std::uint16_t m_usRate;
};

std::vector<LevelRow> TitleLevels() {
    std::vector<LevelRow> kRows = {
        {kWolf, 0, "", "Hunter", 100, 0, 0},
        {kWolf, 1, "", "Slayer", 300, 0, 0},
        {kWolf, 2, "", "Bane", 600, 0, 0},
        {kBat, 0, "", "Chaser", 50, 0, 0},
        {kBat, 1, "", "Stalker", 200, 0, 0},
        {kTroll, 0, "", "Brute", 200, 1, 1055},
        {kTroll, 1, "Great", "Crusher", 500, 1, 950},
        {kTroll, 2, "", "Breaker", 1000, 0, 0},
        {kElf, 0, "Elder", "Friend", 40, 0, 0},
        {kElf, 1, "", "Ally", 80, 0, 0},
        {kGhost, 0, "", "Seer", 0, 0, 0},
        {kGhost, 1, "", "Banisher", 0, 0, 0},
        {kNoName, 0, "", "Nobody", 10, 0, 0},
        {kNoName, 1, "", "Nobody", 20, 0, 0},
    };
    // Ten levels are built here, with thresholds 10, 20 and so on up to 100. The unsigned factors
    // keep the product unsigned, because a signed result would be a narrowing conversion inside
    // the braces.
    for (std::uint8_t ucLevel = 0; ucLevel < 10; ucLevel++) {
        kRows.push_back(
            {kOrc, ucLevel, "", ucLevel == 9 ? "Warlord" : "Fighter", 10u * (ucLevel + 1u), 0, 0});
    }
    return kRows;
}

// An "ItemInfo.brn" row up to its set name, or cut after uiSize bytes.
TableRecord ItemRow(std::uint16_t usId, std::uint32_t uiClass, const char* pcTitleWord,
                    std::size_t uiSize = 0) {
    TableRecord kRecord;
    // The fields put the class at byte 102 and the title word at 277: 2 + 32 + 64 + 4 + 4 + 4 +
    // 167 = 277. The 167 zeros stand for columns these tests do not set, so a changed field before
    // them has to be balanced there or the title word moves.
    kRecord.U16(usId).Text("Item", 32).Text("Item", 64).U32(0).U32(uiClass).U32(1).Zeros(167);
    kRecord.Text(pcTitleWord, 32).U32(0).Text("-", 32).Text("-", 32);
    if (uiSize == 0) {
        return kRecord;
    }
    // The cut copies the front of the finished row, so all offsets before the cut stay as in a
    // full row. With 280 bytes just three of the title word's 32 bytes remain.
    TableRecord kCut;
    kCut.Bytes(kRecord.Data().data(), uiSize);
    return kCut;
}

// Each test gets freshly written tables in its own temporary folder, loaded through the same
// holders the title code reads. The holders are shared by the whole process, which is why TearDown
// empties them again.
class WeaponTitleLinesTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here ends SetUp and keeps the test body from running, but TearDown still
        // runs, so it has to cope with tables that were never loaded.
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kItems(ItemInfoHolder::kVersion);
        // Class 5 makes the item a weapon for the title lines; the potion's class 0 does not.
        kItems.AddRecord(ItemRow(kSword, 5, "Sword"));
        kItems.AddRecord(ItemRow(kPotion, 0, "-"));
        kItems.AddRecord(ItemRow(kShortSword, 5, "Short", 280)); // inside the title word
        ASSERT_TRUE(Load<ItemInfoHolder>(kItems));

        TableWriter kMobs(MobInfoHolder::kVersion);
        // kNoName is left out on purpose, so its title levels find no monster name, while kNoTitle
        // gets a name but no levels. The deduced pairs turn the literals into const char*, which
        // gives the list one element type although the names differ in length.
        for (const auto& [usId, pcName] :
             {std::pair{kWolf, "Wolf"}, std::pair{kBat, "Bat"}, std::pair{kOrc, "Orc"},
              std::pair{kTroll, "Troll"}, std::pair{kElf, "Elf"}, std::pair{kGhost, "Ghost"},
              std::pair{kNoTitle, "Slime"}}) {
            kMobs.AddRecord(TableRecord().U16(usId).Text("Key", 32).Text(pcName, 32).Zeros(50));
        }
        ASSERT_TRUE(Load<MobInfoHolder>(kMobs));

        TableWriter kLevels(kWeaponTitleDataVersion);
        // The record size is set before the rows are added. The fields written below come to 2 + 1
        // + 16 + 16 + 4 + 2 + 2 + 21 = 64 bytes, the final zeros filling up the part of the row
        // that the tests leave unset.
        kLevels.SetRecordSize(kWeaponTitleDataRecordDataSize + 2);
        for (const LevelRow& kRow : TitleLevels()) {
            TableRecord kRecord;
            kRecord.U16(kRow.m_usMob).U8(kRow.m_ucLevel).Text(kRow.m_pcPrefix, 16);
            kRecord.Text(kRow.m_pcWord, 16).U32(kRow.m_uiThreshold).U16(kRow.m_usRateFlag);
            kRecord.U16(kRow.m_usRate).Zeros(21);
            kLevels.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("WeaponTitleData.brn");
        ASSERT_TRUE(kLevels.Write(kPath));
        ASSERT_TRUE(LoadWeaponTitleData(kPath.c_str()));

        ASSERT_TRUE(LoadTexts(kTexts));
    }

    void TearDown() override {
        GetWeaponTitleTable().Release();
        TextDataHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    template <typename Holder>
    bool Load(const TableWriter& kWriter) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        // The load is tried only after a successful write, so a false result covers both steps and
        // an old file is not loaded by mistake.
        return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
    }

    // LoadTexts
    //   "TextData.brn" of the rows, without voices or sounds.
    bool LoadTexts(const std::vector<TextRow>& kRows) {
        // Tests call this a second time to swap the texts SetUp loaded. A reload replaces the
        // whole table, so a test has to list each text its lines need.
        TableWriter kWriter(TextDataHolder::kVersion);
        for (const TextRow& kRow : kRows) {
            const std::string kText = kRow.m_pcText;
            kWriter.AddRecord(TableRecord()
                                  .U32(kRow.m_uiId)
                                  .Text("None", 32)
                                  .Text("None", 32)
                                  .Text(kText, kText.size() + 1));
        }
        return Load<TextDataHolder>(kWriter);
    }

    // Weapon
    //   An item of the id with the three kill records (monster id, count field) and the record
    //   text (at most 75 bytes: a text of 75 fills the record to its end without a terminator).
    static NiRefPtr<Item> MakeWeapon(std::uint16_t usId,
                                     const std::pair<std::uint16_t, std::uint32_t> (&akKills)[3],
                                     const std::string& kRecordTextValue) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        for (std::size_t i = 0; i < 3; i++) {
            // The kill records lie back to back from record byte 9, six bytes each: a
            // little-endian monster id and then a little-endian count. They start at 9, 15 and 21.
            // Subtracting kDataOffset turns a record offset into an index of m_aucData.
            std::uint8_t* puc = kRecord.m_aucData + 9 - ItemRecord::kDataOffset + 6 * i;
            puc[0] = static_cast<std::uint8_t>(akKills[i].first);
            puc[1] = static_cast<std::uint8_t>(akKills[i].first >> 8);
            for (std::size_t b = 0; b < 4; b++) {
                puc[2 + b] = static_cast<std::uint8_t>(akKills[i].second >> (8 * b));
            }
        }
        // std::string::copy writes at most 75 characters and adds no terminator. A shorter text
        // therefore ends at the bytes already in the record, and a full one has no zero after it.
        kRecordTextValue.copy(reinterpret_cast<char*>(kRecord.m_aucData + 29 - 2), 75);
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        EXPECT_NE(spItem, nullptr) << usId;
        if (spItem != nullptr) {
            spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
        }
        return spItem;
    }

    TempFolder m_kFolder;
};

Line White(const std::string& kText) {
    return {kText, kToolTipWhite};
}

} // namespace

// The rule is (kills - previous) * 100 / (threshold - previous), rounded down: 150 kills between
// 100 and 300 give 50 * 100 / 200 = 25. Without a previous level the kills are divided by the
// threshold itself, and a threshold of 0 then leaves 7 * 100 = 700 undivided. The falling case
// expects 0, because 100 - 300 wraps to a huge 32-bit span. The large counts need a 64-bit
// product, as 0x0FFFFFFF * 100 does not fit in 32 bits.
TEST(WeaponTitleProgress, EachBranchOfTheRuleAndItsBounds) {
    const struct {
        const char* pcCase;
        std::uint32_t uiKills;
        std::uint32_t uiThreshold;
        bool bHasPrevious;
        std::uint32_t uiPrevious;
        std::uint64_t ulExpected;
    } kCases[] = {
        {"between two levels", 150, 300, true, 100, 25},
        {"equal thresholds divide by the threshold", 450, 300, true, 300, 50},
        {"first level", 10, 50, false, 0, 20},
        {"first level of threshold 0", 7, 0, false, 0, 700},
        {"both thresholds 0", 5, 0, true, 0, 0},
        {"below the previous threshold", 50, 300, true, 100, 0},
        {"a falling threshold wraps its span", 350, 100, true, 300, 0},
        {"a 28-bit count does not wrap", 0x0FFFFFFF, 0x10000000, false, 0, 99},
        {"nor between levels", 0x0FFFFFFF, 0x10000000, true, 1, 99},
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(WeaponTitleProgress(kCase.uiKills, kCase.uiThreshold, kCase.bHasPrevious,
                                      kCase.uiPrevious),
                  kCase.ulExpected)
            << kCase.pcCase;
    }
}

// The title belongs to the first level whose threshold is above the kills, so 20 orc kills have
// already left level 1 (threshold 20) and show 0% of the way to 30. On a monster's last level the
// top text replaces the percentage, even below the threshold, as with 500 of 600 wolf kills. A
// missing row or title word gives an empty string, not a partial title.
TEST_F(WeaponTitleLinesTest, TitleTextsOfEveryKindOfLevel) {
    const struct {
        const char* pcCase;
        std::uint16_t usMob;
        std::uint32_t uiKills;
        std::uint16_t usItem;
        const char* pcExpected;
    } kCases[] = {
        {"the level being worked towards", kWolf, 150, kSword, "Wolf Slayer Sword: 25%"},
        {"below the first threshold", kBat, 10, kSword, "Bat Chaser Sword: 20%"},
        {"at a threshold the next level begins", kOrc, 20, kSword, "Orc Fighter Sword: 0%"},
        {"level 9 below its threshold", kOrc, 95, kSword, "Orc Warlord Sword: MAX"},
        {"the last level below its threshold", kWolf, 500, kSword, "Wolf Bane Sword: MAX"},
        {"past every threshold", kWolf, 5000, kSword, "Wolf Bane Sword: MAX"},
        {"both thresholds 0", kGhost, 5, kSword, "Ghost Banisher Sword: MAX"},
        {"a rate without a prefix", kTroll, 10, kSword, "Troll Brute Sword: 5% (+5%)"},
        {"a rate with a prefix", kTroll, 300, kSword, "Great Troll Crusher Sword: 33% (-5%)"},
        {"a prefix without a rate", kElf, 20, kSword, "Elder Elf Friend Sword: 50%"},
        {"no monster row", kNoName, 5, kSword, ""},
        {"no title levels", kNoTitle, 5, kSword, ""},
        {"an unknown monster", 500, 5, kSword, ""},
        {"no item row", kWolf, 150, kNoRowItem, ""},
        {"an item row without its title word", kWolf, 150, kShortSword, ""},
    };
    for (const auto& kCase : kCases) {
        // Wrapping the result in std::string compares the characters and not an address.
        EXPECT_EQ(std::string(FormatWeaponTitle(kCase.usMob, kCase.uiKills, kCase.usItem)),
                  kCase.pcExpected)
            << kCase.pcCase;
    }
}

// Lines follow the order of the records. An unused record is skipped without a line, whereas a
// used one whose title cannot be built still takes an empty line. The record text comes last and
// depends on at least one used record, so three unused ones write nothing despite "Keeper".
TEST_F(WeaponTitleLinesTest, KillRecordsGiveOneLineEachAndTheRecordText) {
    struct Case {
        const char* pcCase;
        std::uint16_t usItem;
        std::pair<std::uint16_t, std::uint32_t> akKills[3];
        std::string kRecordTextValue;
        std::vector<Line> kExpected;
    };
    // With 75 characters the text has no terminator inside the record, so the reader has to stop
    // at the record's end.
    const std::string kFull(75, 'R');
    const Case kCases[] = {
        {"three empty records", kSword, {{kEmpty, 0}, {kEmpty, 0}, {kEmpty, 0}}, "Keeper", {}},
        {"one record",
         kSword,
         {{kWolf, 150}, {kEmpty, 0}, {kEmpty, 0}},
         "Keeper",
         {White("Wolf Slayer Sword: 25%"), White("Record: Keeper")}},
        {"the top four bits of a count are not counted",
         kSword,
         {{kEmpty, 0}, {kWolf, 0xF0000000u | 150u}, {kEmpty, 0}},
         "",
         {White("Wolf Slayer Sword: 25%"), White("Record: ")}},
        {"records in order, missing rows as empty lines",
         kSword,
         {{kBat, 10}, {kNoName, 3}, {kTroll, 300}},
         "Keeper",
         {White("Bat Chaser Sword: 20%"), White(""), White("Great Troll Crusher Sword: 33% (-5%)"),
          White("Record: Keeper")}},
        {"a weapon row without its title word",
         kShortSword,
         {{kWolf, 150}, {kEmpty, 0}, {kEmpty, 0}},
         "Keeper",
         {White(""), White("Record: Keeper")}},
        {"a record text filling the record",
         kSword,
         {{kOrc, 95}, {kEmpty, 0}, {kEmpty, 0}},
         kFull,
         {White("Orc Warlord Sword: MAX"), White("Record: " + kFull)}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        const NiRefPtr<Item> spItem =
            MakeWeapon(kCase.usItem, kCase.akKills, kCase.kRecordTextValue);
        ASSERT_NE(spItem, nullptr);
        RecordingLines kLines;
        std::int32_t iLine = 0;
        kLines.AddWeaponTitleLines(spItem, &iLine);
        // The count is checked apart from the lines, because the caller goes on writing at this
        // index.
        EXPECT_EQ(iLine, static_cast<std::int32_t>(kCase.kExpected.size()));
        EXPECT_EQ(kLines.Written(iLine), kCase.kExpected);
    }
}

TEST_F(WeaponTitleLinesTest, OtherItemsAndAFullStoreGetNoLines) {
    ItemRecord kRecord;
    kRecord.m_usItemId = kPotion;
    NiRefPtr<Item> spPotion = Item::CreateFromRecord(kRecord);
    ASSERT_NE(spPotion, nullptr);
    spPotion->DecRefCount();
    const NiRefPtr<Item> spSword = MakeWeapon(kSword, {{kWolf, 150}, {kBat, 10}, {kEmpty, 0}}, "K");
    ASSERT_NE(spSword, nullptr);

    // The table holds plain Item pointers and takes no references, so spPotion and spSword have to
    // outlive it.
    const struct {
        const char* pcCase;
        Item* pkItem;
        std::int32_t iStart;
        std::int32_t iEnd;
    } kCases[] = {
        {"no item", nullptr, 0, 0},
        {"not a weapon", spPotion, 0, 0},
        {"a full store", spSword, 50, 50},
        {"one line left", spSword, 49, 50},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        RecordingLines kLines;
        std::int32_t iLine = kCase.iStart;
        kLines.AddWeaponTitleLines(kCase.pkItem, &iLine);
        EXPECT_EQ(iLine, kCase.iEnd);
        for (std::int32_t i = 0; i < 49; i++) {
            EXPECT_STREQ(kLines.GetLineText(i), "") << i;
        }
        EXPECT_STREQ(kLines.GetLineText(49), kCase.iStart == 49 ? "Wolf Slayer Sword: 25%" : "");
    }
}

// The first troll record uses the text without a prefix, the second the one with a prefix, which
// ends in %s where an integer is passed. Both appear unformatted. The orc's top text is inserted
// as an argument, so its %n is printed and not carried out.
TEST_F(WeaponTitleLinesTest, DisplayTextsThatDoNotFitTheirArgumentsAreShownAsTheyStand) {
    // Conversions of other kinds or numbers than the call passes are never formatted.
    ASSERT_TRUE(LoadTexts({{kRecordText, "Record %d"},
                           {kTopText, "%s%s%n"},
                           {kRateText, " "},
                           {kRatePrefixText, "%s %s %s %s: %s %s"}}));
    const NiRefPtr<Item> spSword =
        MakeWeapon(kSword, {{kTroll, 10}, {kTroll, 300}, {kOrc, 95}}, "Keeper");
    ASSERT_NE(spSword, nullptr);
    RecordingLines kLines;
    std::int32_t iLine = 0;
    kLines.AddWeaponTitleLines(spSword, &iLine);
    // The top-level text is shown, never used as a format.
    const std::vector<Line> kExpected = {White(" "), White("%s %s %s %s: %s %s"),
                                         White("Orc Warlord Sword: %s%s%n"), White("Record %d")};
    EXPECT_EQ(kLines.Written(iLine), kExpected);
}

TEST_F(WeaponTitleLinesTest, ALoneSpaceBeforeTheRecordTextGetsTheSeparatorRule) {
    // The rate text is a single blank, so the troll's title line is exactly the separator " ". No
    // top text is loaded, since neither record is on its last level.
    ASSERT_TRUE(LoadTexts({{kRecordText, "Record: %s"}, {kRateText, " "}}));
    const NiRefPtr<Item> spSword =
        MakeWeapon(kSword, {{kWolf, 150}, {kTroll, 10}, {kEmpty, 0}}, "K");
    ASSERT_NE(spSword, nullptr);
    RecordingLines kLines;
    std::int32_t iLine = 0;
    kLines.AddWeaponTitleLines(spSword, &iLine);
    // The first blank line is the troll's title. The second is the separator that goes in front of
    // the record text because the line before it is a lone blank; between two titles no such line
    // is added.
    const std::vector<Line> kExpected = {White("Wolf Slayer Sword: 25%"), White(" "), White(" "),
                                         White("Record: K")};
    EXPECT_EQ(kLines.Written(iLine), kExpected);
}
