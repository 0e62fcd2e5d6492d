// The set-up of a monster or NPC from its MobInfo row, the standing and random idles, the idle
// actions of NPCs (the scripted ones the manager starts and the timed one of the NPC view
// record), death, the "Hit" text-key times that time the damage of a swing, the weapon kind and
// attack variant, the action id, the name-tag point, the state effects, the mount's animator
// and the queue of move points.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/CRandom.h"

namespace {

// "MobInfo.brn" fields.
constexpr std::uint32_t kMobNameOffset = 34;
constexpr std::uint32_t kMobMaxHPOffset = 70;
constexpr std::uint32_t kMobWalkSpeedOffset = 74;
constexpr std::uint32_t kMobRunSpeedOffset = 78;
constexpr std::uint32_t kMobNpcFlagOffset = 82;
constexpr std::uint32_t kMobWeaponKindOffset = 91;
constexpr std::uint32_t kMobKindOffset = 99;

// The MobInfo kind of an NPC that always stands.
constexpr std::uint32_t kMobKindStandingNpc = 24;

// "MobRandomIdleAni.brn": the monster's name and the idle's sequence id.
constexpr std::uint32_t kRandomIdleNameOffset = 0;
constexpr std::uint32_t kRandomIdleSequenceOffset = 32;

// The view row's NPC view id (0 none); the NPC view record's idle action, timed action, its
// interval in milliseconds and the repeat byte.
constexpr std::uint32_t kViewNpcViewOffset = 174;
constexpr std::uint32_t kNpcViewIdleOffset = 11;
constexpr std::uint32_t kNpcViewTimedOffset = 15;
constexpr std::uint32_t kNpcViewIntervalOffset = 19;
constexpr std::uint32_t kNpcViewRepeatOffset = 23;

// "MapViewInfo.brn": the map's view distance.
constexpr std::uint32_t kMapViewDistanceOffset = 209;

// The families the operations here look at.
constexpr std::uint32_t kIdleFamily = 100000;
constexpr std::uint32_t kAttackFamily = 300000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;
constexpr std::uint32_t kStandVariant = 1000;
constexpr std::uint32_t kSeatVariant = 2000;

// The weapon pose class of a character without a weapon.
constexpr std::uint32_t kNoWeaponPoseClass = 5;

// The text key that times a hit.
constexpr const char* kHitKey = "Hit";

// The height of a name tag over a house without a "Name" object.
constexpr float kHouseNameHeight = 56.0f;

// NpcViewRecord
//   The "NPCViewInfo.brn" record the view row names; null without a view row, for id 0 and
//   without the record.
const std::uint8_t* NpcViewRecord(const std::uint8_t* pucView) {
    std::uint16_t usId = 0;
    if (!RowU16(pucView, kViewNpcViewOffset, usId) || usId == 0) {
        return nullptr;
    }
    return FindNpcViewInfo(usId);
}

// MapViewDistance
//   The current map's view distance; false when no map or row gives one.
bool MapViewDistance(float& rfDistance) {
    Name12 kMap;
    if (!GetCharWorldHooks().GetCurrentMapName(kMap)) {
        // Failure leaves rfDistance as the caller passed it, so InitFromMobInfo, which ignores the
        // result, keeps the m_fActionRange it had.
        return false;
    }
    const std::span<const std::uint8_t> kRow = FindMapViewInfo(kMap);
    std::uint32_t uiDistance = 0;
    // The size test comes before the read: the four bytes start at 209, so a row shorter than 213
    // bytes is refused.
    if (kRow.size() < kMapViewDistanceOffset + 4 ||
        !RowU32(kRow.data(), kMapViewDistanceOffset, uiDistance)) {
        return false;
    }
    rfDistance = static_cast<float>(uiDistance);
    return true;
}

// HasPlayedThrough
//   Whether a sequence runs and its time has reached its end.
bool HasPlayedThrough(const NiControllerSequence* pkSequence) {
    // A sequence in a state other than ANIMATING counts as not played through, even when its last
    // time lies at the end. Callers may pass null.
    return pkSequence != nullptr && pkSequence->GetState() == NiControllerSequence::ANIMATING &&
           pkSequence->GetLastTime() >= pkSequence->GetEndKeyTime();
}

} // namespace

