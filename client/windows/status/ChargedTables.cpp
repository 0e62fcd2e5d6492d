/*
 * Finds item-mall rows by the start of their name: the two lookups share one scan, which reads a
 * row's name through ReadChargedText and compares it with the wanted text.
 */
#include "client/windows/status/ChargedTables.h"

#include <cstring>

#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"

namespace {

// FindByNamePrefix
//   The first row of the holder's table whose name field at the offset begins with pcName.
template <typename Holder>
const std::uint8_t* FindByNamePrefix(const char* pcName, std::uint32_t uiOffset) {
    if (pcName == nullptr) {
        return nullptr;
    }
    // Only this many characters count, so "Ring" also finds "Ring02", and an empty text matches
    // the first row whose name can be read.
    const std::size_t uiLength = std::strlen(pcName);
    return FirstRowWhere<Holder>([&](const std::uint8_t* pucRow) {
        char acName[kChargedNameSize + 1];
        // The read comes first: a row too short for the field is passed over and its unfilled
        // buffer never compared.
        return ReadChargedText(pucRow, uiOffset, acName) &&
               std::strncmp(acName, pcName, uiLength) == 0;
    });
}

} // namespace

bool ReadChargedText(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                     char (&acText)[kChargedNameSize + 1]) {
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    // The array's 33 bytes leave room for a terminator after a name that fills all 32.
    return kReader.Seek(uiOffset) && kReader.Text(acText, sizeof(acText), kChargedNameSize);
}

const std::uint8_t* FindChargedIconItem(const char* pcName) {
    return FindByNamePrefix<ChargedIconItemHolder>(pcName, kChargedIconNameOffset);
}

const std::uint8_t* FindChargedMessageItem(const char* pcName) {
    return FindByNamePrefix<ChargedMessageItemHolder>(pcName, kChargedMessageNameOffset);
}
