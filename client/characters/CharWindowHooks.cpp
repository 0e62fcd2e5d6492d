/*
 * Connects characters to the window code through one replaceable pointer, with a do-nothing object
 * standing in while it is null. GetCharWindowHooks chooses between them on each call, so a change
 * made by SetCharWindowHooks reaches the next caller. A reference obtained earlier still names the
 * former object.
 */
#include "client/characters/CharWindowHooks.h"

namespace {

CharWindowHooks* g_pkHooks = nullptr;

CharWindowHooks& Defaults() {
    static CharWindowHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void CharWindowHooks::AddToBuffList(std::uint16_t /*usHandle*/, std::uint16_t /*usAbStateId*/) {}

void CharWindowHooks::AddToDebuffList(std::uint16_t /*usHandle*/, std::uint16_t /*usAbStateId*/) {}

void CharWindowHooks::RemoveFromBuffLists(std::uint16_t /*usHandle*/,
                                          std::uint16_t /*usAbStateId*/) {}

void CharWindowHooks::ShowGuildQuitPanel(bool /*bShow*/) {}

bool CharWindowHooks::IsQuestSignShown() {
    return false;
}

bool CharWindowHooks::IsCamShakeOn() {
    return false;
}

CharWindowHooks* SetCharWindowHooks(CharWindowHooks* pkHooks) {
    CharWindowHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharWindowHooks& GetCharWindowHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
