#pragma once

// The action slot: a 32 x 32 slot button that shows the icon of an "ActionViewInfo" row.

#include <cstdint>

#include "client/ui/KtWinSlotBut.h"

class KtWinActionSlot : public KtWinSlotBut {
public:
    // The slot's side in pixels.
    static constexpr std::uint32_t kSize = 32;

    // KtWinActionSlot
    //   KtWinSlotBut's defaults with the slot quad built at 32 x 32.
    KtWinActionSlot();

    // KtWinSlotBut's creation operations stay reachable beside the one below.
    using KtWinSlotBut::Create;

    // Create
    //   The right-click button without images at (x, y), 32 x 32, under the parent; true.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // SetAction
    //   With the action's "ActionViewInfo" row: its icon atlas and 16-bit cell at 32 x 32, and
    //   the slot shown and enabled. Without a row: no icon (null, -1), the slot hidden and
    //   disabled.
    void SetAction(std::uint32_t uiActionId);

    // CreateActionSlot
    //   A registered action slot made by Create, or null (nothing registered) on failure.
    static KtWinActionSlot* CreateActionSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent);
};

using KtWinActionSlotPtr = NiRefPtr<KtWinActionSlot>;
