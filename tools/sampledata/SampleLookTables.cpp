/*
 * Builds the look tables for hair, hair colours, faces and class names, all by one pattern. Each
 * builder opens a scrambled writer, declares its columns and then adds the designed rows followed
 * by numbered fillers. A record's fields have to be appended in the order and width of the
 * declared columns. The hair rows are completed by AddSampleHairPartColumns and
 * AppendSampleHairParts, which continue after the fields written here.
 */
#include "tools/sampledata/SampleLookTables.h"

#include <iterator>
#include <string>

#include "tools/sampledata/SampleLookGear.h"

namespace {

constexpr std::uint8_t kFillerGrade = 3;

TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

// The row position as the one-byte key the looks carry (wrapping past 255).
std::uint8_t KeyOf(std::uint32_t i) {
    // Keys repeat every 256 rows: row 255 has key 255, row 256 has key 0 again and row 300 has 44.
    return static_cast<std::uint8_t>(i % 256);
}

// IndexName
//   A name without blanks for an index field: the display name with its blanks dropped.
std::string IndexName(const char* name) {
    std::string index;
    for (const char* p = name; *p != '\0'; p++) {
        // Only the space character is dropped, so "Hair 12" becomes "Hair12".
        if (*p != ' ') {
            index += *p;
        }
    }
    return index;
}

} // namespace

TableWriter BuildSampleHairInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("HairId", TableColumnType::U8, 1);
    writer.AddColumn("InxName", TableColumnType::Text, 32);
    writer.AddColumn("Name", TableColumnType::Text, 32);
    writer.AddColumn("Grade", TableColumnType::U8, 1);
    // The order Archer before Cleric is the file's own; the values below are appended in this same
    // order.
    for (const char* column : {"Fighter", "Archer", "Cleric", "Mage"}) {
        writer.AddColumn(column, TableColumnType::U32, 4);
    }
    AddSampleHairPartColumns(writer);
    const std::uint32_t designed = static_cast<std::uint32_t>(std::size(kSampleHairs));
    // Runs to the larger of the two counts, so a small rows never cuts off designed rows; the
    // other builders here loop the same way.
    for (std::uint32_t i = 0; i < designed || i < rows; i++) {
        TableRecord record;
        record.U8(KeyOf(i));
        if (i < designed) {
            const SampleHair& hair = kSampleHairs[i];
            record.Text(IndexName(hair.name), 32).Text(hair.name, 32).U8(hair.grade);
            record.U32(hair.fighter).U32(hair.archer).U32(hair.cleric).U32(hair.mage);
            record.U32(hair.mage); // the Joker line reads the Mage column
        } else {
            const std::string name = "Hair " + std::to_string(i);
            record.Text(IndexName(name.c_str()), 32).Text(name, 32).U8(kFillerGrade);
            // Five values: the four class columns and the Joker column that
            // AddSampleHairPartColumns declares.
            record.U32(3).U32(3).U32(3).U32(3).U32(3);
        }
        // Has to follow the Joker value, since it appends from byte 86; it takes the row position
        // to find the ponytail hair.
        AppendSampleHairParts(record, i);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleHairColorInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("ColorKey", TableColumnType::U8, 1);
    writer.AddColumn("InxName", TableColumnType::Text, 15);
    writer.AddColumn("Name", TableColumnType::Text, 30);
    writer.AddColumn("DetailTexture", TableColumnType::Text, 15);
    writer.AddColumn("Grade", TableColumnType::U8, 1);
    const std::uint32_t designed = static_cast<std::uint32_t>(std::size(kSampleHairColors));
    for (std::uint32_t i = 0; i < designed || i < rows; i++) {
        const std::string name =
            i < designed ? kSampleHairColors[i].name : "Colour " + std::to_string(i);
        const std::uint8_t grade = i < designed ? kSampleHairColors[i].grade : kFillerGrade;
        TableRecord record;
        record.U8(KeyOf(i)).Text(IndexName(name.c_str()), 15).Text(name, 30);
        // The remainder keeps the number to two digits: row 7 names "HairDetail7" and row 107
        // names it again. For the designed rows these are the names WriteSampleLookGear gives its
        // textures.
        record.Text("HairDetail" + std::to_string(i % 100), 15).U8(grade);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleFaceInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("FaceKey", TableColumnType::U8, 1);
    writer.AddColumn("Name", TableColumnType::Text, 32);
    writer.AddColumn("Grade", TableColumnType::U8, 1);
    writer.AddColumn("FaceDefaults", TableColumnType::Text, 20);
    const std::uint32_t designed = static_cast<std::uint32_t>(std::size(kSampleFaces));
    for (std::uint32_t i = 0; i < designed || i < rows; i++) {
        const std::string name = i < designed ? kSampleFaces[i].name : "Face " + std::to_string(i);
        const std::uint8_t grade = i < designed ? kSampleFaces[i].grade : kFillerGrade;
        TableRecord record;
        record.U8(KeyOf(i)).Text(name, 32).U8(grade);
        // Face model and texture numbers: the row's own number for every line and gender (255
        // would leave a character's stored numbers unchanged).
        for (std::uint32_t pair = 0; pair < 10; pair++) {
            // The remainder by 255 gives 0 to 254 and so never the reserved 255. Row 255 thus gets
            // number 0 here while its key is 255.
            record.U8(static_cast<std::uint8_t>(i % 255)).U8(static_cast<std::uint8_t>(i % 255));
        }
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleClassNames(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("ClassId", TableColumnType::U8, 1);
    writer.AddColumn("Reserved", TableColumnType::Text, 4);
    writer.AddColumn("Model", TableColumnType::Text, 16);
    writer.AddColumn("Name", TableColumnType::Text, 32);
    const std::uint32_t designed = static_cast<std::uint32_t>(std::size(kSampleClassNames));
    for (std::uint32_t i = 0; i < designed || i < rows; i++) {
        TableRecord record;
        record.U8(KeyOf(i)).Zeros(4);
        if (i < designed) {
            // The model folder is the line's first class: ids 1-5 "Fighter", 6-10 "Cleric" ...
            const std::uint32_t line = i == 0 ? 0 : (i - 1) / 5 * 5 + 1;
            record.Text(kSampleClassNames[line], 16).Text(kSampleClassNames[i], 32);
        } else {
            // Filler classes have no model folder, so the field is left empty but still takes its
            // 16 bytes.
            record.Text("", 16).Text("Class " + std::to_string(i), 32);
        }
        writer.AddRecord(record);
    }
    return writer;
}
