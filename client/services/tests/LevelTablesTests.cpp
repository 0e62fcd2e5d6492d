/*
 * Writes small binary tables into a data folder, loads them through LevelDataTable and
 * CharacterTitleData, and checks lookups, refusals and the debug line a refusal leaves. The weapon
 * table is searched through an index in which id and level share one slot number, id x 10 + level,
 * and the index size is the highest used slot plus one. Many expected values follow from that sum,
 * among them the sizes 53, 71 and 92. The tests that load the two global tables release them at
 * the end, so that their data does not reach later tests.
 */
#include "client/services/LevelTables.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/tests/DataFolder.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// One weapon-title row: id and level choose the index slot, and threshold is the counter value at
// which the level is passed.
struct LevelRow {
    std::uint16_t id;
    std::uint8_t level;
    std::uint32_t threshold;
};

constexpr std::uint32_t kVersion = 1728;
// Bytes of one record: 2 + 1 + 32 + 4 + 25 = 64. The header's record size is 2 larger, and Load,
// given 64, expects that 66.
constexpr std::uint32_t kDataSize = 64;

TableWriter WeaponTitles(std::initializer_list<LevelRow> rows, std::uint32_t version = kVersion) {
    TableWriter writer(version);
    writer.SetRecordSize(kDataSize + 2);
    for (const LevelRow& row : rows) {
        TableRecord record;
        record.U16(row.id).U8(row.level).Text("Title", 32).U32(row.threshold).Zeros(25);
        writer.AddRecord(record);
    }
    return writer;
}

// A record is 4 + 8 + 4 x 40 = 172 bytes. The texts carry their record and level, as in "Title
// 1.3", so a lookup in the wrong place shows.
TableWriter CharacterTitles(std::uint32_t count) {
    TableWriter writer(2456);
    writer.SetRecordSize(172 + 2);
    for (std::uint32_t i = 0; i < count; i++) {
        TableRecord record;
        record.U32(i).Zeros(8);
        for (std::uint32_t level = 0; level < 4; level++) {
            record.Text("Title " + std::to_string(i) + "." + std::to_string(level), 40);
        }
        writer.AddRecord(record);
    }
    return writer;
}

class LevelTablesTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_data.IsValid()); }

    // Writes the weapon-title rows and loads them into m_table; the load's result.
    int Load(std::initializer_list<LevelRow> rows) {
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(m_data.Write("WeaponTitleData.brn", WeaponTitles(rows)));
        return m_table.Load(Path().c_str(), kVersion, kDataSize);
    }

    std::string Path() const { return m_data.PathOf("WeaponTitleData.brn"); }

    DataFolder m_data;
    LevelDataTable m_table;
};

} // namespace

