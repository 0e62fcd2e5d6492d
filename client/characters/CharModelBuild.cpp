// A character's model: the actor chosen for what the character is, the model bound into the
// character's node tree with everything that depends on it, the per-frame layer update with
// its idle skip, and the change into a monster's shape and back.

#include <cstring>
#include <ctime>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharGameHooks.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/game/base/GameTableLookups.h"
#include "engine-ext/RouteQuery.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionProxies.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The look sequences, in the order of m_apLookSequence.
constexpr std::uint32_t kLookSequenceIds[4] = {203020, 203010, 203030, 203040};
constexpr std::int32_t kLookPriority = 3;
constexpr float kLookWeight = 0.5f;

// The jump records of the action file, in the jump state's order.
constexpr const char* kJumpRecords[5] = {"JumpStand_JumpStart", "JumpRun_JumpStart",
                                         "Jump_DownHill", "JumpStand_Land", "JumpRun_Land"};

// The view row's NPC view id and greyscale byte; the NPC view record's model kind, mob id,
// appearance bytes and item names.
constexpr std::uint32_t kViewNpcViewOffset = 174;
constexpr std::uint32_t kViewGreyscaleOffset = 180;
constexpr std::uint32_t kNpcViewKindOffset = 2;
constexpr std::uint32_t kNpcViewMobOffset = 6;
// Offset 6 is read in two ways: as a 16-bit mob id when the kind is 5, and as the gender byte when
// the kind is below 4. The kind has to be checked before either read.
constexpr std::uint32_t kNpcViewGenderOffset = 6;
constexpr std::uint32_t kNpcViewFaceOffset = 8;
constexpr std::uint32_t kNpcViewHairOffset = 9;
constexpr std::uint32_t kNpcViewColourOffset = 10;
constexpr std::uint32_t kNpcViewNamesOffset = 24;
constexpr std::uint32_t kNpcViewNameCount = 19;
// The names lie back to back from offset 24. The last one, index 18, starts at 24 + 18 * 32 = 600,
// so the record is read up to byte 632.
constexpr std::uint32_t kNpcViewNameSize = 32;

// The model kinds of an NPC view record.
constexpr std::uint32_t kNpcKindOwnLook = 4;
constexpr std::uint32_t kNpcKindMonster = 5;
// Indexed by the model kind itself, so a kind must be below 4 before it is used here; kind 2 gives
// class 11.
constexpr std::uint8_t kNpcKindClass[4] = {1, 6, 11, 16};

// The look positions the 19 item names of a dressed NPC go to, in the order of the names.
constexpr std::uint32_t kNamePositions[kNpcViewNameCount] = {2,  4,  3,  5,  6,  9,  8,  7,  1, 11,
                                                             10, 12, 13, 14, 15, 16, 17, 18, 19};

// "MobInfo.brn": the key name, the NPC flag and the kind.
constexpr std::uint32_t kMobKeyNameOffset = 2;
constexpr std::uint32_t kMobNpcFlagOffset = 82;
constexpr std::uint32_t kMobKindOffset = 99;
constexpr const char* kUnshadedGate = "KQ_Gate5";

// The wire template of the collision proxies of effect nodes.
constexpr const char* kWireTemplate = "WireABVTemp";

// The show masks of OnModelBuilt: the eyes closed, then open.
constexpr std::uint8_t kEyesClosedMask = 17;
constexpr std::uint8_t kEyesOpenMask = 0;

// The quest-sign kinds that keep an idle NPC animated.
bool IsSignShown(const NpcQuestSign& kSign) {
    // The kind is put together from four bytes, lowest first: bytes 8 to 11 holding 5, 0, 0, 0
    // give 5. UpdateInLayer does not skip the animation of an NPC whose sign has one of the kinds
    // below.
    const std::uint32_t uiKind = static_cast<std::uint32_t>(kSign.m_aucState[8]) |
                                 static_cast<std::uint32_t>(kSign.m_aucState[9]) << 8 |
                                 static_cast<std::uint32_t>(kSign.m_aucState[10]) << 16 |
                                 static_cast<std::uint32_t>(kSign.m_aucState[11]) << 24;
    return uiKind == 4 || uiKind == 5 || uiKind == 6 || uiKind == 8;
}

