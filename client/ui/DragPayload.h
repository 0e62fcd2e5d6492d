#pragma once

// What every item window's drag carries: the drag holder is the window manager's drag object
// (KtDragObject) embedded in the source window, its record the source window's DragPayload and
// its record kind KT_DRAG_RECORD_ITEM. The payload names where the dragged thing comes from (the
// source kind and the slot inside the source), whether it may be dropped on the world (the
// flags word), the item and the count carried. The 16-bit item slot key that the item requests
// carry is (storage type << 10) | (slot index & 0x3FF).

#include <cstdint>

#include "client/ui/KtDragPayload.h"
#include "client/ui/KtUiInput.h"

class CountedItem;
class KtWin;

using DragHolder = KtDragObject;

// The source kinds of a payload.
enum DragSourceKind : std::uint32_t {
    DRAG_SOURCE_BAG = 0,
    DRAG_SOURCE_EQUIP = 1,
    DRAG_SOURCE_SKILL_BOOK = 2,
    DRAG_SOURCE_COMPENSATION = 3,
    DRAG_SOURCE_QUICK_SLOT = 4,
    DRAG_SOURCE_NPC_GOODS = 5,
    DRAG_SOURCE_NPC_STORAGE = 6,
    DRAG_SOURCE_TRADE_OFFER = 7,
    DRAG_SOURCE_ACTION_WIN = 9,
    DRAG_SOURCE_MINI_HOUSE = 10,
    DRAG_SOURCE_PRODUCTION_SKILL = 12,
    DRAG_SOURCE_TOURNAMENT_STORAGE = 13,
    DRAG_SOURCE_FURNITURE_A = 14,
    DRAG_SOURCE_FURNITURE_B = 15,
    DRAG_SOURCE_FURNITURE_C = 16,
    DRAG_SOURCE_FURNITURE_D = 17,
    DRAG_SOURCE_ACADEMY_STORAGE = 19,
    DRAG_SOURCE_ACADEMY_REWARDS = 20,
    DRAG_SOURCE_PREMIUM_ACTION = 21
};

// The flags words: 0 an item that may go anywhere; the others may not be dropped on the world.
enum DragFlags : std::uint32_t {
    DRAG_FLAGS_ITEM = 0,
    DRAG_FLAGS_SKILL = 1,
    DRAG_FLAGS_NPC_GOODS = 2,
    DRAG_FLAGS_ACTION_COMMAND = 3
};

// The storage types of a slot key.
enum SlotStorageType : std::uint32_t {
    SLOT_STORAGE_ACADEMY = 0,
    SLOT_STORAGE_COMPENSATION = 2,
    SLOT_STORAGE_FURNITURE_A = 3,
    SLOT_STORAGE_TOURNAMENT = 4,
    SLOT_STORAGE_NPC = 6,
    SLOT_STORAGE_EQUIP = 8,
    SLOT_STORAGE_BAG = 9,
    SLOT_STORAGE_FURNITURE_B = 13,
    SLOT_STORAGE_FURNITURE_C = 14,
    SLOT_STORAGE_PREMIUM_ACTION = 15,
    SLOT_STORAGE_FURNITURE_D = 16
};

struct DragPayload {
    std::uint32_t m_uiSourceKind = DRAG_SOURCE_BAG;
    std::uint32_t m_uiSourceIndex = 0;
    std::uint32_t m_uiFlags = DRAG_FLAGS_ITEM;
    // The item dragged (not held by the payload); null for the kinds below.
    CountedItem* m_pkItem = nullptr;
    // Kind 5: the NPC goods list's record, whose u16 item id follows its first byte.
    const std::uint8_t* m_pucGoodsRecord = nullptr;
    // Kind 9: the action window's slot number.
    std::uint32_t m_uiCommandSlot = 0;
    std::uint32_t m_uiSecondIndex = 0;
    std::uint32_t m_uiActionId = 0;
    std::uint32_t m_uiCount = 0;
};

// MakeSlotKey
//   (storage type << 10) | (index & 0x3FF), as a u16.
constexpr std::uint16_t MakeSlotKey(std::uint32_t uiStorageType, std::uint32_t uiIndex) {
    return static_cast<std::uint16_t>((uiStorageType << 10) | (uiIndex & 0x3FF));
}

// SlotKeyStorage / SlotKeyIndex
//   The storage type (bits 10-15) and the slot index (bits 0-9) of a slot key.
constexpr std::uint32_t SlotKeyStorage(std::uint16_t usKey) {
    return static_cast<std::uint32_t>(usKey) >> 10;
}
constexpr std::uint32_t SlotKeyIndex(std::uint16_t usKey) {
    return static_cast<std::uint32_t>(usKey) & 0x3FF;
}

// BeginItemDrag
//   Makes the holder the current drag object with the payload as its item record, the source
//   window and the payload's count.
void BeginItemDrag(DragHolder& rkHolder, DragPayload& rkPayload, KtWin* pkSourceWin);

// GetDragPayload
//   The item windows' payload of a drag object; null without one, without a record, or when
//   the record is the icon views' own.
DragPayload* GetDragPayload(const KtDragObject* pkDrag);

// GetIconPayload
//   The drag's record as the icon views show it: their own record as it is; an item windows'
//   payload of source kinds 0, 1 and 3 as an item (KT_DRAG_ITEM with the item, its two source
//   values the source kind and index), written into rkScratch. Null for any other drag.
const KtDragPayload* GetIconPayload(const KtDragObject* pkDrag, KtDragPayload& rkScratch);
