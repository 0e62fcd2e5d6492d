/*
 * Keeps the settings shared by the field modifiers and carries them through loading, saving,
 * cloning and comparison. A derived Update calls CanAct, then GetFieldFrame, and tests particles
 * with IsCutOff and DistancePower. The field object is held without a reference count, so loading
 * resolves it in steps: the link ID is read, resolved in ResolveLinks, and dropped in AfterLink if
 * the object will not outlive the load.
 */
#include "engine/particles/NiPSysFieldModifier.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysFieldModifier::NiPSysFieldModifier()
    : m_pkFieldObj(nullptr), m_fMagnitude(0.0f), m_fAttenuation(0.0f), m_bUseMaxDistance(false),
      m_fMaxDistance(0.0f), m_fMaxDistanceSqr(0.0f) {}

NiPSysFieldModifier::~NiPSysFieldModifier() = default;

void NiPSysFieldModifier::SetMaxDistance(float fMaxDistance) {
    m_fMaxDistance = fMaxDistance;
    // The stored square lets IsCutOff compare without a square root: a distance of 3 stores 9, so
    // a particle at squared distance 9 is inside and one at 10 is out. Writing m_fMaxDistance
    // alone would leave the old cut-off in force.
    m_fMaxDistanceSqr = fMaxDistance * fMaxDistance;
}

bool NiPSysFieldModifier::CanAct(const NiPSysData* pkData) const {
    return pkData && pkData->GetActiveVertexCount() > 0 && pkData->GetVertices() &&
           pkData->GetParticleInfo() && m_pkFieldObj && m_pkSystem;
}

NiPSysObjectFrame NiPSysFieldModifier::GetFieldFrame() const {
    // Both pointers are dereferenced unchecked; CanAct is what rules out null.
    return NiPSysObjectFrame(*m_pkSystem, *m_pkFieldObj);
}

float NiPSysFieldModifier::DistancePower(float fSqrDistance, float fExponent) {
    // Halving the exponent replaces a square root: for r = 3 and exponent 2, the input is 9 and
    // pow(9, 1) gives 9, which is 3^2.
    return static_cast<float>(
        std::pow(static_cast<double>(fSqrDistance), static_cast<double>(fExponent * 0.5f)));
}

void NiPSysFieldModifier::CopyMembers(NiPSysFieldModifier* pkClone, NiCloneContext& kCloning) {
    NiPSysModifier::CopyMembers(pkClone, kCloning);
    // For now the clone shares the original's object; FinishClone redirects it once the other
    // clones exist.
    pkClone->m_pkFieldObj = m_pkFieldObj;
    pkClone->m_fMagnitude = m_fMagnitude;
    pkClone->m_fAttenuation = m_fAttenuation;
    pkClone->m_bUseMaxDistance = m_bUseMaxDistance;
    pkClone->m_fMaxDistance = m_fMaxDistance;
    pkClone->m_fMaxDistanceSqr = m_fMaxDistanceSqr;
}

void NiPSysFieldModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    NiPSysFieldModifier* pkClone = GetClonedObject<NiPSysFieldModifier>(kCloning, this);
    NiAVObject* pkObjectClone = GetClonedObject<NiAVObject>(kCloning, m_pkFieldObj);
    // Without a clone of the field object, the pointer set by CopyMembers stays.
    if (pkClone && pkObjectClone) {
        pkClone->m_pkFieldObj = pkObjectClone;
    }
}

void NiPSysFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    // The ID is read here to keep the record's order; the pointer is filled in by ResolveLinks.
    kStream.ReadLinkID();
    kStream.LoadBinary(m_fMagnitude);
    kStream.LoadBinary(m_fAttenuation);
    kStream.LoadBool(m_bUseMaxDistance);
    float fMaxDistance = 0.0f;
    kStream.LoadBinary(fMaxDistance);
    // The square is not in the record, so the setter has to compute it.
    SetMaxDistance(fMaxDistance);
}

void NiPSysFieldModifier::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    // The base must take its links first, as IDs are handed out in the order they were read.
    m_pkFieldObj = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysFieldModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    // Only the scene graph holds the object; one that goes with the load must not be kept.
    if (m_pkFieldObj && !NiAVObject::IsKeptByLoad(kStream, m_pkFieldObj)) {
        m_pkFieldObj = nullptr;
    }
}

void NiPSysFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkFieldObj);
    kStream.SaveBinary(m_fMagnitude);
    kStream.SaveBinary(m_fAttenuation);
    kStream.SaveBool(m_bUseMaxDistance);
    kStream.SaveBinary(m_fMaxDistance);
}

bool NiPSysFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysFieldModifier* pkOther = NiDynamicCast<NiPSysFieldModifier>(pkObject);
    if (!pkOther) {
        return false;
    }
    // With either object missing, the two are equal in this respect only if both are missing.
    if (!m_pkFieldObj || !pkOther->m_pkFieldObj) {
        if (m_pkFieldObj || pkOther->m_pkFieldObj) {
            return false;
        }
    } else if (!m_pkFieldObj->IsEqual(pkOther->m_pkFieldObj)) {
        // Field objects are compared by content, so two separate but equal objects match.
        return false;
    }
    // The floats are compared exactly, so a NaN setting makes a modifier unequal even to itself.
    // The square is left out because it follows from the distance.
    return m_fMagnitude == pkOther->m_fMagnitude && m_fAttenuation == pkOther->m_fAttenuation &&
           m_bUseMaxDistance == pkOther->m_bUseMaxDistance &&
           m_fMaxDistance == pkOther->m_fMaxDistance;
}

void NiPSysFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Field Object", m_pkFieldObj ? m_pkFieldObj->GetName() : "None"));
    kStrings.Add(NiMakeFloatString("Magnitude", m_fMagnitude));
    kStrings.Add(NiMakeFloatString("Attenuation", m_fAttenuation));
    kStrings.Add(NiMakeBoolString("Use Max Distance", m_bUseMaxDistance));
    kStrings.Add(NiMakeFloatString("Max Distance", m_fMaxDistance));
}
