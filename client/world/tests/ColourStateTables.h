#pragma once

// Abnormal-state rows that give characters a light colour of their own, for the world's tests
// and benchmarks: an "AbState.brn" row (id, the name "-" at 2, the kind at 34, no sub-state
// at 212) and an "AbStateView.brn" row (id, the colour bytes red first at 326, no icon, effect
// or end effect: "-" at 329, 361 and 434), and a table of rows written and loaded into its
// holder.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace colourstate {

using Row = std::vector<std::uint8_t>;

inline Row StateRow(std::uint16_t usId, std::uint32_t uiKind) {
    Row kRow(260, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    kRow[2] = '-';
    LittleEndian::StoreU32(kRow.data() + 34, uiKind);
    kRow[212] = '-';
    return kRow;
}

inline Row ViewRow(std::uint16_t usId, std::uint32_t uiKey) {
    Row kRow(527, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    kRow[326] = static_cast<std::uint8_t>(uiKey & 0xFF);
    kRow[327] = static_cast<std::uint8_t>((uiKey >> 8) & 0xFF);
    kRow[328] = static_cast<std::uint8_t>((uiKey >> 16) & 0xFF);
    kRow[329] = '-';
    kRow[361] = '-';
    kRow[434] = '-';
    return kRow;
}

// WriteAndLoad
//   The rows as Holder's table in the folder, loaded; false when either fails.
template <typename Holder>
bool WriteAndLoad(const TempFolder& kFolder, const std::vector<Row>& kRows) {
    TableWriter kWriter(Holder::kVersion);
    for (const Row& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
}

} // namespace colourstate
