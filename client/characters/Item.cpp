#include "client/characters/Item.h"

#include <new>

#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"

namespace {

// The width of the stack count at record offset 2 by class: 1, 2 or 4 bytes, 0 for none.
std::uint32_t CountWidth(std::uint32_t uiClass) {
    switch (uiClass) {
    case 0:
    case 12:
    case 14:
    case 19:
    case 20:
    case 22:
    case 25:
        return 1;
    case 1:
    case 3:
    case 21:
        return 2;
    case 2:
        return 4;
    default:
        return 0;
    }
}

} // namespace

Item::Item(const ItemRecord& kRecord, const std::uint8_t* pucInfo, std::uint32_t uiClass,
           std::uint32_t uiMaxStack)
    : m_kRecord(kRecord), m_pucInfo(pucInfo), m_uiClass(uiClass), m_uiMaxStack(uiMaxStack) {}

Item* Item::CreateFromRecord(const ItemRecord& kRecord) {
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    if (kRecord.m_usItemId == ItemRecord::kNoItem || pkHolder == nullptr) {
        return nullptr;
    }
    const std::uint8_t* pucInfo = pkHolder->FindById(kRecord.m_usItemId);
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucInfo);
    std::uint32_t uiClass = 0;
    std::uint32_t uiMaxStack = 0;
    if (pucInfo == nullptr || !kReader.Seek(kClassOffset) || !kReader.U32(uiClass) ||
        !kReader.U32(uiMaxStack) || uiClass >= kClassCount) {
        return nullptr;
    }
    Item* pkItem = new (std::nothrow) Item(kRecord, pucInfo, uiClass, uiMaxStack);
    if (pkItem != nullptr) {
        pkItem->IncRefCount();
    }
    return pkItem;
}

std::uint32_t Item::GetCount() const {
    switch (CountWidth(m_uiClass)) {
    case 1:
        return m_kRecord.m_aucData[0];
    case 2:
        return LittleEndian::Load<std::uint16_t>(m_kRecord.m_aucData);
    case 4:
        return LittleEndian::Load<std::uint32_t>(m_kRecord.m_aucData);
    default:
        return 1;
    }
}

std::uint32_t Item::GetAmount() const {
    if (m_uiClass != kAmountClass) {
        return 0;
    }
    return LittleEndian::Load<std::uint32_t>(m_kRecord.m_aucData);
}

std::uint32_t Item::GetMaxStack() const {
    return m_uiMaxStack;
}
