#pragma once

// The one ground mark that shows where an area skill will land: a node carrying the look of the
// plane "Plane01" of its model file (clones of its properties), under which the ground decal
// builds its geometry over the terrain and the map objects every frame the mark is visible.
// The world builds it at start-up, hangs its node under the scene root and moves, sizes, shows
// and hides it for the area-skill cursor.

#include <cstdint>

#include "engine-ext/GroundDecal.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class KtRdTerrain;

class SkillAreaMark : public NiRefObject {
public:
    // The plane whose properties the mark takes from its model.
    static constexpr const char kPlaneName[] = "Plane01";

    // SkillAreaMark
    //   At the origin, not visible, no node; the decal built without terrain or map geometry.
    SkillAreaMark();

    // ~SkillAreaMark
    //   Clears the decal (its probe and map geometry go), then releases the node.
    ~SkillAreaMark() override;

    SkillAreaMark(const SkillAreaMark&) = delete;
    SkillAreaMark& operator=(const SkillAreaMark&) = delete;

    // Load
    //   Reads the model file (no texture palette) and makes a new empty node carrying clones of
    //   the properties of its "Plane01", attached in the plane's list order; the decal takes
    //   pkTerrain and follows pkTarget. The model itself is released. False, and nothing
    //   changed, when the file does not load or holds no "Plane01".
    bool Load(const char* pcPath, KtRdTerrain* pkTerrain, NiAVObject* pkTarget);

    // SetTerrain
    //   The terrain the decal lies on (null: none); true.
    bool SetTerrain(KtRdTerrain* pkTerrain);

    // SetPosition / GetPosition
    //   The centre of the mark in world units; the next visible Update builds there.
    void SetPosition(const NiPoint3& kPosition) { m_kPosition = kPosition; }
    const NiPoint3& GetPosition() const { return m_kPosition; }

    // SetVisible / IsVisible
    //   Non-zero: shown and rebuilt by every Update.
    void SetVisible(std::uint8_t ucVisible) { m_ucVisible = ucVisible; }
    std::uint8_t IsVisible() const { return m_ucVisible; }

    // SetSize / GetSize
    //   The side length of the square mark (the decal's extents along x and y); GetSize answers
    //   the extent along y.
    void SetSize(float fSide);
    float GetSize() const { return m_kDecal.m_fDepth; }

    // Update
    //   Visible: the node is shown, the decal builds at the position under it (time 0) and the
    //   node's transforms are updated at fTime. Not visible: the node is hidden and its geometry
    //   stays as last built. Without a node (no model loaded) nothing happens.
    void Update(float fTime);

    // GetNode
    //   The node the owner hangs into its scene; null until a model loaded.
    NiNode* GetNode() const { return m_spNode; }

private:
    NiPoint3 m_kPosition;
    std::uint8_t m_ucVisible;
    NiRefPtr<NiNode> m_spNode;
    GroundDecal m_kDecal;
};
