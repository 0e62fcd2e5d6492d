/*
 * Bounces particles off a sphere that follows a scene object, from outside or inside.
 * PrepareCollider must run first: it caches the sphere's centre and radius in the particle
 * system's frame, where FindCollision then solves for the time a particle's straight path meets
 * the surface. FindCollision stores the hit point in the collider, and ResolveCollision reads it
 * to reflect the velocity, so it must follow the search for the same particle. Colliders form a
 * chain, and both the search and the preparation pass on to the next one.
 */
#include "engine/particles/NiPSysSphericalCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"

namespace {

// Squared distances from the surface below this count as on it.
constexpr float SURFACE_BAND = 0.001f;

// What the cached transforms start as: no real transform equals it, so the first update
// computes the sphere.
constexpr float UNSET = -std::numeric_limits<float>::max();
constexpr NiTransform UNSET_TRANSFORM(NiMatrix3::IDENTITY, NiPoint3(UNSET, UNSET, UNSET), UNSET);

// The radius file records before 10.0.1.19 leave.
constexpr std::uint32_t RADIUS_VERSION = NiStreamVersion(10, 0, 1, 19);

} // namespace

NiPSysSphericalCollider::NiPSysSphericalCollider()
    : NiPSysSphericalCollider(1.0f, false, false, nullptr, nullptr, 1.0f) {}

// A negative radius becomes 1, while 0 is kept. The cached sphere values are placeholders until
// PrepareCollider replaces them.
NiPSysSphericalCollider::NiPSysSphericalCollider(float fBounce, bool bSpawnOnCollide,
                                                 bool bDieOnCollide,
                                                 NiPSysSpawnModifier* pkSpawnModifier,
                                                 NiAVObject* pkColliderObject, float fRadius)
    : NiPSysCollider(fBounce, bSpawnOnCollide, bDieOnCollide, pkSpawnModifier),
      m_pkColliderObject(pkColliderObject), m_fRadius(fRadius < 0.0f ? 1.0f : fRadius),
      m_fScaledRadius(1.0f), m_fRadiusSquared(1.0f), m_kCenter(NiPoint3::ZERO),
      m_kLastColliderTransform(UNSET_TRANSFORM), m_kLastSystemTransform(UNSET_TRANSFORM) {}

NiPSysSphericalCollider::~NiPSysSphericalCollider() = default;

NiObject* NiPSysSphericalCollider::CreateObject() {
    return new NiPSysSphericalCollider;
}

NiPSysCollider* NiPSysSphericalCollider::FindCollision(float fStartTime, float* pfEndTime,
                                                       NiPSysData* pkData,
                                                       std::uint16_t usParticle) {
    const NiPoint3& kPosition = pkData->GetVertices()[usParticle];
    const NiPoint3& kVelocity = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    NiPSysCollider* pkFound = nullptr;

    const NiPoint3 kD = kPosition - m_kCenter;
    // Positive outside the sphere and negative inside. Within the band neither case applies, so a
    // particle that has just bounced and still sits on the surface does not hit it again at once.
    const float fQ = kD.SqrLength() - m_fRadiusSquared;
    const bool bInside = fQ < -SURFACE_BAND;
    const float fB = -kD.Dot(kVelocity);
    const float fSpeedSquared = kVelocity.SqrLength();
    // Outside, only a particle moving in can collide; one at rest never does (inside, its
    // path has no closest point and would collide at a time of 0 / 0).
    if ((bInside || (fQ > SURFACE_BAND && fB > 0.0f)) && fSpeedSquared != 0.0f) {
        // fK is the time of closest approach to the centre, fM the squared distance there and fH
        // the time from there to the surface. With radius 1 at the origin, position (-3, 0, 0) and
        // velocity (2, 0, 0), fK is 1.5, fM 0 and fH 0.5, so the particle enters at 1.0, at (-1,
        // 0, 0).
        const float fK = fB / fSpeedSquared;
        const float fM = (kPosition + kVelocity * fK - m_kCenter).SqrLength();
        // Keeps the square root real: outside, the path must pass within the radius; inside, the
        // closest point is always nearer than the surface.
        if (bInside || fM < m_fRadiusSquared) {
            const float fH = std::sqrt((m_fRadiusSquared - fM) / fSpeedSquared);
            // From inside, the particle hits where its path leaves the sphere; from outside, where
            // it enters.
            const float fS = bInside ? fK + fH : fK - fH;
            if (fS < *pfEndTime - fStartTime) {
                const float fCollisionTime = fStartTime + fS;
                *pfEndTime = fCollisionTime;
                m_fCollisionTime = fCollisionTime;
                m_kCollisionPoint = kPosition + kVelocity * fS;
                pkFound = this;
            }
        }
    }

    // The rest of the chain searches against the end time shortened above, so a collider it
    // returns takes precedence over this one.
    NiPSysCollider* pkEarlier = FindNextCollision(fStartTime, pfEndTime, pkData, usParticle);
    return pkEarlier ? pkEarlier : pkFound;
}

