/*
 * Creates, clones and describes ambient lights, allocating without exceptions so that a lack of
 * memory comes back as null.
 */
#include "engine/core/scene/NiAmbientLight.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiObject* NiAmbientLight::CreateObject() {
    return new (std::nothrow) NiAmbientLight;
}

NiObject* NiAmbientLight::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiAmbientLight* pkClone = new (std::nothrow) NiAmbientLight;
    // A failed allocation skips the copy step, and the null goes back to the caller.
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiAmbientLight::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiLight::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiAmbientLight::GetStaticTypeRecord()->GetName()));
}
