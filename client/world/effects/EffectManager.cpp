/*
 * Keeps the list of live visual effects and carries them from creation to removal. A model is
 * loaded once per name into a cache; the calls that create by name clone it, wrap the clone in an
 * effect and register it, and some also attach it to the world and start it. Update is the frame
 * step: it removes finished effects, starts the ones chained to them and updates the rest.
 * Everything works on one shared ManagerState, where registering takes a reference and
 * DeleteEffect gives it back. State timings are kept beside the effects and set the speed of their
 * animations.
 */
#include "client/world/effects/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "client/characters/AbStateRows.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/Effect.h"
#include "client/world/fx/EffectHolder.h"
#include "client/world/palette/TexturePalette.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTimeController.h"

namespace {

// AbState.brn: the u16 key at 34 (its SubAbState name at 212); SubAbState.brn: the name at 2,
// the sub-state value at 34 and the speed factor at 51 (the duration at 43).
constexpr std::uint32_t kAbStateKeyOffset = 34;
constexpr std::uint32_t kSubAbStateValueOffset = 34;
constexpr std::uint32_t kSubAbStateFactorOffset = 51;
constexpr std::uint32_t kSubAbStateNameOffset = 2;
constexpr std::uint32_t kSubAbStateNameSize = 32;
// The effect animations of the states last 6.667 s.
constexpr double kStateAnimationLength = 6.667;
// The speed factor counts in thousandths: 1000 leaves the rate alone, 500 halves it.
constexpr std::uint32_t kFactorOne = 1000;

// m_kEffects gives the order and m_kRegistry a quick membership test. These two and the id maps
// must hold the same effects, so they are changed together, in Register and DeleteEffect and
// nowhere else.
struct ManagerState {
    bool m_bInitialized = false;
    bool m_bEffectsEnabled = true;
    NiRefPtr<NiTexturePalette> m_spPalette;
    std::vector<Effect*> m_kEffects;
    // Searched by address without touching the effect, so a pointer to an effect already deleted
    // can be tested.
    std::set<const Effect*> m_kRegistry;
    std::map<std::string, NiNodePtr> m_kCache;
    Effect* m_pkCameraEffect = nullptr;
    std::vector<AbStateTiming> m_kTimings;
    std::unordered_map<const Effect*, std::uint32_t> m_kIds;
    std::unordered_map<std::uint32_t, Effect*> m_kById;
    std::uint32_t m_uiNextId = 1;
    // The frame step's two gathered lists, kept so that a frame allocates nothing.
    std::vector<Effect*> m_kFinished;
    std::vector<Effect*> m_kChained;
};

ManagerState& State() {
    static ManagerState s_kState;
    return s_kState;
}

float Now() {
    return GetFrameClock().m_fCurrent;
}

// A clone of the named model as a node, its objects keeping their names (the effects find
// their key, trail and bound nodes by name); null when it does not load or is not a node.
NiNodePtr CloneModel(const char* pcName) {
    NiNode* pkModel = EffectManager::LoadEffectModel(pcName);
    if (!pkModel) {
        return nullptr;
    }
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<NiObject> spCopy = pkModel->Clone();
    return NiNodePtr(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy)));
}

// The character's node of an attach kind; with bFallBack the root stands in for a missing one.
NiNode* NodeOfKind(Char* pkChar, std::uint32_t uiKind, bool bFallBack) {
    NiNode* pkRoot = pkChar->GetRootNode();
    // A kind other than chest or hair link means the root, which is why it is the start value.
    // Without bFallBack an empty slot gives null.
    NiNode* pkNode = pkRoot;
    if (uiKind == kEffectAttachChest) {
        pkNode = pkChar->m_kLook.GetSlotNode(SLOT_CHEST);
    } else if (uiKind == kEffectAttachHairLink) {
        pkNode = pkChar->m_kLook.GetSlotNode(SLOT_HAIR_LINK);
    }
    if (!pkNode && bFallBack) {
        pkNode = pkRoot;
    }
    return pkNode;
}

