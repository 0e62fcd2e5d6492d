/*
 * Builds, empties and releases the scene tree that the world hangs its objects in. BuildLayers
 * creates the nodes once, and the layer getters call it first, so the first request for a layer
 * builds the whole tree. ClearLayers empties layers but keeps their nodes and puts in a new
 * terrain, while ReleaseLayers drops the nodes, after which a getter builds them again. Both pass
 * the changed terrain on through BindDecalsToTerrain, since the decals hold plain pointers to it.
 * The player house has a root node of its own with a separate lifetime.
 */
#include <cstring>

#include "client/characters/GroundItemManager.h"
#include "client/world/BlobShadow.h"
#include "client/world/SkillAreaMark.h"
#include "client/world/World.h"
#include "client/world/palette/TexturePalette.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// Detaches every child of a node from the back, so the slots need no compaction.
void DetachChildren(NiNode* pkNode) {
    // Null is accepted because ReleaseLayers and ClearMiniHouseObjects may run before their nodes
    // exist.
    if (pkNode == nullptr) {
        return;
    }
    for (std::uint32_t ui = pkNode->GetChildCount(); ui > 0; ui--) {
        pkNode->DetachChildAt(ui - 1);
    }
}

} // namespace

bool World::BuildLayers() {
    // The scene root stands for the whole tree: once it is set, every later call from a getter
    // returns here.
    if (m_spSceneRoot) {
        return true;
    }
    // 1. The plain layer nodes; the effect child hangs under the effect root.
    m_spSceneRoot = new NiNode;
    m_spCharLayer = new NiNode;
    m_spGroundItemLayer = new NiNode;
    m_spTerrainLayer = new NiNode;
    m_spDecalLayer = new NiNode;
    m_spWaterLayer = new NiNode;
    m_spEffectRoot = new NiNode;
    m_spSkyLayer = new NiNode;
    m_spMainGroup = new NiNode;
    m_spCharLayer2 = new NiNode;
    m_spEffectChild = new NiNode;
    m_spMiniHouseLayer = new NiNode;
    m_spCharGroup = new NiNode;
    m_spEffectRoot->AttachChild(m_spEffectChild, true);

    // 2. The fading-object node with the ground objects and the two object grids.
    m_spFadingNode = new NiSortAdjustNode;
    m_spFadingNode->SetName("[PN]");
    m_spFadingNode->SetSortingMode(NiSortAdjustNode::SORTING_ON);
    m_spGroundObjectLayer = new NiNode;
    m_aspGridNodes[0] = new NiNode;
    m_aspGridNodes[1] = new NiNode;
    m_spFadingNode->AttachChild(m_spGroundObjectLayer, true);
    m_spFadingNode->AttachChild(m_aspGridNodes[0], true);
    m_spFadingNode->AttachChild(m_aspGridNodes[1], true);

    // 3. The decals multiply what lies under them, unlit by fog.
    NiRefPtr<NiAlphaProperty> spDecalAlpha = new NiAlphaProperty;
    spDecalAlpha->SetAlphaBlending(true);
    // The result is the ground colour times the decal colour: ground 0.8 under a decal of 0.5
    // becomes 0.4, and a white texel leaves the ground unchanged.
    spDecalAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    spDecalAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    spDecalAlpha->SetAlphaTesting(true);
    spDecalAlpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    // Alpha must be greater than the reference, so a texel of alpha 8 is dropped and one of 9 is
    // drawn.
    spDecalAlpha->SetTestRef(8);
    m_spDecalLayer->AttachPropertyRef(spDecalAlpha);
    NiRefPtr<NiVertexColorProperty> spDecalColors = new NiVertexColorProperty;
    // As emissive colour the vertex colours show without any light falling on the decal.
    spDecalColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spDecalColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spDecalLayer->AttachPropertyRef(spDecalColors);
    NiRefPtr<NiFogProperty> spDecalFog = new NiFogProperty;
    // The ground below already carries its fog; fog on the decal would change the colour it is
    // multiplied by.
    spDecalFog->SetFog(false);
    m_spDecalLayer->AttachPropertyRef(spDecalFog);

    // 4. The tree under the main group and the scene root.
    m_spTerrainSort = new NiSortAdjustNode;
    m_spTerrainSort->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    m_spObjectGroup = new NiNode;
    m_spCharGroupSpare = new NiNode;
    m_spTerrainLayer->AttachChild(m_spTerrainSort, true);
    // On a fresh node the children fill the slots in call order, so the terrain precedes the
    // fading objects, and the decals come after the whole object group.
    m_spObjectGroup->AttachChild(m_spTerrainLayer, true);
    m_spObjectGroup->AttachChild(m_spFadingNode, true);
    m_spMainGroup->AttachChild(m_spObjectGroup, true);
    m_spMainGroup->AttachChild(m_spCharGroup, true);
    m_spCharGroup->AttachChild(m_spCharLayer, true);
    m_spCharGroup->AttachChild(m_spCharGroupSpare, true);
    m_spMainGroup->AttachChild(m_spDecalLayer, true);
    m_spMainGroup->AttachChild(m_spGroundItemLayer, true);
    m_spCharGroup->AttachChild(m_spMiniHouseLayer, true);
    m_spSkyObject = nullptr;
    m_spMainGroup->AttachChild(m_spWaterLayer, true);
    m_spMainGroup->AttachChild(m_spEffectRoot, true);
    m_spSceneRoot->AttachChild(m_spMainGroup, true);
    // The second character layer hangs beside the main group, so culling the main group leaves its
    // characters visible.
    m_spSceneRoot->AttachChild(m_spCharLayer2, true);

    // 5. The spare nodes and the scene root's properties; the sky is drawn behind everything.
    m_aspRootSpare[0] = new NiNode;
    m_aspRootSpare[1] = new NiNode;
    m_spSceneRoot->AttachChild(m_aspRootSpare[0], true);
    m_spSceneRoot->AttachChild(m_aspRootSpare[1], true);
    NiRefPtr<NiVertexColorProperty> spRootColors = new NiVertexColorProperty;
    // Properties pass down the tree until a nearer node sets its own, so these colours hold
    // everywhere except below nodes such as the decal layer.
    spRootColors->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    spRootColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spSceneRoot->AttachPropertyRef(spRootColors);
    NiRefPtr<NiMaterialProperty> spRootMaterial = new NiMaterialProperty;
    spRootMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spRootMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spRootMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    spRootMaterial->SetAlpha(1.0f);
    m_spSceneRoot->AttachPropertyRef(spRootMaterial);
    // The fog setters may have run before the build: their property becomes the root's.
    if (!m_spFog) {
        m_spFog = new NiFogProperty;
    }
    // These starting values are written to a property that existed before the build as well.
    m_spFog->SetFog(true);
    m_spFog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    m_spFog->SetDepth(0.6f);
    m_spFog->SetFogColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spSceneRoot->AttachPropertyRef(m_spFog);
    NiRefPtr<NiZBufferProperty> spSkyDepth = new NiZBufferProperty;
    // With test and write both off the sky is not hidden by depth and hides nothing drawn after
    // it.
    spSkyDepth->SetZBufferTest(false);
    spSkyDepth->SetZBufferWrite(false);
    m_spSkyLayer->AttachPropertyRef(spSkyDepth);

    // 6. The pick-only geometry, never drawn.
    m_spCollisionLayer = new NiNode;
    // None of these pick nodes is attached to the scene root, so an update of the root does not
    // reach them and their world data has to be brought up to date separately.
    m_spCollisionLayer2 = new NiNode;
    m_aspPickSpare[0] = new NiNode;
    m_aspPickSpare[1] = new NiNode;

    // 7. No light group is taken.
    for (LightGroup& kGroup : m_akLightGroups) {
        kGroup = LightGroup();
    }
    m_pkTerrain = std::make_unique<KtRdTerrain>();
    if (!m_spTexturePalette) {
        // A palette set earlier, for instance by ResetTables, is kept.
        m_spTexturePalette = new TexturePalette(false);
    }
    return true;
}

