/*
 * Builds the charged-effect, icon, message and tip tables in memory and returns each as a
 * TableWriter for the caller to finish. Every builder starts with Begin, declares its columns,
 * then appends one record per row with the fields in the same order and widths as the columns. The
 * potion's id and name lead the first three tables, which ties its effect, icon and message
 * together. With rows at 0 a table has columns but no records.
 */
#include "tools/sampledata/SampleStatusTables.h"

#include <iterator>
#include <string>

namespace {

constexpr std::uint32_t kNameWidth = 32;
constexpr std::uint32_t kTipTextOffset = 32;
constexpr std::uint32_t kTipTextWidth = 256;

// The kinds of the two effects: none that the client counts, and the storage extension.
constexpr std::uint32_t kPotionKind = 0;
constexpr std::uint32_t kStorageKind = 3;

// The potion's icon: cell 3 of the abnormal-state sheet.
constexpr std::uint32_t kPotionIconCell = 3;
constexpr const char kPotionIconSheet[] = "AbState01";
constexpr const char kPotionDisplayName[] = "Mall Potion";

// FillerId / FillerName
//   The id and name of filler row i (past the named rows): ids from 1 + i, the table's stem
//   and the id.
std::uint16_t FillerId(std::uint32_t i) {
    // The modulo keeps ids within 1 to 65534, so the cast never cuts a value. Row 2 gets id 3; row
    // 65534 starts again at 1, so ids repeat in longer tables.
    return static_cast<std::uint16_t>(1 + i % 65534);
}
std::string FillerName(const char* stem, std::uint32_t i) {
    // A stem cut to 20 characters, a space and at most five digits make 26 characters, which fits
    // the 32-byte name field.
    return std::string(stem).substr(0, 20) + " " + std::to_string(FillerId(i));
}

// Every table here is built scrambled, so the setting is made in this one place.
TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

} // namespace

TableWriter BuildSampleChargedEffects(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    // The name ends at byte 34; these two bytes bring Kind to 36 and Value to 40.
    writer.AddColumn("Reserved", TableColumnType::U16, 2);
    writer.AddColumn("Kind", TableColumnType::U32, 4);
    writer.AddColumn("Value", TableColumnType::U32, 4);
    struct Effect {
        std::uint16_t id;
        const char* name;
        std::uint32_t kind;
        std::uint32_t value;
    };
    const Effect named[] = {{kSamplePotionEffectId, kSamplePotionEffectName, kPotionKind, 0},
                            {kSampleStorageEffectId, kSampleStorageEffectName, kStorageKind, 1}};
    for (std::uint32_t i = 0; i < rows; i++) {
        // Effect keeps only a pointer to the name, so this string has to live until the record has
        // taken its text.
        const std::string filler = FillerName("ChargedEffect", i);
        // The bound check lets a table of one row hold just the potion; with more than two rows
        // the fillers start at i = 2, as "ChargedEffect 3" with kind and value 0.
        const Effect effect =
            i < std::size(named) ? named[i] : Effect{FillerId(i), filler.c_str(), 0, 0};
        TableRecord record;
        record.U16(effect.id)
            .Text(effect.name, kNameWidth)
            .U16(0)
            .U32(effect.kind)
            .U32(effect.value);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleChargedIcons(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    // Unlike the effect table there is no reserved field here: the index follows the name
    // directly, at byte 34.
    writer.AddColumn("IconIndex", TableColumnType::U32, 4);
    writer.AddColumn("IconFile", TableColumnType::Text, kNameWidth);
    writer.AddColumn("DisplayName", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        // Only row 0 is the potion's. The other rows share its icon cell and sheet but use the
        // filler name for both name and display name.
        const bool potion = i == 0;
        const std::string filler = FillerName("ChargedIconItem", i);
        TableRecord record;
        record.U16(potion ? kSamplePotionEffectId : FillerId(i))
            .Text(potion ? kSamplePotionEffectName : filler.c_str(), kNameWidth)
            .U32(kPotionIconCell)
            .Text(kPotionIconSheet, kNameWidth)
            .Text(potion ? kPotionDisplayName : filler.c_str(), kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleChargedMessages(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::string filler = FillerName("ChargedMessageItem", i);
        TableRecord record;
        // The id and the name switch on the same test, so the potion's id never appears in row 0
        // without its name.
        record.U16(i == 0 ? kSamplePotionEffectId : FillerId(i))
            .Text(i == 0 ? kSamplePotionEffectName : filler.c_str(), kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleTips(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Number", TableColumnType::U32, 4);
    // Fills the 28 bytes between the number and the text at 32. The Zeros call below must cover
    // the same length, or the text and the levels after it would shift.
    writer.AddColumn("Reserved", TableColumnType::Text, kTipTextOffset - 4);
    writer.AddColumn("Text", TableColumnType::Text, kTipTextWidth);
    writer.AddColumn("MinLevel", TableColumnType::U8, 1);
    writer.AddColumn("MaxLevel", TableColumnType::U8, 1);
    for (std::uint32_t i = 0; i < rows; i++) {
        // The tips repeat while the number goes on counting: with three tips, row 3 shows the
        // first one again as number 4.
        const SampleTip& tip = kSampleTips[i % std::size(kSampleTips)];
        TableRecord record;
        record.U32(i + 1)
            .Zeros(kTipTextOffset - 4)
            .Text(tip.text, kTipTextWidth)
            .U8(tip.minLevel)
            .U8(tip.maxLevel);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleTipCycle(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("CycleMs", TableColumnType::U32, 4);
    // Each row asked for holds the same cycle, so it makes no difference which one is read.
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        record.U32(kSampleTipCycleMs);
        writer.AddRecord(record);
    }
    return writer;
}
