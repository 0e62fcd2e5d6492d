/*
 * Places, fits, compares and streams oriented boxes, and answers normal and ray queries on them.
 * Most of the geometry takes an offset from the centre and dots it with each axis, which reads as
 * a distance only while the axes are unit length and mutually perpendicular; nothing here
 * re-normalises them. Transform and FitToPoints write all three fields, and the queries then read
 * them without changing the box.
 */
#include "engine/collision/NiBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

// Scale goes into the centre and the extents but not the axes, so the axes keep their length. With
// scale 2, no rotation and translation (5, 0, 0), a centre at (1, 0, 0) moves to (7, 0, 0) and an
// extent of 3 becomes 6.
void NiBox::Transform(const NiBox& kModel, const NiTransform& kWorld) {
    m_kCenter =
        kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(kModel.m_kCenter) + kWorld.m_kTranslate;
    for (int i = 0; i < 3; i++) {
        m_akAxis[i] = kWorld.m_kRotate.TimesPoint(kModel.m_akAxis[i]);
        m_afExtent[i] = kWorld.m_fScale * kModel.m_afExtent[i];
    }
}

bool NiBox::operator==(const NiBox& kBox) const {
    if (m_kCenter != kBox.m_kCenter) {
        return false;
    }
    for (int i = 0; i < 3; i++) {
        // Axes are compared slot by slot, so a box with two axes exchanged or one negated is
        // unequal even though it covers the same space.
        if (m_akAxis[i] != kBox.m_akAxis[i] || m_afExtent[i] != kBox.m_afExtent[i]) {
            return false;
        }
    }
    return true;
}

void NiBox::LoadBinary(NiObjectStream& kStream) {
    m_kCenter.LoadBinary(kStream);
    for (NiPoint3& kAxis : m_akAxis) {
        kAxis.LoadBinary(kStream);
    }
    kStream.LoadBinary(m_afExtent, 3);
}

void NiBox::SaveBinary(NiObjectStream& kStream) const {
    m_kCenter.SaveBinary(kStream);
    for (const NiPoint3& kAxis : m_akAxis) {
        kAxis.SaveBinary(kStream);
    }
    kStream.SaveBinary(m_afExtent, 3);
}

void NiBox::FitToPoints(std::uint16_t usCount, const NiPoint3* pkPoints) {
    if (usCount == 0) {
        return;
    }

    NiPoint3 kMean = NiPoint3::ZERO;
    // Seeding with the first point keeps the origin out of the bounds; the count check above must
    // come before this read.
    NiPoint3 kMin = pkPoints[0];
    NiPoint3 kMax = pkPoints[0];
    for (std::uint16_t us = 0; us < usCount; us++) {
        const NiPoint3& kPoint = pkPoints[us];
        kMean += kPoint;
        kMin = NiPoint3(std::min(kMin.x, kPoint.x), std::min(kMin.y, kPoint.y),
                        std::min(kMin.z, kPoint.z));
        kMax = NiPoint3(std::max(kMax.x, kPoint.x), std::max(kMax.y, kPoint.y),
                        std::max(kMax.z, kPoint.z));
    }
    kMean *= 1.0f / static_cast<float>(usCount);

    if (kMin.x == kMax.x || kMin.y == kMax.y || kMin.z == kMax.z) {
        // No spread along a world axis: the covariance has no useful frame, keep the world's.
        const float afHalf[3] = {(kMax.x - kMin.x) * 0.5f, (kMax.y - kMin.y) * 0.5f,
                                 (kMax.z - kMin.z) * 0.5f};
        m_kCenter = kMean;
        m_akAxis[0] = NiPoint3::UNIT_X;
        m_akAxis[1] = NiPoint3::UNIT_Y;
        m_akAxis[2] = NiPoint3::UNIT_Z;
        for (int i = 0; i < 3; i++) {
            // Points (0, 0, 0) and (4, 2, 0) have no z spread and give extents 2, 1 and 0.1.
            m_afExtent[i] = afHalf[i] > 0.0f ? afHalf[i] : 0.1f;
        }
        return;
    }

    // The sums are not divided by the count: that would scale the eigenvalues, which go unused,
    // and leave the eigenvectors alone.
    float fXX = 0.0f, fXY = 0.0f, fXZ = 0.0f, fYY = 0.0f, fYZ = 0.0f, fZZ = 0.0f;
    for (std::uint16_t us = 0; us < usCount; us++) {
        const NiPoint3 kDiff = pkPoints[us] - kMean;
        fXX += kDiff.x * kDiff.x;
        fXY += kDiff.x * kDiff.y;
        fXZ += kDiff.x * kDiff.z;
        fYY += kDiff.y * kDiff.y;
        fYZ += kDiff.y * kDiff.z;
        fZZ += kDiff.z * kDiff.z;
    }
    const NiMatrix3 kCovariance(fXX, fXY, fXZ, fXY, fYY, fYZ, fXZ, fYZ, fZZ);
    float afValues[3];
    NiMatrix3 kVectors;
    kCovariance.EigenSolve(afValues, kVectors);

    float afMin[3];
    float afMax[3];
    for (unsigned int k = 0; k < 3; k++) {
        m_akAxis[k] = kVectors.GetRow(k);
        // Point 0 seeds both ends of the range, so the loop below starts at point 1.
        afMin[k] = afMax[k] = (pkPoints[0] - kMean).Dot(m_akAxis[k]);
    }
    for (std::uint16_t us = 1; us < usCount; us++) {
        const NiPoint3 kDiff = pkPoints[us] - kMean;
        for (int k = 0; k < 3; k++) {
            const float fProj = kDiff.Dot(m_akAxis[k]);
            afMin[k] = std::min(afMin[k], fProj);
            afMax[k] = std::max(afMax[k], fProj);
        }
    }

    m_kCenter = kMean;
    for (int k = 0; k < 3; k++) {
        // The projections are relative to the mean, which need not be the middle of the range. A
        // range of -1 to 3 shifts the centre by 1 along the axis and gives an extent of 2.
        m_kCenter += ((afMin[k] + afMax[k]) * 0.5f) * m_akAxis[k];
        m_afExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
    }
}

