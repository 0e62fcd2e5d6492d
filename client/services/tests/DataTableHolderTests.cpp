/*
 * Checks how table holders load, refuse, index and release their files. A test writes a table into
 * the fixture's folder, calls a loader with the path from PathOf and then looks at the holder's
 * single instance, its records and, in places, the debug output. Those instances are shared by the
 * whole process; the fixture's DataFolder releases them after a test, which the checks for a null
 * instance rely on. The version numbers written in the tests have to agree with what the loaders
 * expect, because another version is refused.
 */
#include "client/services/DataTableHolders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "client/services/LevelTables.h"
#include "client/services/StartupTables.h"
#include "client/services/TableDigestRegistry.h"
#include "client/services/tests/DataFolder.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace {

// A table every holder of its kind accepts: three rows with ids 1 to 3, or 54 colours.
TableWriter ValidTable(const TableFacts& facts) {
    // The kind decides the record layout. Three ids are enough to tell the first, a middle and the
    // last record apart, and their largest id, 3, fixes the size of an index.
    switch (facts.kind) {
    case HolderKind::Texts:
        return TextTable(
            facts.version,
            {{1, "None", "None", "one"}, {2, "None", "None", "two"}, {3, "None", "None", "three"}});
    case HolderKind::Colors: {
        TableWriter writer(facts.version);
        for (std::uint32_t i = 0; i < 54; i++) {
            TableRecord record;
            // Colour i is stored as its number in one byte and a 32-bit value that differs for
            // each i, five bytes in all.
            record.U8(static_cast<std::uint8_t>(i)).U32(0xFF000000u | i);
            writer.AddRecord(record);
        }
        return writer;
    }
    case HolderKind::IdU8:
        return IdNameTable(facts.version, 1, {1, 2, 3});
    default:
        return IdNameTable(facts.version, 2, {1, 2, 3});
    }
}

// Makes a title table with one record of id 1 and level 0. The header's record size counts the two
// length bytes, so a dataSize of 64 is written as 66, while the record holds 2 + 1 + 61 = 64
// bytes. dataSize must be at least 3, or the unsigned subtraction wraps.
TableWriter TitleTable(std::uint32_t version, std::uint32_t dataSize) {
    TableWriter writer(version);
    writer.SetRecordSize(dataSize + 2);
    TableRecord record;
    record.U16(1).U8(0).Zeros(dataSize - 3);
    writer.AddRecord(record);
    return writer;
}

std::string ExpectedFailureText(const std::string& fileName) {
    // The one start-up table whose message lacks the words " InitError".
    return fileName == "MHEmotion.brn" ? "MHEmotion.brn!!" : fileName + " InitError!!";
}

class DataTableHolderTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes into a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(m_data.IsValid()); }

    DataFolder m_data;
};

} // namespace

TEST_F(DataTableHolderTest, EveryHolderLoadsItsTableAndRefusesAnotherVersion) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        const TableFacts& facts = *info.facts;
        SCOPED_TRACE(facts.fileName);
        const std::string path = m_data.PathOf(facts.fileName);
        // No holder exists before its first load. This also shows that the tests run earlier in
        // the same process released theirs.
        ASSERT_EQ(info.instance(), nullptr);

        ASSERT_TRUE(m_data.Write(facts.fileName, ValidTable(facts)));
        ASSERT_TRUE(info.load(path.c_str()));
        ASSERT_NE(info.instance(), nullptr);
        const DataTableHolder* holder = info.instance();
        // GetTable is read through the holder, so this counts the records of the file just
        // written, not those of an earlier load.
        EXPECT_EQ(holder->GetTable().GetRecordCount(), facts.kind == HolderKind::Colors ? 54u : 3u);
        if (IndexedDataTableHolder* indexed = info.indexed()) {
            // Ids 1, 2 and 3 are records 0, 1 and 2, so id 2 is record 1. The id array runs from 0
            // to the largest id, which makes 3 + 1 = 4 entries.
            EXPECT_EQ(indexed->FindById(2), holder->GetTable().GetRecord(1));
            EXPECT_EQ(indexed->GetIdArraySize(), 4u);
        }
        if (TextTableHolder* texts = info.texts()) {
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(texts->FindText(3), nullptr);
            EXPECT_STREQ(texts->FindText(3)->text, "three");
        }

        // Another version: refused, the same holder kept with the file still in memory, and no
        // index left pointing into it.
        TableWriter other = ValidTable(facts);
        // Only the version differs from the table that just loaded, so the refusal can have no
        // other cause.
        other.SetVersion(facts.version + 1);
        ASSERT_TRUE(m_data.Write(facts.fileName, other));
        EXPECT_FALSE(info.load(path.c_str()));
        EXPECT_EQ(info.instance(), holder);
        EXPECT_TRUE(holder->GetTable().HasFileBuffer());
        // The refused file's own version shows that the new file replaced the old one in memory
        // before the check failed.
        EXPECT_EQ(holder->GetTable().GetVersion(), facts.version + 1);
        if (IndexedDataTableHolder* indexed = info.indexed()) {
            EXPECT_EQ(indexed->FindById(2), nullptr);
        }
        if (TextTableHolder* texts = info.texts()) {
            EXPECT_EQ(texts->FindText(3), nullptr);
        }

        // The release must bring back the null instance that the first assertion of the loop
        // found.
        info.releaseInstance();
        EXPECT_EQ(info.instance(), nullptr);
    }
}

