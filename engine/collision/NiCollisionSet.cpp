/*
 * Holds two lists of registered objects, colliders and collidees, and runs the collision traversal
 * over their pairs once per call of TestCollisions. Colliders are paired with one another and with
 * the collidees; collidees are not paired among themselves. The entries are allocated in AddEntry
 * and belong to the set, which deletes them on removal and on destruction.
 */
#include "engine/collision/NiCollisionSet.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionTraversal.h"
#include "engine/core/scene/NiAVObject.h"

NiCollisionSet::NiCollisionSet() : m_kColliders(1, 1), m_kCollidees(1, 1) {}

NiCollisionSet::~NiCollisionSet() {
    // The arrays hold plain pointers, so the entries have to be deleted before the arrays go.
    RemoveAll();
}

void NiCollisionSet::AddCollider(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                                 std::int32_t iTreeSplit) {
    AddEntry(pkObject, bCreateData, iTreeDepth, iTreeSplit, m_kColliders);
}

void NiCollisionSet::AddCollidee(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                                 std::int32_t iTreeSplit) {
    AddEntry(pkObject, bCreateData, iTreeDepth, iTreeSplit, m_kCollidees);
}

void NiCollisionSet::AddEntry(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                              std::int32_t iTreeSplit, EntryArray& kArray) {
    // A null entry would only be a null object for the traversal to trip over.
    if (!pkObject) {
        return;
    }
    if (bCreateData) {
        NiCollisionData::CreateOverSubtree(pkObject, NiCollisionData::USE_OBB);
    }
    // Duplicates are not looked for: adding an object twice makes two entries, and one removal
    // takes out one of them.
    auto* pkEntry = new NiCollisionGroupEntry;
    pkEntry->m_bPhase = false;
    pkEntry->m_pkRegistered = pkObject;
    pkEntry->m_pkCurrent = pkObject;
    pkEntry->m_iTreeDepth = iTreeDepth;
    pkEntry->m_iTreeSplit = iTreeSplit;
    kArray.Add(pkEntry);
}

void NiCollisionSet::Remove(NiAVObject* pkObject) {
    // The collidees are searched only when no collider matched, so an object in both lists stays a
    // collidee after one call.
    if (!RemoveEntry(pkObject, m_kColliders)) {
        RemoveEntry(pkObject, m_kCollidees);
    }
}

void NiCollisionSet::RemoveCollider(NiAVObject* pkObject) {
    RemoveEntry(pkObject, m_kColliders);
}

void NiCollisionSet::RemoveCollidee(NiAVObject* pkObject) {
    RemoveEntry(pkObject, m_kCollidees);
}

bool NiCollisionSet::RemoveEntry(NiAVObject* pkObject, EntryArray& kArray) {
    const std::uint32_t uiSize = kArray.GetSize();
    for (std::uint32_t i = 0; i < uiSize; i++) {
        NiCollisionGroupEntry* pkEntry = kArray.GetAt(i);
        // The match is on m_pkCurrent, which AddEntry sets to the registered object.
        if (pkEntry && pkEntry->m_pkCurrent == pkObject) {
            // The last entry fills the gap, so the array stays dense but changes order: removing b
            // from a, b, c, d leaves a, d, c. When the match is itself the last entry, nothing may
            // be put back, hence the check on i.
            const std::uint32_t uiLast = uiSize - 1;
            NiCollisionGroupEntry* pkLast = kArray.RemoveAt(uiLast);
            if (i != uiLast) {
                kArray.SetAt(i, pkLast);
            }
            delete pkEntry;
            return true;
        }
    }
    return false;
}

void NiCollisionSet::RemoveAll() {
    DeleteEntries(m_kColliders);
    DeleteEntries(m_kCollidees);
}

void NiCollisionSet::DeleteEntries(EntryArray& kArray) {
    const std::uint32_t uiSize = kArray.GetSize();
    for (std::uint32_t i = 0; i < uiSize; i++) {
        delete kArray.GetAt(i);
    }
    // Emptied right after the deletes, so that no pointer to a deleted entry remains and a second
    // call finds nothing.
    kArray.RemoveAll();
}

bool NiCollisionSet::IsSkipped(const NiCollisionGroupEntry* pkEntry) {
    if (!pkEntry || !pkEntry->m_pkCurrent) {
        return true;
    }
    const NiCollisionData* pkData =
        NiDynamicCast<NiCollisionData>(pkEntry->m_pkCurrent->GetCollisionObject());
    // An object without collision data is not skipped. One set to NOTEST is skipped unless it
    // always propagates, in which case the traversal still has to go through it.
    return pkData && pkData->GetCollisionMode() == NiCollisionData::NOTEST &&
           pkData->GetPropagationMode() != NiCollisionData::PROPAGATE_ALWAYS;
}

void NiCollisionSet::TestCollisions(float fDt) {
    // Three colliders and two collidees, none skipped, give 3 collider pairs and 6 mixed pairs, so
    // 9 traversals.
    for (std::uint32_t i = 0; i < m_kColliders.GetSize(); i++) {
        NiCollisionGroupEntry* pkCollider = m_kColliders.GetAt(i);
        if (IsSkipped(pkCollider)) {
            continue;
        }
        // Each pair of colliders once, never a collider against itself.
        for (std::uint32_t j = i + 1; j < m_kColliders.GetSize(); j++) {
            NiCollisionGroupEntry* pkOther = m_kColliders.GetAt(j);
            if (!IsSkipped(pkOther)) {
                NiCollisionTraversal::Traverse(fDt, *pkCollider, *pkOther);
            }
        }
        // A callback's 1 ends only the traversal that heard it.
        for (std::uint32_t j = 0; j < m_kCollidees.GetSize(); j++) {
            NiCollisionGroupEntry* pkCollidee = m_kCollidees.GetAt(j);
            if (!IsSkipped(pkCollidee)) {
                NiCollisionTraversal::Traverse(fDt, *pkCollider, *pkCollidee);
            }
        }
    }
}
