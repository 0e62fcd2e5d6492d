/*
 * Swaps the body, leg and shoes meshes of a character model for those of an armour set, and puts
 * an upgrade effect's maps and dynamic effects on a model. BindBodyMeshes has to run first,
 * because the exchange and texture calls work on the mesh pointers it finds. ApplySetPart and
 * RestoreDefault both go through SetParts and then SetTexture; SetParts hands the meshes to
 * ExchangeMesh, which uses RebindSkin to fit a skin to the character's skeleton. The mesh members
 * are plain pointers, and the scene graph keeps the meshes alive. ApplyUpgradeTexEffect stands
 * apart and uses none of that state.
 */
#include "client/characters/CharArmour.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "client/characters/CharClass.h"
#include "client/characters/ModelPartCache.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

constexpr int kTexturingProperty = 8;
constexpr char kBoneRootData[] = "NiBoneLOD#BoneRoot";

// The upgrade effect's maps, in the order they are taken: glow, dark, detail.
constexpr std::uint32_t kEffectSlots[3] = {NiTexturingProperty::GLOW_INDEX,
                                           NiTexturingProperty::DARK_INDEX,
                                           NiTexturingProperty::DETAIL_INDEX};

// Walks the object's controller list and takes the first bone-LOD controller. The object must not
// be null.
NiBoneLODController* BoneLodOf(NiObjectNET* pkObject) {
    for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk != nullptr;
         pkWalk = pkWalk->GetNext()) {
        if (NiBoneLODController* pkLod = NiDynamicCast<NiBoneLODController>(pkWalk)) {
            return pkLod;
        }
    }
    return nullptr;
}

// FindBoneRootLod
//   The bone-LOD controller of the first object at or below pkObject that holds the bone-root
//   string extra data; null when none does or it carries no such controller.
NiBoneLODController* FindBoneRootLod(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    // A marked object ends the descent on its branch, even when it has no controller. The null it
    // then returns lets the caller's loop go on to the next sibling.
    if (NiDynamicCast<NiStringExtraData>(pkObject->GetExtraData(kBoneRootData)) != nullptr) {
        return BoneLodOf(pkObject);
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiBoneLODController* pkLod = FindBoneRootLod(pkNode->GetAt(ui))) {
                return pkLod;
            }
        }
    }
    return nullptr;
}

NiAVObject* RootParentOf(const NiGeometry* pkMesh) {
    const NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    return pkSkin != nullptr ? pkSkin->GetRootParent() : nullptr;
}

NiTexturingProperty* TexturingOf(NiAVObject* pkObject) {
    return NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(kTexturingProperty));
}

// PutBaseMap
//   The texture as the mesh's base map (a texturing property made when missing); null empties
//   the base map.
void PutBaseMap(NiGeometry* pkMesh, NiTexture* pkTexture) {
    NiTexturingProperty* pkTexturing = TexturingOf(pkMesh);
    if (pkTexturing == nullptr) {
        // Emptying a base map that cannot exist needs no property, so none is created just to stay
        // empty.
        if (pkTexture == nullptr) {
            return;
        }
        pkTexturing = new NiTexturingProperty;
        pkMesh->AttachPropertyRef(pkTexturing);
    }
    if (pkTexture == nullptr) {
        pkTexturing->SetBaseMap(nullptr);
    } else if (NiTexturingProperty::Map* pkMap = pkTexturing->GetBaseMap()) {
        // An existing map only changes its texture, which keeps the map's other settings.
        pkMap->SetTexture(pkTexture);
    } else {
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(pkTexture, 0));
    }
    pkMesh->UpdateProperties();
}

// Depth first, in child order; a geometry passed in directly is collected itself. Empty child
// slots are skipped.
void CollectGeometries(NiAVObject* pkObject, std::vector<NiGeometry*>& rkOut) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        rkOut.push_back(pkGeometry);
    } else if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                CollectGeometries(pkChild, rkOut);
            }
        }
    }
}

} // namespace

std::uint16_t DefaultSetNo(std::uint8_t ucClass) {
    // The test is on the base class, so a class whose base is 21 gets set 1 as well, not just
    // class 21 itself.
    return GetBaseClassId(ucClass) == kSetOneBaseClass ? 1 : 0;
}

