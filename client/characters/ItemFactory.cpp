// The item factories: from a kept record, from an id, and from the two wire forms, which one
// table-driven reader reads for all three packet factories.

#include <algorithm>
#include <cstring>

#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"

namespace {

// The class data of a class on the wire: m_ucFixed bytes always come; where m_ucEntrySize is
// not 0, the byte m_ucCountAt of them counts (after the shift and mask) the entries that
// follow, of which the record keeps m_ucMaxKept. A class whose bytes are not stored skips them.
struct WireForm {
    std::uint8_t m_ucFixed;
    std::uint8_t m_ucCountAt;
    std::uint8_t m_ucCountShift;
    std::uint8_t m_ucCountMask;
    std::uint8_t m_ucEntrySize;
    std::uint8_t m_ucMaxKept;
    bool m_bStored;
};

constexpr WireForm Plain(std::uint8_t ucLength) {
    return {ucLength, 0, 0, 0, 0, 0, true};
}
constexpr WireForm Skipped(std::uint8_t ucLength) {
    return {ucLength, 0, 0, 0, 0, 0, false};
}
// Fixed bytes whose last is the option count byte c: bit 0 a flag, (c >> 1) 3-byte options.
constexpr WireForm Options(std::uint8_t ucFixed) {
    return {ucFixed, static_cast<std::uint8_t>(ucFixed - 1), 1, 0x7F, 3, 8, true};
}

// The wire forms of classes 0 to 31, by class.
constexpr WireForm kWireForms[Item::kClassCount] = {
    Plain(1),                      // 0: u8 count
    Plain(2),                      // 1: u16 count
    Plain(4),                      // 2: u32 count
    Plain(2),                      // 3: u16 count
    Options(22),                   // 4
    Options(49),                   // 5
    Options(12),                   // 6
    Options(12),                   // 7
    Options(12),                   // 8
    Plain(36),                     // 9
    Plain(8),                      // 10: two u32
    Skipped(1),                    // 11
    Plain(1),                      // 12: u8 count
    {1, 0, 0, 0xFF, 10, 10, true}, // 13: u8 n, n entries of 10 bytes
    Plain(1),                      // 14: u8 count
    {1, 0, 0, 0x0F, 8, 12, true},  // 15: u8 b, (b & 15) entries of 8 bytes
    Skipped(1),                    // 16
    Plain(0),                      // 17: no data
    Plain(4),                      // 18: u32
    Plain(1),                      // 19: u8 count
    Plain(1),                      // 20: u8 count
    Plain(2),                      // 21: u16 count
    Plain(1),                      // 22: u8 count
    Plain(12),                     // 23: three u32
    Plain(4),                      // 24: u32
    Plain(1),                      // 25: u8 count
    Plain(4),                      // 26: u32
    Plain(4),                      // 27: u32
    Skipped(1),                    // 28
    Plain(12),                     // 29: three u32
    Plain(9),                      // 30: u32, u32, u8
    Plain(5),                      // 31: u32, u8
};

// Which wire form a packet factory reads, and what it does with a row class above 31.
enum class Wire { Bare, Located, LocatedC };

// What the reader found of one item.
struct WireItem {
    std::size_t m_uiConsumed = 0;
    std::uint32_t m_uiClass = Item::kClassCount; // kClassCount: no item is made
    ItemRecord m_kRecord;
};

// ReadRowClass
//   The class of an "ItemInfo.brn" row; false for null or a row too short for the class and
//   the maximum stack, which every item reads (such a row counts as none).
bool ReadRowClass(const std::uint8_t* pucInfo, std::uint32_t& uiClass) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucInfo);
    std::uint32_t uiMaxStack = 0;
    return kRow.Seek(Item::kClassOffset) && kRow.U32(uiClass) && kRow.U32(uiMaxStack);
}

// ByLengthByte
//   A located item whose class data is stepped over by the length byte at offset 0; false
//   when that data does not fit.
bool ByLengthByte(const std::uint8_t* puc, std::size_t uiAvailable, WireItem& kItem) {
    const std::size_t uiLength = Item::kLocatedHeaderSize + puc[0];
    if (uiLength > uiAvailable) {
        return false;
    }
    kItem.m_uiConsumed = uiLength;
    return true;
}

// ReadClassData
//   The class data at pucData (uiRest bytes left) by its class's form: its wire length, and
//   with bRecord the bytes the record keeps copied from record offset 2. False when the data
//   does not fit.
bool ReadClassData(std::uint32_t uiClass, const std::uint8_t* pucData, std::size_t uiRest,
                   bool bRecord, WireItem& kItem, std::size_t& uiWire) {
    const WireForm& kForm = kWireForms[uiClass];
    if (uiRest < kForm.m_ucFixed) {
        return false;
    }
    std::size_t uiEntries = 0;
    if (kForm.m_ucEntrySize != 0) {
        uiEntries = (pucData[kForm.m_ucCountAt] >> kForm.m_ucCountShift) & kForm.m_ucCountMask;
    }
    uiWire = kForm.m_ucFixed + uiEntries * kForm.m_ucEntrySize;
    if (uiWire > uiRest) {
        return false;
    }
    if (bRecord && kForm.m_bStored) {
        const std::size_t uiKept =
            kForm.m_ucFixed +
            std::min<std::size_t>(uiEntries, kForm.m_ucMaxKept) * kForm.m_ucEntrySize;
        std::memcpy(kItem.m_kRecord.m_aucData, pucData, uiKept);
    }
    return true;
}

