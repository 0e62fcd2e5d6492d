// The in-game windows' places on the screen: the default layout, the re-placement after the
// screen size changed and the head-up switch. Positions are window-local translations in
// pixels from the screen's top left; W x H is the screen size the window manager holds. A
// window of the set that does not exist is passed over.

#include "client/game/GameFrameWork.h"

#include "client/services/CharacterLayout.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusbuffWin.h"

namespace {

// The main menu's distance from the bottom-right corner, and the vertical bars' top.
constexpr std::int32_t kMainMenuRight = 44;
constexpr std::int32_t kMainMenuBottom = 40;
constexpr std::int32_t kVerticalBarTop = 160;

// The buff bars' box and cells after a reset, and how far bar 2 stands below bar 1.
constexpr std::uint32_t kBuffBoxWidth = 200;
constexpr std::uint32_t kBuffBoxHeight = 20;
constexpr std::uint32_t kBuffColumns = 10;
constexpr std::uint32_t kBuffRows = 1;
constexpr float kBuffBar2Below = 0.028f;

// The small screen, on which the chat and system-message windows stand higher.
constexpr std::uint32_t kSmallWidth = 800;
constexpr std::uint32_t kSmallHeight = 600;

// The screen the layouts work on.
struct Screen {
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;

    bool IsSmall() const { return m_uiWidth == kSmallWidth && m_uiHeight == kSmallHeight; }
};

Screen CurrentScreen() {
    const KtScreenSize& kSize = KtGetScreenSize();
    return {kSize.m_uiWidth, kSize.m_uiHeight};
}

// PlaceAt / LeftAt / RightAt
//   KtWin::PlaceByRatio, PlaceLeftAt and PlaceRightAt on the screen; nothing for null.
void PlaceAt(const Screen& kScreen, KtWin* pkWin, float fRatioX, float fRatioY) {
    if (pkWin != nullptr) {
        pkWin->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, fRatioX, fRatioY);
    }
}

void LeftAt(const Screen& kScreen, KtWin* pkWin, float fRatioX, float fRatioY) {
    if (pkWin != nullptr) {
        pkWin->PlaceLeftAt(kScreen.m_uiWidth, kScreen.m_uiHeight, fRatioX, fRatioY);
    }
}

void RightAt(const Screen& kScreen, KtWin* pkWin, float fRatioX, float fRatioY) {
    if (pkWin != nullptr) {
        pkWin->PlaceRightAt(kScreen.m_uiWidth, kScreen.m_uiHeight, fRatioX, fRatioY);
    }
}

// Restore
//   The window at its place of the window-position list; nothing for null or without an
//   entry.
void Restore(KtWin* pkWin) {
    if (pkWin != nullptr) {
        GetWindowPositionList().Restore(pkWin);
    }
}

// The quick-slot bars: the horizontal and vertical main bar and the extra bars of each.
struct ShortCutBars {
    KtWin* m_pkHorizontal;
    KtWin* m_pkVertical;
    KtWin* m_apkSub[GameFrameWork::kShortCutBarPairs];
    KtWin* m_apkSubV[GameFrameWork::kShortCutBarPairs];
};

// PlaceShortCutBars
//   The default places of the bars: the horizontal bar at the bottom left, the vertical one
//   at the right 160 pixels down; extra horizontal bar i above the bottom by i bar heights,
//   extra vertical bar i left of the right edge by i bar widths, 160 pixels down.
void PlaceShortCutBars(const Screen& kScreen, const ShortCutBars& kBars) {
    PlaceAt(kScreen, kBars.m_pkHorizontal, 0.0f, 1.0f);
    if (kBars.m_pkVertical != nullptr) {
        PlaceAt(kScreen, kBars.m_pkVertical, 1.0f, 0.0f);
        kBars.m_pkVertical->SetPosition(kBars.m_pkVertical->GetX(), kVerticalBarTop);
    }
    for (std::uint32_t i = 0; i < GameFrameWork::kShortCutBarPairs; i++) {
        const std::int32_t iIndex = static_cast<std::int32_t>(i);
        if (KtWin* pkBar = kBars.m_apkSub[i]) {
            PlaceAt(kScreen, pkBar, 0.0f, 0.925f);
            const std::int32_t iHeight = static_cast<std::int32_t>(pkBar->GetHeight());
            pkBar->SetPosition(pkBar->GetX(), pkBar->GetY() - iIndex * iHeight);
        }
        if (KtWin* pkBar = kBars.m_apkSubV[i]) {
            PlaceAt(kScreen, pkBar, 0.945f, 0.0f);
            const std::int32_t iWidth = static_cast<std::int32_t>(pkBar->GetWidth());
            pkBar->SetPosition(pkBar->GetX() - iIndex * iWidth, kVerticalBarTop);
        }
    }
}

