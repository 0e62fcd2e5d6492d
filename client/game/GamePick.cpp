// The game framework's targets and picks: choosing a character as the player's target, acting
// on a clicked character, walking to a clicked point and picking up a ground item. Requests go
// out through the framework's senders; every refusal is a system message or nothing.

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DisplayText.h"
#include "client/services/RouteGraph.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"

namespace {

// The request that clears the player's target (9/8, no body).
constexpr std::uint32_t kBattleDepartment = 9;
constexpr std::uint32_t kTargetClearCommand = 8;
// The request an NPC of the guild kind answers (29/202, the NPC's handle).
constexpr std::uint32_t kGuildDepartment = 29;
constexpr std::uint32_t kGuildNpcCommand = 202;
constexpr std::uint32_t kGuildNpcKind = 15;

// "MobInfo.brn": the kind.
constexpr std::uint32_t kMobKindOffset = 99;
// The "ItemInfo.brn" item class that needs a bag slot of its own.
constexpr std::uint32_t kItemKindOffset = Item::kClassOffset;

// The abnormal-state kind under which every target is refused, and the sub-state type that
// takes the interaction click.
constexpr std::uint32_t kTargetRefusedKind = 392;
constexpr std::uint32_t kNoInteractSubType = 61;

// The play-guide topics of a chosen NPC.
constexpr std::uint32_t kGuideNpcRole5 = 53;
constexpr std::uint32_t kGuideNpc = 2;

constexpr std::uint32_t kPendingInteract = 2;

// IsHeldInPlace / IsFirstBlocked / IsSecondBlocked
//   The player's movement lock (a state holding it in place) and its two blocking counts (the
//   states of effect 38 and those of kind 335).
bool IsHeldInPlace(const Char& kChar) {
    return kChar.GetAbEffect19Count() != 0;
}

bool IsFirstBlocked(const Char& kChar) {
    return kChar.GetAbEffect38Count() > 0;
}

bool IsSecondBlocked(const Char& kChar) {
    return kChar.GetAbKind335Count() > 0;
}

} // namespace

bool GameFrameWork::SelectTarget(Char* pkChar) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return false;
    }
    if (pkChar != nullptr && pkChar->GetHandle() < Char::kNoHandle && pkPlayer->CanAttack(pkChar) &&
        !pkPlayer->HasAbStateKind(kTargetRefusedKind)) {
        pkPlayer->SelectTarget(pkChar);
        pkPlayer->m_ucTargetFlag = 1;
        SendTargetSelect(pkChar->GetHandle());
        return true;
    }
    if (pkPlayer->m_bSpecialStateSeen != 0) {
        AddSystemMessage(GetTextData2(kTargetRefusedText2));
        pkPlayer->m_bSpecialStateSeen = 0;
    }
    return false;
}

bool GameFrameWork::TargetChar(Char* pkChar) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return false;
    }
    if (pkChar == nullptr) {
        if (pkPlayer->m_pTargetChar != nullptr) {
            Send(kBattleDepartment, kTargetClearCommand, nullptr, 0);
            pkPlayer->SelectTarget(nullptr);
        }
        return false;
    }
    if (!SelectTarget(pkChar) || pkPlayer->IsInHouseMode()) {
        return false;
    }
    if (pkChar->IsMobActive() && pkChar->IsNpc()) {
        pkPlayer->SetCommand(kPendingInteract);
    }
    if (pkChar->IsInHouseMode()) {
        pkPlayer->SetCommand(kPendingInteract);
    }
    if (pkChar->IsMobActive() && pkChar->IsNpc()) {
        TriggerPlayGuide(pkChar->IsNpcWithRole5() ? kGuideNpcRole5 : kGuideNpc);
    }
    return true;
}

void GameFrameWork::InteractWithChar(Char* pkChar) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    if (pkPlayer->IsRiding()) {
        TargetChar(pkChar);
        return;
    }
    // The private store window that also stops it comes with that window.
    if (pkPlayer->GetState() == Char::kHouseStateResting || pkChar == nullptr ||
        pkPlayer->IsInHouseMode()) {
        return;
    }
    if (pkChar->IsInHouseMode() && pkChar->GetState() == Char::kHouseStateStore) {
        if (pkPlayer->GetState() == Char::kStateSeated) {
            pkPlayer->SetState(Char::kStateStanding);
            SendStanceChange(Char::kStateStanding);
        }
        pkPlayer->SetCommand(kPendingInteract);
        pkPlayer->m_ucTargetFlag = 0;
        return;
    }
    const std::uint8_t ucRelation = pkPlayer->GetRelationTo(pkChar);
    if (ucRelation == MainChar::kRelationHostile ||
        (!IsSecondBlocked(*pkPlayer) && IsSecondBlocked(*pkChar))) {
        if (pkPlayer->GetState() == Char::kStateStanding) {
            pkPlayer->SetState(Char::kStateSeated);
            SendStanceChange(Char::kStateSeated);
        }
        pkPlayer->SetCommand(kPendingInteract);
        pkPlayer->m_ucTargetFlag = 0;
    } else if (pkChar->IsNpc()) {
        pkPlayer->SetCommand(kPendingInteract);
        pkPlayer->m_ucTargetFlag = 0;
    }
    if (m_pkFollowChar != nullptr) {
        m_pkFollowChar = nullptr;
    }
    CancelAutoRoute();
}

