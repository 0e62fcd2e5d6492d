/*
 * Turns packed table rows into values. A row is a bare byte pointer and the size that bounds a
 * read comes back from DataTable, so the Row functions serve rows of different tables alike.
 * Callers first get a row, through a holder's FindById or the FindRowBy scan, then read fields at
 * the offsets named in the header. A null row from a failed lookup can go straight into those
 * reads, which answer false or the fallback.
 */
#include "client/characters/LookRows.h"

#include <algorithm>
#include <cstring>

#include "client/characters/ModelPartCache.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"

namespace {

// FindRowBy
//   The first row of the table whose first u16 or u32 (by the key's width) equals the key.
template <typename Holder, typename Key>
const std::uint8_t* FindRowBy(Key key) {
    // Scans from the first row, so the cost grows with the table, and with duplicate keys the
    // lowest index wins. The result points into the holder's table and is not a copy.
    const Holder* pkHolder = Holder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
        Key value = 0;
        bool bRead = false;
        // The key's type sets the field width: a two-byte Key reads a u16 and anything else goes
        // to the u32 read, so Key has to be one of those two.
        if constexpr (sizeof(Key) == 2) {
            bRead = kReader.U16(value);
        } else {
            bRead = kReader.U32(value);
        }
        // A row too short to hold the key is passed over and the scan goes on to the next.
        if (pucRow != nullptr && bRead && value == key) {
            return pucRow;
        }
    }
    return nullptr;
}

} // namespace

bool RowU8(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint8_t& rucValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return pucRow != nullptr && kRow.Seek(uiOffset) && kRow.U8(rucValue);
}

bool RowU16(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint16_t& rusValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return pucRow != nullptr && kRow.Seek(uiOffset) && kRow.U16(rusValue);
}

bool RowU32(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t& ruiValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return pucRow != nullptr && kRow.Seek(uiOffset) && kRow.U32(ruiValue);
}

std::uint8_t RowU8Or(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint8_t ucFallback) {
    std::uint8_t ucValue = 0;
    return RowU8(pucRow, uiOffset, ucValue) ? ucValue : ucFallback;
}

std::uint16_t RowU16Or(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                       std::uint16_t usFallback) {
    std::uint16_t usValue = 0;
    return RowU16(pucRow, uiOffset, usValue) ? usValue : usFallback;
}

bool RowText(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiWidth, char* pcOut,
             std::size_t uiOutSize) {
    pcOut[0] = '\0';
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (pucRow == nullptr || uiSize <= uiOffset) {
        return false;
    }
    // The field ends at the row's end when that comes first: a 100-byte row read at 90 with width
    // 32 leaves min(32, 10) = 10 bytes to search. The size test above keeps the subtraction from
    // wrapping.
    const std::size_t uiField = std::min<std::size_t>(uiWidth, uiSize - uiOffset);
    const auto* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    const void* pvEnd = std::memchr(pcText, '\0', uiField);
    const std::size_t uiText =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcText)
                         : uiField;
    // One byte of the room is kept for the terminator: 20 characters into a 16-byte buffer copy
    // 15.
    const std::size_t uiLength = std::min(uiText, uiOutSize - 1);
    std::memcpy(pcOut, pcText, uiLength);
    pcOut[uiLength] = '\0';
    return true;
}

bool RowWholeText(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiWidth,
                  char* pcOut, std::size_t uiOutSize) {
    pcOut[0] = '\0';
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (pucRow == nullptr || !kRow.Seek(uiOffset)) {
        return false;
    }
    // Remaining is taken after the Seek, so it counts from the offset: offset 90 in a 100-byte row
    // gives 10.
    const std::size_t uiField = uiWidth != 0 ? uiWidth : kRow.Remaining();
    return uiField != 0 && kRow.Text(pcOut, uiOutSize, uiField);
}

std::uint32_t RowU32Or(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                       std::uint32_t uiFallback) {
    std::uint32_t uiValue = 0;
    return RowU32(pucRow, uiOffset, uiValue) ? uiValue : uiFallback;
}

const std::uint8_t* LookItemInfo(std::uint16_t usItemId) {
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

const std::uint8_t* LookItemView(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

const std::uint8_t* FindEquipTypeRow(std::uint32_t uiId) {
    return FindRowBy<ItemViewEquipTypeInfoHolder, std::uint32_t>(uiId);
}

const std::uint8_t* FindUpEffectRow(std::uint16_t usId) {
    return FindRowBy<UpEffectHolder, std::uint16_t>(usId);
}

const std::uint8_t* FindNpcViewInfo(std::uint16_t usId) {
    return FindRowBy<NPCViewInfoHolder, std::uint16_t>(usId);
}

bool IsTwoPieceWeapon(const std::uint8_t* pucItemInfo) {
    // A null or short row counts as not two-piece.
    std::uint32_t uiKind = 0;
    return RowU32(pucItemInfo, kItemWeaponKindOffset, uiKind) && (uiKind == 17 || uiKind == 18);
}

std::string RowName(const std::uint8_t* pucRow, std::uint32_t uiOffset) {
    return ReadModelPartRowName(pucRow, uiOffset, kTableNameLength);
}
