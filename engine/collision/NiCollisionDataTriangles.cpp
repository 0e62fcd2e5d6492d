// NiCollisionData's triangle side: the world vertices of its geometry, the triangles over them
// and the triangle tree.

#include <algorithm>
#include <new>
#include <vector>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// TriangleDataOf
//   The model data of pkObject when it is triangle geometry, or null.
NiTriBasedGeomData* TriangleDataOf(NiAVObject* pkObject) {
    NiTriBasedGeom* pkGeometry = NiDynamicCast<NiTriBasedGeom>(pkObject);
    return pkGeometry ? pkGeometry->GetTriBasedGeomData() : nullptr;
}

// Distinct
//   Whether three indices are pairwise different.
bool Distinct(std::uint16_t usI0, std::uint16_t usI1, std::uint16_t usI2) {
    return usI0 != usI1 && usI0 != usI2 && usI1 != usI2;
}

} // namespace

// Puts every field back to its value from before any world vertices were made, so
// CreateWorldVertices can start over. The stale flag is cleared too, since there is nothing left
// to refresh.
void NiCollisionData::DropWorldData() {
    // The leaves point into the world vertices: the tree goes first.
    m_pkOBBTree.reset();
    m_pkWorldVertex.reset();
    m_bWorldVerticesNeedUpdate = false;
    m_usNumTriangles = 0;
    m_usWorldVertexCount = 0;
    m_pkWorldVerticesModel = nullptr;
}

// The check goes by array address and counts. Model vertices edited in place in the same array
// pass it, and their world positions are computed again only once the stale flag is set.
void NiCollisionData::DropOutdatedWorldData() {
    // A tree cannot outlive the array its leaves point into, so without world vertices any tree
    // goes as well.
    if (!m_pkWorldVertex) {
        m_pkOBBTree.reset();
        return;
    }
    const NiTriBasedGeomData* pkData = TriangleDataOf(GetSceneObject());
    // Any one mismatch is enough: world vertices made for 100 vertices are dropped when the data
    // now has 80, even if the triangle count is the same. A scene object that is missing or is not
    // triangle geometry gives null data and drops them too.
    if (!pkData || pkData->GetVertices() != m_pkWorldVerticesModel ||
        pkData->GetVertexCount() != m_usWorldVertexCount ||
        pkData->GetTriangleCount() != m_usNumTriangles ||
        pkData->GetActiveVertexCount() > m_usWorldVertexCount) {
        DropWorldData();
    }
}

void NiCollisionData::CreateWorldVertices() {
    DropOutdatedWorldData();
    if (m_pkWorldVertex) {
        return;
    }
    const NiTriBasedGeomData* pkData = TriangleDataOf(GetSceneObject());
    if (!pkData || pkData->GetVertexCount() == 0) {
        return;
    }
    // A failed allocation gives null instead of throwing. The return below then comes before the
    // counts are set, so they stay zero and a later call can try again.
    m_pkWorldVertex.reset(new (std::nothrow) NiPoint3[pkData->GetVertexCount()]);
    if (!m_pkWorldVertex) {
        return;
    }
    // The new array holds no positions yet; this flag makes the next UpdateWorldVertices fill it.
    m_bWorldVerticesNeedUpdate = true;
    m_usNumTriangles = pkData->GetTriangleCount();
    m_usWorldVertexCount = pkData->GetVertexCount();
    m_pkWorldVerticesModel = pkData->GetVertices();
}

// Refreshes or remakes an array that already exists, but does not make the first one; that takes
// CreateWorldVertices. When outdated data is dropped here the tree goes with it and is not
// rebuilt.
void NiCollisionData::UpdateWorldVertices() {
    if (m_pkWorldVertex) {
        DropOutdatedWorldData();
        if (!m_pkWorldVertex) {
            CreateWorldVertices();
        }
    }
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(GetSceneObject());
    if (!pkGeometry || !m_pkWorldVertex || !m_bWorldVerticesNeedUpdate) {
        return;
    }
    const NiPoint3* pkModel = pkGeometry->GetVertices();
    // The flag stays set, so a later call tries again once there are model vertices.
    if (!pkModel) {
        return;
    }
    const NiTransform& kWorld = pkGeometry->GetWorldTransform();
    // Never past the array, whatever the data claims.
    const std::uint16_t usActive =
        std::min(pkGeometry->GetActiveVertexCount(), m_usWorldVertexCount);
    // With 100 vertices of which 60 are active, entries 0 to 59 are written and 60 to 99 keep what
    // they held.
    for (std::uint16_t us = 0; us < usActive; us++) {
        // Scale and rotation come before translation: with scale 2, no rotation and translation
        // (10, 0, 0), model point (1, 2, 3) lands at (12, 4, 6).
        m_pkWorldVertex[us] =
            kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(pkModel[us]) + kWorld.m_kTranslate;
    }
    m_bWorldVerticesNeedUpdate = false;
}

bool NiCollisionData::GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0,
                                         std::uint16_t& usI1, std::uint16_t& usI2) {
    // Has to run before the tests below, as it may delete the array and zero the triangle count
    // they read.
    DropOutdatedWorldData();
    const NiTriBasedGeomData* pkData = TriangleDataOf(GetSceneObject());
    if (!m_pkWorldVertex || !pkData || usTriangle >= m_usNumTriangles) {
        return false;
    }
    pkData->GetTriangleIndices(usTriangle, usI0, usI1, usI2);
    // With 4 vertices, indices 0, 1, 4 fail the range test and 0, 2, 2 fail as a repeat. The
    // outputs are already written by then, so callers must ignore them on false.
    return usI0 < m_usWorldVertexCount && usI1 < m_usWorldVertexCount &&
           usI2 < m_usWorldVertexCount && Distinct(usI0, usI1, usI2);
}

