/*
 * Checks the table file reader against files built in memory. A test builds a file with
 * TableWriter, may change bytes at known offsets, writes it to a temporary folder and loads it,
 * then compares records, buffer, digest and debug output. The offsets rest on one layout: a
 * 52-byte header, 56 bytes for each column, then records that begin with a 2-byte length counting
 * itself. In the header, the scramble flag is at 28, the record count at 40 and the column count
 * at 48, and scrambling begins at 36. Damage is done to the plain bytes first and scrambled
 * afterwards.
 */
#include "client/services/DataTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/services/Md5Context.h"
#include "client/services/TableDigestRegistry.h"
#include "client/services/TableScramble.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Row {
    std::uint16_t id;
    const char* name;
    std::uint32_t price;
};

// The ids have a gap and the last name consists of bytes above 0x7F, which have to come through
// unchanged.
const Row kRows[] = {{1, "Sword", 1200}, {2, "Shield", 800}, {7, "\xB0\xA1\xB3\xAA", 5}};

constexpr std::uint32_t kVersion = 48899;
constexpr std::uint32_t kNameWidth = 16;
// 2 + 16 + 4 = 22 bytes of data. With its length field a record takes 24 bytes in the file, the
// number the error messages show.
constexpr std::uint32_t kDataSize = 2 + kNameWidth + 4;

// Builds the file most tests start from: 52 bytes of header, 3 * 56 = 168 of columns and 3 * 24 =
// 72 of records, 292 bytes in all. Offsets and messages further down depend on these sizes, so a
// new row or column changes them too.
TableWriter RowsWriter(bool scrambled) {
    TableWriter writer(kVersion);
    writer.SetScrambled(scrambled);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Price", TableColumnType::U32, 4);
    for (const Row& row : kRows) {
        TableRecord record;
        record.U16(row.id).Text(row.name, kNameWidth).U32(row.price);
        writer.AddRecord(record);
    }
    return writer;
}

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    // Low byte first. The casts come before the shifts because a byte is widened to a signed int,
    // and shifting a high byte by 24 could reach its sign bit.
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; i++) {
        // Writes the low byte first: 0x80000000 becomes 00 00 00 80. The four bytes must already
        // exist, as the vector is not made longer.
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The line a failed load of path leaves on the debug output.
std::string ReportLine(const std::string& path, const std::string& cause) {
    return "Table not loaded: " + path + ": " + cause + "\n";
}

std::string DigestText(const DataTable& table) {
    // Taken by size, not up to a zero: the digest of an empty table is 32 zero characters, which a
    // C string would show as no text.
    return std::string(table.GetDigest().data(), table.GetDigest().size());
}

std::string Md5Of(const Bytes& bytes) {
    return Md5HexDigest(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void ExpectRows(const DataTable& table) {
    // A fatal failure leaves only this function; the test that called it goes on.
    ASSERT_EQ(table.GetRecordCount(), 3u);
    for (std::uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(table.GetRecordDataSize(i), kDataSize);
        BoundedReader reader = table.GetRecordReader(i);
        std::uint16_t id = 0;
        // One byte more than the field, so the name is ended even if it fills all 16 bytes.
        char name[kNameWidth + 1] = {};
        std::uint32_t price = 0;
        ASSERT_TRUE(reader.U16(id));
        ASSERT_TRUE(reader.Bytes(name, kNameWidth));
        ASSERT_TRUE(reader.U32(price));
        // The three fields use up all 22 bytes, so the reader's limit is the end of the record and
        // not the end of the file.
        EXPECT_EQ(reader.Remaining(), 0u);
        EXPECT_EQ(id, kRows[i].id);
        EXPECT_STREQ(name, kRows[i].name);
        EXPECT_EQ(price, kRows[i].price);
    }
    // The first index past the end gives null.
    EXPECT_EQ(table.GetRecord(3), nullptr);
}

// States what a table without a file answers. The capacity of the record pointers is left out
// because it depends on how the table became empty: ReleaseBuffer keeps the pointers and Release
// frees them.
void ExpectEmpty(const DataTable& table) {
    EXPECT_FALSE(table.HasFileBuffer());
    EXPECT_EQ(table.GetFileBuffer(), nullptr);
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_EQ(table.GetBufferCapacity(), 0u);
    EXPECT_EQ(table.GetVersion(), 0u);
    // The largest index would slip through a bounds check that adds one to it, since the sum wraps
    // to 0.
    for (const std::uint32_t index : {0u, 1u, 0xFFFFFFFFu}) {
        EXPECT_EQ(table.GetRecord(index), nullptr);
        EXPECT_EQ(table.GetRecordDataSize(index), 0u);
        EXPECT_EQ(table.GetRecordReader(index).Remaining(), 0u);
    }
}

class DataTableTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Writes bytes as the file name in the test's folder and returns its absolute path.
    std::string Put(const char* name, const Bytes& bytes) {
        // Built from the range, so zero bytes inside the file do not cut it short.
        const std::string text(bytes.begin(), bytes.end());
        // Not a fatal assertion, because those can only be used in functions that return nothing.
        EXPECT_TRUE(m_folder.WriteFile(name, text));
        return m_folder.PathOf(name);
    }

    TempFolder m_folder;
};

} // namespace

TEST(DataTableUnscramble, PinsTheFileFormatsKeyStream) {
    // Every table file depends on this key stream; it must never change.
    std::uint8_t bytes[16] = {};
    DataTable::Unscramble(bytes, 16);
    const std::uint8_t expected[16] = {0xB7, 0x70, 0x5F, 0xC8, 0x37, 0x68, 0x9F, 0x10,
                                       0x37, 0xF0, 0x6F, 0x58, 0x97, 0xF8, 0xCF, 0x10};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(bytes)), 0);
}

