#pragma once

// What the characters ask of the world's sound manager, which lives above them: named sounds
// played on a character or at a point. The sound library installs its CharSoundHooks at
// start-up; until then the defaults play nothing.

#include "engine/core/math/NiPoint3.h"

class Char;

class CharSoundHooks {
public:
    virtual ~CharSoundHooks() = default;

    // PlayWavOnChar
    //   SoundManager::PlayWav: the named sound on the character.
    virtual void PlayWavOnChar(const char* pcName, Char* pkChar);

    // PlayWavAt
    //   SoundManager::PlayWav: the named sound at a world point.
    virtual void PlayWavAt(const char* pcName, const NiPoint3& kPoint);
};

// SetCharSoundHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharSoundHooks* SetCharSoundHooks(CharSoundHooks* pkHooks);

// GetCharSoundHooks
//   The installed hooks, or the defaults.
CharSoundHooks& GetCharSoundHooks();
