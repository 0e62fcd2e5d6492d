// The framework's clicks into the world and the player's own movements: what a left click that
// no window took does by the movement step of the frame, following another character,
// auto-run, stopping, jumping, targeting the target's target and picking up the ground items
// around the player.

#include <cstdint>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DisplayText.h"
#include "client/ui/KtUiInput.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The movement state's flags and points the clicks read and write.
constexpr std::uint32_t kFlagAutoRun = 6;
constexpr std::uint32_t kPointWalkTarget = 4;

// The movement steps of the frame.
constexpr std::uint32_t kStepNone = 0;
constexpr std::uint32_t kStepMoving = 1;
constexpr std::uint32_t kStepNewTarget = 2;
constexpr std::uint32_t kStepStopped = 3;

// The events of the event tree that end gathering and production.
constexpr std::uint32_t kStopGatherEvent = 31;
constexpr std::uint32_t kStopProduceEvent = 34;

// The player-house states in which a click on the ground does not walk.
constexpr std::uint32_t kHousePlacing = 3;
constexpr std::uint32_t kHouseEditing = 4;

// The death family, and the arrival command of a walk to a ground item.
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kArrivalPickUp = 5;

// ConsumeLeftRelease
//   The frame's left-button release, once, for the click that used it.
void ConsumeLeftRelease() {
    KtMouseButtonRecord& kRecord = g_akMouseButton[KT_MOUSE_LEFT_RELEASED];
    if (kRecord.m_iCount != 0) {
        kRecord.m_iCount--;
    }
}

// CanMoveFreely
//   The player's conditions for auto-run and the jump: alive, no attack queued, no skill, not
//   shown as a house, neither gathering nor producing.
bool CanMoveFreely(const MainChar& kPlayer) {
    return kPlayer.GetHP() > 0 && !kPlayer.HasPendingBattleActions() && !kPlayer.IsUsingSkill() &&
           !kPlayer.IsInHouseMode() && !kPlayer.IsCollecting() && !kPlayer.IsProducing();
}

// The player's look-at position's distance to a node's translation.
float DistanceTo(const NiPoint3& kFrom, const NiAVObject& kNode) {
    return (kNode.GetTranslate() - kFrom).Length();
}

} // namespace

void GameFrameWork::ProcessClicks() {
    const bool bLeftDown = g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount != 0;
    if (!BeginClickProcessing(bLeftDown)) {
        return;
    }
    // The gamble game's stop comes with the gamble house.
    // A click while auto-run is on leaves the run's own step out: the flag is off for the
    // movement step only and set again after it without its texts.
    const bool bAutoRunAtClick = bLeftDown && m_kMoveState.m_aucFlags[kFlagAutoRun] != 0;
    if (bAutoRunAtClick) {
        m_kMoveState.m_aucFlags[kFlagAutoRun] = 0;
    }
    std::uint32_t uiStep = m_kMoveState.Update();
    if (bAutoRunAtClick) {
        m_kMoveState.m_aucFlags[kFlagAutoRun] = 1;
        uiStep = MoveState::kNoMove;
    }
    if (uiStep > MoveState::kStopped) {
        return;
    }
    ProcessClickStep(uiStep, bLeftDown, bAutoRunAtClick);
}

bool GameFrameWork::BeginClickProcessing(bool bLeftDown) {
    if (!bLeftDown) {
        return true;
    }
    Char* pkChar = nullptr;
    NiPoint3 kGround = NiPoint3::ZERO;
    GroundItemEntry* pkItem = nullptr;
    std::uint16_t usObject = World::kNoObjectId;
    const std::uint32_t uiKind = World::GetInstance().PickForClick(m_kRayOrigin, m_kRayDir, pkChar,
                                                                   kGround, pkItem, usObject);
    if (uiKind == World::kPickGround && ItemRepairInProgress) {
        if (m_pkItemRepairWin != nullptr) {
            m_pkItemRepairWin->Reset();
        }
        return false;
    }
    return true;
}

