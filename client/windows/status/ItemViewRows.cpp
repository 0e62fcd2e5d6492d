#include "client/windows/status/ItemViewRows.h"

#include "client/services/DataTableHolders.h"
#include "client/windows/travel/RowFields.h"

namespace {

// ReadIcon
//   The u32 cell index and the name after it; false when the row is too short for either.
bool ReadIcon(const std::uint8_t* pucRow, std::uint32_t uiIndexOffset, std::uint32_t uiNameOffset,
              std::int32_t& riIndex, char (&acName)[kKtIconNameSize]) {
    std::uint32_t uiIndex = 0;
    if (!ReadRowU32(pucRow, uiIndexOffset, uiIndex) ||
        !ReadRowName(pucRow, uiNameOffset, acName, kKtIconNameSize)) {
        return false;
    }
    riIndex = static_cast<std::int32_t>(uiIndex);
    return true;
}

// ReadColor
//   Three u32 components 4 bytes apart from uiOffset; false when the row is too short.
bool ReadColor(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t (&auiColor)[3]) {
    for (std::uint32_t i = 0; i < 3; i++) {
        if (!ReadRowU32(pucRow, uiOffset + 4 * i, auiColor[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

const std::uint8_t* GetItemViewInfo(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

bool ReadItemViewInfo(const std::uint8_t* pucRow, KtItemViewInfo& rkInfo) {
    KtItemViewInfo kInfo;
    if (!ReadIcon(pucRow, kItemViewIconIndexOffset, kItemViewIconNameOffset, kInfo.m_iIconIndex,
                  kInfo.m_acIconName) ||
        !ReadIcon(pucRow, kItemViewSecondIndexOffset, kItemViewSecondNameOffset,
                  kInfo.m_iSecondIndex, kInfo.m_acSecondName) ||
        !ReadIcon(pucRow, kItemViewThirdIndexOffset, kItemViewThirdNameOffset, kInfo.m_iThirdIndex,
                  kInfo.m_acThirdName) ||
        !ReadColor(pucRow, kItemViewBorderOffset, kInfo.m_auiBorder) ||
        !ReadColor(pucRow, kItemViewFillOffset, kInfo.m_auiFill)) {
        return false;
    }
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
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucEntry = kTable.GetRecord(i);
        std::uint32_t uiEntryId = 0;
        if (ReadRowU32(pucEntry, kItemShopViewIdOffset, uiEntryId) && uiEntryId == uiId) {
            return pucEntry;
        }
    }
    return nullptr;
}

bool ReadItemShopViewInfo(const std::uint8_t* pucEntry, KtItemShopViewInfo& rkInfo) {
    KtItemShopViewInfo kInfo;
    if (!ReadIcon(pucEntry, kItemShopViewIconIndexOffset, kItemShopViewIconNameOffset,
                  kInfo.m_iIconIndex, kInfo.m_acIconName) ||
        !ReadIcon(pucEntry, kItemShopViewSecondIndexOffset, kItemShopViewSecondNameOffset,
                  kInfo.m_iSecondIndex, kInfo.m_acSecondName) ||
        !ReadIcon(pucEntry, kItemShopViewThirdIndexOffset, kItemShopViewThirdNameOffset,
                  kInfo.m_iThirdIndex, kInfo.m_acThirdName) ||
        !ReadColor(pucEntry, kItemShopViewColorOffset, kInfo.m_auiColor)) {
        return false;
    }
    rkInfo = kInfo;
    return true;
}
