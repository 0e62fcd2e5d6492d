/*
 * Finds scene objects by name through a hash table backed by a search of a scene tree. GetAVObject
 * tries the table first and stores what the search finds, so lookups can change the table. Cloning
 * starts with an empty palette, which FinishClone fills with the cloned counterparts of the scene
 * and the entries. Loading and saving handle the scene link first, then the count and the name and
 * object pairs.
 */
#include "engine/animation/NiDefaultAVObjectPalette.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"

NiDefaultAVObjectPalette::NiDefaultAVObjectPalette(NiAVObject* pkScene)
    : m_kHash(37, true), m_pkScene(pkScene) {}

NiDefaultAVObjectPalette::~NiDefaultAVObjectPalette() = default;

// Starts with no scene and an empty table; LoadBinary supplies both.
NiObject* NiDefaultAVObjectPalette::CreateObject() {
    return new NiDefaultAVObjectPalette(nullptr);
}

// A hit in the table wins over the scene. A miss in both is not remembered, so the next call for
// that name searches the tree again.
NiAVObject* NiDefaultAVObjectPalette::GetAVObject(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    NiAVObject* pkObject = nullptr;
    if (m_kHash.GetAt(pcName, pkObject)) {
        return pkObject;
    }
    if (m_pkScene == nullptr) {
        return nullptr;
    }
    pkObject = m_pkScene->FindObjectByName(pcName);
    if (pkObject != nullptr) {
        SetAVObject(pcName, pkObject);
    }
    return pkObject;
}

// A null object removes the name, so entries set through here are non-null.
void NiDefaultAVObjectPalette::SetAVObject(const char* pcName, NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        m_kHash.RemoveAt(pcName);
        return;
    }
    m_kHash.SetAt(pcName, pkObject);
}

// The table is left as it is, so names already stored keep their objects after the scene changes.
void NiDefaultAVObjectPalette::SetScene(NiAVObject* pkScene) {
    m_pkScene = pkScene;
}

NiAVObject* NiDefaultAVObjectPalette::GetScene() const {
    return m_pkScene;
}

NiObject* NiDefaultAVObjectPalette::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiDefaultAVObjectPalette* pkClone = new NiDefaultAVObjectPalette(nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// Runs on the original and fills the clone found in the clone map. An entry whose object was not
// cloned is left out, and the clone can still look that name up in its own scene later.
void NiDefaultAVObjectPalette::FinishClone(NiCloneContext& kCloning) {
    NiAVObjectPalette::FinishClone(kCloning);

    NiObject* pkClonedSelf = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkClonedSelf)) {
        return;
    }
    NiDefaultAVObjectPalette* pkClone = NiDynamicCast<NiDefaultAVObjectPalette>(pkClonedSelf);
    if (pkClone == nullptr) {
        return;
    }

    // Only what was cloned in the same run is named by the clone: the clone's tree, not the
    // original's.
    NiObject* pkClonedScene = nullptr;
    if (m_pkScene && kCloning.m_kCloneMap.GetAt(m_pkScene, pkClonedScene)) {
        pkClone->m_pkScene = NiDynamicCast<NiAVObject>(pkClonedScene);
    }
    NiTextHashMap<NiAVObject*>::Position kPos = m_kHash.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        NiObject* pkClonedObject = nullptr;
        if (pcName && pkObject && kCloning.m_kCloneMap.GetAt(pkObject, pkClonedObject)) {
            NiAVObject* pkClonedAVObject = NiDynamicCast<NiAVObject>(pkClonedObject);
            if (pkClonedAVObject) {
                pkClone->SetAVObject(pcName, pkClonedAVObject);
            }
        }
    }
}

void NiDefaultAVObjectPalette::LoadBinary(NiObjectStream& kStream) {
    NiAVObjectPalette::LoadBinary(kStream);

    // Every object of the file exists before any is read, so links resolve at once.
    m_pkScene = kStream.ReadLinkedObjectAs<NiAVObject>();

    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Each entry takes at least its name length and its link id.
    if (!kStream.CanRead(uiCount, 8)) {
        return;
    }
    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        char* pcName = nullptr;
        kStream.LoadCString(pcName);
        NiAVObject* pkObject = kStream.ReadLinkedObjectAs<NiAVObject>();
        // An entry without a name or an object is dropped, but both parts have been read by then,
        // so the next entry starts at the right place.
        if (pcName && pcName[0] != '\0' && pkObject) {
            SetAVObject(pcName, pkObject);
        }
        // Freed on each round, whether or not the entry was kept.
        delete[] pcName;
    }
}

void NiDefaultAVObjectPalette::SaveBinary(NiObjectStream& kStream) {
    NiAVObjectPalette::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkScene);
    // The count goes first because LoadBinary reads exactly that many pairs.
    kStream.SaveBinary(m_kHash.GetCount());
    NiTextHashMap<NiAVObject*>::Position kPos = m_kHash.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        kStream.SaveCString(pcName);
        kStream.SaveLinkID(pkObject);
    }
}

// Equal means the same number of entries and each name found by the other palette. The search goes
// through GetAVObject, so a name that is not in the other table still matches if the other scene
// has it.
bool NiDefaultAVObjectPalette::IsEqual(NiObject* pkObject) {
    if (!NiAVObjectPalette::IsEqual(pkObject)) {
        return false;
    }
    NiDefaultAVObjectPalette* pkOther = NiDynamicCast<NiDefaultAVObjectPalette>(pkObject);
    if (pkOther == nullptr || m_kHash.GetCount() != pkOther->m_kHash.GetCount()) {
        return false;
    }
    // Names are compared, not the objects; the lookups may fill the other table.
    NiTextHashMap<NiAVObject*>::Position kPos = m_kHash.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiAVObject* pkMine = nullptr;
        m_kHash.GetNext(kPos, pcName, pkMine);
        if (pkOther->GetAVObject(pcName) == nullptr) {
            return false;
        }
    }
    return true;
}

void NiDefaultAVObjectPalette::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAVObjectPalette::GetDebugStrings(kStrings);
    // Adds just the type name; the entries are not listed.
    kStrings.Add(NiMakeHeaderString(NiDefaultAVObjectPalette::GetStaticTypeRecord()->GetName()));
}
