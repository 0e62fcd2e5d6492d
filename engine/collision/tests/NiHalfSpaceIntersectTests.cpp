/*
 * Checks the test and find routines for a moving half-space against a sphere, box, capsule,
 * another half-space and a triangle. Tables of worked cases give the expected answers, time, point
 * and normals; RunCases handles the tables for volumes, while triangles have a loop of their own
 * because they are passed as three vertices. A last test draws random placements from fixed seeds
 * and requires test and find to agree. Throughout, a find that answers false must leave its
 * outputs untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"
#include "engine/collision/tests/RoutineTestSupport.h"

namespace {

// P
//   The point (fX, fY, fZ), short for the tables.
constexpr NiPoint3 P(float fX, float fY, float fZ) {
    return NiPoint3(fX, fY, fZ);
}

// Used as a velocity component. Comparisons with it are false, and the routines must answer no
// contact instead of reporting a time that is not a number.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float ROOT_HALF = std::sqrt(0.5f);
const float ROOT_TWO = std::sqrt(2.0f);

const NiPoint3 O = NiPoint3::ZERO;
// FLOOR's normal, which points into its solid side. A volume outside FLOOR therefore has negative
// y and meets it by rising, and the contact normal on the half-space's side, which points out of
// the solid, is DOWN.
const NiPoint3 UP(0, 1, 0);
const NiPoint3 DOWN(0, -1, 0);

// The half-space y >= 0.
const NiHalfSpaceBV FLOOR(O, UP);

// A half-space case against a volume of kind TB: both answers and, on a contact, the time,
// point and the two normals.
template <class TB>
struct HalfSpaceCase {
    const char* pcCase;
    float fDt;
    NiHalfSpaceBV kA;
    NiPoint3 kVelocityA;
    TB kB;
    NiPoint3 kVelocityB;
    // Test and find have separate expectations, although they are the same in each row of these
    // tables.
    bool bTest;
    bool bFind;
    // From here on the fields are compared only when bFind is true. Rows without a contact fill
    // them with 0 and O.
    float fTime;
    NiPoint3 kPoint;
    NiPoint3 kNormalA;
    // Not of unit length in each case: a box that meets the plane later in the step reports the
    // offset from its start centre to the contact point.
    NiPoint3 kNormalB;
};

// RunCases
//   Checks each case's test and find (normals wanted, then not wanted); a find that answers
//   false writes nothing.
template <class TB, std::size_t N>
void RunCases(const HalfSpaceCase<TB> (&akCases)[N], NiBVTestFunction pfnTest,
              NiBVFindFunction pfnFind) {
    for (const HalfSpaceCase<TB>& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // The rows are const, so the routines get copies. The same two copies serve the test and
        // both finds of a row.
        NiHalfSpaceBV kA = kCase.kA;
        TB kB = kCase.kB;
        EXPECT_EQ(pfnTest(kCase.fDt, kA, kCase.kVelocityA, kB, kCase.kVelocityB), kCase.bTest);
        const FindOutputs kOut =
            CallFind(pfnFind, kCase.fDt, kA, kCase.kVelocityA, kB, kCase.kVelocityB, true);
        // A fatal check, because what is compared next depends on whether there was a contact. It
        // returns from RunCases, so the remaining rows of that table are skipped.
        ASSERT_EQ(kOut.m_bFound, kCase.bFind);
        if (!kCase.bFind) {
            ExpectUntouched(kOut);
            continue;
        }
        EXPECT_NEAR(kOut.m_fTime, kCase.fTime, 1e-5f);
        ExpectPointNear(kOut.m_kPoint, kCase.kPoint, 1e-5f);
        ExpectPointNear(kOut.m_kNormalA, kCase.kNormalA, 1e-5f);
        ExpectPointNear(kOut.m_kNormalB, kCase.kNormalB, 1e-5f);
        // The second find asks for no normals. It must still report exactly the same time and
        // point, and must leave both normals as they were, so wanting normals may not alter the
        // result.
        const FindOutputs kBare =
            CallFind(pfnFind, kCase.fDt, kA, kCase.kVelocityA, kB, kCase.kVelocityB, false);
        ASSERT_TRUE(kBare.m_bFound);
        EXPECT_EQ(kBare.m_fTime, kOut.m_fTime);
        EXPECT_EQ(kBare.m_kPoint, kOut.m_kPoint);
        EXPECT_EQ(kBare.m_kNormalA, UNTOUCHED);
        EXPECT_EQ(kBare.m_kNormalB, UNTOUCHED);
    }
}

TEST(NiHalfSpaceIntersectTest, SphereCases) {
    // The normal is given with length 5. The expected values use the unit normal (0, 0.6, 0.8), so
    // the half-space has to normalize what it is given, or distances and times would be five times
    // off.
    const NiHalfSpaceBV kTilted(O, NiPoint3(0, 3, 4));
    const NiPoint3 kTiltedNormal(0, 0.6f, 0.8f);
    // A sphere outside meets the plane once its centre is a radius away. Rising from y = -5 with
    // radius 1 at speed 2 it has 4 to go and arrives at 2. For the tilted plane the centre starts
    // at distance -8 and closes at 5 * 0.8 = 4, so the 7 up to distance -1 take 1.75. The centre
    // is then at z = -1.25, and adding the unit normal gives (0, 0.6, -0.45). A sphere already
    // touching or inside answers at time 0 with its centre's projection, whatever its velocity.
    const HalfSpaceCase<NiSphereBV> akCases[] = {
        {"on the solid side: the centre's projection at time 0", 1, FLOOR, O,
         NiSphereBV(0.5f, P(1, 2, 3)), P(4, -5, 6), true, true, 0, P(1, 0, 3), DOWN, UP},
        {"reaching in from outside", 1, FLOOR, O, NiSphereBV(1, P(1, -0.5f, 3)), O, true, true, 0,
         P(1, 0, 3), DOWN, UP},
        {"rising into it", 3, FLOOR, O, NiSphereBV(1, P(1, -5, 3)), P(0, 2, 0), true, true, 2,
         P(1, 0, 3), DOWN, UP},
        {"rising, short at the end", 1.5f, FLOOR, O, NiSphereBV(1, P(1, -5, 3)), P(0, 2, 0), false,
         false, 0, O, O, O},
        {"the half-space coming down onto a resting sphere", 3, FLOOR, P(0, -2, 0),
         NiSphereBV(1, P(1, -5, 3)), O, true, true, 2, P(1, -4, 3), DOWN, UP},
        {"parting", 10, FLOOR, O, NiSphereBV(1, P(1, -5, 3)), P(0, -1, 0), false, false, 0, O, O,
         O},
        {"sliding along the plane", 10, FLOOR, O, NiSphereBV(1, P(1, -5, 3)), P(1, 0, 0), false,
         false, 0, O, O, O},
        {"a tilted plane", 2, kTilted, O, NiSphereBV(1, P(0, 0, -10)), P(0, 0, 5), true, true,
         1.75f, P(0, 0.6f, -0.45f), -kTiltedNormal, kTiltedNormal},
        {"a velocity that is not a number", 3, FLOOR, O, NiSphereBV(1, P(1, -5, 3)),
         P(0, NOT_A_NUMBER, 0), false, false, 0, O, O, O},
    };
    RunCases(akCases, HalfSpaceSphereTestIntersect, HalfSpaceSphereFindIntersect);
}

// Takes the centre first and the extents second, the reverse of the NiBoxBV constructor. Both are
// points, so exchanged arguments would still compile.
NiBoxBV WorldBox(const NiPoint3& kCenter, const NiPoint3& kExtents) {
    return NiBoxBV(kExtents, kCenter, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
}

TEST(NiHalfSpaceIntersectTest, BoxCases) {
    // A box turned 45 degrees about z leads with the edge along its third axis.
    const NiBoxBV kEdgeBox(NiPoint3(1, 1, 2), NiPoint3(5, -3, 1), NiPoint3(ROOT_HALF, ROOT_HALF, 0),
                           NiPoint3(-ROOT_HALF, ROOT_HALF, 0), NiPoint3::UNIT_Z);
    // The two turned axes each reach sqrt(0.5) up from the centre, together sqrt(2). The centre
    // starts at y = -3 and rises at 1, so the edge touches y = 0 after 3 - sqrt(2), about 1.586.
    const float fEdgeTime = 3.0f - ROOT_TWO;
    // Against the plane x + y + z = 0 a world box leads with a corner.
    const NiHalfSpaceBV kSlanted(O, NiPoint3(1, 1, 1));
    const NiPoint3 kSlantedNormal = NiPoint3(1, 1, 1) * (1.0f / std::sqrt(3.0f));
    // The corner case has its centre at a scaled distance of -15, a reach of 1 + 2 + 3 = 6 and a
    // closing speed of 3, so it meets at (15 - 6) / 3 = 3. The centre is then at (-2, -2, -2) and
    // the corner at (-1, 0, 1), which is (4, 5, 6) from the start centre. The two thin boxes lie
    // either side of the limit below which an axis counts as parallel to the plane: the time still
    // allows for the 0.0009, but the point stays on the centre plane at y = -0.0009 and not on the
    // face.
    const HalfSpaceCase<NiBoxBV> akCases[] = {
        {"partly in: the centre's projection at time 0", 1, FLOOR, O,
         WorldBox(P(2, -0.5f, 1), P(1, 1, 1)), P(0, -3, 0), true, true, 0, P(2, 0, 1), DOWN, UP},
        {"a face leading in: its centre, normal B the offset from the start centre", 3, FLOOR, O,
         WorldBox(P(0, -3, 0), P(1, 1, 1)), UP, true, true, 2, O, DOWN, P(0, 3, 0)},
        {"a face leading in, short at the end", 1.5f, FLOOR, O, WorldBox(P(0, -3, 0), P(1, 1, 1)),
         UP, false, false, 0, O, O, O},
        {"an edge leading in: its centre", 3, FLOOR, O, kEdgeBox, P(1, 1, 0), true, true, fEdgeTime,
         P(5 + fEdgeTime, 0, 1), DOWN, P(fEdgeTime, 3, 0)},
        {"a corner leading in", 5, kSlanted, O, WorldBox(P(-5, -5, -5), P(1, 2, 3)), P(1, 1, 1),
         true, true, 3, P(-1, 0, 1), -kSlantedNormal, P(4, 5, 6)},
        {"a box thinner than the parallel limit meets with its centre plane", 2, FLOOR, O,
         WorldBox(P(0, -1, 0), P(1, 0.0009f, 1)), UP, true, true, 0.9991f, P(0, -0.0009f, 0), DOWN,
         P(0, 0.9991f, 0)},
        {"a box just above the parallel limit meets with its face", 2, FLOOR, O,
         WorldBox(P(0, -1, 0), P(1, 0.0011f, 1)), UP, true, true, 0.9989f, O, DOWN, P(0, 1, 0)},
        {"the half-space moving away", 10, FLOOR, UP, WorldBox(P(0, -3, 0), P(1, 1, 1)), O, false,
         false, 0, O, O, O},
    };
    RunCases(akCases, HalfSpaceBoxTestIntersect, HalfSpaceBoxFindIntersect);
}

TEST(NiHalfSpaceIntersectTest, CapsuleCases) {
    // Capsules of radius 0.5: the segment runs half = extent - 0.5 either way of the centre.
    const NiPoint3 kSlope(0.6f, 0.8f, 0);
    // Descends along its direction, so the segment's first end is the higher one. Negating it puts
    // the second end on top in the same place, and both rows must give the same contact.
    const NiPoint3 kFall(0.6f, -0.8f, 0);
    // For the crossing row the centre is at y = 0.5 and the slope is 0.8, so the segment meets y =
    // 0 at -0.5 / 0.8 = -0.625 along the axis, which is x = -0.375. In the rows with a leading
    // end, the higher end starts at y = -5 + 2 = -3 and the radius adds 0.5, leaving 2.5 to rise
    // at speed 1. A segment level with the plane has no leading end and reports its middle.
    const HalfSpaceCase<NiCapsuleBV> akCases[] = {
        {"the segment crossing the plane: the crossing point, whatever the motion", 1, FLOOR,
         P(7, 8, 9), NiCapsuleBV(0.5f, 3, P(0, 0.5f, 0), kSlope), P(-3, -20, 1), true, true, 0,
         P(-0.375f, 0, 0), DOWN, UP},
        {"both ends within the radius: the centre's projection", 1, FLOOR, O,
         NiCapsuleBV(0.5f, 2, P(2, -0.3f, 0), NiPoint3::UNIT_X), P(0, -5, 0), true, true, 0,
         P(2, 0, 0), DOWN, UP},
        {"the second end within the radius: its projection", 1, FLOOR, O,
         NiCapsuleBV(0.5f, 3, P(0, -2.25f, 0), kSlope), O, true, true, 0, P(1.5f, 0, 0), DOWN, UP},
        {"the first end within the radius: its projection", 1, FLOOR, O,
         NiCapsuleBV(0.5f, 3, P(0, -2.25f, 0), -kSlope), O, true, true, 0, P(1.5f, 0, 0), DOWN, UP},
        {"rising, the first end leading", 4, FLOOR, O, NiCapsuleBV(0.5f, 3, P(0, -5, 0), kFall), UP,
         true, true, 2.5f, P(-1.5f, 0, 0), DOWN, UP},
        {"rising, the second end leading", 4, FLOOR, O, NiCapsuleBV(0.5f, 3, P(0, -5, 0), -kFall),
         UP, true, true, 2.5f, P(-1.5f, 0, 0), DOWN, UP},
        {"rising level with the plane: the segment's middle", 4, FLOOR, O,
         NiCapsuleBV(0.5f, 2, P(2, -3, 0), NiPoint3::UNIT_X), UP, true, true, 2.5f, P(2, 0, 0),
         DOWN, UP},
        {"rising, short at the end", 2, FLOOR, O,
         NiCapsuleBV(0.5f, 2, P(2, -3, 0), NiPoint3::UNIT_X), UP, false, false, 0, O, O, O},
        {"parting", 10, FLOOR, O, NiCapsuleBV(0.5f, 2, P(2, -3, 0), NiPoint3::UNIT_X), DOWN, false,
         false, 0, O, O, O},
    };
    RunCases(akCases, HalfSpaceCapsuleTestIntersect, HalfSpaceCapsuleFindIntersect);
}

TEST(NiHalfSpaceIntersectTest, HalfSpaceCases) {
    // y >= 2 and y <= -1: opposite and 3 apart.
    const NiHalfSpaceBV kAbove(NiPoint3(0, 2, 0), UP);
    const NiHalfSpaceBV kBelow(NiPoint3(0, -1, 0), DOWN);
    // y >= -1 and y <= 2: opposite and overlapping.
    const NiHalfSpaceBV kFromBelow(NiPoint3(0, -1, 0), UP);
    const NiHalfSpaceBV kToAbove(NiPoint3(0, 2, 0), DOWN);
    const NiHalfSpaceBV kWall(NiPoint3(3, 0, 0), NiPoint3::UNIT_X);
    const NiHalfSpaceBV kAboveOne(NiPoint3(0, 1, 0), UP);
    // Passes through (1.2, 1.6, 0) at a distance of 2 from the origin. On y = 1 its plane gives
    // 0.6x + 0.8 = 2, so the crossing line is at x = 2.
    const NiHalfSpaceBV kSlope(NiPoint3(1.2f, 1.6f, 0), NiPoint3(0.6f, 0.8f, 0));
    const NiHalfSpaceBV kAboveThree(NiPoint3(0, 3, 0), UP);
    // Only opposite half-spaces can be apart. Approaching at 0.5 + 1 = 1.5 over a gap of 3, they
    // meet after 2, when both planes are at y = 1. The rows with planes at an angle and with equal
    // normals have no velocity and still meet at time 0, since such half-spaces share space
    // wherever they are.
    const HalfSpaceCase<NiHalfSpaceBV> akCases[] = {
        {"opposite and approaching: contact at (dA + dB) / s", 3, kAbove, P(0, -0.5f, 0), kBelow,
         UP, true, true, 2, P(0, 1, 0), DOWN, UP},
        {"opposite and approaching, short at the end", 1.5f, kAbove, P(0, -0.5f, 0), kBelow, UP,
         false, false, 0, O, O, O},
        {"opposite and parting", 10, kAbove, O, kBelow, DOWN, false, false, 0, O, O, O},
        {"opposite and overlapping", 1, kFromBelow, O, kToAbove, DOWN, true, true, 0, P(0, 1, 0),
         DOWN, UP},
        {"perpendicular: a point of the line where the planes cross", 1, kAbove, O, kWall, O, true,
         true, 0, P(3, 2, 0), DOWN, P(-1, 0, 0)},
        {"at an angle: a point of the line where the planes cross", 1, kAboveOne, O, kSlope, O,
         true, true, 0, P(2, 1, 0), DOWN, P(-0.6f, -0.8f, 0)},
        {"the same normal: a point of the deeper plane", 1, kAboveOne, O, kAboveThree, O, true,
         true, 0, P(0, 3, 0), DOWN, DOWN},
    };
    RunCases(akCases, HalfSpaceHalfSpaceTestIntersect, HalfSpaceHalfSpaceFindIntersect);
}

TEST(NiHalfSpaceIntersectTest, NearlyOppositeHalfSpacesCross) {
    // y >= 0 against a plane through (0, -1, 0) whose normal makes cosine -0.9999 with y: the
    // two planes cross near x = 70.7 however they move, while exactly opposite ones stay apart.
    const float fCos = -0.9999f;
    // About 0.0141. It keeps the normal at unit length and makes the tilt so slight that a loose
    // check for opposite normals would take the pair as parallel.
    const float fSin = std::sqrt(1.0f - fCos * fCos);
    NiHalfSpaceBV kA = FLOOR;
    NiHalfSpaceBV kNearly(NiPoint3(0, -1, 0), NiPoint3(fSin, fCos, 0));
    NiHalfSpaceBV kOpposite(NiPoint3(0, -1, 0), DOWN);
    // The velocities move the two apart. The tilted pair must still answer true, as its planes
    // cross somewhere at any time, while the exactly opposite pair has a gap of 1 that only grows.
    EXPECT_TRUE(HalfSpaceHalfSpaceTestIntersect(1, kA, UP, kNearly, DOWN));
    EXPECT_FALSE(HalfSpaceHalfSpaceTestIntersect(1, kA, UP, kOpposite, DOWN));
    EXPECT_FALSE(
        CallFind(HalfSpaceHalfSpaceFindIntersect, 1, kA, UP, kOpposite, DOWN, true).m_bFound);

    const FindOutputs kOut =
        CallFind(HalfSpaceHalfSpaceFindIntersect, 1, kA, UP, kNearly, DOWN, true);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_EQ(kOut.m_fTime, 0.0f);
    // The planes are nearly parallel, so the point is only as good as their cancellation.
    EXPECT_NEAR(kOut.m_kPoint.x, -fCos / fSin, 0.01f);
    EXPECT_NEAR(kA.GetPlane().Distance(kOut.m_kPoint), 0.0f, 0.01f);
    EXPECT_NEAR(kNearly.GetPlane().Distance(kOut.m_kPoint), 0.0f, 0.01f);
    EXPECT_EQ(kOut.m_kNormalA, DOWN);
    // Each normal points out of its own half-space, so B's is the reverse of its plane normal.
    EXPECT_EQ(kOut.m_kNormalB, -kNearly.GetPlane().GetNormal());
}

// Has no normal fields, because each row uses FLOOR and the normals of a contact are then fixed.
struct HalfSpaceTriCase {
    const char* pcCase;
    float fDt;
    NiHalfSpaceBV kV;
    NiPoint3 kVelocityV;
    NiPoint3 kP0;
    NiPoint3 kP1;
    NiPoint3 kP2;
    NiPoint3 kVelocityTri;
    bool bTest;
    bool bFind;
    float fTime;
    NiPoint3 kPoint;
};

TEST(NiHalfSpaceIntersectTest, TriangleCases) {
    // With a vertex already in, the first one in argument order is reported and not the deepest:
    // the first row gives the vertex at y = 0.5 although the next is at y = 2. Otherwise the
    // highest vertex leads. Rising at 0.5 from y = -1 takes 2, and of two equally high vertices
    // the earlier is the contact. When the half-space comes down at 1, its plane reaches the
    // vertex at y = -2 after 2, and the point lies on the moved plane.
    const HalfSpaceTriCase akCases[] = {
        {"the first vertex in", 1, FLOOR, O, P(0, -1, 0), P(1, 0.5f, 0), P(2, 2, 0), DOWN, true,
         true, 0, P(1, 0.5f, 0)},
        {"a vertex on the plane counts as in", 1, FLOOR, O, P(0, -1, 0), P(1, -2, 0), P(2, 0, 0), O,
         true, true, 0, P(2, 0, 0)},
        {"rising, two vertices level: the earlier leads", 4, FLOOR, O, P(0, -3, 0), P(1, -1, 0),
         P(2, -1, 1), P(0, 0.5f, 0), true, true, 2, P(1, 0, 0)},
        {"rising, short at the end", 1, FLOOR, O, P(0, -3, 0), P(1, -1, 0), P(2, -1, 1),
         P(0, 0.5f, 0), false, false, 0, O},
        {"the half-space coming down", 3, FLOOR, DOWN, P(0, -3, 0), P(1, -2, 0), P(2, -4, 0), O,
         true, true, 2, P(1, -2, 0)},
        {"parting", 10, FLOOR, O, P(0, -3, 0), P(1, -1, 0), P(2, -1, 1), DOWN, false, false, 0, O},
        {"a velocity that is not a number", 10, FLOOR, O, P(0, -3, 0), P(1, -1, 0), P(2, -1, 1),
         P(0, NOT_A_NUMBER, 0), false, false, 0, O},
    };
    for (const HalfSpaceTriCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiHalfSpaceBV kV = kCase.kV;
        EXPECT_EQ(HalfSpaceTriTestIntersect(kCase.fDt, kV, kCase.kVelocityV, kCase.kP0, kCase.kP1,
                                            kCase.kP2, kCase.kVelocityTri),
                  kCase.bTest);
        const FindOutputs kOut =
            CallTriFind(HalfSpaceTriFindIntersect, kCase.fDt, kV, kCase.kVelocityV, kCase.kP0,
                        kCase.kP1, kCase.kP2, kCase.kVelocityTri, true);
        ASSERT_EQ(kOut.m_bFound, kCase.bFind);
        if (!kCase.bFind) {
            ExpectUntouched(kOut);
            continue;
        }
        EXPECT_NEAR(kOut.m_fTime, kCase.fTime, 1e-5f);
        ExpectPointNear(kOut.m_kPoint, kCase.kPoint, 1e-5f);
        // Compared exactly, as the normals are those of the plane and do not depend on the
        // triangle or the time.
        EXPECT_EQ(kOut.m_kNormalA, DOWN);
        EXPECT_EQ(kOut.m_kNormalB, UP);
    }
}

// A random half-space through a point a few units from the origin.
NiHalfSpaceBV RandomHalfSpace(PlacementSource& kSource) {
    const NiPoint3 kCenter = kSource.Point(3.0f);
    return NiHalfSpaceBV(kCenter, kSource.Direction());
}

// CheckAgreement
//   The test and the find of a half-space routine answer alike; a contact comes at a finite
//   time within the step with a finite point; a miss writes nothing.
void CheckAgreement(bool bTest, const FindOutputs& kOut, float fDt, int& iHits) {
    // Not fatal, so one disagreement does not hide others. A miss returns before the hit is
    // counted, and iHits is what the caller uses to judge the mix of hits and misses.
    EXPECT_EQ(kOut.m_bFound, bTest);
    if (!kOut.m_bFound) {
        ExpectUntouched(kOut);
        return;
    }
    iHits++;
    EXPECT_GE(kOut.m_fTime, 0.0f);
    // The small relative slack allows for rounding in a contact that falls right at the end of the
    // step.
    EXPECT_LE(kOut.m_fTime, fDt * (1.0f + 1e-6f));
    EXPECT_TRUE(IsFinite(kOut.m_kPoint));
    EXPECT_TRUE(IsFinite(kOut.m_kNormalA));
    EXPECT_TRUE(IsFinite(kOut.m_kNormalB));
}

// Nothing is known here about the right answer for a random placement, so the two routines are
// held against each other and the outputs only against general rules.
TEST(NiHalfSpaceIntersectTest, TestsAgreeWithFinds) {
    // One counter for each kind, in the order sphere, box, capsule, half-space, triangle.
    int aiHits[5] = {};
    for (std::uint32_t uiSeed : PLACEMENT_SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < PLACEMENTS_PER_SEED; i++) {
            SCOPED_TRACE(testing::Message() << "seed " << uiSeed << " placement " << i);
            const float fDt = kSource.Uniform(0.1f, 2.0f);
            NiHalfSpaceBV kA = RandomHalfSpace(kSource);
            const NiPoint3 kVA = kSource.Velocity();
            const NiPoint3 kVB = kSource.Velocity();

            NiSphereBV kSphere(kSource.Uniform(0.1f, 1.5f), kSource.Point(3.0f));
            CheckAgreement(HalfSpaceSphereTestIntersect(fDt, kA, kVA, kSphere, kVB),
                           CallFind(HalfSpaceSphereFindIntersect, fDt, kA, kVA, kSphere, kVB, true),
                           fDt, aiHits[0]);

            NiBoxBV kBox;
            kBox.SetBox(kSource.Box());
            CheckAgreement(HalfSpaceBoxTestIntersect(fDt, kA, kVA, kBox, kVB),
                           CallFind(HalfSpaceBoxFindIntersect, fDt, kA, kVA, kBox, kVB, true), fDt,
                           aiHits[1]);

            // Drawn first because the extent is built on it. Adding a length of 0 to 2 keeps the
            // extent from falling below the radius, so the half segment is never negative.
            const float fRadius = kSource.Uniform(0.1f, 1.0f);
            NiCapsuleBV kCapsule(fRadius, fRadius + kSource.Uniform(0.0f, 2.0f),
                                 kSource.Point(3.0f), kSource.Direction());
            CheckAgreement(
                HalfSpaceCapsuleTestIntersect(fDt, kA, kVA, kCapsule, kVB),
                CallFind(HalfSpaceCapsuleFindIntersect, fDt, kA, kVA, kCapsule, kVB, true), fDt,
                aiHits[2]);

            // Half the pairs are opposite, so that they can meet later in the step.
            NiHalfSpaceBV kB = RandomHalfSpace(kSource);
            // Randomly turned half-spaces practically always cross and so meet at time 0. Exactly
            // opposite ones can be apart, which supplies the misses and later contacts. Without
            // them the upper bound on hits at the end could not hold for this kind.
            if (i % 2 == 0) {
                kB = NiHalfSpaceBV(kSource.Point(3.0f), -kA.GetPlane().GetNormal());
            }
            CheckAgreement(HalfSpaceHalfSpaceTestIntersect(fDt, kA, kVA, kB, kVB),
                           CallFind(HalfSpaceHalfSpaceFindIntersect, fDt, kA, kVA, kB, kVB, true),
                           fDt, aiHits[3]);

            const NiPoint3 kP0 = kSource.Point(3.0f);
            const NiPoint3 kP1 = kSource.Point(3.0f);
            const NiPoint3 kP2 = kSource.Point(3.0f);
            CheckAgreement(
                HalfSpaceTriTestIntersect(fDt, kA, kVA, kP0, kP1, kP2, kVB),
                CallTriFind(HalfSpaceTriFindIntersect, fDt, kA, kVA, kP0, kP1, kP2, kVB, true), fDt,
                aiHits[4]);
        }
    }
    // Each kind both meets and misses often enough to mean something.
    const int iPlacements = static_cast<int>(std::size(PLACEMENT_SEEDS)) * PLACEMENTS_PER_SEED;
    // Agreement would prove little if a kind nearly always met or nearly always missed. More than
    // a tenth of the placements must be hits and more than a tenth misses: for 1000 placements,
    // from 101 to 899 hits.
    for (int iHits : aiHits) {
        EXPECT_GT(iHits, iPlacements / 10);
        EXPECT_LT(iHits, iPlacements - iPlacements / 10);
    }
}

} // namespace
