#pragma once

// The collision set: the registered subtrees that the game asks about contacts each step. It
// keeps two lists of entries it owns, the colliders (tested against each other and against the
// collidees) and the collidees (tested against the colliders only). The set holds no reference
// on the objects: an entry is removed before its object goes.

#include <cstdint>

#include "engine/core/object/NiPtrArray.h"

class NiAVObject;

// One registered subtree, or, on the traversal's stack, one child it descends into.
struct NiCollisionGroupEntry {
    // Scratch of the traversal (which side a descent works on); false in a new entry.
    bool m_bPhase = false;
    // The object the subtree was registered under; child entries copy it.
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
    //   No entries; each array starts with room for one and grows by one.
    NiCollisionSet();

    // ~NiCollisionSet
    //   Deletes every entry of both arrays.
    ~NiCollisionSet();

    NiCollisionSet(const NiCollisionSet&) = delete;
    NiCollisionSet& operator=(const NiCollisionSet&) = delete;

    // AddCollider / AddCollidee
    //   Appends an entry for the object (registered and current object, the tree depth and
    //   split threshold) to the colliders or the collidees; with bCreateData, every triangle
    //   geometry of the subtree without a collision object first gets collision data (USE_OBB,
    //   PROPAGATE_NEVER). Nothing for a null object.
    void AddCollider(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                     std::int32_t iTreeSplit);
    void AddCollidee(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                     std::int32_t iTreeSplit);

    // Remove
    //   Deletes the first collider entry whose current object is the object, or, only when the
    //   colliders hold none, the first such collidee entry. Nothing when neither holds one.
    void Remove(NiAVObject* pkObject);

    // RemoveCollider / RemoveCollidee
    //   Deletes the first entry of that array whose current object is the object; the last
    //   entry takes its place. An object that is not found changes nothing.
    void RemoveCollider(NiAVObject* pkObject);
    void RemoveCollidee(NiAVObject* pkObject);

    // RemoveAll
    //   Deletes every entry of both arrays and empties them.
    void RemoveAll();

    // TestCollisions
    //   Traverses each collider against every later collider and then against every collidee
    //   over the step [0, fDt], skipping entries whose object is NOTEST without
    //   PROPAGATE_ALWAYS; a callback that ends one traversal does not end the loop.
    void TestCollisions(float fDt);

    // GetColliderCount / GetColliderAt, GetCollideeCount / GetCollideeAt
    //   The number of entries of an array and the entry at an index (null past the count).
    std::uint32_t GetColliderCount() const { return m_kColliders.GetSize(); }
    const NiCollisionGroupEntry* GetColliderAt(std::uint32_t uiIndex) const {
        return m_kColliders.GetAt(uiIndex);
    }
    std::uint32_t GetCollideeCount() const { return m_kCollidees.GetSize(); }
    const NiCollisionGroupEntry* GetCollideeAt(std::uint32_t uiIndex) const {
        return m_kCollidees.GetAt(uiIndex);
    }

private:
    using EntryArray = NiPtrArray<NiCollisionGroupEntry*>;

    // AddEntry
    //   The work of AddCollider and AddCollidee on kArray.
    static void AddEntry(NiAVObject* pkObject, bool bCreateData, std::int32_t iTreeDepth,
                         std::int32_t iTreeSplit, EntryArray& kArray);

    // RemoveEntry
    //   Deletes the first entry of kArray whose current object is pkObject, the last entry
    //   moving into its place; false when there is none.
    static bool RemoveEntry(NiAVObject* pkObject, EntryArray& kArray);

    // DeleteEntries
    //   Deletes every entry of kArray and empties it.
    static void DeleteEntries(EntryArray& kArray);

    // IsSkipped
    //   Whether TestCollisions leaves the entry out: its object has collision data that is
    //   NOTEST without PROPAGATE_ALWAYS.
    static bool IsSkipped(const NiCollisionGroupEntry* pkEntry);

    EntryArray m_kColliders;
    EntryArray m_kCollidees;
};
