/*
 * Runs the player's own character on top of Char: walking, targeting, relations, titles and the
 * set-up and reset around a map change. A destination is stored by SetMoveDestination and acted on
 * in UpdateNearMainChar, which plans a path, takes its waypoints one by one and feeds the mover
 * short goals along each straight segment. m_uiMoveMode carries that walk from step to step, and
 * m_kMoveGoal is reused in turn for the request, the waypoint and the next short goal. Much of the
 * contact with the world, the network and the screens goes through two hook objects.
 */
#include "client/characters/MainChar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/AbStateRows.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/Inventory.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PlayerStatPoints.h"
#include "client/game/base/Directions.h"
#include "client/game/base/EventTreeNode.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ActRequestBody.h"
#include "client/services/LevelTables.h"
#include "client/services/StatPointRequester.h"
#include "client/shell/MainCharZoneData.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

MainChar* g_PKMAINCHAR = nullptr;

namespace {

constexpr std::uint32_t kMobKindOffset = 99;
constexpr std::uint32_t kMobNpcRelationOffset = 103;
constexpr std::uint32_t kIdleFamily = 100000;
constexpr std::uint32_t kMoveFamily = 200000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint8_t kSeatedActionState = 4;
constexpr std::uint32_t kLoopingActionState = 2;
constexpr std::uint8_t kGatherClassLine = 21;
constexpr std::uint32_t kSpecialKindA = 392;
constexpr std::uint32_t kSpecialKindB = 350;
constexpr std::uint32_t kTransformedMobKind = 17;
constexpr std::uint32_t kDashSkillKindA = 36;
constexpr std::uint32_t kDashSkillKindB = 38;
constexpr std::uint8_t kArrivalDirectionByte = 90;
constexpr std::uint32_t kActiveSkillKindOffset = 527;
constexpr std::uint32_t kFieldTypeGuildWar = 4;
constexpr std::uint32_t kPartyGuideQuest = 7;
constexpr std::uint32_t kHostileTipPage = 7;
constexpr std::uint32_t kWalkTipPage = 2;
constexpr std::uint32_t kTimedModeA = 2;
constexpr std::uint32_t kTimedModeReturn = 4;
constexpr const char* kMsgBoxPrefix = "MsgBox";
constexpr const char* kCDNodeName = "#CD";
constexpr const char* kLookAtNodeName = "LookAtCamera";

// ActiveSkillKind
//   The "ActiveSkill.brn" row's skill kind (u32 at 527); 0 without a row.
std::uint32_t ActiveSkillKind(std::uint32_t uiSkillId) {
    return RowU32Or(GetActiveSkillInfo(uiSkillId), kActiveSkillKindOffset, 0);
}

// Height is ignored, so a walk up a slope is measured by its ground length, like the segments
// StepSegment lays out.
float FlatDistance(const NiPoint3& kA, const NiPoint3& kB) {
    const float fX = kA.x - kB.x;
    const float fY = kA.y - kB.y;
    return std::sqrt(fX * fX + fY * fY);
}

NiPoint3 Flat(const NiPoint3& kPoint) {
    return NiPoint3(kPoint.x, kPoint.y, 0.0f);
}

std::uint32_t MobKind(const Char& kChar) {
    std::uint32_t uiKind = 0;
    RowU32(kChar.GetMobInfoRow(), kMobKindOffset, uiKind);
    return uiKind;
}

bool IsMonster(const Char& kChar) {
    return kChar.IsMobActive() && !kChar.IsNpc();
}

bool HasAcademyByteZeroOrOne(const Char& kChar) {
    return kChar.m_ucAcademyRank == 0 || kChar.m_ucAcademyRank == 1;
}

const CharacterTitleData& Titles() {
    return GetCharacterTitleTable();
}

void Trace(const char* pcLine) {
    OutputDebugStringA(pcLine);
}

} // namespace

MainChar::MainChar() {
    // Entry 0 is a built-in title that starts in use; UpdateTitles puts it back and stores
    // received pairs from entry 1.
    m_aucTitles[0][0] = 0;
    m_aucTitles[0][1] = kTitleInUse;
    // The player's points and bag answer the stat point requests while the character exists.
    m_pkPreviousStatPlayer = SetStatPointPlayer(&PlayerStatPoints::Instance());
}

MainChar::~MainChar() {
    SetStatPointPlayer(m_pkPreviousStatPlayer);
    m_spCDNode = nullptr;
}

// Replaced slots ---------------------------------------------------------------------------

void MainChar::AddAbStateEffect(AbStateEntry& kEntry, bool bSilent) {
    Char::AddAbStateEffect(kEntry, bSilent);
    std::uint32_t uiKind = 0;
    if (GetAbStateKind(kEntry.m_usId, uiKind) &&
        (uiKind == kSpecialKindA || uiKind == kSpecialKindB)) {
        m_bSpecialStateSeen = 1;
    }
}

// MainChar::UpdateSpectralGlow
//   The player always sees its own character: hidden from the others, it is drawn with the
//   spectral-glow shaders instead.
std::uint32_t MainChar::UpdateSpectralGlow() {
    SetLookGlow(Char::UpdateSpectralGlow() == 0);
    return 1;
}

