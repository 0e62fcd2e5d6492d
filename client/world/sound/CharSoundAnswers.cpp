/*
 * Passes the characters' sound requests on to SoundManager, working out a world position only for
 * a named sound on a character.
 */
#include "client/world/sound/CharSoundAnswers.h"

#include "client/characters/Char.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/scene/NiNode.h"

CharSoundAnswers& CharSoundAnswers::Instance() {
    static CharSoundAnswers s_kAnswers;
    return s_kAnswers;
}

void CharSoundAnswers::PlayWavOnChar(const char* pcName, Char* pkChar) {
    if (!pkChar) {
        return;
    }
    // The root node gives the place where the character is drawn; without one its own position
    // serves.
    const NiNode* pkRoot = pkChar->GetRootNode();
    SoundManager::GetInstance().PlayWav(pcName, pkRoot ? pkRoot->GetWorldTranslate()
                                                       : pkChar->GetPositionRef());
}

void CharSoundAnswers::PlayWavAt(const char* pcName, const NiPoint3& kPoint) {
    SoundManager::GetInstance().PlayWav(pcName, kPoint);
}

// Null rows and null characters are not tested here because SoundManager's method returns on
// either.
void CharSoundAnswers::PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar) {
    SoundManager::GetInstance().PlayEffectSoundOnChar(pucEffectRow, pkChar);
}

void CharSoundAnswers::PlayActionRecordSound(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                             Char* pkOwner, Char* pkTarget) {
    SoundManager::GetInstance().PlayActionSound(pkRecord, uiIndex, pkOwner, pkTarget);
}
