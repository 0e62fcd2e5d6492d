// The item slots' fields of "ItemViewInfo.brn" rows and "ItemShopView.brn" entries: full rows,
// rows too short for a field, names that fill their field, missing and repeated ids.

#include "client/windows/status/ItemViewRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/windows/status/ItemWinHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The fill is three 4-byte components, so the row ends exactly behind the last one, and losing a
// single byte breaks it.
constexpr std::size_t kViewRowSize = kItemViewFillOffset + 12;             // up to the model kind
// The 64 bytes behind the colour are optional: an entry that stops right after it, like id 12
// below, still reads.
constexpr std::size_t kShopEntrySize = kItemShopViewColorOffset + 12 + 64; // with a description

// Row bytes: filler, then the fields at their offsets.
class RowBytes {
public:
    // Nonzero filler makes a read from a wrong offset show up as a wrong value instead of an empty
    // one.
    explicit RowBytes(std::size_t uiSize) : m_kData(uiSize + 40, 0xEE) {}
    RowBytes& U16(std::size_t uiOffset, std::uint16_t usValue) {
        m_kData[uiOffset] = static_cast<std::uint8_t>(usValue);
        m_kData[uiOffset + 1] = static_cast<std::uint8_t>(usValue >> 8);
        return *this;
    }
    RowBytes& U32(std::size_t uiOffset, std::uint32_t uiValue) {
        for (std::size_t i = 0; i < 4; i++) {
            m_kData[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
        }
        return *this;
    }
    // Zeroing the whole field first ends a shorter name in zeros, not filler. A name of 32
    // characters or more leaves no terminator: of 32 L's and "tail" just the L's are stored.
    RowBytes& Name(std::size_t uiOffset, const std::string& kName) {
        std::memset(&m_kData[uiOffset], 0, 32);
        std::memcpy(&m_kData[uiOffset], kName.data(), std::min<std::size_t>(kName.size(), 32));
        return *this;
    }
    // uiSize may be at most the constructor's size plus 40, or the copy runs past the buffer.
    std::vector<std::uint8_t> Cut(std::size_t uiSize) const {
        return std::vector<std::uint8_t>(m_kData.data(), m_kData.data() + uiSize);
    }

private:
    std::vector<std::uint8_t> m_kData;
};

struct ViewRow {
    std::uint16_t m_usId;
    std::string m_kIconName;
    std::size_t m_uiSize = kViewRowSize;
};

// The row is written in full and cut last, so a short row keeps the same fields up to the cut. The
// icon index is ten times the id, 120 for id 12, which ties a result to its row.
std::vector<std::uint8_t> ViewRowBytes(const ViewRow& kRow) {
    RowBytes kBytes(kViewRowSize);
    kBytes.U16(0, kRow.m_usId)
        .U32(kItemViewIconIndexOffset, kRow.m_usId * 10u)
        .Name(kItemViewIconNameOffset, kRow.m_kIconName)
        .U32(kItemViewSecondIndexOffset, 0xFFFFFFFFu)
        .Name(kItemViewSecondNameOffset, "-")
        .U32(kItemViewThirdIndexOffset, 5)
        .Name(kItemViewThirdNameOffset, "Seal")
        .U32(kItemViewBorderOffset, 1)
        .U32(kItemViewBorderOffset + 4, 2)
        .U32(kItemViewBorderOffset + 8, 3)
        .U32(kItemViewFillOffset, 4)
        .U32(kItemViewFillOffset + 4, 5)
        .U32(kItemViewFillOffset + 8, 6);
    return kBytes.Cut(kRow.m_uiSize);
}

struct ShopEntry {
    std::uint32_t m_uiId;
    std::string m_kIconName;
    std::size_t m_uiSize = kShopEntrySize;
};

// The indices and colours are fixed, so the icon name has to show which of two entries with the
// same id was found.
std::vector<std::uint8_t> ShopEntryBytes(const ShopEntry& kEntry) {
    RowBytes kBytes(kShopEntrySize);
    kBytes.U32(kItemShopViewIdOffset, kEntry.m_uiId)
        .Name(4, "Shop name")
        .U32(kItemShopViewIconIndexOffset, 21)
        .Name(kItemShopViewIconNameOffset, kEntry.m_kIconName)
        .U32(kItemShopViewSecondIndexOffset, 22)
        .Name(kItemShopViewSecondNameOffset, "Second")
        .U32(kItemShopViewThirdIndexOffset, 23)
        .Name(kItemShopViewThirdNameOffset, "Third")
        .U32(kItemShopViewColorOffset, 200)
        .U32(kItemShopViewColorOffset + 4, 100)
        .U32(kItemShopViewColorOffset + 8, 50);
    return kBytes.Cut(kEntry.m_uiSize);
}

class ItemViewRowsTest : public testing::Test {
protected:
    // The hooks and both table holders outlive a test, so they are dropped here; otherwise the
    // test that expects no tables could find those of an earlier one.
    void TearDown() override {
        SetItemWinHooks(nullptr);
        ItemViewInfoHolder::ReleaseInstance();
        ItemShopViewHolder::ReleaseInstance();
    }

