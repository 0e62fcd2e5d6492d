/*
 * Carries a light's dimmer and three colours through streaming, cloning, comparison and debug
 * output, each time after the base effect has done its part. LoadBinary and SaveBinary must keep
 * the same field order, because the values are read back by position.
 */
#include "engine/core/scene/NiLight.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiLight::NiLight()
    : m_fDimmer(1.0f), m_kAmb(1.0f, 1.0f, 1.0f), m_kDiff(1.0f, 1.0f, 1.0f),
      m_kSpec(1.0f, 1.0f, 1.0f), m_pkRendererData(nullptr) {}

NiLight::~NiLight() {
    // Runs in the destructor body, while the light's fields, including its renderer data pointer,
    // can still be read.
    NiRenderer::RemoveEffect(this);
}

void NiLight::LoadBinary(NiObjectStream& kStream) {
    NiDynamicEffect::LoadBinary(kStream);
    kStream.LoadBinary(m_fDimmer);
    m_kAmb.LoadBinary(kStream);
    m_kDiff.LoadBinary(kStream);
    m_kSpec.LoadBinary(kStream);
}

void NiLight::SaveBinary(NiObjectStream& kStream) {
    NiDynamicEffect::SaveBinary(kStream);
    kStream.SaveBinary(m_fDimmer);
    m_kAmb.SaveBinary(kStream);
    m_kDiff.SaveBinary(kStream);
    m_kSpec.SaveBinary(kStream);
}

bool NiLight::IsEqual(NiObject* pkObject) {
    if (!NiDynamicEffect::IsEqual(pkObject)) {
        return false;
    }
    NiLight* pkOther = NiDynamicCast<NiLight>(pkObject);
    // The floats are compared exactly, with no tolerance, so a dimmer of 1.0 and one a single bit
    // away make two lights unequal.
    return pkOther && m_fDimmer == pkOther->m_fDimmer && m_kAmb == pkOther->m_kAmb &&
           m_kDiff == pkOther->m_kDiff && m_kSpec == pkOther->m_kSpec;
}

void NiLight::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiDynamicEffect::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiLight::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeFloatString("m_fDimmer", m_fDimmer));
    kStrings.Add(m_kAmb.DebugString("m_kAmb"));
    kStrings.Add(m_kDiff.DebugString("m_kDiff"));
    kStrings.Add(m_kSpec.DebugString("m_kSpec"));
}

void NiLight::CopyMembers(NiLight* pkClone, NiCloneContext& kCloning) {
    // The renderer data is left out on purpose of ownership: the clone keeps the null from its
    // constructor, so the two lights do not end up pointing at one block.
    NiDynamicEffect::CopyMembers(pkClone, kCloning);
    pkClone->m_fDimmer = m_fDimmer;
    pkClone->m_kAmb = m_kAmb;
    pkClone->m_kDiff = m_kDiff;
    pkClone->m_kSpec = m_kSpec;
}
