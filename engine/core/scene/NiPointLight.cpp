/*
 * Carries three attenuation coefficients through cloning, streaming, comparison and debug output,
 * with the light base class handling its part first each time. Loading and saving must keep the
 * same order, constant, linear, quadratic, because the values are told apart only by position. A
 * world-data update also raises the revision.
 */
#include "engine/core/scene/NiPointLight.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// With these defaults the strength at distance 4 is 1 / (0 + 1 * 4 + 0 * 16) = 0.25.
NiPointLight::NiPointLight() : m_fAtten0(0.0f), m_fAtten1(1.0f), m_fAtten2(0.0f) {}

NiPointLight::~NiPointLight() = default;

NiObject* NiPointLight::CreateObject() {
    return new (std::nothrow) NiPointLight;
}

NiObject* NiPointLight::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiPointLight* pkClone = new (std::nothrow) NiPointLight;
    // When memory runs out nothing is copied and the caller gets null.
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiPointLight::CopyMembers(NiPointLight* pkClone, NiCloneContext& kCloning) {
    NiLight::CopyMembers(pkClone, kCloning);
    pkClone->m_fAtten0 = m_fAtten0;
    pkClone->m_fAtten1 = m_fAtten1;
    pkClone->m_fAtten2 = m_fAtten2;
}

void NiPointLight::LoadBinary(NiObjectStream& kStream) {
    NiLight::LoadBinary(kStream);
    kStream.LoadBinary(m_fAtten0);
    kStream.LoadBinary(m_fAtten1);
    kStream.LoadBinary(m_fAtten2);
}

void NiPointLight::SaveBinary(NiObjectStream& kStream) {
    NiLight::SaveBinary(kStream);
    kStream.SaveBinary(m_fAtten0);
    kStream.SaveBinary(m_fAtten1);
    kStream.SaveBinary(m_fAtten2);
}

bool NiPointLight::IsEqual(NiObject* pkObject) {
    if (!NiLight::IsEqual(pkObject)) {
        return false;
    }
    NiPointLight* pkOther = NiDynamicCast<NiPointLight>(pkObject);
    // The coefficients are compared exactly, without a tolerance.
    return pkOther && m_fAtten0 == pkOther->m_fAtten0 && m_fAtten1 == pkOther->m_fAtten1 &&
           m_fAtten2 == pkOther->m_fAtten2;
}

void NiPointLight::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiLight::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPointLight::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeFloatString("m_fAtten0", m_fAtten0));
    kStrings.Add(NiMakeFloatString("m_fAtten1", m_fAtten1));
    kStrings.Add(NiMakeFloatString("m_fAtten2", m_fAtten2));
}

void NiPointLight::UpdateWorldData() {
    NiLight::UpdateWorldData();
    // The revision grows on every update, even when the light has not moved.
    IncrementRevision();
}
