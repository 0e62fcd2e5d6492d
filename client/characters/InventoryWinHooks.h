#pragma once

// What the inventory window (the item windows above the characters) gives the characters'
// windows: the greyed state of its bag and equipment slots, the inventory mode that selects
// what a click on a bag slot does (0 = normal), the item-cursor state, and its visibility.
// The item windows install their hooks at start-up; until then the default answers hold:
// there is no inventory window and nothing changes.

#include <cstdint>

class InventoryWinHooks {
public:
    virtual ~InventoryWinHooks() = default;

    // SetSlotGrey
    //   Greys (or restores) the slot button of the location key: storage 9 a bag slot, storage
    //   8 an equipment slot; nothing for another key, and here.
    virtual void SetSlotGrey(std::uint16_t usKey, bool bGrey);

    // SetInventoryMode
    //   InventoryMode = uiMode; nothing here.
    virtual void SetInventoryMode(std::uint32_t uiMode);

    // ClearItemCursor
    //   Clears the item-cursor state (the item carried on the cursor); nothing here.
    virtual void ClearItemCursor();

    // HasInventoryWin
    //   Whether the game framework's inventory window exists; false here.
    virtual bool HasInventoryWin();

    // IsInventoryWinShown
    //   Whether the inventory window is shown; false here.
    virtual bool IsInventoryWinShown();

    // HideInventoryWin
    //   Hides the inventory window and tells the game framework; nothing here.
    virtual void HideInventoryWin();
};

// SetInventoryWinHooks
//   Installs the hooks (not owned; null goes back to the default answers) and returns the ones
//   they replace.
InventoryWinHooks* SetInventoryWinHooks(InventoryWinHooks* pkHooks);

// GetInventoryWinHooks
//   The installed hooks, or the default ones; never null.
InventoryWinHooks& GetInventoryWinHooks();
