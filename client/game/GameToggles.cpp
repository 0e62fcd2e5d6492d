// The framework's window toggles and openers: the character, action, inventory and
// charged-item windows shown and hidden by their keys and buttons, and the inventory window's
// bag-extension state when the extension item in equipment slot 28 changes. Showing and
// hiding go through the window manager; a window counts as shown while its is-shown operation
// says so. The beginner tips they offer come with the beginner-tip window, and the trading
// windows that open the inventory beside them with those windows.

#include <cstdint>

#include "client/characters/Item.h"
#include "client/game/GameFrameWork.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"

namespace {

// The play-guide topic of the action window, reported after it is hidden and after it is
// shown.
constexpr std::uint32_t kActionWinGuideTopic = 51;

// IsWinShown
//   Whether the window exists and says it is shown.
bool IsWinShown(const KtWin* pkWin) {
    return pkWin != nullptr && pkWin->IsShow();
}

// HideWhenShown
//   A shown window hidden: true; otherwise false, and the caller shows it.
bool HideWhenShown(KtWin* pkWin) {
    if (!IsWinShown(pkWin)) {
        return false;
    }
    KtWindowManager::GetInstance().HideWindow(pkWin);
    return true;
}

// ShowWin
//   The window shown; nothing for none.
void ShowWin(KtWin* pkWin) {
    if (pkWin != nullptr) {
        KtWindowManager::GetInstance().ShowWindow(pkWin);
    }
}

} // namespace

void GameFrameWork::ToggleCharInfoWin() {
    if (HideWhenShown(m_pkCharInfoWin)) {
        return;
    }
    // Beginner tip 3 is offered here once the beginner-tip window exists.
    ShowWin(m_pkCharInfoWin);
}

void GameFrameWork::ToggleActionWin() {
    if (!HideWhenShown(m_pkActionWin)) {
        ShowWin(m_pkActionWin);
    }
    TriggerPlayGuide(kActionWinGuideTopic);
}

void GameFrameWork::ToggleInventoryWin() {
    if (!HideWhenShown(m_pkInventoryWin)) {
        OpenInventoryWin();
    }
}

void GameFrameWork::ToggleInventoryWinByKey() {
    if (IsTextBoxFocused()) {
        return;
    }
    ToggleInventoryWin();
}

void GameFrameWork::OpenInventoryWin() {
    // The hint state's inventory entry is delivered here once the chat input's hint state
    // exists, and beginner tip 4 offered once the beginner-tip window does.
    ShowWin(m_pkInventoryWin);
}

void GameFrameWork::ToggleChargedItemWin() {
    if (!HideWhenShown(m_pkChargedItemWin)) {
        ShowWin(m_pkChargedItemWin);
    }
}

void GameFrameWork::OnBagExtensionChanged(const Item* pkItem) {
    if (m_pkInventoryWin == nullptr) {
        return;
    }
    if (pkItem == nullptr) {
        m_pkInventoryWin->SetExtensionFlag(false);
        m_pkInventoryWin->SetExtensionPageFlag(false);
        m_pkInventoryWin->RefreshLocks();
        return;
    }
    m_pkInventoryWin->SetExtensionFlag(true);
    m_pkInventoryWin->RefreshLocks();
    // Whether the item's row also asks the server for the extension (message 242) or only
    // says why not is read from the row's extension byte, which comes with the bag
    // extension's own handling.
}
