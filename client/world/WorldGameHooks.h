#pragma once

// What the world asks of the game layers above it: the effect manager's frame step, the
// beginner-tip window's shown flag and the player-house manager's lookup of a house object by a
// picked scene object. The library that answers installs its WorldGameHooks at start-up; until
// then the defaults answer as a client without those windows and without a player house: no
// effect step, no tip shown, no house object.

#include <cstdint>

class NiAVObject;

class WorldGameHooks {
public:
    virtual ~WorldGameHooks() = default;

    // UpdateEffects
    //   The effect manager's frame step at fTime, run by the world's character step.
    virtual void UpdateEffects(float fTime);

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
