/*
 * Tests the list of charged effects the server sends: adding and removing records, replacing the
 * whole list from a message, and summing effect values by kind. Records are built as wire bytes
 * and go into the program's one list; kinds and values come from a small effect table written to a
 * temporary folder and loaded through its holder. Keys reads the list back in both directions, so
 * most checks of its contents test the links as well. List, table and hook are shared by the whole
 * process, so the fixture clears them after each test.
 */
#include "client/shell/ChargedEffectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/ChargedEffectHooks.h"
#include "client/services/DataTableHolders.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// One row of the effect table. A list record names it by id; kind and value stand only in the
// table.
struct EffectRow {
    std::uint16_t m_usId;
    std::uint32_t m_uiKind;
    std::uint32_t m_uiValue;
};

// The 14 wire bytes of a record.
std::vector<std::uint8_t> Wire(std::uint32_t uiKey, std::uint16_t usId, std::uint32_t uiA = 0,
                               std::uint32_t uiB = 0) {
    ByteBuilder kBytes;
    // 4 + 2 + 4 + 4 = 14 bytes with no padding, so the two values start at the unaligned offsets 6
    // and 10.
    kBytes.U32(uiKey).U16(usId).U32(uiA).U32(uiB);
    return std::vector<std::uint8_t>(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

class ChargedEffectListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ChargedEffectList::Get().Clear();
    }
    void TearDown() override {
        ChargedEffectList::Get().Clear();
        ChargedEffectHolder::ReleaseInstance();
        // Without a hook the services get 0 again, which the "before installation" check depends
        // on.
        SetChargedEffectValueHook(nullptr);
    }

    // LoadTable
    //   "ChargedEffect.brn" with the rows: id, name, kind at 36, value at 40.
    void LoadTable(const std::vector<EffectRow>& kRows) {
        TableWriter kWriter(ChargedEffectHolder::kVersion);
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        // The widths set the offsets: 2 for the id and 34 for the name put the kind at 36 and the
        // value at 40. Changing either width moves both fields.
        kWriter.AddColumn("Name", TableColumnType::Text, 34);
        kWriter.AddColumn("Kind", TableColumnType::U32, 4);
        kWriter.AddColumn("Value", TableColumnType::U32, 4);
        for (const EffectRow& kRow : kRows) {
            TableRecord kRecord;
            // The width here must match the 34 of the Name column.
            kRecord.U16(kRow.m_usId).Text("Effect" + std::to_string(kRow.m_usId), 34);
            kRecord.U32(kRow.m_uiKind).U32(kRow.m_uiValue);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ChargedEffect.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        // The table stays loaded in the holder until TearDown releases it, so a test can also
        // check what happens before this call.
        ASSERT_TRUE(ChargedEffectHolder::Load(kPath.c_str()));
    }

    // Keys
    //   The keys of the list, head to tail, checked against the walk back from the tail.
    static std::vector<std::uint32_t> Keys() {
        std::vector<std::uint32_t> kKeys;
        const ChargedEffectList& kList = ChargedEffectList::Get();
        for (const ChargedEffectRecord* pkRecord = kList.GetHead(); pkRecord != nullptr;
             pkRecord = pkRecord->m_pkNext) {
            kKeys.push_back(pkRecord->m_uiKey);
        }
        std::vector<std::uint32_t> kBack;
        for (const ChargedEffectRecord* pkRecord = kList.GetTail(); pkRecord != nullptr;
             pkRecord = pkRecord->m_pkPrev) {
            // Inserting at the front turns the backward walk into head-to-tail order, so the two
            // vectors can be compared directly. A wrong m_pkPrev or a stale tail shows up as a
            // difference.
            kBack.insert(kBack.begin(), pkRecord->m_uiKey);
        }
        EXPECT_EQ(kBack, kKeys);
        EXPECT_EQ(kList.GetCount(), kKeys.size());
        return kKeys;
    }

    TempFolder m_kFolder;
};

} // namespace

TEST_F(ChargedEffectListTest, AddKeepsTheWireFieldsInArrivalOrder) {
    ChargedEffectList& kList = ChargedEffectList::Get();
    // The bytes of the key and of the first value all differ, so a field read in the wrong byte
    // order or from the wrong offset can't match by chance.
    EXPECT_TRUE(kList.Add(Wire(0x11223344, 7, 0xAABBCCDD, 5).data()));
    EXPECT_TRUE(kList.Add(Wire(2, 8).data()));
    // Null is refused and adds no record: the keys below are still just the two added.
    EXPECT_FALSE(kList.Add(nullptr));
    ASSERT_NE(kList.GetHead(), nullptr);
    EXPECT_EQ(kList.GetHead()->m_uiKey, 0x11223344u);
    EXPECT_EQ(kList.GetHead()->m_usEffectId, 7);
    EXPECT_EQ(kList.GetHead()->m_auiValues[0], 0xAABBCCDDu);
    EXPECT_EQ(kList.GetHead()->m_auiValues[1], 5u);
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{0x11223344, 2}));
    kList.Clear();
    EXPECT_EQ(Keys(), std::vector<std::uint32_t>{});
    EXPECT_EQ(kList.GetHead(), nullptr);
    EXPECT_EQ(kList.GetTail(), nullptr);
}

