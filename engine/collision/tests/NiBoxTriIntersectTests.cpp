#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

constexpr float THIRD = 1.0f / 3.0f;

// The unit cube around the origin.
NiBoxBV UnitCube() {
    return NiBoxBV(NiPoint3(1, 1, 1), NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                   NiPoint3::UNIT_Z);
}

// A box at 10 above the origin, turned so that no axis is parallel or perpendicular to z:
// the axes (2, 2, -1) / 3, (-1, 2, 2) / 3, (2, -1, 2) / 3 with extents 0.5, 1, 1.5.
NiBoxBV TiltedBox() {
    return NiBoxBV(NiPoint3(0.5f, 1.0f, 1.5f), NiPoint3(0, 0, 10),
                   NiPoint3(2 * THIRD, 2 * THIRD, -THIRD), NiPoint3(-THIRD, 2 * THIRD, 2 * THIRD),
                   NiPoint3(2 * THIRD, -THIRD, 2 * THIRD));
}

// A box whose axes are not unit (slabs |x| <= 1, |y - 2| <= 1, |z + 2| <= 1 around
// (0.5, 2, -2)): the routines take degenerate boxes as they are.
NiBoxBV HalvedAxesBox() {
    return NiBoxBV(NiPoint3(1.0f, 0.5f, 0.5f), NiPoint3(0.5f, 2.0f, -2.0f), NiPoint3::UNIT_X,
                   NiPoint3(0, 0.5f, 0), NiPoint3(0, 0, 0.5f));
}

struct BoxTriCase {
    const char* m_pcName;
    NiBoxBV m_kBox;
    NiPoint3 m_kVelocityBox;
    NiPoint3 m_akVertex[3];
    NiPoint3 m_kVelocityTri;
    float m_fDt;
    bool m_bTest;
    bool m_bFind;
    float m_fTime;      // the time the find writes, on true and on false
    NiPoint3 m_kPoint;  // on true
    NiPoint3 m_kNormal; // the triangle's normal, on true
};

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

const NiPoint3 SENTINEL(-77.0f, -77.0f, -77.0f);

