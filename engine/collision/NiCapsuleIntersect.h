#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The capsule's pair routines and its routines against a moving triangle. Each takes its
// volumes in the order of its name.

bool CapsuleSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool CapsuleSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                NiPoint3& kNormalB);

bool CapsuleCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool CapsuleCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                 NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                 NiPoint3& kNormalB);

bool CapsuleTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri);
bool CapsuleTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                             bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
