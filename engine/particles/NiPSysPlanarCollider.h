#pragma once

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiTransform.h"
#include "engine/particles/NiPSysCollider.h"

class NiAVObject;

// A rectangle of Width along its x-axis and Height along its y-axis, centred on its collider
// object's origin (on the system's origin without one), in the plane the two axes span.
// Particles that cross the plane inside the rectangle during a step, or lie on it (within
// 0.001) inside it at the start, are reflected and scaled by the bounce; a particle that
// reaches the plane at the very end of the step while moving along or into it slides along it
// instead. The plane in the system's space is computed at the first update and again only
// when the collider object's or the system's world transform changed.
class NiPSysPlanarCollider : public NiPSysCollider {
    NiDeclareTypeRecord(NiPSysPlanarCollider, NiPSysCollider);

public:
    // NiPSysPlanarCollider
    //   Bounce 1, no spawning or dying, no spawn modifier, no collider object, a unit square
    //   of axes (1, 0, 0) and (0, 1, 0).
    NiPSysPlanarCollider();

    // NiPSysPlanarCollider
    //   A collider of the given bounce, flags, spawn modifier (not counted), collider object
    //   (not counted), extents and axes.
    NiPSysPlanarCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                         NiPSysSpawnModifier* pkSpawnModifier, NiAVObject* pkColliderObject,
                         float fWidth, float fHeight, const NiPoint3& kXAxis,
                         const NiPoint3& kYAxis);
    ~NiPSysPlanarCollider() override;

    // CreateObject
    //   A new collider for the loader registry.
    static NiObject* CreateObject();

    // FindCollision
    //   With p the particle's position and v its velocity, d0 its distance from the plane: on
    //   the plane (|d0| < 0.001) inside the rectangle it collides at fStartTime and the rest
    //   of the chain is not asked. Otherwise, when the distance at *pfEndTime (0 within 0.001)
    //   has the other sign, it crosses the plane s = -(d0 x dt / dd) after fStartTime, at
    //   p + s v pushed back by 2^-21 of its largest coordinate when rounding put it past the
    //   plane; a crossing inside the rectangle is a collision. Then the next collider's.
    NiPSysCollider* FindCollision(float fStartTime, float* pfEndTime, NiPSysData* pkData,
                                  std::uint16_t usParticle) override;

    // ResolveCollision
    //   With vn = normal . v: a collision at fTime with vn < 0.001 slides (v -= vn normal);
    //   any other reflects (v = (v - 2 vn normal) x bounce). Then the collider's part.
    void ResolveCollision(float fTime, NiPSysData* pkData, std::uint16_t usParticle) override;

    // PrepareCollider
    //   Recomputes the plane while it is still the zero plane, or when there is a collider
    //   object and its or the system's world transform differs from the one cached at the
    //   last computation; then the next collider's.
    void PrepareCollider() override;

    // Getters and setters of the parameters. The collider object is not counted. The plane
    // follows changed parameters at its next computation.
    NiAVObject* GetColliderObject() const { return m_pkColliderObject; }
    void SetColliderObject(NiAVObject* pkObject) { m_pkColliderObject = pkObject; }
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float fWidth) { m_fWidth = fWidth; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float fHeight) { m_fHeight = fHeight; }
    const NiPoint3& GetXAxis() const { return m_kXAxis; }
    void SetXAxis(const NiPoint3& kAxis) { m_kXAxis = kAxis; }
    const NiPoint3& GetYAxis() const { return m_kYAxis; }
    void SetYAxis(const NiPoint3& kAxis) { m_kYAxis = kAxis; }

    // The derived shape in the system's space, as the last PrepareCollider left it.
    const NiPlane& GetPlane() const { return m_kPlane; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiMatrix3& GetRotation() const { return m_kRotation; }
    float GetHalfWidthSquared() const { return m_fHalfWidthSquared; }
    float GetHalfHeightSquared() const { return m_fHalfHeightSquared; }

    // NiObject's operations (NiObject.h). The record adds, after the collider's, the collider
    // object's link (a scene object or none; dropped after linking unless the load keeps it),
    // the width and height and the two axes, in every version.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // IsInside
    //   Whether kPoint of the plane lies strictly inside the rectangle: its offsets from the
    //   centre along the rotated axes (not made unit length again), squared, below the half
    //   extents squared.
    bool IsInside(const NiPoint3& kPoint) const;

    NiAVObject* m_pkColliderObject;
    float m_fWidth;
    float m_fHeight;
    NiPoint3 m_kXAxis;
    NiPoint3 m_kYAxis;
    float m_fHalfWidthSquared;
    float m_fHalfHeightSquared;
    NiPlane m_kPlane;
    NiPoint3 m_kCenter;
    NiMatrix3 m_kRotation;
    NiTransform m_kLastColliderTransform;
    NiTransform m_kLastSystemTransform;
};

using NiPSysPlanarColliderPtr = NiRefPtr<NiPSysPlanarCollider>;