TEST(DataTableUnscramble, TwiceGivesBackTheBytes) {
    // The lengths lie on both sides of 256 and go beyond what 16 bits can count.
    for (const std::int32_t length : {1, 2, 255, 256, 257, 4096, 70000}) {
        Bytes bytes(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < bytes.size(); i++) {
            bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        const Bytes original = bytes;
        DataTable::Unscramble(bytes.data(), length);
        // Shows that the first pass changed something; a function that did nothing would pass the
        // second comparison.
        EXPECT_NE(bytes, original) << length;
        DataTable::Unscramble(bytes.data(), length);
        EXPECT_EQ(bytes, original) << length;
    }
}

TEST(DataTableUnscramble, BlocksFollowTheKeyOfEveryPosition) {
    // The key stream worked out one position at a time, against which the blocks are checked.
    for (const std::int32_t length : {255, 256, 257, 511, 512, 513, 1000, 70001}) {
        Bytes bytes(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < bytes.size(); i++) {
            bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
        }
        Bytes expected = bytes;
        std::uint8_t key = TableScrambleFirstKey(static_cast<std::uint32_t>(length));
        // The key runs from the last byte to the first. The test comes before the decrement, so
        // the body sees length - 1 down to 0 and the unsigned counter never wraps inside it.
        for (auto position = static_cast<std::uint32_t>(length); position-- > 0;) {
            expected[position] ^= key;
            // The next key is worked out from the position just done and its key, which is why a
            // wrong key would spoil all the bytes before it.
            key = TableScrambleNextKey(position, key);
        }
        DataTable::Unscramble(bytes.data(), length);
        EXPECT_EQ(bytes, expected) << length;
    }
}

TEST(DataTableUnscramble, NothingForNoLength) {
    std::uint8_t bytes[4] = {1, 2, 3, 4};
    DataTable::Unscramble(bytes, 0);
    DataTable::Unscramble(bytes, -5);
    // Here the length is good and the pointer is null, so the pointer has to be checked on its
    // own.
    DataTable::Unscramble(nullptr, 4);
    const std::uint8_t expected[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(bytes)), 0);
}

TEST_F(DataTableTest, PlainTableGivesItsRecordsInPlace) {
    const Bytes file = RowsWriter(false).Build();
    DataTable table;
    ASSERT_EQ(table.Load(Put("Items.brn", file).c_str()), 1);
    ExpectRows(table);
    EXPECT_EQ(table.GetVersion(), kVersion);
    EXPECT_EQ(table.GetFileSize(), file.size());
    // The digest covers the whole file, header included.
    EXPECT_EQ(DigestText(table), Md5Of(file));
    EXPECT_EQ(Bytes(table.GetFileBuffer(), table.GetFileBuffer() + table.GetFileSize()), file);
    // Records lie where the file put them: past the header and the three descriptors.
    EXPECT_EQ(table.GetRecord(0), table.GetFileBuffer() + 52 + 3 * 56 + 2);
}

