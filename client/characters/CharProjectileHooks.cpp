/*
 * Keeps one process-wide pointer to the installed hooks and falls back to a do-nothing base object
 * while it is null, so callers of GetCharProjectileHooks get a usable reference without a null
 * check.
 */
#include "client/characters/CharProjectileHooks.h"

namespace {

// Borrowed, not owned: nothing here deletes it.
CharProjectileHooks* g_pkHooks = nullptr;

CharProjectileHooks& Defaults() {
    static CharProjectileHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

bool CharProjectileHooks::GiveProjectileDamage(std::uint16_t /*usKey*/,
                                               std::uint16_t /*usAttacker*/,
                                               const BattleDamage& /*kDamage*/) {
    // Nothing is stored; false tells the caller that the result was not taken.
    return false;
}

bool CharProjectileHooks::LaunchSkillProjectile(const char* /*pcName*/,
                                                const std::uint8_t* /*pucSkillView*/,
                                                Char* /*pkShooter*/, Char* /*pkTarget*/,
                                                float /*fSpeed*/, std::uint16_t /*usShotId*/,
                                                BattleDamageList& /*rkDamage*/) {
    return false;
}

CharProjectileHooks* SetCharProjectileHooks(CharProjectileHooks* pkHooks) {
    CharProjectileHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharProjectileHooks& GetCharProjectileHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
