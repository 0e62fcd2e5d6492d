// Arbitrary bytes as a scene file with the collision library started: the load succeeds or
// fails with an error code; every bounding volume of the loaded collision data, in model space
// and in world space after an update, is then tested and intersected with every other one
// (both orders, a few velocities and steps) and against a few moving triangles, a degenerate
// one among them. A find that reports a contact must give a time that is a number whenever the
// volumes hold sensible values.
//
// The bytes are then loaded a second time, and the two copies go through the steps over both
// copies: the triangle geometry with collision data of each gets its world vertices and its
// triangle tree (split threshold 1 on both, then 1 on one and 6 on the other, in rounds
// between which the model data is declared replaced); every tree of one copy is tested and searched
// against every tree of the other at depths -1, 0 and 2 while the second copy moves, with callbacks
// that check each contact record and answer 0, 1 and 2 in turn; every tree is picked with a
// few rays whose hits must be hits of the ray test over the same triangles. Last, the first
// copy's scenes are registered as colliders (tree depth -1, then 2) and the second's as
// collidees of a collision set that makes collision data over the subtrees; the set is tested
// over a few steps with the second copy moving and world velocities set, with callbacks that
// check each record, and emptied. Every object the loads made is gone once the streams are.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiOBBPickSink.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// At most this many collision data objects are taken from a file, each with its model and its
// world volume.
constexpr std::uint32_t MAX_DATA = 10;
constexpr std::uint32_t MAX_VOLUMES = 2 * MAX_DATA;
// A pair whose volume counts (unions and their children) multiply to more than this is
// skipped: a union routine visits every child pair.
constexpr std::uint32_t MAX_PAIR_WORK = 4096;
// Values beyond this size are not sensible positions or lengths for a scene.
constexpr float SENSIBLE = 1.0e6f;

// The volumes gathered from one file.
struct Gathered {
    NiCollisionData* m_apkData[MAX_DATA] = {};
    std::uint32_t m_uiData = 0;
    NiBoundingVolume* m_apkVolumes[MAX_VOLUMES] = {};
    std::uint32_t m_auiWork[MAX_VOLUMES] = {};
    bool m_abSensible[MAX_VOLUMES] = {};
    std::uint32_t m_uiVolumes = 0;
};

// AddData
//   Keeps pkData once, while there is room.
void AddData(Gathered& kGathered, NiCollisionData* pkData) {
    if (!pkData || kGathered.m_uiData == MAX_DATA) {
        return;
    }
    for (std::uint32_t ui = 0; ui < kGathered.m_uiData; ui++) {
        if (kGathered.m_apkData[ui] == pkData) {
            return;
        }
    }
    kGathered.m_apkData[kGathered.m_uiData++] = pkData;
}

// GatherScene
//   The collision data of pkObject and its descendants.
void GatherScene(Gathered& kGathered, NiAVObject* pkObject) {
    AddData(kGathered, NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()));
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t ui = 0; pkNode && ui < pkNode->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            GatherScene(kGathered, pkChild);
        }
    }
}

bool IsSensible(float f) {
    return std::isfinite(f) && std::fabs(f) <= SENSIBLE;
}

bool IsSensible(const NiPoint3& kPoint) {
    return IsSensible(kPoint.x) && IsSensible(kPoint.y) && IsSensible(kPoint.z);
}

// VolumeWork
//   The number of volumes in kVolume (itself, and for a union every child at any depth).
std::uint32_t VolumeWork(const NiBoundingVolume& kVolume) {
    std::uint32_t uiWork = 1;
    if (kVolume.GetType() == NiBoundingVolume::UNION_BV) {
        const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kVolume);
        for (std::uint32_t ui = 0; ui < kUnion.GetSize() && uiWork <= MAX_PAIR_WORK; ui++) {
            if (const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui)) {
                uiWork += VolumeWork(*pkChild);
            }
        }
    }
    return uiWork;
}

// IsSensibleVolume
//   Whether every value of kVolume (at any depth of a union) is a number of sensible size.
bool IsSensibleVolume(const NiBoundingVolume& kVolume) {
    switch (kVolume.GetType()) {
    case NiBoundingVolume::SPHERE_BV: {
        const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kVolume);
        return IsSensible(kSphere.GetCenter()) && IsSensible(kSphere.GetRadius());
    }
    case NiBoundingVolume::BOX_BV: {
        const NiBox& kBox = static_cast<const NiBoxBV&>(kVolume).GetBox();
        bool bSensible = IsSensible(kBox.m_kCenter);
        for (int i = 0; i < 3; i++) {
            bSensible &= IsSensible(kBox.m_akAxis[i]) && IsSensible(kBox.m_afExtent[i]);
        }
        return bSensible;
    }
    case NiBoundingVolume::CAPSULE_BV: {
        const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kVolume);
        const NiCapsule& kShape = kCapsule.GetCapsule();
        return IsSensible(kCapsule.GetCenter()) && IsSensible(kCapsule.GetAxis()) &&
               IsSensible(kCapsule.GetExtent()) && IsSensible(kShape.m_fRadius) &&
               IsSensible(kShape.m_kSegment.m_kOrigin) &&
               IsSensible(kShape.m_kSegment.m_kDirection);
    }
    case NiBoundingVolume::HALFSPACE_BV: {
        const NiHalfSpaceBV& kHalfSpace = static_cast<const NiHalfSpaceBV&>(kVolume);
        return IsSensible(kHalfSpace.GetPlane().GetNormal()) &&
               IsSensible(kHalfSpace.GetPlane().GetConstant()) &&
               IsSensible(kHalfSpace.GetCenter());
    }
    case NiBoundingVolume::UNION_BV: {
        const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kVolume);
        for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
            const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
            if (pkChild && !IsSensibleVolume(*pkChild)) {
                return false;
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void AddVolume(Gathered& kGathered, NiBoundingVolume* pkVolume) {
    if (!pkVolume) {
        return;
    }
    const std::uint32_t ui = kGathered.m_uiVolumes++;
    kGathered.m_apkVolumes[ui] = pkVolume;
    kGathered.m_auiWork[ui] = VolumeWork(*pkVolume);
    kGathered.m_abSensible[ui] = IsSensibleVolume(*pkVolume);
}

// Gather
//   Updates every scene the file holds (world volumes follow their scene objects) and takes
//   the collision data of the scenes and the loose ones, with their model and world volumes.
void Gather(Gathered& kGathered, NiObjectStream& kStream) {
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        NiObject* pkObject = kStream.GetObjectAt(ui);
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(pkObject)) {
            pkScene->Update(0.0f, false);
            GatherScene(kGathered, pkScene);
        } else {
            AddData(kGathered, NiDynamicCast<NiCollisionData>(pkObject));
        }
    }
    for (std::uint32_t ui = 0; ui < kGathered.m_uiData; ui++) {
        AddVolume(kGathered, kGathered.m_apkData[ui]->GetModelVolume());
        AddVolume(kGathered, kGathered.m_apkData[ui]->GetWorldVolume());
    }
}