TEST(NiBoxTriIntersectTest, EdgeCasesAnswerAsComputedByHand) {
    const float fRoot = std::sqrt(9.32f);
    const BoxTriCase akCases[] = {
        // Touching at rest: no axis records a time; the midpoint of the centre and the centroid.
        {"triangle in a face plane",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(-0.5f, -0.5f, 1), NiPoint3(0.5f, -0.5f, 1), NiPoint3(0, 0.5f, 1)},
         NiPoint3::ZERO,
         1.0f,
         true,
         true,
         0.0f,
         NiPoint3(0, -1.0f / 12.0f, 0.5f),
         NiPoint3::UNIT_Z},
        // Overlapping on every other axis: the nearest vertex p0 reaches the face z = 1 at 1;
        // the normals stay the triangle's (-2, -1, 2) / 3.
        {"tilted triangle onto a face",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(0, 0, 2), NiPoint3(0.5f, 0, 2.5f), NiPoint3(0, 0.5f, 2.25f)},
         NiPoint3(0, 0, -1),
         2.0f,
         true,
         true,
         1.0f,
         NiPoint3(0, 0, 1),
         NiPoint3(-2 * THIRD, -THIRD, 2 * THIRD)},
        // The lowest corner, 11/6 below the centre, reaches z = 0 at (10 - 11/6) / 4 = 49/24;
        // the corner is C + 0.5 A0 - A1 - 1.5 A2 there.
        {"tilted box onto a large triangle",
         TiltedBox(),
         NiPoint3(0, 0, -4),
         {NiPoint3(-100, -100, 0), NiPoint3(100, -100, 0), NiPoint3(0, 100, 0)},
         NiPoint3::ZERO,
         5.0f,
         true,
         true,
         49.0f / 24.0f,
         NiPoint3(-THIRD, 1.0f / 6.0f, 0),
         NiPoint3::UNIT_Z},
        // Resting on the triangle and sliding along it: in contact from the start.
        {"box sliding on a triangle",
         UnitCube(),
         NiPoint3(1, 0, 0),
         {NiPoint3(-100, -100, -1), NiPoint3(100, -100, -1), NiPoint3(0, 200, -1)},
         NiPoint3::ZERO,
         1.0f,
         true,
         true,
         0.0f,
         NiPoint3(0, 0, -0.5f),
         NiPoint3::UNIT_Z},
        // Resting on a triangle that drops away: they part at 0, which is not before they meet.
        {"triangle dropping from a resting box",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(-100, -100, -1), NiPoint3(100, -100, -1), NiPoint3(0, 200, -1)},
         NiPoint3(0, 0, -1),
         1.0f,
         true,
         true,
         0.0f,
         NiPoint3(0, 0, -0.5f),
         NiPoint3::UNIT_Z},
        // Sliding diagonally past the corner (1, -1): no axis separates for the whole step,
        // the latest meeting (3.5, axis A2 x E2) comes after the y slab is left (2.5).
        {"diagonal slide past a corner",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(4, -1.5f, 0), NiPoint3(4.2f, -1.5f, 0), NiPoint3(4.1f, -1.3f, 0)},
         NiPoint3(-1, 1, 0),
         6.0f,
         true,
         false,
         3.5f,
         NiPoint3::ZERO,
         NiPoint3::ZERO},
        // Sliding past a face at y >= 2: the x slab records its meeting at 1.5, then the y
        // axis separates.
        {"sliding past a face",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(-3, 2, 0), NiPoint3(-2.5f, 2, 0), NiPoint3(-3, 2.5f, 0)},
         NiPoint3(1, 0, 0),
         6.0f,
         false,
         false,
         1.5f,
         NiPoint3::ZERO,
         NiPoint3::ZERO},
        // Moving away above the box: the first axis separates, the time stays 0.
        {"moving away",
         UnitCube(),
         NiPoint3(0, 0, -1),
         {NiPoint3(0, 0, 5), NiPoint3(1, 0, 5), NiPoint3(0, 1, 5)},
         NiPoint3::ZERO,
         2.0f,
         false,
         false,
         0.0f,
         NiPoint3::ZERO,
         NiPoint3::ZERO},
        // Falling onto the top face far off in x: the plane records 1, then the x slab
        // separates.
        {"falling beside the box",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(10, 0, 3), NiPoint3(11, 0, 3), NiPoint3(10, 1, 3)},
         NiPoint3(0, 0, -2),
         2.0f,
         false,
         false,
         1.0f,
         NiPoint3::ZERO,
         NiPoint3::ZERO},
        // The plane and the z slab both meet at 2: the plane, first in the order, gives the
        // point, the middle of the top face (the slab would give p0 at (-0.5, -0.5, 1)).
        {"equal times keep the earlier axis",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(-0.5f, -0.5f, 3), NiPoint3(0.5f, -0.5f, 3), NiPoint3(0, 0.5f, 3)},
         NiPoint3(0, 0, -1),
         4.0f,
         true,
         true,
         2.0f,
         NiPoint3(0, 0, 1),
         NiPoint3::UNIT_Z},
        // The edge p0 p1 (along (0, -1, 1)) meets the box edge y = z = 1 (along x) at 1,
        // at x = 0.2; the triangle's normal is (-3, 0.4, 0.4) / sqrt(9.32).
        {"triangle edge across a box edge",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(0.2f, 2.5f, 1.5f), NiPoint3(0.2f, 1.5f, 2.5f), NiPoint3(0.6f, 3.5f, 3.5f)},
         NiPoint3(0, -1, -1),
         2.0f,
         true,
         true,
         1.0f,
         NiPoint3(0.2f, 1, 1),
         NiPoint3(-3.0f / fRoot, 0.4f / fRoot, 0.4f / fRoot)},
        // The same edge as p1 p2: the opposite part of the axis A0 x E2 is the nearest.
        {"opposite edge across a box edge",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(0.6f, 3.5f, 3.5f), NiPoint3(0.2f, 2.5f, 1.5f), NiPoint3(0.2f, 1.5f, 2.5f)},
         NiPoint3(0, -1, -1),
         2.0f,
         true,
         true,
         1.0f,
         NiPoint3(0.2f, 1, 1),
         NiPoint3(-3.0f / fRoot, 0.4f / fRoot, 0.4f / fRoot)},
        // Zero-area triangles: a segment along x meets the face x = 1 with p0 at 1, a point
        // meets y = 1 at 2, a segment along (0, -1, 1) crosses the box edge y = z = 1 at 1.
        // Their normals are zero.
        {"segment onto a face",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(3, 0, 0), NiPoint3(4, 0, 0), NiPoint3(5, 0, 0)},
         NiPoint3(-2, 0, 0),
         2.0f,
         true,
         true,
         1.0f,
         NiPoint3(1, 0, 0),
         NiPoint3::ZERO},
        {"point onto a face",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(0, 3, 0), NiPoint3(0, 3, 0), NiPoint3(0, 3, 0)},
         NiPoint3(0, -1, 0),
         4.0f,
         true,
         true,
         2.0f,
         NiPoint3(0, 1, 0),
         NiPoint3::ZERO},
        {"segment across a box edge",
         UnitCube(),
         NiPoint3::ZERO,
         {NiPoint3(0.2f, 2.5f, 1.5f), NiPoint3(0.2f, 1.5f, 2.5f), NiPoint3(0.2f, 0.5f, 3.5f)},
         NiPoint3(0, -1, -1),
         2.0f,
         true,
         true,
         1.0f,
         NiPoint3(0.2f, 1, 1),
         NiPoint3::ZERO},
        // The edge p0 p1 is within 1e-25 of the box axis A0, so A0 x E0 squares to 0 in
        // floats; it meets last (1.75). The point is then the box edge line's point nearest
        // p0 at that time, (0, 1.75, -1.75) here (the quarter-size edge of the halved axes).
        {"edges parallel within floats",
         HalvedAxesBox(),
         NiPoint3::ZERO,
         {NiPoint3::ZERO, NiPoint3(1, 1e-25f, 1e-25f), NiPoint3(0, -1, 1)},
         NiPoint3(0, 1, -1),
         3.0f,
         true,
         true,
         1.75f,
         NiPoint3(0, 1.75f, -1.75f),
         NiPoint3(0, -std::sqrt(0.5f), -std::sqrt(0.5f))},
    };

    for (const BoxTriCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiBoxBV kBox = kCase.m_kBox;
        const NiPoint3* akP = kCase.m_akVertex;
        EXPECT_EQ(BoxTriTestIntersect(kCase.m_fDt, kBox, kCase.m_kVelocityBox, akP[0], akP[1],
                                      akP[2], kCase.m_kVelocityTri),
                  kCase.m_bTest);

        float fTime = -1.0f;
        NiPoint3 kPoint = SENTINEL;
        NiPoint3 kNormalBox = SENTINEL;
        NiPoint3 kNormalTri = SENTINEL;
        const bool bFind =
            BoxTriFindIntersect(kCase.m_fDt, kBox, kCase.m_kVelocityBox, akP[0], akP[1], akP[2],
                                kCase.m_kVelocityTri, fTime, kPoint, true, kNormalBox, kNormalTri);
        ASSERT_EQ(bFind, kCase.m_bFind);
        EXPECT_NEAR(fTime, kCase.m_fTime, 1e-5f);
        if (bFind) {
            ExpectNear(kPoint, kCase.m_kPoint, 1e-5f);
            ExpectNear(kNormalTri, kCase.m_kNormal, 1e-6f);
            ExpectNear(kNormalBox, -kCase.m_kNormal, 1e-6f);
        } else {
            EXPECT_EQ(kPoint, SENTINEL);
            EXPECT_EQ(kNormalBox, SENTINEL);
            EXPECT_EQ(kNormalTri, SENTINEL);
        }
    }
}

