/*
 * Picks random start points inside an upright cylinder for a volume emitter. Each point is drawn
 * in the emitter's own space as a distance, an angle and a height, then passed with the emitter's
 * transform to PlaceParticle. Radius and height are the only state added here, and cloning, saving
 * and comparing carry both.
 */
#include "engine/particles/NiPSysCylinderEmitter.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiParticleRandom.h"

NiPSysCylinderEmitter::NiPSysCylinderEmitter() : m_fEmitterRadius(0.0f), m_fEmitterHeight(0.0f) {}

NiPSysCylinderEmitter::~NiPSysCylinderEmitter() = default;

NiObject* NiPSysCylinderEmitter::CreateObject() {
    return new NiPSysCylinderEmitter;
}

void NiPSysCylinderEmitter::ComputeVolumeInitialPositionAndVelocity(
    const NiTransform& kEmitterToSystem, NiPoint3* pkPosition, NiParticleInfo* pkInfo) {
    // The draws are separate statements so that their order is fixed; as constructor arguments
    // they could be evaluated in any order. With radius 4, half the draws fall within distance 2,
    // which is only a quarter of the disc's area.
    const float fRho = static_cast<float>(NiRandom()) * m_fEmitterRadius * NI_UNIT_RANDOM_FACTOR;
    const float fTheta = static_cast<float>(NiRandom()) * NI_TWO_PI * NI_UNIT_RANDOM_FACTOR;
    const float fU3 = NiUnitRandom();
    // Subtracting 0.5 centres the height on the origin: with height 10, a draw of 0.25 gives z =
    // -2.5.
    const NiPoint3 kPoint(fRho * std::cos(fTheta), fRho * std::sin(fTheta),
                          (fU3 - 0.5f) * m_fEmitterHeight);
    PlaceParticle(kEmitterToSystem, kPoint, pkPosition, pkInfo);
}

NiObject* NiPSysCylinderEmitter::MakeClone(NiCloneContext& kCloning) {
    NiPSysCylinderEmitter* pkClone = new NiPSysCylinderEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterRadius = m_fEmitterRadius;
    pkClone->m_fEmitterHeight = m_fEmitterHeight;
    return pkClone;
}

void NiPSysCylinderEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::LoadBinary(kStream);
    // Radius comes before height, matching SaveBinary; swapping them in one method alone would
    // exchange the two sizes.
    kStream.LoadBinary(m_fEmitterRadius);
    kStream.LoadBinary(m_fEmitterHeight);
}

void NiPSysCylinderEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::SaveBinary(kStream);
    kStream.SaveBinary(m_fEmitterRadius);
    kStream.SaveBinary(m_fEmitterHeight);
}

bool NiPSysCylinderEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysVolumeEmitter::IsEqual(pkObject)) {
        return false;
    }
    NiPSysCylinderEmitter* pkOther = NiDynamicCast<NiPSysCylinderEmitter>(pkObject);
    // The sizes are compared exactly, without a tolerance.
    return pkOther && m_fEmitterRadius == pkOther->m_fEmitterRadius &&
           m_fEmitterHeight == pkOther->m_fEmitterHeight;
}

void NiPSysCylinderEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysVolumeEmitter::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysCylinderEmitter::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Radius", m_fEmitterRadius));
    kStrings.Add(NiMakeFloatString("Height", m_fEmitterHeight));
}
