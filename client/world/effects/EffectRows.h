#pragma once

// Field reads of the data-table rows the effects use, each within the row's own size: a field
// the row is too short for reads as absent.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"

namespace effectrows {

// U8 / U16 / U32
//   The field at uiOffset; false (kOut untouched) when the row is null or too short.
inline bool U8(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint8_t& ucOut) {
    if (!pucRow || DataTable::GetRecordDataSizeOf(pucRow) < uiOffset + 1) {
        return false;
    }
    ucOut = pucRow[uiOffset];
    return true;
}

inline bool U16(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint16_t& usOut) {
    if (!pucRow || DataTable::GetRecordDataSizeOf(pucRow) < uiOffset + 2) {
        return false;
    }
    usOut = LittleEndian::LoadU16(pucRow + uiOffset);
    return true;
}

inline bool U32(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t& uiOut) {
    if (!pucRow || DataTable::GetRecordDataSizeOf(pucRow) < uiOffset + 4) {
        return false;
    }
    uiOut = LittleEndian::LoadU32(pucRow + uiOffset);
    return true;
}

// Text
//   The zero-terminated text of a field of uiFieldSize bytes at uiOffset, cut at the field's
//   or the row's end; empty when the row is null or ends before the field.
inline std::string Text(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                        std::uint32_t uiFieldSize) {
    if (!pucRow) {
        return std::string();
    }
    const std::uint32_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (uiSize <= uiOffset) {
        return std::string();
    }
    const std::uint32_t uiMax = std::min(uiFieldSize, uiSize - uiOffset);
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    return std::string(pcText, strnlen(pcText, uiMax));
}

} // namespace effectrows
