// A character's actions: the emotes of the emote list with their linked poses and follow-up
// sequences, the named records of the model's action file (gathering, producing, the flag, the
// restart pose, the run actions and the metamorphosis steps) played as the primary sequence or
// as a layer, gathering with its stowed weapons, and the per-frame check that sends a character
// whose animation no longer fits back to idle.

#include <cfloat>
#include <cstring>

#include "client/characters/AbStateRows.h"
#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// "ActionViewInfo.brn": the linked row, the row's sequence and its follow-up.
constexpr std::uint32_t kActionLinkOffset = 65;
constexpr std::uint32_t kActionSequenceOffset = 105;
constexpr std::uint32_t kActionFollowUpOffset = 109;
constexpr std::uint16_t kNoLink = 0xFFFF;

// The view row's NPC view id.
constexpr std::uint32_t kViewNpcViewOffset = 174;

// The families the actions look at.
constexpr std::uint32_t kIdleFamily = 100000;
constexpr std::uint32_t kMoveFamily = 200000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;
constexpr std::uint32_t kPoseFamily = 800000;

// The map kind on which NPCs drawn from player models go back to idle here.
constexpr std::uint8_t kIdleFallbackMapKind = 7;

// The named action records.
constexpr const char* kCollectAction = "ActionCollect";
constexpr const char* kProduceAction = "ActionProduct";
constexpr const char* kFlagAction = "ActionFlag";
constexpr const char* kRestartAction = "Restart";
constexpr const char* kRunActions[] = {"Run_Bow",   "Run_CBow",   "Run_Non",        "Run_Sp-Ham",
                                       "Run_One",   "Run_Two",    "Run_TwoHandAxe", "Run_TwoS",
                                       "Run_1Claw", "Run_1DSWord"};

// The first name character of a record after which a new action returns to idle first.
constexpr char kBackToIdleMark = '&';

// The equip positions of the weapons: right, left, right costume, left costume.
constexpr std::uint32_t kRightPosition = 12;
constexpr std::uint32_t kLeftPosition = 10;
constexpr std::uint32_t kRightCostumePosition = 13;
constexpr std::uint32_t kLeftCostumePosition = 11;

std::uint32_t FamilyOf(std::uint32_t uiId) {
    return uiId / 10000 * 10000;
}

// NamesNpcView
//   Whether the character's view row names an "NPCViewInfo.brn" record: it is drawn from a
//   player model.
bool NamesNpcView(const Char& kChar) {
    std::uint16_t usId = 0;
    return RowU16(kChar.GetMobViewRow(), kViewNpcViewOffset, usId) &&
           FindNpcViewInfo(usId) != nullptr;
}

// ActionFileOf
//   The action file whose records the character plays: the transformation's while a player is
//   transformed, else the model's.
const ActionFile* ActionFileOf(const Char& kChar) {
    return kChar.IsTransformed() ? kChar.m_kActionSlot[1].m_pkActionFile
                                 : kChar.m_kActionSlot[0].m_pkActionFile;
}

// FindNamedRecord
//   The record of the action name: players and characters drawn from player models take the
//   one that fits the weapon shown, other monsters and NPCs the first of the name.
const ActionRecord* FindNamedRecord(const Char& kChar, const char* pcName) {
    const ActionFile* pkFile = ActionFileOf(kChar);
    if (pkFile == nullptr) {
        return nullptr;
    }
    const bool bCheckWeapon = kChar.IsPlayer() || NamesNpcView(kChar);
    return pkFile->FindByKind(pcName, kChar.GetShownWeaponRow(), bCheckWeapon);
}

// RecordIs
//   Whether the record's kind is the name; false without a record.
bool RecordIs(const ActionRecord* pkRecord, const char* pcName) {
    return pkRecord != nullptr && std::strcmp(pkRecord->acKind, pcName) == 0;
}

} // namespace

// Action states ----------------------------------------------------------------------------

void Char::BeginAction() {
    if (m_uiActionState == 4) {
        ResetAction();
    }
    if (m_uiActionState != 3) {
        m_uiActionState = 1;
    }
    SetAnimSpeed(1.0f);
}

float Char::GetActionEndTime() {
    if (m_uiActionState == 4) {
        return -FLT_MAX;
    }
    if (m_spActorManager == nullptr) {
        return FLT_MAX;
    }
    if (m_spActorManager->GetCurCode() != m_uiActionSequence) {
        return -FLT_MAX;
    }
    NiControllerSequence* pkSequence = m_spActorManager->GetSequence(m_uiActionSequence);
    if (pkSequence == nullptr) {
        return -FLT_MAX;
    }
    m_uiActionState = 2;
    SetAnimSpeed(0.0f);
    return pkSequence->GetLastTime();
}

