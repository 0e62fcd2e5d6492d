#pragma once

#include "engine/core/math/NiTransform.h"
#include "engine/particles/NiPSysCollider.h"

class NiAVObject;

// A sphere of Radius about its collider object's origin (the world origin without one), which
// particles bounce off from outside and from inside: a particle outside moving in collides
// where it enters, one inside collides where it leaves, and either is reflected about the
// sphere's normal there and scaled by the bounce. The sphere in the system's space is computed
// again only when the collider object's or the system's world transform changed.
class NiPSysSphericalCollider : public NiPSysCollider {
    NiDeclareTypeRecord(NiPSysSphericalCollider, NiPSysCollider);

public:
    // NiPSysSphericalCollider
    //   Bounce 1, no spawning or dying, no spawn modifier, no collider object, radius 1.
    NiPSysSphericalCollider();

    // NiPSysSphericalCollider
    //   A collider of the given bounce, flags, spawn modifier (not counted), collider object
    //   (not counted) and radius; a negative radius leaves 1.
    NiPSysSphericalCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                            NiPSysSpawnModifier* pkSpawnModifier, NiAVObject* pkColliderObject,
                            float fRadius);
    ~NiPSysSphericalCollider() override;

    // CreateObject
    //   A new collider for the loader registry.
    static NiObject* CreateObject();

    // FindCollision
    //   With p the particle's position, v its velocity, d = p - centre and r the scaled
    //   radius: a particle on the surface (|d|^2 - r^2 within 0.001), one outside that moves
    //   away or along, one outside whose path misses, and one at rest (|v|^2 = 0) do not
    //   collide. Otherwise the path meets the surface s = k -+ h after fStartTime (k the
    //   time of the path's closest point, + when leaving from inside); a meeting before
    //   *pfEndTime is a collision at p + s v. Then the next collider's.
    NiPSysCollider* FindCollision(float fStartTime, float* pfEndTime, NiPSysData* pkData,
                                  std::uint16_t usParticle) override;

    // ResolveCollision
    //   Reflects the velocity about the normal n = (collision point - centre) / r and scales
    //   it by the bounce: v = (v - 2 (n . v) n) x bounce; then the collider's part.
    void ResolveCollision(float fTime, NiPSysData* pkData, std::uint16_t usParticle) override;

    // PrepareCollider
    //   When the system's world transform, or the collider object's, differs from the one
    //   cached at the last computation: the centre and the scaled radius from inverse(system's
    //   world transform) x (collider object's world transform, the identity without one).
    //   Then the next collider's.
    void PrepareCollider() override;

    // Getters and setters of the parameters. The collider object is not counted. The sphere
    // follows a changed radius at its next computation.
    NiAVObject* GetColliderObject() const { return m_pkColliderObject; }
    void SetColliderObject(NiAVObject* pkObject) { m_pkColliderObject = pkObject; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }

    // The derived sphere in the system's space, as the last PrepareCollider left it.
    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetScaledRadius() const { return m_fScaledRadius; }
    float GetRadiusSquared() const { return m_fRadiusSquared; }

    // NiObject's operations (NiObject.h). The record adds, after the collider's, the collider
    // object's link (a scene object or none; dropped after linking unless the load keeps it)
    // and, from 10.0.1.19, the radius (older files keep 1).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    NiAVObject* m_pkColliderObject;
    float m_fRadius;
    float m_fScaledRadius;
    float m_fRadiusSquared;
    NiPoint3 m_kCenter;
    NiTransform m_kLastColliderTransform;
    NiTransform m_kLastSystemTransform;
};

using NiPSysSphericalColliderPtr = NiRefPtr<NiPSysSphericalCollider>;
