/*
 * Keeps a single pointer to the installed hooks and hands out a base-class object whenever it is
 * null, so callers get a usable reference at any time. The base methods are the defaults, so a
 * derived class overrides just what it can answer.
 */
#include "client/characters/CharSocialHooks.h"

namespace {

CharSocialHooks* g_pkHooks = nullptr;

CharSocialHooks& Defaults() {
    // Built on the first call, so it is ready even during another file's static initialisation.
    static CharSocialHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharSocialHooks::SetGuildQuitFlag(bool /*bSet*/) {}

bool CharSocialHooks::GetAcademyName16(char (&/*acName*/)[16]) {
    return false;
}

bool CharSocialHooks::HasGuildRelationKind2() {
    return false;
}

bool CharSocialHooks::IsGuildState2() {
    return false;
}

bool CharSocialHooks::IsCounterpartGuild(std::uint32_t /*uiGuildId*/) {
    return false;
}

std::uint32_t CharSocialHooks::GetPartyMemberCount() {
    return 0;
}

bool CharSocialHooks::IsPartyMember(const Char& /*kChar*/) {
    return false;
}

CharSocialHooks* SetCharSocialHooks(CharSocialHooks* pkHooks) {
    CharSocialHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharSocialHooks& GetCharSocialHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