bool MainChar::SetPosition(const NiPoint3& kPoint, const NiPoint3& kDirection) {
    OnJump();
    const bool bDone = Char::SetPosition(kPoint, kDirection);
    // AdvanceLookahead hands this point out as the last goal of a segment, so an old value could
    // send the character back to where it was heading before the move.
    m_kFinalDestination = kPoint;
    return bDone;
}

void MainChar::SetMovePosition(const NiPoint3& kPoint) {
    // The mover, the drawn position and the #CD node must agree. The node is null until
    // BuildModelWithCDNode has found it.
    m_kMover.Warp(kPoint);
    m_kRenderPosition = kPoint;
    if (m_spCDNode != nullptr) {
        m_spCDNode->SetTranslate(kPoint);
    }
}

void MainChar::SetPositionOnGround(float fX, float fY, bool bOnlyWhenIdle) {
    // With bOnlyWhenIdle set and effect 19 counted, the character stays where it is, yet the walk
    // is still dropped below; StopMove in the same case returns without touching anything.
    if (!(bOnlyWhenIdle && GetAbEffect19Count() != 0)) {
        m_kMover.Stop();
        NiPoint3 kGround;
        if (GetCharWorldHooks().GetGroundPoint(fX, fY, kGround)) {
            m_spRootNode->SetTranslate(kGround);
            SetMovePosition(kGround);
        }
    }
    m_uiMoveMode = kMoveIdle;
    m_bHasPath = 0;
}

void MainChar::StopMove(bool bOnlyWhenIdle) {
    if (bOnlyWhenIdle && GetAbEffect19Count() != 0) {
        return;
    }
    m_kMover.Stop();
    MainCharHooks& kHooks = GetMainCharHooks();
    if (kHooks.IsFirstTipPending()) {
        kHooks.ShowBeginnerTip(kWalkTipPage);
    }
    if (IsInSequenceFamily(kIdleFamily) == 0) {
        ResumeIdle();
    }
    m_uiMoveMode = kMoveIdle;
    m_bHasPath = 0;
    m_uiCommand = kCommandNone;
}

void MainChar::StopMover() {
    Char::StopMover();
    m_uiMoveMode = kMoveIdle;
    m_bHasPath = 0;
}

bool MainChar::IsMoving() const {
    return m_kMover.IsActive();
}

bool MainChar::CanStopMover() const {
    // False from the time PlanPath stores a path until StepWaypoint runs out of waypoints or a
    // stop drops it, so the gaps between segments count as walking.
    return m_bHasPath == 0;
}

void MainChar::OnSkillMoveTarget(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usSkillId) {
    // An unknown skill has kind 0 and does not stop the walk. For the two dash kinds the old path
    // goes first, or StepSegment would keep sending goals of that walk during the dash.
    const std::uint32_t uiKind = ActiveSkillKind(usSkillId);
    if ((uiKind == kDashSkillKindA || uiKind == kDashSkillKindB) && IsUsingSkill()) {
        StopMove(true);
    }
    Char::OnSkillMoveTarget(uiX, uiY, usSkillId);
}

void MainChar::ResetAction() {
    if (m_uiCommand == kCommandHeld) {
        return;
    }
    if (m_uiActionState == kSeatedActionState) {
        MainCharHooks& kHooks = GetMainCharHooks();
        if (kHooks.LeaveMiniHouseSeat()) {
            kHooks.SendRequest(35, 101, nullptr, 0);
        }
    }
    Char::ResetAction();
}

bool MainChar::DoAction(std::uint16_t usActionId) {
    if (m_kJump.IsJumping()) {
        return false;
    }
    if (m_uiActionState != kSeatedActionState) {
        return Char::DoAction(usActionId);
    }
    // Seated, the emote plays whatever the family; on a MiniHouse map the seat's own emotion
    // row decides.
    MainCharHooks& kHooks = GetMainCharHooks();
    if (kHooks.IsMiniHouseMap()) {
        return kHooks.PlayMiniHouseEmotion(*this, usActionId);
    }
    return PlayActionRow(usActionId);
}

// The order matters. A destination set since the last call is planned before the base update, and
// StepWaypoint runs before StepSegment so that a waypoint taken now starts its segment in the same
// call. An arrival found by StepSegment waits for the next call, where StepWaypoint takes the
// following point.
void MainChar::UpdateNearMainChar(float fTime) {
    MainCharHooks& kHooks = GetMainCharHooks();
    const std::uint32_t uiMode = kHooks.GetTimedMode();
    if ((uiMode == kTimedModeA || uiMode == kTimedModeReturn) &&
        kHooks.IsTimedModeOver(*this, uiMode, fTime)) {
        if (uiMode == kTimedModeReturn) {
            SetPositionDirect(m_kModeReturnPoint);
        }
        kHooks.EndTimedMode();
        kHooks.SendRequest(6, 37, nullptr, 0);
    }
    if (m_bNewDestination != 0) {
        PlanPath();
    }
    Char::UpdateNearMainChar(fTime);
    StepWaypoint();
    StepSegment();
    UpdateActionRepeat(fTime);
    if (m_bCooldownWatch != 0 && !kHooks.IsSkillOnCooldown(m_usCooldownSkill)) {
        m_bCooldownWatch = 0;
    }
}

