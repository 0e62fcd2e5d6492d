#pragma once

// What the world asks of the game layers above it. The library that answers installs its
// WorldGameHooks at start-up; until then the defaults do nothing.

class WorldGameHooks {
public:
    virtual ~WorldGameHooks() = default;

    // UpdateEffects
    //   The effect manager's frame step at fTime, run by the world's character step.
    virtual void UpdateEffects(float fTime);
};

// SetWorldGameHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
WorldGameHooks* SetWorldGameHooks(WorldGameHooks* pkHooks);

// GetWorldGameHooks
//   The installed hooks, or the defaults.
WorldGameHooks& GetWorldGameHooks();
