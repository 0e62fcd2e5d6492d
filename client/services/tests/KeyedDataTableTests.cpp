/*
 * Builds quest table files in memory, writes them to a temporary folder and loads them into a
 * KeyedDataTable, in most tests once per load mode. The fixture first saves and loads a small
 * dialog table, which the quest table uses to turn title ids into text. Files are then cut,
 * patched, or given another version or count, and the tests check return value, status and
 * lookups. Failing loads usually follow a good one on the same table, so records left over from
 * the earlier load would be noticed. Expected offsets and heads come from the writer's helpers,
 * not from the table under test.
 */
#include "client/services/KeyedDataTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/QuestDataWriter.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<const KeyedRecord*>;

// Tests loop over both modes because they store records differently but must give the same
// lookups.
constexpr std::uint32_t kModes[] = {KeyedDataTable::kModeWhole, KeyedDataTable::kModePerRecord};

const char* ModeName(std::uint32_t mode) {
    return mode == KeyedDataTable::kModeWhole ? "whole file" : "per record";
}

// Consecutive byte values from first, wrapping after 0xFF: Block(3, 0x10) is 0x10, 0x11, 0x12.
// Since neighbouring bytes differ, a block pointer that is off by one shows up in a comparison.
Bytes Block(std::size_t size, std::uint8_t first) {
    Bytes block(size);
    for (std::size_t i = 0; i < size; i++) {
        block[i] = static_cast<std::uint8_t>(first + i);
    }
    return block;
}

// The character number is stored even when hasNpc is false, which lets a test check that the flag
// decides and not the number.
QuestDataRecord Quest(std::uint16_t id, std::uint16_t title, bool hasNpc, std::uint16_t npc) {
    QuestDataRecord record;
    record.questId = id;
    record.titleId = title;
    record.hasStartNpc = hasNpc;
    record.startNpcId = npc;
    return record;
}

// Three quests with blocks of distinct lengths and contents, a stored size the loader keeps in
// whole-file mode, and marks in the head bytes the loader does not read (the pointer slots
// among them).
std::vector<QuestDataRecord> ThreeQuests() {
    // Titles 10 and 11 are in the fixture's dialog table; 99 is not, so quest 103 has no text.
    std::vector<QuestDataRecord> quests = {Quest(101, 10, true, 500), Quest(102, 11, false, 0),
                                           Quest(103, 99, true, 501)};
    // Blocks A, B and C get 3, 0, 7 bytes in the first quest, 4, 1, 6 in the second and 5, 2, 5 in
    // the third. The empty block B of the first quest covers a length of zero.
    for (std::size_t i = 0; i < quests.size(); i++) {
        QuestDataRecord& quest = quests[i];
        // Deliberately not the record's real size: whole-file mode must return it unchanged, while
        // per-record mode replaces it with the computed total.
        quest.storedSize = 0xDEADBEEF;
        quest.blockA = Block(3 + i, 0x10);
        quest.blockB = Block(i, 0x40);
        quest.blockC = Block(7 - i, 0x80);
        quest.otherBytes[12] = static_cast<std::uint8_t>(i + 1);
        quest.otherBytes[KeyedDataTable::kBlockSlotAOffset] = 0xA1;
        quest.otherBytes[KeyedDataTable::kBlockSlotBOffset + 3] = 0xB4;
        quest.otherBytes[KeyedDataTable::kBlockSlotCOffset + 1] = 0xC2;
    }
    return quests;
}

// Reads the id from the stored head, so a test can tell which record it got without relying on the
// table's own index.
std::uint16_t QuestIdOf(const KeyedRecord* record) {
    return LittleEndian::LoadU16(record->head + KeyedDataTable::kQuestIdOffset);
}

