// What a character's body does from moment to moment: the standing, seated and random idles,
// the seat transitions, walking and running with the mover, facing, the attacks with their hit
// keys, the hold of a swing until its damage arrives, the hit reactions, death, the gather
// objects' own four poses and the per-frame target update. Every start goes through the
// sequence code (CharSequences.cpp); a start that fails keeps the old animation.

#include <cfloat>
#include <cstring>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CamOscillator.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionData.h"
#include "platform/system/CRandom.h"

namespace {

// The families and variants played here.
constexpr std::uint32_t kIdleFamily = 100000;
constexpr std::uint32_t kMoveFamily = 200000;
constexpr std::uint32_t kAttackFamily = 300000;
constexpr std::uint32_t kHitFamily = 400000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;
constexpr std::uint32_t kStandVariant = 1000;
constexpr std::uint32_t kSecondVariant = 2000;

// The random idles, and the idle of a skill that keeps the caster moving.
constexpr std::uint32_t kRandomIdles[3] = {103000, 104000, 105000};
constexpr std::uint32_t kMovingSkillIdle = 102000;

// The seat transitions.
constexpr std::uint32_t kSitTransition = 906020;
constexpr std::uint32_t kStandTransition = 906030;
constexpr std::uint32_t kPoseSit = 0;
constexpr std::uint32_t kPoseStand = 1;

// A gather object's plain ids: standing, worked, collapsing, collapsed.
constexpr std::uint32_t kGatherStanding = 100;
constexpr std::uint32_t kGatherWorked = 200;
constexpr std::uint32_t kGatherCollapsing = 300;
constexpr std::uint32_t kGatherCollapsed = 400;

// The cycle type that plays a sequence once and holds its end.
constexpr std::uint32_t kCycleClamp = 2;

// "ActiveSkill.brn": the random-idle choice, the idle flag and the skill kind; kinds 36 and 38
// keep the caster moving.
constexpr std::uint32_t kSkillIdleChoiceOffset = 184;
constexpr std::uint32_t kSkillIdleFlagOffset = 188;
constexpr std::uint32_t kSkillKindOffset = 527;
constexpr std::uint32_t kMovingSkillKind = 36;
constexpr std::uint32_t kMovingSkillKind2 = 38;

// Closer destinations do not move the character; the least horizontal length (squared) of a
// direction to turn along.
constexpr float kLeastMove = 1.0f;
constexpr float kLeastTurnSquared = 0.01f;

// How far before its first hit key a swing may run while its damage is awaited, and where it
// holds then.
constexpr float kHitLead = 0.05f;
constexpr float kHoldBeforeHit = 0.01f;

// The "EffectViewInfo.brn" row of a gathered object's shake.
constexpr std::uint16_t kGatherShakeRow = 0;

// FamilyOf
//   The family of a sequence id.
std::uint32_t FamilyOf(std::int32_t iId) {
    return iId < 0 ? 0 : static_cast<std::uint32_t>(iId) / 10000 * 10000;
}

// Duration
//   The sequence's played length in seconds: (end - begin) / frequency; 0 for a frequency of 0.
float Duration(const NiControllerSequence& kSequence) {
    const float fFrequency = kSequence.GetFrequency();
    if (fFrequency == 0.0f) {
        return 0.0f;
    }
    return (kSequence.GetEndKeyTime() - kSequence.GetBeginKeyTime()) / fFrequency;
}

// SkillRow
//   The "ActiveSkill.brn" row of the skill the character uses; null without one.
const std::uint8_t* SkillRow(const Char& kChar) {
    const std::uint16_t* pusSkill = kChar.m_kActionSlot[0].m_pusSkillRow;
    return pusSkill != nullptr ? GetActiveSkillInfo(*pusSkill) : nullptr;
}

// SkillKeepsIdle
//   A skill is in use and its row lets the idles play (the flag at 188).
bool SkillKeepsIdle(const Char& kChar) {
    return RowU8Or(SkillRow(kChar), kSkillIdleFlagOffset, 0) != 0;
}

// IsMonsterOrNpcChar
//   No player, or a player who acts as an NPC.
bool IsMonsterOrNpcChar(const Char& kChar) {
    return !kChar.IsPlayer() || kChar.IsNpc();
}

// FindChar
//   The character of a handle; null for none.
Char* FindChar(std::uint16_t usHandle) {
    if (usHandle == Char::kNoHandle) {
        return nullptr;
    }
    return CharManager::GetInstance().FindByHandle(usHandle);
}

} // namespace