// Char::PlayActionLoop
//   The action holds the pose of fTime: its clock stands at fTime at the last update's time.
bool Char::PlayActionLoop(float fTime) {
    if (m_uiActionSequence == 0 || m_spActorManager == nullptr) {
        return false;
    }
    m_uiActionState = 2;
    PlaySequence(m_uiActionSequence, false, false);
    SetAnimSpeed(0.0f);
    if (NiControllerSequence* pkSequence = GetSequence(m_uiActionSequence)) {
        pkSequence->SetOffset(fTime - m_fLastUpdateTime);
    }
    return true;
}

bool Char::UpdateAction() {
    m_kLook.ShowSlotNode(SLOT_WEAPON, true);
    m_kLook.ShowSlotNode(SLOT_SHIELD, true);
    if (m_kJump.IsJumping()) {
        ResetAction();
    }
    if (m_uiActionState != 0) {
        m_kLook.ShowSlotNode(SLOT_WEAPON, false);
        m_kLook.ShowSlotNode(SLOT_SHIELD, false);
        m_kLook.ShowAllEffects(false);
    }
    if ((m_uiActionState != 1 && m_uiActionState != 3) || m_spActorManager == nullptr ||
        m_spActorManager->GetCurCode() != m_spActorManager->GetTargetCode()) {
        return false;
    }
    const NiControllerSequence* pkSequence = m_spActorManager->GetSequence(m_uiActionSequence);
    if (pkSequence == nullptr || pkSequence->GetLastTime() < pkSequence->GetEndKeyTime()) {
        return false;
    }
    const std::uint32_t uiFollowUp =
        RowU32Or(GetActionViewInfo(m_usActionId), kActionFollowUpOffset, 0);
    if (uiFollowUp != 0) {
        m_uiActionState = 3;
        m_uiActionSequence = uiFollowUp;
        PlaySequence(uiFollowUp, false, false);
        return true;
    }
    ResetAction();
    ResumeIdle();
    return true;
}

// Emotes -----------------------------------------------------------------------------------

// Char::DoAction
//   A row with a linked row starts from the linked pose unless the character holds it already
//   (the linked row's follow-up is what the animator shows).
bool Char::DoAction(std::uint16_t usActionId) {
    std::uint32_t uiFamily = 0;
    if (GetCurrentSequence(false, &uiFamily, nullptr) == static_cast<std::uint32_t>(kNoSequence) ||
        m_uiActionState == 4) {
        return false;
    }
    if ((uiFamily != kIdleFamily && uiFamily != kPoseFamily) || m_kJump.IsJumping()) {
        return false;
    }
    return PlayActionRow(usActionId);
}

bool Char::PlayActionRow(std::uint16_t usActionId) {
    const std::uint8_t* pucRow = GetActionViewInfo(usActionId);
    std::uint16_t usLink = kNoLink;
    if (pucRow == nullptr || !RowU16(pucRow, kActionLinkOffset, usLink)) {
        return false;
    }
    if (usLink == kNoLink) {
        m_usActionId = usActionId;
        return StartActionSequence(RowU32Or(pucRow, kActionSequenceOffset, 0));
    }
    const std::uint8_t* pucLinked = GetActionViewInfo(usLink);
    if (pucLinked == nullptr || m_spActorManager == nullptr) {
        return false;
    }
    if (RowU32Or(pucLinked, kActionFollowUpOffset, 0) == m_spActorManager->GetCurCode()) {
        m_usActionId = usActionId;
        return StartActionSequence(RowU32Or(pucRow, kActionSequenceOffset, 0));
    }
    m_usActionId = usLink;
    return StartActionSequence(RowU32Or(pucLinked, kActionSequenceOffset, 0));
}

bool Char::StartActionSequence(std::uint32_t uiSequence) {
    if (m_spActorManager == nullptr) {
        return false;
    }
    BeginAction();
    m_uiActionState = 1;
    PlaySequence(uiSequence, false, false);
    m_uiActionSequence = uiSequence;
    ProcessTextKeys();
    m_kActionSlot[0].Setup(false);
    return true;
}

// Named action records -----------------------------------------------------------------------

bool Char::PlayActionByName(const char* pcName) {
    return PlayActionByName(pcName, 0);
}