// Sorting makes the comparison independent of the order in which FindAllByNpc returns records,
// which these tests leave open.
std::vector<std::uint16_t> SortedIds(const Records& records) {
    std::vector<std::uint16_t> ids;
    for (const KeyedRecord* record : records) {
        ids.push_back(QuestIdOf(record));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives each test a fresh folder, a loaded dialog table and a quest table not yet loaded. A fatal
// failure in SetUp keeps the test body from running.
class KeyedDataTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        TableWriter writer(1);
        TableRecord first;
        // The lengths count the closing zero: "First quest" has 11 characters and is written as 12
        // bytes.
        first.U16(10).Text("First quest", 12);
        writer.AddRecord(first);
        TableRecord second;
        second.U16(11).Text("Second quest", 13);
        writer.AddRecord(second);
        // One byte cannot hold the two-byte id, so a search has to step over this record without
        // reading past it.
        const std::uint8_t tooShort[] = {20};
        writer.AddRecordBytes(tooShort, sizeof(tooShort));
        TableRecord unterminated;
        // Six bytes hold "Broken" without a closing zero. It comes before the usable record with
        // the same id 20, so a search that accepted it would not reach "Mended".
        unterminated.U16(20).Text("Broken", 6);
        writer.AddRecord(unterminated);
        TableRecord mended;
        mended.U16(20).Text("Mended", 7);
        writer.AddRecord(mended);
        ASSERT_TRUE(writer.Write(m_folder.PathOf("QuestDialog.brn")));
        ASSERT_EQ(m_dialog.Load(m_folder.PathOf("QuestDialog.brn").c_str()), 1);
    }

    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. The default
    // name is reused, so each call replaces the previous quest file.
    std::string Put(const Bytes& bytes, const char* name = "QuestData.brn") {
        EXPECT_TRUE(m_folder.WriteFile(
            name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        return m_folder.PathOf(name);
    }

    // Loads into the fixture's one table again and again, which is what lets tests check that a
    // load drops the records of the one before.
    int LoadBytes(const Bytes& bytes, std::uint32_t mode) {
        return m_table.Load(Put(bytes).c_str(), mode);
    }

    // The keys fit ThreeQuests: 101 is a quest id, 500 its starting character, and the
    // no-character key would find quest 102. Records surviving from an earlier load would
    // therefore answer one of these lookups. The text lookup must give an empty string, not null.
    static void ExpectEmpty(const KeyedDataTable& table, const std::string& what) {
        Records records;
        EXPECT_EQ(table.GetRecordCount(), 0u) << what;
        EXPECT_EQ(table.GetAt(0), nullptr) << what;
        EXPECT_EQ(table.Find(101), nullptr) << what;
        EXPECT_FALSE(table.FindAllByNpc(KeyedDataTable::kNoNpcKey, records)) << what;
        EXPECT_FALSE(table.FindAllByNpc(500, records)) << what;
        EXPECT_TRUE(records.empty()) << what;
        EXPECT_STREQ(table.GetTextByKey(101), "") << what;
    }

    TempFolder m_folder;
    DataTable m_dialog;
    // Declared after m_dialog, whose address it keeps, so the dialog table is constructed first
    // and destroyed last. The dialog file is loaded later, in SetUp; the table sees it through the
    // pointer.
    KeyedDataTable m_table{&m_dialog};
};

TEST_F(KeyedDataTableTest, StartsEmptyInWholeFileModeAndNotOpened) {
    EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusNotOpened);
    EXPECT_EQ(m_table.GetMode(), KeyedDataTable::kModeWhole);
    EXPECT_EQ(m_table.GetDialogTable(), &m_dialog);
    ExpectEmpty(m_table, "new");
}

TEST_F(KeyedDataTableTest, LoadsEveryRecordWithItsBlocksInBothModes) {
    const std::vector<QuestDataRecord> quests = ThreeQuests();
    const Bytes file = BuildQuestDataFile(quests);
    for (std::uint32_t mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        ASSERT_EQ(LoadBytes(file, mode), 1);
        EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusLoaded);
        EXPECT_EQ(m_table.GetMode(), mode);
        ASSERT_EQ(m_table.GetRecordCount(), 3u);
        // Valid indexes are 0 to 2; the count itself already gives null.
        EXPECT_EQ(m_table.GetAt(3), nullptr);
        for (std::uint32_t i = 0; i < 3; i++) {
            const QuestDataRecord& quest = quests[i];
            const KeyedRecord* record = m_table.GetAt(i);
            ASSERT_NE(record, nullptr);
            // Same pointer, not just equal contents: index and id lead to one record object.
            EXPECT_EQ(m_table.Find(quest.questId), record);
            // The head as stored, but for the total size that per-record mode writes.
            auto head = BuildQuestRecordHead(quest);
            // For the first quest this is the head size plus 3 + 0 + 7.
            const std::uint32_t total =
                static_cast<std::uint32_t>(KeyedDataTable::kHeadSize + quest.blockA.size() +
                                           quest.blockB.size() + quest.blockC.size());
            if (mode == KeyedDataTable::kModePerRecord) {
                LittleEndian::StoreU32(head.data(), total);
            }
            EXPECT_EQ(Bytes(record->head, record->head + KeyedDataTable::kHeadSize),
                      Bytes(head.begin(), head.end()));
            // Comparing as vectors checks the length as well as the bytes, and an empty block
            // becomes an empty vector.
            EXPECT_EQ(Bytes(record->blockA, record->blockA + record->lengthA), quest.blockA);
            EXPECT_EQ(Bytes(record->blockB, record->blockB + record->lengthB), quest.blockB);
            EXPECT_EQ(Bytes(record->blockC, record->blockC + record->lengthC), quest.blockC);
        }
    }
}