// Idles -----------------------------------------------------------------------------------

// Char::PlayIdle
//   The idle's time offset puts it at a random phase, measured from m_fLastUpdateTime.
bool Char::PlayIdle(bool bCombat) {
    if (IsGatherObject()) {
        return PlaySequence(IsAlive() ? kGatherStanding : kGatherCollapsed, false, false);
    }
    m_fAnimSpeed = 1.0f;
    AniEventPlayer& kSlot = m_kActionSlot[0];
    kSlot.Restart(GetFrameClock().m_fCurrent);
    m_fLastUpdateTime = 0.0f;
    kSlot.m_pkActionRecord = nullptr;
    std::memset(kSlot.m_aucFlags, 0, sizeof(kSlot.m_aucFlags));

    const std::uint32_t uiVariant = bCombat && !IsNpc() ? kSecondVariant : kStandVariant;
    if (kSlot.m_pkActionFile != nullptr) {
        kSlot.m_pkActionRecord = kSlot.m_pkActionFile->FindBySequence(kIdleFamily + uiVariant);
    }
    std::uint32_t uiId = kIdleFamily + uiVariant + GetSequenceForFamily(kIdleFamily, uiVariant);
    if (m_spActorManager == nullptr) {
        return false;
    }
    if (!IsAlive()) {
        PlayDeathSequence();
        const NiControllerSequence* pkIdle = GetSequence(uiId);
        m_spActorManager->Update(pkIdle != nullptr ? pkIdle->GetEndKeyTime() : 0.0f);
        return true;
    }
    if (IsRiding()) {
        PlayPetSitEmotion();
        m_kMount.SetIdleTarget();
        return true;
    }
    bool bStarted = PlaySequence(uiId, false, false);
    if (!bStarted && HasNpcIdleAction()) {
        uiId = kIdleFamily + uiVariant;
        bStarted = PlaySequence(uiId, false, false);
    }
    if (!bStarted) {
        return false;
    }
    if (NiControllerSequence* pkIdle = GetSequence(uiId)) {
        const float fPhase = static_cast<float>(msvcrt::rand() % 100) * 0.01f;
        pkIdle->SetOffset(fPhase * pkIdle->GetEndKeyTime() - m_fLastUpdateTime);
    }
    return true;
}

bool Char::ResumeIdle() {
    if (m_uiActionState != 4) {
        m_uiActionState = 0;
    }
    if (IsGatherObject() || m_kJump.IsJumping() || !IsAlive()) {
        return false;
    }
    if (IsMonsterOrNpcChar(*this)) {
        return PlayStandIdle();
    }
    m_fAnimSpeed = 1.0f;
    return m_uiSitting == 0 ? PlayStandIdle() : PlaySitIdle();
}

// Char::PlaySitIdle
//   A cast layer of a skill in use stays: the random idle runs under it while it plays.
bool Char::PlaySitIdle() {
    if (IsRiding()) {
        PlayPetSitEmotion();
        m_kMount.SetIdleTarget();
        return true;
    }
    const std::uint32_t uiLayerFamily = FamilyOf(m_iOverrideSequenceId);
    if (m_bIsPlayer != 0 && IsUsingSkill() && m_iOverrideSequenceId != kNoSequence &&
        (uiLayerFamily == kCastFamily || uiLayerFamily == kCastFamily2)) {
        const NiControllerSequence* pkLayer =
            GetSequence(static_cast<std::uint32_t>(m_iOverrideSequenceId));
        if (pkLayer != nullptr && Duration(*pkLayer) > pkLayer->GetLastScaledTime()) {
            return PlayRandomIdle(pkLayer->GetLastTime());
        }
        return false;
    }
    return PlayFamilySequence(kIdleFamily, kSecondVariant);
}