TEST_F(DataTableTest, ScrambledTableReadsLikeThePlainOne) {
    const Bytes plain = RowsWriter(false).Build();
    const Bytes scrambled = RowsWriter(true).Build();
    ASSERT_EQ(plain.size(), scrambled.size());
    // The first 36 bytes are left out because they are not scrambled; the flag in them differs
    // anyway.
    EXPECT_NE(Bytes(plain.begin() + 36, plain.end()),
              Bytes(scrambled.begin() + 36, scrambled.end()));
    EXPECT_EQ(U32At(scrambled, 28), 1u);

    DataTable table;
    ASSERT_EQ(table.Load(Put("Items.brn", scrambled).c_str()), 1);
    ExpectRows(table);
    // The buffer holds the body unscrambled, and the digest covers those bytes.
    Bytes expected = plain;
    // The flag keeps its value of 1 in the buffer although the body is plain by then. The digest
    // therefore differs from that of the same table stored plain.
    PutU32(expected, 28, 1);
    const Bytes held(table.GetFileBuffer(), table.GetFileBuffer() + table.GetFileSize());
    EXPECT_EQ(held, expected);
    EXPECT_EQ(DigestText(table), Md5Of(expected));
}

TEST_F(DataTableTest, AnyNonZeroFlagMeansScrambled) {
    Bytes file = RowsWriter(true).Build();
    // Only the highest bit is set, so a reader that looked at the low byte, or compared with 1,
    // would take the file for a plain one. The flag lies before the scrambled part and can be
    // changed afterwards.
    PutU32(file, 28, 0x80000000u);
    DataTable table;
    ASSERT_EQ(table.Load(Put("Items.brn", file).c_str()), 1);
    ExpectRows(table);
}

TEST_F(DataTableTest, RecordsOfDifferentLengthsAreWalkedByTheirLengths) {
    // Covers a record with no data, the largest the writer can make, and short ones after long
    // ones, so that a wrong step shows in the next record's position.
    const std::size_t lengths[] = {0, 1, 300, 5, TableWriter::kMaxRecordDataSize, 2};
    for (const bool scrambled : {false, true}) {
        TableWriter writer(3);
        writer.SetScrambled(scrambled);
        for (const std::size_t length : lengths) {
            // The fill value is the length cut to a byte: 300 is stored as 44, and the comparison
            // below makes the same cut.
            const Bytes data(length, static_cast<std::uint8_t>(length));
            writer.AddRecordBytes(data.data(), data.size());
        }
        DataTable table;
        ASSERT_EQ(table.Load(Put("Lengths.brn", writer.Build()).c_str()), 1);
        ASSERT_EQ(table.GetRecordCount(), std::size(lengths));
        // There are no columns, so record 0 begins right after the header. Records 1 and 2 then
        // begin at 54 and 57.
        std::size_t offset = 52;
        for (std::uint32_t i = 0; i < std::size(lengths); i++) {
            EXPECT_EQ(table.GetRecord(i), table.GetFileBuffer() + offset + 2) << i;
            EXPECT_EQ(table.GetRecordDataSize(i), lengths[i]) << i;
            // An empty record has an address but no byte of its own to read.
            if (lengths[i] > 0) {
                EXPECT_EQ(table.GetRecord(i)[0], static_cast<std::uint8_t>(lengths[i])) << i;
            }
            offset += 2 + lengths[i];
        }
    }
}