TEST_F(KeyedDataTableTest, WholeFileModePointsIntoOneBufferInFileOrder) {
    const std::vector<QuestDataRecord> quests = ThreeQuests();
    ASSERT_EQ(LoadBytes(BuildQuestDataFile(quests), KeyedDataTable::kModeWhole), 1);
    // The first record's head is the start of the shared buffer, so the other records can be
    // checked as distances from it.
    const std::uint8_t* body = m_table.GetAt(0)->head;
    for (std::uint32_t i = 0; i < 3; i++) {
        const KeyedRecord* record = m_table.GetAt(i);
        // The writer's offset counts from the start of the file, but the buffer begins after the
        // file header, so the header size is taken off.
        const std::size_t at = QuestRecordOffset(quests, i) - KeyedDataTable::kFileHeaderSize;
        EXPECT_EQ(record->head, body + at);
        // Head, A, B and C lie next to each other in the file, and these pointers must show the
        // same layout; a record copied elsewhere would fail here.
        EXPECT_EQ(record->blockA, record->head + KeyedDataTable::kHeadSize);
        EXPECT_EQ(record->blockB, record->blockA + record->lengthA);
        EXPECT_EQ(record->blockC, record->blockB + record->lengthB);
    }
}

TEST_F(KeyedDataTableTest, VersionsOtherThanFourFailWithStatusThree) {
    for (const std::uint16_t version :
         {std::uint16_t{3}, std::uint16_t{5}, std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
        for (std::uint32_t mode : kModes) {
            const std::string what = std::string(ModeName(mode)) + " v" + std::to_string(version);
            // The good load comes first, so the empty table afterwards is the work of the failing
            // load.
            ASSERT_EQ(LoadBytes(BuildQuestDataFile(ThreeQuests()), mode), 1) << what;
            EXPECT_EQ(LoadBytes(BuildQuestDataFile(ThreeQuests(), version), mode), 0) << what;
            EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusWrongVersion) << what;
            ExpectEmpty(m_table, what);
        }
    }
}

TEST_F(KeyedDataTableTest, CountZeroLoadsWithNoRecords) {
    for (std::uint32_t mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        // The records after a count of 0 are never read.
        for (const Bytes& file :
             {BuildQuestDataFile({}), BuildQuestDataFile(ThreeQuests(), 4, 0)}) {
            // A table without records is a success. Lookups behave as they do after a failure, so
            // only the return value and the status tell the two apart.
            EXPECT_EQ(LoadBytes(file, mode), 1);
            EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusLoaded);
            ExpectEmpty(m_table, ModeName(mode));
        }
    }
}

