/*
 * Finds where a line meets a capsule by moving the line into the capsule's own frame, where the
 * segment is the height axis from 0 to e and the surface splits into a cylinder and two spheres.
 * IntersectLineCapsule takes the parameters from FindLineCapsuleParams, drops those behind the
 * origin and turns the rest into points. No state is kept between calls; results go into the
 * caller's arrays.
 */
#include "engine-ext/LineCapsuleIntersect.h"

#include <cmath>
#include <initializer_list>

namespace {

// The float epsilon the tests below compare against.
constexpr double kEpsilon = 1.1920928955078125e-07;

} // namespace

const Vector3d Vector3d::ZERO = {};

void Vector3d::Set(double dX, double dY, double dZ) {
    x = dX;
    y = dY;
    z = dZ;
}

Vector3d Vector3d::Add(const Vector3d& kA, const Vector3d& kB) {
    return {kA.x + kB.x, kA.y + kB.y, kA.z + kB.z};
}

Vector3d Vector3d::Sub(const Vector3d& kA, const Vector3d& kB) {
    return {kA.x - kB.x, kA.y - kB.y, kA.z - kB.z};
}

Vector3d Vector3d::Scale(double dS, const Vector3d& kA) {
    return {dS * kA.x, dS * kA.y, dS * kA.z};
}

double Vector3d::Dot(const Vector3d& kA, const Vector3d& kB) {
    return kA.x * kB.x + kA.y * kB.y + kA.z * kB.z;
}

Vector3d Vector3d::Cross(const Vector3d& kA, const Vector3d& kB) {
    return {kA.y * kB.z - kA.z * kB.y, kA.z * kB.x - kA.x * kB.z, kA.x * kB.y - kA.y * kB.x};
}

double Vector3d::Normalize(Vector3d& kA) {
    const double dLength = std::sqrt(Dot(kA, kA));
    if (dLength <= kEpsilon) {
        kA = ZERO;
        return 0.0;
    }
    kA = Scale(1.0 / dLength, kA);
    return dLength;
}

void GenerateOrthonormalBasis(Vector3d& kU, Vector3d& kV, Vector3d& kW, bool bUnit) {
    if (!bUnit) {
        Vector3d::Normalize(kW);
    }
    // Leaving out the smaller of x and y keeps the divisor away from zero: for a unit kW the sum
    // under the root is at least 1/2. For kW = (0, 1, 0) this branch would divide by zero, while
    // the other gives kU = (0, 0, -1).
    if (std::fabs(kW.x) >= std::fabs(kW.y)) {
        const double dK = 1.0 / std::sqrt(kW.x * kW.x + kW.z * kW.z);
        kU.Set(-kW.z * dK, 0.0, kW.x * dK);
    } else {
        const double dK = 1.0 / std::sqrt(kW.y * kW.y + kW.z * kW.z);
        kU.Set(0.0, kW.z * dK, -kW.y * dK);
    }
    kV = Vector3d::Cross(kW, kU);
}