// Sub-effects have models of their own, so each is attached separately, children before parent.
// DetachTree must walk the same tree to take out all that was put in.
void AttachTree(Effect* pkEffect) {
    for (const NiRefPtr<Effect>& spSub : pkEffect->GetSubEffects()) {
        AttachTree(spSub);
    }
    World::GetInstance().AttachEffectNode(pkEffect->GetModel());
}

void DetachTree(Effect* pkEffect) {
    for (const NiRefPtr<Effect>& spSub : pkEffect->GetSubEffects()) {
        DetachTree(spSub);
    }
    World::GetInstance().DetachEffectNode(pkEffect->GetModel());
}

// The radius of the "SizeBound" node of pkObject; 0 without one.
float SizeBoundRadius(NiAVObject* pkObject) {
    if (!pkObject) {
        return 0.0f;
    }
    NiAVObject* pkBound = pkObject->FindObjectByName("SizeBound");
    return pkBound ? pkBound->GetWorldBound().GetRadius() : 0.0f;
}

} // namespace

// Life ---------------------------------------------------------------------------------------

bool EffectManager::Init() {
    ManagerState& kState = State();
    kState.m_spPalette = TexturePalette::Create(false);
    kState.m_bInitialized = true;
    return true;
}

// Raw pointers handed out by LoadEffectModel must not be used after this, as the cache gives up
// its models. The enabled switch and the id counter are kept, so ids go on counting after a new
// Init.
void EffectManager::Clear() {
    ManagerState& kState = State();
    kState.m_spPalette = nullptr;
    ClearAll();
    kState.m_kCache.clear();
    kState.m_kTimings.clear();
    kState.m_kTimings.shrink_to_fit();
    kState.m_bInitialized = false;
}

void EffectManager::ClearAll() {
    ManagerState& kState = State();
    // Each effect leaves the list as it is deleted; deleting one may end others (a holder's
    // effects), so the list is walked from its end until it is empty.
    while (!kState.m_kEffects.empty()) {
        RemoveEffect(kState.m_kEffects.back());
    }
    kState.m_pkCameraEffect = nullptr;
}

bool EffectManager::IsInitialized() {
    return State().m_bInitialized;
}

void EffectManager::SetEffectsEnabled(bool bEnabled) {
    State().m_bEffectsEnabled = bEnabled;
}

bool EffectManager::AreEffectsEnabled() {
    return State().m_bEffectsEnabled;
}

NiTexturePalette* EffectManager::GetTexturePalette() {
    return State().m_spPalette;
}

// Registry -----------------------------------------------------------------------------------

void EffectManager::Register(Effect* pkEffect) {
    ManagerState& kState = State();
    // A second registration is ignored, so the manager holds exactly one reference to each effect
    // and DeleteEffect has just one to give back.
    if (!pkEffect || kState.m_kRegistry.count(pkEffect) != 0) {
        return;
    }
    pkEffect->IncRefCount();
    kState.m_kEffects.push_back(pkEffect);
    kState.m_kRegistry.insert(pkEffect);
    const std::uint32_t uiId = kState.m_uiNextId++;
    // After 0xFFFFFFFF the counter wraps to 0, which is skipped because GetEffectId uses 0 for an
    // effect it doesn't know.
    if (kState.m_uiNextId == 0) {
        kState.m_uiNextId = 1;
    }
    kState.m_kIds[pkEffect] = uiId;
    kState.m_kById[uiId] = pkEffect;
}

bool EffectManager::IsRegistered(const Effect* pkEffect) {
    return pkEffect && State().m_kRegistry.count(pkEffect) != 0;
}

void EffectManager::AttachToWorld(Effect* pkEffect) {
    if (pkEffect) {
        AttachTree(pkEffect);
    }
}

void EffectManager::DetachFromWorld(Effect* pkEffect) {
    if (IsRegistered(pkEffect)) {
        DetachTree(pkEffect);
    }
}

