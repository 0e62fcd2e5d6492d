#pragma once

// The sounds a character's animation-event players ask of the world's sound manager, which lives
// above the characters: the sound library installs its CharRecordSoundHooks at start-up. Until
// then the defaults play nothing.

#include <cstdint>

class Char;
struct ActionRecord;

class CharRecordSoundHooks {
public:
    virtual ~CharRecordSoundHooks() = default;

    // PlayEffectSoundOnChar
    //   SoundManager::PlayEffectSoundOnChar: the sound of an "ActionEffectInfo.brn" row at the
    //   character.
    virtual void PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar);

    // PlayActionRecordSound
    //   Sound uiIndex (0 or 1) of the action record for the owner and its target (may be null).
    virtual void PlayActionRecordSound(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                       Char* pkOwner, Char* pkTarget);
};

// SetCharRecordSoundHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharRecordSoundHooks* SetCharRecordSoundHooks(CharRecordSoundHooks* pkHooks);

// GetCharRecordSoundHooks
//   The installed hooks, or the defaults.
CharRecordSoundHooks& GetCharRecordSoundHooks();
