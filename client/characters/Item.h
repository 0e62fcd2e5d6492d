#pragma once

// An item the player holds, sees in a shop, trade or storage, or wears: a reference-counted
// engine object that keeps one 104-byte record (the item id and the data of its class) and the
// item's "ItemInfo.brn" and "ItemViewInfo.brn" rows. There is one subclass per item class 0-31
// (ItemClasses.h); the class of an id is the u32 at offset 102 of its "ItemInfo.brn" row. The
// subclasses differ in the width of the stack count, in how much class data the item carries
// on the wire and in accessors for parts of that data. Items are made only by the factories
// below, which refuse an id without an "ItemInfo.brn" row, and are held through references.

#include <cstddef>
#include <cstdint>

#include "client/services/CountedItem.h"

// The record an item keeps: u16 item id (65535: no item), then 102 bytes of class data. Record
// offsets count the id's two bytes, so record offset k is m_aucData[k - 2].
struct ItemRecord {
    static constexpr std::size_t kSize = 104;
    static constexpr std::size_t kDataOffset = 2;
    static constexpr std::size_t kDataSize = kSize - kDataOffset;
    static constexpr std::uint16_t kNoItem = 0xFFFF;

    std::uint16_t m_usItemId = kNoItem;
    std::uint8_t m_aucData[kDataSize] = {};
};
static_assert(sizeof(ItemRecord) == ItemRecord::kSize);

class Item : public CountedItem {
public:
    // "ItemInfo.brn" row fields read by the family: the index name at 2, the byte two items of
    // one kind agree in at 98, the class (u32, 0 to 31) at 102, the maximum stack (u32) at 106.
    static constexpr std::uint32_t kIndexNameOffset = 2;
    static constexpr std::uint32_t kKindByteOffset = 98;
    static constexpr std::uint32_t kClassOffset = 102;
    static constexpr std::uint32_t kMaxStackOffset = 106;
    static constexpr std::uint32_t kClassCount = 32;
    // The item class whose record carries a 32-bit amount at record offset 2.
    static constexpr std::uint32_t kAmountClass = 24;
    // The item class of the charged (item-mall) items whose charge data the counts read.
    static constexpr std::uint32_t kChargedClass = 4;
    // The weapons, whose records carry the weapon titles.
    static constexpr std::uint32_t kWeaponClass = 5;
    // The costumes whose 32-bit value runs down with use and is restored by repair kits.
    static constexpr std::uint32_t kCostumeClass = 26;

    // The wire forms: a bare item is the u16 item id and the class data; a located item is a
    // u8 length of the class data (read only where the class gives no length), a u16 location
    // key (storage type in bits 10-15, slot index in bits 0-9), the u16 item id and the data.
    static constexpr std::size_t kBareHeaderSize = 2;
    static constexpr std::size_t kLocatedHeaderSize = 5;

    // CreateFromRecord
    //   A new item of the record's class, holding one reference (the caller's); a class-26
    //   item has run LoadChargedValue. Null when the id is 65535, has no "ItemInfo.brn" row (or
    //   one too short for its class and maximum stack), its class is above 31, or memory runs
    //   out.
    static Item* CreateFromRecord(const ItemRecord& kRecord);

    // CreateById
    //   A new item of the id with default data, holding one reference (the caller's): a zeroed
    //   record of the id, for class 5 the keys of the three weapon titles (record offsets 9,
    //   15 and 21) 65535, made by CreateFromRecord; then, where GetOptionBlock is not null, the
    //   option count byte 1 (flag set, no entries). Null as CreateFromRecord is.
    static Item* CreateById(std::uint16_t usItemId);

    // CreateFromPacketB
    //   The bare item at puc, of which uiAvailable bytes may be read. Consumed is 2 + the
    //   class's wire length; an empty id or a class above 31 give null with consumed 2. An id
    //   without a row gives null and consumes every byte there is: its length is unknown, so a
    //   list of bare items ends there. An item whose id or class data does not fit is refused:
    //   null, consumed 0. puiConsumed may be null.
    static Item* CreateFromPacketB(const std::uint8_t* puc, std::size_t uiAvailable,
                                   std::size_t* puiConsumed);

    // CreateFromPacket
    //   The located item at puc: writes its location key (whenever the header fits) and
    //   returns the item, consumed 5 + the class's wire length. An empty id gives null with
    //   consumed 5; an id without a row null with consumed 5 + the length byte, so that a list
    //   keeps step; a class above 31 null with consumed 5. An item whose header or class data
    //   does not fit is refused: null, consumed 0. puiConsumed may be null.
    static Item* CreateFromPacket(const std::uint8_t* puc, std::size_t uiAvailable,
                                  std::uint16_t& usLocation, std::size_t* puiConsumed);