// Runs of records of one length are walked without reading each length before the next
// position is known; every record still gets every check, and the first that breaks the run is
// walked as any other.
TEST_F(DataTableTest, RunsOfEqualLengthsKeepEveryRecordsChecks) {
    constexpr std::uint32_t kCount = 40;
    constexpr std::size_t kData = 10;
    // Gives where a record's length field begins, as long as the records before it are all 12
    // bytes: record 12 is at 52 + 144 = 196.
    const auto RecordAt = [](std::uint32_t index) { return 52 + index * (2 + kData); };
    // Data sizes: a run of 10, one of 3 at record 20, then 10 again.
    const auto Writer = [&](bool scrambled) {
        TableWriter writer(3);
        writer.SetScrambled(scrambled);
        for (std::uint32_t i = 0; i < kCount; i++) {
            // The fill byte is the record's number, so a pointer to the wrong record is noticed
            // even where the sizes agree.
            const Bytes data(i == 20 ? 3 : kData, static_cast<std::uint8_t>(i));
            writer.AddRecordBytes(data.data(), data.size());
        }
        return writer;
    };
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        DataTable table;
        ASSERT_EQ(table.Load(Put("Runs.brn", Writer(scrambled).Build()).c_str()), 1);
        ASSERT_EQ(table.GetRecordCount(), kCount);
        std::size_t offset = 52;
        for (std::uint32_t i = 0; i < kCount; i++) {
            EXPECT_EQ(table.GetRecord(i), table.GetFileBuffer() + offset + 2) << i;
            EXPECT_EQ(table.GetRecordDataSize(i), i == 20 ? 3u : kData) << i;
            EXPECT_EQ(table.GetRecord(i)[0], i) << i;
            // The step is 12 bytes, but 5 after record 20, which puts all later records 7 bytes
            // earlier.
            offset += 2 + (i == 20 ? 3 : kData);
        }
    }

    // Damage inside a run, in its last record and at the file's end. Records 0 to 19 lie where
    // RecordAt says; record 20 is 7 bytes shorter than the others, so later ones lie 7 earlier.
    const auto Later = [&](std::uint32_t index) { return RecordAt(index) - 7; };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::string cause;
    };
    // Lengths in the messages count their own two bytes, so the last record grown by one reads 13.
    // Cutting the file at Later(31) removes record 31 entirely, and one byte more than Later(33)
    // leaves half a length field; both are reported as the file ending before the record.
    const Case cases[] = {
        {"zero length inside the first run", [&](Bytes& f) { PutU16(f, RecordAt(12), 0); },
         "record 12 has length 0, less than its own 2 bytes"},
        {"length 1 inside the second run", [&](Bytes& f) { PutU16(f, Later(27), 1); },
         "record 27 has length 1, less than its own 2 bytes"},
        {"last record one byte longer", [&](Bytes& f) { PutU16(f, Later(39), 2 + kData + 1); },
         "record 39 (length 13) runs past the end of the file"},
        {"last record cut", [](Bytes& f) { f.resize(f.size() - 3); },
         "record 39 (length 12) runs past the end of the file"},
        {"file ends after record 30", [&](Bytes& f) { f.resize(Later(31)); },
         "the file ends before record 31 of 40"},
        {"file ends inside record 33's length", [&](Bytes& f) { f.resize(Later(33) + 1); },
         "the file ends before record 33 of 40"},
        {"one record more than present", [](Bytes& f) { PutU32(f, 40, kCount + 1); },
         "the file ends before record 40 of 41"},
    };
    for (const bool scrambled : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (scrambled ? ", scrambled" : ", plain"));
            Bytes file = Writer(false).Build();
            test.damage(file);
            if (scrambled) {
                // Scrambling follows the damage because the keys depend on the file's length, and
                // because the offsets above are those of plain bytes.
                TableWriter::ScrambleFile(file);
            }
            DataTable table;
            const std::string path = Put("Runs.brn", file);
            // Created after the file is written, so it records the load alone.
            DebugOutputCapture log;
            EXPECT_EQ(table.Load(path.c_str()), 0);
            EXPECT_EQ(log.Text(), ReportLine(path, test.cause));
            ExpectEmpty(table);
        }
    }
}

TEST_F(DataTableTest, TableWithoutRecordsLoads) {
    TableWriter writer(18);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    DataTable table;
    ASSERT_EQ(table.Load(Put("None.brn", writer.Build()).c_str()), 1);
    // A table with no records counts as loaded: the buffer and the version are there, only the
    // record lookups give nothing.
    EXPECT_TRUE(table.HasFileBuffer());
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_EQ(table.GetRecord(0), nullptr);
    EXPECT_EQ(table.GetVersion(), 18u);
}

