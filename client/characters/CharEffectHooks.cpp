/*
 * Gives characters one access point for effects, whether or not an effect manager is present.
 * GetCharEffectHooks answers the installed object or a shared default whose methods ignore their
 * arguments and report that nothing started. Callers therefore need no null test and handle a
 * missing manager like an effect that failed to start.
 */
#include "client/characters/CharEffectHooks.h"

namespace {

// Not owned: installing or replacing hooks deletes nothing.
CharEffectHooks* g_pkHooks = nullptr;

CharEffectHooks& Defaults() {
    // Built on the first call, so it is ready even when asked for during static initialisation.
    static CharEffectHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

CharEffectId CharEffectHooks::AddEffectOnNode(const char* /*pcName*/, NiNode* /*pkNode*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::AddEffectOnChar(const char* /*pcName*/, Char* /*pkChar*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::StartObjectEffect(NiAVObject* /*pkObject*/, Char* /*pkChar*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::AddEffectOnCharAt(const char* /*pcName*/, Char* /*pkChar*/,
                                                std::uint32_t /*uiAttachKind*/, float /*fTime*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::StartTimedEffect(const char* /*pcName*/, Char* /*pkChar*/,
                                               float /*fRemainingTime*/) {
    return kNoCharEffect;
}

void CharEffectHooks::SetEffectFollowUp(CharEffectId /*uiId*/) {}

void CharEffectHooks::ChainEffect(CharEffectId /*uiFirst*/, CharEffectId /*uiSecond*/) {}

void CharEffectHooks::RemoveEffect(CharEffectId /*uiId*/) {}

void CharEffectHooks::SetEffectShown(CharEffectId /*uiId*/, bool /*bShown*/, bool /*bRelist*/) {}

CharEffectId CharEffectHooks::StartActionEffect(const std::uint8_t* /*pucEffectRow*/,
                                                std::uint32_t /*uiSequenceId*/, float /*fElapsed*/,
                                                Char* /*pkOwner*/, std::uint8_t /*ucAlternate*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::StartActionRecordEffect(const ActionRecord* /*pkRecord*/,
                                                      std::uint32_t /*uiIndex*/, Char* /*pkOwner*/,
                                                      Char* /*pkTarget*/, std::uint8_t /*ucMode*/) {
    return kNoCharEffect;
}

bool CharEffectHooks::LaunchProjectile(const char* /*pcName*/,
                                       const std::uint8_t* /*pucFlightEffect*/, Char* /*pkFrom*/,
                                       Char* /*pkTo*/, float /*fTime*/, float /*fSpeed*/,
                                       std::uint16_t /*usKey*/,
                                       const OwningPointerList<BattleDamage>& /*rkDamage*/,
                                       bool /*bDefaultAttach*/) {
    // False tells the caller that no projectile will apply the damage on impact.
    return false;
}

bool CharEffectHooks::IsProjectileFlying(std::uint16_t /*usKey*/, const Char* /*pkFrom*/) {
    return false;
}

bool CharEffectHooks::GiveProjectileDamage(std::uint16_t /*usKey*/, std::uint16_t /*usAttacker*/,
                                           const BattleDamage& /*kDamage*/) {
    return false;
}

bool CharEffectHooks::LaunchSkillProjectile(const char* /*pcName*/,
                                            const std::uint8_t* /*pucSkillView*/,
                                            Char* /*pkShooter*/, Char* /*pkTarget*/,
                                            float /*fSpeed*/, std::uint16_t /*usShotId*/,
                                            BattleDamageList& /*rkDamage*/) {
    // The list must stay as it is when false is returned, because the hit entries still belong to
    // the caller.
    return false;
}

CharEffectId CharEffectHooks::PlaySkillEffect(const char* /*pcName*/, Char* /*pkCaster*/,
                                              Char* /*pkTarget*/, float /*fTime*/,
                                              const char* /*pcAttachNode*/, float /*fValue*/,
                                              BattleDamageList& /*rkHits*/,
                                              std::uint32_t /*uiOption*/) {
    // As with a failed launch, rkHits keeps its entries, so the caller can still show or apply
    // them.
    return kNoCharEffect;
}

CharEffectHooks* SetCharEffectHooks(CharEffectHooks* pkHooks) {
    // The previous pointer is handed back so that a caller can install hooks for a while and
    // restore the earlier ones afterwards.
    CharEffectHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharEffectHooks& GetCharEffectHooks() {
    // The choice is made on each call, so a reference kept across SetCharEffectHooks may name
    // hooks that are no longer installed.
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
