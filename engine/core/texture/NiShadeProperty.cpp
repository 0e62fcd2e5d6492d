/*
 * Implements the shading switch on top of a 16-bit flags word. Loading takes the word through the
 * base's LoadFlags, while saving writes it whole in the current layout. Comparison and debug text
 * go through GetSmooth, so they see bit 0 alone.
 */
#include "engine/core/texture/NiShadeProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiShadeProperty> NiShadeProperty::ms_spDefault;

NiShadeProperty::NiShadeProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiShadeProperty::~NiShadeProperty() = default;

NiObject* NiShadeProperty::CreateObject() {
    return new (std::nothrow) NiShadeProperty;
}

NiObject* NiShadeProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiShadeProperty* pkClone = new (std::nothrow) NiShadeProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiShadeProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    // Must follow the base load, which leaves an old file's flags in the stream for LoadFlags to
    // fetch.
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
}

void NiShadeProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
}

bool NiShadeProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiShadeProperty* pkOther = NiDynamicCast<NiShadeProperty>(pkObject);
    // Flags 0x0003 and 0x0001 count as equal, since both have bit 0 set.
    return pkOther && GetSmooth() == pkOther->GetSmooth();
}

void NiShadeProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiShadeProperty"));
    kStrings.Add(NiMakeBoolString("m_bSmooth", GetSmooth()));
}

void NiShadeProperty::SetSmooth(bool bSmooth) {
    // Other bits survive: 0x0006 becomes 0x0007 when switched on.
    m_usFlags = SetBits(m_usFlags, SMOOTH_MASK, 0, bSmooth ? 1 : 0);
}

void NiShadeProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiShadeProperty;
}

void NiShadeProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiShadeProperty::CopyMembers(NiShadeProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    // Copies the whole word, including bits that IsEqual ignores.
    pkClone->m_usFlags = m_usFlags;
}