TEST(NiBoxTriIntersectTest, VertexTiesFollowTheFixedOrder) {
    // A small triangle meets the face z = 1 (from above) or z = -1 (from below) at 1 with two
    // vertices level: the fixed comparisons pick the vertex that gives the point.
    struct TieCase {
        const char* m_pcName;
        NiPoint3 m_akVertex[3];
        float m_fVelocity;
        NiPoint3 m_kPoint;
    };
    const TieCase akCases[] = {
        {"above, p1 and p2 lowest: p2",
         {NiPoint3(0, 0, 3), NiPoint3(0.5f, 0, 2), NiPoint3(0, 0.5f, 2)},
         -1.0f,
         NiPoint3(0, 0.5f, 1)},
        {"above, p0 and p1 lowest: p1",
         {NiPoint3(0, 0, 2), NiPoint3(0.5f, 0, 2), NiPoint3(0, 0.5f, 3)},
         -1.0f,
         NiPoint3(0.5f, 0, 1)},
        {"above, p0 and p2 lowest: p0",
         {NiPoint3(0, 0, 2), NiPoint3(0.5f, 0, 3), NiPoint3(0, 0.5f, 2)},
         -1.0f,
         NiPoint3(0, 0, 1)},
        {"below, p1 and p2 highest: p2",
         {NiPoint3(0, 0, -3), NiPoint3(0.5f, 0, -2), NiPoint3(0, 0.5f, -2)},
         1.0f,
         NiPoint3(0, 0.5f, -1)},
        {"below, p0 and p2 highest: p0",
         {NiPoint3(0, 0, -2), NiPoint3(0.5f, 0, -3), NiPoint3(0, 0.5f, -2)},
         1.0f,
         NiPoint3(0, 0, -1)},
        {"below, p0 and p1 highest: p0",
         {NiPoint3(0, 0, -2), NiPoint3(0.5f, 0, -2), NiPoint3(0, 0.5f, -3)},
         1.0f,
         NiPoint3(0, 0, -1)},
    };
    for (const TieCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiBoxBV kBox = UnitCube();
        const NiPoint3* akP = kCase.m_akVertex;
        float fTime = -1.0f;
        NiPoint3 kPoint, kNormalBox, kNormalTri;
        ASSERT_TRUE(BoxTriFindIntersect(2.0f, kBox, NiPoint3::ZERO, akP[0], akP[1], akP[2],
                                        NiPoint3(0, 0, kCase.m_fVelocity), fTime, kPoint, false,
                                        kNormalBox, kNormalTri));
        EXPECT_FLOAT_EQ(fTime, 1.0f);
        ExpectNear(kPoint, kCase.m_kPoint, 1e-6f);
    }
}

