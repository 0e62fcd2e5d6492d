/*
 * Carries new particles from the space of an emitter object into that of the particle system,
 * leaving the choice of the point to derived shapes. The base emitter calls in through
 * ComputeInitialPositionAndVelocity, which builds the transform, and a shape can finish with
 * PlaceParticle. The rest keeps the uncounted object pointer right through cloning, loading and
 * saving.
 */
#include "engine/particles/NiPSysVolumeEmitter.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleInfo.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysVolumeEmitter::NiPSysVolumeEmitter() : m_pkEmitterObj(nullptr) {}

NiPSysVolumeEmitter::~NiPSysVolumeEmitter() = default;

void NiPSysVolumeEmitter::ComputeInitialPositionAndVelocity(NiPoint3* pkPosition,
                                                            NiParticleInfo* pkInfo) {
    NiPSysObjectFrame kFrame;
    if (m_pkEmitterObj && m_pkSystem) {
        kFrame.Compute(*m_pkSystem, *m_pkEmitterObj);
    }
    ComputeVolumeInitialPositionAndVelocity(kFrame.GetTransform(), pkPosition, pkInfo);
}

// The velocity must already be set in the emitter's space, as it is turned in place. With scale 2,
// translation (5, 0, 0) and no rotation, point (1, 0, 0) lands at (7, 0, 0) and the velocity is
// unchanged.
void NiPSysVolumeEmitter::PlaceParticle(const NiTransform& kEmitterToSystem, const NiPoint3& kPoint,
                                        NiPoint3* pkPosition, NiParticleInfo* pkInfo) {
    *pkPosition = kEmitterToSystem.TimesPoint(kPoint);
    pkInfo->m_kVelocity = kEmitterToSystem.m_kRotate.TimesPoint(pkInfo->m_kVelocity);
}

void NiPSysVolumeEmitter::CopyMembers(NiPSysVolumeEmitter* pkClone, NiCloneContext& kCloning) {
    NiPSysEmitter::CopyMembers(pkClone, kCloning);
    // Provisional: FinishClone redirects this pointer if the object was cloned as well.
    pkClone->m_pkEmitterObj = m_pkEmitterObj;
}

void NiPSysVolumeEmitter::FinishClone(NiCloneContext& kCloning) {
    NiPSysEmitter::FinishClone(kCloning);
    NiPSysVolumeEmitter* pkClone = GetClonedObject<NiPSysVolumeEmitter>(kCloning, this);
    NiAVObject* pkObjectClone = GetClonedObject<NiAVObject>(kCloning, m_pkEmitterObj);
    if (pkClone && pkObjectClone) {
        pkClone->m_pkEmitterObj = pkObjectClone;
    }
}

void NiPSysVolumeEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysEmitter::LoadBinary(kStream);
    // The link follows the base's data, matching SaveBinary; ResolveLinks takes the links in the
    // same order, so the base must go first there too.
    kStream.ReadLinkID();
}

void NiPSysVolumeEmitter::ResolveLinks(NiObjectStream& kStream) {
    NiPSysEmitter::ResolveLinks(kStream);
    m_pkEmitterObj = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysVolumeEmitter::AfterLink(NiObjectStream& kStream) {
    NiPSysEmitter::AfterLink(kStream);
    // The pointer holds no reference, so it would dangle once an object that the load does not
    // keep is released.
    if (m_pkEmitterObj && !NiAVObject::IsKeptByLoad(kStream, m_pkEmitterObj)) {
        m_pkEmitterObj = nullptr;
    }
}

void NiPSysVolumeEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysEmitter::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkEmitterObj);
}

bool NiPSysVolumeEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysEmitter::IsEqual(pkObject)) {
        return false;
    }
    NiPSysVolumeEmitter* pkOther = NiDynamicCast<NiPSysVolumeEmitter>(pkObject);
    return pkOther && (m_pkEmitterObj == nullptr) == (pkOther->m_pkEmitterObj == nullptr);
}

void NiPSysVolumeEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysEmitter::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysVolumeEmitter::ms_kTypeRecord.GetName()));
    if (m_pkEmitterObj) {
        kStrings.Add(NiMakeTextString("Emitter Object", m_pkEmitterObj->GetName()));
    }
}
