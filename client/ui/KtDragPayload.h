#pragma once

// What a window that starts a drag carries in its drag object's record (KtDragObject's
// m_pvRecord): the kind of the dragged thing, the two source values of an inventory item (for
// example the storage and the position it came from) and, by kind, the item instance, the skill
// id, the packed item record, the action id or the item id. The window that starts the drag
// owns the payload and keeps it alive while the drag lasts.

#include <cstdint>

class CountedItem;

// The kinds a payload carries; the icon views use the same codes for what they show.
enum KtDragKind : std::int32_t {
    KT_DRAG_NONE = -1,
    KT_DRAG_ITEM = 0,
    KT_DRAG_SKILL = 1,
    KT_DRAG_ITEM_RECORD = 2,
    KT_DRAG_ACTION = 3,
    KT_DRAG_ITEM_ID = 6
};

struct KtDragPayload {
    std::int32_t m_iKind = KT_DRAG_NONE;
    std::uint32_t m_auiSource[2] = {};
    // Kind 0: the item instance (not held by the payload).
    CountedItem* m_pkItem = nullptr;
    // Kind 1: the skill id.
    std::uint16_t m_usSkillId = 0xFFFF;
    // Kind 2: a packed item record whose 16-bit item id follows its first byte.
    const std::uint8_t* m_pucItemRecord = nullptr;
    // Kind 3: the action id.
    std::uint32_t m_uiActionId = 0;
    // Kind 6: the item id.
    std::uint16_t m_usItemId = 0xFFFF;
};
