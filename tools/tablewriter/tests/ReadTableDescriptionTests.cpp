/*
 * Checks ReadTableDescription by its results: the bytes of TableWriter::Build, the error text and
 * the record count. One test compares a described table with the same table built by calls; the
 * others look at single bytes of the file, at the message for each listed mistake, and at text
 * without statements. Each test makes its own writers, because a writer keeps what earlier
 * descriptions added to it.
 */
#include "tools/tablewriter/ReadTableDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(ReadTableDescription, BuildsTheSameFileAsCode) {
    // The compiler resolves one layer of escapes and Tokenise the next, so the last row's text
    // ends up as the three bytes B0, A1 and a backslash. That line ends in \r\n, and the blank
    // line before it must add no record.
    const char* text = "# class names\n"
                       "version 196\n"
                       "scrambled\n"
                       "column Id u16   # the class\n"
                       "column Name text:16\n"
                       "column Rate f32\n"
                       "column Bonus i8\n"
                       "row 1 Warrior 1.5 -3\n"
                       "row 0x2 \"Dark \\\"Mage\\\"\" -0.25 127\n"
                       "\n"
                       "row 65535 \"\\xB0\\xA1\\\\\" 0 -128\r\n";
    TableWriter described;
    std::string error;
    ASSERT_TRUE(ReadTableDescription(text, described, error)) << error;
    EXPECT_EQ(error, "");

    TableWriter coded(196);
    coded.SetScrambled(true);
    coded.AddColumn("Id", TableColumnType::U16, 2);
    coded.AddColumn("Name", TableColumnType::Text, 16);
    coded.AddColumn("Rate", TableColumnType::F32, 4);
    coded.AddColumn("Bonus", TableColumnType::I8, 1);
    coded.AddRecord(TableRecord().U16(1).Text("Warrior", 16).Float(1.5f).I8(-3));
    coded.AddRecord(TableRecord().U16(2).Text("Dark \"Mage\"", 16).Float(-0.25f).I8(127));
    coded.AddRecord(TableRecord().U16(65535).Text("\xB0\xA1\\", 16).Float(0.0f).I8(-128));
    // Comparing whole files covers the header, the descriptors and the zero padding as well as the
    // row values.
    EXPECT_EQ(described.Build(), coded.Build());
}

TEST(ReadTableDescription, SettingsTakeTheirValues) {
    TableWriter writer;
    std::string error;
    // The u32 column alone would give a record size of 2 + 4 = 6, so 66 shows that the stated size
    // wins.
    ASSERT_TRUE(ReadTableDescription("version 0xFFFFFFFF\nscrambled no\nrecordsize 66\n"
                                     "column A u32\nrow 4294967295\n",
                                     writer, error))
        << error;
    const Bytes file = writer.Build();
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[28], 0);
    // The body starts at 36, and its first word and the record count come before the record size:
    // 36 + 4 + 4 = 44. The low byte is stored first, so 66 stands in this byte.
    EXPECT_EQ(file[44], 66);
}

TEST(ReadTableDescription, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several cases sit one step outside a limit: 256 for u8, -129 for i8, 32768 for i16, 65534
    // for a text width and 4294967296 for the version. Where a mistake is on a later line, the
    // lines before it are valid, so the number in the message checks the line count too.
    const Case cases[] = {
        {"bogus 1", "line 1: unknown statement \"bogus\""},
        {"version", "line 1: version takes one number"},
        {"version -1", "line 1: version takes one number"},
        {"version 4294967296", "line 1: version takes one number"},
        {"version 12x", "line 1: version takes one number"},
        {"\nrecordsize 1 2", "line 2: recordsize takes one number"},
        {"scrambled maybe", "line 1: scrambled takes yes, no, 1 or 0"},
        {"column A", "line 1: column takes a name and a type"},
        {"column A u64", "line 1: column takes a name and a type"},
        {"column A text:0", "line 1: column takes a name and a type"},
        {"column A text:65534", "line 1: column takes a name and a type"},
        {"column A u8\nrow 256", "line 2: value \"256\" does not suit column A"},
        {"column A i8\nrow -129", "line 2: value \"-129\" does not suit column A"},
        {"column A i16\nrow 32768", "line 2: value \"32768\" does not suit column A"},
        {"column A u16\nrow \"1\"", "line 2: value \"1\" does not suit column A"},
        {"column A f32\nrow 1.5x", "line 2: value \"1.5x\" does not suit column A"},
        {"column A f32\nrow 1e99", "line 2: value \"1e99\" does not suit column A"},
        {"column A text:3\nrow abcd", "line 2: value \"abcd\" does not suit column A"},
        {"column A u8\nrow", "line 2: row has 0 values for 1 columns"},
        {"column A u8\nrow 1 2", "line 2: row has 2 values for 1 columns"},
        {"column A u8\nrow 1\ncolumn B u8", "line 3: columns come before the rows"},
        {"column A text:4\nrow \"abc", "line 2: text without its closing quote"},
        {"column A text:4\nrow \"a\\q\"", "line 2: unknown escape in a text"},
        {"column A text:4\nrow \"a\\x4\"", "line 2: unknown escape in a text"},
        {"column A text:65533\ncolumn B u8\nrow a 1", "line 3: row longer than a record can be"},
    };
    const std::string longName = "column " + std::string(48, 'n') + " u8";
    for (const Case& test : cases) {
        // A new writer for each case, since columns left by one case would change the value count
        // and the column order check of the next.
        TableWriter writer;
        std::string error;
        EXPECT_FALSE(ReadTableDescription(test.text, writer, error)) << test.text;
        // The match is exact, so a reworded message in the reader needs the same change in the
        // table above.
        EXPECT_EQ(error, test.error) << test.text;
    }
    TableWriter writer;
    std::string error;
    EXPECT_FALSE(ReadTableDescription(longName, writer, error));
    EXPECT_EQ(error, "line 1: column name longer than 47 bytes");
}

TEST(ReadTableDescription, EmptyTextIsAnEmptyTable) {
    TableWriter writer;
    // The old content shows that a successful call clears error.
    std::string error = "old";
    EXPECT_TRUE(ReadTableDescription("", writer, error));
    // A comment, an empty line and a line of blanks give no tokens, so no statement runs and the
    // record count stays 0.
    EXPECT_TRUE(ReadTableDescription("# nothing\n\n   \n", writer, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(writer.GetRecordCount(), 0u);
}
