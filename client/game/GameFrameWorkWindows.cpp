#include "client/game/GameFrameWork.h"

#include <cstring>

#include "client/characters/ItemRepairWin.h"
#include "client/game/GameDispatch.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/WindowPositionList.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/BasicInfoTipWin.h"
#include "client/windows/status/CalculatorWin.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatDetailWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/windows/status/WorldDropWin.h"
#include "client/windows/travel/PopupListWin.h"

namespace {

// The tooltips' frame: the frame box texture's slot and its border.
constexpr std::uint32_t kToolTipTextureSlot = 1;
constexpr std::uint32_t kToolTipBorder = 7;

// The world drop window's size: larger than any screen the game runs at.
constexpr std::uint32_t kWorldDropWidth = 2048;
constexpr std::uint32_t kWorldDropHeight = 1536;

// The popup list's skin and borders.
constexpr std::uint32_t kPopupListTextureSlot = 1;
constexpr std::uint32_t kPopupListBorder = 5;

// The progress of the loading picture at the steps that redraw it.
constexpr std::int32_t kProgressBars = 12;
constexpr std::int32_t kProgressStatus = 30;
constexpr std::int32_t kProgressSocial = 37;
constexpr std::int32_t kProgressHud = 48;

// The play-guide topics.
constexpr std::size_t kPlayGuideTopics = 87;

// The messages each connection hands over per frame, and which one is being pumped.
constexpr std::uint32_t kMessagesPerFrame = 100;
constexpr std::uint32_t kPumpedZone = 0;
constexpr std::uint32_t kPumpedWorld = 1;

// The item department and the answer to a count move.
constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kCountMoveAnswer = 14;

// AppendIfMade
//   Appends the window to the list unless it is null.
void AppendIfMade(std::vector<KtWin*>& rkList, KtWin* pkWin) {
    if (pkWin != nullptr) {
        rkList.push_back(pkWin);
    }
}

// DestroyField
//   Destroys the field's window through the window manager, when it has one, and clears the
//   field.
template <class TWin>
void DestroyField(TWin*& rpkField) {
    if (KtWin* pkWin = GameWin(rpkField)) {
        KtWindowManager::GetInstance().DestroyWindow(pkWin);
    }
    rpkField = nullptr;
}

template <class TWin, std::size_t N>
void DestroyField(TWin* (&rapkFields)[N]) {
    for (TWin*& rpkField : rapkFields) {
        DestroyField(rpkField);
    }
}

} // namespace

