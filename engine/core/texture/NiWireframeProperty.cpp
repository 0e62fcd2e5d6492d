#include "engine/core/texture/NiWireframeProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiWireframeProperty> NiWireframeProperty::ms_spDefault;

NiWireframeProperty::NiWireframeProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiWireframeProperty::~NiWireframeProperty() = default;

NiObject* NiWireframeProperty::CreateObject() {
    return new (std::nothrow) NiWireframeProperty;
}

NiObject* NiWireframeProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiWireframeProperty* pkClone = new (std::nothrow) NiWireframeProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiWireframeProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
}

void NiWireframeProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
}

bool NiWireframeProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiWireframeProperty* pkOther = NiDynamicCast<NiWireframeProperty>(pkObject);
    return pkOther && GetWireframe() == pkOther->GetWireframe();
}

void NiWireframeProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiWireframeProperty"));
    kStrings.Add(NiMakeBoolString("m_bWireframe", GetWireframe()));
}

void NiWireframeProperty::SetWireframe(bool bWireframe) {
    m_usFlags = SetBits(m_usFlags, WIREFRAME_MASK, 0, bWireframe ? 1 : 0);
}

void NiWireframeProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiWireframeProperty;
}

void NiWireframeProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiWireframeProperty::CopyMembers(NiWireframeProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
}
