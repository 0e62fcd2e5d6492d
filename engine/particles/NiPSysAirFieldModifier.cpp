/*
 * Speeds particles up towards a wind made of a set direction and magnitude plus a share of the
 * field object's own motion. Update picks one of two loops: a lean one when the target and the
 * strength per second are the same for every particle, and a general one for falloff, inherited
 * motion or spread. Both change velocities through Blow and leave positions and last update times
 * alone. The field's last position and time carry over from one update to the next, since
 * inherited motion is measured between them.
 */
#include "engine/particles/NiPSysAirFieldModifier.h"

#include <cmath>
#include <limits>

#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

namespace {

// The last position and time of a field that has not yet updated.
constexpr float NOT_YET = std::numeric_limits<float>::max();

// Blow
//   v pushed towards the target kTarget when it falls short of it along it.
void Blow(NiPoint3& kVelocity, const NiPoint3& kTarget, float fFactor) {
    // The test compares speed along the target only. For target (5, 0, 0), a velocity of (2, 0, 0)
    // gives -15 and is pushed, with factor 0.1 to (2.5, 0, 0); a velocity of (6, 0, 0) gives 5 and
    // stays. Motion across the wind is not slowed.
    if ((kVelocity - kTarget).Dot(kTarget) < 0.0f) {
        kVelocity += kTarget * fFactor;
    }
}

} // namespace

NiPSysAirFieldModifier::NiPSysAirFieldModifier()
    : m_kLastFieldPosition(NOT_YET, NOT_YET, NOT_YET), m_fLastUpdateTime(NOT_YET),
      m_fAirFriction(0.0f), m_fInheritVelocity(0.0f), m_bInheritRotation(false),
      m_bComponentOnly(false), m_bEnableSpread(false), m_fSpread(0.0f) {
    // Goes through the setter so that the raw and the unit direction start out in step.
    SetDirection(NiPoint3(-1.0f, 0.0f, 0.0f));
}

NiPSysAirFieldModifier::~NiPSysAirFieldModifier() = default;

NiObject* NiPSysAirFieldModifier::CreateObject() {
    return new NiPSysAirFieldModifier;
}

void NiPSysAirFieldModifier::SetDirection(const NiPoint3& kDirection) {
    // The raw direction is kept beside the unit one because it is what gets saved, cloned and
    // compared; the unit one is derived from it here.
    m_kDirection = kDirection;
    m_kUnitDirection = kDirection;
    if (m_kUnitDirection.Normalize() == 0.0f) {
        m_kUnitDirection = NiPoint3::UNIT_X;
    }
}

NiPoint3 NiPSysAirFieldModifier::WindDirection(const NiPSysObjectFrame& kFrame) const {
    return m_bInheritRotation ? kFrame.UnitAxis(m_kUnitDirection) : m_kUnitDirection;
}

void NiPSysAirFieldModifier::Update(float fTime, NiPSysData* pkData) {
    // With all three off, no particle needs its own target, falloff or inherited part, so the wind
    // can be worked out once before the loop.
    if (m_fAttenuation == 0.0f && m_fInheritVelocity == 0.0f && !m_bEnableSpread) {
        UpdateLeanLoop(fTime, pkData);
    } else {
        UpdateGeneralLoop(fTime, pkData);
    }
}

void NiPSysAirFieldModifier::UpdateLeanLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    // The lean loop does not use these two itself. They are kept so that, if Inherit Velocity is
    // turned on later, the general loop measures motion from the latest update and not from an old
    // one.
    m_kLastFieldPosition = kCenter;
    m_fLastUpdateTime = fTime;
    const NiPoint3 kWind = WindDirection(kFrame) * m_fMagnitude;
    if (kWind == NiPoint3::ZERO) {
        return;
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        // The distance is worked out only when a cut-off is in use; its square is enough for the
        // test and saves a root.
        if (m_bUseMaxDistance && IsCutOff((pkPositions[us] - kCenter).SqrLength())) {
            continue;
        }
        Blow(pkInfo[us].m_kVelocity, kWind, m_fAirFriction * fDt);
    }
}

