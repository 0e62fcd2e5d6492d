// The player's pending command, one step per frame: chasing, walking, interacting and the
// basic attack, the walks toward a character or a point, and the watchdog of a skill request
// the server never answered.

#include <cstdint>
#include <memory>

#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/Inventory.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The pending commands the steps run.
constexpr std::uint32_t kCommandChase = 0;
constexpr std::uint32_t kCommandWalk = 1;
constexpr std::uint32_t kCommandInteract = 2;
constexpr std::uint32_t kCommandAttack = 3;
constexpr std::uint32_t kCommandNothing = 5;

// The events of the event tree: a gathering object attacked, gathering and production stopped.
constexpr std::uint32_t kGatherAttackedEvent = 29;
constexpr std::uint32_t kStopGatherEvent = 31;
constexpr std::uint32_t kStopProduceEvent = 34;

// The death family, the abnormal-state kind that keeps the player from walking on, and the
// skill states the watchdog watches.
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kNoWalkKind = 358;
constexpr std::uint32_t kSkillStateRequested = 2;
constexpr std::uint32_t kSkillStateCasting = 3;

// "ItemInfo.brn": the weapon's attack speed (thousandths) and the display name.
constexpr std::uint32_t kWeaponSpeedOffset = 115;
constexpr std::uint32_t kItemNameOffset = 34;
constexpr std::uint32_t kItemNameSize = 32;

bool IsHeldInPlace(const Char& kChar) {
    return kChar.GetAbEffect19Count() != 0;
}

bool IsActionLocked(const Char& kChar) {
    return kChar.GetAbEffect25Count() != 0;
}

bool IsFirstBlocked(const Char& kChar) {
    return kChar.GetAbEffect38Count() > 0;
}

bool IsSecondBlocked(const Char& kChar) {
    return kChar.GetAbKind335Count() > 0;
}

bool IsBusyFlag(const Char& kChar) {
    return kChar.m_ucBusy != 0;
}

// StopGathering
//   Event 31 while the player gathers and 34 while it produces.
void StopGathering(const Char& kPlayer) {
    if (kPlayer.IsCollecting()) {
        EventTreeNode::Broadcast(kStopGatherEvent, nullptr);
    }
    if (kPlayer.IsProducing()) {
        EventTreeNode::Broadcast(kStopProduceEvent, nullptr);
    }
}

// ClearCommand
//   The pending command and, with bChase, the chase flag cleared.
void ClearCommand(MainChar& kPlayer, bool bChase) {
    // Zero is also kCommandChase, so a cleared command does not leave the player idle: ChaseTarget
    // runs on the next frame and looks at the target again.
    kPlayer.m_uiCommand = kCommandChase;
    if (bChase) {
        // m_bCommandReady is what lets an attack carry on: ApproachChar and ApproachPoint read it
        // to choose the arrival command, and ContinueAttack refuses to strike without it. Callers
        // that want the attack to go on pass bChase as false.
        kPlayer.m_bCommandReady = 0;
    }
}

} // namespace

// Runs one step of the pending command, then the clicks and the watchdog. The step functions use
// g_PKMAINCHAR without a useful null check of their own, so the test here has to come first;
// without a player, the clicks and the watchdog are skipped too.
void GameFrameWork::UpdatePlayerCommand(float fTime) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    switch (pkPlayer->m_uiCommand) {
    case kCommandChase:
        ChaseTarget(fTime);
        break;
    case kCommandWalk:
        WalkToDestination(fTime, false);
        break;
    case kCommandInteract:
        InteractStep(fTime);
        break;
    case kCommandAttack:
        ContinueAttack(fTime);
        break;
    case kCommandNothing:
        // Command 5 spends one frame doing nothing and then falls back to the chase.
        pkPlayer->m_uiCommand = kCommandChase;
        break;
    default:
        // 4 and 6 come with the skill use, 7 with the player house.
        break;
    }
    // The switch has already run, so a command set from here on waits for the next frame.
    ProcessClicks();
    UpdateCastWatchdog(timeGetTime());
}

