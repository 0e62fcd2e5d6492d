#pragma once

// The collision set: the registered subtrees that the game asks about contacts. So far it keeps
// the collidees, the subtrees that others are tested against, as entries it owns; the colliders,
// the building of collision data on registration and the collision test join it with the
// traversal. The set holds no reference on the objects: an entry is removed before its object
// goes.

#include <cstdint>

#include "engine/core/object/NiPtrArray.h"

class NiAVObject;

// One registered subtree.
struct NiCollisionGroupEntry {
    // Scratch of the traversal; false in a new entry.
    bool m_bPhase = false;
    // The object the subtree was registered under.
    NiAVObject* m_pkRegistered = nullptr;
    // The object the entry stands for; the registered object for a registered entry.
    NiAVObject* m_pkCurrent = nullptr;
    // Handed to the triangle tree's search for this side; the game passes -1.
    std::int32_t m_iTreeDepth = -1;
    // Handed to the triangle tree's building for this side; the game passes 1.
    std::int32_t m_iTreeSplit = 1;
};

class NiCollisionSet {
public:
    // NiCollisionSet
    //   No collidee; the array starts with room for one and grows by one.
    NiCollisionSet();

    // ~NiCollisionSet
    //   Deletes every entry.
    ~NiCollisionSet();

    NiCollisionSet(const NiCollisionSet&) = delete;
    NiCollisionSet& operator=(const NiCollisionSet&) = delete;

    // AddCollidee
    //   Appends an entry for the object (registered and current object, the tree depth and
    //   split threshold); nothing for a null object.
    void AddCollidee(NiAVObject* pkObject, std::int32_t iTreeDepth, std::int32_t iTreeSplit);

    // RemoveCollidee
    //   Deletes the first collidee entry whose current object is the object; the last entry
    //   takes its place. An object that is not found changes nothing.
    void RemoveCollidee(NiAVObject* pkObject);

    // RemoveAll
    //   Deletes every entry.
    void RemoveAll();

    // GetCollideeCount / GetCollideeAt
    //   The number of collidee entries and the entry at an index (null past the count).
    std::uint32_t GetCollideeCount() const { return m_kCollidees.GetSize(); }
    const NiCollisionGroupEntry* GetCollideeAt(std::uint32_t uiIndex) const {
        return m_kCollidees.GetAt(uiIndex);
    }

private:
    NiPtrArray<NiCollisionGroupEntry*> m_kCollidees;
};
