#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

const float ROOT2 = std::sqrt(2.0f);
const float ROOT3 = std::sqrt(3.0f);
const float ROOT6 = std::sqrt(6.0f);
const NiPoint3 STILL = NiPoint3::ZERO;
const NiPoint3 UNSET(-7.0f, -7.0f, -7.0f);

NiBoxBV Box(const NiPoint3& kExtents, const NiPoint3& kCenter,
            const NiPoint3& kAxis0 = NiPoint3::UNIT_X, const NiPoint3& kAxis1 = NiPoint3::UNIT_Y,
            const NiPoint3& kAxis2 = NiPoint3::UNIT_Z) {
    return NiBoxBV(kExtents, kCenter, kAxis0, kAxis1, kAxis2);
}
NiBoxBV Cube(const NiPoint3& kCenter = NiPoint3::ZERO) {
    return Box(NiPoint3(1, 1, 1), kCenter);
}

// A unit cube whose axes all make positive cosines with x: its corner -(B0 + B1 + B2) leads
// along -x, its corner +(B0 + B1 + B2) along +x.
const NiPoint3 SLANT0 = NiPoint3(1, 1, 1) * (1.0f / ROOT3);
const NiPoint3 SLANT1 = NiPoint3(1, -1, 0) * (1.0f / ROOT2);
const NiPoint3 SLANT2 = NiPoint3(1, 1, -2) * (1.0f / ROOT6);
const NiPoint3 SLANT_CORNER = SLANT0 + SLANT1 + SLANT2;
NiBoxBV SlantCube(const NiPoint3& kCenter) {
    return Box(NiPoint3(1, 1, 1), kCenter, SLANT0, SLANT1, SLANT2);
}

// The cube turned 45 degrees about z: its edge along z leads along +x at x = sqrt 2.
NiBoxBV TurnedCube() {
    return Box(NiPoint3(1, 1, 1), NiPoint3::ZERO, NiPoint3(1, 1, 0) * (1.0f / ROOT2),
               NiPoint3(-1, 1, 0) * (1.0f / ROOT2), NiPoint3::UNIT_Z);
}