TEST_F(DataTableTest, BytesAfterTheLastRecordAreAllowed) {
    Bytes file = RowsWriter(false).Build();
    // The walk stops at the record count in the header, not at the end of the file.
    file.insert(file.end(), {1, 2, 3});
    DataTable table;
    ASSERT_EQ(table.Load(Put("Items.brn", file).c_str()), 1);
    ExpectRows(table);
}

TEST_F(DataTableTest, EmptyObjectGivesNothing) {
    DataTable table;
    ExpectEmpty(table);
    EXPECT_EQ(table.GetRecordPointerCapacity(), 0u);
    // The digest has its full 32 characters before the first load too, all of them zero.
    EXPECT_EQ(DigestText(table), std::string(32, '\0'));
}

TEST_F(DataTableTest, SmallerFileKeepsTheLargerBuffer) {
    TableWriter big(1);
    for (int i = 0; i < 50; i++) {
        // 104 bytes of data and 2 of length, fifty times after the header, make 5352 bytes, far
        // more than the 292 of the second file.
        big.AddRecord(TableRecord().U32(static_cast<std::uint32_t>(i)).Zeros(100));
    }
    const Bytes bigFile = big.Build();
    const Bytes smallFile = RowsWriter(false).Build();
    DataTable table;
    ASSERT_EQ(table.Load(Put("Big.brn", bigFile).c_str()), 1);
    const std::uint8_t* buffer = table.GetFileBuffer();
    ASSERT_EQ(table.Load(Put("Small.brn", smallFile).c_str()), 1);
    EXPECT_EQ(table.GetFileBuffer(), buffer);
    // The capacity stays that of the big file while the size is that of the small one. The digest
    // and the records have to go by the size, or bytes left from the big file would be taken in.
    EXPECT_EQ(table.GetBufferCapacity(), bigFile.size());
    EXPECT_EQ(table.GetRecordPointerCapacity(), 50u);
    EXPECT_EQ(table.GetFileSize(), smallFile.size());
    EXPECT_EQ(DigestText(table), Md5Of(smallFile));
    ExpectRows(table);
}

TEST_F(DataTableTest, MissingFileLeavesALoadedTableAlone) {
    DataTable table;
    const std::string path = Put("ItemInfo.brn", RowsWriter(false).Build());
    ASSERT_EQ(table.Load(path.c_str()), 1);
    const std::string digest = DigestText(table);
    const std::int32_t recordings = TableDigestRegistry::Instance().GetRecordedCount();
    DebugOutputCapture log;
    // The same listed file name in a folder that does not exist, so a digest recorded by mistake
    // would show in the count.
    const std::string missing = m_folder.PathOf("Missing/ItemInfo.brn");
    EXPECT_EQ(table.Load(missing.c_str()), 0);
    EXPECT_EQ(log.Text(), ReportLine(missing, "the file cannot be opened"));
    log.Clear();
    EXPECT_EQ(table.Load(nullptr), 0);
    EXPECT_EQ(log.Text(), ReportLine("(no path)", "no file named"));
    EXPECT_EQ(TableDigestRegistry::Instance().GetRecordedCount(), recordings);
    // A file that cannot be opened fails before the old table is dropped. A file that opens but is
    // damaged empties the table instead.
    ExpectRows(table);
    EXPECT_EQ(DigestText(table), digest);
}

TEST_F(DataTableTest, ListedTableReportsItsDigest) {
    const Bytes file = RowsWriter(true).Build();
    TableDigestRegistry& registry = TableDigestRegistry::Instance();
    // The registry is one for the whole process and other tests add to it, so only the difference
    // counts.
    const std::int32_t recordings = registry.GetRecordedCount();
    DataTable table;
    ASSERT_TRUE(m_folder.MakeFolder("ResSystem"));
    // The name is in capitals and still finds entry 8, so the lookup ignores case and the folder
    // in front.
    ASSERT_EQ(table.Load(Put("ResSystem/ITEMINFO.brn", file).c_str()), 1);
    EXPECT_EQ(registry.GetRecordedCount(), recordings + 1);
    EXPECT_TRUE(registry.IsRecorded(8));
    // The length is given because the digest is 32 characters wide.
    EXPECT_EQ(std::string(registry.GetDigest(8), 32), DigestText(table));

    // A table off the list reads normally and leaves the registry as it was.
    ASSERT_EQ(table.Load(Put("ResSystem/ColorInfo.brn", file).c_str()), 1);
    EXPECT_EQ(registry.GetRecordedCount(), recordings + 1);
}

