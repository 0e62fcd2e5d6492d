#pragma once

// What the status windows ask of the game framework and the application above them: the
// server's date and time as last received (the charged effects' remaining times count from
// it), the beginner-tip option that the tip strip follows, and the player's charged items in
// their two groups (equipment and bag first, then the player house's item areas), and the point
// balance of the player's guild (which guild shops charge). The game application installs its
// StatusWinHooks at start-up; until then the defaults answer as a client that has heard no
// server time (the computer's own clock stands in), with the tip option as the system options
// keep it, without charged items and without a guild.

#include <cstdint>
#include <ctime>

class Item;

class StatusWinHooks {
public:
    virtual ~StatusWinHooks() = default;

    // GetServerDateTime
    //   The server's date and time as last received, as a calendar time in local time; here
    //   the computer's clock.
    virtual std::time_t GetServerDateTime();

    // IsBeginnerTipOn
    //   The beginner-tip option (GameFrameWork::SetBeginnerTipOption); here the system
    //   options' game-tip byte.
    virtual bool IsBeginnerTipOn();

    // CountChargedItems / CountChargedItemsA
    //   The number of the player's charged items in both groups, and in group A; 0 here.
    virtual std::uint32_t CountChargedItems();
    virtual std::uint32_t CountChargedItemsA();

    // GetChargedItemA / GetChargedItemB
    //   Item uiIndex (from 0) of group A or B; null past the end, and here.
    virtual Item* GetChargedItemA(std::uint32_t uiIndex);
    virtual Item* GetChargedItemB(std::uint32_t uiIndex);
};

// SetStatusWinHooks
//   Installs the hooks (null: the defaults) and returns the ones before.
StatusWinHooks* SetStatusWinHooks(StatusWinHooks* pkHooks);

// GetStatusWinHooks
//   The installed hooks, or the defaults.
StatusWinHooks& GetStatusWinHooks();