// The steps and velocities of the pairs: at rest, one side moving, both moving, fast.
struct Motion {
    float m_fDt;
    NiPoint3 m_kVelocityA;
    NiPoint3 m_kVelocityB;
};
const Motion MOTIONS[] = {
    {1.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)},
    {1.0f, NiPoint3(2, 0, 0), NiPoint3(0, 0, 0)},
    {0.5f, NiPoint3(0, -1, 0.5f), NiPoint3(1, 1, 0)},
    {0.1f, NiPoint3(-40, 25, 10), NiPoint3(30, 0, -20)},
};

// The triangles: a small one, a large tilted one, a needle and a single point.
struct Triangle {
    NiPoint3 m_akPoint[3];
};
const Triangle TRIANGLES[] = {
    {{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}},
    {{NiPoint3(-50, -50, -2), NiPoint3(50, -50, 2), NiPoint3(0, 60, 0)}},
    {{NiPoint3(-1, 0, 0), NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)}},
    {{NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(0.5f, 0.5f, 0.5f)}},
};

// CheckFind
//   Aborts when a find reported a contact at a time that is not a number.
void CheckFind(bool bFound, float fTime, bool bSensible) {
    if (bFound && bSensible && std::isnan(fTime)) {
        std::abort(); // a contact at no time
    }
}

// RunPairs
//   Tests and finds of every ordered pair of distinct volumes with every motion, both with
//   and without normals.
void RunPairs(const Gathered& kGathered) {
    for (std::uint32_t uiA = 0; uiA < kGathered.m_uiVolumes; uiA++) {
        for (std::uint32_t uiB = 0; uiB < kGathered.m_uiVolumes; uiB++) {
            if (uiA == uiB || kGathered.m_auiWork[uiA] * kGathered.m_auiWork[uiB] > MAX_PAIR_WORK) {
                continue;
            }
            NiBoundingVolume& kA = *kGathered.m_apkVolumes[uiA];
            NiBoundingVolume& kB = *kGathered.m_apkVolumes[uiB];
            const bool bSensible = kGathered.m_abSensible[uiA] && kGathered.m_abSensible[uiB];
            int iMotion = 0;
            for (const Motion& kMotion : MOTIONS) {
                NiBoundingVolume::TestIntersect(kMotion.m_fDt, kA, kMotion.m_kVelocityA, kB,
                                                kMotion.m_kVelocityB);
                float fTime = 0.0f;
                NiPoint3 kPoint;
                NiPoint3 kNormalA;
                NiPoint3 kNormalB;
                const bool bFound = NiBoundingVolume::FindIntersect(
                    kMotion.m_fDt, kA, kMotion.m_kVelocityA, kB, kMotion.m_kVelocityB, fTime,
                    kPoint, iMotion++ % 2 == 0, kNormalA, kNormalB);
                CheckFind(bFound, fTime, bSensible);
            }
        }
    }
}

// RunTriangles
//   Tests and finds of every volume against every triangle, still and moving.
void RunTriangles(const Gathered& kGathered) {
    for (std::uint32_t ui = 0; ui < kGathered.m_uiVolumes; ui++) {
        if (kGathered.m_auiWork[ui] > MAX_PAIR_WORK) {
            continue;
        }
        NiBoundingVolume& kVolume = *kGathered.m_apkVolumes[ui];
        int iMotion = 0;
        for (const Triangle& kTriangle : TRIANGLES) {
            for (const Motion& kMotion : MOTIONS) {
                const NiPoint3* pkP = kTriangle.m_akPoint;
                NiBoundingVolume::TestTriIntersect(kMotion.m_fDt, kVolume, kMotion.m_kVelocityA,
                                                   pkP[0], pkP[1], pkP[2], kMotion.m_kVelocityB);
                float fTime = 0.0f;
                NiPoint3 kPoint;
                NiPoint3 kNormalV;
                NiPoint3 kNormalTri;
                const bool bFound = NiBoundingVolume::FindTriIntersect(
                    kMotion.m_fDt, kVolume, kMotion.m_kVelocityA, pkP[0], pkP[1], pkP[2],
                    kMotion.m_kVelocityB, fTime, kPoint, iMotion++ % 2 == 0, kNormalV, kNormalTri);
                CheckFind(bFound, fTime, kGathered.m_abSensible[ui]);
            }
        }
    }
}

// ---- The two copies: triangle trees and rays ------------------------------------------------

// At most this many triangle geometries are taken from each copy.
constexpr std::uint32_t MAX_GEOMETRY = 6;
// The split thresholds of the trees: every range split down to single triangles, and ranges of
// up to this many triangles kept whole.
constexpr std::int32_t LARGE_THRESHOLD = 6;
// A search without callbacks runs to its end; it is made for pairs of at most this many
// triangle pairs.
constexpr std::uint32_t MAX_FULL_SEARCH = 1u << 14;

// What a callback hears of one geometry's contacts.
struct Recorder {
    std::uint32_t m_uiCalls = 0;
};

