#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The box's pair routines and its routines against a moving triangle. Each takes its volumes
// in the order of its name.

bool BoxSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool BoxSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                            NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                            NiPoint3& kNormalB);

bool BoxCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool BoxCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB);

bool BoxBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool BoxBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                         NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                         NiPoint3& kNormalB);

bool BoxTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri);
bool BoxTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                         bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
