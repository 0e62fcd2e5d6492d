#pragma once

// The dark patch laid onto the ground under a character: a node holding the shadow model's
// objects and carrying clones of the properties of its plane "Editable Mesh", under which the
// ground decal builds its geometry over the terrain and the map objects each time the shadow is
// placed. The login and character-select scenes and the world's shadow list each own theirs and
// hang its node into their scene.

#include <cstdint>

#include "engine-ext/GroundDecal.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class KtRdTerrain;
class NiPoint3;

class BlobShadow : public NiRefObject {
public:
    // The shadow model under the data folder and the plane whose properties it takes.
    static constexpr const char kModelFile[] = "Misc\\DecalPlane_Shadow.nif";
    static constexpr const char kPlaneName[] = "Editable Mesh";
    // The decal's size once the plane is found.
    static constexpr float kSize = 50.0f;

    // BlobShadow
    //   The decal lies on pkTerrain and follows pkTarget (either may be null). The model is
    //   read from the data folder (no texture palette); the node holding its top objects
    //   becomes the shadow's node. With its "Editable Mesh" plane found, the node takes clones of
    //   the plane's properties in list order and the decal becomes 50 x 50; without it the
    //   decal keeps its default size; without the model there is no node.
    BlobShadow(KtRdTerrain* pkTerrain, NiAVObject* pkTarget);

    // ~BlobShadow
    //   Clears the decal (its probe and map geometry go), then releases the node.
    ~BlobShadow() override;

    BlobShadow(const BlobShadow&) = delete;
    BlobShadow& operator=(const BlobShadow&) = delete;

    // Update
    //   iVisible non-zero: the decal builds at *pkPosition under the node (time 0); nothing
    //   without a node or a position. Zero: nothing at all, the geometry last built stays as it
    //   was, shown or hidden as the owner left it.
    void Update(std::int32_t iVisible, const NiPoint3* pkPosition);

    // GetNode
    //   The node the owner hangs into its scene; null when the model is missing.
    NiNode* GetNode() const { return m_spNode; }

    // GetDecal
    //   The decal, for an owner that sizes the shadow to its character.
    GroundDecal& GetDecal() { return m_kDecal; }
    const GroundDecal& GetDecal() const { return m_kDecal; }

private:
    GroundDecal m_kDecal;
    NiRefPtr<NiNode> m_spNode;
};