void MainChar::UpdateActionRepeat(float fTime) {
    if (m_uiActionState != kLoopingActionState) {
        m_bActionLoopSeen = false;
        return;
    }
    // The first call in the looping state starts the timer and sends nothing, so the first request
    // follows a full interval later. Leaving the state clears the flag, and coming back starts a
    // new interval.
    if (!m_bActionLoopSeen) {
        m_bActionLoopSeen = true;
        m_kActionRepeatTimer.Reset();
        m_kActionRepeatTimer.m_fInterval = kActionRepeatInterval;
        m_kActionRepeatTimer.Start(fTime);
        return;
    }
    if (m_kActionRepeatTimer.Update(fTime) != 0) {
        // The one byte of the action request: the action's id, 0 without one.
        const std::uint16_t usId = m_usActionId != kNoAction ? m_usActionId : 0;
        std::uint8_t aucBody[kActByte32BodySize];
        const std::uint32_t uiLength =
            WriteActByte32Body(aucBody, static_cast<std::uint8_t>(usId), m_uiActionState);
        if (uiLength != 0) {
            GetMainCharHooks().SendRequest(kActByte32Department, kActByte32Command, aucBody,
                                           uiLength);
        }
    }
}

void MainChar::UpdateLookBlend(float fTime) {
    Char* pkTarget = m_pTargetChar;
    NiMatrix3 kCamera;
    if (pkTarget != nullptr && pkTarget != this &&
        (IsInSequenceFamily(kIdleFamily) == 1 || IsInSequenceFamily(kMoveFamily) == 1) &&
        GetCharWorldHooks().GetCameraRotation(kCamera)) {
        // The camera looks along its first column; the weights follow the angles to the target.
        const NiPoint3 kView = kCamera.GetCol(0);
        NiPoint3 kTo = pkTarget->GetPositionRef() - GetPositionRef();
        const float fFlat = std::sqrt(kTo.x * kTo.x + kTo.y * kTo.y);
        const float fViewFlat = std::sqrt(kView.x * kView.x + kView.y * kView.y);
        // A target straight above or below, or a vertical view, has no direction on the ground;
        // this test keeps the division below from dividing by zero.
        if (fFlat > 0.0f && fViewFlat > 0.0f) {
            // Rounding can push the quotient slightly past 1, where acos returns NaN.
            const float fCos =
                std::clamp((kView.x * kTo.x + kView.y * kTo.y) / (fFlat * fViewFlat), -1.0f, 1.0f);
            const float fHorizontal = std::acos(fCos);
            const float fVertical = std::atan2(kTo.z, fFlat);
            constexpr float kHalfPi = 1.5707963f;
            constexpr float kUp = 65.0f * 3.14159265f / 180.0f;
            constexpr float kDown = 25.0f * 3.14159265f / 180.0f;
            // The angle of 0 to 180 degrees maps to 0 to 1: 0 degrees gives 0.5 - 0.5 = 0, 90
            // gives 0.5 and 180 gives 1.
            m_fLookWeightH =
                std::clamp(0.5f + 0.5f * (fHorizontal - kHalfPi) / kHalfPi, 0.0f, 1.0f);
            // Level is 0.25, and the two directions have their own scale: 65 degrees up reaches 1
            // and 25 degrees down reaches 0. At 32.5 degrees up the weight is 0.25 + 0.75 / 2 =
            // 0.625.
            m_fLookWeightV = std::clamp(fVertical >= 0.0f ? 0.25f + 0.75f * fVertical / kUp
                                                          : 0.25f + 0.25f * fVertical / kDown,
                                        0.0f, 1.0f);
        } else {
            m_fLookWeightH = 0.5f;
            m_fLookWeightV = 0.25f;
        }
    } else {
        m_fLookWeightH = 0.5f;
        m_fLookWeightV = 0.25f;
    }
    Char::UpdateLookBlend(fTime);
}

void MainChar::Die() {
    GetMainCharHooks().OnMainCharDies();
    Char::Die();
}

bool MainChar::IsTransformed() const {
    std::uint32_t uiKind = 0;
    return RowU32(m_pMobInfo, kMobKindOffset, uiKind) && uiKind == kTransformedMobKind;
}

void MainChar::OnTransformed() {
    if (!IsTransformed()) {
        return;
    }
    if (GetBaseClassId(GetClassId()) == kGatherClassLine) {
        SendTargetKindEvent(1);
    }
    m_pTargetChar = nullptr;
}

// Added operations -------------------------------------------------------------------------

bool MainChar::PlaySequenceNoBlend(std::uint32_t uiId) {
    return PlaySequence(uiId, false, false);
}

float MainChar::GetCameraHeight() const {
    return kCameraHeight;
}

NiPoint3 MainChar::GetLookAtPosition() const {
    if (m_spActorManager != nullptr) {
        NiAVObject* pkModel = m_spActorManager->GetModelRoot();
        NiAVObject* pkLookAt =
            pkModel != nullptr ? pkModel->FindObjectByName(kLookAtNodeName) : nullptr;
        if (pkLookAt != nullptr) {
            return pkLookAt->GetWorldTranslate();
        }
    }
    NiPoint3 kPoint = GetRenderPosition();
    kPoint.z += GetCameraHeight();
    return kPoint;
}

