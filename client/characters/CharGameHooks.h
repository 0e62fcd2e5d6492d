#pragma once

// What the characters ask of the game framework above them: its per-frame flag that a
// character changed, which windows read and the character manager's update clears. The game
// framework installs its CharGameHooks at start-up; until then the flag is kept nowhere.

class CharGameHooks {
public:
    virtual ~CharGameHooks() = default;

    // SetCharChanged
    //   The game framework's per-frame character-changed flag.
    virtual void SetCharChanged(bool bChanged);
};

// SetCharGameHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharGameHooks* SetCharGameHooks(CharGameHooks* pkHooks);

// GetCharGameHooks
//   The installed hooks, or the defaults.
CharGameHooks& GetCharGameHooks();
