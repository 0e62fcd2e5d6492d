// Skill casting on a character: the server reports a skill use, and the character turns to its
// target and plays the skill's start action, its optional loop and its release, applies the
// pending hits at the release's "Hit" keys, plays the skill's effect and sound on the target and
// returns to idle or movement. Moving skills dash the caster to a point.
//
// The cast state (m_uiSkillCastState): 0 requested, 1 start, 2 start action running, 3 loop
// requested, 4 looping (until the release notice), 5 release, 6 released.

#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// The cast states.
constexpr std::uint32_t kCastRequested = 0;
constexpr std::uint32_t kCastStart = 1;
constexpr std::uint32_t kCastStartRuns = 2;
constexpr std::uint32_t kCastLoopRequested = 3;
constexpr std::uint32_t kCastLooping = 4;
constexpr std::uint32_t kCastRelease = 5;
constexpr std::uint32_t kCastReleased = 6;

// The only skill-use mode a character shows.
constexpr std::uint32_t kShownMode = 1;

// "ActiveSkillView.brn": the start-action flag, the release mode (1 held), the action names,
// the effect value, names and option.
constexpr std::uint32_t kViewStartFlagOffset = 87;
constexpr std::uint32_t kViewReleaseModeOffset = 91;
constexpr std::uint32_t kViewStartActionOffset = 95;
constexpr std::uint32_t kViewLoopActionOffset = 127;
constexpr std::uint32_t kViewReleaseActionOffset = 159;
constexpr std::uint32_t kViewEffectValueOffset = 191;
constexpr std::uint32_t kViewEffectNameOffset = 195;
constexpr std::uint32_t kViewSoundNameOffset = 227;
constexpr std::uint32_t kViewSoundNameLength = 64;
constexpr std::uint32_t kViewAttachNodeOffset = 291;
constexpr std::uint32_t kViewEffectOptionOffset = 323;
constexpr std::uint32_t kHeldRelease = 1;

// "ActiveSkill.brn": the flag that keeps the caster moving, the skill kind (36 and 38 moving
// skills) and the u16 that is 0 when the release applies all its hits at once.
constexpr std::uint32_t kSkillFlagOffset = 188;
constexpr std::uint32_t kSkillKindOffset = 527;
constexpr std::uint32_t kMovingSkillKind = 36;
constexpr std::uint32_t kMovingSkillKind2 = 38;
constexpr std::uint32_t kSkillPartHitsOffset = 665;

// The sub-state type that keeps a caster moving whatever the skill.
constexpr std::uint32_t kKeepMovingSubType = 67;

// The names that mean "none".
constexpr const char* kNoName = "-";

// The families of a cast layer and of the releases the held hits follow.
constexpr std::uint32_t kAttackFamily = 300000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;

// The layer priority of a flagged skill's actions.
constexpr std::uint8_t kCastLayerPriority = 1;

// Within this a moving skill places the caster; a dash runs at this many times the run speed;
// a dash this close to its destination ends the cast.
constexpr float kPlaceDistance = 40.0f;
constexpr float kDashFactor = 10.0f;
constexpr float kDashEndDistance = 50.0f;

std::uint32_t FamilyOf(std::uint32_t uiId) {
    return uiId / 10000 * 10000;
}

// ViewRowOf
//   The "ActiveSkillView.brn" row the first action slot holds; null without a skill.
const std::uint8_t* ViewRowOf(const Char& kChar) {
    return reinterpret_cast<const std::uint8_t*>(kChar.m_kActionSlot[0].m_pusSkillRow);
}

const std::uint8_t* FindSkillViewRow(std::uint16_t usSkillId) {
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usSkillId) : nullptr;
}

bool IsMovingSkillRow(const std::uint8_t* pucSkill) {
    const std::uint32_t uiKind = RowU32Or(pucSkill, kSkillKindOffset, 0);
    return uiKind == kMovingSkillKind || uiKind == kMovingSkillKind2;
}

bool NamesSomething(const std::string& kName) {
    return !kName.empty() && kName != kNoName;
}

// HorizontalDistance
//   The distance on the ground plane.
float HorizontalDistance(const NiPoint3& kA, const NiPoint3& kB) {
    NiPoint3 kDelta = kA - kB;
    kDelta.z = 0.0f;
    return kDelta.Length();
}

