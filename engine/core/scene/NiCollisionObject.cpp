/*
 * Keeps the link between a collision object and its scene object consistent in both directions.
 * The constructor and SetSceneObject store the pointer and then have the scene object take this
 * one, while loading reads a link ID, resolves it and lets AfterLink confirm that the scene object
 * points back.
 */
#include "engine/core/scene/NiCollisionObject.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"

NiCollisionObject::NiCollisionObject(NiAVObject* pkSceneObject) : m_pkSceneObject(pkSceneObject) {
    // Skipped when the scene object already holds this one, so linking from that side first causes
    // no second SetCollisionObject.
    if (m_pkSceneObject && m_pkSceneObject->GetCollisionObject() != this) {
        m_pkSceneObject->SetCollisionObject(this);
    }
}

NiCollisionObject::~NiCollisionObject() = default;

void NiCollisionObject::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiCollisionObject::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_pkSceneObject = kStream.GetObjectFromLinkIDAs<NiAVObject>();
}

void NiCollisionObject::AfterLink(NiObjectStream& kStream) {
    // Checked here rather than in ResolveLinks, where the scene object may not have resolved its
    // own links yet.
    NiObject::AfterLink(kStream);
    // A back pointer to an object that does not hold this one would outlive that object.
    if (m_pkSceneObject && m_pkSceneObject->GetCollisionObject() != this) {
        m_pkSceneObject = nullptr;
        kStream.SetReadFailed();
    }
}

bool NiCollisionObject::RegisterForSave(NiObjectStream& kStream) {
    // A refusal by the base ends the walk here, which matters for two objects that refer to each
    // other.
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    if (m_pkSceneObject) {
        m_pkSceneObject->RegisterForSave(kStream);
    }
    return true;
}

void NiCollisionObject::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkSceneObject);
}

bool NiCollisionObject::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiCollisionObject* pkOther = NiDynamicCast<NiCollisionObject>(pkObject);
    // Compares just whether both are attached: objects on two different scene objects can be
    // equal, an attached and an unattached one cannot.
    return pkOther && (m_pkSceneObject == nullptr) == (pkOther->m_pkSceneObject == nullptr);
}

void NiCollisionObject::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiCollisionObject::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakePointerString("m_pkSceneObject", m_pkSceneObject));
}

void NiCollisionObject::SetSceneObject(NiAVObject* pkSceneObject) {
    // Stored before the call below, so the new link is visible during it. The former scene object
    // is not told.
    m_pkSceneObject = pkSceneObject;
    if (m_pkSceneObject && m_pkSceneObject->GetCollisionObject() != this) {
        m_pkSceneObject->SetCollisionObject(this);
    }
}

void NiCollisionObject::LoadOldCollisionRecord(const NiOldCollisionRecord& /*kRecord*/) {}

void NiCollisionObject::ConvertForVersion(std::uint32_t /*uiVersion*/, std::uint32_t /*uiZero*/) {}

void NiCollisionObject::CopyMembers(NiCollisionObject* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    // The clone starts unattached, as the source's scene object still belongs with the source.
    pkClone->m_pkSceneObject = nullptr;
}