// HideObjectsNamed
//   Every object of the subtree with the name is app-culled.
void HideObjectsNamed(NiAVObject* pkObject, const char* pcName) {
    // Empty child slots of an NiNode come back as null, so the recursion must accept them.
    if (pkObject == nullptr) {
        return;
    }
    if (pkObject->GetName() != nullptr && std::strcmp(pkObject->GetName(), pcName) == 0) {
        pkObject->SetAppCulled(true);
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return;
    }
    // The search goes on below an object that matched, so nested objects of the same name are
    // flagged too.
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        HideObjectsNamed(pkNode->GetAt(i), pcName);
    }
}

} // namespace

// Returns true when the house model was shown or an actor was bound through OnModelBuilt.
// uiActorMode reaches the cache just for an untransformed player; the other class actors are
// requested with 0.
bool Char::BuildModel(bool bRefreshEquipment, std::uint32_t uiActorMode) {
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    if (IsTransformed()) {
        if (m_bIsPlayer == 0) {
            return false;
        }
        m_kActionSlot[0].Reset();
        m_kActionSlot[1].Reset();
        // While transformed, m_kLook.m_ucClass is 0, so the actor and the action file are looked
        // up by the saved class. OnModelBuilt is not run on this path.
        m_spActorManager = kCache.GetCharActor(m_ucSavedClassId, m_kLook.m_ucGender, 0);
        m_kActionSlot[0].m_pkActionFile = FindClassActionFile(m_ucSavedClassId, m_kLook.m_ucGender);
        m_kActionSlot[0].SetOwner(this);
        m_kActionSlot[2].SetOwner(this);
        return false;
    }
    ShowCharacterNodes(true);
    if (IsInHouseMode()) {
        m_bStateChanged = 1;
        ShowHouseModel(nullptr);
        StopFade();
        // Changes in the node tree take effect for properties and lights after these two calls;
        // the Update then brings the world transforms up to date.
        m_spRootNode->UpdateProperties();
        m_spRootNode->UpdateEffects();
        m_spRootNode->Update(0.0f);
        return true;
    }
    m_kActionSlot[0].Reset();
    m_kActionSlot[1].Reset();
    NiKFMAnimatorPtr spActor;
    ActionFile* pkActionFile = nullptr;
    if (m_bIsPlayer != 0) {
        spActor = kCache.GetCharActor(m_kLook.m_ucClass, m_kLook.m_ucGender, uiActorMode);
        pkActionFile = FindClassActionFile(m_kLook.m_ucClass, m_kLook.m_ucGender);
    } else {
        std::uint16_t usNpcView = 0xFFFF;
        const std::uint8_t* pucNpcView = RowU16(m_pMobViewInfo, kViewNpcViewOffset, usNpcView)
                                             ? FindNpcViewInfo(usNpcView)
                                             : nullptr;
        const std::uint32_t uiKind = RowU32Or(pucNpcView, kNpcViewKindOffset, kNpcKindMonster);
        // Kind 5 borrows the model of the mob named in the record, which may differ from the
        // character's own m_usMobId. Without a record uiKind is 5 as well, so the pointer is
        // tested too and such a monster goes to the last branch.
        if (pucNpcView != nullptr && uiKind == kNpcKindMonster) {
            std::uint16_t usMob = 0xFFFF;
            RowU16(pucNpcView, kNpcViewMobOffset, usMob);
            spActor = kCache.GetMobActor(usMob);
            pkActionFile = FindMobActionFile(usMob);
        } else if (pucNpcView != nullptr) {
            SetEquipLookFromNames(pucNpcView);
            CharAppearance kAppearance;
            // An NPC of kind 4 mirrors the player's class, gender and hair. Without a main
            // character it keeps the defaults of CharAppearance, as it does for kinds above 5.
            if (uiKind == kNpcKindOwnLook && g_PKMAINCHAR != nullptr) {
                kAppearance.SetClassId(g_PKMAINCHAR->m_kLook.m_ucClass);
                kAppearance.SetGender(g_PKMAINCHAR->m_kLook.m_ucGender);
                kAppearance.SetHairId(g_PKMAINCHAR->m_kLook.m_ucHairId);
                kAppearance.SetHairColor(g_PKMAINCHAR->m_kLook.m_ucHairColour);
            } else if (uiKind < 4) {
                kAppearance.SetClassId(kNpcKindClass[uiKind]);
                kAppearance.SetGender(RowU8Or(pucNpcView, kNpcViewGenderOffset, 1));
                kAppearance.SetFace(RowU8Or(pucNpcView, kNpcViewFaceOffset, 0));
                kAppearance.SetHairId(RowU8Or(pucNpcView, kNpcViewHairOffset, 0));
                kAppearance.SetHairColor(RowU8Or(pucNpcView, kNpcViewColourOffset, 0));
            }
            // The mob id is carried around SetFromAppearance, so the look keeps the monster's
            // identity whatever that call writes into it.
            const std::uint16_t usMob = m_kLook.m_usMobId;
            SetFromAppearance(m_kLook, kAppearance);
            m_kLook.m_usMobId = usMob;
            spActor = kCache.GetCharActor(m_kLook.m_ucClass, m_kLook.m_ucGender, 0);
            pkActionFile = FindClassActionFile(m_kLook.m_ucClass, m_kLook.m_ucGender);
        } else {
            spActor = kCache.GetMobActor(m_kLook.m_usMobId);
            pkActionFile = FindMobActionFile(m_kLook.m_usMobId);
        }
    }
    // Slot 0 gets its file before the actor is tested, because ArmJump reads it during
    // OnModelBuilt. A build that ends without an actor has therefore already replaced the file.
    m_kActionSlot[0].m_pkActionFile = pkActionFile;
    m_kActionSlot[0].SetOwner(this);
    m_kActionSlot[2].SetOwner(this);
    if (IsNpcWithRole5() || HasPlayerPoses()) {
        m_spRootNode->SetAppCulled(false);
    }
    // Without an actor the previous m_spActorManager stays in place and nothing is bound again.
    if (spActor == nullptr) {
        return false;
    }
    // OnModelBuilt takes no actor argument and works on this member, so it must be set first.
    m_spActorManager = spActor;
    OnModelBuilt(bRefreshEquipment);
    return true;
}

