// The map's block file in the path finder and the block object, the door file and the area
// file.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/world/AreaSet.h"
#include "client/world/BlockBitmap.h"
#include "client/world/DoorBlockSet.h"
#include "client/world/PathFinder.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"

namespace {

using Cells = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// BlockFile
//   uiRows rows of uiBytesPerRow bytes with the cells of kBlocked set; iExtra bytes added to
//   the end (negative: cut off).
std::string BlockFile(std::uint32_t uiBytesPerRow, std::uint32_t uiRows, const Cells& kBlocked,
                      int iExtra = 0) {
    // Widened to size_t before multiplying, so the product is not cut to 32 bits. The zero fill
    // leaves every cell clear, and a width or row count of 0 gives the 8-byte header alone.
    std::string kBytes(8 + static_cast<std::size_t>(uiBytesPerRow) * uiRows, '\0');
    ByteBuilder kHeader;
    kHeader.U32(uiBytesPerRow).U32(uiRows);
    std::memcpy(kBytes.data(), kHeader.Data(), 8);
    for (const auto& [uiX, uiY] : kBlocked) {
        // Rows lie one after another behind the header, with the lowest bit of a byte as its
        // leftmost cell. For 64 bytes per row, cell (511, 511) is bit 7 of byte 8 + 511 * 64 + 63
        // = 32775, the last byte of the file.
        kBytes[8 + uiY * uiBytesPerRow + uiX / 8] |= static_cast<char>(1u << (uiX % 8));
    }
    // The sum is done in int so that a negative iExtra shortens the file; bytes added by a
    // positive one are zero. The header still states the full size either way, which is what the
    // short-file cases rely on.
    kBytes.resize(static_cast<std::size_t>(static_cast<int>(kBytes.size()) + iExtra));
    return kBytes;
}

// Passes the size explicitly because the files are full of zero bytes, at which a plain C string
// would end.
std::string Text(const ByteBuilder& kBuilder) {
    return std::string(reinterpret_cast<const char*>(kBuilder.Data()), kBuilder.Size());
}

// Gives each test a temporary folder of its own. The tests build a file in memory, put it on disk
// with Write and hand the path to the loader under test, so the real file reading is exercised.
class BlockFileTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a usable
    // folder.
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    std::string Write(const char* pcName, const std::string& kBytes) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // function has to return the path.
        EXPECT_TRUE(m_kFolder.WriteFile(pcName, kBytes));
        return m_kFolder.PathOf(pcName);
    }

    TempFolder m_kFolder;
};