bool Char::PlayActionByName(const char* pcName, std::uint8_t ucLayered) {
    if (IsInHouseMode()) {
        return false;
    }
    ClearActionRecord();
    const ActionRecord* pkRecord = FindNamedRecord(*this, pcName);
    if (pkRecord == nullptr || m_spActorManager == nullptr) {
        return false;
    }
    const ActionFile* pkFile = ActionFileOf(*this);
    const ActionRecord* pkShown = pkFile->FindBySequence(m_spActorManager->GetTargetCode());
    if (pkShown != nullptr && pkShown->acName[0] == kBackToIdleMark) {
        ResumeIdle();
    }
    bool bStarted = false;
    if (RecordIs(pkRecord, kCollectAction)) {
        bStarted = PlaySequence(pkRecord->uiSequenceId, false, true);
    } else if (ucLayered == 0) {
        bStarted = PlaySequence(pkRecord->uiSequenceId, false, false);
    } else {
        if (!IsMoving()) {
            PlayRandomIdle(0.0f);
        }
        bStarted = BlendSequence(pkRecord->uiSequenceId, ucLayered);
    }
    if (!bStarted) {
        return false;
    }
    m_kActionSlot[0].m_pkActionRecord = pkRecord;
    m_kActionSlot[0].Restart(m_fLastUpdateTime);
    return true;
}

bool Char::PlayPlainSequence(std::uint32_t uiId) {
    ClearActionRecord();
    if (m_spActorManager == nullptr) {
        return false;
    }
    PlaySequence(uiId, false, false);
    return true;
}

const ActionRecord* Char::FindActionRecord(std::uint32_t uiFamily, std::uint32_t uiVariant) {
    const ActionFile* pkFile = ActionFileOf(*this);
    if (pkFile == nullptr) {
        return nullptr;
    }
    return pkFile->FindBySequence(uiFamily + uiVariant + GetSequenceForFamily(uiFamily, uiVariant));
}

void Char::ClearActionRecord() {
    AniEventPlayer& kSlot = m_kActionSlot[0];
    kSlot.m_pkActionRecord = nullptr;
    std::memset(kSlot.m_aucFlags, 0, sizeof(kSlot.m_aucFlags));
    m_bSkillHit = 0;
}

bool Char::IsCollecting() const {
    return RecordIs(m_kActionSlot[0].m_pkActionRecord, kCollectAction);
}

bool Char::IsProducing() const {
    return RecordIs(m_kActionSlot[0].m_pkActionRecord, kProduceAction);
}

bool Char::IsRestartAction() const {
    return RecordIs(m_kActionSlot[0].m_pkActionRecord, kRestartAction);
}

bool Char::IsFlagAction() const {
    return RecordIs(m_kActionSlot[0].m_pkActionRecord, kFlagAction);
}

bool Char::IsRunAction() const {
    for (const char* pcName : kRunActions) {
        if (RecordIs(m_kActionSlot[0].m_pkActionRecord, pcName)) {
            return true;
        }
    }
    return false;
}

// Gathering and production -------------------------------------------------------------------

// Char::StartCollect
//   The weapons go into the stow while the tool is held; a stow left from an earlier gather is
//   put back first, so the stow always holds the character's own weapons.
bool Char::StartCollect(Char* pkGatherObject, std::uint16_t usToolItemId) {
    if (pkGatherObject == nullptr) {
        return false;
    }
    if (pkGatherObject != this) {
        FaceChar(pkGatherObject);
    }
    CharWeaponStow& kStow = m_kGatherStow;
    if (kStow.m_usItem12 != EquipLook::kNoItem || kStow.m_usItem10 != EquipLook::kNoItem ||
        kStow.m_usItem13 != EquipLook::kNoItem || kStow.m_usItem11 != EquipLook::kNoItem) {
        m_kLook.UnequipPosition(kLeftPosition);
        m_kLook.UnequipPosition(kRightPosition);
        if (kStow.m_usItem12 != EquipLook::kNoItem) {
            m_kLook.EquipItemId(kStow.m_usItem12, kStow.m_ucLevel12);
        }
        if (kStow.m_usItem10 != EquipLook::kNoItem) {
            m_kLook.EquipItemId(kStow.m_usItem10, kStow.m_ucLevel10);
        }
        if (kStow.m_usItem13 != EquipLook::kNoItem) {
            m_kLook.EquipItemById(kStow.m_usItem13);
        }
        if (kStow.m_usItem11 != EquipLook::kNoItem) {
            m_kLook.EquipItemById(kStow.m_usItem11);
        }
        kStow.m_usItem12 = EquipLook::kNoItem;
        kStow.m_usItem10 = EquipLook::kNoItem;
        kStow.m_usItem13 = EquipLook::kNoItem;
        kStow.m_usItem11 = EquipLook::kNoItem;
    }
    kStow.m_usItem12 = m_kLook.GetRightWeapon(&kStow.m_ucLevel12);
    kStow.m_usItem10 = m_kLook.GetLeftWeapon(&kStow.m_ucLevel10);
    kStow.m_usItem13 = m_kLook.GetRightCostumeWeapon();
    kStow.m_usItem11 = m_kLook.GetLeftCostumeWeapon();
    kStow.m_uiValid = 1;
    m_kLook.UnequipPosition(kLeftPosition);
    m_kLook.UnequipPosition(kRightPosition);
    m_kLook.UnequipPosition(kLeftCostumePosition);
    m_kLook.UnequipPosition(kRightCostumePosition);
    m_kLook.EquipItemById(usToolItemId);
    PlayActionByName(kCollectAction, 0);
    SetAnimSpeed(1.0f);
    m_usGatherTarget = pkGatherObject->GetHandle();
    return true;
}

