#pragma once

#include <cstdint>
#include <memory>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiCollisionObject.h"

class NiOBBTreeRoot;

// The collision object that the collision library hangs off a scene object: how the object
// takes part in collision queries (its propagation and collision modes), its bounding volume in
// model space and the same volume carried into world space, its velocities, the callback that
// hears of its contacts and, for triangle geometry, the world positions of its vertices and its
// triangle tree. World vertices and tree belong to the model data they were made from (its
// vertex array, vertex count and triangle count): when the data is replaced or no longer fits,
// both are dropped and made again on next need.
class NiCollisionData : public NiCollisionObject {
    NiDeclareTypeRecord(NiCollisionData, NiCollisionObject);

public:
    // What a query does with the children of an object after testing the object itself.
    enum PropagationMode : std::uint32_t {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3
    };

    // How the object itself is tested.
    enum CollisionMode : std::uint32_t {
        USE_OBB = 0,
        USE_TRI = 1,
        USE_ABV = 2,
        NOTEST = 3,
        USE_NIBOUND = 4
    };

    // NiCollisionData
    //   Collision data for pkSceneObject (which takes it as its collision object unless it
    //   already is), PROPAGATE_ALWAYS, NOTEST, no volumes and zero velocities.
    explicit NiCollisionData(NiAVObject* pkSceneObject = nullptr);

    // ~NiCollisionData
    //   Deletes both volumes, the tree and the world vertices.
    ~NiCollisionData() override;

    // CreateObject
    //   A new default collision data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void AddDebugStrings(NiPtrArray<char*>& kStrings) override;

    // NiCollisionObject's operations (NiCollisionObject.h).
    void SetSceneObject(NiAVObject* pkSceneObject) override;
    bool UpdateWorldData() override;
    void NotifyModelDataReplaced() override;
    void LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord) override;
    void ConvertForVersion(std::uint32_t uiVersion, std::uint32_t uiZero) override;

    // GetPropagationMode / SetPropagationMode
    //   The propagation mode.
    PropagationMode GetPropagationMode() const { return m_ePropagationMode; }
    void SetPropagationMode(PropagationMode eMode) { m_ePropagationMode = eMode; }

    // GetCollisionMode
    //   The collision mode.
    CollisionMode GetCollisionMode() const { return m_eCollisionMode; }

    // SetCollisionMode
    //   Stores the mode and lets the scene object's geometry keep what that mode tests.
    void SetCollisionMode(CollisionMode eMode);

    // GetModelVolume / GetWorldVolume
    //   The bounding volume in model space and in world space, or null.
    NiBoundingVolume* GetModelVolume() const { return m_pkModelABV.get(); }
    NiBoundingVolume* GetWorldVolume() const { return m_pkWorldABV.get(); }

    // SetModelVolume
    //   Takes ownership of pkVolume (null clears both volumes); the world volume becomes one of
    //   the same kind, carried by the scene object's world transform when there is one.
    void SetModelVolume(NiBoundingVolume* pkVolume);

    // GetLocalVelocity / SetLocalVelocity, GetWorldVelocity / SetWorldVelocity
    //   The velocity in the parent's frame, and the one in the world that queries use.
    const NiPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    void SetLocalVelocity(const NiPoint3& kVelocity) { m_kLocalVelocity = kVelocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const NiPoint3& kVelocity) { m_kWorldVelocity = kVelocity; }

    // GetCollideCallback / SetCollideCallback
    //   The function called with each contact of this object, or null.
    NiCollisionCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void SetCollideCallback(NiCollisionCallback pfnCallback) { m_pfnCollideCallback = pfnCallback; }

    // GetCollideCallbackData / SetCollideCallbackData
    //   Data for the callback's own use; the library never reads it.
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }
    void SetCollideCallbackData(void* pvData) { m_pvCollideCallbackData = pvData; }

    // KeepGeometryData
    //   For geometry with model data whose mode tests triangles (USE_OBB, USE_TRI), sets the
    //   data's keep bits 0x33 (positions, normals, indices, bone data), which the triangle
    //   tests read; nothing for other objects and modes.
    static void KeepGeometryData(NiAVObject* pkObject, CollisionMode eMode);

    // CreateWorldVertices
    //   For triangle geometry with vertices and no world vertices yet: makes the array (one
    //   position per vertex, to be computed: the stale flag is set) and takes the triangle
    //   count. Nothing otherwise.
    void CreateWorldVertices();

    // UpdateWorldVertices
    //   When the world vertices are stale: the geometry's active model vertices carried by the
    //   scene object's world transform into them; the flag is cleared. World vertices made for
    //   other model data, or fewer than the active vertices, are made again first.
    void UpdateWorldVertices();

    // GetWorldTriangle
    //   Pointers to the world positions of triangle usTriangle's three vertices; all null and
    //   false without world vertices, for a triangle past the count, an index past the
    //   vertices, or two equal indices.
    bool GetWorldTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2);

    // GetModelTriangle
    //   The same triangle's vertices in the geometry's model vertices, under the same rules.
    bool GetModelTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2);

    // CreateOBBTree
    //   The triangle tree of a triangle list or strip geometry (strip triangles with two equal
    //   indices are left out), over up-to-date world vertices made first when there are none,
    //   splitting ranges of more than iSplitThreshold triangles. Nothing when a tree exists;
    //   no tree for other objects, no triangles, an index past the vertices or a list shorter
    //   than the triangle count.
    void CreateOBBTree(std::int32_t iSplitThreshold);

    // FindTreeIntersections
    //   Gives this tree and pkOther's the interval fDt, their world velocities and their scene
    //   objects' world transforms, then searches this tree against the other's (NiOBBTreeRoot::
    //   Find): 0 to go on, 1 to end the traversal, 2 to end this pair. 0 when either tree is
    //   missing.
    std::int32_t FindTreeIntersections(float fDt, NiCollisionData* pkOther,
                                       NiAVObject* pkRegisteredA, NiAVObject* pkRegisteredB,
                                       NiAVObject* pkGeometryA, NiAVObject* pkGeometryB,
                                       std::int32_t iDepthA, std::int32_t iDepthB, bool& bFound);

    // GetCollisionCase
    //   The handler case 0 to 9 of the pair of collision modes of pkA's and pkB's collision
    //   data (OBB-OBB 0, OBB-TRI 1, OBB-ABV 2, OBB-NIBOUND 3, TRI-TRI 4, TRI-ABV 5,
    //   TRI-NIBOUND 6, ABV-ABV 7, ABV-NIBOUND 8, NIBOUND-NIBOUND 9, in either order); 10 when
    //   either is NOTEST, has no collision data or holds no known mode.
    static std::int32_t GetCollisionCase(NiAVObject* pkA, NiAVObject* pkB);

    // ReportCollision
    //   Calls the callback of each side of kRecord (that of geometry object A's collision data,
    //   else of registered object A's; then B's the same way with the sides of the record
    //   exchanged and exchanged back). Answers 1 when either answered 1, else 2 when either
    //   answered another non-zero value, else 0; 0 without calling anything when either mode
    //   is PROPAGATE_ON_SUCCESS or PROPAGATE_ON_FAILURE.
    std::int32_t ReportCollision(NiCollisionRecord& kRecord, PropagationMode eModeA,
                                 PropagationMode eModeB);

    // CreateOverSubtree
    //   Gives every triangle geometry of pkObject's subtree (pkObject included) that has no
    //   collision object new collision data with PROPAGATE_NEVER and eMode.
    static void CreateOverSubtree(NiAVObject* pkObject, CollisionMode eMode);

    // GetOBBTree
    //   The triangle tree, or null.
    NiOBBTreeRoot* GetOBBTree() const { return m_pkOBBTree.get(); }

    // GetWorldVertices / GetWorldVerticesNeedUpdate / GetTriangleCount
    //   The world positions of the vertices (null when not made), whether they are stale, and
    //   the triangle count taken when they were made.
    NiPoint3* GetWorldVertices() const { return m_pkWorldVertex.get(); }
    bool GetWorldVerticesNeedUpdate() const { return m_bWorldVerticesNeedUpdate; }
    std::uint16_t GetTriangleCount() const { return m_usNumTriangles; }

    // FindAncestorWithCollisionData
    //   The nearest ancestor of pkObject (its parent first) that has a collision object, or
    //   null.
    static NiAVObject* FindAncestorWithCollisionData(NiAVObject* pkObject);

    // GetComputeWorldVelocity / SetComputeWorldVelocity
    //   Whether world updates derive the world velocity from the local one; off at start.
    static bool GetComputeWorldVelocity();
    static void SetComputeWorldVelocity(bool bCompute);

