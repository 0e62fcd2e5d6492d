/*
 * Forwards the window library's item requests to the free functions and the shared tooltip, and
 * keeps no state of its own. View rows pass from lookup to reader in one step, where a null row
 * becomes false.
 */
#include "client/windows/status/ItemWinHooks.h"

#include "client/characters/Item.h"
#include "client/windows/status/CooldownOverlay.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/ItemViewRows.h"

namespace {

ItemWinHooks& ProgramHooks() {
    static ItemWinHooks s_kHooks;
    return s_kHooks;
}

} // namespace

KtCooldownSweep* ItemWinHooks::CreateCooldownOverlay(std::int32_t iX, std::int32_t iY,
                                                     KtWin* pkParent) {
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::CreateCooldownOverlay(iX, iY, pkParent);
}

KtWin* ItemWinHooks::GetItemToolTipWin() {
    return ItemToolTipWin::GetInstance();
}

void ItemWinHooks::SetToolTipItem(CountedItem* pkItem) {
    if (ItemToolTipWin* pkToolTip = ItemToolTipWin::GetInstance()) {
        // Every item the slots hold is one of the item kinds.
        pkToolTip->SetItem(static_cast<Item*>(pkItem));
    }
}

bool ItemWinHooks::GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) {
    return ReadItemViewInfo(::GetItemViewInfo(usItemId), rkInfo);
}

bool ItemWinHooks::GetItemShopViewEntry(std::int32_t iId, KtItemShopViewInfo& rkInfo) {
    // The cast keeps the bits, so an id of -1 searches for 4294967295.
    return ReadItemShopViewInfo(::GetItemShopViewEntry(static_cast<std::uint32_t>(iId)), rkInfo);
}

ItemWinHooks& ItemWinHooks::Instance() {
    return ProgramHooks();
}
