#pragma once

// The item messages' way into the player's storage (the bank, location type 6): the server's
// cell changes put items into its 144 slots, and its money answers set the storage money.
// The slots are the NPC storage's (NpcStorage), which the inventory's storage drops search,
// and the money is the storage record's (StorageStore), which the storage contents message
// sets too; so each value has one home whichever message last changed it.

#include <cstdint>

class CountedItem;

class StorageSlots {
public:
    static constexpr std::uint32_t kSlots = 144;

    // Set
    //   Stores a counted reference to the item (null empties the slot) in the slot, releasing
    //   the item before; slots from 144 up are ignored.
    static void Set(CountedItem* pkItem, std::uint32_t uiSlot);

    // Get
    //   The item of the slot; null when empty or for 144 and up.
    static CountedItem* Get(std::uint32_t uiSlot);
};

class StorageMoney {
public:
    // Set
    //   The storage money from its two 32-bit halves, the low one first.
    static void Set(std::uint32_t uiLow, std::uint32_t uiHigh);

    // Get
    //   The storage money.
    static std::uint64_t Get();
};
