#pragma once

// The NPC storage (the bank, storage type 6): the items the player keeps with a storage NPC,
// up to 144 slots of which (18 + 9 x storage extensions) x 4 are unlocked, the extensions
// being the summed value of the player's charged effects of kind 3. The storage window's
// messages fill it; the inventory asks it where a stored item goes.

#include <cstdint>

#include "client/services/CountedItem.h"
#include "engine/core/object/NiRefPtr.h"

class NpcStorage {
public:
    static constexpr std::uint32_t kSlots = 144;
    static constexpr std::uint32_t kExtensionKind = 3;

    // Get
    //   The game's one NPC storage.
    static NpcStorage& Get();

    // GetItem / SetItem
    //   The item of a slot (null when empty or outside 0-143); storing into a slot outside
    //   changes nothing.
    CountedItem* GetItem(std::uint32_t uiSlot) const;
    void SetItem(std::uint32_t uiSlot, CountedItem* pkItem);

    // Clear
    //   Every slot empty.
    void Clear();

    // GetUnlockedSlots
    //   (18 + 9 x extensions) x 4, at most 144 (no extension below 0 counts).
    static std::uint32_t GetUnlockedSlots();

private:
    NiRefPtr<CountedItem> m_aspItems[kSlots];
};

// FindStorageSlot
//   The NPC storage slot for the item: the first unlocked slot holding the same item id with
//   room below its stack limit, else the first empty unlocked slot; -1 when none (and for null).
std::int32_t FindStorageSlot(const CountedItem* pkItem);