// The turned cube tilted by fAngle about x: its edge along B2 = (0, -sin, cos) leads along -x at
// sqrt 2 from its centre and crosses the turned cube's leading edge when the centres are
// 2 sqrt 2 apart along x.
NiBoxBV TiltedCube(float fAngle, const NiPoint3& kCenter) {
    const float fSin = std::sin(fAngle);
    const float fCos = std::cos(fAngle);
    return Box(NiPoint3(1, 1, 1), kCenter, NiPoint3(1, fCos, fSin) * (1.0f / ROOT2),
               NiPoint3(-1, fCos, fSin) * (1.0f / ROOT2), NiPoint3(0, -fSin, fCos));
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

struct BoxCase {
    const char* pcCase;
    NiBoxBV kA;
    NiPoint3 kVelocityA;
    NiBoxBV kB;
    NiPoint3 kVelocityB;
    float fDt;
    bool bTest;
    bool bFind;
    float fTime; // also on false: what the find leaves in its time
    NiPoint3 kPoint;
    NiPoint3 kNormalA;
};

TEST(NiBoxBoxIntersectTest, HandComputedContacts) {
    const float fCornerTime = (5.0f - (1.0f + SLANT_CORNER.x)) / 10.0f;
    const float fEdgeTime = 1.0f - ROOT2 / 2.0f;
    const BoxCase akCases[] = {
        // At rest and overlapping: time 0, the midpoint, and (1, 0, 0) for the zero normal.
        {"identical resting boxes", Cube(NiPoint3(1, 2, 3)), STILL, Cube(NiPoint3(1, 2, 3)), STILL,
         1.0f, true, true, 0.0f, NiPoint3(1, 2, 3), NiPoint3(1, 0, 0)},
        {"faces touching at rest", Cube(), STILL, Cube(NiPoint3(2, 0, 0)), STILL, 1.0f, true, true,
         0.0f, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)},
        {"a small box inside a large one", Box(NiPoint3(3, 3, 3), NiPoint3::ZERO), STILL,
         Cube(NiPoint3(0, 1, 0)), NiPoint3(0, 5, 0), 1.0f, true, true, 0.0f, NiPoint3(0, 0.5f, 0),
         NiPoint3(0, 1, 0)},
        // Apart at both ends on x, entering at 0.3 from the negative side: the middle of B's
        // leading face.
        {"passes through", Cube(), STILL, Cube(NiPoint3(-5, 0, 0)), NiPoint3(10, 0, 0), 1.0f, true,
         true, 0.3f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0)},
        {"A moves onto B", Cube(NiPoint3(-5, 0, 0)), NiPoint3(10, 0, 0), Cube(), STILL, 1.0f, true,
         true, 0.3f, NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0)},
        {"a longer step", Cube(), STILL, Cube(NiPoint3(-5, 0, 0)), NiPoint3(5, 0, 0), 2.0f, true,
         true, 0.6f, NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0)},
        // B's corner reaches A's face x = 1.
        {"corner of B on a face of A", Cube(), STILL, SlantCube(NiPoint3(5, 0, 0)),
         NiPoint3(-10, 0, 0), 1.0f, true, true, fCornerTime,
         NiPoint3(1.0f, -SLANT_CORNER.y, -SLANT_CORNER.z), NiPoint3(1, 0, 0)},
        // A's corner reaches B's face when B's centre is at 1 + the corner's x.
        {"corner of A on a face of B", SlantCube(NiPoint3::ZERO), STILL, Cube(NiPoint3(5, 0, 0)),
         NiPoint3(-10, 0, 0), 1.0f, true, true, fCornerTime, SLANT_CORNER, NiPoint3(1, 0, 0)},
        {"corner of A on a face of B from the negative side", SlantCube(NiPoint3::ZERO), STILL,
         Cube(NiPoint3(-5, 0, 0)), NiPoint3(10, 0, 0), 1.0f, true, true, fCornerTime, -SLANT_CORNER,
         NiPoint3(-1, 0, 0)},
        // A's edge along z meets B's tilted edge at z = 0.5 (the nearest points of the lines).
        {"crossing edges", TurnedCube(), STILL, TiltedCube(0.05f, NiPoint3(4, 0, 0.5f)),
         NiPoint3(-4, 0, 0), 1.0f, true, true, fEdgeTime, NiPoint3(ROOT2, 0, 0.5f),
         NiPoint3(1, 0, 0)},
        // Within 1e-6 of parallel the point is the middle of A's edge, not the crossing.
        {"parallel edges take the middle of A's edge", TurnedCube(), STILL,
         TiltedCube(0.0005f, NiPoint3(4, 0, 0.5f)), NiPoint3(-4, 0, 0), 1.0f, true, true, fEdgeTime,
         NiPoint3(ROOT2, 0, 0), NiPoint3(1, 0, 0)},
        // x and y meet at 0.5 (and the edge axis x cross z after them): x wins; the middle of
        // B's face is then clamped onto A's edge.
        {"equal times: the earlier axis wins", Cube(), STILL, Cube(NiPoint3(3, 3, 0)),
         NiPoint3(-2, -2, 0), 1.0f, true, true, 0.5f, NiPoint3(1, 1, 0), NiPoint3(1, 0, 0)},
        // Boxes of no size: x enters and parts at 0.5, the other axes stay at 0.
        {"point boxes pass through each other", Box(NiPoint3::ZERO, NiPoint3::ZERO), STILL,
         Box(NiPoint3::ZERO, NiPoint3(-1, 0, 0)), NiPoint3(2, 0, 0), 1.0f, true, true, 0.5f,
         NiPoint3::ZERO, NiPoint3(-1, 0, 0)},
        {"separated for the whole step", Cube(), STILL, Cube(NiPoint3(5, 0, 0)), STILL, 1.0f, false,
         false, 0.0f, NiPoint3::ZERO, NiPoint3::ZERO},
        {"moving apart", Cube(), STILL, Cube(NiPoint3(2.5f, 0, 0)), NiPoint3(1, 0, 0), 1.0f, false,
         false, 0.0f, NiPoint3::ZERO, NiPoint3::ZERO},
        // x enters at 0.25, then y keeps them apart: the time keeps the entry.
        {"apart on a later axis", Cube(), STILL, Cube(NiPoint3(-3, 5, 0)), NiPoint3(4, 0, 0), 1.0f,
         false, false, 0.25f, NiPoint3::ZERO, NiPoint3::ZERO},
        // x meets at 0.25 but y has parted at 0.125: no contact, though every axis overlaps
        // at some moment; the across-motion axis separates them in the test.
        {"diagonal slide past a box", Cube(), STILL, Cube(NiPoint3(-3, 1.5f, 0)), NiPoint3(4, 4, 0),
         1.0f, false, false, 0.25f, NiPoint3::ZERO, NiPoint3::ZERO},
        {"the same slide with A moving", Cube(NiPoint3(3, -1.5f, 0)), NiPoint3(-4, -4, 0), Cube(),
         STILL, 1.0f, false, false, 0.25f, NiPoint3::ZERO, NiPoint3::ZERO},
    };
    for (const BoxCase& kConst : akCases) {
        BoxCase kCase = kConst;
        SCOPED_TRACE(kCase.pcCase);
        EXPECT_EQ(
            BoxBoxTestIntersect(kCase.fDt, kCase.kA, kCase.kVelocityA, kCase.kB, kCase.kVelocityB),
            kCase.bTest);

        float fTime = -1.0f;
        NiPoint3 kPoint = UNSET;
        NiPoint3 kNormalA = UNSET;
        NiPoint3 kNormalB = UNSET;
        const bool bFind =
            BoxBoxFindIntersect(kCase.fDt, kCase.kA, kCase.kVelocityA, kCase.kB, kCase.kVelocityB,
                                fTime, kPoint, true, kNormalA, kNormalB);
        ASSERT_EQ(bFind, kCase.bFind);
        EXPECT_NEAR(fTime, kCase.fTime, 1e-5f);
        if (!bFind) {
            EXPECT_EQ(kPoint, UNSET);
            EXPECT_EQ(kNormalA, UNSET);
            continue;
        }
        ExpectNear(kPoint, kCase.kPoint, 1e-4f);
        ExpectNear(kNormalA, kCase.kNormalA, 1e-5f);
        EXPECT_EQ(kNormalB, -kNormalA);

        float fTimeAgain = -1.0f;
        NiPoint3 kPointAgain = UNSET;
        NiPoint3 kUntouchedA = UNSET;
        NiPoint3 kUntouchedB = UNSET;
        EXPECT_TRUE(BoxBoxFindIntersect(kCase.fDt, kCase.kA, kCase.kVelocityA, kCase.kB,
                                        kCase.kVelocityB, fTimeAgain, kPointAgain, false,
                                        kUntouchedA, kUntouchedB));
        EXPECT_EQ(fTimeAgain, fTime);
        EXPECT_EQ(kPointAgain, kPoint);
        EXPECT_EQ(kUntouchedA, UNSET);
        EXPECT_EQ(kUntouchedB, UNSET);
    }
}

