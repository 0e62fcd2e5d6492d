/*
 * Checks that each of the 32 item classes reads its count, blocks and values from its own place in
 * the record. The main test walks a table of record offsets, one row per class, and compares every
 * getter with the bytes of a patterned record. Further tests cover stack counts, the reference
 * life of items, the costume's charged value and the weapon's title counters, and load additional
 * table rows where they need them. Offsets count from the start of the record, where the two-byte
 * id lies, so record offset 2 is data byte 0.
 */
#include "client/characters/ItemClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/characters/tests/ItemTestTables.h"
#include "platform/system/LittleEndian.h"

namespace {

using itemtest::IdOfClass;

// Releases the test's reference.
struct Release {
    // Drops a reference instead of deleting, because a slot may still hold the item. A unique_ptr
    // does not call its deleter for null, so a factory's null result can be wrapped as it is.
    void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
};
using ItemPtr = std::unique_ptr<Item, Release>;

// What a class keeps where, by record offset (0: none), as the family's table says.
struct ClassCase {
    std::uint32_t m_uiClass;
    // The count, where there is one, starts at record offset 2.
    std::uint32_t m_uiCountWidth; // 0: the count is 1
    // Whether SetCount writes. A class can have a count and still refuse it: class 14 reads a u8
    // count that SetCount leaves alone.
    bool m_bSettable;
    // What GetDataSize answers. Where it is not 0 it includes the two id bytes: class 0 gives 2 +
    // 1 = 3, and class 5 gives 2 + 49 + 8 * 3 = 75 with its room for eight options. Some classes,
    // such as 13, answer 0 although they have data on the wire.
    std::uint32_t m_uiDataSize;
    std::uint32_t m_uiUpgrade;
    // The block getters return pointers into the record, so their offsets are checked as addresses
    // and not by content.
    std::uint32_t m_uiAttr;
    std::uint32_t m_uiOption;
    std::uint32_t m_uiAttr2;
    std::uint32_t m_uiLimit;
    std::uint32_t m_uiValue32;
    std::uint32_t m_uiValue16A;
    std::uint32_t m_uiValue8;
    std::uint32_t m_uiValue16B;
};

// clang-format off
constexpr ClassCase kClassCases[] = {
    // class, count, settable, size, upgrade, attr, option, attr2, limit, v32, v16A, v8, v16B
    {0, 1, true, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 2, true, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 4, true, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, 2, true, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {4, 0, false, 48, 10, 2, 23, 13, 6, 0, 0, 0, 0},
    {5, 0, false, 75, 2, 46, 50, 0, 5, 0, 0, 0, 0},
    {6, 0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},
    {7, 0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},
    {8, 0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},
    {9, 0, false, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {10, 0, false, 10, 0, 2, 0, 0, 6, 0, 0, 0, 0},
    {11, 0, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {12, 1, true, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {13, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {14, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {15, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {16, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {17, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {18, 0, false, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {19, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {20, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {21, 2, false, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {22, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {23, 0, false, 14, 0, 4, 0, 0, 10, 0, 0, 0, 0},
    {24, 0, false, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {25, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {26, 0, false, 6, 0, 0, 0, 0, 0, 2, 0, 0, 0}, // its own GetValue32, the costume's value
    {27, 0, false, 6, 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {28, 0, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {29, 0, false, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {30, 0, false, 11, 0, 0, 0, 0, 0, 2, 6, 8, 9},
    {31, 0, false, 7, 0, 0, 0, 0, 0, 2, 0, 6, 0},
};
// clang-format on

// A record of the id whose byte at record offset k is k * 7 + 3 (mod 256), so that every field
// of every width reads a value of its own.
ItemRecord PatternRecord(std::uint16_t usId) {
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    // Starts at 2 because offsets 0 and 1 are the id, which is set separately.
    for (std::size_t k = 2; k < ItemRecord::kSize; k++) {
        // Offset 2 gets 2 * 7 + 3 = 17, and offset 37 gets 262, which the cast cuts to 6. As 7 is
        // odd, a byte value repeats only after 256 offsets.
        kRecord.m_aucData[k - 2] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return kRecord;
}

// The record bytes at a record offset, and a pointer to them (null for offset 0).
const std::uint8_t* RecordAt(const Item& kItem, std::uint32_t uiOffset) {
    // Offset 0 can stand for none because it lies in the id, where no class field can start.
    return uiOffset != 0 ? kItem.GetRecord().m_aucData + (uiOffset - 2) : nullptr;
}

// The value a getter should return for a field of the given width. A field the class lacks counts
// as 0, which is also what the getters must answer; widths other than 1 and 2 are read as u32.
std::uint32_t Loaded(const Item& kItem, std::uint32_t uiOffset, std::uint32_t uiWidth) {
    if (uiOffset == 0) {
        return 0;
    }
    const std::uint8_t* puc = RecordAt(kItem, uiOffset);
    switch (uiWidth) {
    case 1:
        return *puc;
    case 2:
        return LittleEndian::LoadU16(puc);
    default:
        return LittleEndian::LoadU32(puc);
    }
}

class ItemClassesTest : public itemtest::ItemTablesTest {};

} // namespace

TEST_F(ItemClassesTest, EveryClassAnswersFromItsOwnPartOfTheRecord) {
    // A class added without a row in the table stops the build here, so no class goes untested.
    static_assert(std::size(kClassCases) == Item::kClassCount);
    for (const ClassCase& kCase : kClassCases) {
        SCOPED_TRACE(kCase.m_uiClass);
        const ItemPtr spItem(Item::CreateFromRecord(PatternRecord(IdOfClass(kCase.m_uiClass))));
        ASSERT_NE(spItem, nullptr);
        const Item& kItem = *spItem;
        EXPECT_EQ(kItem.GetItemClass(), kCase.m_uiClass);
        EXPECT_EQ(kItem.GetItemId(), IdOfClass(kCase.m_uiClass));
        EXPECT_EQ(kItem.GetDataSize(), kCase.m_uiDataSize);
        EXPECT_TRUE(kItem.IsItem());
        EXPECT_EQ(kItem.GetMaxStack(), 10 + kCase.m_uiClass) << "the row's u32 at 106";
        // Classes without a stored count always count as one item, so they are never stacked.
        const std::uint32_t uiCount =
            kCase.m_uiCountWidth != 0 ? Loaded(kItem, 2, kCase.m_uiCountWidth) : 1;
        EXPECT_EQ(kItem.GetCount(), uiCount);
        EXPECT_EQ(kItem.IsStacked(), uiCount > 1);
        EXPECT_EQ(kItem.GetUpgradeLevel(), Loaded(kItem, kCase.m_uiUpgrade, 1));
        // Null is expected where the class has no such block.
        EXPECT_EQ(kItem.GetAttrBlock(), RecordAt(kItem, kCase.m_uiAttr));
        EXPECT_EQ(kItem.GetOptionBlock(), RecordAt(kItem, kCase.m_uiOption));
        EXPECT_EQ(kItem.GetAttrBlock2(), RecordAt(kItem, kCase.m_uiAttr2));
        EXPECT_EQ(kItem.GetLimitValue(), Loaded(kItem, kCase.m_uiLimit, 4));
        EXPECT_EQ(kItem.GetValue32(), Loaded(kItem, kCase.m_uiValue32, 4));
        EXPECT_EQ(kItem.GetValue16A(), Loaded(kItem, kCase.m_uiValue16A, 2));
        EXPECT_EQ(kItem.GetValue8(), Loaded(kItem, kCase.m_uiValue8, 1));
        EXPECT_EQ(kItem.GetValue16B(), Loaded(kItem, kCase.m_uiValue16B, 2));
        // Class 24 alone has an amount, read from the first four data bytes, while its count stays
        // 1.
        EXPECT_EQ(kItem.GetAmount(), kCase.m_uiClass == 24 ? Loaded(kItem, 2, 4) : 0u);

        // SetCount stores the byte zero-extended over the whole count, or changes nothing.
        const ItemRecord kBefore = kItem.GetRecord();
        // 200 is above 127, so a sign-extended store would read back as a huge number in the wide
        // counts.
        spItem->SetCount(200);
        if (kCase.m_bSettable) {
            EXPECT_EQ(kItem.GetCount(), 200u);
            // Everything behind the count must be untouched. For class 1, with its u16 count, the
            // comparison starts at data byte 2.
            EXPECT_EQ(std::memcmp(kItem.GetRecord().m_aucData + kCase.m_uiCountWidth,
                                  kBefore.m_aucData + kCase.m_uiCountWidth,
                                  ItemRecord::kDataSize - kCase.m_uiCountWidth),
                      0);
        } else {
            // Where the count cannot be set, the whole record must stay as it was, id included.
            EXPECT_EQ(std::memcmp(&kItem.GetRecord(), &kBefore, sizeof(kBefore)), 0);
        }
    }
}

TEST_F(ItemClassesTest, TheStackCountsOfThePartsCases) {
    ItemRecord kRecord;
    kRecord.m_usItemId = IdOfClass(0);
    kRecord.m_aucData[0] = 5;
    const ItemPtr spClass0(Item::CreateFromRecord(kRecord));
    ASSERT_NE(spClass0, nullptr);
    EXPECT_EQ(spClass0->GetCount(), 5u);
    EXPECT_TRUE(spClass0->IsStacked());
    spClass0->SetCount(200);
    EXPECT_EQ(spClass0->GetCount(), 200u);

    kRecord = ItemRecord{};
    kRecord.m_usItemId = IdOfClass(2);
    // 70000 is 0x11170 and needs more than 16 bits, so a count read too narrow would be noticed.
    LittleEndian::StoreU32(kRecord.m_aucData, 70000);
    const ItemPtr spClass2(Item::CreateFromRecord(kRecord));
    ASSERT_NE(spClass2, nullptr);
    EXPECT_EQ(spClass2->GetCount(), 70000u);
    // Writing only the low byte would leave 0x11103, which is 69891, instead of 3.
    spClass2->SetCount(3);
    EXPECT_EQ(spClass2->GetCount(), 3u) << "the u8 is zero-extended over all 32 bits";

    const ItemPtr spWeapon(Item::CreateFromRecord(PatternRecord(IdOfClass(5))));
    ASSERT_NE(spWeapon, nullptr);
    // A weapon has no count field, so this must change nothing; the count stays at 1.
    spWeapon->SetCount(9);
    EXPECT_EQ(spWeapon->GetCount(), 1u);
    EXPECT_FALSE(spWeapon->IsStacked());
    EXPECT_EQ(spWeapon->GetDataSize(), 75u);
}

TEST_F(ItemClassesTest, ItemsOfOneIdAreOfOneKind) {
    const ItemPtr spFirst(Item::CreateFromRecord(PatternRecord(IdOfClass(0))));
    ItemRecord kOther;
    // This record carries the id and no pattern, so the two items agree in their id alone.
    kOther.m_usItemId = IdOfClass(0);
    const ItemPtr spSecond(Item::CreateFromRecord(kOther));
    const ItemPtr spOtherId(Item::CreateFromRecord(PatternRecord(IdOfClass(1))));
    ASSERT_TRUE(spFirst && spSecond && spOtherId);
    EXPECT_TRUE(spFirst->IsSameKind(spSecond.get())) << "whatever their records hold";
    EXPECT_FALSE(spFirst->IsSameKind(spOtherId.get()));
    EXPECT_FALSE(spFirst->IsSameKind(nullptr));
}

TEST_F(ItemClassesTest, ItemsAreLiveEngineObjectsWithTheirRows) {
    // Only the item of class 4 gets a view row; the item of class 9 stays without one to show the
    // null view.
    LoadViewRows({IdOfClass(4)});
    // The live count spans the whole process, so the test compares with this starting value and
    // not with a fixed number.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    Item* pkShown = Item::CreateFromRecord(PatternRecord(IdOfClass(4)));
    Item* pkPlain = Item::CreateFromRecord(PatternRecord(IdOfClass(9)));
    ASSERT_TRUE(pkShown != nullptr && pkPlain != nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 2);
    EXPECT_EQ(pkShown->GetRefCount(), 1u) << "the caller's reference";
    EXPECT_NE(pkShown->GetView(), nullptr);
    EXPECT_EQ(pkPlain->GetView(), nullptr) << "no icon row";
    EXPECT_NE(pkPlain->GetInfo(), nullptr);

    // A stored reference keeps the item after the caller lets go.
    CountedItem* pkSlot = nullptr;
    // The slot takes a reference of its own. It must start out null, as it does here, since
    // assigning replaces what the slot held.
    AssignCountedItem(pkSlot, pkShown);
    // The caller's reference goes and the slot's keeps the item, so the live count below does not
    // change.
    pkShown->DecRefCount();
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 2);
    // Gives up the last reference, which destroys the item.
    ReleaseCountedItem(pkSlot);
    pkPlain->DecRefCount();
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(ItemClassesTest, ACostumeTakesItsFullValueFromAChargedEffectOfKind28) {
    std::vector<itemtest::ItemRow> kRows = itemtest::StandardRows();
    kRows.push_back({200, "Costume28", 26});
    kRows.push_back({201, "Costume27", 26});
    kRows.push_back({202, "Unnamed", 26});
    LoadItemRows(kRows);
    // The effect is found by the item's name and must be of kind 28. Costume27 has only an effect
    // of kind 27 and Unnamed has none, so both get 0; Costume28 has two that fit, and the first
    // one's 1234 wins over 999.
    LoadChargedRows(
        {{1, "Costume27", 27, 500}, {2, "Costume28", 28, 1234}, {3, "Costume28", 28, 999}});
    struct Case {
        std::uint16_t m_usId;
        std::uint32_t m_uiCharged;
    };
    const Case akCases[] = {{200, 1234}, {201, 0}, {202, 0}};
    for (const Case& kCase : akCases) {
        ItemRecord kRecord;
        kRecord.m_usItemId = kCase.m_usId;
        // The value in the record is separate from the charged value: 80 here, whatever the effect
        // table says.
        LittleEndian::StoreU32(kRecord.m_aucData, 80);
        const ItemPtr spItem(Item::CreateFromRecord(kRecord));
        ASSERT_NE(spItem, nullptr) << kCase.m_usId;
        ASSERT_EQ(spItem->GetItemClass(), Item::kCostumeClass);
        // The cast relies on the class check just above, which ends the test for any other class.
        auto* pkCostume = static_cast<Class26Item*>(spItem.get());
        EXPECT_EQ(pkCostume->GetChargedValue(), kCase.m_uiCharged) << kCase.m_usId;
        EXPECT_EQ(pkCostume->GetValue32(), 80u);
        // The new value must land in the record itself, not only in the object.
        pkCostume->SetValue32(79);
        EXPECT_EQ(LittleEndian::LoadU32(spItem->GetRecord().m_aucData), 79u);
    }
}

TEST_F(ItemClassesTest, AKillRaisesEachMatchingTitleBelowItsLevelsMaximum) {
    // Monster 7: levels at 3 and 5 kills; monster 8: one level at 2; monster 9: no levels.
    LoadTitleRows({{7, 0, 3}, {7, 1, 5}, {8, 0, 2}});
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usKey;
        std::uint32_t m_uiValue;
        std::uint16_t m_usKilled;
        std::uint32_t m_uiAfter;
    };
    // The low 28 bits count kills and the top four are flags that must survive. With levels at 3
    // and 5, 0x50000003 still rises to 0x50000004 because the next level allows it, while
    // 0xF0000005 stays.
    const Case akCases[] = {
        {"below the first level", 7, 0xA0000001, 7, 0xA0000002},
        {"the next level's maximum", 7, 0x50000003, 7, 0x50000004},
        {"at the last level's maximum", 7, 0xF0000005, 7, 0xF0000005},
        {"past the last level's maximum", 7, 0x00000009, 7, 0x00000009},
        {"another monster's title", 8, 0x00000000, 7, 0x00000000},
        {"at its only level's maximum", 8, 0x30000002, 8, 0x30000002},
        {"a monster without levels", 9, 0x00000000, 9, 0x00000000},
    };
    for (const Case& kCase : akCases) {
        ItemRecord kRecord;
        kRecord.m_usItemId = IdOfClass(5);
        for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
            // Title entries are 6 bytes long, a u16 key and a u32 value, and start at record
            // offsets 9, 15 and 21. Entry 1 therefore begins at data byte 9 + 6 - 2 = 13.
            std::uint8_t* puc = kRecord.m_aucData + (9 + 6 * i - 2);
            // The tested key sits in the middle entry and the others are free, so the search has
            // to go past the first entry.
            LittleEndian::StoreU16(puc, i == 1 ? kCase.m_usKey : 0xFFFF);
            // All entries get the same value, so raising the wrong one would show in the check
            // below.
            LittleEndian::StoreU32(puc + 2, kCase.m_uiValue);
        }
        const ItemPtr spItem(Item::CreateFromRecord(kRecord));
        ASSERT_NE(spItem, nullptr);
        static_cast<Weapon*>(spItem.get())->AddTitleKill(kCase.m_usKilled);
        for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
            const std::uint8_t* puc = spItem->GetRecord().m_aucData + (9 + 6 * i - 2);
            EXPECT_EQ(LittleEndian::LoadU32(puc + 2), i == 1 ? kCase.m_uiAfter : kCase.m_uiValue)
                << kCase.m_pcName << ", entry " << i;
        }
    }
}

TEST_F(ItemClassesTest, AFullCounterNeverReachesTheFlags) {
    // With this maximum the level sets no bound below the 28-bit counter, so the counter's own
    // limit is what must stop the raise.
    LoadTitleRows({{7, 0, 0xFFFFFFFF}});
    ItemRecord kRecord;
    kRecord.m_usItemId = IdOfClass(5);
    LittleEndian::StoreU16(kRecord.m_aucData + 7, 7);
    // The counter is full. Adding one would carry into the flags and give 0x70000000.
    LittleEndian::StoreU32(kRecord.m_aucData + 9, 0x6FFFFFFF);
    const ItemPtr spItem(Item::CreateFromRecord(kRecord));
    ASSERT_NE(spItem, nullptr);
    static_cast<Weapon*>(spItem.get())->AddTitleKill(7);
    EXPECT_EQ(LittleEndian::LoadU32(spItem->GetRecord().m_aucData + 9), 0x6FFFFFFFu);
}

TEST_F(ItemClassesTest, Class29ShowsItsTitleCounters) {
    const ItemPtr spItem(Item::CreateFromRecord(PatternRecord(IdOfClass(29))));
    ASSERT_NE(spItem, nullptr);
    // Data byte 8 is record offset 10; the pointer leads into the item's own record.
    EXPECT_EQ(static_cast<Class29Item*>(spItem.get())->GetTitleCounters(),
              spItem->GetRecord().m_aucData + 8);
}