// Drops the effect from the manager's lists without taking its nodes out of the world.
// RemoveEffect does both and has to detach first, as DetachFromWorld acts on registered effects
// only.
void EffectManager::DeleteEffect(Effect* pkEffect) {
    ManagerState& kState = State();
    if (!IsRegistered(pkEffect)) {
        return;
    }
    kState.m_kEffects.erase(
        std::find(kState.m_kEffects.begin(), kState.m_kEffects.end(), pkEffect));
    kState.m_kRegistry.erase(pkEffect);
    const auto kId = kState.m_kIds.find(pkEffect);
    if (kId != kState.m_kIds.end()) {
        kState.m_kById.erase(kId->second);
        kState.m_kIds.erase(kId);
    }
    if (kState.m_pkCameraEffect == pkEffect) {
        kState.m_pkCameraEffect = nullptr;
    }
    // A chained effect still waiting for this one is no longer started by it.
    for (Effect* pkOther : kState.m_kEffects) {
        if (pkOther->GetNextEffect() == pkEffect) {
            pkOther->SetNextEffect(nullptr);
        }
    }
    // Last, because this may free the effect: the lists have let go of it by then, so code run by
    // its destructor finds them consistent. pkEffect must not be used afterwards.
    pkEffect->DecRefCount();
}

void EffectManager::RemoveEffect(Effect* pkEffect) {
    DetachFromWorld(pkEffect);
    DeleteEffect(pkEffect);
}

// For effects that were created without being attached or started, such as those of
// CreateEffectAt, and for chained ones. Clearing the waiting flag lets Update see them again.
void EffectManager::StartEffect(Effect* pkEffect) {
    if (!pkEffect) {
        return;
    }
    pkEffect->SetWaiting(false);
    AttachToWorld(pkEffect);
    pkEffect->Start(Now());
}

// Takes the effect out of the world and makes Update pass over it. It stays registered until
// StartEffect wakes it, which Update does when an effect that names it as next has finished. The
// link itself is set with SetNextEffect.
void EffectManager::SetFollowUp(Effect* pkEffect) {
    if (!IsRegistered(pkEffect)) {
        return;
    }
    DetachFromWorld(pkEffect);
    pkEffect->SetWaiting(true);
}

// Works in three passes: finished effects go first, then the ones chained to them start, then all
// that aren't waiting are updated. A chained effect is thus started and updated in the very step
// in which its predecessor is removed, without a frame between.
void EffectManager::Update(float fTime) {
    ManagerState& kState = State();
    if (kState.m_kEffects.empty()) {
        return;
    }
    std::vector<Effect*>& kFinished = kState.m_kFinished;
    std::vector<Effect*>& kChained = kState.m_kChained;
    kFinished.clear();
    kChained.clear();
    // Gathered first and removed afterwards, since deleting inside this loop would invalidate its
    // iterators.
    for (Effect* pkEffect : kState.m_kEffects) {
        if (!pkEffect->IsWaiting() && pkEffect->IsFinished(fTime)) {
            kFinished.push_back(pkEffect);
        }
    }
    for (auto kAt = kFinished.rbegin(); kAt != kFinished.rend(); ++kAt) {
        Effect* pkEffect = *kAt;
        // Removing another effect earlier in this pass may have deleted this one too, for example
        // through OnRemoved, so it is tested before it is touched.
        if (!IsRegistered(pkEffect)) {
            continue;
        }
        if (Effect* pkNext = pkEffect->GetNextEffect()) {
            kChained.push_back(pkNext);
            pkEffect->SetNextEffect(nullptr);
        }
        DetachFromWorld(pkEffect);
        pkEffect->OnRemoved(fTime);
        DeleteEffect(pkEffect);
    }
    // Walked backwards like the list of finished effects, so the chained ones start in the order
    // in which their predecessors stood in m_kEffects.
    for (auto kAt = kChained.rbegin(); kAt != kChained.rend(); ++kAt) {
        if (IsRegistered(*kAt)) {
            StartEffect(*kAt);
        }
    }
    // By index: an update may register or remove effects (a projectile's hit effect).
    for (std::size_t i = 0; i < kState.m_kEffects.size(); i++) {
        if (!kState.m_kEffects[i]->IsWaiting()) {
            kState.m_kEffects[i]->Update(fTime);
        }
    }
}

