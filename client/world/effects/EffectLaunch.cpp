// The effect manager's projectile launchers and the character action effects at their attach
// points.

#include <cmath>
#include <cstring>
#include <string>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/math/NiMatrix3.h"

namespace {

// Minus a quarter turn in radians. Launch applies it about z to a weapon cloned out of the
// shooter's hand, and not to models loaded by name.
constexpr float kQuarterTurn = -1.5707964f;
constexpr float kFlightDuration = 1000.0f;
constexpr float kNearDistance = 1.0f;

// Action-effect rows: the name at 4, the attach point name at 36, the follow and face flags at
// 53 and 54.
constexpr std::uint32_t kActionNameOffset = 4;
// The fields lie end to end: the name fills 4 to 35, the point name 36 to 52, and the two flag
// bytes follow at 53 and 54. Changing one size moves the offsets after it.
constexpr std::uint32_t kActionNameSize = 32;
constexpr std::uint32_t kActionPointOffset = 36;
constexpr std::uint32_t kActionPointSize = 17;
constexpr std::uint32_t kActionFollowOffset = 53;
constexpr std::uint32_t kActionFaceOffset = 54;
// Skill records: the bound sequence, then per effect i its name, attach point index, follow
// flag and face flag (the record's fourth per-effect word).

float Now() {
    return GetFrameClock().m_fCurrent;
}

// A named copy of the object as a node (effects find their parts by name); null for another
// kind of object.
NiNodePtr CloneNode(NiAVObject* pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    // The naming mode is a static shared by all cloning, so it is set right before each clone
    // instead of being relied on from an earlier call.
    NiObjectNET::ms_uiCloneNaming = 1;
    // The smart pointer holds the copy during the cast. If the copy is no NiNode the result is
    // null and the copy is freed on return.
    NiRefPtr<NiObject> spCopy = pkObject->Clone();
    return NiNodePtr(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy)));
}

// The ground point under a picked spot; the spot at height 0 where no ground lies below it.
NiPoint3 SpotGround(std::uint32_t uiX, std::uint32_t uiY) {
    const float fX = static_cast<float>(uiX);
    const float fY = static_cast<float>(uiY);
    NiPoint3 kPoint(fX, fY, 0.0f);
    float fDistance = 0.0f;
    if (!World::GetInstance().GetGroundPointBelow(fX, fY, kPoint, fDistance)) {
        kPoint = NiPoint3(fX, fY, 0.0f);
    }
    return kPoint;
}

// Where an effect of an attach point stands and which node it may follow.
struct AttachSpot {
    bool m_bValid = false;
    NiPoint3 m_kPoint;
    NiNode* m_pkNode = nullptr;
    Char* m_pkNodeOwner = nullptr;
    // False for points on the target or on the ground. Spawn reads it to decide whether a
    // following effect is still turned to the actor's direction.
    bool m_bActorOwned = true;
};

