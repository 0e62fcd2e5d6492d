/*
 * Scans data tables row by row and returns the first match, checking each row's size before
 * touching its name. Both searches fetch the table holder on each call and treat a missing holder
 * as no match. A row found by FindMapInfoByName is what GetMapStartPosition takes to read the
 * coordinates.
 */
#include "client/shell/NameLookups.h"

#include <cstring>

#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"

std::uint8_t FindClassIdByName(const char* pcName) {
    const ClassNameHolder* pkHolder = ClassNameHolder::Instance();
    if (pcName == nullptr || pkHolder == nullptr) {
        return 0;
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::size_t uiLength = std::strlen(pcName);
    for (std::uint32_t i = 0; i < kClassNameSearchRows && i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        const std::uint32_t uiSize = kTable.GetRecordDataSize(i);
        if (pucRow == nullptr || uiSize <= kClassNameTextOffset) {
            continue;
        }
        // The name runs to its terminator or to the end of the row.
        const char* pcText = reinterpret_cast<const char*>(pucRow + kClassNameTextOffset);
        const std::size_t uiText = strnlen(pcText, uiSize - kClassNameTextOffset);
        // Comparing lengths first keeps a prefix from matching: "Ab" does not find "Abc". Case
        // matters.
        if (uiText == uiLength && std::memcmp(pcText, pcName, uiLength) == 0) {
            return pucRow[0];
        }
    }
    return 0;
}

const std::uint8_t* FindMapInfoByName(const Name12& kName) {
    const MapInfoHolder* pkHolder = MapInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        // The name must lie wholly inside the row, since Read is given only a pointer and no
        // length.
        if (pucRow == nullptr || kTable.GetRecordDataSize(i) < kMapInfoNameOffset + Name12::kSize) {
            continue;
        }
        Name12 kRowName;
        kRowName.Read(pucRow + kMapInfoNameOffset);
        if (kRowName.Equals(kName)) {
            return pucRow;
        }
    }
    return nullptr;
}

bool GetMapStartPosition(const std::uint8_t* pucMapInfo, std::uint32_t& uiX, std::uint32_t& uiY) {
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucMapInfo);
    std::uint32_t uiReadX = 0;
    std::uint32_t uiReadY = 0;
    // One Seek serves both reads, because y directly follows x. Reading into locals leaves the
    // caller's values untouched when the second read fails.
    if (!kReader.Seek(kMapInfoStartXOffset) || !kReader.U32(uiReadX) || !kReader.U32(uiReadY)) {
        return false;
    }
    uiX = uiReadX;
    uiY = uiReadY;
    return true;
}