// Looks the five jump records up by name in the action file of slot 0. A missing file or record
// gives sequence 0 for that part instead of stopping the set-up.
void Char::ArmJump() {
    m_kJump.Reset();
    m_kJump.m_pActorManager = m_spActorManager;
    m_kJump.m_pChar = this;
    std::uint32_t auiJump[5] = {};
    const ActionFile* pkFile = m_kActionSlot[0].m_pkActionFile;
    for (std::uint32_t i = 0; i < 5; i++) {
        const ActionRecord* pkRecord =
            pkFile != nullptr ? pkFile->FindByName(kJumpRecords[i]) : nullptr;
        auiJump[i] = pkRecord != nullptr ? pkRecord->uiSequenceId : 0;
    }
    // The arguments follow the order of kJumpRecords: the two starts, the downhill jump, then the
    // two landings. A change in the order of the names would mix them up.
    m_kJump.SetSequences(auiJump[0], auiJump[1], auiJump[2], auiJump[3], auiJump[4]);
}

// Binds whatever actor m_spActorManager holds, for BuildModel as well as for both directions of
// the transformation. It returns true even without an actor, so the result does not tell whether a
// model was bound.
bool Char::OnModelBuilt(bool bRefreshEquipment) {
    NiKFMAnimator* pkActor = m_spActorManager;
    if (pkActor == nullptr) {
        return true;
    }
    // The look sequences.
    m_bLookBlend = 1;
    for (std::uint32_t i = 0; i < 4; i++) {
        m_apLookSequence[i] = GetSequence(kLookSequenceIds[i]);
        if (m_apLookSequence[i] == nullptr) {
            // Look blending needs all four sequences. If one is missing the flag goes down and no
            // layer is activated, though the pointers that were found stay stored.
            m_bLookBlend = 0;
        }
    }
    m_fLookWeightH = 0.5f;
    m_fLookWeightV = 0.5f;
    if (m_bLookBlend != 0) {
        for (std::uint32_t uiId : kLookSequenceIds) {
            // Each layer starts over at priority 3 and weight 0.5 with no ease-in, and NO_CODE
            // means that it is not synchronised with another sequence.
            pkActor->ActivateLayer(uiId, kLookPriority, true, kLookWeight, 0.0f,
                                   NiKFMAnimator::NO_CODE);
        }
    }

    ArmJump();

    // The model: its effect nodes, then under the model node, half a turn about z.
    NiNode* pkModel = NiDynamicCast<NiNode>(pkActor->GetModelRoot());
    if (pkModel != nullptr) {
        if (StartModelEffects(pkModel)) {
            const float afWire[3] = {1.0f, 1.0f, 1.0f};
            // Proxies are built when StartModelEffects found an effect node. The objects that
            // carry the template's name are culled right after, so they are not drawn with the
            // model.
            NiBuildCollisionProxies(pkModel, afWire, 1.0f, kWireTemplate, true);
            HideObjectsNamed(pkModel, kWireTemplate);
        }
        pkModel->Update(0.0f);
        NiMatrix3 kHalfTurn;
        kHalfTurn.MakeZRotation(3.14159265358979f);
        // The half turn is multiplied onto the rotation the model already has and does not replace
        // it. For a model without rotation, a point at (1, 2) ends up at (-1, -2).
        pkModel->SetRotate(pkModel->GetRotate() * kHalfTurn);
        for (std::uint32_t i = 0; i < m_spModelNode->GetChildCount(); i++) {
            m_spModelNode->DetachChildAt(i);
        }
        // The second argument puts the model into the first empty child slot instead of appending
        // it.
        m_spModelNode->AttachChild(pkModel, true);
        m_kLook.BindModel(pkModel);
    }
    m_kActionSlot[0].SetActor(pkActor);
    // Class 0, a monster or a transformed player, has no face or hair to apply. This follows
    // BindModel, so the parts go onto the new model.
    if (m_kLook.m_ucClass != 0) {
        m_kLook.ApplyFace();
        m_kLook.ApplyHair(m_kLook.m_ucHairId);
        m_kLook.ApplyHairColour(m_kLook.m_ucHairColour);
    }
    StopFade();
    if (pkModel != nullptr) {
        // A second update, since the face and hair steps may have changed the tree after the first
        // one.
        pkModel->Update(0.0f);
    }
    // The animator keeps no model id of its own.
    m_iActorModelId = -1;

    // The skinning shaders.
    std::uint32_t uiKind = 0;
    const bool bUnshadedKind = !IsInHouseMode() && m_bIsPlayer == 0 &&
                               RowU32(m_pMobInfo, kMobKindOffset, uiKind) &&
                               (uiKind == 9 || uiKind == 10);
    const bool bGate =
        m_pMobInfo != nullptr && RowName(m_pMobInfo, kMobKeyNameOffset) == kUnshadedGate;
    // Monsters of kind 9 or 10 and the one with the gate's key name are left with the shaders
    // their model came with. For the rest the choice is between plain and toon: plain if the toon
    // switch is off, if the character is posed as a player or if it is a gather object.
    if (!bUnshadedKind && !bGate) {
        SkinningShaderDefaults& kShaders = SkinningShaderDefaults::Get();
        if (!GetToonSwitch() || HasPlayerPoses() || IsGatherObject()) {
            kShaders.ApplyPlain(m_spRootNode);
        } else {
            kShaders.Apply(m_spRootNode);
        }
    }

    PlaceNpcNameTag();
    if (m_ucPlayerKind == kPlayerKindNpc ||
        (IsMobActive() && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) != 0)) {
        GetCharGameHooks().SetCharChanged(true);
    }
    // TransformToMob passes false, as a monster's shape wears no equipment; RestoreFromTransform
    // passes true to put it back on the class model.
    if (bRefreshEquipment) {
        RefreshEquipment2();
    }

    // The mount follows the state: riding in state 6, on foot otherwise.
    if (m_ucState == kStateRiding) {
        Mount();
    } else {
        Dismount();
    }

    m_spRootNode->UpdateProperties();
    m_spRootNode->UpdateEffects();
    // Forgetting the layer makes the next UpdateInLayer with a layer node see a change and refresh
    // effects and properties for the new model.
    m_pkLayerNode = nullptr;
    m_ucBlinkState = 0;
    m_uiBlinkTime = 0;
    // The mask is written directly as closed and then opened through ApplyShowMask, so that call
    // meets a stored mask, 17, that differs from the 0 it is given.
    m_kLook.m_ucShowMask = kEyesClosedMask;
    m_kLook.ApplyShowMask(kEyesOpenMask);
    m_uiBlinkTime = timeGetTime();

    // Comes after the skinning shaders were applied, so the greyscale names are the last ones set.
    // The byte must be exactly 1, and the look must have a shader state.
    if (RowU8Or(m_pMobViewInfo, kViewGreyscaleOffset, 0) == 1 && m_kLook.GetShaderState()) {
        m_kLook.GetShaderState()->SetNames(kSkinningGreyscale, kNoSkinningGreyscale);
        m_kLook.GetShaderState()->SetEnabled(true);
        m_kLook.SetGlowFlag(true);
    }
    return true;
}

