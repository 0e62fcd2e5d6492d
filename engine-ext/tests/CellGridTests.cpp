// The cell grids: the base's initialisation and clearing, the bit grid's file (a map's 256 x
// 256 cells, a round trip, truncated and impossible files) and the search window's size.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine-ext/CellBitGrid.h"
#include "engine-ext/CellSearchGrid.h"
#include "engine-ext/tests/CellBitGridTestFiles.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

// The world's side of a bit grid, reduced to what a test needs: the bit of a cell.
class TestBitGrid : public CellBitGrid {
public:
    void SetCell(std::uint32_t, std::uint32_t, bool) override {}
    void SetCellInBlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, bool) override {
    }
    void SetBit(std::uint32_t, bool) override {}
    bool IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const override {
        // A row starts at uiY times the row bytes, and the lowest bit of a byte is its leftmost
        // cell. With 32 bytes per row, cell (100, 1) is bit 4 of byte 1 * 32 + 12 = 44.
        return (m_pucBitmap[uiY * m_uiBitmapRowBytes + uiX / 8] >> (uiX % 8)) & 1;
    }
};

// A search grid with the bit grid's operations left empty.
class TestSearchGrid : public CellSearchGrid {
public:
    void SetCell(std::uint32_t, std::uint32_t, bool) override {}
    void SetCellInBlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, bool) override {
    }
    void SetBit(std::uint32_t, bool) override {}
    bool IsBlocked(std::uint32_t, std::uint32_t) const override { return false; }
    bool Save(const char*) override { return false; }
    bool Load(const char*) override { return false; }
};

class CellGridTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes into a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    // Gives back the full path, so that a call can write a file and load it in one expression. A
    // failed write is reported but does not stop the test.
    std::string Write(const char* pcName, const std::string& kBytes) {
        EXPECT_TRUE(m_kFolder.WriteFile(pcName, kBytes));
        return m_kFolder.PathOf(pcName);
    }

    TempFolder m_kFolder;
};

TEST_F(CellGridTest, InitAndClearOfTheBase) {
    TestSearchGrid kGrid;
    EXPECT_EQ(kGrid.m_bInitialised, 0);
    EXPECT_EQ(kGrid.m_pucTileCells, nullptr);
    EXPECT_FALSE(kGrid.Query());
    // 4 bytes of 8 cells make 32 cells per side and 32 * 32 = 1024 cells in all; a tile of 50
    // split into 8 cells gives the cell size 6.25.
    ASSERT_TRUE(kGrid.Init(4, 8, 50.0f));
    EXPECT_EQ(kGrid.m_fTileSize, 50.0f);
    EXPECT_EQ(kGrid.m_uiBytesPerRow, 4u);
    EXPECT_EQ(kGrid.m_uiCellsPerByte, 8u);
    EXPECT_EQ(kGrid.m_uiCellsPerSide, 32u);
    EXPECT_EQ(kGrid.m_uiCellCount, 1024u);
    EXPECT_EQ(kGrid.m_fCellSize, 6.25f);
    ASSERT_NE(kGrid.m_pucTileCells, nullptr);
    // Init has to hand out the tile cells zeroed, including the extra row and column.
    for (int i = 0; i < 81; i++) {
        EXPECT_EQ(kGrid.m_pucTileCells[i], 0) << i; // (8 + 1)^2 entries
    }
    EXPECT_EQ(kGrid.m_bInitialised, 1);

    kGrid.Clear();
    EXPECT_EQ(kGrid.m_pucTileCells, nullptr);
    EXPECT_EQ(kGrid.m_uiCellsPerSide, 0u);
    EXPECT_EQ(kGrid.m_uiCellCount, 0u);
    EXPECT_EQ(kGrid.m_fCellSize, 0.0f);
    EXPECT_EQ(kGrid.m_bInitialised, 0);

    // A cell count beyond 32 bits is refused.
    EXPECT_FALSE(kGrid.Init(0x10000, 8, 50.0f));
    // 65536 * 8 is 524288 cells per side, and its square, 2 to the power of 38, does not fit. The
    // refusal leaves the cleared grid uninitialised.
    EXPECT_EQ(kGrid.m_bInitialised, 0);
    // Zero cells per byte are accepted: the cell size becomes 0 instead of the result of a
    // division by zero.
    EXPECT_TRUE(kGrid.Init(2, 0, 50.0f));
    EXPECT_EQ(kGrid.m_fCellSize, 0.0f);
}

