#pragma once

// Casts a ray into a scene subtree and records what it hits, one PickResult per hit: objects by
// their bounding spheres, triangles with the hit point, texture coordinate, normal and colour,
// or the collision volumes of objects. A picker is a plain object owned by its user; it keeps
// the results of the last pick until the next pick or its destruction.
//
// The hit tests are the collision library's: bounding spheres, ray and triangle, the three kinds
// of collision volume. A picker walks the target subtree in child order and keeps its results
// sorted by distance unless asked not to. A geometry's triangles are reached through a triangle
// tree over its model vertices (NiOBBTreeRoot::Pick), which the picker builds the first time it
// meets the geometry and keeps while the geometry's vertices and triangles stay the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAVObject.h"

class NiCollisionData;
class NiNode;
class NiTriBasedGeom;
class NiTriBasedGeomData;

// One hit of a pick, owned by the picker that made it.
class PickResult {
public:
    // PickResult
    //   A hit of pkObject (counted) with everything else at its default: no second object,
    //   point, distance, indices, texture coordinate and normal zero, colour (0, 0, 0, 1),
    //   volume kind -1.
    explicit PickResult(NiAVObject* pkObject = nullptr);

    // The object hit: a node, a geometry, or the object that owns a collision volume.
    NiRefPtr<NiAVObject> m_spObject;
    // A second object reference that the picker leaves empty.
    NiRefPtr<NiAVObject> m_spSecondObject;
    NiPoint3 m_kIntersection;
    // The ray parameter of the hit: a distance when the direction has unit length.
    float m_fDistance;
    // The triangle hit and its three vertex indices.
    std::uint16_t m_usTriangle;
    std::uint16_t m_usVertex0;
    std::uint16_t m_usVertex1;
    std::uint16_t m_usVertex2;
    // The barycentric texture coordinate of the hit.
    NiPoint2 m_kTexture;
    NiPoint3 m_kNormal;
    NiColorRGBA m_kColor;
    // -1 for bound and triangle hits; for a collision volume 0 sphere, 1 box, 2 capsule.
    std::int32_t m_iVolumeKind;
};

class RayPicker {
public:
    // RayPicker
    //   All hits, sorted, triangle test, world coordinates, front faces only, application
    //   culling ignored, nothing extra returned, no target and no results.
    RayPicker();

    // ~RayPicker
    //   Clears the results and releases the target.
    virtual ~RayPicker();

    RayPicker(const RayPicker&) = delete;
    RayPicker& operator=(const RayPicker&) = delete;