const std::vector<Effect*>& EffectManager::GetEffects() {
    return State().m_kEffects;
}

std::uint32_t EffectManager::GetCount() {
    return static_cast<std::uint32_t>(State().m_kEffects.size());
}

std::uint32_t EffectManager::GetEffectId(const Effect* pkEffect) {
    const ManagerState& kState = State();
    const auto kFound = kState.m_kIds.find(pkEffect);
    return kFound != kState.m_kIds.end() ? kFound->second : 0;
}

Effect* EffectManager::FindEffectById(std::uint32_t uiId) {
    const ManagerState& kState = State();
    const auto kFound = kState.m_kById.find(uiId);
    return kFound != kState.m_kById.end() ? kFound->second : nullptr;
}

void EffectManager::OnHolderDestroyed(const EffectHolder* pkHolder) {
    // The list is walked by iterator, so OnOwnerGone must not register or delete effects.
    for (Effect* pkEffect : State().m_kEffects) {
        pkEffect->OnOwnerGone(pkHolder);
    }
}

// Models -------------------------------------------------------------------------------------

NiNode* EffectManager::LoadEffectModel(const char* pcName) {
    ManagerState& kState = State();
    // Switching effects off also holds back models already in the cache, so creation by name fails
    // with null or false until it is switched on again. Effects that already run go on.
    if (!kState.m_bEffectsEnabled || pcName == nullptr) {
        return nullptr;
    }
    const auto kFound = kState.m_kCache.find(pcName);
    if (kFound != kState.m_kCache.end()) {
        return kFound->second;
    }
    const std::string kPath = std::string(GetEffectDir()) + pcName + ".nif";
    NiNodePtr spModel = KtLayout::LoadNifAll(kPath.c_str(), kState.m_spPalette);
    // A failed load isn't remembered, so the file is tried again at the next request.
    if (!spModel) {
        return nullptr;
    }
    spModel->SetName(pcName);
    // The cache owns the model and the caller gets a borrowed pointer, taken before the move
    // empties spModel. Effects work on clones of it, as a change to the cached model would show up
    // in every later clone.
    NiNode* pkModel = spModel;
    kState.m_kCache.emplace(pcName, std::move(spModel));
    return pkModel;
}

float EffectManager::GetSizeRatio(NiAVObject* pkModel, NiAVObject* pkOther) {
    const float fModel = SizeBoundRadius(pkModel);
    const float fOther = SizeBoundRadius(pkOther);
    // Guards the division below and covers a missing object or a missing "SizeBound" node. Radii
    // of 2 for the model and 3 for the other give 1.5.
    if (fModel == 0.0f || fOther == 0.0f) {
        return 1.0f;
    }
    return fOther / fModel;
}

float EffectManager::GetSizeRatioByName(const char* pcName, NiAVObject* pkOther) {
    if (!pkOther) {
        return 1.0f;
    }
    NiNode* pkModel = LoadEffectModel(pcName);
    return pkModel ? GetSizeRatio(pkModel, pkOther) : 1.0f;
}

// Creation -----------------------------------------------------------------------------------

bool EffectManager::AddEffectAt(const char* pcName, float x, float y, float z, float dx, float dy,
                                float dz, float fStart, float fScale) {
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        return false;
    }
    Effect* pkEffect = new Effect(spModel, false, nullptr);
    pkEffect->SetPosition(NiPoint3(x, y, z));
    pkEffect->SetFacing(NiPoint3(dx, dy, dz));
    pkEffect->GetPlacementNode()->SetScale(std::fabs(fScale));
    Register(pkEffect);
    AttachToWorld(pkEffect);
    pkEffect->Start(fStart);
    return true;
}