NiPoint3 NiBox::FaceNormal(const NiPoint3& kPoint) const {
    NiPoint3 kExtents(m_afExtent[0], m_afExtent[1], m_afExtent[2]);
    // Normalising makes flatness relative to the box's size: extents (100, 100, 0.005) give about
    // 0.000035 for the last, which counts as flat. Returning early also keeps such an extent out
    // of the division below.
    kExtents.Normalize();
    const float afUnit[3] = {kExtents.x, kExtents.y, kExtents.z};
    for (int k = 0; k < 3; k++) {
        if (afUnit[k] <= 0.0001f) {
            return m_akAxis[k];
        }
    }

    const NiPoint3 kDiff = kPoint - m_kCenter;
    NiPoint3 kNormal = NiPoint3::ZERO;
    for (int k = 0; k < 3; k++) {
        // Dividing by the squared extent gives the ellipsoid's gradient direction. With extents
        // (2, 1, 1) and an offset of (2, 0.5, 0) along the axes, both weights are 0.5 and the
        // normal lies halfway between axes 0 and 1.
        kNormal += (kDiff.Dot(m_akAxis[k]) / (m_afExtent[k] * m_afExtent[k])) * m_akAxis[k];
    }
    kNormal.Normalize();
    return kNormal;
}

NiPoint3 NiBox::GetFeatureNormal(int iSign0, int iSign1, int iSign2,
                                 const NiPoint3& kDirection) const {
    const bool bAnyAxis = kDirection.x == 0.0f && kDirection.y == 0.0f && kDirection.z == 0.0f;
    const int aiSign[3] = {iSign0, iSign1, iSign2};
    NiPoint3 kNormal = NiPoint3::ZERO;
    int iCount = 0;
    for (int i = 0; i < 3; i++) {
        if (!bAnyAxis && std::fabs(kDirection.Dot(m_akAxis[i])) <= FLT_EPSILON) {
            continue;
        }
        if (aiSign[i] == 1) {
            kNormal += m_akAxis[i];
            iCount++;
        } else if (aiSign[i] == -1) {
            kNormal -= m_akAxis[i];
            iCount++;
        }
    }
    // A single axis skips normalising so that it keeps its stored values exactly.
    if (iCount != 1) {
        kNormal.Normalize();
    }
    return kNormal;
}

// Intersects the ranges of t in which the ray lies between each pair of faces. An origin inside
// the box has a negative entry and still hits, since only the exit is compared with zero.
bool NiBox::IntersectsRay(const NiPoint3& kOrigin, const NiPoint3& kDirection) const {
    float fEntry = -FLT_MAX;
    float fExit = FLT_MAX;
    const NiPoint3 kToCenter = m_kCenter - kOrigin;
    for (int k = 0; k < 3; k++) {
        const float fNum = kToCenter.Dot(m_akAxis[k]);
        const float fDen = kDirection.Dot(m_akAxis[k]);
        if (std::fabs(fDen) <= 1e-7f) {
            if (std::fabs(fNum) > m_afExtent[k]) {
                return false;
            }
            continue;
        }
        float fT1 = (fNum + m_afExtent[k]) / fDen;
        float fT2 = (fNum - m_afExtent[k]) / fDen;
        // The order depends on the sign of fDen. From 5 units before a half-length 1 slab with
        // fDen = 1, the values are 6 and 4, swapped to enter at 4 and leave at 6.
        if (fT1 > fT2) {
            std::swap(fT1, fT2);
        }
        fEntry = std::max(fEntry, fT1);
        fExit = std::min(fExit, fT2);
        if (fExit < fEntry || fExit < 0.0f) {
            return false;
        }
    }
    return true;
}
