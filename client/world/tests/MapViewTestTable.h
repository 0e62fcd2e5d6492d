#pragma once

// A "MapViewInfo.brn" of the given maps for the world's tests: each row 218 bytes, its u16 id,
// its 12-byte map name, the minimap name at 118 with the minimap flag after it and the loading
// picture at 132, written into the folder and loaded into its holder.

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

struct MapViewTestRow {
    std::uint16_t m_usId = 0;
    const char* m_pcMap = "";
    const char* m_pcMiniMap = "";
    std::uint8_t m_ucMiniMapFlag = 0;
    const char* m_pcPicture = "";
};

// LoadMapViewOf
//   True when the table was written and loaded.
inline bool LoadMapViewOf(const TempFolder& kFolder, const std::vector<MapViewTestRow>& kRows) {
    TableWriter kWriter(MapViewInfoHolder::kVersion);
    for (const MapViewTestRow& kRow : kRows) {
        TableRecord kRecord;
        kRecord.U16(kRow.m_usId).Text(kRow.m_pcMap, 12).Zeros(104);
        kRecord.Text(kRow.m_pcMiniMap, 12).U8(kRow.m_ucMiniMapFlag).Zeros(1);
        kRecord.Text(kRow.m_pcPicture, 32).Zeros(54);
        kWriter.AddRecord(kRecord);
    }
    const std::string kPath = kFolder.PathOf("MapViewInfo.brn");
    return kWriter.Write(kPath) && MapViewInfoHolder::Load(kPath.c_str());
}