TEST_F(KeyedDataTableTest, TheFirstOfTwoRecordsWithOneIdKeepsIt) {
    std::vector<QuestDataRecord> quests = {Quest(7, 10, true, 300), Quest(7, 11, true, 400),
                                           Quest(8, 11, false, 0)};
    for (std::uint32_t mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        ASSERT_EQ(LoadBytes(BuildQuestDataFile(quests), mode), 1);
        // The lookup by id gives the earlier record; the later one stays in the table and can be
        // reached by index.
        EXPECT_EQ(m_table.Find(7), m_table.GetAt(0));
        EXPECT_EQ(QuestIdOf(m_table.GetAt(1)), 7);
        EXPECT_STREQ(m_table.GetTextByKey(7), "First quest");
        // The second is keyed under the first one's starting character, not its own.
        Records records;
        // The result can hold a record whose own head names another character: the record at index
        // 1 stores 400 but is found under 300.
        ASSERT_TRUE(m_table.FindAllByNpc(300, records));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_NE(std::find(records.begin(), records.end(), m_table.GetAt(0)), records.end());
        EXPECT_NE(std::find(records.begin(), records.end(), m_table.GetAt(1)), records.end());
        // A separate vector is needed because FindAllByNpc adds to what it is given.
        Records none;
        EXPECT_FALSE(m_table.FindAllByNpc(400, none));
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(KeyedDataTableTest, TheCharacterIndexHoldsStartsNoStartsAndConditionKindsZeroAndThree) {
    // Quests 1 and 3 have no start, whatever number is stored, so both go under the no-character
    // key. Quest 4 has its start flag set, but its character 0xFFFF leads to the same key.
    std::vector<QuestDataRecord> quests = {Quest(1, 0, false, 900), Quest(2, 0, true, 600),
                                           Quest(3, 0, false, 0), Quest(4, 0, true, 0xFFFF)};
    // Quest 2's slots: kinds 0 to 3 in use, a kind 0 not in use.
    quests[1].conditions = {
        {{true, 700, 0}, {true, 701, 1}, {true, 702, 2}, {true, 703, 3}, {false, 704, 0}}};
    // Quest 3's slot names its own character 600 as a kind 3 condition.
    quests[2].conditions[4] = {true, 600, 3};
    // Character 600 gets quest 2 through its start and quest 3 through a condition. The empty
    // lists cover kinds 1 and 2, the unused slot 704, and the numbers 900 and 0 that are stored
    // with the start flag off.
    const struct {
        std::uint16_t npc;
        std::vector<std::uint16_t> quests;
    } kKeys[] = {
        {KeyedDataTable::kNoNpcKey, {1, 3, 4}},
        {600, {2, 3}},
        {700, {2}},
        {701, {}},
        {702, {}},
        {703, {2}},
        {704, {}},
        {900, {}},
        {0, {}},
    };
    for (std::uint32_t mode : kModes) {
        ASSERT_EQ(LoadBytes(BuildQuestDataFile(quests), mode), 1);
        for (const auto& key : kKeys) {
            const std::string what =
                std::string(ModeName(mode)) + " npc " + std::to_string(key.npc);
            Records records;
            // The return value says whether anything was found for this key.
            EXPECT_EQ(m_table.FindAllByNpc(key.npc, records), !key.quests.empty()) << what;
            EXPECT_EQ(SortedIds(records), key.quests) << what;
        }
    }
    // Records are appended to what the vector holds, with room for 50.
    Records records(1, nullptr);
    // Uses the table as the loop's last pass left it. One entry was there already and two are
    // added, so the size is 3 and the null stays in front.
    ASSERT_TRUE(m_table.FindAllByNpc(600, records));
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], nullptr);
    EXPECT_GE(records.capacity(), KeyedDataTable::kFindAllReserve);
}

TEST_F(KeyedDataTableTest, TextsComeFromTheDialogTableOrAreEmpty) {
    ASSERT_EQ(LoadBytes(BuildQuestDataFile(ThreeQuests()), KeyedDataTable::kModeWhole), 1);
    EXPECT_STREQ(m_table.GetTextByKey(101), "First quest");
    EXPECT_STREQ(m_table.GetTextByKey(102), "Second quest");
    // Kept as a pointer because the next checks compare addresses: a missing quest, a missing
    // title and a direct search for title 99 must all return the same empty string.
    const char* empty = m_table.GetTextByKey(104); // no such quest
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(m_table.GetTextByKey(103), empty); // title 99 is not in the dialog table
    EXPECT_EQ(m_table.FindTextById(99), empty);
    EXPECT_STREQ(m_table.FindTextById(11), "Second quest");
    // A record too short for its id, and one whose text runs to its end, count as absent.
    EXPECT_STREQ(m_table.FindTextById(20), "Mended");

    // Without a dialog table the quests still load; only their texts are empty.
    KeyedDataTable noDialog(nullptr);
    ASSERT_EQ(noDialog.Load(Put(BuildQuestDataFile(ThreeQuests())).c_str(), 1), 1);
    EXPECT_STREQ(noDialog.GetTextByKey(101), "");
    EXPECT_STREQ(noDialog.FindTextById(10), "");
}