bool GameFrameWork::CreateGameWindows() {
    if (m_bGameWindowsMade != 0) {
        DestroyGameWindows();
    }
    m_bGameWindowsMade = 1;
    KtWindowManager& kManager = KtWindowManager::GetInstance();

    // 1. The scratch buffer.
    std::memset(m_abScratch, 0, sizeof(m_abScratch));

    // 3. The shared tooltips, each only while no screen has made it: in the shown list,
    // invisible and taking no input until a tooltip shows it.
    if (GetMultiLineTextWin() == nullptr) {
        m_pkOwnToolTipWin = MultiLineTextWin::CreateSharedInstance();
    }
    if (ItemToolTipWin::GetInstance() == nullptr) {
        m_pkOwnItemToolTipWin = ItemToolTipWin::CreateItemToolTipWin(
            GetSlotTexture(kToolTipTextureSlot), kToolTipBorder, kToolTipBorder);
        if (m_pkOwnItemToolTipWin != nullptr) {
            kManager.ShowWindow(m_pkOwnItemToolTipWin);
            m_pkOwnItemToolTipWin->SetShow(false);
            m_pkOwnItemToolTipWin->SetEnable(false);
        }
    }

    // 10.
    DrawLoadingPicture(kProgressBars);

    // 15. The character status window (with its stat detail panel) and the inventory.
    m_pkCharInfoWin = CreateCharInfoWin(this);
    m_pkInventoryWin = CreateInventoryWin(this);
    SetInventoryWin(m_pkInventoryWin);

    // 16. The buff bars, shown.
    for (std::int32_t iKind = 0; iKind < StatusbuffWin::kKindCount; iKind++) {
        m_apkStatusbuffWin[iKind] = CreateStatusbuffWin(nullptr, iKind);
        if (m_apkStatusbuffWin[iKind] != nullptr) {
            kManager.ShowWindow(m_apkStatusbuffWin[iKind]);
        }
    }

    // 17.
    DrawLoadingPicture(kProgressStatus);

    // 18. The inventory's slots reset.
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->ResetPages();
    }

    // 19. The two number dialogs; the first is the one the item windows open.
    m_pkLotInputWin = CreateLotInputWin(nullptr);
    SetNumberDialog(m_pkLotInputWin);
    m_pkStackInputWin = CreateStackInputWin(nullptr);

    // 23.
    m_pkSpeechBubbleWin = SpeechBubbleWin::CreateSpeechBubbleWin(nullptr);

    // 25. The action window and the add-friend dialog; no social tab window is open.
    m_pkActionWin = CreateActionWin(this);
    m_pkOpenSocialTabWin = nullptr;
    m_pkFriendAddWin =
        KtCreateWin<FriendAddWin>([this](FriendAddWin& rkWin) { return rkWin.Create(this); });

    // 27.
    DrawLoadingPicture(kProgressSocial);

    // 28.
    m_pkCalculatorWin = CreateCalculatorWin(nullptr);
    m_pkChargedItemWin = CreateChargedItemWin(nullptr);

    // 30.
    m_pkPopupListWin = CreatePopupListWin(GetSlotTexture(kPopupListTextureSlot), kPopupListBorder,
                                          kPopupListBorder, nullptr);

    // 31. Beside the drag carrier, the world drop window under every other window.
    m_pkWorldDropWin = CreateWorldDropWin(kWorldDropWidth, kWorldDropHeight, this);
    if (m_pkWorldDropWin != nullptr) {
        kManager.ShowWindowAtBack(m_pkWorldDropWin);
    }

    // 32. The casting bar of the casting layout, shown.
    m_pkCastingBarWin = CreateCastingBarWin(nullptr, false);
    if (m_pkCastingBarWin != nullptr) {
        kManager.ShowWindow(m_pkCastingBarWin);
    }

    // 35.
    DrawLoadingPicture(kProgressHud);

    // 39. No play-guide topic reached yet.
    m_kPlayGuideState.assign(kPlayGuideTopics, -1);

    // 40. The beginner tips, shown with their option.
    m_pkBasicInfoTipWin = CreateBasicInfoTipWin(nullptr, ReadBasicInfoTipCycle());
    if (m_pkBasicInfoTipWin != nullptr && GetBeginnerTipOption() != 0) {
        kManager.ShowWindow(m_pkBasicInfoTipWin);
    }

    // 47.
    m_pkItemRepairWin = ItemRepairWin::CreateWin(this);

    // 51. The head-up windows the interface switch shows and hides together; the horizontal
    // bar is listed twice.
    m_kHudWinList.clear();
    for (KtWin* pkWin :
         {GameWin(m_pkStatusWin), GameWin(m_pkMiniMapWin), GameWin(m_pkChatDisplayWin2),
          GameWin(m_pkTargetWin), GameWin(m_pkShortCutWin), GameWin(m_pkMainMenuWin),
          GameWin(m_pkTargetOfTargetWin), GameWin(m_pkGTInformHudWin), GameWin(m_pkMysteryVaultWin),
          GameWin(m_pkPlayGuideMinWin), GameWin(m_pkShortCutWin), GameWin(m_pkShortCutVWin),
          GameWin(m_pkQuestNewsWin)}) {
        AppendIfMade(m_kHudWinList, pkWin);
    }
    for (ShortCutWin* pkBar : m_apkShortCutSubWin) {
        AppendIfMade(m_kHudWinList, GameWin(pkBar));
    }
    for (ShortCutWin* pkBar : m_apkShortCutSubVWin) {
        AppendIfMade(m_kHudWinList, GameWin(pkBar));
    }
    AppendIfMade(m_kHudWinList, GameWin(m_pkSysMsgDisplayWin));
    for (StatusbuffWin* pkBar : m_apkStatusbuffWin) {
        AppendIfMade(m_kHudWinList, GameWin(pkBar));
    }
    AppendIfMade(m_kHudWinList, GameWin(m_pkServerTimeWin));
    AppendIfMade(m_kHudWinList, GameWin(m_pkAttendButton));

    // 56.
    RestoreWindowPositions();

    // 57. The NPC service windows closed when the player walks away.
    m_kNpcWinList.clear();
    for (KtWin* pkWin :
         {GameWin(m_pkItemUpgradeWin), GameWin(m_pkItemShopWin), GameWin(m_pkNPCSkillWin),
          GameWin(m_pkNPCSoulWin), GameWin(m_pkStorageWin), GameWin(m_pkNPCItemWin)}) {
        AppendIfMade(m_kNpcWinList, pkWin);
    }
    return true;
}