void GameFrameWork::UpdateCastWatchdog(std::uint32_t uiNowMs) {
    // While the state is below 2 the stamp is renewed on every call, so the time measured below
    // runs from the last frame without a skill request or cast.
    if (!m_bCastWatchStarted || m_uiActionState < kSkillStateRequested) {
        m_bCastWatchStarted = true;
        m_uiCastWatchStart = uiNowMs;
        return;
    }
    // The unsigned difference stays right when the millisecond clock wraps: a start of 0xFFFFFFF0
    // and a time of 0x10 give 32. A wait of exactly kCastWatchdogMs is still allowed.
    if (uiNowMs - m_uiCastWatchStart <= kCastWatchdogMs) {
        return;
    }
    // One abort: it takes the state back to 0, which renews the stamp on the next frame.
    SendCastAbort();
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->CancelSkill(true);
    }
    // The new stamp gives a state that stays at 2 or above another full period before the next
    // abort, instead of one abort per frame.
    m_uiCastWatchStart = uiNowMs;
}

// More than a query: a cast that has not hit yet, or a skill that is not busy, is cancelled here
// to make way for the new command. Call it only when that command is really about to run. A
// missing player counts as busy.
bool GameFrameWork::IsPlayerBusy() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return true;
    }
    if (IsBusyFlag(*pkPlayer) || IsHeldInPlace(*pkPlayer)) {
        return true;
    }
    if (!pkPlayer->IsSkillFlagged()) {
        if (m_uiActionState == kSkillStateRequested) {
            return true;
        }
        // Once the skill has hit, the cast must run out. Before that, the player is stopped, the
        // abort is sent and the skill is cancelled locally, and the checks go on.
        if (m_uiActionState == kSkillStateCasting) {
            if (pkPlayer->m_bSkillHit != 0) {
                return true;
            }
            StopPlayer();
            SendCastAbort();
            pkPlayer->CancelSkill(true);
        }
        if (pkPlayer->IsUsingSkill()) {
            if (pkPlayer->IsSkillBusy()) {
                return true;
            }
            pkPlayer->CancelSkill(false);
        }
    }
    // These blocks are tested last, so the answer can be true even though a cast was cancelled
    // just above.
    return IsFirstBlocked(*pkPlayer) || IsHeldInPlace(*pkPlayer) || IsSecondBlocked(*pkPlayer);
}

void GameFrameWork::StopPlayer() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    // The move ends before the position is read, so the position sent is the one the player
    // stopped at.
    pkPlayer->StopMove(true);
    SendMoveStop(pkPlayer->GetLookAtPositionRef());
}

void GameFrameWork::ChaseTarget(float /*fTime*/) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    Char* pkTarget = pkPlayer->m_pTargetChar;
    // A target is kept only if it is alive, is no NPC and is either an active mob or hostile to
    // the player. Otherwise the attack ends, and the handle is reset so that InteractStep no
    // longer takes the old target for the one being gathered.
    if (pkTarget == nullptr || !pkTarget->IsAlive() || pkTarget->IsNpc() ||
        (!pkTarget->IsMobActive() &&
         pkPlayer->GetRelationTo(pkTarget) != MainChar::kRelationHostile)) {
        pkPlayer->m_bCommandReady = 0;
        m_usAttackedTarget = Char::kNoHandle;
        return;
    }
    const float fReach = pkPlayer->GetAttackRange(pkTarget) + kAttackApproachMargin;
    const NiPoint3 kGap = pkTarget->GetLookAtPositionRef() - pkPlayer->GetLookAtPositionRef();
    // The chase starts only for a standing player with battle actions still queued whose target
    // has left its reach. Squared lengths are compared, which saves the root: a gap of 5 against a
    // reach of 4 is 25 > 16. The command is cleared before InteractWithChar, so that whatever that
    // call sets is not wiped.
    if (!pkPlayer->IsMoving() && pkPlayer->HasPendingBattleActions() &&
        kGap.SqrLength() > fReach * fReach) {
        ClearCommand(*pkPlayer, true);
        InteractWithChar(pkTarget);
    } else if (pkTarget == pkPlayer) {
        ClearCommand(*pkPlayer, true);
    }
}