// The triangle geometry of one copy with its collision data and what each callback heard.
struct Copy {
    NiObjectStream* m_pkStream = nullptr;
    NiTriBasedGeom* m_apkGeometry[MAX_GEOMETRY] = {};
    NiCollisionData* m_apkData[MAX_GEOMETRY] = {};
    Recorder m_akRecorder[MAX_GEOMETRY];
    // Whether every world vertex, the world transform and the world velocity are sensible.
    bool m_abSensible[MAX_GEOMETRY] = {};
    std::uint32_t m_uiCount = 0;
};

struct Copies {
    Copy m_kFirst;
    Copy m_kSecond;
};

// The search whose contacts the callbacks are hearing: its pair of geometries, its interval,
// whether triangles may come (both depths negative), whether its values are sensible, and the
// number of callback calls so far.
struct Search {
    NiAVObject* m_pkGeometryA = nullptr;
    NiAVObject* m_pkGeometryB = nullptr;
    float m_fDt = 0.0f;
    bool m_bTriangles = false;
    bool m_bSensible = false;
    std::uint32_t m_uiCalls = 0;
};
Search* g_pkSearch = nullptr;

// The collision set whose contacts the callbacks are hearing: its step, whether the scenes'
// values are sensible, and the registered objects of each copy.
struct SetSearch {
    float m_fDt = 0.0f;
    bool m_bSensible = false;
    std::vector<NiAVObject*> m_kFirst;
    std::vector<NiAVObject*> m_kSecond;
    std::uint32_t m_uiCalls = 0;
};
SetSearch* g_pkSetSearch = nullptr;

// IsIn
//   Whether pkObject is one of kObjects.
bool IsIn(const NiAVObject* pkObject, const std::vector<NiAVObject*>& kObjects) {
    return std::find(kObjects.begin(), kObjects.end(), pkObject) != kObjects.end();
}

// IsWithin
//   Whether pkObject is pkTop or one of its descendants.
bool IsWithin(const NiAVObject* pkObject, const NiAVObject* pkTop) {
    for (const NiAVObject* pk = pkObject; pk; pk = pk->GetParent()) {
        if (pk == pkTop) {
            return true;
        }
    }
    return false;
}

// InArray
//   Whether pkPoint is one of the uiCount points from pkFirst on.
bool InArray(const NiPoint3* pkPoint, const NiPoint3* pkFirst, std::uint32_t uiCount) {
    return pkFirst && pkPoint >= pkFirst && pkPoint < pkFirst + uiCount;
}

// CheckTriangle
//   Aborts unless a record side's world and model triangles are both null or both three
//   pointers into pkGeometry's world vertices and model vertices.
void CheckTriangle(NiAVObject* pkGeometry, NiPoint3** ppkWorld, NiPoint3** ppkModel) {
    if (!ppkWorld && !ppkModel) {
        return;
    }
    NiGeometry* pkShape = NiDynamicCast<NiGeometry>(pkGeometry);
    NiCollisionData* pkData =
        pkShape ? NiDynamicCast<NiCollisionData>(pkShape->GetCollisionObject()) : nullptr;
    if (!ppkWorld || !ppkModel || !pkData) {
        std::abort(); // half a triangle, or one of no triangle geometry
    }
    const std::uint32_t uiCount = pkShape->GetVertexCount();
    for (int i = 0; i < 3; i++) {
        if (!InArray(ppkWorld[i], pkData->GetWorldVertices(), uiCount) ||
            !InArray(ppkModel[i], pkShape->GetVertices(), uiCount)) {
            std::abort(); // a triangle vertex outside its geometry's arrays
        }
    }
}

// RecordContact
//   The callback of every collision data of both copies: checks the record against the search
//   under way and answers 0, 1 and 2 in turn, counting per geometry.
std::int32_t RecordSetContact(NiCollisionRecord& kRecord, SetSearch& kSet);

std::int32_t RecordContact(NiCollisionRecord& kRecord) {
    if (g_pkSetSearch) {
        return RecordSetContact(kRecord, *g_pkSetSearch);
    }
    Search* pkSearch = g_pkSearch;
    if (!pkSearch) {
        std::abort(); // a callback outside a search
    }
    pkSearch->m_uiCalls++;
    const bool bSame = kRecord.m_pkGeometryA == pkSearch->m_pkGeometryA &&
                       kRecord.m_pkGeometryB == pkSearch->m_pkGeometryB;
    const bool bSwapped = kRecord.m_pkGeometryA == pkSearch->m_pkGeometryB &&
                          kRecord.m_pkGeometryB == pkSearch->m_pkGeometryA;
    if (!bSame && !bSwapped) {
        std::abort(); // a record of another pair
    }
    if (!pkSearch->m_bTriangles && (kRecord.m_ppkTriangleA || kRecord.m_ppkTriangleB)) {
        std::abort(); // a triangle contact of a search with a depth limit
    }
    CheckTriangle(kRecord.m_pkGeometryA, kRecord.m_ppkTriangleA, kRecord.m_ppkModelTriangleA);
    CheckTriangle(kRecord.m_pkGeometryB, kRecord.m_ppkTriangleB, kRecord.m_ppkModelTriangleB);
    if (pkSearch->m_bSensible) {
        const float fSlack = 1.0e-3f * pkSearch->m_fDt;
        if (std::isnan(kRecord.m_fTime) || kRecord.m_fTime < -fSlack ||
            kRecord.m_fTime > pkSearch->m_fDt + fSlack) {
            std::abort(); // a contact outside the interval
        }
    }
    NiCollisionData* pkData =
        NiDynamicCast<NiCollisionData>(kRecord.m_pkGeometryA->GetCollisionObject());
    Recorder* pkRecorder =
        pkData ? static_cast<Recorder*>(pkData->GetCollideCallbackData()) : nullptr;
    if (!pkRecorder) {
        return 0;
    }
    return static_cast<std::int32_t>(pkRecorder->m_uiCalls++ % 3);
}

