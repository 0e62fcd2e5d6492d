// The ASE height reader: the grid of a 3 x 3 export, rounding to the grid, the square root of
// a count that is not a square, vertices outside the grid, and files without or with
// impossible counts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine-ext/AseHeightReader.h"
#include "engine-ext/tests/AseTestTexts.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"

namespace {

class AseHeightReaderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    // Loads kText as an export into kReader.
    bool Load(AseHeightReader& kReader, std::string_view kText) {
        EXPECT_TRUE(m_kFolder.WriteFile("mesh.ase", kText));
        return kReader.Load(m_kFolder.PathOf("mesh.ase").c_str());
    }

    static std::vector<float> Heights(const AseHeightReader& kReader) {
        return std::vector<float>(kReader.m_pfHeights, kReader.m_pfHeights + kReader.m_uiCount);
    }

    TempFolder m_kFolder;
};

TEST_F(AseHeightReaderTest, AThreeByThreeGrid) {
    AseHeightReader kReader;
    ASSERT_TRUE(Load(kReader, ase_test::kGrid3x3));
    EXPECT_EQ(kReader.m_uiCount, 9u);
    EXPECT_EQ(kReader.m_uiSide, 3u);
    EXPECT_EQ(kReader.GridIndex(100.0f, 50.0f), 5u);
    EXPECT_EQ(Heights(kReader),
              (std::vector<float>{1.0f, 51.0f, 101.0f, 6.0f, 56.0f, 106.0f, 11.0f, 61.0f, 111.0f}));
}

TEST_F(AseHeightReaderTest, GridIndexRoundsARemainderAbove25Up) {
    AseHeightReader kReader;
    kReader.m_uiSide = 3;
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        std::uint32_t m_uiIndex;
    } akCases[] = {
        {74.0f, 0.0f, 1},
        {75.0f, 0.0f, 1},
        {76.0f, 0.0f, 2},
        {75.9f, 0.0f, 1},
        {0.0f, 76.0f, 6},
        {124.0f, 126.0f, 11},
        {-24.0f, -26.0f, 0},
        {-26.0f, 0.0f, 0},
        {-76.0f, 0.0f, 0xFFFFFFFFu},
        {0.0f, -76.0f, 0xFFFFFFFDu},
        {fNan, 0.0f, 0xFFFFFFFFu},
        {0.0f, 3e9f, 0xFFFFFFFFu},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(kReader.GridIndex(kCase.x, kCase.y), kCase.m_uiIndex)
            << kCase.x << ", " << kCase.y;
    }
}

TEST_F(AseHeightReaderTest, OnlyTheCountThenOnlyVerticesAndNothingOutsideTheGrid) {
    AseHeightReader kReader;
    ASSERT_TRUE(Load(kReader, ase_test::kRounding));
    EXPECT_EQ(kReader.m_uiCount, 10u);
    EXPECT_EQ(kReader.m_uiSide, 3u); // the square root truncated
    // 74 to column 1, 76 to column 2, 75 to column 1 (of row 1, from the second mesh), row 3
    // of the tenth cell; the vertex before the count, the longer keyword, and the vertices
    // beyond the columns, negative, too far, no number or past the cells are not written.
    EXPECT_EQ(Heights(kReader), (std::vector<float>{-25.0f, 74.0f, 76.0f, 0.0f, 75.0f, 0.0f, 0.0f,
                                                    0.0f, 0.0f, 150.0f}));
}

TEST_F(AseHeightReaderTest, FilesWithoutAUsableCount) {
    const struct {
        const char* m_pcName;
        std::string_view m_kText;
        bool m_bLoaded;
    } akCases[] = {
        {"no count", ase_test::kNoCount, true},
        {"empty", "", true},
        {"count at the end", "*MESH_NUMVERTEX", true},
        {"zero", "*MESH_NUMVERTEX 0 *MESH_VERTEX 0 0 0 1", true},
        {"huge", ase_test::kHugeCount, false},
        {"negative", ase_test::kNegativeCount, false},
        {"past 32 bits", "*MESH_NUMVERTEX 99999999999999999999999\n", false},
    };
    for (const auto& kCase : akCases) {
        AseHeightReader kReader;
        EXPECT_EQ(Load(kReader, kCase.m_kText), kCase.m_bLoaded) << kCase.m_pcName;
        EXPECT_EQ(kReader.m_uiCount, 0u) << kCase.m_pcName;
        EXPECT_EQ(kReader.m_uiSide, 0u) << kCase.m_pcName;
        EXPECT_EQ(kReader.m_pfHeights, nullptr) << kCase.m_pcName;
    }
}

TEST_F(AseHeightReaderTest, AMissingFileAndALoadOverAnother) {
    AseHeightReader kReader;
    ASSERT_TRUE(Load(kReader, ase_test::kGrid3x3));
    MessageBoxCapture kBoxes;
    const std::string kMissing = m_kFolder.PathOf("missing.ase");
    EXPECT_FALSE(kReader.Load(kMissing.c_str()));
    ASSERT_EQ(kBoxes.Calls().size(), 1u);
    EXPECT_EQ(kBoxes.Calls()[0].Caption, "FileOpenError");
    EXPECT_EQ(kBoxes.Calls()[0].Text, kMissing);
    EXPECT_EQ(kReader.m_uiCount, 0u);
    EXPECT_EQ(kReader.m_pfHeights, nullptr);

    ASSERT_TRUE(Load(kReader, ase_test::kGrid3x3));
    EXPECT_EQ(kReader.m_uiCount, 9u);
    kReader.Clear();
    EXPECT_EQ(kReader.m_uiSide, 0u);
    EXPECT_EQ(kReader.m_pfHeights, nullptr);
}

} // namespace
