// The projectiles of ranged attacks: which attackers fire one, its flight effect, and its
// launch through the effect manager, which then owns the attack's damage.

#include <string>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookRows.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/DebugOutput.h"

namespace {

// The projectile every archer fires, and the speed of every attack's projectile.
constexpr const char* kDefaultProjectile = "Arrow";
constexpr float kProjectileSpeed = 800.0f;

// The archer class line and the weapon types it shoots with.
constexpr std::uint8_t kArcherClass = 11;
constexpr std::uint32_t kBowWeapon = 10;
constexpr std::uint32_t kCrossbowWeapon = 2;

// "MobViewInfo.brn": the projectile flag and the projectile's effect name.
constexpr std::uint32_t kViewProjectileOffset = 98;
constexpr std::uint32_t kViewProjectileNameOffset = 102;

// "ActionEffectInfo.brn": the attachment-point name.
constexpr std::uint32_t kEffectAttachOffset = 36;

// The key of an attack whose key is not known yet.
constexpr std::uint16_t kNoKey = 0xFFFF;

// IsDefaultAttach
//   Whether a flight effect's attachment point is the default one ("Op_Ground"); false without
//   a row.
bool IsDefaultAttach(const std::uint8_t* pucEffect) {
    if (pucEffect == nullptr) {
        return false;
    }
    return GetAttachPointIndex(RowName(pucEffect, kEffectAttachOffset).c_str()) == kAttachOpGround;
}

} // namespace

const std::uint8_t* Char::GetShootEffect(const ActionRecord* pkRecord) {
    if (pkRecord == nullptr) {
        OutputDebugStringA("shoot! Use Default\n");
        return nullptr;
    }
    const NiControllerSequence* pkSequence = GetSequence(pkRecord->uiSequenceId);
    const NiTextKeyExtraData* pkKeys = pkSequence != nullptr ? pkSequence->GetTextKeys() : nullptr;
    if (pkKeys == nullptr) {
        return nullptr;
    }
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKey = pkKeys->GetKeys(uiCount);
    for (std::uint32_t i = 0; pkKey != nullptr && i < uiCount; i++) {
        std::uint32_t uiQueue = 0;
        std::uint32_t uiNumber = 0;
        if (AniEventPlayer::ParseEffectKey(pkKey[i].GetText(), uiQueue, uiNumber) &&
            uiQueue == AniEventPlayer::kMissileQueue) {
            return AniEventPlayer::FindEffectRow(uiNumber);
        }
    }
    return nullptr;
}

bool Char::FireProjectile(BattleAction* pkAction, bool /*bApplyNow*/) {
    if (pkAction == nullptr) {
        return false;
    }
    std::string kName = kDefaultProjectile;
    bool bFires = false;
    const std::uint8_t* pucView = GetMobViewRow();
    if (IsPlayer() && !(IsTransformed() && pucView != nullptr)) {
        const std::uint32_t uiWeapon = GetAttackerWeaponKind();
        bFires = GetBaseClassId(GetClassId()) == kArcherClass &&
                 (uiWeapon == kBowWeapon || uiWeapon == kCrossbowWeapon);
    } else {
        std::uint32_t uiFlag = 0;
        bFires = RowU32(pucView, kViewProjectileOffset, uiFlag) && uiFlag == 1;
        if (bFires) {
            kName = RowName(pucView, kViewProjectileNameOffset);
        }
    }
    if (!bFires) {
        return ApplyBattleDamagesNow(pkAction);
    }

    if (pkAction->m_kDamage.empty() || pkAction->m_usKey == kNoKey) {
        return false;
    }
    Char* pkTarget =
        CharManager::GetInstance().FindByHandle(pkAction->m_kDamage.front()->m_usTarget);
    if (pkTarget == nullptr) {
        return false;
    }
    CharEffectHooks& rkEffects = GetCharEffectHooks();
    if (rkEffects.IsProjectileFlying(pkAction->m_usKey, this)) {
        return false;
    }
    const std::uint8_t* pucFlight =
        m_kActionSlot[0].TakeShootEffect(AniEventPlayer::kMissileQueue, true);
    if (pucFlight == nullptr) {
        pucFlight = GetShootEffect(m_kActionSlot[0].m_pkActionRecord);
    }
    if (!rkEffects.LaunchProjectile(kName.c_str(), pucFlight, this, pkTarget, m_fLastUpdateTime,
                                    kProjectileSpeed, pkAction->m_usKey, pkAction->m_kDamage,
                                    IsDefaultAttach(pucFlight))) {
        // Nothing flies: the attack finishes at once.
        ApplyBattleDamagesNow(pkAction);
    }
    // The projectile holds copies of the damage now.
    pkAction->m_kDamage.clear();
    return false;
}

bool Char::ApplyBattleDamagesNow(BattleAction* pkAction) {
    return pkAction != nullptr && ApplyBattleDamages(pkAction->m_kDamage, this, true);
}