// GatherGeometry
//   The triangle geometry with collision data of pkObject and its descendants, while there is
//   room; every collision data met gets the recording callback (without a recorder).
void GatherGeometry(Copy& kCopy, NiAVObject* pkObject) {
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    if (pkData) {
        pkData->SetCollideCallback(RecordContact);
        // Only collision data that belongs to the geometry it hangs off: its world vertices
        // are that geometry's.
        NiTriBasedGeom* pkGeometry = NiDynamicCast<NiTriBasedGeom>(pkObject);
        if (pkGeometry && pkData->GetSceneObject() == pkObject && kCopy.m_uiCount < MAX_GEOMETRY) {
            kCopy.m_apkGeometry[kCopy.m_uiCount] = pkGeometry;
            kCopy.m_apkData[kCopy.m_uiCount] = pkData;
            pkData->SetCollideCallbackData(&kCopy.m_akRecorder[kCopy.m_uiCount]);
            kCopy.m_uiCount++;
        }
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t ui = 0; pkNode && ui < pkNode->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            GatherGeometry(kCopy, pkChild);
        }
    }
}

// MoveCopy
//   Moves every scene of the copy by kOffset and updates it (world vertices go stale).
void MoveCopy(Copy& kCopy, const NiPoint3& kOffset) {
    for (std::uint32_t ui = 0; ui < kCopy.m_pkStream->GetObjectCount(); ui++) {
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(kCopy.m_pkStream->GetObjectAt(ui))) {
            pkScene->SetTranslate(pkScene->GetTranslate() + kOffset);
            pkScene->Update(0.0f, false);
        }
    }
}

// UpdateCopy
//   Brings every world-vertex array of the copy up to date (making the arrays first) and
//   notes which geometries hold sensible values.
void UpdateCopy(Copy& kCopy) {
    for (std::uint32_t ui = 0; ui < kCopy.m_uiCount; ui++) {
        NiCollisionData& kData = *kCopy.m_apkData[ui];
        kData.CreateWorldVertices();
        kData.UpdateWorldVertices();
        const NiGeometry& kGeometry = *kCopy.m_apkGeometry[ui];
        const NiTransform& kWorld = kGeometry.GetWorldTransform();
        bool bSensible = IsSensible(kWorld.m_kTranslate) && IsSensible(kWorld.m_fScale) &&
                         IsSensible(kData.GetWorldVelocity());
        for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
            bSensible &= IsSensible(kWorld.m_kRotate.GetRow(uiRow));
        }
        const NiPoint3* pkWorld = kData.GetWorldVertices();
        if (pkWorld && kData.GetWorldVerticesNeedUpdate() && kGeometry.GetVertices()) {
            std::abort(); // stale world vertices after an update
        }
        for (std::uint32_t uiVertex = 0; pkWorld && uiVertex < kGeometry.GetVertexCount();
             uiVertex++) {
            bSensible &= IsSensible(pkWorld[uiVertex]);
        }
        kCopy.m_abSensible[ui] = bSensible;
    }
}

// TreeTriangles
//   The triangles a tree of the geometry holds as vertex index triples: a shape's list, or
//   the strip triangles of three different indices. Empty without world vertices.
void TreeTriangles(NiTriBasedGeom& kGeometry, std::vector<std::uint16_t>& kList) {
    kList.clear();
    NiTriBasedGeomData* pkData = kGeometry.GetTriBasedGeomData();
    if (!pkData) {
        return;
    }
    if (NiTriShape* pkShape = NiDynamicCast<NiTriShape>(&kGeometry)) {
        const std::uint32_t uiLength = 3u * pkData->GetTriangleCount();
        if (pkShape->GetTriList() && pkShape->GetTriListLength() >= uiLength) {
            kList.assign(pkShape->GetTriList(), pkShape->GetTriList() + uiLength);
        }
        return;
    }
    for (std::uint16_t us = 0; us < pkData->GetTriangleCount(); us++) {
        std::uint16_t usI0 = 0;
        std::uint16_t usI1 = 0;
        std::uint16_t usI2 = 0;
        pkData->GetTriangleIndices(us, usI0, usI1, usI2);
        if (usI0 != usI1 && usI0 != usI2 && usI1 != usI2) {
            kList.insert(kList.end(), {usI0, usI1, usI2});
        }
    }
}

// CountLeaves
//   The leaves of the tree below pkTop.
std::uint32_t CountLeaves(NiOBBNode* pkTop) {
    std::uint32_t uiLeaves = 0;
    std::vector<NiOBBNode*> kPending = {pkTop};
    while (!kPending.empty()) {
        NiOBBNode* pkNode = kPending.back();
        kPending.pop_back();
        if (pkNode->IsLeaf()) {
            uiLeaves++;
            continue;
        }
        for (int i = 0; i < 2; i++) {
            if (NiOBBNode* pkChild = pkNode->GetChild(i)) {
                kPending.push_back(pkChild);
            }
        }
    }
    return uiLeaves;
}

// BuildTrees
//   The tree of every geometry of the copy with iThreshold; a tree split down to single
//   triangles has one leaf per triangle it was given.
void BuildTrees(Copy& kCopy, std::int32_t iThreshold) {
    std::vector<std::uint16_t> kList;
    for (std::uint32_t ui = 0; ui < kCopy.m_uiCount; ui++) {
        NiCollisionData& kData = *kCopy.m_apkData[ui];
        kData.CreateOBBTree(iThreshold);
        NiOBBTreeRoot* pkTree = kData.GetOBBTree();
        if (!pkTree || iThreshold != 1) {
            continue;
        }
        TreeTriangles(*kCopy.m_apkGeometry[ui], kList);
        if (CountLeaves(pkTree->GetTopNode()) != kList.size() / 3) {
            std::abort(); // a triangle in no leaf or in two
        }
    }
}

