#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"

// The curve arithmetic of path animation, shared by every class that moves an object along
// position keys: the segment a fraction of the path falls in (by key time or by arc length),
// the arc-length table, the position on a segment and the follow matrix that turns the object
// along the curve. The functions work on a caller's key array and settings and keep no state;
// every segment they answer lies inside the key array.
class NiPathMath {
public:
    // The option bits of a path, as path objects store them.
    static constexpr std::uint16_t ARC_LENGTHS_STALE = 0x0001;
    static constexpr std::uint16_t OPEN_PATH = 0x0002;
    static constexpr std::uint16_t CURVE_FRAME = 0x0004;
    static constexpr std::uint16_t BANK = 0x0008;
    static constexpr std::uint16_t CONSTANT_VELOCITY = 0x0010;
    static constexpr std::uint16_t FOLLOW = 0x0020;
    static constexpr std::uint16_t FLIP = 0x0040;
    static constexpr std::uint16_t OPTION_BITS = 0x007F;

    // The tolerance of the arc-length search and its step limit.
    static constexpr float ARC_LENGTH_TOLERANCE = 0.0001f;
    static constexpr std::uint32_t MAX_NEWTON_STEPS = 32;

    // One position key array: the first key (null without keys), count, key type and stride.
    struct Keys {
        NiAnimKey* m_pkKeys = nullptr;
        std::uint32_t m_uiNumKeys = 0;
        NiKeyLibrary::KeyType m_eType = NiKeyLibrary::NULLKEY;
        std::uint8_t m_ucKeySize = 0;

        // IsPath
        //   Whether the array has the two keys a path needs.
        bool IsPath() const { return m_pkKeys != nullptr && m_uiNumKeys >= 2; }

        // KeyAt
        //   Key uiIndex; the index must be below the count.
        NiAnimKey* KeyAt(std::uint32_t uiIndex) const {
            return NiKeyLibrary::GetKeyAt(m_pkKeys, uiIndex, m_ucKeySize);
        }
    };

    // One segment of a path: keys m_uiFirst and m_uiFirst + 1, and the curve parameter there.
    struct Segment {
        std::uint32_t m_uiFirst = 0;
        float m_fU = 0.0f;
    };

    // The arc-length table of a path: the length from the first key to each key.
    struct ArcLengths {
        const float* m_pfLengths = nullptr;
        std::uint32_t m_uiCount = 0;
        float m_fTotal = -1.0f;
    };

    // The settings of the follow matrix.
    struct FollowSettings {
        std::uint16_t m_usFlags = 0;
        float m_fSmoothAmount = 0.0f;
        std::int16_t m_sAimAxis = 0;
        float m_fBankLimit = 0.0f;
        float m_fPeakCurvature = 0.0f;
        std::int32_t m_iBankSign = 1;
    };

    // FirstDerivative
    //   The path's first derivative on segment uiFirst at fU (the key library's row for the
    //   key type); zero for a type without one.
    static NiPoint3 FirstDerivative(const Keys& kKeys, std::uint32_t uiFirst, float fU);

    // SegmentLength
    //   The arc length of segment uiFirst from 0 to fU: fU times the five-point Gauss-Legendre
    //   sum of the derivative's length on [0, 1]; 0 when the array is not a path.
    static float SegmentLength(const Keys& kKeys, std::uint32_t uiFirst, float fU);

    // ComputeArcLengths
    //   A new table of one length per key (0 at the first, each next the last plus its
    //   segment's whole length) and the total in fTotal; null (fTotal unchanged) for fewer than
    //   two keys.
    static std::unique_ptr<float[]> ComputeArcLengths(const Keys& kKeys, float& fTotal);

    // FindSegmentByTime
    //   The segment holding the key time fPercent: (0, u 0) at or before the first key,
    //   (n - 2, u 1) at or after the last, else the search from uiCache upward (then once from
    //   key 0) for a key at fPercent or a pair around it, stored in uiCache. A search that
    //   finds nothing (keys out of order, a NaN) answers the segment it began with at u 0.
    static Segment FindSegmentByTime(const Keys& kKeys, float fPercent, std::uint32_t& uiCache);

    // FindSegmentByLength
    //   The segment at the fraction fPercent of the arc length (wrapped into [0, 1]; 1 is the
    //   last key), its u refined by Newton steps, the segment stored in uiCache. Without a
    //   table of one entry per key this is FindSegmentByTime.
    static Segment FindSegmentByLength(const Keys& kKeys, float fPercent,
                                       const ArcLengths& kLengths, std::uint32_t& uiCache);

    // FindSegment
    //   FindSegmentByLength with CONSTANT_VELOCITY in usFlags, else FindSegmentByTime; the
    //   first segment at u 0 when the array is not a path.
    static Segment FindSegment(const Keys& kKeys, float fPercent, std::uint16_t usFlags,
                               const ArcLengths& kLengths, std::uint32_t& uiCache);

    // Position
    //   The path's point on kSegment (the key library's interpolation for the key type); false
    //   (kPosition untouched) when the array is not a path or its type cannot interpolate.
    static bool Position(const Keys& kKeys, const Segment& kSegment, NiPoint3& kPosition);

    // FollowMatrix
    //   The rotation whose columns are the object's axes on kSegment: the tangent frame (with
    //   the world z axis, or the curve frame smoothed near the segment's ends), flipped, turned
    //   to the follow axis and banked as kSettings say; the identity when the array is not a
    //   path.
    static NiMatrix3 FollowMatrix(const Keys& kKeys, const Segment& kSegment,
                                  const FollowSettings& kSettings);

    // PeakCurvature
    //   The key library's maximum curvature for the key type; 0 without keys or routine.
    static float PeakCurvature(const Keys& kKeys);
};