// Two limits apply to a column: the row count, as the map is taken to be square, and the 8 cells
// held by each byte of a row. Past either one the path finder answers blocked, so a path cannot
// leave the map.
TEST_F(BlockFileTest, CellsAreBoundedByTheRowCountAndTheRowWidth) {
    struct Case {
        const char* pcWhat;
        std::uint32_t uiBytesPerRow, uiRows;
        Cells kBlocked;
        std::uint32_t uiX, uiY;
        bool bBlocked;
    };
    // The last four cases pull the two limits apart. 2 bytes by 4 rows has bits for 16 columns,
    // yet column 4 is blocked as it reaches the row count. 1 byte by 16 rows allows columns up to
    // 15 by row count, yet column 8 has no bits in its row.
    const Case akCases[] = {
        {"last cell, clear", 64, 512, {}, 511, 511, false},
        {"last cell, set", 64, 512, {{511, 511}}, 511, 511, true},
        {"first column past the side", 64, 512, {}, 512, 0, true},
        {"first row past the side", 64, 512, {}, 0, 512, true},
        {"cell 8k is the lowest bit", 64, 512, {{8, 3}}, 8, 3, true},
        {"its neighbour stays clear", 64, 512, {{8, 3}}, 9, 3, false},
        {"wide rows: last column below the row count", 2, 4, {}, 3, 0, false},
        {"wide rows: column at the row count", 2, 4, {}, 4, 0, true},
        {"narrow rows: last column of the row", 1, 16, {}, 7, 15, false},
        {"narrow rows: column past the row's bytes", 1, 16, {}, 8, 0, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A new finder per case, so no bitmap from the previous case can answer for this one.
        PathFinder kFinder;
        ASSERT_TRUE(kFinder.LoadBlockFile(
            Write("map.brbd", BlockFile(kCase.uiBytesPerRow, kCase.uiRows, kCase.kBlocked))
                .c_str()));
        EXPECT_EQ(kFinder.m_uiCellsPerRow, kCase.uiBytesPerRow * 8);
        EXPECT_EQ(kFinder.m_uiDimension, kCase.uiRows);
        EXPECT_EQ(kFinder.m_uiOwnsBitmap, 1u);
        EXPECT_EQ(kFinder.IsBlockedCell(kCase.uiX, kCase.uiY), kCase.bBlocked);
    }
}

// A cell is 6.25 units wide, and the conversion to int drops the fraction toward zero. Points a
// little below 0 therefore still land in cell 0, and blocking starts at -6.25.
TEST_F(BlockFileTest, WorldPointsTruncateTowardZero) {
    PathFinder kFinder;
    // 8 bytes per row and 64 rows make 64 x 64 cells, or 400 units a side. Cell (2, 3) starts at
    // exactly (12.5, 18.75), so 12.4 falls in column 1, which is clear, and 400 is the first x
    // outside. The 1e30 case gives a cell number no 32-bit int can hold and must still count as
    // blocked.
    ASSERT_TRUE(kFinder.LoadBlockFile(Write("map.brbd", BlockFile(8, 64, {{2, 3}})).c_str()));
    const struct {
        float x, y;
        bool bBlocked;
    } akCases[] = {
        {-1.0f, 10.0f, false},                         // int(-0.16) = 0
        {-7.0f, 10.0f, true},                          // cell -1
        {10.0f, -7.0f, true},   {12.5f, 18.75f, true}, // cell (2, 3)
        {12.4f, 18.75f, false}, {400.0f, 0.0f, true},  // cell 64
        {1e30f, 0.0f, true},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(kFinder.IsBlockedAt(kCase.x, kCase.y), kCase.bBlocked)
            << kCase.x << ", " << kCase.y;
    }
}

// A load that fails must not leave the previous map in use: the bitmap is given up and all queries
// answer blocked. In the last case 65535 bytes per row times 131071 rows is 8589737985, which does
// not fit in 32 bits, while 16 bytes follow the header.
TEST_F(BlockFileTest, AFailedLoadLeavesNoBitmapAndEveryCellBlocked) {
    const struct {
        const char* pcWhat;
        std::string kBytes;
    } akCases[] = {
        {"short header", std::string("\x08\0\0\0\x40", 5)},
        {"one byte short", BlockFile(8, 64, {}, -1)},
        {"no bytes per row", BlockFile(0, 64, {})},
        {"no rows", BlockFile(8, 0, {})},
        {"header product past 32 bits",
         std::string("\xFF\xFF\x00\x00\xFF\xFF\x01\x00", 8) + std::string(16, '\0')},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        PathFinder kFinder;
        // The good load comes first so that there is a bitmap to lose. Without it the checks below
        // would pass on the state of a new finder.
        ASSERT_TRUE(kFinder.LoadBlockFile(Write("good.brbd", BlockFile(8, 64, {})).c_str()));
        EXPECT_FALSE(kFinder.LoadBlockFile(Write("bad.brbd", kCase.kBytes).c_str()));
        EXPECT_EQ(kFinder.m_uiOwnsBitmap, 0u);
        EXPECT_EQ(kFinder.m_pucBitmap, nullptr);
        EXPECT_TRUE(kFinder.IsBlockedCell(0, 0));
        EXPECT_TRUE(kFinder.IsBlockedAt(1.0f, 1.0f));
    }
    // A finder that has not loaded anything is in the same state as one whose load failed: blocked
    // at (0, 0).
    PathFinder kFinder;
    EXPECT_FALSE(kFinder.LoadBlockFile(m_kFolder.PathOf("missing.brbd").c_str()));
    EXPECT_TRUE(kFinder.IsBlockedCell(0, 0));
}

TEST_F(BlockFileTest, BytesPastTheRowsAreNotRead) {
    PathFinder kFinder;
    // 8 rows of 1 byte followed by 3 spare bytes: the size comes from the header's product, 8, and
    // not from the file length, 11.
    ASSERT_TRUE(kFinder.LoadBlockFile(Write("map.brbd", BlockFile(1, 8, {}, 3)).c_str()));
    EXPECT_EQ(kFinder.m_uiBitmapSize, 8u);
    EXPECT_FALSE(kFinder.IsBlockedCell(7, 7));
}

// The block object reads the same file but has its own rule for the outside: cells there read as
// clear, where the path finder reads them as blocked. Code moving from one to the other has to add
// its own bounds check.
TEST_F(BlockFileTest, TheBlockObjectSetsAndTestsCellsInsideItsSide) {
    BlockBitmap kBitmap;
    ASSERT_TRUE(kBitmap.Load(Write("map.brbd", BlockFile(2, 16, {{3, 5}})).c_str()));
    EXPECT_EQ(kBitmap.m_uiCellsPerSide, 16u);
    EXPECT_FLOAT_EQ(kBitmap.m_fCellSize, 6.25f);
    EXPECT_TRUE(kBitmap.IsBlocked(3, 5));
    EXPECT_FALSE(kBitmap.IsBlocked(16, 0)); // outside is not blocked for the block object
    kBitmap.SetCell(15, 15, true);
    EXPECT_TRUE(kBitmap.IsBlocked(15, 15));
    kBitmap.SetCell(3, 5, false);
    EXPECT_FALSE(kBitmap.IsBlocked(3, 5));
    // Blocks are 8 cells a side: block (1, 1) plus cell (2, 3) inside it is 1 * 8 + 2 = 10 and 1 *
    // 8 + 3 = 11.
    kBitmap.SetCellInBlock(1, 1, 2, 3, true); // cell (10, 11)
    EXPECT_TRUE(kBitmap.IsBlocked(10, 11));
    // SetBit takes a flat index, row times cells per side plus column, so 16 * 2 + 1 = 33 is
    // column 1 of row 2.
    kBitmap.SetBit(16 * 2 + 1, true); // row 2, cell 1
    EXPECT_TRUE(kBitmap.IsBlocked(1, 2));
    // Writes outside change nothing.
    kBitmap.SetCell(16, 0, true);
    // Block 2 starts at column 16, one past the side, so this names the same outside cell as the
    // SetCell call before it.
    kBitmap.SetCellInBlock(2, 0, 0, 0, true);
    // The valid flat indices run from 0 to 255; 256 is the first one past the bitmap.
    kBitmap.SetBit(16 * 16, true);
    // Column 16 of row 0 has flat index 16, which is also column 0 of row 1. Were the column not
    // checked against the side, the writes above would show up here.
    EXPECT_FALSE(kBitmap.IsBlocked(0, 1));
    EXPECT_FALSE(kBitmap.IsBlocked(0, 0));

    BlockSearchGrid kSearch;
    kSearch.Attach(&kBitmap);
    // The search grid reports 256 x 256 and a limit of 1000 even though the attached bitmap has 16
    // cells a side, so its width says nothing about the map's size.
    EXPECT_EQ(kSearch.m_uiWidth, 256u);
    EXPECT_EQ(kSearch.m_uiHeight, 256u);
    EXPECT_EQ(kSearch.m_uiLimit, 1000u);
    EXPECT_TRUE(kSearch.IsBlocked(10, 11));
    // With no bitmap attached the grid answers clear, unlike a path finder without one.
    kSearch.Attach(nullptr);
    EXPECT_FALSE(kSearch.IsBlocked(10, 11));
}

// DoorEntry
//   One 56-byte door entry.
void DoorEntry(ByteBuilder& kFile, const char* pcName, std::uint32_t uiX0, std::uint32_t uiY0,
               std::uint32_t uiX1, std::uint32_t uiY1, std::uint32_t uiMaskSize,
               std::uint32_t uiOffset) {
    // Zero-filled first, so a short name is padded to the field's 32 bytes. The copy leaves out
    // the terminator, so a name may have up to 32 characters.
    char acName[32] = {};
    std::memcpy(acName, pcName, std::strlen(pcName));
    // 32 name bytes and six 32-bit numbers make 56. The corners are inclusive cell numbers: 0 to 7
    // is 8 cells.
    kFile.Bytes(acName, 32).U32(uiX0).U32(uiY0).U32(uiX1).U32(uiY1).U32(uiMaskSize).U32(uiOffset);
}

// The doors kept are limited to 256, but the masks start behind all 300 entries. The loader has to
// step over the 44 entries it drops, 44 * 56 = 2464 bytes, or it would read entry bytes as masks.
TEST_F(BlockFileTest, DoorsPast256AreSkippedAndTheMasksFollowEveryEntry) {
    ByteBuilder kFile;
    kFile.U32(300);
    for (std::uint32_t i = 0; i < 300; ++i) {
        // Door i: an 8 x 8 rectangle, one byte per row, its masks at 16 i.
        DoorEntry(kFile, ("door" + std::to_string(i)).c_str(), i, 0, i + 7, 7, 8, 16 * i);
    }
    // Each kept door has two 8-byte masks back to back: the one GetMask returns for true, filled
    // with i, then the one for false, filled with 255 - i. Door 3 thus gives 3 and 252, and a
    // wrong offset or a swapped pair shows in the value.
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (int k = 0; k < 16; ++k) {
            kFile.U8(static_cast<std::uint8_t>(k < 8 ? i : 255 - i));
        }
    }
    DoorBlockSet kDoors;
    ASSERT_TRUE(kDoors.Load(Write("map.sbi", Text(kFile)).c_str()));
    // m_uiCount keeps the number from the file, while GetEntryCount is cut to the 256 slots. Loops
    // over the doors need the latter.
    EXPECT_EQ(kDoors.m_uiCount, 300u);
    EXPECT_EQ(kDoors.GetEntryCount(), 256u);
    EXPECT_EQ(kDoors.m_uiMaskBytes, 256u * 16);
    EXPECT_STREQ(kDoors.m_akDoors[255].m_acName, "door255");
    EXPECT_EQ(kDoors.m_akDoors[255].m_uiX0, 255u);
    ASSERT_NE(kDoors.GetMask(255, true), nullptr);
    EXPECT_EQ(kDoors.GetMask(255, true)[0], 255);
    EXPECT_EQ(kDoors.GetMask(255, false)[7], 0);
    EXPECT_EQ(kDoors.GetMask(3, true)[0], 3);
    EXPECT_EQ(kDoors.GetMask(3, false)[0], 252);
    // Index 256 is in the file's count but has no slot, so the bound must be the cut count.
    EXPECT_EQ(kDoors.GetMask(256, true), nullptr);

    kDoors.Clear();
    EXPECT_EQ(kDoors.m_uiCount, 0u);
    EXPECT_EQ(kDoors.m_pucMasks, nullptr);
    EXPECT_FALSE(kDoors.Load(m_kFolder.PathOf("missing.sbi").c_str()));
}

