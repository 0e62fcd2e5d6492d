/*
 * Forwards sound requests to one installed hooks object, with a silent base object standing in
 * while the pointer is null, so callers need no null check.
 */
#include "client/characters/CharRecordSoundHooks.h"

namespace {

CharRecordSoundHooks* g_pkHooks = nullptr;

CharRecordSoundHooks& Defaults() {
    // Built on the first call and shared by later ones.
    static CharRecordSoundHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharRecordSoundHooks::PlayEffectSoundOnChar(const std::uint8_t* /*pucEffectRow*/,
                                                 Char* /*pkChar*/) {}

void CharRecordSoundHooks::PlayActionRecordSound(const ActionRecord* /*pkRecord*/,
                                                 std::uint32_t /*uiIndex*/, Char* /*pkOwner*/,
                                                 Char* /*pkTarget*/) {}

CharRecordSoundHooks* SetCharRecordSoundHooks(CharRecordSoundHooks* pkHooks) {
    // Handing the old pointer back lets a caller reinstall it later.
    CharRecordSoundHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharRecordSoundHooks& GetCharRecordSoundHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
