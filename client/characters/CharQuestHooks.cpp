/*
 * Routes quest queries to one installed hooks object, or to a base object that knows no quests
 * while the pointer is null.
 */
#include "client/characters/CharQuestHooks.h"

#include <cstring>

namespace {

CharQuestHooks* g_pkHooks = nullptr;

CharQuestHooks& Defaults() {
    static CharQuestHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharQuestHooks::RefreshQuests() {}

bool CharQuestHooks::GetNpcQuestState(std::uint16_t /*usMobId*/, std::uint8_t* pucState) {
    // Writes all 16 bytes unconditionally, so pucState must point at that much room.
    std::memset(pucState, 0, kStateSize);
    return false;
}

CharQuestHooks* SetCharQuestHooks(CharQuestHooks* pkHooks) {
    CharQuestHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharQuestHooks& GetCharQuestHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
