/*
 * Holds the common part of a character: its scene nodes, state, vital values, cast target and the
 * points on its body. The constructor builds a hidden node tree with model, house and mount under
 * one body node, and prepares the lights, the action slots and the oscillation queues; the
 * destructor takes the tree out of the scene and releases them. House mode and life are both
 * derived from m_ucState, while riding is asked of the mount. Equipment changes go to m_kLook,
 * whose slot nodes also supply the body points, with a fixed height over the look-at position as
 * the fallback.
 */
#include "client/characters/Char.h"

#include <cstring>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/MetamorphosisSequences.h"

namespace {

// The colours of the two highlight lights.
const NiColor kHighlightBlue(0.0f, 0.0f, 1.0f);
const NiColor kHighlightGreen(0.2f, 1.0f, 0.2f);

// MakeLight
//   An ambient light of one colour for all three terms at the dimmer, switched on.
NiAmbientLight* MakeLight(const NiColor& kColour, float fDimmer) {
    NiAmbientLight* pkLight = new NiAmbientLight;
    pkLight->SetAmbientColor(kColour);
    pkLight->SetDiffuseColor(kColour);
    pkLight->SetSpecularColor(kColour);
    pkLight->SetDimmer(fDimmer);
    pkLight->SetSwitch(true);
    return pkLight;
}

} // namespace

Char::Char() {
    // The rotator faces +y about the up axis and turns at 4 pi per second.
    m_kRotator.Init();
    m_kRotator.SetDirection(NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f));
    m_kRotator.m_fAngularSpeed = kTurnRate;

    m_fWalkSpeed = g_fDefaultWalkSpeed;
    m_fRunSpeed = g_fDefaultRunSpeed;
    m_fSpeedFactor = 1.0f;
    // Comes after the walk speed, run speed and factor are set, so GetRunSpeed does not run on
    // unset members. Stop then leaves the mover with a speed but at rest.
    m_kMover.SetSpeed(GetRunSpeed());
    m_kMover.Stop();

    // The node tree: root (a fade node that fades only when told), body, and under the body the
    // model, the house (half a turn about z, hidden) and the mount.
    m_spRootNode = new RdFadeNode(false);
    m_spRootNode->SetName("_CharBrolt_");
    // Culling the root hides everything below it. The constructor does not lift this, so the
    // character stays undrawn until other code clears the flag.
    m_spRootNode->SetAppCulled(true);
    m_spBodyNode = new NiNode;
    m_spRootNode->AttachChild(m_spBodyNode, true);
    m_spModelNode = new NiNode;
    m_spHouseNode = new NiNode;
    m_spMountNode = new NiNode;
    // A rotation by pi about z sends (x, y) to (-x, -y) and keeps the height, so the house model
    // faces opposite to its own +y under the body.
    NiMatrix3 kHalfTurn;
    kHalfTurn.MakeZRotation(3.14159265358979f);
    m_spHouseNode->SetRotate(kHalfTurn);
    m_spHouseNode->SetAppCulled(true);
    m_spBodyNode->AttachChild(m_spModelNode, true);
    m_spBodyNode->AttachChild(m_spHouseNode, true);
    m_spBodyNode->AttachChild(m_spMountNode, true);

    ResetAction();
    m_uiSkillCastState = 0;
    m_bSkillReleased = 0;
    m_kJump.Reset();
    // The jump points back at this object, so a memberwise copy of a Char would leave the copy's
    // jump pointing at the original.
    m_kJump.m_pChar = this;
    for (AniEventPlayer& kSlot : m_kActionSlot) {
        kSlot.SetOwner(this);
    }

    m_spHighlightLight = MakeLight(kHighlightBlue, 100.0f);
    m_spHighlightLight2 = MakeLight(kHighlightGreen, 1.0f);

    m_kHouseShaderState = new SkinningShaderState;

    // Both callbacks capture this, so they must not run after the character is gone. The first
    // plays the action whose name it is given; the second ignores the name and restores the
    // character.
    m_spMetamorphosis =
        BuildMetamorphosisSequences([this](const char* pcName) { PlayActionByName(pcName); },
                                    [this](const char*) { RestoreFromTransform(); });

    m_kOscillator.Reset();
    m_kOscQueues.clear();
    // The table holds addresses of the member queues, with one entry for each category below
    // kOscCategories. Clearing the table therefore frees no queue.
    for (std::uint32_t i = 0; i < kOscCategories; i++) {
        m_kOscQueues[i] = &m_kOscQueue[i];
    }
    m_kFloat = CharFloat();
}