TEST_F(CellGridTest, LoadOfTheFiles) {
    const struct {
        const char* m_pcName;
        bool m_bLoaded;
        std::uint32_t m_uiSide;
    } akCases[] = {
        {"map-32-bytes-per-row.bin", true, 256},
        {"other-stored-side.bin", true, 256},
        {"one-byte-more.bin", true, 256},
        {"one-byte-per-row.bin", true, 8},
        {"truncated.bin", false, 0},
        {"zero-bytes-per-row.bin", false, 0},
        {"short-header.bin", false, 0},
        {"huge-bytes-per-row.bin", false, 0},
    };
    // The cases run in step with kGridFiles, by index. The size check and the name check below
    // stop the test when a file is added or moved in one table but not in the other.
    ASSERT_EQ(std::size(akCases), std::size(cell_grid_test::kGridFiles));
    for (std::size_t ui = 0; ui < std::size(akCases); ui++) {
        const auto& kCase = akCases[ui];
        const cell_grid_test::GridFile& kFile = cell_grid_test::kGridFiles[ui];
        ASSERT_STREQ(kFile.m_pcName, kCase.m_pcName);
        TestBitGrid kGrid;
        EXPECT_EQ(kGrid.Load(Write(kFile.m_pcName, kFile.m_kBytes).c_str()), kCase.m_bLoaded)
            << kCase.m_pcName;
        if (!kCase.m_bLoaded) {
            EXPECT_EQ(kGrid.m_pucBitmap, nullptr) << kCase.m_pcName; // nothing was made
            continue;
        }
        // The side comes from the row size, not from the side stored in the file: 32 bytes are 256
        // cells, even in the file that stores 7. One byte per row gives 8 cells.
        const std::uint32_t uiRowBytes = kCase.m_uiSide / 8;
        EXPECT_EQ(kGrid.m_uiCellsPerSide, kCase.m_uiSide) << kCase.m_pcName;
        EXPECT_EQ(kGrid.m_uiCellCount, kCase.m_uiSide * kCase.m_uiSide) << kCase.m_pcName;
        EXPECT_EQ(kGrid.m_fCellSize, 6.25f) << kCase.m_pcName;
        EXPECT_EQ(kGrid.m_uiBitmapRowBytes, uiRowBytes) << kCase.m_pcName;
        // Fatal on a mismatch, because the comparison below reads this many bytes from both
        // buffers. For the file with 8193 bitmap bytes the size is still 8192, so the surplus byte
        // is ignored.
        ASSERT_EQ(kGrid.m_uiBitmapSize, uiRowBytes * kCase.m_uiSide) << kCase.m_pcName;
        // The bitmap follows the 8 header bytes and is kept byte for byte.
        EXPECT_EQ(std::memcmp(kGrid.m_pucBitmap, kFile.m_kBytes.data() + 8, kGrid.m_uiBitmapSize),
                  0)
            << kCase.m_pcName;
    }
}

TEST_F(CellGridTest, AMapOf32BytesPerRowHas256By256CellsIn8192Bytes) {
    TestBitGrid kGrid;
    ASSERT_TRUE(kGrid.Load(Write("map.bin", cell_grid_test::kGridFiles[0].m_kBytes).c_str()));
    EXPECT_EQ(kGrid.m_uiCellsPerSide, 256u);
    EXPECT_EQ(kGrid.m_uiBitmapSize, 8192u);
    // Cell (x, y) is bit x mod 8 of byte x / 8 of row y.
    const std::string& kBytes = cell_grid_test::kGridFiles[0].m_kBytes;
    // The columns take both ends of a row, the two sides of a byte border (7 and 8) and a bit in
    // the middle of a byte.
    for (const std::uint32_t uiX : {0u, 7u, 8u, 100u, 255u}) {
        for (const std::uint32_t uiY : {0u, 1u, 200u, 255u}) {
            // The expected bit is taken from the file's bytes, independent of the loaded grid.
            // Cell (100, 200) is in byte 8 + 6400 + 12 = 6420 of the file, at bit 4.
            const std::uint8_t ucByte = static_cast<std::uint8_t>(kBytes[8 + uiY * 32 + uiX / 8]);
            EXPECT_EQ(kGrid.IsBlocked(uiX, uiY), ((ucByte >> (uiX % 8)) & 1) != 0)
                << uiX << ", " << uiY;
        }
    }
}

