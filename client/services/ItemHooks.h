#pragma once

// The item factory of the characters' item classes, which live above the services and install
// it at start-up: a packed item record of a server message becomes an item. The record starts
// with a five-byte head (u8 attribute length, u16 slot key, u16 item id) and goes on with the
// attribute block of the item's class, whose length only the item classes know.

#include <cstddef>
#include <cstdint>

class CountedItem;

// The length of a packed record's head.
inline constexpr std::size_t kPackedItemHeadSize = 5;

// Slot keys: location kind in the upper six bits, slot index in the lower ten.
inline constexpr std::uint16_t GetSlotKeyKind(std::uint16_t usKey) {
    return static_cast<std::uint16_t>(usKey >> 10);
}
inline constexpr std::uint16_t GetSlotKeyIndex(std::uint16_t usKey) {
    return static_cast<std::uint16_t>(usKey & 0x3FF);
}

// ItemFromPacketHook
//   Item::CreateFromPacket: reads the record at pucRecord, of which uiRemaining bytes lie in
//   the message, writes its slot key and its whole length (head and attributes) and returns
//   the item holding one reference, the caller's, or null (an empty or unknown item id). A
//   length beyond uiRemaining says the record is cut.
using ItemFromPacketHook = CountedItem* (*)(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                            std::uint16_t& usSlotKey, std::size_t& uiLength);

// SetItemFromPacketHook
//   Installs the factory (null removes it) and returns the one before.
ItemFromPacketHook SetItemFromPacketHook(ItemFromPacketHook pfnHook);

// CreateItemFromPacket
//   The installed factory on the record; without one, or with fewer than the head's five
//   bytes, null with key 0 and length 0 (no record can be measured).
CountedItem* CreateItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                  std::uint16_t& usSlotKey, std::size_t& uiLength);

// One record read by ReadPackedItems.
struct PackedItem {
    std::uint16_t m_usSlotKey = 0;
    CountedItem* m_pkItem = nullptr; // one reference, the reader's; null for an empty record
};

// ReadPackedItems
//   Reads uiCount packed records from pucData (uiSize bytes) into akItems (room for uiCount),
//   checking each record against the bytes that remain, and returns true. False when a record
//   is cut or cannot be measured: the items read so far are released, nothing is kept.
bool ReadPackedItems(const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiCount,
                     PackedItem* akItems);

// ReleasePackedItems
//   Releases the items of uiCount records and empties them.
void ReleasePackedItems(PackedItem* akItems, std::size_t uiCount);

// PlacePackedItems
//   Hands the item of every record whose slot key names location kind usKind and an index
//   below uiSlotCount to fnPlace(item, index), which takes a reference of its own; other
//   records are passed over. Then releases all uiCount records.
template <class TPlace>
void PlacePackedItems(PackedItem* akItems, std::size_t uiCount, std::uint16_t usKind,
                      std::size_t uiSlotCount, TPlace fnPlace) {
    for (std::size_t i = 0; i < uiCount; i++) {
        const std::uint16_t usKey = akItems[i].m_usSlotKey;
        if (GetSlotKeyKind(usKey) == usKind && GetSlotKeyIndex(usKey) < uiSlotCount) {
            fnPlace(akItems[i].m_pkItem, GetSlotKeyIndex(usKey));
        }
    }
    ReleasePackedItems(akItems, uiCount);
}