NiNode* MainChar::GetCDNode() const {
    return m_spCDNode;
}

void MainChar::OnJump() {
    if (m_kJump.IsJumping()) {
        ArmJump();
    }
}

bool MainChar::BuildModelWithCDNode(bool bRefreshEquipment, std::uint32_t uiActorMode) {
    const bool bBuilt = BuildModel(bRefreshEquipment, uiActorMode);
    // The old node belongs to the former model. Clearing it first means a failed search leaves
    // null, which SetMovePosition checks for, and not a node of a model that has been replaced.
    m_spCDNode = nullptr;
    if (m_spActorManager != nullptr) {
        if (NiAVObject* pkModel = m_spActorManager->GetModelRoot()) {
            m_spCDNode = NiDynamicCast<NiNode>(pkModel->FindObjectByName(kCDNodeName));
        }
    }
    return bBuilt && m_spCDNode != nullptr;
}

// Commands and movement --------------------------------------------------------------------

void MainChar::SetMoveDestination(const NiPoint3& kPoint) {
    // Planning waits for UpdateNearMainChar, so several calls between two updates cost one path
    // search and the last point wins.
    m_kMoveGoal = Flat(kPoint);
    m_bNewDestination = 1;
}

// A new command is taken when none is current; otherwise the current one stands, except that a
// move replaces a skill. With an attack current, for example, a skill command is ignored until the
// attack has been cleared.
void MainChar::SetCommand(std::uint32_t uiCommand) {
    if ((uiCommand == kCommandMove && m_uiCommand == kCommandSkill) ||
        m_uiCommand == kCommandNone) {
        m_uiCommand = uiCommand;
    }
}

void MainChar::PlaceAt(const NiPoint3& kPoint) {
    m_uiMoveMode = kMoveIdle;
    m_bHasPath = 0;
    m_kFinalDestination = kPoint;
    m_kMoveGoal = kPoint;
}

void MainChar::PlanPath() {
    // The goal is saved because StepWaypoint overwrites m_kMoveGoal with each waypoint, and an
    // incomplete path has to be planned again toward the first request.
    m_kRequestedDestination = m_kMoveGoal;
    m_uiWaypointsUsed = 0;
    m_bNewDestination = 0;
    m_uiMoveMode = kMoveNextWaypoint;

    const NiPoint3 kFrom = m_kMover.GetCurrent();
    NiPoint3 akPoints[kMaxPathPoints];
    bool bReaches = false;
    std::uint32_t uiCount = GetCharWorldHooks().FindPath(
        kFrom.x, kFrom.y, m_kMoveGoal.x, m_kMoveGoal.y, akPoints, kMaxPathPoints, bReaches);
    // The finder's count is never taken beyond the path's room.
    uiCount = std::min(uiCount, kMaxPathPoints);
    // With no path the mode stays kMoveNextWaypoint, but StepWaypoint and StepSegment both do
    // nothing then, so they send no goals until a new destination is planned.
    if (uiCount == 0) {
        m_bHasPath = 0;
        return;
    }
    m_bHasPath = 1;
    m_bPathComplete = bReaches ? 1 : 0;
    m_iPathCount = static_cast<std::int32_t>(uiCount);
    m_iPathIndex = 0;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        m_akPathPoints[i] = Flat(akPoints[i]);
    }
    // When the finder reaches the goal, the exact requested point replaces its last one, so the
    // walk ends where it was asked to.
    if (bReaches) {
        m_akPathPoints[uiCount - 1] = Flat(m_kMoveGoal);
    }
}

void MainChar::StepWaypoint() {
    if (m_bHasPath == 0 || m_uiMoveMode != kMoveNextWaypoint) {
        return;
    }
    // The index moves on as a waypoint is taken. With 3 points it is 1, 2 and then 3 during the
    // segments, which is why IsLastWaypoint compares it with the count.
    if (m_iPathIndex < m_iPathCount) {
        m_kMoveGoal = m_akPathPoints[m_iPathIndex];
        m_iPathIndex++;
        m_uiWaypointsUsed++;
        m_uiMoveMode = kMoveStartSegment;
        return;
    }
    m_bHasPath = 0;
    // The finder stopped short of the request, so the next stretch is planned from where the
    // character is now. PlanPath stores the new path; its first waypoint is taken on the next
    // call.
    if (m_bPathComplete == 0) {
        m_kMoveGoal = m_kRequestedDestination;
        PlanPath();
    }
}

bool MainChar::IsLastWaypoint() const {
    return m_bHasPath == 0 || m_iPathIndex >= m_iPathCount;
}

// Lays the next short goal one step ahead on the segment and keeps the former one in m_kLookahead,
// which StepSegment measures from. With a step of 50 on a segment of 120 the goals are 50, 100 and
// then, because 150 passes the end, m_kFinalDestination itself.
void MainChar::AdvanceLookahead() {
    m_kLookahead = m_kLastLookahead;
    m_kMoveGoal = m_kLookahead + m_kSegmentDir * m_fLookaheadStep;
    if (FlatDistance(m_kMoveGoal, m_kSegmentStart) >= m_fSegmentLength) {
        m_bArrived = 1;
        m_kMoveGoal = m_kFinalDestination;
    }
    m_kLastLookahead = m_kMoveGoal;
}