// Char::PlayRandomIdle
//   A pick longer than fTime starts over from its beginning; a shorter one is begun so far back
//   that it runs in step with the time.
bool Char::PlayRandomIdle(float fTime) {
    if (m_spActorManager == nullptr) {
        return false;
    }
    std::uint32_t uiPick = kRandomIdles[msvcrt::rand() % 3];
    if (const std::uint8_t* pucSkill = SkillRow(*this)) {
        if (RowU8Or(pucSkill, kSkillIdleFlagOffset, 0) != 0) {
            if (RowU32Or(pucSkill, kSkillIdleChoiceOffset, 0) != 0) {
                uiPick = kRandomIdles[2];
            } else {
                uiPick = (msvcrt::rand() & 1) != 0 ? kRandomIdles[1] : kRandomIdles[0];
            }
        }
        const std::uint32_t uiKind = RowU32Or(pucSkill, kSkillKindOffset, 0);
        if (uiKind == kMovingSkillKind || uiKind == kMovingSkillKind2) {
            uiPick = kMovingSkillIdle;
        }
    }
    for (const std::uint32_t uiCandidate : kRandomIdles) {
        if (NiControllerSequence* pkCandidate = GetSequence(uiCandidate)) {
            pkCandidate->SetCycleType(kCycleClamp);
        }
    }
    for (const std::uint32_t uiCandidate : kRandomIdles) {
        const NiControllerSequence* pkCandidate = GetSequence(uiCandidate);
        if (pkCandidate != nullptr && pkCandidate->GetState() == NiControllerSequence::ANIMATING) {
            return false;
        }
    }
    NiControllerSequence* pkPick = GetSequence(uiPick);
    if (pkPick == nullptr || pkPick->GetFrequency() == 0.0f) {
        return false;
    }
    if (Duration(*pkPick) > fTime) {
        pkPick->SetBeginKeyTime(0.0f);
        pkPick->SetOffset(-FLT_MAX);
        m_spActorManager->SetTargetAnimation(uiPick);
        m_iSequenceId = static_cast<std::int32_t>(uiPick);
        return true;
    }
    if (pkPick->GetState() == NiControllerSequence::ANIMATING) {
        return false;
    }
    pkPick->SetOffset(-FLT_MAX);
    const float fLength = pkPick->GetEndKeyTime() / pkPick->GetFrequency();
    float fBegin = fTime - fLength;
    if (fBegin > fLength) {
        fBegin -= fLength;
    }
    pkPick->SetBeginKeyTime(fBegin);
    m_spActorManager->SetTargetAnimation(uiPick);
    return true;
}

// Seating ------------------------------------------------------------------------------------

void Char::SitDown() {
    if (m_bPoseFlag == 0) {
        return;
    }
    m_fAnimSpeed = 1.0f;
    m_uiSitting = 1;
    PlaySitIdle();
    NiCollisionData* pkCollision =
        NiDynamicCast<NiCollisionData>(m_spRootNode->GetCollisionObject());
    if (pkCollision == nullptr) {
        pkCollision = new NiCollisionData(m_spRootNode);
    }
    pkCollision->SetCollisionMode(NiCollisionData::NOTEST);
    pkCollision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
}

void Char::StandUp() {
    m_uiSitting = 0;
    PlayStandIdle();
    NiCollisionData* pkCollision =
        NiDynamicCast<NiCollisionData>(m_spRootNode->GetCollisionObject());
    if (pkCollision != nullptr) {
        pkCollision->SetCollisionMode(NiCollisionData::NOTEST);
        pkCollision->SetPropagationMode(NiCollisionData::PROPAGATE_ALWAYS);
    }
}

bool Char::PlayStandUp() {
    return PlaySequence(kStandTransition, false, false);
}

void Char::BeginPoseChange(float fTime, std::uint32_t uiPose) {
    m_uiPendingPose = uiPose;
    if (PlaySequence(uiPose == kPoseStand ? kStandTransition : kSitTransition, false, false)) {
        m_bPoseChangePending = 1;
        m_kActionSlot[0].Restart(fTime);
    }
}

