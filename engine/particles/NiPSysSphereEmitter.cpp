/*
 * Picks a random point in a ball around the emitter's origin for each new particle and lets
 * PlaceParticle finish the particle from that point. The radius is the only state added to the
 * volume emitter, and the other methods clone, stream, compare and print it after their base class
 * part.
 */
#include "engine/particles/NiPSysSphereEmitter.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiParticleRandom.h"

NiPSysSphereEmitter::NiPSysSphereEmitter() : m_fEmitterRadius(0.0f) {}

NiPSysSphereEmitter::~NiPSysSphereEmitter() = default;

NiObject* NiPSysSphereEmitter::CreateObject() {
    return new NiPSysSphereEmitter;
}

void NiPSysSphereEmitter::ComputeVolumeInitialPositionAndVelocity(
    const NiTransform& kEmitterToSystem, NiPoint3* pkPosition, NiParticleInfo* pkInfo) {
    // Each draw has its own statement, which fixes their order; reordering them would change the
    // particles a given random sequence produces. A radius of 0 puts every point at the centre.
    const float fRho = static_cast<float>(NiRandom()) * m_fEmitterRadius * NI_UNIT_RANDOM_FACTOR;
    const float fA = static_cast<float>(NiRandom()) * NI_TWO_PI * NI_UNIT_RANDOM_FACTOR;
    const float fB = static_cast<float>(NiRandom()) * NI_TWO_PI * NI_UNIT_RANDOM_FACTOR;
    const float fRhoSinB = fRho * std::sin(fB);
    // The point lies exactly fRho from the centre. With fRho 1 and fA 0, fB at a quarter turn
    // gives (1, 0, 0), and at three quarters, where the sine is negative, (-1, 0, 0).
    const NiPoint3 kPoint(fRhoSinB * std::cos(fA), fRhoSinB * std::sin(fA), fRho * std::cos(fB));
    PlaceParticle(kEmitterToSystem, kPoint, pkPosition, pkInfo);
}

NiObject* NiPSysSphereEmitter::MakeClone(NiCloneContext& kCloning) {
    NiPSysSphereEmitter* pkClone = new NiPSysSphereEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterRadius = m_fEmitterRadius;
    return pkClone;
}

void NiPSysSphereEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::LoadBinary(kStream);
    kStream.LoadBinary(m_fEmitterRadius);
}

void NiPSysSphereEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::SaveBinary(kStream);
    kStream.SaveBinary(m_fEmitterRadius);
}

bool NiPSysSphereEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysVolumeEmitter::IsEqual(pkObject)) {
        return false;
    }
    NiPSysSphereEmitter* pkOther = NiDynamicCast<NiPSysSphereEmitter>(pkObject);
    // The radii are compared exactly, without tolerance.
    return pkOther && m_fEmitterRadius == pkOther->m_fEmitterRadius;
}

void NiPSysSphereEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysVolumeEmitter::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysSphereEmitter::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Radius", m_fEmitterRadius));
}
