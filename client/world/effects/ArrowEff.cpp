/*
 * Flies an effect model to a target character and holds the shot's damage until it lands. Start
 * attaches a trail if the model has a node for one, and each Update aims the mover at the target's
 * current chest point. Stopping the mover is the sole sign of arrival: HasArrived reads it,
 * IsFinished ends the effect on it, and OnRemoved then plays the hit and applies the damage.
 * Damage still pending at destruction is applied there.
 */
#include "client/world/effects/ArrowEff.h"

#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/AfterImgEff.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/math/NiMatrix3.h"
#include "platform/system/DebugOutput.h"

namespace {

// A null name becomes an empty one, and a long one is cut to kNameSize - 1 characters.
void CopyName(char (&acOut)[ArrowEff::kNameSize], const char* pcName) {
    if (!pcName) {
        acOut[0] = '\0';
        return;
    }
    std::snprintf(acOut, sizeof(acOut), "%s", pcName);
}

} // namespace

ArrowEff::ArrowEff(NiNode* pkModel, bool bAfterImages, Char* pkOwner)
    : Effect(pkModel, bAfterImages, pkOwner), m_fSpeed(kDefaultSpeed), m_usTargetHandle(0xFFFF),
      m_usShooterHandle(0xFFFF), m_acHitEffect{}, m_uiUserValue(0), m_ucKeep(1),
      m_usShotId(0xFFFF), m_acHitSound{}, m_uiHitPoint(1), m_usTag(0xFFFF) {
    // The mover keeps its own speed, so it must be given the default as well.
    m_kMover.SetSpeed(m_fSpeed);
}

ArrowEff::~ArrowEff() {
    RemoveTrail();
    ApplyPendingDamage();
}

Effect* ArrowEff::Clone() {
    ArrowEff* pkCopy = new ArrowEff(nullptr, false, nullptr);
    CopyTo(pkCopy);
    return pkCopy;
}

// Only the speed and the keep flag are added to the base copy. Handles, names, shot id and pending
// damage belong to one shot and must be set on the clone.
void ArrowEff::CopyTo(Effect* pkOther) {
    Effect::CopyTo(pkOther);
    if (ArrowEff* pkArrow = NiDynamicCast<ArrowEff>(pkOther)) {
        pkArrow->SetSpeed(m_fSpeed);
        pkArrow->m_ucKeep = m_ucKeep;
    }
}

AfterImgEff* ArrowEff::GetTrail() const {
    // The downcast relies on Start filling m_spTrail from AfterImgEff::CreateTrail.
    return static_cast<AfterImgEff*>(static_cast<Effect*>(m_spTrail));
}

void ArrowEff::RemoveTrail() {
    if (m_spTrail) {
        // The node is detached first, while the trail can still supply its model. Later calls find
        // null and do nothing.
        World::GetInstance().DetachEffectNode(m_spTrail->GetModel());
        m_spTrail = nullptr;
    }
}

void ArrowEff::ApplyPendingDamage() {
    if (m_kPendingDamage.empty()) {
        return;
    }
    if (Char* pkShooter = CharManager::GetInstance().FindByHandle(m_usShooterHandle)) {
        BattleActionQueue::ApplyBattleDamages(m_kPendingDamage, pkShooter, true);
    }
    // The list is cleared even when the shooter is gone, in which case the damage is dropped.
    // Clearing also keeps the destructor from applying it again after OnRemoved.
    m_kPendingDamage.clear();
}

void ArrowEff::Start(float fTime) {
    Effect::Start(fTime);
    // A second Start would otherwise leave the earlier trail's node attached to the world.
    RemoveTrail();
    NiNode* pkSource =
        m_spRoot ? NiDynamicCast<NiNode>(m_spRoot->FindObjectByName("AfterImg000")) : nullptr;
    if (!pkSource) {
        return;
    }
    m_spTrail = AfterImgEff::CreateTrail(pkSource);
    if (m_spTrail) {
        m_spTrail->SetDuration(kTrailDuration);
        m_spTrail->Start(GetFrameClock().m_fCurrent);
        World::GetInstance().AttachEffectNode(m_spTrail->GetModel());
    }
}

void ArrowEff::Update(float fTime) {
    Effect::Update(fTime);
    m_kMover.Update(fTime);

    Char* pkTarget = CharManager::GetInstance().FindByHandle(m_usTargetHandle);
    if (!pkTarget || !pkTarget->IsShown()) {
        // Losing the target counts as arrival, so IsFinished turns true. OnRemoved still plays the
        // hit if the target is merely hidden and its handle resolves.
        m_kMover.Stop();
        RemoveTrail();
        return;
    }
    NiPoint3 kChest;
    pkTarget->GetChestPoint(kChest);
    m_kMover.MoveFromCurrent(fTime, kChest);

    if (m_spRoot) {
        const NiPoint3 kPoint = m_kMover.GetCurrent();
        SetPosition(kPoint);
        if ((kPoint - kChest).Length() < kArrivalDistance) {
            m_kMover.Stop();
            RemoveTrail();
        }
        if (NiAVObject* pkWeapon = m_spRoot->FindObjectByName("MyWeapon")) {
            NiMatrix3 kSpin;
            // The angle scales with the frame's duration, so the spin rate does not depend on the
            // frame rate.
            kSpin.MakeYRotation(GetFrameClock().m_fDelta * kSpinRate);
            pkWeapon->SetRotate(pkWeapon->GetRotate() * kSpin);
        } else {
            SetOrientation(kPoint - kChest);
        }
    }

    if (m_spTrail) {
        if (m_spTrail->IsFinished(fTime)) {
            RemoveTrail();
        } else {
            m_spTrail->Update(fTime);
        }
    }
}