TEST_F(KeyedDataTableTest, CutFilesFailAndLeaveTheTableEmpty) {
    const std::vector<QuestDataRecord> quests = ThreeQuests();
    const Bytes file = BuildQuestDataFile(quests);
    const std::size_t second = QuestRecordOffset(quests, 1);
    const std::size_t third = QuestRecordOffset(quests, 2);
    // Start of the second quest's blocks, whose lengths are 4, 1 and 6. The cuts below use it to
    // end inside each block in turn.
    const std::size_t blocks = second + KeyedDataTable::kHeadSize;
    // Fewer than four bytes is a header failure; from four on the header is complete and the body
    // fails instead. The cut at "two whole records" ends on a record boundary and fails just
    // because the header still counts three.
    const struct {
        const char* name;
        std::size_t size;
        std::int32_t status;
    } kCuts[] = {
        {"empty", 0, KeyedDataTable::kStatusHeaderFailed},
        {"one byte", 1, KeyedDataTable::kStatusHeaderFailed},
        {"three bytes", 3, KeyedDataTable::kStatusHeaderFailed},
        {"header only", 4, KeyedDataTable::kStatusBodyFailed},
        {"inside the first head", 4 + 300, KeyedDataTable::kStatusBodyFailed},
        {"first head without its blocks", 4 + KeyedDataTable::kHeadSize,
         KeyedDataTable::kStatusBodyFailed},
        {"inside the second head", second + 595, KeyedDataTable::kStatusBodyFailed},
        {"inside block A", blocks + 1, KeyedDataTable::kStatusBodyFailed},
        {"inside block B", blocks + quests[1].blockA.size(), KeyedDataTable::kStatusBodyFailed},
        {"inside block C", blocks + quests[1].blockA.size() + quests[1].blockB.size() + 2,
         KeyedDataTable::kStatusBodyFailed},
        {"two whole records", third, KeyedDataTable::kStatusBodyFailed},
        {"one byte short", file.size() - 1, KeyedDataTable::kStatusBodyFailed},
    };
    for (std::uint32_t mode : kModes) {
        for (const auto& cut : kCuts) {
            const std::string what = std::string(ModeName(mode)) + ", " + cut.name;
            ASSERT_EQ(LoadBytes(file, mode), 1) << what;
            // Copies the first cut.size bytes, so a size of 0 makes an empty file that still
            // opens.
            EXPECT_EQ(
                LoadBytes(Bytes(file.begin(), file.begin() + static_cast<long>(cut.size)), mode), 0)
                << what;
            EXPECT_EQ(m_table.GetStatus(), cut.status) << what;
            ExpectEmpty(m_table, what);
        }
    }
}

TEST_F(KeyedDataTableTest, BlockLengthsPastTheEndAreOverrunsInBothModes) {
    std::vector<QuestDataRecord> quests = ThreeQuests();
    const Bytes file = BuildQuestDataFile(quests);
    // The last record is the one patched, because after it there is no further data that an
    // overlong length could take in. The final case is the tightest: block C has 5 bytes, and a
    // length of 6 reaches one byte past the end.
    const struct {
        const char* name;
        std::size_t offset; // within the last record's head
        std::uint16_t length;
    } kLengths[] = {
        {"block A", KeyedDataTable::kLengthAOffset, 0xFFFF},
        {"block B", KeyedDataTable::kLengthBOffset, 0xFFFF},
        {"block C", KeyedDataTable::kLengthCOffset, 0xFFFF},
        {"block C one too long", KeyedDataTable::kLengthCOffset,
         static_cast<std::uint16_t>(quests[2].blockC.size() + 1)},
    };
    for (std::uint32_t mode : kModes) {
        for (const auto& length : kLengths) {
            const std::string what = std::string(ModeName(mode)) + ", " + length.name;
            // Patches a copy, since the intact file is loaded again before each case.
            Bytes bad = file;
            LittleEndian::StoreU16(bad.data() + QuestRecordOffset(quests, 2) + length.offset,
                                   length.length);
            ASSERT_EQ(LoadBytes(file, mode), 1) << what;
            EXPECT_EQ(LoadBytes(bad, mode), 0) << what;
            EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusBodyFailed) << what;
            ExpectEmpty(m_table, what);
        }
        // A count above the records is an overrun too; bytes after the counted records are
        // not read.
        EXPECT_EQ(LoadBytes(BuildQuestDataFile(quests, 4, 4), mode), 0);
        EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusBodyFailed);
        // The file still holds three records but counts two: the load succeeds, and quest 103
        // stays unknown.
        EXPECT_EQ(LoadBytes(BuildQuestDataFile(quests, 4, 2), mode), 1);
        EXPECT_EQ(m_table.GetRecordCount(), 2u);
        EXPECT_EQ(m_table.Find(103), nullptr);
    }
}

