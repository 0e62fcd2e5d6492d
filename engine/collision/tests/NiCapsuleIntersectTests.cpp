/*
 * Checks the queries for moving capsules against spheres, capsules and triangles: the tests, which
 * answer only yes or no, and the finds, which also write a contact time, a point and two normals.
 * Tables with answers worked out by hand pin single cases, and seeded random placements compare
 * the queries with plain distances, either sampled over the step or taken to the swept shape. The
 * wrappers start a find's outputs at marker values, so that ExpectFind can tell an output that was
 * written from one that was left alone. The tables hold plain capsule values, and the loops build
 * the volumes from them just before querying.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/NiTriangle.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

// Marks a point or normal that no find has written. Comparing with it exactly works because an
// untouched output keeps its bits, and the contact points expected in the tables lie within a few
// units of the origin.
const NiPoint3 FAR_POINT(FLT_MAX, FLT_MAX, FLT_MAX);
// Negative, so it cannot be mistaken for a contact time, which lies between 0 and the step length,
// nor for FLT_MAX, which a find writes when it has searched without success.
constexpr float UNWRITTEN = -7.0f;

// The tolerance bounds each coordinate on its own, not the distance between the points. The checks
// do not stop the test, so a failure shows all the coordinates that are off.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// A capsule's values: radius, extent, centre and axis.
struct CapsuleValues {
    float fRadius;
    // Measured from the centre to the tip of a cap, radius included, so the segment reaches
    // (extent - radius) to either side of the centre: radius 1 and extent 3 give a segment from -2
    // to 2. A value below the radius makes this half length negative and turns the segment round.
    float fExtent;
    NiPoint3 kCenter;
    NiPoint3 kAxis;

    // Returns a new volume by value. The tables are const while the query wrappers take their
    // volumes by non-const reference, so a caller needs a local volume of its own to pass on.
    NiCapsuleBV Make() const { return NiCapsuleBV(fRadius, fExtent, kCenter, kAxis); }
};

// The capsule of radius 1 along x from (-2, 0, 0) to (2, 0, 0), the others' reference.
const CapsuleValues LONG_X{1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_X};

// What a find wrote; everything starts at a value no find writes.
struct FindResult {
    bool bHit = false;
    // Tells three outcomes apart: still UNWRITTEN when the find returned without touching it,
    // FLT_MAX when the query ran and met nothing, otherwise the contact time within the step.
    float fTime = UNWRITTEN;
    NiPoint3 kPoint = FAR_POINT;
    NiPoint3 kNormalA = FAR_POINT;
    NiPoint3 kNormalB = FAR_POINT;
};

// The expected outcome of a find: the answer, the time (UNWRITTEN when the find must leave
// it, FLT_MAX for the query's no-contact time) and, on true, the point and A's normal.
struct FindExpectation {
    bool bHit;
    float fTime;
    // Used only when bHit is true. The rows for misses leave it empty, and ExpectFind then asks
    // for the FAR_POINT marker instead.
    NiPoint3 kPoint;
    // B's normal has no field because it must be this one negated. Against a sphere or capsule it
    // points from A towards B; against a triangle its sign comes from the triangle's winding,
    // whichever side the capsule is on.
    NiPoint3 kNormalA;
};

// Checks the answer, then the time, then the outputs that belong to that answer. On a miss the
// point and both normals must still hold their markers, so a find that writes any of them before
// giving up fails here.
void ExpectFind(const FindResult& kResult, const FindExpectation& kExpected) {
    EXPECT_EQ(kResult.bHit, kExpected.bHit);
    // The two special times are compared exactly, because they say which way the find returned:
    // UNWRITTEN means that it left the time alone, FLT_MAX that it wrote the no-contact time. Real
    // contact times get a tolerance.
    if (kExpected.fTime == UNWRITTEN || kExpected.fTime == FLT_MAX) {
        EXPECT_EQ(kResult.fTime, kExpected.fTime);
    } else {
        EXPECT_NEAR(kResult.fTime, kExpected.fTime, 2e-3f);
    }
    // Follows the expected answer, not the one found, so a wrong answer is reported together with
    // the outputs that came with it.
    if (kExpected.bHit) {
        // The point gets the same tolerance as the time because it moves with it: on a shape
        // moving at speed 1, a time that is off by 0.001 shifts the point by 0.001. The normals
        // are held to the tighter 1e-4.
        ExpectNear(kResult.kPoint, kExpected.kPoint, 2e-3f);
        ExpectNear(kResult.kNormalA, kExpected.kNormalA, 1e-4f);
        ExpectNear(kResult.kNormalB, -kExpected.kNormalA, 1e-4f);
    } else {
        EXPECT_EQ(kResult.kPoint, FAR_POINT);
        EXPECT_EQ(kResult.kNormalA, FAR_POINT);
        EXPECT_EQ(kResult.kNormalB, FAR_POINT);
    }
}

// The capsule is A and the sphere is B, so kNormalA is the capsule's normal. It always asks for
// normals; a call without them has to go to the query directly.
FindResult FindCapsuleSphere(float fDt, NiCapsuleBV& kCapsule, const NiPoint3& kVCapsule,
                             NiSphereBV& kSphere, const NiPoint3& kVSphere) {
    FindResult kResult;
    kResult.bHit =
        CapsuleSphereFindIntersect(fDt, kCapsule, kVCapsule, kSphere, kVSphere, kResult.fTime,
                                   kResult.kPoint, true, kResult.kNormalA, kResult.kNormalB);
    return kResult;
}

// The first capsule is A, so swapping the arguments swaps the meaning of the two normals.
FindResult FindCapsuleCapsule(float fDt, NiCapsuleBV& kA, const NiPoint3& kVA, NiCapsuleBV& kB,
                              const NiPoint3& kVB) {
    FindResult kResult;
    kResult.bHit = CapsuleCapsuleFindIntersect(fDt, kA, kVA, kB, kVB, kResult.fTime, kResult.kPoint,
                                               true, kResult.kNormalA, kResult.kNormalB);
    return kResult;
}

// The triangle is stored as an origin and two edges, while the query wants three corners: FLOOR
// becomes (-5, -5, 0), (5, -5, 0), (-5, 5, 0). The corners must be passed in this order, since
// exchanging the last two would turn the triangle's normal round and with it both expected
// normals.
FindResult FindCapsuleTri(float fDt, NiCapsuleBV& kCapsule, const NiPoint3& kVCapsule,
                          const NiTriangle& kTri, const NiPoint3& kVTri) {
    const NiPoint3 kP1 = kTri.m_kOrigin + kTri.m_kEdge0;
    const NiPoint3 kP2 = kTri.m_kOrigin + kTri.m_kEdge1;
    FindResult kResult;
    kResult.bHit = CapsuleTriFindIntersect(fDt, kCapsule, kVCapsule, kTri.m_kOrigin, kP1, kP2,
                                           kVTri, kResult.fTime, kResult.kPoint, true,
                                           kResult.kNormalA, kResult.kNormalB);
    return kResult;
}

// Forms the corners with the same sums as FindCapsuleTri, so that the test and the find see
// identical triangles when their answers are compared.
bool TestCapsuleTri(float fDt, NiCapsuleBV& kCapsule, const NiPoint3& kVCapsule,
                    const NiTriangle& kTri, const NiPoint3& kVTri) {
    return CapsuleTriTestIntersect(fDt, kCapsule, kVCapsule, kTri.m_kOrigin,
                                   kTri.m_kOrigin + kTri.m_kEdge0, kTri.m_kOrigin + kTri.m_kEdge1,
                                   kVTri);
}

// The capsule volume --------------------------------------------------------------------

TEST(NiCapsuleVolumeTest, SegmentJoinsTheCapCentres) {
    struct Case {
        const char* pcCase;
        CapsuleValues kValues;
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
    };
    // The expected origin is C - (e - r) A and the expected direction 2 (e - r) A. Along z with
    // radius 0.5 and extent 2 the half length is 1.5, so the segment starts at 3 - 1.5 = 1.5 and
    // is 3 long. In the last row e - r is -1, which puts the origin at x = 1 and makes the
    // direction -2.
    const Case akCases[] = {
        {"default: the unit sphere",
         {1.0f, 1.0f, NiPoint3::ZERO, NiPoint3::UNIT_X},
         NiPoint3::ZERO,
         NiPoint3::ZERO},
        {"along z",
         {0.5f, 2.0f, NiPoint3(1, 2, 3), NiPoint3::UNIT_Z},
         NiPoint3(1, 2, 1.5f),
         NiPoint3(0, 0, 3)},
        {"extent below radius points against the axis",
         {2.0f, 1.0f, NiPoint3::ZERO, NiPoint3::UNIT_X},
         NiPoint3(1, 0, 0),
         NiPoint3(-2, 0, 0)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        const NiCapsuleBV kCapsule = kCase.kValues.Make();
        // Exact comparison is possible because the table uses only whole numbers and halves, which
        // floats hold without rounding.
        EXPECT_EQ(kCapsule.GetCapsule().m_kSegment.m_kOrigin, kCase.kOrigin);
        EXPECT_EQ(kCapsule.GetCapsule().m_kSegment.m_kDirection, kCase.kDirection);
        EXPECT_EQ(kCapsule.GetCapsule().m_fRadius, kCase.kValues.fRadius);
    }
    // With extent equal to radius the segment shrinks to the centre, so this compares the default
    // radius and centre, while the axis leaves no trace in the result.
    EXPECT_EQ(NiCapsuleBV().GetCapsule(), NiCapsuleBV(1.0f, 1.0f).GetCapsule());
}

TEST(NiCapsuleVolumeTest, EqualityComparesTheSegmentAndRadius) {
    // Half length 3 - 1 = 2 along +x. The reversed capsule below has extent 2 * 1 - 3 = -1, so its
    // half length is -2 along -x, which is the same segment with the same start and direction.
    const NiCapsuleBV kCapsule(1.0f, 3.0f, NiPoint3(1, 2, 3), NiPoint3::UNIT_X);
    // Held as the base type, so the comparisons go through the operators of NiBoundingVolume and
    // have to take the concrete type of both sides into account.
    const NiBoundingVolume& kVolume = kCapsule;
    EXPECT_TRUE(kVolume == NiCapsuleBV(1.0f, 3.0f, NiPoint3(1, 2, 3), NiPoint3::UNIT_X));
    // Extent 2r - e along the opposite axis gives the same segment.
    EXPECT_TRUE(kVolume == NiCapsuleBV(1.0f, -1.0f, NiPoint3(1, 2, 3), -NiPoint3::UNIT_X));
    // Keeping the extent at 3 while the radius grows to 1.5 also shortens the half length from 2
    // to 1.5, so the radius and the segment both differ here. The next line changes the axis
    // alone.
    EXPECT_TRUE(kVolume != NiCapsuleBV(1.5f, 3.0f, NiPoint3(1, 2, 3), NiPoint3::UNIT_X));
    EXPECT_TRUE(kVolume != NiCapsuleBV(1.0f, 3.0f, NiPoint3(1, 2, 3), NiPoint3::UNIT_Y));
    // A sphere is no capsule, not even the default capsule's unit sphere.
    const NiBoundingVolume& kDefault = NiCapsuleBV();
    // Binding the temporary capsule to the const reference above keeps it alive until the end of
    // the test, so kDefault is still valid here.
    EXPECT_FALSE(kDefault == NiSphereBV(1.0f, NiPoint3::ZERO));
}

// Capsule against sphere ----------------------------------------------------------------

TEST(NiCapsuleIntersectTest, CapsuleSphereTest) {
    struct Case {
        const char* pcCase;
        CapsuleValues kCapsule;
        NiPoint3 kVCapsule;
        float fSphereRadius;
        NiPoint3 kSphereCenter;
        NiPoint3 kVSphere;
        float fDt;
        bool bHit;
    };
    const CapsuleValues kUnit{1.0f, 1.0f, NiPoint3::ZERO, NiPoint3::UNIT_X};
    const NiPoint3 kStill = NiPoint3::ZERO;
    // LONG_X has its segment from x = -2 to 2, so a sphere of radius 0.5 touches within 1.5 of it,
    // and touching counts as a hit: the centre at x = 3.5 is exactly 1.5 past the end, 3.51 is
    // not. Where the step ends before, the capsule has risen 10 * 0.3 = 3 and is still 2 away.
    // Passing beside at z = 1.6 never comes nearer than 1.6. The sphere that passes through is 5
    // away at both ends, so checking only the ends of the step would miss it.
    const Case akCases[] = {
        {"default capsule is the unit sphere: touching", kUnit, kStill, 1.0f, NiPoint3(0, 2, 0),
         kStill, 1.0f, true},
        {"default capsule is the unit sphere: apart", kUnit, kStill, 1.0f, NiPoint3(0, 2.01f, 0),
         kStill, 1.0f, false},
        {"touching the side at rest", LONG_X, kStill, 0.5f, NiPoint3(1, 1.5f, 0), kStill, 1.0f,
         true},
        {"touching the end cap at rest", LONG_X, kStill, 0.5f, NiPoint3(3.5f, 0, 0), kStill, 1.0f,
         true},
        {"beyond the end cap", LONG_X, kStill, 0.5f, NiPoint3(3.51f, 0, 0), kStill, 1.0f, false},
        {"passing through, outside at both ends", LONG_X, kStill, 0.5f, NiPoint3(0, 5, 0),
         NiPoint3(0, -10, 0), 1.0f, true},
        {"the capsule passing through the sphere", LONG_X, NiPoint3(0, 10, 0), 0.5f,
         NiPoint3(0, 5, 0), kStill, 1.0f, true},
        {"the step ends before", LONG_X, NiPoint3(0, 10, 0), 0.5f, NiPoint3(0, 5, 0), kStill, 0.3f,
         false},
        {"moving alike: the static distance", LONG_X, NiPoint3(0, -10, 0), 0.5f, NiPoint3(0, 5, 0),
         NiPoint3(0, -10, 0), 1.0f, false},
        {"passing beside", LONG_X, kStill, 0.5f, NiPoint3(0, 5, 1.6f), NiPoint3(0, -10, 0), 1.0f,
         false},
        {"a step of no length", LONG_X, kStill, 0.5f, NiPoint3(0, 5, 0), NiPoint3(0, -10, 0), 0.0f,
         false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kCapsule = kCase.kCapsule.Make();
        NiSphereBV kSphere(kCase.fSphereRadius, kCase.kSphereCenter);
        EXPECT_EQ(CapsuleSphereTestIntersect(kCase.fDt, kCapsule, kCase.kVCapsule, kSphere,
                                             kCase.kVSphere),
                  kCase.bHit);
    }
}

TEST(NiCapsuleIntersectTest, CapsuleSphereFind) {
    struct Case {
        const char* pcCase;
        NiPoint3 kVCapsule;
        NiPoint3 kSphereCenter;
        NiPoint3 kVSphere;
        float fDt;
        FindExpectation kExpected;
    };
    // The capsule is LONG_X; the sphere has radius 0.5, so contact is at distance 1.5.
    const NiPoint3 kStill = NiPoint3::ZERO;
    // Onto the side, the centre falls from 5 to 1.5 at speed 1, giving 3.5; onto the end cap it
    // goes from 10 to 3.5 at speed 2, giving 3.25. With the capsule rising, its top is at 3.5 + 1
    // = 4.5 on contact. An overlap counts as contact at 0 even when the sphere is leaving, and its
    // point lies halfway between the centre and the nearest point of the segment. The misses write
    // FLT_MAX, even when there is no relative motion.
    const Case akCases[] = {
        {"onto the side",
         kStill,
         NiPoint3(0, 5, 0),
         NiPoint3(0, -1, 0),
         10.0f,
         {true, 3.5f, NiPoint3(0, 1, 0), NiPoint3(0, 1, 0)}},
        {"onto the end cap",
         kStill,
         NiPoint3(10, 0, 0),
         NiPoint3(-2, 0, 0),
         5.0f,
         {true, 3.25f, NiPoint3(3, 0, 0), NiPoint3(1, 0, 0)}},
        {"both moving: points at the contact time",
         NiPoint3(0, 1, 0),
         NiPoint3(0.5f, 5, 0),
         kStill,
         10.0f,
         {true, 3.5f, NiPoint3(0.5f, 4.5f, 0), NiPoint3(0, 1, 0)}},
        {"touching at rest",
         kStill,
         NiPoint3(1, 0, -1.5f),
         kStill,
         1.0f,
         {true, 0.0f, NiPoint3(1, 0, -1), NiPoint3(0, 0, -1)}},
        {"overlapping: the midpoint",
         kStill,
         NiPoint3(0, 0.5f, 0),
         NiPoint3(0, 5, 0),
         1.0f,
         {true, 0.0f, NiPoint3(0, 0.25f, 0), NiPoint3(0, 1, 0)}},
        {"centre on the segment: the (0, 0, 1) normal",
         kStill,
         NiPoint3(1, 0, 0),
         kStill,
         1.0f,
         {true, 0.0f, NiPoint3(1, 0, 0), NiPoint3(0, 0, 1)}},
        {"parting", kStill, NiPoint3(0, 2, 0), NiPoint3(0, 1, 0), 1.0f, {false, FLT_MAX, {}, {}}},
        {"still approaching at the end",
         kStill,
         NiPoint3(0, 5, 0),
         NiPoint3(0, -1, 0),
         3.0f,
         {false, FLT_MAX, {}, {}}},
        {"moving alike",
         NiPoint3(1, 1, 1),
         NiPoint3(0, 5, 0),
         NiPoint3(1, 1, 1),
         10.0f,
         {false, FLT_MAX, {}, {}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kCapsule = LONG_X.Make();
        NiSphereBV kSphere(0.5f, kCase.kSphereCenter);
        ExpectFind(FindCapsuleSphere(kCase.fDt, kCapsule, kCase.kVCapsule, kSphere, kCase.kVSphere),
                   kCase.kExpected);
    }

    // Without normals the normals stay as they were.
    NiCapsuleBV kCapsule = LONG_X.Make();
    NiSphereBV kSphere(0.5f, NiPoint3(0, 5, 0));
    // The query is called directly because FindCapsuleSphere always asks for normals. The result
    // still supplies the marker values that the last two checks look for.
    FindResult kResult;
    EXPECT_TRUE(CapsuleSphereFindIntersect(10.0f, kCapsule, NiPoint3::ZERO, kSphere,
                                           NiPoint3(0, -1, 0), kResult.fTime, kResult.kPoint, false,
                                           kResult.kNormalA, kResult.kNormalB));
    EXPECT_EQ(kResult.kNormalA, FAR_POINT);
    EXPECT_EQ(kResult.kNormalB, FAR_POINT);
}

// Capsule against capsule ---------------------------------------------------------------

// B in the cases below: radius 0.5, so contact with LONG_X is at distance 1.5.
const NiPoint3 kStillB = NiPoint3::ZERO;

TEST(NiCapsuleIntersectTest, CapsuleCapsuleTest) {
    // The velocities kVA and kVB are world velocities, not relative ones: when both are (0, -10,
    // 0), the capsules stay 5 apart through the whole step and the answer is no.
    struct Case {
        const char* pcCase;
        CapsuleValues kA;
        NiPoint3 kVA;
        CapsuleValues kB;
        NiPoint3 kVB;
        float fDt;
        bool bHit;
    };
    // B mostly has half length 1.5. End to end, B's near end is at 5 - 1.5 = 3.5, which is 1.5
    // past A's end at 2. Sweeping past the end, B stays at x = 4, 2 away from A's end. Along its
    // own axis B's near end starts at 8.5: after 4 it is at 4.5, still 2.5 away, and after 6.5 it
    // reaches 2. Moving across A, the segment from y = -3.5 to -2.5 travels 8 and so passes y = 0.
    const Case akCases[] = {
        {"crossed, exactly the radii apart",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 1.5f, 0), NiPoint3::UNIT_Z},
         kStillB,
         1.0f,
         true},
        {"crossed, just apart",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 1.51f, 0), NiPoint3::UNIT_Z},
         kStillB,
         1.0f,
         false},
        {"side by side, touching",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(3, 1.5f, 0), NiPoint3::UNIT_X},
         kStillB,
         1.0f,
         true},
        {"end to end, touching",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(5, 0, 0), NiPoint3::UNIT_X},
         kStillB,
         1.0f,
         true},
        {"sweeping through",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, -10, 0),
         1.0f,
         true},
        {"A sweeping through",
         LONG_X,
         NiPoint3(0, 10, 0),
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         kStillB,
         1.0f,
         true},
        {"moving alike",
         LONG_X,
         NiPoint3(0, -10, 0),
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, -10, 0),
         1.0f,
         false},
        {"sweeping past the end",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(4, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, -10, 0),
         1.0f,
         false},
        // B sweeping along its own axis: the swept parallelogram has collinear edges.
        {"along its own axis, falling short",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(10, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(-1, 0, 0),
         4.0f,
         false},
        {"along its own axis, arriving",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(10, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(-1, 0, 0),
         6.5f,
         true},
        {"along its own axis, backwards",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(10, 0, 0), -NiPoint3::UNIT_X},
         NiPoint3(-1, 0, 0),
         6.5f,
         true},
        {"along its own axis, away",
         LONG_X,
         kStillB,
         {0.5f, 2.0f, NiPoint3(10, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(1, 0, 0),
         6.5f,
         false},
        {"along its own axis, across A",
         LONG_X,
         kStillB,
         {0.5f, 1.0f, NiPoint3(0, -3, 0), NiPoint3::UNIT_Y},
         NiPoint3(0, 2, 0),
         4.0f,
         true},
        // A short segment swept a short way covers a small parallelogram; A's end above its
        // middle is 0.008 from it, within the radii 0.01.
        {"A's end above a small swept parallelogram",
         {0.005f, 0.025f, NiPoint3(0.025f, 0.025f, 0.028f), NiPoint3::UNIT_Z},
         kStillB,
         {0.005f, 0.03f, NiPoint3(0.025f, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(0, 0.05f, 0),
         1.0f,
         true},
        {"A's end above a small swept parallelogram, out of reach",
         {0.005f, 0.025f, NiPoint3(0.025f, 0.025f, 0.031f), NiPoint3::UNIT_Z},
         kStillB,
         {0.005f, 0.03f, NiPoint3(0.025f, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(0, 0.05f, 0),
         1.0f,
         false},
    };
    // In the two small cases A's half length is 0.025 - 0.005 = 0.02, so its lower end lies at
    // 0.028 - 0.02 = 0.008 or at 0.031 - 0.02 = 0.011, just inside and just outside the radii's
    // sum of 0.01.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kA = kCase.kA.Make();
        NiCapsuleBV kB = kCase.kB.Make();
        EXPECT_EQ(CapsuleCapsuleTestIntersect(kCase.fDt, kA, kCase.kVA, kB, kCase.kVB), kCase.bHit);
        // The same pair seen from B.
        EXPECT_EQ(CapsuleCapsuleTestIntersect(kCase.fDt, kB, kCase.kVB, kA, kCase.kVA), kCase.bHit);
    }
}

TEST(NiCapsuleIntersectTest, CapsuleCapsuleFind) {
    // B's half length is 1.5 throughout. End to end, B's near end goes from 8.5 to 3.5 at speed 1,
    // which takes 5. In the parallel case the gap 4 - 1.5 = 2.5 closes at speed 2 in 1.25, and B's
    // origin at x = -1.5 lies 0.5 along A's segment of length 4, hence s = 0.125. Where the
    // segments cross, the closest points coincide and give no direction, so the normal is the
    // fixed (0, 0, 1). The misses all write FLT_MAX.
    struct Case {
        const char* pcCase;
        NiPoint3 kVA;
        CapsuleValues kB;
        NiPoint3 kVB;
        float fDt;
        FindExpectation kExpected;
    };
    // A is LONG_X.
    const Case akCases[] = {
        {"crossed, B falling onto A",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, -1, 0),
         10.0f,
         {true, 3.5f, NiPoint3(0, 1, 0), NiPoint3(0, 1, 0)}},
        // Parallel segments: A's closest point at s = -d / a = 0.125, B's at its origin.
        {"parallel, B falling onto A",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 0, 4), NiPoint3::UNIT_X},
         NiPoint3(0, 0, -2),
         5.0f,
         {true, 1.25f, NiPoint3(-1.5f, 0, 1), NiPoint3(0, 0, 1)}},
        {"end to end",
         kStillB,
         {0.5f, 2.0f, NiPoint3(10, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(-1, 0, 0),
         10.0f,
         {true, 5.0f, NiPoint3(3, 0, 0), NiPoint3(1, 0, 0)}},
        {"A rising: points at the contact time",
         NiPoint3(0, 1, 0),
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         kStillB,
         10.0f,
         {true, 3.5f, NiPoint3(0, 4.5f, 0), NiPoint3(0, 1, 0)}},
        {"touching at rest",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 1.5f, 0), NiPoint3::UNIT_Z},
         kStillB,
         1.0f,
         {true, 0.0f, NiPoint3(0, 1, 0), NiPoint3(0, 1, 0)}},
        {"overlapping: the midpoint",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 1, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, 3, 0),
         1.0f,
         {true, 0.0f, NiPoint3(0, 0.5f, 0), NiPoint3(0, 1, 0)}},
        {"crossing segments: the (0, 0, 1) normal",
         kStillB,
         {0.5f, 2.0f, NiPoint3::ZERO, NiPoint3::UNIT_Y},
         kStillB,
         1.0f,
         {true, 0.0f, NiPoint3::ZERO, NiPoint3(0, 0, 1)}},
        {"parting",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 2, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, 1, 0),
         1.0f,
         {false, FLT_MAX, {}, {}}},
        {"still approaching at the end",
         kStillB,
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(0, -1, 0),
         3.0f,
         {false, FLT_MAX, {}, {}}},
        {"moving alike",
         NiPoint3(2, 0, 0),
         {0.5f, 2.0f, NiPoint3(0, 5, 0), NiPoint3::UNIT_Z},
         NiPoint3(2, 0, 0),
         10.0f,
         {false, FLT_MAX, {}, {}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kA = LONG_X.Make();
        NiCapsuleBV kB = kCase.kB.Make();
        ExpectFind(FindCapsuleCapsule(kCase.fDt, kA, kCase.kVA, kB, kCase.kVB), kCase.kExpected);
    }
}

// Capsule against triangle --------------------------------------------------------------

// A large triangle in the plane z = 0 covering x + y <= 0 near the origin; its unit normal
// (p1 - p0) × (p2 - p0) is +z, and the N = e1 × e0 of the plane check is -z.
const NiTriangle FLOOR(NiPoint3(-5, -5, 0), NiPoint3(10, 0, 0), NiPoint3(0, 10, 0));

// An upright capsule of radius 0.5 whose segment runs from 0.5 below to 0.5 above its centre.
CapsuleValues Upright(const NiPoint3& kCenter) {
    // The tips lie 1 above and 1 below the centre, so a capsule centred at z = 3 has to fall 2
    // before it touches a floor at z = 0.
    return {0.5f, 1.0f, kCenter, NiPoint3::UNIT_Z};
}

TEST(NiCapsuleIntersectTest, CapsuleTriTest) {
    struct Case {
        const char* pcCase;
        CapsuleValues kCapsule;
        NiPoint3 kVCapsule;
        NiTriangle kTri;
        NiPoint3 kVTri;
        float fDt;
        bool bHit;
    };
    const NiPoint3 kStill = NiPoint3::ZERO;
    // The segment runs from x = -2 to 0 at a height equal to the radius, so the side just touches
    // the floor. Touching has to count as a hit.
    const CapsuleValues kFlat{0.5f, 1.5f, NiPoint3(-1, -2, 0.5f), NiPoint3::UNIT_X};
    // A triangle hanging in the plane y = 0.025 with its lowest vertex at z = 0.008.
    const NiTriangle kHanging = NiTriangle::FromVertices(
        NiPoint3(0.025f, 0.025f, 0.008f), NiPoint3(0, 0.025f, 1), NiPoint3(0.05f, 0.025f, 1));
    // Falling short, the lower tip goes from 2 to 1 and stays above the floor. Beside the floor,
    // (2, 2) is 4 / sqrt(2), about 2.8, from the edge x + y = 0, well past the radius 0.5. Sliding
    // in, the segment moves from x = -7 to the edge at x = -5. From below the upper tip starts at
    // z = -2: a step of 1 leaves it at -1, and a step of 2.5 carries it to 0.5, through the plane.
    const Case akCases[] = {
        {"lying on it at rest", kFlat, kStill, FLOOR, kStill, 1.0f, true},
        {"just above it at rest",
         {0.5f, 1.5f, NiPoint3(-1, -2, 0.6f), NiPoint3::UNIT_X},
         kStill,
         FLOOR,
         kStill,
         1.0f,
         false},
        {"through it at rest", Upright(NiPoint3(-1, -2, 0)), kStill, FLOOR, kStill, 1.0f, true},
        {"crossing the plane", Upright(NiPoint3(-1, -2, 3)), NiPoint3(0, 0, -10), FLOOR, kStill,
         1.0f, true},
        {"crossing the plane from below", Upright(NiPoint3(-1, -2, -3)), NiPoint3(0, 0, 10), FLOOR,
         kStill, 1.0f, true},
        {"the triangle rising through it", Upright(NiPoint3(-1, -2, 3)), kStill, FLOOR,
         NiPoint3(0, 0, 10), 1.0f, true},
        {"moving alike above it", Upright(NiPoint3(-1, -2, 3)), NiPoint3(0, 0, -10), FLOOR,
         NiPoint3(0, 0, -10), 1.0f, false},
        {"falling short of it", Upright(NiPoint3(-1, -2, 3)), NiPoint3(0, 0, -1), FLOOR, kStill,
         1.0f, false},
        {"crossing the plane beside it", Upright(NiPoint3(2, 2, 3)), NiPoint3(0, 0, -10), FLOOR,
         kStill, 1.0f, false},
        {"sliding into its edge",
         {0.5f, 1.5f, NiPoint3(-7, 0, 0), NiPoint3::UNIT_Y},
         NiPoint3(2, 0, 0),
         FLOOR,
         kStill,
         1.0f,
         true},
        // The plane check: the bounding sphere (radius 1) wholly on one side.
        {"above, moving away", Upright(NiPoint3(-1, -2, 3)), NiPoint3(0, 0, 1), FLOOR, kStill, 1.0f,
         false},
        {"above, moving along it", Upright(NiPoint3(-1, -2, 3)), NiPoint3(1, 0, 0), FLOOR, kStill,
         1.0f, false},
        {"below, moving away", Upright(NiPoint3(-1, -2, -3)), NiPoint3(0, 0, -1), FLOOR, kStill,
         1.0f, false},
        {"below, approaching but not reaching", Upright(NiPoint3(-1, -2, -3)), NiPoint3(0, 0, 1),
         FLOOR, kStill, 1.0f, false},
        {"below, reaching the plane", Upright(NiPoint3(-1, -2, -3)), NiPoint3(0, 0, 1), FLOOR,
         kStill, 2.5f, true},
        // The capsule's segment sweeps a small parallelogram (0.05 by 0.05) right under the
        // triangle's lowest vertex, 0.008 away, within the radius 0.01.
        {"a vertex above a small swept parallelogram",
         {0.01f, 0.035f, NiPoint3(0.025f, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(0, 0.05f, 0),
         kHanging,
         kStill,
         1.0f,
         true},
        {"a vertex above a small swept parallelogram, out of reach",
         {0.007f, 0.032f, NiPoint3(0.025f, 0, 0), NiPoint3::UNIT_X},
         NiPoint3(0, 0.05f, 0),
         kHanging,
         kStill,
         1.0f,
         false},
    };
    // The two small cases sweep the same segment, since 0.035 - 0.01 and 0.032 - 0.007 both give
    // the half length 0.025. Only the radius differs: 0.01 reaches the vertex 0.008 away, 0.007
    // does not.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kCapsule = kCase.kCapsule.Make();
        EXPECT_EQ(TestCapsuleTri(kCase.fDt, kCapsule, kCase.kVCapsule, kCase.kTri, kCase.kVTri),
                  kCase.bHit);
    }
}

TEST(NiCapsuleIntersectTest, CapsuleTriFind) {
    struct Case {
        const char* pcCase;
        CapsuleValues kCapsule;
        NiPoint3 kVCapsule;
        NiPoint3 kVTri;
        float fDt;
        FindExpectation kExpected;
    };
    // The triangle is FLOOR; the capsule's normal is always the triangle's normal negated.
    const NiPoint3 kStill = NiPoint3::ZERO;
    // The sign comes from the winding of FLOOR and not from the side of the approach, so the
    // capsule rising from below expects this normal too.
    const NiPoint3 kDown(0, 0, -1);
    // The misses come in two kinds. When the find gives up early, because there is next to no
    // relative motion or the plane check rules contact out, the time stays UNWRITTEN; once it has
    // searched, it writes FLT_MAX. On contact the lower tip falls from 2 to 0 at speed 1, giving
    // 2, and a rising triangle has its point at z = 2 by then. An overlap gives time 0 even though
    // the capsule is leaving at speed 5.
    const Case akCases[] = {
        {"overlapping: time 0, the closest triangle point",
         Upright(NiPoint3(-1, -2, 0.9f)),
         NiPoint3(0, 0, 5),
         kStill,
         1.0f,
         {true, 0.0f, NiPoint3(-1, -2, 0), kDown}},
        {"touching at rest",
         Upright(NiPoint3(-1, -2, 1)),
         kStill,
         kStill,
         1.0f,
         {true, 0.0f, NiPoint3(-1, -2, 0), kDown}},
        {"falling onto it",
         Upright(NiPoint3(-1, -2, 3)),
         NiPoint3(0, 0, -1),
         kStill,
         5.0f,
         {true, 2.0f, NiPoint3(-1, -2, 0), kDown}},
        {"rising onto it from below",
         Upright(NiPoint3(-1, -2, -3)),
         NiPoint3(0, 0, 1),
         kStill,
         5.0f,
         {true, 2.0f, NiPoint3(-1, -2, 0), kDown}},
        {"the triangle rising: its point at the contact time",
         Upright(NiPoint3(-1, -2, 3)),
         kStill,
         NiPoint3(0, 0, 1),
         5.0f,
         {true, 2.0f, NiPoint3(-1, -2, 2), kDown}},
        {"still approaching at the end: the query's time",
         Upright(NiPoint3(-1, -2, 3)),
         NiPoint3(0, 0, -1),
         kStill,
         1.5f,
         {false, FLT_MAX, {}, {}}},
        {"missing beside it: the query's time",
         Upright(NiPoint3(2, 2, 3)),
         NiPoint3(0, 0, -1),
         kStill,
         5.0f,
         {false, FLT_MAX, {}, {}}},
        {"hardly moving: time not written",
         Upright(NiPoint3(-1, -2, 1.2f)),
         NiPoint3(0, 0, -0.003f),
         kStill,
         1.0f,
         {false, UNWRITTEN, {}, {}}},
        {"moving alike: time not written",
         Upright(NiPoint3(-1, -2, 3)),
         NiPoint3(0, 0, -1),
         NiPoint3(0, 0, -1),
         5.0f,
         {false, UNWRITTEN, {}, {}}},
        {"above, moving away: time not written",
         Upright(NiPoint3(-1, -2, 3)),
         NiPoint3(0, 0, 1),
         kStill,
         5.0f,
         {false, UNWRITTEN, {}, {}}},
        {"below, moving along it: time not written",
         Upright(NiPoint3(-1, -2, -3)),
         NiPoint3(1, 0, 0),
         kStill,
         5.0f,
         {false, UNWRITTEN, {}, {}}},
        {"below, falling short of the plane: time not written",
         Upright(NiPoint3(-1, -2, -3)),
         NiPoint3(0, 0, 1),
         kStill,
         1.0f,
         {false, UNWRITTEN, {}, {}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kCapsule = kCase.kCapsule.Make();
        ExpectFind(FindCapsuleTri(kCase.fDt, kCapsule, kCase.kVCapsule, FLOOR, kCase.kVTri),
                   kCase.kExpected);
    }

    // |W|² · dt just above the bound searches (and the query writes its time).
    NiCapsuleBV kCapsule = Upright(NiPoint3(-1, -2, 1.2f)).Make();
    // Here |W|² · dt is 0.004² = 1.6e-5, against 0.003² = 9e-6 in the table's hardly moving case.
    // The tip hangs 0.2 above the floor and cannot reach it at either speed, so only the time
    // shows which way the find returned.
    const FindResult kSlow = FindCapsuleTri(1.0f, kCapsule, NiPoint3(0, 0, -0.004f), FLOOR, kStill);
    EXPECT_FALSE(kSlow.bHit);
    EXPECT_EQ(kSlow.fTime, FLT_MAX);
}

// Tests against finds over random placements --------------------------------------------

constexpr std::uint32_t SEEDS[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};

// The seed given to the inherited constructor determines the placements, so a failure can be
// repeated from the seed and index in its trace. The order of the draws matters: adding one in a
// loop changes the placements that follow it.
class PlacementSource : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    // The radius is drawn first because the extent builds on it. Adding a value from 0 to 2 makes
    // the half length 0 to 2, so these segments are never turned round, though they may be very
    // short.
    NiCapsuleBV Capsule() {
        const float fRadius = Uniform(0.2f, 1.0f);
        return NiCapsuleBV(fRadius, fRadius + Uniform(0.0f, 2.0f), Point(2.0f), Direction());
    }
};

// The gap (distance minus the radii) of a pair at time t, sampled over the step: whether it
// clearly closes, clearly stays open (by 10 percent of the radii either way), or neither; and
// the first time it closes, found by bisection.
struct SampledStep {
    // UNCLEAR covers grazing steps, where a sampled distance cannot settle the answer.
    // ExpectAgreement checks nothing for them.
    enum Verdict { MEET, APART, UNCLEAR } eVerdict;
    // Stays 0 when no sample was closed, and also when the pair is in contact from the start,
    // where 0 is the right time.
    float fFirstContact;
};

// Takes kGap as any callable that maps a time to distance minus radii, so one sampler serves all
// three kinds of pair. It first walks the step in equal parts to get the verdict, then narrows
// down the first closing between two neighbouring samples.
template <class TGap>
SampledStep SampleStep(float fDt, float fRadii, const TGap& kGap) {
    constexpr int STEPS = 400;
    float fLeast = INFINITY;
    int iFirst = -1;
    // Runs to STEPS inclusive, so that both the start and the end of the step are sampled.
    for (int i = 0; i <= STEPS; i++) {
        const float fGap = kGap(fDt * static_cast<float>(i) / STEPS);
        fLeast = std::min(fLeast, fGap);
        // Keeps only the first closed sample. Later ones would belong to the time spent inside
        // each other or to a second approach.
        if (iFirst < 0 && fGap <= 0.0f) {
            iFirst = i;
        }
    }
    SampledStep kStep{SampledStep::UNCLEAR, 0.0f};
    // With radii adding up to 1.5 the least gap must fall below -0.15 to count as meeting and stay
    // above 0.15 to count as apart. The band between absorbs what lies between two samples and the
    // rounding in the queries.
    if (fLeast < -0.1f * fRadii) {
        kStep.eVerdict = SampledStep::MEET;
    } else if (fLeast > 0.1f * fRadii) {
        kStep.eVerdict = SampledStep::APART;
    }
    // Index 0 means contact at the start, with no open sample before it to bracket the closing, so
    // the time is left at 0.
    if (iFirst > 0) {
        float fLow = fDt * static_cast<float>(iFirst - 1) / STEPS;
        float fHigh = fDt * static_cast<float>(iFirst) / STEPS;
        // The gap is open at fLow and closed at fHigh before and after every pass, because the
        // conditional picks which of the two bounds receives the middle. With a step of 2 and
        // sample 141 closed first, the bracket starts as 0.7 to 0.705, and 30 halvings take it
        // below what a float can resolve.
        for (int i = 0; i < 30; i++) {
            const float fMid = 0.5f * (fLow + fHigh);
            (kGap(fMid) <= 0.0f ? fHigh : fLow) = fMid;
        }
        // The upper bound is the side known to be closed, so the result is a time at which the
        // shapes touch.
        kStep.fFirstContact = fHigh;
    }
    return kStep;
}

// Holds the test and the find to the same sampled verdict, which also makes them agree with each
// other.
void ExpectAgreement(const SampledStep& kStep, float fDt, bool bTest, const FindResult& kFind) {
    if (kStep.eVerdict == SampledStep::UNCLEAR) {
        return;
    }
    const bool bMeet = kStep.eVerdict == SampledStep::MEET;
    EXPECT_EQ(bTest, bMeet);
    EXPECT_EQ(kFind.bHit, bMeet);
    // Times are compared only when both sides report contact. On a wrong miss the time is a marker
    // or FLT_MAX, and the check above has already failed.
    if (bMeet && kFind.bHit) {
        // The samples alone lie fDt / 400 = 0.0025 fDt apart, coarser than this tolerance, which
        // is why SampleStep refines the time by bisection.
        EXPECT_NEAR(kFind.fTime, kStep.fFirstContact, 2e-3f * fDt);
    }
}

TEST(NiCapsuleIntersectTest, TestsAgreeWithFindsOverRandomPlacements) {
    int iMeetings = 0;
    for (std::uint32_t uiSeed : SEEDS) {
        SCOPED_TRACE(uiSeed);
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < 20; i++) {
            const float fDt = kSource.Uniform(0.5f, 2.0f);

            NiCapsuleBV kCapsule = kSource.Capsule();
            NiSphereBV kSphere(kSource.Uniform(0.2f, 1.0f), kSource.Point(4.0f));
            NiPoint3 kVA = kSource.Point(3.0f);
            NiPoint3 kVB = kSource.Point(3.0f);
            const float fSphereRadii = kCapsule.GetRadius() + kSphere.GetRadius();
            // The reference moves both shapes by their own velocities to time fT and measures the
            // distance there. It uses neither the query under test nor the relative velocity, so a
            // mistake in how a query combines the two motions shows up as a disagreement.
            const SampledStep kSphereStep = SampleStep(fDt, fSphereRadii, [&](float fT) {
                // A copy, so that shifting it does not move the capsule that the queries use
                // afterwards.
                NiSegment kSeg = kCapsule.GetCapsule().m_kSegment;
                kSeg.m_kOrigin += fT * kVA;
                float fR;
                return std::sqrt(SqrDistPointSegment(kSphere.GetCenter() + fT * kVB, kSeg, fR)) -
                       fSphereRadii;
            });
            ExpectAgreement(kSphereStep, fDt,
                            CapsuleSphereTestIntersect(fDt, kCapsule, kVA, kSphere, kVB),
                            FindCapsuleSphere(fDt, kCapsule, kVA, kSphere, kVB));
            iMeetings += kSphereStep.eVerdict == SampledStep::MEET;

            NiCapsuleBV kOther = kSource.Capsule();
            const float fCapsuleRadii = kCapsule.GetRadius() + kOther.GetRadius();
            const SampledStep kCapsuleStep = SampleStep(fDt, fCapsuleRadii, [&](float fT) {
                NiSegment kSegA = kCapsule.GetCapsule().m_kSegment;
                NiSegment kSegB = kOther.GetCapsule().m_kSegment;
                // Moving the origin moves the whole segment, because the other end is stored as a
                // direction from it.
                kSegA.m_kOrigin += fT * kVA;
                kSegB.m_kOrigin += fT * kVB;
                float fS, fR;
                return std::sqrt(SqrDistSegmentSegment(kSegA, kSegB, fS, fR)) - fCapsuleRadii;
            });
            ExpectAgreement(kCapsuleStep, fDt,
                            CapsuleCapsuleTestIntersect(fDt, kCapsule, kVA, kOther, kVB),
                            FindCapsuleCapsule(fDt, kCapsule, kVA, kOther, kVB));
            iMeetings += kCapsuleStep.eVerdict == SampledStep::MEET;

            // The last two values are edges from the first, not corners, so the triangle stays
            // within reach of its random origin.
            const NiTriangle kTri(kSource.Point(4.0f), kSource.Point(3.0f), kSource.Point(3.0f));
            // The triangle adds no radius, so the gap subtracts the capsule's alone, and the
            // unclear band is a tenth of that radius.
            const SampledStep kTriStep = SampleStep(fDt, kCapsule.GetRadius(), [&](float fT) {
                NiSegment kSeg = kCapsule.GetCapsule().m_kSegment;
                kSeg.m_kOrigin += fT * kVA;
                NiTriangle kMoved = kTri;
                kMoved.m_kOrigin += fT * kVB;
                float fR, fS, fU;
                return std::sqrt(SqrDistSegmentTriangle(kSeg, kMoved, fR, fS, fU)) -
                       kCapsule.GetRadius();
            });
            ExpectAgreement(kTriStep, fDt, TestCapsuleTri(fDt, kCapsule, kVA, kTri, kVB),
                            FindCapsuleTri(fDt, kCapsule, kVA, kTri, kVB));
            iMeetings += kTriStep.eVerdict == SampledStep::MEET;
        }
    }
    // The table holds meetings as well as misses.
    EXPECT_GT(iMeetings, 60);
    // Ten seeds with 20 placements and 3 pairs make 600 steps. The two bounds demand that more
    // than 60 of them clearly meet and more than 60 do not, so that neither answer goes nearly
    // untried.
    EXPECT_LT(iMeetings, 540);
}

// Degenerate capsules and triangles -----------------------------------------------------

// The capsule-capsule test skips the swept distance when bounding boxes already lie apart; it
// must answer exactly as the distance itself over placements near and far, touching included.
TEST(NiCapsuleIntersectTest, TheBoundShortcutNeverChangesTheCapsuleCapsuleAnswer) {
    int iMet = 0;
    int iApart = 0;
    for (std::uint32_t uiSeed : SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < 2000; i++) {
            NiCapsuleBV kA = kSource.Capsule();
            NiCapsuleBV kB = kSource.Capsule();
            const NiPoint3 kVA = kSource.Point(3.0f);
            // Every tenth placement gives both capsules the same velocity, which makes kW exactly
            // zero and sends the pair down the static branch. Random velocities would hardly ever
            // produce that.
            const NiPoint3 kVB = i % 10 == 0 ? kVA : kSource.Point(3.0f);
            const float fDt = kSource.Uniform(0.1f, 1.0f);
            const NiSegment& kSegA = kA.GetCapsule().m_kSegment;
            const NiSegment& kSegB = kB.GetCapsule().m_kSegment;
            // Seen from A, B moves by kW alone. Over the step its segment covers a parallelogram
            // spanned by its own direction and fDt * kW, and the least distance from A's segment
            // to that is the least distance during the step. With kW zero the parallelogram
            // collapses to the segment, which is measured directly.
            const NiPoint3 kW = kVB - kVA;
            float fS;
            float fT;
            float fSegment;
            const float fSqrDist =
                kW == NiPoint3::ZERO
                    ? SqrDistSegmentSegment(kSegA, kSegB, fS, fT)
                    : SqrDistSegmentParallelogram(
                          kSegA, NiTriangle(kSegB.m_kOrigin, kSegB.m_kDirection, fDt * kW),
                          fSegment, fS, fT);
            // Radii that make this pair just touch, and just miss, besides its own.
            const float fDist = std::sqrt(fSqrDist);
            // Besides the pair's own radii this asks for sums at and just under the measured
            // distance, where a bound that is slightly too tight would change the answer.
            for (float fRadii : {kA.GetRadius() + kB.GetRadius(), fDist, fDist * 0.999f}) {
                // The extent stays while the radius changes, so the segment changes as well:
                // extent 2 has half length 1.5 with radius 0.5 but only 1 with radius 1. That is
                // why the distance is measured again below for the capsules that are really
                // queried.
                NiCapsuleBV kSmallA(0.5f * fRadii, kA.GetExtent(), kA.GetCenter(), kA.GetAxis());
                NiCapsuleBV kSmallB(0.5f * fRadii, kB.GetExtent(), kB.GetCenter(), kB.GetAxis());
                // Read back from the capsules instead of reusing fRadii, so that the expected
                // answer adds up the same rounded radii that the query is given.
                const float fSum = kSmallA.GetRadius() + kSmallB.GetRadius();
                const NiSegment& kUsedA = kSmallA.GetCapsule().m_kSegment;
                const NiSegment& kUsedB = kSmallB.GetCapsule().m_kSegment;
                const float fUsed =
                    kW == NiPoint3::ZERO
                        ? SqrDistSegmentSegment(kUsedA, kUsedB, fS, fT)
                        : SqrDistSegmentParallelogram(
                              kUsedA, NiTriangle(kUsedB.m_kOrigin, kUsedB.m_kDirection, fDt * kW),
                              fSegment, fS, fT);
                // Compares squares and counts equality as contact. The query has to match this
                // without any tolerance, so the bounding boxes may only skip pairs that this
                // comparison rejects too.
                const bool bExpected = fUsed <= fSum * fSum;
                EXPECT_EQ(CapsuleCapsuleTestIntersect(fDt, kSmallA, kVA, kSmallB, kVB), bExpected)
                    << "seed " << uiSeed << " placement " << i;
                (bExpected ? iMet : iApart)++;
            }
        }
    }
    // The loops make 10 * 2000 * 3 = 60000 checks. Asking for over 1000 of each outcome keeps the
    // test from passing on one kind of answer alone.
    EXPECT_GT(iMet, 1000);
    EXPECT_GT(iApart, 1000);
}

TEST(NiCapsuleIntersectTest, DegenerateShapesGiveFiniteAnswers) {
    // A capsule with extent equal to radius is a sphere of that radius at its centre.
    PlacementSource kSource(7);
    for (int i = 0; i < 40; i++) {
        SCOPED_TRACE(i);
        const float fDt = kSource.Uniform(0.5f, 2.0f);
        const float fRadius = kSource.Uniform(0.2f, 1.0f);
        const NiPoint3 kCenter = kSource.Point(2.0f);
        NiCapsuleBV kBall(fRadius, fRadius, kCenter, kSource.Direction());
        NiCapsuleBV kOther = kSource.Capsule();
        NiSphereBV kSphere(kSource.Uniform(0.2f, 1.0f), kSource.Point(3.0f));
        const NiPoint3 kV0 = kSource.Point(3.0f);
        const NiPoint3 kV1 = kSource.Point(3.0f);
        // Subtracting a float from itself gives exactly 0, so the segment has no length whatever
        // axis was drawn. The rest of the loop relies on that, hence the assertion that stops the
        // test.
        ASSERT_EQ(kBall.GetCapsule().m_kSegment.m_kDirection, NiPoint3::ZERO);

        // As a sphere against a sphere: the sphere's path against the ball's centre.
        NiSegment kPath(kSphere.GetCenter(), fDt * (kV1 - kV0));
        float fR;
        const float fRadii = fRadius + kSphere.GetRadius();
        EXPECT_EQ(CapsuleSphereTestIntersect(fDt, kBall, kV0, kSphere, kV1),
                  SqrDistPointSegment(kCenter, kPath, fR) <= fRadii * fRadii);

        // Against a capsule, from either side (the zero-length segment in every branch).
        const bool bBallFirst = CapsuleCapsuleTestIntersect(fDt, kBall, kV0, kOther, kV1);
        EXPECT_EQ(bBallFirst, CapsuleCapsuleTestIntersect(fDt, kOther, kV1, kBall, kV0));
        const FindResult kFind = FindCapsuleCapsule(fDt, kBall, kV0, kOther, kV1);
        // A NaN fails this check as well, since its comparisons are all false, and so does
        // UNWRITTEN, which is negative.
        EXPECT_TRUE(kFind.fTime == FLT_MAX || (kFind.fTime >= 0.0f && kFind.fTime <= fDt));
    }

    // Zero radii, zero lengths, zero-area triangles, a step of no length: never a NaN time.
    struct Case {
        const char* pcCase;
        CapsuleValues kCapsule;
        NiPoint3 kV;
        NiTriangle kTri;
        float fDt;
    };
    // The corners are at x = -1, 1 and 3 on one line, so the cross product of the edges is zero
    // and the triangle has no plane or normal of its own.
    const NiTriangle kLine(NiPoint3(-1, 0, 0), NiPoint3(2, 0, 0), NiPoint3(4, 0, 0));
    const NiTriangle kPoint(NiPoint3(0, 0, 0), NiPoint3::ZERO, NiPoint3::ZERO);
    // The zero axis multiplies the half length 1.5 by nothing, which leaves a ball of radius 0.5
    // at the centre. The point capsule starts 1 above the floor and moves down 2, so it crosses in
    // the middle of the step.
    const Case akCases[] = {
        {"a point capsule onto the floor",
         {0.0f, 0.0f, NiPoint3(-1, -2, 1), NiPoint3::UNIT_X},
         NiPoint3(0, 0, -2),
         FLOOR,
         1.0f},
        {"a point capsule resting on the floor",
         {0.0f, 0.0f, NiPoint3(-1, -2, 0), NiPoint3::UNIT_X},
         NiPoint3::ZERO,
         FLOOR,
         1.0f},
        {"through a collinear triangle", Upright(NiPoint3(0, 0, 3)), NiPoint3(0, 0, -6), kLine,
         1.0f},
        {"through a point triangle", Upright(NiPoint3(0, 0, 3)), NiPoint3(0, 0, -6), kPoint, 1.0f},
        {"a zero axis",
         {0.5f, 2.0f, NiPoint3(0, 0, 3), NiPoint3::ZERO},
         NiPoint3(0, 0, -6),
         FLOOR,
         1.0f},
        {"a step of no length", Upright(NiPoint3(-1, -2, 3)), NiPoint3(0, 0, -6), FLOOR, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiCapsuleBV kCapsule = kCase.kCapsule.Make();
        const FindResult kTri =
            FindCapsuleTri(kCase.fDt, kCapsule, kCase.kV, kCase.kTri, NiPoint3::ZERO);
        EXPECT_FALSE(std::isnan(kTri.fTime));
        if (kTri.bHit) {
            // Only a hit is checked further: its time must lie within the step, and the test must
            // then answer yes too. A miss by the find demands nothing of the test here.
            EXPECT_TRUE(kTri.fTime >= 0.0f && kTri.fTime <= kCase.fDt);
            EXPECT_TRUE(TestCapsuleTri(kCase.fDt, kCapsule, kCase.kV, kCase.kTri, NiPoint3::ZERO));
        }

        NiSphereBV kSphere(0.0f, NiPoint3(-1, -2, 0));
        const FindResult kWithSphere =
            FindCapsuleSphere(kCase.fDt, kCapsule, kCase.kV, kSphere, NiPoint3::ZERO);
        EXPECT_FALSE(std::isnan(kWithSphere.fTime));
        // A second capsule in the same place, left standing while the first moves. The segments
        // coincide at the start, so the distance is 0 and there is no direction between the
        // closest points to build a normal from.
        NiCapsuleBV kSame = kCase.kCapsule.Make();
        const FindResult kWithCapsule =
            FindCapsuleCapsule(kCase.fDt, kCapsule, kCase.kV, kSame, NiPoint3::ZERO);
        EXPECT_FALSE(std::isnan(kWithCapsule.fTime));
    }

    // Expected answers for the degenerate triangles: the capsule falls through the line and
    // the point, and a collinear triangle that it passes beside is missed.
    NiCapsuleBV kFalling = Upright(NiPoint3(0, 0, 3)).Make();
    EXPECT_TRUE(TestCapsuleTri(1.0f, kFalling, NiPoint3(0, 0, -6), kLine, NiPoint3::ZERO));
    EXPECT_TRUE(TestCapsuleTri(1.0f, kFalling, NiPoint3(0, 0, -6), kPoint, NiPoint3::ZERO));
    // Falls in the same way at y = 1, so it stays 1 away from the line, twice its radius.
    NiCapsuleBV kBeside = Upright(NiPoint3(0, 1, 3)).Make();
    EXPECT_FALSE(TestCapsuleTri(1.0f, kBeside, NiPoint3(0, 0, -6), kLine, NiPoint3::ZERO));
}

} // namespace