void GameFrameWork::ProcessClickStep(std::uint32_t uiStep, bool bLeftDown, bool bAutoRunAtClick) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    World& kWorld = World::GetInstance();
    Char* pkChar = nullptr;
    NiPoint3 kGround = NiPoint3::ZERO;
    GroundItemEntry* pkItem = nullptr;
    std::uint16_t usObject = World::kNoObjectId;
    switch (uiStep) {
    case kStepNone:
        if (!bLeftDown) {
            return;
        }
        // The ground point of an armed area skill comes with the skill use.
        switch (kWorld.PickForClick(m_kRayOrigin, m_kRayDir, pkChar, kGround, pkItem, usObject)) {
        case World::kPickChar:
            OnActivateChar(pkChar);
            ConsumeLeftRelease();
            break;
        case World::kPickGround: {
            m_pkFollowChar = nullptr;
            const std::uint32_t uiHouse = kWorld.GetMiniHouseMode();
            // The house editor's click of state 4 comes with the player house.
            if (pkPlayer->GetAbEffect38Count() <= 0 && uiHouse != kHousePlacing &&
                uiHouse != kHouseEditing) {
                MoveToPoint(kGround, true);
            }
            ConsumeLeftRelease();
            if (bAutoRunAtClick) {
                m_kMoveState.SetAutoRun(false);
            }
            break;
        }
        case World::kPickGroundItem:
            OnClickGroundItem(pkItem);
            ConsumeLeftRelease();
            break;
        default:
            // The house objects, the house repair and the beginner-tip sign come with them.
            break;
        }
        break;
    case kStepMoving:
        if (!bLeftDown) {
            return;
        }
        switch (kWorld.PickForClick(m_kRayOrigin, m_kRayDir, pkChar, kGround, pkItem, usObject)) {
        case World::kPickChar:
            OnActivateChar(pkChar);
            ConsumeLeftRelease();
            break;
        case World::kPickGroundItem:
            OnClickGroundItem(pkItem);
            ConsumeLeftRelease();
            break;
        default:
            break;
        }
        break;
    case kStepNewTarget:
        m_pkFollowChar = nullptr;
        MoveToPoint(m_kMoveState.m_akPoints[kPointWalkTarget], false);
        break;
    case kStepStopped:
        if (pkPlayer->IsMoving() && !pkPlayer->HasPendingTurn()) {
            StopPlayer();
        }
        break;
    default:
        break;
    }
}

void GameFrameWork::FollowChar(Char* pkChar, bool bForce, float fTime) {
    m_pkFollowChar = nullptr;
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkChar == nullptr || pkPlayer == nullptr || pkChar == pkPlayer ||
        pkPlayer->HasPendingBattleActions()) {
        return;
    }
    if (CharManager::GetInstance().Contains(pkChar) == nullptr) {
        pkPlayer->StopMove(true);
        return;
    }
    m_pkFollowChar = pkChar;
    const bool bDue = m_kFollowTimer.Update(fTime) != 0 && pkChar->IsMoving();
    if (!bDue && !bForce) {
        return;
    }
    const NiPoint3& kOther = pkChar->GetLookAtPositionRef();
    const NiPoint3 kGap = pkPlayer->GetLookAtPositionRef() - kOther;
    const float fSquared = kGap.SqrLength();
    if (fSquared <= kFollowDistance * kFollowDistance) {
        return;
    }
    const NiPoint3 kPoint = kOther + kGap * (kFollowDistance / kGap.Length());
    MoveToPoint(kPoint, false);
}

void GameFrameWork::ToggleAutoRun() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || !CanMoveFreely(*pkPlayer) || pkPlayer->GetAbEffect38Count() > 0 ||
        pkPlayer->GetAbKind335Count() > 0 || m_uiActionState != 0) {
        return;
    }
    const bool bOn = m_kMoveState.m_aucFlags[kFlagAutoRun] == 0;
    m_kMoveState.SetAutoRun(bOn);
    if (!bOn) {
        StopPlayerMove();
    }
}

void GameFrameWork::StopPlayerMove() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer != nullptr && pkPlayer->IsMoving()) {
        StopPlayer();
    }
}

void GameFrameWork::JumpPlayer() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || !CanMoveFreely(*pkPlayer) || m_uiActionState != 0) {
        return;
    }
    EventTreeNode::Broadcast(kStopGatherEvent, nullptr);
    if (pkPlayer->IsProducing()) {
        EventTreeNode::Broadcast(kStopProduceEvent, nullptr);
    }
    if (pkPlayer->Jump()) {
        SendActRequest36();
    } else {
        StopPlayer();
    }
}

void GameFrameWork::AssistTarget() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    Char* pkTarget = pkPlayer->m_pTargetChar;
    if (pkTarget == nullptr || pkTarget->IsMobActive() || pkTarget->IsNpc() ||
        pkTarget == pkPlayer) {
        return;
    }
    if (Char* pkOther = CharManager::GetInstance().FindByHandle(pkTarget->m_usTargetHandle)) {
        TargetChar(pkOther);
    }
}

