#pragma once

#include "engine/collision/NiCollisionRoutines.h"

// The sphere's and the half-space's pair routines and their routines against a moving
// triangle. Each takes its volumes in the order of its name.

// SphereSphereTestIntersect / SphereSphereFindIntersect
//   Two spheres. A resting or parting pair meets only when it overlaps at the start; the find
//   then answers time 0 with the point on the surface of the slower sphere (B when the speeds
//   are equal) and writes both normals even when they are not wanted. A find also accepts a
//   pair that falls short at the end of the step by at most 1e-5 in squared distance, with the
//   time clamped to fDt. Overlap while approaching gives time 0 at the middle of the centres
//   (normal A (1, 0, 0) for coincident centres). A find that answers false writes nothing.
bool SphereSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool SphereSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB);

// The half-space routines: A is the half-space with unit normal n; B meets it when it reaches
// the solid side n · x - d >= 0. Already in gives time 0; otherwise B must approach at
// s = (vB - vA) · n > 0 and reach it within fDt. Normal A = -n and normal B = n except where
// said. A find that answers false writes nothing.

// HalfSpaceSphereTestIntersect / HalfSpaceSphereFindIntersect
//   A sphere already in meets at the centre's projection onto the plane; else at its leading
//   point.
bool HalfSpaceSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                  NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                  NiPoint3& kNormalB);

// HalfSpaceBoxTestIntersect / HalfSpaceBoxFindIntersect
//   A box already in meets at the centre's projection; else at the corner, edge centre or face
//   centre that leads (axes within 0.001 of parallel to the plane keep the middle), with normal
//   B the point's offset from the box centre at the start, not normalised.
bool HalfSpaceBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB);

// HalfSpaceCapsuleTestIntersect / HalfSpaceCapsuleFindIntersect
//   A segment crossing the plane meets at time 0 at the crossing point, whatever the motion;
//   an end cap already in answers as a sphere at the capsule's centre (both in) or that end;
//   otherwise the leading end, or the segment's middle when the ends are level.
bool HalfSpaceCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                   NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                   NiPoint3& kNormalB);

// HalfSpaceHalfSpaceTestIntersect / HalfSpaceHalfSpaceFindIntersect
//   Half-spaces that are not opposite (cosine above -0.999999) always meet at time 0, at a
//   point of the line where the planes cross (normals -nA and -nB; planes of the same normal,
//   which do not cross, give the point of the deeper plane). Opposite ones meet at time 0 when
//   they overlap, else at (dA + dB) / s, with normal A = nB and normal B = nA.
bool HalfSpaceHalfSpaceTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB);
bool HalfSpaceHalfSpaceFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                     NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                     NiPoint3& kNormalB);

// SphereTriTestIntersect / SphereTriFindIntersect
//   A sphere and a moving triangle. The test measures the triangle against the centre's path
//   (the centre alone when the velocities are equal). The find answers time 0 at the nearest
//   triangle point when they touch at the start, and false without writing when the motion is
//   below 1e-5 or a sphere clear of the triangle's plane moves away from it or stays beyond it
//   by 0.001 (a triangle too small for a unit normal skips that); otherwise it runs the
//   contact search, whose time it writes in any case (the largest float when there is no
//   contact). Normal of the triangle = its unit normal, normal of the sphere its negation.
bool SphereTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri);
bool SphereTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                            bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);

// HalfSpaceTriTestIntersect / HalfSpaceTriFindIntersect
//   A triangle already in meets at time 0 at its first vertex in (p0, p1, p2 order); else at
//   the vertex nearest the plane (the earlier of equal ones) when it arrives. Normal of the
//   triangle n, of the half-space -n.
bool HalfSpaceTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri);
bool HalfSpaceTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                               bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);
