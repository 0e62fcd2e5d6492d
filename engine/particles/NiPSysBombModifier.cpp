/*
 * Pushes particles away from a point, an axis or a plane, with a strength that may fade with
 * distance. Update first rejects settings that give no direction or would divide by zero, then
 * places the bomb relative to the particle system, and for each particle derives a direction, a
 * distance and a falloff that scale the velocity change. Positions and last update times are read
 * but not advanced here. The bomb object is a link to a scene object, so cloning and loading
 * settle it in a later pass.
 */
#include "engine/particles/NiPSysBombModifier.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// DecayTypeName / SymmTypeName
//   The type's name, or "Unknown".
const char* DecayTypeName(std::uint32_t uiType) {
    // Takes a plain integer because LoadBinary casts whatever number the record holds, so a value
    // outside the enum can arrive here.
    switch (uiType) {
    case NiPSysBombModifier::NONE:
        return "NONE";
    case NiPSysBombModifier::LINEAR:
        return "LINEAR";
    case NiPSysBombModifier::EXPONENTIAL:
        return "EXPONENTIAL";
    default:
        return "Unknown";
    }
}

const char* SymmTypeName(std::uint32_t uiType) {
    switch (uiType) {
    case NiPSysBombModifier::SPHERICAL:
        return "SPHERICAL";
    case NiPSysBombModifier::CYLINDRICAL:
        return "CYLINDRICAL";
    case NiPSysBombModifier::PLANAR:
        return "PLANAR";
    default:
        return "Unknown";
    }
}

// Divided
//   kPoint with each component divided by fDivisor.
NiPoint3 Divided(const NiPoint3& kPoint, float fDivisor) {
    return NiPoint3(kPoint.x / fDivisor, kPoint.y / fDivisor, kPoint.z / fDivisor);
}

} // namespace

NiPSysBombModifier::NiPSysBombModifier()
    : m_pkBombObj(nullptr), m_kBombAxis(NiPoint3::UNIT_X), m_fDecay(0.0f), m_fDeltaV(0.0f),
      m_eDecayType(NONE), m_eSymmType(SPHERICAL) {}

NiPSysBombModifier::~NiPSysBombModifier() = default;

NiObject* NiPSysBombModifier::CreateObject() {
    return new NiPSysBombModifier;
}

void NiPSysBombModifier::Update(float fTime, NiPSysData* pkData) {
    if (!pkData || pkData->GetActiveVertexCount() == 0) {
        return;
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfos = pkData->GetParticleInfo();
    if (!pkPositions || !pkInfos) {
        return;
    }
    // No direction for any particle: nothing to push.
    if (m_eSymmType != SPHERICAL && m_eSymmType != CYLINDRICAL && m_eSymmType != PLANAR) {
        return;
    }
    // Both of these falloffs divide by the decay, so a decay of 0 ends the update; without decay
    // the value is not used at all.
    const bool bDivided = m_eDecayType == LINEAR || m_eDecayType == EXPONENTIAL;
    if (bDivided && m_fDecay == 0.0f) {
        return;
    }

    // Without a bomb object the bomb sits at the origin of the space the particle positions are
    // in, with the stored axis as it is.
    NiPoint3 kCenter = NiPoint3::ZERO;
    NiPoint3 kAxis = m_kBombAxis;
    if (m_pkBombObj) {
        // The object's frame is built relative to the particle system, so a bomb object is of no
        // use without one.
        if (!m_pkSystem) {
            return;
        }
        const NiPSysObjectFrame kFrame(*m_pkSystem, *m_pkBombObj);
        kCenter = kFrame.GetCenter();
        kAxis = kFrame.UnitAxis(m_kBombAxis);
    }

    for (std::uint16_t us = 0; us < pkData->GetActiveVertexCount(); us++) {
        NiParticleInfo& kInfo = pkInfos[us];
        // Skips particles already brought up to fTime or beyond it, so the time step used below is
        // always positive.
        if (!(kInfo.m_fLastUpdate < fTime)) {
            continue;
        }
        const NiPoint3 kOffset = pkPositions[us] - kCenter;
        const float fStraight = kOffset.Length();
        // The range is tested on the straight distance whatever the symmetry. With axis (1, 0, 0),
        // decay 4 and offset (3, 4, 0), a planar bomb skips the particle, as 5 is above 4, though
        // its height is 3.
        if (m_eDecayType != NONE && fStraight > m_fDecay) {
            continue;
        }

        NiPoint3 kDirection;
        float fDistance = 0.0f;
        if (m_eSymmType == SPHERICAL) {
            // A particle exactly at the centre has no outward direction, and dividing by its
            // distance would divide by zero.
            if (fStraight == 0.0f) {
                continue;
            }
            kDirection = Divided(kOffset, fStraight);
            fDistance = fStraight;
        } else if (m_eSymmType == CYLINDRICAL) {
            // Takes away the part along the axis, which leaves the offset straight out from it.
            // Offset (3, 4, 0) with axis (1, 0, 0) gives (0, 4, 0), so distance 4 and direction
            // (0, 1, 0). On the axis itself the direction is zero and the velocity does not
            // change.
            const NiPoint3 kAcross = kOffset - kAxis * kOffset.Dot(kAxis);
            fDistance = kAcross.Length();
            kDirection = fDistance == 0.0f ? NiPoint3::ZERO : Divided(kAcross, fDistance);
        } else {
            const float fHeight = kOffset.Dot(kAxis);
            // Particles on both sides are driven away from the plane: height -3 gives the reversed
            // axis and distance 3. A particle lying in the plane goes along the axis.
            kDirection = fHeight >= 0.0f ? kAxis : -kAxis;
            fDistance = fHeight >= 0.0f ? fHeight : -fHeight;
        }

        float fFalloff = 1.0f;
        if (m_eDecayType == LINEAR) {
            // With decay 10 and distance 4 the linear falloff is 0.6 and the exponential one about
            // 0.67. The linear one reaches 0 at the decay distance; the exponential one is still
            // about 0.37 there and is cut by the range test.
            fFalloff = (m_fDecay - fDistance) / m_fDecay;
        } else if (m_eDecayType == EXPONENTIAL) {
            fFalloff = std::exp(-fDistance / m_fDecay);
        }
        // The strength counts per second: falloff 0.6, DeltaV 50 and a step of 0.02 seconds add
        // 0.6 to the speed along the direction.
        kInfo.m_kVelocity += kDirection * (fFalloff * m_fDeltaV * (fTime - kInfo.m_fLastUpdate));
    }
}

NiObject* NiPSysBombModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysBombModifier* pkClone = new NiPSysBombModifier;
    CopyMembers(pkClone, kCloning);
    // Points at the source's bomb object until FinishClone, which replaces it if that object was
    // cloned in the same run; otherwise both modifiers share it.
    pkClone->m_pkBombObj = m_pkBombObj;
    pkClone->m_kBombAxis = m_kBombAxis;
    pkClone->m_fDecay = m_fDecay;
    pkClone->m_fDeltaV = m_fDeltaV;
    pkClone->m_eDecayType = m_eDecayType;
    pkClone->m_eSymmType = m_eSymmType;
    return pkClone;
}

void NiPSysBombModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    NiPSysBombModifier* pkClone = GetClonedObject<NiPSysBombModifier>(kCloning, this);
    NiAVObject* pkObjectClone = GetClonedObject<NiAVObject>(kCloning, m_pkBombObj);
    if (pkClone && pkObjectClone) {
        pkClone->m_pkBombObj = pkObjectClone;
    }
}

void NiPSysBombModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    // The link comes before the axis in the record, as SaveBinary writes it; ResolveLinks turns it
    // into the object.
    kStream.ReadLinkID();
    m_kBombAxis.LoadBinary(kStream);
    kStream.LoadBinary(m_fDecay);
    kStream.LoadBinary(m_fDeltaV);
    std::uint32_t uiDecayType = 0;
    kStream.LoadBinary(uiDecayType);
    // The cast does not check the range. Update returns for an unknown symmetry type, and gives an
    // unknown decay type full strength within the decay distance.
    m_eDecayType = static_cast<DecayType>(uiDecayType);
    std::uint32_t uiSymmType = 0;
    kStream.LoadBinary(uiSymmType);
    m_eSymmType = static_cast<SymmType>(uiSymmType);
}

void NiPSysBombModifier::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    // A link to something other than a scene object becomes null, which leaves the bomb at the
    // origin.
    m_pkBombObj = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysBombModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    if (m_pkBombObj && !NiAVObject::IsKeptByLoad(kStream, m_pkBombObj)) {
        m_pkBombObj = nullptr;
    }
}

void NiPSysBombModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkBombObj);
    m_kBombAxis.SaveBinary(kStream);
    kStream.SaveBinary(m_fDecay);
    kStream.SaveBinary(m_fDeltaV);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eDecayType));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eSymmType));
}

bool NiPSysBombModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysBombModifier* pkOther = NiDynamicCast<NiPSysBombModifier>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Bomb objects are compared by content, so two modifiers with separate but equal objects
    // match; having one on just one side is a difference.
    if (m_pkBombObj || pkOther->m_pkBombObj) {
        if (!m_pkBombObj || !pkOther->m_pkBombObj || !m_pkBombObj->IsEqual(pkOther->m_pkBombObj)) {
            return false;
        }
    }
    return m_kBombAxis == pkOther->m_kBombAxis && m_fDecay == pkOther->m_fDecay &&
           m_fDeltaV == pkOther->m_fDeltaV && m_eDecayType == pkOther->m_eDecayType &&
           m_eSymmType == pkOther->m_eSymmType;
}

void NiPSysBombModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysBombModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Bomb Object", m_pkBombObj ? m_pkBombObj->GetName() : "None"));
    kStrings.Add(m_kBombAxis.DebugString("Bomb Axis"));
    kStrings.Add(NiMakeFloatString("Decay", m_fDecay));
    kStrings.Add(NiMakeFloatString("DeltaV", m_fDeltaV));
    kStrings.Add(NiMakeTextString("Decay Type", DecayTypeName(m_eDecayType)));
    kStrings.Add(NiMakeTextString("Symmetry Type", SymmTypeName(m_eSymmType)));
}
