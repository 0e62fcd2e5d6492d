/*
 * Tests triangle strips, above all the walk that turns a triangle number into three indices. The
 * walk keeps a cursor so that consecutive requests need not start over, and many tests mix
 * objects, orders and replacements to show that the cursor does not change an answer. ThreeStrips
 * and its table of expected triangles serve as the common reference. Index data, sizes, normals,
 * shape corners and immediate drawing are checked on the same kind of data.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"

namespace {

class NiTriStripsTest : public GeometryTest {};

using Triangle = std::array<std::uint16_t, 3>;

// A mesh of usCount vertices along the x axis, zig-zagging in y.
MeshArrays RowArrays(std::uint16_t usCount) {
    MeshArrays kMesh;
    // Integer division gives x and the remainder gives y: vertices 0 to 3 are (0, 0), (0, 1), (1,
    // 0) and (1, 1), and vertex 5 is (2, 1).
    for (std::uint16_t us = 0; us < usCount; us++) {
        kMesh.m_kVertices.emplace_back(static_cast<float>(us / 2), static_cast<float>(us % 2),
                                       0.0f);
    }
    return kMesh;
}

Triangle TriangleOf(const NiTriStripsData& kData, std::uint16_t usTriangle) {
    // Filled with nines so that outputs left unwritten do not pass for the zeros expected past the
    // last triangle.
    Triangle kTriangle = {9, 9, 9};
    kData.GetTriangleIndices(usTriangle, kTriangle[0], kTriangle[1], kTriangle[2]);
    return kTriangle;
}

// Strips of lengths 2 (no triangle), 3 (one) and 5 (three), one after another.
NiRefPtr<NiTriStripsData> ThreeStrips() {
    return MakeStripsData(RowArrays(10), {2, 3, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

// Every second triangle of a strip swaps its first two indices to keep the winding: 5 6 7 8 9
// gives 5 6 7, then 7 6 8 in place of 6 7 8, then 7 8 9. The alternation restarts with each strip,
// so 5 6 7 is unswapped although it is triangle 1 overall.
const std::vector<Triangle> THREE_STRIP_TRIANGLES = {{2, 3, 4}, {5, 6, 7}, {7, 6, 8}, {7, 8, 9}};

TEST_F(NiTriStripsTest, WalkGivesEveryStripTriangleWithOneWinding) {
    NiRefPtr<NiTriStripsData> spData = ThreeStrips();
    ASSERT_EQ(spData->GetTriangleCount(), 4);
    // In order (the cursor carries on), backwards and at random (it restarts).
    for (std::uint16_t us = 0; us < 4; us++) {
        EXPECT_EQ(TriangleOf(*spData, us), THREE_STRIP_TRIANGLES[us]) << us;
    }
    // The counter is signed because an unsigned one would never drop below zero and end the loop.
    for (int i = 3; i >= 0; i--) {
        const auto us = static_cast<std::uint16_t>(i);
        EXPECT_EQ(TriangleOf(*spData, us), THREE_STRIP_TRIANGLES[us]) << us;
    }
    for (std::uint16_t us : std::vector<std::uint16_t>{2, 0, 3, 3, 1}) {
        EXPECT_EQ(TriangleOf(*spData, us), THREE_STRIP_TRIANGLES[us]) << us;
    }
    // Past the strips: zeros.
    EXPECT_EQ(TriangleOf(*spData, 4), (Triangle{0, 0, 0}));
    // A request past the end must not leave the walk stuck there; triangle 0 is found again.
    EXPECT_EQ(TriangleOf(*spData, 0), THREE_STRIP_TRIANGLES[0]);
}

TEST_F(NiTriStripsTest, AlternatingDataObjectsEachGetTheirOwnTriangles) {
    NiRefPtr<NiTriStripsData> spFirst = ThreeStrips();
    NiRefPtr<NiTriStripsData> spSecond = MakeStripsData(RowArrays(6), {6}, {5, 4, 3, 2, 1, 0});
    const std::vector<Triangle> kSecond = {{5, 4, 3}, {3, 4, 2}, {3, 2, 1}, {1, 2, 0}};
    // Each object is asked for its next triangle right after the other one was, so a cursor that
    // ignored which object it belongs to would give the wrong strip's indices.
    for (std::uint16_t us = 0; us < 4; us++) {
        EXPECT_EQ(TriangleOf(*spFirst, us), THREE_STRIP_TRIANGLES[us]);
        EXPECT_EQ(TriangleOf(*spSecond, us), kSecond[us]);
    }
}

TEST_F(NiTriStripsTest, CursorNeverOutlivesItsData) {
    // Data made where the last one stood must not continue from the last one's cursor: the
    // cursor is keyed by the object and dropped when the object goes or its strips change.
    for (int iRound = 0; iRound < 8; iRound++) {
        NiRefPtr<NiTriStripsData> spOld = ThreeStrips();
        EXPECT_EQ(TriangleOf(*spOld, 0), THREE_STRIP_TRIANGLES[0]);
        EXPECT_EQ(TriangleOf(*spOld, 1), THREE_STRIP_TRIANGLES[1]);
        // Released before the next data is made, so that its memory can be reused. Reuse is not
        // certain in any single round, hence the repetition.
        spOld = nullptr;
        NiRefPtr<NiTriStripsData> spNew = MakeStripsData(RowArrays(5), {5}, {0, 1, 2, 3, 4});
        // The old walk stopped at triangle 1, so asking for 2 is just the request a stale cursor
        // would continue from.
        EXPECT_EQ(TriangleOf(*spNew, 2), (Triangle{2, 3, 4}));
    }

    NiRefPtr<NiTriStripsData> spData = ThreeStrips();
    EXPECT_EQ(TriangleOf(*spData, 0), THREE_STRIP_TRIANGLES[0]);
    // The object stays the same while its strips change, so its identity alone cannot validate the
    // cursor. The new strip 9 8 7 6 gives 9 8 7 and then, swapped, 7 8 6.
    spData->Replace(1, NewArray<std::uint16_t>({4}), NewArray<std::uint16_t>({9, 8, 7, 6}));
    EXPECT_EQ(TriangleOf(*spData, 1), (Triangle{7, 8, 6}));
}

TEST_F(NiTriStripsTest, DataOfTheSameIDDoesNotContinueAnotherWalk) {
    // Ids are 16 bits and wrap; the cursor must tell data objects apart all the same.
    NiRefPtr<NiTriStripsData> spKept = ThreeStrips();
    // The cast wraps the difference to 16 bits, so an id of 0 gives 65535. The loop makes and
    // drops data objects until one has this id, which leaves the kept object's own id as the next
    // to be given out.
    const std::uint16_t usLastBefore = static_cast<std::uint16_t>(spKept->GetID() - 1);
    for (;;) {
        NiRefPtr<NiTriStripsData> spFiller = new NiTriStripsData;
        if (spFiller->GetID() == usLastBefore) {
            break;
        }
    }
    NiRefPtr<NiTriStripsData> spTwin = MakeStripsData(RowArrays(6), {6}, {5, 4, 3, 2, 1, 0});
    ASSERT_EQ(spTwin->GetID(), spKept->GetID());
    EXPECT_EQ(TriangleOf(*spKept, 0), THREE_STRIP_TRIANGLES[0]);
    // Triangle 1 is the next step of the kept object's walk. A cursor keyed by id would carry on
    // there and return 5 6 7.
    EXPECT_EQ(TriangleOf(*spTwin, 1), (Triangle{3, 4, 2}));
    EXPECT_EQ(TriangleOf(*spKept, 1), THREE_STRIP_TRIANGLES[1]);
    EXPECT_EQ(TriangleOf(*spTwin, 2), (Triangle{3, 2, 1}));
}

TEST_F(NiTriStripsTest, IndexDataAndSizesCountTheStrips) {
    NiRefPtr<NiTriStripsData> spData = ThreeStrips();
    EXPECT_EQ(spData->GetStripLengthSum(), 10u);
    EXPECT_EQ(spData->GetTotalStripIndexCount(), 10u);
    std::uint16_t usCount = 0;
    const std::uint16_t* pusLengths = nullptr;
    const std::uint16_t* pusIndices = nullptr;
    std::uint32_t uiIndexCount = 0;
    spData->GetIndexData(usCount, pusLengths, pusIndices, uiIndexCount);
    // For strips the first count is the number of strips, not of triangles, and the lengths are
    // needed to split the 10 indices.
    EXPECT_EQ(usCount, 3);
    EXPECT_EQ(pusLengths, spData->GetStripLengths());
    EXPECT_EQ(pusIndices, spData->GetStripLists());
    EXPECT_EQ(uiIndexCount, 10u);
    // 10 vertices of 12 bytes, then the lengths and the lists, each kept a multiple of four.
    EXPECT_EQ(spData->GetDataSize(), 10u * 12 + 8 + 20);
}

TEST_F(NiTriStripsTest, NormalsSkipDegenerateTrianglesAndCoverEveryVertex) {
    MeshArrays kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}};
    // 0 1 2 3 then a degenerate join (3 3) that repeats vertices.
    NiRefPtr<NiTriStripsData> spData = MakeStripsData(kMesh, {6}, {0, 1, 2, 3, 3, 3});
    spData->CalculateNormals();
    const NiPoint3* pkNormals = spData->GetNormals();
    ASSERT_NE(pkNormals, nullptr);
    for (std::uint16_t us = 0; us < 4; us++) {
        EXPECT_NEAR(pkNormals[us].z, 1.0f, 0.02f) << us;
        EXPECT_NEAR(pkNormals[us].x, 0.0f, 0.02f) << us;
    }
    // A vertex no strip uses keeps a zero normal.
    EXPECT_EQ(pkNormals[4], NiPoint3::ZERO);
    EXPECT_EQ(spData->GetDirtyFlags(), NiGeometryData::NORMAL_MASK);
}

TEST_F(NiTriStripsTest, StripsTrianglesArePositionsOfTheWalk) {
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(ThreeStrips());
    NiPoint3* apkCorners[3] = {};
    spStrips->GetTriangle(2, apkCorners[0], apkCorners[1], apkCorners[2]);
    // Triangle 2 of the walk is 7 6 8, so the corners keep the swapped order.
    EXPECT_EQ(apkCorners[0], spStrips->GetVertices() + 7);
    EXPECT_EQ(apkCorners[1], spStrips->GetVertices() + 6);
    EXPECT_EQ(apkCorners[2], spStrips->GetVertices() + 8);
    spStrips->GetTriangle(4, apkCorners[0], apkCorners[1], apkCorners[2]);
    EXPECT_EQ(apkCorners[0], nullptr);
}

TEST_F(NiTriStripsTest, RenderImmediateDrawsOnlyInAFrameWithAGroup) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(ThreeStrips());
    spStrips->RenderImmediate(&kRenderer);
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    spStrips->RenderImmediate(&kRenderer);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    spStrips->RenderImmediate(&kRenderer);
    // Three attempts, one draw: only the call made while the group was in use counts, and it goes
    // to the strip entry point, not the list one.
    EXPECT_EQ(kRenderer.CallsOf("RenderStrips"), std::vector<const void*>{spStrips});
    EXPECT_TRUE(kRenderer.CallsOf("RenderShape").empty());
}

} // namespace