void GameFrameWork::OnClickChar(Char* pkChar) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkChar == nullptr || pkPlayer == nullptr || pkChar == pkPlayer) {
        return;
    }
    // A player already targeted, or newly so, gets the player menu, which comes with the
    // party and guild entries of the popup list.
    if (pkChar == pkPlayer->m_pTargetChar) {
        return;
    }
    if (SelectTarget(pkChar) && pkChar->IsMobActive() && pkChar->IsNpc()) {
        pkPlayer->SetCommand(kPendingInteract);
    }
}

void GameFrameWork::OnActivateChar(Char* pkChar) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    // The private store's question flag that also stops it comes with the store windows.
    if (pkChar == nullptr || pkPlayer == nullptr || pkChar == pkPlayer) {
        return;
    }
    if (pkPlayer->FindAbStateBySubType(kNoInteractSubType) != nullptr) {
        return;
    }
    pkPlayer->SetCommandOnArrival(0);
    if (pkChar == pkPlayer->m_pTargetChar) {
        InteractWithChar(pkChar);
    } else {
        TargetChar(pkChar);
    }
    std::uint32_t uiKind = 0;
    if (World::GetInstance().GetCurrentMapInfo() != nullptr && pkChar->IsNpc() &&
        RowU32(pkChar->GetMobInfoRow(), kMobKindOffset, uiKind) && uiKind == kGuildNpcKind) {
        const std::uint16_t usHandle = pkChar->GetHandle();
        const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usHandle & 0xFF),
                                         static_cast<std::uint8_t>(usHandle >> 8)};
        Send(kGuildDepartment, kGuildNpcCommand, aucBody, sizeof(aucBody));
    }
    const std::uint8_t ucState = pkPlayer->GetState();
    Char* pkTarget = pkPlayer->m_pTargetChar;
    if (ucState != Char::kHouseStateResting && ucState != Char::kHouseStateStore &&
        pkTarget != nullptr) {
        const NiPoint3 kApproach = pkTarget->GetApproachVector(pkPlayer);
        if (pkTarget->GetState() == Char::kHouseStateStore &&
            kApproach.Length() < kStoreOpenDistance) {
            SendPrivateStoreBrowse(pkTarget->GetHandle());
        }
    }
}

void GameFrameWork::MoveToPoint(const NiPoint3& kDestination, bool bShowIndicator) {
    // The chat window's one-shot skip flag comes with that window.
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || pkPlayer->IsInHouseMode()) {
        return;
    }
    World& kWorld = World::GetInstance();
    if (kWorld.IsBlocked(kDestination.x, kDestination.y)) {
        AddSystemMessage(GetTextData(kBlockedDestinationText));
        return;
    }
    if (!pkPlayer->IsAlive()) {
        return;
    }
    if (IsHeldInPlace(*pkPlayer)) {
        if (pkPlayer->HasAbStateKind(kTargetRefusedKind)) {
            if (pkPlayer->m_bSpecialStateSeen != 0) {
                AddSystemMessage(GetTextData2(kTargetRefusedText2));
                pkPlayer->m_bSpecialStateSeen = 0;
            }
        } else {
            AddSystemMessage(GetTextData2(kCannotMoveText2));
        }
        return;
    }
    CancelAutoRoute();
    if (bShowIndicator) {
        kWorld.ShowMoveIndicator(kDestination.x, kDestination.y, kDestination.z);
    } else if (NiNode* pkMarker = kWorld.GetMoveTargetMarker()) {
        pkMarker->SetAppCulled(true);
    }
    pkPlayer->m_bCommandReady = 0;
    pkPlayer->SetCommandOnArrival(MainChar::kCommandMove);
    pkPlayer->SetMoveDestination(kDestination);
    pkPlayer->SetCommand(MainChar::kCommandMove);
}

void GameFrameWork::PickUpGroundItem(const GroundItemEntry* pkItem) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkItem == nullptr || pkPlayer == nullptr) {
        return;
    }
    if (pkPlayer->m_kLook.GetGlowFlag()) {
        AddSystemMessage(GetTextData2(kPickUpGlowText2));
        return;
    }
    if (pkItem->m_usItemId != kMoneyItemId) {
        const std::uint8_t* pucRow = GetItemInfo(pkItem->m_usItemId);
        if (pucRow == nullptr) {
            return;
        }
        std::uint32_t uiUsed = 0;
        for (std::uint32_t uiSlot = 0; uiSlot < kBagSlotCount; uiSlot++) {
            if (g_kInventory.GetBagItem(uiSlot) != nullptr) {
                uiUsed++;
            }
        }
        std::uint32_t uiKind = 0;
        const bool bNeedsSlot = RowU32(pucRow, kItemKindOffset, uiKind) && uiKind == 1;
        if ((bNeedsSlot && uiUsed == kBagSlotCount) ||
            !g_kInventory.HasRoomFor(pkItem->m_usItemId)) {
            AddSystemMessage(GetTextData(kBagFullText));
            return;
        }
    }
    SendItemPickUp(pkItem->m_usHandle);
}

bool GameFrameWork::CanMainCharAct() {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return false;
    }
    return !IsHeldInPlace(*pkPlayer) && !IsFirstBlocked(*pkPlayer) && !IsSecondBlocked(*pkPlayer) &&
           !pkPlayer->HasPendingTurn();
}

void GameFrameWork::CancelAutoRoute() {
    RouteGraphPtr spRoutes = GetRouteGraph();
    if (spRoutes && spRoutes->IsAutoRunning()) {
        spRoutes->SetAutoRunning(false);
    }
}