TEST_F(CellGridTest, SaveThenLoadGivesTheSameBitmap) {
    TestBitGrid kGrid;
    EXPECT_FALSE(kGrid.Save(m_kFolder.PathOf("none.bin").c_str())); // no bitmap yet
    ASSERT_TRUE(kGrid.Init(32, 8, 50.0f));
    ASSERT_EQ(kGrid.m_uiBitmapSize, 8192u);
    // Each byte is checked to be zero after Init before it is overwritten. As 131 is odd, 256
    // bytes in a row all get different values, so a shifted or shortened bitmap would show in the
    // comparison.
    for (std::uint32_t ui = 0; ui < kGrid.m_uiBitmapSize; ui++) {
        EXPECT_EQ(kGrid.m_pucBitmap[ui], 0) << ui;
        kGrid.m_pucBitmap[ui] = static_cast<std::uint8_t>(ui * 131 + 7);
    }
    const std::string kPath = m_kFolder.PathOf("saved.bin");
    ASSERT_TRUE(kGrid.Save(kPath.c_str()));
    std::string kSaved;
    ASSERT_TRUE(m_kFolder.ReadFile("saved.bin", kSaved));
    ASSERT_EQ(kSaved.size(), 8u + 8192u);
    // The header is the bytes per row and then the cells per side, both little-endian, as Load
    // expects them.
    EXPECT_EQ(LittleEndian::LoadU32(kSaved.data()), 32u);
    EXPECT_EQ(LittleEndian::LoadU32(kSaved.data() + 4), 256u);

    TestBitGrid kLoaded;
    ASSERT_TRUE(kLoaded.Load(kPath.c_str()));
    // The sizes must agree first, as the comparison reads that many bytes from both grids.
    ASSERT_EQ(kLoaded.m_uiBitmapSize, kGrid.m_uiBitmapSize);
    EXPECT_EQ(std::memcmp(kLoaded.m_pucBitmap, kGrid.m_pucBitmap, kGrid.m_uiBitmapSize), 0);

    // A load over a loaded grid replaces it; a failed one leaves no bitmap behind it either.
    ASSERT_TRUE(kLoaded.Load(Write("small.bin", cell_grid_test::BitGridFile(1, 8, 8)).c_str()));
    // One byte per row means 8 rows of one byte, in place of the 8192 bytes held before.
    EXPECT_EQ(kLoaded.m_uiBitmapSize, 8u);
    kLoaded.Clear();
    EXPECT_EQ(kLoaded.m_pucBitmap, nullptr);
    EXPECT_EQ(kLoaded.m_uiBitmapSize, 0u);
    EXPECT_EQ(kLoaded.m_bInitialised, 0);

    // This grid has a bitmap, so the failure can only come from the path, unlike the first Save
    // above.
    EXPECT_FALSE(kGrid.Save(m_kFolder.PathOf("no/such/folder/x.bin").c_str()));
    EXPECT_FALSE(kLoaded.Load(m_kFolder.PathOf("missing.bin").c_str()));
}

// 512 is the largest side kept. A side of 513 sets both to 256, even when the other is just 10.
TEST_F(CellGridTest, SearchWindowUpTo512) {
    const struct {
        std::uint32_t m_uiWidth, m_uiHeight;
        std::uint32_t m_uiWidthAfter, m_uiHeightAfter;
    } akCases[] = {
        {256, 256, 256, 256}, {513, 10, 256, 256}, {10, 513, 256, 256},
        {512, 512, 512, 512}, {0, 1, 0, 1},        {0xFFFFFFFFu, 0, 0, 1},
    };
    TestSearchGrid kGrid;
    // One grid takes the sizes in turn, so a case starts from what the one before it left. The
    // last case expects the same 0 x 1 as its predecessor.
    for (const auto& kCase : akCases) {
        kGrid.SetSize(kCase.m_uiWidth, kCase.m_uiHeight);
        EXPECT_EQ(kGrid.m_uiWidth, kCase.m_uiWidthAfter)
            << kCase.m_uiWidth << " x " << kCase.m_uiHeight;
        EXPECT_EQ(kGrid.m_uiHeight, kCase.m_uiHeightAfter)
            << kCase.m_uiWidth << " x " << kCase.m_uiHeight;
    }
}

} // namespace