// Leaves the effect registered but neither attached nor started, so the caller can set it up
// further and then pass it to StartEffect or SetFollowUp.
Effect* EffectManager::CreateEffectAt(const char* pcName, float x, float y, float z, float dx,
                                      float dy, float dz, std::uint32_t /*uiIgnored*/,
                                      bool bUseFacing) {
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        return nullptr;
    }
    Effect* pkEffect = new Effect(spModel, false, nullptr);
    pkEffect->SetPosition(NiPoint3(x, y, z));
    if (bUseFacing) {
        pkEffect->SetFacing(NiPoint3(dx, dy, dz));
    }
    Register(pkEffect);
    return pkEffect;
}

AttachEff* EffectManager::CreateAttachedEffect(const char* pcName, std::uint16_t usOwnerHandle,
                                               float dx, float dy, float dz,
                                               std::uint32_t /*uiIgnored*/) {
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        return nullptr;
    }
    AttachEff* pkEffect = new AttachEff(spModel, false, nullptr);
    pkEffect->SetOwnerHandle(usOwnerHandle);
    pkEffect->SetFacing(NiPoint3(dx, dy, dz));
    Register(pkEffect);
    return pkEffect;
}

// Attaches the effect to the world in any case, but with bStart false leaves starting it to the
// caller. The output pointer is nulled first, so it is null after each failure. The pointer put
// there is borrowed from the manager.
bool EffectManager::AddEffectOnChar(AttachEff** ppkOut, const char* pcName, Char* pkChar,
                                    std::uint32_t uiKind, float fStart, bool bLoop, bool bAura,
                                    bool bPin, bool bStart) {
    if (ppkOut) {
        *ppkOut = nullptr;
    }
    if (!pkChar) {
        return false;
    }
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        return false;
    }
    AttachEff* pkEffect = new AttachEff(spModel, false, pkChar);
    pkEffect->SetTarget(NodeOfKind(pkChar, uiKind, true), pkChar);
    pkEffect->SetLoop(bLoop);
    // This one effect is pinned whatever the caller asks. pcName can't be null here, as the clone
    // would have failed.
    pkEffect->Pin(bPin || std::strcmp(pcName, "Sta_TimeAttackLast") == 0);
    pkEffect->SetOwnerHandle(pkChar->GetHandle());
    if (bAura) {
        pkEffect->SetAura(true);
        pkEffect->SetAuraRule(true);
    }
    Register(pkEffect);
    AttachToWorld(pkEffect);
    if (bStart) {
        pkEffect->Start(fStart);
    }
    if (ppkOut) {
        *ppkOut = pkEffect;
    }
    return true;
}

// Makes a looping effect that is attached but not started. ApplyAbStateTiming starts it once a
// timing for the same character and state arrives, and finds it by the handle and id set here.
bool EffectManager::AddAbStateEffect(AttachEff** ppkOut, const char* pcName, Char* pkChar,
                                     std::uint32_t uiKind, std::uint32_t /*uiIgnoredA*/,
                                     std::uint32_t /*uiIgnoredB*/, std::uint32_t uiStateKey) {
    AttachEff* pkEffect = nullptr;
    if (!AddEffectOnChar(&pkEffect, pcName, pkChar, uiKind, 0.0f, true, false, false, false)) {
        if (ppkOut) {
            *ppkOut = nullptr;
        }
        return false;
    }
    const std::uint8_t* pucState = GetAbStateInfo(uiStateKey);
    const std::string kName =
        ReadModelPartRowName(pucState, kAbStateSubStateNameOffset, kAbStateNameSize);
    std::uint16_t usStateId = 0;
    if (pucState && FindSubAbStateByName(kName.c_str()) &&
        RowU16(pucState, kAbStateKeyOffset, usStateId)) {
        pkEffect->SetAbState(pkChar->GetHandle(), usStateId);
    }
    if (ppkOut) {
        *ppkOut = pkEffect;
    }
    return true;
}

