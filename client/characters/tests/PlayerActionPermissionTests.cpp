/*
 * Writes a small state table to a temporary folder, loads it through its holder and asks the
 * permission rules about the states in it. The rules object is fetched before the load, and the
 * same reference must answer from the table afterwards. The loaded table is shared state, so the
 * test releases it at the end.
 */
#include "client/characters/PlayerActionPermission.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

TEST(PlayerActionPermissionTest, AStateIsFreeWhenItsRecordHasNoFlags) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    PlayerActionPermission& kRules = PlayerActionPermission::Get();
    EXPECT_FALSE(kRules.IsStateFree(0)) << "no table: no record";

    // Rows: u32 id, six flag bytes, then the rest of the row.
    TableWriter kWriter(BelongTypeInfoHolder::kVersion);
    kWriter.AddColumn("Id", TableColumnType::U32, 4);
    kWriter.AddColumn("Flags", TableColumnType::Text, 6);
    kWriter.AddColumn("Rest", TableColumnType::Text, 20);
    // The six bytes are flags 4 to 9 in order, so the last byte of row 7 is flag 9. Id 70000 needs
    // more than 16 bits.
    const struct {
        std::uint32_t m_uiId;
        std::uint8_t m_aucFlags[6];
    } akRows[] = {{0, {0, 0, 0, 0, 0, 0}},
                  {7, {0, 0, 0, 0, 0, 1}},
                  {9, {1, 0, 0, 0, 0, 0}},
                  {70000, {0, 0, 0, 0, 0, 0}}};
    for (const auto& kRow : akRows) {
        TableRecord kRecord;
        kRecord.U32(kRow.m_uiId);
        for (const std::uint8_t ucFlag : kRow.m_aucFlags) {
            kRecord.U8(ucFlag);
        }
        // 4 + 6 + 20 bytes match the column widths and give the 30 checked below.
        kRecord.Zeros(20);
        kWriter.AddRecord(kRecord);
    }
    const std::string kPath = kFolder.PathOf("BelongTypeInfo.brn");
    ASSERT_TRUE(kWriter.Write(kPath));
    ASSERT_TRUE(BelongTypeInfoHolder::Load(kPath.c_str()));

    EXPECT_TRUE(kRules.IsStateFree(0));
    EXPECT_TRUE(kRules.IsStateFree(70000));
    EXPECT_FALSE(kRules.IsStateFree(7)) << "flag 9 set";
    EXPECT_FALSE(kRules.IsStateFree(9)) << "flag 4 set";
    EXPECT_FALSE(kRules.IsStateFree(8)) << "no record";
    EXPECT_EQ(kRules.GetStateRecord(7).size(), 30u);
    // The rows answer the move tables too: state 7 has none of flags 5, 7 and 8.
    EXPECT_FALSE(kRules.HasFlags58(7, 1));
    BelongTypeInfoHolder::ReleaseInstance();
}
