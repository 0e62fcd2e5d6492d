/*
 * Turns the fixed action rows into the action table, seats two of those actions on furniture in a
 * second table, and draws the icon sheet that the rows' cells point into. Both tables start from
 * Begin, so both are scrambled. The picture is made in memory first, and WriteSampleActionIcons
 * then hands its bytes to the client file writer.
 */
#include "tools/sampledata/SampleActions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "testkit/ImageFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/tablewriter/TableRecord.h"

namespace {

constexpr std::uint32_t kTextWidth = 32;

TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

// CellColour
//   The colour of an icon cell: red grows with the column, blue with the row.
void CellColour(std::uint32_t cell, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    const std::uint32_t column = cell % kSampleActionSheetCells;
    // The second remainder matters only from cell 64 on, where the rows would start again at 0.
    const std::uint32_t row = cell / kSampleActionSheetCells % kSampleActionSheetCells;
    // Columns 0 to 7 give 40 to 222, which fits the byte; more cells per side would need a smaller
    // step.
    red = static_cast<std::uint8_t>(40 + 26 * column);
    green = 96;
    blue = static_cast<std::uint8_t>(40 + 26 * row);
}

} // namespace

TableWriter BuildSampleActionViewInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U8, 1);
    writer.AddColumn("Name", TableColumnType::Text, kTextWidth);
    writer.AddColumn("ToolTip", TableColumnType::Text, kTextWidth);
    writer.AddColumn("LinkedId", TableColumnType::U16, 2);
    writer.AddColumn("IconSheet", TableColumnType::Text, kTextWidth);
    writer.AddColumn("IconIndex", TableColumnType::U16, 2);
    writer.AddColumn("Page", TableColumnType::U32, 4);
    const std::uint32_t fixed = static_cast<std::uint32_t>(std::size(kSampleActionRows));
    // The fixed rows are kept whole: with ten of them, a request for 4 gives 10 rows and a request
    // for 12 adds "Action11" and "Action12".
    const std::uint32_t count = std::max(rows, fixed);
    for (std::uint32_t i = 0; i < count; i++) {
        TableRecord record;
        if (i < fixed) {
            const SampleActionRow& row = kSampleActionRows[i];
            record.U8(row.id).Text(row.command, kTextWidth).Text(row.toolTip, kTextWidth);
            record.U16(row.linkedId).Text(kSampleActionIconSheet, kTextWidth);
            record.U16(row.iconCell).U32(row.page);
        } else {
            // The one-byte ids wrap after 255, as every byte-id table's do.
            record.U8(static_cast<std::uint8_t>(1 + i % 255))
                .Text("Action" + std::to_string(i + 1), kTextWidth);
        }
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleMHEmotion(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("FurnitureId", TableColumnType::U16, 2);
    writer.AddColumn("ActionId", TableColumnType::U8, 1);
    writer.AddColumn("ActPos", TableColumnType::U8, 1);
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // The division comes first, so rows 0 and 1 share furniture 1 and rows 2 and 3 furniture
        // 2. The ids stay within 1 to 65534.
        record.U16(static_cast<std::uint16_t>(1 + i / 2 % 65534));
        record.U8(i % 2 == 0 ? kSampleSitAction : kSampleDanceAction);
        record.U8(static_cast<std::uint8_t>(i % 4));
        writer.AddRecord(record);
    }
    return writer;
}

std::string SampleActionIconSheetBytes() {
    const std::uint32_t side = kSampleActionSheetCells * kSampleActionCellPixels;
    const std::int32_t half = static_cast<std::int32_t>(kSampleActionCellPixels / 2);
    DdsWriteOptions options = Argb32DdsOptions(side, side);
    for (std::uint32_t y = 0; y < side; y++) {
        for (std::uint32_t x = 0; x < side; x++) {
            // Pixel x 40, y 70 lies in cell 70 / 32 * 8 + 40 / 32 = 17, which is column 1 of row
            // 2.
            const std::uint32_t cell =
                y / kSampleActionCellPixels * kSampleActionSheetCells + x / kSampleActionCellPixels;
            const std::uint32_t cx = x % kSampleActionCellPixels;
            const std::uint32_t cy = y % kSampleActionCellPixels;
            std::uint8_t red = 0;
            std::uint8_t green = 0;
            std::uint8_t blue = 0;
            CellColour(cell, red, green, blue);
            const bool frame = cx < 2 || cy < 2 || cx >= kSampleActionCellPixels - 2 ||
                               cy >= kSampleActionCellPixels - 2;
            // The cast to signed comes before the subtraction, as an unsigned cx below half would
            // wrap to a huge distance.
            const std::int32_t dx = std::abs(static_cast<std::int32_t>(cx) - half);
            const std::int32_t dy = std::abs(static_cast<std::int32_t>(cy) - half);
            // The diamond reaches 8 pixels from the cell's centre at 16, so it spans 8 to 24 and
            // never meets the frame at 0, 1, 30 and 31.
            if (dx + dy <= 8) {
                red = green = blue = 240;
            } else if (frame) {
                // The sum is an int, so 222 + 80 = 302 is cut to 255 before it goes back into a
                // byte.
                red = static_cast<std::uint8_t>(std::min(255, red + 80));
                green = static_cast<std::uint8_t>(std::min(255, green + 80));
                blue = static_cast<std::uint8_t>(std::min(255, blue + 80));
            }
            // Blue goes first because a 32-bit ARGB pixel is stored with its lowest byte first.
            options.data.insert(options.data.end(), {blue, green, red, 255});
        }
    }
    return WriteDds(options);
}

bool WriteSampleActionIcons(const std::string& folder, std::string& error) {
    return WriteClientFile(folder, std::string("ResMenu\\Icon\\") + kSampleActionIconSheet + ".dds",
                           SampleActionIconSheetBytes(), error);
}
