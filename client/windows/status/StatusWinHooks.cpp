/*
 * Answers what the status windows ask of the game framework through one replaceable object.
 * GetStatusWinHooks gives the installed object or a built-in default, and a subclass overrides
 * single answers and inherits the others. Both the equip request and the emote request pass
 * through the virtual SendRequest, so an override of it or of IsSendLocked governs them too. The
 * cursor mode and the number dialog are kept at file level, so they stay the same when the hooks
 * are exchanged.
 */
#include "client/windows/status/StatusWinHooks.h"

#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/base/ItemUseHandler.h"
#include "client/services/ActRequestBody.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/LotInputWin.h"

std::uint8_t g_ucSellWithoutConfirm = 0;

namespace {

// The system message of a request refused while the send lock is set.
constexpr std::uint32_t kSendLockedText = 2197081304;

// Not owned and not deleted here: the installed object must outlive its use, or be taken out first
// with SetStatusWinHooks(nullptr).
StatusWinHooks* g_pkHooks = nullptr;
std::uint32_t g_uiCursorMode = 0;
// Not held: the framework that made the dialog destroys it.
LotInputWin* g_pkNumberDialog = nullptr;

StatusWinHooks& Defaults() {
    // Built on the first call, so the defaults can be used even while other static objects are
    // still being set up.
    static StatusWinHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

std::time_t StatusWinHooks::GetServerDateTime() {
    return std::time(nullptr);
}

bool StatusWinHooks::IsBeginnerTipOn() {
    return GetSystemOptionBlock().m_ucGameTipOn != 0;
}

std::uint32_t StatusWinHooks::CountChargedItems() {
    return 0;
}

std::uint32_t StatusWinHooks::CountChargedItemsA() {
    return 0;
}

Item* StatusWinHooks::GetChargedItemA(std::uint32_t /*uiIndex*/) {
    return nullptr;
}

Item* StatusWinHooks::GetChargedItemB(std::uint32_t /*uiIndex*/) {
    return nullptr;
}

bool StatusWinHooks::IsSendLocked() {
    return false;
}

bool StatusWinHooks::SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand,
                                 const void* pvBody, std::uint32_t uiLength) {
    // Asks the virtual test, so a subclass that overrides only IsSendLocked gets the refusal and
    // its message without writing a send of its own.
    if (IsSendLocked()) {
        AddSystemMessage(GetTextData(kSendLockedText));
        return false;
    }
    return SendZoneMessage(usDepartment, usCommand, pvBody, uiLength);
}

bool StatusWinHooks::SendItemRequest15(std::uint8_t ucBagSlot) {
    // The body is the parameter's own byte and ends with this call. An override of SendRequest
    // that sends later has to copy it.
    return SendRequest(12, 15, &ucBagSlot, 1);
}

void StatusWinHooks::PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                                          std::uint32_t uiB) {
    // The handler runs inside this call, so its changes are in place when the caller goes on. An
    // override that queues the message loses that order.
    HandleInventoryFrameWorkMessage(uiMessage, uiA, uiB);
}

std::uint32_t StatusWinHooks::GetCursorMode() {
    return g_uiCursorMode;
}

void StatusWinHooks::SetCursorMode(std::uint32_t uiMode) {
    g_uiCursorMode = uiMode;
}

LotInputWin* StatusWinHooks::GetNumberDialog() {
    return g_pkNumberDialog;
}

void StatusWinHooks::OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                                  const char* pcPrompt, std::uint32_t uiModeFlag) {
    // Fetched through the virtual getter, so a subclass that supplies another dialog can keep this
    // opening sequence.
    LotInputWin* pkDialog = GetNumberDialog();
    if (pkDialog == nullptr) {
        return;
    }
    // Set before Open, so that the dialog has the flag of this request and not that of the
    // previous one while it opens.
    pkDialog->SetModeFlag(uiModeFlag);
    pkDialog->Open(pkTarget, uiCommand, uiMaximum, pcPrompt);
}

void StatusWinHooks::ShowHelpWin() {
    GetGameHooks().ShowHelpWin();
}

void StatusWinHooks::ShowCollectWin(bool bShow) {
    static_cast<void>(bShow);
}

