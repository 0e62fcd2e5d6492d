#pragma once

// What the item and status windows give the window library (KtItemWinHooks): the cooldown
// sweeps, the shared item tooltip and the item view rows.

#include <cstdint>

#include "client/ui/KtUiHooks.h"

class ItemWinHooks : public KtItemWinHooks {
public:
    // Instance
    //   The program's one ItemWinHooks, which the client's start-up wiring installs.
    static ItemWinHooks& Instance();

    // CreateCooldownOverlay
    //   A new cooldown sweep (CreateCooldownOverlay); null when it cannot be made.
    KtCooldownSweep* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY,
                                           KtWin* pkParent) override;

    // GetItemToolTipWin
    //   The shared item tooltip; null while there is none.
    KtWin* GetItemToolTipWin() override;

    // SetToolTipItem
    //   ItemToolTipWin::SetItem on the shared item tooltip; nothing while there is none.
    void SetToolTipItem(CountedItem* pkItem) override;

    // GetItemViewInfo
    //   The fields of the item id's "ItemViewInfo.brn" row; false without one.
    bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) override;

    // GetItemShopViewEntry
    //   The fields of the first "ItemShopView.brn" entry with the id; false without one.
    bool GetItemShopViewEntry(std::int32_t iId, KtItemShopViewInfo& rkInfo) override;
};
