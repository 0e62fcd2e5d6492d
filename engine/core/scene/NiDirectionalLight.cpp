/*
 * Caches a light's world direction, which each world-data update takes anew from the world
 * rotation. Clones copy the cached value, so they have a direction before their own first update.
 */
#include "engine/core/scene/NiDirectionalLight.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiDirectionalLight::NiDirectionalLight() : m_kWorldDir(NiPoint3::UNIT_X) {}

NiDirectionalLight::~NiDirectionalLight() = default;

NiObject* NiDirectionalLight::CreateObject() {
    return new (std::nothrow) NiDirectionalLight;
}

NiObject* NiDirectionalLight::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiDirectionalLight* pkClone = new (std::nothrow) NiDirectionalLight;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiDirectionalLight::CopyMembers(NiDirectionalLight* pkClone, NiCloneContext& kCloning) {
    NiLight::CopyMembers(pkClone, kCloning);
    pkClone->m_kWorldDir = m_kWorldDir;
}

void NiDirectionalLight::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiLight::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiDirectionalLight::GetStaticTypeRecord()->GetName()));
}

void NiDirectionalLight::UpdateWorldData() {
    NiLight::UpdateWorldData();
    // Column 0 is the rotated model x axis: an identity rotation gives (1, 0, 0), the
    // constructor's value. The base update runs first because m_kWorld is read here.
    m_kWorldDir = m_kWorld.m_kRotate.GetCol(0);
    IncrementRevision();
}
