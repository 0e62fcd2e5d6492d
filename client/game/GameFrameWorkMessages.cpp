// The framework messages: each id of 9 to 256 selects one operation of the game state, with
// the two values the poster gave. Ids the table does not list do nothing.

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameWindowClasses.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/services/Name16.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/services/TempFormat.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "platform/system/DebugOutput.h"

static_assert(GameFrameWork::kEndItemCursorMessage == InventoryWin::kCancelTargetMessage);

namespace {

// The ids whose operation does nothing while a text input box holds the keyboard focus; their
// twins (11, 13, 14, 17, 18) are not guarded.
constexpr std::uint32_t kGuardedIds[] = {104, 106, 107, 108, 135, 152};

// The screen sizes of the resolution ids 137 to 151, in id order.
struct ScreenResolution {
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};
constexpr ScreenResolution kResolutions[] = {
    {800, 600},   {1024, 768},  {1280, 768}, {1280, 960},  {1280, 1024},
    {1400, 1050}, {1600, 1200}, {1600, 900}, {1920, 1440}, {1920, 1200},
    {1680, 1050}, {1280, 800},  {1600, 900}, {1440, 900},  {1920, 1080},
};

bool IsGuarded(std::uint32_t uiMessage) {
    for (const std::uint32_t uiGuarded : kGuardedIds) {
        if (uiGuarded == uiMessage) {
            return true;
        }
    }
    return false;
}

} // namespace

