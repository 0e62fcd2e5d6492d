// The game framework's small methods that framework messages, Escape, commands and windows
// call: the movement keys and the jump, the stance and walk/run switches, the current action
// and the interaction with the target, the item uses of the quick-slot bars, the answers to
// trade and friend requests, the scenario names, the return to character selection and four
// data-table lookups.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/travel/PopupListWin.h"
#include "platform/system/LittleEndian.h"

namespace {

// The player's stances: standing and seated.
constexpr std::uint8_t kStanceStanding = 1;
constexpr std::uint8_t kStanceSeated = 2;

// The move flags of walking and running.
constexpr std::uint32_t kWalkMoveFlags = 0;
constexpr std::uint32_t kRunMoveFlags = 1;

// The abnormal-state kinds that keep the player from switching between walking and running.
constexpr std::uint32_t kNoMoveModeKindA = 459;
constexpr std::uint32_t kNoMoveModeKindB = 460;

// The framework's action state while it waits for its house mode.
constexpr std::uint32_t kActionStateHouse = 4;

// The requests the methods send with their own senders.
constexpr std::uint16_t kBattleDepartment = 9;
constexpr std::uint16_t kTargetClearCommand = 8;
constexpr std::uint16_t kScenarioDepartment = 27;
constexpr std::uint16_t kScenarioName6Command = 6;
constexpr std::uint16_t kScenarioName8Command = 8;
constexpr std::uint16_t kCharSelectDepartment = 6;
constexpr std::uint16_t kCharSelectCommand = 28;
constexpr std::uint16_t kLoginDepartment = 3;
constexpr std::uint16_t kSelectNoticeCommand = 31;

// The index of the bag slot in a quick-slot record of u32 words.
constexpr std::uint32_t kRecordBagSlotWord = 2;

// The lookups' fields.
constexpr std::size_t kBasicInfoLinkKeyOffset = 4;
constexpr std::size_t kCollectCardTitleNameOffset = 4;

// U16Is / U32Is
//   Whether the row holds a u16 or u32 at the offset that equals the value.
bool U16Is(const std::uint8_t* pucRow, std::size_t uiOffset, std::uint16_t usValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint16_t usField = 0;
    return kRow.Seek(uiOffset) && kRow.U16(usField) && usField == usValue;
}

bool U32Is(const std::uint8_t* pucRow, std::size_t uiOffset, std::uint32_t uiValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiField = 0;
    return kRow.Seek(uiOffset) && kRow.U32(uiField) && uiField == uiValue;
}

// IsPlayerFreeToSwitchMode
//   The walk/run switch's conditions on the player.
bool IsPlayerFreeToSwitchMode(const MainChar& kPlayer) {
    return kPlayer.GetHP() > 0 && kPlayer.IsAlive() && !kPlayer.IsInHouseMode() &&
           !kPlayer.IsUsingSkill() && !kPlayer.IsCollecting() && !kPlayer.IsProducing() &&
           !kPlayer.HasAbStateKind(kNoMoveModeKindA) && !kPlayer.HasAbStateKind(kNoMoveModeKindB) &&
           kPlayer.GetAbEffect38Count() == 0 && kPlayer.GetAbKind335Count() == 0;
}

} // namespace

void GameFrameWork::StartMoveForward() {
    if (m_bInputLocked == 0 && CanMainCharAct()) {
        m_kMoveState.m_aucFlags[MoveState::kMoving] = 1;
        m_kMoveState.m_aucFlags[MoveState::kForward] = 1;
    }
}

void GameFrameWork::StartMoveBack() {
    if (m_bInputLocked == 0 && CanMainCharAct()) {
        m_kMoveState.m_aucFlags[MoveState::kMoving] = 1;
        m_kMoveState.m_aucFlags[MoveState::kBack] = 1;
    }
}

