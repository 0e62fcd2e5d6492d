/*
 * Passes the characters' head-up text requests to the installed object, or to a shared default
 * whose methods are empty, so callers need no null check. The target is chosen on each lookup, so
 * a swap counts from the next one.
 */
#include "client/characters/CharHudHooks.h"

namespace {

CharHudHooks* g_pkHooks = nullptr;

CharHudHooks& Defaults() {
    static CharHudHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharHudHooks::RefreshNameLine(std::uint16_t /*usHandle*/) {}

void CharHudHooks::UpdateNameLine(std::uint16_t /*usHandle*/) {}

void CharHudHooks::OnCharTurned(Char* /*pkChar*/) {}

void CharHudHooks::ShowDamageNumber(std::uint16_t /*usHandle*/, std::uint32_t /*uiFlags*/) {}

void CharHudHooks::ShowStoreSign(std::uint16_t /*usHandle*/) {}

void CharHudHooks::HideStoreSign(std::uint16_t /*usHandle*/) {}

CharHudHooks* SetCharHudHooks(CharHudHooks* pkHooks) {
    CharHudHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharHudHooks& GetCharHudHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