// Set-up ---------------------------------------------------------------------------------

bool Char::InitFromMobInfo(std::uint16_t usMobId, std::uint16_t usHandle) {
    // The row is looked up before anything is written, so an unknown id returns false and leaves
    // the character unchanged.
    const std::uint8_t* pucRow = GetMobInfo(usMobId);
    if (pucRow == nullptr) {
        return false;
    }
    m_usHandle = usHandle;
    SetName(RowName(pucRow, kMobNameOffset).c_str());
    SetMaxHP(RowU32Or(pucRow, kMobMaxHPOffset, 0));
    SetWalkSpeed(static_cast<float>(RowU32Or(pucRow, kMobWalkSpeedOffset, 0)));
    SetRunSpeed(static_cast<float>(RowU32Or(pucRow, kMobRunSpeedOffset, 0)));
    StopMover();
    SetState(kStateStanding);
    // Class 0 stands for a look without a player class. OnModelBuilt skips face and hair for it,
    // and TransformToMob sets the same value.
    m_kLook.m_ucClass = 0;
    SetMobId(usMobId);
    m_bInitialised = 1;
    // Both update numbers go back to kNoUpdateSeq, so none from an earlier use of this object
    // carries over to the new monster.
    m_uiHPUpdateSeq = kNoUpdateSeq;
    m_uiGauge4UpdateSeq = kNoUpdateSeq;
    MapViewDistance(m_fActionRange);
    // With this flag at 0, BuildModel picks the actor from the NPC view record or the mob id, and
    // GetWeaponKind reads the MobInfo row outside house mode.
    m_bIsPlayer = 0;
    return true;
}

// Idles ----------------------------------------------------------------------------------

// Char::PlayStandIdle
//   A rider's mount stands while the rider sits on it; a monster that is neither NPC-like nor
//   posed as a player rests in its seated idle.
bool Char::PlayStandIdle() {
    if (IsRiding()) {
        PlayPetSitEmotion();
        NiKFMAnimator* pkMount = m_kMount.m_spActor;
        const std::uint32_t uiWanted = m_kMount.m_uiIdleId;
        // The target is set when it differs from the present one, so repeated calls do not disturb
        // a mount already in its idle. An id the mount has no sequence for is passed over and the
        // mount keeps what it plays, while NO_CODE goes through without a lookup. Restarting a
        // finished mount sequence is left to UpdateMount.
        if (pkMount->GetTargetCode() != uiWanted &&
            (uiWanted == NiKFMAnimator::NO_CODE || pkMount->GetSequence(uiWanted) != nullptr)) {
            pkMount->SetTargetAnimation(uiWanted);
        }
        return true;
    }
    if (GetClassId() == 0) {
        if (!IsNpc() && !HasPlayerPoses()) {
            return PlaySitIdle();
        }
        return PlayFamilySequence(kIdleFamily, kStandVariant);
    }
    if (m_bIsPlayer != 0) {
        if (PlayFamilySequence(kIdleFamily, kStandVariant)) {
            return true;
        }
        // A transformed player wears a monster's model, which may lack the standing idle. The call
        // then tries variant 2000 of the same family before it reports failure.
        return IsTransformed() && PlayFamilySequence(kIdleFamily, kSeatVariant);
    }
    std::uint32_t uiKind = 0;
    if (IsNpc() && RowU32(m_pMobInfo, kMobKindOffset, uiKind) && uiKind == kMobKindStandingNpc) {
        return PlayFamilySequence(kIdleFamily, kStandVariant);
    }
    if (!IsNpc() && !HasPlayerPoses()) {
        return PlaySitIdle();
    }
    return PlayFamilySequence(kIdleFamily, kStandVariant);
}