void World::ClearLayers(bool bClearEffectChild) {
    if (!m_spSceneRoot) {
        return;
    }
    ClearCharNodes();
    DetachChildren(m_spGroundItemLayer);
    // The entries go together with the nodes; otherwise PickItemAndHouseObject's list would still
    // name items that are no longer in the scene.
    g_kGroundItems.Clear();
    DetachChildren(m_spMiniHouseLayer);
    ClearMiniHouseObjects();
    DetachChildren(m_spDecalLayer);
    DetachChildren(m_spGroundObjectLayer);
    DetachChildren(m_spTerrainSort);
    DetachChildren(m_aspGridNodes[0]);
    DetachChildren(m_aspGridNodes[1]);
    // The sky object is a child of the effect root, which is not emptied here, so it has to be
    // taken out by itself. Other direct children of that root stay.
    if (m_spSkyObject) {
        m_spEffectRoot->DetachChild(m_spSkyObject);
        m_spSkyObject = nullptr;
    }
    DetachChildren(m_spSkyLayer);
    DetachChildren(m_spWaterLayer);
    // The effect child's contents survive unless the caller asks for their removal.
    if (bClearEffectChild) {
        DetachChildren(m_spEffectChild);
    }
    DetachChildren(m_aspPickSpare[0]);
    DetachChildren(m_aspPickSpare[1]);
    DetachChildren(m_spCollisionLayer2);
    DetachChildren(m_spCollisionLayer);
    m_pkTerrain = std::make_unique<KtRdTerrain>();
    // Must follow the replacement at once: the assignment has destroyed the old terrain, and the
    // decals still point to it.
    BindDecalsToTerrain();
}