protected:
    // CopyMembers
    //   NiCollisionObject's part, both modes and a clone of the model volume; a source with a
    //   tree has the clone's tree made (world vertices first, split threshold 1), which comes
    //   to nothing while the clone has no scene object and is left to the first need.
    void CopyMembers(NiCollisionData* pkClone, NiCloneContext& kCloning);

private:
    // DropWorldData
    //   Deletes the tree and the world vertices.
    void DropWorldData();

    // DropOutdatedWorldData
    //   DropWorldData when the world vertices no longer belong to the scene object's model
    //   data: another vertex array or vertex count, another triangle count, or more active
    //   vertices than the array holds.
    void DropOutdatedWorldData();

    // GetTriangleIndices
    //   The vertex indices of triangle usTriangle, checked against the counts the world
    //   vertices were made for and pairwise different; false otherwise.
    bool GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2);

    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    PropagationMode m_ePropagationMode;
    CollisionMode m_eCollisionMode;
    std::unique_ptr<NiBoundingVolume> m_pkModelABV;
    std::unique_ptr<NiBoundingVolume> m_pkWorldABV;
    NiCollisionCallback m_pfnCollideCallback = nullptr;
    void* m_pvCollideCallbackData = nullptr;
    std::unique_ptr<NiOBBTreeRoot> m_pkOBBTree;
    std::unique_ptr<NiPoint3[]> m_pkWorldVertex;
    bool m_bWorldVerticesNeedUpdate = false;
    std::uint16_t m_usNumTriangles = 0;
    // What the world vertices were made for: the vertex count and the model vertex array.
    std::uint16_t m_usWorldVertexCount = 0;
    const NiPoint3* m_pkWorldVerticesModel = nullptr;
};

using NiCollisionDataPtr = NiRefPtr<NiCollisionData>;
