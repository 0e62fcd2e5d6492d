// The framework's window toggles and openers: the character, action, inventory and
// charged-item windows shown and hidden by their keys and buttons, the Goddess Wing's list of
// stored positions on the popup list, and the inventory window's bag-extension state when the
// extension item in equipment slot 28 changes. Showing and hiding go through the window
// manager; a window counts as shown while its is-shown operation says so. The beginner tips
// they offer come with the beginner-tip window, and the trading windows that open the
// inventory beside them with those windows.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/LookRows.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/travel/PopupListWin.h"

namespace {

// The play-guide topic of the action window, reported after it is hidden and after it is
// shown.
constexpr std::uint32_t kActionWinGuideTopic = 51;

// The Goddess Wing: its item's table name, the stored positions after the item id (a u8
// count, then a 10-byte record per position beginning with the u16 map id), the entries' first
// command (226 + position) and how many positions have entries.
constexpr const char* kGoddessWingName = "GoddessWing";
constexpr std::uint32_t kWingCountOffset = 2;
constexpr std::uint32_t kWingFirstPositionOffset = 3;
constexpr std::uint32_t kWingPositionSize = 10;
constexpr std::uint32_t kWingFirstCommand = 226;
constexpr std::uint32_t kWingListedPositions = 5;
constexpr std::uint16_t kWingEmptyMap = 0xFFFF;
// The texts of an empty position: the plain one while the first id has no text, else the
// second formatted with the position and the map id.
constexpr std::uint32_t kWingEmptyCheckText = 0x9BEBE5D9;
constexpr std::uint32_t kWingEmptyText = 0x4E3E2E25;
// "MapInfo.brn": the display name.
constexpr std::uint32_t kMapDisplayNameOffset = 14;
constexpr std::uint32_t kMapDisplayNameSize = 40;
constexpr std::size_t kWingTextSize = 256;

// IsWinShown
//   Whether the window exists and says it is shown.
bool IsWinShown(const KtWin* pkWin) {
    return pkWin != nullptr && pkWin->IsShow();
}

// HideWhenShown
//   A shown window hidden: true; otherwise false, and the caller shows it. A window that says
//   it is shown but was never put up by the window manager is not hidden and gets shown.
bool HideWhenShown(KtWin* pkWin) {
    return IsWinShown(pkWin) && KtWindowManager::GetInstance().HideWindow(pkWin);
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
    GetHintFlags().Deliver(kInventoryHintEntry);
    // Beginner tip 4 is offered here once the beginner-tip window exists.
    ShowWin(m_pkInventoryWin);
}

void GameFrameWork::ToggleChargedItemWin() {
    if (!HideWhenShown(m_pkChargedItemWin)) {
        ShowWin(m_pkChargedItemWin);
    }
}

void GameFrameWork::OpenGoddessWingList() {
    if (m_pkPopupListWin == nullptr) {
        return;
    }
    PopupListWin& rkPopup = *m_pkPopupListWin;
    rkPopup.ClearItems();
    const std::uint8_t* pucRow = FindItemInfoByName(kGoddessWingName);
    std::uint16_t usWingId = ItemRecord::kNoItem;
    if (!RowU16(pucRow, 0, usWingId)) {
        return;
    }
    const Item* pkWing = g_kInventory.FindItemById(usWingId);
    if (pkWing == nullptr) {
        return;
    }
    // The record's bytes after the item id; record offset k is byte k - 2.
    const std::uint8_t* pucData = pkWing->GetRecord().m_aucData;
    const auto LoadRecordU16 = [pucData](std::uint32_t uiOffset) {
        const std::uint8_t* puc = pucData + (uiOffset - ItemRecord::kDataOffset);
        return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
    };
    const std::uint32_t uiStored = pucData[kWingCountOffset - ItemRecord::kDataOffset];
    for (std::uint32_t i = 0; i < uiStored && i < kWingListedPositions; i++) {
        const std::uint16_t usMapId =
            LoadRecordU16(kWingFirstPositionOffset + i * kWingPositionSize);
        char acText[kWingTextSize] = {};
        if (usMapId == kWingEmptyMap) {
            const char* pcCheck = GetTextData(kWingEmptyCheckText);
            if (pcCheck == nullptr || pcCheck[0] == '\0') {
                std::snprintf(acText, sizeof(acText), " %u. Empty Space", i + 1);
            } else {
                FormatDisplayText(acText, sizeof(acText), GetTextData(kWingEmptyText),
                                  static_cast<int>(i + 1), static_cast<int>(usMapId));
            }
        } else {
            char acName[kMapDisplayNameSize + 1] = {};
            RowText(GetMapInfoRecord(usMapId), kMapDisplayNameOffset, kMapDisplayNameSize, acName,
                    sizeof(acName));
            std::snprintf(acText, sizeof(acText), " %u. %s", i + 1, acName);
        }
        if (KtWinBut* pkEntry = GetSkillWinHooks().CreateTextLabel(acText)) {
            pkEntry->SetCommandId(kWingFirstCommand + i);
            pkEntry->SetCommandParam(usMapId);
            rkPopup.AddItem(pkEntry);
        }
    }
    if (rkPopup.GetItemCount() == 0) {
        rkPopup.ClearItems();
        KtWindowManager::GetInstance().HideWindow(&rkPopup);
        return;
    }
    rkPopup.LayoutItems();
    rkPopup.SetPosition(g_kMousePos.x, g_kMousePos.y);
    KtWindowManager::GetInstance().ShowPopup(nullptr, &rkPopup);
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
