#pragma once

#include "client/characters/CharSoundHooks.h"

// The sound layer's answers to what the characters ask of it: named sounds, effect-row sounds
// and action-record sounds, played through SoundManager.
class CharSoundAnswers : public CharSoundHooks {
public:
    // Instance
    //   The one set of answers the start-up wiring installs.
    static CharSoundAnswers& Instance();

    // CharSoundHooks' operations (CharSoundHooks.h).
    void PlayWavOnChar(const char* pcName, Char* pkChar) override;
    void PlayWavAt(const char* pcName, const NiPoint3& kPoint) override;
    void PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar) override;
    void PlayActionRecordSound(const ActionRecord* pkRecord, std::uint32_t uiIndex, Char* pkOwner,
                               Char* pkTarget) override;
};