void World::BindDecalsToTerrain() {
    KtRdTerrain* pkTerrain = m_pkTerrain.get();
    // The ring, the skill area mark and each blob shadow keep a plain pointer, so a new holder of
    // the terrain has to be added here. The pointer may be null, as it is when called from
    // ReleaseLayers.
    SetRingTerrain(pkTerrain);
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetTerrain(pkTerrain);
    }
    for (const NiRefPtr<BlobShadow>& spShadow : m_kBlobShadows) {
        spShadow->GetDecal().m_pkTerrain = pkTerrain;
    }
}

void World::ReleaseLayers() {
    DetachChildren(m_spCharLayer);
    ReleaseCharacterPlacement();
    // A node member that is added to BuildLayers belongs in this list too, or the old node
    // outlives the tree. The house root is left to ReleaseMiniHouse, and m_spFog stays for the
    // next build.
    for (NiRefPtr<NiNode>* pspNode :
         {&m_spSceneRoot,      &m_spMainGroup,       &m_spCharLayer2,    &m_aspRootSpare[0],
          &m_aspRootSpare[1],  &m_spObjectGroup,     &m_spTerrainLayer,  &m_spGroundObjectLayer,
          &m_aspGridNodes[0],  &m_aspGridNodes[1],   &m_spCharGroup,     &m_spCharGroupSpare,
          &m_spCharLayer,      &m_spMiniHouseLayer,  &m_spDecalLayer,    &m_spGroundItemLayer,
          &m_spWaterLayer,     &m_spEffectRoot,      &m_spEffectChild,   &m_spSkyLayer,
          &m_spCollisionLayer, &m_spCollisionLayer2, &m_aspPickSpare[0], &m_aspPickSpare[1]}) {
        *pspNode = nullptr;
    }
    // These members have other pointer types and cannot stand in the list above.
    m_spTerrainSort = nullptr;
    m_spFadingNode = nullptr;
    m_spSkyObject = nullptr;
    for (LightGroup& kGroup : m_akLightGroups) {
        kGroup = LightGroup();
    }
    m_pkTerrain.reset();
    // The terrain is gone by now, so this hands null to all its holders.
    BindDecalsToTerrain();
    m_spTexturePalette = nullptr;
}

void World::ResetTables() {
    ClearOccluders();
    m_spTexturePalette = new TexturePalette(false);
}

void World::SetSkyObject(NiAVObject* pkObject) {
    NiNode* pkEffectRoot = GetEffectRoot();
    // The member still holds a reference during the detach, which keeps the object alive even when
    // the same one is set again. Null just removes the sky.
    if (m_spSkyObject) {
        pkEffectRoot->DetachChild(m_spSkyObject);
    }
    m_spSkyObject = pkObject;
    if (pkObject != nullptr) {
        pkEffectRoot->AttachChild(pkObject, true);
    }
}