void MainChar::SendMoveGoal() {
    MoveTo(m_kMoveGoal, false, NiPoint3(0.0f, 0.0f, 0.0f), true);
}

void MainChar::StepSegment() {
    if (m_uiMoveMode == kMoveStartSegment) {
        m_kSegmentStart = Flat(m_kMover.GetCurrent());
        m_kFinalDestination = m_kMoveGoal;
        NiPoint3 kLine = Flat(m_kMoveGoal) - m_kSegmentStart;
        // A waypoint on the spot gives length 0; the zero direction then avoids a division by
        // zero, and the next update sees the segment as finished.
        m_fSegmentLength = kLine.Length();
        m_kSegmentDir =
            m_fSegmentLength > 0.0f ? kLine * (1.0f / m_fSegmentLength) : NiPoint3::ZERO;
        m_kLookahead = m_kSegmentStart;
        m_kLastLookahead = m_kSegmentStart;
        m_kMoveGoal = m_kSegmentStart;
        m_bArrived = 0;
        if (m_uiCommand == kCommandNone || m_uiCommand == kCommandSkill) {
            m_uiCommand = kCommandMove;
        }
        m_uiMoveMode = kMoveMoving;
        AdvanceLookahead();
        SendMoveGoal();
        return;
    }
    if (m_uiMoveMode != kMoveMoving) {
        return;
    }
    const NiPoint3 kHere = Flat(m_kMover.GetCurrent());
    const float fCovered = FlatDistance(kHere, m_kSegmentStart);
    MainCharHooks& kHooks = GetMainCharHooks();
    // Progress is the distance from the segment's start, so overshooting the end counts as
    // arrival, and the tolerance accepts a stop slightly short of it.
    if (fCovered >= m_fSegmentLength ||
        std::fabs(fCovered - m_fSegmentLength) <= kArrivalTolerance) {
        m_uiMoveMode = kMoveNextWaypoint;
        const bool bLast = IsLastWaypoint();
        // Earlier waypoints of a path do not trigger the arrival command. kCommandMove asks for
        // nothing beyond the walk itself.
        if (bLast && m_uiArrivalCommand != kCommandMove) {
            if (m_uiArrivalCommand == kCommandAttack) {
                m_bCommandReady = 1;
            }
            SetCommand(m_uiArrivalCommand);
            m_kMoveGoal = m_kFinalDestination;
        }
        if (bLast && kHooks.IsFirstTipPending()) {
            kHooks.ShowBeginnerTip(kWalkTipPage);
        }
        return;
    }
    // The character has nearly covered the step that began at m_kLookahead, so it gets its next
    // goal before the mover runs out.
    if (FlatDistance(kHere, m_kLookahead) >= m_fLookaheadStep - kArrivalTolerance) {
        // A followed target may have moved, so the rest of the segment is dropped for a new path
        // to where it stands now. With the target gone, the first request is used.
        if (m_uiFollowTarget != 0) {
            m_kMoveGoal = m_pTargetChar != nullptr ? Flat(m_pTargetChar->GetPositionRef())
                                                   : m_kRequestedDestination;
            m_uiMoveMode = kMoveNextWaypoint;
            PlanPath();
        } else {
            AdvanceLookahead();
            SendMoveGoal();
        }
        return;
    }
    // Checked on the way, so an attack or skill need not walk up to the destination once the
    // target is within range plus kAttackReach. The command is marked ready here and the mode
    // stays kMoveMoving.
    if ((m_uiArrivalCommand == kCommandAttack || m_uiArrivalCommand == kCommandSkill) &&
        m_pTargetChar != nullptr) {
        const NiPoint3 kTarget = m_pTargetChar->GetPositionRef();
        if (FlatDistance(kTarget, kHere) < GetAttackRange(m_pTargetChar) + kAttackReach) {
            m_bCommandReady = 1;
            SetCommand(m_uiArrivalCommand);
            m_kMoveGoal = kTarget;
        }
    }
}

// Target and relation ----------------------------------------------------------------------

void MainChar::SendTargetKindEvent(std::uint32_t uiValue) {
    std::uint32_t uiData = uiValue;
    EventTreeNode::Broadcast(kTargetKindEvent, &uiData);
}

void MainChar::SelectTarget(Char* pkTarget) {
    if (GetBaseClassId(GetClassId()) == kGatherClassLine && pkTarget != m_pTargetChar) {
        // The event carries 0 for gather objects, NPCs and others that are neither monster nor
        // player, and 1 for monsters, players and a cleared target. It goes out when the new
        // target differs from the present one, before m_pTargetChar is written.
        const bool bNotFighting =
            pkTarget != nullptr &&
            (pkTarget->IsGatherObject() || pkTarget->IsNpcWithRole5() || pkTarget->IsNpc() ||
             (!IsMonster(*pkTarget) && !pkTarget->IsPlayer()));
        SendTargetKindEvent(bNotFighting ? 0 : 1);
    }
    if (pkTarget == nullptr) {
        m_pTargetChar = nullptr;
        return;
    }
    MainCharHooks& kHooks = GetMainCharHooks();
    if (GetRelationTo(pkTarget) == kRelationHostile &&
        kHooks.GetQuestGuideState(kPartyGuideQuest) == 1) {
        kHooks.ShowBeginnerTip(kHostileTipPage);
    }
    // On these map kinds a selection is answered with a notice and the former target stays.
    // Clearing the target still works, since null has returned above.
    const std::uint32_t uiMapKind = kHooks.GetWorldMapKind();
    if (uiMapKind >= 3 && uiMapKind <= 6) {
        std::uint32_t uiText = kNoSelectionText;
        EventTreeNode::Broadcast(kNoticeEvent, &uiText);
        return;
    }
    m_pTargetChar = pkTarget;
}

