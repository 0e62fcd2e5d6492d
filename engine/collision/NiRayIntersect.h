#pragma once

#include "engine/core/math/NiPoint3.h"

class NiAVObject;

// The ray tests picking uses: rays are kOrigin + t · kDirection for t >= 0, the direction not
// necessarily of unit length.

// IntersectRayTriangle
//   Whether the ray meets the triangle kP0, kP1, kP2. Its front face (the side (p1 - p0) ×
//   (p2 - p0) points to) is hit when the ray enters it; its back face only when bFrontOnly is
//   false. A ray nearly parallel to the plane (|det| <= 0.00001) misses. On a hit kPoint is the
//   crossing, fT its ray parameter and fU, fV its weights of p1 and p2; on a miss the outputs
//   are left as they were.
bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiPoint3& kP0,
                          const NiPoint3& kP1, const NiPoint3& kP2, bool bFrontOnly,
                          NiPoint3& kPoint, float& fT, float& fU, float& fV);

// IntersectRayBound
//   Whether the ray meets the world bounding sphere of kObject: always when the origin is inside
//   or on it, never when it starts outside and points away from the centre.
bool IntersectRayBound(const NiAVObject& kObject, const NiPoint3& kOrigin,
                       const NiPoint3& kDirection);