TEST_F(DataTableHolderTest, AMissingFileFailsAndLeavesTheHolderEmpty) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        SCOPED_TRACE(info.facts->fileName);
        EXPECT_FALSE(info.load(m_data.PathOf(info.facts->fileName).c_str()));
        // A failed first load still creates the holder. Callers therefore cannot take an instance
        // that is not null as a sign that the table is there.
        ASSERT_NE(info.instance(), nullptr);
        EXPECT_FALSE(info.instance()->GetTable().HasFileBuffer());
    }
}

TEST_F(DataTableHolderTest, StartUpStepsNameTheirTablesAndFailureTexts) {
    const auto steps = GetStartupTableSteps();
    // 74 steps load holders and two load the title tables.
    ASSERT_EQ(steps.size(), 76u);
    // Counts only the steps that belong to holders. It doubles as the index into the holder list,
    // so that list has to begin with the same tables in the same order as the steps.
    std::size_t holderRows = 0;
    for (const StartupTableStep& step : steps) {
        SCOPED_TRACE(step.fileName);
        EXPECT_EQ(step.failureText, ExpectedFailureText(step.fileName));
        // Rows count from 1 and the array from 0: rows 28 and 29 are steps[27] and steps[28], the
        // title tables checked below. They have no entry in the holder list, so holderRows must
        // not move on for them.
        if (step.row == 28 || step.row == 29) {
            continue;
        }
        // Every other row is a holder's loader, and the holder knows its row.
        const DataTableHolderInfo& info = GetDataTableHolders()[holderRows++];
        EXPECT_EQ(info.facts->startupRow, step.row);
        EXPECT_STREQ(info.facts->fileName, step.fileName);
        // Compares function addresses: the step has to call the very loader the holder list names.
        EXPECT_EQ(info.load, step.load);
    }
    EXPECT_EQ(holderRows, 74u);
    EXPECT_STREQ(steps[27].fileName, "WeaponTitleData.brn");
    EXPECT_EQ(steps[27].load, &LoadWeaponTitleData);
    EXPECT_STREQ(steps[28].fileName, "CharacterTitleData.brn");
    EXPECT_EQ(steps[28].load, &LoadCharacterTitleData);
    // The holders loaded elsewhere show their own texts, or none.
    EXPECT_STREQ(GetTableFacts(TableId::TextData).failureText, "Text Data Initialize Fail!");
    EXPECT_STREQ(GetTableFacts(TableId::TextData2).failureText, "Text Data2 Initialize Fail!");
    EXPECT_STREQ(GetTableFacts(TableId::SlanderFilter).failureText, "FilterSlander InitError!!");
}

