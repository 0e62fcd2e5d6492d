#pragma once

// The group window: an invisible 1 x 1 window without image that holds controls and passes
// their commands on to its own parent window, so that a button placed in a group reports to the
// window that holds the group. It reports KtWin's type record.

#include <cstdint>

#include "client/ui/KtWin.h"

class KtWinGroup : public KtWin {
public:
    using KtWin::Create;

    // KtWinGroup
    //   A window with KtWin's defaults.
    KtWinGroup() = default;

    // CreateGroup
    //   The factory: a registered group at (x, y) under the parent window; null without a
    //   parent (nothing is left registered).
    static KtWinGroup* CreateGroup(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // Create
    //   False without a parent window; otherwise KtWin's Create(x, y, 1, 1, parent, no name,
    //   id 0).
    bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // OnCommand
    //   The parent window's OnCommand with the same values; nothing without a parent window.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;
};