// ReadWireItem
//   Reads the item at puc in the factory's form within uiAvailable bytes: the location key
//   (located forms) into pusLocation, the consumed count, and with bRecord the record of the
//   item to make. False, nothing consumed, when the header or the class data does not fit.
bool ReadWireItem(Wire eWire, const std::uint8_t* puc, std::size_t uiAvailable,
                  std::uint16_t* pusLocation, bool bRecord, WireItem& kItem) {
    const bool bLocated = eWire != Wire::Bare;
    const std::size_t uiHeader = bLocated ? Item::kLocatedHeaderSize : Item::kBareHeaderSize;
    if (puc == nullptr || uiAvailable < uiHeader) {
        return false;
    }
    if (bLocated && pusLocation != nullptr) {
        *pusLocation = LittleEndian::LoadU16(puc + 1);
    }
    const std::uint16_t usId = LittleEndian::LoadU16(puc + uiHeader - 2);
    kItem.m_uiConsumed = uiHeader;
    if (usId == ItemRecord::kNoItem) {
        return true;
    }
    std::uint32_t uiClass = Item::kClassCount;
    if (!ReadRowClass(GetItemInfo(usId), uiClass)) {
        // Without a row the class gives no length: a located item is stepped over by its
        // length byte so that a list keeps step; a bare one takes the rest, ending its list.
        if (!bLocated) {
            kItem.m_uiConsumed = uiAvailable;
            return true;
        }
        return ByLengthByte(puc, uiAvailable, kItem);
    }
    if (uiClass >= Item::kClassCount) {
        return eWire == Wire::LocatedC ? ByLengthByte(puc, uiAvailable, kItem) : true;
    }
    std::size_t uiWire = 0;
    if (!ReadClassData(uiClass, puc + uiHeader, uiAvailable - uiHeader, bRecord, kItem, uiWire)) {
        kItem.m_uiConsumed = 0;
        return false;
    }
    kItem.m_uiConsumed = uiHeader + uiWire;
    kItem.m_uiClass = uiClass;
    kItem.m_kRecord.m_usItemId = usId;
    return true;
}

// CreateFromWire
//   The packet factories: reads the item and makes it; null (consumed 0) for an item that does
//   not fit, null with its consumed count where no item is made.
Item* CreateFromWire(Wire eWire, const std::uint8_t* puc, std::size_t uiAvailable,
                     std::uint16_t* pusLocation, std::size_t* puiConsumed) {
    WireItem kItem;
    const bool bRead = ReadWireItem(eWire, puc, uiAvailable, pusLocation, true, kItem);
    if (puiConsumed != nullptr) {
        *puiConsumed = bRead ? kItem.m_uiConsumed : 0;
    }
    if (!bRead || kItem.m_uiClass >= Item::kClassCount) {
        return nullptr;
    }
    return CreateItemOfClass(kItem.m_uiClass, kItem.m_kRecord);
}

} // namespace

Item* Item::CreateFromRecord(const ItemRecord& kRecord) {
    std::uint32_t uiClass = kClassCount;
    if (kRecord.m_usItemId == ItemRecord::kNoItem ||
        !ReadRowClass(GetItemInfo(kRecord.m_usItemId), uiClass)) {
        return nullptr;
    }
    return CreateItemOfClass(uiClass, kRecord);
}

Item* Item::CreateById(std::uint16_t usItemId) {
    std::uint32_t uiClass = kClassCount;
    if (usItemId == ItemRecord::kNoItem || !ReadRowClass(GetItemInfo(usItemId), uiClass)) {
        return nullptr;
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = usItemId;
    if (uiClass == kWeaponClass) {
        for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
            const std::size_t uiKey = Weapon::kFirstTitleOffset + i * Weapon::kTitleSize;
            LittleEndian::StoreU16(kRecord.m_aucData + (uiKey - ItemRecord::kDataOffset),
                                   ItemRecord::kNoItem);
        }
    }
    Item* pkItem = CreateFromRecord(kRecord);
    if (pkItem != nullptr && pkItem->GetOptionBlock() != nullptr) {
        // Flag set, no option entries.
        const std::size_t uiOffset =
            static_cast<std::size_t>(pkItem->GetOptionBlock() - pkItem->m_kRecord.m_aucData);
        pkItem->m_kRecord.m_aucData[uiOffset] = 1;
    }
    return pkItem;
}

Item* Item::CreateFromPacketB(const std::uint8_t* puc, std::size_t uiAvailable,
                              std::size_t* puiConsumed) {
    return CreateFromWire(Wire::Bare, puc, uiAvailable, nullptr, puiConsumed);
}

Item* Item::CreateFromPacket(const std::uint8_t* puc, std::size_t uiAvailable,
                             std::uint16_t& usLocation, std::size_t* puiConsumed) {
    return CreateFromWire(Wire::Located, puc, uiAvailable, &usLocation, puiConsumed);
}

Item* Item::CreateFromPacketC(const std::uint8_t* puc, std::size_t uiAvailable,
                              std::uint16_t& usLocation, std::size_t* puiConsumed) {
    return CreateFromWire(Wire::LocatedC, puc, uiAvailable, &usLocation, puiConsumed);
}

bool Item::MeasureLocatedItem(const std::uint8_t* puc, std::size_t uiAvailable,
                              std::size_t& uiConsumed) {
    WireItem kItem;
    if (!ReadWireItem(Wire::LocatedC, puc, uiAvailable, nullptr, false, kItem)) {
        return false;
    }
    uiConsumed = kItem.m_uiConsumed;
    return true;
}