TEST_F(DataTableHolderTest, LoadingEveryTableRecordsAllTwentyEightDigests) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        // The assertions are fatal because a table that did not load would leave its digest out
        // and make the loop over the digests fail for a second reason.
        ASSERT_TRUE(m_data.Write(info.facts->fileName, ValidTable(*info.facts)));
        ASSERT_TRUE(info.load(m_data.PathOf(info.facts->fileName).c_str())) << info.facts->fileName;
    }
    // Version and data size are those the title loaders accept; TitleTable adds the two length
    // bytes to the size itself.
    ASSERT_TRUE(m_data.Write("WeaponTitleData.brn", TitleTable(1728, 64)));
    ASSERT_TRUE(m_data.Write("CharacterTitleData.brn", TitleTable(2456, 172)));
    EXPECT_TRUE(LoadWeaponTitleData(m_data.PathOf("WeaponTitleData.brn").c_str()));
    EXPECT_TRUE(LoadCharacterTitleData(m_data.PathOf("CharacterTitleData.brn").c_str()));
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        EXPECT_TRUE(TableDigestRegistry::Instance().IsRecorded(i))
            << TableDigestRegistry::Instance().GetName(i);
    }
    // The title tables have loaders of their own outside the holder list, so the test lets go of
    // them itself.
    GetWeaponTitleTable().Release();
    GetCharacterTitleTable().Release();
}

TEST_F(DataTableHolderTest, LaterRecordWinsAndIdsPastTheLargestAreNull) {
    // Id 7 appears twice, as records 1 and 2, and ids 0, 1, 2, 4, 5 and 6 are gaps.
    ASSERT_TRUE(m_data.Write("MobInfo.brn", IdNameTable(1193, 2, {3, 7, 7})));
    ASSERT_TRUE(MobInfoHolder::Load(m_data.PathOf("MobInfo.brn").c_str()));
    const MobInfoHolder* holder = MobInfoHolder::Instance();
    // The largest id is 7, so the array has 8 entries, 0 to 7. Records are entered in file order,
    // and record 2 overwrites record 1 in entry 7.
    EXPECT_EQ(holder->GetIdArraySize(), 8u);
    EXPECT_EQ(holder->GetLargestId(), 7u);
    EXPECT_EQ(holder->FindById(3), holder->GetTable().GetRecord(0));
    EXPECT_EQ(holder->FindById(7), holder->GetTable().GetRecord(2));
    // 5 is a gap inside the array, 8 is the first id past its end and 0 is an entry no record
    // filled. All three must give null, not a neighbouring record.
    EXPECT_EQ(holder->FindById(5), nullptr);
    EXPECT_EQ(holder->FindById(8), nullptr);
    EXPECT_EQ(holder->FindById(0), nullptr);
}

TEST_F(DataTableHolderTest, IdSixtyFiveThousandFiveHundredThirtyFiveIsNeverFound) {
    ASSERT_TRUE(m_data.Write("ItemInfo.brn", IdNameTable(48899, 2, {1, 65535})));
    ASSERT_TRUE(ItemInfoHolder::Load(m_data.PathOf("ItemInfo.brn").c_str()));
    const ItemInfoHolder* holder = ItemInfoHolder::Instance();
    // The array does get an entry for the id, 65535 + 1 = 65536 of them, a count that no longer
    // fits in 16 bits. The lookup still turns the id down, while id 1 of the same table is found.
    EXPECT_EQ(holder->GetIdArraySize(), 65536u);
    EXPECT_FALSE(holder->IsValidId(65535));
    EXPECT_EQ(holder->FindById(65535), nullptr);
    EXPECT_NE(holder->FindById(1), nullptr);
}

TEST_F(DataTableHolderTest, ByteIdTablesReadOnlyTheFirstByte) {
    // Two-byte values in a one-byte id table: only the low byte is the id.
    ASSERT_TRUE(m_data.Write("AttendReward.brn", IdNameTable(152, 2, {0x0201, 0x0305})));
    ASSERT_TRUE(AttendRewardHolder::Load(m_data.PathOf("AttendReward.brn").c_str()));
    const AttendRewardHolder* holder = AttendRewardHolder::Instance();
    EXPECT_EQ(holder->GetLargestId(), 5u);
    EXPECT_EQ(holder->FindById(1), holder->GetTable().GetRecord(0));
    EXPECT_EQ(holder->FindById(5), holder->GetTable().GetRecord(1));
    // The id asked for is not cut to a byte. If it were, 0x0201 would become 1 and find record 0;
    // as it stands, 513 is past the largest id, 5.
    EXPECT_EQ(holder->FindById(0x0201), nullptr);
}