    // Pick
    //   Casts the ray from kOrigin along kDirection into the target, clearing the earlier
    //   results unless bAppend is set; true when the target reported a hit and a result is held.
    //   With the sort type 0, an intersect type other than 0 and more than one result, all-hits
    //   mode sorts the whole array by distance and first-hit mode keeps only the nearest. False
    //   without a target.
    bool Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, bool bAppend);

    // InitAllHits
    //   A new picker keeping every hit: pick type 0, sort type 0 and intersect type 0 (bounding
    //   spheres); every other switch at its default.
    static std::unique_ptr<RayPicker> InitAllHits();

    // PickSorted
    //   Pick type 0, sort type 0 and intersect type 2 (collision volumes: an object without
    //   collision data is tested by its bound and, as a geometry, is not hit), then a pick
    //   without appending; true when something was hit, the hits sorted by distance.
    bool PickSorted(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // GetResult
    //   The record of result uiIndex; null when uiIndex is not below the result count or the
    //   slot is empty.
    PickResult* GetResult(std::uint32_t uiIndex) const;

    // GetResultCount
    //   The number of results held (the array's non-null slots).
    std::uint32_t GetResultCount() const { return m_kResults.GetEffectiveSize(); }

    // ClearResults
    //   Destroys every result and empties the array; there is no last result afterwards.
    void ClearResults();

    // PickObject
    //   Tests pkObject and its subtree: false for null or (observing application culling) a
    //   hidden object; with intersect type 2 an object's collision data decides first (a hit
    //   ends the test, a miss fails, otherwise the subtree is tested without a bound test);
    //   else the ray must meet the world bound. Nodes go on to their children, triangle
    //   geometry to its triangles, anything else fails. True when a hit was found below.
    bool PickObject(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiAVObject* pkObject);

    // Added to each half-extent of a box volume in the collision-volume test.
    float m_fVolumeMargin;
    // 0 keeps all hits, 1 the first.
    std::int32_t m_ePickType;
    // 0 sorts (all hits by distance; first-hit mode keeps only the nearest), 1 does not.
    std::int32_t m_eSortType;
    // 0 bounding spheres only, 1 triangles, 2 collision volumes.
    std::int32_t m_eIntersectType;
    // 1 keeps triangle hit points and normals in world space, any other value in model space.
    std::int32_t m_eCoordinateType;
    // Triangles facing away from the ray are ignored.
    std::uint8_t m_bFrontOnly;
    // Objects the application hid (flag bit 0) are skipped with their subtrees.
    std::uint8_t m_bObserveAppCull;
    // The root of the subtree that is picked.
    NiRefPtr<NiAVObject> m_spTarget;
    // The results, owned by the picker; the array's count of non-null slots is the number of
    // results. The hit tests append with AddFirstEmpty.
    NiPtrArray<PickResult*> m_kResults;
    // The result most recently added; null when there is none.
    PickResult* m_pkLastResult;
    // Records of earlier picks waiting to be used again, their objects let go of.
    static constexpr std::size_t kMostSpareResults = 4096;
    std::vector<std::unique_ptr<PickResult>> m_kSpareResults;
    std::uint8_t m_bReturnTexture;
    std::uint8_t m_bReturnNormal;
    std::uint8_t m_bUseVertexNormals;
    std::uint8_t m_bReturnColor;

private:
    // NodeStep
    //   The children of a node (the active one of a switch node); true when one was hit.
    bool NodeStep(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiNode* pkNode);

    // TriangleStep
    //   The triangles of a geometry, each hit one result; true when one was hit.
    bool TriangleStep(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                      NiTriBasedGeom* pkGeometry);

    // VolumeTest
    //   The collision-volume test of an object with collision data: 1 a hit that ends the
    //   test (appended), 2 a failure, 0 go on with the subtree.
    std::int32_t VolumeTest(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                            NiAVObject* pkObject, NiCollisionData* pkData);

    // AddResult
    //   Appends pkResult (owned from now on) and makes it the last result.
    void AddResult(PickResult* pkResult);

    // NewResult / RetireResult
    //   Records come from the spares that earlier picks let go of, so that a picker that picks
    //   again and again allocates only when a pick finds more hits than any before it.
    PickResult* NewResult(NiAVObject* pkObject);
    void RetireResult(PickResult* pkResult);

    // IsFirstHitUnsorted
    //   First-hit mode without sorting: the walk ends at the first result.
    bool IsFirstHitUnsorted() const { return m_ePickType == 1 && m_eSortType != 0; }

    // The triangle tree of one geometry data and what it was built from.
    struct TriangleTree;
    // One triangle the tree's descent hit, in the tree's triangle numbering.
    struct TriangleHit;
    class HitSink;

    // TreeFor
    //   The tree over pkData's triangles, built or built again when the data's vertices or
    //   triangles are not those it was built from; null when none can be built.
    TriangleTree* TreeFor(NiTriBasedGeomData* pkData);

    // The trees, least recently used first out once they hold too many triangles.
    std::vector<std::unique_ptr<TriangleTree>> m_kTrees;
    std::uint64_t m_uiTreeUses = 0;
    // The hits of one geometry's descent, kept between picks.
    std::vector<TriangleHit> m_kTriangleHits;
};
