/*
 * Implements the specular switch, kept as bit 0 of a 16-bit flags word. The word is loaded, saved
 * and cloned as a unit, whereas comparison and debug text use the decoded switch. CreateDefault
 * and ReleaseDefault manage the one shared instance.
 */
#include "engine/core/texture/NiSpecularProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiSpecularProperty> NiSpecularProperty::ms_spDefault;

NiSpecularProperty::NiSpecularProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiSpecularProperty::~NiSpecularProperty() = default;

NiObject* NiSpecularProperty::CreateObject() {
    return new (std::nothrow) NiSpecularProperty;
}

NiObject* NiSpecularProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiSpecularProperty* pkClone = new (std::nothrow) NiSpecularProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiSpecularProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    // Files from FLAGS_VERSION on supply the word unmasked; older ones supply bit 0 of the word
    // the base has just read, so the base load has to come first.
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
}

void NiSpecularProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
}

bool NiSpecularProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiSpecularProperty* pkOther = NiDynamicCast<NiSpecularProperty>(pkObject);
    // The cast gives null for an object of another class, which makes the result false.
    return pkOther && GetSpecular() == pkOther->GetSpecular();
}

void NiSpecularProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiSpecularProperty"));
    kStrings.Add(NiMakeBoolString("m_bSpec", GetSpecular()));
}

void NiSpecularProperty::SetSpecular(bool bSpecular) {
    // Clears bit 0 and then sets it from the argument: 0x0005 switched off becomes 0x0004.
    m_usFlags = SetBits(m_usFlags, SPECULAR_MASK, 0, bSpecular ? 1 : 0);
}

void NiSpecularProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiSpecularProperty;
}

void NiSpecularProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiSpecularProperty::CopyMembers(NiSpecularProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
}
