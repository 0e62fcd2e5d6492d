/*
 * Gives the math tests helpers that check a value component by component against an absolute
 * tolerance. EXPECT_NEAR does not stop the test, so one call can report several wrong components
 * at once. ExpectSameRotation settles the sign of a quaternion first and then hands over to the
 * plain quaternion check.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"

// Component-wise comparisons of math values within a tolerance, reported per component.

inline void ExpectPointNear(const NiPoint3& kActual, const NiPoint3& kExpected,
                            float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

inline void ExpectMatrixNear(const NiMatrix3& kActual, const NiMatrix3& kExpected,
                             float fTolerance = 1e-5f) {
    for (unsigned int ui = 0; ui < 9; ui++) {
        EXPECT_NEAR(kActual.m_afEntry[ui], kExpected.m_afEntry[ui], fTolerance) << "element " << ui;
    }
}

inline void ExpectQuaternionNear(const NiQuaternion& kActual, const NiQuaternion& kExpected,
                                 float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.w, kExpected.w, fTolerance);
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// The same rotation either way: q and -q.
inline void ExpectSameRotation(const NiQuaternion& kActual, const NiQuaternion& kExpected,
                               float fTolerance = 1e-5f) {
    // A negative dot product means the two lie on opposite sides, so (-1,0,0,0) against (1,0,0,0)
    // gives -1 and is negated before the comparison. Without this, equal rotations would fail.
    if (NiQuaternion::Dot(kActual, kExpected) < 0.0f) {
        ExpectQuaternionNear(-kActual, kExpected, fTolerance);
    } else {
        ExpectQuaternionNear(kActual, kExpected, fTolerance);
    }
}

inline NiPoint3 UnitAxis(float fX, float fY, float fZ) {
    NiPoint3 kAxis(fX, fY, fZ);
    kAxis.Normalize();
    return kAxis;
}