// DropTrees
//   Declares the model data of every geometry of the copy replaced: its tree and world
//   vertices must go.
void DropTrees(Copy& kCopy) {
    for (std::uint32_t ui = 0; ui < kCopy.m_uiCount; ui++) {
        NiCollisionData& kData = *kCopy.m_apkData[ui];
        kData.NotifyModelDataReplaced();
        if (kData.GetOBBTree() || kData.GetWorldVertices()) {
            std::abort(); // world data kept past a replaced model data
        }
    }
}

// The depth pairs of the searches: no limit, the top boxes, two levels, and mixed.
const std::int32_t DEPTHS[][2] = {{-1, -1}, {0, 0}, {2, 2}, {-1, 2}, {2, -1}, {0, -1}};

// SearchPair
//   One tree search of geometry uiA of kA against uiB of kB with the interval and velocities of
//   kMotion at each depth pair, then the tests; checks the stamps, the callbacks and the
//   answers.
void SearchPair(Copy& kA, std::uint32_t uiA, Copy& kB, std::uint32_t uiB, const Motion& kMotion) {
    NiCollisionData& kDataA = *kA.m_apkData[uiA];
    NiCollisionData& kDataB = *kB.m_apkData[uiB];
    NiOBBTreeRoot* pkTreeA = kDataA.GetOBBTree();
    NiOBBTreeRoot* pkTreeB = kDataB.GetOBBTree();
    if (!pkTreeA || !pkTreeB) {
        return;
    }
    NiAVObject* pkGeometryA = kA.m_apkGeometry[uiA];
    NiAVObject* pkGeometryB = kB.m_apkGeometry[uiB];
    kDataA.SetWorldVelocity(kMotion.m_kVelocityA);
    kDataB.SetWorldVelocity(kMotion.m_kVelocityB);

    Search kSearch;
    kSearch.m_pkGeometryA = pkGeometryA;
    kSearch.m_pkGeometryB = pkGeometryB;
    kSearch.m_fDt = kMotion.m_fDt;
    kSearch.m_bSensible = kA.m_abSensible[uiA] && kB.m_abSensible[uiB];
    g_pkSearch = &kSearch;
    for (const std::int32_t(&aiDepth)[2] : DEPTHS) {
        const std::uint32_t uiStampA = pkTreeA->GetUpdateStamp();
        const std::uint32_t uiStampB = pkTreeB->GetUpdateStamp();
        const bool bMovedA = pkTreeA->GetWorldTransform() != pkGeometryA->GetWorldTransform();
        const bool bMovedB = pkTreeB->GetWorldTransform() != pkGeometryB->GetWorldTransform();
        kSearch.m_bTriangles = aiDepth[0] < 0 && aiDepth[1] < 0;
        kSearch.m_uiCalls = 0;
        bool bFound = false;
        const std::int32_t iResult =
            kDataA.FindTreeIntersections(kMotion.m_fDt, &kDataB, pkGeometryA, pkGeometryB,
                                         pkGeometryA, pkGeometryB, aiDepth[0], aiDepth[1], bFound);
        if (pkTreeA->GetUpdateStamp() - uiStampA != (bMovedA ? 1u : 0u) ||
            pkTreeB->GetUpdateStamp() - uiStampB != (bMovedB ? 1u : 0u)) {
            std::abort(); // not one stamp step per changed transform
        }
        if (iResult < 0 || iResult > 2 || (iResult != 0 && !bFound) ||
            bFound != (kSearch.m_uiCalls > 0)) {
            std::abort(); // an answer no callback gave, or a contact no callback heard
        }
        // A search reports nothing unless the top boxes overlap, and a test at any depth
        // needs them to.
        const bool bTop = pkTreeA->Test(pkTreeB, pkGeometryA, pkGeometryB, 0, 0);
        const bool bDeep = pkTreeA->Test(pkTreeB, pkGeometryA, pkGeometryB, aiDepth[0], aiDepth[1]);
        if ((bFound || bDeep) && !bTop) {
            std::abort(); // a contact below top boxes that do not overlap
        }
    }

    // Without callbacks the search runs to its end and answers 0.
    const std::uint32_t uiWork =
        static_cast<std::uint32_t>(kA.m_apkGeometry[uiA]->GetTriangleCount()) *
        static_cast<std::uint32_t>(kB.m_apkGeometry[uiB]->GetTriangleCount());
    if (uiWork <= MAX_FULL_SEARCH) {
        kDataA.SetCollideCallback(nullptr);
        kDataB.SetCollideCallback(nullptr);
        kSearch.m_bTriangles = true;
        bool bFound = false;
        if (kDataA.FindTreeIntersections(kMotion.m_fDt, &kDataB, pkGeometryA, pkGeometryB,
                                         pkGeometryA, pkGeometryB, -1, -1, bFound) != 0) {
            std::abort(); // an answer without callbacks
        }
        kDataA.SetCollideCallback(RecordContact);
        kDataB.SetCollideCallback(RecordContact);
    }
    g_pkSearch = nullptr;
}

// SearchSelf
//   A tree against itself: no overlap and nothing searched.
void SearchSelf(Copy& kCopy, std::uint32_t ui) {
    NiOBBTreeRoot* pkTree = kCopy.m_apkData[ui]->GetOBBTree();
    if (!pkTree) {
        return;
    }
    NiAVObject* pkGeometry = kCopy.m_apkGeometry[ui];
    Search kSearch;
    g_pkSearch = &kSearch;
    bool bFound = false;
    if (pkTree->Test(pkTree, pkGeometry, pkGeometry, -1, -1) ||
        pkTree->Find(pkTree, pkGeometry, pkGeometry, pkGeometry, pkGeometry, -1, -1, bFound) != 0 ||
        bFound || kSearch.m_uiCalls != 0) {
        std::abort(); // a tree met itself
    }
    g_pkSearch = nullptr;
}

