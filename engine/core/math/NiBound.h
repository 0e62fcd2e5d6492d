#pragma once

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"

class NiObjectStream;

// A bounding sphere: every point within the radius of the centre. Radius 0 is a point, which a
// node also reads as an empty bound to skip.
class NiBound {
public:
    // NiBound
    //   The point sphere at (0, 0, 0), radius 0.
    constexpr NiBound() : m_kCenter(NiPoint3::ZERO), m_fRadius(0.0f) {}

    // NiBound
    //   The sphere of the given centre and radius.
    constexpr NiBound(const NiPoint3& kCenter, float fRadius)
        : m_kCenter(kCenter), m_fRadius(fRadius) {}

    // GetCenter / GetRadius
    //   The sphere's centre and radius.
    constexpr const NiPoint3& GetCenter() const { return m_kCenter; }
    constexpr float GetRadius() const { return m_fRadius; }

    // SetCenter / SetRadius / SetCenterAndRadius
    //   Replace the centre, the radius, or both.
    constexpr void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    constexpr void SetRadius(float fRadius) { m_fRadius = fRadius; }
    constexpr void SetCenterAndRadius(const NiPoint3& kCenter, float fRadius) {
        m_kCenter = kCenter;
        m_fRadius = fRadius;
    }

    // ComputeFromData
    //   Becomes the sphere centred on the axis-aligned box of the iCount points and reaching the
    //   farthest of them (not the smallest enclosing sphere); no points (or a null array) give
    //   centre (0, 0, 0) and radius 0.
    void ComputeFromData(int iCount, const NiPoint3* pkPoints);

    // Merge
    //   Grows this sphere to hold kOther as well: it becomes kOther when kOther holds it, stays
    //   when it holds kOther, else spans the far sides of both along the line of centres.
    //   Inline: a node's update merges every child's bound.
    void Merge(const NiBound& kOther) {
        const NiPoint3 kDiff = m_kCenter - kOther.m_kCenter;
        const float fRadiusDiff = kOther.m_fRadius - m_fRadius;
        const float fSqrDistance = kDiff.SqrLength();
        const float fSqrRadiusDiff = fRadiusDiff * fRadiusDiff;
        if (fSqrRadiusDiff >= fSqrDistance) {
            if (fRadiusDiff >= 0.0f) {
                // The other sphere holds this one (equal spheres land here too).
                *this = kOther;
            }
            return;
        }

        const float fDistance = std::sqrt(fSqrDistance);
        if (fDistance > NI_NORMALIZE_EPSILON) {
            m_kCenter = kOther.m_kCenter + kDiff * ((fDistance - fRadiusDiff) / (2.0f * fDistance));
        }
        m_fRadius = (fDistance + m_fRadius + kOther.m_fRadius) * 0.5f;
    }

    // Transform
    //   Becomes kModel carried by kWorld: centre through the transform, radius times its scale.
    //   Inline, as Merge: every geometry's update carries its model bound.
    void Transform(const NiBound& kModel, const NiTransform& kWorld) {
        m_kCenter =
            kWorld.m_kTranslate + kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(kModel.m_kCenter);
        m_fRadius = kModel.m_fRadius * kWorld.m_fScale;
    }

    // operator== / operator!=
    //   Exact comparison of radius and centre.
    constexpr bool operator==(const NiBound& kBound) const {
        return m_fRadius == kBound.m_fRadius && m_kCenter == kBound.m_kCenter;
    }
    constexpr bool operator!=(const NiBound& kBound) const { return !(*this == kBound); }

    // TestMovingIntersect
    //   Whether spheres kA and kB, moving at kVelocityA and kVelocityB, touch at some time in
    //   [0, fTime].
    static bool TestMovingIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelocityA,
                                    const NiBound& kB, const NiPoint3& kVelocityB);

    // FindMovingIntersect
    //   As TestMovingIntersect; when they touch, also the first time of contact (fIntrTime),
    //   the touching point on the line of centres and, when bCalcNormal is set, the unit normal
    //   pointing from kB towards kA. The outputs are left alone when they do not touch.
    static bool FindMovingIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelocityA,
                                    const NiBound& kB, const NiPoint3& kVelocityB, float& fIntrTime,
                                    NiPoint3& kIntrPt, bool bCalcNormal, NiPoint3& kNormal);

    // LoadBinary
    //   Reads the centre (three floats) and the radius; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the centre (three floats) and the radius.
    void SaveBinary(NiObjectStream& kStream) const;

    // DebugString
    //   Returns a new text "<label> = (x, y, z) , radius" in %g form, sized the label's length
    //   plus 96; the caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    NiPoint3 m_kCenter;
    float m_fRadius;
};