    // Writes the rows to a table file in the temporary folder and loads it through the holder, so
    // lookups run on a table read from disk. A failed ASSERT leaves just this helper, not the
    // calling test.
    template <typename Holder>
    void Load(const std::vector<std::vector<std::uint8_t>>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const std::vector<std::uint8_t>& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    TempFolder m_kFolder;
};

// The 64-bit id holds both the unsigned 16-bit ids and the signed 32-bit ones, -1 included. The
// name is null where nothing is found, and those cases skip its comparison.
struct LookupCase {
    std::int64_t m_iId;
    bool m_bFound;
    const char* m_pcName;
};

const std::string kFullName(32, 'L');

} // namespace

TEST_F(ItemViewRowsTest, ItemViewRowsGiveTheirFieldsAndShortOrMissingRowsNothing) {
    std::vector<std::vector<std::uint8_t>> kRows;
    // A field must be there at its full width, whatever its text: row 5 keeps 31 of the third
    // name's 32 bytes, and with them "Seal" and its terminator, yet it is refused. Ids 9 to 11 are
    // left out to make a gap inside the table.
    for (const ViewRow& kRow : std::vector<ViewRow>{
             {1, "Sword"},
             {2, kFullName + "tail"},
             {3, "Cut", kViewRowSize - 1},               // the last fill component
             {4, "Cut", kItemViewBorderOffset + 8},      // the last border component
             {5, "Cut", kItemViewThirdNameOffset + 31},  // the third name
             {6, "Cut", kItemViewSecondIndexOffset + 2}, // the second index
             {7, "Cut", kItemViewIconNameOffset + 10},   // the icon name
             {8, "Exact", kViewRowSize},
             {12, "Last"},
         }) {
        kRows.push_back(ViewRowBytes(kRow));
    }
    Load<ItemViewInfoHolder>(kRows);
    const LookupCase akCases[] = {
        {1, true, "Sword"},   {2, true, "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
        {3, false, nullptr},  {4, false, nullptr},
        {5, false, nullptr},  {6, false, nullptr},
        {7, false, nullptr},  {8, true, "Exact"},
        {9, false, nullptr},  {12, true, "Last"},
        {13, false, nullptr}, {0xFFFF, false, nullptr},
    };
    SetItemWinHooks(&ItemWinHooks::Instance());
    for (const LookupCase& kCase : akCases) {
        const std::uint16_t usId = static_cast<std::uint16_t>(kCase.m_iId);
        KtItemViewInfo kInfo;
        // Filled in beforehand to show that a refused lookup leaves the caller's name alone. The
        // icon index is not set here, yet must read -1 after a refusal.
        std::strcpy(kInfo.m_acIconName, "untouched");
        EXPECT_EQ(GetItemWinHooks().GetItemViewInfo(usId, kInfo), kCase.m_bFound) << usId;
        if (!kCase.m_bFound) {
            EXPECT_STREQ(kInfo.m_acIconName, "untouched") << usId;
            EXPECT_EQ(kInfo.m_iIconIndex, -1) << usId;
            continue;
        }
        EXPECT_STREQ(kInfo.m_acIconName, kCase.m_pcName) << usId;
        EXPECT_EQ(kInfo.m_iIconIndex, static_cast<std::int32_t>(usId * 10));
        EXPECT_STREQ(kInfo.m_acSecondName, "-");
        EXPECT_EQ(kInfo.m_iSecondIndex, -1);
        EXPECT_STREQ(kInfo.m_acThirdName, "Seal");
        EXPECT_EQ(kInfo.m_iThirdIndex, 5);
        EXPECT_EQ(kInfo.m_auiBorder[0], 1u);
        EXPECT_EQ(kInfo.m_auiBorder[2], 3u);
        EXPECT_EQ(kInfo.m_auiFill[0], 4u);
        EXPECT_EQ(kInfo.m_auiFill[2], 6u);
    }
    EXPECT_NE(GetItemViewInfo(3), nullptr) << "the short row exists; its reader refuses it";
}

TEST_F(ItemViewRowsTest, ShopEntriesAreFoundByTheFirstMatchingIdInTableOrder) {
    // Id 5 is in records 0 and 2, and "First" must win. 70000 would shrink to 4464 in 16 bits, so
    // it shows that ids are compared at full width. Id 9 stops two bytes before the end of its
    // third colour component.
    Load<ItemShopViewHolder>({
        ShopEntryBytes({5, "First"}), ShopEntryBytes({70000, "Big"}), ShopEntryBytes({5, "Second"}),
        ShopEntryBytes({9, "Short", kItemShopViewColorOffset + 10}),
        ShopEntryBytes({0xFFFFFFFFu, "AllOnes"}), ShopEntryBytes({11, kFullName}),
        std::vector<std::uint8_t>{11, 0, 0}, // too short for an id: never matches
        ShopEntryBytes({12, "Twelve", kItemShopViewColorOffset + 12}), // no description
    });
    const LookupCase akCases[] = {
        {5, true, "First"},   {70000, true, "Big"},
        {9, false, nullptr},  {11, true, "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
        {12, true, "Twelve"}, {-1, true, "AllOnes"},
        {6, false, nullptr},  {0, false, nullptr},
    };
    SetItemWinHooks(&ItemWinHooks::Instance());
    for (const LookupCase& kCase : akCases) {
        // -1 has the same 32 bits as the stored 0xFFFFFFFF, which is how the "AllOnes" entry is
        // found.
        const std::int32_t iId = static_cast<std::int32_t>(kCase.m_iId);
        KtItemShopViewInfo kInfo;
        std::strcpy(kInfo.m_acIconName, "untouched");
        EXPECT_EQ(GetItemWinHooks().GetItemShopViewEntry(iId, kInfo), kCase.m_bFound) << iId;
        if (!kCase.m_bFound) {
            EXPECT_STREQ(kInfo.m_acIconName, "untouched") << iId;
            continue;
        }
        EXPECT_STREQ(kInfo.m_acIconName, kCase.m_pcName) << iId;
        EXPECT_EQ(kInfo.m_iIconIndex, 21);
        EXPECT_STREQ(kInfo.m_acSecondName, "Second");
        EXPECT_EQ(kInfo.m_iSecondIndex, 22);
        EXPECT_STREQ(kInfo.m_acThirdName, "Third");
        EXPECT_EQ(kInfo.m_iThirdIndex, 23);
        EXPECT_EQ(kInfo.m_auiColor[0], 200u);
        EXPECT_EQ(kInfo.m_auiColor[1], 100u);
        EXPECT_EQ(kInfo.m_auiColor[2], 50u);
    }
    ASSERT_NE(GetItemShopViewEntry(9), nullptr) << "found, but too short for its colour";
    // Compares addresses: the lookup returns the table's own record, not a copy. Record 3, counted
    // from zero, is the entry with id 9.
    EXPECT_EQ(GetItemShopViewEntry(9), ItemShopViewHolder::Instance()->GetTable().GetRecord(3));
}

TEST_F(ItemViewRowsTest, NothingIsFoundBeforeTheTablesLoad) {
    KtItemViewInfo kView;
    KtItemShopViewInfo kShop;
    EXPECT_EQ(GetItemViewInfo(1), nullptr);
    EXPECT_EQ(GetItemShopViewEntry(1), nullptr);
    // The readers accept the null of a failed lookup and return false, so a lookup's result can be
    // passed straight on.
    EXPECT_FALSE(ReadItemViewInfo(nullptr, kView));
    EXPECT_FALSE(ReadItemShopViewInfo(nullptr, kShop));
}
