// The item-mall lookups of the charged effects: the icon and message rows found by the first
// row whose name begins with the text (in table order, over the text's length), rows too short
// for their name skipped, no table or no text finding nothing; and the 32-byte text reads.

#include "client/windows/status/ChargedTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// NamedRow
//   A row of uiSize bytes with the u16 id at 0 and the name at 2 (cut to the row).
Bytes NamedRow(std::uint16_t usId, const std::string& kName, std::size_t uiSize) {
    Bytes kRow(uiSize > 2 ? uiSize : 2, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    for (std::size_t i = 0; i < kName.size() && 2 + i < kRow.size(); i++) {
        kRow[2 + i] = static_cast<std::uint8_t>(kName[i]);
    }
    kRow.resize(uiSize);
    return kRow;
}

// The rows both tables hold, in table order; a full icon row is 102 bytes, a full message
// row 34.
struct RowDef {
    std::uint16_t usId;
    const char* pcName;
    bool bShort; // ends inside its name field
};
constexpr RowDef kRows[] = {
    {1, "Lantern", true},
    {2, "ElixirOfLuck", false},
    {3, "Elixir", false},
    {4, "LanternOil", false},
    {5, "WingsOfDawn", false},
    // 32 characters: the whole field, without a terminator.
    {6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", false},
};

class ChargedTablesTest : public ::testing::Test {
protected:
    void TearDown() override {
        ChargedIconItemHolder::ReleaseInstance();
        ChargedMessageItemHolder::ReleaseInstance();
    }

    template <typename Holder>
    void Load(const char* pcFile, std::size_t uiFullSize) {
        TableWriter kWriter(Holder::kVersion);
        for (const RowDef& kRow : kRows) {
            // A short row stops 4 bytes into its name.
            const Bytes kBytes = NamedRow(kRow.usId, kRow.pcName, kRow.bShort ? 6 : uiFullSize);
            ASSERT_TRUE(kWriter.AddRecordBytes(kBytes.data(), kBytes.size()));
        }
        const std::string kPath = m_kFolder.Path() + "/" + pcFile;
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // IdOf
    //   The id of a found row; 0 for none.
    static std::uint16_t IdOf(const std::uint8_t* pucRow) {
        char acName[kChargedNameSize + 1];
        if (pucRow == nullptr || !ReadChargedText(pucRow, 2, acName)) {
            return 0;
        }
        for (const RowDef& kRow : kRows) {
            if (std::strcmp(kRow.pcName, acName) == 0) {
                return kRow.usId;
            }
        }
        return 0;
    }

    TempFolder m_kFolder;
};

TEST_F(ChargedTablesTest, TheFirstRowWhoseNameBeginsWithTheTextIsFound) {
    Load<ChargedIconItemHolder>("ChargedIconItem.brn", 102);
    Load<ChargedMessageItemHolder>("ChargedMessageItem.brn", 34);
    const struct {
        const char* pcText;
        std::uint16_t usId; // 0: none
    } kCases[] = {
        {"Elixir", 2},        // "ElixirOfLuck" comes first in the table
        {"ElixirOfLuck", 2},  // the whole name
        {"ElixirOfLuckX", 0}, // longer than every name
        {"elixir", 0},        // case counts
        {"Lantern", 4},       // the short row 1 is skipped
        {"Wings", 5},
        {"", 2}, // every name begins with nothing; the short row has none
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 6},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 0},
        {"Unknown", 0},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcText);
        EXPECT_EQ(IdOf(FindChargedIconItem(kCase.pcText)), kCase.usId);
        EXPECT_EQ(IdOf(FindChargedMessageItem(kCase.pcText)), kCase.usId);
    }
    EXPECT_EQ(FindChargedIconItem(nullptr), nullptr);
    EXPECT_EQ(FindChargedMessageItem(nullptr), nullptr);
}

TEST_F(ChargedTablesTest, WithoutTheTablesNothingIsFound) {
    EXPECT_EQ(FindChargedIconItem("Elixir"), nullptr);
    EXPECT_EQ(FindChargedMessageItem("Elixir"), nullptr);
    // One table does not answer for the other.
    Load<ChargedIconItemHolder>("ChargedIconItem.brn", 102);
    EXPECT_NE(FindChargedIconItem("Elixir"), nullptr);
    EXPECT_EQ(FindChargedMessageItem("Elixir"), nullptr);
}

TEST_F(ChargedTablesTest, ATextFieldIsReadWhole32BytesTerminatedAndNeverPastTheRow) {
    Load<ChargedIconItemHolder>("ChargedIconItem.brn", 102);
    char acText[kChargedNameSize + 1];
    const std::uint8_t* pucFull = FindChargedIconItem("ABCD");
    ASSERT_NE(pucFull, nullptr);
    ASSERT_TRUE(ReadChargedText(pucFull, kChargedIconNameOffset, acText));
    EXPECT_STREQ(acText, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // The display name at 70 ends with the row (102 bytes); at 71 it would run past it.
    EXPECT_TRUE(ReadChargedText(pucFull, kChargedIconDisplayNameOffset, acText));
    EXPECT_STREQ(acText, "");
    EXPECT_FALSE(ReadChargedText(pucFull, kChargedIconDisplayNameOffset + 1, acText));
    EXPECT_FALSE(ReadChargedText(nullptr, kChargedIconNameOffset, acText));
}

} // namespace
