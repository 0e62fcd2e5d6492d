/*
 * Copies a text field out of a table row, bounded by the field's size, the row's size and the
 * first zero byte.
 */
#include "client/shell/login/LookRowText.h"

#include "client/services/DataTable.h"

std::string GetLookRowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField) {
    std::string kText;
    if (pucRow == nullptr) {
        return kText;
    }
    const std::size_t uiRowSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (uiRowSize <= uiOffset) {
        return kText;
    }
    // A 40-byte row with offset 33 and field 32 ends at 40, not 65.
    const std::size_t uiEnd =
        uiOffset + (uiRowSize - uiOffset < uiField ? uiRowSize - uiOffset : uiField);
    for (std::size_t i = uiOffset; i < uiEnd && pucRow[i] != 0; i++) {
        kText.push_back(static_cast<char>(pucRow[i]));
    }
    return kText;
}
