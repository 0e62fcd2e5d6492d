#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The union's routines: each child in order through the library's dispatch, the first hit
// setting the union's hit child. The union is the first volume.

// UnionTestIntersect
//   Each child of the union kA against kB with the union's velocity; true at the first child
//   that meets B, which becomes the hit child; false for no hit (an empty union included).
bool UnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB);
// UnionFindIntersect
//   As UnionTestIntersect with the find: the outputs are the first hitting child's.
bool UnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                        NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                        NiPoint3& kNormalB);

// UnionUnionTestIntersect
//   Each child of kA against each child of kB, A's children outermost; the first pair that
//   meets sets both hit children; false for no hit.
bool UnionUnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB);
// UnionUnionFindIntersect
//   As UnionUnionTestIntersect with the find: the outputs are the first hitting pair's.
bool UnionUnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB);

// UnionTriTestIntersect
//   Each child against the moving triangle; the first hit sets the hit child; false for none.
bool UnionTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri);
// UnionTriFindIntersect
//   As UnionTriTestIntersect with the find: the outputs are the first hitting child's.
bool UnionTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                           bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
