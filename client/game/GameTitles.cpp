// The title messages of departments 23 and 24: the weapon title's fixed text and kill count,
// and the character titles (putting one on, another character's shown title, a title earned).
// Each handler reads its fixed fields through the bounded reader and answers the whole body as
// consumed; a missing character, weapon or window ends the steps that need it.
//
// Still to come with the weapon-title windows: 23/2 (the result of a title's registration or
// deletion).

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/BoundedReader.h"
#include "client/services/DisplayText.h"
#include "client/services/LevelTables.h"
#include "client/ui/KtWinText.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/CharTitleWin.h"

namespace {

constexpr std::uint16_t kWeaponTitleDepartment = 23;
constexpr std::uint16_t kCharTitleDepartment = 24;

// The earned titles' level byte: the level in the low 6 bits, the shown flags in the top two.
constexpr std::uint8_t kLevelMask = 0x3F;
constexpr std::uint8_t kShownNow = MainChar::kTitleInUse;
constexpr std::uint8_t kShownBefore = MainChar::kTitleOwned;
// The title kind of no title (the weapon title's is the framework's kWeaponTitleKind).
constexpr std::uint8_t kNoTitleKind = 0;

// TitleText
//   The text of a title kind at a level.
const char* TitleText(std::uint8_t ucKind, std::uint8_t ucLevel) {
    return GetCharacterTitleTable().GetTitleText(ucKind, ucLevel);
}

// RefreshTitleList
//   The titles window's list rebuilt, when the status window has one.
void RefreshTitleList(CharInfoWin* pkInfo) {
    if (pkInfo != nullptr && pkInfo->GetTitleWin() != nullptr) {
        pkInfo->GetTitleWin()->Refresh();
    }
}

// ShowTitle
//   The player's title flagged shown now at the earned entry of the kind and level (entry 0 for
//   no title), with its text; false when the player has no such title.
bool ShowTitle(MainChar& kPlayer, std::uint8_t ucKind, std::uint8_t ucLevel, const char* pcText) {
    const std::uint32_t uiCount = kPlayer.m_uiTitleCount < MainChar::kTitleEntries
                                      ? kPlayer.m_uiTitleCount
                                      : MainChar::kTitleEntries;
    if (ucKind == kNoTitleKind) {
        if (uiCount == 0) {
            return false;
        }
        kPlayer.m_aucTitles[0][1] =
            static_cast<std::uint8_t>(kPlayer.m_aucTitles[0][1] | kShownNow);
        kPlayer.SetTitleShown(false);
        kPlayer.SetTitleText("");
        return true;
    }
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::uint8_t* pucTitle = kPlayer.m_aucTitles[i];
        if (pucTitle[0] == ucKind && (pucTitle[1] & kLevelMask) == ucLevel) {
            pucTitle[1] = static_cast<std::uint8_t>(pucTitle[1] | kShownNow);
            kPlayer.SetTitleText(pcText);
            kPlayer.SetTitleShown(true);
            return true;
        }
    }
    return false;
}

} // namespace

std::uint32_t GameFrameWork::OnWeaponTitleText3(std::uint32_t uiLength, const std::uint8_t*) {
    AddSystemMessage(GetTextData(kWeaponTitleText3));
    return uiLength;
}

