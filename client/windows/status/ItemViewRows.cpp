/*
 * Turns raw table rows into values the item slots can use. Lookups hand out a pointer to a row's
 * bytes or null, by id index, by name or by a scan over the entries, and the Read functions copy
 * fields out of such a row through a BoundedReader. Lookup results can go straight into a Read
 * function, since a null row makes it return false. A row pointer points into the loaded table, so
 * the caller only reads it.
 */
#include "client/windows/status/ItemViewRows.h"

#include <algorithm>
#include <cstring>

#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"

namespace {

// The width of a name field in the rows.
constexpr std::size_t kNameFieldSize = 32;

// ReadIcon
//   The u32 cell index and the name field; false when the row is too short for either.
bool ReadIcon(BoundedReader& rkRow, std::uint32_t uiIndexOffset, std::uint32_t uiNameOffset,
              std::int32_t& riIndex, char (&acName)[kKtIconNameSize]) {
    // The chain stops at the first read that fails, so riIndex may already be written when the
    // name fails. Callers therefore pass fields of a local struct, not the caller's own.
    return rkRow.Seek(uiIndexOffset) && rkRow.I32(riIndex) && rkRow.Seek(uiNameOffset) &&
           rkRow.Text(acName, sizeof(acName), kNameFieldSize);
}

// ReadColor
//   Three u32 components one after the other from uiOffset; false when the row is too short.
bool ReadColor(BoundedReader& rkRow, std::uint32_t uiOffset, std::uint32_t (&auiColor)[3]) {
    return rkRow.Seek(uiOffset) && rkRow.U32(auiColor[0]) && rkRow.U32(auiColor[1]) &&
           rkRow.U32(auiColor[2]);
}

} // namespace

const std::uint8_t* GetItemViewInfo(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    // A missing holder gives the same null as an id without a row, so callers test one result
    // only.
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

const std::uint8_t* FindItemViewInfoByName(const char* pcName) {
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    return FirstRowWhere<ItemViewInfoHolder>([pcName](const std::uint8_t* pucRow) {
        BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
        // One byte more than the field, so a name that fills the whole 32 bytes still gets its
        // terminator and compares in full.
        char acName[kItemViewNameSize + 1];
        return kRow.Seek(kItemViewNameOffset) &&
               kRow.Text(acName, sizeof(acName), kItemViewNameSize) &&
               std::strcmp(acName, pcName) == 0;
    });
}

bool ReadItemViewId(const std::uint8_t* pucRow, std::uint16_t& rusItemId) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return kRow.Seek(kItemViewIdOffset) && kRow.U16(rusItemId);
}

bool ReadItemViewDescription(const std::uint8_t* pucRow, char* pcText, std::size_t uiSize) {
    if (pcText == nullptr || uiSize == 0) {
        return false;
    }
    // The buffer is terminated before the row is looked at, so each later failure leaves an empty
    // text and not the caller's old bytes.
    pcText[0] = '\0';
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (pucRow == nullptr || !kRow.Seek(kItemViewDescriptionOffset)) {
        return false;
    }
    // A row may end inside the field: what it has of the text is the text.
    const std::size_t uiField = std::min<std::size_t>(kItemViewDescriptionSize, kRow.Remaining());
    // A row of 300 bytes has 22 left after offset 278, so 22 bytes are read instead of 258.
    return kRow.Text(pcText, uiSize, uiField);
}

bool ReadItemViewInfo(const std::uint8_t* pucRow, KtItemViewInfo& rkInfo) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    KtItemViewInfo kInfo;
    // Each icon block takes 36 bytes, a 4-byte index and a 32-byte name: 34 and 38, then 70 and
    // 74, then 106 and 110, which ends where the border colour starts at 142. A change to one
    // offset must keep this chain.
    if (!ReadIcon(kRow, kItemViewIconIndexOffset, kItemViewIconNameOffset, kInfo.m_iIconIndex,
                  kInfo.m_acIconName) ||
        !ReadIcon(kRow, kItemViewSecondIndexOffset, kItemViewSecondNameOffset, kInfo.m_iSecondIndex,
                  kInfo.m_acSecondName) ||
        !ReadIcon(kRow, kItemViewThirdIndexOffset, kItemViewThirdNameOffset, kInfo.m_iThirdIndex,
                  kInfo.m_acThirdName) ||
        !ReadColor(kRow, kItemViewBorderOffset, kInfo.m_auiBorder) ||
        !ReadColor(kRow, kItemViewFillOffset, kInfo.m_auiFill)) {
        return false;
    }
    // Copied only once each field was read, so a short row cannot leave the caller with half of
    // its old values replaced.
    rkInfo = kInfo;
    return true;
}

const std::uint8_t* GetItemShopViewEntry(std::uint32_t uiId) {
    const ItemShopViewHolder* pkHolder = ItemShopViewHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    // A linear scan with a cost that grows with the table; it stops at the first match, so a later
    // entry with a duplicate id is not reached.
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucEntry = kTable.GetRecord(i);
        BoundedReader kEntry = DataTable::GetRecordReaderOf(pucEntry);
        std::uint32_t uiEntryId = 0;
        // The read must succeed before the ids are compared. Otherwise an entry too short for an
        // id would match a search for 0 through the start value of uiEntryId.
        if (kEntry.Seek(kItemShopViewIdOffset) && kEntry.U32(uiEntryId) && uiEntryId == uiId) {
            return pucEntry;
        }
    }
    return nullptr;
}

bool ReadItemShopViewInfo(const std::uint8_t* pucEntry, KtItemShopViewInfo& rkInfo) {
    BoundedReader kEntry = DataTable::GetRecordReaderOf(pucEntry);
    KtItemShopViewInfo kInfo;
    if (!ReadIcon(kEntry, kItemShopViewIconIndexOffset, kItemShopViewIconNameOffset,
                  kInfo.m_iIconIndex, kInfo.m_acIconName) ||
        !ReadIcon(kEntry, kItemShopViewSecondIndexOffset, kItemShopViewSecondNameOffset,
                  kInfo.m_iSecondIndex, kInfo.m_acSecondName) ||
        !ReadIcon(kEntry, kItemShopViewThirdIndexOffset, kItemShopViewThirdNameOffset,
                  kInfo.m_iThirdIndex, kInfo.m_acThirdName) ||
        !ReadColor(kEntry, kItemShopViewColorOffset, kInfo.m_auiColor)) {
        return false;
    }
    rkInfo = kInfo;
    return true;
}
