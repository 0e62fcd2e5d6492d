#pragma once

// The crossing of a line with a capsule (a cylinder around a segment, closed by a hemisphere at
// each end), in double precision: the ray picker's test of capsule collision volumes. A line
// is given in a Capsule3d record too: a point on it as the origin and its direction (any
// non-zero length) as the axis; its parameters t count in units of that direction.

#include <cstdint>

// Three doubles and the plain value operations on them.
struct Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // Set
    //   The three components.
    void Set(double dX, double dY, double dZ);

    // Add / Sub / Scale / Dot
    //   a + b, a - b, s x a and the dot product.
    static Vector3d Add(const Vector3d& kA, const Vector3d& kB);
    static Vector3d Sub(const Vector3d& kA, const Vector3d& kB);
    static Vector3d Scale(double dS, const Vector3d& kA);
    static double Dot(const Vector3d& kA, const Vector3d& kB);

    // Cross
    //   a x b.
    static Vector3d Cross(const Vector3d& kA, const Vector3d& kB);

    // Normalize
    //   Scales kA to unit length and returns the length it had; a length of at most
    //   1.1920928955078125e-07 makes kA the zero vector and returns 0.
    static double Normalize(Vector3d& kA);

    // ZERO
    //   The zero vector.
    static const Vector3d ZERO;
};

// A capsule: one end of its segment, the segment to the other end, and the radius.
class Capsule3d {
public:
    // Capsule3d
    //   Both vectors zero, radius 0.
    Capsule3d() = default;
    Capsule3d(const Vector3d& kOrigin, const Vector3d& kAxis, double dRadius)
        : m_kOrigin(kOrigin), m_kAxis(kAxis), m_dRadius(dRadius) {}

    // GetOrigin / GetAxis / GetRadius
    //   The fields.
    const Vector3d& GetOrigin() const { return m_kOrigin; }
    const Vector3d& GetAxis() const { return m_kAxis; }
    double GetRadius() const { return m_dRadius; }

    Vector3d m_kOrigin;
    Vector3d m_kAxis;
    double m_dRadius = 0.0;
};

// GenerateOrthonormalBasis
//   Makes kU and kV so that kU, kV, kW are orthonormal; kW is normalised first unless bUnit says
//   it already has unit length.
void GenerateOrthonormalBasis(Vector3d& kU, Vector3d& kV, Vector3d& kW, bool bUnit);

// FindLineCapsuleParams
//   The line parameters (in units of kDirection) where the line through kPoint crosses the
//   capsule's surface: 0, 1 or 2 of them in adT, unsorted (the cylinder's first, then the lower
//   cap's, then the upper cap's).
std::int32_t FindLineCapsuleParams(const Vector3d& kDirection, const Capsule3d& kCapsule,
                                   const Vector3d& kPoint, double adT[2]);

// IntersectLineCapsule
//   The crossings at t >= 0 (ahead of the line's origin), packed to the front of akPoints and
//   adT with iCount their number; true when there is at least one.
bool IntersectLineCapsule(const Capsule3d& kLine, const Capsule3d& kCapsule, std::int32_t& iCount,
                          Vector3d akPoints[2], double adT[2]);
