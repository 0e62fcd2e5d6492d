// The map view rows: by name, by map id, the first row, and the loading-picture name.

#include "client/game/base/MapViewLookups.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Each map view test builds a small table file in a temporary folder, loads it into the shared
// holder and reads it back through the free lookup functions. ViewRow lays out one row, Load
// writes the rows under matching columns, and Picture turns a found row into its picture name. The
// holder is global, so TearDown releases it; the first test relies on this when it checks the
// lookups before a table is loaded.
constexpr std::uint32_t kRowSize = 213; // up to and with the u32 at 209

// A "MapViewInfo.brn" row: id, name, filler up to the picture name, it, filler to the end.
TableRecord ViewRow(std::uint16_t usId, const char* pcName, const std::string& kPicture) {
    TableRecord kRecord;
    // The id takes 2 bytes and the name 12, so the filler starts at 14 and puts the picture name
    // exactly at kMapViewPictureOffset.
    kRecord.U16(usId).Text(pcName, 12).Zeros(kMapViewPictureOffset - 14);
    kRecord.Text(kPicture, kMapViewPictureSize).Zeros(kRowSize - kMapViewPictureOffset - 32);
    return kRecord;
}

class GameLookupMapViewTest : public testing::Test {
protected:
    void TearDown() override { MapViewInfoHolder::ReleaseInstance(); }

    void Load(std::initializer_list<TableRecord> kRows) {
        TableWriter kWriter(MapViewInfoHolder::kVersion);
        // The column widths repeat the field widths of ViewRow in the same order; change both
        // together, or rows and header disagree.
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("Name", TableColumnType::Text, 12);
        kWriter.AddColumn("Spare", TableColumnType::Text, kMapViewPictureOffset - 14);
        kWriter.AddColumn("Picture", TableColumnType::Text, kMapViewPictureSize);
        kWriter.AddColumn("Rest", TableColumnType::Text, kRowSize - kMapViewPictureOffset - 32);
        for (const TableRecord& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecord(kRow));
        }
        const std::string kPath = m_kFolder.PathOf("MapViewInfo.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(MapViewInfoHolder::Load(kPath.c_str()));
    }

    TempFolder m_kFolder;
};

std::string Picture(std::span<const std::uint8_t> kRow) {
    char acName[kMapViewPictureSize];
    // A fatal assertion needs a void function, so this helper uses EXPECT and still returns a
    // string.
    EXPECT_TRUE(GetMapViewPictureName(kRow, acName));
    return acName;
}

TEST_F(GameLookupMapViewTest, RowsAreFoundByNameAndByIdWithTheirSize) {
    EXPECT_TRUE(FindMapViewInfo(Name12("Town01")).empty()) << "no table";
    EXPECT_TRUE(GetMapViewInfoRecord(1).empty());
    EXPECT_TRUE(GetFirstMapViewInfo().empty());
    Load({ViewRow(1, "Town01", "Town01Pic"), ViewRow(7, "Field01", "Field01Pic"),
          ViewRow(9, "Town01", "Second")});

    const std::span<const std::uint8_t> kTown = FindMapViewInfo(Name12("Town01"));
    ASSERT_EQ(kTown.size(), kRowSize);
    EXPECT_EQ(Picture(kTown), "Town01Pic") << "the first row of the name";
    EXPECT_EQ(Picture(GetMapViewInfoRecord(7)), "Field01Pic");
    EXPECT_EQ(Picture(GetFirstMapViewInfo()), "Town01Pic");
    EXPECT_TRUE(FindMapViewInfo(Name12("Nowhere")).empty());
    EXPECT_TRUE(GetMapViewInfoRecord(2).empty());
    // 0x10007 & 0xFFFF is 7, which finds the Field01 row.
    EXPECT_EQ(Picture(GetMapViewInfoRecord(0x10007)), "Field01Pic") << "its low 16 bits";
    EXPECT_TRUE(GetMapViewInfoRecord(0).empty()) << "no row has id 0";
    EXPECT_TRUE(GetMapViewInfoRecord(10).empty()) << "the largest id + 1";
    EXPECT_TRUE(GetMapViewInfoRecord(0xFFFF).empty());
}

TEST_F(GameLookupMapViewTest, APictureNameIsCutToItsRoomAndAShortRowHasNone) {
    // 31 characters fit; the 32nd byte of the field is the terminator's place.
    Load({ViewRow(1, "Town01", std::string(32, 'p'))});
    EXPECT_EQ(Picture(GetMapViewInfoRecord(1)), std::string(31, 'p'));

    // The span ends just where the picture field would begin. The buffer starts as "stale" to show
    // that a failed call also empties it.
    const std::uint8_t aucShort[kMapViewPictureOffset] = {};
    char acName[kMapViewPictureSize] = "stale";
    EXPECT_FALSE(GetMapViewPictureName(std::span<const std::uint8_t>(aucShort), acName));
    EXPECT_STREQ(acName, "");
}

} // namespace