void GameFrameWork::WalkToDestination(float fTime, bool bRun) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    // A busy player loses the walk, but m_bCommandReady stays as it was.
    if (IsPlayerBusy()) {
        ClearCommand(*pkPlayer, false);
        return;
    }
    // Queued attacks would go on during the walk, so the request goes out and both the actions and
    // the hit groups are emptied before the move starts.
    if (pkPlayer->HasPendingBattleActions()) {
        SendBattleRequest50();
        pkPlayer->ClearActions();
        pkPlayer->ClearHitGroups();
    }
    StopGathering(*pkPlayer);
    // The path to the destination: planned now when it was newly set; no path, no walk.
    if (pkPlayer->m_bNewDestination != 0) {
        pkPlayer->PlanPath();
    }
    if (pkPlayer->m_bHasPath == 0) {
        ClearCommand(*pkPlayer, true);
        pkPlayer->m_fLastUpdateTime = fTime + 0.01f;
        pkPlayer->UpdateAnimationNow();
        return;
    }
    // The command is left in place, so the walk is tried again each frame until this state ends.
    if (pkPlayer->HasAbStateKind(kNoWalkKind)) {
        return;
    }
    (void)bRun;
    // Two points are in play: the player moves to GetMoveGoal, while the message carries the
    // requested destination, copied before the move starts.
    const NiPoint3 kDestination = pkPlayer->m_kRequestedDestination;
    pkPlayer->MoveTo(pkPlayer->GetMoveGoal(), false, NiPoint3::ZERO, true);
    const NiPoint3 kPosition = pkPlayer->GetPositionRef();
    if (pkPlayer->GetMoveFlags() == 0) {
        SendMove23(kPosition, kDestination);
    } else {
        SendMove25(kPosition, kDestination);
    }
    ClearCommand(*pkPlayer, true);
}

void GameFrameWork::InteractStep(float fTime) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    Char* pkTarget = pkPlayer->m_pTargetChar;
    // The object already being gathered is left alone; going on would interrupt the gathering to
    // start it again.
    if (pkPlayer->IsCollecting() && pkTarget != nullptr &&
        pkTarget->GetHandle() == m_usAttackedTarget) {
        return;
    }
    if (IsPlayerBusy()) {
        // A seated player that is held in place can still strike a target in range. Out of range
        // nothing moves, because ApproachChar refuses a held player. Every busy case keeps the
        // command for the next frame.
        if (pkPlayer->GetState() == Char::kStateSeated && IsHeldInPlace(*pkPlayer) &&
            pkTarget != nullptr) {
            AttackTarget(pkTarget, fTime);
        }
        return;
    }
    if (pkPlayer->IsProducing()) {
        EventTreeNode::Broadcast(kStopProduceEvent, nullptr);
    }
    if (pkTarget == nullptr) {
        ClearCommand(*pkPlayer, true);
        StopPlayer();
        return;
    }
    // The command waits until the jump is over.
    if (pkPlayer->IsJumping()) {
        return;
    }
    const float fDistance = pkTarget->GetApproachDistance(pkPlayer);
    if (pkTarget->IsNpc()) {
        // The click goes out only from closer than kNpcTalkDistance. From farther away this step
        // only starts the walk; the command is cleared either way, after ApproachChar has read
        // m_bCommandReady for its arrival command.
        if (fDistance >= kNpcTalkDistance) {
            ApproachChar(pkTarget, kNpcApproachDistance, 0);
        } else {
            // The gamble-house NPC kinds and the NPC's voice come with their managers.
            SendNpcClick(pkTarget->GetHandle());
            StopPlayer();
        }
        ClearCommand(*pkPlayer, true);
        return;
    }
    if (pkTarget->GetState() == Char::kHouseStateStore) {
        if (fDistance >= kNpcTalkDistance) {
            ApproachChar(pkTarget, kNpcApproachDistance, 0);
        } else {
            SendPrivateStoreBrowse(pkTarget->GetHandle());
            StopPlayer();
        }
        ClearCommand(*pkPlayer, true);
        return;
    }
    const float fRadius = pkPlayer->GetTargetRadius(pkTarget);
    // A seated player attacks a living target. In the other cases it walks to one unit inside the
    // radius, so a radius of 50 gives a goal 49 away, or stops if it is already within radius plus
    // margin.
    if (pkTarget->IsAlive() && pkPlayer->GetState() == Char::kStateSeated) {
        AttackTarget(pkTarget, fTime);
    } else if (fRadius + kAttackApproachMargin < fDistance) {
        ApproachChar(pkTarget, fRadius - 1.0f, 0);
    } else {
        StopPlayer();
    }
    // The flag that AttackTarget sets must survive this, or the attack would end on arrival.
    ClearCommand(*pkPlayer, false);
}

