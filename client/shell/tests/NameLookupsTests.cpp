#include "client/shell/NameLookups.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// A "ClassName.brn" row: class id, four spare bytes, the model folder name (16) and the name.
TableRecord ClassRow(std::uint8_t ucId, const char* pcModel, const char* pcName) {
    TableRecord kRecord;
    kRecord.U8(ucId).Zeros(4).Text(pcModel, 16).Text(pcName, 32);
    return kRecord;
}

// A "MapInfo.brn" row: id, name, display text, filler up to the start position and it.
TableRecord MapRow(std::uint16_t usId, const char* pcName, std::uint32_t uiX, std::uint32_t uiY) {
    TableRecord kRecord;
    kRecord.U16(usId).Text(pcName, 12).Text(std::string("Map ") + pcName, 40);
    kRecord.Zeros(kMapInfoStartXOffset - 54).U32(uiX).U32(uiY);
    return kRecord;
}

class NameLookupsTest : public testing::Test {
protected:
    void TearDown() override {
        ClassNameHolder::ReleaseInstance();
        MapInfoHolder::ReleaseInstance();
    }

    template <class Holder>
    void Load(const TableWriter& kWriter, const char* pcFile) {
        const std::string kPath = m_kFolder.PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    TempFolder m_kFolder;
};

} // namespace

TEST(Name12, SetCutsAtTwelveAndEqualsComparesAllTwelveBytes) {
    const Name12 kFull("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(kFull.GetText(), "ABCDEFGHIJKL");
    struct Case {
        const char* m_pcLeft;
        const char* m_pcRight;
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"Town01", "Town01", true},
        {"Town01", "town01", false},              // case counts
        {"Town01", "Town012", false},             // a longer name
        {"ABCDEFGHIJKL", "ABCDEFGHIJKLMN", true}, // only 12 characters are kept
        {"ABCDEFGHIJKX", "ABCDEFGHIJKL", false},  // the last word differs
        {"", nullptr, true},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Name12(kCase.m_pcLeft).Equals(Name12(kCase.m_pcRight)), kCase.m_bEqual)
            << kCase.m_pcLeft;
    }
    Name12 kReused("LongMapName1");
    kReused.Set("Ab");
    EXPECT_TRUE(kReused.Equals(Name12("Ab"))) << "Set zeroes the old bytes";
}

TEST_F(NameLookupsTest, ClassNamesSearchTheFirst21Rows) {
    EXPECT_EQ(FindClassIdByName("Fighter"), 0) << "no table";
    TableWriter kWriter(ClassNameHolder::kVersion);
    kWriter.AddColumn("Id", TableColumnType::U8, 1);
    kWriter.AddColumn("Spare", TableColumnType::U32, 4);
    kWriter.AddColumn("Model", TableColumnType::Text, 16);
    kWriter.AddColumn("Name", TableColumnType::Text, 32);
    kWriter.AddRecord(ClassRow(1, "fighter", "Fighter"));
    kWriter.AddRecord(ClassRow(6, "cleric", "Cleric"));
    kWriter.AddRecord(ClassRow(7, "cleric2", "Cleric")); // a later row of the same name
    for (std::uint8_t i = 3; i < 21; i++) {
        kWriter.AddRecord(ClassRow(static_cast<std::uint8_t>(30 + i), "x", "Filler"));
    }
    kWriter.AddRecord(ClassRow(99, "late", "Late")); // row 21: not searched
    Load<ClassNameHolder>(kWriter, "ClassName.brn");

    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucId;
    };
    const Case akCases[] = {
        {"Fighter", 1}, {"Cleric", 6}, {"cleric", 0}, {"Fight", 0},
        {"fighter", 0}, {"Late", 0},   {"", 0},       {nullptr, 0},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(FindClassIdByName(kCase.m_pcName), kCase.m_ucId)
            << (kCase.m_pcName != nullptr ? kCase.m_pcName : "(null)");
    }
}

TEST_F(NameLookupsTest, MapNamesFindTheFirstRowAndItsStartPosition) {
    EXPECT_EQ(FindMapInfoByName(Name12("Town01")), nullptr) << "no table";
    TableWriter kWriter(MapInfoHolder::kVersion);
    kWriter.AddColumn("Id", TableColumnType::U16, 2);
    kWriter.AddColumn("Name", TableColumnType::Text, 12);
    kWriter.AddColumn("Title", TableColumnType::Text, 40);
    kWriter.AddColumn("Spare", TableColumnType::Text, kMapInfoStartXOffset - 54);
    kWriter.AddColumn("StartX", TableColumnType::U32, 4);
    kWriter.AddColumn("StartY", TableColumnType::U32, 4);
    kWriter.AddRecord(MapRow(1, "Town01", 100, 200));
    kWriter.AddRecord(MapRow(2, "Field01", 300, 400));
    kWriter.AddRecord(MapRow(3, "Town01", 500, 600));
    kWriter.AddRecord(MapRow(4, "ABCDEFGHIJKL", 7, 8)); // a name of all 12 bytes
    Load<MapInfoHolder>(kWriter, "MapInfo.brn");

    struct Case {
        const char* m_pcName;
        std::uint16_t m_usId; // 0: none
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
    };
    const Case akCases[] = {
        {"Town01", 1, 100, 200},    {"Field01", 2, 300, 400}, {"ABCDEFGHIJKL", 4, 7, 8},
        {"ABCDEFGHIJKLM", 4, 7, 8}, {"Town0", 0, 0, 0},       {"town01", 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        const std::uint8_t* pucRow = FindMapInfoByName(Name12(kCase.m_pcName));
        if (kCase.m_usId == 0) {
            EXPECT_EQ(pucRow, nullptr) << kCase.m_pcName;
            continue;
        }
        ASSERT_NE(pucRow, nullptr) << kCase.m_pcName;
        EXPECT_EQ(pucRow[0] | (pucRow[1] << 8), kCase.m_usId);
        std::uint32_t uiX = 0;
        std::uint32_t uiY = 0;
        ASSERT_TRUE(GetMapStartPosition(pucRow, uiX, uiY));
        EXPECT_EQ(uiX, kCase.m_uiX);
        EXPECT_EQ(uiY, kCase.m_uiY);
    }
    std::uint32_t uiX = 5;
    std::uint32_t uiY = 6;
    EXPECT_FALSE(GetMapStartPosition(nullptr, uiX, uiY));
    EXPECT_EQ(uiX, 5u);
}

TEST_F(NameLookupsTest, AMapRowTooShortForAStartPositionGivesNone) {
    TableWriter kWriter(MapInfoHolder::kVersion);
    kWriter.AddColumn("Id", TableColumnType::U16, 2);
    kWriter.AddColumn("Name", TableColumnType::Text, 12);
    TableRecord kRecord;
    kRecord.U16(1).Text("Town01", 12);
    kWriter.AddRecord(kRecord);
    Load<MapInfoHolder>(kWriter, "MapInfo.brn");
    const std::uint8_t* pucRow = FindMapInfoByName(Name12("Town01"));
    ASSERT_NE(pucRow, nullptr);
    std::uint32_t uiX = 5;
    std::uint32_t uiY = 6;
    EXPECT_FALSE(GetMapStartPosition(pucRow, uiX, uiY));
    EXPECT_EQ(uiY, 6u);
}
