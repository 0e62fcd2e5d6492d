#pragma once

// Every item the player owns, by area. Only the four areas that the charged-item counts walk
// are here so far: the equipment, the bag and the two player-house item areas of slot kinds 8
// and 9; the other storages, the loading from the server messages and the equipment rules
// come with the item family. Each slot holds one reference to its item or nothing.

#include <cstdint>

#include "client/characters/Item.h"

class Inventory {
public:
    static constexpr std::uint32_t kEquipSlots = 29;
    static constexpr std::uint32_t kBagSlots = 144;
    static constexpr std::uint32_t kHouse8Slots = 11;
    static constexpr std::uint32_t kHouse9Slots = 144;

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

    // SetEquipItem / SetBagItem / SetHouse8Item / SetHouse9Item
    //   Stores the item (null empties the slot): the slot takes a reference to it and releases
    //   the item it held. An index past the area stores nothing.
    void SetEquipItem(Item* pkItem, std::uint32_t uiIndex);
    void SetBagItem(Item* pkItem, std::uint32_t uiIndex);
    void SetHouse8Item(Item* pkItem, std::uint32_t uiIndex);
    void SetHouse9Item(Item* pkItem, std::uint32_t uiIndex);

    // ClearAll
    //   Releases every item of the four areas.
    void ClearAll();

private:
    CountedItem* m_apkEquip[kEquipSlots];
    CountedItem* m_apkBag[kBagSlots];
    CountedItem* m_apkHouse8[kHouse8Slots];
    CountedItem* m_apkHouse9[kHouse9Slots];
};

// The player's inventory, from program start to exit.
extern Inventory g_kInventory;
