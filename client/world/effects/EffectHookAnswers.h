#pragma once

// What the effect manager answers to the libraries below it: the characters' effect holders,
// the characters' looks, animation events and battle queues, and the services' ground skill
// effects. Those libraries keep effects by the manager's ids (a character's id, a services
// handle carrying the id), so a stale id finds nothing. The client's start-up wiring installs
// the three.

#include "client/characters/CharEffectHooks.h"
#include "client/services/WorldHooks.h"
#include "client/world/fx/EffectHolderHooks.h"

class Effect;

class EffectHolderAnswers : public EffectHolderHooks {
public:
    static EffectHolderAnswers& Instance();

    // SetEffectVisible / RemoveEffect / OnHolderDestroyed
    //   Effect::SetVisible, EffectManager::RemoveEffect and EffectManager::OnHolderDestroyed.
    void SetEffectVisible(AttachEff* pkEffect, bool bVisible) override;
    void RemoveEffect(AttachEff* pkEffect) override;
    void OnHolderDestroyed(const EffectHolder* pkHolder) override;
};

class CharEffectAnswers : public CharEffectHooks {
public:
    static CharEffectAnswers& Instance();

    // AddEffectOnNode: EffectManager::AddEffectOnNode now, looping.
    CharEffectId AddEffectOnNode(const char* pcName, NiNode* pkNode) override;
    // AddEffectOnChar: EffectManager::AddEffectOnChar on the root now, looping (it lasts until
    // it is removed or hands over to an effect chained to it).
    CharEffectId AddEffectOnChar(const char* pcName, Char* pkChar) override;
    // StartObjectEffect: the object's time controllers run as a looping effect of the character
    // from now (the object stays in its model; the effect goes with the character).
    CharEffectId StartObjectEffect(NiAVObject* pkObject, Char* pkChar) override;
    // AddEffectOnCharAt: EffectManager::AddEffectOnChar of the kind at fTime, played once.
    CharEffectId AddEffectOnCharAt(const char* pcName, Char* pkChar, std::uint32_t uiAttachKind,
                                   float fTime) override;
    // StartTimedEffect: the effect on the character now, ending after the remaining time.
    CharEffectId StartTimedEffect(const char* pcName, Char* pkChar, float fRemainingTime) override;
    // SetEffectFollowUp: EffectManager::SetFollowUp.
    void SetEffectFollowUp(CharEffectId uiId) override;
    // ChainEffect: the first, no longer looping, hands over to the second when it ends.
    void ChainEffect(CharEffectId uiFirst, CharEffectId uiSecond) override;
    void RemoveEffect(CharEffectId uiId) override;
    // SetEffectShown: EffectManager::SetEffectVisible.
    void SetEffectShown(CharEffectId uiId, bool bShown, bool bRelist) override;
    // StartActionEffect: EffectManager::SpawnActionEffect, started now, toward the owner's cast
    // target.
    CharEffectId StartActionEffect(const std::uint8_t* pucEffectRow, std::uint32_t uiSequenceId,
                                   float fElapsed, Char* pkOwner,
                                   std::uint8_t ucAlternate) override;
    // StartActionRecordEffect: EffectManager::SpawnSkillEffect, at the picked spot for a mode.
    CharEffectId StartActionRecordEffect(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                         Char* pkOwner, Char* pkTarget,
                                         std::uint8_t ucMode) override;
    // LaunchProjectile: EffectManager::LaunchProjectileById from the right hand, the hit effect
    // at the target's position for the default attachment, else at its chest.
    bool LaunchProjectile(const char* pcName, const std::uint8_t* pucFlightEffect, Char* pkFrom,
                          Char* pkTo, float fTime, float fSpeed, std::uint16_t usKey,
                          const OwningPointerList<BattleDamage>& rkDamage,
                          bool bDefaultAttach) override;
    // IsProjectileFlying: EffectManager::FindProjectile.
    bool IsProjectileFlying(std::uint16_t usKey, const Char* pkFrom) override;
    // GiveProjectileDamage: the projectile's free pending entry takes the result, else a new
    // entry is queued.
    bool GiveProjectileDamage(std::uint16_t usKey, std::uint16_t usAttacker,
                              const BattleDamage& kDamage) override;
    // LaunchSkillProjectile: EffectManager::LaunchProjectileById now from the right hand.
    bool LaunchSkillProjectile(const char* pcName, const std::uint8_t* pucSkillView,
                               Char* pkShooter, Char* pkTarget, float fSpeed,
                               std::uint16_t usShotId, BattleDamageList& rkDamage) override;
};

class WorldEffectAnswers {
public:
    // The handle the services hold for an effect: its id; and back.
    static WorldEffect* ToHandle(Effect* pkEffect);
    static Effect* FromHandle(const WorldEffect* pkHandle);
};
