/*
 * Checks weapon-family predicates and name or id lookups that return pointers to raw table rows.
 * Each test writes a small table, loads it through its holder, then asks the lookups for rows and
 * reads single bytes to see which row came back. The loaded tables are shared state behind static
 * holder calls, so a load has to come before the lookups and the fixture releases what its tests
 * loaded.
 */
#include "client/characters/ItemInfoPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/characters/tests/ItemTestTables.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using itemtest::ItemRow;

class ItemInfoPredicatesTest : public itemtest::ItemTablesTest {
protected:
    // The four holders released here are those filled through Load. All are released after every
    // test, also after the weapon tests, which fill none of them, so that no test finds rows of an
    // earlier one.
    void TearDown() override {
        SetItemViewHolder::ReleaseInstance();
        SetItemEffectHolder::ReleaseInstance();
        SetItemHolder::ReleaseInstance();
        BelongTypeInfoHolder::ReleaseInstance();
        itemtest::ItemTablesTest::TearDown();
    }

    // Load
    //   Writes and loads a plain table of the records.
    template <typename Holder>
    void Load(const std::vector<TableRecord>& kRecords) {
        // The version and the file name both come from the holder type, so one helper serves
        // tables of different layouts. The ASSERT macros return from this function only: after a
        // failure here the calling test still runs on.
        TableWriter kWriter(Holder::kVersion);
        for (const TableRecord& kRecord : kRecords) {
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // Named
    //   A record of the name at offset uiOffset (after that many filler bytes), then a tag byte.
    static TableRecord Named(const std::string& kName, std::size_t uiOffset, std::uint8_t ucTag) {
        // The name takes 32 bytes whatever its length, which puts the tag at uiOffset + 32: byte
        // 32 for offset 0, byte 65 for offset 33. The tests tell rows of equal names apart by it.
        TableRecord kRecord;
        kRecord.Zeros(uiOffset).Text(kName, 32).U8(ucTag);
        return kRecord;
    }
};

} // namespace

TEST_F(ItemInfoPredicatesTest, WeaponRowsFallIntoTheirAnimationFamilies) {
    using Predicate = bool (*)(const std::uint8_t*);
    struct Family {
        Predicate m_pfnTest;
        std::uint32_t m_uiFamily;
    };
    const Family akFamilies[] = {
        {&IsWeaponAniFamily10, 10}, {&IsWeaponAniFamily20, 20}, {&IsWeaponAniFamily30, 30},
        {&IsWeaponAniFamily40, 40}, {&IsWeaponAniFamily60, 60}, {&IsWeaponAniFamily70, 70},
        {&IsWeaponAniFamily80, 80}, {&IsWeaponAniFamily90, 90},
    };
    struct Case {
        std::uint8_t m_ucSplit;
        std::uint32_t m_uiType;
        // Kept apart from m_uiFound because the two can disagree: for type 2 the predicate of
        // family 30 holds, yet FindWeaponAniFamily gives 0.
        std::vector<std::uint32_t> m_kHolds; // the predicates that hold
        std::uint32_t m_uiFound;             // FindWeaponAniFamily
    };
    // Types 1, 4, 5 and 13 change family with byte 114: type 4 is in family 10 when it is 0 and in
    // 70 when it is 1. Types 17 and 16 have a family only when it is 1, while 2, 10 and 18 keep
    // theirs for both values tried. An empty list means that no predicate may hold.
    const Case akCases[] = {
        {0, 1, {10}, 10}, {1, 1, {20}, 20},  {0, 4, {10}, 10},  {1, 4, {70}, 70},
        {0, 5, {10}, 10}, {1, 9, {20}, 20},  {0, 13, {10}, 10}, {1, 13, {20}, 20},
        {0, 17, {}, 0},   {1, 17, {20}, 20}, {0, 16, {}, 0},    {1, 16, {80}, 80},
        {0, 2, {30}, 0},  {7, 2, {30}, 0},   {0, 10, {40}, 40}, {1, 10, {40}, 40},
        {0, 3, {60}, 60}, {1, 11, {60}, 60}, {0, 18, {90}, 90}, {1, 18, {90}, 90},
        {0, 15, {}, 0},   {1, 12, {}, 0},    {0, 0, {}, 0},
    };
    std::vector<ItemRow> kRows;
    for (std::size_t i = 0; i < std::size(akCases); i++) {
        // Row ids start at 1, so case i is looked up below as id i + 1.
        kRows.push_back({static_cast<std::uint16_t>(i + 1), "Weapon", 5, 1, 0, 12,
                         akCases[i].m_ucSplit, akCases[i].m_uiType});
    }
    LoadItemRows(kRows);
    for (std::size_t i = 0; i < std::size(akCases); i++) {
        const Case& kCase = akCases[i];
        const std::uint8_t* pucRow = GetItemInfo(static_cast<std::uint32_t>(i + 1));
        ASSERT_NE(pucRow, nullptr);
        // Every predicate runs on every row, so one that holds for a foreign family fails as well
        // as one that misses its own.
        for (const Family& kFamily : akFamilies) {
            const bool bHolds = std::find(kCase.m_kHolds.begin(), kCase.m_kHolds.end(),
                                          kFamily.m_uiFamily) != kCase.m_kHolds.end();
            EXPECT_EQ(kFamily.m_pfnTest(pucRow), bHolds)
                << "byte 114 = " << int(kCase.m_ucSplit) << ", type " << kCase.m_uiType
                << ", family " << kFamily.m_uiFamily;
        }
        EXPECT_EQ(FindWeaponAniFamily(pucRow), kCase.m_uiFound)
            << "byte 114 = " << int(kCase.m_ucSplit) << ", type " << kCase.m_uiType;
    }
    for (const Family& kFamily : akFamilies) {
        EXPECT_FALSE(kFamily.m_pfnTest(nullptr));
    }
    EXPECT_EQ(FindWeaponAniFamily(nullptr), 0u);
}

TEST_F(ItemInfoPredicatesTest, ARowTooShortForTheWeaponTypeIsInNoFamily) {
    TableWriter kWriter(ItemInfoHolder::kVersion);
    TableRecord kRecord;
    // The id takes bytes 0 and 1, the zeros reach byte 113, the 1 lands at 114 and the type starts
    // at 2 + 112 + 1 + 108 = 223. Only two of its four bytes are there. Type 18 is in family 90
    // when whole, so a test of the low bytes alone would wrongly hold.
    kRecord.U16(1).Zeros(112).U8(1).Zeros(108).U16(18); // ends inside the type
    ASSERT_TRUE(kWriter.AddRecord(kRecord));
    const std::string kPath = m_kFolder.PathOf("Short.brn");
    ASSERT_TRUE(kWriter.Write(kPath));
    ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    // The row itself must be found, or the checks below would pass merely because a null row is in
    // no family.
    ASSERT_NE(GetItemInfo(1), nullptr);
    EXPECT_FALSE(IsWeaponAniFamily90(GetItemInfo(1)));
    EXPECT_EQ(FindWeaponAniFamily(GetItemInfo(1)), 0u);
}

TEST_F(ItemInfoPredicatesTest, SetRowsAreFoundByTheirExactNameInRowOrder) {
    // The tags tell which row answers. "Alpha" is there twice, with 1 and 3, and the lookup must
    // give 1, the first. "Beta" is in the view table but not in the effect table, so each finder
    // must read its own.
    Load<SetItemViewHolder>({Named("Alpha", 0, 1), Named("Beta", 0, 2), Named("Alpha", 0, 3)});
    Load<SetItemEffectHolder>({Named("Gamma", 0, 4), Named("Alpha", 0, 5)});
    Load<SetItemHolder>({Named("SetA", 33, 6), Named("SetB", 33, 7), Named("SetA", 33, 8)});
    using Finder = const std::uint8_t* (*)(const char*);
    struct Case {
        Finder m_pfnFind;
        const char* m_pcName;
        int m_iTag; // the tag byte after the found row's name; -1: none found
    };
    const Case akCases[] = {
        {&FindSetItemViewByName, "Alpha", 1},   {&FindSetItemViewByName, "Beta", 2},
        {&FindSetItemViewByName, "Alph", -1},   {&FindSetItemViewByName, "alpha", -1},
        {&FindSetItemViewByName, "", -1},       {&FindSetItemViewByName, nullptr, -1},
        {&FindSetItemEffectByName, "Alpha", 5}, {&FindSetItemEffectByName, "Beta", -1},
        {&FindSetItemEffectByName, "", -1},     {&FindSetItemEffectByName, nullptr, -1},
    };
    for (const Case& kCase : akCases) {
        const std::uint8_t* pucRow = kCase.m_pfnFind(kCase.m_pcName);
        const char* pcName = kCase.m_pcName != nullptr ? kCase.m_pcName : "(null)";
        if (kCase.m_iTag < 0) {
            EXPECT_EQ(pucRow, nullptr) << pcName;
        } else {
            ASSERT_NE(pucRow, nullptr) << pcName;
            EXPECT_EQ(pucRow[32], kCase.m_iTag) << pcName;
        }
    }

    // The list starts with one entry, so that a call which cleared it would show: 1 held + 2 rows
    // of "SetA" = 3.
    std::vector<const std::uint8_t*> kRows = {nullptr};
    FindSetItemRows("SetA", kRows);
    ASSERT_EQ(kRows.size(), 3u) << "appended after what the list held";
    EXPECT_EQ(kRows[1][33 + 32], 6);
    EXPECT_EQ(kRows[2][33 + 32], 8);
    // Neither a null name nor a mere prefix of the set names adds a row, so the size stays 3.
    FindSetItemRows(nullptr, kRows);
    FindSetItemRows("Set", kRows);
    EXPECT_EQ(kRows.size(), 3u);
}

TEST_F(ItemInfoPredicatesTest, BelongTypesAndChargedEffectsAreFoundByScan) {
    // The id 70000 does not fit 16 bits (it would shrink to 4464), so the lookup has to compare
    // all four bytes. The tag follows them at byte 4.
    std::vector<TableRecord> kBelong(3);
    kBelong[0].U32(5).U8(1);
    kBelong[1].U32(70000).U8(2);
    kBelong[2].U32(5).U8(3);
    Load<BelongTypeInfoHolder>(kBelong);
    ASSERT_NE(FindBelongTypeInfo(5), nullptr);
    EXPECT_EQ(FindBelongTypeInfo(5)[4], 1) << "the first row of the id";
    ASSERT_NE(FindBelongTypeInfo(70000), nullptr);
    EXPECT_EQ(FindBelongTypeInfo(70000)[4], 2);
    EXPECT_EQ(FindBelongTypeInfo(6), nullptr);

    // The third row has an empty name, which a null name must not match. Byte 0 holds the low byte
    // of the id, so 1 means the first "Wing" row.
    LoadChargedRows({{1, "Wing", 2, 10}, {2, "Wing", 28, 20}, {3, "", 3, 30}});
    ASSERT_NE(FindChargedEffectByName("Wing"), nullptr);
    EXPECT_EQ(FindChargedEffectByName("Wing")[0], 1);
    EXPECT_EQ(FindChargedEffectByName("Win"), nullptr);
    EXPECT_EQ(FindChargedEffectByName(nullptr), nullptr);
}