// Ends the effects of the previous model and starts those of the new one. The old ones go first,
// even when pkModel is null, so a call with null simply clears the list.
bool Char::StartModelEffects(NiNode* pkModel) {
    CharEffectHooks& kEffects = GetCharEffectHooks();
    for (CharEffectId uiEffect : m_kStateEffects) {
        kEffects.RemoveEffect(uiEffect);
    }
    m_kStateEffects.clear();
    if (pkModel == nullptr) {
        return false;
    }
    bool bFound = false;
    const auto fnHand = [&](const char* pcText) {
        RouteQuery kQuery;
        if (!kQuery.Find(pkModel, pcText)) {
            return;
        }
        for (std::uint32_t i = 0; i < kQuery.m_uiResultCount; i++) {
            const CharEffectId uiEffect = kEffects.StartObjectEffect(kQuery.GetPoint(i), this);
            if (uiEffect != kNoCharEffect) {
                m_kStateEffects.push_back(uiEffect);
            }
            // Set for each node found, even if no effect started on it: the result speaks of
            // nodes, and OnModelBuilt uses it to decide on the collision proxies.
            bFound = true;
        }
    };
    fnHand("NOOUTLINE");
    // "Scene Root" is searched as well when the model itself carries the "#EF" extra data.
    if (pkModel->GetExtraData("#EF") != nullptr) {
        fnHand("Scene Root");
    }
    return bFound;
}

