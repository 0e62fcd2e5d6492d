/*
 * Checks the contact search between two moving collision trees, from its smallest piece up to the
 * callbacks it ends in. First come an edge swept through a plane, point weights in a triangle, the
 * edges of one triangle against another, and two moving boxes; then whole trees run through Find,
 * and last the way ReportContact picks listeners and merges their answers. Expected times and
 * points are mostly worked out by hand, while one test compares the box search with the swept
 * overlap test on generated placements. Output arguments are preloaded with marker values wherever
 * a miss has to leave them alone. Contacts heard by callbacks collect in one shared ContactLog,
 * which has to be reset before each count of what was heard.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/collision/NiOBBContacts.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/RoutineTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Shared start for the tests below. The log is a single object reached through Get, so contacts
// heard in one test would otherwise still be counted in the next.
class NiOBBContactTest : public CollisionTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the log is emptied, so the test body starts with
        // nothing heard.
        CollisionTest::SetUp();
        ContactLog::Get().Reset();
    }
};

// Cosine and sine of 45 degrees. Doubled it gives the square root of 2, which is how far a box of
// half extent 1 reaches along an axis once it is turned by 45 degrees.
constexpr float HALF_SQRT2 = 0.70710678f;

// The geometry objects whose callback MarkGeometry heard.
std::vector<NiAVObject*> g_kMarked;

// MarkGeometry
//   A second callback, told apart from the recording one: notes geometry object A.
std::int32_t MarkGeometry(NiCollisionRecord& kRecord) {
    // Stored as a raw pointer that holds no reference, so an entry must not be followed once its
    // node is released. The test reads only the number of entries.
    g_kMarked.push_back(kRecord.m_pkGeometryA);
    // 0 is the neutral answer: it leaves the combined result of ReportContact at 0.
    return 0;
}

// The tree of a single triangle, moving with kVelocity over fInterval.
MeshTree TriangleTree(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                      const NiPoint3& kVelocity = NiPoint3::ZERO, float fInterval = 1.0f) {
    // Velocity and interval are set on the root after the tree is built. The interval defaults to
    // 1, so a contact time can be read as a fraction of the step unless a test passes another
    // value.
    TriangleMesh kMesh;
    kMesh.m_kVertices = {kP0, kP1, kP2};
    kMesh.m_kList = {0, 1, 2};
    MeshTree kTree = MakeMeshTree(kMesh);
    kTree.m_spRoot->SetVelocity(kVelocity);
    kTree.m_spRoot->SetInterval(fInterval);
    return kTree;
}

// The top node as a leaf. The cast is unchecked, so this fits only trees whose top node is a leaf,
// like those from TriangleTree. The reference points into kTree and is good only as long as the
// tree is.
NiOBBLeaf& LeafOf(MeshTree& kTree) {
    return *static_cast<NiOBBLeaf*>(kTree.m_spRoot->GetTopNode());
}

// A box along the world axes turned by fAngle about the unit axis kAxis.
NiBox TurnedBox(const NiPoint3& kCenter, float fAngle, const NiPoint3& kAxis) {
    // The columns of the rotation are the turned world axes, so they serve directly as the box
    // axes. Extents are left as NiBox sets them, and the cases below count on a half extent of 1.
    NiMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis);
    NiBox kBox;
    kBox.m_kCenter = kCenter;
    for (unsigned int k = 0; k < 3; k++) {
        kBox.m_akAxis[k] = kRotate.GetCol(k);
    }
    return kBox;
}

// An edge moving with m_kW is cut against the plane z = 0 over a step of length 1. The two results
// are the first and last moments of contact with the point for each, and the earlier one must come
// out first whichever end of the edge produced it.
TEST_F(NiOBBContactTest, SweptEdgesCrossThePlaneOnTheirSidesInOrder) {
    struct Case {
        const char* m_pcName;
        NiPoint3 m_kP0;
        NiPoint3 m_kP1;
        NiPoint3 m_kW;
        bool m_bCrosses;
        float m_fT1;
        NiPoint3 m_kPoint1;
        float m_fT2;
        NiPoint3 m_kPoint2;
    };
    const NiPoint3 kOrigin = NiPoint3::ZERO;
    // In "both ends arriving" the ends start at z = 1 and z = 2 and fall at 2 per unit of time, so
    // they land at 0.5 and 1. In "later crossing found first" the first end needs 0.75 and the
    // second 0.25, so the results have to be swapped. An edge at rest through the plane reports
    // the whole step, 0 to 1, with the same point twice. "Above and falling short" drops only 0.5
    // from a height of 1 and misses.
    const Case akCases[] = {
        {"through the plane at both ends",
         {0, 0, -1},
         {0, 0, 1},
         NiPoint3::ZERO,
         true,
         0.0f,
         kOrigin,
         1.0f,
         kOrigin},
        {"lying in the plane",
         {0, 0, 0},
         {1, 0, 0},
         {0, 0, 1},
         true,
         0.0f,
         {0, 0, 0},
         0.0f,
         {1, 0, 0}},
        {"an end sliding in the plane",
         {0, 0, 0},
         {0, 0, 1},
         {1, 0, 0},
         true,
         0.0f,
         {0, 0, 0},
         1.0f,
         {1, 0, 0}},
        {"both ends arriving",
         {0, 0, 1},
         {1, 0, 2},
         {0, 0, -2},
         true,
         0.5f,
         {0, 0, 0},
         1.0f,
         {1, 0, 0}},
        {"later crossing found first",
         {0, 0, 0.75f},
         {1, 0, 0.25f},
         {0, 0, -1},
         true,
         0.25f,
         {1, 0, 0},
         0.75f,
         {0, 0, 0}},
        {"arriving flat at the end",
         {0, 0, 2},
         {1, 0, 2},
         {0, 0, -2},
         true,
         1.0f,
         {0, 0, 0},
         1.0f,
         {1, 0, 0}},
        {"above and rising", {0, 0, 1}, {1, 0, 1}, {0, 0, 1}, false, 0, kOrigin, 0, kOrigin},
        {"above and falling short",
         {0, 0, 1},
         {1, 0, 3},
         {0, 0, -0.5f},
         false,
         0,
         kOrigin,
         0,
         kOrigin},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Marker values show whether the call wrote anything. They are renewed for each case, so a
        // result from the case before cannot pass for an untouched output.
        float fT1 = UNTOUCHED_TIME;
        float fT2 = UNTOUCHED_TIME;
        NiPoint3 kPoint1 = UNTOUCHED;
        NiPoint3 kPoint2 = UNTOUCHED;
        EXPECT_EQ(EdgePlaneCrossing(1.0f, NiPoint3::UNIT_Z, 0.0f, kCase.m_kW, kCase.m_kP0,
                                    kCase.m_kP1, fT1, kPoint1, fT2, kPoint2),
                  kCase.m_bCrosses);
        // A miss must leave the outputs as they were. The times and points in the table mean
        // nothing for these cases, so the comparison below is skipped.
        if (!kCase.m_bCrosses) {
            EXPECT_EQ(fT1, UNTOUCHED_TIME);
            EXPECT_EQ(kPoint2, UNTOUCHED);
            continue;
        }
        EXPECT_NEAR(fT1, kCase.m_fT1, 1e-6f);
        EXPECT_NEAR(fT2, kCase.m_fT2, 1e-6f);
        ExpectPointNear(kPoint1, kCase.m_kPoint1, 1e-6f);
        ExpectPointNear(kPoint2, kCase.m_kPoint2, 1e-6f);
    }
    // The plane's constant counts: z = 2 is met one step earlier.
    float fT1 = 0.0f;
    float fT2 = 0.0f;
    NiPoint3 kPoint1;
    NiPoint3 kPoint2;
    // The normal here has length 2, so the constant 4 describes the plane z = 2 and not z = 4. The
    // edge starts at z = 3 and sinks by 1 per unit of time, which gives time 1 within a step of 2.
    // This also shows that the normal need not be of unit length.
    ASSERT_TRUE(EdgePlaneCrossing(2.0f, NiPoint3(0, 0, 2), 4.0f, NiPoint3(0, 0, -1),
                                  NiPoint3(0, 0, 3), NiPoint3(1, 0, 3), fT1, kPoint1, fT2,
                                  kPoint2));
    EXPECT_NEAR(fT1, 1.0f, 1e-6f);
    ExpectPointNear(kPoint1, NiPoint3(0, 0, 2), 1e-6f);
}

// Guards the side test against underflow. The distances 1e-30 and 2e-30 multiply to 2e-60, far
// below the smallest float, so a check for a product of zero or less would take this edge for one
// that touches the plane.
TEST_F(NiOBBContactTest, TinyDistancesOfOneSignDoNotCross) {
    // Both ends of the edge lie a hair in front of the plane x = 0, at rest: the product of
    // their distances rounds to zero, their signs do not.
    float fT1 = UNTOUCHED_TIME;
    float fT2 = UNTOUCHED_TIME;
    NiPoint3 kPoint1 = UNTOUCHED;
    NiPoint3 kPoint2 = UNTOUCHED;
    EXPECT_FALSE(EdgePlaneCrossing(1.0f, NiPoint3::UNIT_X, 0.0f, NiPoint3::ZERO,
                                   NiPoint3(1e-30f, 0, 0), NiPoint3(2e-30f, 1, 0), fT1, kPoint1,
                                   fT2, kPoint2));
    EXPECT_EQ(fT1, UNTOUCHED_TIME);
    EXPECT_EQ(kPoint1, UNTOUCHED);
    // The same a hair behind it, moving away.
    EXPECT_FALSE(EdgePlaneCrossing(1.0f, NiPoint3::UNIT_X, 0.0f, NiPoint3(-1e-31f, 0, 0),
                                   NiPoint3(-1e-30f, 0, 0), NiPoint3(-3e-30f, 1, 0), fT1, kPoint1,
                                   fT2, kPoint2));
    EXPECT_EQ(fT2, UNTOUCHED_TIME);
}

// A contact does not have to be found for these triangles, but one that is found must have a time
// inside the step and a finite point. The second half then pins down the answers that are certain.
TEST_F(NiOBBContactTest, TrianglesOfTinyValuesTouchWithinTheInterval) {
    // Found by fuzzing: the contacts of triangles whose coordinates or areas come near the
    // smallest floats gave times of -inf and FLT_MAX.
    struct Case {
        const char* m_pcName;
        NiPoint3 m_akA[3];
        NiPoint3 m_kVelocityA;
        NiPoint3 m_akB[3];
        NiPoint3 m_kVelocityB;
        float m_fInterval;
    };
    // Values such as 4.6e-41 are below the smallest normal float and keep only a few bits. In the
    // needle two corners are about 9e-41 apart, so the cross product of its sides is just as small
    // and its square rounds to zero. Dividing by such a square is what yields infinite times.
    const Case akCases[] = {
        {"a thin triangle on itself, x near the smallest floats",
         {{4.60060299e-41f, 1, 0.184615061f},
          {9.20120598e-41f, 2, 0.113662168f},
          {4.60060299e-41f, 1, 0.199495882f}},
         NiPoint3::ZERO,
         {{4.60060299e-41f, 1, 0.184615061f},
          {9.20120598e-41f, 2, 0.113662168f},
          {4.60060299e-41f, 1, 0.199495882f}},
         NiPoint3::ZERO,
         1.0f},
        {"against a needle whose area underflows",
         {{5, 1, -0.189200625f}, {5, 2, -0.166039169f}, {6, 1, -0.239731073f}},
         {-40, 25, 10},
         {{0, 0, 0}, {1.00024414f, 1, 0.184615061f}, {0, 9.18354962e-41f, 0}},
         {30, 0, -20},
         0.1f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kA = TriangleTree(kCase.m_akA[0], kCase.m_akA[1], kCase.m_akA[2],
                                   kCase.m_kVelocityA, kCase.m_fInterval);
        MeshTree kB = TriangleTree(kCase.m_akB[0], kCase.m_akB[1], kCase.m_akB[2],
                                   kCase.m_kVelocityB, kCase.m_fInterval);
        // Both orders are tried, since each triangle's edges are tested against the other's plane
        // and equal times favor the first triangle.
        for (int iOrder = 0; iOrder < 2; iOrder++) {
            NiOBBLeaf& kFirst = LeafOf(iOrder == 0 ? kA : kB);
            NiOBBLeaf& kSecond = LeafOf(iOrder == 0 ? kB : kA);
            float fTime = UNTOUCHED_TIME;
            NiPoint3 kPoint = UNTOUCHED;
            // No else branch: a miss is an accepted answer here, and only a reported contact is
            // checked.
            if (NiOBBLeaf::FirstTriangleContact(kFirst, kSecond, fTime, kPoint)) {
                EXPECT_GE(fTime, 0.0f);
                EXPECT_LE(fTime, kCase.m_fInterval);
                EXPECT_TRUE(std::isfinite(kPoint.x) && std::isfinite(kPoint.y) &&
                            std::isfinite(kPoint.z));
            }
        }
    }
    // The thin triangle lies on itself at the start; the needle has no weights for points
    // and is touched by no edge.
    MeshTree kThin = TriangleTree(akCases[0].m_akA[0], akCases[0].m_akA[1], akCases[0].m_akA[2]);
    MeshTree kSame = TriangleTree(akCases[0].m_akA[0], akCases[0].m_akA[1], akCases[0].m_akA[2]);
    float fTime = UNTOUCHED_TIME;
    NiPoint3 kPoint = UNTOUCHED;
    ASSERT_TRUE(NiOBBLeaf::FirstTriangleContact(LeafOf(kThin), LeafOf(kSame), fTime, kPoint));
    EXPECT_EQ(fTime, 0.0f);
    // MovingTriangleEdgesContact takes a triangle as three pointers to corners, the form
    // GetWorldTriangle returns, so the corners of the table are wrapped the same way.
    const NiPoint3* apkNeedle[3] = {&akCases[1].m_akB[0], &akCases[1].m_akB[1],
                                    &akCases[1].m_akB[2]};
    // The search keeps a contact only if it beats fBest, so FLT_MAX means nothing found so far. It
    // must still be there after the miss.
    float fBest = FLT_MAX;
    EXPECT_FALSE(MovingTriangleEdgesContact(LeafOf(kThin).GetWorldTriangle(), apkNeedle,
                                            NiPoint3(-1, 0, 0), 10.0f, fBest, kPoint));
    EXPECT_EQ(fBest, FLT_MAX);
}

// The weights of a point add up to 1 and rebuild it from the corners. A height above the plane
// drops out: (0.5, 0.5, 7) gets 0.5, 0.25, 0.25, which rebuild (0.5, 0.5, 0). Outside the triangle
// weights turn negative and are not clamped: (-2, 0, 0) is 2 * kA - 1 * kB. A negative weight is
// therefore a sign that a point lies outside.
TEST_F(NiOBBContactTest, BarycentricWeightsRebuildThePoint) {
    const NiPoint3 kA(0, 0, 0);
    const NiPoint3 kB(2, 0, 0);
    const NiPoint3 kC(0, 2, 0);
    struct Case {
        NiPoint3 m_kPoint;
        float m_afWeight[3];
    };
    const Case akCases[] = {
        {kA, {1, 0, 0}},
        {kB, {0, 1, 0}},
        {kC, {0, 0, 1}},
        {{1, 1, 0}, {0, 0.5f, 0.5f}},
        {{0.5f, 0.5f, 7}, {0.5f, 0.25f, 0.25f}},
        {{-2, 0, 0}, {2, -1, 0}},
    };
    for (const Case& kCase : akCases) {
        float afWeight[3];
        Barycentric(kA, kB, kC, kCase.m_kPoint, afWeight);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(afWeight[k], kCase.m_afWeight[k], 1e-6f) << k;
        }
    }
}

// FirstTriangleContact has to give the earliest time at which an edge of either triangle meets the
// other, and the point in world space at that time.
TEST_F(NiOBBContactTest, MovingTrianglesTouchFirstWhereAnEdgeMeetsTheOther) {
    struct Case {
        const char* m_pcName;
        NiPoint3 m_akA[3];
        NiPoint3 m_kVelocityA;
        NiPoint3 m_akB[3];
        NiPoint3 m_kVelocityB;
        bool m_bTouch;
        float m_fTime;
        NiPoint3 m_kPoint;
    };
    // The corner at height 1 falling at 4 lands at 0.25. When the face rises at 2 and the corner
    // sinks at 2, the closing speed and the time are the same, but the point is at z = 0.5,
    // because the face has moved by then. "Passing beside" reaches the plane at (5, 5), outside
    // the face, whose points have x + y of at most 4. "Crossing at the start" gives (1, 0, 0),
    // where an edge of A pierces B, although an edge of B pierces A at the same time.
    const Case akCases[] = {
        {"crossing at the start",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         {{1, 1, -1}, {1, 1, 1}, {1, -3, 0}},
         NiPoint3::ZERO,
         true,
         0.0f,
         {1, 0, 0}},
        {"a corner dropping onto the face",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         {{1, 1, 1}, {2, 1, 3}, {1, 2, 3}},
         {0, 0, -4},
         true,
         0.25f,
         {1, 1, 0}},
        {"the face rising to the corner",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         {0, 0, 2},
         {{1, 1, 1}, {2, 1, 3}, {1, 2, 3}},
         {0, 0, -2},
         true,
         0.25f,
         {1, 1, 0.5f}},
        {"an edge sweeping into the face",
         {{1, 1, 2}, {2.5f, 1, 2}, {2, 1, 4}},
         {0, 0, -4},
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         true,
         0.5f,
         {1, 1, 0}},
        {"lying in the same plane",
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         NiPoint3::ZERO,
         {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}},
         NiPoint3::ZERO,
         true,
         0.0f,
         {0, 0, 0}},
        {"moving apart",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         {{1, 1, 1}, {2, 1, 3}, {1, 2, 3}},
         {0, 0, 4},
         false,
         0,
         {}},
        {"falling short",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         {{1, 1, 1}, {2, 1, 3}, {1, 2, 3}},
         {0, 0, -0.5f},
         false,
         0,
         {}},
        {"passing beside",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         NiPoint3::ZERO,
         {{5, 5, 1}, {6, 5, 3}, {5, 6, 3}},
         {0, 0, -4},
         false,
         0,
         {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        MeshTree kA =
            TriangleTree(kCase.m_akA[0], kCase.m_akA[1], kCase.m_akA[2], kCase.m_kVelocityA);
        // The second tree gets an interval of 99 that must have no effect, since the step is taken
        // from the first leaf's tree. "Falling short" depends on it: from height 1 at speed 0.5
        // the corner would arrive at 2, which is inside 99 but outside 1.
        MeshTree kB =
            TriangleTree(kCase.m_akB[0], kCase.m_akB[1], kCase.m_akB[2], kCase.m_kVelocityB, 99.0f);
        float fTime = UNTOUCHED_TIME;
        NiPoint3 kPoint = UNTOUCHED;
        EXPECT_EQ(NiOBBLeaf::FirstTriangleContact(LeafOf(kA), LeafOf(kB), fTime, kPoint),
                  kCase.m_bTouch);
        if (kCase.m_bTouch) {
            EXPECT_NEAR(fTime, kCase.m_fTime, 1e-5f);
            ExpectPointNear(kPoint, kCase.m_kPoint, 1e-5f);
        } else {
            // Both outputs keep their markers on a miss, so a caller may keep an earlier result in
            // them.
            EXPECT_EQ(fTime, UNTOUCHED_TIME);
            EXPECT_EQ(kPoint, UNTOUCHED);
        }
    }
}

// When contacts tie, the result depends on the order of the arguments. This fixes the rule that
// the first triangle's edges win, so that the reported point does not change unnoticed.
TEST_F(NiOBBContactTest, EqualTimesTakeTheEdgesOfTheFirstTriangle) {
    // Interlocked still triangles: A's long edge pierces B at (3, 1, 0), B's upright edge
    // pierces A at (1, 1, 0), both at time 0.
    MeshTree kA = TriangleTree({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    MeshTree kB = TriangleTree({1, 1, -1}, {1, 1, 1}, {6, 1, 0});
    NiOBBLeaf& kLeafA = LeafOf(kA);
    NiOBBLeaf& kLeafB = LeafOf(kB);
    float fBest = FLT_MAX;
    NiPoint3 kPoint;
    // Only the edges of the first triangle are tested, against the face of the second. At y = 1
    // A's long edge from (4, 0, 0) to (0, 4, 0) has x = 3, which lies within B.
    ASSERT_TRUE(MovingTriangleEdgesContact(kLeafA.GetWorldTriangle(), kLeafB.GetWorldTriangle(),
                                           NiPoint3::ZERO, 1.0f, fBest, kPoint));
    EXPECT_EQ(fBest, 0.0f);
    ExpectPointNear(kPoint, NiPoint3(3, 1, 0), 1e-6f);
    // The best time has to be put back to FLT_MAX: it is 0 from the call before, and the contact
    // at 0 found now would not be earlier.
    fBest = FLT_MAX;
    ASSERT_TRUE(MovingTriangleEdgesContact(kLeafB.GetWorldTriangle(), kLeafA.GetWorldTriangle(),
                                           NiPoint3::ZERO, 1.0f, fBest, kPoint));
    ExpectPointNear(kPoint, NiPoint3(1, 1, 0), 1e-6f);

    float fTime = UNTOUCHED_TIME;
    ASSERT_TRUE(NiOBBLeaf::FirstTriangleContact(kLeafA, kLeafB, fTime, kPoint));
    EXPECT_EQ(fTime, 0.0f);
    ExpectPointNear(kPoint, NiPoint3(3, 1, 0), 1e-6f);
    // With the leaves exchanged, B's edges are searched first, and A's contact at the same time 0
    // does not replace the point already found.
    ASSERT_TRUE(NiOBBLeaf::FirstTriangleContact(kLeafB, kLeafA, fTime, kPoint));
    ExpectPointNear(kPoint, NiPoint3(1, 1, 0), 1e-6f);

    // The best time only ever decreases, and a triangle without area is touched by nothing.
    fBest = -1.0f;
    kPoint = UNTOUCHED;
    // The return value says that an edge touches, not that the result got better. The contact at
    // time 0 is later than -1, so the call returns true while time and point stay as they were.
    EXPECT_TRUE(MovingTriangleEdgesContact(kLeafA.GetWorldTriangle(), kLeafB.GetWorldTriangle(),
                                           NiPoint3::ZERO, 1.0f, fBest, kPoint));
    EXPECT_EQ(fBest, -1.0f);
    EXPECT_EQ(kPoint, UNTOUCHED);
    // Three corners on one line, x = y in the plane of A. Such a triangle has no face to be hit,
    // so B's edges miss it, but its own edges still count and are found on A.
    NiPoint3 akFlat[3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    const NiPoint3* apkFlat[3] = {&akFlat[0], &akFlat[1], &akFlat[2]};
    fBest = FLT_MAX;
    EXPECT_FALSE(MovingTriangleEdgesContact(kLeafB.GetWorldTriangle(), apkFlat, NiPoint3::ZERO,
                                            1.0f, fBest, kPoint));
    EXPECT_TRUE(MovingTriangleEdgesContact(apkFlat, kLeafA.GetWorldTriangle(), NiPoint3::ZERO, 1.0f,
                                           fBest, kPoint));
}

// Two boxes touch once their shadows overlap on every separating axis, so the time is that of the
// last axis to close. If another axis has opened again before that, they miss each other.
TEST_F(NiOBBContactTest, MovingBoxesMeetAtTheLatestAxisUnlessTheyPartFirst) {
    struct Case {
        const char* m_pcName;
        NiBox m_kA;
        NiPoint3 m_kVelocityA;
        NiBox m_kB;
        NiPoint3 m_kVelocityB;
        bool m_bTouch;
        float m_fTime;
        NiPoint3 m_kPoint;
    };
    NiBox kNear;
    kNear.m_kCenter = NiPoint3(0.5f, 0, 0);
    NiBox kFar;
    kFar.m_kCenter = NiPoint3(5, 0, 0);
    const float fSqrt2 = 2.0f * HALF_SQRT2;
    // The box at x = 5 leaves a gap of 5 - 1 - 1 = 3, so speed 4 gives 0.75 and speed 3 gives
    // exactly 1, which still counts. A box turned by 45 degrees reaches 1.414 instead of 1, hence
    // (4 - 1.414) / 4 = 0.646 against a face of B and (5 - 2.828) / 4 = 0.543 for edge against
    // edge. In "parting across before meeting" the boxes separate along y at 2 / 8 = 0.25, before
    // x closes at 0.75. Boxes that overlap at the start give the midpoint of their centers.
    const Case akCases[] = {
        {"overlapping at the start",
         NiBox(),
         NiPoint3::ZERO,
         kNear,
         {1, 0, 0},
         true,
         0.0f,
         {0.25f, 0, 0}},
        {"a face of A", NiBox(), NiPoint3::ZERO, kFar, {-4, 0, 0}, true, 0.75f, {1, 0, 0}},
        {"a face of A at the very end",
         NiBox(),
         NiPoint3::ZERO,
         kFar,
         {-3, 0, 0},
         true,
         1.0f,
         {1, 0, 0}},
        {"a face of B",
         TurnedBox({-5, 0, 0}, 0.78539816f, NiPoint3::UNIT_Z),
         {4, 0, 0},
         NiBox(),
         NiPoint3::ZERO,
         true,
         (4.0f - fSqrt2) / 4.0f,
         {-1, 0, 0}},
        {"edge against edge",
         TurnedBox({0, 0, 0}, 0.78539816f, NiPoint3::UNIT_Z),
         NiPoint3::ZERO,
         TurnedBox({5, 0, 0}, 0.78539816f, NiPoint3::UNIT_Y),
         {-4, 0, 0},
         true,
         (5.0f - 2.0f * fSqrt2) / 4.0f,
         {fSqrt2, 0, 0}},
        {"both moving", NiBox(), {2, 0, 0}, kFar, {-2, 0, 0}, true, 0.75f, {2.5f, 0, 0}},
        {"parting across before meeting", NiBox(), NiPoint3::ZERO, kFar, {-4, 8, 0}, false, 0, {}},
        {"apart throughout", NiBox(), NiPoint3::ZERO, kFar, {-2, 0, 0}, false, 0, {}},
        {"moving away", NiBox(), NiPoint3::ZERO, kFar, {4, 0, 0}, false, 0, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        float fTime = UNTOUCHED_TIME;
        NiPoint3 kPoint = UNTOUCHED;
        EXPECT_EQ(MovingBoxContact(kCase.m_kA, kCase.m_kVelocityA, kCase.m_kB, kCase.m_kVelocityB,
                                   1.0f, fTime, kPoint),
                  kCase.m_bTouch);
        if (kCase.m_bTouch) {
            // The time is compared more tightly than the point, which carries the rounding of the
            // time multiplied by the speeds.
            EXPECT_NEAR(fTime, kCase.m_fTime, 1e-5f);
            ExpectPointNear(kPoint, kCase.m_kPoint, 1e-4f);
        } else {
            EXPECT_EQ(fTime, UNTOUCHED_TIME);
            EXPECT_EQ(kPoint, UNTOUCHED);
        }
    }
}

// Uses two independent methods to check each other on generated pairs. A pair that the swept test
// lets through without a contact being found is passed over, so only the two statements below are
// tested.
TEST_F(NiOBBContactTest, MovingBoxContactsAgreeWithTheSweptOverlapTest) {
    // Wherever the contact search finds a time, the boxes placed at that time overlap; a pair
    // the swept test keeps apart has no contact.
    for (std::uint32_t uiSeed : PLACEMENT_SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < PLACEMENTS_PER_SEED; i++) {
            const NiBox kA = kSource.Box();
            const NiBox kB = kSource.Box();
            const NiPoint3 kVelocityA = kSource.Velocity();
            const NiPoint3 kVelocityB = kSource.Velocity();
            float fTime = 0.0f;
            NiPoint3 kPoint;
            const bool bTouch =
                MovingBoxContact(kA, kVelocityA, kB, kVelocityB, 1.0f, fTime, kPoint);

            // The overlap test works on tree nodes, so each box is put into a node of its own,
            // whose root supplies the velocity. Only the first root is given an interval.
            std::unique_ptr<NiOBBTreeRoot> spRootA = NiOBBTreeTestAccess::NewRoot();
            std::unique_ptr<NiOBBTreeRoot> spRootB = NiOBBTreeTestAccess::NewRoot();
            spRootA->SetVelocity(kVelocityA);
            spRootA->SetInterval(1.0f);
            spRootB->SetVelocity(kVelocityB);
            NiOBBNode kNodeA(spRootA.get());
            NiOBBNode kNodeB(spRootB.get());
            NiOBBTreeTestAccess::SetBox(kNodeA, kA);
            NiOBBTreeTestAccess::SetBox(kNodeB, kB);
            // This has to run while the nodes still hold the boxes at their starting places and
            // the interval is 1, since the same nodes are reused for the still test further down.
            if (!NiOBBNode::BoxesOverlap(kNodeA, kNodeB)) {
                EXPECT_FALSE(bTouch);
            }
            if (!bTouch) {
                continue;
            }
            ASSERT_GE(fTime, 0.0f);
            ASSERT_LE(fTime, 1.0f + 1e-5f);
            NiBox kAtA = kA;
            NiBox kAtB = kB;
            kAtA.m_kCenter += fTime * kVelocityA;
            kAtB.m_kCenter += fTime * kVelocityB;
            NiOBBTreeTestAccess::SetBox(kNodeA, kAtA);
            NiOBBTreeTestAccess::SetBox(kNodeB, kAtB);
            // With an interval of zero the velocities no longer sweep the boxes, so the next
            // overlap test looks at the placed boxes alone.
            spRootA->SetInterval(0.0f);
            EXPECT_TRUE(IsFinite(kPoint));
            // Slack for the rounding of the meeting time.
            NiBox kGrown = kAtA;
            for (float& fExtent : kGrown.m_afExtent) {
                fExtent += 1e-3f;
            }
            NiOBBTreeTestAccess::SetBox(kNodeA, kGrown);
            // At the meeting time the boxes just touch, and rounding could leave a sliver between
            // them, so A is compared with each half extent larger by 0.001. Seed and index are
            // printed to find a failing pair again.
            EXPECT_TRUE(NiOBBNode::BoxesOverlap(kNodeA, kNodeB)) << uiSeed << " " << i;
        }
    }
}

// Covers contacts that carry boxes and no triangles. Still trees report time 0 and the midpoint of
// the two top box centers, and the triangle pointers in the record stay null.
TEST_F(NiOBBContactTest, BoxContactsOfStillTreesMeetAtTheMidpointOfTheirBoxes) {
    // Clouds of triangles, so that the top boxes are thick in every direction.
    MeshTree kA = MakeMeshTree(SoupMesh(5, 30, 1.0f, 1.0f), 100);
    MeshTree kB = MakeMeshTree(SoupMesh(6, 30, 1.0f, 1.0f), 100);
    kB.Place(NiTransform(NiMatrix3::IDENTITY, NiPoint3(0.5f, 0.25f, 0), 1.0f));
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    Listen(spA);
    Listen(spB);
    ContactLog& kLog = ContactLog::Get();

    bool bContact = false;
    EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
              0);
    EXPECT_TRUE(bContact);
    // One contact gives two entries, because both objects listen. Entry 0 is side A's.
    ASSERT_EQ(kLog.m_kHeard.size(), 2u);
    const NiBox& kBoxA = kA.m_spRoot->GetTopNode()->GetWorldBox();
    const NiBox& kBoxB = kB.m_spRoot->GetTopNode()->GetWorldBox();
    const HeardContact& kHeard = kLog.m_kHeard[0];
    EXPECT_EQ(kHeard.m_pkListener, spA);
    EXPECT_EQ(kHeard.m_fTime, 0.0f);
    EXPECT_EQ(kHeard.m_kPoint, (kBoxA.m_kCenter + kBoxB.m_kCenter) * 0.5f);
    EXPECT_EQ(kHeard.m_kNormalA, kBoxA.FaceNormal(kHeard.m_kPoint));
    EXPECT_EQ(kHeard.m_kNormalB, kBoxB.FaceNormal(kHeard.m_kPoint));
    EXPECT_EQ(kHeard.m_ppkTriangleA, nullptr);
    EXPECT_EQ(kHeard.m_ppkModelTriangleB, nullptr);

    // Moving, the box contact comes from the moving boxes.
    kLog.Reset();
    kB.Place(NiTransform(NiMatrix3::IDENTITY, NiPoint3(12, 0, 0), 1.0f));
    // The velocity is given to B and the interval to A, the tree on which Find is called. B starts
    // at x = 12 and approaches at 10 per unit of time, so the boxes meet after the start.
    kB.m_spRoot->SetVelocity(NiPoint3(-10, 0, 0));
    kA.m_spRoot->SetInterval(1.0f);
    EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, -1, -1, bContact),
              0);
    ASSERT_EQ(kLog.m_kHeard.size(), 2u);
    float fTime = 0.0f;
    NiPoint3 kPoint;
    // The expected contact is computed with the same boxes, velocities and step that Find uses.
    // That is why time and point can be compared exactly.
    ASSERT_TRUE(MovingBoxContact(kA.m_spRoot->GetTopNode()->GetWorldBox(), NiPoint3::ZERO,
                                 kB.m_spRoot->GetTopNode()->GetWorldBox(), NiPoint3(-10, 0, 0),
                                 1.0f, fTime, kPoint));
    EXPECT_EQ(kLog.m_kHeard[0].m_fTime, fTime);
    EXPECT_EQ(kLog.m_kHeard[0].m_kPoint, kPoint);
    EXPECT_GT(fTime, 0.0f);
}

// Follows one contact through Find to both listeners. The corner of B at height 1 falls at 4 and
// meets A at time 0.25 in (1, 1, 0). Only side A is given a geometry object, so an exchange of the
// sides can be seen in the record.
TEST_F(NiOBBContactTest, TriangleContactsCarryBothTrianglesInBothSpaces) {
    MeshTree kA = TriangleTree({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    MeshTree kB = TriangleTree({1, 1, 1}, {2, 1, 3}, {1, 2, 3}, {0, 0, -4});
    kA.m_spRoot->SetInterval(1.0f);
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    NiRefPtr<NiNode> spGeometryA = new NiNode;
    Listen(spA);
    Listen(spB);
    ContactLog& kLog = ContactLog::Get();
    bool bContact = false;
    EXPECT_EQ(
        kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, spGeometryA, nullptr, -1, -1, bContact), 0);
    EXPECT_TRUE(bContact);
    ASSERT_EQ(kLog.m_kHeard.size(), 2u);
    const HeardContact& kSideA = kLog.m_kHeard[0];
    EXPECT_EQ(kSideA.m_pkListener, spA);
    EXPECT_NEAR(kSideA.m_fTime, 0.25f, 1e-6f);
    ExpectPointNear(kSideA.m_kPoint, NiPoint3(1, 1, 0), 1e-6f);
    // These compare addresses, not coordinates: the record points at the corners held by the
    // leaves. A listener that wants to keep a triangle longer than the trees live has to copy its
    // corners.
    EXPECT_EQ(kSideA.m_ppkTriangleA, LeafOf(kA).GetWorldTriangle());
    EXPECT_EQ(kSideA.m_ppkTriangleB, LeafOf(kB).GetWorldTriangle());
    EXPECT_EQ(kSideA.m_ppkModelTriangleA, LeafOf(kA).GetModelTriangle());
    EXPECT_EQ(kSideA.m_ppkModelTriangleB, LeafOf(kB).GetModelTriangle());
    // Model corners are those of the tree's own mesh, and world corners, on the next line, those
    // of its placed copy.
    EXPECT_EQ(kSideA.m_ppkModelTriangleA[2], &kA.m_kMesh.m_kVertices[2]);
    EXPECT_EQ(kSideA.m_ppkTriangleB[0], &kB.m_kWorld[0]);
    // The leaves' flat boxes give the planes' normals.
    ExpectPointNear(kSideA.m_kNormalA, NiPoint3::UNIT_Z, 1e-6f);
    // The two sides of B that start at (1, 1, 1). Their cross product is (-2, -2, 1) with length
    // 3, so the normal is (-2/3, -2/3, 1/3). The order of the factors decides its sign.
    const NiPoint3 kNormalB = NiPoint3::NormalizedCross(NiPoint3(1, 0, 2), NiPoint3(0, 1, 2));
    ExpectPointNear(kSideA.m_kNormalB, kNormalB, 1e-5f);

    // Side B hears the same contact from its own point of view.
    const HeardContact& kSideB = kLog.m_kHeard[1];
    EXPECT_EQ(kSideB.m_pkListener, spB);
    EXPECT_EQ(kSideB.m_pkRegisteredA, spB);
    EXPECT_EQ(kSideB.m_pkRegisteredB, spA);
    EXPECT_EQ(kSideB.m_pkGeometryA, nullptr);
    EXPECT_EQ(kSideB.m_pkGeometryB, spGeometryA);
    EXPECT_EQ(kSideB.m_fTime, kSideA.m_fTime);
    EXPECT_EQ(kSideB.m_kPoint, kSideA.m_kPoint);
    EXPECT_EQ(kSideB.m_kNormalA, kSideA.m_kNormalB);
    EXPECT_EQ(kSideB.m_kNormalB, kSideA.m_kNormalA);
    EXPECT_EQ(kSideB.m_ppkTriangleA, kSideA.m_ppkTriangleB);
    EXPECT_EQ(kSideB.m_ppkModelTriangleA, kSideA.m_ppkModelTriangleB);
    EXPECT_EQ(kSideB.m_ppkModelTriangleB, kSideA.m_ppkModelTriangleA);
}

// Depth limits decide whether two leaves that meet are compared by triangles or by boxes alone.
// Among the pairs here only -1, -1 reaches the triangles, and a limit on one side is enough to
// stop at the boxes.
TEST_F(NiOBBContactTest, StillLeavesCompareTrianglesOnlyWithoutDepthLimits) {
    // Overlapping triangles in one plane: an edge lying in the other's plane touches at 0.
    MeshTree kA = TriangleTree({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    MeshTree kB = TriangleTree({-1, -1, 0}, {3, -1, 0}, {-1, 3, 0});
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    // Only A listens, so each Find leaves one entry in the log and not two.
    Listen(spA);
    ContactLog& kLog = ContactLog::Get();
    struct Case {
        std::int32_t m_iDepthA;
        std::int32_t m_iDepthB;
        bool m_bTriangles;
    };
    const Case akCases[] = {{-1, -1, true}, {1, 1, false}, {-1, 1, false}, {3, -2, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_iDepthA) + ", " + std::to_string(kCase.m_iDepthB));
        kLog.Reset();
        bool bContact = false;
        EXPECT_EQ(kA.m_spRoot->Find(kB.m_spRoot.get(), spA, spB, nullptr, nullptr, kCase.m_iDepthA,
                                    kCase.m_iDepthB, bContact),
                  0);
        EXPECT_TRUE(bContact);
        ASSERT_EQ(kLog.m_kHeard.size(), 1u);
        const HeardContact& kHeard = kLog.m_kHeard[0];
        EXPECT_EQ(kHeard.m_fTime, 0.0f);
        // Null triangle pointers are how a listener can tell a box contact from a triangle
        // contact.
        EXPECT_EQ(kHeard.m_ppkTriangleA != nullptr, kCase.m_bTriangles);
        if (kCase.m_bTriangles) {
            ExpectPointNear(kHeard.m_kPoint, NiPoint3::ZERO, 1e-6f);
        } else {
            // Box contacts of still leaves take the midpoint of the box centers, so the point need
            // not lie on either triangle.
            EXPECT_EQ(kHeard.m_kPoint,
                      (LeafOf(kA).GetWorldBox().m_kCenter + LeafOf(kB).GetWorldBox().m_kCenter) *
                          0.5f);
        }
    }
}

// The first part settles who is asked for a side, the second how the answers of both sides become
// one result.
TEST_F(NiOBBContactTest, ReportContactAsksTheRegisteredObjectFirstAndTwoWins) {
    // Who hears side A, by what the registered and geometry objects carry.
    struct Lookup {
        const char* m_pcName;
        bool m_bRegistered;
        bool m_bRegisteredData;
        bool m_bRegisteredCallback;
        bool m_bGeometryCallback;
        int m_iListener; // 0 none, 1 registered, 2 geometry
    };
    g_kMarked.clear();
    // The geometry object is asked only if there is a registered object and it has no collision
    // data. Data without a callback silences the side, even if the geometry object has a callback,
    // and so does a missing registered object.
    const Lookup akLookups[] = {
        {"registered callback", true, true, true, true, 1},
        {"registered data without callback", true, true, false, true, 0},
        {"registered without data", true, false, false, true, 2},
        {"no registered object", false, false, false, true, 0},
        {"nobody listening", true, false, false, false, 0},
    };
    for (const Lookup& kLookup : akLookups) {
        SCOPED_TRACE(kLookup.m_pcName);
        ContactLog::Get().Reset();
        NiRefPtr<NiNode> spRegistered = new NiNode;
        NiRefPtr<NiNode> spGeometry = new NiNode;
        if (kLookup.m_bRegisteredData) {
            // Listen attaches data with the recording callback. Taking the callback away again
            // leaves the data in place, which is the case to be told apart from having no data.
            NiCollisionData* pkData = Listen(spRegistered);
            if (!kLookup.m_bRegisteredCallback) {
                pkData->SetCollideCallback(nullptr);
            }
        }
        if (kLookup.m_bGeometryCallback) {
            // The other callback shows which object was asked: a call for the registered object
            // lands in the log, one for the geometry object in g_kMarked.
            Listen(spGeometry)->SetCollideCallback(&MarkGeometry);
        }
        g_kMarked.clear();
        NiCollisionRecord kRecord;
        kRecord.m_pkRegisteredA =
            kLookup.m_bRegistered ? static_cast<NiAVObject*>(spRegistered) : nullptr;
        kRecord.m_pkGeometryA = spGeometry;
        EXPECT_EQ(NiOBBTreeRoot::ReportContact(kRecord), 0);
        EXPECT_EQ(ContactLog::Get().m_kHeard.size(), kLookup.m_iListener == 1 ? 1u : 0u);
        EXPECT_EQ(g_kMarked.size(), kLookup.m_iListener == 2 ? 1u : 0u);
    }

    // How the two answers combine.
    struct Answers {
        std::int32_t m_iA;
        std::int32_t m_iB;
        std::int32_t m_iResult;
    };
    // 2 from either side gives 2. Otherwise any answer that is not 0 gives 1, including 3 and -1,
    // and only 0 from both gives 0.
    const Answers akAnswers[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {2, 0, 2},  {0, 2, 2},
                                 {1, 2, 2}, {2, 1, 2}, {3, 0, 1}, {0, -1, 1}, {1, 1, 1}};
    NiRefPtr<NiNode> spA = new NiNode;
    NiRefPtr<NiNode> spB = new NiNode;
    Listen(spA);
    Listen(spB);
    for (const Answers& kAnswers : akAnswers) {
        ContactLog::Get().Reset();
        // Answers are handed out in the order of the calls, side A first and then side B.
        ContactLog::Get().m_kAnswers = {kAnswers.m_iA, kAnswers.m_iB};
        NiCollisionRecord kRecord;
        kRecord.m_pkRegisteredA = spA;
        kRecord.m_pkRegisteredB = spB;
        kRecord.m_kNormalA = NiPoint3::UNIT_X;
        EXPECT_EQ(NiOBBTreeRoot::ReportContact(kRecord), kAnswers.m_iResult)
            << kAnswers.m_iA << ", " << kAnswers.m_iB;
        // Both heard it, each as side A; the record is the caller's again afterwards.
        ASSERT_EQ(ContactLog::Get().m_kHeard.size(), 2u);
        EXPECT_EQ(ContactLog::Get().m_kHeard[1].m_pkRegisteredA, spB);
        // For the second call the sides are exchanged, so A's normal shows up as normal B. The
        // exchange is undone before the return, as the checks on kRecord show.
        EXPECT_EQ(ContactLog::Get().m_kHeard[1].m_kNormalB, NiPoint3::UNIT_X);
        EXPECT_EQ(kRecord.m_pkRegisteredA, spA);
        EXPECT_EQ(kRecord.m_kNormalA, NiPoint3::UNIT_X);
    }
}

} // namespace
