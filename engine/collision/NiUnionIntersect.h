#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The union's routines: each child in order through the library's dispatch, the first hit
// setting the union's hit child. The union is the first volume.

bool UnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool UnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                        NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                        NiPoint3& kNormalB);

bool UnionUnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool UnionUnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB);

bool UnionTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri);
bool UnionTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                           bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