void Char::SetEquipLookFromNames(const std::uint8_t* pucNpcView) {
    // An NPC of kind 4 takes over the main character's equipment whole. Without a main character
    // its equipment is left as it was.
    if (RowU32Or(pucNpcView, kNpcViewKindOffset, 0) == kNpcKindOwnLook) {
        if (g_PKMAINCHAR != nullptr) {
            m_kLook.SetEquipLook(&g_PKMAINCHAR->m_kLook.m_kEquipLook);
        }
        return;
    }
    EquipLook kLook;
    std::memset(kLook.m_aucBytes, 0, sizeof(kLook.m_aucBytes));
    for (std::uint32_t i = 0; i < kNpcViewNameCount; i++) {
        const std::string kName = RowName(pucNpcView, kNpcViewNamesOffset + i * kNpcViewNameSize);
        const std::uint8_t* pucItem = kName.empty() ? nullptr : FindItemInfoByName(kName.c_str());
        // An empty name or one without an item row stores kNoItem, so that position shows nothing
        // in place of an id of 0.
        std::uint16_t usId = EquipLook::kNoItem;
        if (pucItem != nullptr) {
            RowU16(pucItem, 0, usId);
        }
        // The position is doubled for SetId. The third name, index 2, is read at 24 + 2 * 32 = 88,
        // belongs to position 3 and goes in as 6.
        kLook.SetId(kNamePositions[i] * 2, usId);
    }
    m_kLook.SetEquipLook(&kLook);
}