// Maps an attach index to a point and, where there is one, a node to follow. pkActor must not be
// null; pkTarget may be, and the indices that need it (6, 7, 9, 10, 12 and 14) then give an
// invalid spot. Index 13 also changes the actor, since it uses up the stored skill spot.
AttachSpot FindAttachSpot(std::uint32_t uiIndex, Char* pkActor, Char* pkTarget) {
    AttachSpot kSpot;
    kSpot.m_bValid = true;
    kSpot.m_pkNodeOwner = pkActor;
    const CharLook& kLook = pkActor->m_kLook;
    switch (uiIndex) {
    case 0:
        pkActor->GetHairLinkPoint(kSpot.m_kPoint);
        // Point and node are fetched separately. With an empty slot the node is null, and an
        // effect that asked to follow is placed at the point instead.
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_HAIR_LINK);
        break;
    case 1:
        pkActor->GetChestPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_CHEST);
        break;
    case 2:
        pkActor->GetLeftHandPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_SHIELD);
        break;
    case 3:
        pkActor->GetRightHandPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_WEAPON);
        break;
    case 4:
        pkActor->GetLeftShoesAccPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_LEFT_SHOES_ACC);
        break;
    case 5:
        pkActor->GetRightShoesAccPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_RIGHT_SHOES_ACC);
        break;
    case 6:
    case 7: {
        if (!pkTarget) {
            kSpot.m_bValid = false;
            break;
        }
        // The target's place at the actor's height: a target chest at (50, 80, 12) and an actor
        // chest at z 9 give (50, 80, 9). No node is set, so the effect can't follow.
        NiPoint3 kTargetChest;
        NiPoint3 kActorChest;
        pkTarget->GetChestPoint(kTargetChest);
        pkActor->GetChestPoint(kActorChest);
        kSpot.m_kPoint = NiPoint3(kTargetChest.x, kTargetChest.y, kActorChest.z);
        break;
    }
    case 8:
        kSpot.m_kPoint = pkActor->GetPosition();
        kSpot.m_pkNode = pkActor->GetRootNode();
        break;
    case 9:
        if (!pkTarget) {
            kSpot.m_bValid = false;
            break;
        }
        kSpot.m_kPoint = pkTarget->GetPosition();
        kSpot.m_pkNode = pkTarget->GetRootNode();
        kSpot.m_pkNodeOwner = pkTarget;
        kSpot.m_bActorOwned = false;
        break;
    case 10:
        if (!pkTarget) {
            kSpot.m_bValid = false;
            break;
        }
        pkTarget->GetChestPoint(kSpot.m_kPoint);
        kSpot.m_bActorOwned = false;
        break;
    case 11:
        pkActor->GetWorldPoint(kSpot.m_kPoint);
        kSpot.m_pkNode = kLook.GetSlotNode(SLOT_WORLD);
        break;
    case 12:
    case 14: {
        if (!pkTarget) {
            kSpot.m_bValid = false;
            break;
        }
        // Index 12 takes the target's world slot, 14 its hair link. With the slot empty the
        // target's position stands in and there is no node to follow.
        const std::uint32_t uiSlot = uiIndex == 12 ? SLOT_WORLD : SLOT_HAIR_LINK;
        kSpot.m_pkNode = pkTarget->m_kLook.GetSlotNode(uiSlot);
        if (kSpot.m_pkNode) {
            kSpot.m_kPoint = kSpot.m_pkNode->GetWorldTranslate();
        } else {
            kSpot.m_kPoint = pkTarget->GetPosition();
        }
        kSpot.m_pkNodeOwner = pkTarget;
        kSpot.m_bActorOwned = false;
        break;
    }
    case 13: {
        std::uint32_t uiX = 0;
        std::uint32_t uiY = 0;
        pkActor->GetSkillSpot(uiX, uiY);
        // Cleared once read, so one picked spot serves a single effect.
        pkActor->ClearSkillSpot();
        kSpot.m_kPoint = SpotGround(uiX, uiY);
        kSpot.m_bActorOwned = false;
        break;
    }
    default:
        // Only skill rows can carry an index past the fifteen points: nothing is spawned.
        kSpot.m_bValid = false;
        break;
    }
    return kSpot;
}

// The common spawn of an action or skill effect once its fields are read.
Effect* Spawn(const std::string& kRawName, std::uint32_t uiPoint, bool bFollow, bool bFace,
              std::uint32_t uiSequence, Char* pkActor, Char* pkTarget, bool bUseSpot, bool bScale,
              float fStart) {
    // A leading '*' is a mark and not part of the model name: "*Slash" loads "Slash" and binds the
    // effect to uiSequence. Without it uiSequence goes unused.
    const bool bBound = !kRawName.empty() && kRawName[0] == '*';
    const std::string kName = bBound ? kRawName.substr(1) : kRawName;
    // Loaded before the spot is looked up, so a model that can't be loaded returns here without
    // using up the actor's skill spot.
    NiNode* pkModel = EffectManager::LoadEffectModel(kName.c_str());
    if (!pkModel) {
        return nullptr;
    }
    AttachSpot kSpot;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    if (bUseSpot && pkActor->GetSkillSpot(uiX, uiY)) {
        pkActor->ClearSkillSpot();
        kSpot.m_kPoint = SpotGround(uiX, uiY);
        kSpot.m_bValid = true;
        kSpot.m_bActorOwned = false;
    } else {
        kSpot = FindAttachSpot(uiPoint, pkActor, pkTarget);
    }
    if (!kSpot.m_bValid) {
        return nullptr;
    }
    NiNodePtr spClone = CloneNode(pkModel);
    if (!spClone) {
        return nullptr;
    }

    Effect* pkEffect = nullptr;
    // Following needs both the flag and a node. Otherwise a plain Effect is fixed at the point
    // found now and doesn't move with the character.
    if (bFollow && kSpot.m_pkNode) {
        AttachEff* pkAttached = new AttachEff(spClone, false, pkActor);
        pkAttached->SetTarget(kSpot.m_pkNode, kSpot.m_pkNodeOwner);
        pkEffect = pkAttached;
    } else {
        pkEffect = new Effect(spClone, true, pkActor);
        pkEffect->SetPosition(kSpot.m_kPoint);
    }
    if (bBound) {
        pkEffect->SetBoundSequence(uiSequence);
    }
    // A following effect on the actor's own point is left unturned; the others with the face flag
    // take the actor's direction. With both flags set, index 3 (the actor's hand) is skipped,
    // while index 9 (the target's root) is turned.
    if (bFace && (!bFollow || !kSpot.m_bActorOwned)) {
        NiPoint3 kDirection;
        pkActor->GetDirection(kDirection);
        pkEffect->SetFacing(kDirection);
    }
    if (bScale) {
        // A fresh clone has no world bound until its first update.
        pkEffect->GetModel()->Update(0.0f, false);
        // The ratio is the actor's bound over the model's: radii of 3 and 2 give a scale of 1.5.
        // It is 1 when either has no "SizeBound" node.
        pkEffect->GetPlacementNode()->SetScale(
            std::fabs(EffectManager::GetSizeRatio(pkEffect->GetModel(), pkActor->GetRootNode())));
    }
    pkEffect->Start(fStart);
    // From here the manager holds a reference. The pointer returned is only good while the effect
    // stays registered, as Update deletes finished effects.
    EffectManager::Register(pkEffect);
    EffectManager::AttachToWorld(pkEffect);
    return pkEffect;
}

