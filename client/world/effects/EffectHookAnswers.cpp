/*
 * Forwards hook calls from characters, effect holders and services to the static functions of the
 * effect manager, translating between effect pointers and ids on the way. A call that creates a
 * character effect returns its id, and later calls look that id up again, so those callers keep no
 * pointer that could dangle. The holder hooks pass pointers straight through instead. Projectiles
 * get no id here; they are found by a shot key together with the shooter's handle. The classes add
 * no fields of their own, so the state they act on belongs to the manager and its effects.
 */
#include "client/world/effects/EffectHookAnswers.h"

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"

namespace {

float Now() {
    return GetFrameClock().m_fCurrent;
}

// Maps null to kNoCharEffect. The add functions below start with a null pointer, so an add that
// leaves it unset reports no effect without a separate check.
CharEffectId IdOf(const Effect* pkEffect) {
    return pkEffect ? EffectManager::GetEffectId(pkEffect) : kNoCharEffect;
}

// Hit effects of a projectile stand at the target's chest (0) or position (1).
constexpr std::uint32_t kHitAtChest = 0;
constexpr std::uint32_t kHitAtPosition = 1;

} // namespace

// The effect holders ------------------------------------------------------------------------

EffectHolderAnswers& EffectHolderAnswers::Instance() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever installs it as a hook.
    static EffectHolderAnswers s_kAnswers;
    return s_kAnswers;
}

void EffectHolderAnswers::SetEffectVisible(AttachEff* pkEffect, bool bVisible) {
    if (pkEffect) {
        pkEffect->SetVisible(bVisible);
    }
}

void EffectHolderAnswers::RemoveEffect(AttachEff* pkEffect) {
    EffectManager::RemoveEffect(pkEffect);
}

void EffectHolderAnswers::OnHolderDestroyed(const EffectHolder* pkHolder) {
    EffectManager::OnHolderDestroyed(pkHolder);
}

// The characters ----------------------------------------------------------------------------

CharEffectAnswers& CharEffectAnswers::Instance() {
    static CharEffectAnswers s_kAnswers;
    return s_kAnswers;
}

CharEffectId CharEffectAnswers::AddEffectOnNode(const char* pcName, NiNode* pkNode) {
    AttachEff* pkEffect = nullptr;
    EffectManager::AddEffectOnNode(&pkEffect, pcName, pkNode, Now(), true);
    return IdOf(pkEffect);
}

CharEffectId CharEffectAnswers::AddEffectOnChar(const char* pcName, Char* pkChar) {
    AttachEff* pkEffect = nullptr;
    EffectManager::AddEffectOnChar(&pkEffect, pcName, pkChar, kEffectAttachRoot, Now(), true, false,
                                   false, true);
    return IdOf(pkEffect);
}

CharEffectId CharEffectAnswers::StartObjectEffect(NiAVObject* pkObject, Char* pkChar) {
    if (!pkObject) {
        return kNoCharEffect;
    }
    // Listed in the character's holder, so that it goes with the character (and the object).
    AttachEff* pkEffect = new AttachEff(nullptr, false, pkChar);
    // Replaces the controllers collected from the effect's own root with those of pkObject. This
    // must come before the start, because Effect::Start reaches only controllers already in the
    // set and collecting leaves them inactive.
    pkEffect->GetControllerSet().Reset(pkObject);
    // Effect::IsFinished does not end a looping effect by elapsed time, so the animation outlasts
    // its controllers' end time.
    pkEffect->SetLoop(true);
    if (pkChar) {
        pkEffect->SetTarget(nullptr, pkChar);
    }
    EffectManager::Register(pkEffect);
    EffectManager::StartEffect(pkEffect);
    return IdOf(pkEffect);
}

// The start time comes from the caller rather than the frame clock, so it can differ from the
// current frame's time.
CharEffectId CharEffectAnswers::AddEffectOnCharAt(const char* pcName, Char* pkChar,
                                                  std::uint32_t uiAttachKind, float fTime) {
    AttachEff* pkEffect = nullptr;
    EffectManager::AddEffectOnChar(&pkEffect, pcName, pkChar, uiAttachKind, fTime, false, false,
                                   false, true);
    return IdOf(pkEffect);
}

CharEffectId CharEffectAnswers::StartTimedEffect(const char* pcName, Char* pkChar,
                                                 float fRemainingTime) {
    AttachEff* pkEffect = nullptr;
    // The early return matters because pkEffect is dereferenced below to set its duration.
    if (!EffectManager::AddEffectOnChar(&pkEffect, pcName, pkChar, kEffectAttachRoot, Now(), false,
                                        false, false, true)) {
        return kNoCharEffect;
    }
    pkEffect->SetDuration(fRemainingTime);
    return IdOf(pkEffect);
}

void CharEffectAnswers::SetEffectFollowUp(CharEffectId uiId) {
    EffectManager::SetFollowUp(EffectManager::FindEffectById(uiId));
}

