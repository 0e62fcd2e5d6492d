#pragma once
// A flat texture laid onto the ground under a point: the triangles of the map geometry that
// touch a box around the point are copied into meshes of the decal's own, with texture
// coordinates that project the texture straight down, and a patch of the terrain grid under
// the same rectangle is added. The owner sets terrain, map geometry and size, builds the decal
// once and hands it a node to fill (carrying texture and render states) on every use.
#include <cstdint>
#include <vector>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class KtRdTerrain;
class NiCollisionSet;
class NiTriShape;
struct NiCollisionRecord;

class GroundDecal {
public:
    // Most vertices gathered from one map geometry: its mesh is made with twice as many and
    // counts them in 16 bits. Triangles past it are left out.
    static constexpr std::uint32_t kMaxGatheredVertices = 32766;

    // GroundDecal
    //   No terrain, scene or probe, a decal of 20 x 20, empty arrays, no collision set.
    GroundDecal();
    ~GroundDecal();
    GroundDecal(const GroundDecal&) = delete;
    GroundDecal& operator=(const GroundDecal&) = delete;

    // Build
    //   A new probe carrying the decal box (half-extents width / 2, depth / 2, depth), and a new
    //   collision set with the probe as collider and the scene (when set) as collidee.
    void Build();

    // SetTarget
    //   Makes pkTarget (null: none) the map geometry the decal follows and builds again, so the
    //   collision set takes it as collidee.
    void SetTarget(NiAVObject* pkTarget);

    // SetSize
    //   The extents along x (width) and y (depth); a built decal whose box changes builds again.
    void SetSize(float fWidth, float fDepth);

    // TestAt
    //   Moves the probe to kPosition, updates it, then Test at its x and y.
    bool TestAt(float fTime, NiNode* pkOutput, const NiPoint3& kPosition);

    // Test
    //   Fills pkOutput's children with the decal at (x, y): one mesh per map geometry met and
    //   the terrain patch; children left over from larger decals are hidden. False for a null
    //   output node.
    bool Test(float fTime, NiNode* pkOutput, float fX, float fY);

    // Reset
    //   Forgets terrain, scene and probe, destroys the collision set and clears the test's
    //   fields and the centre.
    void Reset();

    KtRdTerrain* m_pkTerrain = nullptr;
    NiRefPtr<NiAVObject> m_spScene;
    NiRefPtr<NiNode> m_spProbe;
    std::uint32_t m_uiGeometryCount = 0;
    float m_fDepth = 20.0f; // extent along y (texture v)
    float m_fWidth = 20.0f; // extent along x (texture u)
    NiCollisionSet* m_pkCollisionSet = nullptr;
    NiNode* m_pkOutput = nullptr;
    std::uint32_t m_uiNextMesh = 0;
    NiTriShape* m_pkCurrentMesh = nullptr;
    NiAVObject* m_pkLastGeometry = nullptr;
    NiPoint2 m_kCentre;
    std::vector<NiPoint3> m_kPositions;
    std::vector<NiPoint2> m_kTexCoords;
    std::vector<NiColorRGBA> m_kColors;

private:
    // The probe's collision callback: gathers the colliding triangle of a USE_OBB collidee.
    static std::int32_t GatherTriangle(NiCollisionRecord& kRecord);
    // Copies the gathered triangles of pkGeometry into the next mesh; false without a mesh.
    bool Flush(NiAVObject* pkGeometry);
    // The next child mesh of the output node holding uiVertices (0: 24), made when none is
    // left; null when it cannot be made.
    NiTriShape* NextMesh(std::uint32_t uiVertices);

    float m_fTime = 0.0f;
};
