#include "engine/core/texture/NiVertexColorProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiVertexColorProperty> NiVertexColorProperty::ms_spDefault;

namespace {

const char* const apcSourceNames[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
const char* const apcLightingNames[] = {"LIGHTING_E", "LIGHTING_E_A_D"};

} // namespace

NiVertexColorProperty::NiVertexColorProperty()
    : m_usFlags(0), m_eSource(SOURCE_IGNORE), m_eLighting(LIGHTING_E_A_D) {}

NiVertexColorProperty::~NiVertexColorProperty() = default;

NiObject* NiVertexColorProperty::CreateObject() {
    return new (std::nothrow) NiVertexColorProperty;
}

NiObject* NiVertexColorProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiVertexColorProperty* pkClone = new (std::nothrow) NiVertexColorProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiVertexColorProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
    LoadEnum(kStream, m_eSource);
    LoadEnum(kStream, m_eLighting);
}

void NiVertexColorProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eSource));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eLighting));
}

bool NiVertexColorProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiVertexColorProperty* pkOther = NiDynamicCast<NiVertexColorProperty>(pkObject);
    return pkOther && m_eSource == pkOther->m_eSource && m_eLighting == pkOther->m_eLighting;
}

void NiVertexColorProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiVertexColorProperty"));
    kStrings.Add(MakeEnumString("m_eSource", m_eSource, apcSourceNames, SOURCE_NUM_MODES));
    kStrings.Add(MakeEnumString("m_eLighting", m_eLighting, apcLightingNames, LIGHTING_NUM_MODES));
}

void NiVertexColorProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiVertexColorProperty;
}

void NiVertexColorProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiVertexColorProperty::CopyMembers(NiVertexColorProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_eSource = m_eSource;
    pkClone->m_eLighting = m_eLighting;
}