// Unlike AddEffectOnChar, an empty chest or hair link slot gives a null target instead of the
// root, and with bStart false the effect isn't attached to the world either, so StartEffect is
// needed to do both.
AttachEff* EffectManager::AddEffectOnCharNode(const char* pcName, Char* pkChar,
                                              std::uint32_t uiKind, float fStart, bool bStart) {
    if (!pkChar) {
        return nullptr;
    }
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        return nullptr;
    }
    AttachEff* pkEffect = new AttachEff(spModel, false, pkChar);
    pkEffect->SetTarget(NodeOfKind(pkChar, uiKind, false), pkChar);
    Register(pkEffect);
    if (bStart) {
        AttachToWorld(pkEffect);
        pkEffect->Start(fStart);
    }
    return pkEffect;
}

// Uses pkModel itself and doesn't clone it, so the caller passes a node of its own, as
// AddEffectOnNode does with a fresh copy. No character is tied to the effect.
bool EffectManager::AddModelOnNode(AttachEff** ppkOut, NiNode* pkModel, NiNode* pkNode,
                                   float fStart, bool bLoop) {
    if (ppkOut) {
        *ppkOut = nullptr;
    }
    if (!pkModel) {
        return false;
    }
    AttachEff* pkEffect = new AttachEff(pkModel, false, nullptr);
    pkEffect->SetTarget(pkNode, nullptr);
    pkEffect->SetLoop(bLoop);
    Register(pkEffect);
    AttachToWorld(pkEffect);
    pkEffect->Start(fStart);
    if (ppkOut) {
        *ppkOut = pkEffect;
    }
    return true;
}

bool EffectManager::AddEffectOnNode(AttachEff** ppkOut, const char* pcName, NiNode* pkNode,
                                    float fStart, bool bLoop) {
    NiNodePtr spModel = CloneModel(pcName);
    if (!spModel) {
        if (ppkOut) {
            *ppkOut = nullptr;
        }
        return false;
    }
    return AddModelOnNode(ppkOut, spModel, pkNode, fStart, bLoop);
}

AttachEff* EffectManager::AddNamedCharEffect(Char* pkChar, const char* pcPrefix,
                                             std::uint32_t /*uiIgnored*/, NiNode* pkModel,
                                             float fDuration) {
    if (!pkChar || !pkModel) {
        return nullptr;
    }
    const char* pcCharName = pkChar->GetName();
    if (!pcCharName || pcCharName[0] == '\0') {
        return nullptr;
    }
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<NiObject> spCopy = pkModel->Clone();
    NiNodePtr spClone(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy)));
    if (!spClone) {
        return nullptr;
    }
    AttachEff* pkEffect = new AttachEff(spClone, false, pkChar);
    // The root is named prefix plus character name: "QldEff" and "Abc" give "QldEffAbc".
    // RemoveNamedCharEffect looks for exactly that name, so it finds only effects made with this
    // prefix.
    pkEffect->GetModel()->SetName((std::string(pcPrefix ? pcPrefix : "") + pcCharName).c_str());
    if (NiNode* pkHairLink = pkChar->m_kLook.GetSlotNode(SLOT_HAIR_LINK)) {
        pkEffect->SetTarget(pkHairLink, pkChar);
    }
    pkEffect->SetOwnerHandle(pkChar->GetHandle());
    Register(pkEffect);
    // A duration of 0 leaves the effect unstarted. Otherwise the same value bounds both the effect
    // and its controllers, and is set before the start.
    if (fDuration != 0.0f) {
        pkEffect->SetDuration(fDuration);
        pkEffect->GetControllerSet().SetEndTime(fDuration);
        pkEffect->Start(Now());
    }
    pkEffect->SetVisible(true);
    return pkEffect;
}

void EffectManager::RemoveNamedCharEffect(std::uint16_t usHandle, const char* /*pcName*/) {
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (!pkChar) {
        return;
    }
    const std::string kName = std::string("QldEff") + (pkChar->GetName() ? pkChar->GetName() : "");
    for (Effect* pkEffect : State().m_kEffects) {
        AttachEff* pkAttached = NiDynamicCast<AttachEff>(pkEffect);
        if (!pkAttached || pkAttached->GetOwnerHandle() != usHandle) {
            continue;
        }
        const char* pcRootName =
            pkAttached->GetModel() ? pkAttached->GetModel()->GetName() : nullptr;
        if (pcRootName && kName == pcRootName) {
            // The erase invalidates the loop's iterators, so the method must return at once. At
            // most one effect goes per call.
            DeleteEffect(pkAttached);
            return;
        }
    }
}