void GameFrameWork::ContinueAttack(float fTime) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    // These returns keep the command, so the attack is tried again on the next frame.
    if (pkPlayer->IsUsingSkill() || pkPlayer->IsInSequenceFamily(kDeathFamily) == 1 ||
        IsBusyFlag(*pkPlayer)) {
        return;
    }
    StopGathering(*pkPlayer);
    CancelAutoRoute();
    if (pkPlayer->IsJumping()) {
        return;
    }
    Char* pkTarget = pkPlayer->m_pTargetChar;
    // All of these must hold for another strike; if one fails, the command and the flag are both
    // dropped and the attack is over.
    if (pkTarget != nullptr && pkTarget->IsAlive() && !pkTarget->IsNpc() &&
        pkPlayer->m_bCommandReady != 0 && pkPlayer->GetState() == Char::kStateSeated) {
        AttackTarget(pkTarget, fTime);
        ClearCommand(*pkPlayer, false);
        return;
    }
    ClearCommand(*pkPlayer, true);
}

void GameFrameWork::AttackTarget(Char* pkTarget, float fTime) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || pkTarget == nullptr) {
        return;
    }
    const float fDistance = pkPlayer->GetApproachDistance(pkTarget);
    const float fRange = pkPlayer->GetAttackRange(pkTarget);
    const bool bHostile = pkPlayer->GetRelationTo(pkTarget) != MainChar::kRelationFriendly;
    if (pkPlayer->IsUsingSkill()) {
        return;
    }
    if (pkPlayer->IsCollecting()) {
        EventTreeNode::Broadcast(kStopGatherEvent, nullptr);
    }
    // The limit is 10 short of range plus margin: with a range of 100 and a margin of 20, a
    // distance of 110 still means walking. A friendly target never gets past this point. The flag
    // is set before ApproachChar, which reads it to make the attack the arrival command.
    if (fDistance >= kAttackApproachMargin + fRange - 10.0f || !bHostile) {
        pkPlayer->m_bCommandReady = 1;
        ApproachChar(pkTarget, fRange - 1.0f, 0);
        return;
    }
    // A queued action blocks the next one, so repeated calls do not pile up attacks.
    if (IsBusyFlag(*pkPlayer) || IsActionLocked(*pkPlayer) || IsBusyFlag(*pkTarget) ||
        pkPlayer->HasPendingBattleActions()) {
        return;
    }
    // Stored before the gathering branch, since InteractStep compares this handle to recognise
    // gathering under way.
    m_usAttackedTarget = pkTarget->GetHandle();
    StopPlayer();
    if (pkTarget->IsGatherObject()) {
        EventTreeNode::Broadcast(kGatherAttackedEvent, pkTarget);
        return;
    }
    if (!CanAttackWithEquipment()) {
        return;
    }
    std::unique_ptr<BattleAction> spAction(new BattleAction);
    spAction->m_fStartTime = fTime;
    spAction->m_bFinishNow = 1;
    spAction->m_fDuration = 1.0f;
    // A speed of 1500 gives a duration of 1.5; without a weapon or a readable row it stays 1.0.
    if (const Weapon* pkWeapon = g_kInventory.GetEquippedWeapon()) {
        std::uint32_t uiSpeed = 0;
        if (RowU32(GetItemInfo(pkWeapon->GetItemId()), kWeaponSpeedOffset, uiSpeed)) {
            spAction->m_fDuration = static_cast<float>(uiSpeed) * 0.001f;
        }
    }
    pkPlayer->m_bCommandReady = 1;
    SendBattleRequest43();
    // The hit is entered as a placeholder with no HP sequence. It must be added before PushAction,
    // which takes over the action and leaves spAction empty.
    BattleActionQueue::AddBattleDamage(spAction->m_kDamage, BattleDamage::kPlaceholder,
                                       pkTarget->GetHandle(), BattleDamage::kNoHPSeqPlaceholder, 0,
                                       0, pkPlayer->HasRangedAttack() ? 1 : 0,
                                       BattleDamage::kNoExtra);
    pkPlayer->PushAction(std::move(spAction));
}

