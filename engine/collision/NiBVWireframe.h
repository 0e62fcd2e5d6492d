#pragma once

#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiRefPtr.h"

class NiAVObject;
class NiBoundingVolume;
class NiBoxBV;
class NiCapsuleBV;
class NiNode;
class NiSphereBV;
class NiTriShape;
class NiUnionBV;

// Collision bounding volumes drawn as unlit wireframes of one colour: each volume becomes a
// node whose triangle shapes outline it, with collision data that keeps the display out of
// collision tests. The shapes hold positions and a triangle list only.
namespace NiBVWireframe {

// CreateFromBoundingVolume
//   A new node drawing pkVolume with colour afColor (red, green, blue; white for null), the
//   scale factor fScale and, for a half-space, the size kTransform's scale gives; null for no
//   volume, a volume of type 3 or an unknown type.
NiRefPtr<NiNode> CreateFromBoundingVolume(const NiBoundingVolume* pkVolume, const float* afColor,
                                          float fScale, const NiTransform& kTransform);

// AddUnionChildren
//   Attaches to pkParent a shape for each sphere, box and capsule of the union, and a new node
//   holding the children of each union in it (recursively); half-spaces and type 3 add
//   nothing.
void AddUnionChildren(const NiUnionBV& kUnion, NiNode& kParent, float fScale);

// CreateSphere
//   A once-subdivided icosahedron (72 vertices, 80 triangles) of radius radius x fScale x 1.05
//   about the centre.
NiRefPtr<NiTriShape> CreateSphere(const NiSphereBV& kSphere, float fScale);

// CreateBox
//   The box's eight corners with the half-extents scaled by fScale, and its twelve triangles.
NiRefPtr<NiTriShape> CreateBox(const NiBoxBV& kBox, float fScale);

// CreateCapsule
//   Four rings of 16 points around the segment and an apex past each end (66 vertices, 128
//   triangles), the radius scaled by fScale; a capsule of zero length is drawn as the sphere of
//   its origin and radius.
NiRefPtr<NiTriShape> CreateCapsule(const NiCapsuleBV& kCapsule, float fScale);

// CreateHalfSpace
//   A sign standing on the plane (12 vertices, 6 triangles): a square patch in the plane and
//   two thin crossed strips along the normal, sized by kTransform's scale; null for a volume
//   that is not a half-space.
NiRefPtr<NiTriShape> CreateHalfSpace(const NiBoundingVolume& kVolume, float fScale,
                                     const NiTransform& kTransform);

} // namespace NiBVWireframe

// NiCreateCollisionWireMesh
//   The wireframe node of pkVolume for the scene object pkObject (whose world transform sizes a
//   half-space; identity without one), through NiBVWireframe::CreateFromBoundingVolume; null
//   when the volume cannot be drawn.
NiRefPtr<NiNode> NiCreateCollisionWireMesh(const NiBoundingVolume* pkVolume, const float* afColor,
                                           float fValue, const NiAVObject* pkObject);
