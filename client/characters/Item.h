#pragma once

// An item the player holds: a reference-counted object keeping its 104-byte record (the item
// id and the data of its class) and its "ItemInfo.brn" row. Only what the inventory and the
// charged-item counts read of it is here so far: the id, the class, the stack count and limit,
// and the class data the charged items begin with; the subclasses per item class, their
// accessors and the factories of the wire layouts come with the item family.

#include <cstddef>
#include <cstdint>

#include "client/services/CountedItem.h"

// The record an item keeps: u16 item id (65535: no item), then 102 bytes of class data.
struct ItemRecord {
    static constexpr std::size_t kSize = 104;
    static constexpr std::size_t kDataSize = kSize - 2;
    static constexpr std::uint16_t kNoItem = 0xFFFF;

    std::uint16_t m_usItemId = kNoItem;
    std::uint8_t m_aucData[kDataSize] = {};
};

class Item : public CountedItem {
public:
    // "ItemInfo.brn" row fields: the class (u32, 0 to 31) and the maximum stack (u32).
    static constexpr std::uint32_t kClassOffset = 102;
    static constexpr std::uint32_t kMaxStackOffset = 106;
    static constexpr std::uint32_t kClassCount = 32;
    // The item class whose record carries a 32-bit amount at record offset 2.
    static constexpr std::uint32_t kAmountClass = 24;
    // The item class of the charged (item-mall) items whose charge data the counts read.
    static constexpr std::uint32_t kChargedClass = 4;

    // CreateFromRecord
    //   A new item of the record, holding one reference (the caller's); null when the id is
    //   65535, has no "ItemInfo.brn" row, its class is 32 or above, or memory runs out.
    static Item* CreateFromRecord(const ItemRecord& kRecord);

    // CreateById
    //   A new item of the id with default data, holding one reference (the caller's): a zeroed
    //   record of the id; for class 5 the keys of the three weapon titles (record offsets 9, 15
    //   and 21) 65535; for the classes with options (4, 5, 6 to 8) the option count byte
    //   (record offset 23, 50 or 13) 1. Null as CreateFromRecord is.
    static Item* CreateById(std::uint16_t usItemId);

    // A located item on the wire: u8 length of the class data (read only for a row class of
    //   32 or above), u16 location key, u16 item id, then the class data.
    static constexpr std::size_t kLocatedHeaderSize = 5;

    // MeasureLocatedItem
    //   The bytes the located item at puc takes, as CreateFromPacketC consumes them: the header
    //   alone for id 65535 or an id without an "ItemInfo.brn" row; the header and the length
    //   byte for a row class of 32 or above; else the header and the class data's wire length.
    //   False when the header or the class data do not lie within uiAvailable bytes.
    static bool MeasureLocatedItem(const std::uint8_t* puc, std::size_t uiAvailable,
                                   std::size_t& uiConsumed);

    // CreateFromPacketC
    //   The located item at puc (measured first, see MeasureLocatedItem): writes its location
    //   key and the bytes it takes, and returns a new item holding one reference (the
    //   caller's); null for an empty id, an id without a row, a class of 32 or above, or when
    //   memory runs out. Null with uiConsumed 0 when the item does not fit uiAvailable.
    static Item* CreateFromPacketC(const std::uint8_t* puc, std::size_t uiAvailable,
                                   std::uint16_t& usLocation, std::size_t& uiConsumed);

    // GetItemId
    //   The record's item id.
    std::uint16_t GetItemId() const override { return m_kRecord.m_usItemId; }

    // GetCount
    //   The stack count of the classes that keep one (a u8, u16 or u32 at record offset 2);
    //   1 for the others.
    std::uint32_t GetCount() const override;

    // GetMaxStack
    //   The row's maximum stack.
    std::uint32_t GetMaxStack() const override;

    // GetItemClass
    //   The row's class.
    std::uint32_t GetItemClass() const override { return m_uiClass; }

    // GetAmount
    //   The amount of a class-24 item: the u32 at record offset 2 (its slots show it as a
    //   share of the maximum stack); 0 for the other classes.
    std::uint32_t GetAmount() const override;

    // GetChargeData
    //   The class data (record offset 2 on, 102 bytes): its first byte is a charged item's
    //   charge state, 0 and 255 meaning not usable.
    const std::uint8_t* GetChargeData() const { return m_kRecord.m_aucData; }

    // GetInfo
    //   The item's "ItemInfo.brn" row.
    const std::uint8_t* GetInfo() const { return m_pucInfo; }

    const ItemRecord& GetRecord() const { return m_kRecord; }

private:
    Item(const ItemRecord& kRecord, const std::uint8_t* pucInfo, std::uint32_t uiClass,
         std::uint32_t uiMaxStack);

    ItemRecord m_kRecord;
    const std::uint8_t* m_pucInfo;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiMaxStack;
};