// The skin data is shared with the source; only the bone array is new. It is filled by looking up
// each source bone's name under pkModel, and one failed lookup discards the whole array, so a
// caller gets a complete skin or null.
NiSkinInstancePtr RebindSkin(const NiSkinInstance* pkSource, NiNode* pkModel,
                             NiAVObject* pkRootParent) {
    NiSkinData* pkData = pkSource != nullptr ? pkSource->GetSkinData() : nullptr;
    if (pkData == nullptr || pkModel == nullptr) {
        return nullptr;
    }
    const std::uint32_t uiBones = pkData->GetBoneCount();
    NiAVObject* const* ppkSourceBones = pkSource->GetBones();
    std::unique_ptr<NiAVObject*[]> spBones;
    // With zero bones the array stays null and the loop below does not run, so a missing source
    // array matters only when there are bones.
    if (uiBones != 0) {
        if (ppkSourceBones == nullptr) {
            return nullptr;
        }
        spBones = std::make_unique<NiAVObject*[]>(uiBones);
    }
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        const NiAVObject* pkBone = ppkSourceBones[ui];
        // An unnamed or null source bone cannot be matched and counts as missing. So does a name
        // that belongs to an object that is not a node.
        const char* pcName = pkBone != nullptr ? pkBone->GetName() : nullptr;
        NiNode* pkOwn =
            pcName != nullptr ? NiDynamicCast<NiNode>(pkModel->FindObjectByName(pcName)) : nullptr;
        if (pkOwn == nullptr) {
            // A bone the character's skeleton lacks: the skin could not be drawn.
            return nullptr;
        }
        // The index must stay that of the source, because the skin data refers to its bones by
        // position.
        spBones[ui] = pkOwn;
    }
    NiSkinInstancePtr spSkin = new NiSkinInstance(pkData, pkRootParent, std::move(spBones));
    // Same skin data, so the source's partition fits the new instance.
    spSkin->SetSkinPartition(pkSource->GetSkinPartition());
    return spSkin;
}

void CharBodyMeshes::ClearBodyMeshes() {
    m_pModel = nullptr;
    m_pBody = m_pLeg = m_pShoes = nullptr;
    m_uiLodLevels = 0;
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        m_apBodyLod[ui] = m_apLegLod[ui] = m_apShoesLod[ui] = nullptr;
    }
    m_pBoneLod = nullptr;
}

void CharBodyMeshes::BindBodyMeshes(NiNode* pkModel) {
    // ClearBodyMeshes also nulls the controller, so it is saved here and put back to let a rebind
    // keep it.
    NiBoneLODController* pkBoneLod = m_pBoneLod;
    ClearBodyMeshes();
    m_pBoneLod = pkBoneLod;
    m_pModel = pkModel;
    if (pkModel == nullptr) {
        return;
    }
    // The levels are all or nothing: if LOD0 and LOD1 exist but LOD2 does not, bAll ends false and
    // the model is treated as having no levels.
    NiNode* apLevel[kBodyLodLevels] = {};
    bool bAll = true;
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        char acName[8];
        std::snprintf(acName, sizeof(acName), "LOD%u", ui);
        apLevel[ui] = NiDynamicCast<NiNode>(pkModel->FindObjectByName(acName));
        bAll = bAll && apLevel[ui] != nullptr;
    }
    if (bAll) {
        for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
            m_apBodyLod[ui] = FindBodyMesh(apLevel[ui], "Body");
            m_apLegLod[ui] = FindBodyMesh(apLevel[ui], "Leg");
            m_apShoesLod[ui] = FindBodyMesh(apLevel[ui], "Shoes");
        }
        m_uiLodLevels = kBodyLodLevels;
        // Level 0 doubles as the current mesh. SetParts and SetTexture rely on this pairing.
        m_pBody = m_apBodyLod[0];
        m_pLeg = m_apLegLod[0];
        m_pShoes = m_apShoesLod[0];
        return;
    }
    m_pBody = FindBodyMesh(pkModel, "Body");
    m_pLeg = FindBodyMesh(pkModel, "Leg");
    m_pShoes = FindBodyMesh(pkModel, "Shoes");
}

// Returned by reference, so that ExchangeMesh can write the clone straight into the member.
NiGeometry*& CharBodyMeshes::Current(CharBodyKind eKind) {
    return eKind == BODY_KIND_BODY ? m_pBody : eKind == BODY_KIND_LEG ? m_pLeg : m_pShoes;
}

NiGeometry** CharBodyMeshes::Levels(CharBodyKind eKind) {
    return eKind == BODY_KIND_BODY  ? m_apBodyLod
           : eKind == BODY_KIND_LEG ? m_apLegLod
                                    : m_apShoesLod;
}