void GameFrameWork::StartMoveLeft() {
    if (m_bInputLocked == 0 && CanMainCharAct()) {
        m_kMoveState.m_aucFlags[MoveState::kMoving] = 1;
        m_kMoveState.m_aucFlags[MoveState::kSideA] = 1;
    }
}

void GameFrameWork::StartMoveRight() {
    if (m_bInputLocked == 0 && CanMainCharAct()) {
        m_kMoveState.m_aucFlags[MoveState::kMoving] = 1;
        m_kMoveState.m_aucFlags[MoveState::kSideB] = 1;
    }
}

void GameFrameWork::Jump() {
    if (m_bInputLocked == 0 && CanMainCharAct()) {
        JumpPlayer();
    }
}

void GameFrameWork::ToggleStance() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    const std::uint8_t ucStance =
        pkPlayer->GetState() == kStanceStanding ? kStanceSeated : kStanceStanding;
    pkPlayer->SetState(ucStance);
    SendStanceChange(ucStance);
    if (pkPlayer->IsInSequenceFamily(kStoreSequenceFamily) != 0) {
        pkPlayer->ResumeIdle();
    }
}

void GameFrameWork::ToggleWalkRun() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || !IsPlayerFreeToSwitchMode(*pkPlayer) || m_bInputLocked != 0 ||
        m_uiActionState == kActionStateHouse) {
        return;
    }
    const float fNow = GetFrameClock().m_fCurrent;
    const bool bLowLevel = PlayerData::Get().GetLevel() < kWalkModeWinLevel;
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (pkPlayer->GetMoveFlags() == kWalkMoveFlags) {
        // A mounted player whose mount window holds no mount keeps walking; that test comes
        // with the mount window.
        pkPlayer->SetMoveFlags(kRunMoveFlags);
        if (pkPlayer->IsInSequenceFamily(kStoreSequenceFamily) == 0) {
            WalkToDestination(fNow, true);
        }
        if (bLowLevel) {
            if (KtWin* pkModeWin = GameWin(m_pkMoveModeWin)) {
                kWindows.HideWindow(pkModeWin);
            }
        }
        return;
    }
    pkPlayer->SetMoveFlags(kWalkMoveFlags);
    if (pkPlayer->IsInSequenceFamily(kStoreSequenceFamily) == 0) {
        WalkToDestination(fNow, true);
    }
    if (bLowLevel) {
        if (KtWin* pkModeWin = GameWin(m_pkMoveModeWin)) {
            kWindows.ShowWindow(pkModeWin);
        }
        AddSystemMessage(GetTextData2(kWalkModeText2));
    }
}

void GameFrameWork::UseCurrentAction() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || m_uiActionState == kActionStateHouse || m_bInputLocked != 0) {
        return;
    }
    const bool bSought = pkPlayer->SeekAction(false, -1.0f);
    const std::int32_t iAction = pkPlayer->GetActionSequence();
    if (iAction < 0) {
        return;
    }
    const std::uint8_t* pucRow = FindActionViewInfoByKey(static_cast<std::uint32_t>(iAction));
    if (pucRow == nullptr) {
        return;
    }
    if (!bSought) {
        SendActByte32(pucRow[0]);
        return;
    }
    const float fTime = pkPlayer->GetActionSequenceTime();
    if (fTime >= 0.0f) {
        SendActRequest34(pucRow[0], fTime);
    }
}

void GameFrameWork::InteractWithTarget() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (m_bInputLocked == 0 && pkPlayer != nullptr) {
        InteractWithChar(pkPlayer->m_pTargetChar);
    }
}

bool GameFrameWork::ClearTarget() {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr || pkPlayer->m_pTargetChar == nullptr) {
        return false;
    }
    Send(kBattleDepartment, kTargetClearCommand, nullptr, 0);
    pkPlayer->SelectTarget(nullptr);
    return true;
}

