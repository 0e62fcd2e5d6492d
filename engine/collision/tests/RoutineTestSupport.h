#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBox.h"
#include "engine/collision/NiCollisionRoutines.h"
#include "engine/collision/tests/RandomShapes.h"
#include "engine/core/math/NiPoint3.h"

// What a find's outputs hold before the call, so that a test sees which of them it wrote.
constexpr float UNTOUCHED_TIME = -7.0f;
inline const NiPoint3 UNTOUCHED(-7.0f, -7.0f, -7.0f);

// The outputs of one find call.
struct FindOutputs {
    bool m_bFound = false;
    float m_fTime = UNTOUCHED_TIME;
    NiPoint3 m_kPoint = UNTOUCHED;
    NiPoint3 m_kNormalA = UNTOUCHED;
    NiPoint3 m_kNormalB = UNTOUCHED;
};

// CallFind
//   Runs a pair find with untouched outputs.
inline FindOutputs CallFind(NiBVFindFunction pfnFind, float fDt, NiBoundingVolume& kA,
                            const NiPoint3& kVelocityA, NiBoundingVolume& kB,
                            const NiPoint3& kVelocityB, bool bCalcNormals) {
    FindOutputs kOut;
    kOut.m_bFound = pfnFind(fDt, kA, kVelocityA, kB, kVelocityB, kOut.m_fTime, kOut.m_kPoint,
                            bCalcNormals, kOut.m_kNormalA, kOut.m_kNormalB);
    return kOut;
}

// CallTriFind
//   Runs a triangle find with untouched outputs; normal A is the volume's, normal B the
//   triangle's.
inline FindOutputs CallTriFind(NiBVTriFindFunction pfnFind, float fDt, NiBoundingVolume& kV,
                               const NiPoint3& kVelocityV, const NiPoint3& kP0, const NiPoint3& kP1,
                               const NiPoint3& kP2, const NiPoint3& kVelocityTri,
                               bool bCalcNormals) {
    FindOutputs kOut;
    kOut.m_bFound = pfnFind(fDt, kV, kVelocityV, kP0, kP1, kP2, kVelocityTri, kOut.m_fTime,
                            kOut.m_kPoint, bCalcNormals, kOut.m_kNormalA, kOut.m_kNormalB);
    return kOut;
}

// ExpectPointNear
//   Each component within fTolerance.
inline void ExpectPointNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// IsFinite
//   Whether all three components are finite.
inline bool IsFinite(const NiPoint3& kPoint) {
    return std::isfinite(kPoint.x) && std::isfinite(kPoint.y) && std::isfinite(kPoint.z);
}

// ExpectUntouched
//   A find that answered false wrote none of its outputs.
inline void ExpectUntouched(const FindOutputs& kOut) {
    EXPECT_EQ(kOut.m_fTime, UNTOUCHED_TIME);
    EXPECT_EQ(kOut.m_kPoint, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalA, UNTOUCHED);
    EXPECT_EQ(kOut.m_kNormalB, UNTOUCHED);
}

// Random placements a few units around the origin, for the agreement of tests and finds.
class PlacementSource : public RandomShapes {
public:
    using RandomShapes::RandomShapes;

    // A velocity, exactly zero one time in eight.
    NiPoint3 Velocity() { return Uniform(0.0f, 1.0f) < 0.125f ? NiPoint3::ZERO : Point(3.0f); }
    // An oriented box with extents in [0.2, 1.5].
    NiBox Box() { return RandomShapes::Box(3.0f, 0.2f, 1.5f); }
};

// The seeds of the random placements, and the placements per seed.
inline constexpr std::uint32_t PLACEMENT_SEEDS[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
inline constexpr int PLACEMENTS_PER_SEED = 300;
