#include "client/characters/Item.h"

#include <cstring>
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

// LookUpClass
//   The class of the item id's "ItemInfo.brn" row; false when there is no row to read it from.
bool LookUpClass(std::uint16_t usId, std::uint32_t& uiClass) {
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    if (usId == ItemRecord::kNoItem || pkHolder == nullptr) {
        return false;
    }
    const std::uint8_t* pucInfo = pkHolder->FindById(usId);
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucInfo);
    return pucInfo != nullptr && kReader.Seek(Item::kClassOffset) && kReader.U32(uiClass);
}

// The wire form of a class's data: its length, and how much of it the record keeps.
struct ClassData {
    std::size_t m_uiWireLength;
    std::size_t m_uiKept;
};

// The class data of classes whose fixed part ends with an option count byte c, followed by
// (c >> 1) option entries of 3 bytes; the record keeps at most 8 of them.
bool OptionData(const std::uint8_t* pucData, std::size_t uiAvailable, std::size_t uiFixed,
                ClassData& kOut) {
    if (uiAvailable < uiFixed) {
        return false;
    }
    const std::size_t uiEntries = pucData[uiFixed - 1] >> 1;
    kOut.m_uiWireLength = uiFixed + 3 * uiEntries;
    kOut.m_uiKept = uiFixed + 3 * (uiEntries < 8 ? uiEntries : 8);
    return true;
}

// MeasureClassData
//   The wire length of the class data at pucData and the bytes the record keeps; false when
//   the length cannot be read within uiAvailable bytes (the data itself is checked by the
//   caller).
bool MeasureClassData(std::uint32_t uiClass, const std::uint8_t* pucData, std::size_t uiAvailable,
                      ClassData& kOut) {
    const auto Fixed = [&kOut](std::size_t uiLength, std::size_t uiKept) {
        kOut.m_uiWireLength = uiLength;
        kOut.m_uiKept = uiKept;
        return true;
    };
    switch (uiClass) {
    case 0:
    case 12:
    case 14:
    case 19:
    case 20:
    case 22:
    case 25:
        return Fixed(1, 1);
    case 1:
    case 3:
    case 21:
        return Fixed(2, 2);
    case 2:
    case 18:
    case 24:
    case 26:
    case 27:
        return Fixed(4, 4);
    case 4:
        return OptionData(pucData, uiAvailable, 22, kOut);
    case 5:
        return OptionData(pucData, uiAvailable, 49, kOut);
    case 6:
    case 7:
    case 8:
        return OptionData(pucData, uiAvailable, 12, kOut);
    case 9:
        return Fixed(36, 36);
    case 10:
        return Fixed(8, 8);
    case 11:
    case 16:
    case 28:
        return Fixed(1, 0);
    case 13: {
        if (uiAvailable < 1) {
            return false;
        }
        const std::size_t uiEntries = pucData[0];
        return Fixed(1 + 10 * uiEntries, 1 + 10 * (uiEntries < 10 ? uiEntries : 10));
    }
    case 15: {
        if (uiAvailable < 1) {
            return false;
        }
        const std::size_t uiEntries = pucData[0] & 15;
        return Fixed(1 + 8 * uiEntries, 1 + 8 * (uiEntries < 12 ? uiEntries : 12));
    }
    case 17:
        return Fixed(0, 0);
    case 23:
    case 29:
        return Fixed(12, 12);
    case 30:
        return Fixed(9, 9);
    case 31:
        return Fixed(5, 5);
    default:
        return false;
    }
}

// Measure
//   MeasureLocatedItem, also giving the class (kClassCount or above when no item is made), the
//   id and the class data's form.
bool Measure(const std::uint8_t* puc, std::size_t uiAvailable, std::size_t& uiConsumed,
             std::uint16_t& usId, std::uint32_t& uiClass, ClassData& kData) {
    if (puc == nullptr || uiAvailable < Item::kLocatedHeaderSize) {
        return false;
    }
    usId = LittleEndian::LoadU16(puc + 3);
    uiClass = Item::kClassCount;
    kData = ClassData{0, 0};
    if (!LookUpClass(usId, uiClass)) {
        uiClass = Item::kClassCount;
        uiConsumed = Item::kLocatedHeaderSize;
        return true;
    }
    const std::uint8_t* pucData = puc + Item::kLocatedHeaderSize;
    const std::size_t uiRest = uiAvailable - Item::kLocatedHeaderSize;
    if (uiClass >= Item::kClassCount) {
        kData.m_uiWireLength = puc[0];
    } else if (!MeasureClassData(uiClass, pucData, uiRest, kData)) {
        return false;
    }
    if (kData.m_uiWireLength > uiRest) {
        return false;
    }
    uiConsumed = Item::kLocatedHeaderSize + kData.m_uiWireLength;
    return true;
}

} // namespace

bool Item::MeasureLocatedItem(const std::uint8_t* puc, std::size_t uiAvailable,
                              std::size_t& uiConsumed) {
    std::uint16_t usId = 0;
    std::uint32_t uiClass = 0;
    ClassData kData{};
    return Measure(puc, uiAvailable, uiConsumed, usId, uiClass, kData);
}

Item* Item::CreateFromPacketC(const std::uint8_t* puc, std::size_t uiAvailable,
                              std::uint16_t& usLocation, std::size_t& uiConsumed) {
    std::uint16_t usId = 0;
    std::uint32_t uiClass = 0;
    ClassData kData{};
    uiConsumed = 0;
    if (puc == nullptr || uiAvailable < kLocatedHeaderSize) {
        return nullptr;
    }
    usLocation = LittleEndian::LoadU16(puc + 1);
    std::size_t uiTaken = 0;
    if (!Measure(puc, uiAvailable, uiTaken, usId, uiClass, kData)) {
        return nullptr;
    }
    uiConsumed = uiTaken;
    if (uiClass >= kClassCount) {
        return nullptr;
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    std::memcpy(kRecord.m_aucData, puc + kLocatedHeaderSize, kData.m_uiKept);
    return CreateFromRecord(kRecord);
}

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

Item* Item::CreateById(std::uint16_t usItemId) {
    std::uint32_t uiClass = kClassCount;
    if (!LookUpClass(usItemId, uiClass)) {
        return nullptr;
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = usItemId;
    // Record offsets count the id's two bytes.
    const auto SetAt = [&kRecord](std::size_t uiRecordOffset, std::uint8_t ucValue) {
        kRecord.m_aucData[uiRecordOffset - 2] = ucValue;
    };
    switch (uiClass) {
    case 4:
        SetAt(23, 1);
        break;
    case 5:
        for (const std::size_t uiKey : {9u, 15u, 21u}) {
            LittleEndian::StoreU16(kRecord.m_aucData + (uiKey - 2), 0xFFFF);
        }
        SetAt(50, 1);
        break;
    case 6:
    case 7:
    case 8:
        SetAt(13, 1);
        break;
    default:
        break;
    }
    return CreateFromRecord(kRecord);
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