// Does not refresh stale positions; call UpdateWorldVertices first for current ones. The pointers
// lead into this object's array and dangle once the world data is dropped.
bool NiCollisionData::GetWorldTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                       NiPoint3*& pkP2) {
    std::uint16_t ausIndex[3] = {0, 0, 0};
    if (!GetTriangleIndices(usTriangle, ausIndex[0], ausIndex[1], ausIndex[2])) {
        pkP0 = pkP1 = pkP2 = nullptr;
        return false;
    }
    pkP0 = &m_pkWorldVertex[ausIndex[0]];
    pkP1 = &m_pkWorldVertex[ausIndex[1]];
    pkP2 = &m_pkWorldVertex[ausIndex[2]];
    return true;
}

bool NiCollisionData::GetModelTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                       NiPoint3*& pkP2) {
    std::uint16_t ausIndex[3] = {0, 0, 0};
    const NiTriBasedGeomData* pkData = TriangleDataOf(GetSceneObject());
    // The order matters: GetTriangleIndices answers false for null model data, so pkData is
    // dereferenced only when it exists. World vertices must exist here too, though the results
    // point at model ones.
    if (!GetTriangleIndices(usTriangle, ausIndex[0], ausIndex[1], ausIndex[2]) ||
        !pkData->GetVertices()) {
        pkP0 = pkP1 = pkP2 = nullptr;
        return false;
    }
    NiPoint3* pkModel = pkData->GetVertices();
    pkP0 = pkModel + ausIndex[0];
    pkP1 = pkModel + ausIndex[1];
    pkP2 = pkModel + ausIndex[2];
    return true;
}

void NiCollisionData::CreateOBBTree(std::int32_t iSplitThreshold) {
    DropOutdatedWorldData();
    // An existing tree is kept whatever iSplitThreshold is passed now.
    if (m_pkOBBTree) {
        return;
    }
    NiAVObject* pkScene = GetSceneObject();
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkScene);
    NiTriStrips* pkStrips = NiDynamicCast<NiTriStrips>(pkScene);
    NiTriBasedGeomData* pkData = TriangleDataOf(pkScene);
    if ((!pkShape && !pkStrips) || !pkData || !pkData->GetVertices()) {
        return;
    }
    if (!m_pkWorldVertex) {
        // Creating sets the stale flag that the update needs in order to fill the array.
        CreateWorldVertices();
        UpdateWorldVertices();
        if (!m_pkWorldVertex) {
            return;
        }
    }
    NiPoint3* pkModel = pkData->GetVertices();

    if (pkShape) {
        const std::uint16_t usTriangles = pkData->GetTriangleCount();
        // Three indices per triangle: 12 triangles need a list of at least 36.
        if (pkShape->GetTriListLength() < 3u * usTriangles) {
            return;
        }
        m_pkOBBTree =
            NiOBBTreeRoot::Create(usTriangles, pkShape->GetTriList(), m_usWorldVertexCount, pkModel,
                                  m_pkWorldVertex.get(), iSplitThreshold);
        return;
    }

    // Strips: the proper triangles only, in order; the joints between strips repeat an index.
    std::vector<std::uint16_t> kList;
    kList.reserve(3u * pkData->GetTriangleCount());
    for (std::uint16_t us = 0; us < pkData->GetTriangleCount(); us++) {
        std::uint16_t usI0 = 0;
        std::uint16_t usI1 = 0;
        std::uint16_t usI2 = 0;
        pkData->GetTriangleIndices(us, usI0, usI1, usI2);
        // A joint such as 2, 2, 3 is skipped, so a triangle's place in kList can be lower than its
        // number in the model data.
        if (Distinct(usI0, usI1, usI2)) {
            kList.insert(kList.end(), {usI0, usI1, usI2});
        }
    }
    // The list holds at most the data's 16-bit triangle count, so the cast loses nothing.
    m_pkOBBTree = NiOBBTreeRoot::Create(static_cast<std::uint16_t>(kList.size() / 3), kList.data(),
                                        m_usWorldVertexCount, pkModel, m_pkWorldVertex.get(),
                                        iSplitThreshold);
}

// Neither builds trees nor refreshes world vertices; callers do both beforehand. The early returns
// leave bFound untouched.
std::int32_t NiCollisionData::FindTreeIntersections(float fDt, NiCollisionData* pkOther,
                                                    NiAVObject* pkRegisteredA,
                                                    NiAVObject* pkRegisteredB,
                                                    NiAVObject* pkGeometryA,
                                                    NiAVObject* pkGeometryB, std::int32_t iDepthA,
                                                    std::int32_t iDepthB, bool& bFound) {
    if (!pkOther) {
        return 0;
    }
    // Both sides are checked before the loop, since this can delete a tree that the loop would
    // otherwise use.
    DropOutdatedWorldData();
    pkOther->DropOutdatedWorldData();
    NiCollisionData* apkSide[2] = {this, pkOther};
    for (NiCollisionData* pkSide : apkSide) {
        NiOBBTreeRoot* pkTree = pkSide->m_pkOBBTree.get();
        NiAVObject* pkScene = pkSide->GetSceneObject();
        if (!pkTree || !pkScene) {
            return 0;
        }
        pkTree->SetInterval(fDt);
        pkTree->SetVelocity(pkSide->m_kWorldVelocity);
        pkTree->SetWorldTransform(pkScene->GetWorldTransform());
    }
    return m_pkOBBTree->Find(pkOther->m_pkOBBTree.get(), pkRegisteredA, pkRegisteredB, pkGeometryA,
                             pkGeometryB, iDepthA, iDepthB, bFound);
}
