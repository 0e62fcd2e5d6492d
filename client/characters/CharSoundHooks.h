#pragma once

// What the characters ask of the world's sound manager, which lives above them: named sounds
// played on a character or at a point, and the sounds of effect rows and action records that
// the animation-event players play. The sound library installs its CharSoundHooks at start-up;
// until then the defaults play nothing.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class Char;
struct ActionRecord;

class CharSoundHooks {
public:
    virtual ~CharSoundHooks() = default;

    // PlayWavOnChar
    //   SoundManager::PlayWav: the named sound on the character.
    virtual void PlayWavOnChar(const char* pcName, Char* pkChar);

    // PlayWavAt
    //   SoundManager::PlayWav: the named sound at a world point.
    virtual void PlayWavAt(const char* pcName, const NiPoint3& kPoint);

    // PlayEffectSoundOnChar
    //   SoundManager::PlayEffectSoundOnChar: the sound of an "ActionEffectInfo.brn" row at the
    //   character.
    virtual void PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar);

    // PlayActionRecordSound
    //   Sound uiIndex (0 or 1) of the action record for the owner and its target (may be null).
    virtual void PlayActionRecordSound(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                       Char* pkOwner, Char* pkTarget);
};

// SetCharSoundHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharSoundHooks* SetCharSoundHooks(CharSoundHooks* pkHooks);

// GetCharSoundHooks
//   The installed hooks, or the defaults.
CharSoundHooks& GetCharSoundHooks();
