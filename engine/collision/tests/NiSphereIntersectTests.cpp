/*
 * Checks the moving-sphere routines, sphere against sphere and sphere against triangle, in two
 * forms: a test that answers yes or no and a find that also gives time, point and normals. Tables
 * of hand-worked cases pin the exact answers, including the rows where test and find are expected
 * to differ. Seeded random placements then run both forms on the same input and check that they
 * agree within the slack the find allows itself. The find's outputs begin with marker values, so
 * the checks can tell an output that was written from one that was left alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/tests/RoutineTestSupport.h"

namespace {

// P
//   The point (fX, fY, fZ), short for the tables.
constexpr NiPoint3 P(float fX, float fY, float fZ) {
    // Being constexpr, it costs nothing at run time and can stand in any table row.
    return NiPoint3(fX, fY, fZ);
}

// Fed in as a velocity component, to show that a find reports no contact when its arithmetic
// yields no usable number.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// 2^-18 and 2^-19: offsets that floats hold exactly next to 2 and 0.5.
const float TINY = std::ldexp(1.0f, -18);
// With radii summing to 1, a centre distance of 1 + 2^-18 at the end of the step has a square
// about 7.6e-6 above 1, inside the find's slack of 1e-5. Eight times the offset gives about
// 6.1e-5, outside it. The contact point then lies at half the distance, 0.5 + 2^-19, hence the
// second constant.
const float HALF_TINY = std::ldexp(1.0f, -19);

// One row: two spheres with their velocities over a step of fDt, and what both routines must
// answer. A row has to fill the fields in this order, since the table uses plain aggregate
// initialization.
struct SphereCase {
    const char* pcCase;
    float fDt;
    NiPoint3 kCenterA;
    float fRadiusA;
    NiPoint3 kVelocityA;
    NiPoint3 kCenterB;
    float fRadiusB;
    NiPoint3 kVelocityB;
    // Test and find have separate expectations because they differ at two edges: the end-of-step
    // slack lets a find succeed where the test fails, and a velocity that is not a number makes
    // the test succeed where the find fails.
    bool bTest;
    bool bFind;
    // The time, point and normal are read only when bFind is true; rows without a contact carry
    // zeros here as filler.
    float fTime;
    NiPoint3 kPoint;
    NiPoint3 kNormalA; // normal B is its negation
};

// Serves in the tables as the origin, as the velocity of something at rest and as a zero normal.
const NiPoint3 O = NiPoint3::ZERO;

TEST(NiSphereIntersectTest, SphereSphereCases) {
    // B starts at (-5, 1.5, 0) and moves along x at speed 1. Two unit spheres touch at centre
    // distance 2, so x = -sqrt(4 - 2.25) = -sqrt(7)/2, about -1.32, reached after 5 - 1.32 = 3.68.
    const float fGrazeTime = 5.0f - std::sqrt(7.0f) / 2.0f;
    // Half of B's centre at that time. Its length is 1, so the same vector is both the contact
    // point and the unit normal of A, which sits at the origin.
    const NiPoint3 kGrazeHalf(-std::sqrt(7.0f) / 4.0f, 0.75f, 0.0f);
    // Spheres that overlap without approaching put the point on the surface of the slower one:
    // with B resting at 1.5 and radius 1 that is x = 0.5. Overlapping while approaching gives the
    // midpoint instead, x = 0.75. Centres that nearly coincide have no usable direction, so an
    // approach falls back to the normal (1, 0, 0), while the resting rule leaves a zero normal. A
    // contact later in the step is timed by the gap: centres 4 apart with radii 1 and 1 close the
    // remaining 2 in 2 units of time at speed 1.
    const SphereCase akCases[] = {
        {"touching at rest: B counts as the slower", 1, O, 1, O, P(3, 0, 0), 2, O, true, true, 0,
         P(1, 0, 0), P(1, 0, 0)},
        {"overlapping at rest: on the surface of B, the slower", 1, O, 1, O, P(1.5f, 0, 0), 1, O,
         true, true, 0, P(0.5f, 0, 0), P(1, 0, 0)},
        {"apart at rest", 1, O, 1, O, P(3.5f, 0, 0), 2, O, false, false, 0, O, O},
        {"overlapping and parting, A the slower", 1, O, 1, O, P(1, 0, 0), 1, P(2, 0, 0), true, true,
         0, P(1, 0, 0), P(1, 0, 0)},
        {"overlapping and parting, B the slower: the resting rule, not the midpoint", 1, O, 1,
         P(-3, 0, 0), P(1.5f, 0, 0), 1, O, true, true, 0, P(0.5f, 0, 0), P(1, 0, 0)},
        {"apart and parting", 1, O, 1, P(-1, 0, 0), P(2.5f, 0, 0), 1, O, false, false, 0, O, O},
        {"approaching, contact within the step", 3, O, 1, O, P(4, 0, 0), 1, P(-1, 0, 0), true, true,
         2, P(1, 0, 0), P(1, 0, 0)},
        {"approaching, the same contact seen from a moving A", 3, P(-2, 1, 0), 1, P(0.5f, 0, 0),
         P(2, 1, 0), 1, P(-0.5f, 0, 0), true, true, 2, P(0, 1, 0), P(1, 0, 0)},
        {"approaching, short at the end of the step", 1, O, 1, O, P(4, 0, 0), 1, P(-1, 0, 0), false,
         false, 0, O, O},
        {"short at the end by less than 1e-5: the time clamps to dt", 1, O, 0.5f, O,
         P(2 + TINY, 0, 0), 0.5f, P(-1, 0, 0), false, true, 1, P(0.5f + HALF_TINY, 0, 0),
         P(1, 0, 0)},
        {"short at the end by more than 1e-5", 1, O, 0.5f, O, P(2 + 8 * TINY, 0, 0), 0.5f,
         P(-1, 0, 0), false, false, 0, O, O},
        {"overlapping while approaching: the midpoint", 1, O, 1, O, P(1.5f, 0, 0), 1, P(-1, 0, 0),
         true, true, 0, P(0.75f, 0, 0), P(1, 0, 0)},
        {"coincident centres while approaching", 1, P(2, 3, 4), 1, P(0, 1, 0), P(2, 3, 4), 1, O,
         true, true, 0, P(2, 3, 4), P(1, 0, 0)},
        {"centres 1e-4 apart count as coincident", 1, P(2, 3, 4), 1, P(0, 1, 0), P(2, 3, 4.0001f),
         1, O, true, true, 0, P(2, 3, 4.00005f), P(1, 0, 0)},
        {"centres 1e-3 apart give their direction", 1, P(2, 3, 4), 1, P(0, 1, 0), P(2, 3, 4.001f),
         1, O, true, true, 0, P(2, 3, 4.0005f), P(0, 0, 1)},
        {"closest approach within the step misses", 10, O, 1, O, P(-5, 3, 0), 1, P(1, 0, 0), false,
         false, 0, O, O},
        {"closest approach within the step reaches", 10, O, 1, O, P(-5, 1.5f, 0), 1, P(1, 0, 0),
         true, true, fGrazeTime, kGrazeHalf, kGrazeHalf},
        {"point spheres passing through each other meet in the middle", 3, O, 0, O, P(2, 0, 0), 0,
         P(-1, 0, 0), true, true, 2, O, O},
        {"point spheres at one centre at rest touch", 1, P(1, 1, 1), 0, O, P(1, 1, 1), 0, O, true,
         true, 0, P(1, 1, 1), O},
        {"a velocity that is not a number: no contact", 1, O, 1, P(NOT_A_NUMBER, 0, 0),
         P(1.5f, 0, 0), 1, O, true, false, 0, O, O},
    };
    for (const SphereCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiSphereBV kA(kCase.fRadiusA, kCase.kCenterA);
        NiSphereBV kB(kCase.fRadiusB, kCase.kCenterB);
        EXPECT_EQ(SphereSphereTestIntersect(kCase.fDt, kA, kCase.kVelocityA, kB, kCase.kVelocityB),
                  kCase.bTest);
        // The last argument asks for normals, which the rows with a contact go on to compare.
        const FindOutputs kOut = CallFind(SphereSphereFindIntersect, kCase.fDt, kA,
                                          kCase.kVelocityA, kB, kCase.kVelocityB, true);
        // A fatal check, because the comparisons below mean nothing if the find gave the other
        // answer. It ends the whole test, so later rows do not run.
        ASSERT_EQ(kOut.m_bFound, kCase.bFind);
        if (!kCase.bFind) {
            ExpectUntouched(kOut);
            continue;
        }
        EXPECT_NEAR(kOut.m_fTime, kCase.fTime, 1e-5f);
        ExpectPointNear(kOut.m_kPoint, kCase.kPoint, 1e-5f);
        ExpectPointNear(kOut.m_kNormalA, kCase.kNormalA, 1e-5f);
        // Both normals are written separately by the find, so the second is checked as well as the
        // first.
        ExpectPointNear(kOut.m_kNormalB, -kCase.kNormalA, 1e-5f);
    }
}

TEST(NiSphereIntersectTest, SphereSphereNormalsOnlyWhenWantedExceptAtRest) {
    // Centres 1.5 apart overlap, since the radii sum to 2; centres 4 apart leave a gap of 2.
    // Together with B's velocity along x they select the three ways a find can succeed.
    NiSphereBV kA(1.0f, O);
    NiSphereBV kNear(1.0f, NiPoint3(1.5f, 0, 0));
    NiSphereBV kFar(1.0f, NiPoint3(4, 0, 0));
    // Parting: the resting rule writes both normals all the same.
    FindOutputs kOut =
        CallFind(SphereSphereFindIntersect, 1, kA, O, kNear, NiPoint3(1, 0, 0), false);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_EQ(kOut.m_kNormalA, NiPoint3(1, 0, 0));
    EXPECT_EQ(kOut.m_kNormalB, NiPoint3(-1, 0, 0));
    // Overlapping while approaching, and a contact within the step: untouched.
    kOut = CallFind(SphereSphereFindIntersect, 1, kA, O, kNear, NiPoint3(-1, 0, 0), false);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
    // The gap of 2 closes at speed 1, so the contact falls at 2, within the step of 3.
    kOut = CallFind(SphereSphereFindIntersect, 3, kA, O, kFar, NiPoint3(-1, 0, 0), false);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_FLOAT_EQ(kOut.m_fTime, 2.0f);
    EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
}

// The triangle of the cases below: in the plane z = 0, unit normal (0, 0, 1).
const NiPoint3 T0(0, 0, 0);
// The legs are 4 long, so the far edge is the line x + y = 4. A sphere centred at (3, 3, 0) is
// nearest to it at (2, 2, 0), sqrt(2) or about 1.41 away, which a radius of 1.5 covers.
const NiPoint3 T1(4, 0, 0);
const NiPoint3 T2(0, 4, 0);

// One row: a moving sphere and a triangle that moves as a whole with a single velocity, so its
// shape never changes during the step.
struct SphereTriCase {
    const char* pcCase;
    float fDt;
    NiPoint3 kCenter;
    float fRadius;
    NiPoint3 kVelocity;
    NiPoint3 kP0;
    NiPoint3 kP1;
    NiPoint3 kP2;
    NiPoint3 kVelocityTri;
    // The test may succeed where the find fails, but no row has the opposite. A relative motion
    // too slow for the search and a sphere of radius zero are the two causes shown.
    bool bTest;
    bool bFind;
    float fTime; // on false: UNTOUCHED_TIME, or FLT_MAX when the search ran
    NiPoint3 kPoint;
    NiPoint3 kNormal; // of the sphere; the triangle's is its negation
};

TEST(NiSphereIntersectTest, SphereTriCases) {
    const NiPoint3 kDown(0, 0, -1);
    const NiPoint3 kUp(0, 0, 1);
    const NiPoint3 kMoving(1, 2, 3);
    // The centre slides 0.5 above the plane, where a unit sphere reaches sqrt(1 - 0.25), about
    // 0.87, sideways. From x = -3 it must travel 3 - 0.87 = 2.13 to touch the edge at x = 0, which
    // at speed 2 takes about 1.07.
    const float fSideways = (3.0f - std::sqrt(0.75f)) / 2.0f;
    // The sphere's normal is the negated plane normal, not the direction to the contact, so it
    // points down even when the sphere rises from below. A triangle whose normal cannot be made
    // unit gives a zero normal and can still be hit. On a miss the time tells how far the find
    // went: the marker means it gave up before searching, FLT_MAX that it searched in vain. In the
    // row where the triangle rises, the point is (1, 1, 2), because it is given where the triangle
    // is at the contact time.
    const SphereTriCase akCases[] = {
        {"overlapping at the start, whatever the motion", 1, P(1, 1, 0.5f), 1, P(5, 0, 0), T0, T1,
         T2, O, true, true, 0, P(1, 1, 0), kDown},
        {"touching at the start", 1, P(1, 1, 1), 1, O, T0, T1, T2, O, true, true, 0, P(1, 1, 0),
         kDown},
        {"touching the far edge at the start", 1, P(3, 3, 0), 1.5f, O, T0, T1, T2, O, true, true, 0,
         P(2, 2, 0), kDown},
        {"falling onto the face", 4, P(1, 1, 3), 1, kDown, T0, T1, T2, O, true, true, 2, P(1, 1, 0),
         kDown},
        {"falling, short of the face: the search runs and writes its time", 1.5f, P(1, 1, 3), 1,
         kDown, T0, T1, T2, O, false, false, FLT_MAX, O, O},
        {"rising away from the face", 4, P(1, 1, 3), 1, kUp, T0, T1, T2, O, false, false,
         UNTOUCHED_TIME, O, O},
        {"rising from below onto the face", 4, P(1, 1, -3), 1, kUp, T0, T1, T2, O, true, true, 2,
         P(1, 1, 0), kDown},
        {"rising from below, short of the plane: no search", 0.5f, P(1, 1, -3), 1, kUp, T0, T1, T2,
         O, false, false, UNTOUCHED_TIME, O, O},
        {"just below the face, sinking away: no search", 4, P(1, 1, -1.0005f), 1, kDown, T0, T1, T2,
         O, false, false, UNTOUCHED_TIME, O, O},
        {"equal velocities, apart: the point distance, no search", 1, P(1, 1, 3), 1, kMoving, T0,
         T1, T2, kMoving, false, false, UNTOUCHED_TIME, O, O},
        {"equal velocities, touching", 1, P(1, 1, 0.5f), 1, kMoving, T0, T1, T2, kMoving, true,
         true, 0, P(1, 1, 0), kDown},
        {"almost at rest: no search", 1, P(1, 1, 1.001f), 1, P(0, 0, -0.003f), T0, T1, T2, O, true,
         false, UNTOUCHED_TIME, O, O},
        {"the triangle rising into a resting sphere", 4, P(1, 1, 3), 1, O, T0, T1, T2, kUp, true,
         true, 2, P(1, 1, 2), kDown},
        {"falling past the far edge", 4, P(6, 1, 3), 1, kDown, T0, T1, T2, O, false, false, FLT_MAX,
         O, O},
        {"sliding onto an edge along the plane", 2, P(-3, 1, 0.5f), 1, P(2, 0, 0), T0, T1, T2, O,
         true, true, fSideways, P(0, 1, 0), kDown},
        {"a triangle of no area: its edges, without a plane", 4, P(1, 0, 3), 1, kDown, T0,
         P(2, 0, 0), P(4, 0, 0), O, true, true, 2, P(1, 0, 0), O},
        {"a triangle too small for a unit normal still meets the sphere", 4, P(1e-4f, 1e-4f, 3), 1,
         kDown, T0, P(5e-4f, 0, 0), P(0, 5e-4f, 0), O, true, true, 2, P(1e-4f, 1e-4f, 0), O},
        {"a point sphere through the face: the search needs a radius", 2, P(1, 1, 1), 0, kDown, T0,
         T1, T2, O, true, false, FLT_MAX, O, O},
    };
    for (const SphereTriCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        NiSphereBV kSphere(kCase.fRadius, kCase.kCenter);
        EXPECT_EQ(SphereTriTestIntersect(kCase.fDt, kSphere, kCase.kVelocity, kCase.kP0, kCase.kP1,
                                         kCase.kP2, kCase.kVelocityTri),
                  kCase.bTest);
        const FindOutputs kOut =
            CallTriFind(SphereTriFindIntersect, kCase.fDt, kSphere, kCase.kVelocity, kCase.kP0,
                        kCase.kP1, kCase.kP2, kCase.kVelocityTri, true);
        ASSERT_EQ(kOut.m_bFound, kCase.bFind);
        if (!kCase.bFind) {
            // ExpectUntouched does not fit here, since a search that finds nothing still writes
            // the time. Point and normals must stay as they were in either case.
            EXPECT_EQ(kOut.m_fTime, kCase.fTime);
            EXPECT_EQ(kOut.m_kPoint, UNTOUCHED);
            EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
            EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
            continue;
        }
        // The search stops within its threshold of the contact.
        EXPECT_NEAR(kOut.m_fTime, kCase.fTime, 1e-4f);
        ExpectPointNear(kOut.m_kPoint, kCase.kPoint, 1e-4f);
        // The normals come from the triangle's plane and not from the search, so they are held to
        // a tighter bound than the time and point.
        ExpectPointNear(kOut.m_kNormalA, kCase.kNormal, 1e-6f);
        ExpectPointNear(kOut.m_kNormalB, -kCase.kNormal, 1e-6f);
    }
}

// Covers both ways to succeed: a contact at time zero and one the search finds. Unlike two spheres
// at rest, neither writes normals that were not asked for.
TEST(NiSphereIntersectTest, SphereTriNormalsOnlyWhenWanted) {
    NiSphereBV kTouching(1.0f, NiPoint3(1, 1, 0.5f));
    FindOutputs kOut = CallTriFind(SphereTriFindIntersect, 1, kTouching, O, T0, T1, T2, O, false);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
    NiSphereBV kFalling(1.0f, NiPoint3(1, 1, 3));
    kOut =
        CallTriFind(SphereTriFindIntersect, 4, kFalling, NiPoint3(0, 0, -1), T0, T1, T2, O, false);
    ASSERT_TRUE(kOut.m_bFound);
    EXPECT_NEAR(kOut.m_fTime, 2.0f, 1e-4f);
    EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
}

// The squared centre distance at the end of the step, as the sphere routines compute it.
float SqrDistanceAtEnd(float fDt, const NiSphereBV& kA, const NiPoint3& kVelocityA,
                       const NiSphereBV& kB, const NiPoint3& kVelocityB) {
    // Taking B's velocity relative to A reduces the two motions to one.
    const NiPoint3 kW = kVelocityB - kVelocityA;
    const NiPoint3 kDc = kB.GetCenter() - kA.GetCenter();
    // This expands |D + W t|² as (2 D·W + W·W t) t + D·D. With D = (4, 0, 0), W = (-1, 0, 0) and t
    // = 1 it gives (-8 + 1) + 16 = 9, the square of 3. Keep the order of operations: the caller
    // compares the result with the 1e-5 slack and leaves no room for different rounding.
    return (2.0f * kDc.Dot(kW) + kW.Dot(kW) * fDt) * fDt + kDc.Dot(kDc);
}

// A hit by the test must be a hit by the find. The reverse may fail only at the very end of the
// step, and then by no more than the slack.
TEST(NiSphereIntersectTest, SphereSphereTestsAgreeWithFinds) {
    int iHits = 0;
    for (std::uint32_t uiSeed : PLACEMENT_SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < PLACEMENTS_PER_SEED; i++) {
            SCOPED_TRACE(testing::Message() << "seed " << uiSeed << " placement " << i);
            const float fDt = kSource.Uniform(0.1f, 2.0f);
            NiSphereBV kA(kSource.Uniform(0.1f, 1.5f), kSource.Point(3.0f));
            NiSphereBV kB(kSource.Uniform(0.1f, 1.5f), kSource.Point(3.0f));
            const NiPoint3 kVA = kSource.Velocity();
            const NiPoint3 kVB = kSource.Velocity();
            const bool bTest = SphereSphereTestIntersect(fDt, kA, kVA, kB, kVB);
            const FindOutputs kOut =
                CallFind(SphereSphereFindIntersect, fDt, kA, kVA, kB, kVB, true);
            if (!kOut.m_bFound) {
                EXPECT_FALSE(bTest);
                ExpectUntouched(kOut);
                continue;
            }
            iHits++;
            if (!bTest) {
                // Only the slack at the end of the step lets a find see more than the test.
                const float fRadii = kA.GetRadius() + kB.GetRadius();
                // Exact equality holds because a contact accepted through the slack has its time
                // clamped to the step.
                EXPECT_EQ(kOut.m_fTime, fDt);
                EXPECT_LE(SqrDistanceAtEnd(fDt, kA, kVA, kB, kVB), fRadii * fRadii + 1e-5f);
            }
            EXPECT_GE(kOut.m_fTime, 0.0f);
            EXPECT_LE(kOut.m_fTime, fDt);
            EXPECT_TRUE(IsFinite(kOut.m_kPoint));
            EXPECT_TRUE(IsFinite(kOut.m_kNormalA));
            EXPECT_EQ(kOut.m_kNormalB, -kOut.m_kNormalA);
            // At the contact time the spheres are no farther apart than their radii.
            const NiPoint3 kApart =
                (kB.GetCenter() + kVB * kOut.m_fTime) - (kA.GetCenter() + kVA * kOut.m_fTime);
            const float fRadii = kA.GetRadius() + kB.GetRadius();
            // An upper bound and not an equality, because spheres that overlap at the start report
            // time zero with their centres closer than this.
            EXPECT_LE(kApart.Length(), fRadii + 1e-4f);
        }
    }
    // The placements meet often enough to mean something.
    EXPECT_GT(iHits, 300);
}

TEST(NiSphereIntersectTest, SphereTriTestsAgreeWithFinds) {
    // The search accepts a squared distance within its threshold (1e-4) of the squared radius.
    const float fSearchSlack = std::sqrt(1.0f + 1e-4f) + 1e-6f;
    int iHits = 0;
    for (std::uint32_t uiSeed : PLACEMENT_SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int i = 0; i < PLACEMENTS_PER_SEED; i++) {
            SCOPED_TRACE(testing::Message() << "seed " << uiSeed << " placement " << i);
            const float fDt = kSource.Uniform(0.1f, 2.0f);
            NiSphereBV kSphere(kSource.Uniform(0.1f, 1.5f), kSource.Point(3.0f));
            const NiPoint3 kP0 = kSource.Point(3.0f);
            const NiPoint3 kP1 = kSource.Point(3.0f);
            const NiPoint3 kP2 = kSource.Point(3.0f);
            const NiPoint3 kV = kSource.Velocity();
            const NiPoint3 kVT = kSource.Velocity();
            const bool bTest = SphereTriTestIntersect(fDt, kSphere, kV, kP0, kP1, kP2, kVT);
            const FindOutputs kOut =
                CallTriFind(SphereTriFindIntersect, fDt, kSphere, kV, kP0, kP1, kP2, kVT, true);
            if (!kOut.m_bFound) {
                // Nothing is asked of bTest here, because the test can succeed where the find does
                // not search, as with the almost resting sphere in the table.
                EXPECT_TRUE(kOut.m_fTime == UNTOUCHED_TIME || kOut.m_fTime == FLT_MAX);
                EXPECT_EQ(kOut.m_kPoint, UNTOUCHED);
                continue;
            }
            iHits++;
            if (!bTest) {
                // A contact that only the find reports must be due to the search threshold, so the
                // test has to reach it once the sphere is grown by that much.
                NiSphereBV kGrown(kSphere.GetRadius() * fSearchSlack, kSphere.GetCenter());
                EXPECT_TRUE(SphereTriTestIntersect(fDt, kGrown, kV, kP0, kP1, kP2, kVT));
            }
            EXPECT_GE(kOut.m_fTime, 0.0f);
            EXPECT_LE(kOut.m_fTime, fDt);
            EXPECT_TRUE(IsFinite(kOut.m_kPoint));
            // The point lies on the triangle at the contact time, within the sphere.
            const NiPoint3 kMove = kVT * kOut.m_fTime;
            float fS;
            float fT;
            // The bound is on a squared distance, so 1e-6 allows the point to be 0.001 off the
            // triangle.
            EXPECT_LE(SqrDistPointTriangle(
                          kOut.m_kPoint,
                          NiTriangle::FromVertices(kP0 + kMove, kP1 + kMove, kP2 + kMove), fS, fT),
                      1e-6f);
            const NiPoint3 kCenter = kSphere.GetCenter() + kV * kOut.m_fTime;
            // The point may lie well inside the sphere when the two overlap at the start, so only
            // the upper side is checked.
            EXPECT_LE((kOut.m_kPoint - kCenter).Length(),
                      kSphere.GetRadius() * fSearchSlack + 1e-4f);
        }
    }
    EXPECT_GT(iHits, 300);
}

} // namespace