// A door is usable when its columns and rows are in order, each side is a multiple of 8 cells, and
// both its masks lie inside the mask block. Failing this costs the door its mask but not the load,
// nor the other doors.
TEST_F(BlockFileTest, DoorsWithBadMasksAreRefusedAndTheRestKept) {
    const struct {
        const char* pcWhat;
        std::uint32_t uiX0, uiY0, uiX1, uiY1, uiMaskSize, uiOffset;
        bool bKept;
    } akCases[] = {
        {"8 x 8 at the block's end", 0, 0, 7, 7, 8, 16, true},
        {"16 x 16", 10, 10, 25, 25, 8, 0, true},
        {"second mask past the block", 0, 0, 7, 7, 8, 17, false},
        {"offset far past the block", 0, 0, 7, 7, 8, 0xFFFFFFF0u, false},
        {"7 cells wide", 0, 0, 6, 7, 8, 0, false},
        {"9 cells high", 0, 0, 7, 8, 8, 0, false},
        {"reversed columns", 7, 0, 0, 7, 8, 0, false},
        {"no mask", 0, 0, 7, 7, 0, 0, false},
    };
    // The block has 32 bytes and a door needs two masks of 8. Offset 16 ends at exactly 32 and is
    // kept; 17 ends at 33 and is refused. Offset 0xFFFFFFF0 plus 16 wraps to 0 in 32-bit
    // arithmetic, so a check that simply adds would let it through.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A good door before the tested one; the block holds 32 bytes.
        ByteBuilder kFile;
        kFile.U32(2);
        DoorEntry(kFile, "good", 0, 0, 7, 7, 8, 0);
        DoorEntry(kFile, "tested", kCase.uiX0, kCase.uiY0, kCase.uiX1, kCase.uiY1, kCase.uiMaskSize,
                  kCase.uiOffset);
        std::string kBytes = Text(kFile) + std::string(32, '\x5A');
        DoorBlockSet kDoors;
        ASSERT_TRUE(kDoors.Load(Write("map.sbi", kBytes).c_str()));
        EXPECT_NE(kDoors.GetMask(0, false), nullptr);
        EXPECT_EQ(kDoors.GetMask(1, true) != nullptr, kCase.bKept);
        // A refused door keeps its slot with the mask size set to 0. Later doors therefore keep
        // their index.
        EXPECT_EQ(kDoors.m_akDoors[1].m_uiMaskSize != 0, kCase.bKept);
    }
}

