/*
 * Picks single fields out of the raw abnormal-state rows for the character code. Most lookups take
 * an id, fetch its row and let RowReaderAt place a BoundedReader at the field's offset, so a null
 * or short row ends as false, null or None instead of a read past its end. The sub-state lookup
 * chains two tables: the id gives a row, that row a name, and the name the second row.
 */
#include "client/characters/AbStateRows.h"

#include <cstring>

#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"

namespace {

// RowReaderAt
//   A reader of the row moved to the offset; false for a null row or an offset past its end.
bool RowReaderAt(const std::uint8_t* pucRow, std::size_t uiOffset, BoundedReader& kReader) {
    if (pucRow == nullptr) {
        return false;
    }
    kReader = DataTable::GetRecordReaderOf(pucRow);
    return kReader.Seek(uiOffset);
}

} // namespace

bool ReadAbStateRowName(const std::uint8_t* pucRow, std::size_t uiOffset,
                        char (&acName)[kAbStateNameSize + 1]) {
    BoundedReader kReader(nullptr, 0);
    return RowReaderAt(pucRow, uiOffset, kReader) &&
           kReader.Text(acName, sizeof(acName), kAbStateNameSize);
}

bool IsAbStateNameNone(const char* pcName) {
    return pcName == nullptr || pcName[0] == '\0' || std::strcmp(pcName, "-") == 0;
}

bool GetAbStateKind(std::uint16_t usId, std::uint32_t& uiKind) {
    return RowU32(GetAbStateInfo(usId), kAbStateKindOffset, uiKind);
}

const std::uint8_t* GetAbStateSubStateRow(std::uint16_t usId) {
    char acName[kAbStateNameSize + 1];
    // The read has to come first: acName is uninitialised until it succeeds, and the name test
    // must not see it before that.
    if (!ReadAbStateRowName(GetAbStateInfo(usId), kAbStateSubStateNameOffset, acName) ||
        IsAbStateNameNone(acName)) {
        return nullptr;
    }
    return FindSubAbStateByName(acName);
}

bool GetAbStateViewColour(std::uint16_t usId, std::uint32_t& uiColour) {
    const std::uint8_t* pucRow = GetAbStateViewInfo(usId);
    std::uint8_t aucColour[3];
    BoundedReader kReader(nullptr, 0);
    if (!RowReaderAt(pucRow, kAbStateViewColourOffset, kReader) ||
        !kReader.Bytes(aucColour, sizeof(aucColour))) {
        return false;
    }
    // Bytes 0x10, 0x20, 0x30 give 0x302010. The output is written only once the three bytes are
    // read, so a caller's default survives a failure.
    uiColour = static_cast<std::uint32_t>(aucColour[0]) |
               static_cast<std::uint32_t>(aucColour[1]) << 8 |
               static_cast<std::uint32_t>(aucColour[2]) << 16;
    return true;
}

AbStateGroup GetAbStateViewGroup(std::uint16_t usId) {
    char acGroup[kAbStateViewGroupSize + 1];
    BoundedReader kReader(nullptr, 0);
    if (!RowReaderAt(GetAbStateViewInfo(usId), kAbStateViewGroupOffset, kReader) ||
        !kReader.Text(acGroup, sizeof(acGroup), kAbStateViewGroupSize)) {
        return AbStateGroup::None;
    }
    // The match is exact and case-sensitive: "Buff" ends as None.
    if (std::strcmp(acGroup, "BUFF") == 0) {
        return AbStateGroup::Buff;
    }
    if (std::strcmp(acGroup, "DEBUFF") == 0) {
        return AbStateGroup::Debuff;
    }
    return AbStateGroup::None;
}
