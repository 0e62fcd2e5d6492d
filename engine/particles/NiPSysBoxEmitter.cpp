/*
 * Picks a uniformly distributed point in a box around the emitter's origin and passes it, still in
 * the emitter's space, to PlaceParticle with the transform to the system. The three extents are
 * the only state added to the volume emitter, and the clone, load, save and equality methods each
 * handle them by hand, so a new field has to be added to all of them.
 */
#include "engine/particles/NiPSysBoxEmitter.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiParticleRandom.h"

NiPSysBoxEmitter::NiPSysBoxEmitter()
    : m_fEmitterWidth(0.0f), m_fEmitterHeight(0.0f), m_fEmitterDepth(0.0f) {}

NiPSysBoxEmitter::~NiPSysBoxEmitter() = default;

NiObject* NiPSysBoxEmitter::CreateObject() {
    return new NiPSysBoxEmitter;
}

void NiPSysBoxEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToSystem,
                                                               NiPoint3* pkPosition,
                                                               NiParticleInfo* pkInfo) {
    // Drawn one by one: the first draw goes to the height.
    const float fU1 = NiUnitRandom();
    const float fU2 = NiUnitRandom();
    const float fU3 = NiUnitRandom();
    // Subtracting 0.5 centres each unit draw on the origin. With width 4, height 2, depth 6 and
    // draws 0.25, 0.75, 0.5 the point is (1, -0.5, 0). An extent of 0 flattens the box along that
    // axis.
    const NiPoint3 kPoint((fU2 - 0.5f) * m_fEmitterWidth, (fU1 - 0.5f) * m_fEmitterHeight,
                          (fU3 - 0.5f) * m_fEmitterDepth);
    PlaceParticle(kEmitterToSystem, kPoint, pkPosition, pkInfo);
}

NiObject* NiPSysBoxEmitter::MakeClone(NiCloneContext& kCloning) {
    NiPSysBoxEmitter* pkClone = new NiPSysBoxEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterWidth = m_fEmitterWidth;
    pkClone->m_fEmitterHeight = m_fEmitterHeight;
    pkClone->m_fEmitterDepth = m_fEmitterDepth;
    return pkClone;
}

void NiPSysBoxEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::LoadBinary(kStream);
    // The record has no field names, so this order has to match SaveBinary's.
    kStream.LoadBinary(m_fEmitterWidth);
    kStream.LoadBinary(m_fEmitterHeight);
    kStream.LoadBinary(m_fEmitterDepth);
}

void NiPSysBoxEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysVolumeEmitter::SaveBinary(kStream);
    kStream.SaveBinary(m_fEmitterWidth);
    kStream.SaveBinary(m_fEmitterHeight);
    kStream.SaveBinary(m_fEmitterDepth);
}

bool NiPSysBoxEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysVolumeEmitter::IsEqual(pkObject)) {
        return false;
    }
    NiPSysBoxEmitter* pkOther = NiDynamicCast<NiPSysBoxEmitter>(pkObject);
    // The extents are compared exactly, without a tolerance.
    return pkOther && m_fEmitterWidth == pkOther->m_fEmitterWidth &&
           m_fEmitterHeight == pkOther->m_fEmitterHeight &&
           m_fEmitterDepth == pkOther->m_fEmitterDepth;
}

void NiPSysBoxEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysVolumeEmitter::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysBoxEmitter::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Width", m_fEmitterWidth));
    kStrings.Add(NiMakeFloatString("Height", m_fEmitterHeight));
    kStrings.Add(NiMakeFloatString("Depth", m_fEmitterDepth));
}
