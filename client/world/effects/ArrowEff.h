#pragma once

// The effect of anything thrown or shot at a character: an arrow, a spell ball, or a copy of the
// shooter's own weapon. It starts at the shooter's hand, homes in on the target's chest at a
// constant speed, spins when it is the weapon itself, drags an after-image trail, and on arrival
// plays the hit effect and sound and releases the damage the server announced for the shot, so
// that the hit numbers appear when the projectile lands.

#include <cstdint>

#include "client/characters/BattleActionQueue.h"
#include "client/world/effects/Effect.h"
#include "engine-ext/LinearMover.h"

class AfterImgEff;

class ArrowEff : public Effect {
    NiDeclareTypeRecord(ArrowEff, Effect);

public:
    static constexpr float kDefaultSpeed = 500.0f;
    // The distance to the target's chest that counts as arrival.
    static constexpr float kArrivalDistance = 20.0f;
    // The weapon copy's spin, in radians per second of frame time.
    static constexpr float kSpinRate = 25.0f;
    // The life of the projectile's trail.
    static constexpr float kTrailDuration = 1.0f;
    static constexpr std::uint32_t kNameSize = 36;

    // ArrowEff
    //   As an Effect of the shooter; speed 500, no target, shooter or shot, hit point 1 (the
    //   target's position), keep flag 1.
    ArrowEff(NiNode* pkModel, bool bAfterImages, Char* pkOwner);

    // ~ArrowEff
    //   Releases the trail; the pending damage still held is applied for a shooter that still
    //   exists (a projectile removed early delivers its damage).
    ~ArrowEff() override;

    // Clone / CopyTo
    //   A new ArrowEff with the base copy, the speed and the keep flag.
    Effect* Clone() override;
    void CopyTo(Effect* pkOther) override;

    // Update
    //   Flies toward the target's current chest point; stops when the target is gone or not
    //   shown, or within 20 units; spins a weapon copy, else turns along the flight; updates or
    //   ends the trail.
    void Update(float fTime) override;

    // Start
    //   Effect::Start, then a new trail from the root's "AfterImg000" (1.0 s, under the World's
    //   effect root, owned by the projectile).
    void Start(float fTime) override;

    // IsFinished
    //   Arrived, or past the duration.
    bool IsFinished(float fTime) override;

    // OnRemoved
    //   On arrival at an existing target: the hit sound and effect, and the pending damage
    //   applied for a shooter that still exists. The trail ends in every case.
    void OnRemoved(float fTime) override;

    virtual float GetSpeed() const;
    virtual void SetSpeed(float fSpeed);
    virtual std::uint16_t GetTargetHandle() const;
    virtual void SetTargetHandle(std::uint16_t usHandle);
    virtual std::uint16_t GetShooterHandle() const;
    virtual void SetShooterHandle(std::uint16_t usHandle);
    virtual bool HasArrived() const;
    virtual void SetHitEffectName(const char* pcName);
    virtual void SetHitSoundName(const char* pcName);
    // QueueDamage
    //   Adds one entry to the pending damage (BattleActionQueue::AddBattleDamage's values).
    virtual void QueueDamage(std::uint32_t uiFlags, std::uint16_t usTarget, std::uint32_t uiHPSeq,
                             std::uint32_t uiHP, std::uint8_t ucShow, std::uint32_t uiMode,
                             std::uint16_t usExtra);
    virtual void SetUserValue(std::uint32_t uiValue);
    // SetShot
    //   Copies the damage entries into the pending damage (a null list only writes a debug
    //   line) and keeps the shot id.
    virtual void SetShot(std::uint16_t usShotId, const BattleDamageList* pkDamage);
    // GetPendingDamage
    //   The newest pending entry kept free for a later result, or null.
    virtual BattleDamage* GetPendingDamage();
    virtual std::uint32_t GetUserValue() const;
    virtual std::uint8_t GetKeepFlag() const;
    virtual void SetKeepFlag(std::uint8_t ucFlag);

    std::uint16_t GetShotId() const { return m_usShotId; }
    const char* GetHitEffectName() const { return m_acHitEffect; }
    std::uint32_t GetHitPoint() const { return m_uiHitPoint; }
    void SetHitPoint(std::uint32_t uiPoint) { m_uiHitPoint = uiPoint; }
    std::uint16_t GetTag() const { return m_usTag; }
    void SetTag(std::uint16_t usTag) { m_usTag = usTag; }
    LinearMover& GetMover() { return m_kMover; }
    BattleDamageList& GetPendingDamageList() { return m_kPendingDamage; }
    AfterImgEff* GetTrail() const;

private:
    // RemoveTrail
    //   Takes the trail down from the World and releases it.
    void RemoveTrail();

    // ApplyPendingDamage
    //   The pending damage applied for the shooter when it still exists, then emptied.
    void ApplyPendingDamage();

    float m_fSpeed;
    std::uint16_t m_usTargetHandle;
    std::uint16_t m_usShooterHandle;
    LinearMover m_kMover;
    char m_acHitEffect[kNameSize];
    std::uint32_t m_uiUserValue;
    std::uint8_t m_ucKeep;
    std::uint16_t m_usShotId;
    BattleDamageList m_kPendingDamage;
    NiRefPtr<Effect> m_spTrail;
    char m_acHitSound[kNameSize];
    std::uint32_t m_uiHitPoint;
    std::uint16_t m_usTag;
};
