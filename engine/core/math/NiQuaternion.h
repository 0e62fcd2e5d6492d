#pragma once

#include "engine/core/math/NiPoint3.h"

class NiMatrix3;
class NiObjectStream;

// A rotation as a quaternion: w is the scalar part and comes first in memory and in streams.
// The matrix conversions use the usual right-handed form, the transpose of what
// NiMatrix3::MakeRotation builds for the same angle and axis.
class NiQuaternion {
public:
    // NiQuaternion
    //   The quaternion (0, 0, 0, 0).
    constexpr NiQuaternion() : w(0.0f), x(0.0f), y(0.0f), z(0.0f) {}

    // NiQuaternion
    //   The quaternion with the four fields in this order.
    constexpr NiQuaternion(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}

    // operator+ / operator-
    //   Return the component-wise sum and difference.
    constexpr NiQuaternion operator+(const NiQuaternion& kQ) const {
        return NiQuaternion(w + kQ.w, x + kQ.x, y + kQ.y, z + kQ.z);
    }
    constexpr NiQuaternion operator-(const NiQuaternion& kQ) const {
        return NiQuaternion(w - kQ.w, x - kQ.x, y - kQ.y, z - kQ.z);
    }

    // operator- (unary)
    //   Returns (-w, -x, -y, -z).
    constexpr NiQuaternion operator-() const { return NiQuaternion(-w, -x, -y, -z); }

    // operator*
    //   Returns the Hamilton product this × kP.
    constexpr NiQuaternion operator*(const NiQuaternion& kP) const {
        return NiQuaternion(
            w * kP.w - x * kP.x - y * kP.y - z * kP.z, w * kP.x + x * kP.w + y * kP.z - z * kP.y,
            w * kP.y + y * kP.w + z * kP.x - x * kP.z, w * kP.z + z * kP.w + x * kP.y - y * kP.x);
    }

    // Scale
    //   Returns all four components times fScalar.
    constexpr NiQuaternion Scale(float fScalar) const {
        return NiQuaternion(w * fScalar, x * fScalar, y * fScalar, z * fScalar);
    }

    // operator== / operator!=
    //   Exact comparison of all four components.
    constexpr bool operator==(const NiQuaternion& kQ) const {
        return w == kQ.w && x == kQ.x && y == kQ.y && z == kQ.z;
    }
    constexpr bool operator!=(const NiQuaternion& kQ) const { return !(*this == kQ); }

    // Dot
    //   Returns the four-component dot product of kP and kQ.
    static constexpr float Dot(const NiQuaternion& kP, const NiQuaternion& kQ) {
        return kP.w * kQ.w + kP.x * kQ.x + kP.y * kQ.y + kP.z * kQ.z;
    }

    // UnitInverse
    //   Returns (w, -x, -y, -z): the inverse of a unit quaternion.
    static constexpr NiQuaternion UnitInverse(const NiQuaternion& kQ) {
        return NiQuaternion(kQ.w, -kQ.x, -kQ.y, -kQ.z);
    }

    // Conjugate
    //   Returns (w, -x, -y, -z), the same as UnitInverse of this quaternion.
    constexpr NiQuaternion Conjugate() const { return UnitInverse(*this); }

    // Normalize
    //   Scales to unit length in place. There is no guard: a zero quaternion becomes NaN.
    void Normalize();

    // FastNormalize
    //   Scales to approximately unit length in place, without a square root: a tangent-line
    //   estimate of 1 / length around 0.959066, refined once or twice for shorter inputs.
    void FastNormalize();

    // FromAngleAxis
    //   Becomes (cos(a/2), sin(a/2) · axis); the axis is used as given.
    void FromAngleAxis(float fAngle, const NiPoint3& kAxis);

    // ToAngleAxis
    //   Gives the angle (0 to 2 pi) and unit axis; a vector part shorter than 0.001 gives angle
    //   0 and axis (0, 0, 0).
    void ToAngleAxis(float& fAngle, NiPoint3& kAxis) const;

    // FromRotation
    //   Becomes the quaternion of the rotation matrix kRotation (either of the two signs).
    void FromRotation(const NiMatrix3& kRotation);

    // ToRotation
    //   Writes the rotation matrix of this unit quaternion into kRotation.
    void ToRotation(NiMatrix3& kRotation) const;

    // Log
    //   Returns (0, f · (x, y, z)) with f = acos(w) / sin(acos(w)), or f = 1 when that sine is
    //   below 0.001.
    NiQuaternion Log() const;

    // Exp
    //   Returns (cos t, f · (x, y, z)) with t the length of (x, y, z) and f = sin t / t, or
    //   f = 1 when sin t is below 0.001.
    NiQuaternion Exp() const;

    // Slerp
    //   Returns the interpolation from kP (t = 0) to kQ (t = 1) by the engine's approximation
    //   of spherical interpolation, fast-normalised; no sign flip is made for p · q < 0.
    static NiQuaternion Slerp(float fT, const NiQuaternion& kP, const NiQuaternion& kQ);

    // Squad
    //   Returns Slerp(2t(1 - t), Slerp(t, p, q), Slerp(t, a, b)).
    static NiQuaternion Squad(float fT, const NiQuaternion& kP, const NiQuaternion& kA,
                              const NiQuaternion& kB, const NiQuaternion& kQ);

    // Intermediate
    //   Returns the spline control point at kQ1 between its neighbours kQ0 and kQ2.
    static NiQuaternion Intermediate(const NiQuaternion& kQ0, const NiQuaternion& kQ1,
                                     const NiQuaternion& kQ2);

    // SnapToZero
    //   Sets x, y, z and then w to +0 each when nonzero and of magnitude at most 1e-8.
    void SnapToZero();

    // LoadBinary
    //   Reads w, x, y and z as four floats, as read.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Snaps to zero in place, then writes w, x, y and z as four floats.
    void SaveBinary(NiObjectStream& kStream);

    // DebugString
    //   Returns a new text "<label>: (w=..,x=..,y=..,z=..)" in %g form, sized the label's
    //   length plus 128; the caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    static const NiQuaternion IDENTITY;

    float w;
    float x;
    float y;
    float z;
};

inline constexpr NiQuaternion NiQuaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// operator*
//   Returns all four components of kQ times fScalar.
constexpr NiQuaternion operator*(float fScalar, const NiQuaternion& kQ) {
    return kQ.Scale(fScalar);
}