// ResetBuffBarLayouts
//   The buff bars' stored places and box sizes back to those of a new character.
void ResetBuffBarLayouts() {
    CharacterLayout kDefaults;
    kDefaults.SetDefaults();
    CharacterLayout& kCurrent = GetCurrentCharacterLayout();
    for (std::size_t i = 0; i < CharacterLayout::kBuffBarCount; i++) {
        kCurrent.m_akBuffBars[i] = kDefaults.m_akBuffBars[i];
    }
}

} // namespace

void GameFrameWork::ApplyDefaultLayout() {
    const Screen kScreen = CurrentScreen();
    PlaceAt(kScreen, GameWin(m_pkCharInfoWin), 0.0f, 0.5f);
    for (KtWin* pkWin :
         {GameWin(m_pkMiniHouseMenuWin), m_pkOpenSocialTabWin, GameWin(m_pkPrivateStoreWin)}) {
        PlaceAt(kScreen, pkWin, 0.5f, 0.5f);
    }
    LeftAt(kScreen, GameWin(m_pkStatusWin), 0.0f, 0.0f);
    PlaceAt(kScreen, GameWin(m_pkMiniMapWin), 1.0f, 0.0f);
    ShortCutBars kBars = {GameWin(m_pkShortCutWin), GameWin(m_pkShortCutVWin), {}, {}};
    for (std::uint32_t i = 0; i < kShortCutBarPairs; i++) {
        kBars.m_apkSub[i] = GameWin(m_apkShortCutSubWin[i]);
        kBars.m_apkSubV[i] = GameWin(m_apkShortCutSubVWin[i]);
    }
    PlaceShortCutBars(kScreen, kBars);
    LeftAt(kScreen, GameWin(m_pkChatDisplayWin2), 0.0f, 0.7f);
    RightAt(kScreen, GameWin(m_pkSysMsgDisplayWin), 1.0f, kScreen.IsSmall() ? 0.64f : 0.72f);
    PlaceAt(kScreen, GameWin(m_pkTargetOfTargetWin), 0.57f, 0.2f);
    PlaceAt(kScreen, GameWin(m_pkTargetWin), 0.53f, 0.0f);
    for (KtWin* pkWin : {GameWin(m_pkInventoryWin), GameWin(m_pkActionWin), GameWin(m_pkSkillWin),
                         GameWin(m_pkQuestWin)}) {
        PlaceAt(kScreen, pkWin, 0.75f, 0.5f);
    }

    // The buff bars start again from a new character's places with one row of ten cells.
    ResetBuffBarLayouts();
    const CharacterLayout& kLayout = GetCurrentCharacterLayout();
    for (std::uint32_t i = 0; i < CharacterLayout::kBuffBarCount; i++) {
        StatusbuffWin* pkBar = m_apkStatusbuffWin[i];
        if (pkBar == nullptr) {
            continue;
        }
        pkBar->SetBoxSize(kBuffBoxWidth, kBuffBoxHeight);
        pkBar->ArrangeSlots(kBuffColumns, kBuffRows);
        const BuffBarLayout& kPlace = kLayout.m_akBuffBars[i < 2 ? i : 1];
        const float fTop = i < 2 ? kPlace.fTop : kPlace.fTop + kBuffBar2Below;
        LeftAt(kScreen, pkBar, kPlace.fLeft, fTop);
    }
    PlaceAt(kScreen, GameWin(m_pkMHMinimizeWin), 0.9f, 0.3f);
}