void GameFrameWork::UseItemById(const Item* pkItem, std::uint32_t, bool bFlag) {
    if (pkItem == nullptr || GetItemInfo(pkItem->GetItemId()) == nullptr ||
        m_pkInventoryWin == nullptr) {
        return;
    }
    const std::uint16_t usId = pkItem->GetItemId();
    for (std::uint32_t uiSlot = 0; uiSlot < Inventory::kEquipSlots; uiSlot++) {
        const Item* pkWorn = g_kInventory.GetEquippedItem(uiSlot);
        if (pkWorn != nullptr && pkWorn->GetItemId() == usId) {
            // The use of an equipment slot is its right click: back into the bag.
            m_pkInventoryWin->UnequipToBagUnlessRepairing(uiSlot);
            return;
        }
    }
    for (std::uint32_t uiSlot = 0; uiSlot < Inventory::kBagSlots; uiSlot++) {
        const Item* pkCarried = g_kInventory.GetBagItem(uiSlot);
        if (pkCarried != nullptr && pkCarried->GetItemId() == usId) {
            m_pkInventoryWin->ActivateSlot(uiSlot, bFlag);
            return;
        }
    }
}

void GameFrameWork::UseBagSlotOf(std::uint32_t, const std::uint32_t* puiRecord, bool bFlag) {
    if (puiRecord == nullptr || m_pkInventoryWin == nullptr) {
        return;
    }
    const std::uint32_t uiSlot = puiRecord[kRecordBagSlotWord];
    if (uiSlot < kBagSlotCount && g_kInventory.GetBagItem(uiSlot) != nullptr) {
        m_pkInventoryWin->ActivateSlot(uiSlot, bFlag);
    }
}

void GameFrameWork::AcceptTrade() {
    SendTrade6();
    m_pkTradeRequestBox = nullptr;
}

void GameFrameWork::RefuseTrade() {
    SendTrade3();
    m_pkTradeRequestBox = nullptr;
}

void GameFrameWork::TradeRequestTimeout() {
    if (m_pkTradeRequestBox == nullptr) {
        return;
    }
    KtWindowManager::GetInstance().HideWindow(m_pkTradeRequestBox);
    SendTrade3();
    m_pkTradeRequestBox = nullptr;
}

void GameFrameWork::AnswerFriendYes(std::uint32_t uiRecord) {
    Name16 kName;
    if (TakePendingRecord(uiRecord, kName)) {
        SendFriendAnswer(kName, 1);
    }
}

void GameFrameWork::AnswerFriendNo(std::uint32_t uiRecord) {
    Name16 kName;
    if (TakePendingRecord(uiRecord, kName)) {
        SendFriendAnswer(kName, 0);
    }
}

void GameFrameWork::ConfirmFriendRequest(std::uint32_t uiRecord) {
    Name16 kName;
    if (TakePendingRecord(uiRecord, kName)) {
        SendFriendRequest5(kName);
    }
}

void GameFrameWork::AskFriendRequest(std::uint32_t uiWord0, std::uint32_t uiWord1,
                                     std::uint32_t uiWord2, std::uint32_t uiWord3) {
    Name16 kName;
    const std::uint32_t auiWords[] = {uiWord0, uiWord1, uiWord2, uiWord3};
    for (std::uint32_t i = 0; i < 4; i++) {
        LittleEndian::StoreU32(kName.m_aucBytes + 4 * i, auiWords[i]);
    }
    const std::uint32_t uiRecord = AddPendingRecord(kName);
    if (uiRecord == kNoPendingRecord) {
        return;
    }
    const std::string kText = kName.GetText();
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, GetTextData(kFriendAskText), kText.c_str());
    if (pkBox == nullptr) {
        FreePendingRecord(uiRecord);
        return;
    }
    // The cancel frees the record, so that a refused question leaves nothing waiting.
    const KtFrameWorkMessage kOk = {0, 0, kFriendConfirmMessage, 0, uiRecord};
    const KtFrameWorkMessage kCancel = {0, 0, kPendingRecordFreeMessage, 0, uiRecord};
    pkBox->SetResultMessages(this, &kOk, &kCancel);
}

