// Least forms of the per-frame steps that other character code completes.

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"

void Char::UpdateBlink() {}

bool Char::IsProducing() const {
    return false;
}

void Char::UpdatePoseChange() {}

void Char::CheckIdleFallback() {}

void Char::ShowStateEffects(bool bVisible) {
    for (CharEffectId uiEffect : m_kStateEffects) {
        GetCharEffectHooks().SetEffectShown(uiEffect, bVisible, false);
    }
}
