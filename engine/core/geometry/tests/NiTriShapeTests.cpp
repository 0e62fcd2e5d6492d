/*
 * Exercises indexed triangle lists: reading triangles and index data, computing normals, limiting
 * work to active counts, drawing at once and printing debug lines. Most tests build a small mesh
 * from MeshArrays and an index list, then check the data object directly or through a shape that
 * holds it. Triangle t takes list entries 3t to 3t + 2; the data returns them as indices, the
 * shape as pointers into its vertex array. Out-of-range requests give zeros from the data and null
 * from the shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

class NiTriShapeTest : public GeometryTest {};

// Three points of a right triangle in the z = 0 plane, counter-clockwise seen from +z.
MeshArrays TriangleArrays() {
    // The winding gives (1, 0, 0) x (0, 1, 0) = (0, 0, 1), the normal that the tests below expect
    // at these corners.
    MeshArrays kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return kMesh;
}

// Compares component by component with a tolerance of 0.02, so computed normals need not be exact
// to the last bit.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 0.02f);
    EXPECT_NEAR(kActual.y, kExpected.y, 0.02f);
    EXPECT_NEAR(kActual.z, kExpected.z, 0.02f);
}

TEST_F(NiTriShapeTest, TrianglesAndIndexDataComeFromTheList) {
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(spData->GetTriangleCount(), 2);
    EXPECT_EQ(spData->GetTriListLength(), 6u);
    std::uint16_t ausTriangle[3] = {};
    // Triangle 1 starts at entry 3 of the list, so it reads 0, 2, 3.
    spData->GetTriangleIndices(1, ausTriangle[0], ausTriangle[1], ausTriangle[2]);
    EXPECT_EQ(std::vector<std::uint16_t>(ausTriangle, ausTriangle + 3),
              (std::vector<std::uint16_t>{0, 2, 3}));
    // Past the list: nothing to read.
    spData->GetTriangleIndices(2, ausTriangle[0], ausTriangle[1], ausTriangle[2]);
    // The array still held 0, 2, 3 from the call before, so the zeros show that an out-of-range
    // request overwrites its outputs.
    EXPECT_EQ(std::vector<std::uint16_t>(ausTriangle, ausTriangle + 3),
              (std::vector<std::uint16_t>{0, 0, 0}));

    std::uint16_t usCount = 0;
    // Starts as a non-null address so that the null check below proves GetIndexData wrote it. A
    // plain list has no strip lengths, and its first count is the number of triangles.
    const std::uint16_t* pusLengths = &usCount;
    const std::uint16_t* pusIndices = nullptr;
    std::uint32_t uiIndexCount = 0;
    spData->GetIndexData(usCount, pusLengths, pusIndices, uiIndexCount);
    EXPECT_EQ(usCount, 2);
    EXPECT_EQ(pusLengths, nullptr);
    EXPECT_EQ(pusIndices, spData->GetTriList());
    EXPECT_EQ(uiIndexCount, 6u);

    // The data adopts this very array, as the pointer comparison shows, so the caller must not
    // free it or hand over one it still owns. The list length follows the new triangle count: 1 *
    // 3 = 3.
    std::uint16_t* pusNew = NewArray<std::uint16_t>({3, 2, 1});
    spData->SetTriangles(1, pusNew);
    EXPECT_EQ(spData->GetTriList(), pusNew);
    EXPECT_EQ(spData->GetTriListLength(), 3u);
    EXPECT_EQ(spData->GetTriangleCount(), 1);
}

TEST_F(NiTriShapeTest, ShapeTrianglesArePositionsOfTheListEntries) {
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
    NiPoint3* apkCorners[3] = {};
    spShape->GetTriangle(1, apkCorners[0], apkCorners[1], apkCorners[2]);
    // The corners are addresses inside the shape's own vertex array, at offsets 0, 2 and 3 for
    // this triangle, and not copies of the points.
    EXPECT_EQ(apkCorners[0], spShape->GetVertices());
    EXPECT_EQ(apkCorners[1], spShape->GetVertices() + 2);
    EXPECT_EQ(apkCorners[2], spShape->GetVertices() + 3);
    spShape->GetTriangle(2, apkCorners[0], apkCorners[1], apkCorners[2]);
    EXPECT_EQ(apkCorners[0], nullptr);

    // A shape made without data must answer as well, with a null corner and a triangle count of 0.
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape;
    spEmpty->GetTriangle(0, apkCorners[0], apkCorners[1], apkCorners[2]);
    EXPECT_EQ(apkCorners[2], nullptr);
    EXPECT_EQ(spEmpty->GetTriangleCount(), 0);
}

TEST_F(NiTriShapeTest, ShapeFromArraysBuildsItsData) {
    MeshArrays kMesh = TriangleArrays();
    // The shape wraps the raw arrays in a data object of its own, which the cast below identifies
    // as NiTriShapeData. The 1 before the list is the triangle count, so the list needs three
    // entries.
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(3, NewArray(kMesh.m_kVertices), nullptr, nullptr, nullptr, 0, 0, 1,
                       NewArray<std::uint16_t>({0, 1, 2}));
    NiTriShapeData* pkData = NiDynamicCast<NiTriShapeData>(spShape->GetModelData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetTriangleCount(), 1);
    EXPECT_EQ(spShape->GetTriListLength(), 3u);
}

TEST_F(NiTriShapeTest, NormalsSumUnitFaceNormalsAtEachCorner) {
    // Two triangles folded along the edge 0-2: one in z = 0, one in x = 0.
    MeshArrays kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 1, 2, 0, 2, 3});
    spData->CalculateNormals();
    ASSERT_NE(spData->GetNormals(), nullptr);
    const NiPoint3* pkNormals = spData->GetNormals();
    // Vertices 0 and 2 lie in both triangles, so they sum (0, 0, 1) and (1, 0, 0) to (1, 0, 1).
    // Scaled to unit length that is about (0.707, 0, 0.707).
    const float fHalf = std::sqrt(0.5f);
    ExpectNear(pkNormals[1], NiPoint3(0, 0, 1));
    ExpectNear(pkNormals[3], NiPoint3(1, 0, 0));
    ExpectNear(pkNormals[0], NiPoint3(fHalf, 0, fHalf));
    ExpectNear(pkNormals[2], NiPoint3(fHalf, 0, fHalf));
    // The flags must equal the mask exactly: recalculating normals marks the normals as changed
    // and nothing else.
    EXPECT_EQ(spData->GetDirtyFlags(), NiGeometryData::NORMAL_MASK);
}

TEST_F(NiTriShapeTest, SharedNormalGroupsCarryFaceNormalsAcrossSeams) {
    // Vertices 1 and 3 lie at the same place; each lists the other.
    MeshArrays kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}};
    const std::uint16_t usOne = 1;
    const std::uint16_t usThree = 3;
    // One group per vertex, holding a count and a pointer to the other vertices at that place;
    // groups 0, 2 and 4 stay empty. The vector and the two indices belong to the test and outlive
    // both data objects that are given the table.
    std::vector<NiTriShapeData::SharedNormalArray> kGroups(5);
    kGroups[1] = {1, const_cast<std::uint16_t*>(&usThree)};
    kGroups[3] = {1, const_cast<std::uint16_t*>(&usOne)};

    struct Case {
        std::uint16_t m_usGroups;
        bool m_bShared;
    };
    // The mesh has five vertices, so a table of 5 groups applies and one of 4 does not.
    for (const Case& kCase : {Case{5, true}, Case{4, false}}) {
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 1, 2, 0, 4, 3});
        spData->SetSharedNormals(kCase.m_usGroups, kGroups.data());
        spData->CalculateNormals();
        const NiPoint3* pkNormals = spData->GetNormals();
        if (kCase.m_bShared) {
            // Vertex 1 alone would get (0, 0, 1) and vertex 3 alone (0, 1, 0). They can agree only
            // if the face normals crossed the seam.
            ExpectNear(pkNormals[1], pkNormals[3]);
        } else {
            // A table not of one group per vertex is ignored.
            ExpectNear(pkNormals[1], NiPoint3(0, 0, 1));
            ExpectNear(pkNormals[3], NiPoint3(0, 1, 0));
        }
    }
}

TEST_F(NiTriShapeTest, DegenerateListTrianglesAddNothing) {
    MeshArrays kMesh = TriangleArrays();
    // The second triangle repeats vertex 0 and so has no area and no direction. Vertices 0 and 1
    // are its corners, which is why their normals are the ones checked.
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 1, 2, 0, 0, 1});
    spData->CalculateNormals();
    ExpectNear(spData->GetNormals()[0], NiPoint3(0, 0, 1));
    ExpectNear(spData->GetNormals()[1], NiPoint3(0, 0, 1));
}

TEST_F(NiTriShapeTest, ListIndicesPastTheVerticesAreSkippedByNormals) {
    // Index 9 is past the three vertices. The valid triangle before it must still give vertex 2
    // its normal.
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(TriangleArrays(), {0, 1, 2, 0, 9, 1});
    spData->CalculateNormals();
    ExpectNear(spData->GetNormals()[2], NiPoint3(0, 0, 1));
}

TEST_F(NiTriShapeTest, DynamicDataUsesItsActiveCounts) {
    MeshArrays kMesh = SquareArrays();
    // The last two arguments are the active counts: 2 of the 4 vertices and 1 of the 2 triangles.
    NiRefPtr<NiTriShapeDynamicData> spData =
        new NiTriShapeDynamicData(4, NewArray(kMesh.m_kVertices), nullptr, nullptr, nullptr, 0, 0,
                                  2, NewArray<std::uint16_t>({0, 1, 2, 0, 2, 3}), 2, 1);
    EXPECT_EQ(spData->GetVertexCount(), 4);
    EXPECT_EQ(spData->GetTriangleCount(), 2);
    EXPECT_EQ(spData->GetTriListLength(), 6u);
    EXPECT_EQ(spData->GetActiveVertexCount(), 2);
    EXPECT_EQ(spData->GetActiveTriangleCount(), 1);
    // The bound covers the two active vertices only.
    EXPECT_EQ(spData->GetBound().GetCenter(), NiPoint3(0.5f, 0, 0));

    std::uint16_t usCount = 0;
    const std::uint16_t* pusLengths = nullptr;
    const std::uint16_t* pusIndices = nullptr;
    std::uint32_t uiIndexCount = 0;
    spData->GetIndexData(usCount, pusLengths, pusIndices, uiIndexCount);
    // The index data follows the active count, so one triangle gives 1 * 3 = 3 indices although
    // the list holds 6.
    EXPECT_EQ(usCount, 1);
    EXPECT_EQ(uiIndexCount, 3u);

    // Active counts never exceed the full counts.
    spData->SetActiveVertexCount(9);
    spData->SetActiveTriangleCount(9);
    EXPECT_EQ(spData->GetActiveVertexCount(), 4);
    EXPECT_EQ(spData->GetActiveTriangleCount(), 2);

    // Active triangle 0 uses vertices 0, 1 and 2, so three active vertices are just enough for it.
    spData->SetActiveTriangleCount(1);
    spData->SetActiveVertexCount(3);
    spData->CalculateNormals();
    ExpectNear(spData->GetNormals()[0], NiPoint3(0, 0, 1));
    // Vertex 3 is only in the inactive triangle and past the active vertices.
    EXPECT_EQ(spData->GetNormals()[3], NiPoint3::ZERO);
}

TEST_F(NiTriShapeTest, RenderImmediateDrawsOnlyInAFrameWithAGroup) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(TriangleArrays(), {0, 1, 2}));

    // Drawing is tried in four states: outside a frame, in a frame without a target group, with a
    // group in use, and after the group has ended. Only the third may reach the renderer.
    spShape->RenderImmediate(&kRenderer);
    ASSERT_TRUE(kRenderer.BeginFrame());
    spShape->RenderImmediate(&kRenderer);
    EXPECT_TRUE(kRenderer.CallsOf("RenderShape").empty());
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spShape->RenderImmediate(&kRenderer);
    EXPECT_EQ(kRenderer.CallsOf("RenderShape"), std::vector<const void*>{spShape});
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    spShape->RenderImmediate(&kRenderer);
    // Still one call: ending the group stops drawing even though the frame is open.
    EXPECT_EQ(kRenderer.CallsOf("RenderShape").size(), 1u);
    EXPECT_TRUE(kRenderer.EndFrame());
    EXPECT_TRUE(kRenderer.DisplayFrame());
    spShape = nullptr;
}

TEST_F(NiTriShapeTest, DebugStringsAddTheClassNames) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(TriangleArrays(), {0, 1, 2}));
    const std::vector<std::string> kLines = DebugLinesAfter(spShape, "NiGeometry");
    // The lines run from base class to derived class: three fields of NiGeometry, then a bare
    // heading for each of the two classes that add no fields. A missing shader prints as NULL,
    // while a missing skin instance prints as a null pointer value.
    ASSERT_EQ(kLines.size(), 5u);
    EXPECT_EQ(kLines[0], "m_spModelData = " + PointerText(spShape->GetModelData()));
    EXPECT_EQ(kLines[1], "m_spSkinInstance = " + PointerText(nullptr));
    EXPECT_EQ(kLines[2], "m_spShader = NULL");
    EXPECT_EQ(kLines[3], "--- NiTriBasedGeom ---");
    EXPECT_EQ(kLines[4], "--- NiTriShape ---");
}

} // namespace
