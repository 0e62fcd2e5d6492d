// The game framework's support operations: leaving for character select and quitting, the
// player's run and walk modes, the small quest requests, the completion of the arrival in the
// world (framework message 9) and the play guide.

#include <cstdint>
#include <span>

#include "client/characters/Char.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameAura.h"
#include "client/game/GameFrameWork.h"
#include "client/services/CharacterLayout.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/social/PartyState.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/windows/travel/SkillList.h"
#include "client/world/World.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint16_t kCharDepartment = 4;
constexpr std::uint16_t kPlayGuideSeenCommand = 218;
constexpr std::uint16_t kQuestDepartment = 17;
constexpr std::uint16_t kQuestRequest2Command = 2;
constexpr std::uint16_t kQuestRequest7Command = 7;
constexpr std::uint16_t kQuestRequest11Command = 11;

// The run and walk values of the player's move flags, and the action family during which a
// change of mode leaves the motion as it is.
constexpr std::uint32_t kWalkMode = 0;
constexpr std::uint32_t kRunMode = 1;
constexpr std::uint32_t kKeepMotionFamily = 100000;
// The action state of a running cast.
constexpr std::uint32_t kCastingActionState = 3;

// The chat line whose answer tells an administrator's level.
constexpr const char* kAdminLevelLine = "&adminlevel";

// A buff bar's grid cell side, in pixels of its saved box size.
constexpr std::uint32_t kBuffCellSide = 20;

// The equipment slot of the bag extension.
constexpr std::uint32_t kBagExtensionSlot = 28;

// ClearPlayerSkills / ClearPlayerStates
//   The learned skill lists and the level-ups emptied; every abnormal state of the player's
//   character removed.
void ClearPlayerSkills() {
    SkillList& kSkills = SkillList::GetInstance();
    kSkills.ClearAll();
    kSkills.ClearLevelUps();
}

void ClearPlayerStates() {
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->ClearAbStates(false);
    }
}

// ChangeMoveMode
//   The player's move flags from uiFrom to uiTo, the motion then played again for the new mode
//   unless an action of the keeping family runs; nothing when the mode is not uiFrom.
void ChangeMoveMode(std::uint32_t uiFrom, std::uint32_t uiTo) {
    if (g_PKMAINCHAR == nullptr || g_PKMAINCHAR->GetMoveFlags() != uiFrom) {
        return;
    }
    g_PKMAINCHAR->SetMoveFlags(uiTo);
    if (g_PKMAINCHAR->IsInSequenceFamily(kKeepMotionFamily) == 0) {
        g_PKMAINCHAR->PlayDamage();
    }
}

} // namespace

void GameFrameWork::UploadStoredSettings() {
    // The quick-slot entries (28/16) go first once the quick-slot model exists.
    UploadShortCutBarLayout();
    UploadWindowLayout();
    UploadKeyMap();
    UploadGameOptions();
}

void GameFrameWork::ReturnToCharacterSelect() {
    ClearPlayerSkills();
    UploadStoredSettings();
    ClearPlayerStates();
    SaveCharacterLayout();
    m_bLeavingToSelect = true;
    SwitchTo(g_uiCharSelectFrameWorkId, nullptr);
}

void GameFrameWork::OpenBeautyShop() {
    // The effect render group's 9/50 and the action queue's reset come with that group.
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer != nullptr && m_uiActionState == kCastingActionState &&
        pkPlayer->m_bSkillHit == 0) {
        SendMoveStop(pkPlayer->GetLookAtPositionRef());
        SendCastAbort();
        pkPlayer->CancelSkill(true);
    }
    if (pkPlayer != nullptr) {
        pkPlayer->StopMove(true);
        SendMoveStop(pkPlayer->GetLookAtPositionRef());
    }
    if (!m_spZoneConnection) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kZoneLostText));
        return;
    }
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode,
                           KtNetConnection::MakeOpcode(kBeautyShopDepartment, kBeautyShopCommand));
    m_spZoneConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    m_spZoneConnection->SendData(nullptr, 0);
    m_spZoneConnection->CheckSend();
    m_bLeavingToSelect = true;
    ClearPlayerSkills();
    UploadStoredSettings();
    ClearPlayerStates();
    SwitchTo(g_uiHairShopFrameWorkId, nullptr);
}

void GameFrameWork::QuitGame() {
    UploadStoredSettings();
    ClearPlayerSkills();
    ClearPlayerStates();
    KtNetManager::GetInstance().LogoutAll();
    KtFrameWorkManager::GetInstance().RequestQuit(0);
}

void GameFrameWork::SetRunMode() {
    ChangeMoveMode(kWalkMode, kRunMode);
}

void GameFrameWork::SetWalkMode() {
    ChangeMoveMode(kRunMode, kWalkMode);
}

