#pragma once

// Every item the player owns, by storage. A location key (u16) names a storage type in bits
// 10-15 and a slot index in bits 0-9. The storages:
//   type 9 the bag (144 slots), type 8 the equipment (29), type 12 in two parts (indexes 0-10
//   "House8", 11-154 "House9"), type 2 the charged items (144), types 3, 13, 14 and 16 the
//   house storages (98 each), type 15 (42).
// Each slot holds one reference to its item or nothing. The zone login's item list fills it;
// the equipment rules and the other item messages come with the item family.

#include <cstddef>
#include <cstdint>

#include "client/characters/Item.h"

class Inventory {
public:
    static constexpr std::uint32_t kEquipSlots = 29;
    static constexpr std::uint32_t kBagSlots = 144;
    static constexpr std::uint32_t kHouse8Slots = 11;
    static constexpr std::uint32_t kHouse9Slots = 144;
    static constexpr std::uint32_t kChargedSlots = 144;
    static constexpr std::uint32_t kHouseSlots = 98;
    static constexpr std::uint32_t kStore15Slots = 42;

    // The storage types of a location key.
    static constexpr std::uint8_t kTypeCharged = 2;
    static constexpr std::uint8_t kTypeHouse3 = 3;
    static constexpr std::uint8_t kTypeEquip = 8;
    static constexpr std::uint8_t kTypeBag = 9;
    static constexpr std::uint8_t kTypeStore12 = 12;
    static constexpr std::uint8_t kTypeHouse13 = 13;
    static constexpr std::uint8_t kTypeHouse14 = 14;
    static constexpr std::uint8_t kTypeStore15 = 15;
    static constexpr std::uint8_t kTypeHouse16 = 16;

    // An item list: u8 item count, u8 storage type, u8 flags (bit 0: clear the storage first),
    // then the located items.
    static constexpr std::size_t kListHeaderSize = 3;

    Inventory();
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // GetEquippedItem / GetBagItem / GetHouse8Item / GetHouse9Item
    //   The item in that slot of the area; null for an empty slot or an index past the area.
    Item* GetEquippedItem(std::uint32_t uiIndex) const;
    Item* GetBagItem(std::uint32_t uiIndex) const;
    Item* GetHouse8Item(std::uint32_t uiIndex) const;
    Item* GetHouse9Item(std::uint32_t uiIndex) const;

    // GetItem
    //   The item at a storage type's slot index (type 12: indexes 0-10 the first part, 11-154
    //   the second); null for an empty slot, an index past the storage or another type.
    Item* GetItem(std::uint8_t ucType, std::uint32_t uiIndex) const;

    // SetEquipItem / SetBagItem / SetHouse8Item / SetHouse9Item
    //   Stores the item (null empties the slot): the slot takes a reference to it and releases
    //   the item it held. An index past the area stores nothing.
    void SetEquipItem(Item* pkItem, std::uint32_t uiIndex);
    void SetBagItem(Item* pkItem, std::uint32_t uiIndex);
    void SetHouse8Item(Item* pkItem, std::uint32_t uiIndex);
    void SetHouse9Item(Item* pkItem, std::uint32_t uiIndex);

    // ReceiveItems
    //   The zone login's item list: the whole body is checked first (its header, and each
    //   located item's length by its class) and must be used up exactly; then, when flags bit
    //   0 is set, the header's storage is emptied, and each item goes to the storage its own
    //   location key names (type 3 only into an empty slot; an item no storage takes is
    //   dropped). False, nothing changed, for a short or long body.
    bool ReceiveItems(const std::uint8_t* pucBody, std::size_t uiLength);

    // ClearStorage
    //   Releases every item of the storage type (12: both parts); another type: nothing.
    void ClearStorage(std::uint8_t ucType);

    // ClearAll
    //   Releases every item of the bag, the equipment, the charged items, storage 12, storages
    //   3, 13, 14 and 15; storage 16 keeps its items.
    void ClearAll();

    // Clear
    //   Empties the inventory as ClearAll does (the return to the login screens).
    void Clear() { ClearAll(); }

    // GetMapChangeFlag / SetMapChangeFlag / ClearMapChangeFlag
    //   The inventory record's flag byte that a same-server map change clears.
    std::uint8_t GetMapChangeFlag() const { return m_ucMapChangeFlag; }
    void SetMapChangeFlag(std::uint8_t ucFlag) { m_ucMapChangeFlag = ucFlag; }
    void ClearMapChangeFlag() { m_ucMapChangeFlag = 0; }

private:
    // StoreLocated
    //   Puts a read item at its location key's storage and slot; false when none takes it.
    bool StoreLocated(Item* pkItem, std::uint16_t usLocation);

    CountedItem* m_apkEquip[kEquipSlots];
    CountedItem* m_apkBag[kBagSlots];
    CountedItem* m_apkHouse8[kHouse8Slots];
    CountedItem* m_apkHouse9[kHouse9Slots];
    CountedItem* m_apkCharged[kChargedSlots];
    CountedItem* m_apkHouse3[kHouseSlots];
    CountedItem* m_apkHouse13[kHouseSlots];
    CountedItem* m_apkHouse14[kHouseSlots];
    CountedItem* m_apkHouse16[kHouseSlots];
    CountedItem* m_apkStore15[kStore15Slots];
    std::uint8_t m_ucMapChangeFlag;
};

// The player's inventory, from program start to exit.
extern Inventory g_kInventory;
