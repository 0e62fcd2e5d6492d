/*
 * Turns a fraction of a path into a segment index plus a curve parameter, and those into a point
 * or a follow rotation. A caller first finds a segment, by key time or through the arc-length
 * table, and hands it to the position and rotation steps. The table sums numerically integrated
 * segment lengths, and the same integration drives the search that inverts it. No state is kept
 * here: the search position lives in the caller's cache index, and key types differ only through
 * the key library's routines.
 */
#include "engine/animation/NiPathMath.h"

#include <cmath>

namespace {

// The five-point Gauss-Legendre rule on [0, 1].
constexpr float GAUSS_NODES[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.95308992f};
// The weights sum to 1, so a curve of constant speed 3 measured to u 0.5 gives 0.5 * 3 = 1.5.
constexpr float GAUSS_WEIGHTS[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f,
                                    0.11846344f};

constexpr float QUARTER_PI_INVERSE = 1.27323954f; // 4 / pi

// Frame
//   The curve frame of one segment at one parameter.
struct Frame {
    NiPoint3 m_kTangent;
    NiPoint3 m_kNormal;
    NiPoint3 m_kBinormal;
    // Used only to scale the bank angle; the three vectors build the rotation.
    float m_fCurvature = 0.0f;
};

// CurveFrame
//   The key library's tangent, normal, binormal and curvature of segment uiFirst at fU.
Frame CurveFrame(const NiPathMath::Keys& kKeys, std::uint32_t uiFirst, float fU) {
    // Reads key uiFirst + 1 without clamping, so the caller must pass a segment index no greater
    // than LastSegment.
    Frame kFrame;
    NiKeyLibrary::CoordinateFrame(fU, kKeys.KeyAt(uiFirst), kKeys.KeyAt(uiFirst + 1), kKeys.m_eType,
                                  kFrame.m_kTangent, kFrame.m_kNormal, kFrame.m_kBinormal,
                                  kFrame.m_fCurvature);
    return kFrame;
}

// LastSegment
//   The index of the last segment of a path.
std::uint32_t LastSegment(const NiPathMath::Keys& kKeys) {
    // Needs at least two keys: the subtraction is unsigned and would wrap to a huge index. Callers
    // test IsPath first.
    return kKeys.m_uiNumKeys - 2;
}

// ClampSegment
//   kSegment's first key moved inside the path's segments.
std::uint32_t ClampSegment(const NiPathMath::Keys& kKeys, std::uint32_t uiFirst) {
    return uiFirst <= LastSegment(kKeys) ? uiFirst : LastSegment(kKeys);
}

} // namespace

NiPoint3 NiPathMath::FirstDerivative(const Keys& kKeys, std::uint32_t uiFirst, float fU) {
    NiPoint3 kDerivative = NiPoint3::ZERO;
    const NiKeyLibrary::Operations& kOps =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, kKeys.m_eType);
    if (kKeys.IsPath() && kOps.FirstDerivative) {
        // An index past the end reads the last segment, which keeps uiSegment + 1 inside the
        // array.
        const std::uint32_t uiSegment = ClampSegment(kKeys, uiFirst);
        kOps.FirstDerivative(fU, kKeys.KeyAt(uiSegment), kKeys.KeyAt(uiSegment + 1), &kDerivative);
    }
    return kDerivative;
}

float NiPathMath::SegmentLength(const Keys& kKeys, std::uint32_t uiFirst, float fU) {
    if (!kKeys.IsPath()) {
        return 0.0f;
    }
    float fSum = 0.0f;
    for (int i = 0; i < 5; i++) {
        // The nodes are scaled by fU so that the samples cover only the part from 0 to fU. A key
        // type without a derivative gives length 0.
        fSum += GAUSS_WEIGHTS[i] * FirstDerivative(kKeys, uiFirst, fU * GAUSS_NODES[i]).Length();
    }
    return fU * fSum;
}