TEST_F(BlockFileTest, AShortDoorFileKeepsOnlyTheMasksItHolds) {
    ByteBuilder kFile;
    kFile.U32(3);
    DoorEntry(kFile, "a", 0, 0, 7, 7, 8, 0);
    DoorEntry(kFile, "b", 0, 0, 7, 7, 8, 16);
    DoorEntry(kFile, "c", 0, 0, 7, 7, 8, 32);
    DoorBlockSet kDoors;
    // Of the 20 mask bytes, door a uses 0 to 15. Door b would need 16 to 31 and has 4 of them, and
    // door c starts past the end. The load still succeeds.
    ASSERT_TRUE(kDoors.Load(Write("map.sbi", Text(kFile) + std::string(20, '\1')).c_str()));
    EXPECT_EQ(kDoors.m_uiMaskBytes, 20u);
    EXPECT_NE(kDoors.GetMask(0, true), nullptr);
    EXPECT_EQ(kDoors.GetMask(1, true), nullptr);
    EXPECT_EQ(kDoors.GetMask(2, true), nullptr);
    // A count far past the entries the file holds.
    ByteBuilder kHuge;
    kHuge.U32(0xFFFFFFFFu);
    DoorEntry(kHuge, "a", 0, 0, 7, 7, 8, 0);
    // Loaded into the same object, so this also checks that the masks of the previous file are
    // gone. The file ends after one entry, which leaves no bytes for masks.
    ASSERT_TRUE(kDoors.Load(Write("huge.sbi", Text(kHuge)).c_str()));
    EXPECT_EQ(kDoors.GetEntryCount(), 256u);
    EXPECT_EQ(kDoors.m_uiMaskBytes, 0u);
    EXPECT_EQ(kDoors.GetMask(0, true), nullptr);
}