// Collects the sequence ids of the rows that carry this monster's name and draws one by chance. A
// result of 0 means there is none to play, and StartNpcIdleAction uses the call purely for that
// test.
std::int32_t Char::PickRandomIdleAni() {
    if (!IsMobActive() || m_pMobInfo == nullptr) {
        return 0;
    }
    const MobRandomIdleAniHolder* pkHolder = MobRandomIdleAniHolder::Instance();
    if (pkHolder == nullptr) {
        return 0;
    }
    const std::string kName = RowName(m_pMobInfo, kMobNameOffset);
    const DataTable& kTable = pkHolder->GetTable();
    std::vector<std::uint32_t> kIds;
    // The whole table is scanned, since a name may have several rows. An id listed twice under the
    // same name is stored twice and so is drawn twice as often.
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        std::uint32_t uiId = 0;
        if (RowU32(pucRow, kRandomIdleSequenceOffset, uiId) &&
            RowName(pucRow, kRandomIdleNameOffset) == kName) {
            kIds.push_back(uiId);
        }
    }
    if (kIds.empty()) {
        return 0;
    }
    // The list is known to be filled here, so the remainder has a valid divisor. With three ids, a
    // random value of 7 picks index 1.
    const std::size_t uiPick = static_cast<std::size_t>(msvcrt::rand()) % kIds.size();
    return static_cast<std::int32_t>(kIds[uiPick]);
}

// NPC idle actions -----------------------------------------------------------------------

bool Char::HasNpcIdleAction() const {
    // This tells that a view record exists, not that its idle action is set. StartNpcIdleAction
    // can still return false for an id of 0.
    return IsNpc() && NpcViewRecord(m_pMobViewInfo) != nullptr;
}

// Covers a monster whose NPC flag is 0 while its view row names an NPC view record: it has an
// NPC's looks without the flag.
bool Char::IsMobDrawnAsNpc() const {
    return m_bIsPlayer == 0 && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) == 0 &&
           NpcViewRecord(m_pMobViewInfo) != nullptr;
}

bool Char::RepeatsNpcIdleAction() const {
    return RowU8Or(NpcViewRecord(m_pMobViewInfo), kNpcViewRepeatOffset, 0) != 0;
}

// Returns false when the record has no idle id or the monster has random idles of its own.
// UpdateNpcIdleAction then falls back to ResumeIdle. With bForce the sequence is started anew even
// if it is the current one.
bool Char::StartNpcIdleAction(bool bForce) {
    const std::uint32_t uiSequence = RowU32Or(NpcViewRecord(m_pMobViewInfo), kNpcViewIdleOffset, 0);
    if (uiSequence == 0 || PickRandomIdleAni() != 0) {
        return false;
    }
    // When the idle action is already current, it is replayed if it has stopped or ended and
    // otherwise left running. Mode and timer stay untouched here, so the wait for the timed action
    // goes on across replays: with a 2 second idle and an interval of 5000, the replays at 2 and 4
    // seconds do not put it back.
    if (!bForce && m_spActorManager != nullptr &&
        m_iSequenceId == static_cast<std::int32_t>(uiSequence)) {
        const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
        if (pkSequence == nullptr || pkSequence->GetState() != NiControllerSequence::ANIMATING ||
            HasPlayedThrough(pkSequence)) {
            PlaySequence(uiSequence, false, false);
        }
        return true;
    }
    // A fresh start, such as the return from the timed action, begins a new wait from zero.
    m_ucIdleActMode = kIdleActWaiting;
    m_fIdleActTime = 0.0f;
    PlaySequence(uiSequence, false, false);
    return true;
}