void GameFrameWork::RequestTrade(Char* pkChar) {
    if (KtWin* pkPopup = GameWin(m_pkPopupListWin)) {
        KtWindowManager::GetInstance().HideWindow(pkPopup);
    }
    if (pkChar != nullptr) {
        // Whether the MiniHouse-slot window is shown comes with that window.
        SendTradeRequest(pkChar->GetHandle(), false);
    }
}

void GameFrameWork::ShowFriendAddWin() {
    if (m_pkFriendAddWin == nullptr) {
        return;
    }
    const MainChar* pkPlayer = g_PKMAINCHAR;
    const Char* pkTarget = pkPlayer != nullptr ? pkPlayer->m_pTargetChar : nullptr;
    if (pkTarget != nullptr && pkTarget->IsPlayer() && m_pkFriendAddWin->GetInput() != nullptr) {
        m_pkFriendAddWin->GetInput()->SetText(pkTarget->GetName());
    }
    KtWindowManager::GetInstance().ShowWindow(m_pkFriendAddWin);
}

bool GameFrameWork::SendScenarioName6(const std::uint8_t* pucRecord) {
    if (pucRecord == nullptr) {
        return false;
    }
    std::uint8_t aucBody[kScenarioNameSize] = {};
    std::memcpy(aucBody, pucRecord, sizeof(aucBody));
    return Send(kScenarioDepartment, kScenarioName6Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendScenarioName8(const std::uint8_t* pucRecord) {
    if (pucRecord == nullptr) {
        return false;
    }
    std::uint8_t aucBody[kScenarioNameSize] = {};
    std::memcpy(aucBody, pucRecord, sizeof(aucBody));
    return Send(kScenarioDepartment, kScenarioName8Command, aucBody, sizeof(aucBody));
}

void GameFrameWork::NotifyMainMenu() {
    if (m_bInputLocked == 0) {
        PostMessage(kMainMenuMessage, 0, 0);
    }
}

void GameFrameWork::OnScreenSizeChanged(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    KtSetScreenSize(uiWidth, uiHeight);
    m_uiAppliedScreenWidth = uiWidth;
    m_uiAppliedScreenHeight = uiHeight;
}

void GameFrameWork::SendCharSelectRequest() {
    KtNetManager& kNet = KtNetManager::GetInstance();
    kNet.Send(kCharSelectDepartment, kCharSelectCommand, nullptr, 0);
    if (KtGameConnection* pkZone = kNet.GetCurrentZoneConnection()) {
        pkZone->CheckSend();
    }
    m_bLeavingToSelect = true;
    if (m_spWorldConnection) {
        const std::uint8_t ucBody = 0;
        SendWorld(kLoginDepartment, kSelectNoticeCommand, &ucBody, sizeof(ucBody));
    }
}

const std::uint8_t* GameFrameWork::FindBasicInfoLink(std::uint32_t uiKey) {
    return FirstRowWhere<BasicInfoLinkHolder>(
        [&](const std::uint8_t* pucRow) { return U32Is(pucRow, kBasicInfoLinkKeyOffset, uiKey); });
}

const std::uint8_t* GameFrameWork::FindCollectCardById(std::uint16_t usId) {
    return FirstRowWhere<CollectCardHolder>(
        [&](const std::uint8_t* pucRow) { return U16Is(pucRow, 0, usId); });
}

const std::uint8_t* GameFrameWork::FindCollectCardTitleByName(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return FirstRowWhere<CollectCardTitleHolder>([&](const std::uint8_t* pucRow) {
        return RowTextIs(pucRow, kCollectCardTitleNameOffset, pcName);
    });
}

const std::uint8_t* GameFrameWork::FindMiniHouseObjAniById(std::uint16_t usId) {
    return FirstRowWhere<MiniHouseObjAniHolder>(
        [&](const std::uint8_t* pucRow) { return U16Is(pucRow, 0, usId); });
}
