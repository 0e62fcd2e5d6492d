#include "tools/tablewriter/TableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/services/DataTable.h"
#include "testkit/ByteReader.h"
#include "testkit/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    ByteReader reader(bytes.data() + offset, bytes.size() - offset);
    std::uint32_t value = 0;
    EXPECT_TRUE(reader.U32(value));
    return value;
}

} // namespace

TEST(TableRecord, LaysFieldsOutLittleEndian) {
    TableRecord record;
    record.U8(0x01).U16(0x0302).U32(0x07060504).I8(-1).I16(-2).I32(-3).Float(1.0f);
    record.Text("ab", 4).Bytes("\x09", 1).Zeros(2);
    const Bytes expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF, 0xFE,
                            0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                            'a',  'b',  0x00, 0x00, 0x09, 0x00, 0x00};
    EXPECT_EQ(record.Data(), expected);
    EXPECT_TRUE(record.IsValid());
}

TEST(TableRecord, TextFillsItsFieldOrMakesTheRecordInvalid) {
    TableRecord full;
    full.Text("abcd", 4);
    EXPECT_TRUE(full.IsValid());
    EXPECT_EQ(full.Data(), (Bytes{'a', 'b', 'c', 'd'}));

    TableRecord over;
    over.Text("abcde", 4);
    EXPECT_FALSE(over.IsValid());
    TableWriter writer;
    EXPECT_FALSE(writer.AddRecord(over));
    EXPECT_EQ(writer.GetRecordCount(), 0u);
}

TEST(TableWriter, LaysTheFileOut) {
    TableWriter writer(196);
    ASSERT_TRUE(writer.AddColumn("Id", TableColumnType::U16, 2));
    ASSERT_TRUE(writer.AddColumn("Name", TableColumnType::Text, 8));
    ASSERT_TRUE(writer.AddRecord(TableRecord().U16(5).Text("Mage", 8)));
    const Bytes file = writer.Build();

    ByteReader reader(file.data(), file.size());
    std::uint32_t version = 0;
    std::uint32_t value = 0;
    ASSERT_TRUE(reader.U32(version));
    EXPECT_EQ(version, 196u);
    for (int i = 0; i < 6; i++) {
        ASSERT_TRUE(reader.U32(value));
        EXPECT_EQ(value, 0u);
    }
    const std::uint32_t expectedHeader[] = {0, 0, 0, 1, 2 + 2 + 8, 2}; // flag .. column count
    for (const std::uint32_t expected : expectedHeader) {
        ASSERT_TRUE(reader.U32(value));
        EXPECT_EQ(value, expected);
    }
    const char* names[] = {"Id", "Name"};
    const std::uint32_t types[] = {2, 8};
    const std::uint32_t widths[] = {2, 8};
    for (int i = 0; i < 2; i++) {
        char name[48];
        ASSERT_TRUE(reader.Bytes(name, sizeof(name)));
        EXPECT_STREQ(name, names[i]);
        ASSERT_TRUE(reader.U32(value));
        EXPECT_EQ(value, types[i]);
        ASSERT_TRUE(reader.U32(value));
        EXPECT_EQ(value, widths[i]);
    }
    std::uint16_t length = 0;
    std::uint16_t id = 0;
    std::string name;
    ASSERT_TRUE(reader.U16(length));
    ASSERT_TRUE(reader.U16(id));
    ASSERT_TRUE(reader.Text(8, name));
    EXPECT_EQ(length, 12);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(name, std::string("Mage\0\0\0\0", 8));
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(TableWriter, RecordSizeFollowsTheColumnsTheRecordsOrTheSetting) {
    TableWriter columns;
    columns.AddColumn("A", TableColumnType::U32, 4);
    columns.AddColumn("B", TableColumnType::Text, 30);
    EXPECT_EQ(U32At(columns.Build(), 44), 36u);

    TableWriter records;
    records.AddRecordBytes("abc", 3);
    records.AddRecordBytes("abcdefg", 7);
    EXPECT_EQ(U32At(records.Build(), 44), 9u);

    TableWriter none;
    EXPECT_EQ(U32At(none.Build(), 44), 2u);

    columns.SetRecordSize(66);
    EXPECT_EQ(U32At(columns.Build(), 44), 66u);
}

TEST(TableWriter, RefusesWhatTheFormatCannotHold) {
    TableWriter writer;
    EXPECT_TRUE(writer.AddColumn(std::string(47, 'c'), TableColumnType::U8, 1));
    EXPECT_FALSE(writer.AddColumn(std::string(48, 'c'), TableColumnType::U8, 1));
    const Bytes big(TableWriter::kMaxRecordDataSize + 1);
    EXPECT_TRUE(writer.AddRecordBytes(big.data(), big.size() - 1));
    EXPECT_FALSE(writer.AddRecordBytes(big.data(), big.size()));
    EXPECT_FALSE(writer.AddRecordBytes(nullptr, 3));
    EXPECT_TRUE(writer.AddRecordBytes(nullptr, 0));
    EXPECT_EQ(writer.GetRecordCount(), 2u);
}

TEST(TableWriter, ScramblesTheBodyOnly) {
    TableWriter writer(44);
    writer.AddRecordBytes("some record data", 16);
    const Bytes plain = writer.Build();
    writer.SetScrambled(true);
    const Bytes scrambled = writer.Build();
    ASSERT_EQ(plain.size(), scrambled.size());
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 28),
              Bytes(scrambled.begin(), scrambled.begin() + 28));
    EXPECT_EQ(U32At(plain, 28), 0u);
    EXPECT_EQ(U32At(scrambled, 28), 1u);
    Bytes body(scrambled.begin() + 36, scrambled.end());
    DataTable::Unscramble(body.data(), static_cast<std::int32_t>(body.size()));
    EXPECT_EQ(body, Bytes(plain.begin() + 36, plain.end()));

    Bytes copy = plain;
    TableWriter::ScrambleFile(copy);
    EXPECT_EQ(copy, scrambled);
    Bytes tiny(20, 0);
    TableWriter::ScrambleFile(tiny);
    EXPECT_EQ(tiny, Bytes(20, 0));
}

TEST(TableWriter, WritesTheFileTheReaderLoads) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TableWriter writer(9530);
    writer.SetScrambled(true);
    writer.AddRecord(TableRecord().U16(3).U32(99));
    const std::string path = folder.PathOf("ItemDismantle.brn");
    ASSERT_TRUE(writer.Write(path));
    std::string bytes;
    ASSERT_TRUE(folder.ReadFile("ItemDismantle.brn", bytes));
    const Bytes built = writer.Build();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), built);

    DataTable table;
    ASSERT_EQ(table.Load(path.c_str()), 1);
    EXPECT_EQ(table.GetVersion(), 9530u);
    ASSERT_EQ(table.GetRecordCount(), 1u);
    EXPECT_EQ(table.GetRecordDataSize(0), 6u);
    EXPECT_FALSE(writer.Write(folder.PathOf("no/such/folder/x.brn")));
}
