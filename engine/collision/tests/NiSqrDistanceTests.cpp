/*
 * Checks the squared-distance routines by brute force: random shapes from fixed seeds are sampled
 * over a grid of their parameters, and the computed distance must not exceed the best sample nor
 * fall below it by more than the grid's spacing can explain. The closest points rebuilt from the
 * returned parameters must also reproduce the distance, which ties the two kinds of output
 * together. Hand-worked tables then cover what random shapes seldom reach: each region of the
 * parameter domain, parallel segments, shapes without length or area, and shapes that cross or lie
 * inside a box. Those tables compare parameters too, so they fix which point is chosen where
 * several are equally close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

// Random shapes in a few units around the origin.
class ShapeSource : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    // The second point is a direction and not an end point: the segment runs from the first point
    // to the sum of both.
    NiSegment Segment() { return NiSegment(Point(2.0f), Point(2.0f)); }
    // An origin and two edge vectors, not three vertices. The parallelogram tests use the same
    // object and simply let both parameters run over the full square.
    NiTriangle Triangle() { return NiTriangle(Point(2.0f), Point(2.0f), Point(2.0f)); }
    // An oriented box with extents in [0.2, 1.5].
    NiBox Box() { return RandomShapes::Box(1.0f, 0.2f, 1.5f); }
};

// The seeds of the random shapes.
constexpr std::uint32_t SEEDS[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};

// The least distance over a grid of uiSteps + 1 values per parameter of a one- or
// two-parameter domain; bTriangle keeps only s + t <= 1.
template <class TF>
float SampleTwo(unsigned int uiSteps, bool bTriangle, const TF& kF) {
    // Infinity loses to the first sample, so no separate start value is needed.
    float fBest = INFINITY;
    for (unsigned int i = 0; i <= uiSteps; i++) {
        // The triangle's limit is kept in whole steps, i + j <= uiSteps, so rounding cannot drop
        // the points on the far edge. With 400 steps that leaves 401 * 402 / 2 = 80601 points of
        // the full square's 160801.
        for (unsigned int j = 0; j <= (bTriangle ? uiSteps - i : uiSteps); j++) {
            // Dividing the index, rather than adding up a step, makes the last value exactly 1, so
            // that the ends of the domain are sampled.
            const float fS = static_cast<float>(i) / static_cast<float>(uiSteps);
            const float fT = static_cast<float>(j) / static_cast<float>(uiSteps);
            fBest = std::min(fBest, kF(fS, fT));
        }
    }
    return fBest;
}

// Compares a computed squared distance with the sampled minimum: the computed distance is never
// above any sample, and below the sampled one by at most fSlack (the most the grid can miss).
void ExpectMatchesSamples(float fComputed, float fSampled, float fSlack) {
    // Stops this helper at once, since the root of an infinite or undefined result would make the
    // comparisons below useless. The calling test carries on.
    ASSERT_TRUE(std::isfinite(fComputed));
    EXPECT_GE(fComputed, 0.0f);
    // Roots are taken because the slack is a length. The callers derive it by adding, for each
    // parameter, the length that one grid step covers on the shape: the true closest point has a
    // grid point at most that far away, so the sampled distance can be too large by no more than
    // the sum.
    const float fDist = std::sqrt(fComputed);
    const float fSampledDist = std::sqrt(fSampled);
    EXPECT_LE(fDist, fSampledDist + 1e-4f);
    EXPECT_GE(fDist, fSampledDist - fSlack - 1e-4f);
}

// Expects the distance of two points to give the returned squared distance.
void ExpectPointsGive(float fComputed, const NiPoint3& kA, const NiPoint3& kB) {
    const float fSqr = (kA - kB).SqrLength();
    // The tolerance is absolute for small distances and relative for large ones: 1e-4 near zero,
    // but 1.01e-2 at a squared distance of 100.
    EXPECT_NEAR(fComputed, fSqr, 1e-4f * (1.0f + fSqr));
}

void ExpectUnit(float fParam) {
    // No tolerance on either side: the routines must return parameters clamped to exactly 0 and 1.
    EXPECT_GE(fParam, 0.0f);
    EXPECT_LE(fParam, 1.0f);
}

void ExpectInTriangle(float fS, float fT) {
    ExpectUnit(fS);
    ExpectUnit(fT);
    // The sum gets a small allowance, because two parameters that should add up to 1 can each be
    // rounded.
    EXPECT_LE(fS + fT, 1.0f + 1e-6f);
}

float Distance(const NiPoint3& kA, const NiPoint3& kB) {
    // The result is squared, as are the results of the routines under test; ExpectMatchesSamples
    // takes the roots of both.
    return (kA - kB).SqrLength();
}

TEST(NiSqrDistanceTest, PointSegmentMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 8; i++) {
            // The point is drawn from a wider range than the segment's, so that placements beyond
            // the ends occur as well as placements beside it.
            const NiPoint3 kPoint = kSource.Point(3.0f);
            const NiSegment kSeg = kSource.Segment();
            float fT;
            const float fDist = SqrDistPointSegment(kPoint, kSeg, fT);
            float fSampled = INFINITY;
            // There is a single parameter here, so a plain loop over 2001 points takes the place
            // of SampleTwo.
            for (unsigned int uiStep = 0; uiStep <= 2000; uiStep++) {
                fSampled = std::min(
                    fSampled, Distance(kPoint, kSeg.PointAt(static_cast<float>(uiStep) / 2000.0f)));
            }
            SCOPED_TRACE(uiSeed);
            ExpectMatchesSamples(fDist, fSampled, kSeg.m_kDirection.Length() / 2000.0f);
            ExpectUnit(fT);
            // The parameter is tested through the point it gives, not against a known value, so
            // any equally close point would pass.
            ExpectPointsGive(fDist, kPoint, kSeg.PointAt(fT));
        }
    }
}

TEST(NiSqrDistanceTest, SegmentSegmentMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 4; i++) {
            const NiSegment kSeg0 = kSource.Segment();
            const NiSegment kSeg1 = kSource.Segment();
            float fS, fT;
            const float fDist = SqrDistSegmentSegment(kSeg0, kSeg1, fS, fT);
            // The first grid parameter walks along one segment and the second along the other,
            // over the full square, as the two are independent.
            const float fSampled = SampleTwo(300, false, [&](float fA, float fB) {
                return Distance(kSeg0.PointAt(fA), kSeg1.PointAt(fB));
            });
            SCOPED_TRACE(uiSeed);
            // Both parameters can be off by one step of 1/300, so both lengths enter the slack.
            ExpectMatchesSamples(fDist, fSampled,
                                 (kSeg0.m_kDirection.Length() + kSeg1.m_kDirection.Length()) /
                                     300.0f);
            ExpectUnit(fS);
            ExpectUnit(fT);
            ExpectPointsGive(fDist, kSeg0.PointAt(fS), kSeg1.PointAt(fT));
        }
    }
}

TEST(NiSqrDistanceTest, PointTriangleMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 4; i++) {
            const NiPoint3 kPoint = kSource.Point(3.0f);
            const NiTriangle kTri = kSource.Triangle();
            float fS, fT;
            const float fDist = SqrDistPointTriangle(kPoint, kTri, fS, fT);
            // The domain is cut to s + t <= 1, which is what separates this from the parallelogram
            // test; the points come from the same PointAt.
            const float fSampled = SampleTwo(400, true, [&](float fA, float fB) {
                return Distance(kPoint, kTri.PointAt(fA, fB));
            });
            SCOPED_TRACE(uiSeed);
            ExpectMatchesSamples(fDist, fSampled,
                                 (kTri.m_kEdge0.Length() + kTri.m_kEdge1.Length()) / 400.0f);
            ExpectInTriangle(fS, fT);
            ExpectPointsGive(fDist, kPoint, kTri.PointAt(fS, fT));
        }
    }
}

TEST(NiSqrDistanceTest, PointParallelogramMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 4; i++) {
            const NiPoint3 kPoint = kSource.Point(3.0f);
            // Used only as a corner with two edges. PointAt takes any s and t, so with both up to
            // 1 it also covers the half beyond the triangle's far edge.
            const NiTriangle kPar = kSource.Triangle();
            float fS, fT;
            // This routine takes the corner and edges one by one, unlike the other parallelogram
            // routines, which take them as a single shape.
            const float fDist = SqrDistPointParallelogram(kPoint, kPar.m_kOrigin, kPar.m_kEdge0,
                                                          kPar.m_kEdge1, fS, fT);
            const float fSampled = SampleTwo(400, false, [&](float fA, float fB) {
                return Distance(kPoint, kPar.PointAt(fA, fB));
            });
            SCOPED_TRACE(uiSeed);
            ExpectMatchesSamples(fDist, fSampled,
                                 (kPar.m_kEdge0.Length() + kPar.m_kEdge1.Length()) / 400.0f);
            ExpectUnit(fS);
            ExpectUnit(fT);
            ExpectPointsGive(fDist, kPoint, kPar.PointAt(fS, fT));
        }
    }
}

// Random shapes rarely come this close to degenerate, so the fallback for it is given its own
// rows.
TEST(NiSqrDistanceTest, PointParallelogramBelowTheDegenerateBound) {
    // Each parallelogram has |e0|²|e1|² - (e0 · e1)² < 1e-5, where the longer edge from the
    // origin alone does not always hold the closest point.
    struct Case {
        const char* pcCase;
        NiPoint3 kPoint;
        NiPoint3 kEdge0;
        NiPoint3 kEdge1;
        float fSqrDist;
        float fS;
        float fT;
    };
    // In the first row the product of squared edges is 0.0025 * 0.0025 = 6.25e-6, below the bound.
    // The longer edge alone would give 0.025² + 0.008² = 6.89e-4 in place of the true 6.4e-5. In
    // the alike row the point lies at x = 1.4, past the longer edge's end at 1, and is reached as
    // 0.9 * 1 + 1 * 0.5. In the last row s = 0 and t = 1 would give the same point, so the row
    // also fixes the choice between them.
    const Case akCases[] = {
        {"above the middle of a small square", NiPoint3(0.025f, 0.025f, 0.008f),
         NiPoint3(0.05f, 0, 0), NiPoint3(0, 0.05f, 0), 0.008f * 0.008f, 0.5f, 0.5f},
        {"beside the longer edge: its point stands", NiPoint3(0.025f, -0.01f, 0),
         NiPoint3(0.05f, 0, 0), NiPoint3(0, 0.05f, 0), 0.0001f, 0.5f, 0.0f},
        {"collinear, opposite: behind the origin", NiPoint3(-0.4f, 0.1f, 0), NiPoint3(1, 0, 0),
         NiPoint3(-0.5f, 0, 0), 0.01f, 0.0f, 0.8f},
        {"collinear, alike: past the longer edge", NiPoint3(1.4f, 0.1f, 0), NiPoint3(1, 0, 0),
         NiPoint3(0.5f, 0, 0), 0.01f, 0.9f, 1.0f},
        {"collinear: on the longer edge", NiPoint3(0.5f, 0.1f, 0), NiPoint3(1, 0, 0),
         NiPoint3(0.5f, 0, 0), 0.01f, 0.5f, 0.0f},
    };
    const NiPoint3 kOrigin = NiPoint3::ZERO;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        float fS, fT;
        const float fDist =
            SqrDistPointParallelogram(kCase.kPoint, kOrigin, kCase.kEdge0, kCase.kEdge1, fS, fT);
        // The smallest expected value is 6.4e-5, so the tolerance has to stay well below that to
        // tell right from wrong.
        EXPECT_NEAR(fDist, kCase.fSqrDist, 1e-6f);
        EXPECT_NEAR(fS, kCase.fS, 1e-5f);
        EXPECT_NEAR(fT, kCase.fT, 1e-5f);
    }
}

// Samples a segment against a triangle or parallelogram over a grid of 60 steps per parameter.
float SampleSegmentSurface(const NiSegment& kSeg, const NiTriangle& kShape, bool bTriangle) {
    float fBest = INFINITY;
    // Each of the 61 points on the segment is compared with a whole grid on the surface: 61 * 61 *
    // 61 = 226981 evaluations for a parallelogram. The cost grows with the cube of the step count,
    // and the callers' slack divides by the same 60, so the two must change together.
    for (unsigned int i = 0; i <= 60; i++) {
        const NiPoint3 kOnSegment = kSeg.PointAt(static_cast<float>(i) / 60.0f);
        fBest = std::min(fBest, SampleTwo(60, bTriangle, [&](float fS, float fT) {
                             return Distance(kOnSegment, kShape.PointAt(fS, fT));
                         }));
    }
    return fBest;
}

TEST(NiSqrDistanceTest, SegmentTriangleAndParallelogramMatchSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 3; i++) {
            const NiSegment kSeg = kSource.Segment();
            const NiTriangle kShape = kSource.Triangle();
            // Three parameters, so three lengths: one step along the segment and one along each
            // edge.
            const float fSlack =
                (kSeg.m_kDirection.Length() + kShape.m_kEdge0.Length() + kShape.m_kEdge1.Length()) /
                60.0f;
            SCOPED_TRACE(uiSeed);

            float fR, fS, fT;
            // fR is the position on the segment, and fS and fT are those on the surface.
            const float fTri = SqrDistSegmentTriangle(kSeg, kShape, fR, fS, fT);
            ExpectMatchesSamples(fTri, SampleSegmentSurface(kSeg, kShape, true), fSlack);
            ExpectUnit(fR);
            ExpectInTriangle(fS, fT);
            ExpectPointsGive(fTri, kSeg.PointAt(fR), kShape.PointAt(fS, fT));

            // Overwrites the three parameters, so the checks on the triangle's results have to
            // come first.
            const float fPar = SqrDistSegmentParallelogram(kSeg, kShape, fR, fS, fT);
            ExpectMatchesSamples(fPar, SampleSegmentSurface(kSeg, kShape, false), fSlack);
            ExpectUnit(fR);
            ExpectUnit(fS);
            ExpectUnit(fT);
            ExpectPointsGive(fPar, kSeg.PointAt(fR), kShape.PointAt(fS, fT));
        }
    }
}

// The segment goes from z = -1 to z = 1 and so meets the plane halfway, at (0.5, 0.25, 0). With
// edges of length 2 that is s = 0.5 / 2 = 0.25 and t = 0.25 / 2 = 0.125.
TEST(NiSqrDistanceTest, SegmentsThroughTheSurfaceGiveZero) {
    const NiTriangle kShape(NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 2, 0));
    const NiSegment kSeg(NiPoint3(0.5f, 0.25f, -1), NiPoint3(0, 0, 2));
    float fR, fS, fT;
    // The zero is compared exactly: a crossing must yield 0 itself and not a small remainder of
    // rounding.
    EXPECT_EQ(SqrDistSegmentTriangle(kSeg, kShape, fR, fS, fT), 0.0f);
    EXPECT_FLOAT_EQ(fR, 0.5f);
    EXPECT_FLOAT_EQ(fS, 0.25f);
    EXPECT_FLOAT_EQ(fT, 0.125f);
    // The crossing point lies within the triangle's half of the parallelogram, so the same
    // position on the segment is expected.
    EXPECT_EQ(SqrDistSegmentParallelogram(kSeg, kShape, fR, fS, fT), 0.0f);
    EXPECT_FLOAT_EQ(fR, 0.5f);
}

TEST(NiSqrDistanceTest, TriangleParallelogramMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 2; i++) {
            const NiTriangle kTri = kSource.Triangle();
            const NiTriangle kPar = kSource.Triangle();
            float fTS, fTT, fPS, fPT;
            // Four parameters come back, first the pair on the triangle and then the pair on the
            // parallelogram.
            const float fDist = SqrDistTriangleParallelogram(kTri, kPar, fTS, fTT, fPS, fPT);
            // Four nested parameters make the grid expensive: 496 points on the triangle times 961
            // on the parallelogram is 476656 evaluations for each pair of shapes. Hence the coarse
            // grid and, with it, a wide slack.
            constexpr unsigned int STEPS = 30;
            float fSampled = INFINITY;
            for (unsigned int uiS = 0; uiS <= STEPS; uiS++) {
                // The same whole-step limit as in SampleTwo, written out here because the triangle
                // forms the outer pair of loops.
                for (unsigned int uiT = 0; uiT <= STEPS - uiS; uiT++) {
                    const NiPoint3 kOnTri = kTri.PointAt(static_cast<float>(uiS) / STEPS,
                                                         static_cast<float>(uiT) / STEPS);
                    fSampled = std::min(fSampled, SampleTwo(STEPS, false, [&](float fA, float fB) {
                                            return Distance(kOnTri, kPar.PointAt(fA, fB));
                                        }));
                }
            }
            SCOPED_TRACE(uiSeed);
            // One edge length for each of the four parameters, divided by the same step count as
            // the grid.
            ExpectMatchesSamples(fDist, fSampled,
                                 (kTri.m_kEdge0.Length() + kTri.m_kEdge1.Length() +
                                  kPar.m_kEdge0.Length() + kPar.m_kEdge1.Length()) /
                                     STEPS);
            ExpectInTriangle(fTS, fTT);
            ExpectUnit(fPS);
            ExpectUnit(fPT);
            // With a slack this wide, the check on the rebuilt points is the sharper one: it ties
            // the distance to two points that the lines above have shown to lie on the shapes.
            ExpectPointsGive(fDist, kTri.PointAt(fTS, fTT), kPar.PointAt(fPS, fPT));
        }
    }
}

// The world point of box coordinates.
NiPoint3 BoxPoint(const NiBox& kBox, const float afCoord[3]) {
    // Box coordinates are lengths from the centre along the box's axes, so inside the box each
    // runs from minus to plus the extent. They are not fractions of the extent.
    return kBox.m_kCenter + afCoord[0] * kBox.m_akAxis[0] + afCoord[1] * kBox.m_akAxis[1] +
           afCoord[2] * kBox.m_akAxis[2];
}

void ExpectInBox(const NiBox& kBox, const float afCoord[3]) {
    for (int k = 0; k < 3; k++) {
        // A coordinate clamped to a face sits right at the extent, so a little rounding is allowed
        // there.
        EXPECT_LE(std::fabs(afCoord[k]), kBox.m_afExtent[k] + 1e-5f);
    }
}

// The squared distance of a point to the box, sampled over a grid of 40 steps per box axis.
float SamplePointBox(const NiPoint3& kPoint, const NiBox& kBox) {
    float fBest = INFINITY;
    // The three loops visit 41 * 41 * 41 = 68921 points, the faces, edges and corners among them.
    for (unsigned int i = 0; i <= 40; i++) {
        for (unsigned int j = 0; j <= 40; j++) {
            for (unsigned int k = 0; k <= 40; k++) {
                const unsigned int auiStep[3] = {i, j, k};
                float afCoord[3];
                for (int n = 0; n < 3; n++) {
                    // Maps the steps 0, 20 and 40 to minus the extent, the centre and plus the
                    // extent. One step is therefore a twentieth of the extent, the figure the
                    // caller uses for its slack.
                    afCoord[n] =
                        kBox.m_afExtent[n] * (static_cast<float>(auiStep[n]) / 20.0f - 1.0f);
                }
                fBest = std::min(fBest, Distance(kPoint, BoxPoint(kBox, afCoord)));
            }
        }
    }
    return fBest;
}

TEST(NiSqrDistanceTest, PointBoxMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 3; i++) {
            const NiBox kBox = kSource.Box();
            const NiPoint3 kPoint = kSource.Point(3.0f);
            float afCoord[3];
            const float fDist = SqrDistPointBox(kPoint, kBox, afCoord);
            SCOPED_TRACE(uiSeed);
            // The grid has 40 steps over twice the extent, hence the division by 20.
            ExpectMatchesSamples(fDist, SamplePointBox(kPoint, kBox),
                                 (kBox.m_afExtent[0] + kBox.m_afExtent[1] + kBox.m_afExtent[2]) /
                                     20.0f);
            ExpectInBox(kBox, afCoord);
            ExpectPointsGive(fDist, kPoint, BoxPoint(kBox, afCoord));
        }
    }
}

TEST(NiSqrDistanceTest, SegmentBoxMatchesSampling) {
    for (std::uint32_t uiSeed : SEEDS) {
        ShapeSource kSource(uiSeed);
        for (int i = 0; i < 12; i++) {
            const NiBox kBox = kSource.Box();
            // Half the segments are short ones near the box, to reach its edges and corners.
            const NiSegment kSeg =
                i % 2 ? kSource.Segment() : NiSegment(kSource.Point(2.5f), kSource.Point(1.0f));
            float fR;
            float afCoord[3];
            const float fDist = SqrDistSegmentBox(kSeg, kBox, fR, afCoord);
            // Along the segment each point's distance to the box is the clamp of its box
            // coordinates.
            float fSampled = INFINITY;
            for (unsigned int uiStep = 0; uiStep <= 4000; uiStep++) {
                const NiPoint3 kDiff =
                    kSeg.PointAt(static_cast<float>(uiStep) / 4000.0f) - kBox.m_kCenter;
                // Only the segment is sampled. The distance from each of its points to the box is
                // worked out directly, so the box adds nothing to the slack, and the grid can be
                // as fine as 4000 steps.
                float fSqr = 0.0f;
                for (int k = 0; k < 3; k++) {
                    const float fCoord = kDiff.Dot(kBox.m_akAxis[k]);
                    // The part of the coordinate that sticks out past the face: with an extent of
                    // 1, a coordinate of -1.5 gives 0.5 and one of 0.7 gives 0. The absolute value
                    // folds the two opposite faces into one case.
                    const float fExcess = std::max(std::fabs(fCoord) - kBox.m_afExtent[k], 0.0f);
                    fSqr += fExcess * fExcess;
                }
                fSampled = std::min(fSampled, fSqr);
            }
            // Combines seed and round in one number: 1304 is seed 13, round 4. This works as long
            // as the rounds stay below 100.
            SCOPED_TRACE(uiSeed * 100 + static_cast<std::uint32_t>(i));
            ExpectMatchesSamples(fDist, fSampled, kSeg.m_kDirection.Length() / 4000.0f);
            ExpectUnit(fR);
            ExpectInBox(kBox, afCoord);
            ExpectPointsGive(fDist, kSeg.PointAt(fR), BoxPoint(kBox, afCoord));
        }
    }
}

// An axis-aligned box of extents (1, 2, 3) at (1, 1, 1).
NiBox AlignedBox() {
    // The axes are left as the constructor sets them, and the tests below rely on those being the
    // world axes. The box then spans x from 0 to 2, y from -1 to 3 and z from -2 to 4.
    NiBox kBox;
    kBox.m_kCenter = NiPoint3(1, 1, 1);
    kBox.m_afExtent[0] = 1.0f;
    kBox.m_afExtent[1] = 2.0f;
    kBox.m_afExtent[2] = 3.0f;
    return kBox;
}

TEST(NiSqrDistanceTest, ShapesInsideABoxAreAtZero) {
    const NiBox kBox = AlignedBox();
    float afCoord[3];
    // The point lies inside, so nothing is clamped and the coordinates are its offsets from the
    // centre: (1.5, 0, 3) - (1, 1, 1) = (0.5, -1, 2).
    EXPECT_EQ(SqrDistPointBox(NiPoint3(1.5f, 0, 3), kBox, afCoord), 0.0f);
    EXPECT_EQ(afCoord[0], 0.5f);
    EXPECT_EQ(afCoord[1], -1.0f);
    EXPECT_EQ(afCoord[2], 2.0f);

    // Segments inside along no axis, one, two and three axes.
    const NiSegment akInside[] = {
        NiSegment(NiPoint3(1, 1, 1), NiPoint3(0, 0, 0)),
        NiSegment(NiPoint3(0.5f, 0, 0), NiPoint3(1, 0, 0)),
        NiSegment(NiPoint3(0.5f, 0, 0), NiPoint3(1, -2, 0)),
        NiSegment(NiPoint3(0.5f, 0, -1), NiPoint3(1, 2, 3)),
    };
    // One point inside is enough for zero. The third segment ends at (1.5, -2, 0), below the box's
    // lowest y of -1, but starts inside. The rows differ in how many components of the direction
    // are zero.
    for (const NiSegment& kSeg : akInside) {
        float fR;
        EXPECT_EQ(SqrDistSegmentBox(kSeg, kBox, fR, afCoord), 0.0f);
        ExpectInBox(kBox, afCoord);
    }
}

// A point-triangle case: the point, the triangle and the parameters its region gives.
struct PointTriangleCase {
    const char* pcRegion;
    NiPoint3 kPoint;
    NiTriangle kTriangle;
    // The expected parameters are compared exactly, so they are written as values that floats
    // hold, or as the fraction whose rounding the routine must match.
    float fS;
    float fT;
};

// The right triangle at the origin with legs along x and y.
constexpr NiTriangle RIGHT(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
// A triangle obtuse at its origin: (0, 0), (1, 0), (-1, 1).
constexpr NiTriangle OBTUSE_ORIGIN(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(-1, 1, 0));
// A triangle obtuse at its second vertex: (0, 0), (1, 0), (0.5, 0.25).
constexpr NiTriangle OBTUSE_APEX(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0.5f, 0.25f, 0));
// A triangle obtuse at its first vertex: (0, 0), (0.5, 0.25), (0, 1) edges swapped.
constexpr NiTriangle OBTUSE_FIRST(NiPoint3(0, 0, 0), NiPoint3(0.5f, 0.25f, 0), NiPoint3(1, 0, 0));

// A region is named by where the closest point of the whole plane falls: the signs of s and t, and
// whether s + t goes beyond 1. Some regions need an obtuse triangle to show their second outcome.
// For the point (1, 1, 1) and OBTUSE_APEX the plane gives s = -1 and t = 4, yet the closest point
// is on the far edge, at s = 0.0625 / 0.3125 = 0.2 and t = 0.8. OBTUSE_FIRST swaps the edges, so s
// and t trade places.
TEST(NiSqrDistanceTest, PointTriangleRegionsGiveTheirParameters) {
    const PointTriangleCase akCases[] = {
        {"inside", NiPoint3(0.25f, 0.25f, 1), RIGHT, 0.25f, 0.25f},
        {"both negative, ahead along e0", NiPoint3(0.5f, -1, 1), OBTUSE_ORIGIN, 0.5f, 0.0f},
        {"s negative, below e1", NiPoint3(-1, 0.5f, 1), RIGHT, 0.0f, 0.5f},
        {"s negative, behind the origin", NiPoint3(-1, -1, 1), RIGHT, 0.0f, 0.0f},
        {"s negative, past the end of e1", NiPoint3(-1, 1.5f, 1), RIGHT, 0.0f, 1.0f},
        {"t negative, along e0", NiPoint3(0.5f, -1, 1), RIGHT, 0.5f, 0.0f},
        {"t negative, level with the origin", NiPoint3(0, -1, 1), RIGHT, 0.0f, 0.0f},
        {"t negative, past the end of e0", NiPoint3(1.5f, -1, 1), RIGHT, 1.0f, 0.0f},
        {"beyond, s negative, at the vertex of e1", NiPoint3(-3, 2.5f, 1), OBTUSE_ORIGIN, 0.0f,
         1.0f},
        {"beyond, s negative, on the far edge", NiPoint3(1, 1, 1), OBTUSE_APEX, 0.0625f / 0.3125f,
         1.0f - 0.0625f / 0.3125f},
        {"beyond, t negative, on the far edge", NiPoint3(1, 1, 1), OBTUSE_FIRST,
         1.0f - 0.0625f / 0.3125f, 0.0625f / 0.3125f},
        {"beyond, on the far edge", NiPoint3(0.75f, 0.75f, 1), RIGHT, 0.5f, 0.5f},
        {"beyond, at the vertex of e1", NiPoint3(-0.25f, 2, 1), RIGHT, 0.0f, 1.0f},
        {"beyond, at the vertex of e0", NiPoint3(2, -0.25f, 1), RIGHT, 1.0f, 0.0f},
    };
    for (const PointTriangleCase& kCase : akCases) {
        float fS, fT;
        const float fDist = SqrDistPointTriangle(kCase.kPoint, kCase.kTriangle, fS, fT);
        // Exact comparison also shows which branch ran: a parameter clamped to an end must be that
        // end, with nothing left over from a division.
        EXPECT_EQ(fS, kCase.fS) << kCase.pcRegion;
        EXPECT_EQ(fT, kCase.fT) << kCase.pcRegion;
        // Each point in the table is one unit off the triangle's plane, so the expected distance
        // is never zero and a wrong parameter makes it larger.
        ExpectPointsGive(fDist, kCase.kPoint, kCase.kTriangle.PointAt(fS, fT));
    }
}

// A segment-segment case: the two segments and the parameters their region gives.
struct SegmentSegmentCase {
    const char* pcRegion;
    NiSegment kSeg0;
    NiSegment kSeg1;
    // fS belongs to kSeg0 and fT to kSeg1; swapping the segments of a row therefore swaps the two.
    float fS;
    float fT;
};

constexpr NiSegment ALONG_X(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));

// A segment one unit above, starting at (fX, fY) along kDirection.
constexpr NiSegment Above(float fX, float fY, const NiPoint3& kDirection) {
    // The height of 1 keeps the second segment clear of ALONG_X, so that even lines that cross
    // when seen from above have a true distance of 1.
    return NiSegment(NiPoint3(fX, fY, 1), kDirection);
}

// At right angles to ALONG_X the two parameters do not influence each other: clamping one leaves
// the other as it was.
constexpr NiPoint3 Y(0, 1, 0);
constexpr NiPoint3 XY(1, 1, 0);
// With a slanted direction, clamping one parameter moves the best value of the other, which is how
// a segment can leave both ranges and still have its closest point inside one of them.
constexpr NiPoint3 BACK_XY(-1, 1, 0);

// The region is where the closest points of the two infinite lines fall. For the row "both beyond,
// end of t" that is s = 1.5 and t = 2; with t clamped to 1 the second segment ends above (0.5,
// -1), which brings s back to 0.5. Parallel segments that overlap have many equally close pairs,
// and the rows fix the one expected: with the second starting at x = 0.5, it is that start, s =
// 0.5 and t = 0. Picking another pair would keep the distance and still fail.
TEST(NiSqrDistanceTest, SegmentSegmentRegionsGiveTheirParameters) {
    const SegmentSegmentCase akCases[] = {
        {"interior", ALONG_X, Above(0.5f, -0.25f, Y), 0.5f, 0.25f},
        {"s inside, t beyond", ALONG_X, Above(0.5f, -2, Y), 0.5f, 1.0f},
        {"s inside, t before", ALONG_X, Above(0.5f, 1, Y), 0.5f, 0.0f},
        {"s beyond, t inside", ALONG_X, Above(2, -0.5f, Y), 1.0f, 0.5f},
        {"both beyond, end of t", ALONG_X, Above(-0.5f, -2, XY), 0.5f, 1.0f},
        {"both beyond, end of s", ALONG_X, Above(2, -2, Y), 1.0f, 1.0f},
        {"s beyond, t before, start of t", ALONG_X, Above(0.75f, 0.5f, BACK_XY), 0.75f, 0.0f},
        {"s beyond, t before, end of s", ALONG_X, Above(2, 1, Y), 1.0f, 0.0f},
        {"both before, start of t", ALONG_X, Above(0.5f, 1, XY), 0.5f, 0.0f},
        {"both before, start of s", ALONG_X, Above(-1, 1, Y), 0.0f, 0.0f},
        {"s before, t inside", ALONG_X, Above(-1, -0.5f, Y), 0.0f, 0.5f},
        {"s before, t beyond, end of t", ALONG_X, Above(1.25f, -1.5f, BACK_XY), 0.25f, 1.0f},
        {"s before, t beyond, start of s", ALONG_X, Above(-1, -2, Y), 0.0f, 1.0f},
        {"parallel, ahead", ALONG_X, NiSegment(NiPoint3(2, 1, 0), NiPoint3(1, 0, 0)), 1.0f, 0.0f},
        {"parallel, behind", ALONG_X, NiSegment(NiPoint3(-0.5f, 1, 0), NiPoint3(1, 0, 0)), 0.0f,
         0.5f},
        {"parallel, far behind", ALONG_X, NiSegment(NiPoint3(-2, 1, 0), NiPoint3(1, 0, 0)), 0.0f,
         1.0f},
        {"parallel, overlapping", ALONG_X, NiSegment(NiPoint3(0.5f, 1, 0), NiPoint3(1, 0, 0)), 0.5f,
         0.0f},
        {"opposite, behind", ALONG_X, NiSegment(NiPoint3(-1, 1, 0), NiPoint3(-1, 0, 0)), 0.0f,
         0.0f},
        {"opposite, overlapping", ALONG_X, NiSegment(NiPoint3(0.5f, 1, 0), NiPoint3(-1, 0, 0)),
         0.5f, 0.0f},
        {"opposite, ahead", ALONG_X, NiSegment(NiPoint3(3, 1, 0), NiPoint3(-1, 0, 0)), 1.0f, 1.0f},
        {"opposite, reaching back", ALONG_X, NiSegment(NiPoint3(1.5f, 1, 0), NiPoint3(-1, 0, 0)),
         1.0f, 0.5f},
    };
    for (const SegmentSegmentCase& kCase : akCases) {
        float fS, fT;
        const float fDist = SqrDistSegmentSegment(kCase.kSeg0, kCase.kSeg1, fS, fT);
        // Parameters are checked before the distance, since a wrong region can give a distance
        // that looks plausible.
        EXPECT_EQ(fS, kCase.fS) << kCase.pcRegion;
        EXPECT_EQ(fT, kCase.fT) << kCase.pcRegion;
        ExpectPointsGive(fDist, kCase.kSeg0.PointAt(fS), kCase.kSeg1.PointAt(fT));
    }
}

// Shapes without length or area make the usual denominators zero. The routines must still return
// the true distance and parameters within range, and not a division by zero carried through to the
// result.
TEST(NiSqrDistanceTest, DegenerateShapesGiveFiniteTrueDistances) {
    const NiPoint3 kPoint(0.5f, 1, 0);
    // A segment of no length: whatever its parameter, it is the point (0.5, 1, 0).
    const NiSegment kPointSeg(kPoint, NiPoint3::ZERO);
    const NiSegment kLine(NiPoint3(0, 0, 0), NiPoint3(2, 0, 0));
    float fS, fT, fR;

    // A zero-length first segment is its point against the second.
    EXPECT_FLOAT_EQ(SqrDistSegmentSegment(kPointSeg, kLine, fS, fT), 1.0f);
    EXPECT_EQ(fS, 0.0f);
    // The point is nearest to the line at x = 0.5, a quarter of the way along its length of 2. The
    // parameter of the segment without length is reported as 0.
    EXPECT_EQ(fT, 0.25f);
    // The same pair the other way round, so the quarter now comes back in fS.
    EXPECT_FLOAT_EQ(SqrDistSegmentSegment(kLine, kPointSeg, fS, fT), 1.0f);
    EXPECT_EQ(fS, 0.25f);
    EXPECT_FLOAT_EQ(SqrDistSegmentSegment(kPointSeg, kPointSeg, fS, fT), 0.0f);
    EXPECT_FLOAT_EQ(SqrDistPointSegment(NiPoint3(1, 1, 0), kPointSeg, fT), 0.25f);
    EXPECT_EQ(fT, 0.0f);

    // Zero-area triangles: collinear edges, a zero edge, a point.
    const NiTriangle akFlat[] = {
        NiTriangle(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(3, 0, 0)),
        NiTriangle(NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)),
        NiTriangle(NiPoint3(0, 0, 0), NiPoint3(0.1f, 0.1f, 0.1f), NiPoint3(0.3f, 0.3f, 0.3f)),
        NiTriangle(NiPoint3(1, 1, 1), NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)),
    };
    // Runs from (0.5, 1, -1) to (0.5, -1, 1) and passes through (0.5, 0, 0) halfway, a point that
    // the first two flat triangles contain.
    const NiSegment kCrossing(NiPoint3(0.5f, 1, -1), NiPoint3(0, -2, 2));
    // The third triangle's edges lie on one diagonal, but products of 0.1f and 0.3f are rounded,
    // so its determinant need not come out as exactly zero. A check against zero alone would not
    // be enough for it.
    for (const NiTriangle& kTri : akFlat) {
        const float fPoint = SqrDistPointTriangle(kPoint, kTri, fS, fT);
        // Checked before the range, because an undefined parameter would otherwise show up only as
        // a failed comparison.
        ASSERT_TRUE(std::isfinite(fPoint) && std::isfinite(fS) && std::isfinite(fT));
        ExpectInTriangle(fS, fT);
        ExpectPointsGive(fPoint, kPoint, kTri.PointAt(fS, fT));
        ExpectMatchesSamples(
            fPoint,
            SampleTwo(400, true,
                      [&](float fA, float fB) { return Distance(kPoint, kTri.PointAt(fA, fB)); }),
            (kTri.m_kEdge0.Length() + kTri.m_kEdge1.Length()) / 400.0f);

        // One segment with length and one without, so that both shapes are degenerate at once in
        // the second round.
        for (const NiSegment& kSeg : {kCrossing, kPointSeg}) {
            const float fSeg = SqrDistSegmentTriangle(kSeg, kTri, fR, fS, fT);
            ASSERT_TRUE(std::isfinite(fSeg) && std::isfinite(fR));
            ExpectInTriangle(fS, fT);
            ExpectPointsGive(fSeg, kSeg.PointAt(fR), kTri.PointAt(fS, fT));
            ExpectMatchesSamples(
                fSeg, SampleSegmentSurface(kSeg, kTri, true),
                (kSeg.m_kDirection.Length() + kTri.m_kEdge0.Length() + kTri.m_kEdge1.Length()) /
                    60.0f);
        }

        float fPS, fPT;
        // Lies in the plane y = 2, above all four flat triangles, so the distance between the two
        // is never zero.
        const NiTriangle kPar(NiPoint3(0, 2, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1));
        const float fTriPar = SqrDistTriangleParallelogram(kTri, kPar, fS, fT, fPS, fPT);
        ASSERT_TRUE(std::isfinite(fTriPar));
        ExpectPointsGive(fTriPar, kTri.PointAt(fS, fT), kPar.PointAt(fPS, fPT));
    }

    // A zero-length segment against a parallelogram and a box; a box of no size.
    const NiTriangle kPar(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
    // The point stands 2 above the middle of the unit square, which gives a squared distance of 4.
    EXPECT_FLOAT_EQ(SqrDistSegmentParallelogram(NiSegment(NiPoint3(0.5f, 0.5f, 2), NiPoint3::ZERO),
                                                kPar, fR, fS, fT),
                    4.0f);
    NiBox kFlat = AlignedBox();
    // With all extents zero the box shrinks to its centre, (1, 1, 1).
    kFlat.m_afExtent[0] = kFlat.m_afExtent[1] = kFlat.m_afExtent[2] = 0.0f;
    float afCoord[3];
    // The single point (0.5, 1, 0) is inside the full-sized box, so the distance is zero without
    // any direction to follow.
    EXPECT_FLOAT_EQ(SqrDistSegmentBox(kPointSeg, AlignedBox(), fR, afCoord), 0.0f);
    EXPECT_FLOAT_EQ(
        SqrDistSegmentBox(NiSegment(NiPoint3(0, 1, 1), NiPoint3(2, 0, 0)), kFlat, fR, afCoord),
        0.0f);
    // The segment runs from x = 0 to x = 2 at y = z = 1 and meets the shrunken box halfway.
    EXPECT_FLOAT_EQ(fR, 0.5f);
}

} // namespace
