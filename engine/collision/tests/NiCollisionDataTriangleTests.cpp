/*
 * Exercises NiCollisionData over triangle geometry with GoogleTest. The path under test runs from
 * a shape's model vertices to cached world vertices, from those to an OBB tree, and from a search
 * of two trees through ReportCollision to the collide callbacks. Scene object updates mark the
 * world vertices stale, so most tests move a shape, call Update and only then look at derived
 * data. The helpers at the top build small meshes and turn tree leaves back into vertex indices,
 * so that trees can be compared as plain sets. What callbacks hear is collected in the shared
 * ContactLog and in g_kMarked, which have to be emptied between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/RoutineTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

class NiCollisionDataTriangleTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // Both the contact log and the strip walk are static state that outlives a test. Without
        // these resets, contacts heard or a strip position reached in one test would carry over
        // into the next.
        ContactLog::Get().Reset();
        NiTriStripsData::ResetStripWalk();
    }
};

using C = NiCollisionData;
using Triple = std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>;

// The arrays of a mesh's vertices.
MeshArrays ArraysOf(const TriangleMesh& kMesh) {
    // Just the vertices are filled in, so shapes made through this helper get no other arrays from
    // the mesh.
    MeshArrays kArrays;
    kArrays.m_kVertices = kMesh.m_kVertices;
    return kArrays;
}

// A shape over kMesh.
NiRefPtr<NiTriShape> ShapeOf(const TriangleMesh& kMesh) {
    return new NiTriShape(MakeShapeData(ArraysOf(kMesh), kMesh.m_kList));
}

// Strips of lengths 4, 3 and 5 over ten vertices in a row, the second and third strips joined
// to the first by repeated indices: (0 1 2 3), (3 3 4), (4 5 5 6 7).
NiRefPtr<NiTriStrips> JoinedStrips() {
    MeshArrays kArrays;
    for (std::uint16_t us = 0; us < 10; us++) {
        // The vertices zigzag between y = 0 and y = 1, two to each x: 0 is (0,0), 1 is (0,1), 2 is
        // (1,0), 3 is (1,1). Any three successive ones therefore span a real area, and a triangle
        // of this row is flat only when an index repeats.
        kArrays.m_kVertices.emplace_back(static_cast<float>(us / 2), static_cast<float>(us % 2),
                                         0.0f);
    }
    return new NiTriStrips(
        MakeStripsData(kArrays, {4, 3, 5}, {0, 1, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7}));
}

// The proper triangles of JoinedStrips, as their index sets.
const std::set<std::set<std::uint16_t>> JOINED_PROPER = {{0, 1, 2}, {1, 2, 3}, {5, 6, 7}};

// The index sets of the leaves of pkData's tree.
std::set<std::set<std::uint16_t>> LeafTriangles(NiCollisionData* pkData) {
    std::set<std::set<std::uint16_t>> kTriangles;
    for (NiOBBLeaf* pkLeaf : TreeLeaves(pkData->GetOBBTree()->GetTopNode())) {
        std::set<std::uint16_t> kIndices;
        for (int k = 0; k < 3; k++) {
            // A leaf holds pointers into the world vertex array, and subtracting the start of that
            // array gives back the vertex index. This works only while the leaves and
            // GetWorldVertices refer to the same array.
            kIndices.insert(static_cast<std::uint16_t>(pkLeaf->GetWorldTriangle()[k] -
                                                       pkData->GetWorldVertices()));
        }
        kTriangles.insert(kIndices);
    }
    return kTriangles;
}

// Model data claiming more active vertices than it has.
class OverclaimingData : public NiTriShapeData {
public:
    using NiTriShapeData::NiTriShapeData;
    std::uint16_t GetActiveVertexCount() const override {
        return static_cast<std::uint16_t>(GetVertexCount() + 5);
    }
};

// Runs each mode through both orders of setup, mode set after attaching and mode set before it,
// because the keep flags have to end up the same either way.
TEST_F(NiCollisionDataTriangleTest, TriangleModesKeepTheGeometryDataTheyRead) {
    struct Case {
        std::uint32_t m_uiMode;
        bool m_bKeeps;
    };
    const Case akCases[] = {
        {C::USE_OBB, true}, {C::USE_TRI, true},      {C::USE_ABV, false},
        {C::NOTEST, false}, {C::USE_NIBOUND, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiMode);
        const auto eMode = static_cast<C::CollisionMode>(kCase.m_uiMode);
        // The two tree and triangle modes add the bits 0x33 to the flag set beforehand, 0x33 |
        // 0x04 = 0x37. The other modes leave the 0x04 as it was, so the mode may add flags but
        // must not clear any.
        const std::uint8_t ucKept = kCase.m_bKeeps ? 0x37 : 0x04;
        // Set on attached data...
        NiRefPtr<NiTriShape> spShape = ShapeOf(RowMesh(2));
        spShape->GetModelData()->SetKeepFlags(NiGeometryData::KEEP_COLOR);
        // The scene object takes hold of the data attached to it, which is why a raw pointer is
        // enough here. The data further down starts without a scene object and needs a reference
        // of its own.
        C* pkData = new C(spShape);
        pkData->SetCollisionMode(eMode);
        EXPECT_EQ(spShape->GetModelData()->GetKeepFlags(), ucKept);
        // ...or on data that is attached afterwards.
        NiRefPtr<NiTriShape> spLater = ShapeOf(RowMesh(2));
        spLater->GetModelData()->SetKeepFlags(NiGeometryData::KEEP_COLOR);
        NiRefPtr<C> spData = new C;
        spData->SetCollisionMode(eMode);
        // Setting the mode cannot reach a shape that is not attached yet; the flags change when
        // SetSceneObject applies the stored mode.
        EXPECT_EQ(spLater->GetModelData()->GetKeepFlags(), NiGeometryData::KEEP_COLOR);
        spData->SetSceneObject(spLater);
        EXPECT_EQ(spLater->GetCollisionObject(), spData);
        EXPECT_EQ(spLater->GetModelData()->GetKeepFlags(), ucKept);
    }
    // Geometry without data and other objects are left alone.
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape;
    // These two calls have no expectation: they pass by returning normally for a shape without
    // model data and for a null object.
    C::KeepGeometryData(spEmpty, C::USE_TRI);
    C::KeepGeometryData(nullptr, C::USE_TRI);
}

// Follows the world vertices through their states: absent, created but stale, fresh, and stale
// again after a scene update.
TEST_F(NiCollisionDataTriangleTest, WorldVerticesFollowTheSceneObjectWhenStale) {
    NiRefPtr<NiTriShape> spShape = ShapeOf(GridMesh(2, 1, 1.0f, true));
    C* pkData = new C(spShape);
    // The corner pointers start at a real point so that a null afterwards proves the failed lookup
    // cleared them and did not just leave them alone.
    NiPoint3 kSentinel;
    NiPoint3* apkCorner[3] = {&kSentinel, &kSentinel, &kSentinel};
    EXPECT_FALSE(pkData->GetWorldTriangle(0, apkCorner[0], apkCorner[1], apkCorner[2]));
    EXPECT_EQ(apkCorner[0], nullptr);
    EXPECT_EQ(pkData->GetWorldVertices(), nullptr);
    // Updating does not create: without a prior CreateWorldVertices there is still no array.
    pkData->UpdateWorldVertices();
    EXPECT_EQ(pkData->GetWorldVertices(), nullptr);

    pkData->CreateWorldVertices();
    NiPoint3* pkWorld = pkData->GetWorldVertices();
    ASSERT_TRUE(pkWorld);
    // Creation allocates but does not transform, so the array starts out stale and its contents
    // mean nothing until UpdateWorldVertices has run.
    EXPECT_TRUE(pkData->GetWorldVerticesNeedUpdate());
    EXPECT_EQ(pkData->GetTriangleCount(), 4);
    // A second call keeps the existing array. Pointers handed out earlier, such as pkWorld here,
    // stay usable.
    pkData->CreateWorldVertices();
    EXPECT_EQ(pkData->GetWorldVertices(), pkWorld);

    NiMatrix3 kRotate;
    // The axis has unit length, 0.36 + 0.64 = 1. Rotation, translation and scale are all
    // non-trivial, so leaving any one of them out would show in the comparison below.
    kRotate.MakeRotation(0.7f, NiPoint3(0.6f, 0.0f, 0.8f));
    spShape->SetRotate(kRotate);
    spShape->SetTranslate(3, -2, 1);
    spShape->SetScale(1.5f);
    spShape->Update(0.0f);
    pkData->UpdateWorldVertices();
    EXPECT_FALSE(pkData->GetWorldVerticesNeedUpdate());
    const NiTransform& kWorld = spShape->GetWorldTransform();
    for (std::uint16_t us = 0; us < spShape->GetVertexCount(); us++) {
        ExpectPointNear(pkWorld[us], kWorld.TimesPoint(spShape->GetVertices()[us]), 1e-5f);
    }
    // Fresh world vertices are left alone until a world update makes them stale again.
    const NiPoint3 kFirst = pkWorld[0];
    spShape->SetTranslate(9, 9, 9);
    // The world transform is written directly, without Update, so nothing marks the vertices
    // stale. UpdateWorldVertices goes by the flag and does not compare transforms, which is why
    // the first vertex keeps its old place.
    spShape->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3(9, 9, 9), 1.0f));
    pkData->UpdateWorldVertices();
    EXPECT_EQ(pkWorld[0], kFirst);
    spShape->Update(0.0f);
    EXPECT_TRUE(pkData->GetWorldVerticesNeedUpdate());
    pkData->UpdateWorldVertices();
    ExpectPointNear(pkWorld[0], spShape->GetWorldTransform().TimesPoint(spShape->GetVertices()[0]),
                    1e-5f);

    // The triangles point into the world vertices and the model vertices alike.
    ASSERT_TRUE(pkData->GetWorldTriangle(3, apkCorner[0], apkCorner[1], apkCorner[2]));
    NiPoint3* apkModel[3] = {nullptr, nullptr, nullptr};
    ASSERT_TRUE(pkData->GetModelTriangle(3, apkModel[0], apkModel[1], apkModel[2]));
    std::uint16_t ausIndex[3];
    // The index triple from the geometry data is the reference: both lookups must return the base
    // of their own array plus the same index, in the same corner order.
    spShape->GetTriBasedGeomData()->GetTriangleIndices(3, ausIndex[0], ausIndex[1], ausIndex[2]);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(apkCorner[k], pkWorld + ausIndex[k]);
        EXPECT_EQ(apkModel[k], spShape->GetVertices() + ausIndex[k]);
    }
    // With four triangles the last valid index is 3, so 4 is the first one out of range. It fails
    // and clears the corners, which still pointed at triangle 3.
    EXPECT_FALSE(pkData->GetWorldTriangle(4, apkCorner[0], apkCorner[1], apkCorner[2]));
    EXPECT_EQ(apkCorner[2], nullptr);
}

// Covers three objects with nothing to transform: a node, a shape whose data has no vertices, and
// collision data without a scene object. The create calls have to return quietly and leave the
// getters null.
TEST_F(NiCollisionDataTriangleTest, OnlyTriangleGeometryWithVerticesGetsWorldVertices) {
    NiRefPtr<NiNode> spNode = new NiNode;
    C* pkNodeData = new C(spNode);
    pkNodeData->CreateWorldVertices();
    pkNodeData->CreateOBBTree(1);
    EXPECT_EQ(pkNodeData->GetWorldVertices(), nullptr);
    EXPECT_EQ(pkNodeData->GetOBBTree(), nullptr);

    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    C* pkEmptyData = new C(spEmpty);
    pkEmptyData->CreateWorldVertices();
    EXPECT_EQ(pkEmptyData->GetWorldVertices(), nullptr);

    NiRefPtr<C> spLoose = new C;
    spLoose->CreateWorldVertices();
    spLoose->CreateOBBTree(1);
    EXPECT_EQ(spLoose->GetWorldVertices(), nullptr);
}

TEST_F(NiCollisionDataTriangleTest, OnlyTheActiveVerticesAreCarried) {
    const TriangleMesh kMesh = GridMesh(2, 1, 1.0f, false);
    MeshArrays kArrays = ArraysOf(kMesh);
    // The data is built with 4 active vertices out of a larger array, so the world array spans all
    // vertices while the transform is applied to the first four.
    NiRefPtr<NiTriShapeDynamicData> spDynamic = new NiTriShapeDynamicData(
        kArrays.Count(), NewArray(kArrays.m_kVertices), nullptr, nullptr, nullptr, 0,
        NiGeometryData::NBT_METHOD_NONE, kMesh.TriangleCount(), NewArray(kMesh.m_kList), 4, 2);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spDynamic);
    spShape->SetTranslate(0, 0, 5);
    spShape->Update(0.0f);
    C* pkData = new C(spShape);
    pkData->CreateWorldVertices();
    pkData->UpdateWorldVertices();
    for (std::uint16_t us = 0; us < kArrays.Count(); us++) {
        // The mesh lies at z = 0 and the shape at z = 5, so a carried vertex reads 5. The slots
        // from 4 on read 0, which shows that the transform was not applied to them.
        EXPECT_EQ(pkData->GetWorldVertices()[us].z, us < 4 ? 5.0f : 0.0f) << us;
    }

    // Data that claims more active vertices than it has gets no write past the array.
    const TriangleMesh kRow = RowMesh(2);
    // The claimed count must be limited to the real one at each step that walks the vertices: the
    // world update, the tree build and the search.
    NiRefPtr<NiTriShape> spOver = new NiTriShape(
        new OverclaimingData(kRow.VertexCount(), NewArray(kRow.m_kVertices), nullptr, nullptr,
                             nullptr, 0, 0, kRow.TriangleCount(), NewArray(kRow.m_kList)));
    C* pkOverData = new C(spOver);
    pkOverData->CreateWorldVertices();
    pkOverData->UpdateWorldVertices();
    pkOverData->CreateOBBTree(1);
    bool bFound = false;
    pkOverData->FindTreeIntersections(0.1f, pkOverData, spOver, spOver, spOver, spOver, -1, -1,
                                      bFound);
    EXPECT_FALSE(bFound);
}

TEST_F(NiCollisionDataTriangleTest, TreesAreBuiltFromTheProperTrianglesOnly) {
    // A shape keeps every listed triangle.
    const TriangleMesh kGrid = GridMesh(3, 2, 1.0f, true);
    NiRefPtr<NiTriShape> spShape = ShapeOf(kGrid);
    spShape->SetTranslate(1, 2, 3);
    spShape->Update(0.0f);
    C* pkShapeData = new C(spShape);
    // No world vertices were made beforehand: building the tree creates them and brings them up to
    // date itself, as the next checks show. Vertex 0 lies at the model origin and so lands on the
    // translation (1, 2, 3).
    pkShapeData->CreateOBBTree(1);
    NiOBBTreeRoot* pkTree = pkShapeData->GetOBBTree();
    ASSERT_TRUE(pkTree);
    ASSERT_TRUE(pkShapeData->GetWorldVertices());
    EXPECT_FALSE(pkShapeData->GetWorldVerticesNeedUpdate());
    EXPECT_EQ(pkShapeData->GetWorldVertices()[0], NiPoint3(1, 2, 3));
    EXPECT_EQ(TreeLeaves(pkTree->GetTopNode()).size(), kGrid.TriangleCount());
    // A tree that is already there is kept, so repeated calls cost no rebuild and leave pointers
    // to it valid.
    pkShapeData->CreateOBBTree(1);
    EXPECT_EQ(pkShapeData->GetOBBTree(), pkTree);

    // Strips leave out their joints.
    NiRefPtr<NiTriStrips> spStrips = JoinedStrips();
    ASSERT_EQ(spStrips->GetTriangleCount(), 6);
    C* pkStripData = new C(spStrips);
    pkStripData->CreateOBBTree(1);
    ASSERT_TRUE(pkStripData->GetOBBTree());
    // The leaf count is checked beside the index sets because LeafTriangles would merge a triangle
    // that was stored twice.
    EXPECT_EQ(TreeLeaves(pkStripData->GetOBBTree()->GetTopNode()).size(), 3u);
    EXPECT_EQ(LeafTriangles(pkStripData), JOINED_PROPER);
    // The triangle count still includes the joints, and triangle numbers refer to that full list,
    // not to the leaves. Number 2 is the joint (3 3 4) and is refused, while number 5 is (5 6 7)
    // and is found although the tree has just three leaves.
    EXPECT_EQ(pkStripData->GetTriangleCount(), 6);
    NiPoint3* apkCorner[3];
    EXPECT_FALSE(pkStripData->GetWorldTriangle(2, apkCorner[0], apkCorner[1], apkCorner[2]));
    EXPECT_TRUE(pkStripData->GetWorldTriangle(5, apkCorner[0], apkCorner[1], apkCorner[2]));
}

// A tree is built entirely or not at all: one index out of range leaves the geometry without a
// tree even when its other triangles are good.
TEST_F(NiCollisionDataTriangleTest, GeometryThatCannotHoldATreeGetsNone) {
    struct Case {
        const char* m_pcName;
        NiRefPtr<NiTriBasedGeom> m_spGeometry;
    };
    // Strips of joints only; a list with an index past the vertices; a list shorter than its
    // triangle count; no triangles at all.
    MeshArrays kFour;
    kFour.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    NiRefPtr<NiTriShapeData> spShort = MakeShapeData(kFour, {0, 1, 2, 1, 3, 2});
    // The list holds six indices, enough for two triangles. A count of 3 would need nine, so
    // reading the third triangle would run past the end of the list.
    spShort->SetTriangleCount(3);
    const Case akCases[] = {
        {"joints only", new NiTriStrips(MakeStripsData(kFour, {4}, {0, 0, 1, 1}))},
        {"index past the vertices", new NiTriShape(MakeShapeData(kFour, {0, 1, 2, 1, 4, 2}))},
        {"list shorter than the count", new NiTriShape(spShort)},
        {"no triangles", new NiTriShape(MakeShapeData(kFour, {}))},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        C* pkData = new C(kCase.m_spGeometry);
        pkData->CreateOBBTree(1);
        EXPECT_EQ(pkData->GetOBBTree(), nullptr);
        bool bFound = false;
        // With no tree on either side the search returns 0 before it has any contact to report, so
        // null scene objects can be passed here.
        EXPECT_EQ(pkData->FindTreeIntersections(0.1f, pkData, nullptr, nullptr, nullptr, nullptr,
                                                -1, -1, bFound),
                  0);
    }
    // The bad index is no triangle either.
    C* pkBad = NiDynamicCast<C>(akCases[1].m_spGeometry->GetCollisionObject());
    NiPoint3* apkCorner[3];
    // The world vertices exist although the tree was refused, so triangle 0 can still be looked
    // up. Triangle 1 names vertex 4 where the valid range is 0 to 3, and is refused by itself.
    EXPECT_TRUE(pkBad->GetWorldTriangle(0, apkCorner[0], apkCorner[1], apkCorner[2]));
    EXPECT_FALSE(pkBad->GetWorldTriangle(1, apkCorner[0], apkCorner[1], apkCorner[2]));
}

// World vertices and trees hold pointers into the model data, so they must not outlive it. Three
// ways of pulling it away are tried: new model data, new arrays inside the same data, and another
// scene object.
TEST_F(NiCollisionDataTriangleTest, WorldDataOfReplacedModelDataIsMadeAgain) {
    NiRefPtr<NiTriShape> spShape = ShapeOf(RowMesh(2));
    C* pkData = new C(spShape);
    pkData->CreateOBBTree(1);
    ASSERT_TRUE(pkData->GetOBBTree());

    // New model data: both go at once and come back for the new data on next need.
    const TriangleMesh kBigger = GridMesh(4, 4, 1.0f, true);
    spShape->SetModelData(MakeShapeData(ArraysOf(kBigger), kBigger.m_kList));
    EXPECT_EQ(pkData->GetOBBTree(), nullptr);
    EXPECT_EQ(pkData->GetWorldVertices(), nullptr);
    pkData->CreateOBBTree(1);
    ASSERT_TRUE(pkData->GetOBBTree());
    EXPECT_EQ(pkData->GetTriangleCount(), kBigger.TriangleCount());
    EXPECT_EQ(LeafTriangles(pkData).size(), kBigger.TriangleCount());

    // The same data with new vertex arrays: found out by the next use.
    NiGeometryData* pkModel = spShape->GetModelData();
    const std::uint16_t usMore = static_cast<std::uint16_t>(kBigger.VertexCount() + 7);
    // The model data object stays the same, so the shape is not told of the change and the
    // collision data has to notice it by itself. The larger vertex count keeps the indices of the
    // existing triangle list in range.
    pkModel->Replace(usMore, new NiPoint3[usMore](), nullptr, nullptr, nullptr, 0, 0);
    bool bFound = false;
    EXPECT_EQ(pkData->FindTreeIntersections(0.1f, pkData, spShape, spShape, spShape, spShape, -1,
                                            -1, bFound),
              0);
    // The search drops the outdated tree but does not build a new one; that takes another
    // CreateOBBTree.
    EXPECT_EQ(pkData->GetOBBTree(), nullptr);
    pkData->CreateOBBTree(1);
    ASSERT_TRUE(pkData->GetWorldVertices());
    ASSERT_TRUE(pkData->GetOBBTree());
    for (NiOBBLeaf* pkLeaf : TreeLeaves(pkData->GetOBBTree()->GetTopNode())) {
        // The leaves must point into the new array, from its start up to but not including usMore
        // entries further. A leaf left over from the old tree would point into the replaced array.
        EXPECT_GE(pkLeaf->GetModelTriangle()[0], pkModel->GetVertices());
        EXPECT_LT(pkLeaf->GetModelTriangle()[0], pkModel->GetVertices() + usMore);
    }

    // Another scene object: nothing of the former one stays.
    NiRefPtr<NiTriShape> spOther = ShapeOf(RowMesh(1));
    pkData->SetSceneObject(spOther);
    EXPECT_EQ(pkData->GetOBBTree(), nullptr);
    EXPECT_EQ(pkData->GetWorldVertices(), nullptr);
}

// Settings such as the collision mode are copied by cloning, but world vertices and tree are not.
// They depend on the scene object, and sharing them would tie the clone to the original's position
// and arrays.
TEST_F(NiCollisionDataTriangleTest, ACloneMakesItsTreeOnFirstNeed) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = ShapeOf(GridMesh(3, 3, 1.0f, true));
    spRoot->AttachChild(spShape);
    C* pkData = new C(spShape);
    pkData->SetCollisionMode(C::USE_OBB);
    pkData->CreateOBBTree(4);
    NiOBBTreeRoot* pkTree = pkData->GetOBBTree();
    ASSERT_TRUE(pkTree);

    NiRefPtr<NiNode> spCloneRoot = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_TRUE(spCloneRoot);
    NiTriShape* pkCloneShape = NiDynamicCast<NiTriShape>(spCloneRoot->GetAt(0));
    ASSERT_TRUE(pkCloneShape);
    C* pkClone = NiDynamicCast<C>(pkCloneShape->GetCollisionObject());
    ASSERT_TRUE(pkClone);
    // The cloned data has to be tied to the cloned shape. Pointing at the original would make the
    // clone's tree follow the wrong object.
    EXPECT_EQ(pkClone->GetSceneObject(), pkCloneShape);
    EXPECT_EQ(pkClone->GetCollisionMode(), C::USE_OBB);
    EXPECT_EQ(pkClone->GetOBBTree(), nullptr);
    EXPECT_EQ(pkClone->GetWorldVertices(), nullptr);

    spCloneRoot->SetTranslate(0, 0, 10);
    spCloneRoot->Update(0.0f);
    // Moving the root and updating it carries the new position down to the cloned shape before the
    // tree is built. The original keeps its own tree, and the clone gets 3 * 3 * 2 = 18 triangles.
    pkClone->CreateOBBTree(1);
    ASSERT_TRUE(pkClone->GetOBBTree());
    EXPECT_EQ(pkData->GetOBBTree(), pkTree);
    EXPECT_EQ(pkClone->GetWorldVertices()[0].z, pkCloneShape->GetVertices()[0].z + 10.0f);
    EXPECT_EQ(LeafTriangles(pkClone).size(), 18u);
}

TEST_F(NiCollisionDataTriangleTest, CollisionCasesFollowTheModePair) {
    // Rows and columns in mode order: OBB, TRI, ABV, NOTEST, NIBOUND.
    const std::int32_t aaiCase[5][5] = {
        {0, 1, 2, 10, 3},     {1, 4, 5, 10, 6}, {2, 5, 7, 10, 8},
        {10, 10, 10, 10, 10}, {3, 6, 8, 10, 9},
    };
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    C* pkA = new C(spA);
    C* pkB = new C(spB);
    for (std::uint32_t uiA = 0; uiA < 5; uiA++) {
        for (std::uint32_t uiB = 0; uiB < 5; uiB++) {
            // The casts rely on the enumerators having the values 0 to 4 in the order of the
            // table; reordering them would shift rows and columns.
            pkA->SetCollisionMode(static_cast<C::CollisionMode>(uiA));
            pkB->SetCollisionMode(static_cast<C::CollisionMode>(uiB));
            EXPECT_EQ(C::GetCollisionCase(spA, spB), aaiCase[uiA][uiB]) << uiA << ", " << uiB;
        }
    }
    // pkB still has the last mode of the loop, NIBOUND, which is a testing mode. The 10 therefore
    // comes from the unknown value on side A.
    pkA->SetCollisionMode(static_cast<C::CollisionMode>(9));
    EXPECT_EQ(C::GetCollisionCase(spA, spB), 10);
    NiRefPtr<NiNode> spBare = new NiNode;
    EXPECT_EQ(C::GetCollisionCase(spBare, spB), 10);
    EXPECT_EQ(C::GetCollisionCase(spB, nullptr), 10);
}

// MarkGeometry
//   A second callback, told apart from the recording one: notes the objects of side A.
std::vector<NiAVObject*> g_kMarked;
// It returns 0, so in the lookup cases it does not influence the result, and only the place where
// the contact is recorded tells who was asked.
std::int32_t MarkGeometry(NiCollisionRecord& kRecord) {
    g_kMarked.push_back(kRecord.m_pkGeometryA);
    return 0;
}

TEST_F(NiCollisionDataTriangleTest, ReportCollisionAsksTheGeometryFirstAndOneWins) {
    // Who hears side A, by what the geometry and registered objects carry.
    struct Lookup {
        const char* m_pcName;
        bool m_bGeometryData;
        bool m_bGeometryCallback;
        bool m_bRegisteredCallback;
        int m_iListener; // 0 none, 1 geometry, 2 registered
    };
    const Lookup akLookups[] = {
        {"geometry callback", true, true, true, 1},
        {"geometry data without callback", true, false, true, 2},
        {"geometry without data", false, false, true, 2},
        {"nobody listening", true, false, false, 0},
    };
    for (const Lookup& kLookup : akLookups) {
        SCOPED_TRACE(kLookup.m_pcName);
        ContactLog::Get().Reset();
        g_kMarked.clear();
        NiRefPtr<NiNode> spRegistered = new NiNode;
        NiRefPtr<NiNode> spGeometry = new NiNode;
        if (kLookup.m_bGeometryData) {
            // Data on the geometry is not enough to take the call. Without a callback of its own
            // the question passes on to the registered object, as the second lookup shows.
            C* pkData = new C(spGeometry);
            if (kLookup.m_bGeometryCallback) {
                pkData->SetCollideCallback(&MarkGeometry);
            }
        }
        if (kLookup.m_bRegisteredCallback) {
            Listen(spRegistered);
        }
        NiCollisionRecord kRecord;
        kRecord.m_pkRegisteredA = spRegistered;
        kRecord.m_pkGeometryA = spGeometry;
        // The reporter has no scene object of its own, so the listeners must be found from the
        // record alone. Side B is left null and has nobody to ask.
        NiRefPtr<C> spReporter = new C;
        EXPECT_EQ(spReporter->ReportCollision(kRecord, C::PROPAGATE_ALWAYS, C::PROPAGATE_NEVER), 0);
        EXPECT_EQ(g_kMarked.size(), kLookup.m_iListener == 1 ? 1u : 0u);
        EXPECT_EQ(ContactLog::Get().m_kHeard.size(), kLookup.m_iListener == 2 ? 1u : 0u);
    }

    // How the answers combine, and the modes that report nothing.
    struct Answers {
        std::uint32_t m_uiModeA;
        std::uint32_t m_uiModeB;
        std::int32_t m_iA;
        std::int32_t m_iB;
        std::int32_t m_iResult;
        bool m_bCalled;
    };
    // The results follow a ranking: 1 wins from either side, otherwise any non-zero answer gives
    // 2, and two zeros give 0. Even 3 and -1 come out as 2. PROPAGATE_NEVER still lets the
    // callbacks be called, while ON_SUCCESS or ON_FAILURE on either side reports nothing and
    // returns 0.
    const Answers akAnswers[] = {
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 0, 0, 0, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_NEVER, 1, 0, 1, true},
        {C::PROPAGATE_NEVER, C::PROPAGATE_NEVER, 0, 1, 1, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 2, 0, 2, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 0, 2, 2, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 2, 1, 1, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 1, 2, 1, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 3, 0, 2, true},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ALWAYS, 0, -1, 2, true},
        {C::PROPAGATE_ON_SUCCESS, C::PROPAGATE_ALWAYS, 1, 1, 0, false},
        {C::PROPAGATE_ALWAYS, C::PROPAGATE_ON_SUCCESS, 1, 1, 0, false},
        {C::PROPAGATE_ON_FAILURE, C::PROPAGATE_NEVER, 1, 1, 0, false},
        {C::PROPAGATE_NEVER, C::PROPAGATE_ON_FAILURE, 2, 2, 0, false},
    };
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    NiRefPtr<NiNode> spGeometryB = new NiNode;
    C* pkA = Listen(spA);
    Listen(spB);
    NiPoint3 kCorner;
    NiPoint3* apkTriangle[3] = {&kCorner, &kCorner, &kCorner};
    for (const Answers& kAnswers : akAnswers) {
        SCOPED_TRACE(std::to_string(kAnswers.m_iA) + ", " + std::to_string(kAnswers.m_iB));
        ContactLog::Get().Reset();
        // The log hands out these answers in the order of the calls, so the first goes to A and
        // the second to B.
        ContactLog::Get().m_kAnswers = {kAnswers.m_iA, kAnswers.m_iB};
        NiCollisionRecord kRecord;
        kRecord.m_pkRegisteredA = spA;
        kRecord.m_pkRegisteredB = spB;
        // The record is filled unevenly on purpose of the checks: geometry, normal and world
        // triangle on side B, the model triangle on side A. A field missed by the exchange then
        // shows up as a value on the wrong side.
        kRecord.m_pkGeometryB = spGeometryB;
        kRecord.m_fTime = 0.5f;
        kRecord.m_kNormalB = NiPoint3::UNIT_Y;
        kRecord.m_ppkTriangleB = apkTriangle;
        kRecord.m_ppkModelTriangleA = apkTriangle;
        EXPECT_EQ(pkA->ReportCollision(kRecord, static_cast<C::PropagationMode>(kAnswers.m_uiModeA),
                                       static_cast<C::PropagationMode>(kAnswers.m_uiModeB)),
                  kAnswers.m_iResult);
        const std::vector<HeardContact>& kHeard = ContactLog::Get().m_kHeard;
        if (!kAnswers.m_bCalled) {
            EXPECT_TRUE(kHeard.empty());
            continue;
        }
        // B hears the record with the sides exchanged; the caller gets it back as it was.
        ASSERT_EQ(kHeard.size(), 2u);
        EXPECT_EQ(kHeard[0].m_pkListener, spA);
        EXPECT_EQ(kHeard[1].m_pkListener, spB);
        EXPECT_EQ(kHeard[1].m_pkRegisteredA, spB);
        EXPECT_EQ(kHeard[1].m_pkRegisteredB, spA);
        EXPECT_EQ(kHeard[1].m_pkGeometryA, spGeometryB);
        EXPECT_EQ(kHeard[1].m_pkGeometryB, nullptr);
        EXPECT_EQ(kHeard[1].m_kNormalA, NiPoint3::UNIT_Y);
        EXPECT_EQ(kHeard[1].m_kNormalB, NiPoint3::ZERO);
        EXPECT_EQ(kHeard[1].m_ppkTriangleA, apkTriangle);
        EXPECT_EQ(kHeard[1].m_ppkTriangleB, nullptr);
        EXPECT_EQ(kHeard[1].m_ppkModelTriangleA, nullptr);
        EXPECT_EQ(kHeard[1].m_ppkModelTriangleB, apkTriangle);
        EXPECT_EQ(kHeard[1].m_fTime, 0.5f);
        // The exchange for B happens on the caller's own record, or at least must not show in it:
        // after the call its fields have to be back on their original sides.
        EXPECT_EQ(kRecord.m_pkRegisteredA, spA);
        EXPECT_EQ(kRecord.m_pkGeometryB, spGeometryB);
        EXPECT_EQ(kRecord.m_kNormalB, NiPoint3::UNIT_Y);
        EXPECT_EQ(kRecord.m_ppkTriangleB, apkTriangle);
        EXPECT_EQ(kRecord.m_ppkModelTriangleA, apkTriangle);
    }
}

TEST_F(NiCollisionDataTriangleTest, CreateOverSubtreeGivesUntestedGeometryItsData) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = ShapeOf(RowMesh(2));
    NiRefPtr<NiNode> spInner = new NiNode;
    NiRefPtr<NiTriStrips> spStrips = JoinedStrips();
    NiRefPtr<NiTriShape> spTaken = ShapeOf(RowMesh(1));
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    spRoot->AttachChild(spShape);
    spRoot->AttachChild(spInner);
    spRoot->AttachChild(spLeaf);
    spInner->AttachChild(spStrips);
    spInner->AttachChild(spTaken);
    C* pkTaken = new C(spTaken);
    pkTaken->SetCollisionMode(C::USE_ABV);

    // The walk passes through inner nodes to reach the strips two levels down. Nodes and the plain
    // leaf get no data, and geometry that already has some keeps both the object and its mode.
    C::CreateOverSubtree(spRoot, C::USE_TRI);
    for (NiTriBasedGeom* pkGeometry :
         {static_cast<NiTriBasedGeom*>(spShape), static_cast<NiTriBasedGeom*>(spStrips)}) {
        C* pkData = NiDynamicCast<C>(pkGeometry->GetCollisionObject());
        ASSERT_TRUE(pkData);
        EXPECT_EQ(pkData->GetSceneObject(), pkGeometry);
        EXPECT_EQ(pkData->GetPropagationMode(), C::PROPAGATE_NEVER);
        EXPECT_EQ(pkData->GetCollisionMode(), C::USE_TRI);
        // Setting the mode through this path has to raise the same keep flags, 0x33, as setting it
        // by hand. The mask ignores any other bits.
        EXPECT_EQ(pkGeometry->GetModelData()->GetKeepFlags() & 0x33, 0x33);
    }
    EXPECT_EQ(spTaken->GetCollisionObject(), pkTaken);
    EXPECT_EQ(pkTaken->GetCollisionMode(), C::USE_ABV);
    EXPECT_EQ(spRoot->GetCollisionObject(), nullptr);
    EXPECT_EQ(spInner->GetCollisionObject(), nullptr);
    EXPECT_EQ(spLeaf->GetCollisionObject(), nullptr);

    // A geometry by itself.
    NiRefPtr<NiTriShape> spAlone = ShapeOf(RowMesh(1));
    C::CreateOverSubtree(spAlone, C::USE_OBB);
    ASSERT_TRUE(NiDynamicCast<C>(spAlone->GetCollisionObject()));
    EXPECT_EQ(NiDynamicCast<C>(spAlone->GetCollisionObject())->GetCollisionMode(), C::USE_OBB);
    C::CreateOverSubtree(nullptr, C::USE_OBB);
}

TEST_F(NiCollisionDataTriangleTest, TreeSearchesTakeIntervalVelocitiesAndTransforms) {
    NiRefPtr<NiTriShape> spA = ShapeOf(GridMesh(4, 4, 1.0f, false));
    NiRefPtr<NiTriShape> spB = ShapeOf(GridMesh(2, 2, 1.0f, false));
    NiMatrix3 kTilt;
    kTilt.MakeRotation(1.2f, NiPoint3::UNIT_X);
    spB->SetRotate(kTilt);
    // Along z the objects close at 1 + 4 = 5 units per unit of time, so the 3 units between their
    // origins are crossed after 3 / 5 = 0.6, inside the interval of 1.0.
    spB->SetTranslate(1.2f, 1.3f, 3.0f);
    spA->Update(0.0f);
    spB->Update(0.0f);
    C* pkA = Listen(spA);
    C* pkB = new C(spB);
    pkA->CreateOBBTree(1);
    pkB->CreateOBBTree(1);
    ASSERT_TRUE(pkA->GetOBBTree());
    ASSERT_TRUE(pkB->GetOBBTree());
    // The velocities are set after the trees are built, so the trees can only learn them from the
    // search, which hands interval, velocity and world transform to both trees before it starts.
    pkA->SetWorldVelocity(NiPoint3(0, 0, 1));
    pkB->SetWorldVelocity(NiPoint3(0, 0, -4));

    // The registered object of B differs from its geometry, so the checks can tell the two apart.
    // Neither carries a callback, which leaves A as the one listener.
    NiRefPtr<NiNode> spRegisteredB = new NiNode;
    bool bFound = false;
    EXPECT_EQ(pkA->FindTreeIntersections(1.0f, pkB, spA, spRegisteredB, spA, spB, -1, -1, bFound),
              0);
    for (C* pkData : {pkA, pkB}) {
        NiOBBTreeRoot* pkTree = pkData->GetOBBTree();
        EXPECT_EQ(pkTree->GetInterval(), 1.0f);
        EXPECT_EQ(pkTree->GetVelocity(), pkData->GetWorldVelocity());
        EXPECT_EQ(pkTree->GetWorldTransform(), pkData->GetSceneObject()->GetWorldTransform());
    }
    EXPECT_TRUE(bFound);
    const std::vector<HeardContact>& kHeard = ContactLog::Get().m_kHeard;
    ASSERT_FALSE(kHeard.empty());
    for (const HeardContact& kContact : kHeard) {
        EXPECT_EQ(kContact.m_pkRegisteredA, spA);
        EXPECT_EQ(kContact.m_pkRegisteredB, spRegisteredB);
        EXPECT_EQ(kContact.m_pkGeometryB, spB);
        ASSERT_TRUE(kContact.m_ppkTriangleA);
        EXPECT_GE(kContact.m_fTime, 0.0f);
        EXPECT_LE(kContact.m_fTime, 1.0f);
        // Every triangle comes in world space and in model space.
        for (int k = 0; k < 3; k++) {
            // The world and model corners must have the same offset in their own arrays, meaning
            // that both name the same vertex. Comparing offsets avoids repeating the transform
            // here.
            const std::ptrdiff_t iWorld = kContact.m_ppkTriangleB[k] - pkB->GetWorldVertices();
            const std::ptrdiff_t iModel = kContact.m_ppkModelTriangleB[k] - spB->GetVertices();
            EXPECT_EQ(iWorld, iModel);
        }
    }
    // An answer of 1 ends it; without the other's tree nothing is searched.
    ContactLog::Get().Reset();
    // The answer 1 to the first contact stops the search, so the log holds one entry, whereas the
    // zeros of the first search let it go on.
    ContactLog::Get().m_iAnswer = 1;
    EXPECT_EQ(pkA->FindTreeIntersections(1.0f, pkB, spA, spRegisteredB, spA, spB, -1, -1, bFound),
              1);
    EXPECT_EQ(ContactLog::Get().m_kHeard.size(), 1u);
    NiRefPtr<NiTriShape> spBare = ShapeOf(RowMesh(1));
    C* pkBare = new C(spBare);
    EXPECT_EQ(pkA->FindTreeIntersections(1.0f, pkBare, spA, spBare, spA, spBare, -1, -1, bFound),
              0);
    EXPECT_EQ(pkA->FindTreeIntersections(1.0f, nullptr, spA, spBare, spA, spBare, -1, -1, bFound),
              0);
}

// Collects the lines in two ways, directly from AddDebugStrings and through the DebugLines
// helpers, to show that the class adds its header once and that its fields follow right after it.
TEST_F(NiCollisionDataTriangleTest, ViewerLinesComeOnceUnderTheClassName) {
    NiRefPtr<C> spData = new C;
    spData->SetCollisionMode(C::USE_OBB);
    NiDebugStringArray kAdded;
    spData->AddDebugStrings(kAdded);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kAdded.GetSize(); ui++) {
        kLines.push_back(kAdded.GetAt(ui));
    }
    EXPECT_EQ(kLines, (std::vector<std::string>{
                          "--- NiCollisionData ---", "m_ePropagationMode = PROPAGATE_ALWAYS",
                          "m_eCollisionMode = USE_OBB", "m_kLocalVelocity = (0,0,0)",
                          "m_kWorldVelocity = (0,0,0)"}));
    const std::vector<std::string> kAll = DebugLines(spData);
    EXPECT_EQ(std::count(kAll.begin(), kAll.end(), "--- NiCollisionData ---"), 1);
    EXPECT_EQ(DebugLinesAfter(spData, "NiCollisionData"),
              std::vector<std::string>(kLines.begin() + 1, kLines.end()));
}

} // namespace