TEST_F(DataTableTest, DamagedFilesLeaveTheTableEmpty) {
    const Bytes good = RowsWriter(false).Build();
    // Where the first and the last record's lengths lie.
    static constexpr std::size_t first = 52 + 3 * 56;
    // 220 + 2 * 24 = 268; the last record ends at 292, the end of the file.
    static constexpr std::size_t last = first + 2 * (2 + kDataSize);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* cause; // as the load reports it
    };
    // Two cases guard against 32-bit overflow. 0x04924925 columns of 56 bytes are 4294967320,
    // which wraps to 24 and would seem to fit; 0x80000000 records of at least 2 bytes would wrap
    // to 0. Four records pass the count check, since 72 bytes could hold four short ones, and are
    // caught only when the walk finds the file at its end.
    const Case cases[] = {
        {"empty file", [](Bytes& f) { f.clear(); }, "the file is empty"},
        {"one byte", [](Bytes& f) { f.resize(1); }, "size 1, shorter than the 52-byte header"},
        {"header only", [](Bytes& f) { f.resize(36); }, "size 36, shorter than the 52-byte header"},
        {"counts cut", [](Bytes& f) { f.resize(51); }, "size 51, shorter than the 52-byte header"},
        {"descriptors cut", [](Bytes& f) { f.resize(52 + 56 + 10); },
         "column count 3 runs past the end of the file (118 bytes)"},
        {"no records at all", [](Bytes& f) { f.resize(first); },
         "record count 3 is more than the file can hold (220 bytes)"},
        {"body cut inside a record", [](Bytes& f) { f.resize(last + 5); },
         "record 2 (length 24) runs past the end of the file"},
        {"last byte missing", [](Bytes& f) { f.pop_back(); },
         "record 2 (length 24) runs past the end of the file"},
        {"too many columns", [](Bytes& f) { PutU32(f, 48, 1000); },
         "column count 1000 runs past the end of the file (292 bytes)"},
        {"column count overflowing 32 bits", [](Bytes& f) { PutU32(f, 48, 0x04924925u); },
         "column count 76695845 runs past the end of the file (292 bytes)"},
        {"largest column count", [](Bytes& f) { PutU32(f, 48, 0xFFFFFFFFu); },
         "column count 4294967295 runs past the end of the file (292 bytes)"},
        {"one record more than present", [](Bytes& f) { PutU32(f, 40, 4); },
         "the file ends before record 3 of 4"},
        {"record count beyond the file", [](Bytes& f) { PutU32(f, 40, 0x80000000u); },
         "record count 2147483648 is more than the file can hold (292 bytes)"},
        {"largest record count", [](Bytes& f) { PutU32(f, 40, 0xFFFFFFFFu); },
         "record count 4294967295 is more than the file can hold (292 bytes)"},
        {"zero record length", [](Bytes& f) { PutU16(f, first, 0); },
         "record 0 has length 0, less than its own 2 bytes"},
        {"record length shorter than itself", [](Bytes& f) { PutU16(f, first, 1); },
         "record 0 has length 1, less than its own 2 bytes"},
        {"record length past the end", [](Bytes& f) { PutU16(f, last, 2 + kDataSize + 1); },
         "record 2 (length 25) runs past the end of the file"},
        {"largest record length", [](Bytes& f) { PutU16(f, last, 0xFFFF); },
         "record 2 (length 65535) runs past the end of the file"},
    };
    for (const bool scrambled : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (scrambled ? ", scrambled" : ", plain"));
            Bytes file = good;
            test.damage(file);
            if (scrambled) {
                // Some of these files are shorter than the header, or empty, and the message must
                // be the same with and without scrambling.
                TableWriter::ScrambleFile(file);
            }
            // Loaded with a good file first, so that the failure has something to drop.
            DataTable table;
            ASSERT_EQ(table.Load(Put("Good.brn", good).c_str()), 1);
            TableDigestRegistry& registry = TableDigestRegistry::Instance();
            const std::int32_t recordings = registry.GetRecordedCount();
            // A listed name, so that a digest recorded for a damaged file would raise the count
            // checked below.
            const std::string path = Put("ItemInfo.brn", file);
            DebugOutputCapture log;
            EXPECT_EQ(table.Load(path.c_str()), 0);
            // The file and the cause, once.
            EXPECT_EQ(log.Text(), ReportLine(path, test.cause));
            ExpectEmpty(table);
            // The digest of the good file has to go as well, or it would be taken for that of the
            // damaged one.
            EXPECT_EQ(DigestText(table), std::string(32, '\0'));
            EXPECT_EQ(registry.GetRecordedCount(), recordings);
        }
    }
}

