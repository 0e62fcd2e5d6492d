/*
 * Holds one replaceable hook pointer for the characters and falls back to a function-local
 * default, whose flag setter does nothing, while the pointer is null.
 */
#include "client/characters/CharGameHooks.h"

namespace {

CharGameHooks* g_pkHooks = nullptr;

CharGameHooks& Defaults() {
    static CharGameHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharGameHooks::SetCharChanged(bool /*bChanged*/) {}

CharGameHooks* SetCharGameHooks(CharGameHooks* pkHooks) {
    CharGameHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharGameHooks& GetCharGameHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