// AreaRecord
//   One area record: 32-byte name (the given bytes, zero-padded), kind, then the fields.
void AreaRecord(ByteBuilder& kFile, const std::string& kName, std::uint32_t uiKind,
                std::initializer_list<float> kFields) {
    std::string kPadded = kName;
    // Pads a short name with zeros and cuts a long one, so the kind always starts at byte 32 of
    // the record.
    kPadded.resize(32, '\0');
    kFile.Text(kPadded).U32(uiKind);
    for (float f : kFields) {
        kFile.Float(f);
    }
}

// A rectangle's fields are its centre, two half extents and an angle in degrees. Turned by 90,
// half extents 10 and 5 change places: the area reaches 5 along x and 10 along y, which is why (0,
// 10) is inside and (10, 0) is not. For the circle of radius 10, (7, 7) is 9.9 from the centre and
// (7.1, 7.1) is 10.04.
TEST_F(BlockFileTest, CirclesExcludeTheirEdgeAndRectanglesIncludeTheirs) {
    ByteBuilder kFile;
    kFile.U32(2);
    AreaRecord(kFile, "Circle", 0, {0.0f, 0.0f, 10.0f});
    AreaRecord(kFile, "Rect", 1, {0.0f, 0.0f, 10.0f, 5.0f, 90.0f});
    AreaSet kAreas;
    ASSERT_TRUE(kAreas.Load(Write("map.aid", Text(kFile)).c_str()));
    const MapArea* pkCircle = kAreas.Find("Circle");
    const MapArea* pkRect = kAreas.Find("Rect");
    ASSERT_NE(pkCircle, nullptr);
    ASSERT_NE(pkRect, nullptr);
    EXPECT_EQ(pkCircle->m_uiKind, 0u);
    EXPECT_EQ(pkRect->m_uiKind, 1u);
    const struct {
        const MapArea* pkArea;
        float x, y;
        bool bInside;
    } akCases[] = {
        {pkCircle, 10.0f, 0.0f, false}, {pkCircle, 9.99f, 0.0f, true}, {pkCircle, 7.0f, 7.0f, true},
        {pkCircle, 7.1f, 7.1f, false},  {pkRect, 0.0f, 10.0f, true},   {pkRect, 5.0f, 0.0f, true},
        {pkRect, 10.0f, 0.0f, false},   {pkRect, 0.0f, -10.0f, true},  {pkRect, 0.0f, 10.5f, false},
        {pkRect, -5.0f, 9.0f, true},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(kCase.pkArea->Contains(kCase.x, kCase.y), kCase.bInside)
            << kCase.pkArea->m_acName << " " << kCase.x << ", " << kCase.y;
    }
}

