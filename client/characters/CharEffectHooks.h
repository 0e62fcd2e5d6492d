#pragma once

// What a character's look, its animation-event players and its battle queue ask of the world's
// effect manager, which lives above the characters: the effects library installs its
// CharEffectHooks at start-up. Until then the defaults start no effect (every start answers 0),
// launch no projectile, know of none in flight, give no projectile a hit, play no skill effect,
// and removing, showing, flagging or chaining an effect does nothing.

#include <cstdint>
#include <list>
#include <memory>

#include "client/characters/BattleActionQueue.h"

class Char;
class NiAVObject;
class NiNode;
struct ActionRecord;

// The id of a started effect; 0 is no effect.
using CharEffectId = std::uint32_t;
inline constexpr CharEffectId kNoCharEffect = 0;

class CharEffectHooks {
public:
    virtual ~CharEffectHooks() = default;

    // AddEffectOnNode
    //   EffectManager::AddEffectOnNode: starts the named effect under the node at the current
    //   time; its id, or kNoCharEffect when none starts.
    virtual CharEffectId AddEffectOnNode(const char* pcName, NiNode* pkNode);

    // AddEffectOnChar
    //   EffectManager::AddEffectOnChar: starts the named effect on the character at the current
    //   time; its id, or kNoCharEffect when none starts.
    virtual CharEffectId AddEffectOnChar(const char* pcName, Char* pkChar);

    // StartObjectEffect
    //   Hands an object of a model, with its time controllers, to the effect manager as an
    //   effect running on the character from the current game time; its id, or kNoCharEffect.
    virtual CharEffectId StartObjectEffect(NiAVObject* pkObject, Char* pkChar);

    // AddEffectOnCharAt
    //   EffectManager::AddEffectOnChar with an attach kind (1 the ground, 2 the chest, 3 the
    //   hair link, 0 the root) and a start time; its id, or kNoCharEffect when none starts.
    virtual CharEffectId AddEffectOnCharAt(const char* pcName, Char* pkChar,
                                           std::uint32_t uiAttachKind, float fTime);

    // StartTimedEffect
    //   The effect manager's timed start: the named effect on the character, showing the
    //   remaining time in seconds as it counts down; its id, or kNoCharEffect.
    virtual CharEffectId StartTimedEffect(const char* pcName, Char* pkChar, float fRemainingTime);

    // SetEffectFollowUp
    //   Flags the effect as a follow-up: it waits for the effect handing over to it.
    virtual void SetEffectFollowUp(CharEffectId uiId);

    // ChainEffect
    //   The chained start: the first effect hands over to the second when it ends.
    virtual void ChainEffect(CharEffectId uiFirst, CharEffectId uiSecond);

    // RemoveEffect
    //   EffectManager::RemoveEffect: ends the effect of the id.
    virtual void RemoveEffect(CharEffectId uiId);

    // SetEffectShown
    //   EffectManager::SetEffectShown: shows or hides the effect; with bRelist it moves between
    //   the manager's shown and hidden lists.
    virtual void SetEffectShown(CharEffectId uiId, bool bShown, bool bRelist);

    // StartActionEffect
    //   Starts the effect of an "ActionEffectInfo.brn" row on the character as if it had started
    //   fElapsed seconds ago, for the sequence id; ucAlternate switches to the row's alternate
    //   effect. Its id, or kNoCharEffect when none starts.
    virtual CharEffectId StartActionEffect(const std::uint8_t* pucEffectRow,
                                           std::uint32_t uiSequenceId, float fElapsed,
                                           Char* pkOwner, std::uint8_t ucAlternate);

    // StartActionRecordEffect
    //   Starts effect uiIndex (0 to 2) of the action record on the owner toward the target (may
    //   be null); ucMode is the start mode (the alternate or ground-spot switch). Its id, or
    //   kNoCharEffect when none starts.
    virtual CharEffectId StartActionRecordEffect(const ActionRecord* pkRecord,
                                                 std::uint32_t uiIndex, Char* pkOwner,
                                                 Char* pkTarget, std::uint8_t ucMode);

    // LaunchProjectile
    //   Launches the named projectile with its flight effect (an "ActionEffectInfo.brn" row, may
    //   be null) from one character to another at the time and speed, for the attack key; the
    //   projectile takes copies of the damage and applies them on impact. bDefaultAttach: the
    //   flight effect's attachment point is the default one ("Op_Ground"). False when none flies.
    virtual bool LaunchProjectile(const char* pcName, const std::uint8_t* pucFlightEffect,
                                  Char* pkFrom, Char* pkTo, float fTime, float fSpeed,
                                  std::uint16_t usKey,
                                  const OwningPointerList<BattleDamage>& rkDamage,
                                  bool bDefaultAttach);

    // IsProjectileFlying
    //   Whether a projectile of the attack key already flies from the character.
    virtual bool IsProjectileFlying(std::uint16_t usKey, const Char* pkFrom);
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

    // PlaySkillEffect
    //   Plays a skill's named effect from the caster to the target from the time on, at the
    //   caster's attach node, with the skill's effect value and option; the effect takes the
    //   hit entries of rkHits (left empty when it does) and shows them as it lands. Its id, or
    //   kNoCharEffect when none starts (rkHits untouched).
    virtual CharEffectId PlaySkillEffect(const char* pcName, Char* pkCaster, Char* pkTarget,
                                         float fTime, const char* pcAttachNode, float fValue,
                                         BattleDamageList& rkHits, std::uint32_t uiOption);
};

// SetCharEffectHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharEffectHooks* SetCharEffectHooks(CharEffectHooks* pkHooks);

// GetCharEffectHooks
//   The installed hooks, or the defaults.
CharEffectHooks& GetCharEffectHooks();
