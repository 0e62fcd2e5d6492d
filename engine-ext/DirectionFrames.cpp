/*
 * Builds rotation matrices from a direction with cross products, one keeping z upright and one
 * following the direction exactly.
 */
#include "engine-ext/DirectionFrames.h"

#include <cmath>

void BuildLookRotation(const NiPoint3& kDirection, NiMatrix3& kOut) {
    const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
    // The direction needs a horizontal part, as the cross product with z is otherwise zero. (0, 1,
    // 0) gives right (-1, 0, 0) and second column (0, -1, 0), opposite to the direction.
    const NiPoint3 kRight = NiPoint3::NormalizedCross(-kDirection, kUp);
    const NiPoint3 kForward = NiPoint3::NormalizedCross(kUp, kRight);
    kOut.FromColumns(kRight, kForward, kUp);
}

void BuildFrameFromDirection(const NiPoint3& kDirection, NiMatrix3& kOut) {
    NiPoint3 kY = kDirection;
    kY.Normalize();
    const float fX = std::fabs(kY.x);
    const float fY = std::fabs(kY.y);
    const float fZ = std::fabs(kY.z);
    NiPoint3 kAxis(0.0f, 0.0f, 1.0f);
    // The axis of the smallest component is the one furthest from parallel to kY, which keeps the
    // cross product away from zero. Ties prefer y, then x: (0, 0, 1) takes the y axis.
    if (fY <= fX && fY <= fZ) {
        kAxis = NiPoint3(0.0f, 1.0f, 0.0f);
    } else if (fX <= fZ) {
        kAxis = NiPoint3(1.0f, 0.0f, 0.0f);
    }
    const NiPoint3 kX = NiPoint3::NormalizedCross(kY, kAxis);
    const NiPoint3 kZ = NiPoint3::NormalizedCross(kX, kY);
    kOut.FromColumns(kX, kY, kZ);
}