TEST_F(DataTableTest, LoadCheckedComparesVersionAndRecordSize) {
    struct Case {
        std::uint32_t version;
        std::uint32_t dataSize;
        int result;
        const char* cause; // reported for a 0
    };
    // The version is compared first: the last case is wrong in both and reports only the version.
    // Sizes in the messages include the two length bytes, so data sizes of 22 and 23 read as 24
    // and 25.
    const Case cases[] = {
        {kVersion, kDataSize, 1, ""},
        {kVersion + 1, kDataSize, 0, "version 48899, expected 48900"},
        {kVersion, kDataSize + 1, 0, "record size 24, expected 25"},
        {kVersion, kDataSize - 1, 0, "record size 24, expected 23"},
        {0, 0, 0, "version 48899, expected 0"},
    };
    const std::string path = Put("Titles.brn", RowsWriter(true).Build());
    for (const Case& test : cases) {
        DataTable table;
        DebugOutputCapture log;
        EXPECT_EQ(table.LoadChecked(path.c_str(), test.version, test.dataSize), test.result)
            << test.version << " " << test.dataSize;
        EXPECT_EQ(log.Text(), test.result == 1 ? std::string() : ReportLine(path, test.cause));
        // A mismatch leaves the table loaded all the same.
        ExpectRows(table);
    }
    DataTable missing;
    // A load that fails outright gives the same 0 as a mismatch.
    EXPECT_EQ(missing.LoadChecked(m_folder.PathOf("None.brn").c_str(), kVersion, kDataSize), 0);
}

TEST_F(DataTableTest, LoadCheckedTakesTheRecordSizeFromTheHeader) {
    struct Case {
        std::uint32_t recordSize;
        std::uint32_t expectedDataSize;
    };
    // The difference is taken in unsigned 32-bit arithmetic.
    const Case cases[] = {{66, 64}, {2, 0}, {1, 0xFFFFFFFFu}, {0, 0xFFFFFFFEu}};
    for (const Case& test : cases) {
        TableWriter writer(1728);
        writer.SetRecordSize(test.recordSize);
        // The record has 64 bytes in all four cases, so the check passes on the header's number
        // alone and never measures the record.
        writer.AddRecord(TableRecord().Zeros(64));
        DataTable table;
        EXPECT_EQ(table.LoadChecked(Put("Levels.brn", writer.Build()).c_str(), 1728,
                                    test.expectedDataSize),
                  1)
            << test.recordSize;
    }
}

TEST_F(DataTableTest, ReleaseKeepsOrFreesThePointers) {
    const std::string path = Put("Items.brn", RowsWriter(false).Build());
    DataTable table;
    ASSERT_EQ(table.Load(path.c_str()), 1);
    table.ReleaseBuffer();
    ExpectEmpty(table);
    // ReleaseBuffer drops the file but keeps room for 3 record pointers, which the next load can
    // use.
    EXPECT_EQ(table.GetRecordPointerCapacity(), 3u);
    // Loading again after each way of emptying shows that the table can still be used afterwards.
    ASSERT_EQ(table.Load(path.c_str()), 1);
    ExpectRows(table);
    table.Release();
    ExpectEmpty(table);
    EXPECT_EQ(table.GetRecordPointerCapacity(), 0u);
    ASSERT_EQ(table.Load(path.c_str()), 1);
    table.Init();
    ExpectEmpty(table);
    // Init, like Release, gives up the pointers too, even when a table is loaded.
    EXPECT_EQ(table.GetRecordPointerCapacity(), 0u);
    EXPECT_EQ(DigestText(table), std::string(32, '\0'));
}
