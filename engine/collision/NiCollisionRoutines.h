#pragma once

class NiBoundingVolume;
class NiPoint3;

// The pair routines of the collision library's test and find tables, and the routines of a
// volume against a moving triangle. Positions, velocities and volumes are in world space; fDt
// is the length of the step and the interval searched is [0, fDt]; a velocity is a displacement
// per unit of time that stays constant during the step. A table entry knows the kinds of its
// two volumes. Union routines write the hit child of their unions, so volumes are not const.

// A test: true when the two volumes meet at some time of the step.
using NiBVTestFunction = bool (*)(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB);

// A find: on true, the time of first contact in [0, fDt] (0 when they already overlap), a
// contact point and, when bCalcNormals, a normal for each side (unless the routine says
// otherwise, kNormalA points from A towards B and kNormalB = -kNormalA).
using NiBVFindFunction = bool (*)(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                  NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                  NiPoint3& kNormalB);

// A triangle test: the volume against the triangle (kP0, kP1, kP2) moving with kVelocityTri.
using NiBVTriTestFunction = bool (*)(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                     const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                     const NiPoint3& kVelocityTri);

// A triangle find: as a find, with the volume's normal and the triangle's normal.
using NiBVTriFindFunction = bool (*)(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                     const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                     const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                                     bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