TEST_F(DataTableHolderTest, ColourTableNeedsExactlyFiftyFourRecords) {
    const TableFacts& facts = GetTableFacts(TableId::ColorInfo);
    // One below, the exact count, one above, and an empty table.
    for (const std::uint32_t count : {53u, 54u, 55u, 0u}) {
        SCOPED_TRACE(count);
        TableWriter writer(facts.version);
        for (std::uint32_t i = 0; i < count; i++) {
            TableRecord record;
            // These records are four bytes long, where ValidTable makes five. The load still
            // succeeds at 54, so it goes by the number of records and not by their layout.
            record.U32(i);
            writer.AddRecord(record);
        }
        ASSERT_TRUE(m_data.Write("ColorInfo.brn", writer));
        EXPECT_EQ(ColorInfoHolder::Load(m_data.PathOf("ColorInfo.brn").c_str()), count == 54);
        // A wrong count is found after the file was read, and the file stays in memory all the
        // same, as it does for a wrong version.
        EXPECT_TRUE(ColorInfoHolder::Instance()->GetTable().HasFileBuffer());
    }
}

TEST_F(DataTableHolderTest, EmptyTablesLoadOnlyWithoutAnIndex) {
    ASSERT_TRUE(m_data.Write("MapInfo.brn", IdNameTable(403, 2, {})));
    // MapInfo is looked up by id, and an index without records is refused. ClassName, below, has
    // no index and takes the same kind of empty table.
    EXPECT_FALSE(MapInfoHolder::Load(m_data.PathOf("MapInfo.brn").c_str()));
    // The lookup must cope with an index that was never built.
    EXPECT_EQ(MapInfoHolder::Instance()->FindById(0), nullptr);
    ASSERT_TRUE(m_data.Write("ClassName.brn", IdNameTable(196, 2, {})));
    EXPECT_TRUE(ClassNameHolder::Load(m_data.PathOf("ClassName.brn").c_str()));
    EXPECT_EQ(ClassNameHolder::Instance()->GetTable().GetRecordCount(), 0u);
}

TEST_F(DataTableHolderTest, RecordTooShortForItsIdFailsTheIndex) {
    TableWriter writer(1193);
    TableRecord good;
    // Record 0 has a good id, 4, and record 1 holds a single byte, one too few for a two-byte id.
    good.U16(4).U8(0);
    writer.AddRecord(good);
    TableRecord shortRecord;
    shortRecord.U8(9);
    writer.AddRecord(shortRecord);
    ASSERT_TRUE(m_data.Write("MobInfo.brn", writer));
    EXPECT_FALSE(MobInfoHolder::Load(m_data.PathOf("MobInfo.brn").c_str()));
    // One bad record drops the whole index: id 4 is not found although its own record is in order.
    EXPECT_EQ(MobInfoHolder::Instance()->FindById(4), nullptr);
}

// The id of a record as each kind of holder reads it: the first two bytes or the first byte,
// and no id for a record too short to hold one, or for none.
TEST_F(DataTableHolderTest, IdsAreReadOnlyFromRecordsLongEnoughForThem) {
    TableWriter writer(1193);
    const std::uint8_t bytes[3] = {0x34, 0x12, 0x56};
    // Records 0 to 3 hold 0, 1, 2 and 3 of the bytes, so the record number is also its data size.
    for (std::size_t size = 0; size <= 3; size++) {
        writer.AddRecordBytes(bytes, size);
    }
    ASSERT_TRUE(m_data.Write("MobInfo.brn", writer));
    // The index refuses the short records, but the table stays loaded to read them from.
    EXPECT_FALSE(MobInfoHolder::Load(m_data.PathOf("MobInfo.brn").c_str()));
    const MobInfoHolder* words = MobInfoHolder::Instance();
    const DataTable& table = words->GetTable();
    ASSERT_EQ(table.GetRecordCount(), 4u);
    constexpr std::uint16_t kNone = IndexedDataTableHolder::kNoRecordId;
    // The expected ids by data size. Two bytes 0x34, 0x12 read low byte first are 0x1234, and a
    // third byte changes nothing; a one-byte id is there from size 1 on.
    const std::uint16_t wordIds[4] = {kNone, kNone, 0x1234, 0x1234};
    const std::uint16_t byteIds[4] = {kNone, 0x34, 0x34, 0x34};
    ASSERT_TRUE(m_data.Write("AttendReward.brn", IdNameTable(152, 1, {1})));
    ASSERT_TRUE(AttendRewardHolder::Load(m_data.PathOf("AttendReward.brn").c_str()));
    const AttendRewardHolder* byteHolder = AttendRewardHolder::Instance();
    for (std::uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(words->GetRecordId(table.GetRecord(i)), wordIds[i]) << i;
        // byteHolder is handed records of the other holder's table, so its answer cannot rest on
        // its own table, only on the record it is given.
        EXPECT_EQ(byteHolder->GetRecordId(table.GetRecord(i)), byteIds[i]) << i;
    }
    EXPECT_EQ(words->GetRecordId(nullptr), kNone);
    EXPECT_EQ(byteHolder->GetRecordId(nullptr), kNone);
}

