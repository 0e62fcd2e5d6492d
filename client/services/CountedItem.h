#pragma once

// What the client-side stores hold of an item: the characters' item classes (which live above
// the services) derive from this base. Every item is an engine object with the engine's
// interlocked reference count (IncRefCount, DecRefCount, GetRefCount) and is counted among the
// live engine objects. Storing an item adds a reference, replacing or clearing it releases
// one, and the item deletes itself when the last goes.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"

class CountedItem : public NiRefObject {
public:
    CountedItem(const CountedItem&) = delete;
    CountedItem& operator=(const CountedItem&) = delete;

    // GetItemId
    //   The item id (the key of its "ItemInfo.brn" row).
    virtual std::uint16_t GetItemId() const = 0;

    // GetCount
    //   The stack count; 1 for an item that does not stack.
    virtual std::uint32_t GetCount() const = 0;

    // GetMaxStack
    //   The largest stack of the item (the u32 at "ItemInfo.brn" row offset 106).
    virtual std::uint32_t GetMaxStack() const = 0;

    // GetItemClass
    //   The item class (the u32 at "ItemInfo.brn" row offset 102; 24 is the class whose slots
    //   show the amount as a share of the maximum stack); 0 here.
    virtual std::uint32_t GetItemClass() const { return 0; }

    // GetAmount
    //   The 32-bit amount the item carries besides its count; 0 here and for items without
    //   one.
    virtual std::uint32_t GetAmount() const { return 0; }

protected:
    // CountedItem
    //   An item without references.
    CountedItem() = default;

    // ~CountedItem
    //   Only DecRefCount deletes an item.
    ~CountedItem() override = default;
};

// AssignCountedItem
//   Makes the slot hold pkItem (which may be null): the new item gains a reference, then the
//   old one loses its own. The same item again changes nothing.
void AssignCountedItem(CountedItem*& rpkSlot, CountedItem* pkItem);

// ReleaseCountedItem
//   Releases the slot's item, when it holds one, and empties the slot.
void ReleaseCountedItem(CountedItem*& rpkSlot);