// FindLineCapsuleParams
//   Works in the capsule's frame (U, V across, W along the segment, heights 0 to e) on the unit
//   line, and scales each parameter back to the given direction as it is stored.
std::int32_t FindLineCapsuleParams(const Vector3d& kDirection, const Capsule3d& kCapsule,
                                   const Vector3d& kPoint, double adT[2]) {
    Vector3d kW = kCapsule.GetAxis();
    const double dE = Vector3d::Normalize(kW);
    Vector3d kU;
    Vector3d kV;
    GenerateOrthonormalBasis(kU, kV, kW, true);

    Vector3d kD = {Vector3d::Dot(kU, kDirection), Vector3d::Dot(kV, kDirection),
                   Vector3d::Dot(kW, kDirection)};
    const double dL = Vector3d::Normalize(kD);
    // Roots on the unit line are distances; for a direction of length 4, dS turns distance 8 into
    // t = 2.
    const double dS = dL > 0.0 ? 1.0 / dL : 0.0;
    const Vector3d kQ = Vector3d::Sub(kPoint, kCapsule.GetOrigin());
    const Vector3d kP = {Vector3d::Dot(kU, kQ), Vector3d::Dot(kV, kQ), Vector3d::Dot(kW, kQ)};
    const double dR2 = kCapsule.GetRadius() * kCapsule.GetRadius();

    // A line parallel to the segment would bring dA2, a divisor below, close to zero, so it is
    // solved directly. A zero direction also lands here and leaves with 0 because dZ is 0.
    if (std::fabs(kD.z) >= 1.0 - kEpsilon || dL < kEpsilon) {
        const double dZ = Vector3d::Dot(kDirection, kCapsule.GetAxis());
        const double dRho = dR2 - kP.x * kP.x - kP.y * kP.y;
        if (dRho < 0.0 || !(dZ != 0.0)) {
            return 0;
        }
        // How far the caps reach past the segment at the line's distance from the axis: radius 5
        // and distance 3 give 4, so the crossings are at heights -4 and e + 4. Both branches store
        // the lower one first.
        const double dH = std::sqrt(dRho);
        if (dZ < 0.0) {
            adT[0] = (dH + kP.z) * dS;
            adT[1] = -(dE - kP.z + dH) * dS;
        } else {
            adT[0] = -(dH + kP.z) * dS;
            adT[1] = (dE - kP.z + dH) * dS;
        }
        return 2;
    }

    std::int32_t iCount = 0;
    const double dA0 = kP.x * kP.x + kP.y * kP.y - dR2;
    const double dA1 = kP.x * kD.x + kP.y * kD.y;
    const double dA2 = kD.x * kD.x + kD.y * kD.y;
    double dDiscr = dA1 * dA1 - dA0 * dA2;
    // The capsule lies inside the endless cylinder, so a line that misses the cylinder cannot
    // touch a cap either.
    if (dDiscr < 0.0) {
        return 0;
    }
    if (dDiscr > 0.0) {
        const double dRoot = std::sqrt(dDiscr);
        for (const double dT : {(-dA1 - dRoot) / dA2, (-dA1 + dRoot) / dA2}) {
            const double dZ = kP.z + dT * kD.z;
            if (dZ >= 0.0 && dZ <= dE) {
                adT[iCount++] = dT * dS;
            }
        }
        if (iCount == 2) {
            return 2;
        }
    } else {
        const double dT = -dA1 / dA2;
        const double dZ = kP.z + dT * kD.z;
        if (dZ >= 0.0 && dZ <= dE) {
            adT[0] = dT * dS;
            return 1;
        }
    }

    // The lower cap: the sphere around height 0.
    double dB1 = dA1 + kP.z * kD.z;
    double dB0 = dA0 + kP.z * kP.z;
    // The direction has unit length, so the leading coefficient is 1 and the roots need no
    // division. With radius 2, kP = (-5, 0, -1) and kD = (1, 0, 0), dB1 is -5, dB0 is 22 and the
    // roots are 5 - sqrt(3) and 5 + sqrt(3), both at height -1 and so on this cap.
    dDiscr = dB1 * dB1 - dB0;
    if (dDiscr > 0.0) {
        const double dRoot = std::sqrt(dDiscr);
        for (const double dT : {-dB1 - dRoot, -dB1 + dRoot}) {
            if (kP.z + dT * kD.z <= 0.0) {
                adT[iCount++] = dT * dS;
                // Leaving at two keeps iCount from running past the end of adT.
                if (iCount == 2) {
                    return 2;
                }
            }
        }
    } else if (dDiscr == 0.0) {
        const double dT = -dB1;
        if (kP.z + dT * kD.z <= 0.0) {
            adT[iCount++] = dT * dS;
            if (iCount == 2) {
                return 2;
            }
        }
    }

    // The upper cap: the sphere around height e.
    dB1 -= dE * kD.z;
    // Moves the sphere's centre from height 0 to e, since (kP.z - e)^2 equals kP.z^2 + e(e - 2
    // kP.z).
    dB0 += dE * (dE - 2.0 * kP.z);
    dDiscr = dB1 * dB1 - dB0;
    if (dDiscr > 0.0) {
        const double dRoot = std::sqrt(dDiscr);
        for (const double dT : {-dB1 - dRoot, -dB1 + dRoot}) {
            if (kP.z + dT * kD.z >= dE) {
                adT[iCount++] = dT * dS;
                if (iCount == 2) {
                    return 2;
                }
            }
        }
    } else if (dDiscr == 0.0) {
        const double dT = -dB1;
        if (kP.z + dT * kD.z >= dE) {
            adT[iCount++] = dT * dS;
            if (iCount == 2) {
                return 2;
            }
        }
    }
    return iCount;
}

bool IntersectLineCapsule(const Capsule3d& kLine, const Capsule3d& kCapsule, std::int32_t& iCount,
                          Vector3d akPoints[2], double adT[2]) {
    double adFound[2] = {0.0, 0.0};
    const std::int32_t iFound =
        FindLineCapsuleParams(kLine.GetAxis(), kCapsule, kLine.GetOrigin(), adFound);
    iCount = 0;
    for (std::int32_t i = 0; i < iFound; i++) {
        // From an origin inside the capsule, found values of -0.5 and 2 leave only 2, in slot 0
        // with iCount 1; slots past iCount are not written.
        if (adFound[i] >= 0.0) {
            akPoints[iCount] =
                Vector3d::Add(kLine.GetOrigin(), Vector3d::Scale(adFound[i], kLine.GetAxis()));
            adT[iCount] = adFound[i];
            iCount++;
        }
    }
    return iCount > 0;
}