TEST(NiBoxTriIntersectTest, NormalsOnlyWhenWanted) {
    NiBoxBV kBox = UnitCube();
    float fTime = -1.0f;
    NiPoint3 kPoint = SENTINEL;
    NiPoint3 kNormalBox = SENTINEL;
    NiPoint3 kNormalTri = SENTINEL;
    ASSERT_TRUE(BoxTriFindIntersect(4.0f, kBox, NiPoint3(0, 0, 1), NiPoint3(0, 0, 3),
                                    NiPoint3(1, 0, 3), NiPoint3(0, 1, 3), NiPoint3::ZERO, fTime,
                                    kPoint, false, kNormalBox, kNormalTri));
    EXPECT_FLOAT_EQ(fTime, 2.0f);
    ExpectNear(kPoint, NiPoint3(0, 0, 3), 1e-6f);
    EXPECT_EQ(kNormalBox, SENTINEL);
    EXPECT_EQ(kNormalTri, SENTINEL);
}

// Random placements for the comparison with sampled distances.
class PlacementSource : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    // A box near the origin with extents in [0.3, 1.5].
    NiBox Box() { return RandomShapes::Box(0.5f, 0.3f, 1.5f); }
};

// The squared distance between a triangle and a box: the least of the triangle's edges
// against the box and the box's edges against the triangle (one of them touches whenever the
// two meet).
float SqrDistTriangleBox(const NiPoint3 akP[3], const NiBox& kBox) {
    float fBest = INFINITY;
    float fSegment, fS, fT;
    float afCoord[3];
    for (int k = 0; k < 3; k++) {
        const NiSegment kEdge(akP[k], akP[(k + 1) % 3] - akP[k]);
        fBest = std::min(fBest, SqrDistSegmentBox(kEdge, kBox, fSegment, afCoord));
    }
    const NiTriangle kTriangle = NiTriangle::FromVertices(akP[0], akP[1], akP[2]);
    for (int i = 0; i < 3; i++) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int iCorner = 0; iCorner < 4; iCorner++) {
            const float fS1 = (iCorner & 1) ? 1.0f : -1.0f;
            const float fS2 = (iCorner & 2) ? 1.0f : -1.0f;
            const NiPoint3 kStart = kBox.m_kCenter + fS1 * kBox.m_afExtent[i1] * kBox.m_akAxis[i1] +
                                    fS2 * kBox.m_afExtent[i2] * kBox.m_akAxis[i2] -
                                    kBox.m_afExtent[i] * kBox.m_akAxis[i];
            const NiSegment kEdge(kStart, 2.0f * kBox.m_afExtent[i] * kBox.m_akAxis[i]);
            fBest = std::min(fBest, SqrDistSegmentTriangle(kEdge, kTriangle, fSegment, fS, fT));
        }
    }
    return fBest;
}

// The box moved to fTime with its extents grown by fGrow (shrunk when negative).
NiBox BoxAt(const NiBox& kBox, const NiPoint3& kVelocity, float fTime, float fGrow) {
    NiBox kMoved = kBox;
    kMoved.m_kCenter += fTime * kVelocity;
    for (float& fExtent : kMoved.m_afExtent) {
        fExtent += fGrow;
    }
    return kMoved;
}

// The squared distance at fTime between the triangle and the box grown by fGrow.
float SqrDistAt(const NiBox& kBox, const NiPoint3& kVelocityBox, const NiPoint3 akP[3],
                const NiPoint3& kVelocityTri, float fTime, float fGrow) {
    const NiPoint3 akMoved[3] = {akP[0] + fTime * kVelocityTri, akP[1] + fTime * kVelocityTri,
                                 akP[2] + fTime * kVelocityTri};
    return SqrDistTriangleBox(akMoved, BoxAt(kBox, kVelocityBox, fTime, fGrow));
}