TEST_F(DataTableHolderTest, EveryRefusedTableReportsItsFileAndCause) {
    TableWriter shortId(1193);
    shortId.AddRecord(TableRecord().U16(4).U8(0));
    shortId.AddRecord(TableRecord().U8(9));
    TableWriter colours(22);
    for (std::uint32_t i = 0; i < 53; i++) {
        colours.AddRecord(TableRecord().U32(i));
    }
    TableWriter shortText(385);
    // The record stops after the id and the first text, 36 bytes in all, so the second and third
    // texts are absent.
    shortText.AddRecord(TableRecord().U32(1).Text("None", 32));
    TableWriter badLevel(1728);
    // 66 is 64 data bytes and the two length bytes, and the record below fills them with 2 + 1 +
    // 61. The size is thus right, and level 12 is the only thing to refuse.
    badLevel.SetRecordSize(66);
    badLevel.AddRecord(TableRecord().U16(1).U8(12).Zeros(61));

    struct Case {
        const char* file;
        const TableWriter* table; // null: no file, or bytes
        const char* bytes;        // written when there is no table; null: nothing written
        bool (*load)(const char* path);
        const char* cause;
    };
    // The first case needs its file to be absent, so it writes nothing and no earlier case uses
    // that name. The text "too short" is nine characters long, which is the size its message
    // reports.
    const Case cases[] = {
        {"ItemInfo.brn", nullptr, nullptr, &ItemInfoHolder::Load, "the file cannot be opened"},
        {"MobInfo.brn", nullptr, "too short", &MobInfoHolder::Load,
         "size 9, shorter than the 52-byte header"},
        {"MobInfo.brn", nullptr, "", &MobInfoHolder::Load, "the file is empty"},
        {"MobInfo.brn", &shortId, nullptr, &MobInfoHolder::Load,
         "record 1 is too short for its 2-byte id"},
        {"ColorInfo.brn", &colours, nullptr, &ColorInfoHolder::Load,
         "53 records, a colour table has exactly 54"},
        {"TextData.brn", &shortText, nullptr, &TextDataHolder::Load,
         "record 0 is too short for its fields or a text of it is not ended"},
        {"WeaponTitleData.brn", &badLevel, nullptr, &LoadWeaponTitleData,
         "record 0 has level 12, levels run from 0 to 9"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.cause);
        if (test.table != nullptr) {
            ASSERT_TRUE(m_data.Write(test.file, *test.table));
        } else if (test.bytes != nullptr) {
            // Reached only for bytes that are not null: a string_view cannot be made from a null
            // pointer, whereas an empty text is a valid empty file.
            ASSERT_TRUE(m_data.WriteBytes(test.file, test.bytes));
        }
        const std::string path = m_data.PathOf(test.file);
        // Starts after the file is written, so the capture covers the load alone. Comparing the
        // whole text then also proves that the cause is reported exactly once.
        DebugOutputCapture log;
        EXPECT_FALSE(test.load(path.c_str()));
        EXPECT_EQ(log.Text(), "Table not loaded: " + path + ": " + test.cause + "\n");
    }
    GetWeaponTitleTable().Release();

    // Another version and an indexed table without records, for every holder that has them.
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        const TableFacts& facts = *info.facts;
        SCOPED_TRACE(facts.fileName);
        const std::string path = m_data.PathOf(facts.fileName);
        TableWriter other = ValidTable(facts);
        other.SetVersion(facts.version + 1);
        ASSERT_TRUE(m_data.Write(facts.fileName, other));
        DebugOutputCapture log;
        EXPECT_FALSE(info.load(path.c_str()));
        EXPECT_EQ(log.Text(), "Table not loaded: " + path + ": version " +
                                  std::to_string(facts.version + 1) + ", expected " +
                                  std::to_string(facts.version) + "\n");
        if (info.indexed() != nullptr) {
            // The id width of 2 is used for one-byte holders too, since without records no id is
            // ever read.
            ASSERT_TRUE(m_data.Write(facts.fileName, IdNameTable(facts.version, 2, {})));
            // Without this the next comparison would still see the line about the version.
            log.Clear();
            EXPECT_FALSE(info.load(path.c_str()));
            EXPECT_EQ(log.Text(), "Table not loaded: " + path + ": no records to index by id\n");
        }
        // A table that loads says nothing.
        ASSERT_TRUE(m_data.Write(facts.fileName, ValidTable(facts)));
        log.Clear();
        EXPECT_TRUE(info.load(path.c_str()));
        EXPECT_EQ(log.Text(), "");
    }
}