Char::~Char() {
    // The root leaves whatever scene still holds it: a character that goes is not drawn.
    if (m_spRootNode != nullptr && m_spRootNode->GetParent() != nullptr) {
        // The parent keeps its own counted reference, so clearing m_spRootNode alone would leave
        // the tree in the scene. This must come before that pointer is cleared below.
        m_spRootNode->GetParent()->DetachChild(m_spRootNode);
    }
    m_spActorManager = nullptr;
    m_spBodyNode = nullptr;
    m_spRootNode = nullptr;
    m_spHouseNode = nullptr;
    m_spModelNode = nullptr;
    m_spMountNode = nullptr;

    CharEffectHooks& kEffects = GetCharEffectHooks();
    // The effects are known here only by id, so they are handed back one by one before the list of
    // ids is cleared.
    for (CharEffectId uiEffect : m_kStateEffects) {
        kEffects.RemoveEffect(uiEffect);
    }
    m_kStateEffects.clear();

    m_kJump.Reset();
    m_spHighlightLight = nullptr;
    m_spHighlightLight2 = nullptr;

    // Set before ClearAbStates so that code reached from there can tell the character is being
    // destroyed. Any virtual call from here on runs Char's own version, because derived parts are
    // already gone.
    m_bDestroying = 1;
    ClearAbStates(true);

    // Runs while the table still has its entries; the clear after it drops only the addresses.
    ClearOscQueues();
    m_kOscQueues.clear();
    m_iLinkedEffect = -1;
    m_kHouseShaderState = nullptr;
    m_kMount.Clear();
}

// Clears the trail flag and puts the animation speed back to the neutral factor 1. The separate
// rate kept by SetAnimRate is not touched.
void Char::OnSpeedTrailEnd() {
    m_bSpeedTrail = 0;
    SetAnimSpeed(1.0f);
}

void Char::OnSpectralEnd() {
    m_kLook.SetGlowFlag(false);
    // The mount and the house leave the spectral pair for their default shaders.
    SkinningShaderState* pkMount = IsRiding() ? GetMountShaderState() : nullptr;
    // The pointer is null when the character is not riding, and is tested in case a mount has no
    // shader state.
    if (pkMount != nullptr) {
        pkMount->SetEnabled(false);
    }
    if (IsInHouseMode()) {
        m_kHouseShaderState->SetEnabled(false);
    }
}

void Char::UnlockLook() {
    m_kLook.SetLookLocked(false);
}

void Char::ReequipRecordItems() {
    m_kLook.RefreshEquipment();
}

// State ----------------------------------------------------------------------------------

bool Char::IsAlive() const {
    return m_ucState != kStateDead;
}

// The state is stored before the model is switched, so IsInHouseMode already gives the new answer
// while ShowHouseModel or HideHouseModel runs. The changed flag is set even when the state stays
// the same.
void Char::ChangeState(bool bHouse, std::uint8_t ucState) {
    if (bHouse) {
        SetState(ucState);
        m_bStateChanged = 1;
        ShowHouseModel(nullptr);
    } else {
        // Leaving the house always ends in standing; ucState is ignored on this path.
        SetState(kStateStanding);
        m_bStateChanged = 1;
        HideHouseModel(nullptr);
    }
}

bool Char::IsStateChanged() const {
    return m_bStateChanged != 0;
}

// Covers both house states, whereas IsInHouseTitleMode accepts only the store. A character in
// title mode is thus in house mode too, but not the other way round.
bool Char::IsInHouseMode() const {
    return m_ucState == kHouseStateResting || m_ucState == kHouseStateStore;
}

bool Char::IsInHouseTitleMode() const {
    return m_ucState == kHouseStateStore;
}

// Appearance and equipment look are both stored before the refresh, so one refresh works from the
// new pair and not from a mix of old and new.
void Char::SetEquipPart(const CharAppearance& kAppearance, const EquipLook* pkLook) {
    SetFromAppearance(m_kLook, kAppearance);
    m_kLook.SetEquipLook(pkLook);
    m_kLook.RefreshEquipment();
}

bool Char::RebuildModel() {
    return BuildModel(true, 0);
}

// RefreshEquipment2 and ReequipRecordItems make the same call on the look, so a change to what a
// refresh does belongs in m_kLook rather than in one of the three.
void Char::RefreshEquipment() {
    m_kLook.RefreshEquipment();
}