std::uint32_t GameFrameWork::OnWeaponTitleKill(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usMonsterId = 0;
    if (!kReader.U16(usMonsterId)) {
        return uiLength;
    }
    if (Weapon* pkWeapon = g_kInventory.GetEquippedWeapon()) {
        pkWeapon->AddTitleKill(usMonsterId);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharTitleSetResult(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucKind = 0;
    std::uint8_t ucLevel = 0;
    std::uint16_t usValue = 0;
    std::uint16_t usResult = 0;
    if (!kReader.U8(ucKind) || !kReader.U8(ucLevel) || !kReader.U16(usValue) ||
        !kReader.U16(usResult)) {
        return uiLength;
    }
    if (usResult != kTitleSetSuccess) {
        if (usResult == kTitleSetBlocked && g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsRiding()) {
            AddSystemMessage(GetTextData(kTitleRidingText));
        } else if (usResult == kTitleSetBlocked && g_PKMAINCHAR != nullptr &&
                   g_PKMAINCHAR->IsInHouseMode()) {
            AddSystemMessage(GetTextData(kTitleHouseText));
        } else if (usResult == kTitleSetRefused) {
            AddSystemMessage(GetTextData2(kTitleRefusedText2));
        } else {
            AddSystemMessage(GetTextData(kTitleFailedText));
        }
        return uiLength;
    }
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return uiLength;
    }
    // The title shown until now is only shown before. The title records' new state comes with
    // the records.
    const std::uint32_t uiCount = pkPlayer->m_uiTitleCount < MainChar::kTitleEntries
                                      ? pkPlayer->m_uiTitleCount
                                      : MainChar::kTitleEntries;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::uint8_t& rucLevel = pkPlayer->m_aucTitles[i][1];
        if ((rucLevel & kShownNow) == kShownNow) {
            rucLevel = static_cast<std::uint8_t>((rucLevel & kLevelMask) | kShownBefore);
        }
    }
    pkPlayer->m_uiTitleKind = ucKind;
    // The status window keeps the title; the value is the server's and has no place there.
    static_cast<void>(usValue);
    if (m_pkCharInfoWin != nullptr) {
        m_pkCharInfoWin->SetCurrentTitle(ucKind, ucLevel);
    }
    if (ucKind != kWeaponTitleKind) {
        const char* pcText = TitleText(ucKind, ucLevel);
        ShowTitle(*pkPlayer, ucKind, ucLevel, pcText);
        if (m_pkCharInfoWin != nullptr) {
            if (KtWinText* pkLine = m_pkCharInfoWin->GetValueText(CharInfoWin::VALUE_TITLE)) {
                pkLine->SetText(pcText);
            }
        }
    }
    RefreshTitleList(m_pkCharInfoWin);
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherCharTitle(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucKind = 0;
    std::uint8_t ucLevel = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucKind) || !kReader.U8(ucLevel)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    pkChar->m_uiTitleKind = ucKind;
    if (ucKind == kNoTitleKind) {
        pkChar->SetTitleShown(false);
        pkChar->SetTitleText("");
    } else if (ucKind != kWeaponTitleKind) {
        // The weapon title's text stays what department 7 gave.
        pkChar->SetTitleShown(true);
        pkChar->SetTitleText(TitleText(ucKind, ucLevel));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharTitleEarned(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucKind = 0;
    std::uint8_t ucLevel = 0;
    if (!kReader.U8(ucKind) || !kReader.U8(ucLevel)) {
        return uiLength;
    }
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return uiLength;
    }
    // A full list keeps its titles; the new one is still told.
    const std::uint32_t uiCount = pkPlayer->m_uiTitleCount;
    if (uiCount < MainChar::kTitleEntries) {
        pkPlayer->m_aucTitles[uiCount][0] = ucKind;
        pkPlayer->m_aucTitles[uiCount][1] = ucLevel;
        pkPlayer->m_uiTitleCount = uiCount + 1;
    }
    AddSystemMessageFormat(GetTextData(kTitleEarnedText),
                           TitleText(ucKind, static_cast<std::uint8_t>(ucLevel & kLevelMask)));
    // The first earned title's beginner tip comes with the tips.
    TriggerPlayGuide(kTitleEarnedGuideTopic);
    RefreshTitleList(m_pkCharInfoWin);
    return uiLength;
}

void RegisterTitleCases(GameDispatchTable& rkTable) {
    static constexpr GameDepartmentCase akCases[] = {
        {kWeaponTitleDepartment, 3, 0, &GameFrameWork::OnWeaponTitleText3},
        {kWeaponTitleDepartment, 13, 2, &GameFrameWork::OnWeaponTitleKill},
        {kCharTitleDepartment, 2, 6, &GameFrameWork::OnCharTitleSetResult},
        {kCharTitleDepartment, 3, 4, &GameFrameWork::OnOtherCharTitle},
        {kCharTitleDepartment, 4, 2, &GameFrameWork::OnCharTitleEarned},
    };
    rkTable.AddHandlers(akCases);
}