// Queries and switches -----------------------------------------------------------------------

Effect* EffectManager::FindByOwnerHandle(std::uint16_t usHandle) {
    for (Effect* pkEffect : State().m_kEffects) {
        AttachEff* pkAttached = NiDynamicCast<AttachEff>(pkEffect);
        if (pkAttached && pkAttached->GetOwnerHandle() == usHandle) {
            return pkAttached;
        }
    }
    return nullptr;
}

ArrowEff* EffectManager::FindProjectile(std::uint16_t usShotId, std::uint16_t usShooterHandle) {
    for (Effect* pkEffect : State().m_kEffects) {
        ArrowEff* pkArrow = NiDynamicCast<ArrowEff>(pkEffect);
        // Launches without a shot id carry 0xFFFF, so for these the shooter's oldest one still
        // registered is found. An arrow with a null owner doesn't match.
        if (pkArrow && pkArrow->GetShotId() == usShotId && pkArrow->GetOwner() &&
            pkArrow->GetOwner()->GetHandle() == usShooterHandle) {
            return pkArrow;
        }
    }
    return nullptr;
}

void EffectManager::SetAuraVisible(bool bVisible) {
    for (Effect* pkEffect : State().m_kEffects) {
        if (pkEffect->IsAura()) {
            pkEffect->SetVisible(bVisible);
        }
    }
}

void EffectManager::SetEffectVisible(Effect* pkEffect, bool bVisible, bool bReattach) {
    if (!IsRegistered(pkEffect)) {
        return;
    }
    pkEffect->SetVisible(bVisible);
    if (bReattach) {
        if (bVisible) {
            AttachToWorld(pkEffect);
        } else {
            DetachFromWorld(pkEffect);
        }
    }
}

void EffectManager::SetCameraEffect(Effect* pkEffect) {
    ManagerState& kState = State();
    if (kState.m_pkCameraEffect && IsRegistered(kState.m_pkCameraEffect)) {
        // The old camera effect is told to end and isn't deleted here, so it stays registered for
        // now.
        kState.m_pkCameraEffect->SetFinished(true);
        kState.m_pkCameraEffect->SetDuration(-1.0f);
        kState.m_pkCameraEffect->SetLoop(false);
    }
    kState.m_pkCameraEffect = pkEffect;
}

Effect* EffectManager::GetCameraEffect() {
    return State().m_pkCameraEffect;
}

// aulRecord holds the state key, the remaining time in milliseconds and the sub-state value. There
// is one entry per key and character: a repeat overwrites it, and the effects are retimed at once.
void EffectManager::SetAbStateTiming(const std::uint32_t aulRecord[3], std::uint16_t usHandle) {
    ManagerState& kState = State();
    bool bFound = false;
    for (AbStateTiming& kTiming : kState.m_kTimings) {
        if (kTiming.m_uiStateKey == aulRecord[0] && kTiming.m_usHandle == usHandle) {
            kTiming.m_uiRemainingMs = aulRecord[1];
            kTiming.m_uiSubStateValue = aulRecord[2];
            bFound = true;
            break;
        }
    }
    if (!bFound) {
        kState.m_kTimings.push_back({aulRecord[0], aulRecord[1], aulRecord[2], usHandle});
    }
    ApplyAbStateTiming(usHandle, aulRecord[0]);
}