// A record's length depends on its kind: three floats for 0, five for 1. For another kind the
// length is unknown, so the next record cannot be located and reading stops there, even though
// valid records follow. m_uiCount still gives the file's 4.
TEST_F(BlockFileTest, AnAreaOfAnotherKindEndsTheUsableAreas) {
    ByteBuilder kFile;
    kFile.U32(4);
    AreaRecord(kFile, "Well", 0, {1.0f, 2.0f, 3.0f});
    AreaRecord(kFile, "Odd", 2, {});
    AreaRecord(kFile, "Gate", 0, {1.0f, 2.0f, 3.0f});
    AreaRecord(kFile, "Road", 1, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f});
    AreaSet kAreas;
    ASSERT_TRUE(kAreas.Load(Write("map.aid", Text(kFile)).c_str()));
    EXPECT_EQ(kAreas.m_uiCount, 4u);
    EXPECT_NE(kAreas.Find("Well"), nullptr);
    for (const char* pcName : {"Odd", "Gate", "Road"}) {
        EXPECT_EQ(kAreas.Find(pcName), nullptr) << pcName;
    }
    // A missing file fails and keeps the areas.
    EXPECT_FALSE(kAreas.Load(m_kFolder.PathOf("missing.aid").c_str()));
    // Unlike the path finder, which drops its bitmap when a load fails, the area set goes on with
    // what it had.
    EXPECT_NE(kAreas.Find("Well"), nullptr);
}

TEST_F(BlockFileTest, AreaNamesCompareOnAll32Bytes) {
    ByteBuilder kFile;
    kFile.U32(4);
    AreaRecord(kFile, "Market", 0, {0.0f, 0.0f, 1.0f});
    AreaRecord(kFile, "MARKET", 0, {5.0f, 0.0f, 1.0f});
    // The length 9 is given because the name has a zero inside: 4 letters, the zero, 4 more bytes.
    AreaRecord(kFile, std::string("Pier\0junk", 9), 0, {0.0f, 0.0f, 1.0f});
    AreaRecord(kFile, std::string(32, 'L'), 0, {0.0f, 0.0f, 1.0f});
    AreaSet kAreas;
    ASSERT_TRUE(kAreas.Load(Write("map.aid", Text(kFile)).c_str()));
    const MapArea* pkLower = kAreas.Find("Market");
    const MapArea* pkUpper = kAreas.Find("MARKET");
    ASSERT_NE(pkLower, nullptr);
    ASSERT_NE(pkUpper, nullptr);
    EXPECT_NE(pkLower, pkUpper);
    EXPECT_TRUE(pkUpper->Contains(5.0f, 0.0f));
    EXPECT_EQ(kAreas.Find("market"), nullptr);
    EXPECT_NE(kAreas.Find("Pier"), nullptr); // the bytes after the zero are dropped
    // A name of 32 characters fills the field and leaves no room for a terminator, so the
    // comparison has to stop by count. 31 characters differ from it in the last byte, where the
    // shorter name has a zero.
    EXPECT_NE(kAreas.Find(std::string(32, 'L').c_str()), nullptr);
    EXPECT_NE(kAreas.Find(std::string(40, 'L').c_str()), nullptr); // cut at 32
    EXPECT_EQ(kAreas.Find(std::string(31, 'L').c_str()), nullptr);
    EXPECT_EQ(kAreas.Find(nullptr), nullptr);
}

TEST_F(BlockFileTest, AreaFilesReadAtMost256Records) {
    ByteBuilder kFile;
    kFile.U32(300);
    for (int i = 0; i < 300; ++i) {
        AreaRecord(kFile, "A" + std::to_string(i), 0, {0.0f, 0.0f, 1.0f});
    }
    AreaSet kAreas;
    ASSERT_TRUE(kAreas.Load(Write("map.aid", Text(kFile)).c_str()));
    // As with the doors, the count is the file's 300 while the records read stop at 256, so A255
    // is the last that can be found.
    EXPECT_EQ(kAreas.m_uiCount, 300u);
    EXPECT_NE(kAreas.Find("A255"), nullptr);
    EXPECT_EQ(kAreas.Find("A256"), nullptr);
}

} // namespace