// RunTreeSearches
//   Three rounds (threshold 1 on both copies, then 1 and 6, then 6 and 1; the world data
//   dropped after each, as for replaced model data); in
//   each, every tree of the first copy against every tree of the second over three motions,
//   the second copy moving a little before each.
void RunTreeSearches(Copies& kCopies) {
    Copy& kFirst = kCopies.m_kFirst;
    Copy& kSecond = kCopies.m_kSecond;
    const std::int32_t aaiThreshold[3][2] = {{1, 1}, {1, LARGE_THRESHOLD}, {LARGE_THRESHOLD, 1}};
    for (const std::int32_t(&aiThreshold)[2] : aaiThreshold) {
        UpdateCopy(kFirst);
        UpdateCopy(kSecond);
        BuildTrees(kFirst, aiThreshold[0]);
        BuildTrees(kSecond, aiThreshold[1]);
        for (std::uint32_t ui = 0; ui < kFirst.m_uiCount; ui++) {
            SearchSelf(kFirst, ui);
        }
        float fStep = 0.0f;
        for (const Motion& kMotion : {MOTIONS[0], MOTIONS[2], MOTIONS[3]}) {
            MoveCopy(kSecond, NiPoint3(fStep, -0.5f * fStep, 0.25f * fStep));
            UpdateCopy(kSecond);
            fStep += 0.25f;
            for (std::uint32_t uiA = 0; uiA < kFirst.m_uiCount; uiA++) {
                for (std::uint32_t uiB = 0; uiB < kSecond.m_uiCount; uiB++) {
                    SearchPair(kFirst, uiA, kSecond, uiB, kMotion);
                }
            }
        }
        DropTrees(kFirst);
        DropTrees(kSecond);
    }
}

// One hit a pick reported.
struct Hit {
    NiPoint3 m_kPoint;
    float m_fT;
};

// The recording pick sink: its settings, and every hit, checked as it comes.
class RecordingSink : public NiOBBPickSink {
public:
    RecordingSink(NiAVObject* pkGeometry, const NiPoint3& kOrigin, const NiPoint3& kDirection,
                  bool bFrontOnly, bool bWantNormals, bool bSensible, std::vector<Hit>& kHits)
        : m_pkGeometry(pkGeometry), m_kOrigin(kOrigin), m_kDirection(kDirection),
          m_bFrontOnly(bFrontOnly), m_bWantNormals(bWantNormals), m_bSensible(bSensible),
          m_kHits(kHits) {}

    bool GetFrontOnly() const override { return m_bFrontOnly; }
    bool GetWantNormals() const override { return m_bWantNormals; }

    // AddHit
    //   Aborts for a hit of another geometry, behind the origin, off the ray, or with a
    //   normal not asked for, missing or not of unit length; keeps it otherwise.
    void AddHit(NiAVObject* pkObject, const NiPoint3& kPoint, float fT,
                const NiPoint3* pkNormal) override {
        if (pkObject != m_pkGeometry || fT < 0.0f || (pkNormal != nullptr) != m_bWantNormals) {
            std::abort(); // a hit of another object, behind the ray, or a normal not as asked
        }
        const NiPoint3 kOnRay = m_kOrigin + fT * m_kDirection;
        if (m_bSensible && IsSensible(kOnRay) && IsSensible(kPoint)) {
            const float fSlack =
                1.0e-4f * (1.0f + m_kOrigin.Length() + (fT * m_kDirection).Length());
            if ((kPoint - kOnRay).Length() > fSlack) {
                std::abort(); // a hit off the ray
            }
            if (pkNormal && std::fabs(pkNormal->Length() - 1.0f) > 1.0e-3f) {
                std::abort(); // a normal that is not of unit length
            }
        }
        m_kHits.push_back({kPoint, fT});
    }

private:
    NiAVObject* m_pkGeometry;
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
    bool m_bFrontOnly;
    bool m_bWantNormals;
    bool m_bSensible;
    std::vector<Hit>& m_kHits;
};

// HitBefore
//   The order of hits by ray parameter, then by point.
bool HitBefore(const Hit& kA, const Hit& kB) {
    if (kA.m_fT != kB.m_fT) {
        return kA.m_fT < kB.m_fT;
    }
    if (kA.m_kPoint.x != kB.m_kPoint.x) {
        return kA.m_kPoint.x < kB.m_kPoint.x;
    }
    if (kA.m_kPoint.y != kB.m_kPoint.y) {
        return kA.m_kPoint.y < kB.m_kPoint.y;
    }
    return kA.m_kPoint.z < kB.m_kPoint.z;
}

// IsSensibleHit
//   Whether the hit's parameter and point are numbers of sensible size.
bool IsSensibleHit(const Hit& kHit) {
    return IsSensible(kHit.m_fT) && IsSensible(kHit.m_kPoint);
}

// SortSensible
//   Drops the hits whose values are not sensible numbers (which have no order) and sorts the
//   rest.
void SortSensible(std::vector<Hit>& kHits) {
    kHits.erase(std::remove_if(kHits.begin(), kHits.end(),
                               [](const Hit& kHit) { return !IsSensibleHit(kHit); }),
                kHits.end());
    std::sort(kHits.begin(), kHits.end(), HitBefore);
}

// IsSubset
//   Whether every hit of kSome is a hit of kAll with the same bits, each matched once (both
//   sorted).
bool IsSubset(const std::vector<Hit>& kSome, const std::vector<Hit>& kAll) {
    std::size_t uiAll = 0;
    for (const Hit& kHit : kSome) {
        while (uiAll < kAll.size() && HitBefore(kAll[uiAll], kHit)) {
            uiAll++;
        }
        if (uiAll == kAll.size() || HitBefore(kHit, kAll[uiAll])) {
            return false;
        }
        uiAll++;
    }
    return true;
}