std::unique_ptr<float[]> NiPathMath::ComputeArcLengths(const Keys& kKeys, float& fTotal) {
    if (!kKeys.IsPath()) {
        return nullptr;
    }
    auto spLengths = std::make_unique<float[]>(kKeys.m_uiNumKeys);
    spLengths[0] = 0.0f;
    for (std::uint32_t ui = 0; ui + 1 < kKeys.m_uiNumKeys; ui++) {
        // Running sum: segments of length 2 and 4 give the table 0, 2, 6 and a total of 6.
        spLengths[ui + 1] = spLengths[ui] + SegmentLength(kKeys, ui, 1.0f);
    }
    fTotal = spLengths[kKeys.m_uiNumKeys - 1];
    return spLengths;
}

NiPathMath::Segment NiPathMath::FindSegmentByTime(const Keys& kKeys, float fPercent,
                                                  std::uint32_t& uiCache) {
    if (!kKeys.IsPath()) {
        return {};
    }
    const std::uint32_t uiLast = LastSegment(kKeys);
    // Values outside the key range are clamped here, not wrapped, and leave uiCache as it was.
    if (fPercent <= kKeys.KeyAt(0)->m_fTime) {
        return {0, 0.0f};
    }
    if (fPercent >= kKeys.KeyAt(uiLast + 1)->m_fTime) {
        return {uiLast, 1.0f};
    }
    // A cached index beyond the last segment, as after keys were removed, restarts the search at
    // key 0.
    const std::uint32_t uiStart = uiCache <= uiLast ? uiCache : 0;
    std::uint32_t uiC = uiStart;
    // Tries each segment at most once, wrapping at the end: with five keys and a start of 2 the
    // order is 2, 3, 0, 1. Playback moving forward therefore usually hits at once or one step
    // later.
    for (std::uint32_t uiTried = 0; uiTried <= uiLast; uiTried++) {
        const float fTime0 = kKeys.KeyAt(uiC)->m_fTime;
        const float fTime1 = kKeys.KeyAt(uiC + 1)->m_fTime;
        if (fTime0 == fPercent) {
            uiCache = uiC;
            return {uiC, 0.0f};
        }
        if (fTime0 < fPercent && fPercent < fTime1) {
            uiCache = uiC;
            // Both comparisons above are strict, so the divisor is positive even when other keys
            // share a time.
            return {uiC, (fPercent - fTime0) / (fTime1 - fTime0)};
        }
        uiC = uiC < uiLast ? uiC + 1 : 0;
    }
    return {uiStart, 0.0f};
}

NiPathMath::Segment NiPathMath::FindSegmentByLength(const Keys& kKeys, float fPercent,
                                                    const ArcLengths& kLengths,
                                                    std::uint32_t& uiCache) {
    if (!kKeys.IsPath()) {
        return {};
    }
    // A table made for another key count would index the wrong segments, so the fraction is then
    // read as a key time.
    if (!kLengths.m_pfLengths || kLengths.m_uiCount != kKeys.m_uiNumKeys) {
        return FindSegmentByTime(kKeys, fPercent, uiCache);
    }
    const std::uint32_t uiLast = LastSegment(kKeys);
    float fP = fPercent;
    // The exact ends are answered before and between the wraps, so 1 stays the end of the path
    // instead of wrapping to its start.
    if (fP == 0.0f) {
        return {0, 0.0f};
    }
    if (fP < 0.0f) {
        // fmod keeps the sign, hence the added 1: -0.25 becomes 0.75, and -1 becomes 1, the path's
        // end.
        fP = std::fmod(fP, 1.0f) + 1.0f;
    }
    if (fP == 1.0f) {
        return {uiLast, 1.0f};
    }
    if (fP > 1.0f) {
        fP = std::fmod(fP, 1.0f);
    }

    const float* pfLengths = kLengths.m_pfLengths;
    const float fLength = fP * kLengths.m_fTotal;
    std::uint32_t uiSegment = 0;
    // With the table 0, 2, 6 and fraction 0.5 the wanted length is 3, which lies in segment 1. The
    // negated test sends a NaN to the last segment, where the loop stops.
    while (uiSegment < uiLast && !(fLength <= pfLengths[uiSegment + 1])) {
        uiSegment++;
    }
    const float fWanted = fLength - pfLengths[uiSegment];
    const float fGap = pfLengths[uiSegment + 1] - pfLengths[uiSegment];
    // First guess by proportion: 1 of 4 units gives u 0.25. A segment of zero length starts at 0
    // rather than dividing by it.
    float fU = fGap > 0.0f ? fWanted / fGap : 0.0f;
    for (std::uint32_t uiStep = 0; uiStep < MAX_NEWTON_STEPS; uiStep++) {
        const float fError = SegmentLength(kKeys, uiSegment, fU) - fWanted;
        if (std::fabs(fError) <= ARC_LENGTH_TOLERANCE) {
            break;
        }
        const float fSpeed = FirstDerivative(kKeys, uiSegment, fU).Length();
        if (!(fSpeed > 0.0f)) {
            break; // the curve stands still here: no step can be taken
        }
        // Speed is the rate at which length grows with u, so the length error divided by it is the
        // Newton correction.
        fU -= fError / fSpeed;
    }
    uiCache = uiSegment;
    return {uiSegment, fU};
}