TEST(NiBoxTriIntersectTest, TestAndFindAgreeWithSampledDistances) {
    // A box shrunk by MARGIN stays at least MARGIN from a triangle that never meets the
    // original; grown by MARGIN it holds every point where the original touches.
    constexpr float MARGIN = 1e-2f;
    constexpr float APART = 0.5f * MARGIN * MARGIN;
    constexpr int SAMPLES = 48;
    constexpr std::uint32_t SEEDS[] = {1, 2, 3, 5, 8, 13, 21, 34};
    int iMeet = 0;
    int iApart = 0;
    int iPassing = 0;
    for (std::uint32_t uiSeed : SEEDS) {
        PlacementSource kSource(uiSeed);
        for (int iCase = 0; iCase < 60; iCase++) {
            SCOPED_TRACE(testing::Message() << "seed " << uiSeed << " case " << iCase);
            const NiBox kShape = kSource.Box();
            NiBoxBV kBox;
            kBox.SetBox(kShape);
            const NiPoint3 kCentre = kSource.Point(5.0f);
            const NiPoint3 akP[3] = {kCentre + kSource.Point(1.5f), kCentre + kSource.Point(1.5f),
                                     kCentre + kSource.Point(1.5f)};
            const float fDt = kSource.Uniform(0.5f, 2.0f);
            const NiPoint3 kVelocityBox = kSource.Point(1.0f);
            // Heading roughly at the box, so that many placements meet.
            const NiPoint3 kVelocityTri = kVelocityBox + (kSource.Point(3.0f) - kCentre) *
                                                             (kSource.Uniform(0.5f, 1.5f) / fDt);

            const bool bTest =
                BoxTriTestIntersect(fDt, kBox, kVelocityBox, akP[0], akP[1], akP[2], kVelocityTri);
            float fTime = -1.0f;
            NiPoint3 kPoint, kNormalBox, kNormalTri;
            const bool bFind =
                BoxTriFindIntersect(fDt, kBox, kVelocityBox, akP[0], akP[1], akP[2], kVelocityTri,
                                    fTime, kPoint, true, kNormalBox, kNormalTri);
            ASSERT_FALSE(std::isnan(fTime));
            // A find never meets what the test rules out.
            EXPECT_TRUE(bTest || !bFind);

            if (bFind) {
                iMeet++;
                EXPECT_GE(fTime, 0.0f);
                EXPECT_LE(fTime, fDt * (1.0f + 1e-5f));
                EXPECT_LE(SqrDistAt(kShape, kVelocityBox, akP, kVelocityTri, fTime, MARGIN), 1e-7f);
                if (fTime > 0.0f) {
                    // Apart before the first contact.
                    for (int iSample = 0; iSample < SAMPLES; iSample++) {
                        const float fBefore = fTime * static_cast<float>(iSample) / SAMPLES;
                        EXPECT_GT(
                            SqrDistAt(kShape, kVelocityBox, akP, kVelocityTri, fBefore, -MARGIN),
                            APART);
                    }
                    // The touching features: the point is on both at the contact time.
                    float afCoord[3];
                    float fS, fT;
                    const NiPoint3 kShift = fTime * kVelocityTri;
                    const NiTriangle kMoved =
                        NiTriangle::FromVertices(akP[0] + kShift, akP[1] + kShift, akP[2] + kShift);
                    EXPECT_LE(SqrDistPointBox(kPoint, BoxAt(kShape, kVelocityBox, fTime, MARGIN),
                                              afCoord),
                              1e-7f);
                    EXPECT_LE(SqrDistPointTriangle(kPoint, kMoved, fS, fT), MARGIN * MARGIN);
                }
                const NiPoint3 kUnit =
                    NiTriangle::FromVertices(akP[0], akP[1], akP[2]).GetUnitNormal();
                ExpectNear(kNormalTri, kUnit, 1e-6f);
                ExpectNear(kNormalBox, -kUnit, 1e-6f);
            } else {
                if (bTest) {
                    iPassing++;
                } else {
                    iApart++;
                }
                for (int iSample = 0; iSample <= SAMPLES; iSample++) {
                    const float fAt = fDt * static_cast<float>(iSample) / SAMPLES;
                    EXPECT_GT(SqrDistAt(kShape, kVelocityBox, akP, kVelocityTri, fAt, -MARGIN),
                              APART);
                }
            }
        }
    }
    // The table holds every outcome: meeting, apart by one axis, and passing by.
    EXPECT_GE(iMeet, 60);
    EXPECT_GE(iApart, 60);
    EXPECT_GE(iPassing, 10);
}

} // namespace