// PickGeometry
//   A few rays at geometry ui of the copy, front-only or not and with normals or not in turn:
//   the tree's hits must be hits of IntersectRayTriangle over the triangles the tree holds.
void PickGeometry(Copy& kCopy, std::uint32_t ui) {
    NiCollisionData& kData = *kCopy.m_apkData[ui];
    NiOBBTreeRoot* pkTree = kData.GetOBBTree();
    const NiPoint3* pkWorld = kData.GetWorldVertices();
    if (!pkTree || !pkWorld) {
        return;
    }
    NiTriBasedGeom* pkGeometry = kCopy.m_apkGeometry[ui];
    std::vector<std::uint16_t> kList;
    TreeTriangles(*pkGeometry, kList);
    const NiBound& kBound = pkGeometry->GetWorldBound();
    const NiPoint3 kCenter = IsSensible(kBound.GetCenter()) ? kBound.GetCenter() : NiPoint3::ZERO;
    const float fRadius = IsSensible(kBound.GetRadius()) ? std::fabs(kBound.GetRadius()) : 1.0f;
    const NiPoint3 kOutside = kCenter + (fRadius + 1.0f) * NiPoint3(0.8f, 0.36f, 0.48f);
    struct Ray {
        NiPoint3 m_kOrigin;
        NiPoint3 m_kDirection;
    };
    const Ray akRays[] = {
        {kOutside, kCenter - kOutside}, // from outside through the centre
        {kCenter, NiPoint3(0, 0, 1)},   // from inside, up
        {kCenter - NiPoint3(0, 0, 2 * fRadius + 1), NiPoint3(0.1f, -0.2f, 1)}, // from below
        {kOutside, kOutside - kCenter},                                        // away from it
        {kCenter, NiPoint3::ZERO},                                             // no direction
    };
    std::vector<Hit> kPicked;
    std::vector<Hit> kExpected;
    std::uint32_t uiFlags = 0;
    for (const Ray& kRay : akRays) {
        for (int i = 0; i < 2; i++) {
            const bool bFrontOnly = (uiFlags & 1u) != 0;
            const bool bWantNormals = (uiFlags & 2u) != 0;
            uiFlags++;
            kPicked.clear();
            RecordingSink kSink(pkGeometry, kRay.m_kOrigin, kRay.m_kDirection, bFrontOnly,
                                bWantNormals, kCopy.m_abSensible[ui], kPicked);
            bool bHit = false;
            if (pkTree->Pick(kRay.m_kOrigin, kRay.m_kDirection, kSink, pkGeometry, bHit) != 0) {
                std::abort(); // a pick collects every hit
            }
            kExpected.clear();
            for (std::size_t uiTriangle = 0; uiTriangle + 2 < kList.size(); uiTriangle += 3) {
                Hit kHit{};
                float fU = 0.0f;
                float fV = 0.0f;
                if (IntersectRayTriangle(kRay.m_kOrigin, kRay.m_kDirection,
                                         pkWorld[kList[uiTriangle]], pkWorld[kList[uiTriangle + 1]],
                                         pkWorld[kList[uiTriangle + 2]], bFrontOnly, kHit.m_kPoint,
                                         kHit.m_fT, fU, fV)) {
                    kExpected.push_back(kHit);
                }
            }
            if (kPicked.size() > kExpected.size()) {
                std::abort(); // more hits than the ray test over the tree's triangles gives
            }
            SortSensible(kPicked);
            SortSensible(kExpected);
            if (!IsSubset(kPicked, kExpected)) {
                std::abort(); // a hit the ray test over the tree's triangles does not give
            }
        }
    }
}

// RunPicks
//   Trees of threshold 1 for both copies (world vertices up to date), each picked with rays.
void RunPicks(Copies& kCopies) {
    for (Copy* pkCopy : {&kCopies.m_kFirst, &kCopies.m_kSecond}) {
        UpdateCopy(*pkCopy);
        BuildTrees(*pkCopy, 1);
        for (std::uint32_t ui = 0; ui < pkCopy->m_uiCount; ui++) {
            PickGeometry(*pkCopy, ui);
        }
    }
}

// ---- The two copies in a collision set ------------------------------------------------------

// RecordSetContact
//   The callback during a collision set's test: the record's registered objects must be a pair
//   the set tests (two colliders of the first copy, or one of each copy), each geometry within
//   its registered subtree, the triangles inside their geometry's arrays and, for sensible
//   scenes, the time within the step. Answers 0, 1 and 2 in turn.
std::int32_t RecordSetContact(NiCollisionRecord& kRecord, SetSearch& kSet) {
    const std::uint32_t uiCall = kSet.m_uiCalls++;
    const bool bFirstA = IsIn(kRecord.m_pkRegisteredA, kSet.m_kFirst);
    const bool bFirstB = IsIn(kRecord.m_pkRegisteredB, kSet.m_kFirst);
    const bool bSecondA = IsIn(kRecord.m_pkRegisteredA, kSet.m_kSecond);
    const bool bSecondB = IsIn(kRecord.m_pkRegisteredB, kSet.m_kSecond);
    if (!(bFirstA && bFirstB) && !(bFirstA && bSecondB) && !(bSecondA && bFirstB)) {
        std::abort(); // a record of a pair the set does not test
    }
    if (bFirstA && bFirstB && kRecord.m_pkRegisteredA == kRecord.m_pkRegisteredB) {
        std::abort(); // a collider against itself
    }
    if (!kRecord.m_pkGeometryA || !kRecord.m_pkGeometryB ||
        !IsWithin(kRecord.m_pkGeometryA, kRecord.m_pkRegisteredA) ||
        !IsWithin(kRecord.m_pkGeometryB, kRecord.m_pkRegisteredB)) {
        std::abort(); // a geometry outside its registered subtree
    }
    CheckTriangle(kRecord.m_pkGeometryA, kRecord.m_ppkTriangleA, kRecord.m_ppkModelTriangleA);
    CheckTriangle(kRecord.m_pkGeometryB, kRecord.m_ppkTriangleB, kRecord.m_ppkModelTriangleB);
    if (kSet.m_bSensible) {
        const float fSlack = 1.0e-3f * kSet.m_fDt;
        if (!std::isfinite(kRecord.m_fTime) || kRecord.m_fTime < -fSlack ||
            kRecord.m_fTime > kSet.m_fDt + fSlack) {
            std::abort(); // a contact outside the step
        }
    }
    return static_cast<std::int32_t>(uiCall % 3);
}