void Char::RefreshEquipment2() {
    m_kLook.RefreshEquipment();
}

// Names and vital values ----------------------------------------------------------------

const char* Char::GetName() const {
    return m_szName;
}

// The buffer is zeroed and at most its size less one is copied, so the last byte stays zero even
// where strncpy adds no terminator. A null name gives an empty one. pcName must not point into
// m_szName, which is wiped before the copy.
void Char::SetName(const char* pcName) {
    std::memset(m_szName, 0, sizeof(m_szName));
    if (pcName != nullptr) {
        std::strncpy(m_szName, pcName, sizeof(m_szName) - 1);
    }
}

std::uint32_t Char::GetHP() const {
    return m_uiHP;
}

std::uint32_t Char::GetPrevHP() const {
    return m_uiPrevHP;
}

std::uint32_t Char::GetMaxHP() const {
    return m_uiMaxHP;
}

std::uint32_t Char::GetSP() const {
    return m_uiSP;
}

std::uint32_t Char::GetMaxSP() const {
    return m_uiMaxSP;
}

std::uint32_t Char::GetGauge3() const {
    return m_uiGauge3;
}

std::uint32_t Char::GetGauge3Max() const {
    return m_uiMaxGauge3;
}

// This setter and those below for the maxima, SP and the gauges store the value as given. They do
// not compare a current value with its maximum, so a caller that lowers a maximum must adjust the
// current value itself.
void Char::SetPrevHP(std::uint32_t uiHP) {
    m_uiPrevHP = uiHP;
}

void Char::SetMaxHP(std::uint32_t uiHP) {
    m_uiMaxHP = uiHP;
}

void Char::SetSP(std::uint32_t uiSP) {
    m_uiSP = uiSP;
}

void Char::SetMaxSP(std::uint32_t uiSP) {
    m_uiMaxSP = uiSP;
}

void Char::SetGauge3(std::uint32_t uiValue) {
    m_uiGauge3 = uiValue;
}

void Char::SetGauge3Max(std::uint32_t uiValue) {
    m_uiMaxGauge3 = uiValue;
}

std::uint32_t Char::GetGauge4() const {
    return m_uiGauge4;
}

std::uint32_t Char::GetGauge4Max() const {
    return m_uiMaxGauge4;
}

void Char::SetGauge4(std::uint32_t uiValue) {
    m_uiGauge4 = uiValue;
}

void Char::SetGauge4Max(std::uint32_t uiValue) {
    m_uiMaxGauge4 = uiValue;
}

// Combat and skills --------------------------------------------------------------------

bool Char::HasDeferredRunSpeed() const {
    return m_fDeferredRunSpeed != 0.0f;
}

// The action state is set after the reset, so 4 is the value that remains whatever ResetAction
// leaves behind.
void Char::CancelAction() {
    ResetAction();
    SetActionState(4);
}

// Animation: the "none" answers of a character without an animator ---------------------

bool Char::PlayRideEmotion() {
    return false;
}

bool Char::PlayPetSitEmotion() {
    return false;
}

void Char::SetWalkAniRate(float /*fFactor*/) {}

void Char::SetRunAniRate(float /*fFactor*/) {}

// Asks the mount and not m_ucState, so the answer follows whether something is mounted.
bool Char::IsRiding() const {
    return m_kMount.IsMounted();
}

// Only slot 0 counts here and in IsUsingSkill; an action in another slot changes neither answer.
bool Char::HasActionRecord() const {
    return m_kActionSlot[0].m_pkActionRecord != nullptr;
}

bool Char::IsUsingSkill() const {
    return m_kActionSlot[0].m_pusSkillRow != nullptr;
}

// Target and handle are stored together so that the two getters below describe the same target.
void Char::SetCastTarget(std::uint32_t uiTarget, std::uint16_t usHandle) {
    m_uiCastTarget = uiTarget;
    m_usCastTargetHandle = usHandle;
}

std::uint32_t Char::GetCastTarget() const {
    return m_uiCastTarget;
}

std::uint16_t Char::GetCastTargetHandle() const {
    return m_usCastTargetHandle;
}

// The rate and the speed factor of SetAnimSpeed are separate members; setting one leaves the other
// as it was.
void Char::SetAnimRate(float fRate) {
    m_fAnimRate = fRate;
}

float Char::GetAnimRate() const {
    return m_fAnimRate;
}