    // CreateFromPacketC
    //   CreateFromPacket, except that a class above 31 consumes 5 + the length byte.
    static Item* CreateFromPacketC(const std::uint8_t* puc, std::size_t uiAvailable,
                                   std::uint16_t& usLocation, std::size_t* puiConsumed);

    // MeasureLocatedItem
    //   The bytes CreateFromPacketC consumes of the located item at puc, read by the same
    //   reader without making the item; false when the item does not fit uiAvailable.
    static bool MeasureLocatedItem(const std::uint8_t* puc, std::size_t uiAvailable,
                                   std::size_t& uiConsumed);

    // GetItemId
    //   The record's item id.
    std::uint16_t GetItemId() const override { return m_kRecord.m_usItemId; }

    // The operations every class answers, in the order of the family's table. The values
    // given here are what a class answers that does not override the operation.

    // GetItemClass
    //   The subclass's class, 0 to 31.
    std::uint32_t GetItemClass() const override = 0;

    // SetCount
    //   Classes 0, 1, 2, 3 and 12 store the count, zero-extended to their count's width;
    //   nothing here.
    virtual void SetCount(std::uint8_t /*ucCount*/) {}

    // GetCount
    //   The stack count of the classes that keep one; 1 here.
    std::uint32_t GetCount() const override { return 1; }

    // GetMaxStack
    //   The row's maximum stack, the u32 at 106.
    std::uint32_t GetMaxStack() const override;

    // IsItem
    //   True for every item.
    virtual bool IsItem() const { return true; }

    // IsSameKind
    //   Whether the other item has the same item id and the same row byte at 98; false for
    //   null.
    virtual bool IsSameKind(const Item* pkOther) const;

    // GetDataSize
    //   The class's data size: 2 for the id plus the class data its wire form carries (0 for
    //   classes 13, 15, 16, 17 and 18, whose size only the readers know).
    virtual std::uint32_t GetDataSize() const = 0;

    // IsStacked
    //   Whether GetCount is above 1.
    virtual bool IsStacked() const { return GetCount() > 1; }

    // GetUpgradeLevel
    //   Class 4: the byte at record offset 10; classes 5-8: the byte at 2; 0 here.
    virtual std::uint8_t GetUpgradeLevel() const { return 0; }

    // GetAttrBlock
    //   The class's attribute block: record offset 2 (classes 4, 10, 18, 27), 46 (class 5), 9
    //   (classes 6-8), 4 (class 23); null here.
    virtual const std::uint8_t* GetAttrBlock() const { return nullptr; }

    // GetOptionBlock
    //   The option count byte (record offset 23, 50 or 13 for classes 4, 5 and 6-8), followed
    //   by the 3-byte option entries; null here.
    virtual const std::uint8_t* GetOptionBlock() const { return nullptr; }

    // GetAttrBlock2
    //   Class 4: record offset 13; null here.
    virtual const std::uint8_t* GetAttrBlock2() const { return nullptr; }

    // GetValue32 / GetValue16A / GetValue8 / GetValue16B
    //   Class 30: the u32 at 2, u16 at 6, byte at 8 and u16 at 9; class 31: the u32 at 2 and
    //   the byte at 6; 0 here.
    virtual std::uint32_t GetValue32() const { return 0; }
    virtual std::uint16_t GetValue16A() const { return 0; }
    virtual std::uint8_t GetValue8() const { return 0; }
    virtual std::uint16_t GetValue16B() const { return 0; }

    // GetLimitValue
    //   Classes 4 and 10: the u32 at record offset 6; classes 5-8: at 5; class 23: at 10; 0
    //   for every other class.
    std::uint32_t GetLimitValue() const;

    // GetRecord
    //   The item's record.
    const ItemRecord& GetRecord() const { return m_kRecord; }

    // GetInfo
    //   The item's "ItemInfo.brn" row (never null for an item of the factories).
    const std::uint8_t* GetInfo() const { return m_pkInfo; }

    // GetView
    //   The item's "ItemViewInfo.brn" row; null when the id has none (no icon is shown).
    const std::uint8_t* GetView() const { return m_pkView; }

protected:
    // Item
    //   Copies the record and looks up both rows of its id through the holders' id indexes
    //   (null where a holder or the row is missing).
    explicit Item(const ItemRecord& kRecord);

    // ~Item
    //   Only the last reference's release deletes an item.
    ~Item() override = default;

    // At
    //   The record byte at a record offset (2 to 103).
    const std::uint8_t* At(std::size_t uiRecordOffset) const {
        return m_kRecord.m_aucData + (uiRecordOffset - ItemRecord::kDataOffset);
    }
    std::uint8_t* At(std::size_t uiRecordOffset) {
        return m_kRecord.m_aucData + (uiRecordOffset - ItemRecord::kDataOffset);
    }

private:
    ItemRecord m_kRecord;
    const std::uint8_t* m_pkInfo;
    const std::uint8_t* m_pkView;
};