void GameFrameWork::DestroyGameWindows() {
    if (m_bGameWindowsMade == 0) {
        return;
    }
    m_bGameWindowsMade = 0;
    KtWindowManager& kManager = KtWindowManager::GetInstance();

    // 1.
    m_kWindowSet.clear();
    kManager.HideAllWindows();
    g_pkDragObject = nullptr;

    // 2. The places the player may have changed are kept for the next entering.
    WindowPositionList& kPositions = GetWindowPositionList();
    const auto kStore = [&kPositions](KtWin* pkWin) {
        if (pkWin != nullptr) {
            kPositions.Store(pkWin);
        }
    };
    for (KtWin* pkWin :
         {GameWin(m_pkStatusWin), GameWin(m_pkRidePetWin), GameWin(m_pkItemUpgradeWin),
          GameWin(m_pkTargetWin), GameWin(m_pkShortCutWin), GameWin(m_pkShortCutVWin)}) {
        kStore(pkWin);
    }
    for (std::uint32_t i = 0; i < kShortCutBarPairs; i++) {
        kStore(GameWin(m_apkShortCutSubWin[i]));
        kStore(GameWin(m_apkShortCutSubVWin[i]));
    }
    for (KtWin* pkWin :
         {GameWin(m_pkCharInfoWin), GameWin(m_pkInventoryWin), GameWin(m_pkMiniHouseInventoryWin),
          GameWin(m_pkSkillWin), GameWin(m_pkActionWin), GameWin(m_pkKingdomQuestWin),
          GameWin(m_pkQuestWin), GameWin(m_pkOptionBaseWin), GameWin(m_pkPartyMatchingWin),
          GameWin(m_pkWeddingInfoWin), GameWin(m_pkHolyPromisWin), GameWin(m_pkHolyPromiseAddWin),
          GameWin(m_pkFriendWin), GameWin(m_pkFriendAddWin), GameWin(m_pkGuildWin),
          GameWin(m_pkGuildAcademyWin), GameWin(m_pkMiniHouseMenuWin), GameWin(m_pkSystemWin),
          GameWin(m_pkServerTimeWin)}) {
        kStore(pkWin);
    }

    // The globals that name windows of the set let go of them first.
    SetInventoryWin(nullptr);
    SetNumberDialog(nullptr);
    if (m_pkItemRepairWin != nullptr && ItemRepairWin::GetGlobal() == m_pkItemRepairWin) {
        ItemRepairWin::ReleaseGlobal();
    }
    if (m_pkOwnToolTipWin != nullptr) {
        MultiLineTextWin::DestroySharedInstance(m_pkOwnToolTipWin);
        m_pkOwnToolTipWin = nullptr;
    }
    if (m_pkOwnItemToolTipWin != nullptr) {
        if (ItemToolTipWin::GetInstance() == m_pkOwnItemToolTipWin) {
            ItemToolTipWin::DestroyInstance();
        } else {
            kManager.DestroyWindow(m_pkOwnItemToolTipWin);
        }
        m_pkOwnItemToolTipWin = nullptr;
    }

    // 3. The child windows go with their parents: only their fields are cleared.
    m_pkRewardWin = nullptr;
    m_pkGraphicOptionPanel = nullptr;
    m_pkSystemOptionPanel = nullptr;
    m_pkSoundOptionPanel = nullptr;
    m_pkOpenSocialTabWin = nullptr;

    // The stat detail panel is a window of its own that the character window made.
    StatDetailWin* pkStatDetail =
        m_pkCharInfoWin != nullptr ? m_pkCharInfoWin->GetStatDetailWin() : nullptr;
    DestroyField(m_pkCharInfoWin);
    DestroyField(pkStatDetail);

    DestroyField(m_pkOwnGaugeWin);
    DestroyField(m_pkTargetGaugeWin);
    DestroyField(m_pkStatusWin);
    DestroyField(m_pkItemUpgradeWin);
    DestroyField(m_pkTargetWin);
    DestroyField(m_pkMiniMapWin);
    DestroyField(m_pkMainMenuWin);
    DestroyField(m_pkKeyRemappingWin);
    DestroyField(m_pkHelpWin);
    DestroyField(m_pkShopWin);
    DestroyField(m_pkRoarWin);
    DestroyField(m_pkWingStoneWin);
    DestroyField(m_pkWingStoneMapWin);
    DestroyField(m_pkTargetOfTargetWin);
    DestroyField(m_pkGTInformHudWin);
    DestroyField(m_pkServerTimeWin);
    DestroyField(m_pkShortCutWin);
    DestroyField(m_apkShortCutSubWin);
    DestroyField(m_pkShortCutVWin);
    DestroyField(m_apkShortCutSubVWin);
    DestroyField(m_pkChatDisplayWin2);
    DestroyField(m_pkSysMsgDisplayWin);
    DestroyField(m_pkInventoryWin);
    DestroyField(m_pkMiniHouseInventoryWin);
    DestroyField(m_pkSkillWin);
    DestroyField(m_pkSystemWin);
    DestroyField(m_pkMiniHouseMenuWin);
    DestroyField(m_pkPrivateStoreWin);
    DestroyField(m_pkLotInputWin);
    DestroyField(m_pkStackInputWin);
    DestroyField(m_pkMoneyWin);
    DestroyField(m_pkSpeechBubbleWin);
    DestroyField(m_pkKQuestTimeWin);
    DestroyField(m_pkKingdomQuestWin);
    DestroyField(m_pkActionWin);
    DestroyField(m_pkQuestWin);
    DestroyField(m_pkHolyRewardMoneyWin);
    DestroyField(m_pkDiceRewardMoneyWin);
    DestroyField(m_pkDiceExpectMoneyWin);
    DestroyField(m_pkDiceGameWin);
    DestroyField(m_pkDiceGameMinWin);
    DestroyField(m_pkDiceHelpWin);
    DestroyField(m_pkDiceRankWin);
    DestroyField(m_pkDiceRateSheetWin);
    DestroyField(m_pkPlainDialogWin);
    DestroyField(m_pkGambleHouseCardWin);
    DestroyField(m_pkCoinExchangeWin);
    DestroyField(m_pkGambleWin);
    DestroyField(m_pkGambleMoneyMinWin);
    DestroyField(m_pkGambleDiceGameWin);
    DestroyField(m_pkSlotMachineWin);
    DestroyField(m_pkSlotRankWin);
    DestroyField(m_pkSlotHelpWin);
    DestroyField(m_pkSlotMachineMinWin);
    DestroyField(m_apkStatusbuffWin);
    DestroyField(m_pkFriendWin);
    DestroyField(m_pkGuildWin);
    DestroyField(m_pkPartyMatchingWin);
    DestroyField(m_pkWeddingInfoWin);
    DestroyField(m_pkHolyPromisWin);
    DestroyField(m_pkHolyPromiseAddWin);
    DestroyField(m_pkGuildAcademyWin);
    DestroyField(m_pkFriendAddWin);
    DestroyField(m_pkBlockListWin);
    DestroyField(m_pkOptionBaseWin);
    DestroyField(m_pkCalculatorWin);
    DestroyField(m_pkItemShopWin);
    DestroyField(m_pkUserTradeWin);
    DestroyField(m_pkNPCSkillWin);
    DestroyField(m_pkNPCSoulWin);
    DestroyField(m_pkAnswerMsgWin);
    DestroyField(m_pkReviveMenuWin);
    DestroyField(m_pkStorageWin);
    DestroyField(m_pkPopupListWin);
    DestroyField(m_pkDragIconWin);
    DestroyField(m_pkNPCDialogWin);
    DestroyField(m_pkWeaponTitleWin);
    DestroyField(m_pkWeaponTitleDeleteWin);
    DestroyField(m_pkFriendCallWin);
    DestroyField(m_pkChargedItemWin);
    DestroyField(m_pkItemMallMenuWin);
    DestroyField(m_pkNPCItemWin);
    DestroyField(m_pkCastingBarWin);
    DestroyField(m_pkAnnounceWin);
    DestroyField(m_pkQuestNewsWin);
    DestroyField(m_pkQuestFinishWin);
    DestroyField(m_pkReportWin);
    DestroyField(m_pkPrisonTimeWin);
    DestroyField(m_pkNewbieToolTipWin);
    DestroyField(m_pkPkRealTiemRankWin);
    DestroyField(m_pkMHInputPassWordWin);
    DestroyField(m_pkMHAnnounceWin);
    DestroyField(m_pkMHEmotionWin);
    DestroyField(m_pkMHInfoWin);
    m_pkMHActiveInfoWin = nullptr;
    DestroyField(m_pkMHSettingWin);
    DestroyField(m_pkMHPortalListWin);
    DestroyField(m_pkMHGuestBookWin);
    DestroyField(m_pkMHEditRoomWin);
    DestroyField(m_pkMHJoinWin);
    DestroyField(m_pkMHMouseControlWin);
    DestroyField(m_pkMHMinimizeWin);
    DestroyField(m_pkMHRepairObjWin);
    DestroyField(m_pkMakeKarisWin);
    DestroyField(m_pkRidePetWin);
    DestroyField(m_pkGuildWarStateWin);
    DestroyField(m_pkGuildWarInformWin);
    DestroyField(m_pkPkKqRankingWin);
    DestroyField(m_pkExitFadePanel);
    DestroyField(m_pkItemRepairWin);
    DestroyField(m_pkGTInformWin);
    DestroyField(m_pkMysteryVaultWin);
    DestroyField(m_pkMapLinkGateWin);
    DestroyField(m_pkMoveModeWin);
    DestroyField(m_pkGateChannelWin);
    DestroyField(m_pkBasicInfoTipWin);
    DestroyField(m_pkPlayGuideMinWin);
    DestroyField(m_pkPlayGuideContent);
    DestroyField(m_pkCollectWin);
    DestroyField(m_pkCollectWin2);
    DestroyField(m_apkCollectCardWin);
    DestroyField(m_pkWelcomeMsgWin);
    DestroyField(m_pkAttendButton);
    DestroyField(m_pkAttendRewardWin);
    DestroyField(m_pkAttendCheckWin);
    DestroyField(m_pkWorldDropWin);

    // 4.
    m_kNpcWinList.clear();
    m_pkNpcWinOpen = nullptr;
    m_kHudWinList.clear();
}

