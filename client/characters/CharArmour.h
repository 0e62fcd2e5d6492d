#pragma once

// The armour side of a character's look: the Body, Leg and Shoes meshes of its bound body model
// at each level of detail, exchanged for the meshes of armour sets. An exchange clones the set's
// mesh into the old mesh's place, binds the clone's skin to the character's own skeleton by bone
// name and, when the body switches levels through a bone-LOD controller, puts the clone and its
// skin instance into the controller's entries. The character's look embeds this part.

#include <cstdint>

#include "client/characters/CharBodyParts.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/scene/NiNode.h"

// The three mesh kinds a set exchanges.
enum CharBodyKind : std::uint32_t {
    BODY_KIND_BODY = 0,
    BODY_KIND_LEG = 1,
    BODY_KIND_SHOES = 2,
};

// The base class whose default body is its set 1 (set 0 for every other class).
inline constexpr std::uint8_t kSetOneBaseClass = 21;

class CharBodyMeshes {
public:
    CharBodyMeshes() = default;
    virtual ~CharBodyMeshes() = default;

    CharBodyMeshes(const CharBodyMeshes&) = delete;
    CharBodyMeshes& operator=(const CharBodyMeshes&) = delete;

    // BindBodyMeshes
    //   Keeps the model; the three levels "LOD0".."LOD2" when all exist (level 0's meshes as the
    //   current ones), else the first Body, Leg and Shoes meshes under the root and no levels.
    //   The bone-LOD controller is left as it is (the character stores it after the bind).
    void BindBodyMeshes(NiNode* pkModel);

    // ClearBodyMeshes
    //   Model, meshes, level count and bone-LOD controller to null or 0.
    void ClearBodyMeshes();

    // SetBodyParts / SetLegParts / SetShoesParts
    //   Exchange the character's meshes of that kind for the set's: with levels on both sides
    //   level by level (a bone-LOD controller required; false at the first level that fails,
    //   the later levels keep their meshes), else the current mesh alone, clearing the levels.
    bool SetBodyParts(const CharBodyParts* pkParts) { return SetParts(BODY_KIND_BODY, pkParts); }
    bool SetLegParts(const CharBodyParts* pkParts) { return SetParts(BODY_KIND_LEG, pkParts); }
    bool SetShoesParts(const CharBodyParts* pkParts) { return SetParts(BODY_KIND_SHOES, pkParts); }
    bool SetParts(CharBodyKind eKind, const CharBodyParts* pkParts);

    // SetBodyTexture / SetLegTexture / SetShoesTexture
    //   The texture as base map of the current mesh and of each level's mesh of that kind (null
    //   empties the base map); false when the current mesh is missing.
    bool SetBodyTexture(NiTexture* pkTexture) { return SetTexture(BODY_KIND_BODY, pkTexture); }
    bool SetLegTexture(NiTexture* pkTexture) { return SetTexture(BODY_KIND_LEG, pkTexture); }
    bool SetShoesTexture(NiTexture* pkTexture) { return SetTexture(BODY_KIND_SHOES, pkTexture); }
    bool SetTexture(CharBodyKind eKind, NiTexture* pkTexture);

    // ApplySetPart
    //   Equip positions 7 and 8 exchange the body, 19 and 20 the legs, 21 and 22 the shoes, then
    //   the texture is put on (true when both succeed); any other position does nothing (false).
    bool ApplySetPart(std::uint32_t uiPosition, const CharBodyParts* pkParts, NiTexture* pkTexture);

    // RestoreDefaultBody / RestoreDefaultLeg / RestoreDefaultShoes
    //   The default set of the class and gender (set 0; base class 21 set 1) from the model part
    //   cache, exchanged, with the base map of that set's level-0 mesh of the kind (or none).
    bool RestoreDefaultBody(std::uint8_t ucClass, std::uint8_t ucGender) {
        return RestoreDefault(BODY_KIND_BODY, ucClass, ucGender);
    }
    bool RestoreDefaultLeg(std::uint8_t ucClass, std::uint8_t ucGender) {
        return RestoreDefault(BODY_KIND_LEG, ucClass, ucGender);
    }
    bool RestoreDefaultShoes(std::uint8_t ucClass, std::uint8_t ucGender) {
        return RestoreDefault(BODY_KIND_SHOES, ucClass, ucGender);
    }
    bool RestoreDefault(CharBodyKind eKind, std::uint8_t ucClass, std::uint8_t ucGender);

    NiNode* m_pModel = nullptr;
    NiGeometry* m_pBody = nullptr;
    NiGeometry* m_pLeg = nullptr;
    NiGeometry* m_pShoes = nullptr;
    std::uint32_t m_uiLodLevels = 0;
    NiGeometry* m_apBodyLod[kBodyLodLevels] = {};
    NiGeometry* m_apLegLod[kBodyLodLevels] = {};
    NiGeometry* m_apShoesLod[kBodyLodLevels] = {};
    NiBoneLODController* m_pBoneLod = nullptr;

protected:
    // OnMeshAttached
    //   Called with each clone once it stands in the model, before the model's update: the
    //   look hands it to its skinning-shader state (and the glow shader) here.
    virtual void OnMeshAttached(NiGeometry* pkMesh) { (void)pkMesh; }

private:
    NiGeometry*& Current(CharBodyKind eKind);
    NiGeometry** Levels(CharBodyKind eKind);

    // ExchangeMesh
    //   Replaces rpkCurrent by a clone of pkNew (iLevel the level, -1 none); false, leaving the
    //   old mesh, without a model, either mesh, or a set bone the skeleton lacks.
    bool ExchangeMesh(NiGeometry*& rpkCurrent, NiGeometry* pkNew, std::int32_t iLevel);
};

// DefaultSetNo
//   The set number of a class's default body: 1 for base class 21, else 0.
std::uint16_t DefaultSetNo(std::uint8_t ucClass);

// RebindSkin
//   A skin instance over pkSource's skin data for the skeleton of pkModel: root parent
//   pkRootParent, each bone the node of pkModel named as pkSource's bone; null when pkSource has
//   no skin data or a bone is missing.
NiSkinInstancePtr RebindSkin(const NiSkinInstance* pkSource, NiNode* pkModel,
                             NiAVObject* pkRootParent);

// ApplyUpgradeTexEffect
//   The upgrade texture effect ucEffectNo (through the model part cache) on the nodes of pkModel
//   named in apcNames: the effect node's dynamic effects cloned onto the model, and the effect
//   mesh's glow, dark and detail maps (slots 4, 1, 2; an empty one left alone) on every textured
//   geometry under each named node, each driven by a clone of the effect's texture-transform
//   controller when it has one. False when the effect has no geometry or texturing property.
bool ApplyUpgradeTexEffect(NiNode* pkModel, std::uint8_t ucEffectNo, const char* const* apcNames,
                           std::uint32_t uiNameCount);