// Handles a finished sequence first and the timer second, so an idle action started in the first
// half begins counting within the same call.
void Char::UpdateNpcIdleAction() {
    if (IsSequenceDone()) {
        if (m_ucIdleActMode == kIdleActWaiting || m_ucIdleActMode == kIdleActTimed) {
            if (!StartNpcIdleAction(false)) {
                ResumeIdle();
            }
        } else if (m_ucIdleActMode == kIdleActScripted && m_bIdleActReplay != 0) {
            // The flag is cleared before the start, so one scripted action brings the NPC's idle
            // action back at most once. Without the flag, the end of a scripted action leads to
            // ResumeIdle.
            m_bIdleActReplay = 0;
            if (!StartNpcIdleAction(false)) {
                ResumeIdle();
            }
        } else {
            ResumeIdle();
        }
    }
    // Time is counted in the waiting mode alone; a scripted or timed action holds the timer still.
    if (m_ucIdleActMode != kIdleActWaiting) {
        return;
    }
    const std::uint8_t* pucRecord = NpcViewRecord(m_pMobViewInfo);
    const std::uint32_t uiTimed = RowU32Or(pucRecord, kNpcViewTimedOffset, 0);
    if (uiTimed == 0) {
        return;
    }
    m_fIdleActTime += GetFrameClock().m_fDelta;
    const std::uint32_t uiInterval = RowU32Or(pucRecord, kNpcViewIntervalOffset, 0);
    // The timer runs in seconds and the interval is in milliseconds. The comparison is strict:
    // with an interval of 3000, a time of 3.0 still waits and 3.02 starts the timed action. An
    // interval of 0 starts it as soon as any time has been added.
    if (static_cast<float>(uiInterval) < m_fIdleActTime * 1000.0f) {
        m_ucIdleActMode = kIdleActTimed;
        m_fIdleActTime = 0.0f;
        PlaySequence(uiTimed, false, false);
    }
}

// Starts a scripted action. If the sequence is already current, the call has no effect at all, and
// ucReplay is dropped with it.
void Char::PlaySequenceIfChanged(std::uint32_t uiSequence, std::uint8_t ucReplay) {
    if (m_spActorManager == nullptr || m_iSequenceId == static_cast<std::int32_t>(uiSequence)) {
        return;
    }
    // The scripted mode is what makes UpdateNpcIdleAction look at the replay flag when this
    // sequence ends, and it keeps the timed action from cutting in.
    m_ucIdleActMode = kIdleActScripted;
    m_bIdleActReplay = ucReplay;
    m_fIdleActTime = 0.0f;
    StartActionSequence(uiSequence);
}

// Death ----------------------------------------------------------------------------------

void Char::Die() {
    // A running action outside the death family, or a jump, is ended through the idle first. A
    // death sequence that already runs does not by itself cause this.
    if ((IsRunAction() && IsInSequenceFamily(kDeathFamily) == 0) || m_kJump.IsJumping()) {
        ResumeIdle();
    }
    // UpdateInLayer does not advance the animation while this flag is set, so a character stopped
    // earlier would hold its pose instead of showing the death.
    m_bAnimStopped = 0;
    ChangeState(false, kHouseStateResting);
    ClearActions();
    ClearHitGroups();
    SetState(kStateDead);
    SetHP(0);
    StopMove(1);
    // Comes last, so that clearing the actions and stopping the move cannot act on the death
    // sequence once it has begun.
    PlayDeathSequence();
}

bool Char::IsCasting() const {
    // Cast states 2, 3 and 4 count; a skill in use at state 1 or 5 is not casting.
    return IsUsingSkill() && m_uiSkillCastState >= 2 && m_uiSkillCastState <= 4;
}

// Hit keys -------------------------------------------------------------------------------