struct ClampCase {
    const char* pcCase;
    NiBoxBV kFirst;
    NiPoint3 kVelocityFirst;
    NiBoxBV kSecond;
    NiPoint3 kVelocitySecond;
    float fTime;
    NiPoint3 kPoint;
    NiPoint3 kClamped;
};

TEST(NiBoxBoxIntersectTest, ClampContactPointToBoxes) {
    const NiBoxBV kLarge = Box(NiPoint3(5, 5, 5), NiPoint3::ZERO);
    const ClampCase akCases[] = {
        {"within 0.01 of both boxes", Cube(), STILL, Cube(NiPoint3(2, 0, 0)), STILL, 0.5f,
         NiPoint3(1.005f, 0.5f, 0), NiPoint3(1.005f, 0.5f, 0)},
        // 99.5 percent of an extent goes onto the face, 98 percent stays.
        {"outside the first box", Cube(), STILL, kLarge, STILL, 0.5f, NiPoint3(1.5f, 0.995f, 0.98f),
         NiPoint3(1, 1, 0.98f)},
        {"outside the first box on the negative sides", Cube(), STILL, kLarge, STILL, 0.5f,
         NiPoint3(-1.5f, -0.995f, -0.98f), NiPoint3(-1, -1, -0.98f)},
        // The first box sweeps from y = 0 to 2; at time 0.5 its centre is at y = 1.
        {"onto the box at the contact time", Cube(), NiPoint3(0, 2, 0), kLarge, STILL, 0.5f,
         NiPoint3(3, 1.5f, 0), NiPoint3(1, 1.5f, 0)},
        // The swept box comes within 0.01 of the point: it stays although the box at the
        // contact time is far from it.
        {"near the swept box only", Cube(), NiPoint3(0, 4, 0), kLarge, STILL, 0.0f,
         NiPoint3(1.005f, 4, 0), NiPoint3(1.005f, 4, 0)},
        // Onto the first box (1, 1, 0), then onto the second (whose test asked about the
        // incoming point) from there.
        {"both boxes in turn", Cube(), STILL, Cube(NiPoint3(2.5f, 0, 0)), STILL, 0.5f,
         NiPoint3(1.25f, 1.5f, 0), NiPoint3(1.5f, 1, 0)},
        {"only the first box", Cube(), STILL, Cube(NiPoint3(2.5f, 0, 0)), STILL, 0.5f,
         NiPoint3(1.495f, 0, 0), NiPoint3(1, 0, 0)},
        {"a turned box",
         Box(NiPoint3(1, 2, 1), NiPoint3(1, 0, 0), NiPoint3::UNIT_Y, NiPoint3(-1, 0, 0),
             NiPoint3::UNIT_Z),
         STILL, kLarge, STILL, 0.5f, NiPoint3(-3, 0.2f, 0.995f), NiPoint3(-1, 0.2f, 1)},
    };
    for (const ClampCase& kConst : akCases) {
        ClampCase kCase = kConst;
        SCOPED_TRACE(kCase.pcCase);
        NiPoint3 kPoint = kCase.kPoint;
        ClampContactPointToBoxes(1.0f, kCase.kFirst, kCase.kVelocityFirst, kCase.kSecond,
                                 kCase.kVelocitySecond, kCase.fTime, kPoint);
        ExpectNear(kPoint, kCase.kClamped, 1e-6f);
    }
}