namespace {

// The SubAbState row of the state's name whose sub-state value is uiValue; null when none.
const std::uint8_t* FindSubAbState(const std::string& kName, std::uint32_t uiValue) {
    if (kName.empty()) {
        return nullptr;
    }
    const SubAbStateHolder* pkHolder = SubAbStateHolder::Instance();
    if (!pkHolder) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t ui = 0; ui < kTable.GetRecordCount(); ui++) {
        const std::uint8_t* pucRow = kTable.GetRecord(ui);
        std::uint32_t uiRowValue = 0;
        if (ReadModelPartRowName(pucRow, kSubAbStateNameOffset, kSubAbStateNameSize) == kName &&
            RowU32(pucRow, kSubAbStateValueOffset, uiRowValue) && uiRowValue == uiValue) {
            return pucRow;
        }
    }
    return nullptr;
}

} // namespace

// Goes through all effects of the state, not just those of one character, since the handle isn't
// used. Each is matched with the timing of its own owner, so the others are set again from what is
// stored for them.
void EffectManager::ApplyAbStateTiming(std::uint16_t /*usHandle*/, std::uint32_t uiStateKey) {
    ManagerState& kState = State();
    for (std::size_t i = 0; i < kState.m_kEffects.size(); i++) {
        Effect* pkEffect = kState.m_kEffects[i];
        if (pkEffect->GetAbStateFlag() != 1 || pkEffect->GetAbStateId() != uiStateKey) {
            continue;
        }
        for (const AbStateTiming& kTiming : kState.m_kTimings) {
            if (kTiming.m_usHandle != pkEffect->GetAbStateOwnerHandle() ||
                kTiming.m_uiStateKey != pkEffect->GetAbStateId()) {
                continue;
            }
            const std::uint8_t* pucState = FindAbStateByKey(pkEffect->GetAbStateId());
            const std::string kName =
                ReadModelPartRowName(pucState, kAbStateSubStateNameOffset, kAbStateNameSize);
            const std::uint8_t* pucSub = FindSubAbState(kName, kTiming.m_uiSubStateValue);
            std::uint32_t uiD = 0;
            std::uint32_t uiK = 0;
            // A row of duration 0 would give an infinite rate: it is skipped.
            if (pucState && pucSub && RowU32(pucSub, kSubAbStateDurationOffset, uiD) &&
                RowU32(pucSub, kSubAbStateFactorOffset, uiK) && uiD != 0) {
                // Doubles keep the difference below from wrapping when the remaining time is
                // longer than the row's duration: the phase just turns negative.
                const double dD = static_cast<double>(uiD);
                const double dK = static_cast<double>(uiK);
                const double dR = static_cast<double>(kTiming.m_uiRemainingMs);
                // The rate that fits one pass of the animation into the duration: 10000 ms give
                // 6.667 / 10 = 0.6667.
                const double dRate = kStateAnimationLength / (dD * 0.001);
                for (NiTimeController* pkController :
                     pkEffect->GetControllerSet().GetControllers()) {
                    if (!pkController) {
                        continue;
                    }
                    if (uiK == kFactorOne && uiD == kTiming.m_uiRemainingMs) {
                        pkController->SetFrequency(static_cast<float>(dRate));
                    } else if (uiK == kFactorOne) {
                        pkController->SetFrequency(static_cast<float>(dRate));
                        // Skips the part already over: 10000 ms with 4000 left gives 6 s * 0.6667,
                        // about 4 s into the animation.
                        pkController->SetPhase(static_cast<float>((dD - dR) * 0.001 * dRate));
                    } else {
                        // The factor scales the speed but not the phase: 500 turns a rate of
                        // 0.6667 into 0.3333.
                        pkController->SetFrequency(static_cast<float>(dK * 0.001 * dRate));
                        pkController->SetPhase(static_cast<float>((dD - dR) * 0.001 * dRate));
                    }
                }
            }
            // Started once only, on the first timing, after the controllers are set. Later timings
            // change the rate and phase of the running effect without restarting it. The start
            // doesn't depend on a sub-state row being found.
            if (!pkEffect->GetTimingApplied()) {
                pkEffect->Start(Now());
                pkEffect->SetTimingApplied(true);
            }
        }
    }
}

const std::vector<AbStateTiming>& EffectManager::GetAbStateTimings() {
    return State().m_kTimings;
}
