/*
 * Finds where a particle's straight path over a time step meets a rectangle, and changes the
 * particle's velocity there. PrepareCollider must run first, because it derives the plane, centre,
 * rotation and squared half extents that the search reads. FindCollision then shortens the
 * caller's end time to the earliest hit and stores that time in the collider, where
 * ResolveCollision compares it with its own time to choose between sliding and bouncing. Colliders
 * form a chain: both preparing and searching pass on to the next one. The remaining methods clone,
 * stream and compare the parameters, not the derived shape.
 */
#include "engine/particles/NiPSysPlanarCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"

namespace {

// Distances from the plane below this count as on it.
constexpr float PLANE_BAND = 0.001f;

// A crossing point that rounding put past the plane goes back by this share of its largest
// coordinate, about the rounding error of a float of that size.
constexpr float PUSH_BACK = 1.0f / 2097152.0f; // 2^-21

} // namespace

NiPSysPlanarCollider::NiPSysPlanarCollider()
    : NiPSysPlanarCollider(1.0f, false, false, nullptr, nullptr, 1.0f, 1.0f, NiPoint3::UNIT_X,
                           NiPoint3::UNIT_Y) {}

// The squared half extents set here are only starting values: the plane is still the default one,
// which makes the first PrepareCollider replace them. The default width of 1 then gives 0.25.
NiPSysPlanarCollider::NiPSysPlanarCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                                           NiPSysSpawnModifier* pkSpawnModifier,
                                           NiAVObject* pkColliderObject, float fWidth,
                                           float fHeight, const NiPoint3& kXAxis,
                                           const NiPoint3& kYAxis)
    : NiPSysCollider(fBounce, bSpawnOnCollide, bDieOnCollide, pkSpawnModifier),
      m_pkColliderObject(pkColliderObject), m_fWidth(fWidth), m_fHeight(fHeight), m_kXAxis(kXAxis),
      m_kYAxis(kYAxis), m_fHalfWidthSquared(0.5f), m_fHalfHeightSquared(0.5f),
      m_kCenter(NiPoint3::ZERO), m_kRotation(NiMatrix3::IDENTITY) {}

NiPSysPlanarCollider::~NiPSysPlanarCollider() = default;

NiObject* NiPSysPlanarCollider::CreateObject() {
    return new NiPSysPlanarCollider;
}

// Works on offsets from the centre in the system's space, so it depends on the centre and rotation
// of the last PrepareCollider.
bool NiPSysPlanarCollider::IsInside(const NiPoint3& kPoint) const {
    const NiPoint3 kX = m_kRotation.TimesPoint(m_kXAxis);
    const NiPoint3 kY = m_kRotation.TimesPoint(m_kYAxis);
    const NiPoint3 kOffset = kPoint - m_kCenter;
    const float fA = kX.Dot(kOffset);
    const float fB = kY.Dot(kOffset);
    // Each product is the offset's component along one axis. With unit axes and a width of 4 the
    // limit is 4: an offset of 1.9 gives 3.61 and is inside, while 2 gives 4 and is outside. An
    // axis of length 2 would make an offset of 1 count as 4, so the axes need unit length for the
    // extents to hold.
    return (kX * fA).SqrLength() < m_fHalfWidthSquared &&
           (kY * fB).SqrLength() < m_fHalfHeightSquared;
}

