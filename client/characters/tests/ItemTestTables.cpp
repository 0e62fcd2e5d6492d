/*
 * Packs plain row structs into binary table files in the fixture's temporary folder and loads them
 * back, so the item tests run on parsed tables. The Load methods append fields in record order,
 * hand the records to a writer made for that table's version, then write the file and load it.
 * SetUp loads the standard rows; a test calls a Load method again for other data. Loaded tables
 * outlive the fixture object, so TearDown releases them.
 */
#include "client/characters/tests/ItemTestTables.h"

#include "client/services/DataTableHolders.h"
#include "client/services/LevelTables.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace itemtest {

namespace {

// WriteAndLoad
//   Writes the table as the named file and loads it through the holder.
template <typename Holder>
void WriteAndLoad(const TempFolder& kFolder, const TableWriter& kWriter) {
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    // A failed assertion returns from this helper alone: the load is skipped, but the calling test
    // runs on with the failure recorded.
    ASSERT_TRUE(kWriter.Write(kPath));
    ASSERT_TRUE(Holder::Load(kPath.c_str()));
}

} // namespace

std::vector<ItemRow> StandardRows() {
    std::vector<ItemRow> kRows;
    for (std::uint32_t uiClass = 0; uiClass <= 32; uiClass++) {
        kRows.push_back({IdOfClass(uiClass), "Class" + std::to_string(uiClass), uiClass,
                         10 + uiClass, static_cast<std::uint8_t>(uiClass)});
    }
    return kRows;
}

void ItemTablesTest::SetUp() {
    ASSERT_TRUE(m_kFolder.IsValid());
    LoadItemRows(StandardRows());
}

void ItemTablesTest::TearDown() {
    ItemInfoHolder::ReleaseInstance();
    ItemViewInfoHolder::ReleaseInstance();
    ChargedEffectHolder::ReleaseInstance();
    GetWeaponTitleTable().Release();
}

void ItemTablesTest::LoadItemRows(const std::vector<ItemRow>& kRows) {
    TableWriter kWriter(ItemInfoHolder::kVersion);
    for (const ItemRow& kRow : kRows) {
        TableRecord kRecord;
        // The order and padding produce the offsets: 2 + 20 + 76 puts the kind byte at 98, and 3
        // zeros after it put the class at 102. Inserting a field shifts the ones behind it.
        kRecord.U16(kRow.m_usId).Text(kRow.m_kName, 20).Zeros(76).U8(kRow.m_ucKind).Zeros(3);
        kRecord.U32(kRow.m_uiClass).U32(kRow.m_uiMaxStack).U32(kRow.m_uiPosition);
        // The split byte at 114 and 108 zeros put the weapon type at 223; 4 more zeros end the
        // record at 231.
        kRecord.U8(kRow.m_ucSplit).Zeros(108).U32(kRow.m_uiWeaponType).Zeros(4);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
    }
    WriteAndLoad<ItemInfoHolder>(m_kFolder, kWriter);
}

void ItemTablesTest::LoadViewRows(const std::vector<std::uint16_t>& kIds) {
    TableWriter kWriter(ItemViewInfoHolder::kVersion);
    for (const std::uint16_t usId : kIds) {
        TableRecord kRecord;
        kRecord.U16(usId).Text("View", 32);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
    }
    WriteAndLoad<ItemViewInfoHolder>(m_kFolder, kWriter);
}

void ItemTablesTest::LoadChargedRows(const std::vector<ChargedRow>& kRows) {
    TableWriter kWriter(ChargedEffectHolder::kVersion);
    for (const ChargedRow& kRow : kRows) {
        TableRecord kRecord;
        kRecord.U16(kRow.m_usId).Text(kRow.m_kName, 34).U32(kRow.m_uiKind).U16(kRow.m_usValue);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
    }
    WriteAndLoad<ChargedEffectHolder>(m_kFolder, kWriter);
}

void ItemTablesTest::LoadTitleRows(const std::vector<TitleRow>& kRows) {
    TableWriter kWriter(kWeaponTitleDataVersion);
    kWriter.SetRecordSize(kWeaponTitleDataRecordDataSize + 2);
    for (const TitleRow& kRow : kRows) {
        TableRecord kRecord;
        kRecord.U16(kRow.m_usId).U8(kRow.m_ucLevel).Text("Title", 32).U32(kRow.m_uiThreshold);
        kRecord.Zeros(25);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
    }
    const std::string kPath = m_kFolder.PathOf("WeaponTitleData.brn");
    ASSERT_TRUE(kWriter.Write(kPath));
    ASSERT_TRUE(LoadWeaponTitleData(kPath.c_str()));
}

} // namespace itemtest