namespace {

NiGeometry* const* SetMeshes(const CharBodyParts* pkParts, CharBodyKind eKind) {
    return eKind == BODY_KIND_BODY  ? pkParts->m_apBody
           : eKind == BODY_KIND_LEG ? pkParts->m_apLeg
                                    : pkParts->m_apShoes;
}

} // namespace

// Works level by level when both the model and the set have levels, otherwise on the current mesh
// alone. A null set reaches the single exchange with no new mesh and returns false.
bool CharBodyMeshes::SetParts(CharBodyKind eKind, const CharBodyParts* pkParts) {
    NiGeometry*& rpkCurrent = Current(eKind);
    NiGeometry** apLevels = Levels(eKind);
    NiGeometry* const* apSet = pkParts != nullptr ? SetMeshes(pkParts, eKind) : nullptr;
    if (m_uiLodLevels != 0 && pkParts != nullptr && pkParts->m_uiLevels != 0) {
        if (m_pBoneLod == nullptr) {
            return false;
        }
        bool bDone = true;
        for (std::uint32_t ui = 0; ui < kBodyLodLevels && bDone; ui++) {
            // A set with fewer levels than the body runs out here: with m_uiLevels 2, levels 0 and
            // 1 are exchanged, level 2 gets null, and the result is false with the first two
            // already replaced.
            NiGeometry* pkNew = ui < pkParts->m_uiLevels ? apSet[ui] : nullptr;
            bDone = ExchangeMesh(apLevels[ui], pkNew, static_cast<std::int32_t>(ui));
        }
        // Level 0 may have been exchanged before a later level failed.
        rpkCurrent = apLevels[0];
        return bDone;
    }
    // Level -1 tells ExchangeMesh to leave the bone-LOD controller's entries alone.
    const bool bDone = ExchangeMesh(rpkCurrent, apSet != nullptr ? apSet[0] : nullptr, -1);
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        apLevels[ui] = nullptr;
    }
    return bDone;
}

// Everything that can fail is checked before the clone is made, so a false return leaves the scene
// and rpkCurrent untouched. After that the order matters: the controller's entries are changed
// while rpkCurrent still names the old mesh, then the parent's slot, and then the pointer itself.
bool CharBodyMeshes::ExchangeMesh(NiGeometry*& rpkCurrent, NiGeometry* pkNew, std::int32_t iLevel) {
    if (m_pModel == nullptr || rpkCurrent == nullptr || pkNew == nullptr) {
        return false;
    }
    NiNode* pkParent = rpkCurrent->GetParent();
    if (pkParent == nullptr) {
        return false;
    }
    // The clone's skin hangs from the same root parent as the old one; an old mesh without a skin
    // falls back to the model.
    NiAVObject* pkRootParent = RootParentOf(rpkCurrent);
    if (pkRootParent == nullptr) {
        pkRootParent = m_pModel;
    }
    // The skin first: a set bone the skeleton lacks fails before anything changes.
    NiSkinInstancePtr spSkin;
    if (pkNew->GetSkinInstance() != nullptr) {
        spSkin = RebindSkin(pkNew->GetSkinInstance(), m_pModel, pkRootParent);
        if (spSkin == nullptr) {
            return false;
        }
    }

    // The naming mode is a static shared by all cloning, so it is set right before each Clone call
    // instead of relying on its last value.
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<NiGeometry> spClone(static_cast<NiGeometry*>(pkNew->Clone()));
    // The clone takes over the old mesh's local placement because it will stand under the same
    // parent. The scale loses its sign, so -1 becomes 1.
    spClone->SetTranslate(rpkCurrent->GetTranslate());
    spClone->SetRotate(rpkCurrent->GetRotate());
    spClone->SetScale(std::fabs(rpkCurrent->GetScale()));
    // This replaces whatever skin the clone brought along, which would refer to the set's bones.
    // For an unskinned set mesh spSkin is null.
    spClone->SetSkinInstance(spSkin);

    if (iLevel >= 0) {
        NiBoneLODController* pkOwn = FindBoneRootLod(RootParentOf(rpkCurrent));
        NiBoneLODController* pkSets = FindBoneRootLod(RootParentOf(pkNew));
        // The controller found from the old mesh is used only if the set's has the same number of
        // levels and that number covers iLevel. With 3 on both sides level 2 passes; with 3
        // against 2 the stored m_pBoneLod is used instead.
        const bool bBoth = pkOwn != nullptr && pkSets != nullptr &&
                           pkOwn->GetNumberOfBoneLODs() == pkSets->GetNumberOfBoneLODs() &&
                           pkOwn->GetNumberOfBoneLODs() > static_cast<std::uint32_t>(iLevel);
        // The character's controller must not keep the mesh that is going away, so its entries
        // follow the exchange even when the set carries no matching controller.
        NiBoneLODController* pkLod = bBoth ? pkOwn : m_pBoneLod;
        if (pkLod != nullptr) {
            pkLod->ReplaceSkin(static_cast<std::uint32_t>(iLevel), rpkCurrent, spClone, spSkin);
            pkLod->ReplaceShape(rpkCurrent, spClone);
        }
    }

    // Holds the old mesh until the function returns, since SetAt drops the parent's reference and
    // may otherwise destroy it while rpkCurrent still points to it.
    NiRefPtr<NiAVObject> spOld = rpkCurrent;
    // Writing into the same slot keeps the order of the parent's children. The parent now holds
    // the clone, which rpkCurrent, a plain pointer, depends on once spClone goes out of scope.
    for (std::uint32_t ui = 0; ui < pkParent->GetChildCount(); ui++) {
        if (pkParent->GetAt(ui) == rpkCurrent) {
            pkParent->SetAt(ui, spClone);
            break;
        }
    }
    rpkCurrent = spClone;
    // The hook runs before the updates, so property changes it makes on the clone are picked up by
    // them.
    OnMeshAttached(spClone);
    spClone->UpdateProperties();
    spClone->UpdateEffects();
    spClone->Update(0.0f, false);
    return true;
}