TEST_F(DataTableHolderTest, LoadingAgainReusesTheHolderAndReplacesTheIndex) {
    ASSERT_TRUE(m_data.Write("Riding.brn", IdNameTable(5585, 2, {1, 2})));
    ASSERT_TRUE(RidingHolder::Load(m_data.PathOf("Riding.brn").c_str()));
    const RidingHolder* first = RidingHolder::Instance();
    ASSERT_TRUE(m_data.Write("Riding.brn", IdNameTable(5585, 2, {9})));
    ASSERT_TRUE(RidingHolder::Load(m_data.PathOf("Riding.brn").c_str()));
    // Callers that kept the pointer from the first load go on to see the new table through it.
    EXPECT_EQ(RidingHolder::Instance(), first);
    // The array grows from 3 entries to 9 + 1 = 10, and id 1 of the first table is no longer
    // answered.
    EXPECT_EQ(first->GetIdArraySize(), 10u);
    EXPECT_EQ(first->FindById(1), nullptr);
    EXPECT_EQ(first->FindById(9), first->GetTable().GetRecord(0));
}

// A reload whose largest id is the same reuses the index's array: the ids the new table lacks
// are gone from it.
TEST_F(DataTableHolderTest, ReloadingWithTheSameLargestIdClearsTheOldIds) {
    ASSERT_TRUE(m_data.Write("Riding.brn", IdNameTable(5585, 2, {1, 5})));
    ASSERT_TRUE(RidingHolder::Load(m_data.PathOf("Riding.brn").c_str()));
    ASSERT_TRUE(m_data.Write("Riding.brn", IdNameTable(5585, 2, {3, 5})));
    ASSERT_TRUE(RidingHolder::Load(m_data.PathOf("Riding.brn").c_str()));
    const RidingHolder* holder = RidingHolder::Instance();
    // The largest id is 5 both times, so there are 6 entries before and after. Entry 1 has to be
    // emptied, entry 3 filled, and entry 5 set again from the new table.
    EXPECT_EQ(holder->GetIdArraySize(), 6u);
    EXPECT_EQ(holder->FindById(1), nullptr);
    EXPECT_EQ(holder->FindById(3), holder->GetTable().GetRecord(0));
    EXPECT_EQ(holder->FindById(5), holder->GetTable().GetRecord(1));
}