void GameFrameWork::CheckLostConnections() {
    const bool bZoneLost = m_spZoneConnection != nullptr && m_spZoneConnection->IsDisconnected() &&
                           !m_bLeavingToSelect;
    const bool bWorldLost =
        !bZoneLost && m_spWorldConnection != nullptr && m_spWorldConnection->IsDisconnected();
    if (!bZoneLost && !bWorldLost) {
        return;
    }
    KtNetManager::GetInstance().LogoutAll();
    std::uint32_t uiText = bZoneLost ? kZoneLostText : kWorldLostText;
    KtSessionInfo& kSession = KtSessionInfo::Get();
    if (kSession.IsKicked()) {
        uiText = kKickedText;
        kSession.SetKicked(false);
    }
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(uiText))) {
        const KtFrameWorkMessage kOk = {0, 0, kLostConnectionOkMessage, 0, 0};
        pkBox->SetResultMessages(this, &kOk, nullptr);
    }
}

void GameFrameWork::PumpConnections() {
    m_uiPumpedConnection = kPumpedZone;
    if (m_spZoneConnection != nullptr) {
        m_spZoneConnection->Dispatch(this, kMessagesPerFrame);
    }
    m_uiPumpedConnection = kPumpedWorld;
    if (m_spWorldConnection != nullptr) {
        m_spWorldConnection->Dispatch(this, kMessagesPerFrame);
    }
}

std::uint32_t GameFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                          std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // Every node of the event tree sees the message, whatever any of them answers; the
    // framework's own case then decides what is consumed.
    const bool bTaken =
        EventTreeNode::BroadcastNetMessageFromRoot(uiDepartment, uiCommand, uiLength, pucBody);
    return DispatchGameMessage(GetGameDispatchTable(), *this, uiDepartment, uiCommand, uiLength,
                               pucBody, bTaken ? uiLength : 0);
}

std::uint32_t GameFrameWork::OnCountMoveAnswer(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    HandleCountMoveAnswer(pucBody, uiLength);
    return uiLength;
}

void RegisterItemWindowCases(GameDispatchTable& rkTable) {
    rkTable.AddHandler(kItemDepartment, kCountMoveAnswer, 2, &GameFrameWork::OnCountMoveAnswer);
}

std::uint32_t GameFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                                std::uint32_t uiParamB) {
    if (uiMessage == kLostConnectionOkMessage) {
        // The immediate quit: out of every server, nothing stored.
        KtNetManager::GetInstance().LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        return 1;
    }
    return HandleInventoryFrameWorkMessage(uiMessage, uiParamA, uiParamB) ? 1u : 0u;
}