std::uint32_t GameFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                                std::uint32_t uiParamB) {
    if (IsGuarded(uiMessage) && IsTextBoxFocused()) {
        return 0;
    }
    if (uiMessage >= kFirstResolutionMessage &&
        uiMessage < kFirstResolutionMessage + std::size(kResolutions)) {
        const ScreenResolution& kSize = kResolutions[uiMessage - kFirstResolutionMessage];
        ApplyScreenResolution(kSize.m_uiWidth, kSize.m_uiHeight);
        return 1;
    }
    switch (uiMessage) {
    case kWorldReadyMessage:
        OnWorldReady();
        return 1;
    case kToggleCharInfoMessage:
    case kToggleCharInfoKeyMessage:
        ToggleCharInfoWin();
        return 1;
    case kToggleInventoryMessage:
        ToggleInventoryWin();
        return 1;
    case kToggleActionMessage:
    case kToggleActionKeyMessage:
        ToggleActionWin();
        return 1;
    case kQuitGameMessage:
        QuitGame();
        return 1;
    case kCloseTopWindowMessage:
        CloseTopWindow();
        return 1;
    case kTargetSelfMessage:
        TargetSelf();
        return 1;
    case kStopMainCharFadeMessage:
        StopMainCharFade();
        return 1;
    case kStartMainCharFadeMessage:
        StartMainCharFade();
        return 1;
    case kStartMainCharFadeReversedMessage:
        StartMainCharFadeReversed();
        return 1;
    case kFirstEmptyMessage:
    case kFirstEmptyMessage + 1:
    case kFirstEmptyMessage + 2:
        return 1;
    case kInteractMessage:
        InteractWithTarget();
        return 1;
    case kCycleTargetMessage:
        CycleTarget();
        return 1;
    case kToggleStanceMessage:
        ToggleStance();
        return 1;
    case kMoveForwardMessage:
        StartMoveForward();
        return 1;
    case kMoveBackMessage:
        StartMoveBack();
        return 1;
    case kMoveRightMessage:
        StartMoveRight();
        return 1;
    case kMoveLeftMessage:
        StartMoveLeft();
        return 1;
    case kJumpMessage:
        Jump();
        return 1;
    case kToggleWalkRunMessage:
        ToggleWalkRun();
        return 1;
    case kToggleInventoryKeyMessage:
        ToggleInventoryWinByKey();
        return 1;
    case kUseActionMessage:
        UseCurrentAction();
        return 1;
    case kAcceptTradeMessage:
        AcceptTrade();
        return 1;
    case kRefuseTradeMessage:
        RefuseTrade();
        return 1;
    case kFriendYesMessage:
        AnswerFriendYes(uiParamB);
        return 1;
    case kFriendNoMessage:
        AnswerFriendNo(uiParamB);
        return 1;
    case kFriendConfirmMessage:
        ConfirmFriendRequest(uiParamB);
        return 1;
    case kTradeTimeoutMessage:
        TradeRequestTimeout();
        return 1;
    case kNotifyMainMenuMessage:
        NotifyMainMenu();
        return 1;
    case kToggleChargedItemMessage:
    case kToggleChargedItemKeyMessage:
        ToggleChargedItemWin();
        return 1;
    case kGoddessWingMessage:
        OpenGoddessWingList();
        return 1;
    case kCharSelectMessage:
        SendCharSelectRequest();
        return 1;
    case kPrisonRecordMessage:
        SendPrisonForRecord(uiParamB);
        return 1;
    case kNameRecordMessage: {
        Name16 kName;
        if (TakePendingRecord(uiParamB, kName)) {
            SendNameRequest97(kName);
        }
        return 1;
    }
    case kFreeRecordMessage:
    case kPendingRecordFreeMessage:
        FreePendingRecord(uiParamB);
        return 1;
    case kLostConnectionOkMessage:
        // The immediate quit: out of every server, nothing stored.
        KtNetManager::GetInstance().LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        return 1;
    case kChargedItemToggleMessage:
        if (ChargedItemWin* pkWin = m_pkChargedItemWin) {
            pkWin->SetShow(!pkWin->IsShow());
        }
        return 1;
    case kTrade7Message:
        SendTrade7();
        return 1;
    case kDisplayChangeMessage:
        SetPendingDisplayChange(true);
        StoreWindowPositions();
        return 1;
    case kResolutionMenuMessage:
        OpenResolutionMenu();
        return 1;
    case kToggleDrawWindowsMessage:
        m_bDrawWindows = m_bDrawWindows != 0 ? 0 : 1;
        return 1;
    case kToggleDrawHeadUpTextMessage:
        m_bDrawHeadUpText = m_bDrawHeadUpText != 0 ? 0 : 1;
        return 1;
    case kToggleDrawDamageNumbersMessage:
        m_bDrawDamageNumbers = m_bDrawDamageNumbers != 0 ? 0 : 1;
        return 1;
    case kToggleDrawWorldLightsMessage:
        m_bDrawWorldLights = m_bDrawWorldLights != 0 ? 0 : 1;
        return 1;
    case kToggleTargetGaugeMessage:
        // The target gauge window that takes the new value comes with the party windows.
        m_bShowTargetGauge = m_bShowTargetGauge != 0 ? 0 : 1;
        return 1;
    case kInventoryLockMessage:
        if (InventoryWin* pkWin = m_pkInventoryWin) {
            pkWin->GreyAllSlots();
        }
        OutputDebugStringA("KTFM_CHARINV_LOCK\n");
        return 1;
    case kInventoryUnlockMessage:
        if (InventoryWin* pkWin = m_pkInventoryWin) {
            pkWin->RestoreAllSlots();
        }
        OutputDebugStringA("KTFM_CHARINV_UNLOCK\n");
        return 1;
    case kAutoRunToggleMessage:
        if (g_PKMAINCHAR != nullptr && !g_PKMAINCHAR->IsInHouseMode()) {
            m_kMoveState.SetAutoRun(m_kMoveState.m_aucFlags[MoveState::kAutoRun] == 0);
            FollowChar(nullptr, false, GetFrameClock().m_fCurrent);
        }
        return 1;
    case kCharRequest188Message:
        SendCharRequest188(uiParamA == 1 ? 1 : 0);
        return 1;
    case kQuestRequest7Message:
        SendQuestRequest7(static_cast<std::uint16_t>(uiParamB));
        return 1;
    case kMoverMoveMessage:
        SendMoverMoveRequest();
        return 1;
    case kEndItemCursorMessage:
        // The cursor's mode goes back whatever windows exist; the inventory's use mode with it.
        GetStatusWinHooks().SetCursorMode(0);
        if (m_pkInventoryWin != nullptr) {
            InventoryMode = 0;
        }
        return 1;
    default:
        break;
    }
    // The inventory's own: the item on item (249) and its use mode (250).
    return HandleInventoryFrameWorkMessage(uiMessage, uiParamA, uiParamB) ? 1u : 0u;
}

void GameFrameWork::SendPrisonForRecord(std::uint32_t uiRecord) {
    Name16 kName;
    if (!TakePendingRecord(uiRecord, kName)) {
        return;
    }
    // The player's own name and the given one, in that order, in the second text.
    char acOwn[Name16::kSize + 1] = {};
    std::memcpy(acOwn, PlayerData::Get().GetNamePtr(), Name16::kSize);
    const std::string kGiven = kName.GetText();
    char acText[kTempFormatBufferSize];
    FormatDisplayText(acText, sizeof(acText), GetTextData(kPrisonText64), acOwn, kGiven.c_str());
    SendPrisonRequest1(kName, kPrisonTerm, GetTextData(kPrisonText16), acText);
}

void GameFrameWork::ApplyScreenResolution(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The size to apply is the option block's, which the application's idle step reads once the
    // display-change flag is set; the current one is the screen the windows are kept in. The
    // graphic options panel that shows the size comes with the option windows.
    OptionBlock& kOptions = GetGraphicOptionBlock();
    kOptions.m_uiScreenWidth = uiWidth;
    kOptions.m_uiScreenHeight = uiHeight;
    KtSetScreenSize(uiWidth, uiHeight);
    SetPendingDisplayChange(true);
    StoreWindowPositions();
}
