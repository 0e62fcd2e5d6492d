#pragma once

// What the battle queue asks of the world's effect manager about projectiles: a flying
// projectile of an attacker's key taking a later hit result, and a skill's projectile launched
// with the damage it delivers on impact. The effects library installs its CharProjectileHooks
// at start-up; until then no projectile flies: no result is taken and no launch succeeds.

#include <cstdint>

#include "client/characters/BattleActionQueue.h"

class Char;

class CharProjectileHooks {
public:
    virtual ~CharProjectileHooks() = default;

    // GiveProjectileDamage
    //   The projectile effect of (key, attacker handle) takes the result: a free record of its
    //   own, else one it adds. False when no such projectile flies.
    virtual bool GiveProjectileDamage(std::uint16_t usKey, std::uint16_t usAttacker,
                                      const BattleDamage& kDamage);

    // LaunchSkillProjectile
    //   Launches the named projectile of a skill (its "ActiveSkillView.brn" row) from the
    //   shooter at the target at the current time and speed, with the shot id; on success the
    //   projectile takes the damage list's entries (rkDamage is left empty) and true is
    //   returned. False leaves rkDamage untouched.
    virtual bool LaunchSkillProjectile(const char* pcName, const std::uint8_t* pucSkillView,
                                       Char* pkShooter, Char* pkTarget, float fSpeed,
                                       std::uint16_t usShotId, BattleDamageList& rkDamage);
};

// SetCharProjectileHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharProjectileHooks* SetCharProjectileHooks(CharProjectileHooks* pkHooks);

// GetCharProjectileHooks
//   The installed hooks, or the defaults.
CharProjectileHooks& GetCharProjectileHooks();