// The shared launch of the three launchers.
ArrowEff* Launch(const char* pcName, const char* pcHitEffect, Char* pkShooter, Char* pkTarget,
                 float fStart, float fSpeed, std::uint16_t usShotId,
                 const BattleDamageList* pkDamage, std::uint32_t uiHitPoint, bool bRightHand) {
    if (!pkShooter || !pkTarget || fSpeed == 0.0f || !pcName) {
        return nullptr;
    }
    NiNodePtr spModel;
    // Only the first 8 characters count, so a longer name that begins this way takes the weapon
    // too. A shooter with an empty weapon slot launches nothing.
    if (std::strncmp(pcName, "MyWeapon", 8) == 0) {
        NiNode* pkWeapon = pkShooter->m_kLook.GetSlotNode(SLOT_WEAPON);
        spModel = CloneNode(pkWeapon);
        if (!spModel) {
            return nullptr;
        }
        spModel->SetName("MyWeapon");
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(kQuarterTurn);
        // Multiplied on the right, the turn acts in the weapon's own space first, and the rotation
        // it already had is kept on top.
        spModel->SetRotate(spModel->GetRotate() * kTurn);
    } else {
        spModel = CloneNode(EffectManager::LoadEffectModel(pcName));
        if (!spModel) {
            return nullptr;
        }
    }

    ArrowEff* pkArrow = new ArrowEff(spModel, false, pkShooter);
    pkArrow->SetShot(usShotId, pkDamage);
    pkArrow->SetHitEffectName(pcHitEffect);
    pkArrow->SetDuration(kFlightDuration);
    pkArrow->SetTargetHandle(pkTarget->GetHandle());
    pkArrow->SetShooterHandle(pkShooter->GetHandle());
    pkArrow->SetSpeed(fSpeed);
    pkArrow->SetHitPoint(uiHitPoint);

    NiPoint3 kDirection = pkTarget->GetPosition() - pkShooter->GetPosition();
    // Two characters on the same spot would leave a zero vector, which can't be normalized into a
    // facing. At 0.5 apart the shooter's direction is used; at 5 apart, (3, 4, 0) becomes (0.6,
    // 0.8, 0).
    if (kDirection.Length() < kNearDistance) {
        pkShooter->GetDirection(kDirection);
    }
    kDirection.Normalize();
    pkArrow->SetFacing(kDirection);

    NiPoint3 kHand;
    if (bRightHand) {
        pkShooter->GetRightHandPoint(kHand);
    } else {
        pkShooter->GetLeftHandPoint(kHand);
    }
    NiPoint3 kChest;
    pkShooter->GetChestPoint(kChest);
    // x and y come from the hand but z from the chest, so the height of the hand in the current
    // pose has no effect: hand (10, 20, 5) and chest z 12 launch from (10, 20, 12).
    const NiPoint3 kLaunch(kHand.x, kHand.y, kChest.z);
    pkArrow->SetPosition(kLaunch);
    pkArrow->GetMover().Stop();
    pkArrow->GetMover().Warp(kLaunch);
    NiPoint3 kTargetChest;
    pkTarget->GetChestPoint(kTargetChest);
    pkArrow->GetMover().Start(fStart, kLaunch, kTargetChest);

    EffectManager::Register(pkArrow);
    EffectManager::AttachToWorld(pkArrow);
    pkArrow->Start(fStart);
    return pkArrow;
}

} // namespace