// The first rule that matches decides: mobs are settled by NPC role, kind and owning guild and
// return inside their own block, while players go through the duel flags and then the guild wars.
// What no rule claims is neutral for a player and hostile for a mob.
std::uint8_t MainChar::GetRelationTo(const Char* pkOther) const {
    if (pkOther == nullptr) {
        return kRelationNeutral;
    }
    if (pkOther->m_ucPlayerKind == 5) {
        return kRelationHostile;
    }
    MainCharHooks& kHooks = GetMainCharHooks();
    if (pkOther->IsMobActive()) {
        const std::uint8_t* pucRow = pkOther->GetMobInfoRow();
        if (pucRow == nullptr) {
            return kRelationNeutral;
        }
        if (pkOther->IsNpc()) {
            return RowU8Or(pucRow, kMobNpcRelationOffset, 0) == 2 ? kRelationFriendlyNpc2
                                                                  : kRelationFriendly;
        }
        switch (MobKind(*pkOther)) {
        case 25:
        case 24:
            return kRelationFriendly;
        case 27:
            return kRelationNeutral;
        default:
            break;
        }
        std::uint32_t uiOwner = 0;
        if (kHooks.GetOwningGuild(pkOther->GetHandle(), uiOwner) && uiOwner == m_uiGuildId) {
            return kRelationFriendly;
        }
        return kRelationHostile;
    }
    const std::uint32_t uiGuild = pkOther->m_uiGuildId;
    // The player's own character skips the duel rules and goes straight to the guild test.
    if (pkOther != this) {
        if ((m_ucPvpFlags & 2) != 0 || pkOther->GetAbKind335Count() >= 1) {
            return kRelationHostile;
        }
        if ((m_ucPvpFlags & 1) != 0) {
            // Outside the party others are hostile, save that on a guild war field a member of the
            // player's own guild with academy byte 0 or 1 is neutral. A party member turns hostile
            // here just as an opponent on such a field; otherwise the guild test below still
            // decides.
            const bool bParty = kHooks.IsPartyMember(pkOther->GetHandle());
            const bool bGuildField = kHooks.GetFieldType() == kFieldTypeGuildWar;
            if (!bParty) {
                if (!bGuildField) {
                    return kRelationHostile;
                }
                if (uiGuild == 0) {
                    return kRelationHostile;
                }
                if (uiGuild == m_uiGuildId && HasAcademyByteZeroOrOne(*pkOther)) {
                    return kRelationNeutral;
                }
                return kRelationHostile;
            }
            if (bGuildField) {
                if (kHooks.IsAcademyContestOn()) {
                    if (kHooks.IsAcademyOpponent(uiGuild, pkOther->m_ucAcademyRank)) {
                        return kRelationHostile;
                    }
                } else if (kHooks.IsGuildWarOpponent(uiGuild) &&
                           HasAcademyByteZeroOrOne(*pkOther) && kHooks.IsGuildEnemy(uiGuild)) {
                    return kRelationHostile;
                }
            }
        }
    }
    if (kHooks.HasGuildData() &&
        (kHooks.IsGuildEnemy(uiGuild) || kHooks.IsGuildSecondOpponent(uiGuild))) {
        return kRelationHostile;
    }
    return kRelationNeutral;
}

bool MainChar::CanAttack(const Char* pkOther) const {
    if (pkOther == nullptr) {
        return false;
    }
    // The tests on mobs look at the target's death sequence and kind; the last line adds the
    // player's own condition. GetRelationTo is not asked, so callers that care about friend or foe
    // have to check it themselves.
    if (pkOther->IsMobActive()) {
        if (pkOther->IsInSequenceFamily(kDeathFamily) == 1) {
            return false;
        }
        switch (MobKind(*pkOther)) {
        case 12:
        case 13:
        case 18:
        case 19:
        case 24:
        case 27:
            return false;
        default:
            break;
        }
    }
    return !IsTransformed() && GetAbKind335Count() < 1 && !pkOther->HasAbStateKind(kSpecialKindA);
}

bool MainChar::IsFree() const {
    return GetAbKind335Count() < 1 && GetAbEffect25Count() < 1 && GetAbEffect38Count() < 1;
}

std::uint32_t MainChar::GetGatherKind(const Char* pkOther) const {
    if (pkOther == nullptr || !pkOther->IsMobActive()) {
        return 0;
    }
    switch (MobKind(*pkOther)) {
    case 10:
        return 4;
    case 9:
        return 5;
    case 8:
        return 6;
    case 22:
        return 7;
    case 21:
        return 8;
    default:
        return 0;
    }
}