// Reloads reuse the storage of the loads before: the file buffer and the id array let go of
// before each load serve the next one when large enough, and each reload answers only its own
// table's ids, also after a reload that failed.
TEST_F(DataTableHolderTest, ReloadsReuseTheirStorageAndAnswerOnlyTheirOwnIds) {
    const struct Step {
        const char* pcWhat;
        std::vector<std::uint16_t> kIds; // empty: a file that does not load
        // False only skips the comparison; it does not claim that the buffer must be another one.
        bool bSameBuffer;                // the buffer of the load before serves this one
    } akSteps[] = {
        {"the first load", {1, 5, 40}, false},      {"fewer and smaller ids", {2, 7}, true},
        {"a file that does not load", {}, false},   {"after the failure", {3, 40}, true},
        {"the largest id of all", {1, 300}, false},
    };
    // Holds the buffer of the last load that succeeded. A failed step leaves it alone, so the step
    // after the failure is compared with the buffer from before it.
    const std::uint8_t* pucBufferBefore = nullptr;
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.pcWhat);
        if (kStep.kIds.empty()) {
            // Seven bytes are shorter than the 52-byte header, so the load fails. The length is
            // passed because the bytes are zeros.
            ASSERT_TRUE(m_data.WriteBytes("Riding.brn", std::string(7, '\0')));
        } else {
            ASSERT_TRUE(m_data.Write("Riding.brn", IdNameTable(5585, 2, kStep.kIds)));
        }
        const bool bLoaded = RidingHolder::Load(m_data.PathOf("Riding.brn").c_str());
        ASSERT_EQ(bLoaded, !kStep.kIds.empty());
        const RidingHolder* pkHolder = RidingHolder::Instance();
        ASSERT_NE(pkHolder, nullptr);
        if (!bLoaded) {
            EXPECT_EQ(pkHolder->GetIdArraySize(), 0u);
            EXPECT_EQ(pkHolder->FindById(5), nullptr);
            continue;
        }
        if (kStep.bSameBuffer) {
            EXPECT_EQ(pkHolder->GetTable().GetFileBuffer(), pucBufferBefore);
        }
        pucBufferBefore = pkHolder->GetTable().GetFileBuffer();
        // back() is the largest id because the lists are in rising order: {1, 5, 40} gives 41
        // entries.
        EXPECT_EQ(pkHolder->GetIdArraySize(), kStep.kIds.back() + 1u);
        // Goes up to the largest id of any step, so it covers ids left over from earlier tables as
        // well as ids past the end of the present array.
        for (std::uint16_t usId = 0; usId <= 300; usId++) {
            const auto kAt = std::find(kStep.kIds.begin(), kStep.kIds.end(), usId);
            // IdNameTable writes one record per id in order, so an id's place in the list is its
            // record number.
            const std::uint8_t* pucExpected =
                kAt != kStep.kIds.end() ? pkHolder->GetTable().GetRecord(
                                              static_cast<std::uint32_t>(kAt - kStep.kIds.begin()))
                                        : nullptr;
            ASSERT_EQ(pkHolder->FindById(usId), pucExpected) << usId;
        }
    }
}

TEST_F(DataTableHolderTest, ReleaseAllDropsEveryHolder) {
    // One holder without an id index and one for texts, so both are shown to be dropped by the
    // same call.
    ASSERT_TRUE(m_data.Write("ClassName.brn", IdNameTable(196, 2, {1})));
    ASSERT_TRUE(ClassNameHolder::Load(m_data.PathOf("ClassName.brn").c_str()));
    ASSERT_TRUE(m_data.Write("TextData.brn", TextTable(385, {{1, "None", "None", "x"}})));
    ASSERT_TRUE(TextDataHolder::Load(m_data.PathOf("TextData.brn").c_str()));
    ReleaseAllDataTableHolders();
    EXPECT_EQ(ClassNameHolder::Instance(), nullptr);
    EXPECT_EQ(TextDataHolder::Instance(), nullptr);
}

TEST(DataTableHolderExit, ExitReleasesTheHoldersWithoutFault) {
    // The exit handlers run after main; a fault in them would show as a crash here.
    EXPECT_EXIT(
        {
            bool loaded = false;
            {
                const TempFolder folder;
                TableWriter texts = TextTable(385, {{1, "None", "None", "x"}});
                const std::vector<std::uint8_t> bytes = texts.Build();
                folder.WriteFile("TextData.brn", std::string(bytes.begin(), bytes.end()));
                loaded = TextDataHolder::Load(folder.PathOf("TextData.brn").c_str());
            }
            std::exit(loaded && TextDataHolder::Instance() != nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