NiPathMath::Segment NiPathMath::FindSegment(const Keys& kKeys, float fPercent,
                                            std::uint16_t usFlags, const ArcLengths& kLengths,
                                            std::uint32_t& uiCache) {
    if (usFlags & CONSTANT_VELOCITY) {
        return FindSegmentByLength(kKeys, fPercent, kLengths, uiCache);
    }
    return FindSegmentByTime(kKeys, fPercent, uiCache);
}

bool NiPathMath::Position(const Keys& kKeys, const Segment& kSegment, NiPoint3& kPosition) {
    const NiKeyLibrary::Operations& kOps =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, kKeys.m_eType);
    if (!kKeys.IsPath() || !kOps.Interpolate) {
        return false;
    }
    const std::uint32_t uiFirst = ClampSegment(kKeys, kSegment.m_uiFirst);
    kOps.Interpolate(kSegment.m_fU, kKeys.KeyAt(uiFirst), kKeys.KeyAt(uiFirst + 1), &kPosition);
    return true;
}

NiMatrix3 NiPathMath::FollowMatrix(const Keys& kKeys, const Segment& kSegment,
                                   const FollowSettings& kSettings) {
    if (!kKeys.IsPath()) {
        return NiMatrix3::IDENTITY;
    }
    const std::uint32_t uiNumKeys = kKeys.m_uiNumKeys;
    const std::uint32_t uiFirst = ClampSegment(kKeys, kSegment.m_uiFirst);
    const std::uint32_t uiSecond = uiFirst + 1;
    const float fU = kSegment.m_fU;
    const std::uint16_t usFlags = kSettings.m_usFlags;

    const Frame kFrame = CurveFrame(kKeys, uiFirst, fU);
    const NiPoint3& kTangent = kFrame.m_kTangent;
    NiPoint3 kNormal = kFrame.m_kNormal;
    NiPoint3 kBinormal = kFrame.m_kBinormal;
    float fCurvature = kFrame.m_fCurvature;

    NiMatrix3 kMatrix;
    if (!(usFlags & CURVE_FRAME)) {
        // A tangent along x gives y here and z for the third column, which is the identity.
        const NiPoint3 kUp = NiPoint3::NormalizedCross(NiPoint3::UNIT_Z, kTangent);
        kMatrix.FromColumns(kTangent, kUp, NiPoint3::Cross(kTangent, kUp));
    } else {
        const float fS = kSettings.m_fSmoothAmount;
        const bool bClosed = !(usFlags & OPEN_PATH);
        if (fS != 0.0f) {
            // Tested before the start range, so this end wins when a smoothing amount above 0.5
            // makes the two overlap.
            if (fU >= 1.0f - fS) {
                // Blend towards the segment that starts at this segment's end.
                const std::uint32_t uiNext = bClosed && uiSecond == uiNumKeys - 1 ? 0 : uiSecond;
                // On an open path the last segment has no successor and keeps its own frame; a
                // closed path continues with segment 0.
                if (uiNext < uiNumKeys - 1) {
                    // Weight of this segment, from 1 at u = 1 - fS down to 0.5 at u = 1. With fS
                    // 0.1 and u 0.95 it is 0.15 / 0.2 = 0.75.
                    const float fW = ((1.0f - fU) + fS) / (2.0f * fS);
                    const Frame kThis = CurveFrame(kKeys, uiFirst, 1.0f - fS);
                    const Frame kNext = CurveFrame(kKeys, uiNext, fS);
                    kNormal = kThis.m_kNormal * fW + kNext.m_kNormal * (1.0f - fW);
                    kNormal.Normalize();
                    fCurvature = fW * kThis.m_fCurvature + (1.0f - fW) * kNext.m_fCurvature;
                    kBinormal = NiPoint3::Cross(kTangent, kNormal);
                }
            } else if (fU <= fS) {
                // Blend towards the segment that ends at this segment's start.
                const std::uint32_t uiEnd = bClosed && uiFirst == 0 ? uiNumKeys - 1 : uiFirst;
                // The first segment of an open path has no predecessor and is not blended.
                if (uiEnd >= 1) {
                    // Weight of the previous segment, 0.5 at u = 0 falling to 0 at u = fS. Both
                    // sides of a key thus mix the same two frames half and half, and the normal
                    // does not jump there.
                    const float fW = (fS - fU) / (2.0f * fS);
                    const Frame kThis = CurveFrame(kKeys, uiFirst, fS);
                    const Frame kPrevious = CurveFrame(kKeys, uiEnd - 1, 1.0f - fS);
                    kNormal = kThis.m_kNormal * (1.0f - fW) + kPrevious.m_kNormal * fW;
                    kNormal.Normalize();
                    fCurvature = (1.0f - fW) * kThis.m_fCurvature + fW * kPrevious.m_fCurvature;
                    // Rebuilt from the blended normal to stay perpendicular to the tangent, which
                    // is never blended.
                    kBinormal = NiPoint3::Cross(kTangent, kNormal);
                }
            }
        }
        kMatrix.FromColumns(kTangent, -kNormal, -kBinormal);
    }

    if (usFlags & FLIP) {
        // Two columns are negated together so that the matrix stays a rotation and does not become
        // a mirror.
        kMatrix.SetCol(0, -kMatrix.GetCol(0));
        kMatrix.SetCol(1, -kMatrix.GetCol(1));
    }

    // Saved because the swaps below overwrite column 0. Each swap negates the column it moves
    // there, which keeps the handedness.
    const NiPoint3 kCol0 = kMatrix.GetCol(0);
    if (kSettings.m_sAimAxis == 1) {
        kMatrix.SetCol(0, -kMatrix.GetCol(1));
        kMatrix.SetCol(1, kCol0);
    } else if (kSettings.m_sAimAxis == 2) {
        kMatrix.SetCol(0, -kMatrix.GetCol(2));
        kMatrix.SetCol(2, kCol0);
    }

    if (usFlags & BANK) {
        float fAngle = static_cast<float>(kSettings.m_iBankSign) * kSettings.m_fBankLimit;
        if (fCurvature < kSettings.m_fPeakCurvature) {
            // The factor 4 / pi makes atan reach 1 at the peak, so the angle meets the full limit
            // without a step. Half the peak curvature gives about 0.59 of it.
            fAngle =
                std::atan(fCurvature / kSettings.m_fPeakCurvature) * fAngle * QUARTER_PI_INVERSE;
        }
        NiMatrix3 kBank;
        kBank.MakeRotation(fAngle, kTangent);
        // Multiplied from the left, the bank turns about the path's own tangent, whatever flip or
        // follow axis was applied before.
        kMatrix = kBank * kMatrix;
    }
    return kMatrix;
}

float NiPathMath::PeakCurvature(const Keys& kKeys) {
    const NiKeyLibrary::Operations& kOps =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, kKeys.m_eType);
    // One key is enough to ask the library, unlike the other functions, which need two.
    if (!kKeys.m_pkKeys || kKeys.m_uiNumKeys == 0 || !kOps.MaxCurvature) {
        return 0.0f;
    }
    return kOps.MaxCurvature(kKeys.m_pkKeys, kKeys.m_uiNumKeys);
}