// Life cycle -------------------------------------------------------------------------------

static_assert(PlayerData::kZoneCharRecordSize == MainCharZoneData::kSize);

bool MainChar::ReceiveZoneData(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr || uiLength != MainCharZoneData::kSize) {
        return false;
    }
    // Kept for entering the world, which places the character again once its map is loaded.
    PlayerData::Get().SetZoneCharRecord(pucBody, uiLength);
    return InitFromPlayerData(pucBody, uiLength);
}

bool MainChar::InitFromPlayerData(const std::uint8_t* pucRecord, std::size_t uiLength) {
    namespace L = MainCharZoneData;
    if (pucRecord == nullptr || uiLength < L::kSize) {
        return false;
    }
    // The record gives the handle, the current HP and SP, the zone values and the place; the name,
    // the maxima and the look come from PlayerData, which has to be filled before this runs.
    PlayerData& kPlayer = PlayerData::Get();
    SetHandle(LittleEndian::LoadU16(pucRecord + L::kHandle));
    // One byte more than the name field and zeroed, so a name that fills the field is still
    // terminated.
    char acName[CurrentCharRecord::kNameSize + 1] = {};
    std::memcpy(acName, kPlayer.GetNamePtr(), CurrentCharRecord::kNameSize);
    SetName(acName);
    SetMaxHP(kPlayer.GetMaxHP());
    SetMaxSP(kPlayer.GetMaxSP());
    SetHP(LittleEndian::LoadU32(pucRecord + L::kHP));
    SetSP(LittleEndian::LoadU32(pucRecord + L::kSP));
    SetGauge3(0);
    SetState(kStateStanding);

    const CharAppearance kAppearance = CharAppearance::FromBytes(kPlayer.GetLook());
    EquipLook kLook;
    if (const CharListEntry* pkSelected = kPlayer.GetSelectedChar()) {
        kLook = EquipLook::FromBytes(pkSelected->GetLookBlock());
    }
    SetEquipPart(kAppearance, &kLook);
    m_bInitialised = 1;
    m_ucPvpFlags = 0;
    BuildModelWithCDNode(true, 0);
    GetMainCharHooks().SetZoneValues(LittleEndian::LoadU32(pucRecord + L::kZoneValue1),
                                     LittleEndian::LoadU32(pucRecord + L::kZoneValue2),
                                     LittleEndian::LoadU32(pucRecord + L::kZoneValue3));

    const auto fX = static_cast<float>(LittleEndian::LoadU32(pucRecord + L::kX));
    const auto fY = static_cast<float>(LittleEndian::LoadU32(pucRecord + L::kY));
    CharWorldHooks& kWorld = GetCharWorldHooks();
    NiPoint3 kGround;
    // Failing to find free ground is not an error: the character is not placed and the function
    // still returns true, having set everything else.
    if (kWorld.GetGroundPoint(fX, fY, kGround) && !kWorld.IsBlocked(fX, fY)) {
        SetPosition(kGround, GetDirectionFromByte(kArrivalDirectionByte));
        ResetHPUpdateSeq();
        m_usSelectedHandle = kNoHandle;
    }
    return true;
}

void MainChar::ResetForMapChange() {
    // 1. The cast, the cast target and the action record.
    CancelSkill(true);
    m_usTargetHandle = kNoHandle;
    ClearActionRecord();
    // 2. The commands.
    m_uiCommand = kCommandNone;
    m_uiCommandArg = 0;
    m_usCommandParam = 0xFFFF;
    m_uiArrivalCommand = 0;
    m_bCommandReady = 0;
    // 3. The target.
    SendTargetKindEvent(GetBaseClassId(GetClassId()) == kGatherClassLine ? 1 : 0);
    m_pTargetChar = nullptr;
    m_ucTargetFlag = 0;
    // 4. Standing, idle, nothing queued or held.
    SetState(kStateStanding);
    ClearActions();
    // The states are cleared before StopMove(true), which does nothing while effect 19 is counted.
    // ResumeIdle is called as well, since StopMove can return early or skip it.
    ClearAbStates(false);
    m_bTransparent = 0;
    ResetHPUpdateSeq();
    StopMove(true);
    ResumeIdle();
    EventTreeNode::Broadcast(kMapChangeResetEvent, static_cast<Char*>(this));
    ResetStatPointRequest();
    // 5. The guild relations, the mount, the framework's state word.
    MainCharHooks& kHooks = GetMainCharHooks();
    kHooks.ClearGuildRelations();
    Dismount();
    kHooks.ClearFrameworkState();
    // 6. The open message boxes answer and go.
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // The loop works on a copy, because hiding a window changes which windows the manager counts
    // as shown.
    const std::vector<KtWin*> kShown = kWindows.GetShownWindows();
    const std::size_t uiPrefix = std::strlen(kMsgBoxPrefix);
    for (KtWin* pkWin : kShown) {
        const char* pcName = pkWin != nullptr ? pkWin->GetName() : nullptr;
        if (pcName == nullptr || std::strncmp(pcName, kMsgBoxPrefix, uiPrefix) != 0) {
            continue;
        }
        if (auto* pkBox = dynamic_cast<KtMsgBoxWin*>(pkWin)) {
            pkBox->Answer0();
        }
        kWindows.HideWindow(pkWin);
    }
    // 7. The second framework object, the duel rules, the shared effects.
    kHooks.SetSecondObjectState(2);
    m_ucPvpFlags = 0;
    kHooks.RemoveSharedEffects();
    m_uiMapChangeResets++;
}

