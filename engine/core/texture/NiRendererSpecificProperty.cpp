/*
 * Supplies creation, cloning, debug text and the shared default for a property that has no data of
 * its own. Loading, saving and comparing are not overridden, so the inherited versions do that
 * work.
 */
#include "engine/core/texture/NiRendererSpecificProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiRendererSpecificProperty> NiRendererSpecificProperty::ms_spDefault;

NiRendererSpecificProperty::NiRendererSpecificProperty() = default;

NiRendererSpecificProperty::~NiRendererSpecificProperty() = default;

NiObject* NiRendererSpecificProperty::CreateObject() {
    return new (std::nothrow) NiRendererSpecificProperty;
}

NiObject* NiRendererSpecificProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiRendererSpecificProperty* pkClone = new (std::nothrow) NiRendererSpecificProperty;
    // A failed allocation skips the copy and passes the null on to the caller.
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiRendererSpecificProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiRendererSpecificProperty"));
}

void NiRendererSpecificProperty::CreateDefault() {
    // Assigning to the smart pointer releases any earlier default; other holders of a reference
    // keep that instance alive.
    ms_spDefault = new (std::nothrow) NiRendererSpecificProperty;
}

void NiRendererSpecificProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiRendererSpecificProperty::CopyMembers(NiRendererSpecificProperty* pkClone,
                                             NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
}