NiPSysCollider* NiPSysPlanarCollider::FindCollision(float fStartTime, float* pfEndTime,
                                                    NiPSysData* pkData, std::uint16_t usParticle) {
    const NiPoint3& kPosition = pkData->GetVertices()[usParticle];
    const NiPoint3& kVelocity = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3& kNormal = m_kPlane.GetNormal();
    NiPSysCollider* pkFound = nullptr;

    const float fD0 = m_kPlane.Distance(kPosition);
    // The sign of so small a distance says little about the side the particle is on, so the
    // crossing test below is not used here.
    if (std::fabs(fD0) < PLANE_BAND) {
        if (IsInside(kPosition)) {
            *pfEndTime = fStartTime;
            // The hit is at the start of the interval, so no later collider could be earlier and
            // the chain can be left out.
            m_fCollisionTime = fStartTime;
            m_kCollisionPoint = kPosition;
            return this;
        }
    } else {
        // For a plane z = 0 with normal +z, a particle at z = 1 with velocity z = -4 and 0.5 of
        // time left has fDd = -2 and fD1 = -1. The signs differ, and fS = -(1 x 0.5 / -2) = 0.25,
        // which puts the point at z = 0.
        const float fDt = *pfEndTime - fStartTime;
        const float fDd = fDt * kNormal.Dot(kVelocity);
        float fD1 = fD0 + fDd;
        // A particle that ends on the plane has not crossed it: the zero makes the product below
        // zero too. A search that starts from there finds it through the first branch.
        if (std::fabs(fD1) < PLANE_BAND) {
            fD1 = 0.0f;
        }
        // Strictly opposite signs mean that the distance changed, so fDd cannot be zero in the
        // division.
        if (fD0 * fD1 < 0.0f) {
            const float fS = -(fD0 * fDt / fDd);
            NiPoint3 kPoint = kPosition + kVelocity * fS;
            // The point must stay on the side the particle came from. With a largest coordinate of
            // 1024 the push is 1024 / 2097152, about 0.0005.
            if (m_kPlane.Distance(kPoint) * fD0 < 0.0f) {
                const float fLargest = std::max(std::max(std::fabs(kPoint.x), std::fabs(kPoint.y)),
                                                std::fabs(kPoint.z));
                const NiPoint3 kPush = kNormal * (PUSH_BACK * fLargest);
                // The normal points to the side of positive distance, so a particle that came from
                // there is pushed along it and one from the other side against it.
                if (fD0 >= 0.0f) {
                    kPoint += kPush;
                } else {
                    kPoint -= kPush;
                }
            }
            // The crossing was found on the endless plane; only here do the rectangle's limits
            // count. A miss leaves the end time as it was.
            if (IsInside(kPoint)) {
                const float fCollisionTime = fStartTime + fS;
                *pfEndTime = fCollisionTime;
                m_fCollisionTime = fCollisionTime;
                m_kCollisionPoint = kPoint;
                pkFound = this;
            }
        }
    }

    // The next colliders search only up to the end time as shortened above, so a hit they return
    // takes precedence over this one.
    NiPSysCollider* pkEarlier = FindNextCollision(fStartTime, pfEndTime, pkData, usParticle);
    return pkEarlier ? pkEarlier : pkFound;
}

// Relies on the collision time left by the latest FindCollision on this collider, which a search
// for another particle may overwrite. Resolve a hit before searching for the next particle.
void NiPSysPlanarCollider::ResolveCollision(float fTime, NiPSysData* pkData,
                                            std::uint16_t usParticle) {
    NiPoint3& kVelocity = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3& kNormal = m_kPlane.GetNormal();
    const float fVn = kNormal.Dot(kVelocity);
    // The times are compared exactly, so fTime must be the very value the search stored. With
    // normal +z, a velocity of (3, 0, -2) slides on as (3, 0, 0), and the bounce plays no part.
    if (m_fCollisionTime == fTime && fVn < PLANE_BAND) {
        kVelocity -= kNormal * fVn;
    } else {
        // The bounce scales the whole reflected velocity, not just its part along the normal: with
        // bounce 0.5, (3, 0, -2) becomes (1.5, 0, 1).
        kVelocity = (kVelocity - kNormal * (2.0f * fVn)) * m_fBounce;
    }
    NiPSysCollider::ResolveCollision(fTime, pkData, usParticle);
}

void NiPSysPlanarCollider::PrepareCollider() {
    // The default plane serves as the mark for "never computed". Without a collider object it is
    // the only trigger, since the shape then does not depend on the system's transform.
    bool bRecompute = m_kPlane == NiPlane();
    if (!bRecompute && m_pkColliderObject) {
        bRecompute = m_pkColliderObject->GetWorldTransform() != m_kLastColliderTransform ||
                     GetSystemWorldTransform() != m_kLastSystemTransform;
    }
    if (bRecompute) {
        // The order of the axes decides which side is positive: the default axes give (0, 0, 1),
        // and swapping them would turn the normal round.
        NiPoint3 kNormal = NiPoint3::Cross(m_kXAxis, m_kYAxis);
        kNormal.Normalize();
        m_kCenter = NiPoint3::ZERO;
        m_kRotation = NiMatrix3::IDENTITY;
        float fWidth = m_fWidth;
        float fHeight = m_fHeight;
        if (m_pkColliderObject) {
            // Both transforms are cached before use, so the next call compares against exactly
            // those this shape was built from.
            m_kLastColliderTransform = m_pkColliderObject->GetWorldTransform();
            m_kLastSystemTransform = GetSystemWorldTransform();
            const NiTransform kFrame = m_kLastSystemTransform.Invert() * m_kLastColliderTransform;
            m_kCenter = kFrame.m_kTranslate;
            m_kRotation = kFrame.m_kRotate;
            kNormal = kFrame.m_kRotate.TimesPoint(kNormal);
            kNormal.Normalize();
            // Scale affects the extents but not the normal. A width of 4 at scale 0.5 becomes 2,
            // which makes the squared half width 1.
            fWidth = kFrame.m_fScale * m_fWidth;
            fHeight = kFrame.m_fScale * m_fHeight;
        }
        const float fHalfWidth = fWidth * 0.5f;
        const float fHalfHeight = fHeight * 0.5f;
        m_fHalfWidthSquared = fHalfWidth * fHalfWidth;
        m_fHalfHeightSquared = fHalfHeight * fHalfHeight;
        m_kPlane = NiPlane(kNormal, m_kCenter);
    }
    // Outside the recompute branch, because a later collider may have moved even when this one has
    // not.
    if (m_spNext) {
        m_spNext->PrepareCollider();
    }
}

