/*
 * Ties an item's record to its table rows and answers questions from them. The constructor looks
 * both rows up once by item id; later calls read fields at fixed offsets through bounded readers,
 * or pick an offset by item class.
 */
#include "client/characters/Item.h"

#include "client/characters/ItemClassLayout.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"

namespace {

const std::uint8_t* FindViewRow(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

} // namespace

Item::Item(const ItemRecord& kRecord)
    : m_kRecord(kRecord), m_pkInfo(GetItemInfo(kRecord.m_usItemId)),
      m_pkView(FindViewRow(kRecord.m_usItemId)) {}

std::uint32_t Item::GetMaxStack() const {
    BoundedReader kRow = DataTable::GetRecordReaderOf(m_pkInfo);
    std::uint32_t uiMaxStack = 0;
    // A row too short for the field gives 0, not 1.
    return kRow.Seek(kMaxStackOffset) && kRow.U32(uiMaxStack) ? uiMaxStack : 0;
}

bool Item::IsSameKind(const Item* pkOther) const {
    if (pkOther == nullptr || pkOther->GetItemId() != GetItemId()) {
        return false;
    }
    BoundedReader kMine = DataTable::GetRecordReaderOf(m_pkInfo);
    BoundedReader kTheirs = DataTable::GetRecordReaderOf(pkOther->m_pkInfo);
    std::uint8_t ucMine = 0;
    std::uint8_t ucTheirs = 0;
    // Both bytes must be readable: if either row is too short the answer is false, even for an
    // item compared with itself.
    return kMine.Seek(kKindByteOffset) && kMine.U8(ucMine) && kTheirs.Seek(kKindByteOffset) &&
           kTheirs.U8(ucTheirs) && ucMine == ucTheirs;
}

std::uint32_t Item::GetLimitValue() const {
    const std::uint32_t uiClass = GetItemClass();
    // The range test must come first, since the class indexes the table; offset 0 marks a class
    // without a limit value.
    if (uiClass >= kClassCount || kItemClassLayouts[uiClass].m_ucLimitValue == 0) {
        return 0;
    }
    return LittleEndian::LoadU32(At(kItemClassLayouts[uiClass].m_ucLimitValue));
}