void StatusWinHooks::ShowRepairWin(std::uint16_t usKey) {
    ItemRepairWin* pkRepair = ItemRepairWin::GetGlobal();
    if (pkRepair == nullptr) {
        return;
    }
    // The target goes in before the window is shown, so that it does not appear with the previous
    // slot key.
    pkRepair->SetTarget(usKey);
    KtWindowManager::GetInstance().ShowWindow(pkRepair);
}

void StatusWinHooks::UseItemSlot(std::uint32_t uiSlot) {
    // Without a handler the slot is dropped silently, and the caller gets no result to test.
    ItemUseHandler* pkHandler = ItemUseHandler::Get();
    if (pkHandler != nullptr) {
        pkHandler->SetSlotIndex(uiSlot);
    }
}

bool StatusWinHooks::IsClass30Ready(std::uint32_t /*uiSlot*/) {
    return false;
}

void StatusWinHooks::ShowClass18Win(std::uint32_t /*uiSlot*/) {}

void StatusWinHooks::UseClass31(std::uint32_t /*uiSlot*/, std::uint16_t /*usRecordId*/,
                                std::uint32_t /*uiA*/, std::uint32_t /*uiB*/) {}

bool StatusWinHooks::IsGambleCardWinShown() {
    return false;
}

bool StatusWinHooks::HasGambleHouseMgr() {
    return false;
}

void StatusWinHooks::TellQuestItemCount(std::uint16_t /*usItemId*/, std::uint32_t /*uiCount*/) {}

std::uint32_t StatusWinHooks::GetPrivateStoreMode() {
    return 0;
}

std::uint16_t StatusWinHooks::GetStoreOwnerHandle() {
    return 0;
}

bool StatusWinHooks::IsSellWithoutConfirm() {
    return g_ucSellWithoutConfirm != 0;
}

bool StatusWinHooks::CanAccessAcademyStorage() {
    return false;
}

std::int32_t StatusWinHooks::FindAcademyStorageSlot(const Item* /*pkItem*/) {
    return -1;
}

void StatusWinHooks::TakeBackAcademyReward(std::uint32_t /*uiIndex*/) {}

void StatusWinHooks::TypeChatLine(const char* /*pcLine*/) {}

void StatusWinHooks::DropFollowTarget() {}

void StatusWinHooks::StopAutoAttack() {}

void StatusWinHooks::HideActionWin(KtWin* pkWin) {
    if (pkWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(pkWin);
    }
}

bool StatusWinHooks::SendActionRequest(std::uint8_t ucActionId) {
    // On furniture the emotes are the seat's, never the server's: the writer writes nothing.
    const MainChar* pkPlayer = g_PKMAINCHAR;
    std::uint8_t aucBody[kActByte32BodySize];
    const std::uint32_t uiLength =
        pkPlayer != nullptr ? WriteActByte32Body(aucBody, ucActionId, pkPlayer->GetActionState())
                            : 0;
    // A length of 0 stands for both refusals: no player's character, or an action state for which
    // the writer writes nothing. The body bytes are not set in either case and must not be sent.
    if (uiLength == 0) {
        return false;
    }
    // This can still be false when the send lock is set, so the caller cannot tell that from the
    // refusal above. Only the lock shows a system message here.
    return SendRequest(kActByte32Department, kActByte32Command, aucBody, uiLength);
}

StatusWinHooks::MiniHouseSelection StatusWinHooks::GetMiniHouseSelection() {
    return MiniHouseSelection{};
}

void StatusWinHooks::UseMiniHouseActPos(std::uint8_t /*ucSelectionActPos*/,
                                        std::uint8_t /*ucFurnitureActPos*/) {}

void SetNumberDialog(LotInputWin* pkDialog) {
    g_pkNumberDialog = pkDialog;
}

StatusWinHooks* SetStatusWinHooks(StatusWinHooks* pkHooks) {
    // Returning the previous pointer lets a caller install hooks for a time and then put the old
    // ones back. It may be null, which restores the defaults.
    StatusWinHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

StatusWinHooks& GetStatusWinHooks() {
    // Chosen anew at each call. Do not keep the reference across SetStatusWinHooks, or it goes on
    // naming the old object.
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}

void OpenHelpWin() {
    GetStatusWinHooks().ShowHelpWin();
}