void Char::CollectHitKeys() {
    // Emptied before the lookup, so a sequence without text keys leaves no times of the previous
    // swing behind.
    m_kHitKeyTimes.clear();
    const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    const NiTextKeyExtraData* pkKeys = pkSequence != nullptr ? pkSequence->GetTextKeys() : nullptr;
    if (pkKeys == nullptr) {
        return;
    }
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKey = pkKeys->GetKeys(uiCount);
    for (std::uint32_t i = 0; pkKey != nullptr && i < uiCount; i++) {
        const char* pcText = pkKey[i].GetText();
        // The whole text must match with its case: "hit" or "Hit2" gives no time. Times are stored
        // in the order of the keys, which UpdateAttackHit relies on when it looks at the front.
        if (pcText != nullptr && std::strcmp(pcText, kHitKey) == 0) {
            m_kHitKeyTimes.push_back(pkKey[i].GetTime());
        }
    }
}

void Char::ClearHitEntries() {
    m_kHitKeyTimes.clear();
}

void Char::RemoveHitEntry(float fTime) {
    for (auto kIt = m_kHitKeyTimes.begin(); kIt != m_kHitKeyTimes.end(); ++kIt) {
        // The match is exact, so the caller should pass a value that came from the list itself. Of
        // two equal times the first is removed and the other stays.
        if (*kIt == fTime) {
            m_kHitKeyTimes.erase(kIt);
            return;
        }
    }
}

// Id 0 asks for the hits still pending, a number that falls as UpdateAttackHit consumes them. Any
// other id counts the keys of that sequence and is not affected by consumption.
std::uint32_t Char::GetHitKeyCount(std::uint32_t uiSequence) const {
    if (uiSequence == 0) {
        return static_cast<std::uint32_t>(m_kHitKeyTimes.size());
    }
    const NiControllerSequence* pkSequence =
        m_spActorManager != nullptr ? m_spActorManager->GetSequence(uiSequence) : nullptr;
    const NiTextKeyExtraData* pkKeys = pkSequence != nullptr ? pkSequence->GetTextKeys() : nullptr;
    if (pkKeys == nullptr) {
        return 0;
    }
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKey = pkKeys->GetKeys(uiCount);
    std::uint32_t uiHits = 0;
    for (std::uint32_t i = 0; pkKey != nullptr && i < uiCount; i++) {
        const char* pcText = pkKey[i].GetText();
        if (pcText != nullptr && std::strcmp(pcText, kHitKey) == 0) {
            uiHits++;
        }
    }
    return uiHits;
}

// Reports whether the earliest pending hit time has been reached. With times 0.4 and 0.9, a
// sequence at 0.5 gives true. Consuming drops 0.4 and the next call waits for 0.9; without
// bConsume the same hit is reported again.
bool Char::UpdateAttackHit(bool bConsume) {
    std::uint32_t uiFamily = 0;
    GetCurrentSequence(true, &uiFamily, nullptr);
    if (uiFamily != kAttackFamily && uiFamily != kCastFamily && uiFamily != kCastFamily2 &&
        !IsCollecting()) {
        return false;
    }
    if (m_spActorManager == nullptr || m_kHitKeyTimes.empty()) {
        return false;
    }
    const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    if (pkSequence == nullptr || pkSequence->GetState() != NiControllerSequence::ANIMATING) {
        return false;
    }
    if (pkSequence->GetLastTime() < m_kHitKeyTimes.front()) {
        return false;
    }
    if (bConsume) {
        // One time is taken per call. If a long frame jumps past two hits, a second call is needed
        // to get the other one.
        m_kHitKeyTimes.pop_front();
    }
    return true;
}

// Weapon, attack and action --------------------------------------------------------------

std::uint32_t Char::GetWeaponKind() const {
    // A monster outside house mode takes the kind from its MobInfo row. Players, and characters in
    // house mode, take it from the weapon shown. Kind 1 is the fallback in both cases.
    if (m_bIsPlayer == 0 && !IsInHouseMode() && m_pMobInfo != nullptr) {
        return RowU32Or(m_pMobInfo, kMobWeaponKindOffset, 1);
    }
    return RowU32Or(GetShownWeaponRow(), kItemWeaponKindOffset, 1);
}