void NiPSysSphericalCollider::ResolveCollision(float fTime, NiPSysData* pkData,
                                               std::uint16_t usParticle) {
    NiPoint3& kVelocity = pkData->GetParticleInfo()[usParticle].m_kVelocity;
    const NiPoint3 kD = m_kCollisionPoint - m_kCenter;
    // Unit length, because the hit point lies one scaled radius from the centre. A sphere of
    // radius 0 yields no collision, so it does not lead to a division by 0.
    const NiPoint3 kNormal(kD.x / m_fScaledRadius, kD.y / m_fScaledRadius, kD.z / m_fScaledRadius);
    const float fVn = kNormal.Dot(kVelocity);
    // Mirrors the velocity about the surface and scales all of it, the sliding part too. For
    // velocity (2, 0, 0), normal (-1, 0, 0) and bounce 0.5 the result is (-1, 0, 0). The normal's
    // sign cancels out, so the same line serves hits from inside.
    kVelocity = (kVelocity - kNormal * (2.0f * fVn)) * m_fBounce;
    NiPSysCollider::ResolveCollision(fTime, pkData, usParticle);
}

void NiPSysSphericalCollider::PrepareCollider() {
    const NiTransform& kSystemWorld = GetSystemWorldTransform();
    bool bRecompute = kSystemWorld != m_kLastSystemTransform;
    if (m_pkColliderObject) {
        bRecompute =
            bRecompute || m_pkColliderObject->GetWorldTransform() != m_kLastColliderTransform;
    }
    if (bRecompute) {
        m_kLastSystemTransform = kSystemWorld;
        NiTransform kObjectWorld;
        if (m_pkColliderObject) {
            m_kLastColliderTransform = m_pkColliderObject->GetWorldTransform();
            kObjectWorld = m_kLastColliderTransform;
        }
        // Maps the collider object's frame into the particle system's, where particle positions
        // are kept. With a system scale of 2, an object scale of 1 and a radius of 3, the scaled
        // radius is 1.5.
        const NiTransform kFrame = kSystemWorld.Invert() * kObjectWorld;
        m_kCenter = kFrame.m_kTranslate;
        m_fScaledRadius = kFrame.m_fScale * m_fRadius;
        m_fRadiusSquared = m_fScaledRadius * m_fScaledRadius;
    }
    // Outside the test above, because the next collider may need an update even when this one does
    // not.
    if (m_spNext) {
        m_spNext->PrepareCollider();
    }
}

NiObject* NiPSysSphericalCollider::MakeClone(NiCloneContext& kCloning) {
    NiPSysSphericalCollider* pkClone = new NiPSysSphericalCollider;
    CopyMembers(pkClone, kCloning);
    // Still the original's object; FinishClone swaps it if that object was cloned too. The cached
    // transforms are not copied here, so the clone computes its own sphere.
    pkClone->m_pkColliderObject = m_pkColliderObject;
    pkClone->m_fRadius = m_fRadius;
    return pkClone;
}

void NiPSysSphericalCollider::FinishClone(NiCloneContext& kCloning) {
    NiPSysCollider::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    NiObject* pkObjectClone = nullptr;
    // Runs on the original and looks up its clone in the map. If the collider object was not part
    // of the cloning, the clone goes on sharing it.
    if (m_pkColliderObject && kCloning.m_kCloneMap.GetAt(this, pkFound) &&
        kCloning.m_kCloneMap.GetAt(m_pkColliderObject, pkObjectClone)) {
        NiPSysSphericalCollider* pkClone = NiDynamicCast<NiPSysSphericalCollider>(pkFound);
        NiAVObject* pkObject = NiDynamicCast<NiAVObject>(pkObjectClone);
        if (pkClone && pkObject) {
            pkClone->m_pkColliderObject = pkObject;
        }
    }
}

void NiPSysSphericalCollider::LoadBinary(NiObjectStream& kStream) {
    NiPSysCollider::LoadBinary(kStream);
    // Only the link is read here; ResolveLinks fetches the object later, after the base class has
    // taken its own links, in the same order as they were read.
    kStream.ReadLinkID();
    if (kStream.GetFileVersion() >= RADIUS_VERSION) {
        kStream.LoadBinary(m_fRadius);
    }
}

void NiPSysSphericalCollider::ResolveLinks(NiObjectStream& kStream) {
    NiPSysCollider::ResolveLinks(kStream);
    m_pkColliderObject = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysSphericalCollider::AfterLink(NiObjectStream& kStream) {
    NiPSysCollider::AfterLink(kStream);
    // Drops the pointer when the load does not keep the object.
    if (m_pkColliderObject && !NiAVObject::IsKeptByLoad(kStream, m_pkColliderObject)) {
        m_pkColliderObject = nullptr;
    }
}

void NiPSysSphericalCollider::SaveBinary(NiObjectStream& kStream) {
    NiPSysCollider::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkColliderObject);
    kStream.SaveBinary(m_fRadius);
}

bool NiPSysSphericalCollider::IsEqual(NiObject* pkObject) {
    if (!NiPSysCollider::IsEqual(pkObject)) {
        return false;
    }
    NiPSysSphericalCollider* pkOther = NiDynamicCast<NiPSysSphericalCollider>(pkObject);
    if (!pkOther || m_fRadius != pkOther->m_fRadius) {
        return false;
    }
    // Two colliders without an object match, and one with and one without do not; otherwise the
    // objects themselves are compared, not their addresses.
    if (!m_pkColliderObject || !pkOther->m_pkColliderObject) {
        return !m_pkColliderObject && !pkOther->m_pkColliderObject;
    }
    return m_pkColliderObject->IsEqual(pkOther->m_pkColliderObject);
}

void NiPSysSphericalCollider::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysCollider::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysSphericalCollider::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Collider Object",
                                  m_pkColliderObject ? m_pkColliderObject->GetName() : "None"));
    kStrings.Add(NiMakeFloatString("Radius", m_fRadius));
}