// Char::UpdatePoseChange
//   The pose changes only once the transition has played through, so a character keeps its
//   seat while standing up.
void Char::UpdatePoseChange() {
    if (IsRiding()) {
        m_kActionSlot[2].FireRecordEvents(nullptr);
    }
    if (m_bPoseChangePending != 0 && m_bPoseFlag != 0) {
        const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
        if (pkSequence != nullptr && Duration(*pkSequence) < pkSequence->GetLastTime()) {
            if (m_uiPendingPose == kPoseSit) {
                SitDown();
            } else {
                StandUp();
            }
            m_bPoseChangePending = 0;
        }
    }

    AniEventPlayer& kSlot = m_kActionSlot[0];
    const ActionRecord* pkRecord = kSlot.m_pkActionRecord;
    if (m_uiActionState == 4) {
        pkRecord = nullptr;
        const std::uint32_t uiId = GetCurrentSequence(false, nullptr, nullptr);
        if (kSlot.m_pkActionFile != nullptr && uiId != static_cast<std::uint32_t>(kNoSequence)) {
            pkRecord = kSlot.m_pkActionFile->FindBySequence(uiId);
        }
        m_usTargetHandle = m_usHandle;
    }
    Char* pkTarget = FindChar(m_usTargetHandle);
    if (pkRecord != nullptr && m_spActorManager != nullptr && pkTarget == nullptr) {
        m_usTargetHandle = kNoHandle;
    }
    kSlot.FireRecordEvents(pkTarget);
}

// Walking and running ---------------------------------------------------------------------------

bool Char::PlayWalk() {
    bool bStarted = true;
    if (IsRiding()) {
        PlayRideEmotion();
        m_kMount.SetWalkTarget();
    } else {
        bStarted = PlayFamilySequence(kMoveFamily, kStandVariant);
    }
    m_kMover.SetSpeed(GetWalkSpeed());
    return bStarted;
}

bool Char::PlayRun() {
    bool bStarted = true;
    if (IsRiding()) {
        PlayRideEmotion();
        m_kMount.SetRunTarget();
    } else {
        bStarted = PlayFamilySequence(kMoveFamily, kSecondVariant);
    }
    m_kMover.SetSpeed(GetRunSpeed());
    return bStarted;
}

bool Char::PlayMove() {
    if (m_kJump.IsJumping()) {
        return false;
    }
    m_fAnimSpeed = 1.0f;
    ResetAction();
    const bool bStarted = m_uiMoveFlags == 0 ? PlayWalk() : PlayRun();
    if (!SkillKeepsIdle(*this)) {
        Flush();
    }
    return bStarted;
}

bool Char::PlayDamage() {
    return IsMoving() ? PlayMove() : ResumeIdle();
}

// Char::MoveTo
//   The facing is given in the world's frame; the model looks the other way along it.
void Char::MoveTo(const NiPoint3& kDestination, bool bRestart, const NiPoint3& kFacing,
                  bool bCancelSkill) {
    if (bCancelSkill && IsUsingSkill() && !SkillKeepsIdle(*this)) {
        Flush();
        EndCast();
    }
    const NiPoint3 kHere = GetPositionRef();
    if ((kDestination - kHere).Length() <= kLeastMove) {
        return;
    }
    m_kMover.MoveBetween(kHere, kDestination);

    const bool bFacing = kFacing != NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 kTurn = bFacing ? -kFacing : m_kMover.GetDirection();
    kTurn.z = 0.0f;
    if (kTurn.x * kTurn.x + kTurn.y * kTurn.y >= kLeastTurnSquared) {
        kTurn.Normalize();
        m_kRotator.StartAt(m_kRotator.m_fLastTime, kTurn);
    }

    if (IsInSequenceFamily(kMoveFamily) != 0 && !bRestart) {
        return;
    }
    if (!bFacing && !IsHiddenByAbState() && !m_kJump.IsJumping() && bCancelSkill) {
        PlayMove();
    }
}

bool Char::MoveToChecked(const NiPoint3& kDestination, bool bRestart, const NiPoint3& kFacing,
                         bool bCancelSkill) {
    if (m_spMetamorphosis != nullptr && m_spMetamorphosis->IsPlaying()) {
        return false;
    }
    if ((kDestination - GetPositionRef()).Length() < kLeastMove) {
        return false;
    }
    MoveTo(kDestination, bRestart, kFacing, bCancelSkill);
    return true;
}

