// The skill slots' fields of "ActiveSkillView.brn" rows: full rows, rows too short for a field,
// icon names that fill their field, and ids without a row.

#include "client/windows/travel/ActiveSkillViewInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// A full row reaches past the last colour component.
constexpr std::size_t kFullRowSize = kActiveSkillViewColorOffset + 12;

// One table row to be written. A smaller m_uiSize cuts the finished row short, which is how the
// cases get rows that end inside a chosen field.
struct ViewRow {
    std::uint16_t m_usId;
    std::string m_kIconName; // 32 bytes or more fill the field without a terminator
    std::uint32_t m_uiIconIndex;
    std::size_t m_uiSize = kFullRowSize;
};

// Builds the row at full length plus 8 spare bytes, all filled with 0xEE, so a read from a wrong
// offset gives an odd value instead of a harmless zero.
std::vector<std::uint8_t> RowBytes(const ViewRow& kRow) {
    std::vector<std::uint8_t> kData(kFullRowSize + 8, 0xEE);
    auto PutU32 = [&kData](std::size_t uiOffset, std::uint32_t uiValue) {
        // Lowest byte first: 10 is stored as 0A 00 00 00.
        for (std::size_t i = 0; i < 4; i++) {
            kData[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
        }
    };
    kData[0] = static_cast<std::uint8_t>(kRow.m_usId);
    kData[1] = static_cast<std::uint8_t>(kRow.m_usId >> 8);
    PutU32(kActiveSkillViewIconIndexOffset, kRow.m_uiIconIndex);
    // Zeroing the field first ends a short name with a terminator in place of the 0xEE filler. A
    // name of 32 bytes or more overwrites all the zeros.
    std::memset(&kData[kActiveSkillViewIconNameOffset], 0, 32);
    std::memcpy(&kData[kActiveSkillViewIconNameOffset], kRow.m_kIconName.data(),
                std::min<std::size_t>(kRow.m_kIconName.size(), 32));
    PutU32(kActiveSkillViewColorOffset, 10);
    PutU32(kActiveSkillViewColorOffset + 4, 20);
    PutU32(kActiveSkillViewColorOffset + 8, 30);
    // The cut comes last, so that the writes above can use the full offsets even when the finished
    // row ends before them.
    kData.resize(kRow.m_uiSize);
    return kData;
}

class ActiveSkillViewInfoTest : public testing::Test {
protected:
    // The loaded table belongs to the holder, not to the fixture, so it has to be released here or
    // the next test would still find its rows.
    void TearDown() override { ActiveSkillViewHolder::ReleaseInstance(); }

    // Writes the rows in the given order to a real table file, under the version the holder
    // expects, and loads it back through the holder.
    void Load(const std::vector<ViewRow>& kRows) {
        TableWriter kWriter(ActiveSkillViewHolder::kVersion);
        for (const ViewRow& kRow : kRows) {
            const std::vector<std::uint8_t> kData = RowBytes(kRow);
            ASSERT_TRUE(kWriter.AddRecordBytes(kData.data(), kData.size()));
        }
        const std::string kPath = m_kFolder.PathOf("ActiveSkillView.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ActiveSkillViewHolder::Load(kPath.c_str()));
    }

    TempFolder m_kFolder;
};

// The expected result for one id. The name and index count only when m_bFound is true.
struct LookupCase {
    std::uint16_t m_usId;
    bool m_bFound;
    const char* m_pcName;
    std::int32_t m_iIndex;
};

} // namespace

TEST_F(ActiveSkillViewInfoTest, RowsGiveTheirFieldsAndShortOrMissingRowsNothing) {
    // 40 characters against a field of 32: RowBytes stores the first 32, leaving no terminator in
    // the row.
    const std::string kLongName(40, 'N');
    Load({
        {1, "SkillIconA", 12},
        {2, kLongName, 3},
        {3, "Short", 4, kActiveSkillViewColorOffset + 11},    // last colour cut by a byte
        {4, "Short", 5, kActiveSkillViewIconNameOffset + 31}, // name field cut by a byte
        {5, "Short", 6, kActiveSkillViewIconIndexOffset + 3}, // index cut by a byte
        {6, "Exact", 0xFFFFFFFFu, kFullRowSize},
        {9, "Last", 7},
    });
    const LookupCase akCases[] = {
        {1, true, "SkillIconA", 12},
        {2, true, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 3}, // 32 bytes, terminated in the copy
        {3, false, nullptr, 0},
        {4, false, nullptr, 0},
        {5, false, nullptr, 0},
        {6, true, "Exact", -1},
        {7, false, nullptr, 0}, // a hole in the ids
        {9, true, "Last", 7},
        {10, false, nullptr, 0},     // above the largest id
        {0xFFFF, false, nullptr, 0}, // names no skill
    };
    SkillWinHooks kHooks;
    for (const LookupCase& kCase : akCases) {
        KtActiveSkillViewInfo kInfo;
        // Marker values, so that the checks below can tell that a failed lookup wrote to neither
        // field.
        std::strcpy(kInfo.m_acIconName, "untouched");
        kInfo.m_iIconIndex = 99;
        EXPECT_EQ(GetActiveSkillViewInfo(kCase.m_usId, kInfo), kCase.m_bFound) << kCase.m_usId;
        if (!kCase.m_bFound) {
            EXPECT_STREQ(kInfo.m_acIconName, "untouched") << kCase.m_usId;
            EXPECT_EQ(kInfo.m_iIconIndex, 99) << kCase.m_usId;
            // Must skip the rest, since m_pcName is null for an id that is not found.
            continue;
        }
        EXPECT_STREQ(kInfo.m_acIconName, kCase.m_pcName) << kCase.m_usId;
        // The index is compared as a signed number, so the 0xFFFFFFFF stored for id 6 comes back
        // as -1.
        EXPECT_EQ(kInfo.m_iIconIndex, kCase.m_iIndex) << kCase.m_usId;
        EXPECT_EQ(kInfo.m_auiColor[0], 10u);
        EXPECT_EQ(kInfo.m_auiColor[1], 20u);
        EXPECT_EQ(kInfo.m_auiColor[2], 30u);

        // A fresh struct filled through the window library's hook has to carry the same name as
        // the direct call.
        KtActiveSkillViewInfo kByHook;
        EXPECT_TRUE(kHooks.GetActiveSkillViewInfo(kCase.m_usId, kByHook));
        EXPECT_STREQ(kByHook.m_acIconName, kCase.m_pcName);
    }
}

// Depends on no table being loaded, which the release in TearDown ensures when another test ran
// before. The last check covers a null row, which is what the row lookup returns here.
TEST_F(ActiveSkillViewInfoTest, NoRowBeforeTheTableLoads) {
    KtActiveSkillViewInfo kInfo;
    EXPECT_EQ(GetActiveSkillViewRow(1), nullptr);
    EXPECT_FALSE(GetActiveSkillViewInfo(1, kInfo));
    EXPECT_FALSE(ReadActiveSkillViewInfo(nullptr, kInfo));
}