// PlayCastAction
//   A named action of the skill: a layer of priority 1 when the skill is flagged, else the
//   primary sequence.
bool PlayCastAction(Char& rkChar, const std::string& kName) {
    return rkChar.PlayActionByName(kName.c_str(), rkChar.IsSkillFlagged() ? kCastLayerPriority : 0);
}

// EndTheCast
//   The end of a cast: EndCast and the action record cleared.
void EndTheCast(Char& rkChar) {
    rkChar.EndCast();
    rkChar.ClearActionRecord();
}

// InRangeOfPlayer
//   Whether the character lies within its approach range of the player's character's look-at
//   point (always without a player's character).
bool InRangeOfPlayer(const Char& kChar) {
    if (g_PKMAINCHAR == nullptr) {
        return true;
    }
    const NiPoint3 kDelta = kChar.GetPositionRef() - g_PKMAINCHAR->GetLookAtPositionRef();
    return kDelta.Length() <= kChar.GetApproachRange();
}

// ClearRunningSkill
//   The queue's first hit group is applied and a running skill cancelled; the caster stops
//   unless the new skill keeps it moving or a sub-state of type 67 is on.
void ClearRunningSkill(Char& rkChar, std::uint16_t usSkillId) {
    rkChar.ApplyFirstHitGroup(&rkChar, true);
    const bool bKeepMoving = RowU8Or(GetActiveSkillInfo(usSkillId), kSkillFlagOffset, 0) != 0 ||
                             rkChar.HasAbStateSubType(kKeepMovingSubType);
    rkChar.CancelSkill(!bKeepMoving);
}

// StartCast
//   With both rows of the skill: state 0, the view row in use, speed 1.0, not released.
bool StartCast(Char& rkChar, std::uint16_t usSkillId) {
    const std::uint8_t* pucView = FindSkillViewRow(usSkillId);
    if (pucView == nullptr || GetActiveSkillInfo(usSkillId) == nullptr) {
        return false;
    }
    rkChar.m_uiSkillCastState = kCastRequested;
    rkChar.m_kActionSlot[0].m_pusSkillRow = reinterpret_cast<const std::uint16_t*>(pucView);
    rkChar.m_fAnimSpeed = 1.0f;
    rkChar.m_bSkillReleased = 0;
    return true;
}

// The cast's steps -----------------------------------------------------------------------------

// StepHeldRelease
//   A held release ends with its sequence; its effect and hit start once, on the first frame
//   its cast sequence (or gathering) shows.
void StepHeldRelease(Char& rkChar) {
    std::uint32_t uiFamily = 0;
    rkChar.GetCurrentSequence(false, &uiFamily, nullptr);
    if (uiFamily != kAttackFamily && uiFamily != kCastFamily && uiFamily != kCastFamily2 &&
        !rkChar.IsCollecting()) {
        rkChar.Flush();
        EndTheCast(rkChar);
        return;
    }
    if (rkChar.m_bSkillHit == 0) {
        if (rkChar.UpdateAttackHit(false)) {
            rkChar.UpdateAttackHit(true);
        }
        rkChar.ApplySkillEffects();
        rkChar.m_bSkillHit = 1;
    }
    if (rkChar.m_bSkillHit != 0 && rkChar.IsSequenceDone()) {
        EndTheCast(rkChar);
    }
}

// StepRelease
//   Each "Hit" key applies the oldest hit group (all of it unless the skill releases its hits
//   in parts); the key is used up once the group was applied.
void StepRelease(Char& rkChar) {
    if (rkChar.UpdateAttackHit(false)) {
        rkChar.m_bSkillHit = 1;
        std::uint16_t usPartHits = 0;
        RowU16(rkChar.GetSkillInfo(), kSkillPartHitsOffset, usPartHits);
        if (rkChar.ApplyFirstHitGroup(&rkChar, usPartHits == 0)) {
            rkChar.UpdateAttackHit(true);
        }
        return;
    }
    if (!rkChar.IsSequenceDone()) {
        if (rkChar.HasDeferredRunSpeed() &&
            (rkChar.m_kMover.GetCurrent() - rkChar.m_kMover.GetTarget()).Length() <=
                kDashEndDistance) {
            EndTheCast(rkChar);
        }
        return;
    }
    rkChar.Flush();
    EndTheCast(rkChar);
    rkChar.m_bSkillHit = 0;
}