void GameFrameWork::RestoreWindowPositions() {
    const Screen kScreen = CurrentScreen();
    // 1.
    if (KtWin* pkMenu = GameWin(m_pkMainMenuWin)) {
        pkMenu->SetPosition(static_cast<std::int32_t>(kScreen.m_uiWidth) - kMainMenuRight,
                            static_cast<std::int32_t>(kScreen.m_uiHeight) - kMainMenuBottom);
    }
    // 2. The movable windows at their stored places.
    for (KtWin* pkWin :
         {GameWin(m_pkTargetWin), GameWin(m_pkItemUpgradeWin), GameWin(m_pkFriendWin),
          GameWin(m_pkFriendAddWin), GameWin(m_pkActionWin), GameWin(m_pkKingdomQuestWin),
          GameWin(m_pkOptionBaseWin), GameWin(m_pkCharInfoWin), GameWin(m_pkInventoryWin),
          GameWin(m_pkSkillWin), GameWin(m_pkMiniMapWin), GameWin(m_pkSysMsgDisplayWin),
          GameWin(m_pkServerTimeWin)}) {
        Restore(pkWin);
    }
    // 3. Before the world entry is complete, or without a change of the screen size, the
    // head-up bars and the chat window keep their stored places too.
    if (!GetInWorld() || m_bScreenSizeChanged == 0) {
        Restore(GameWin(m_pkStatusWin));
        Restore(GameWin(m_pkShortCutWin));
        Restore(GameWin(m_pkShortCutVWin));
        for (std::uint32_t i = 0; i < kShortCutBarPairs; i++) {
            Restore(GameWin(m_apkShortCutSubWin[i]));
            Restore(GameWin(m_apkShortCutSubVWin[i]));
        }
        Restore(GameWin(m_pkChatDisplayWin2));
        return;
    }
    // 4. A new screen size in the world: the head-up windows at their default places.
    LeftAt(kScreen, GameWin(m_pkStatusWin), 0.0f, 0.0f);
    LeftAt(kScreen, GameWin(m_pkChatDisplayWin2), 0.0f, kScreen.IsSmall() ? 0.64f : 0.72f);
    ShortCutBars kBars = {GameWin(m_pkShortCutWin), GameWin(m_pkShortCutVWin), {}, {}};
    for (std::uint32_t i = 0; i < kShortCutBarPairs; i++) {
        kBars.m_apkSub[i] = GameWin(m_apkShortCutSubWin[i]);
        kBars.m_apkSubV[i] = GameWin(m_apkShortCutSubVWin[i]);
    }
    PlaceShortCutBars(kScreen, kBars);
    PlaceAt(kScreen, GameWin(m_pkMysteryVaultWin), 0.953f, 0.66f);
    PlaceAt(kScreen, GameWin(m_pkQuestNewsWin), 0.74f, 0.1f);
    PlaceAt(kScreen, GameWin(m_pkQuestFinishWin), 1.0f, 0.6f);
    PlaceAt(kScreen, GameWin(m_pkMapLinkGateWin), 0.5f, 0.5f);
    PlaceAt(kScreen, GameWin(m_pkMoveModeWin), 0.64f, 0.5f);
    PlaceAt(kScreen, GameWin(m_pkGuildWarInformWin), 0.5f, 0.2f);
    PlaceAt(kScreen, GameWin(m_pkGTInformHudWin), 0.5f, 0.2f);
    PlaceAt(kScreen, GameWin(m_pkAnnounceWin), 0.5f, 0.2f);
    PlaceAt(kScreen, GameWin(m_pkAttendButton), 0.52f, 0.9f);
    PlaceAt(kScreen, GameWin(m_pkAttendCheckWin), 0.5f, 0.5f);
    PlaceAt(kScreen, GameWin(m_pkAttendRewardWin), 0.5f, 0.5f);
    PlaceAt(kScreen, GameWin(m_pkWelcomeMsgWin), 0.5f, 0.2f);
    RightAt(kScreen, GameWin(m_pkGambleWin), 1.0f, 0.3f);
    RightAt(kScreen, GameWin(m_pkGambleMoneyMinWin), 0.98f, 0.3f);
    for (KtWin* pkWin :
         {GameWin(m_pkGambleDiceGameWin), GameWin(m_pkDiceGameWin), GameWin(m_pkSlotMachineWin)}) {
        PlaceAt(kScreen, pkWin, 0.5f, 0.5f);
    }
    PlaceAt(kScreen, GameWin(m_pkGTInformWin), 0.5f, 0.6f);
    PlaceAt(kScreen, GameWin(m_pkPlayGuideMinWin), 0.9f, 0.66f);
    PlaceAt(kScreen, GameWin(m_pkPlayGuideContent), 1.0f, 0.5f);
}

void GameFrameWork::ShowHudWindows(std::uint8_t ucShow) {
    // Hidden here means culled only: the windows stay in the window manager's shown list, so
    // showing them again needs nothing more.
    for (KtWin* pkWin : m_kHudWinList) {
        pkWin->SetShow(ucShow != 0);
    }
}
