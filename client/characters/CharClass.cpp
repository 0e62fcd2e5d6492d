/*
 * Maps a class id to the first id of its line by arithmetic and to its display name through the
 * class name table. The name is copied into one static buffer that each call overwrites.
 */
#include "client/characters/CharClass.h"

#include <algorithm>
#include <cstring>

#include "client/services/DataTableHolders.h"

namespace {

constexpr std::uint8_t kLineLength = 5;
constexpr std::uint8_t kLastClassId = 25;

// "ClassName.brn" row: the display name, up to 64 bytes at 21.
constexpr std::size_t kClassNameOffset = 21;
constexpr std::size_t kClassNameSize = 64;

} // namespace

std::uint8_t GetBaseClassId(std::uint8_t ucClassId) {
    if (ucClassId < 1 || ucClassId > kLastClassId) {
        return 0;
    }
    // Integer division drops the place in the line: id 8 gives 7 / 5 = 1, then 1 * 5 + 1 = 6.
    return static_cast<std::uint8_t>((ucClassId - 1) / kLineLength * kLineLength + 1);
}

const char* GetClassName(std::uint8_t ucClassId) {
    static char s_acName[kClassNameSize + 1];
    s_acName[0] = '\0';
    const ClassNameHolder* pkHolder = ClassNameHolder::Instance();
    const std::uint8_t* pucRow =
        pkHolder != nullptr ? pkHolder->GetTable().GetRecord(ucClassId) : nullptr;
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    // Also keeps the subtraction below from wrapping around for a short row.
    if (uiSize <= kClassNameOffset) {
        return s_acName;
    }
    // The name runs to its terminator, the end of its field or the row's end.
    const char* pcName = reinterpret_cast<const char*>(pucRow + kClassNameOffset);
    const std::size_t uiLength =
        strnlen(pcName, std::min(kClassNameSize, uiSize - kClassNameOffset));
    std::memcpy(s_acName, pcName, uiLength);
    s_acName[uiLength] = '\0';
    return s_acName;
}