void Char::EndGather() {
    if (m_usGatherTarget == kNoHandle) {
        return;
    }
    RestoreGatherStow();
    ResumeIdle();
}

bool Char::StartProduce() {
    const bool bStarted = PlayActionByName(kProduceAction, 0);
    SetAnimSpeed(1.0f);
    return bStarted;
}

bool Char::PlayRestartAction() {
    const bool bStarted = PlayActionByName(kRestartAction, 0);
    SetAnimSpeed(1.0f);
    return bStarted;
}

bool Char::PlayFlagAction() {
    const bool bStarted = PlayActionByName(kFlagAction, 0);
    SetAnimSpeed(1.0f);
    return bStarted;
}

// The idle fall-back --------------------------------------------------------------------------

// Char::CheckIdleFallback
//   A character whose primary sequence no longer fits what it does (a walk while standing, a
//   random idle, a played-out action) goes back to idle.
void Char::CheckIdleFallback() {
    if (IsGatherObject()) {
        return;
    }
    if (IsNpc() && NamesNpcView(*this)) {
        std::uint8_t ucMapKind = 0;
        if (GetCharWorldHooks().GetCurrentMapKind(ucMapKind) && ucMapKind == kIdleFallbackMapKind &&
            IsSequenceDone()) {
            ResumeIdle();
        }
        return;
    }
    if (IsCollecting() || IsProducing() || IsRestartAction() || IsFlagAction() || IsMoving()) {
        return;
    }
    std::uint32_t uiFamily = 0;
    std::uint32_t uiVariant = 0;
    const std::uint32_t uiPrimary = GetCurrentSequence(true, &uiFamily, &uiVariant);
    if (uiPrimary == static_cast<std::uint32_t>(kNoSequence) || uiFamily == kDeathFamily) {
        return;
    }
    if (uiFamily == kMoveFamily) {
        ResumeIdle();
        return;
    }
    if (uiFamily == kIdleFamily) {
        const std::uint32_t uiLayerFamily =
            m_iOverrideSequenceId == kNoSequence
                ? 0
                : FamilyOf(static_cast<std::uint32_t>(m_iOverrideSequenceId));
        const bool bCastLayer = uiLayerFamily == kCastFamily || uiLayerFamily == kCastFamily2;
        if (!bCastLayer && (uiVariant == 3000 || uiVariant == 4000 || uiVariant == 5000)) {
            ResumeIdle();
        }
        return;
    }
    std::uint32_t uiCurrentFamily = 0;
    GetCurrentSequence(false, &uiCurrentFamily, nullptr);
    if (uiFamily != uiCurrentFamily || !IsSequenceDone() || !m_kActions.empty() ||
        m_uiActionState != 0 || IsUsingSkill()) {
        return;
    }
    if (!IsMobActive()) {
        ApplyDeferredWeapon();
    }
    for (const AbStateEntry& kEntry : GetAbStateList()) {
        char acName[kAbStateNameSize + 1] = {};
        if (!ReadAbStateRowName(GetAbStateViewInfo(kEntry.m_usId), kAbStateViewActionOffset,
                                acName) ||
            IsAbStateNameNone(acName) || acName[0] == ' ') {
            continue;
        }
        const ActionRecord* pkRecord = FindNamedRecord(*this, acName);
        if (pkRecord != nullptr && pkRecord->uiSequenceId == uiPrimary) {
            return;
        }
    }
    ResumeIdle();
}