bool CharBodyMeshes::SetTexture(CharBodyKind eKind, NiTexture* pkTexture) {
    NiGeometry* pkCurrent = Current(eKind);
    if (pkCurrent == nullptr) {
        return false;
    }
    PutBaseMap(pkCurrent, pkTexture);
    NiGeometry** apLevels = Levels(eKind);
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        // Level 0 is normally the current mesh, which already has the texture.
        if (apLevels[ui] != nullptr && apLevels[ui] != pkCurrent) {
            PutBaseMap(apLevels[ui], pkTexture);
        }
    }
    return true;
}

bool CharBodyMeshes::ApplySetPart(std::uint32_t uiPosition, const CharBodyParts* pkParts,
                                  NiTexture* pkTexture) {
    CharBodyKind eKind;
    // The positions come in pairs per kind: 20, for example, selects the legs. An unknown position
    // returns before any mesh or texture is touched.
    switch (uiPosition) {
    case 7:
    case 8:
        eKind = BODY_KIND_BODY;
        break;
    case 19:
    case 20:
        eKind = BODY_KIND_LEG;
        break;
    case 21:
    case 22:
        eKind = BODY_KIND_SHOES;
        break;
    default:
        return false;
    }
    // The exchange result is stored first and tested last, so the texture is put on even when the
    // exchange failed; testing it first would skip SetTexture.
    const bool bExchanged = SetParts(eKind, pkParts);
    return SetTexture(eKind, pkTexture) && bExchanged;
}

bool CharBodyMeshes::RestoreDefault(CharBodyKind eKind, std::uint8_t ucClass,
                                    std::uint8_t ucGender) {
    const CharBodyParts* pkParts =
        ModelPartCache::GetInstance().GetSetParts(ucClass, ucGender, DefaultSetNo(ucClass));
    const bool bExchanged = SetParts(eKind, pkParts);
    NiTexture* pkTexture = nullptr;
    // The texture is read from the cached set's own mesh, not from the clone. Without a set, a
    // mesh, a texturing property or a base map it stays null, and SetTexture then empties the base
    // map.
    if (pkParts != nullptr) {
        if (NiGeometry* pkMesh = SetMeshes(pkParts, eKind)[0]) {
            NiTexturingProperty* pkTexturing = TexturingOf(pkMesh);
            NiTexturingProperty::Map* pkMap =
                pkTexturing != nullptr ? pkTexturing->GetBaseMap() : nullptr;
            pkTexture = pkMap != nullptr ? pkMap->GetTexture() : nullptr;
        }
    }
    return SetTexture(eKind, pkTexture) && bExchanged;
}

