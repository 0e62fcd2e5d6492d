/*
 * Sends sound requests to the installed hooks object, or to a silent base-class object while none
 * is installed.
 */
#include "client/characters/CharSoundHooks.h"

namespace {

CharSoundHooks* g_pkHooks = nullptr;

CharSoundHooks& Defaults() {
    static CharSoundHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharSoundHooks::PlayWavOnChar(const char* /*pcName*/, Char* /*pkChar*/) {}

void CharSoundHooks::PlayWavAt(const char* /*pcName*/, const NiPoint3& /*kPoint*/) {}

void CharSoundHooks::PlayEffectSoundOnChar(const std::uint8_t* /*pucEffectRow*/, Char* /*pkChar*/) {
}

void CharSoundHooks::PlayActionRecordSound(const ActionRecord* /*pkRecord*/,
                                           std::uint32_t /*uiIndex*/, Char* /*pkOwner*/,
                                           Char* /*pkTarget*/) {}

CharSoundHooks* SetCharSoundHooks(CharSoundHooks* pkHooks) {
    CharSoundHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharSoundHooks& GetCharSoundHooks() {
    // The pointer is tested on each call, so a reference kept from an earlier call does not follow
    // a later SetCharSoundHooks.
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