bool EffectManager::LaunchProjectile(const char* pcName, const char* pcHitEffect, Char* pkShooter,
                                     Char* pkTarget, float fStart, float fSpeed,
                                     const BattleDamageList* pkDamage, std::uint32_t uiHitPoint,
                                     bool bRightHand) {
    // No shot id is taken here, so 0xFFFF is passed. Projectiles launched this way share it and
    // can't be told apart by FindProjectile.
    return Launch(pcName, pcHitEffect, pkShooter, pkTarget, fStart, fSpeed, 0xFFFF, pkDamage,
                  uiHitPoint, bRightHand) != nullptr;
}

bool EffectManager::LaunchProjectileById(const char* pcName, const std::uint8_t* pucSkillRow,
                                         Char* pkShooter, Char* pkTarget, float fStart,
                                         float fSpeed, std::uint16_t usShotId,
                                         const BattleDamageList* pkDamage, std::uint32_t uiHitPoint,
                                         bool bRightHand) {
    std::string kHit;
    if (pucSkillRow) {
        kHit = ReadModelPartRowName(pucSkillRow, kActionNameOffset, kActionNameSize);
        // A name that begins with '-' counts as no hit effect and becomes an empty string, the
        // same as a call without a row.
        if (!kHit.empty() && kHit[0] == '-') {
            kHit.clear();
        }
    }
    return Launch(pcName, kHit.c_str(), pkShooter, pkTarget, fStart, fSpeed, usShotId, pkDamage,
                  uiHitPoint, bRightHand) != nullptr;
}

bool EffectManager::LaunchProjectileTagged(const char* pcName, const char* pcHitEffect,
                                           Char* pkShooter, Char* pkTarget, float fStart,
                                           float fSpeed, const BattleDamageList* pkDamage,
                                           std::uint32_t uiHitPoint, bool bRightHand,
                                           std::uint16_t usTag) {
    ArrowEff* pkArrow = Launch(pcName, pcHitEffect, pkShooter, pkTarget, fStart, fSpeed, 0xFFFF,
                               pkDamage, uiHitPoint, bRightHand);
    if (pkArrow) {
        pkArrow->SetTag(usTag);
    }
    return pkArrow != nullptr;
}

Effect* EffectManager::SpawnActionEffect(const std::uint8_t* pucRecord, std::uint32_t uiSequence,
                                         float fDelay, Char* pkActor, Char* pkTarget,
                                         std::uint32_t /*uiIgnored*/) {
    if (!pucRecord || !pkActor) {
        return nullptr;
    }
    const std::string kName = ReadModelPartRowName(pucRecord, kActionNameOffset, kActionNameSize);
    const std::string kPoint =
        ReadModelPartRowName(pucRecord, kActionPointOffset, kActionPointSize);
    std::uint8_t ucFollow = 0;
    std::uint8_t ucFace = 0;
    RowU8(pucRecord, kActionFollowOffset, ucFollow);
    RowU8(pucRecord, kActionFaceOffset, ucFace);
    // A negative delay counts as none: 0.5 starts that much after the current frame time, -1
    // starts right at it.
    const float fStart = Now() + (fDelay > 0.0f ? fDelay : 0.0f);
    // Action effects don't ask for the skill spot and are scaled to the actor; SpawnSkillEffect
    // passes on its caller's choice and doesn't scale.
    return Spawn(kName, GetAttachPointIndex(kPoint.c_str()), ucFollow != 0, ucFace != 0, uiSequence,
                 pkActor, pkTarget, false, true, fStart);
}

Effect* EffectManager::SpawnSkillEffect(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                        Char* pkActor, Char* pkTarget, bool bUseSpot) {
    if (!pkRecord || !pkActor || uiIndex >= ActionRecord::kEffectCount) {
        return nullptr;
    }
    // strnlen stops at the field's end, so a name that fills the whole field with no terminator is
    // still read within bounds.
    const std::string kName(pkRecord->aacEffectName[uiIndex],
                            strnlen(pkRecord->aacEffectName[uiIndex], ActionRecord::kNameField));
    return Spawn(kName, pkRecord->auiEffectAttach[uiIndex], pkRecord->auiEffectFollow[uiIndex] != 0,
                 pkRecord->auiEffectValue[uiIndex] != 0, pkRecord->uiSequenceId, pkActor, pkTarget,
                 bUseSpot, false, Now());
}
