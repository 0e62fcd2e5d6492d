/*
 * Builds the set-item, grade-option and upgrade tables in memory, each returned as a TableWriter
 * for the caller to finish. The builders share one pattern: Begin, the columns, then one record
 * per row with its fields in column order. Names link the tables: row 0 of the set table carries
 * the set name of the view table and the effect name of the effect table. With rows at 0 a table
 * has columns but no records.
 */
#include "tools/sampledata/SampleToolTipTables.h"

#include <string>

namespace {

constexpr std::uint32_t kNameWidth = 32;
constexpr std::uint32_t kStatisticCount = 5;
// The name takes 32 bytes and the five statistics 10, so these start at 42 and the record ends at
// 64.
constexpr std::uint32_t kFurtherValues = 11; // offsets 42 to 62
constexpr std::uint32_t kUpgradeLevels = 13;
constexpr std::uint32_t kUpgradeKinds = 5;

TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

// Numbers from 1, so row 1 becomes "SetItemView 2". The longest stem used here is 15 characters;
// with a space and ten digits it still fits the 32-byte name.
std::string Filler(const char* stem, std::uint32_t i) {
    return std::string(stem) + " " + std::to_string(i + 1);
}

} // namespace

TableWriter BuildSampleSetItemViews(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    writer.AddColumn("DisplayName", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::string filler = Filler("SetItemView", i);
        TableRecord record;
        record.Text(i == 0 ? kSampleSetName : filler, kNameWidth)
            .Text(i == 0 ? kSampleSetDisplayName : filler, kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleSetItems(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("SetName", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Pieces", TableColumnType::U8, 1);
    writer.AddColumn("Effect", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // Filler sets are named "SetItem n", which differs from the "SetItemView n" of the view
        // table, so only row 0 has a matching view name.
        record.Text(i == 0 ? kSampleSetName : Filler("SetItem", i), kNameWidth)
            .U8(kSampleSetEffectPieces)
            .Text(i == 0 ? kSampleSetEffectName : Filler("SetItemEffect", i), kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleSetItemEffects(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Description", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::string filler = Filler("SetItemEffect", i);
        TableRecord record;
        // These names are what the set table's Effect column refers to; change them in both
        // builders together.
        record.Text(i == 0 ? kSampleSetEffectName : filler, kNameWidth)
            .Text(i == 0 ? kSampleSetEffectText : filler, kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleGradeItemOptions(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    for (std::uint32_t k = 0; k < kStatisticCount + kFurtherValues; k++) {
        writer.AddColumn("Value" + std::to_string(k), TableColumnType::U16, 2);
    }
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        record.Text(i == 0 ? kSampleGradedItem : Filler("GradeItemOption", i), kNameWidth);
        // Only the sample item has a value other than zero: 10 in Value0.
        record.U16(i == 0 ? 10 : 0);
        // Starts at 1 because the line above has already written Value0; starting at 0 would put
        // 17 values into a record of 16.
        for (std::uint32_t k = 1; k < kStatisticCount + kFurtherValues; k++) {
            record.U16(0);
        }
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleUpgradeInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Kind", TableColumnType::U32, 4);
    for (std::uint32_t level = 0; level < kUpgradeLevels; level++) {
        writer.AddColumn("Bonus" + std::to_string(level), TableColumnType::U16, 2);
    }
    for (std::uint32_t i = 0; i < rows; i++) {
        // Keeps ids within 1 to 65534, so the cast never cuts a value; longer tables repeat ids,
        // and names with them.
        const auto id = static_cast<std::uint16_t>(1 + i % 65534);
        TableRecord record;
        // The kind cycles through 0 to 4 with the row: row 7 gets id 8, "UpgradeInfo 8" and kind
        // 2.
        record.U16(id).Text("UpgradeInfo " + std::to_string(id), kNameWidth).U32(i % kUpgradeKinds);
        for (std::uint32_t level = 0; level < kUpgradeLevels; level++) {
            // Two per level in every row, from 0 at level 0 to 24 at level 12.
            record.U16(static_cast<std::uint16_t>(level * 2));
        }
        writer.AddRecord(record);
    }
    return writer;
}
