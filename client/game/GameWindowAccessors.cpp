// The one-window accessors of the in-game window set, through which windows, handlers and
// commands show, hide and open the windows of the set. Each does nothing while its window is
// absent.

#include "client/game/GameFrameWork.h"

#include "client/characters/Char.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/LotInputWin.h"

namespace {

// The largest page slot and bag slot a one-byte move request carries.
constexpr std::uint32_t kLargestByteSlot = 0xFF;

// FirstFreeBagSlot
//   The first empty bag slot the player may use; false when every one holds an item.
bool FirstFreeBagSlot(std::uint32_t& ruiSlot) {
    const std::uint32_t uiUnlocked = g_kInventory.GetUnlockedBagSlots();
    for (std::uint32_t ui = 0; ui < uiUnlocked && ui < Inventory::kBagSlots; ui++) {
        if (g_kInventory.GetBagItem(ui) == nullptr) {
            ruiSlot = ui;
            return true;
        }
    }
    return false;
}

} // namespace

void GameFrameWork::ShowActionWin() {
    if (m_pkActionWin != nullptr) {
        KtWindowManager::GetInstance().ShowWindow(m_pkActionWin);
    }
}

void GameFrameWork::HideActionWin() {
    if (m_pkActionWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkActionWin);
    }
}

void GameFrameWork::HideInventoryWin() {
    if (m_pkInventoryWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkInventoryWin);
    }
}

void GameFrameWork::MoveItemToFreeBagSlot(std::uint32_t uiPageSlot) {
    if (m_pkInventoryWin == nullptr || uiPageSlot > kLargestByteSlot) {
        return;
    }
    // A player keeping a store moves nothing.
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetState() == Char::kHouseStateStore) {
        return;
    }
    std::uint32_t uiFree = 0;
    if (!FirstFreeBagSlot(uiFree)) {
        return;
    }
    SendItemRequest18(static_cast<std::uint8_t>(uiPageSlot), static_cast<std::uint8_t>(uiFree));
}

void GameFrameWork::SetInventoryLocked(bool bOn) {
    if (m_pkInventoryWin == nullptr) {
        return;
    }
    if (bOn) {
        m_pkInventoryWin->GreyAllSlots();
    } else {
        m_pkInventoryWin->RestoreAllSlots();
    }
}

void GameFrameWork::OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                                 const char* pcPrompt, std::uint32_t uiModeFlag) {
    if (m_pkLotInputWin == nullptr) {
        return;
    }
    m_pkLotInputWin->SetModeFlag(uiModeFlag);
    m_pkLotInputWin->Open(pkTarget, uiCommand, uiMaximum, pcPrompt);
}

void GameFrameWork::RaiseFriendAddWin() {
    if (m_pkFriendAddWin != nullptr) {
        KtWindowManager::GetInstance().BringToFront(m_pkFriendAddWin);
    }
}

void GameFrameWork::HideFriendAddWin() {
    if (m_pkFriendAddWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkFriendAddWin);
    }
}
