#pragma once

#include "engine/collision/NiCollisionRoutines.h"

class NiBoxBV;

// The box's pair routines and its routines against a moving triangle. Each takes its volumes
// in the order of its name.

// BoxSphereTestIntersect
//   Whether box kA and sphere kB meet during the step: true at once when the sphere's centre is
//   in the box, otherwise when the centre's path relative to the box comes within the radius.
bool BoxSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB);
// BoxSphereFindIntersect
//   The first contact of box kA and sphere kB through their contact query; fTime is written on
//   every call (the largest float when they do not meet), point and normals only on true.
bool BoxSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                            NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                            NiPoint3& kNormalB);

// BoxCapsuleTestIntersect
//   Whether box kA and capsule kB meet during the step: true at once when the capsule's centre
//   is in the box, otherwise when their contact query finds contact or overlap.
bool BoxCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB);
// BoxCapsuleFindIntersect
//   The first contact of box kA and capsule kB through their contact query; fTime is written on
//   every call (the largest float when they do not meet), point and normals only on true.
bool BoxCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB);

// BoxBoxTestIntersect
//   Whether boxes kA and kB meet during the step: false when one of the fifteen separating axes
//   keeps them apart for the whole step or one of the six axes across their relative motion
//   separates them; touching is meeting.
bool BoxBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB);
// BoxBoxFindIntersect
//   The first contact of boxes kA and kB: fTime is the latest time at which their projections
//   meet on one of the fifteen axes (0 when they overlap at the start); the point comes from the
//   touching features of that axis (the midpoint of the centres at the start) and kNormalA is
//   that axis towards B. False, with fTime as far as it got, whenever BoxBoxTestIntersect is
//   false or the projections part on some axis before they meet on another.
bool BoxBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                         NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                         NiPoint3& kNormalB);

// ClampContactPointToBoxes
//   Pulls a contact point onto each box in turn (kFirst, then kSecond) unless the box, moving
//   with its velocity over [0, fDt], comes within 0.01 of the incoming point: then, with the box
//   placed at fTime, every box coordinate of the point beyond 99 percent of its extent becomes
//   that extent (either side); the other coordinates stay.
void ClampContactPointToBoxes(float fDt, NiBoxBV& kFirst, const NiPoint3& kVelocityFirst,
                              NiBoxBV& kSecond, const NiPoint3& kVelocitySecond, float fTime,
                              NiPoint3& kPoint);

bool BoxTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri);
bool BoxTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                         bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
