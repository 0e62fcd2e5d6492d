/*
 * Checks the item name index and the start-up hooks of the character tables. An index test writes
 * rows into a temporary table, loads it into the ItemInfoHolder and calls BuildItemNameIndex,
 * which works from the table loaded at that moment. Lookups are then compared with the rows of
 * that same table. Index, table and hooks are global, so the fixture empties the first two after
 * each test and the hook test puts the former hooks back.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/characters/ItemNameIndex.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/DataTableHolders.h"
#include "client/services/StartupTableHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

class ItemNameIndexTest : public testing::Test {
protected:
    void TearDown() override {
        // The table goes first: a rebuild before the release would fill the index from it again.
        ItemInfoHolder::ReleaseInstance();
        BuildItemNameIndex(); // empties the index with the table gone
    }

    // Loads an "ItemInfo.brn" of the rows (id, then the record data after the id).
    void LoadItems(const std::vector<std::string>& kRows) {
        TableWriter kWriter(ItemInfoHolder::kVersion);
        // Ids count up from 1 in the order of the list, so Row(2) is the second entry.
        std::uint16_t usId = 1;
        for (const std::string& kData : kRows) {
            TableRecord kRecord;
            // The bytes go in unpadded, which lets a test write rows shorter than the name field.
            kRecord.U16(usId++).Bytes(kData.data(), kData.size());
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }

    // The data of a row's name field: the name padded with zeros to 20 bytes, then more.
    static std::string Named(const std::string& kName) {
        std::string kField = kName;
        kField.resize(kItemNameSize, '\0');
        return kField + std::string(90, '\x07');
    }

    const std::uint8_t* Row(std::uint16_t usId) const {
        // Tests compare this pointer itself, so the index has to answer with the table's own row.
        return ItemInfoHolder::Instance()->FindById(usId);
    }

    TempFolder m_kFolder;
};

} // namespace

TEST_F(ItemNameIndexTest, NamesFindTheirRowsAndTheFirstOfANameStays) {
    // Row 3 repeats the name of row 1 and row 4 has none, which leaves two names out of four rows.
    LoadItems({Named("Sword"), Named("Shield"), Named("Sword"), Named("")});
    BuildItemNameIndex();
    EXPECT_EQ(GetItemNameIndexSize(), 2u) << "the empty name is left out";
    EXPECT_EQ(FindItemInfoByName("Sword"), Row(1));
    EXPECT_EQ(FindItemInfoByName("Shield"), Row(2));
    EXPECT_EQ(FindItemInfoByName("sword"), nullptr) << "compared exactly";
    EXPECT_EQ(FindItemInfoByName("Swor"), nullptr);
    EXPECT_EQ(FindItemInfoByName(""), nullptr);
    EXPECT_EQ(FindItemInfoByName(nullptr), nullptr);
}

TEST_F(ItemNameIndexTest, ShortRowsAreAbsentAndAFullFieldEndsWithIt) {
    const std::string kFull(kItemNameSize, 'X'); // no terminator in its 20 bytes
    // The third row has 19 bytes, one short of the name field, so it is left out like "Tiny".
    LoadItems({"Tiny", kFull + "Tail", kFull.substr(0, kItemNameSize - 1)});
    BuildItemNameIndex();
    EXPECT_EQ(GetItemNameIndexSize(), 1u);
    EXPECT_EQ(FindItemInfoByName("Tiny"), nullptr) << "a row too short for its name field";
    EXPECT_EQ(FindItemInfoByName(kFull.c_str()), Row(2));
    EXPECT_EQ(FindItemInfoByName((kFull + "Tail").c_str()), nullptr);
}

TEST_F(ItemNameIndexTest, RebuildingForgetsTheOldTable) {
    LoadItems({Named("Sword")});
    BuildItemNameIndex();
    ASSERT_NE(FindItemInfoByName("Sword"), nullptr);
    ItemInfoHolder::ReleaseInstance();
    BuildItemNameIndex();
    EXPECT_EQ(GetItemNameIndexSize(), 0u);
    EXPECT_EQ(FindItemInfoByName("Sword"), nullptr);
}

TEST(CharacterTableHooksTest, TheStartUpLoadRunsTheCharactersSteps) {
    // Setting a hook returns the one in place before, which is kept for the end of the test.
    const ItemNameIndexHook pfnIndex = SetItemNameIndexHook(nullptr);
    const PlayerActionFilesHook pfnActions = SetPlayerActionFilesHook(nullptr);
    EXPECT_FALSE(RunLoadPlayerActionFiles()) << "no step installed";
    SetItemNameIndexHook(BuildItemNameIndex);
    SetPlayerActionFilesHook(LoadPlayerActionFiles);
    EXPECT_TRUE(RunLoadPlayerActionFiles());
    // Restores the former hook and checks in the same call that the step set above was still
    // installed.
    EXPECT_EQ(SetItemNameIndexHook(pfnIndex), &BuildItemNameIndex);
    EXPECT_EQ(SetPlayerActionFilesHook(pfnActions), &LoadPlayerActionFiles);
}
