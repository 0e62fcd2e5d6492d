#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObject.h"

class NiObjectStream;
class NiParticleSystem;
class NiPSysColliderManager;
class NiPSysData;
class NiPSysSpawnModifier;
class NiTransform;

// One shape of a collider manager's chain. The manager asks the first collider, particle by
// particle, for the earliest collision in the time since the system's last update; each
// collider looks up to the end time it is given, lowers it to its own collision time when it
// finds one, and asks the next collider for anything earlier. The collider that wins changes
// the particle's velocity in ResolveCollision and puts it at the collision point, and may hand
// it to a spawn modifier and remove it. The chain holds the next collider by reference; the
// spawn modifier and the manager are plain pointers (they belong to a system's list).
class NiPSysCollider : public NiObject {
    NiDeclareTypeRecord(NiPSysCollider, NiObject);

public:
    // ~NiPSysCollider
    //   Releases the next collider.
    ~NiPSysCollider() override;

    // FindCollision
    //   The collider of the chain (from this one on) whose collision with particle usParticle
    //   of pkData comes first between fStartTime, when the particle is at its position, and
    //   *pfEndTime; null when none does. *pfEndTime becomes the collision time of the answer.
    //   Of two collisions at the same time the one earlier in the chain wins.
    virtual NiPSysCollider* FindCollision(float fStartTime, float* pfEndTime, NiPSysData* pkData,
                                          std::uint16_t usParticle) = 0;

    // ResolveCollision
    //   Finishes the collision this collider found last, once the shape has changed the
    //   velocity: the particle goes to the collision point, spawns at the collision time when
    //   spawning on collide is set and there is a spawn modifier (in the manager's system), and
    //   is removed when dying on collide is set. fTime is the end of the step.
    virtual void ResolveCollision(float fTime, NiPSysData* pkData, std::uint16_t usParticle);

    // PrepareCollider
    //   Brings the shape in the system's space up to date once per update, then the next
    //   collider's.
    virtual void PrepareCollider() = 0;

    // FindNextCollision
    //   The next collider's FindCollision with the same arguments; null without a next one.
    NiPSysCollider* FindNextCollision(float fStartTime, float* pfEndTime, NiPSysData* pkData,
                                      std::uint16_t usParticle);

    // GetBounce / SetBounce
    //   The factor applied to the velocity after a reflection.
    float GetBounce() const { return m_fBounce; }
    void SetBounce(float fBounce) { m_fBounce = fBounce; }

    // GetSpawnOnCollide / SetSpawnOnCollide, GetDieOnCollide / SetDieOnCollide
    //   Whether a colliding particle spawns, and whether it is removed.
    bool GetSpawnOnCollide() const { return m_bSpawnOnCollide; }
    void SetSpawnOnCollide(bool bSpawnOnCollide) { m_bSpawnOnCollide = bSpawnOnCollide; }
    bool GetDieOnCollide() const { return m_bDieOnCollide; }
    void SetDieOnCollide(bool bDieOnCollide) { m_bDieOnCollide = bDieOnCollide; }

    // GetSpawnModifier / SetSpawnModifier
    //   The spawn modifier colliding particles spawn through (not counted), or null.
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* pkSpawnModifier) {
        m_pkSpawnModifier = pkSpawnModifier;
    }

    // GetManager / SetManager
    //   The manager whose chain holds this collider (not counted), or null. Its system places
    //   the shape and receives the spawned particles.
    NiPSysColliderManager* GetManager() const { return m_pkManager; }
    void SetManager(NiPSysColliderManager* pkManager) { m_pkManager = pkManager; }

    // GetNext / SetNext
    //   The rest of the chain, held by reference, or null.
    NiPSysCollider* GetNext() const { return m_spNext; }
    void SetNext(NiPSysCollider* pkNext) { m_spNext = pkNext; }

    // GetCollisionPoint / GetCollisionTime
    //   Where and when the last collision this collider found happens.
    const NiPoint3& GetCollisionPoint() const { return m_kCollisionPoint; }
    float GetCollisionTime() const { return m_fCollisionTime; }

    // NiObject's operations (NiObject.h). The record adds the bounce, the two flags and the
    // links of the spawn modifier, the manager and the next collider, in every version. Each
    // link resolves only to an object of its field's class (another class counts as none), and
    // a next collider whose chain leads back here is dropped, so a looping chain of a file ends
    // at the repeat. The spawn modifier and the manager are dropped after linking unless a
    // system kept by the load holds them. A collider registers its next collider for saving,
    // clones it with itself, and repoints its plain pointers at the clones made in the run.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // NiPSysCollider
    //   A collider with the given bounce, flags and spawn modifier, no manager, no next
    //   collider, and no collision yet (point (0, 0, 0) at time 0).
    NiPSysCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                   NiPSysSpawnModifier* pkSpawnModifier);

    // CopyMembers
    //   NiObject's part, the bounce, the flags, the spawn modifier and manager as they are
    //   (FinishClone repoints them), and a clone of the next collider.
    void CopyMembers(NiPSysCollider* pkClone, NiCloneContext& kCloning);

    // GetSystem
    //   The manager's system, or null.
    NiParticleSystem* GetSystem() const;

    // GetSystemWorldTransform
    //   The world transform of the manager's system; the identity without one.
    const NiTransform& GetSystemWorldTransform() const;

    float m_fBounce;
    bool m_bSpawnOnCollide;
    bool m_bDieOnCollide;
    NiPSysSpawnModifier* m_pkSpawnModifier;
    NiPoint3 m_kCollisionPoint;
    float m_fCollisionTime;
    NiPSysColliderManager* m_pkManager;
    NiRefPtr<NiPSysCollider> m_spNext;
};

using NiPSysColliderPtr = NiRefPtr<NiPSysCollider>;
