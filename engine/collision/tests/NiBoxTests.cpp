/*
 * Checks NiBox on its own: fitting a box to points, the normals it gives for faces, edges and
 * corners, and its ray query. Most tests use a box turned off the world axes, so a result that
 * mixes up world and box coordinates does not pass by chance. Results that should be passed
 * through or stored unchanged are compared exactly, computed ones within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/collision/NiBox.h"
#include "engine/core/math/NiMatrix3.h"

namespace {

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Exact in value, order and sign: the axes must be the world axes themselves, not a permuted,
// negated or slightly turned set.
void ExpectWorldAxes(const NiBox& kBox) {
    EXPECT_EQ(kBox.m_akAxis[0], NiPoint3::UNIT_X);
    EXPECT_EQ(kBox.m_akAxis[1], NiPoint3::UNIT_Y);
    EXPECT_EQ(kBox.m_akAxis[2], NiPoint3::UNIT_Z);
}

// A box turned about (1, 2, 2) / 3 by about 0.7 radians, with axes the rotated world axes.
NiBox TurnedBox(const NiPoint3& kCenter, float fE0, float fE1, float fE2) {
    NiMatrix3 kTurn;
    // The rotation axis has unit length, as (1 + 4 + 4) / 9 = 1.
    kTurn.MakeRotation(0.7f, NiPoint3(1.0f / 3, 2.0f / 3, 2.0f / 3));
    NiBox kBox;
    kBox.m_kCenter = kCenter;
    for (unsigned int k = 0; k < 3; k++) {
        kBox.m_akAxis[k] = kTurn.GetCol(k);
    }
    kBox.m_afExtent[0] = fE0;
    kBox.m_afExtent[1] = fE1;
    kBox.m_afExtent[2] = fE2;
    return kBox;
}

// A single point has no spread in any direction. Each extent is then 0.1 instead of 0, and the
// centre is the point itself.
TEST(NiBoxTest, FittingOnePointGivesWorldAxesAndTenthExtents) {
    const NiPoint3 kPoint(1, 2, 3);
    NiBox kBox;
    kBox.FitToPoints(1, &kPoint);
    EXPECT_EQ(kBox.m_kCenter, kPoint);
    ExpectWorldAxes(kBox);
    for (float fExtent : kBox.m_afExtent) {
        EXPECT_EQ(fExtent, 0.1f);
    }
}

TEST(NiBoxTest, FittingPointsInAWorldPlaneKeepsTheirSpread) {
    // The mean is the centre even where the points are not symmetric.
    const NiPoint3 akPoints[] = {NiPoint3(0, 0, 5), NiPoint3(2, 0, 5), NiPoint3(0, 4, 5),
                                 NiPoint3(2, 4, 5), NiPoint3(2, 4, 5)};
    NiBox kBox;
    kBox.FitToPoints(5, akPoints);
    ExpectNear(kBox.m_kCenter, NiPoint3(1.2f, 2.4f, 5));
    // The repeated corner ties x to y: the products of their offsets from the mean add up to 2.88
    // - 1.92 - 1.92 + 1.28 + 1.28 = 1.6, not 0. Points in a world plane must still give the world
    // axes, not axes turned within that plane.
    ExpectWorldAxes(kBox);
    // Half the range along each axis, not the greatest distance from the mean: x runs from 0 to 2
    // and gives 1, y from 0 to 4 and gives 2. There is no spread in z, so that extent is 0.1.
    EXPECT_EQ(kBox.m_afExtent[0], 1.0f);
    EXPECT_EQ(kBox.m_afExtent[1], 2.0f);
    EXPECT_EQ(kBox.m_afExtent[2], 0.1f);
}

TEST(NiBoxTest, FittingTheCornersOfATurnedBoxFindsIt) {
    // Three different extents, so that each fitted axis can be matched to one particular axis by
    // its extent.
    const NiBox kTurned = TurnedBox(NiPoint3(1, -2, 3), 3.0f, 2.0f, 1.0f);
    NiPoint3 akCorners[8];
    for (int i = 0; i < 8; i++) {
        akCorners[i] = kTurned.m_kCenter;
        for (int k = 0; k < 3; k++) {
            // Bit k of i picks the side along axis k. For i = 5, binary 101, the corner lies on
            // the positive side of axes 0 and 2 and the negative side of axis 1.
            const float fSign = (i >> k) & 1 ? 1.0f : -1.0f;
            akCorners[i] += (fSign * kTurned.m_afExtent[k]) * kTurned.m_akAxis[k];
        }
    }
    NiBox kBox;
    kBox.FitToPoints(8, akCorners);
    ExpectNear(kBox.m_kCenter, kTurned.m_kCenter, 1e-4f);
    // The triple product is 1 for a right-handed set of unit axes and -1 for a left-handed one.
    EXPECT_NEAR(NiPoint3::Cross(kBox.m_akAxis[0], kBox.m_akAxis[1]).Dot(kBox.m_akAxis[2]), 1.0f,
                1e-5f);
    // Each fitted axis is one of the box's, with that axis's extent.
    for (int k = 0; k < 3; k++) {
        bool bFound = false;
        for (int j = 0; j < 3; j++) {
            // The fit may return the axes in another order or reversed. Unit vectors are parallel
            // when their dot product is 1 or -1, hence the absolute value.
            if (std::fabs(std::fabs(kBox.m_akAxis[k].Dot(kTurned.m_akAxis[j])) - 1.0f) < 1e-4f) {
                EXPECT_NEAR(kBox.m_afExtent[k], kTurned.m_afExtent[j], 1e-4f);
                bFound = true;
            }
        }
        EXPECT_TRUE(bFound) << k;
    }
}

TEST(NiBoxTest, FittingNoPointsLeavesTheBox) {
    NiBox kBox = TurnedBox(NiPoint3(1, 2, 3), 1, 2, 3);
    const NiBox kBefore = kBox;
    // With a count of 0 the pointer may be null, and the old centre, axes and extents must all
    // survive.
    kBox.FitToPoints(0, nullptr);
    EXPECT_EQ(kBox, kBefore);
}

TEST(NiBoxTest, FaceNormalOfAFlatBoxIsItsAxisOnEitherSide) {
    const NiBox kFlat = TurnedBox(NiPoint3(0, 0, 0), 2.0f, 0.0001f, 1.0f);
    const NiPoint3 kAxis = kFlat.m_akAxis[1];
    // The thin axis is the answer for both sides and is not negated on the far one. Even a point
    // along another axis, as in the last check, gets it.
    EXPECT_EQ(kFlat.FaceNormal(kAxis * 0.0001f), kAxis);
    EXPECT_EQ(kFlat.FaceNormal(kAxis * -0.0001f), kAxis);
    EXPECT_EQ(kFlat.FaceNormal(kFlat.m_akAxis[0]), kAxis);
}

TEST(NiBoxTest, FaceNormalOfASolidBoxFollowsItsEllipsoid) {
    const NiBox kBox = TurnedBox(NiPoint3(1, 1, 1), 1.0f, 2.0f, 3.0f);
    const NiPoint3* akAxis = kBox.m_akAxis;
    ExpectNear(kBox.FaceNormal(kBox.m_kCenter + akAxis[0]), akAxis[0]);
    ExpectNear(kBox.FaceNormal(kBox.m_kCenter - 2.0f * akAxis[1]), -akAxis[1]);
    // The ellipsoid's normal weights each axis by offset / extent squared. At the corner with
    // offsets 1, 2 and 3 this gives 1 / 1, 2 / 4 and 3 / 9, which are the factors used here.
    NiPoint3 kCorner = akAxis[0] + akAxis[1] * 0.5f + akAxis[2] * (1.0f / 3.0f);
    kCorner.Normalize();
    ExpectNear(kBox.FaceNormal(kBox.m_kCenter + akAxis[0] + 2.0f * akAxis[1] + 3.0f * akAxis[2]),
               kCorner);
}

TEST(NiBoxTest, FeatureNormalsFollowTheSignsAndTheDirection) {
    const NiBox kBox = TurnedBox(NiPoint3(0, 0, 0), 1, 1, 1);
    const NiPoint3* akAxis = kBox.m_akAxis;
    NiPoint3 kEdge = akAxis[0] + akAxis[1];
    kEdge.Normalize();
    NiPoint3 kCorner = akAxis[0] - akAxis[1] + akAxis[2];
    kCorner.Normalize();

    struct Case {
        const char* pcCase;
        int aiSign[3];
        NiPoint3 kDirection;
        NiPoint3 kNormal;
        bool bExact; // a single axis, returned as stored
    };
    // A sign of 1 or -1 adds that axis or its negative; any other value adds nothing. An axis
    // perpendicular to the direction is left out, while a zero direction leaves none out. The
    // direction does not choose the sign: in the corner row it has a positive part along axis 1,
    // yet that axis still enters negated. If nothing is added the result is the zero vector.
    const Case akCases[] = {
        {"face", {1, 0, 0}, NiPoint3::ZERO, akAxis[0], true},
        {"negative face", {0, 0, -1}, NiPoint3::ZERO, -akAxis[2], true},
        {"edge", {1, 1, 0}, NiPoint3::ZERO, kEdge, false},
        {"corner", {1, -1, 1}, akAxis[0] + akAxis[1] + akAxis[2], kCorner, false},
        {"other values add nothing", {2, 0, -3}, NiPoint3::ZERO, NiPoint3::ZERO, true},
        {"perpendicular axis skipped", {1, 1, 0}, akAxis[0], akAxis[0], true},
        {"every axis skipped", {0, 1, 1}, akAxis[0], NiPoint3::ZERO, true},
    };
    for (const Case& kCase : akCases) {
        const NiPoint3 kNormal = kBox.GetFeatureNormal(kCase.aiSign[0], kCase.aiSign[1],
                                                       kCase.aiSign[2], kCase.kDirection);
        SCOPED_TRACE(kCase.pcCase);
        ExpectNear(kNormal, kCase.kNormal);
        if (kCase.bExact) {
            EXPECT_EQ(kNormal, kCase.kNormal);
        }
    }
}

TEST(NiBoxTest, RaysAgainstABox) {
    // Only the centre is set; the rows rely on the default world axes and extents of 1, so the box
    // spans 0 to 2 in x and -1 to 1 in y and z.
    NiBox kBox;
    kBox.m_kCenter = NiPoint3(1, 0, 0);
    struct Case {
        const char* pcCase;
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        bool bHits;
    };
    // Touching counts as a hit, and directions need not be unit length. The ray past a corner
    // reaches x = 2 after 3 steps with y already at 9, while the one through an edge is at (2, 1,
    // 0) after 2. The nearly parallel ray has risen by only 5e-8 at x = 0 and must count as lying
    // on the face.
    const Case akCases[] = {
        {"along a face, on it", NiPoint3(-5, 1, 0), NiPoint3(1, 0, 0), true},
        {"along a face, just outside", NiPoint3(-5, 1.001f, 0), NiPoint3(1, 0, 0), false},
        {"along a face, nearly parallel", NiPoint3(-5, 1, 0), NiPoint3(1, 1e-8f, 0), true},
        {"from inside", NiPoint3(1.5f, 0.5f, 0.5f), NiPoint3(0, 0, -3), true},
        {"towards it", NiPoint3(5, 5, 5), NiPoint3(-1, -1, -1), true},
        {"away from it", NiPoint3(5, 5, 5), NiPoint3(1, 1, 1), false},
        {"past a corner", NiPoint3(5, 0, 0), NiPoint3(-1, 3, 0), false},
        {"through an edge", NiPoint3(4, 3, 0), NiPoint3(-1, -1, 0), true},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kBox.IntersectsRay(kCase.kOrigin, kCase.kDirection), kCase.bHits) << kCase.pcCase;
    }
}

} // namespace