std::uint8_t Char::GetAttackVariant(std::uint8_t ucIndex) const {
    if (GetClassId() == 0 || GetWeaponPoseClass() == kNoWeaponPoseClass) {
        return 0;
    }
    switch (GetBaseClassId(GetClassId())) {
    case 1:
    case 6:
    case 21:
        // Folds a running index into the variants 0 to 5, so index 7 gives 1.
        return static_cast<std::uint8_t>(ucIndex % 6);
    case 11:
    case 16:
        // These base classes alternate between two variants: index 6 gives 0 and index 7 gives 1.
        return static_cast<std::uint8_t>(ucIndex & 1);
    default:
        return 0;
    }
}

std::uint16_t Char::GetActionId() const {
    const std::int32_t iSequence = GetActionSequence();
    // Negative sequences are refused before the cast below, which would turn -1 into 4294967295
    // and use it as a key.
    if (m_uiActionState == 4 || iSequence < 0) {
        return kNoAction;
    }
    const std::uint8_t* pucRow = FindActionViewInfoByKey(static_cast<std::uint32_t>(iSequence));
    std::uint8_t ucId = 0;
    // The id is the first byte of the row, widened to 16 bits; a row that cannot be read gives
    // kNoAction.
    return RowU8(pucRow, 0, ucId) ? ucId : kNoAction;
}

// Name tag, effects, mount and move queue ------------------------------------------------

NiPoint3& Char::GetNameTagPosition(NiPoint3& kPoint) const {
    // x and y of the look-at point are kept in each case below; the branches change z alone. The
    // result is the caller's own point, returned by reference.
    kPoint = GetLookAtPositionRef();
    if (IsInHouseMode()) {
        const NiAVObject* pkName =
            m_spHouseNode != nullptr ? m_spHouseNode->FindObjectByName("Name") : nullptr;
        kPoint.z = pkName != nullptr ? pkName->GetWorldTranslate().z : kPoint.z + kHouseNameHeight;
        return kPoint;
    }
    const float fHeight = m_kLook.GetHeadHeight();
    if (IsRiding()) {
        NiAVObject* pkMount = m_kMount.m_spActor->GetModelRoot();
        const NiAVObject* pkName =
            pkMount != nullptr ? pkMount->FindObjectByName("#Name") : nullptr;
        // The height of a "#Name" object is used as it is, without m_fNameHeightOffset. Without
        // one, half the head height is added: for a height of 40 and an offset of 5 the tag sits
        // 25 above the look-at point, against 45 on foot.
        kPoint.z = pkName != nullptr ? pkName->GetWorldTranslate().z
                                     : kPoint.z + fHeight * 0.5f + m_fNameHeightOffset;
        return kPoint;
    }
    kPoint.z += fHeight + m_fNameHeightOffset;
    return kPoint;
}

// Switches the effects without ending them. The ids stay in m_kStateEffects until
// StartModelEffects removes them for the next model.
void Char::ShowStateEffects(bool bVisible) {
    CharEffectHooks& kEffects = GetCharEffectHooks();
    for (CharEffectId uiEffect : m_kStateEffects) {
        kEffects.SetEffectShown(uiEffect, bVisible, true);
    }
}

void Char::UpdateMount(float fTime) {
    NiKFMAnimator* pkMount = m_kMount.m_spActor;
    if (pkMount == nullptr) {
        return;
    }
    // Equal codes mean the mount is not changing to another sequence, so a restart here cannot
    // disturb a transition.
    if (pkMount->GetTargetCode() == pkMount->GetCurCode()) {
        NiControllerSequence* pkSequence = pkMount->GetSequence(pkMount->GetCurCode());
        if (HasPlayedThrough(pkSequence)) {
            // -FLT_MAX is the unset offset of NiControllerSequence: the next update takes a new
            // one from the current time, so the sequence begins again. It therefore has to be set
            // before the Update below.
            pkSequence->SetOffset(-FLT_MAX);
        }
    }
    pkMount->Update(fTime);
}