// PrepareSetScene
//   Gives every collision data of the subtree the recording callback, sets a world velocity
//   on every other one (from uiIndex on), and answers whether the subtree's transforms,
//   velocities, vertices and world volumes are sensible.
bool PrepareSetScene(NiAVObject* pkObject, const NiPoint3& kVelocity, std::uint32_t& uiIndex) {
    const NiTransform& kWorld = pkObject->GetWorldTransform();
    bool bSensible = IsSensible(kWorld.m_kTranslate) && IsSensible(kWorld.m_fScale);
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        bSensible &= IsSensible(kWorld.m_kRotate.GetRow(uiRow));
    }
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        const NiPoint3* pkVertex = pkGeometry->GetVertices();
        for (std::uint32_t ui = 0; pkVertex && ui < pkGeometry->GetVertexCount(); ui++) {
            bSensible &= IsSensible(pkVertex[ui]);
        }
    }
    if (NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject())) {
        pkData->SetCollideCallback(RecordContact);
        if (uiIndex++ % 2 == 0) {
            pkData->SetWorldVelocity(kVelocity);
        }
        bSensible &= IsSensible(pkData->GetWorldVelocity());
        if (const NiBoundingVolume* pkVolume = pkData->GetWorldVolume()) {
            bSensible &= IsSensibleVolume(*pkVolume);
        }
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t ui = 0; pkNode && ui < pkNode->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            bSensible &= PrepareSetScene(pkChild, kVelocity, uiIndex);
        }
    }
    return bSensible;
}

// SceneObjects
//   The top-level scene objects of a copy's stream.
std::vector<NiAVObject*> SceneObjects(const Copy& kCopy) {
    std::vector<NiAVObject*> kObjects;
    for (std::uint32_t ui = 0; ui < kCopy.m_pkStream->GetObjectCount(); ui++) {
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(kCopy.m_pkStream->GetObjectAt(ui))) {
            if (!IsIn(pkScene, kObjects)) {
                kObjects.push_back(pkScene);
            }
        }
    }
    return kObjects;
}

// RunSet
//   The first copy's scenes as colliders (tree depth -1, then 2; collision data made over the
//   subtrees) and the second's as collidees in one collision set, tested over a few steps with
//   the second copy moving and velocities set between them; every entry is removed after.
void RunSet(Copies& kCopies) {
    SetSearch kSet;
    kSet.m_kFirst = SceneObjects(kCopies.m_kFirst);
    kSet.m_kSecond = SceneObjects(kCopies.m_kSecond);
    for (const std::int32_t iDepth : {-1, 2}) {
        NiCollisionSet kCollisionSet;
        for (NiAVObject* pkObject : kSet.m_kFirst) {
            kCollisionSet.AddCollider(pkObject, true, iDepth, 1);
        }
        for (NiAVObject* pkObject : kSet.m_kSecond) {
            kCollisionSet.AddCollidee(pkObject, true, -1, 1);
        }
        float fStep = 0.0f;
        for (const float fDt : {0.0f, 0.5f, 1.0f}) {
            MoveCopy(kCopies.m_kSecond, NiPoint3(-fStep, 0.5f * fStep, -0.25f * fStep));
            MoveCopy(kCopies.m_kFirst, NiPoint3(0.0f, 0.0f, 0.0f));
            fStep += 0.25f;
            bool bSensible = true;
            std::uint32_t uiIndex = 0;
            for (NiAVObject* pkObject : kSet.m_kFirst) {
                bSensible &= PrepareSetScene(pkObject, NiPoint3(0.5f, 0.0f, -0.25f), uiIndex);
            }
            for (NiAVObject* pkObject : kSet.m_kSecond) {
                bSensible &= PrepareSetScene(pkObject, NiPoint3(-0.25f, 1.0f, 0.0f), uiIndex);
            }
            kSet.m_fDt = fDt;
            kSet.m_bSensible = bSensible;
            g_pkSetSearch = &kSet;
            kCollisionSet.TestCollisions(fDt);
            g_pkSetSearch = nullptr;
        }
        kCollisionSet.RemoveAll();
        if (kCollisionSet.GetColliderCount() != 0 || kCollisionSet.GetCollideeCount() != 0) {
            std::abort(); // entries left after RemoveAll
        }
    }
}

// PrepareCopy
//   Updates every scene of the loaded stream and gathers its triangle geometry.
void PrepareCopy(Copy& kCopy, NiObjectStream& kStream) {
    kCopy.m_pkStream = &kStream;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui))) {
            pkScene->Update(0.0f, false);
            GatherGeometry(kCopy, pkScene);
        }
    }
}

// The steps over the two copies, in order. Each gets both copies updated, with their
// triangle geometry gathered and the recording callback on every collision data; a further
// step over the copies is one more entry here.
using CopyStep = void (*)(Copies& kCopies);
const CopyStep COPY_STEPS[] = {
    RunTreeSearches,
    RunPicks,
    RunSet,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        NiCollisionLibrary::Init();
        return NiCollisionLibrary::IsInitialized();
    }();
    if (!s_bStarted) {
        std::abort(); // the collision classes must be known to the loader
    }
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(pucData),
                                          static_cast<std::uint32_t>(uiSize));
        if (!bLoaded && kStream.GetErrorCode() == 0) {
            std::abort(); // a failed load must say why
        }
        if (bLoaded) {
            Gathered kGathered;
            Gather(kGathered, kStream);
            RunPairs(kGathered);
            RunTriangles(kGathered);

            NiObjectStream kSecondStream;
            if (!kSecondStream.Load(reinterpret_cast<const char*>(pucData),
                                    static_cast<std::uint32_t>(uiSize))) {
                std::abort(); // the same bytes loaded once and not twice
            }
            Copies kCopies;
            PrepareCopy(kCopies.m_kFirst, kStream);
            PrepareCopy(kCopies.m_kSecond, kSecondStream);
            for (CopyStep pfnStep : COPY_STEPS) {
                pfnStep(kCopies);
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
