#pragma once

// What the world's queries ask of the game above it: the beginner-tip window's shown flag and
// the player-house manager's lookup of a house object by a picked scene object. The library
// that answers installs its WorldGameHooks at start-up; until then the defaults answer as a
// client without those windows and without a player house: no tip shown, no house object.

#include <cstdint>

class NiAVObject;

class WorldGameHooks {
public:
    virtual ~WorldGameHooks() = default;

    // IsBeginnerTipShown
    //   Whether the game framework's beginner-tip window has its shown flag set.
    virtual bool IsBeginnerTipShown();

    // FindMiniHouseObjectId
    //   The player-house manager: climbs from pkPicked to the node carrying its object name and
    //   looks that node up; true and the house object's 16-bit id in rusId when found (rusId
    //   untouched otherwise).
    virtual bool FindMiniHouseObjectId(NiAVObject* pkPicked, std::uint16_t& rusId);
};

// SetWorldGameHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
WorldGameHooks* SetWorldGameHooks(WorldGameHooks* pkHooks);

// GetWorldGameHooks
//   The installed hooks, or the defaults.
WorldGameHooks& GetWorldGameHooks();