// The derived plane is not copied, so the clone computes its own at its first PrepareCollider. Its
// object pointer is the original's until FinishClone.
NiObject* NiPSysPlanarCollider::MakeClone(NiCloneContext& kCloning) {
    NiPSysPlanarCollider* pkClone = new NiPSysPlanarCollider;
    CopyMembers(pkClone, kCloning);
    pkClone->m_pkColliderObject = m_pkColliderObject;
    pkClone->m_fWidth = m_fWidth;
    pkClone->m_fHeight = m_fHeight;
    pkClone->m_kXAxis = m_kXAxis;
    pkClone->m_kYAxis = m_kYAxis;
    return pkClone;
}

void NiPSysPlanarCollider::FinishClone(NiCloneContext& kCloning) {
    NiPSysCollider::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    NiObject* pkObjectClone = nullptr;
    // The pointer moves to the cloned object only when that object was cloned in the same
    // operation; otherwise the clone goes on following the original's object.
    if (m_pkColliderObject && kCloning.m_kCloneMap.GetAt(this, pkFound) &&
        kCloning.m_kCloneMap.GetAt(m_pkColliderObject, pkObjectClone)) {
        NiPSysPlanarCollider* pkClone = NiDynamicCast<NiPSysPlanarCollider>(pkFound);
        NiAVObject* pkObject = NiDynamicCast<NiAVObject>(pkObjectClone);
        if (pkClone && pkObject) {
            pkClone->m_pkColliderObject = pkObject;
        }
    }
}

void NiPSysPlanarCollider::LoadBinary(NiObjectStream& kStream) {
    NiPSysCollider::LoadBinary(kStream);
    // Only the link's place in the record is consumed here; the pointer is set in ResolveLinks.
    // The order of reads must match SaveBinary.
    kStream.ReadLinkID();
    kStream.LoadBinary(m_fWidth);
    kStream.LoadBinary(m_fHeight);
    m_kXAxis.LoadBinary(kStream);
    m_kYAxis.LoadBinary(kStream);
}

void NiPSysPlanarCollider::ResolveLinks(NiObjectStream& kStream) {
    NiPSysCollider::ResolveLinks(kStream);
    // Links are taken in the order they were read, so the base class has to take its own first.
    m_pkColliderObject = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysPlanarCollider::AfterLink(NiObjectStream& kStream) {
    NiPSysCollider::AfterLink(kStream);
    // The pointer does not keep its object alive, so it must be cleared before an object the load
    // lets go of is destroyed.
    if (m_pkColliderObject && !NiAVObject::IsKeptByLoad(kStream, m_pkColliderObject)) {
        m_pkColliderObject = nullptr;
    }
}

void NiPSysPlanarCollider::SaveBinary(NiObjectStream& kStream) {
    NiPSysCollider::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkColliderObject);
    kStream.SaveBinary(m_fWidth);
    kStream.SaveBinary(m_fHeight);
    m_kXAxis.SaveBinary(kStream);
    m_kYAxis.SaveBinary(kStream);
}

bool NiPSysPlanarCollider::IsEqual(NiObject* pkObject) {
    if (!NiPSysCollider::IsEqual(pkObject)) {
        return false;
    }
    NiPSysPlanarCollider* pkOther = NiDynamicCast<NiPSysPlanarCollider>(pkObject);
    if (!pkOther || m_fWidth != pkOther->m_fWidth || m_fHeight != pkOther->m_fHeight ||
        m_kXAxis != pkOther->m_kXAxis || m_kYAxis != pkOther->m_kYAxis) {
        return false;
    }
    // Two colliders without an object match, and one with an object never matches one without. Two
    // objects are compared by content, not by address.
    if (!m_pkColliderObject || !pkOther->m_pkColliderObject) {
        return !m_pkColliderObject && !pkOther->m_pkColliderObject;
    }
    return m_pkColliderObject->IsEqual(pkOther->m_pkColliderObject);
}

void NiPSysPlanarCollider::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysCollider::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysPlanarCollider::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Collider Object",
                                  m_pkColliderObject ? m_pkColliderObject->GetName() : "None"));
    kStrings.Add(NiMakeFloatString("Width", m_fWidth));
    kStrings.Add(NiMakeFloatString("Height", m_fHeight));
    kStrings.Add(NiMakePoint3String("X-Axis", m_kXAxis.x, m_kXAxis.y, m_kXAxis.z));
    kStrings.Add(NiMakePoint3String("Y-Axis", m_kYAxis.x, m_kYAxis.y, m_kYAxis.z));
}