TEST_F(LevelTablesTest, CounterReachesTheLevelOfItsThreshold) {
    // A threshold is the value at which its level is left behind: counters below 100 give level 0,
    // 100 to 299 give 1, and from 300 on 2. The 1000 of the last level leads nowhere further, so
    // 5000 stays at 2.
    ASSERT_EQ(Load({{5, 0, 100}, {5, 1, 300}, {5, 2, 1000}}), 1);
    const struct {
        std::uint32_t counter;
        std::int32_t level;
    } cases[] = {{0, 0}, {50, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {999, 2}, {5000, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_table.FindLevel(5, c.counter), c.level) << c.counter;
        std::int32_t level = -7;
        EXPECT_EQ(m_table.FindByValue(5, c.counter, level),
                  m_table.GetRecordByLevel(5, static_cast<std::uint32_t>(c.level)));
        EXPECT_EQ(level, c.level);
    }
    EXPECT_EQ(m_table.GetLastLevel(5), 2);
    // The highest slot is 5 x 10 + 2 = 52.
    EXPECT_EQ(m_table.GetIndexSize(), 53u);
}

TEST_F(LevelTablesTest, AGapEndsTheRunOfLevels) {
    ASSERT_EQ(Load({{5, 0, 100}, {5, 2, 1000}}), 1);
    // Levels count up from 0 to the first empty slot. Slot 51 is empty, so the run ends at 0,
    // though the record in slot 52 can still be asked for directly.
    EXPECT_EQ(m_table.GetLastLevel(5), 0);
    EXPECT_EQ(m_table.FindLevel(5, 50), 0);
    EXPECT_EQ(m_table.FindLevel(5, 5000), 0);
    EXPECT_NE(m_table.GetRecordByLevel(5, 2), nullptr);
}

// A table loaded again fills the index array of the last load: entries of the old file that the
// new one lacks are gone, however the sizes compare.
TEST_F(LevelTablesTest, ALoadAgainKeepsNoEntryOfTheLastFile) {
    ASSERT_EQ(Load({{5, 0, 100}, {5, 1, 300}, {5, 2, 1000}, {7, 0, 10}}), 1);
    ASSERT_EQ(m_table.GetIndexSize(), 71u);
    ASSERT_EQ(Load({{5, 0, 100}, {5, 2, 1000}}), 1); // smaller, with a gap where 5.1 was
    EXPECT_EQ(m_table.GetIndexSize(), 53u);
    EXPECT_EQ(m_table.GetLastLevel(5), 0);
    EXPECT_EQ(m_table.GetRecordByLevel(5, 1), nullptr);
    EXPECT_EQ(m_table.GetLastLevel(7), -1);
    EXPECT_EQ(m_table.GetRecordByLevel(7, 0), nullptr);
    ASSERT_EQ(Load({{9, 0, 1}, {9, 1, 2}}), 1); // larger than both
    // Slots 50 and 52 held id 5 in the load before and lie within the new 92, so they must have
    // been emptied.
    EXPECT_EQ(m_table.GetIndexSize(), 92u);
    EXPECT_EQ(m_table.GetLastLevel(9), 1);
    EXPECT_EQ(m_table.GetLastLevel(5), -1);
    EXPECT_EQ(m_table.GetRecordByLevel(5, 2), nullptr);
    DebugOutputCapture log;
    ASSERT_EQ(Load({{1, 0, 5}, {1, 10, 50}}), 0); // refused: no index at all
    EXPECT_EQ(m_table.GetIndexSize(), 0u);
    EXPECT_EQ(m_table.GetRecordByLevel(9, 0), nullptr);
}

TEST_F(LevelTablesTest, IdsWithoutALevelZeroOrBeyondTheIndexGiveMinusOne) {
    ASSERT_EQ(Load({{5, 1, 300}, {2, 0, 10}}), 1);
    // Three ways to have no level 0: id 5 has only slot 51, id 6 would start at slot 60, past the
    // 52 in the index, and 65535 lies far beyond.
    for (const std::uint16_t id : {std::uint16_t{5}, std::uint16_t{6}, std::uint16_t{65535}}) {
        EXPECT_EQ(m_table.GetLastLevel(id), -1) << id;
        EXPECT_EQ(m_table.FindLevel(id, 1000), -1) << id;
        std::int32_t level = 3;
        EXPECT_EQ(m_table.FindByValue(id, 1000, level), nullptr) << id;
        EXPECT_EQ(level, -1);
    }
    EXPECT_EQ(m_table.FindLevel(2, 10), 0);
}

TEST_F(LevelTablesTest, GradesCountFromOneAndLevelsRunIntoTheNextId) {
    ASSERT_EQ(Load({{5, 0, 100}, {5, 9, 900}, {6, 0, 7}}), 1);
    EXPECT_EQ(m_table.GetRecordByGrade(5, 0), nullptr);
    EXPECT_EQ(m_table.GetRecordByGrade(5, 11), nullptr);
    EXPECT_EQ(m_table.GetRecordByGrade(5, 1), m_table.GetRecord(0));
    EXPECT_EQ(m_table.GetRecordByGrade(5, 10), m_table.GetRecord(1));
    EXPECT_EQ(m_table.GetRecordByGrade(5, 2), nullptr);
    // Level 10 of id 5 is slot 60, which is id 6's level 0. This lookup does not stop at the id's
    // last slot, while the grade lookup refuses grades outside 1 to 10.
    EXPECT_EQ(m_table.GetRecordByLevel(5, 10), m_table.GetRecord(2));
    EXPECT_EQ(m_table.GetRecordByLevel(6, 1), nullptr);
    // In 32 bits, 655350 + 4294967295 wraps to 655349, which is still far past the 61 slots.
    EXPECT_EQ(m_table.GetRecordByLevel(65535, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(m_table.GetRecordByGrade(65535, 10), nullptr);
}

TEST_F(LevelTablesTest, ThePreviousRecordIsTheLevelBelow) {
    // Level n gives the record in slot id x 10 + n - 1, for n from 1 to 10. Level 10 reaches slot
    // 59; 11 would reach slot 60.
    ASSERT_EQ(Load({{5, 0, 100}, {5, 1, 300}, {5, 9, 900}, {6, 0, 7}}), 1);
    const struct {
        std::uint16_t id;
        std::int32_t level;
        const std::uint8_t* expected;
    } cases[] = {
        {5, 1, m_table.GetRecord(0)},
        {5, 2, m_table.GetRecord(1)},
        {5, 10, m_table.GetRecord(2)},
        {5, 0, nullptr}, // level 0 has none below
        {5, -1, nullptr},
        {5, 11, nullptr}, // not id 6's level 0
        {5, 3, nullptr},
        {65535, 1, nullptr}, // a gap; beyond the index
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_table.GetPreviousRecord(c.id, c.level), c.expected) << c.id << " " << c.level;
    }
}

TEST_F(LevelTablesTest, LaterRecordOfOneIdAndLevelWins) {
    // Both rows fall on slot 10, and the later record overwrites the first.
    ASSERT_EQ(Load({{1, 0, 5}, {1, 0, 50}}), 1);
    EXPECT_EQ(m_table.GetRecordByLevel(1, 0), m_table.GetRecord(1));
    EXPECT_EQ(m_table.FindLevel(1, 20), 0);
}

TEST_F(LevelTablesTest, BadFilesAreRefused) {
    // Each refusal leaves one line on the debug output: the file and why.
    DebugOutputCapture log;
    const std::string prefix = "Table not loaded: " + Path() + ": ";
    EXPECT_EQ(Load({{1, 0, 5}, {1, 10, 50}}), 0); // a level of 10
    EXPECT_EQ(m_table.GetIndexSize(), 0u);
    // The file is read before its rows are checked, and its buffer is kept when the index is
    // refused.
    EXPECT_TRUE(m_table.HasFileBuffer());
    EXPECT_EQ(log.Text(), prefix + "record 1 has level 10, levels run from 0 to 9\n");

    ASSERT_TRUE(m_data.Write("WeaponTitleData.brn", WeaponTitles({{1, 0, 5}}, kVersion + 1)));
    log.Clear();
    EXPECT_EQ(m_table.Load(Path().c_str(), kVersion, kDataSize), 0); // another version
    EXPECT_EQ(log.Text(), prefix + "version 1729, expected 1728\n");
    log.Clear();
    // The version now matches, so only the size is wrong: 65 + 2 = 67 against the 66 in the
    // header.
    EXPECT_EQ(m_table.Load(Path().c_str(), kVersion + 1, kDataSize + 1), 0); // another size
    EXPECT_EQ(log.Text(), prefix + "record size 66, expected 67\n");

    // A record shorter than its threshold field, whatever the header says.
    TableWriter writer(kVersion);
    writer.SetRecordSize(kDataSize + 2);
    TableRecord record;
    // 2 + 1 + 30 = 33 bytes, so the record ends before the threshold at offset 2 + 1 + 32 = 35.
    record.U16(1).U8(0).Zeros(30);
    writer.AddRecord(record);
    ASSERT_TRUE(m_data.Write("WeaponTitleData.brn", writer));
    log.Clear();
    EXPECT_EQ(m_table.Load(Path().c_str(), kVersion, kDataSize), 0);
    EXPECT_EQ(log.Text(), prefix + "record 0 is too short for its threshold at 35\n");

    log.Clear();
    const std::string missing = m_data.PathOf("Missing.brn");
    EXPECT_EQ(m_table.Load(missing.c_str(), kVersion, kDataSize), 0);
    EXPECT_EQ(log.Text(), "Table not loaded: " + missing + ": the file cannot be opened\n");
    EXPECT_EQ(m_table.FindLevel(1, 0), -1);
}

TEST_F(LevelTablesTest, EmptyTableLoadsWithoutAnIndex) {
    // A table without rows is a success, not a refusal; the index stays empty and lookups give -1.
    ASSERT_EQ(Load({}), 1);
    EXPECT_EQ(m_table.GetIndexSize(), 0u);
    EXPECT_EQ(m_table.GetLastLevel(0), -1);
}

TEST_F(LevelTablesTest, StaticWeaponTitlesLoadWithTheirVersionAndSize) {
    ASSERT_TRUE(m_data.Write("WeaponTitleData.brn", WeaponTitles({{3, 0, 10}})));
    EXPECT_TRUE(LoadWeaponTitleData(Path().c_str()));
    EXPECT_EQ(GetWeaponTitleTable().GetLastLevel(3), 0);
    ASSERT_TRUE(m_data.Write("WeaponTitleData.brn", WeaponTitles({{3, 0, 10}}, 1729)));
    EXPECT_FALSE(LoadWeaponTitleData(Path().c_str()));
    GetWeaponTitleTable().Release();
}

TEST_F(LevelTablesTest, CharacterTitlesByRecordAndLevel) {
    ASSERT_TRUE(m_data.Write("CharacterTitleData.brn", CharacterTitles(2)));
    ASSERT_TRUE(LoadCharacterTitleData(m_data.PathOf("CharacterTitleData.brn").c_str()));
    const CharacterTitleData& titles = GetCharacterTitleTable();
    EXPECT_STREQ(titles.GetTitleText(0, 0), "Title 0.0");
    EXPECT_STREQ(titles.GetTitleText(1, 3), "Title 1.3");
    EXPECT_STREQ(titles.GetTitleText(1, 4), "");
    EXPECT_STREQ(titles.GetTitleText(2, 0), "");
    EXPECT_STREQ(titles.GetTitleText(255, 255), "");
    // titles refers to this same global table, so the release shows through it: the lookup then
    // gives an empty text, not null.
    GetCharacterTitleTable().Release();
    EXPECT_STREQ(titles.GetTitleText(0, 0), "");
}

TEST_F(LevelTablesTest, CharacterTitlesRefuseWrongFilesAndUnendedTexts) {
    CharacterTitleData titles;
    ASSERT_TRUE(m_data.Write("CharacterTitleData.brn", CharacterTitles(1)));
    const std::string path = m_data.PathOf("CharacterTitleData.brn");
    EXPECT_EQ(titles.Load(path.c_str(), 2457, 172), 0);
    EXPECT_EQ(titles.Load(path.c_str(), 2456, 171), 0);
    ASSERT_EQ(titles.Load(path.c_str(), 2456, 172), 1);

    // A title that fills its 40 bytes has no terminator to end it.
    TableWriter writer(2456);
    writer.SetRecordSize(174);
    TableRecord record;
    record.Zeros(12).Text(std::string(40, 'x'), 40).Text("ok", 40).Zeros(80);
    writer.AddRecord(record);
    TableRecord shortRecord;
    // 52 bytes: title 0 is whole, while title 1 would start at the record's end and comes back
    // empty.
    shortRecord.Zeros(12).Text("first", 40);
    writer.AddRecord(shortRecord);
    ASSERT_TRUE(m_data.Write("CharacterTitleData.brn", writer));
    ASSERT_EQ(titles.Load(path.c_str(), 2456, 172), 1);
    EXPECT_STREQ(titles.GetTitleText(0, 0), "");
    EXPECT_STREQ(titles.GetTitleText(0, 1), "ok");
    EXPECT_STREQ(titles.GetTitleText(1, 0), "first");
    EXPECT_STREQ(titles.GetTitleText(1, 1), "");
}
