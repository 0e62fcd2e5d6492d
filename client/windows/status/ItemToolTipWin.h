#pragma once

// The item tooltip: one window for the program, made when play starts, which item slots and
// icon views take as their tooltip window and fill with the item under the mouse. It holds
// the item it shows with a reference.

#include "client/ui/KtWin.h"

class CountedItem;

class ItemToolTipWin : public KtWin {
public:
    // ItemToolTipWin
    //   A tooltip without an item.
    ItemToolTipWin() = default;

    // ~ItemToolTipWin
    //   Releases the item; the shared instance is gone with it.
    ~ItemToolTipWin() override;

    // SetItem
    //   The tooltip shows pkItem (held with a reference, the old one released); null empties
    //   it.
    void SetItem(CountedItem* pkItem);

    // GetItem
    //   The item shown, or null.
    CountedItem* GetItem() const { return m_pkItem; }

    // KtWin's Create stays reachable beside the one here.
    using KtWin::Create;

    // Create
    //   KtWin's Create at (0, 0), 0 x 0, top-level, hidden until a slot shows it. True.
    bool Create();

    // CreateInstance
    //   Makes the shared instance, registered, when there is none; the instance, or null when
    //   it cannot be made.
    static ItemToolTipWin* CreateInstance();

    // DestroyInstance
    //   The window manager destroys the shared instance; nothing when there is none.
    static void DestroyInstance();

    // GetInstance
    //   The shared instance; null before CreateInstance and after it is destroyed.
    static ItemToolTipWin* GetInstance() { return ms_pkInstance; }

private:
    CountedItem* m_pkItem = nullptr;

    static ItemToolTipWin* ms_pkInstance;
};
