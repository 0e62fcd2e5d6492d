#pragma once

// A "MapInfo.brn" of the given maps for the world's tests: each row its u16 id, its 12-byte
// name and 66 zero bytes, written into the folder and loaded into its holder.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

// LoadMapInfoOf
//   True when the table was written and loaded.
inline bool LoadMapInfoOf(const TempFolder& kFolder,
                          const std::vector<std::pair<std::uint16_t, const char*>>& kMaps) {
    TableWriter kWriter(MapInfoHolder::kVersion);
    kWriter.AddColumn("Id", TableColumnType::U16, 2);
    kWriter.AddColumn("Name", TableColumnType::Text, 12);
    kWriter.AddColumn("Rest", TableColumnType::Text, 66);
    for (const auto& [usId, pcName] : kMaps) {
        TableRecord kRecord;
        kRecord.U16(usId).Text(pcName, 12).Zeros(66);
        kWriter.AddRecord(kRecord);
    }
    const std::string kPath = kFolder.PathOf("MapInfo.brn");
    return kWriter.Write(kPath) && MapInfoHolder::Load(kPath.c_str());
}