// Random boxes with random velocities.
class Source : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    // Every fourth box keeps the world axes, so that parallel edges and faces occur.
    NiBoxBV Box(float fCenterRange) {
        NiBox kBox = RandomShapes::Box(fCenterRange, 0.2f, 1.5f);
        if (UniformInt(0, 3) == 0) {
            kBox.m_akAxis[0] = NiPoint3::UNIT_X;
            kBox.m_akAxis[1] = NiPoint3::UNIT_Y;
            kBox.m_akAxis[2] = NiPoint3::UNIT_Z;
        }
        return NiBoxBV(NiPoint3(kBox.m_afExtent[0], kBox.m_afExtent[1], kBox.m_afExtent[2]),
                       kBox.m_kCenter, kBox.m_akAxis[0], kBox.m_akAxis[1], kBox.m_akAxis[2]);
    }
};

// MovedBox
//   kBox with its centre moved by fTime · kVelocity.
NiBox MovedBox(const NiBoxBV& kBox, const NiPoint3& kVelocity, float fTime) {
    NiBox kMoved = kBox.GetBox();
    kMoved.m_kCenter += fTime * kVelocity;
    return kMoved;
}

// Gap
//   How far apart the two boxes are at fTime on the separating axis that keeps them furthest
//   apart (unit axes, degenerate edge pairs skipped): positive when apart, at most 0 when they
//   touch or overlap.
float Gap(const NiBoxBV& kBoxA, const NiPoint3& kVelocityA, const NiBoxBV& kBoxB,
          const NiPoint3& kVelocityB, float fTime) {
    const NiBox& kA = kBoxA.GetBox();
    const NiBox& kB = kBoxB.GetBox();
    const NiPoint3 kD = (kB.m_kCenter + fTime * kVelocityB) - (kA.m_kCenter + fTime * kVelocityA);
    NiPoint3 akAxes[15];
    int iCount = 0;
    for (int i = 0; i < 3; i++) {
        akAxes[iCount++] = kA.m_akAxis[i];
        akAxes[iCount++] = kB.m_akAxis[i];
        for (int j = 0; j < 3; j++) {
            NiPoint3 kL = NiPoint3::Cross(kA.m_akAxis[i], kB.m_akAxis[j]);
            if (kL.Length() > 1e-3f) {
                kL.Normalize();
                akAxes[iCount++] = kL;
            }
        }
    }
    float fGap = -FLT_MAX;
    for (int iAxis = 0; iAxis < iCount; iAxis++) {
        const NiPoint3& kL = akAxes[iAxis];
        float fR = 0.0f;
        for (int i = 0; i < 3; i++) {
            fR += kA.m_afExtent[i] * std::fabs(kL.Dot(kA.m_akAxis[i])) +
                  kB.m_afExtent[i] * std::fabs(kL.Dot(kB.m_akAxis[i]));
        }
        fGap = std::max(fGap, std::fabs(kL.Dot(kD)) - fR);
    }
    return fGap;
}

