#pragma once

// The pair handlers of the collision traversal by collision mode, for the pairs the triangle
// trees do not search: the bounding-volume pair test and find, the all-pairs triangle find and
// the triangles-against-volume find. Each reads the two geometry objects' collision data: model
// and world volumes, world velocities, world vertices and propagation modes.
//
// The volume of an object for the volume handlers is its world volume when its collision data
// has a model volume, else a temporary sphere of its world bound
// (NiBoundingVolume::ConvertToSphere); two objects without model volumes are compared by their
// world bounds as moving spheres.

#include <cstdint>

#include "engine/collision/NiCollisionRecord.h"

class NiAVObject;
class NiPoint3;

// TestVolumePair
//   Whether the volumes of pkA and pkB meet during [0, fDt], each moving with its collision
//   data's world velocity. False when either has no collision data.
bool TestVolumePair(float fDt, NiAVObject* pkA, NiAVObject* pkB);

// FindVolumePair
//   The first contact of the volumes of pkA and pkB during [0, fDt]: the time, the point and,
//   with bCalcNormals, A's and B's normals (A's pointing from A towards B for two world bounds).
//   False when either has no collision data or they do not meet; the outputs may then be
//   partly written.
bool FindVolumePair(float fDt, NiAVObject* pkA, NiAVObject* pkB, float& fTime, NiPoint3& kPoint,
                    bool bCalcNormals, NiPoint3& kNormalA, NiPoint3& kNormalB);

// FindTrianglePairs
//   Every world triangle of pkA (outer loop) against every world triangle of pkB, moving with
//   their world velocities (NiTriTriIntersector); each contact goes into kRecord (time, point,
//   normals, both sides' world and model triangles), sets bContact and is reported through A's
//   collision data. 1 when a report answered 1; 0 when one answered 2, when every pair was
//   tried, and when either object has no collision data. Triangles that repeat a vertex are
//   skipped.
std::int32_t FindTrianglePairs(float fDt, NiAVObject* pkA, NiAVObject* pkB, bool bCalcNormals,
                               NiCollisionRecord& kRecord, bool& bContact);

// FindTrianglesAgainstVolume
//   The triangle side (A when its mode is USE_OBB or USE_TRI, else B) triangle by triangle
//   against the volume side's world volume, made current first, as are the triangle side's
//   world vertices (NiBoundingVolume::FindTriIntersect). Each contact goes into kRecord with the
//   triangle side's world and model triangle and each side's normal, sets bContact and is
//   reported through the triangle side's collision data. Results as FindTrianglePairs; 0 when
//   the volume side has no model volume.
std::int32_t FindTrianglesAgainstVolume(float fDt, NiAVObject* pkA, NiAVObject* pkB,
                                        bool bCalcNormals, NiCollisionRecord& kRecord,
                                        bool& bContact);
