#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The capsule's pair routines and its routines against a moving triangle. Each takes its
// volumes in the order of its name. Touching counts as meeting.

// CapsuleSphereTestIntersect
//   Whether the capsule kA and the sphere kB meet during the step: the sphere's centre path
//   (its point when the two move alike) against the capsule's segment.
bool CapsuleSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB);

// CapsuleSphereFindIntersect
//   The first contact of the capsule kA and the sphere kB by the contact query; fTime is
//   written on every call (the largest float when they do not meet). kNormalA points from the
//   capsule towards the sphere; kNormalB = -kNormalA.
bool CapsuleSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                NiPoint3& kNormalB);

// CapsuleCapsuleTestIntersect
//   Whether the capsules kA and kB meet during the step: A's segment against the parallelogram
//   B's segment sweeps relative to A (B's segment when the two move alike).
bool CapsuleCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB);

// CapsuleCapsuleFindIntersect
//   The first contact of the capsules kA and kB by the contact query; fTime is written on every
//   call (the largest float when they do not meet). kNormalA points from A towards B.
bool CapsuleCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                 NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                 NiPoint3& kNormalB);

// CapsuleTriTestIntersect
//   Whether the capsule kV meets the triangle (kP0, kP1, kP2) during the step. A capsule whose
//   bounding sphere stays on one side of the triangle's plane answers false at once; otherwise
//   the triangle against the parallelogram the capsule's segment sweeps relative to it.
bool CapsuleTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri);

// CapsuleTriFindIntersect
//   The first contact of the capsule kV and the triangle. Overlapping at the start gives time 0,
//   the triangle's closest point and kNormalTri the triangle's unit normal (p1 - p0) × (p2 - p0)
//   with kNormalV opposite. Otherwise a relative motion with |W|² · fDt <= 0.00001, or the plane
//   check of the test, answers false without writing fTime; the contact query decides the rest
//   and writes fTime whatever it finds, with kNormalTri = -kNormalV = the triangle's unit
//   normal.
bool CapsuleTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                             bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
