#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/NiTriTriIntersector.h"
#include "engine/collision/NiTriangle.h"
#include "engine/collision/tests/RandomShapes.h"

namespace {

using Tri = NiTriTriIntersector;

// A moving triangle pair as a test sets it up.
struct Pair {
    std::array<NiPoint3, 3> akA;
    NiPoint3 kVelocityA;
    std::array<NiPoint3, 3> akB;
    NiPoint3 kVelocityB;
};

// What one Find answered, with the contact record.
struct Outcome {
    bool bContact = false;
    float fTime = -1.0f;
    NiPoint3 kPoint = NiPoint3(-99.0f, -99.0f, -99.0f);
    NiPoint3 kNormalA = NiPoint3(-99.0f, -99.0f, -99.0f);
    NiPoint3 kNormalB = NiPoint3(-99.0f, -99.0f, -99.0f);
    std::uint32_t uiAxis = 0;
    std::array<float, 3> afSortedA{};
    std::array<float, 3> afSortedB{};
};

// FindPair
//   Find over [0, fDt] for the pair, normals wanted.
Outcome FindPair(const Pair& kPair, float fDt) {
    Tri kTri(&kPair.akA[0], &kPair.akA[1], &kPair.akA[2], &kPair.kVelocityA, &kPair.akB[0],
             &kPair.akB[1], &kPair.akB[2], &kPair.kVelocityB);
    Outcome kOut;
    kOut.bContact = kTri.Find(fDt, kOut.fTime, kOut.kPoint, true, kOut.kNormalA, kOut.kNormalB);
    kOut.uiAxis = kTri.GetContactAxis();
    for (std::size_t i = 0; i < 3; i++) {
        kOut.afSortedA[i] = kTri.GetSortedA()[i];
        kOut.afSortedB[i] = kTri.GetSortedB()[i];
    }
    return kOut;
}

NiPoint3 ReflectZ(const NiPoint3& kPoint) {
    return NiPoint3(kPoint.x, kPoint.y, -kPoint.z);
}

// Reflected
//   The pair mirrored in the plane z = 0: what met from above meets from below.
Pair Reflected(const Pair& kPair) {
    Pair kOut;
    for (std::size_t i = 0; i < 3; i++) {
        kOut.akA[i] = ReflectZ(kPair.akA[i]);
        kOut.akB[i] = ReflectZ(kPair.akB[i]);
    }
    kOut.kVelocityA = ReflectZ(kPair.kVelocityA);
    kOut.kVelocityB = ReflectZ(kPair.kVelocityB);
    return kOut;
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// The meeting features of the recorded axis.
enum class Feature { VERTEX, EDGE, FACE };

struct Features {
    bool bFromAbove; // B met A from above
    Feature eA;      // A's top (from above) or bottom
    Feature eB;      // B's bottom (from above) or top
};

// FeaturesOf
//   The features the contact point is taken from, read from the recorded projections.
Features FeaturesOf(const Outcome& kOut) {
    const auto& a = kOut.afSortedA;
    const auto& b = kOut.afSortedB;
    if (a[2] < b[0]) {
        return {true, a[1] < a[2] ? Feature::VERTEX : (a[0] < a[1] ? Feature::EDGE : Feature::FACE),
                b[0] < b[1] ? Feature::VERTEX : (b[1] < b[2] ? Feature::EDGE : Feature::FACE)};
    }
    return {false, a[0] < a[1] ? Feature::VERTEX : (a[1] < a[2] ? Feature::EDGE : Feature::FACE),
            b[1] < b[2] ? Feature::VERTEX : (b[0] < b[1] ? Feature::EDGE : Feature::FACE)};
}

// ---------------------------------------------------------------------------------------------
// A reference in double precision: the triangles overlap at time t when none of the candidate
// axes (both normals, the nine edge pairs and the six in-plane axes) separates them. On each
// axis the gap is max(minB - maxA, minA - maxB) over the axis's length; it is the larger of two
// linear functions of t, so the largest gap over the axes is convex in t.

struct V {
    double x;
    double y;
    double z;
};

V Of(const NiPoint3& k) {
    return {k.x, k.y, k.z};
}
V operator-(const V& a, const V& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator*(const V& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const V& a, const V& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V Cross(const V& a, const V& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class Reference {
public:
    explicit Reference(const Pair& kPair) {
        for (std::size_t i = 0; i < 3; i++) {
            m_akA[i] = Of(kPair.akA[i]);
            m_akB[i] = Of(kPair.akB[i]);
        }
        m_kVA = Of(kPair.kVelocityA);
        m_kVB = Of(kPair.kVelocityB);
        const V akE[3] = {m_akA[1] - m_akA[0], m_akA[2] - m_akA[0], m_akA[2] - m_akA[1]};
        const V akF[3] = {m_akB[1] - m_akB[0], m_akB[2] - m_akB[0], m_akB[2] - m_akB[1]};
        const V kNA = Cross(akE[0], akE[1]);
        const V kNB = Cross(akF[0], akF[1]);
        Add(kNA);
        Add(kNB);
        for (const V& kE : akE) {
            for (const V& kF : akF) {
                Add(Cross(kE, kF));
            }
        }
        for (int i = 0; i < 3; i++) {
            Add(Cross(kNA, akE[i]));
            Add(Cross(kNB, akF[i]));
        }
    }

    // The number of the first axes that are the non-parallel set (normals and edge pairs).
    static constexpr int CROSSING_AXES = 11;

    int AxisCount() const { return m_iCount; }

    // Gap
    //   The gap on axis i at time t: positive apart, zero touching, negative overlapping.
    double Gap(int i, double t) const {
        const Projection& kP = m_akProjection[i];
        const double fMinA = kP.fMinA + kP.fSpeedA * t;
        const double fMaxA = kP.fMaxA + kP.fSpeedA * t;
        const double fMinB = kP.fMinB + kP.fSpeedB * t;
        const double fMaxB = kP.fMaxB + kP.fSpeedB * t;
        return std::max(fMinB - fMaxA, fMinA - fMaxB);
    }

    // Separation
    //   The largest gap over the axes at time t: at most 0 exactly when the triangles touch.
    double Separation(double t) const {
        double fMost = -INFINITY;
        for (int i = 0; i < m_iCount; i++) {
            fMost = std::max(fMost, Gap(i, t));
        }
        return fMost;
    }

    // FirstContact
    //   The first time in [0, fDt] at which the triangles touch (false when they never do) and
    //   the least separation over the step.
    bool FirstContact(double fDt, double& fTime, double& fLeast) const {
        // The least separation of the convex function, by golden sections.
        double fLo = 0.0;
        double fHi = fDt;
        for (int i = 0; i < 80; i++) {
            const double fM1 = fLo + (fHi - fLo) * 0.381966;
            const double fM2 = fLo + (fHi - fLo) * 0.618034;
            if (Separation(fM1) < Separation(fM2)) {
                fHi = fM2;
            } else {
                fLo = fM1;
            }
        }
        double fArgMin = 0.5 * (fLo + fHi);
        fLeast = std::min({Separation(fArgMin), Separation(0.0), Separation(fDt)});
        if (Separation(0.0) <= 0.0) {
            fTime = 0.0;
            return true;
        }
        if (Separation(fDt) <= Separation(fArgMin)) {
            fArgMin = fDt;
        }
        if (Separation(fArgMin) > 0.0) {
            return false;
        }
        // The left end of the touching interval, by bisection.
        fLo = 0.0;
        fHi = fArgMin;
        for (int i = 0; i < 60; i++) {
            const double fMid = 0.5 * (fLo + fHi);
            (Separation(fMid) > 0.0 ? fLo : fHi) = fMid;
        }
        fTime = fHi;
        return true;
    }

private:
    // Both triangles' intervals on a unit axis at time 0 and their speeds along it.
    struct Projection {
        double fMinA;
        double fMaxA;
        double fMinB;
        double fMaxB;
        double fSpeedA;
        double fSpeedB;
    };

    void Add(const V& kL) {
        const double fLength = std::sqrt(Dot(kL, kL));
        if (fLength <= 1e-12) {
            return;
        }
        const V kUnit = kL * (1.0 / fLength);
        Projection& kP = m_akProjection[m_iCount++];
        kP.fMinA = kP.fMinB = INFINITY;
        kP.fMaxA = kP.fMaxB = -INFINITY;
        for (int k = 0; k < 3; k++) {
            const double fA = Dot(m_akA[k], kUnit);
            const double fB = Dot(m_akB[k], kUnit);
            kP.fMinA = std::min(kP.fMinA, fA);
            kP.fMaxA = std::max(kP.fMaxA, fA);
            kP.fMinB = std::min(kP.fMinB, fB);
            kP.fMaxB = std::max(kP.fMaxB, fB);
        }
        kP.fSpeedA = Dot(m_kVA, kUnit);
        kP.fSpeedB = Dot(m_kVB, kUnit);
    }

    V m_akA[3];
    V m_akB[3];
    V m_kVA;
    V m_kVB;
    Projection m_akProjection[17];
    int m_iCount = 0;
};

// DistanceToTriangle
//   The distance of kPoint from the triangle akTri moved by kVelocity · fTime.
float DistanceToTriangle(const NiPoint3& kPoint, const std::array<NiPoint3, 3>& akTri,
                         const NiPoint3& kVelocity, float fTime) {
    const NiPoint3 kMove = kVelocity * fTime;
    float fS;
    float fT;
    return std::sqrt(SqrDistPointTriangle(
        kPoint, NiTriangle::FromVertices(akTri[0] + kMove, akTri[1] + kMove, akTri[2] + kMove), fS,
        fT));
}

// ---------------------------------------------------------------------------------------------

TEST(NiTriTriIntersectorTest, Sort3KeepsTheLowerIndexFirstOnTies) {
    struct Case {
        std::array<float, 3> afIn;
        std::array<float, 3> afSorted;
        std::array<std::uint32_t, 3> auiIndex;
    };
    const Case kCases[] = {
        {{1, 2, 3}, {1, 2, 3}, {0, 1, 2}},           {{3, 2, 1}, {1, 2, 3}, {2, 1, 0}},
        {{2, 3, 1}, {1, 2, 3}, {2, 0, 1}},           {{1, 1, 1}, {1, 1, 1}, {0, 1, 2}},
        {{2, 1, 1}, {1, 1, 2}, {1, 2, 0}},           {{1, 2, 1}, {1, 1, 2}, {0, 2, 1}},
        {{1, 1, 0}, {0, 1, 1}, {2, 0, 1}},           {{0, 1, 0}, {0, 0, 1}, {0, 2, 1}},
        {{5, 5, 7}, {5, 5, 7}, {0, 1, 2}},           {{7, 5, 5}, {5, 5, 7}, {1, 2, 0}},
        {{0.0f, -0.0f, 0.0f}, {0, 0, 0}, {0, 1, 2}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message()
                     << kCase.afIn[0] << ", " << kCase.afIn[1] << ", " << kCase.afIn[2]);
        float afValue[3];
        std::uint32_t auiIndex[3];
        Tri::Sort3(kCase.afIn[0], kCase.afIn[1], kCase.afIn[2], afValue, auiIndex);
        for (std::size_t i = 0; i < 3; i++) {
            EXPECT_EQ(afValue[i], kCase.afSorted[i]) << i;
            EXPECT_EQ(auiIndex[i], kCase.auiIndex[i]) << i;
        }
    }
}

// Flat
//   The horizontal triangle (x, y, h), (x + size, y, h), (x, y + size, h).
std::array<NiPoint3, 3> Flat(float fX, float fY, float fH, float fSize) {
    return {NiPoint3(fX, fY, fH), NiPoint3(fX + fSize, fY, fH), NiPoint3(fX, fY + fSize, fH)};
}

TEST(NiTriTriIntersectorTest, PairsAtRestThatOverlapMeetAtZeroAtTheSmallerCentroid) {
    const NiPoint3 kRest = NiPoint3::ZERO;
    // A vertical triangle of B through A's interior, larger or smaller than A.
    const std::array<NiPoint3, 3> akUpright = {NiPoint3(0.5f, -1, -1), NiPoint3(0.5f, 3, -1),
                                               NiPoint3(0.5f, 0.5f, 2)};
    const std::array<NiPoint3, 3> akSmallUpright = {
        NiPoint3(0.5f, 0.25f, -0.25f), NiPoint3(0.5f, 0.75f, -0.25f), NiPoint3(0.5f, 0.5f, 0.25f)};
    struct Case {
        const char* pcName;
        Pair kPair;
        bool bCentroidOfB;
    };
    const Case kCases[] = {
        {"B larger", {Flat(0, 0, 0, 2), kRest, akUpright, kRest}, false},
        {"B smaller", {Flat(0, 0, 0, 2), kRest, akSmallUpright, kRest}, true},
        {"coplanar, B smaller", {Flat(0, 0, 0, 2), kRest, Flat(0.25f, 0.25f, 0, 1), kRest}, true},
        {"coplanar, same size", {Flat(0, 0, 0, 2), kRest, Flat(0.5f, 0.5f, 0, 2), kRest}, false},
        // Moving together keeps them overlapping.
        {"moving together",
         {Flat(0, 0, 0, 2), NiPoint3(1, 2, 3), akSmallUpright, NiPoint3(1, 2, 3)},
         true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        const Outcome kOut = FindPair(kCase.kPair, 1.0f);
        ASSERT_TRUE(kOut.bContact);
        EXPECT_EQ(kOut.fTime, 0.0f);
        EXPECT_EQ(kOut.uiAxis, Tri::AXIS_NONE);
        const auto& akTri = kCase.bCentroidOfB ? kCase.kPair.akB : kCase.kPair.akA;
        ExpectNear(kOut.kPoint, (akTri[0] + akTri[1] + akTri[2]) * 0.33333334f, 1e-6f);
    }
}

TEST(NiTriTriIntersectorTest, ReachingTheOtherExactlyAtTheEndIsContact) {
    // B's lowest vertex 1.5 above A's face, falling at 3 against A rising at 0 or 1.
    struct Case {
        float fDt;
        float fRiseA;
        bool bContact;
    };
    const Case kCases[] = {
        {0.5f, 0.0f, true},   {0.375f, 1.0f, true}, {0.49f, 0.0f, false},
        {0.37f, 1.0f, false}, {1.0f, 0.0f, true},
    };
    const std::array<NiPoint3, 3> akB = {NiPoint3(0.5f, 0.5f, 1.5f), NiPoint3(1, 0.5f, 2),
                                         NiPoint3(0.5f, 1, 2.5f)};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.fDt);
        const Pair kPair{Flat(0, 0, 0, 2), NiPoint3(0, 0, kCase.fRiseA), akB, NiPoint3(0, 0, -3)};
        const Outcome kOut = FindPair(kPair, kCase.fDt);
        ASSERT_EQ(kOut.bContact, kCase.bContact);
        if (kCase.bContact) {
            const float fTime = 1.5f / (3.0f + kCase.fRiseA);
            EXPECT_EQ(kOut.fTime, std::min(fTime, kCase.fDt));
            EXPECT_EQ(kOut.uiAxis, Tri::AXIS_NA);
            ExpectNear(kOut.kPoint, NiPoint3(0.5f, 0.5f, kCase.fRiseA * kOut.fTime), 1e-6f);
        }
    }
}

TEST(NiTriTriIntersectorTest, ParallelPairsAreMovedOntoOnePlaneFirst) {
    // B parallel to A, 1 above it (the same or the opposite vertex order), approaching along
    // the normal, possibly sliding as it comes.
    struct Case {
        const char* pcName;
        std::array<NiPoint3, 3> akB;
        NiPoint3 kVelocityB;
        bool bContact;
    };
    const std::array<NiPoint3, 3> akOverA = Flat(0.5f, 0.5f, 1, 1);
    const std::array<NiPoint3, 3> akBeside = Flat(3, 0, 1, 1);
    const std::array<NiPoint3, 3> akBesideReversed = {akBeside[0], akBeside[2], akBeside[1]};
    const Case kCases[] = {
        {"over A", akOverA, NiPoint3(0, 0, -2), true},
        {"beside A", akBeside, NiPoint3(0, 0, -2), false},
        {"beside A, reversed", akBesideReversed, NiPoint3(0, 0, -2), false},
        // Apart at the start in the plane, over A when the planes meet.
        {"sliding over A", akBeside, NiPoint3(-5, 0, -2), true},
        // Over A at the start, beside it when the planes meet.
        {"sliding off A", akOverA, NiPoint3(6, 0, -2), false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        const Pair kPair{Flat(0, 0, 0, 2), NiPoint3::ZERO, kCase.akB, kCase.kVelocityB};
        const Outcome kOut = FindPair(kPair, 1.0f);
        ASSERT_EQ(kOut.bContact, kCase.bContact);
        if (kCase.bContact) {
            EXPECT_EQ(kOut.fTime, 0.5f);
            EXPECT_EQ(kOut.uiAxis, Tri::AXIS_NA);
            EXPECT_EQ(kOut.kNormalA, NiPoint3::UNIT_Z);
            // A point of both triangles at the contact time.
            EXPECT_LE(DistanceToTriangle(kOut.kPoint, kPair.akA, kPair.kVelocityA, 0.5f), 1e-5f);
            EXPECT_LE(DistanceToTriangle(kOut.kPoint, kPair.akB, kPair.kVelocityB, 0.5f), 1e-5f);
        }
    }
}

// Rotated
//   kPoint turned about the axis (1, 2, 3) by about 0.7 radians and moved by kShift.
NiPoint3 Rotated(const NiPoint3& kPoint, const NiPoint3& kShift) {
    NiPoint3 kAxis(1, 2, 3);
    kAxis.Normalize();
    const float fC = std::cos(0.7f);
    const float fS = std::sin(0.7f);
    const NiPoint3 kTurned = kPoint * fC + NiPoint3::Cross(kAxis, kPoint) * fS +
                             kAxis * (kAxis.Dot(kPoint) * (1.0f - fC));
    return kTurned + kShift;
}

TEST(NiTriTriIntersectorTest, TurnedParallelPairsKeepTheirContact) {
    // Parallel faces meet and part at the same moment on both normals; rounding in a turned
    // frame must not make that a parting before the meeting. The parallel test compares the
    // angle between the planes, so large pairs stay parallel when turned.
    const float afScale[] = {0.01f, 0.1f, 1.0f, 3.0f, 10.0f, 100.0f};
    for (const float fScale : afScale) {
        for (int iShift = 0; iShift < 8; iShift++) {
            SCOPED_TRACE(fScale * 10.0f + static_cast<float>(iShift));
            const NiPoint3 kShift(0.37f * static_cast<float>(iShift) * fScale, -2.0f * fScale,
                                  1.3f * fScale);
            Pair kPair;
            const auto akA = Flat(0, 0, 0, 2 * fScale);
            const auto akB = Flat(0.5f * fScale, 0.5f * fScale, fScale, fScale);
            for (std::size_t i = 0; i < 3; i++) {
                kPair.akA[i] = Rotated(akA[i], kShift);
                kPair.akB[i] = Rotated(akB[i], kShift);
            }
            kPair.kVelocityA = Rotated(NiPoint3(0, 0, 0.5f * fScale), NiPoint3::ZERO);
            kPair.kVelocityB = Rotated(NiPoint3(0, 0, -1.5f * fScale), NiPoint3::ZERO);
            const Outcome kOut = FindPair(kPair, 1.0f);
            ASSERT_TRUE(kOut.bContact);
            EXPECT_NEAR(kOut.fTime, 0.5f, 1e-4f);
            // In the common plane then (which vertex is taken depends on how rounding breaks
            // the ties of the turned projections).
            const NiPoint3 kOnA = kPair.akA[0] + kPair.kVelocityA * kOut.fTime;
            EXPECT_NEAR((kOut.kPoint - kOnA).Dot(kOut.kNormalA), 0.0f, 1e-4f * fScale);
        }
    }
}

TEST(NiTriTriIntersectorTest, SmallCrossedPairsApartOnAnEdgeAxisAreApartAtEverySize) {
    // A's top edge runs along x, B's bottom edge along y just above it: only the edge axis
    // E0 x F0 (z) parts them. Small triangles are not parallel however short their normals.
    for (const float fScale : {0.01f, 1.0f, 100.0f}) {
        SCOPED_TRACE(fScale);
        const Pair kPair{
            {NiPoint3(-1, 0, 0) * fScale, NiPoint3(1, 0, 0) * fScale, NiPoint3(0, 1, -1) * fScale},
            NiPoint3::ZERO,
            {NiPoint3(0, -1, 0.05f) * fScale, NiPoint3(0, 1, 0.05f) * fScale,
             NiPoint3(-1, 0, 1) * fScale},
            NiPoint3::ZERO};
        EXPECT_FALSE(FindPair(kPair, 1.0f).bContact);
        // Lowered onto A's edge, they touch.
        Pair kTouching = kPair;
        for (NiPoint3& kB : kTouching.akB) {
            kB.z -= 0.05f * fScale;
        }
        EXPECT_TRUE(FindPair(kTouching, 1.0f).bContact);
    }
}

TEST(NiTriTriIntersectorTest, VertexStrikingAFaceGivesTheVertexAndUnitNormals) {
    // A's apex a0 points up into B's horizontal face falling on it; A slides along x.
    const Pair kPair{{NiPoint3(0, 0, 0), NiPoint3(2, 0, -1), NiPoint3(0, 2, -1)},
                     NiPoint3(0.25f, 0, 0),
                     {NiPoint3(-2, -2, 1), NiPoint3(4, -2, 1), NiPoint3(-2, 4, 1)},
                     NiPoint3(0.25f, 0, -1)};
    const Outcome kOut = FindPair(kPair, 2.0f);
    ASSERT_TRUE(kOut.bContact);
    EXPECT_EQ(kOut.fTime, 1.0f);
    EXPECT_EQ(kOut.uiAxis, Tri::AXIS_NB);
    ExpectNear(kOut.kPoint, NiPoint3(0.25f, 0, 0), 1e-6f);
    // N_A = (2, 2, 4), N_B = (0, 0, 36).
    const float fInvLength = 1.0f / std::sqrt(24.0f);
    ExpectNear(kOut.kNormalA, NiPoint3(2 * fInvLength, 2 * fInvLength, 4 * fInvLength), 1e-6f);
    ExpectNear(kOut.kNormalB, NiPoint3::UNIT_Z, 1e-6f);
}

TEST(NiTriTriIntersectorTest, ReversedVertexOrderGivesTheOppositeNormal) {
    const Pair kPair{{NiPoint3(0, 0, 0), NiPoint3(2, 0, -1), NiPoint3(0, 2, -1)},
                     NiPoint3::ZERO,
                     {NiPoint3(-2, -2, 1), NiPoint3(4, -2, 1), NiPoint3(-2, 4, 1)},
                     NiPoint3(0, 0, -1)};
    const Outcome kPlain = FindPair(kPair, 2.0f);
    ASSERT_TRUE(kPlain.bContact);
    for (int iReverse = 1; iReverse < 4; iReverse++) {
        SCOPED_TRACE(iReverse);
        Pair kTurned = kPair;
        if ((iReverse & 1) != 0) {
            std::swap(kTurned.akA[1], kTurned.akA[2]);
        }
        if ((iReverse & 2) != 0) {
            std::swap(kTurned.akB[1], kTurned.akB[2]);
        }
        const Outcome kOut = FindPair(kTurned, 2.0f);
        ASSERT_TRUE(kOut.bContact);
        EXPECT_EQ(kOut.fTime, kPlain.fTime);
        ExpectNear(kOut.kPoint, kPlain.kPoint, 1e-6f);
        const float fSignA = (iReverse & 1) != 0 ? -1.0f : 1.0f;
        const float fSignB = (iReverse & 2) != 0 ? -1.0f : 1.0f;
        ExpectNear(kOut.kNormalA, kPlain.kNormalA * fSignA, 1e-6f);
        ExpectNear(kOut.kNormalB, kPlain.kNormalB * fSignB, 1e-6f);
    }
}

TEST(NiTriTriIntersectorTest, NormalsOnlyWhenWanted) {
    const Pair kPair{Flat(0, 0, 0, 2), NiPoint3::ZERO, Flat(0.5f, 0.5f, 1, 1), NiPoint3(0, 0, -2)};
    Tri kTri(&kPair.akA[0], &kPair.akA[1], &kPair.akA[2], &kPair.kVelocityA, &kPair.akB[0],
             &kPair.akB[1], &kPair.akB[2], &kPair.kVelocityB);
    float fTime = -1.0f;
    NiPoint3 kPoint;
    NiPoint3 kNormalA(7, 7, 7);
    NiPoint3 kNormalB(7, 7, 7);
    ASSERT_TRUE(kTri.Find(1.0f, fTime, kPoint, false, kNormalA, kNormalB));
    EXPECT_EQ(fTime, 0.5f);
    EXPECT_EQ(kNormalA, NiPoint3(7, 7, 7));
    EXPECT_EQ(kNormalB, NiPoint3(7, 7, 7));
}

TEST(NiTriTriIntersectorTest, NoContactLeavesTheOutputsAlone) {
    struct Case {
        const char* pcName;
        Pair kPair;
    };
    const Case kCases[] = {
        // Falling short of A's plane.
        {"short", {Flat(0, 0, 0, 2), NiPoint3::ZERO, Flat(0.5f, 0.5f, 3, 1), NiPoint3(0, 0, -1)}},
        // Moving away.
        {"away", {Flat(0, 0, 0, 2), NiPoint3::ZERO, Flat(0.5f, 0.5f, 1, 1), NiPoint3(0, 0, 1)}},
        // Passing beside A, apart on an edge axis all along.
        {"beside",
         {Flat(0, 0, 0, 2),
          NiPoint3::ZERO,
          {NiPoint3(3, 0, 1), NiPoint3(4, 0, -1), NiPoint3(3, 1, 0)},
          NiPoint3(0, 0, -1)}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        const Outcome kOut = FindPair(kCase.kPair, 1.0f);
        EXPECT_FALSE(kOut.bContact);
        EXPECT_EQ(kOut.fTime, -1.0f);
        EXPECT_EQ(kOut.kPoint, NiPoint3(-99.0f, -99.0f, -99.0f));
        EXPECT_EQ(kOut.kNormalA, NiPoint3(-99.0f, -99.0f, -99.0f));
    }
}

TEST(NiTriTriIntersectorTest, ContactPointFollowsTheMeetingFeatures) {
    // B falls onto A by W = (0, 0, -1) and meets it at time 1 of a step of 2; both slide along x
    // by 0.25, so the point at time 1 is shifted by (0.25, 0, 0) from the meeting at rest. Each
    // pair also runs mirrored in z, where B meets A from below (A's bottom against B's top).
    const NiPoint3 kVA(0.25f, 0, 0);
    const NiPoint3 kVB(0.25f, 0, -1);
    // A with its top edge a0 a1 along the x axis, sloping down towards -y.
    const std::array<NiPoint3, 3> akRidge = {NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0),
                                             NiPoint3(0, -1, -1)};
    // A with its apex a0 up.
    const std::array<NiPoint3, 3> akApex = {NiPoint3(0, 0, 0), NiPoint3(2, 0, -1),
                                            NiPoint3(0, 2, -1)};
    const std::array<NiPoint3, 3> akFlatA = Flat(0, 0, 0, 2);
    struct Case {
        const char* pcName;
        std::array<NiPoint3, 3> akA;
        std::array<NiPoint3, 3> akB;
        std::uint32_t uiAxis;
        Feature eA;
        Feature eB;
        NiPoint3 kPoint;
    };
    const Case kCases[] = {
        {"A's vertex", akApex, Flat(-2, -2, 1, 6), Tri::AXIS_NB, Feature::VERTEX, Feature::FACE,
         NiPoint3(0.25f, 0, 0)},
        // B's vertex b2 on A's top edge, B across both planes.
        {"edge, B's vertex",
         akRidge,
         {NiPoint3(-1, 1, 3), NiPoint3(1, 2, 1), NiPoint3(0, 0, 1)},
         Tri::AXIS_E0F0,
         Feature::EDGE,
         Feature::VERTEX,
         NiPoint3(0.25f, 0, 0)},
        // B's bottom edge along y at x = 0.5 across A's top edge.
        {"edge, B's edge",
         akRidge,
         {NiPoint3(0.5f, -0.5f, 1), NiPoint3(0.5f, 0.5f, 1), NiPoint3(0.5f, 0, 3)},
         Tri::AXIS_E0F0,
         Feature::EDGE,
         Feature::EDGE,
         NiPoint3(0.75f, 0, 0)},
        // B's face under A's top edge: a1 inside B.
        {"edge, B's face holding an end",
         akRidge,
         {NiPoint3(0, -1, 1), NiPoint3(3, -1, 1), NiPoint3(0, 2, 1)},
         Tri::AXIS_NB,
         Feature::EDGE,
         Feature::FACE,
         NiPoint3(1.25f, 0, 0)},
        // Neither end inside B; B's edge b0 b2 crosses A's plane at its middle.
        {"edge, B's face crossed by its edge",
         akRidge,
         {NiPoint3(0, -1, 1), NiPoint3(0.5f, -1, 1), NiPoint3(0, 1, 1)},
         Tri::AXIS_NB,
         Feature::EDGE,
         Feature::FACE,
         NiPoint3(0.25f, 0, 0)},
        // B touches A's edge with b0 only: no crossing strictly inside B's edges.
        {"edge, B's face at its first vertex",
         akRidge,
         {NiPoint3(0, 0, 1), NiPoint3(0.5f, 1, 1), NiPoint3(-0.5f, 1, 1)},
         Tri::AXIS_NB,
         Feature::EDGE,
         Feature::FACE,
         NiPoint3(0.25f, 0, 0)},
        {"face, B's vertex",
         akFlatA,
         {NiPoint3(0.5f, 0.5f, 1), NiPoint3(2, 1, 3), NiPoint3(1, 2, 2)},
         Tri::AXIS_NA,
         Feature::FACE,
         Feature::VERTEX,
         NiPoint3(0.75f, 0.5f, 0)},
        {"face, B's edge with an end inside",
         akFlatA,
         {NiPoint3(0.5f, 0.5f, 1), NiPoint3(3, 0.5f, 1), NiPoint3(1, 1, 3)},
         Tri::AXIS_NA,
         Feature::FACE,
         Feature::EDGE,
         NiPoint3(0.75f, 0.5f, 0)},
        // B's bottom edge at y = 0.5 crosses A's edge E1 (x = 0).
        {"face, B's edge across A's edge",
         akFlatA,
         {NiPoint3(-1, 0.5f, 1), NiPoint3(3, 0.5f, 1), NiPoint3(1, 1, 3)},
         Tri::AXIS_NA,
         Feature::FACE,
         Feature::EDGE,
         NiPoint3(0.25f, 0.5f, 0)},
        // B's bottom edge on the line x + y = 0 touches A at a0 only.
        {"face, B's edge through a0",
         akFlatA,
         {NiPoint3(-1, 1, 1), NiPoint3(1, -1, 1), NiPoint3(1, 1, 3)},
         Tri::AXIS_NA,
         Feature::FACE,
         Feature::EDGE,
         NiPoint3(0.25f, 0, 0)},
        {"faces, B's vertex inside", akFlatA, Flat(0.5f, 0.5f, 1, 2.5f), Tri::AXIS_NA,
         Feature::FACE, Feature::FACE, NiPoint3(0.75f, 0.5f, 0)},
        // No vertex of B inside A; B's edge b0 b1 (x = 1) crosses A's edge E0 at its middle.
        {"faces, crossing edges",
         akFlatA,
         {NiPoint3(1, -1, 1), NiPoint3(1, 1.5f, 1), NiPoint3(3, 0, 1)},
         Tri::AXIS_NA,
         Feature::FACE,
         Feature::FACE,
         NiPoint3(1.25f, 0, 0)},
        // A inside B: a0.
        {"faces, A inside B", akFlatA, Flat(-1, -1, 1, 6), Tri::AXIS_NA, Feature::FACE,
         Feature::FACE, NiPoint3(0.25f, 0, 0)},
    };
    for (const Case& kCase : kCases) {
        for (const bool bMirrored : {false, true}) {
            SCOPED_TRACE(std::string(kCase.pcName) + (bMirrored ? ", from below" : ""));
            const Pair kPlain{kCase.akA, kVA, kCase.akB, kVB};
            const Pair kPair = bMirrored ? Reflected(kPlain) : kPlain;
            const Outcome kOut = FindPair(kPair, 2.0f);
            ASSERT_TRUE(kOut.bContact);
            EXPECT_EQ(kOut.fTime, 1.0f);
            EXPECT_EQ(kOut.uiAxis, kCase.uiAxis);
            const Features kFeatures = FeaturesOf(kOut);
            EXPECT_EQ(kFeatures.bFromAbove, !bMirrored);
            EXPECT_EQ(kFeatures.eA, kCase.eA);
            EXPECT_EQ(kFeatures.eB, kCase.eB);
            ExpectNear(kOut.kPoint, bMirrored ? ReflectZ(kCase.kPoint) : kCase.kPoint, 1e-6f);
        }
    }
}

TEST(NiTriTriIntersectorTest, MeetingAfterPartingIsNoContact) {
    // B passes A: on each of the axes of the search its projection meets A's at some time of
    // the step, but never on all of them at once (the triangles stay 0.69 apart).
    const Pair kPair{
        {NiPoint3(-0.5f, 0, 0.9f), NiPoint3(0.8f, -0.5f, -0.4f), NiPoint3(0.1f, -0.2f, -0.7f)},
        NiPoint3::ZERO,
        {NiPoint3(-1.3f, -1.4f, -0.5f), NiPoint3(-2.7f, -2.1f, -1.7f),
         NiPoint3(-1.4f, -1.3f, -1.8f)},
        NiPoint3(0.9f, 2.3f, 0.1f)};
    for (const bool bMirrored : {false, true}) {
        SCOPED_TRACE(bMirrored);
        const Pair kCase = bMirrored ? Reflected(kPair) : kPair;
        const Reference kReference(kCase);
        for (int i = 0; i < Reference::CROSSING_AXES; i++) {
            double fLeast = INFINITY;
            for (int k = 0; k <= 1000; k++) {
                fLeast = std::min(fLeast, kReference.Gap(i, k / 1000.0));
            }
            EXPECT_LT(fLeast, 0.0) << "axis " << i;
        }
        double fTime;
        double fLeast;
        ASSERT_FALSE(kReference.FirstContact(1.0, fTime, fLeast));
        ASSERT_GT(fLeast, 0.5);
        EXPECT_FALSE(FindPair(kCase, 1.0f).bContact);
    }
}

TEST(NiTriTriIntersectorTest, FirstContactAgreesWithASampledReference) {
    RandomShapes kRandom(20261228);
    int iContacts = 0;
    int iMisses = 0;
    int iGrazing = 0;
    const int iCases = 3000;
    for (int iCase = 0; iCase < iCases; iCase++) {
        Pair kPair;
        for (NiPoint3& kVertex : kPair.akA) {
            kVertex = kRandom.Point(1.0f);
        }
        const NiPoint3 kOffset = kRandom.Direction() * kRandom.Uniform(1.0f, 2.5f);
        for (NiPoint3& kVertex : kPair.akB) {
            kVertex = kOffset + kRandom.Point(1.0f);
        }
        kPair.kVelocityA = kRandom.Point(1.0f);
        kPair.kVelocityB =
            kPair.kVelocityA - kOffset * kRandom.Uniform(0.3f, 1.5f) + kRandom.Point(0.5f);
        const NiPoint3 kNA =
            NiPoint3::Cross(kPair.akA[1] - kPair.akA[0], kPair.akA[2] - kPair.akA[0]);
        const NiPoint3 kNB =
            NiPoint3::Cross(kPair.akB[1] - kPair.akB[0], kPair.akB[2] - kPair.akB[0]);
        if (kNA.Length() < 0.05f || kNB.Length() < 0.05f) {
            continue;
        }

        double fReference;
        double fLeast;
        const Reference kReference(kPair);
        const bool bReference = kReference.FirstContact(1.0, fReference, fLeast);
        if (std::fabs(fLeast) < 1e-3) {
            iGrazing++;
            continue;
        }
        SCOPED_TRACE(iCase);
        const Outcome kOut = FindPair(kPair, 1.0f);
        ASSERT_EQ(kOut.bContact, bReference);
        if (!bReference) {
            iMisses++;
            continue;
        }
        iContacts++;
        if (fReference == 0.0) {
            EXPECT_EQ(kOut.fTime, 0.0f);
            continue;
        }
        // How fast the separation closes at the contact sets how closely the time is known.
        const double fStep = std::min(1e-3, fReference);
        const double fClosing = kReference.Separation(fReference - fStep) / fStep;
        EXPECT_NEAR(kOut.fTime, fReference, 1e-5 + 1e-5 / fClosing);
        EXPECT_LE(DistanceToTriangle(kOut.kPoint, kPair.akA, kPair.kVelocityA, kOut.fTime), 1e-3f);
        EXPECT_LE(DistanceToTriangle(kOut.kPoint, kPair.akB, kPair.kVelocityB, kOut.fTime), 1e-3f);
    }
    EXPECT_GT(iContacts, iCases / 4);
    EXPECT_GT(iMisses, iCases / 4);
    EXPECT_LT(iGrazing, iCases / 20);
}

} // namespace