void CharEffectAnswers::ChainEffect(CharEffectId uiFirst, CharEffectId uiSecond) {
    Effect* pkFirst = EffectManager::FindEffectById(uiFirst);
    Effect* pkSecond = EffectManager::FindEffectById(uiSecond);
    // Either id may be stale, and an effect chained to itself would become its own successor.
    if (!pkFirst || !pkSecond || pkFirst == pkSecond) {
        return;
    }
    // The loop flag has to go, since a looping effect does not finish by time and would not reach
    // its hand-over.
    pkFirst->SetLoop(false);
    pkFirst->SetNextEffect(pkSecond);
}

void CharEffectAnswers::RemoveEffect(CharEffectId uiId) {
    EffectManager::RemoveEffect(EffectManager::FindEffectById(uiId));
}

void CharEffectAnswers::SetEffectShown(CharEffectId uiId, bool bShown, bool bRelist) {
    EffectManager::SetEffectVisible(EffectManager::FindEffectById(uiId), bShown, bRelist);
}

CharEffectId CharEffectAnswers::StartActionEffect(const std::uint8_t* pucEffectRow,
                                                  std::uint32_t uiSequenceId, float fElapsed,
                                                  Char* pkOwner, std::uint8_t ucAlternate) {
    if (!pkOwner) {
        return kNoCharEffect;
    }
    Char* pkTarget = CharManager::GetInstance().FindByHandle(pkOwner->GetCastTargetHandle());
    // The elapsed time is passed negated: 0.25 arrives as -0.25.
    return IdOf(EffectManager::SpawnActionEffect(pucEffectRow, uiSequenceId, -fElapsed, pkOwner,
                                                 pkTarget, ucAlternate));
}

CharEffectId CharEffectAnswers::StartActionRecordEffect(const ActionRecord* pkRecord,
                                                        std::uint32_t uiIndex, Char* pkOwner,
                                                        Char* pkTarget, std::uint8_t ucMode) {
    return IdOf(EffectManager::SpawnSkillEffect(pkRecord, uiIndex, pkOwner, pkTarget, ucMode != 0));
}

// The damage list is const and stays filled here, unlike in LaunchSkillProjectile, which empties
// the caller's list after a launch.
bool CharEffectAnswers::LaunchProjectile(const char* pcName, const std::uint8_t* pucFlightEffect,
                                         Char* pkFrom, Char* pkTo, float fTime, float fSpeed,
                                         std::uint16_t usKey,
                                         const OwningPointerList<BattleDamage>& rkDamage,
                                         bool bDefaultAttach) {
    return EffectManager::LaunchProjectileById(pcName, pucFlightEffect, pkFrom, pkTo, fTime, fSpeed,
                                               usKey, &rkDamage,
                                               bDefaultAttach ? kHitAtPosition : kHitAtChest, true);
}

bool CharEffectAnswers::IsProjectileFlying(std::uint16_t usKey, const Char* pkFrom) {
    return pkFrom && EffectManager::FindProjectile(usKey, pkFrom->GetHandle()) != nullptr;
}

// Returns false when no projectile matches both key and attacker, leaving the result for the
// caller to deal with.
bool CharEffectAnswers::GiveProjectileDamage(std::uint16_t usKey, std::uint16_t usAttacker,
                                             const BattleDamage& kDamage) {
    ArrowEff* pkArrow = EffectManager::FindProjectile(usKey, usAttacker);
    if (!pkArrow) {
        return false;
    }
    // A free entry is overwritten in place, so the list keeps its length; without one, a list of
    // two grows to three and owns the new copy.
    if (BattleDamage* pkFree = pkArrow->GetPendingDamage()) {
        *pkFree = kDamage;
    } else {
        pkArrow->GetPendingDamageList().push_back(std::make_unique<BattleDamage>(kDamage));
    }
    return true;
}

bool CharEffectAnswers::LaunchSkillProjectile(const char* pcName, const std::uint8_t* pucSkillView,
                                              Char* pkShooter, Char* pkTarget, float fSpeed,
                                              std::uint16_t usShotId, BattleDamageList& rkDamage) {
    if (!EffectManager::LaunchProjectileById(pcName, pucSkillView, pkShooter, pkTarget, Now(),
                                             fSpeed, usShotId, &rkDamage, kHitAtChest, true)) {
        return false;
    }
    // Emptied only after a successful launch; on failure the caller still has its entries.
    rkDamage.clear();
    return true;
}

// The services ------------------------------------------------------------------------------

WorldEffect* WorldEffectAnswers::ToHandle(Effect* pkEffect) {
    // The handle is just the id widened to pointer size. It must not be dereferenced, only given
    // back to FromHandle.
    const std::uintptr_t uiId = IdOf(pkEffect);
    return reinterpret_cast<WorldEffect*>(uiId);
}

Effect* WorldEffectAnswers::FromHandle(const WorldEffect* pkHandle) {
    const std::uintptr_t uiId = reinterpret_cast<std::uintptr_t>(pkHandle);
    // Ids have 32 bits. Where pointers are wider, the range check stops the cast from cutting a
    // larger value down to another effect's id: 0x100000005 would otherwise become 5.
    return uiId <= 0xFFFFFFFFu ? EffectManager::FindEffectById(static_cast<std::uint32_t>(uiId))
                               : nullptr;
}
