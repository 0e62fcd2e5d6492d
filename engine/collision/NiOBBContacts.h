#pragma once

#include "engine/collision/NiBox.h"
#include "engine/core/math/NiPoint3.h"

// The first-contact computations of the triangle tree's contact steps. Shapes translate
// without rotating during the interval [0, T]; positions at time 0 are their current ones.

// MovingBoxContact
//   The first contact of box A moving with kVelocityA and box B moving with kVelocityB within
//   [0, fT], by the fifteen separating axes: false when the boxes stay apart on one side of an
//   axis, or when the projections part on one axis before they have met on all of them.
//   Otherwise fTime is the latest meeting (0 when they overlap at the start) and kPoint the
//   nearest feature of the box whose axis met last, at that time (the midpoint of the centres
//   for an overlap at the start); the point is not pulled onto the boxes.
bool MovingBoxContact(const NiBox& kA, const NiPoint3& kVelocityA, const NiBox& kB,
                      const NiPoint3& kVelocityB, float fT, float& fTime, NiPoint3& kPoint);

// EdgePlaneCrossing
//   Where the edge kP0 kP1, swept by kW over [0, fT], meets the plane n . x = fD: examines the
//   edge at time 0, the paths of kP0 and kP1, and the edge at time fT, in this order. The
//   first two crossings are (fT1, kPoint1) and (fT2, kPoint2) with fT1 <= fT2 (the same point
//   twice when only one side crosses); a side lying in the plane answers at once with its two
//   ends. A crossing needs signed distances of opposite signs (or a zero), compared as signs:
//   two tiny distances of one sign never cross, however small their product. False when
//   nothing crosses (the outputs are then left alone).
bool EdgePlaneCrossing(float fT, const NiPoint3& kNormal, float fD, const NiPoint3& kW,
                       const NiPoint3& kP0, const NiPoint3& kP1, float& fT1, NiPoint3& kPoint1,
                       float& fT2, NiPoint3& kPoint2);

// Barycentric
//   The weights of kA, kB and kC that give kP (projected into the triangle's plane). A
//   triangle without area divides by zero.
void Barycentric(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC, const NiPoint3& kP,
                 float afWeight[3]);

// MovingEdgeTriangleContact
//   Whether the edge kA kB, moving with kW over [0, fT], touches the fixed triangle akQ whose
//   plane is kNormal . x = fD. The time of touching replaces fBest (and kPoint, at time 0 in
//   the triangle's frame) only when it is earlier. False when the crossings' weights in the
//   triangle are not finite numbers (a triangle too thin to weigh points in).
bool MovingEdgeTriangleContact(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3* const akQ[3],
                               const NiPoint3& kNormal, float fD, const NiPoint3& kW, float fT,
                               float& fBest, NiPoint3& kPoint);

// MovingTriangleEdgesContact
//   Whether any of the edges P0 P1, P0 P2, P1 P2 of triangle akP, moving with kW over [0, fT],
//   touches the fixed triangle akQ; all three are tried and fBest only ever decreases. A
//   triangle akQ without area (no plane), or so thin that the determinant of its weights is
//   not positive, is touched by no edge.
bool MovingTriangleEdgesContact(const NiPoint3* const akP[3], const NiPoint3* const akQ[3],
                                const NiPoint3& kW, float fT, float& fBest, NiPoint3& kPoint);
