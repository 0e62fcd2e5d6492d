/*
 * Keeps one pointer to the installed hooks and gives callers a reference that is valid without
 * any: the base class itself serves as the default, finding nothing, returning 0 and ignoring what
 * it is handed.
 */
#include "client/services/CharacterHooks.h"

namespace {

CharacterHooks* s_pkHooks = nullptr;

} // namespace

EventChar* CharacterHooks::FindCharByHandle(std::uint16_t) {
    return nullptr;
}

EventChar* CharacterHooks::GetMainChar() {
    return nullptr;
}

void CharacterHooks::SetPlayerLevel(std::uint8_t) {}

void CharacterHooks::AddPlayerExperience(std::uint32_t) {}

std::uint32_t CharacterHooks::GetPlayerParameter(std::size_t) {
    return 0;
}

void CharacterHooks::SetPlayerParameterBlock(const std::uint8_t*) {}

void CharacterHooks::AddGroundItem(const std::uint8_t*, std::size_t) {}

CharacterHooks* SetCharacterHooks(CharacterHooks* pkHooks) {
    CharacterHooks* pkOld = s_pkHooks;
    s_pkHooks = pkHooks;
    return pkOld;
}

CharacterHooks& GetCharacterHooks() {
    // Built on the first call, so callers need no null check.
    static CharacterHooks s_kDefaults;
    return s_pkHooks != nullptr ? *s_pkHooks : s_kDefaults;
}