TEST_F(KeyedDataTableTest, AFileThatDoesNotOpenIsStatusOne) {
    for (std::uint32_t mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        ASSERT_EQ(LoadBytes(BuildQuestDataFile(ThreeQuests()), mode), 1);
        EXPECT_EQ(m_table.Load(m_folder.PathOf("Missing.brn").c_str(), mode), 0);
        EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusNotOpened);
        ExpectEmpty(m_table, "missing");
        // A null path is handled like a file that cannot be opened, with the same status.
        EXPECT_EQ(m_table.Load(nullptr, mode), 0);
        EXPECT_EQ(m_table.GetStatus(), KeyedDataTable::kStatusNotOpened);
    }
    // Any non-zero mode is whole-file mode.
    EXPECT_EQ(m_table.Load(Put(BuildQuestDataFile(ThreeQuests())).c_str(), 7), 1);
    EXPECT_EQ(m_table.GetMode(), KeyedDataTable::kModeWhole);
}

// The seeds of the quest table fuzz target, written into $QUEST_DATA_FUZZ_SEEDS when it is set
// (fuzz/seeds/quest_data holds what this wrote).
TEST(KeyedDataTableSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* folder = std::getenv("QUEST_DATA_FUZZ_SEEDS");
    if (folder == nullptr) {
        // Ends the test here and reports it as skipped, so ordinary runs write no files.
        GTEST_SKIP() << "QUEST_DATA_FUZZ_SEEDS is not set";
    }
    // Both records have id 7, so this seed leads into the duplicate handling as well as the
    // character index. The conditions add kinds 0, 1 and 3, an unused slot and the highest
    // character number.
    std::vector<QuestDataRecord> indexed = {Quest(7, 10, true, 300), Quest(7, 11, false, 0)};
    indexed[1].conditions = {
        {{true, 700, 0}, {true, 701, 1}, {true, 702, 3}, {false, 0, 0}, {true, 65535, 0}}};
    const Bytes three = BuildQuestDataFile(ThreeQuests());
    // Changes one length in a copy, so three stays valid for the seeds that use it.
    Bytes overrun = three;
    LittleEndian::StoreU16(overrun.data() + QuestRecordOffset(ThreeQuests(), 2) +
                               KeyedDataTable::kLengthAOffset,
                           0xFFFF);
    // Taking five bytes off three.brn removes exactly the last quest's block C, which is 5 bytes
    // long.
    const struct {
        const char* name;
        Bytes bytes;
    } kSeeds[] = {
        {"three.brn", three},
        {"indexed.brn", BuildQuestDataFile(indexed)},
        {"count-0.brn", BuildQuestDataFile({})},
        {"version-3.brn", BuildQuestDataFile(ThreeQuests(), 3)},
        {"count-4.brn", BuildQuestDataFile(ThreeQuests(), 4, 4)},
        {"overrun.brn", overrun},
        {"short.brn", Bytes(three.begin(), three.end() - 5)},
    };
    for (const auto& seed : kSeeds) {
        std::FILE* file = std::fopen((std::string(folder) + "/" + seed.name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << seed.name;
        // EXPECT keeps the loop going after a short write, so the file is still closed.
        EXPECT_EQ(std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), file), seed.bytes.size());
        std::fclose(file);
    }
}

} // namespace
