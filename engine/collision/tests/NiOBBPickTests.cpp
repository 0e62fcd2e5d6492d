/*
 * Checks NiOBBTreeRoot::Pick against a plain loop over the triangles and against small meshes
 * whose hits can be worked out by hand. The loop in EveryTriangleHits and the tree are given the
 * same ray; the tree reports in descent order and the loop in list order, so both lists pass
 * through SortedHits before ExpectSameHits compares them without tolerance. The other tests pin
 * down the order of the hits, what the bHit flag tells after a pick, and whose transform the boxes
 * follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/RandomShapes.h"
#include "engine/collision/tests/RoutineTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

using NiOBBPickTest = CollisionTest;

// The hits of a loop of IntersectRayTriangle over every world triangle of kTree.
std::vector<PickHit> EveryTriangleHits(const MeshTree& kTree, NiAVObject* pkObject,
                                       const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                       bool bFrontOnly, bool bNormals) {
    std::vector<PickHit> kHits;
    for (std::uint32_t ui = 0; ui < kTree.m_kMesh.TriangleCount(); ui++) {
        // The corners come from the placed world vertices through the index list, three entries to
        // a triangle, so the loop needs no transform of its own. They must be placed before this
        // is called.
        const NiPoint3& kP0 = kTree.m_kWorld[kTree.m_kMesh.m_kList[3 * ui]];
        const NiPoint3& kP1 = kTree.m_kWorld[kTree.m_kMesh.m_kList[3 * ui + 1]];
        const NiPoint3& kP2 = kTree.m_kWorld[kTree.m_kMesh.m_kList[3 * ui + 2]];
        NiPoint3 kPoint;
        float fT = 0.0f;
        float fU = 0.0f;
        float fV = 0.0f;
        if (IntersectRayTriangle(kOrigin, kDirection, kP0, kP1, kP2, bFrontOnly, kPoint, fT, fU,
                                 fV)) {
            // Without normals the field holds ZERO, and the comparison then asks the same of the
            // sink's hits. The cross product takes the corners in list order, so the winding
            // decides which way the normal points.
            kHits.push_back(
                {pkObject, kPoint, fT, bNormals,
                 bNormals ? NiPoint3::NormalizedCross(kP1 - kP0, kP2 - kP0) : NiPoint3::ZERO});
        }
    }
    return kHits;
}

// SortedHits
//   The hits in order of ray parameter, then point, then normal.
std::vector<PickHit> SortedHits(std::vector<PickHit> kHits) {
    // The object and the normal flag are left out of the key: they are the same for every hit of
    // one pick and could not order anything.
    const auto kKey = [](const PickHit& kHit) {
        return std::make_tuple(kHit.m_fT, kHit.m_kPoint.x, kHit.m_kPoint.y, kHit.m_kPoint.z,
                               kHit.m_kNormal.x, kHit.m_kNormal.y, kHit.m_kNormal.z);
    };
    std::sort(kHits.begin(), kHits.end(),
              [&](const PickHit& kA, const PickHit& kB) { return kKey(kA) < kKey(kB); });
    return kHits;
}

// ExpectSameHits
//   The same hits, each exactly.
void ExpectSameHits(const std::vector<PickHit>& kActual, const std::vector<PickHit>& kExpected) {
    // A failed ASSERT returns from this helper alone. That keeps the loop below from indexing past
    // the shorter list, while the calling test goes on with its next pick.
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (std::size_t ui = 0; ui < kActual.size(); ui++) {
        EXPECT_EQ(kActual[ui].m_pkObject, kExpected[ui].m_pkObject);
        EXPECT_EQ(kActual[ui].m_fT, kExpected[ui].m_fT);
        EXPECT_EQ(kActual[ui].m_kPoint, kExpected[ui].m_kPoint);
        EXPECT_EQ(kActual[ui].m_bHasNormal, kExpected[ui].m_bHasNormal);
        EXPECT_EQ(kActual[ui].m_kNormal, kExpected[ui].m_kNormal);
    }
}

TEST_F(NiOBBPickTest, PicksFindWhatEveryTriangleTestFinds) {
    struct Case {
        const char* m_pcName;
        TriangleMesh m_kMesh;
    };
    std::vector<Case> kCases;
    kCases.push_back({"wavy grid", GridMesh(12, 9, 1.0f, true)});
    kCases.push_back({"soup", SoupMesh(3, 400, 6.0f, 1.5f)});
    kCases.push_back({"dense soup", SoupMesh(11, 150, 2.0f, 2.0f)});
    RandomShapes kRandom(41);
    std::uint32_t uiHits = 0;
    for (Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kTree = MakeMeshTree(kCase.m_kMesh);
        ASSERT_TRUE(kTree.m_spRoot);
        NiRefPtr<NiNode> spGeometry = new NiNode;
        NiPoint3 kCenter = NiPoint3::ZERO;
        for (const NiPoint3& kVertex : kTree.m_kMesh.m_kVertices) {
            kCenter += kVertex;
        }
        kCenter *= 1.0f / static_cast<float>(kTree.m_kMesh.VertexCount());
        for (int iPlacement = 0; iPlacement < 4; iPlacement++) {
            NiMatrix3 kRotate;
            kRotate.MakeRotation(kRandom.Uniform(0.0f, 6.0f), kRandom.Direction());
            const NiTransform kWorld(kRotate, kRandom.Point(5.0f), kRandom.Uniform(0.5f, 2.0f));
            // Pick takes the transform from the geometry and the loop reads the placed vertices,
            // so both must be given the same kWorld before a ray is cast.
            spGeometry->SetWorldTransform(kWorld);
            kTree.Place(kWorld);
            const NiPoint3 kTarget = kWorld.TimesPoint(kCenter);
            for (int iRay = 0; iRay < 60; iRay++) {
                // Rays from all around, most aimed near the mesh, some anywhere.
                const NiPoint3 kOrigin = kTarget + kRandom.Point(25.0f);
                NiPoint3 kDirection =
                    iRay % 5 == 0 ? kRandom.Direction() : (kTarget + kRandom.Point(4.0f)) - kOrigin;
                // The direction is not kept at unit length, so the ray parameters have to agree
                // for long and short directions alike.
                kDirection *= kRandom.Uniform(0.2f, 3.0f);
                for (bool bFrontOnly : {true, false}) {
                    for (bool bNormals : {true, false}) {
                        RecordingPickSink kSink(bFrontOnly, bNormals);
                        bool bHit = true;
                        EXPECT_EQ(
                            kTree.m_spRoot->Pick(kOrigin, kDirection, kSink, spGeometry, bHit), 0);
                        const std::vector<PickHit> kExpected = EveryTriangleHits(
                            kTree, spGeometry, kOrigin, kDirection, bFrontOnly, bNormals);
                        ExpectSameHits(SortedHits(kSink.m_kHits), SortedHits(kExpected));
                        // A ray counts once per combination of the two flags: a front-side hit
                        // adds four and a back-side hit two, over the 3 * 4 * 60 * 4 = 2,880 picks
                        // of the test.
                        uiHits += static_cast<std::uint32_t>(kExpected.size());
                    }
                }
            }
        }
    }
    // Enough hits to mean something, and front-only picks leave some out.
    EXPECT_GT(uiHits, 500u);
}

TEST_F(NiOBBPickTest, HitsComeInDescentOrderWithTheFlagOfTheLastTriangle) {
    // Two stacked squares' worth of triangles, z = 0 and z = 1, facing up.
    TriangleMesh kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
    kMesh.m_kList = {0, 1, 2, 3, 4, 5};
    MeshTree kTree = MakeMeshTree(kMesh);
    NiRefPtr<NiNode> spGeometry = new NiNode;
    const std::vector<NiOBBLeaf*> kLeaves = TreeLeaves(kTree.m_spRoot->GetTopNode());
    ASSERT_EQ(kLeaves.size(), 2u);

    RecordingPickSink kSink(true, true);
    bool bHit = false;
    // At x = y = 0.5 the ray is inside both triangles, as 0.5 + 0.5 is less than 2. Starting at z
    // = 5 it meets z = 1 at t = 4 and z = 0 at t = 5.
    kTree.m_spRoot->Pick(NiPoint3(0.5f, 0.5f, 5), NiPoint3(0, 0, -1), kSink, spGeometry, bHit);
    ASSERT_EQ(kSink.m_kHits.size(), 2u);
    EXPECT_TRUE(bHit);
    for (std::size_t ui = 0; ui < 2; ui++) {
        // Which triangle comes first is up to the split, so the expected height is read from the
        // leaf at the same place in the descent. Sorting by distance would be wrong here.
        const float fZ = kLeaves[ui]->GetWorldTriangle()[0]->z;
        ExpectPointNear(kSink.m_kHits[ui].m_kPoint, NiPoint3(0.5f, 0.5f, fZ), 1e-6f);
        EXPECT_NEAR(kSink.m_kHits[ui].m_fT, 5.0f - fZ, 1e-6f);
        EXPECT_EQ(kSink.m_kHits[ui].m_kNormal, NiPoint3::UNIT_Z);
        EXPECT_EQ(kSink.m_kHits[ui].m_pkObject, spGeometry);
    }

    // From below, front faces only: nothing, and the flag says so.
    kSink.m_kHits.clear();
    // The flag starts out true, so the pick has to clear it for the check below to hold.
    bHit = true;
    kTree.m_spRoot->Pick(NiPoint3(0.5f, 0.5f, -5), NiPoint3(0, 0, 1), kSink, spGeometry, bHit);
    EXPECT_TRUE(kSink.m_kHits.empty());
    EXPECT_FALSE(bHit);

    // Between the two: only the lower one is hit, and the flag tells of the last triangle
    // tested, whichever that is.
    kSink.m_bFrontOnly = false;
    kTree.m_spRoot->Pick(NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(0, 0, -1), kSink, spGeometry, bHit);
    ASSERT_EQ(kSink.m_kHits.size(), 1u);
    EXPECT_NEAR(kSink.m_kHits[0].m_kPoint.z, 0.0f, 1e-6f);
    // Going down from z = 0.5 the ray has only the z = 0 triangle ahead of it. The flag is
    // therefore true just when that triangle is in the second leaf; a hit in the first is
    // overwritten by the miss after it.
    EXPECT_EQ(bHit, kLeaves[1]->GetWorldTriangle()[0]->z == 0.0f);

    // A ray missing the top box never reaches a triangle.
    kSink.m_kHits.clear();
    // The flag goes in true and stays true because no triangle is tested: Pick does not reset it
    // on entry, so a caller must look at the sink to tell a hit from a ray that missed the boxes.
    bHit = true;
    kTree.m_spRoot->Pick(NiPoint3(5, 5, 5), NiPoint3(0, 0, -1), kSink, spGeometry, bHit);
    EXPECT_TRUE(kSink.m_kHits.empty());
    EXPECT_TRUE(bHit);
}

TEST_F(NiOBBPickTest, APickTakesTheGeometrysTransform) {
    MeshTree kTree = MakeMeshTree(GridMesh(4, 4, 1.0f, false));
    NiRefPtr<NiNode> spGeometry = new NiNode;
    const NiTransform kWorld(NiMatrix3::IDENTITY, NiPoint3(100, 0, 0), 1.0f);
    spGeometry->SetWorldTransform(kWorld);
    // The root starts under the identity while the geometry stands 100 along x. The stamp of 1
    // after the pick shows that Pick itself took over the geometry's transform.
    kTree.Place(NiTransform());
    // The world vertices follow the caller; the boxes follow the geometry's transform.
    for (std::size_t ui = 0; ui < kTree.m_kWorld.size(); ui++) {
        kTree.m_kWorld[ui] = kWorld.TimesPoint(kTree.m_kMesh.m_kVertices[ui]);
    }
    RecordingPickSink kSink(true, false);
    bool bHit = false;
    kTree.m_spRoot->Pick(NiPoint3(101.5f, 1.25f, 3), NiPoint3(0, 0, -1), kSink, spGeometry, bHit);
    EXPECT_EQ(kTree.m_spRoot->GetUpdateStamp(), 1u);
    EXPECT_EQ(kTree.m_spRoot->GetWorldTransform(), kWorld);
    ASSERT_EQ(kSink.m_kHits.size(), 1u);
    EXPECT_FALSE(kSink.m_kHits[0].m_bHasNormal);
    ExpectPointNear(kSink.m_kHits[0].m_kPoint, NiPoint3(101.5f, 1.25f, 0), 1e-4f);
}

} // namespace