constexpr std::uint32_t SEEDS[] = {2, 7, 19, 83, 641, 4099};
constexpr int CASES_PER_SEED = 400;
constexpr int SAMPLES = 100;

// The test and the find agree. A found contact has the boxes touching at its time and apart
// (or touching) before it; when none is found the boxes are apart at every sampled time.
TEST(NiBoxBoxIntersectTest, TestsAgreeWithFindsOverRandomPlacements) {
    int iHits = 0;
    int iMoving = 0;
    for (const std::uint32_t uiSeed : SEEDS) {
        Source kSource(uiSeed);
        for (int iCase = 0; iCase < CASES_PER_SEED; iCase++) {
            SCOPED_TRACE(::testing::Message() << "seed " << uiSeed << " case " << iCase);
            NiBoxBV kA = kSource.Box(1.0f);
            NiBoxBV kB = kSource.Box(5.0f);
            const NiPoint3 kVelocityA = kSource.Point(3.0f);
            const NiPoint3 kVelocityB = kSource.Point(6.0f);
            const float fDt = kSource.Uniform(0.25f, 1.0f);

            float fTime = -1.0f;
            NiPoint3 kPoint = UNSET;
            NiPoint3 kNormalA = UNSET;
            NiPoint3 kNormalB = UNSET;
            const bool bTest = BoxBoxTestIntersect(fDt, kA, kVelocityA, kB, kVelocityB);
            const bool bFind = BoxBoxFindIntersect(fDt, kA, kVelocityA, kB, kVelocityB, fTime,
                                                   kPoint, true, kNormalA, kNormalB);
            ASSERT_EQ(bTest, bFind);
            ASSERT_FALSE(std::isnan(fTime));
            if (bFind) {
                iHits++;
                ASSERT_GE(fTime, 0.0f);
                ASSERT_LE(fTime, fDt * 1.0001f);
                EXPECT_LE(Gap(kA, kVelocityA, kB, kVelocityB, fTime), 1e-3f);
                if (fTime > 0.0f) {
                    iMoving++;
                    for (int i = 0; i < SAMPLES; i++) {
                        const float fAt = fTime * static_cast<float>(i) / SAMPLES;
                        EXPECT_GT(Gap(kA, kVelocityA, kB, kVelocityB, fAt), -1e-3f);
                    }
                }
                EXPECT_EQ(kNormalB, -kNormalA);
                EXPECT_GT(kNormalA.SqrLength(), 0.0f);
                // Between turned boxes the first touch is a corner on a face or two crossing
                // edges, and the point is that touch, on both boxes.
                if (fTime > 0.0f && kA.GetBox().m_akAxis[0] != NiPoint3::UNIT_X &&
                    kB.GetBox().m_akAxis[0] != NiPoint3::UNIT_X) {
                    float afCoord[3];
                    EXPECT_LE(SqrDistPointBox(kPoint, MovedBox(kA, kVelocityA, fTime), afCoord),
                              1e-6f);
                    EXPECT_LE(SqrDistPointBox(kPoint, MovedBox(kB, kVelocityB, fTime), afCoord),
                              1e-6f);
                }
            } else {
                for (int i = 0; i <= SAMPLES; i++) {
                    const float fAt = fDt * static_cast<float>(i) / SAMPLES;
                    EXPECT_GT(Gap(kA, kVelocityA, kB, kVelocityB, fAt), 0.0f);
                }
            }
        }
    }
    const int iAll = CASES_PER_SEED * static_cast<int>(std::size(SEEDS));
    EXPECT_GT(iHits, iAll / 10);
    EXPECT_LT(iHits, iAll * 9 / 10);
    EXPECT_GT(iMoving, iAll / 20);
}

} // namespace
