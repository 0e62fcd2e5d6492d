/*
 * Checks the box-sphere and box-capsule queries for shapes that move at constant velocity through
 * a time step. Each query comes as a test that answers yes or no and a find that also gives the
 * contact time, point and normals. Tables of hand-computed cases go through RunCases, which calls
 * both and holds them to the same row. A second check draws random shapes and compares the answers
 * with squared distances measured on copies of the shapes moved to a given time. In both, touching
 * counts as contact and a find without contact must report FLT_MAX as its time.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

const float ROOT2 = std::sqrt(2.0f);
const NiPoint3 STILL = NiPoint3::ZERO;
// Marks outputs a call must leave alone. No expected point or normal in the tables has this value,
// so a write to such an output shows up.
const NiPoint3 UNSET(-7.0f, -7.0f, -7.0f);

// The default cube, and the same cube turned 45 degrees about z (an edge leads along +x at
// x = sqrt 2).
NiBoxBV Cube(const NiPoint3& kCenter = NiPoint3::ZERO) {
    // The arguments are the extents, the centre and the three axes. Extents count from the centre,
    // so this cube reaches from -1 to 1 on each axis around kCenter.
    return NiBoxBV(NiPoint3(1, 1, 1), kCenter, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                   NiPoint3::UNIT_Z);
}
NiBoxBV TurnedCube() {
    // Dividing by sqrt 2 makes the two turned axes unit length. The leading edge is the first axis
    // minus the second: (1, 1, 0) / sqrt 2 - (-1, 1, 0) / sqrt 2 = (sqrt 2, 0, 0).
    return NiBoxBV(NiPoint3(1, 1, 1), NiPoint3::ZERO, NiPoint3(1, 1, 0) * (1.0f / ROOT2),
                   NiPoint3(-1, 1, 0) * (1.0f / ROOT2), NiPoint3::UNIT_Z);
}

// The tolerance holds for each coordinate separately, not for the distance between the points.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// One box-other case with its hand-computed answers; time, point and normal count only when
// the find answers true (a false find must leave FLT_MAX in the time).
template <class TOther>
struct Case {
    const char* pcCase;
    NiBoxBV kBox;
    NiPoint3 kBoxVelocity;
    TOther kOther;
    NiPoint3 kOtherVelocity;
    // Length of the step. Contact times are in the same unit and not a fraction of the step: with
    // a step of 2, contact at 0.7 is expected as 0.7, not 0.35.
    float fDt;
    bool bTest;
    bool bFind;
    float fTime;
    NiPoint3 kPoint;
    // Points out of the box towards the other shape, whichever of the two moves. The other shape's
    // normal is its exact negation, so the table holds just one.
    NiPoint3 kNormalBox;
    bool bCheckPoint; // false where the contact point is not unique
};

using SphereCase = Case<NiSphereBV>;
using CapsuleCase = Case<NiCapsuleBV>;

// Works for spheres and capsules alike, because both pairs of functions take the step, the box,
// its velocity, the other shape and its velocity in this order. The find adds four outputs and the
// flag that asks for normals.
template <class TOther, class TTest, class TFind>
void RunCases(const Case<TOther>* pkCases, std::size_t uiCount, TTest pfnTest, TFind pfnFind) {
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        // A fresh copy for each row; its three calls share it, so they all see the same shapes.
        Case<TOther> kCase = pkCases[ui];
        SCOPED_TRACE(kCase.pcCase);
        EXPECT_EQ(
            pfnTest(kCase.fDt, kCase.kBox, kCase.kBoxVelocity, kCase.kOther, kCase.kOtherVelocity),
            kCase.bTest);

        // Neither a valid contact time nor FLT_MAX, so a find that forgets to write the time fails
        // on a hit and on a miss.
        float fTime = -1.0f;
        NiPoint3 kPoint = UNSET;
        NiPoint3 kNormalBox = UNSET;
        NiPoint3 kNormalOther = UNSET;
        const bool bFind =
            pfnFind(kCase.fDt, kCase.kBox, kCase.kBoxVelocity, kCase.kOther, kCase.kOtherVelocity,
                    fTime, kPoint, true, kNormalBox, kNormalOther);
        // An assertion rather than an expectation, since the branches below read the outputs
        // according to this answer. A failure returns from RunCases, and the later rows are not
        // run.
        ASSERT_EQ(bFind, kCase.bFind);
        if (!bFind) {
            // A miss still writes the time, but the point and the box normal must keep their old
            // values.
            EXPECT_EQ(fTime, FLT_MAX);
            EXPECT_EQ(kPoint, UNSET);
            EXPECT_EQ(kNormalBox, UNSET);
            continue;
        }
        EXPECT_NEAR(fTime, kCase.fTime, 1e-4f);
        // The flag covers the normals as well as the point. Rows without a unique contact still
        // have their time checked above.
        if (kCase.bCheckPoint) {
            ExpectNear(kPoint, kCase.kPoint, 1e-3f);
            ExpectNear(kNormalBox, kCase.kNormalBox, 1e-3f);
            EXPECT_EQ(kNormalOther, -kNormalBox);
        }

        // Without normals the same contact, the normals untouched.
        float fTimeAgain = -1.0f;
        NiPoint3 kPointAgain;
        NiPoint3 kNormalA = UNSET;
        NiPoint3 kNormalB = UNSET;
        EXPECT_TRUE(pfnFind(kCase.fDt, kCase.kBox, kCase.kBoxVelocity, kCase.kOther,
                            kCase.kOtherVelocity, fTimeAgain, kPointAgain, false, kNormalA,
                            kNormalB));
        // Exact equality on purpose: asking for normals may not change the time or the point even
        // in the last bit. This also covers the rows whose point is not compared with the table.
        EXPECT_EQ(fTimeAgain, fTime);
        EXPECT_EQ(kPointAgain, kPoint);
        EXPECT_EQ(kNormalA, UNSET);
        EXPECT_EQ(kNormalB, UNSET);
    }
}

// Times follow from the gap divided by the relative speed. The crossing sphere goes from x = -5 to
// -1.5, so 3.5 / 10 = 0.35, and at half the speed 3.5 / 5 = 0.7. The sphere that stops short ends
// at x = -3, and the one passing beside stays 1 from the face with a radius of 0.5. When both move
// alike the relative velocity is zero and the gap of 2 never closes.
TEST(NiBoxIntersectTest, BoxAgainstSphere) {
    const SphereCase akCases[] = {
        // Touching counts: the centre on a face is inside; at rest the overlap point is the
        // midpoint of the centres.
        {"centre on a face of a resting box", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(1, 0, 0)),
         STILL, 1.0f, true, true, 0.0f, NiPoint3(0.5f, 0, 0), NiPoint3(1, 0, 0), true},
        {"large sphere with its centre outside the box", Cube(), STILL,
         NiSphereBV(5.0f, NiPoint3(3, 0, 0)), STILL, 1.0f, true, true, 0.0f, NiPoint3(1.5f, 0, 0),
         NiPoint3(1, 0, 0), true},
        {"resting sphere apart", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(3, 0, 0)), STILL, 1.0f,
         false, false, 0, NiPoint3::ZERO, NiPoint3::ZERO, true},
        // Outside at both ends, the path crosses the box: first contact at x = -1.5.
        {"path crosses the box", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(-5, 0, 0)),
         NiPoint3(10, 0, 0), 1.0f, true, true, 0.35f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), true},
        {"a longer step at half the speed", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(-5, 0, 0)),
         NiPoint3(5, 0, 0), 2.0f, true, true, 0.7f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), true},
        {"path passes beside the box", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(-5, 2, 0)),
         NiPoint3(10, 0, 0), 1.0f, false, false, 0, NiPoint3::ZERO, NiPoint3::ZERO, true},
        {"stops short within the step", Cube(), STILL, NiSphereBV(0.5f, NiPoint3(-5, 0, 0)),
         NiPoint3(2, 0, 0), 1.0f, false, false, 0, NiPoint3::ZERO, NiPoint3::ZERO, true},
        // The box moves: its face reaches x = 1 when its centre is at 2.
        {"box moves onto a resting sphere", Cube(NiPoint3(5, 0, 0)), NiPoint3(-10, 0, 0),
         NiSphereBV(1.0f, NiPoint3::ZERO), STILL, 1.0f, true, true, 0.3f, NiPoint3(1, 0, 0),
         NiPoint3(-1, 0, 0), true},
        {"both move the same way", Cube(), NiPoint3(3, 0, 0), NiSphereBV(0.5f, NiPoint3(3, 0, 0)),
         NiPoint3(3, 0, 0), 1.0f, false, false, 0, NiPoint3::ZERO, NiPoint3::ZERO, true},
        // The leading edge of a turned box, x = sqrt 2: contact at centre x = sqrt 2 + 0.5.
        {"sphere meets a box edge", TurnedCube(), STILL, NiSphereBV(0.5f, NiPoint3(5, 0, 0)),
         NiPoint3(-10, 0, 0), 1.0f, true, true, (4.5f - ROOT2) / 10.0f, NiPoint3(ROOT2, 0, 0),
         NiPoint3(1, 0, 0), true},
    };
    RunCases(akCases, std::size(akCases), BoxSphereTestIntersect, BoxSphereFindIntersect);
}

// A capsule is given by radius, extent, centre and axis, where the extent runs from the centre to
// the tip. The segment therefore reaches extent - radius to each side: 2.0 - 0.5 = 1.5 in most
// rows. The tip case moves its front end from -3.5 to -1.5 at speed 10, which gives 0.2. The
// capsule passing above keeps a distance of 2 from the top face, more than its radius.
TEST(NiBoxIntersectTest, BoxAgainstCapsule) {
    const CapsuleCase akCases[] = {
        // The centre in the box answers at once, whatever the capsule's size.
        {"centre inside the box", Cube(), STILL,
         NiCapsuleBV(0.1f, 0.2f, NiPoint3(0.5f, 0, 0), NiPoint3::UNIT_Y), STILL, 1.0f, true, true,
         0.0f, NiPoint3::ZERO, NiPoint3::ZERO, false},
        {"resting overlap with the centre outside", Cube(), STILL,
         NiCapsuleBV(0.5f, 2.0f, NiPoint3(2, 0, 0), NiPoint3::UNIT_X), STILL, 1.0f, true, true,
         0.0f, NiPoint3::ZERO, NiPoint3::ZERO, false},
        // Segment from x = -6.5 to -3.5: its front end reaches -1.5 at t = 0.2.
        {"tip leads into a face", Cube(), STILL,
         NiCapsuleBV(0.5f, 2.0f, NiPoint3(-5, 0, 0), NiPoint3::UNIT_X), NiPoint3(10, 0, 0), 1.0f,
         true, true, 0.2f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), true},
        {"crosswise capsule passes above", Cube(), STILL,
         NiCapsuleBV(0.5f, 2.0f, NiPoint3(-5, 0, 3), NiPoint3::UNIT_Y), NiPoint3(10, 0, 0), 1.0f,
         false, false, 0, NiPoint3::ZERO, NiPoint3::ZERO, true},
        {"box moves away from a capsule", Cube(), NiPoint3(-4, 0, 0),
         NiCapsuleBV(0.5f, 2.0f, NiPoint3(4, 0, 0), NiPoint3::UNIT_X), STILL, 1.0f, false, false, 0,
         NiPoint3::ZERO, NiPoint3::ZERO, true},
        // Extent = radius: a zero-length segment, which meets the face like a sphere.
        {"zero-length segment acts as a sphere", Cube(), STILL,
         NiCapsuleBV(0.5f, 0.5f, NiPoint3(-5, 0, 0), NiPoint3::UNIT_X), NiPoint3(10, 0, 0), 1.0f,
         true, true, 0.35f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), true},
        // Crosswise to the turned box's leading edge: the normal is that edge's.
        {"capsule meets a box edge crosswise", TurnedCube(), STILL,
         NiCapsuleBV(0.5f, 2.0f, NiPoint3(5, 0, 0), NiPoint3::UNIT_Y), NiPoint3(-10, 0, 0), 1.0f,
         true, true, (4.5f - ROOT2) / 10.0f, NiPoint3(ROOT2, 0, 0), NiPoint3(1, 0, 0), true},
    };
    RunCases(akCases, std::size(akCases), BoxCapsuleTestIntersect, BoxCapsuleFindIntersect);
}

// Random boxes, spheres and capsules with random velocities.
class Source : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    NiBoxBV Box() {
        // The qualified name is needed: this Box hides the base class's one, which takes
        // arguments.
        const NiBox kBox = RandomShapes::Box(1.0f, 0.2f, 1.5f);
        return NiBoxBV(NiPoint3(kBox.m_afExtent[0], kBox.m_afExtent[1], kBox.m_afExtent[2]),
                       kBox.m_kCenter, kBox.m_akAxis[0], kBox.m_akAxis[1], kBox.m_akAxis[2]);
    }
};

constexpr std::uint32_t SEEDS[] = {3, 17, 29, 101, 977};
constexpr int CASES_PER_SEED = 300;
// Number of intervals, not of samples: the loops run from 0 to SAMPLES inclusive and so look at 65
// times, both ends of the step among them.
constexpr int SAMPLES = 64;

// MovedBox
//   kBox with its centre moved by fTime · kVelocity.
NiBox MovedBox(const NiBoxBV& kBox, const NiPoint3& kVelocity, float fTime) {
    // A copy, so the caller's box stays where it is. Only the centre changes, as the shapes
    // translate during a step and do not turn.
    NiBox kMoved = kBox.GetBox();
    kMoved.m_kCenter += fTime * kVelocity;
    return kMoved;
}

// The tests and finds agree; a found contact has the two shapes touching at its time, and when
// there is none the shapes stay apart at every sampled time of the step.
TEST(NiBoxIntersectTest, TestsAgreeWithFindsOverRandomPlacements) {
    int iSphereHits = 0;
    int iCapsuleHits = 0;
    for (const std::uint32_t uiSeed : SEEDS) {
        // One source serves all cases of a seed, so adding, removing or moving a draw below
        // changes the shapes of the cases that follow.
        Source kSource(uiSeed);
        for (int iCase = 0; iCase < CASES_PER_SEED; iCase++) {
            SCOPED_TRACE(::testing::Message() << "seed " << uiSeed << " case " << iCase);
            NiBoxBV kBox = kSource.Box();
            const NiPoint3 kBoxVelocity = kSource.Point(3.0f);
            const float fDt = kSource.Uniform(0.25f, 1.0f);

            NiSphereBV kSphere(kSource.Uniform(0.1f, 1.5f), kSource.Point(4.0f));
            const NiPoint3 kSphereVelocity = kSource.Point(6.0f);
            // The distance functions return squares, so radii are squared too and no root is
            // taken.
            const float fSqrRadius = kSphere.GetRadius() * kSphere.GetRadius();
            float fTime;
            NiPoint3 kPoint;
            NiPoint3 kNormalA;
            NiPoint3 kNormalB;
            const bool bSphereTest =
                BoxSphereTestIntersect(fDt, kBox, kBoxVelocity, kSphere, kSphereVelocity);
            const bool bSphereFind =
                BoxSphereFindIntersect(fDt, kBox, kBoxVelocity, kSphere, kSphereVelocity, fTime,
                                       kPoint, true, kNormalA, kNormalB);
            EXPECT_EQ(bSphereTest, bSphereFind);
            // The distance functions fill this in, but the checks use only the returned distance.
            float afCoord[3];
            if (bSphereFind) {
                iSphereHits++;
                // The time must lie within the step before it is used to move the shapes. A
                // failure here ends the whole test, not just this case.
                ASSERT_GE(fTime, 0.0f);
                ASSERT_LE(fTime, fDt);
                const float fSqrDist =
                    SqrDistPointBox(kSphere.GetCenter() + fTime * kSphereVelocity,
                                    MovedBox(kBox, kBoxVelocity, fTime), afCoord);
                // An upper bound and not an equality, because shapes that overlap at time 0 are
                // nearer than the radius. The factor leaves 0.1 percent of the squared radius for
                // rounding.
                EXPECT_LE(fSqrDist, fSqrRadius * 1.001f);
            } else {
                EXPECT_EQ(fTime, FLT_MAX);
                for (int i = 0; i <= SAMPLES; i++) {
                    const float fAt = fDt * static_cast<float>(i) / SAMPLES;
                    // Strictly greater, since a distance equal to the radius would be a touch and
                    // the find should then have answered true.
                    EXPECT_GT(SqrDistPointBox(kSphere.GetCenter() + fAt * kSphereVelocity,
                                              MovedBox(kBox, kBoxVelocity, fAt), afCoord),
                              fSqrRadius);
                }
            }

            const float fRadius = kSource.Uniform(0.1f, 1.0f);
            // The extent is the radius plus a value from 0 up, so it is never below the radius and
            // the segment's half length stays between 0 and 2.
            NiCapsuleBV kCapsule(fRadius, fRadius + kSource.Uniform(0.0f, 2.0f),
                                 kSource.Point(4.0f), kSource.Direction());
            const NiPoint3 kCapsuleVelocity = kSource.Point(6.0f);
            const bool bCapsuleTest =
                BoxCapsuleTestIntersect(fDt, kBox, kBoxVelocity, kCapsule, kCapsuleVelocity);
            const bool bCapsuleFind =
                BoxCapsuleFindIntersect(fDt, kBox, kBoxVelocity, kCapsule, kCapsuleVelocity, fTime,
                                        kPoint, true, kNormalA, kNormalB);
            EXPECT_EQ(bCapsuleTest, bCapsuleFind);
            float fSegment;
            if (bCapsuleFind) {
                iCapsuleHits++;
                ASSERT_GE(fTime, 0.0f);
                ASSERT_LE(fTime, fDt);
                // The capsule is every point within the radius of its segment, so the distance
                // from segment to box is compared with the radius. Moving the origin moves the
                // whole segment.
                NiSegment kSegment = kCapsule.GetCapsule().m_kSegment;
                kSegment.m_kOrigin += fTime * kCapsuleVelocity;
                EXPECT_LE(SqrDistSegmentBox(kSegment, MovedBox(kBox, kBoxVelocity, fTime), fSegment,
                                            afCoord),
                          fRadius * fRadius * 1.001f);
            } else {
                EXPECT_EQ(fTime, FLT_MAX);
                for (int i = 0; i <= SAMPLES; i++) {
                    const float fAt = fDt * static_cast<float>(i) / SAMPLES;
                    // Taken anew for each sample; moving one segment again and again would add up
                    // the offsets.
                    NiSegment kSegment = kCapsule.GetCapsule().m_kSegment;
                    kSegment.m_kOrigin += fAt * kCapsuleVelocity;
                    EXPECT_GT(SqrDistSegmentBox(kSegment, MovedBox(kBox, kBoxVelocity, fAt),
                                                fSegment, afCoord),
                              fRadius * fRadius);
                }
            }
        }
    }
    // Both answers occur often enough to mean something.
    const int iAll = CASES_PER_SEED * static_cast<int>(std::size(SEEDS));
    // With 5 seeds of 300 cases there are 1500, so each hit count must lie between 151 and 1349.
    // Without this, ranges that nearly always hit or miss would leave one branch above almost
    // unchecked.
    EXPECT_GT(iSphereHits, iAll / 10);
    EXPECT_LT(iSphereHits, iAll * 9 / 10);
    EXPECT_GT(iCapsuleHits, iAll / 10);
    EXPECT_LT(iCapsuleHits, iAll * 9 / 10);
}

} // namespace