bool ArrowEff::IsFinished(float fTime) {
    // Running out of time is not arrival: OnRemoved then skips the hit, and the destructor applies
    // the damage.
    return HasArrived() || fTime - m_fStartTime > m_fDuration;
}

void ArrowEff::OnRemoved(float fTime) {
    Char* pkTarget = CharManager::GetInstance().FindByHandle(m_usTargetHandle);
    if (HasArrived() && pkTarget) {
        // An empty name or one starting with '-' means no hit effect, and the sound is skipped
        // with it. The damage below is applied either way.
        if (m_acHitEffect[0] != '\0' && m_acHitEffect[0] != '-') {
            const NiPoint3 kPosition = GetPosition();
            SoundManager::GetInstance().PlayWav(m_acHitSound, kPosition);
            NiPoint3 kPoint;
            if (m_uiHitPoint == 0) {
                pkTarget->GetChestPoint(kPoint);
            } else {
                kPoint = pkTarget->GetPosition();
            }
            const NiPoint3 kFacing = -m_kDirection;
            EffectManager::AddEffectAt(m_acHitEffect, kPoint.x, kPoint.y, kPoint.z, kFacing.x,
                                       kFacing.y, kFacing.z, fTime, 1.0f);
        }
        ApplyPendingDamage();
    }
    RemoveTrail();
}

float ArrowEff::GetSpeed() const {
    return m_fSpeed;
}

void ArrowEff::SetSpeed(float fSpeed) {
    m_fSpeed = fSpeed;
    // Both copies must change together: GetSpeed and CopyTo read the member, while the mover flies
    // by its own.
    m_kMover.SetSpeed(fSpeed);
}

std::uint16_t ArrowEff::GetTargetHandle() const {
    return m_usTargetHandle;
}

void ArrowEff::SetTargetHandle(std::uint16_t usHandle) {
    m_usTargetHandle = usHandle;
}

std::uint16_t ArrowEff::GetShooterHandle() const {
    return m_usShooterHandle;
}

void ArrowEff::SetShooterHandle(std::uint16_t usHandle) {
    m_usShooterHandle = usHandle;
}

bool ArrowEff::HasArrived() const {
    return !m_kMover.IsActive();
}

void ArrowEff::SetHitEffectName(const char* pcName) {
    CopyName(m_acHitEffect, pcName);
}

void ArrowEff::SetHitSoundName(const char* pcName) {
    CopyName(m_acHitSound, pcName);
}

void ArrowEff::QueueDamage(std::uint32_t uiFlags, std::uint16_t usTarget, std::uint32_t uiHPSeq,
                           std::uint32_t uiHP, std::uint8_t ucShow, std::uint32_t uiMode,
                           std::uint16_t usExtra) {
    BattleActionQueue::AddBattleDamage(m_kPendingDamage, uiFlags, usTarget, uiHPSeq, uiHP, ucShow,
                                       uiMode, usExtra);
}

void ArrowEff::SetUserValue(std::uint32_t uiValue) {
    m_uiUserValue = uiValue;
}

void ArrowEff::SetShot(std::uint16_t usShotId, const BattleDamageList* pkDamage) {
    if (pkDamage) {
        BattleActionQueue::CopyBattleDamages(m_kPendingDamage, *pkDamage);
    } else {
        OutputDebugStringA("ArrowEff::SetShot: no damage list\n");
    }
    // The id is stored even without a damage list.
    m_usShotId = usShotId;
}

BattleDamage* ArrowEff::GetPendingDamage() {
    // The search runs from the newest entry back. The pointer is borrowed from the list and must
    // not be kept past ApplyPendingDamage, which clears it.
    for (auto kAt = m_kPendingDamage.rbegin(); kAt != m_kPendingDamage.rend(); ++kAt) {
        if ((*kAt)->m_usFreeSlot == BattleDamage::kFreeSlot) {
            return kAt->get();
        }
    }
    return nullptr;
}

std::uint32_t ArrowEff::GetUserValue() const {
    return m_uiUserValue;
}

std::uint8_t ArrowEff::GetKeepFlag() const {
    return m_ucKeep;
}

void ArrowEff::SetKeepFlag(std::uint8_t ucFlag) {
    m_ucKeep = ucFlag;
}
