/*
 * Reduces the part of each live particle's velocity that lies along one axis, depending on its
 * distance from a scene object. Update takes the object's centre and axis from an
 * NiPSysObjectFrame and writes only to the velocities in the particle records. The object pointer
 * owns nothing, so several methods work together to keep it valid. Loading goes from LoadBinary
 * (link id) to ResolveLinks (pointer) to AfterLink (drop if not kept), and cloning goes from
 * MakeClone (same object) to FinishClone (the object's clone).
 */
#include "engine/particles/NiPSysDragModifier.h"

#include <limits>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The drag's Percentage is a share per 1/30 s; this single-precision factor (not exactly 30)
// turns a step in seconds into thirtieths.
constexpr float STEP_FACTOR = 30.000029f;

} // namespace

// With both ranges at the largest float, no finite distance is beyond Range, so the full
// percentage applies everywhere and the fade is not computed.
NiPSysDragModifier::NiPSysDragModifier()
    : m_pkDragObj(nullptr), m_kDragAxis(NiPoint3::UNIT_X), m_fPercentage(0.05f),
      m_fRange(std::numeric_limits<float>::max()), m_fFalloff(std::numeric_limits<float>::max()) {}

NiPSysDragModifier::~NiPSysDragModifier() = default;

NiObject* NiPSysDragModifier::CreateObject() {
    return new NiPSysDragModifier;
}

void NiPSysDragModifier::Update(float fTime, NiPSysData* pkData) {
    // The negated comparison also turns away a NaN percentage, which a plain <= 0 test would let
    // through. The object and the system are both dereferenced for the frame below.
    if (!(m_fPercentage > 0.0f) || !pkData || pkData->GetActiveVertexCount() == 0 || !m_pkDragObj ||
        !m_pkSystem) {
        return;
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfos = pkData->GetParticleInfo();
    if (!pkPositions || !pkInfos) {
        return;
    }
    const NiPSysObjectFrame kFrame(*m_pkSystem, *m_pkDragObj);
    const NiPoint3& kCenter = kFrame.GetCenter();
    const NiPoint3 kAxis = kFrame.UnitAxis(m_kDragAxis);
    const float fAxisSquared = kAxis.Dot(kAxis);
    // A zero axis has no axial component to remove (the projection would divide by 0).
    if (fAxisSquared == 0.0f) {
        return;
    }
    // May be zero or negative when RangeFalloff is not above Range. It is still never a bad
    // divisor: the fade is reached only for a distance above Range and below RangeFalloff, which
    // needs a positive width.
    const float fFadeWidth = m_fFalloff - m_fRange;

    for (std::uint16_t us = 0; us < pkData->GetActiveVertexCount(); us++) {
        NiParticleInfo& kInfo = pkInfos[us];
        const float fDistance = (pkPositions[us] - kCenter).Length();
        // A particle last updated 1/60 s ago gets about 0.5 steps.
        const float fSteps = (fTime - kInfo.m_fLastUpdate) * STEP_FACTOR;
        float fShare = m_fPercentage;
        if (fDistance > m_fRange) {
            if (fDistance >= m_fFalloff) {
                continue;
            }
            // With Percentage 0.2, Range 10 and RangeFalloff 20, a particle at distance 15 gets
            // 0.2 x (1 - 5 / 10) = 0.1.
            fShare = m_fPercentage * (1.0f - (fDistance - m_fRange) / fFadeWidth);
        }
        // The signed amount of the velocity along the axis, in multiples of kAxis. Its sign makes
        // the subtraction below slow motion in either sense of the axis.
        const float fAxial = kInfo.m_kVelocity.Dot(kAxis) / fAxisSquared;
        // Velocity (6, 2, 0), axis (1, 0, 0), one step and share 0.05 give (5.7, 2, 0). Above 1
        // the whole axial part goes and no more, since a larger subtraction would push the
        // particle backwards.
        if (fSteps * fShare <= 1.0f) {
            kInfo.m_kVelocity -= kAxis * (fAxial * fSteps * fShare);
        } else {
            kInfo.m_kVelocity -= kAxis * fAxial;
        }
    }
}

NiObject* NiPSysDragModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysDragModifier* pkClone = new NiPSysDragModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_pkDragObj = m_pkDragObj;
    pkClone->m_kDragAxis = m_kDragAxis;
    pkClone->m_fPercentage = m_fPercentage;
    pkClone->m_fRange = m_fRange;
    pkClone->m_fFalloff = m_fFalloff;
    return pkClone;
}

// Needs the clones to exist already, as it looks up both this modifier's clone and the object's.
// If the object has none, the pointer copied by MakeClone stays.
void NiPSysDragModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    NiPSysDragModifier* pkClone = GetClonedObject<NiPSysDragModifier>(kCloning, this);
    NiAVObject* pkObjectClone = GetClonedObject<NiAVObject>(kCloning, m_pkDragObj);
    if (pkClone && pkObjectClone) {
        pkClone->m_pkDragObj = pkObjectClone;
    }
}

void NiPSysDragModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    // Only notes the id; the pointer is set in ResolveLinks, once the linked object can be looked
    // up.
    kStream.ReadLinkID();
    m_kDragAxis.LoadBinary(kStream);
    kStream.LoadBinary(m_fPercentage);
    kStream.LoadBinary(m_fRange);
    kStream.LoadBinary(m_fFalloff);
}

// GetObjectFromLinkID is not told which link is wanted, so the base's links must be taken first,
// in the order LoadBinary read them.
void NiPSysDragModifier::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    m_pkDragObj = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysDragModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    // The pointer does not keep its object alive, so one that the load lets go of would be left
    // dangling here.
    if (m_pkDragObj && !NiAVObject::IsKeptByLoad(kStream, m_pkDragObj)) {
        m_pkDragObj = nullptr;
    }
}

void NiPSysDragModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkDragObj);
    m_kDragAxis.SaveBinary(kStream);
    kStream.SaveBinary(m_fPercentage);
    kStream.SaveBinary(m_fRange);
    kStream.SaveBinary(m_fFalloff);
}

bool NiPSysDragModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysDragModifier* pkOther = NiDynamicCast<NiPSysDragModifier>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Two set pointers are compared by content, not by address, so modifiers in separately loaded
    // scenes can be equal. One set and one null are unequal.
    if (m_pkDragObj || pkOther->m_pkDragObj) {
        if (!m_pkDragObj || !pkOther->m_pkDragObj || !m_pkDragObj->IsEqual(pkOther->m_pkDragObj)) {
            return false;
        }
    }
    return m_kDragAxis == pkOther->m_kDragAxis && m_fPercentage == pkOther->m_fPercentage &&
           m_fRange == pkOther->m_fRange && m_fFalloff == pkOther->m_fFalloff;
}

void NiPSysDragModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysDragModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Drag Object", m_pkDragObj ? m_pkDragObj->GetName() : "None"));
    kStrings.Add(m_kDragAxis.DebugString("Drag Axis"));
    kStrings.Add(NiMakeFloatString("Percentage", m_fPercentage));
    kStrings.Add(NiMakeFloatString("Range", m_fRange));
    kStrings.Add(NiMakeFloatString("RangeFalloff", m_fFalloff));
}
