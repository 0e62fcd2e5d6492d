#pragma once

#include "engine/core/math/NiPoint3.h"

class NiAVObject;
class NiOBBLeaf;

// What a ray descent of the triangle tree (NiOBBTreeRoot::Pick) reports its hits to: it asks
// for the picker's settings and hands over each hit triangle as it is found. Pickers built on
// top of the collision library implement it; the tree keeps nothing of the hits itself.
class NiOBBPickSink {
public:
    virtual ~NiOBBPickSink() = default;

    // GetFrontOnly
    //   Whether triangles facing away from the ray are ignored.
    virtual bool GetFrontOnly() const = 0;

    // GetWantNormals
    //   Whether each hit comes with the unit normal of its triangle.
    virtual bool GetWantNormals() const = 0;

    // AddHit
    //   One hit triangle of pkObject (the geometry that carries the tree): the world point, the
    //   ray parameter there and, when normals are wanted, the triangle's unit normal in world
    //   space (null otherwise). The normal lives only for the call.
    virtual void AddHit(NiAVObject* pkObject, const NiPoint3& kPoint, float fT,
                        const NiPoint3* pkNormal) = 0;

    // AddTriangleHit
    //   What the tree hands over for each hit: the hit of AddHit with the leaf whose triangle
    //   was hit and the ray-triangle test's weights fU, fV of the triangle's second and third
    //   corner. By default it passes the hit on to AddHit; a sink that needs to know which
    //   triangle was hit takes it here.
    virtual void AddTriangleHit(NiAVObject* pkObject, const NiOBBLeaf& /*kLeaf*/,
                                const NiPoint3& kPoint, float fT, float /*fU*/, float /*fV*/,
                                const NiPoint3* pkNormal) {
        AddHit(pkObject, kPoint, fT, pkNormal);
    }
};