bool MainChar::UpdateTitles(const std::uint8_t* pucBody, std::size_t uiLength) {
    char acLine[128];
    if (pucBody == nullptr || uiLength < kTitleHeaderSize) {
        std::snprintf(acLine, sizeof(acLine), "dropped title message (%zu bytes): no header\n",
                      uiLength);
        Trace(acLine);
        return false;
    }
    const std::uint16_t usSelected = LittleEndian::LoadU16(pucBody);
    const std::uint8_t ucKind = pucBody[2];
    const std::uint16_t usCount = LittleEndian::LoadU16(pucBody + 3);
    // The count and the length must agree exactly: 3 pairs need the header and 6 bytes, no more
    // and no less.
    if (uiLength != kTitleHeaderSize + static_cast<std::size_t>(usCount) * 2) {
        std::snprintf(acLine, sizeof(acLine),
                      "dropped title message (%zu bytes): %u pairs do not fit\n", uiLength,
                      static_cast<unsigned>(usCount));
        Trace(acLine);
        return false;
    }
    // A list this long is refused before anything changes, so the former titles stay.
    if (usCount >= kTitleIgnoredPairs) {
        return false;
    }
    m_aucTitles[0][0] = 0;
    m_aucTitles[0][1] = kTitleInUse;
    SetTitleText(Titles().GetTitleText(0, 0));
    SetTitleShown(false);
    // Entry 0 takes one place: a list of 452 pairs keeps its first 451.
    const std::uint32_t uiStored = std::min<std::uint32_t>(usCount, kTitleEntries - 1);
    const std::uint8_t* pucPair = pucBody + kTitleHeaderSize;
    for (std::uint32_t i = 0; i < uiStored; i++, pucPair += 2) {
        const std::uint8_t ucId = pucPair[0];
        // The low six bits are the level and the top two the state: 0x85 is level 5 with state
        // 0x80.
        const std::uint8_t ucLevel = pucPair[1] & 0x3F;
        const std::uint8_t ucState = pucPair[1] & 0xC0;
        std::uint8_t ucFlag = ucLevel;
        // A title in use is shown at once, and if several claim it the last one gives the text. A
        // gather title in use is stored as merely owned, since ApplyTitle decides about those.
        // State 0 keeps the bare level.
        if (ucState == kTitleInUse && ucId != kGatherTitleKind) {
            ucFlag |= kTitleInUse;
            SetTitleText(Titles().GetTitleText(ucId, ucLevel));
            SetTitleShown(true);
        } else if (ucState != 0) {
            ucFlag |= kTitleOwned;
        }
        m_aucTitles[i + 1][0] = ucId;
        m_aucTitles[i + 1][1] = ucFlag;
    }
    m_uiTitleCount = 1 + uiStored;
    ApplyTitle(ucKind, usSelected);
    return true;
}

void MainChar::ApplyTitle(std::uint32_t uiKind, std::uint16_t usId) {
    if (uiKind != kGatherTitleKind) {
        return;
    }
    // The tools are rebuilt from the equipped weapon at each call for this kind; with no weapon
    // the list is empty and the selected id finds no match.
    m_uiGatherToolCount = 0;
    const Weapon* pkWeapon = g_kInventory.GetEquippedWeapon();
    if (pkWeapon != nullptr) {
        for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
            // kFirstTitleOffset counts from the start of the item record, but m_aucData starts at
            // kDataOffset, hence the subtraction.
            const std::uint8_t* pucEntry =
                pkWeapon->GetRecord().m_aucData +
                (Weapon::kFirstTitleOffset + i * Weapon::kTitleSize - ItemRecord::kDataOffset);
            const std::uint16_t usItem = LittleEndian::LoadU16(pucEntry);
            if (usItem == ItemRecord::kNoItem) {
                continue;
            }
            GatherTool& kTool = m_akGatherTools[m_uiGatherToolCount++];
            kTool.m_ucGrade = pucEntry[2];
            kTool.m_usItemId = usItem;
            kTool.m_ucState = 2;
        }
    }
    if (usId == 0xFFFF) {
        SetTitleText(Titles().GetTitleText(0, 0));
        SetTitleShown(false);
        return;
    }
    // There is no break, so the same item in two slots marks both, and the later slot's grade
    // gives the text. An id that matches no tool leaves the title as it was.
    for (std::uint32_t i = 0; i < m_uiGatherToolCount; i++) {
        GatherTool& kTool = m_akGatherTools[i];
        if (kTool.m_usItemId == usId) {
            kTool.m_ucState = 3;
            SetTitleText(Titles().GetTitleText(kGatherTitleKind, kTool.m_ucGrade));
            SetTitleShown(true);
        }
    }
}

std::optional<std::uint8_t> GetMainCharState() {
    // An empty result keeps the absence of a character apart from a state whose value is 0.
    if (g_PKMAINCHAR == nullptr) {
        return std::nullopt;
    }
    return g_PKMAINCHAR->GetState();
}