void NiPSysAirFieldModifier::UpdateGeneralLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData)) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    const NiPoint3 kG = WindDirection(kFrame);

    NiPoint3 kInherited = NiPoint3::ZERO;
    // Without a recorded position there is no motion to measure, and an equal time would divide by
    // zero; in both cases the inherited part stays zero.
    if (m_kLastFieldPosition != NiPoint3(NOT_YET, NOT_YET, NOT_YET) &&
        m_fLastUpdateTime != NOT_YET && fTime != m_fLastUpdateTime) {
        const NiPoint3 kMoved = (kCenter - m_kLastFieldPosition) * m_fInheritVelocity;
        const float fElapsed = fTime - m_fLastUpdateTime;
        // An object that moved 2 units in 0.5 seconds with Inherit Velocity 0.25 adds 2 x 0.25 /
        // 0.5 = 1 unit per second to the wind.
        kInherited = NiPoint3(kMoved.x / fElapsed, kMoved.y / fElapsed, kMoved.z / fElapsed);
    }
    // Must follow the computation above, which needs the previous values, and precede the zero
    // wind return below, so that an object at rest still records its position and time.
    m_kLastFieldPosition = kCenter;
    m_fLastUpdateTime = fTime;

    const NiPoint3 kWind = kG * m_fMagnitude + kInherited;
    if (kWind == NiPoint3::ZERO) {
        return;
    }
    // The cone is centred on the whole wind, inherited part included, so a moving object can swing
    // it away from the set direction.
    NiPoint3 kUnitWind = kWind;
    kUnitWind.Normalize();
    const float fWindSpeed = kWind.Length();
    // Spread 0.5 gives a half angle of 45 degrees and a least cosine of about 0.707; spread 1
    // gives 90 degrees and 0, the whole half space downwind. Comparing cosines avoids an arc
    // cosine for each particle.
    const float fMinCosine = m_bEnableSpread ? std::cos(NI_HALF_PI * m_fSpread) : 0.0f;
    const bool bFalloff = m_bUseMaxDistance && m_fAttenuation != 0.0f;

    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        const NiPoint3 kD = pkPositions[us] - kCenter;
        const float fSqrDistance = kD.SqrLength();
        if (IsCutOff(fSqrDistance)) {
            continue;
        }
        NiPoint3 kTarget = kWind;
        if (m_bEnableSpread) {
            NiPoint3 kBearing = kD;
            kBearing.Normalize();
            if (kBearing.Dot(kUnitWind) < fMinCosine) {
                continue;
            }
            // Each particle gets the full wind speed along its own bearing, so spread changes the
            // heading of the push and not its strength.
            kTarget = kBearing * fWindSpeed;
        }
        float fFactor = fDt;
        if (bFalloff) {
            // At distance 5 with Max Distance 20 and Attenuation 2, the nearness is 0.75 and the
            // factor is dt x 0.5625. The push fades to nothing at Max Distance.
            const float fNear = 1.0f - std::sqrt(fSqrDistance) / m_fMaxDistance;
            fFactor = fDt * static_cast<float>(std::pow(static_cast<double>(fNear),
                                                        static_cast<double>(m_fAttenuation)));
        }
        Blow(pkInfo[us].m_kVelocity, kTarget, m_fAirFriction * fFactor);
    }
}

NiObject* NiPSysAirFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysAirFieldModifier* pkClone = new NiPSysAirFieldModifier;
    CopyMembers(pkClone, kCloning);
    // The setter rebuilds the unit direction in the clone. The last position and time are left at
    // the constructor's values, so the clone inherits no motion on its first update.
    pkClone->SetDirection(m_kDirection);
    pkClone->m_fAirFriction = m_fAirFriction;
    pkClone->m_fInheritVelocity = m_fInheritVelocity;
    pkClone->m_bInheritRotation = m_bInheritRotation;
    pkClone->m_bComponentOnly = m_bComponentOnly;
    pkClone->m_bEnableSpread = m_bEnableSpread;
    pkClone->m_fSpread = m_fSpread;
    return pkClone;
}

void NiPSysAirFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    NiPoint3 kDirection;
    kDirection.LoadBinary(kStream);
    // The record holds just the raw direction, so the unit one has to be derived again on load.
    SetDirection(kDirection);
    kStream.LoadBinary(m_fAirFriction);
    kStream.LoadBinary(m_fInheritVelocity);
    kStream.LoadBool(m_bInheritRotation);
    kStream.LoadBool(m_bComponentOnly);
    kStream.LoadBool(m_bEnableSpread);
    kStream.LoadBinary(m_fSpread);
}

void NiPSysAirFieldModifier::SaveBinary(NiObjectStream& kStream) {
    // The order of these writes is the record's layout and must match LoadBinary field by field.
    // The last field position and time are running state and are not written.
    NiPSysFieldModifier::SaveBinary(kStream);
    m_kDirection.SaveBinary(kStream);
    kStream.SaveBinary(m_fAirFriction);
    kStream.SaveBinary(m_fInheritVelocity);
    kStream.SaveBool(m_bInheritRotation);
    kStream.SaveBool(m_bComponentOnly);
    kStream.SaveBool(m_bEnableSpread);
    kStream.SaveBinary(m_fSpread);
}

bool NiPSysAirFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysAirFieldModifier* pkOther = NiDynamicCast<NiPSysAirFieldModifier>(pkObject);
    // The unit direction is left out as it follows from the raw one, and so are the last position
    // and time; a modifier that has run can still equal one that has not.
    return pkOther && m_kDirection == pkOther->m_kDirection &&
           m_fAirFriction == pkOther->m_fAirFriction &&
           m_fInheritVelocity == pkOther->m_fInheritVelocity &&
           m_bInheritRotation == pkOther->m_bInheritRotation &&
           m_bComponentOnly == pkOther->m_bComponentOnly &&
           m_bEnableSpread == pkOther->m_bEnableSpread && m_fSpread == pkOther->m_fSpread;
}

void NiPSysAirFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysAirFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(m_kDirection.DebugString("Direction"));
    kStrings.Add(m_kUnitDirection.DebugString("Unit Direction"));
    kStrings.Add(NiMakeFloatString("AirFriction", m_fAirFriction));
    kStrings.Add(NiMakeFloatString("Inherit Velocity", m_fInheritVelocity));
    kStrings.Add(NiMakeBoolString("Inherit Rotation", m_bInheritRotation));
    kStrings.Add(NiMakeBoolString("Component Only", m_bComponentOnly));
    kStrings.Add(NiMakeBoolString("Enable Spread", m_bEnableSpread));
    kStrings.Add(NiMakeFloatString("Spread", m_fSpread));
}
