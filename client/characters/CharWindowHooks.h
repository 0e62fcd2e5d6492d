#pragma once

// What a character asks of the status and travel windows, which live above the characters: the
// abnormal-state lists the target and status windows show (BuffList, DebuffList) and the
// minimap's guild-quit panel. The window libraries install their CharWindowHooks at start-up;
// until then the defaults do nothing.

#include <cstdint>

class CharWindowHooks {
public:
    virtual ~CharWindowHooks() = default;

    // AddToBuffList
    //   Lists the abnormal state usAbStateId of the character usHandle in the buff list.
    virtual void AddToBuffList(std::uint16_t usHandle, std::uint16_t usAbStateId);

    // AddToDebuffList
    //   Lists the abnormal state usAbStateId of the character usHandle in the debuff list.
    virtual void AddToDebuffList(std::uint16_t usHandle, std::uint16_t usAbStateId);

    // RemoveFromBuffLists
    //   Takes the abnormal state usAbStateId of the character usHandle off whichever of the two
    //   lists holds it.
    virtual void RemoveFromBuffLists(std::uint16_t usHandle, std::uint16_t usAbStateId);

    // ShowGuildQuitPanel
    //   MiniMapWin::ShowGuildQuitPanel: shows or hides the minimap's guild-quit panel.
    virtual void ShowGuildQuitPanel(bool bShow);

    // IsQuestSignShown
    //   The quest windows' option that shows the NPCs' quest signs; off by default.
    virtual bool IsQuestSignShown();

    // IsCamShakeOn
    //   The option window's camera-shake option (CamShakeOption); off by default.
    virtual bool IsCamShakeOn();
};

// SetCharWindowHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharWindowHooks* SetCharWindowHooks(CharWindowHooks* pkHooks);

// GetCharWindowHooks
//   The installed hooks, or the defaults.
CharWindowHooks& GetCharWindowHooks();