void GameFrameWork::StartLooting(std::uint32_t uiMode) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    NiNode* pkLayer = World::GetInstance().GetGroundItemLayer();
    if (pkPlayer == nullptr || pkLayer == nullptr) {
        return;
    }
    // Each node is held while the items are sorted and one is picked up.
    struct Kept {
        NiRefPtr<NiAVObject> m_spNode;
        GroundItemEntry* m_pkItem;
    };
    const NiPoint3 kPlayer = pkPlayer->GetLookAtPositionRef();
    std::vector<Kept> kKept;
    kKept.reserve(pkLayer->GetChildCount());
    for (std::uint32_t uiChild = 0; uiChild < pkLayer->GetChildCount(); uiChild++) {
        NiAVObject* pkNode = pkLayer->GetAt(uiChild);
        if (pkNode == nullptr || pkNode->GetAppCulled()) {
            continue;
        }
        GroundItemEntry* pkItem = g_kGroundItems.FindByNode(pkNode);
        if (pkItem != nullptr && DistanceTo(kPlayer, *pkNode) <= kLootDistance) {
            kKept.push_back({pkNode, pkItem});
        }
    }
    if (kKept.empty()) {
        return;
    }
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    if (pkCamera != nullptr) {
        const NiPoint3 kCamera = pkCamera->GetWorldTranslate();
        for (std::size_t uiAt = 1; uiAt < kKept.size(); uiAt++) {
            if (DistanceTo(kCamera, *kKept[uiAt].m_spNode) <
                DistanceTo(kCamera, *kKept[0].m_spNode)) {
                std::swap(kKept[0], kKept[uiAt]);
            }
        }
    }
    if (uiMode == 0) {
        PickUpGroundItem(kKept[0].m_pkItem);
        return;
    }
    std::vector<const GroundItemEntry*> kItems;
    kItems.reserve(kKept.size());
    for (const Kept& kEntry : kKept) {
        kItems.push_back(kEntry.m_pkItem);
    }
    AutoLootStep(kItems.data(), kItems.data() + kItems.size());
}

void GameFrameWork::AutoLootStep(const GroundItemEntry* const* ppkFirst,
                                 const GroundItemEntry* const* ppkLast) {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || !pkPlayer->IsAutoLootOn()) {
        return;
    }
    for (const GroundItemEntry* const* ppkAt = ppkFirst; ppkAt != ppkLast; ppkAt++) {
        const GroundItemEntry* pkItem = *ppkAt;
        const std::uint8_t* pucRow = pkItem != nullptr ? GetItemInfo(pkItem->m_usItemId) : nullptr;
        std::uint32_t uiClass = 0;
        if (pucRow == nullptr || !RowU32(pucRow, Item::kClassOffset, uiClass) ||
            !pkPlayer->GetLootFilter().Accepts(uiClass)) {
            continue;
        }
        // The player trade and private store windows, which hold the looting while both are
        // open, come with those windows.
        PickUpGroundItem(pkItem);
        return;
    }
}

void GameFrameWork::UpdateAutoLoot() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || !pkPlayer->IsAutoLootOn() || pkPlayer->IsInHouseMode()) {
        return;
    }
    if (g_kInventory.IsBagFull()) {
        // The request that ends the automatic loot goes once for a full bag, not every frame.
        if (pkPlayer->m_bBagFullStop == 0) {
            SendCharRequest188(0);
            pkPlayer->m_bBagFullStop = 1;
        }
        return;
    }
    pkPlayer->m_bBagFullStop = 0;
    StartLooting(1);
}

void GameFrameWork::OnClickGroundItem(const GroundItemEntry* pkItem) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkItem == nullptr || pkPlayer == nullptr || pkItem->m_spNode == nullptr ||
        pkPlayer->IsInSequenceFamily(kDeathFamily) == 1 || pkPlayer->m_ucBusy != 0) {
        return;
    }
    const NiNode& kNode = *pkItem->m_spNode;
    if (!kNode.GetAppCulled() &&
        DistanceTo(pkPlayer->GetLookAtPositionRef(), kNode) <= kPickUpReach) {
        PickUpGroundItem(pkItem);
        return;
    }
    ApproachPoint(kNode.GetTranslate(), kGroundItemApproach, kArrivalPickUp);
}