// StepSkillCast
//   One step of the cast's state machine.
void StepSkillCast(Char& rkChar, float fTime) {
    const std::uint8_t* pucView = ViewRowOf(rkChar);
    switch (rkChar.m_uiSkillCastState) {
    case kCastRequested:
        rkChar.m_fCastStartTime = fTime;
        rkChar.m_uiSkillCastState = kCastStart;
        break;
    case kCastStart:
        if (!rkChar.SkillHasStartAction()) {
            rkChar.m_uiSkillCastState = kCastRelease;
        } else if (PlayCastAction(rkChar, RowName(pucView, kViewStartActionOffset))) {
            rkChar.m_uiSkillCastState = kCastStartRuns;
        } else {
            EndTheCast(rkChar);
        }
        break;
    case kCastStartRuns:
        if (rkChar.IsSequenceDone()) {
            rkChar.m_uiSkillCastState = RowName(pucView, kViewLoopActionOffset) == kNoName
                                            ? kCastRelease
                                            : kCastLoopRequested;
        }
        break;
    case kCastLoopRequested:
        if (PlayCastAction(rkChar, RowName(pucView, kViewLoopActionOffset))) {
            rkChar.m_uiSkillCastState = kCastLooping;
        }
        break;
    case kCastLooping:
        break;
    case kCastRelease: {
        const std::string kRelease = RowName(pucView, kViewReleaseActionOffset);
        if (IsMovingSkillRow(rkChar.GetSkillInfo())) {
            rkChar.PlayActionByName(kRelease.c_str());
        } else if (!PlayCastAction(rkChar, kRelease)) {
            EndTheCast(rkChar);
            break;
        }
        rkChar.CollectHitKeys();
        rkChar.m_uiSkillCastState = kCastReleased;
        rkChar.m_fCastStartTime = fTime;
        break;
    }
    case kCastReleased:
        if (rkChar.IsHeldRelease()) {
            StepHeldRelease(rkChar);
        } else {
            StepRelease(rkChar);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Skill use ------------------------------------------------------------------------------------

bool Char::UseSkillOnChar(Char* pkTarget, std::uint32_t uiMode, std::uint16_t usSkillId) {
    if (uiMode != kShownMode) {
        return false;
    }
    ResetAction();
    if (!InRangeOfPlayer(*this)) {
        return false;
    }
    ClearRunningSkill(*this, usSkillId);
    m_usTargetHandle = pkTarget != nullptr ? pkTarget->GetHandle() : kNoHandle;
    m_usLastAttacker = m_usTargetHandle;
    if (!StartCast(*this, usSkillId)) {
        return false;
    }
    FaceChar(pkTarget);
    return true;
}

bool Char::UseSkillOnPoint(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiMode,
                           std::uint16_t usSkillId) {
    if (uiMode != kShownMode) {
        return false;
    }
    ResetAction();
    if (!InRangeOfPlayer(*this)) {
        return false;
    }
    ClearRunningSkill(*this, usSkillId);
    if (!StartCast(*this, usSkillId)) {
        return false;
    }
    FacePoint(NiPoint3(static_cast<float>(uiX), static_cast<float>(uiY), 0.0f));
    return true;
}

// Char::OnSkillMoveTarget
//   The dash keeps the animation the cast gave: MoveToChecked without cancelling the skill.
void Char::OnSkillMoveTarget(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usSkillId) {
    const std::uint8_t* pucSkill = GetActiveSkillInfo(usSkillId);
    if (m_fDeferredRunSpeed != 0.0f || pucSkill == nullptr) {
        return;
    }
    const float fX = static_cast<float>(uiX);
    const float fY = static_cast<float>(uiY);
    const NiPoint3 kPoint(fX, fY, 0.0f);
    if (!IsMovingSkillRow(pucSkill) ||
        HorizontalDistance(kPoint, GetPositionRef()) <= kPlaceDistance) {
        SetPositionOnGround(fX, fY, false);
        return;
    }
    MoveToChecked(kPoint, false, NiPoint3::ZERO, false);
    if (m_fDeferredRunSpeed == 0.0f) {
        m_fDeferredRunSpeed = m_fRunSpeed;
    }
    SetRunSpeed(m_fDeferredRunSpeed * kDashFactor);
}

// Release, cancel and end ----------------------------------------------------------------------

void Char::ReleaseSkill(std::uint8_t ucFlag) {
    if (m_bSkillReleased == 0 && m_uiSkillCastState != kCastReleased) {
        m_bSkillReleased = ucFlag;
        if (m_uiSkillCastState != kCastRequested) {
            m_uiSkillCastState = kCastRelease;
        }
        return;
    }
    m_bSkillReleased = ucFlag;
}

void Char::CancelSkill(bool bStopMoving) {
    if (IsUsingSkill()) {
        if (IsMoving() && GetAbEffect19Count() == 0) {
            PlayMove();
        } else {
            ResumeIdle();
        }
        m_kActionSlot[0].ClearQueues();
    }
    EndCast();
    ClearActionRecord();
    if (bStopMoving) {
        StopMove(true);
    }
    m_bSkillSpotValid = 0;
}

void Char::EndSkillWhenHitsDone() {
    if (m_uiSkillCastState == kCastReleased && m_kHitKeyTimes.empty()) {
        CancelSkill(true);
    }
}

void Char::EndCast() {
    if (m_spActorManager != nullptr && m_iOverrideSequenceId != kNoSequence) {
        const std::uint32_t uiLayer = static_cast<std::uint32_t>(m_iOverrideSequenceId);
        const std::uint32_t uiFamily = FamilyOf(uiLayer);
        const NiControllerSequence* pkLayer = m_spActorManager->GetSequence(uiLayer);
        if ((uiFamily == kCastFamily || uiFamily == kCastFamily2) && pkLayer != nullptr &&
            pkLayer->GetState() == NiControllerSequence::ANIMATING) {
            m_spActorManager->DeactivateLayer(uiLayer, 0.0f);
            m_iOverrideSequenceId = kNoSequence;
        }
    }
    m_uiSkillCastState = kCastRequested;
    m_kActionSlot[0].m_pusSkillRow = nullptr;
    m_bSkillReleased = 0;
    m_bSkillSpotValid = 0;
}

// Char::ApplySkillEffects
//   The effect carries the hits: every damage entry of the queue goes to it, and the queue
//   keeps none.
bool Char::ApplySkillEffects() {
    Char* pkTarget = GetCastTargetChar();
    if (pkTarget == nullptr) {
        return false;
    }
    BattleDamageList kHits;
    for (const std::unique_ptr<BattleAction>& spAction : m_kActions) {
        CopyBattleDamages(kHits, spAction->m_kDamage);
    }
    for (const std::unique_ptr<BattleHitGroup>& spGroup : m_kHitGroups) {
        CopyBattleDamages(kHits, spGroup->m_kDamage);
    }
    const std::uint8_t* pucView = ViewRowOf(*this);
    const std::string kEffect = RowName(pucView, kViewEffectNameOffset);
    if (NamesSomething(kEffect)) {
        const std::string kAttach = RowName(pucView, kViewAttachNodeOffset);
        GetCharEffectHooks().PlaySkillEffect(
            kEffect.c_str(), this, pkTarget, GetFrameClock().m_fCurrent, kAttach.c_str(),
            static_cast<float>(RowU32Or(pucView, kViewEffectValueOffset, 0)), kHits,
            RowU32Or(pucView, kViewEffectOptionOffset, 0));
    }
    NiPoint3 kHand;
    GetRightHandPoint(kHand);
    const std::string kSound =
        ReadModelPartRowName(pucView, kViewSoundNameOffset, kViewSoundNameLength);
    if (NamesSomething(kSound)) {
        GetCharSoundHooks().PlayWavAt(kSound.c_str(), kHand);
    }
    ClearActions();
    ClearHitGroups();
    return true;
}

// Queries --------------------------------------------------------------------------------------

bool Char::IsSkillBusy() const {
    return IsUsingSkill() && (m_uiSkillCastState != kCastReleased || !m_kHitKeyTimes.empty());
}

const std::uint8_t* Char::GetSkillInfo() const {
    const std::uint16_t* pusSkill = m_kActionSlot[0].m_pusSkillRow;
    return pusSkill != nullptr ? GetActiveSkillInfo(*pusSkill) : nullptr;
}

bool Char::IsSkillFlagged() const {
    return RowU8Or(GetSkillInfo(), kSkillFlagOffset, 0) != 0;
}

bool Char::SkillHasStartAction() const {
    return RowU32Or(ViewRowOf(*this), kViewStartFlagOffset, 0) != 0;
}

bool Char::IsHeldRelease() const {
    return RowU32Or(ViewRowOf(*this), kViewReleaseModeOffset, 0) == kHeldRelease;
}

// The cast's step of the frame ----------------------------------------------------------------

void Char::UpdateSkillCast(float fTime) {
    if (m_spActorManager == nullptr) {
        return;
    }
    if (IsUsingSkill()) {
        StepSkillCast(*this, fTime);
    }
    DoOscillation();
}