NiNode* World::GetSceneRoot() {
    // The returned pointer is not an owning one and goes stale with ReleaseLayers; the getters
    // below work the same way.
    BuildLayers();
    return m_spSceneRoot;
}
NiNode* World::GetMainGroup() {
    BuildLayers();
    return m_spMainGroup;
}
NiNode* World::GetCharLayer2() {
    BuildLayers();
    return m_spCharLayer2;
}
NiNode* World::GetRootSpare(std::uint32_t uiIndex) {
    BuildLayers();
    // The mask keeps the index within the two slots: 2 gives slot 0 and 3 gives slot 1.
    return m_aspRootSpare[uiIndex & 1];
}
NiNode* World::GetObjectGroup() {
    BuildLayers();
    return m_spObjectGroup;
}
NiNode* World::GetTerrainLayer() {
    BuildLayers();
    return m_spTerrainLayer;
}
NiSortAdjustNode* World::GetTerrainSortNode() {
    BuildLayers();
    return m_spTerrainSort;
}
NiSortAdjustNode* World::GetFadingNode() {
    BuildLayers();
    return m_spFadingNode;
}
NiNode* World::GetGroundObjectLayer() {
    BuildLayers();
    return m_spGroundObjectLayer;
}
NiNode* World::GetAnimatedGridNode() {
    BuildLayers();
    return m_aspGridNodes[0];
}
NiNode* World::GetStaticGridNode() {
    BuildLayers();
    return m_aspGridNodes[1];
}
NiNode* World::GetCharGroup() {
    BuildLayers();
    return m_spCharGroup;
}
NiNode* World::GetCharGroupSpare() {
    BuildLayers();
    return m_spCharGroupSpare;
}
NiNode* World::GetCharLayer() {
    BuildLayers();
    return m_spCharLayer;
}
NiNode* World::GetMiniHouseLayer() {
    BuildLayers();
    return m_spMiniHouseLayer;
}
NiNode* World::GetDecalLayer() {
    BuildLayers();
    return m_spDecalLayer;
}
NiNode* World::GetGroundItemLayer() {
    BuildLayers();
    return m_spGroundItemLayer;
}
NiNode* World::GetWaterLayer() {
    BuildLayers();
    return m_spWaterLayer;
}
NiNode* World::GetEffectRoot() {
    BuildLayers();
    return m_spEffectRoot;
}
NiNode* World::GetEffectChild() {
    BuildLayers();
    return m_spEffectChild;
}
NiNode* World::GetEffectSceneRoot() {
    NiNode* pkEffectRoot = GetEffectRoot();
    // The node is searched by name on each call instead of being kept in a member, so repeated
    // calls return the same node as long as it hangs under the effect root.
    for (std::uint32_t ui = 0; ui < pkEffectRoot->GetChildCount(); ui++) {
        NiNode* pkChild = NiDynamicCast<NiNode>(pkEffectRoot->GetAt(ui));
        if (pkChild != nullptr && pkChild->GetName() != nullptr &&
            std::strcmp(pkChild->GetName(), kEffectSceneRootName) == 0) {
            return pkChild;
        }
    }
    // The smart pointer holds the node until the effect root has taken its own reference, which
    // keeps the returned plain pointer valid after the local one ends.
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(kEffectSceneRootName);
    pkEffectRoot->AttachChild(spRoot, true);
    return spRoot;
}
NiNode* World::GetSkyLayer() {
    BuildLayers();
    return m_spSkyLayer;
}
NiNode* World::GetCollisionLayer() {
    BuildLayers();
    return m_spCollisionLayer;
}
NiNode* World::GetCollisionLayer2() {
    BuildLayers();
    return m_spCollisionLayer2;
}
NiNode* World::GetPickSpare(std::uint32_t uiIndex) {
    BuildLayers();
    return m_aspPickSpare[uiIndex & 1];
}

std::uint32_t World::InitMiniHouse(NiNode* pkRoot) {
    if (pkRoot == nullptr) {
        return 2;
    }
    // The old root is taken out of its parent first; otherwise it would stay in the scene with its
    // objects while m_spMiniHouseRoot names the new one.
    if (m_spMiniHouseRoot && m_spMiniHouseRoot->GetParent() != nullptr) {
        m_spMiniHouseRoot->GetParent()->DetachChild(m_spMiniHouseRoot);
    }
    m_spMiniHouseRoot = new NiNode;
    pkRoot->AttachChild(m_spMiniHouseRoot, true);
    m_uiMiniHouseActivity = 0;
    return 1;
}

std::uint32_t World::ReleaseMiniHouse() {
    // Works without a root as well, so a release before InitMiniHouse, or a second one, still
    // returns 1.
    ClearMiniHouseObjects();
    if (m_spMiniHouseRoot && m_spMiniHouseRoot->GetParent() != nullptr) {
        m_spMiniHouseRoot->GetParent()->DetachChild(m_spMiniHouseRoot);
    }
    m_spMiniHouseRoot = nullptr;
    m_uiMiniHouseActivity = 0;
    return 1;
}

void World::ClearMiniHouseObjects() {
    DetachChildren(m_spMiniHouseRoot);
}

namespace {

// RoomText
//   The text of the field at the offset: up to its first zero byte, at most uiMax characters.
std::string RoomText(const std::array<std::uint8_t, World::kRoomRecordSize>& kRecord,
                     std::size_t uiOffset, std::size_t uiMax) {
    const char* pcText = reinterpret_cast<const char*>(kRecord.data() + uiOffset);
    // A field that is full has no zero byte, so the length is capped at uiMax. The offset plus
    // uiMax must stay within the record.
    return std::string(pcText, strnlen(pcText, uiMax));
}

} // namespace

void World::SetHouseRecordFields(std::array<std::uint8_t, kRoomRecordSize> kRecord) {
    constexpr std::size_t kPasswordOffset = 1;
    constexpr std::size_t kTitleOffset = 10;
    // Byte 0 is the limit, the password starts at byte 1 and the title at byte 10. A record that
    // begins with 4, 'a', 'b', 0 gives limit 4 and password "ab".
    m_ucOwnRoomLimit = kRecord[0];
    m_kOwnRoomPassword = RoomText(kRecord, kPasswordOffset, kRoomPasswordMax);
    m_kOwnRoomTitle = RoomText(kRecord, kTitleOffset, kRoomTitleMax);
}

void World::UpdateMiniHouse(float fTime) {
    // Before InitMiniHouse and after ReleaseMiniHouse there is no root, and the call does nothing.
    if (m_spMiniHouseRoot) {
        m_spMiniHouseRoot->Update(fTime);
    }
}
