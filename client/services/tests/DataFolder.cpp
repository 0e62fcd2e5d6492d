/*
 * Gives a test a temporary client folder and builds small table files for it. The constructor aims
 * the client directories at the folder, Write turns a TableWriter into bytes and stores them under
 * ResSystem, and PathOf gives the path to hand to a loader. The directories are program-wide
 * state, so two of these objects must not be alive at once.
 */
#include "client/services/tests/DataFolder.h"

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/WordFilters.h"

DataFolder::DataFolder() {
    // The directories are left as they were when either folder could not be made.
    if (m_folder.IsValid() && m_folder.MakeFolder("ResSystem")) {
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
    }
}

DataFolder::~DataFolder() {
    // Holders would otherwise outlive the test, and a later one could find them already loaded.
    ReleaseAllDataTableHolders();
    ResetWordFilters();
    InitClientDirectories();
}

bool DataFolder::Write(std::string_view name, const TableWriter& writer) const {
    const std::vector<std::uint8_t> bytes = writer.Build();
    return WriteBytes(name,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DataFolder::WriteBytes(std::string_view name, std::string_view bytes) const {
    return m_folder.WriteFile("ResSystem/" + std::string(name), bytes);
}

std::string DataFolder::PathOf(std::string_view name) const {
    return JoinPath(GetDataDir(), std::string(name).c_str());
}

TableWriter IdNameTable(std::uint32_t version, std::uint32_t idSize,
                        const std::vector<std::uint16_t>& ids) {
    TableWriter writer(version);
    writer.AddColumn("Id", idSize == 1 ? TableColumnType::U8 : TableColumnType::U16, idSize);
    writer.AddColumn("Name", TableColumnType::Text, 32);
    for (const std::uint16_t id : ids) {
        TableRecord record;
        if (idSize == 1) {
            // The cast keeps the low byte, so id 257 would be stored as 1.
            record.U8(static_cast<std::uint8_t>(id));
        } else {
            record.U16(id);
        }
        record.Text("Row " + std::to_string(id), 32);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter TextTable(std::uint32_t version, std::initializer_list<TextRow> rows) {
    TableWriter writer(version);
    for (const TextRow& row : rows) {
        TableRecord record;
        const std::string text = row.text;
        // The last text takes its own length and an ending zero: "one" makes a record of 4 + 32 +
        // 32 + 4 = 72 bytes.
        record.U32(row.id).Text(row.voice, 32).Text(row.sound, 32).Text(text, text.size() + 1);
        writer.AddRecord(record);
    }
    return writer;
}