void Char::StopMove(bool bOnlyWhenIdle) {
    if (bOnlyWhenIdle && GetAbEffect19Count() != 0) {
        return;
    }
    m_kMover.Stop();
    if (IsInSequenceFamily(kIdleFamily) == 0) {
        ResumeIdle();
    }
}

void Char::SetPositionOnGround(float fX, float fY, bool bOnlyWhenIdle) {
    if (bOnlyWhenIdle && GetAbEffect19Count() != 0) {
        return;
    }
    NiPoint3 kGround;
    if (!GetCharWorldHooks().GetGroundPoint(fX, fY, kGround)) {
        return;
    }
    m_spRootNode->SetTranslate(kGround);
    m_kRenderPosition = kGround;
}

void Char::SetPositionDirect(const NiPoint3& kPoint) {
    m_kMover.Stop();
    SetMovePosition(kPoint);
    m_spRootNode->SetTranslate(kPoint);
}

void Char::FaceChar(const Char* pkOther) {
    if (pkOther != nullptr && pkOther != this) {
        FacePoint(pkOther->GetPositionRef());
    }
}

// Char::FacePoint
//   The turn runs on the ground plane from the current direction toward the point.
void Char::FacePoint(const NiPoint3& kPoint) {
    const NiPoint3& kHere = GetPositionRef();
    NiPoint3 kTo(kPoint.x - kHere.x, kPoint.y - kHere.y, 0.0f);
    if (kTo.Length() < RotateControler::kMinimumLength) {
        return;
    }
    kTo.Normalize();
    m_kRotator.StartAt(m_kRotator.m_fLastTime, kTo);
}

// Attacks ----------------------------------------------------------------------------------------

bool Char::PlayAttack1() {
    ResetAction();
    return PlayFamilySequence(kAttackFamily, 1000);
}

bool Char::PlayAttack2() {
    ResetAction();
    return PlayFamilySequence(kAttackFamily, 2000);
}

bool Char::PlayAttack3() {
    ResetAction();
    return PlayFamilySequence(kAttackFamily, 3000);
}

void Char::SetTargetAndAttack(Char* pkTarget, std::uint8_t ucKind) {
    if (pkTarget == nullptr || pkTarget == this) {
        return;
    }
    FaceChar(pkTarget);
    m_usTargetHandle = pkTarget->GetHandle();
    m_usLastAttacker = pkTarget->GetHandle();
    if (IsMonsterOrNpcChar(*this)) {
        PlayAttack1();
    }
    switch (ucKind) {
    case 0:
        PlayAttack1();
        break;
    case 1:
        PlayAttack2();
        break;
    case 2:
        PlayAttack3();
        break;
    case 3:
    case 4:
    case 5:
        ResetAction();
        PlayFamilySequence(kAttackFamily, 1500 + 1000 * static_cast<std::uint32_t>(ucKind - 3));
        break;
    case 6:
        PlayFamilySequence(kAttackFamily, 7000);
        break;
    case 7:
        PlayFamilySequence(kAttackFamily, 8000);
        break;
    default:
        break;
    }
    CollectHitKeys();
}

void Char::SetTargetAndAttack(std::uint16_t usTarget, std::uint8_t ucKind) {
    SetTargetAndAttack(FindChar(usTarget), ucKind);
}

// Char::CanApplyHit
//   The player's own swing may not run past its hit while the damage is awaited: it holds just
//   before the first hit key.
bool Char::CanApplyHit() {
    if (m_bAwaitingHit == 0) {
        return false;
    }
    if (m_spActorManager == nullptr) {
        return true;
    }
    NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    if (pkSequence == nullptr) {
        return true;
    }
    if (m_bIsMainChar == 0 || !IsCurrentSequenceState(NiControllerSequence::ANIMATING) ||
        m_kHitKeyTimes.empty()) {
        return false;
    }
    const float fHit = m_kHitKeyTimes.front();
    if (fHit - pkSequence->GetLastTime() > kHitLead) {
        pkSequence->SetOffset(fHit - kHoldBeforeHit - m_fLastUpdateTime);
        SetAnimSpeed(0.0f);
    }
    return true;
}

