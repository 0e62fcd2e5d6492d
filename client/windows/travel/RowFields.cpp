/*
 * Reads single fields out of table rows through a BoundedReader, whose Seek and read results
 * decide whether the row holds the field. Both functions fill a local first and write the caller's
 * output only after the read succeeds.
 */
#include "client/windows/travel/RowFields.h"

#include <cstring>

#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"

bool ReadRowU32(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t& ruiValue) {
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiValue = 0;
    if (!kReader.Seek(uiOffset) || !kReader.U32(uiValue)) {
        return false;
    }
    ruiValue = uiValue;
    return true;
}

bool ReadRowName(const std::uint8_t* pucRow, std::uint32_t uiOffset, char* pcOut,
                 std::uint32_t uiOutSize) {
    if (pcOut == nullptr || uiOutSize == 0) {
        return false;
    }
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    char acField[kRowNameFieldSize];
    if (!kReader.Seek(uiOffset) || !kReader.Bytes(acField, sizeof(acField))) {
        return false;
    }
    const void* pvEnd = std::memchr(acField, 0, sizeof(acField));
    std::uint32_t uiLength =
        pvEnd != nullptr ? static_cast<std::uint32_t>(static_cast<const char*>(pvEnd) - acField)
                         : kRowNameFieldSize;
    // One byte is kept for the terminator: a full 32-byte name read into a 16-byte buffer gives 15
    // characters and a zero. uiOutSize is at least 1 here, so the subtraction cannot wrap.
    if (uiLength > uiOutSize - 1) {
        uiLength = uiOutSize - 1;
    }
    std::memcpy(pcOut, acField, uiLength);
    pcOut[uiLength] = '\0';
    return true;
}