// Returns false before changing the model if the model, the effect or the effect's texturing is
// missing. Past those checks the result is true, even when none of the names is found.
bool ApplyUpgradeTexEffect(NiNode* pkModel, std::uint8_t ucEffectNo, const char* const* apcNames,
                           std::uint32_t uiNameCount) {
    NiNode* pkEffect = ModelPartCache::GetInstance().GetUpgradeTexEffect(ucEffectNo);
    if (pkModel == nullptr || pkEffect == nullptr) {
        return false;
    }
    NiGeometry* pkEffectMesh = FindFirstBodyGeometry(pkEffect);
    NiTexturingProperty* pkEffectTexturing =
        pkEffectMesh != nullptr ? TexturingOf(pkEffectMesh) : nullptr;
    if (pkEffectTexturing == nullptr) {
        return false;
    }

    if (NiNode* pkEffectNode = NiDynamicCast<NiNode>(pkEffect->FindObjectByName("EffectNode"))) {
        for (std::uint32_t ui = 0; ui < pkEffectNode->GetChildCount(); ui++) {
            NiDynamicEffect* pkLight = NiDynamicCast<NiDynamicEffect>(pkEffectNode->GetAt(ui));
            if (pkLight == nullptr) {
                // Children that are not dynamic effects are passed over.
                continue;
            }
            NiObjectNET::ms_uiCloneNaming = 1;
            NiRefPtr<NiDynamicEffect> spClone(static_cast<NiDynamicEffect*>(pkLight->Clone()));
            // The model holds the clone as a child; the effect link itself is not counted.
            pkModel->AttachChild(spClone);
            // The link is made from both ends: the effect lists the model as affected, and the
            // model lists the effect.
            spClone->AttachAffectedNode(pkModel);
            pkModel->AttachEffect(spClone);
        }
        // One update after the loop covers all the effects attached in it.
        pkModel->UpdateEffects();
    }

    // The textures are looked up once and shared by the geometries below. A slot without a map or
    // texture stays null, which later leaves that slot of the geometry as it was.
    NiTexture* apTextures[3] = {};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiTexturingProperty::Map* pkMap = pkEffectTexturing->GetMap(kEffectSlots[ui]);
        apTextures[ui] = pkMap != nullptr ? pkMap->GetTexture() : nullptr;
    }
    NiTextureTransformController* pkTransform = nullptr;
    for (NiTimeController* pkWalk = pkEffectTexturing->GetControllers(); pkWalk != nullptr;
         pkWalk = pkWalk->GetNext()) {
        // The assignment sits inside the test, so pkTransform is the first match or, when the list
        // runs out, null again.
        if ((pkTransform = NiDynamicCast<NiTextureTransformController>(pkWalk)) != nullptr) {
            break;
        }
    }

    // A null name array means no passes, so only the dynamic effects are applied. Null names and
    // names not found are skipped one by one.
    for (std::uint32_t uiName = 0; apcNames != nullptr && uiName < uiNameCount; uiName++) {
        NiAVObject* pkNamed =
            apcNames[uiName] != nullptr ? pkModel->FindObjectByName(apcNames[uiName]) : nullptr;
        if (pkNamed == nullptr) {
            continue;
        }
        std::vector<NiGeometry*> kGeometries;
        CollectGeometries(pkNamed, kGeometries);
        for (NiGeometry* pkGeometry : kGeometries) {
            NiTexturingProperty* pkTexturing = TexturingOf(pkGeometry);
            if (pkTexturing == nullptr) {
                continue;
            }
            for (std::uint32_t ui = 0; ui < 3; ui++) {
                if (apTextures[ui] == nullptr) {
                    continue;
                }
                // Each pass makes a new map around the shared texture, so a transform driven on it
                // does not move the effect's own map.
                pkTexturing->SetMap(kEffectSlots[ui],
                                    new NiTexturingProperty::Map(apTextures[ui], 0));
            }
            // Has to follow the loop, because the flag depends on which maps the property now
            // holds.
            pkTexturing->UpdateMultiTextureFlag();
            if (pkTransform != nullptr) {
                // The clone drives the new map in the slot the effect's controller drives.
                NiObjectNET::ms_uiCloneNaming = 1;
                NiRefPtr<NiTextureTransformController> spDriver(
                    static_cast<NiTextureTransformController*>(pkTransform->Clone()));
                spDriver->SetTarget(pkTexturing);
                // The map is fetched from this geometry's property after the slots were filled;
                // fetched earlier, it would be the map that SetMap replaced. A controller that
                // uses a shader map is not given a target map here.
                if (!pkTransform->GetUsesShaderMap()) {
                    spDriver->SetTargetMap(pkTexturing->GetMap(pkTransform->GetMapSlot()),
                                           pkTexturing);
                }
            }
            pkGeometry->UpdateProperties();
        }
    }
    return true;
}