bool Char::IsCurrentSequenceState(std::uint32_t uiState) const {
    const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    return pkSequence != nullptr && static_cast<std::uint32_t>(pkSequence->GetState()) == uiState;
}

// Hit reactions and death ------------------------------------------------------------------------

bool Char::PlayHitReaction() {
    ResetAction();
    m_fAnimSpeed = 1.0f;
    return PlayFamilySequence(kHitFamily, kStandVariant);
}

bool Char::PlayCriticalHitReaction() {
    ResetAction();
    m_fAnimSpeed = 1.0f;
    Flush();
    return PlayFamilySequence(kHitFamily, kSecondVariant);
}

bool Char::PlayDeathSequence() {
    m_fAnimSpeed = 1.0f;
    return PlayFamilySequence(kDeathFamily, kStandVariant);
}

void Char::SetState(std::uint8_t ucState) {
    const bool bWasHouse = IsInHouseMode();
    m_ucState = ucState;
    if (ucState == kStateSeated) {
        m_uiSitting = 1;
    } else {
        if (ucState == kStateDead) {
            OnDeath();
        }
        m_uiSitting = 0;
    }
    if (IsInHouseMode() != bWasHouse) {
        m_bStateChanged = 1;
    }
}

void Char::OnDeath() {
    RestoreGatherStow();
    Dismount();
    ClearActions();
    ClearAbStates(true);
    SetWalkSpeed(g_fDefaultWalkSpeed);
    SetRunSpeed(g_fDefaultRunSpeed);
    ApplyFirstHitGroup(this, true);
    m_usTargetHandle = kNoHandle;
    EndCast();
    if (m_bIsMainChar != 0 && g_PKMAINCHAR == this) {
        g_PKMAINCHAR->SelectTarget(nullptr);
    }
}

// Gather objects -----------------------------------------------------------------------------

bool Char::PlayGatherCollapse() {
    return PlaySequence(kGatherCollapsing, false, false);
}

bool Char::IsGatherCollapsing() const {
    if (m_spActorManager == nullptr) {
        return false;
    }
    const std::uint32_t uiTarget = m_spActorManager->GetTargetCode();
    return uiTarget == kGatherCollapsing || uiTarget == kGatherCollapsed;
}

// The per-frame target update ----------------------------------------------------------------

void Char::UpdateTarget(float fTime) {
    if (m_spActorManager == nullptr) {
        return;
    }
    if (m_usTargetHandle != kNoHandle) {
        const Char* pkTarget = FindChar(m_usTargetHandle);
        if (pkTarget == nullptr || !pkTarget->IsAlive()) {
            m_usTargetHandle = kNoHandle;
        }
    }

    if (IsGatherObject()) {
        const std::uint32_t uiTarget = m_spActorManager->GetTargetCode();
        if (uiTarget == kGatherStanding && IsSequenceDone()) {
            PlaySequence(kGatherWorked, false, false);
        } else if (uiTarget == kGatherCollapsing && IsSequenceDone()) {
            PlaySequence(kGatherCollapsed, false, false);
        }
        return;
    }

    if (HasNpcIdleAction()) {
        UpdateNpcIdleAction();
    }
    // A ranged swing's projectile leaves at the hit key once its damage has arrived.
    if (IsInSequenceFamily(kAttackFamily) == 1 && FindChar(m_usLastAttacker) != nullptr &&
        HasRangedAttack() && !m_kActions.empty() && m_kActions.front()->m_bDamageArrived != 0 &&
        UpdateAttackHit(false)) {
        LaunchProjectile(m_kActions.front().get(), false);
        UpdateAttackHit(true);
    }
    if (IsCollecting()) {
        if (!UpdateAttackHit(false)) {
            m_bHitReacting = 0;
        } else if (m_bHitReacting == 0) {
            if (Char* pkObject = FindChar(m_usGatherTarget)) {
                pkObject->SetShakeInfo(FindEffectViewInfo(kGatherShakeRow), fTime);
            }
            m_bHitReacting = 1;
        }
    }
    DoOscillation();
    if (IsRiding() && IsMoving()) {
        if (m_uiMoveFlags == 0) {
            m_kMount.SetWalkTarget();
        } else {
            m_kMount.SetRunTarget();
        }
    }
}
