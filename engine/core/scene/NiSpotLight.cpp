/*
 * Implements a point light with a cone axis, an angle and a fall-off exponent. Each operation runs
 * the point light's version first and then handles the fields added here. The axis is derived:
 * UpdateWorldData takes it from the world rotation, so it is neither streamed nor compared, though
 * clones and debug output include it.
 */
#include "engine/core/scene/NiSpotLight.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiSpotLight::NiSpotLight()
    : m_kWorldDir(NiPoint3::UNIT_X), m_fSpotAngle(0.0f), m_fSpotExponent(1.0f) {}

NiSpotLight::~NiSpotLight() = default;

NiObject* NiSpotLight::CreateObject() {
    return new (std::nothrow) NiSpotLight;
}

NiObject* NiSpotLight::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiSpotLight* pkClone = new (std::nothrow) NiSpotLight;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

// The axis is copied too, so a clone answers GetWorldDirection correctly before its own first
// world-data update.
void NiSpotLight::CopyMembers(NiSpotLight* pkClone, NiCloneContext& kCloning) {
    NiPointLight::CopyMembers(pkClone, kCloning);
    pkClone->m_kWorldDir = m_kWorldDir;
    pkClone->m_fSpotAngle = m_fSpotAngle;
    pkClone->m_fSpotExponent = m_fSpotExponent;
}

void NiSpotLight::LoadBinary(NiObjectStream& kStream) {
    NiPointLight::LoadBinary(kStream);
    kStream.LoadBinary(m_fSpotAngle);
    kStream.LoadBinary(m_fSpotExponent);
}

void NiSpotLight::SaveBinary(NiObjectStream& kStream) {
    NiPointLight::SaveBinary(kStream);
    kStream.SaveBinary(m_fSpotAngle);
    kStream.SaveBinary(m_fSpotExponent);
}

bool NiSpotLight::IsEqual(NiObject* pkObject) {
    if (!NiPointLight::IsEqual(pkObject)) {
        return false;
    }
    NiSpotLight* pkOther = NiDynamicCast<NiSpotLight>(pkObject);
    // The floats are compared exactly, without a tolerance.
    return pkOther && m_fSpotAngle == pkOther->m_fSpotAngle &&
           m_fSpotExponent == pkOther->m_fSpotExponent;
}

void NiSpotLight::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPointLight::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiSpotLight::GetStaticTypeRecord()->GetName()));
    kStrings.Add(m_kWorldDir.DebugString("m_kWorldDir"));
    kStrings.Add(NiMakeFloatString("m_fSpotAngle", m_fSpotAngle));
    kStrings.Add(NiMakeFloatString("m_fSpotExponent", m_fSpotExponent));
}

void NiSpotLight::UpdateWorldData() {
    NiPointLight::UpdateWorldData();
    // Column 0 is the rotated model x axis: a quarter turn about z gives (0, 1, 0). The base call
    // must come first because it refreshes m_kWorld.
    m_kWorldDir = m_kWorld.m_kRotate.GetCol(0);
    IncrementRevision();
}