void Char::AttachEffectNode() {
    // The light goes under the actor's root, which exists once a model is built.
    if (m_spActorManager == nullptr) {
        return;
    }
    // NiDynamicCast gives null when the model root is not an NiNode, and the light is then not
    // attached.
    NiNode* pkRoot = NiDynamicCast<NiNode>(m_spActorManager->GetModelRoot());
    if (pkRoot == nullptr || m_spHighlightLight == nullptr) {
        return;
    }
    // As a child the light moves with the model; the affected-node link is what makes it light the
    // geometry below the root. Both are needed, and only the first highlight light is attached
    // here.
    pkRoot->AttachChild(m_spHighlightLight, true);
    m_spHighlightLight->AttachAffectedNode(pkRoot);
}

// Per-frame slots ------------------------------------------------------------------------

void Char::EmptySlot135() {}

void Char::EmptySlot136() {}

float Char::GetModelScale() const {
    return 1.0f;
}

std::int32_t Char::GetPortraitId() const {
    return -1;
}

void Char::OnTransformed() {}

// The battle-action queue's operations -------------------------------------------------

NiKFMAnimator* Char::GetActorManager() {
    return m_spActorManager;
}

Char* Char::GetOwnerChar() {
    return this;
}

void Char::SetAnimSpeed(float fFactor) {
    m_fAnimSpeed = fFactor;
}

void Char::SetSequenceTime(float /*fTime*/) {
    // The current sequence is the animator's; there is none without a model.
}

// Passes the action and the flag on unchanged and returns FireProjectile's answer.
bool Char::LaunchProjectile(BattleAction* pkAction, bool bApplyNow) {
    return FireProjectile(pkAction, bApplyNow);
}

namespace {

// The heights of the chest and the right hand over a character without those nodes.
constexpr float kChestHeight = 30.0f;
constexpr float kRightHandHeight = 25.0f;
constexpr float kHairLinkHeight = 53.0f;
constexpr float kLeftHandHeight = 25.0f;
// Shared by both shoe points and the SLOT_WORLD point, so changing it moves all three fallbacks.
constexpr float kLowPointHeight = 10.0f;

} // namespace

// With no chest node, a look-at position of (100, 200, 5) gives (100, 200, 35). With one, the
// result is the node's world position as of its last scene update.
void Char::GetChestPoint(NiPoint3& kOut) const {
    const NiNode* pkNode = m_kLook.GetSlotNode(SLOT_CHEST);
    kOut = pkNode != nullptr ? pkNode->GetWorldTranslate()
                             : GetLookAtPositionRef() + NiPoint3(0.0f, 0.0f, kChestHeight);
}

// The hand is located by the weapon slot's node, so the point follows that node as the arm is
// animated.
void Char::GetRightHandPoint(NiPoint3& kOut) const {
    const NiNode* pkNode = m_kLook.GetSlotNode(SLOT_WEAPON);
    kOut = pkNode != nullptr ? pkNode->GetWorldTranslate()
                             : GetLookAtPositionRef() + NiPoint3(0.0f, 0.0f, kRightHandHeight);
}

namespace {

// The world position of a body slot's node, else the look-at point raised by fHeight.
void SlotPoint(const Char& kChar, std::uint32_t uiSlot, float fHeight, NiPoint3& kOut) {
    const NiNode* pkNode = kChar.m_kLook.GetSlotNode(uiSlot);
    kOut = pkNode != nullptr ? pkNode->GetWorldTranslate()
                             : kChar.GetLookAtPositionRef() + NiPoint3(0.0f, 0.0f, fHeight);
}

} // namespace

void Char::GetHairLinkPoint(NiPoint3& kOut) const {
    SlotPoint(*this, SLOT_HAIR_LINK, kHairLinkHeight, kOut);
}

// The shield slot stands in for the left hand, as the weapon slot does for the right.
void Char::GetLeftHandPoint(NiPoint3& kOut) const {
    SlotPoint(*this, SLOT_SHIELD, kLeftHandHeight, kOut);
}

void Char::GetLeftShoesAccPoint(NiPoint3& kOut) const {
    SlotPoint(*this, SLOT_LEFT_SHOES_ACC, kLowPointHeight, kOut);
}

void Char::GetRightShoesAccPoint(NiPoint3& kOut) const {
    SlotPoint(*this, SLOT_RIGHT_SHOES_ACC, kLowPointHeight, kOut);
}

void Char::GetWorldPoint(NiPoint3& kOut) const {
    SlotPoint(*this, SLOT_WORLD, kLowPointHeight, kOut);
}