// Only an equipped class 26 item sets conditions here: its Value32 must not be zero and a weapon
// must be worn. Without that item the answer is true, even unarmed.
bool GameFrameWork::CanAttackWithEquipment() {
    const Class26Item* pkCostume = g_kInventory.GetEquippedClass26();
    if (pkCostume == nullptr) {
        return true;
    }
    char acText[512];
    if (pkCostume->GetValue32() == 0) {
        // One zeroed byte beyond the field keeps a name of the full 32 bytes terminated.
        char acName[kItemNameSize + 1] = {};
        RowText(GetItemInfo(pkCostume->GetItemId()), kItemNameOffset, kItemNameSize, acName,
                sizeof(acName));
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kCostumeEmptyText2),
                          static_cast<const char*>(acName));
        AddSystemMessage(acText);
        return false;
    }
    if (g_kInventory.GetEquippedWeapon() == nullptr) {
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kCostumeNoWeaponText2));
        AddSystemMessage(acText);
        return false;
    }
    return true;
}

void GameFrameWork::ApproachChar(Char* pkChar, float fDistance, std::uint32_t uiArrival) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || pkChar == nullptr || IsHeldInPlace(*pkPlayer)) {
        return;
    }
    NiPoint3 kUnit = pkChar->GetApproachVector(pkPlayer);
    const float fLength = kUnit.Length();
    // A zero vector is left as it is, which avoids dividing by zero and makes the character's own
    // position the goal.
    if (fLength > 0.0f) {
        kUnit *= 1.0f / fLength;
    }
    NiPoint3 kPoint = pkChar->GetPositionRef() + kUnit * fDistance;
    World& kWorld = World::GetInstance();
    if (kWorld.IsBlockedAround(kPoint.x, kPoint.y)) {
        bool bFound = false;
        // Takes the first free point in scan order, not the nearest, starting at the lowest x and
        // y. The upper bound is left out: a search of 2 would try offsets -2 to 1 on each axis, 16
        // points. The break ends the inner loop and bFound the outer one.
        for (std::int32_t iDx = -kWalledInSearch; iDx < kWalledInSearch && !bFound; iDx++) {
            for (std::int32_t iDy = -kWalledInSearch; iDy < kWalledInSearch; iDy++) {
                const float fX = kPoint.x + static_cast<float>(iDx);
                const float fY = kPoint.y + static_cast<float>(iDy);
                if (!kWorld.IsBlockedAround(fX, fY)) {
                    kPoint.x = fX;
                    kPoint.y = fY;
                    bFound = true;
                    break;
                }
            }
        }
        if (!bFound) {
            AddSystemMessage(GetTextData(kBlockedDestinationText));
            pkPlayer->StopMove(true);
            return;
        }
    }
    pkPlayer->MoveTo(kPoint, false, NiPoint3::ZERO, true);
    kWorld.SetMoveIndicatorPosition(kPoint.x, kPoint.y, kPoint.z);
    // A given arrival command wins. With 0, a set m_bCommandReady makes it the attack, so 0 means
    // no command only while that flag is clear.
    pkPlayer->SetCommandOnArrival(uiArrival != 0                   ? uiArrival
                                  : pkPlayer->m_bCommandReady != 0 ? kCommandAttack
                                                                   : 0);
    pkPlayer->SetMoveDestination(kPoint);
}

void GameFrameWork::ApproachPoint(const NiPoint3& kPoint, float fDistance,
                                  std::uint32_t uiArrival) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || IsHeldInPlace(*pkPlayer)) {
        return;
    }
    // The goal lies on the line from the point toward the player: for a point at (0, 0), a player
    // at (10, 0) and a distance of 3 it is (3, 0). Unlike ApproachChar, this does no search around
    // a blocked goal, and the height is set to 0.
    NiPoint3 kUnit = pkPlayer->GetPositionRef() - kPoint;
    const float fLength = kUnit.Length();
    if (fLength > 0.0f) {
        kUnit *= 1.0f / fLength;
    }
    NiPoint3 kTarget = kPoint + kUnit * fDistance;
    kTarget.z = 0.0f;
    pkPlayer->MoveTo(kTarget, false, NiPoint3::ZERO, true);
    World::GetInstance().SetMoveIndicatorPosition(kTarget.x, kTarget.y, kTarget.z);
    pkPlayer->SetCommandOnArrival(uiArrival != 0                   ? uiArrival
                                  : pkPlayer->m_bCommandReady != 0 ? kCommandAttack
                                                                   : 0);
    pkPlayer->SetMoveDestination(kTarget);
}
