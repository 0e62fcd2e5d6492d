/*
 * Builds the empty table and its records separately: the column list and the chain of appends
 * describe the same 156 bytes, so a change to one's order or widths needs the same change in the
 * other.
 */
#include "tools/tablewriter/AmbienceTableWriter.h"

TableWriter MakeAmbienceTable(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    writer.AddColumn("Id", TableColumnType::U32, 4);
    // Id's 4 bytes plus these 28 put Sound at 32.
    writer.AddColumn("Reserved1", TableColumnType::Text, 28);
    writer.AddColumn("Sound", TableColumnType::Text, 96);
    writer.AddColumn("CentreX", TableColumnType::F32, 4);
    writer.AddColumn("CentreY", TableColumnType::F32, 4);
    writer.AddColumn("Radius", TableColumnType::F32, 4);
    writer.AddColumn("Unused", TableColumnType::F32, 4);
    writer.AddColumn("Reserved2", TableColumnType::U32, 4);
    writer.AddColumn("Volume", TableColumnType::U32, 4);
    writer.AddColumn("Kind", TableColumnType::U32, 4);
    return writer;
}

TableRecord AmbienceTableRecord(std::uint32_t id, const AmbienceTableEmitter& emitter) {
    TableRecord record;
    record.U32(id).Zeros(28).Text(emitter.sound, 96);
    // The emitter's zero is written as given, not forced to 0.
    record.Float(emitter.x).Float(emitter.y).Float(emitter.radius).Float(emitter.zero);
    // The literal 0 fills Reserved2 at 144, which keeps the volume at 148.
    record.U32(0).U32(emitter.volume).U32(emitter.kind);
    return record;
}
