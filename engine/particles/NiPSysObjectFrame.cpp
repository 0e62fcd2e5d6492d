/*
 * Expresses a scene object's placement in a particle system's space as one stored transform, and
 * turns the object's axes into unit directions there using that transform's rotation alone.
 */
#include "engine/particles/NiPSysObjectFrame.h"

#include "engine/core/scene/NiAVObject.h"

NiPSysObjectFrame::NiPSysObjectFrame(const NiAVObject& kSystem, const NiAVObject& kObject) {
    Compute(kSystem, kObject);
}

void NiPSysObjectFrame::Compute(const NiAVObject& kSystem, const NiAVObject& kObject) {
    m_kTransform = kSystem.GetWorldTransform().Invert() * kObject.GetWorldTransform();
}

NiPoint3 NiPSysObjectFrame::UnitAxis(const NiPoint3& kAxis) const {
    NiPoint3 kUnit = m_kTransform.m_kRotate.TimesPoint(kAxis);
    kUnit.Normalize();
    return kUnit;
}
