// Least forms of the per-frame steps that other character code completes.

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"

void Char::UpdateBlink() {}

void Char::UpdatePoseChange() {}

void Char::ShowStateEffects(bool bVisible) {
    for (CharEffectId uiEffect : m_kStateEffects) {
        GetCharEffectHooks().SetEffectShown(uiEffect, bVisible, false);
    }
}