void Char::UpdateInLayer(NiNode* pkLayer, float /*fTime*/) {
    // Effects and properties depend on the parents in the tree, so they are refreshed when the
    // character comes into another layer, not on each frame. This happens before the idle skip, so
    // a resting character gets it too.
    if (pkLayer != m_pkLayerNode) {
        m_spRootNode->UpdateEffects();
        m_spRootNode->UpdateProperties();
        m_pkLayerNode = pkLayer;
    }
    std::uint32_t uiFamily = 0;
    std::uint32_t uiLayerFamily = 0;
    GetCurrentSequence(true, &uiFamily, nullptr);
    GetCurrentSequence(false, &uiLayerFamily, nullptr);
    const bool bIdle = uiFamily == 100000 && uiLayerFamily == 100000;
    const bool bCulledSame = m_bShowHighlight == m_bShowHighlightBefore;
    // The skip needs every one of these conditions: unchanged highlight, no outline, both sequence
    // queries in the idle family, and no transition, turn, fade, sign or jump. An idle NPC with a
    // sign of kind 5 is therefore still animated.
    if (bCulledSame && m_ucOutlineMode == 0 && bIdle && m_spActorManager != nullptr &&
        m_spActorManager->GetTransitionState() == 0 && !IsTurning() && !IsFading() &&
        !IsSignShown(m_kQuestSign) && !m_kJump.IsJumping()) {
        return;
    }
    if (m_bAnimStopped == 0) {
        UpdateAnimationNow();
    }
}

void Char::UpdateAnimationNow() {
    if (m_spActorManager == nullptr) {
        return;
    }
    // The actors go first, because they write the local transforms of the bones; the root update
    // then carries them into world transforms. The same time is used for all three, so rider and
    // mount stay in step.
    m_spActorManager->Update(m_fLastUpdateTime);
    if (m_kMount.m_spActor != nullptr) {
        m_kMount.m_spActor->Update(m_fLastUpdateTime);
    }
    m_spRootNode->Update(m_fLastUpdateTime);
}

bool Char::TransformToMob(std::uint16_t usMobId) {
    if (IsTransformed() || (m_spMetamorphosis != nullptr && m_spMetamorphosis->IsPlaying())) {
        return false;
    }
    // Actions are cleared before the actor is known. If the monster has none, the call returns
    // false with the shape kept but the actions gone.
    ClearActions();
    NiKFMAnimatorPtr spActor = ModelPartCache::GetInstance().GetMobActor(usMobId);
    if (spActor == nullptr) {
        return false;
    }
    m_spActorManager = spActor;
    // A class already saved is kept. It has to be stored before the look's class is set to 0
    // below, or there would be none to return to.
    if (m_ucSavedClassId == 0) {
        m_ucSavedClassId = m_kLook.m_ucClass;
    }
    // The monster's actions go into slot 1, beside the class file in slot 0, and
    // RestoreFromTransform empties that slot again.
    m_kActionSlot[1].m_pkActionFile = FindMobActionFile(usMobId);
    StopMove(1);
    // Class and mob id are set before OnModelBuilt, which reads the class to decide on face and
    // hair.
    m_kLook.m_ucClass = 0;
    SetMobId(usMobId);
    OnModelBuilt(false);
    PlayIdle(1);
    OnTransformed();
    return true;
}

bool Char::RestoreFromTransform() {
    if (!IsTransformed()) {
        return false;
    }
    // The class comes back first, as the actor lookup below and the face and hair steps in
    // OnModelBuilt depend on it.
    m_kLook.m_ucClass = m_ucSavedClassId;
    m_spActorManager =
        ModelPartCache::GetInstance().GetCharActor(m_kLook.m_ucClass, m_kLook.m_ucGender, 0);
    m_kActionSlot[1].m_pkActionFile = nullptr;
    SetMobId(0xFFFF);
    OnModelBuilt(true);
    PlayIdle(0);
    // Cleared at the end, so the next TransformToMob saves the class afresh.
    m_ucSavedClassId = 0;
    return true;
}

// The shape changes before the effect plays. A false result can thus also mean that the character
// is transformed but the effect did not start.
bool Char::Metamorphose(std::uint16_t usMobId) {
    if (!TransformToMob(usMobId)) {
        return false;
    }
    return m_spMetamorphosis != nullptr && m_spMetamorphosis->Play("Metamorphosis");
}

// Stops the move and starts the effect, but leaves the shape alone; the change back itself is the
// work of RestoreFromTransform, which is not called here.
bool Char::Unmetamorphose() {
    if (!IsTransformed() || m_spMetamorphosis == nullptr || m_spMetamorphosis->IsPlaying()) {
        return false;
    }
    StopMove(1);
    return m_spMetamorphosis->Play("UnMetamorphosis");
}
