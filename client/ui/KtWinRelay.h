#pragma once

// The relay window: an invisible window that passes the edit keys (message 4) and commands
// (message 5) of its child windows on to its own parent window, posted with the same values.
// A dialog groups controls under a relay and still receives their messages itself.

#include <cstdint>

#include "client/ui/KtWin.h"

class KtWinRelay : public KtWin {
public:
    // KtWinRelay
    //   KtWin's defaults.
    KtWinRelay() = default;

    // OnEditKey
    //   Posts message 4 (key, source) to the parent window; nothing without one.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // OnCommand
    //   Posts message 5 (command id, parameter) to the parent window; nothing without one.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // CreateRelay
    //   A 1 x 1 relay at (0, 0) under pkParent (KtWin's Create, no name, id 0).
    static KtWinRelay* CreateRelay(KtWin* pkParent);

    // CreateRelayAt
    //   A relay of the given place and size under pkParent (KtWin's Create, no name, id 0).
    static KtWinRelay* CreateRelayAt(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                     std::uint32_t uiHeight, KtWin* pkParent);
};
