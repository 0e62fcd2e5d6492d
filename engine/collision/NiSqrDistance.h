#pragma once

#include "engine/collision/NiBox.h"
#include "engine/collision/NiSegment.h"
#include "engine/collision/NiTriangle.h"
#include "engine/core/math/NiPoint3.h"

// The squared distances between the collision library's shape values. Each returns the squared
// distance and writes the parameters of the closest points: a segment's t in [0, 1] (point
// origin + t · direction), a triangle's or parallelogram's s and t (point origin + s · edge 0 +
// t · edge 1), a box's three box coordinates. A parallelogram is given by the same three vectors
// as a triangle (NiTriangle) with s and t each in [0, 1]. Degenerate shapes (zero-length
// segments, zero-area triangles) give finite answers.

// SqrDistPointSegment
//   Squared distance from kPoint to kSegment; fT of the closest point (0 for a zero-length
//   segment).
float SqrDistPointSegment(const NiPoint3& kPoint, const NiSegment& kSegment, float& fT);

// SqrDistSegmentSegment
//   Squared distance between two segments; fS on segment 0, fT on segment 1. Segments whose
//   directions are parallel (|M0 × M1|² <= 1e-6) take the end-point solution; a zero-length
//   segment 0 is taken as its point against segment 1.
float SqrDistSegmentSegment(const NiSegment& kSegment0, const NiSegment& kSegment1, float& fS,
                            float& fT);

// SqrDistPointTriangle
//   Squared distance from kPoint to kTriangle; fS and fT of the closest point. A triangle of
//   (nearly) zero area is taken as its three edges.
float SqrDistPointTriangle(const NiPoint3& kPoint, const NiTriangle& kTriangle, float& fS,
                           float& fT);

// SqrDistPointParallelogram
//   Squared distance from kPoint to the parallelogram kOrigin + s · kEdge0 + t · kEdge1; fS and
//   fT of the closest point. When |e0|²|e1|² - (e0 · e1)² < 1e-5 the longer edge from the
//   origin (the other parameter 0) is the first candidate; the interior and the four edges
//   replace it only when strictly nearer, so small parallelograms and collinear edges that
//   point opposite ways still give the true distance.
float SqrDistPointParallelogram(const NiPoint3& kPoint, const NiPoint3& kOrigin,
                                const NiPoint3& kEdge0, const NiPoint3& kEdge1, float& fS,
                                float& fT);

// SqrDistSegmentTriangle
//   Squared distance between kSegment and kTriangle; fSegment on the segment, fS and fT on the
//   triangle. A segment parallel to the triangle's plane (or of zero length), or a triangle of
//   (nearly) zero area, is decided by the edges and the segment's ends.
float SqrDistSegmentTriangle(const NiSegment& kSegment, const NiTriangle& kTriangle,
                             float& fSegment, float& fS, float& fT);

// SqrDistSegmentParallelogram
//   Squared distance between kSegment and the parallelogram kParallelogram; fSegment on the
//   segment, fS and fT on the parallelogram. Parallel or degenerate inputs as for the triangle.
float SqrDistSegmentParallelogram(const NiSegment& kSegment, const NiTriangle& kParallelogram,
                                  float& fSegment, float& fS, float& fT);

// SqrDistTriangleParallelogram
//   Squared distance between kTriangle and kParallelogram; fTriS and fTriT on the triangle,
//   fParS and fParT on the parallelogram. The least of the triangle's edges against the
//   parallelogram and the parallelogram's edges against the triangle.
float SqrDistTriangleParallelogram(const NiTriangle& kTriangle, const NiTriangle& kParallelogram,
                                   float& fTriS, float& fTriT, float& fParS, float& fParT);

// SqrDistPointBox
//   Squared distance from kPoint to kBox; afCoord the box coordinates of the closest box point
//   (the point's own coordinates when it is inside, distance 0).
float SqrDistPointBox(const NiPoint3& kPoint, const NiBox& kBox, float afCoord[3]);

// SqrDistSegmentBox
//   Squared distance between kSegment and kBox; fSegment on the segment, afCoord the box
//   coordinates of the closest box point. A segment inside the box gives 0.
float SqrDistSegmentBox(const NiSegment& kSegment, const NiBox& kBox, float& fSegment,
                        float afCoord[3]);
