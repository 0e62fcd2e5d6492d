/*
 * Stores the dithering switch in a flags word and carries that word through loading, saving and
 * cloning. Each of these runs the NiProperty step first, and load and save must keep the same
 * order. A static reference holds the shared default instance from CreateDefault until
 * ReleaseDefault.
 */
#include "engine/core/texture/NiDitherProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiDitherProperty> NiDitherProperty::ms_spDefault;

NiDitherProperty::NiDitherProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiDitherProperty::~NiDitherProperty() = default;

NiObject* NiDitherProperty::CreateObject() {
    return new (std::nothrow) NiDitherProperty;
}

NiObject* NiDitherProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiDitherProperty* pkClone = new (std::nothrow) NiDitherProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiDitherProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
}

void NiDitherProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    // Writes the whole word, including bits set through SetFlags that IsEqual ignores.
    kStream.SaveBinary(m_usFlags);
}

bool NiDitherProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiDitherProperty* pkOther = NiDynamicCast<NiDitherProperty>(pkObject);
    // Words 0x0000 and 0x0002 compare equal, since bit 0 is clear in both.
    return pkOther && GetDithering() == pkOther->GetDithering();
}

void NiDitherProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiDitherProperty"));
    kStrings.Add(NiMakeBoolString("m_bDither", GetDithering()));
}

void NiDitherProperty::SetDithering(bool bDithering) {
    m_usFlags = SetBits(m_usFlags, DITHER_MASK, 0, bDithering ? 1 : 0);
}

void NiDitherProperty::CreateDefault() {
    // A failed allocation leaves the default null, so GetDefault can answer null after this call.
    ms_spDefault = new (std::nothrow) NiDitherProperty;
}

void NiDitherProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiDitherProperty::CopyMembers(NiDitherProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    // Copies the whole word, not just the switch, so GetFlags gives the same answer on the clone.
    pkClone->m_usFlags = m_usFlags;
}
