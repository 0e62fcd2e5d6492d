#include "client/game/GameFrameWork.h"

#include <algorithm>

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

// The messages each connection hands over per frame, and which one is being pumped.
constexpr std::uint32_t kMessagesPerFrame = 100;
constexpr std::uint32_t kPumpedZone = 0;
constexpr std::uint32_t kPumpedWorld = 1;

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

// VisitWindowFields
//   Calls kVisit with a reference to every window field of the set, in the set's table order
//   (each element of a field's array in turn; the active MiniHouse information window, the
//   child windows and the social tab window among them).
template <class TVisit>
void GameFrameWork::VisitWindowFields(TVisit&& kVisit) {
    kVisit(m_pkOwnGaugeWin);
    kVisit(m_pkTargetGaugeWin);
    kVisit(m_pkStatusWin);
    kVisit(m_pkItemUpgradeWin);
    kVisit(m_pkTargetWin);
    kVisit(m_pkMiniMapWin);
    kVisit(m_pkMainMenuWin);
    kVisit(m_pkKeyRemappingWin);
    kVisit(m_pkHelpWin);
    kVisit(m_pkShopWin);
    kVisit(m_pkRewardWin);
    kVisit(m_pkRoarWin);
    kVisit(m_pkWingStoneWin);
    kVisit(m_pkWingStoneMapWin);
    kVisit(m_pkTargetOfTargetWin);
    kVisit(m_pkGTInformHudWin);
    kVisit(m_pkServerTimeWin);
    kVisit(m_pkShortCutWin);
    for (auto*& rpkField : m_apkShortCutSubWin) {
        kVisit(rpkField);
    }
    kVisit(m_pkShortCutVWin);
    for (auto*& rpkField : m_apkShortCutSubVWin) {
        kVisit(rpkField);
    }
    kVisit(m_pkChatDisplayWin2);
    kVisit(m_pkSysMsgDisplayWin);
    kVisit(m_pkCharInfoWin);
    kVisit(m_pkInventoryWin);
    kVisit(m_pkMiniHouseInventoryWin);
    kVisit(m_pkSkillWin);
    kVisit(m_pkSystemWin);
    kVisit(m_pkMiniHouseMenuWin);
    kVisit(m_pkPrivateStoreWin);
    kVisit(m_pkLotInputWin);
    kVisit(m_pkStackInputWin);
    kVisit(m_pkMoneyWin);
    kVisit(m_pkSpeechBubbleWin);
    kVisit(m_pkKQuestTimeWin);
    kVisit(m_pkKingdomQuestWin);
    kVisit(m_pkActionWin);
    kVisit(m_pkQuestWin);
    kVisit(m_pkHolyRewardMoneyWin);
    kVisit(m_pkDiceRewardMoneyWin);
    kVisit(m_pkDiceExpectMoneyWin);
    kVisit(m_pkDiceGameWin);
    kVisit(m_pkDiceGameMinWin);
    kVisit(m_pkDiceHelpWin);
    kVisit(m_pkDiceRankWin);
    kVisit(m_pkDiceRateSheetWin);
    kVisit(m_pkPlainDialogWin);
    kVisit(m_pkGambleHouseCardWin);
    kVisit(m_pkCoinExchangeWin);
    kVisit(m_pkGambleWin);
    kVisit(m_pkGambleMoneyMinWin);
    kVisit(m_pkGambleDiceGameWin);
    kVisit(m_pkSlotMachineWin);
    kVisit(m_pkSlotRankWin);
    kVisit(m_pkSlotHelpWin);
    kVisit(m_pkSlotMachineMinWin);
    for (auto*& rpkField : m_apkStatusbuffWin) {
        kVisit(rpkField);
    }
    kVisit(m_pkFriendWin);
    kVisit(m_pkGuildWin);
    kVisit(m_pkPartyMatchingWin);
    kVisit(m_pkWeddingInfoWin);
    kVisit(m_pkHolyPromisWin);
    kVisit(m_pkHolyPromiseAddWin);
    kVisit(m_pkGuildAcademyWin);
    kVisit(m_pkFriendAddWin);
    kVisit(m_pkBlockListWin);
    kVisit(m_pkOptionBaseWin);
    kVisit(m_pkGraphicOptionPanel);
    kVisit(m_pkSystemOptionPanel);
    kVisit(m_pkSoundOptionPanel);
    kVisit(m_pkCalculatorWin);
    kVisit(m_pkItemShopWin);
    kVisit(m_pkUserTradeWin);
    kVisit(m_pkNPCSkillWin);
    kVisit(m_pkNPCSoulWin);
    kVisit(m_pkAnswerMsgWin);
    kVisit(m_pkReviveMenuWin);
    kVisit(m_pkStorageWin);
    kVisit(m_pkPopupListWin);
    kVisit(m_pkDragIconWin);
    kVisit(m_pkNPCDialogWin);
    kVisit(m_pkWeaponTitleWin);
    kVisit(m_pkWeaponTitleDeleteWin);
    kVisit(m_pkFriendCallWin);
    kVisit(m_pkChargedItemWin);
    kVisit(m_pkItemMallMenuWin);
    kVisit(m_pkNPCItemWin);
    kVisit(m_pkCastingBarWin);
    kVisit(m_pkAnnounceWin);
    kVisit(m_pkQuestNewsWin);
    kVisit(m_pkQuestFinishWin);
    kVisit(m_pkReportWin);
    kVisit(m_pkPrisonTimeWin);
    kVisit(m_pkNewbieToolTipWin);
    kVisit(m_pkPkRealTiemRankWin);
    kVisit(m_pkMHInputPassWordWin);
    kVisit(m_pkMHAnnounceWin);
    kVisit(m_pkMHEmotionWin);
    kVisit(m_pkMHInfoWin);
    kVisit(m_pkMHSettingWin);
    kVisit(m_pkMHPortalListWin);
    kVisit(m_pkMHGuestBookWin);
    kVisit(m_pkMHEditRoomWin);
    kVisit(m_pkMHJoinWin);
    kVisit(m_pkMHMouseControlWin);
    kVisit(m_pkMHMinimizeWin);
    kVisit(m_pkMHActiveInfoWin);
    kVisit(m_pkMHRepairObjWin);
    kVisit(m_pkMakeKarisWin);
    kVisit(m_pkRidePetWin);
    kVisit(m_pkGuildWarStateWin);
    kVisit(m_pkGuildWarInformWin);
    kVisit(m_pkPkKqRankingWin);
    kVisit(m_pkExitFadePanel);
    kVisit(m_pkItemRepairWin);
    kVisit(m_pkGTInformWin);
    kVisit(m_pkMysteryVaultWin);
    kVisit(m_pkMapLinkGateWin);
    kVisit(m_pkMoveModeWin);
    kVisit(m_pkGateChannelWin);
    kVisit(m_pkBasicInfoTipWin);
    kVisit(m_pkPlayGuideMinWin);
    kVisit(m_pkPlayGuideContent);
    kVisit(m_pkCollectWin);
    kVisit(m_pkCollectWin2);
    for (auto*& rpkField : m_apkCollectCardWin) {
        kVisit(rpkField);
    }
    kVisit(m_pkWelcomeMsgWin);
    kVisit(m_pkAttendButton);
    kVisit(m_pkAttendRewardWin);
    kVisit(m_pkAttendCheckWin);
    kVisit(m_pkOpenSocialTabWin);
}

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
    ResetPlayGuideState();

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
    // Every shown window is hidden, except a modal box: it waits for its answer whichever
    // screen put it up (a zone change that gives up shows its box as the game is left).
    std::vector<NiRefPtr<KtWin>> kShown;
    for (KtWin* pkWin : kManager.GetShownWindows()) {
        kShown.emplace_back(pkWin);
    }
    const std::vector<KtWin*>& kModal = kManager.GetModalStack();
    for (const NiRefPtr<KtWin>& spWin : kShown) {
        if (std::find(kModal.begin(), kModal.end(), spWin) == kModal.end() &&
            spWin != kManager.GetModalWindow()) {
            kManager.HideWindow(spWin);
        }
    }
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

    m_pkMHActiveInfoWin = nullptr;
    VisitWindowFields([](auto*& rpkField) { DestroyField(rpkField); });
    DestroyField(m_pkWorldDropWin);

    // 4.
    m_kNpcWinList.clear();
    m_pkNpcWinOpen = nullptr;
    m_kHudWinList.clear();
}

void GameFrameWork::RebuildWindowSet() {
    m_kWindowSet.clear();
    VisitWindowFields([this](auto* pkField) { m_kWindowSet.insert(GameWin(pkField)); });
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