TEST_F(ChargedEffectListTest, RemoveKeyRemovesEveryRecordOfTheKey) {
    struct Case {
        std::vector<std::uint32_t> m_kKeys;
        std::uint32_t m_uiRemove;
        std::vector<std::uint32_t> m_kLeft;
    };
    const Case akCases[] = {
        {{1, 2, 1, 3}, 1, {2, 3}}, // two records of one key, head among them
        {{1, 2, 3}, 3, {1, 2}},    // the tail
        {{5, 5, 5}, 5, {}},        // all
        {{1, 2}, 9, {1, 2}},       // none
        {{4}, 4, {}},
    };
    for (const Case& kCase : akCases) {
        ChargedEffectList& kList = ChargedEffectList::Get();
        // The list is shared, so each case has to drop the previous one's records, the added 77
        // included.
        kList.Clear();
        for (std::uint32_t uiKey : kCase.m_kKeys) {
            kList.Add(Wire(uiKey, 1).data());
        }
        kList.RemoveKey(kCase.m_uiRemove);
        EXPECT_EQ(Keys(), kCase.m_kLeft) << "removing " << kCase.m_uiRemove;
        // Add links the new record behind the tail, so a tail left pointing at a removed record
        // shows here. After {5, 5, 5} loses 5 the list is empty, and 77 must become both head and
        // tail.
        kList.Add(Wire(77, 1).data());
        EXPECT_EQ(Keys().back(), 77u) << "the tail is right after a removal";
    }
}

TEST_F(ChargedEffectListTest, KindsAndValuesComeFromTheEffectTable) {
    ChargedEffectList& kList = ChargedEffectList::Get();
    kList.Add(Wire(1, 10).data());
    // Starts at 99 to show that a failed lookup still writes 0 to the result.
    std::uint32_t uiValue = 99;
    // Key 1 is already in the list with effect 10, but without a table its kind can't be known.
    EXPECT_FALSE(kList.HasKind(2)) << "no table";
    EXPECT_FALSE(GetChargedEffectValue(2, uiValue));
    EXPECT_EQ(uiValue, 0u);

    // Key 1 was added before this load and still counts below, so kinds are looked up when asked
    // for and not when a record is added.
    LoadTable({{10, 2, 1}, {11, 2, 2}, {12, 3, 4}, {10, 9, 100}}); // id 10 again: not used
    kList.Add(Wire(2, 11).data());
    kList.Add(Wire(3, 12).data());
    kList.Add(Wire(4, 12).data());
    kList.Add(Wire(5, 55).data()); // no row: adds nothing
    struct Case {
        std::uint32_t m_uiKind;
        bool m_bHas;
        std::uint32_t m_uiValue;
    };
    // Kind 2 is 1 + 2 = 3, from effects 10 and 11. Kind 3 is 4 + 4 = 8, as effect 12 is in the
    // list twice and both records count. Kind 9 stands only in the second row for id 10, so it is
    // absent, and effect 55, having no row, must not pass for kind 0.
    const Case akCases[] = {{2, true, 3}, {3, true, 8}, {9, false, 0}, {0, false, 0}};
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kList.HasKind(kCase.m_uiKind), kCase.m_bHas) << kCase.m_uiKind;
        EXPECT_EQ(GetChargedEffectValue(kCase.m_uiKind, uiValue), kCase.m_bHas);
        EXPECT_EQ(uiValue, kCase.m_uiValue) << kCase.m_uiKind;
    }

    // The services ask through their hook.
    EXPECT_EQ(::GetChargedEffectValue(kChargedEffectStorageExtension), 0) << "before installation";
    SetChargedEffectValueHook(ChargedEffectValueForServices);
    // The same 8 as for kind 3 above, now reached through the hook and returned directly.
    EXPECT_EQ(::GetChargedEffectValue(kChargedEffectStorageExtension), 8);
}

TEST_F(ChargedEffectListTest, TheFullListMessageReplacesTheList) {
    ChargedEffectList& kList = ChargedEffectList::Get();
    // This record isn't in the message, so it must be gone afterwards; if the message only added
    // to the list, key 100 would remain.
    kList.Add(Wire(100, 1).data());
    const std::vector<std::uint8_t> kFirst = Wire(1, 10);
    const std::vector<std::uint8_t> kSecond = Wire(2, 11);
    ByteBuilder kBody;
    // The body is a 2-byte count and then the records: 2 + 2 * 14 = 30 bytes.
    kBody.U16(2).Bytes(kFirst.data(), kFirst.size()).Bytes(kSecond.data(), kSecond.size());
    EXPECT_TRUE(kList.LoadFromMessage(kBody.Data(), kBody.Size()));
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2}));

    // A body shorter than its count changes nothing.
    ByteBuilder kOther;
    kOther.U16(3).Bytes(kFirst.data(), kFirst.size());
    // 29 bytes are one short for two records. The next body claims three, which needs 44 bytes,
    // but holds 16; the last has 1 byte, too few even for the count.
    EXPECT_FALSE(kList.LoadFromMessage(kBody.Data(), kBody.Size() - 1));
    EXPECT_FALSE(kList.LoadFromMessage(kOther.Data(), kOther.Size()));
    EXPECT_FALSE(kList.LoadFromMessage(nullptr, 10));
    EXPECT_FALSE(kList.LoadFromMessage(kBody.Data(), 1));
    // The old list survives four refusals, so the length has to be checked before anything is
    // cleared.
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2}));

    // A count of 0 is a valid message and not a short one: it succeeds and empties the list.
    const std::uint8_t aucEmpty[2] = {0, 0};
    EXPECT_TRUE(kList.LoadFromMessage(aucEmpty, sizeof(aucEmpty)));
    EXPECT_EQ(kList.GetCount(), 0u);
}