bool GameFrameWork::SendQuestRequest7(std::uint16_t usValue) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usValue);
    return Send(kQuestDepartment, kQuestRequest7Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendQuestRequest11(std::uint16_t usValue) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usValue);
    return Send(kQuestDepartment, kQuestRequest11Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendQuestRequest2(std::uint16_t usQuest, std::uint8_t ucStep,
                                      std::uint32_t uiValue) {
    std::uint8_t aucBody[7];
    LittleEndian::StoreU16(aucBody, usQuest);
    aucBody[2] = ucStep;
    LittleEndian::StoreU32(aucBody + 3, uiValue);
    return Send(kQuestDepartment, kQuestRequest2Command, aucBody, sizeof(aucBody));
}

void GameFrameWork::ToggleHelpWin() {
    // The help window's own close comes with its class; until then the window manager hides it.
    KtWin* pkHelp = GameWin(m_pkHelpWin);
    if (pkHelp == nullptr) {
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (pkHelp->IsShow()) {
        kWindows.HideWindow(pkHelp);
    } else {
        kWindows.ShowWindow(pkHelp);
    }
}

void GameFrameWork::TriggerPlayGuide(std::uint32_t uiTopic) {
    if (GetSystemOptionBlock().m_ucPlayGuideOn == 0) {
        return;
    }
    if (uiTopic >= m_kPlayGuideState.size() || m_kPlayGuideState[uiTopic] >= 0 ||
        m_bPlayGuideListArrived == 0) {
        return;
    }
    SendPlayGuideSeen(static_cast<std::uint8_t>(uiTopic));
    m_kPlayGuideState[uiTopic] = static_cast<std::int32_t>(uiTopic);
    // The content window that shows the topic's pages comes with the play guide's windows.
}

bool GameFrameWork::SendPlayGuideSeen(std::uint8_t ucTopic) {
    return KtNetManager::GetInstance().SendWorld(kCharDepartment, kPlayGuideSeenCommand, &ucTopic,
                                                 sizeof(ucTopic));
}

void GameFrameWork::PlaceBuffBarsFromLayout() {
    const KtScreenSize& kScreen = KtGetScreenSize();
    const CharacterLayout& kLayout = GetCurrentCharacterLayout();
    for (std::uint32_t uiKind = 0; uiKind < CharacterLayout::kBuffBarCount; uiKind++) {
        StatusbuffWin* pkBar = m_apkStatusbuffWin[uiKind];
        if (pkBar == nullptr) {
            continue;
        }
        if (uiKind == StatusbuffWin::kChargedKind) {
            pkBar->ClearSlots();
        }
        const BuffBarLayout& kBar = kLayout.m_akBuffBars[uiKind];
        pkBar->SetPosition(
            static_cast<std::int32_t>(kBar.fLeft * static_cast<float>(kScreen.m_uiWidth)),
            static_cast<std::int32_t>(kBar.fTop * static_cast<float>(kScreen.m_uiHeight)));
        pkBar->SetBoxSize(kBar.usWidth, kBar.usHeight);
        pkBar->ArrangeSlots(kBar.usWidth / kBuffCellSide, kBar.usHeight / kBuffCellSide);
    }
}

void GameFrameWork::OnWorldReady() {
    // 1-2. The player's saved layout record, and the buff bars placed from it.
    LoadCharacterLayout();
    PlaceBuffBarsFromLayout();
    // 3-4. The minimap's zoom, the friend window's display and the beginner tips come with
    // those windows.
    // 5. The first requests after arrival.
    SendKingdomQuest27(false);
    SendMapReady();
    // 6. The administrator flag is set again by the answer for administrators, while the query
    // is pending.
    m_bAdmin = 0;
    m_bAdminQueryPending = 0;
    if (SendChat(kAdminLevelLine)) {
        StartAdminQuery(GetFrameClock().m_fCurrent);
    }
    // 7.
    if (GetPartyStateValue() != 0) {
        SendPartyRequest72();
    }
    // 8.
    m_kMoveState.Reset();
    // 9-10. The mount and upgrade windows come with their windows; trading with an NPC ends.
    InventoryMode = 0;
    SendNpcMenuClose();
    if (ItemToolTipWin* pkToolTip = ItemToolTipWin::GetInstance()) {
        if (pkToolTip->IsShow()) {
            pkToolTip->SetShow(false);
        }
    }
    // 11.
    SetInWorld(true);
    // 12. The class aura, started once per character.
    MainChar* pkMain = g_PKMAINCHAR;
    if (pkMain != nullptr && !pkMain->IsAuraAttached() &&
        AttachClassAura(*pkMain, pkMain->GetClassId(),
                        GetClassAuraEffect(PlayerData::Get().GetLevel()))) {
        pkMain->SetAuraAttached(true);
    }
    // 14. The bag extension worn in its equipment slot.
    if (m_pkInventoryWin != nullptr) {
        // Whether it also opens the extension page is a byte of its item row that comes with
        // the bag extension's own handling.
        const Item* pkExtension = g_kInventory.GetEquippedItem(kBagExtensionSlot);
        if (pkExtension != nullptr && pkExtension->GetInfo() != nullptr) {
            m_pkInventoryWin->SetExtensionFlag(true);
            m_pkInventoryWin->RefreshLocks();
        }
    }
    // 16. The map's minimap and music.
    World& kWorld = World::GetInstance();
    kWorld.LoadMiniMap();
    kWorld.PlayMapMusic();
}
