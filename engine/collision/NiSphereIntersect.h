#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The sphere's and the half-space's pair routines and their routines against a moving
// triangle. Each takes its volumes in the order of its name.

bool SphereSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool SphereSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB);

bool HalfSpaceSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                  NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                  NiPoint3& kNormalB);

bool HalfSpaceBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB);

bool HalfSpaceCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                   NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                   NiPoint3& kNormalB);

bool HalfSpaceHalfSpaceTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceHalfSpaceFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                     NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                     NiPoint3& kNormalB);

bool SphereTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri);
bool SphereTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                            bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);

bool HalfSpaceTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri);
bool HalfSpaceTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                               bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
