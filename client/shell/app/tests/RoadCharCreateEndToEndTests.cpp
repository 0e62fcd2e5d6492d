// Character creation end to end: the whole client against the loopback test server, driven
// by clicks held as a player holds them, right clicks, keys and typed text through the input
// layers. Character select's Create opens the screen; the five cards are picked in the scene
// once the idle animation has played, a second click switches the gender and OK confirms; the
// name rules hold the request back; a good name sends the 21-byte request and the server's
// 5/6 brings character select back with the new character; the server's 5/4 refusals show
// their texts and their box's OK frees the panel; Reset, Cancel and Escape; the windows at
// 800 x 600 and 1024 x 768.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/tests/PoseActorsTestSupport.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateViewCtrlWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "engine/app/NiAppWindow.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "tools/uilayout/CharCreateLayouts.h"
#include "tools/uilayout/CharCreateScenes.h"

namespace {

// How long a player's click holds the button down, in seconds of the replaced clock.
constexpr double kClickHold = 0.15;
// The create request and the server's answers as it logs them.
constexpr const char* kRequestLine = "worldmgr < 5/1 21";
constexpr const char* kCreatedLine = "worldmgr > 5/6 122";
constexpr const char* kRefusedLine = "worldmgr > 5/4 2";
// The mouse buttons of the input layer.
constexpr unsigned kLeftButton = 0;
constexpr unsigned kRightButton = 1;

// The name checks' texts.
constexpr std::uint32_t kEmptyNameText = 3941984070;
constexpr std::uint32_t kShortNameText = 4207150896;
constexpr std::uint32_t kRefusedNameText = 849182339;

std::string Box(std::uint32_t uiText) {
    return std::string("1:") + GetTextData(uiText);
}

std::string TextOf(const KtWinText* pkText) {
    const char* pcText = pkText != nullptr ? pkText->GetText() : nullptr;
    return pcText != nullptr ? pcText : "";
}

// A character line of a data text.
std::string CharacterLine(int iSlot, const std::string& kName) {
    return "character " + std::to_string(iSlot) + " " + kName + " 10 08000000 Village01 0 0\n";
}

class CharCreateRoadTest : public RoadEndToEndTest {
protected:
    // ---- The road ----

    // UseScreen
    //   The resolution setting of the option file, windowed, as the option window leaves it;
    //   the client started next runs at that size.
    static void UseScreen(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        SetDisplayModesForTesting({1920, 1080, 32, 60}, {});
        OptionBlock& kOption = GetGraphicOptionBlock();
        kOption = OptionBlock();
        kOption.SetFullScreen(false);
        kOption.m_uiScreenWidth = uiWidth;
        kOption.m_uiScreenHeight = uiHeight;
        SaveOptions();
    }

    // StartRoad
    //   Starts the client for the account of the token and runs the road to character select:
    //   the launcher login, Down and Return on the world list, the world manager's login.
    void StartRoad(const char* pcToken) {
        const int iLists = CountServerLines("login > 3/10 73");
        ASSERT_TRUE(StartClient(pcToken));
        ASSERT_TRUE(RunUntil([&] { return CountServerLines("login > 3/10 73") > iLists; }))
            << ServerLog();
        Frames(5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
        Frames(5);
        ASSERT_NE(Select(), nullptr);
        ASSERT_NE(Select()->GetMenuWin(), nullptr);
    }

    // OpenCreation
    //   Character select's Create button, then frames until creation runs and its panel is
    //   shown.
    void OpenCreation() {
        ASSERT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
        ClickWin(FindChildButton(Select()->GetMenuWin(), CharSelectMenuWin::kCreateCommand));
        ASSERT_TRUE(RunUntil([] {
            return IsRunning(g_uiCharCreateFrameWorkId) && Creation()->GetOkCancelWin() != nullptr;
        })) << ServerLog();
        EXPECT_FALSE(IsRunning(g_uiCharSelectFrameWorkId));
    }

    std::string ServerLog() {
        std::string kLog = "server log:";
        for (const std::string& kLine : m_kServer.Lines()) {
            kLog += "\n  " + kLine;
        }
        return kLog;
    }

    void Frames(int iCount) {
        for (int i = 0; i < iCount; i++) {
            Frame();
        }
    }

    // ---- The player's hands ----

    // Click
    //   The pointer put at the client-area pixel (one frame), the mouse button held down for
    //   kClickHold of the replaced clock, then let go (one frame).
    void Click(std::int32_t iX, std::int32_t iY, unsigned uiButton = kLeftButton) {
        PointAt(iX, iY);
        dinput8::SetMouseButton(uiButton, true);
        const double dRelease = FrameTime() + kClickHold;
        while (FrameTime() < dRelease) {
            Frame();
        }
        dinput8::SetMouseButton(uiButton, false);
        Frame();
    }

    // HoldKey
    //   The key held down for kClickHold of the replaced clock, then let go (one frame).
    void HoldKey(BYTE ucKey) {
        dinput8::SetKey(ucKey, true);
        const double dRelease = FrameTime() + kClickHold;
        while (FrameTime() < dRelease) {
            Frame();
        }
        dinput8::SetKey(ucKey, false);
        Frame();
    }

    void PointAt(std::int32_t iX, std::int32_t iY) {
        POINT kPoint = {iX, iY};
        ClientToScreen(App()->GetAppWindow()->GetRenderWindowReference(), &kPoint);
        SetCursorPos(kPoint.x, kPoint.y);
        Frame();
    }

    // ClickWin
    //   A click on the middle of the shown window, then a frame for what it posted.
    void ClickWin(const KtWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        ASSERT_TRUE(pkWin->IsShownInTree());
        KtWinRect kRect{};
        pkWin->GetScreenRect(kRect);
        Click((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
        Frame();
    }

    // CardPoint / GapPoint
    //   The pixel of card uiIndex's middle; the pixel between card uiIndex and the next one.
    static void CardPoint(unsigned uiIndex, std::int32_t& iX, std::int32_t& iY) {
        const KtScreenSize& kScreen = KtGetScreenSize();
        CharCreateCardScreenPoint(uiIndex, kScreen.m_uiWidth, kScreen.m_uiHeight, iX, iY);
    }
    static void GapPoint(unsigned uiIndex, std::int32_t& iX, std::int32_t& iY) {
        const KtScreenSize& kScreen = KtGetScreenSize();
        CharCreateGapScreenPoint(uiIndex, kScreen.m_uiWidth, kScreen.m_uiHeight, iX, iY);
    }

    // ClickCard / ClickGap / RightClickGap
    //   A left click on the card; a left or right click beside the cards.
    void ClickCard(unsigned uiIndex) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        CardPoint(uiIndex, iX, iY);
        Click(iX, iY);
    }
    void ClickGap(unsigned uiIndex, unsigned uiButton = kLeftButton) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        GapPoint(uiIndex, iX, iY);
        Click(iX, iY, uiButton);
    }

    // TypeName
    //   A click on the name box, Backspace presses until it is empty, then the UTF-8 text as
    //   the desktop's text input delivers it.
    void TypeName(const char* pcUtf8) {
        ClickWin(Info()->GetNameBox());
        for (int i = 0; i < 20; i++) {
            const HWND hFocus = GetFocus();
            ASSERT_NE(hFocus, nullptr);
            PostMessageA(hFocus, WM_KEYDOWN, VK_BACK, 1);
            PostMessageA(hFocus, WM_KEYUP, VK_BACK, 0xC0000001);
        }
        Frame();
        ASSERT_STREQ(Info()->GetNameText(), "");
        if (pcUtf8[0] != '\0') {
            ASSERT_TRUE(InjectImeCommit(pcUtf8));
        }
        Frame();
    }

    // ---- What the player sees ----

    static CharSelectFrameWork* Select() {
        return NiDynamicCast<CharSelectFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharSelectFrameWorkId));
    }
    static CharCreateFrameWork* Creation() {
        return NiDynamicCast<CharCreateFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharCreateFrameWorkId));
    }
    static CharCreateOkCancelWin* Panel() { return Creation()->GetOkCancelWin(); }
    static CharCreateWin* Info() { return Creation()->GetInfoWin(); }
    static CharCreateViewCtrlWin* Turn() { return Creation()->GetViewCtrlWin(); }

    // WaitForCards
    //   Frames until the card animation has played to its end.
    void WaitForCards() {
        ASSERT_TRUE(RunUntil([] { return !Creation()->IsCardBusy(); }, 300))
            << "code " << Creation()->GetCardCode();
    }

    // ExpectStage
    //   The panel's stage as the player sees it: stage 0 shows the first guidance text and
    //   only Cancel; stages 1 and 2 the given guidance text with OK (enabled) and Reset.
    static void ExpectStage(std::uint32_t uiStage, const std::string& kGuide) {
        CharCreateOkCancelWin* pkPanel = Panel();
        ASSERT_NE(pkPanel, nullptr);
        EXPECT_TRUE(pkPanel->IsShow());
        EXPECT_EQ(TextOf(pkPanel->GetGuideText()), kGuide);
        const bool bChoosing = uiStage != 0;
        EXPECT_EQ(pkPanel->GetOkButton()->IsShow(), bChoosing);
        EXPECT_EQ(pkPanel->GetOkButton()->IsEnable(), bChoosing);
        EXPECT_EQ(pkPanel->GetOkCaption()->IsShow(), bChoosing);
        EXPECT_EQ(pkPanel->GetResetButton()->IsShow(), bChoosing);
        EXPECT_TRUE(pkPanel->GetCancelButton()->IsShow());
        EXPECT_TRUE(pkPanel->GetCancelButton()->IsEnable());
    }

    static std::string ClassGuide(unsigned uiCard) {
        const std::uint32_t uiText = CharCreateOkCancelWin::kClassTexts[uiCard];
        return uiCard == 4 ? GetTextData2(uiText) : GetTextData(uiText);
    }

    // ExpectNamingShown
    //   State 2 after the confirm animation: the information and turn windows shown, the
    //   naming guidance, the name box with the keyboard focus.
    static void ExpectNamingShown() {
        EXPECT_EQ(Creation()->GetCardState(), CharCreateFrameWork::kStateConfirmed);
        ExpectStage(2, GetTextData(CharCreateOkCancelWin::kStage2Text));
        EXPECT_TRUE(Info()->IsShow());
        EXPECT_TRUE(Turn()->IsShow());
        EXPECT_TRUE(Info()->GetNameBox()->HasFocus());
        EXPECT_TRUE(Creation()->IsPortraitOn());
    }

    // ExpectPlaces
    //   The panel at the bottom of the screen, x 10 on 800 and 50 on 1024; the information
    //   window at (10, 10) on 800 and (0, 10) otherwise.
    static void ExpectPlaces() {
        const KtScreenSize& kScreen = KtGetScreenSize();
        const auto iHeight = static_cast<std::int32_t>(kScreen.m_uiHeight);
        EXPECT_EQ(Panel()->GetX(), kScreen.m_uiWidth == 800 ? 10 : 50);
        EXPECT_EQ(Panel()->GetY(), iHeight - kCreatPanelRect.height);
        EXPECT_EQ(static_cast<std::int32_t>(Panel()->GetHeight()), kCreatPanelRect.height);
        EXPECT_EQ(Info()->GetX(), kScreen.m_uiWidth == 800 ? 10 : 0);
        EXPECT_EQ(Info()->GetY(), 10);
    }

    // WaitForBox / AnswerModalBox
    //   Frames until a modal box with buttons is shown, its "kind:text" lines; a click on the
    //   OK button of the modal box shown last.
    std::vector<std::string> WaitForBox() {
        RunUntil(
            [] {
                for (const std::string& kBox : ModalMessageBoxes()) {
                    if (kBox.rfind("0:", 0) != 0) {
                        return true;
                    }
                }
                return false;
            },
            300);
        return ModalMessageBoxes();
    }
    void AnswerModalBox() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(KtWindowManager::GetInstance().GetModalWindow());
        ASSERT_NE(pkBox, nullptr);
        ClickWin(FindChildButton(pkBox, 0));
        Frames(2);
        EXPECT_TRUE(ModalMessageBoxes().empty());
    }

    // PickAndConfirm
    //   Once the cards rest: the card picked, its animation played, OK, the confirm animation
    //   played.
    void PickAndConfirm(unsigned uiCard) {
        WaitForCards();
        ClickCard(uiCard);
        ASSERT_EQ(Creation()->GetCardState(), CharCreateFrameWork::kStateClass);
        WaitForCards();
        ClickWin(Panel()->GetOkButton());
        ASSERT_EQ(Creation()->GetCardState(), CharCreateFrameWork::kStateConfirmed);
        WaitForCards();
    }

    static std::string EntryName(std::uint8_t ucSlot) {
        const CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
        if (pkEntry == nullptr) {
            return "<none>";
        }
        char acName[CharListEntry::kNameSize + 1];
        pkEntry->GetName(acName);
        return acName;
    }
};

// ---- The cards, the name rules and the request ------------------------------------------------

TEST_F(CharCreateRoadTest, EndToEndTheCardsTheNameRulesAndA16ByteNameMakeTheCharacter) {
    ASSERT_TRUE(StartServer());
    UseScreen(800, 600);
    StartRoad(kToken);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(PlayerData::Get().GetCharCount(), 2); // Aldric in slot 0, Brenna in slot 2
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, 800u);
    CharCreateFrameWork* pkCreate = Creation();
    ASSERT_NE(Info(), nullptr);
    ASSERT_NE(Turn(), nullptr);
    ExpectPlaces();

    // State 0: the idle animation counts as playing, and a card clicked meanwhile stays
    // unpicked.
    EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
    ExpectStage(0, GetTextData(CharCreateOkCancelWin::kStage0Text));
    EXPECT_FALSE(Info()->IsShow());
    EXPECT_FALSE(Turn()->IsShow());
    EXPECT_TRUE(pkCreate->IsCardBusy());
    EXPECT_EQ(pkCreate->GetCardCode(), 0);
    ClickCard(2);
    EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
    EXPECT_EQ(pkCreate->GetCardCode(), 0);

    // Each card in turn: the pick, a gender switch by a click on another card, Reset by a
    // right click on the scene or by the Reset button.
    for (unsigned uiCard = 0; uiCard < CharCreateFrameWork::kCardCount; uiCard++) {
        SCOPED_TRACE("card " + std::to_string(uiCard));
        WaitForCards();
        // A click beside the cards picks nothing.
        ClickGap(uiCard == 4 ? 3 : uiCard);
        EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
        EXPECT_FALSE(pkCreate->IsCardBusy());

        const auto iPick = static_cast<std::int32_t>((uiCard + 1) * 100);
        ClickCard(uiCard);
        EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateClass);
        EXPECT_EQ(pkCreate->GetCardIndex(), static_cast<std::int32_t>(uiCard));
        EXPECT_EQ(pkCreate->GetCardCode(), iPick);
        EXPECT_TRUE(pkCreate->IsCardBusy());
        EXPECT_EQ(pkCreate->GetAppearance().GetClassId(), 1 + 5 * uiCard);
        // While it plays the panel stays at stage 0.
        EXPECT_FALSE(Panel()->GetOkButton()->IsShow());
        if (uiCard == 0) {
            // A click during the animation, with Escape going down in its frame: both are
            // ignored.
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            CardPoint(3, iX, iY);
            PointAt(iX, iY);
            ASSERT_TRUE(pkCreate->IsCardBusy());
            dinput8::SetMouseButton(kLeftButton, true);
            dinput8::SetKey(DIK_ESCAPE, true);
            Frame();
            dinput8::SetMouseButton(kLeftButton, false);
            dinput8::SetKey(DIK_ESCAPE, false);
            Frames(2);
            EXPECT_TRUE(IsRunning(g_uiCharCreateFrameWorkId));
            EXPECT_EQ(pkCreate->GetCardCode(), iPick);
            EXPECT_EQ(pkCreate->GetCardIndex(), 0);
            EXPECT_TRUE(pkCreate->IsMale());
        }
        WaitForCards();
        ExpectStage(1, ClassGuide(uiCard));

        // In state 1 a click beside the cards hits nothing; one on any card switches the
        // gender: male to female + 10, back + 20.
        if (uiCard == 0) {
            ClickGap(1);
            EXPECT_EQ(pkCreate->GetCardCode(), iPick);
            EXPECT_FALSE(pkCreate->IsCardBusy());
        }
        ClickCard((uiCard + 1) % CharCreateFrameWork::kCardCount);
        EXPECT_EQ(pkCreate->GetCardCode(), iPick + 10);
        EXPECT_FALSE(pkCreate->IsMale());
        EXPECT_EQ(pkCreate->GetAppearance().GetGender(), 0);
        EXPECT_EQ(pkCreate->GetCardIndex(), static_cast<std::int32_t>(uiCard));
        WaitForCards();
        if (uiCard == 0) {
            ClickCard(uiCard);
            EXPECT_EQ(pkCreate->GetCardCode(), iPick + 20);
            EXPECT_TRUE(pkCreate->IsMale());
            EXPECT_EQ(pkCreate->GetAppearance().GetGender(), 1);
            WaitForCards();
        }
        ExpectStage(1, ClassGuide(uiCard));

        if (uiCard % 2 == 0) {
            ClickGap(uiCard == 4 ? 3 : uiCard, kRightButton);
        } else {
            // A right click that a window takes is no Reset.
            KtWinRect kRect{};
            Panel()->GetGuideText()->GetScreenRect(kRect);
            Click((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2,
                  kRightButton);
            EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateClass);
            ClickWin(Panel()->GetResetButton());
        }
        EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
        ExpectStage(0, GetTextData(CharCreateOkCancelWin::kStage0Text));
        EXPECT_TRUE(pkCreate->IsMale());
        EXPECT_EQ(pkCreate->GetAppearance().GetGender(), 1);
        // After Reset the idle animation counts as playing again: a card clicked at once
        // stays unpicked.
        EXPECT_EQ(pkCreate->GetCardCode(), 0);
        EXPECT_TRUE(pkCreate->IsCardBusy());
        ClickCard(uiCard);
        EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
    }

    // The Mage as a woman: OK confirms with + 11, its effect plays, and the end of the
    // confirm animation shows the information and turn windows and stage 2.
    WaitForCards();
    ClickCard(3);
    WaitForCards();
    ClickCard(0);
    WaitForCards();
    ASSERT_FALSE(pkCreate->IsMale());
    EXPECT_EQ(CountServerLines(kRequestLine), 0);
    ClickWin(Panel()->GetOkButton());
    EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateConfirmed);
    EXPECT_EQ(pkCreate->GetCardCode(), 411);
    EXPECT_TRUE(pkCreate->IsCardBusy());
    NodeAniTimer* pkEffect =
        pkCreate->GetEffect(CharCreateFrameWork::EffectIndex(3, /*bMale=*/false));
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_EQ(pkEffect->GetNode()->GetParent(), pkCreate->GetSceneRoot());
    EXPECT_FALSE(Info()->IsShow());
    WaitForCards();
    ExpectNamingShown();
    ExpectPlaces();

    // The name rules: each shows its text and sends nothing.
    const struct {
        const char* pcWhat;
        const char* pcTyped; // UTF-8
        std::uint32_t uiText;
    } akRules[] = {
        {"empty", "", kEmptyNameText},
        {"three characters", "Bob", kShortNameText},
        {"a space", "Bo b1", kRefusedNameText},
        {"a byte of 0x80 or more", "\xEA\xB0\x80\xEA\xB0\x81\xEA\xB0\x84", kRefusedNameText},
        {"a word of the bad-name list", "Admin", kRefusedNameText},
    };
    for (const auto& kCase : akRules) {
        SCOPED_TRACE(kCase.pcWhat);
        TypeName(kCase.pcTyped);
        ClickWin(Panel()->GetOkButton());
        EXPECT_EQ(WaitForBox(), (std::vector<std::string>{Box(kCase.uiText)}));
        AnswerModalBox();
        EXPECT_EQ(CountServerLines(kRequestLine), 0);
        EXPECT_TRUE(Panel()->GetOkButton()->IsEnable());
        EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateConfirmed);
    }

    // Reset in state 2 hides the naming and keeps the typed name; the Cleric confirmed as a
    // man (+ 21) shows it again.
    TypeName("Keeper1");
    ClickWin(Panel()->GetResetButton());
    EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
    EXPECT_FALSE(Info()->IsShow());
    EXPECT_FALSE(Turn()->IsShow());
    EXPECT_FALSE(pkCreate->IsPortraitOn());
    EXPECT_STREQ(Info()->GetNameText(), "Keeper1");
    PickAndConfirm(1);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(pkCreate->GetCardCode(), 221);
    EXPECT_EQ(pkCreate->GetEffect(CharCreateFrameWork::EffectIndex(1, /*bMale=*/true))
                  ->GetNode()
                  ->GetParent(),
              pkCreate->GetSceneRoot());
    ExpectNamingShown();
    EXPECT_STREQ(Info()->GetNameText(), "Keeper1");

    // The name box takes 16 characters; all 16 go into the request, without a terminator.
    TypeName("Abcdefghijklmnopq");
    EXPECT_STREQ(Info()->GetNameText(), "Abcdefghijklmnop");
    const CharAppearance kLook = pkCreate->GetAppearance();
    ClickWin(Panel()->GetOkButton());
    ASSERT_TRUE(RunUntilServerLine(kRequestLine));
    ASSERT_TRUE(RunUntilServerLine(kCreatedLine));
    EXPECT_EQ(pkCreate->GetSlot(), 1);
    EXPECT_EQ(std::memcmp(pkCreate->GetRequestName(), "Abcdefghijklmnop", 16), 0);

    // 5/6 brings character select back with the new character in the free slot, on its
    // stand, as the server made it from the request.
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
    EXPECT_FALSE(IsRunning(g_uiCharCreateFrameWorkId));
    Frames(3);
    EXPECT_EQ(CountServerLines(kRequestLine), 1);
    EXPECT_EQ(CountServerLines(kCreatedLine), 1);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 3);
    EXPECT_EQ(EntryName(1), "Abcdefghijklmnop");
    const CharListEntry* pkMade = PlayerData::Get().FindCharBySlot(1);
    ASSERT_NE(pkMade, nullptr);
    EXPECT_EQ(std::memcmp(pkMade->GetAppearance(), kLook.GetBytes(), 4), 0);
    EXPECT_EQ(kLook.GetClassId(), 6);
    EXPECT_EQ(kLook.GetGender(), 1);
    EXPECT_EQ(kLook.GetLookField(), 1);
    EXPECT_NE(Select()->GetPreviewChar(1), nullptr);

    // Create again starts afresh: state 0, the first appearance, an empty name box.
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(Creation(), pkCreate);
    EXPECT_EQ(pkCreate->GetCardState(), CharCreateFrameWork::kStateNone);
    EXPECT_TRUE(pkCreate->IsMale());
    EXPECT_EQ(pkCreate->GetSlot(), -1);
    EXPECT_TRUE(pkCreate->GetAppearance() == CharAppearance::MakeCreationStart());
    ExpectStage(0, GetTextData(CharCreateOkCancelWin::kStage0Text));
    EXPECT_FALSE(Info()->IsShow());
    EXPECT_STREQ(Info()->GetNameText(), "");
    ClickWin(Panel()->GetCancelButton());
    EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }, 10));
    EXPECT_EQ(CountServerLines(kRequestLine), 1);
}

// ---- Cancel, Escape and the server's refusals -------------------------------------------------

TEST_F(CharCreateRoadTest, EndToEndCancelEscapeAndEveryRefusalOfTheServerThenTheCharacterIsMade) {
    // The account's first create requests are refused with these codes; a taken name is
    // refused with 130 by the server's own check.
    ASSERT_TRUE(StartServerWithData(DefaultServerData() + "account CREATE0 maker\n" +
                                    CharacterLine(0, "Carver") +
                                    "createrefusal 131 132 133 385 77\n"));
    UseScreen(1024, 768);
    StartRoad("CREATE0");
    if (HasFatalFailure()) {
        return;
    }

    // Escape, and the Cancel button, go back to character select.
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, 1024u);
    ExpectPlaces();
    WaitForCards();
    PressKey(DIK_ESCAPE);
    EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }, 10));
    EXPECT_FALSE(IsRunning(g_uiCharCreateFrameWorkId));
    Frames(3);
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    ClickWin(Panel()->GetCancelButton());
    EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }, 10));
    EXPECT_FALSE(IsRunning(g_uiCharCreateFrameWorkId));
    Frames(3);

    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    PickAndConfirm(4);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(Creation()->GetCardCode(), 521);
    ExpectNamingShown();

    const struct {
        std::uint16_t usCode;
        const char* pcName;
        std::uint32_t uiText; // 0: no box
    } akCodes[] = {
        {131, "Maker_1", 3419190550}, {132, "Maker_2", 2847923909}, {133, "Maker_3", 210332305},
        {385, "Maker_4", 3334652119}, {77, "Maker_5", 0},           {130, "Carver", 3472754479},
    };
    int iRefusals = 0;
    for (const auto& kCase : akCodes) {
        SCOPED_TRACE(kCase.usCode);
        TypeName(kCase.pcName);
        ClickWin(Panel()->GetOkButton());
        iRefusals++;
        ASSERT_TRUE(RunUntil([&] { return CountServerLines(kRefusedLine) >= iRefusals; }))
            << ServerLog();
        EXPECT_EQ(CountServerLines(kRequestLine), iRefusals);
        EXPECT_TRUE(IsRunning(g_uiCharCreateFrameWorkId));
        if (kCase.uiText == 0) {
            // A code without a text frees the panel at once.
            Frames(3);
            EXPECT_TRUE(ModalMessageBoxes().empty());
            EXPECT_TRUE(Panel()->GetOkButton()->IsEnable());
            EXPECT_TRUE(Panel()->GetCancelButton()->IsEnable());
            EXPECT_STREQ(Info()->GetNameText(), kCase.pcName);
            continue;
        }
        EXPECT_EQ(WaitForBox(), (std::vector<std::string>{Box(kCase.uiText)}));
        // The panel waits for the box.
        EXPECT_FALSE(Panel()->GetOkButton()->IsEnable());
        EXPECT_FALSE(Panel()->GetCancelButton()->IsEnable());
        EXPECT_FALSE(Panel()->GetResetButton()->IsEnable());
        EXPECT_FALSE(Info()->GetNameBox()->HasFocus());
        // Its OK (message 10): the name box emptied and focused, the panel enabled again.
        // Escape answers the box as its OK does, and only the box.
        if (kCase.usCode == 385) {
            HoldKey(DIK_ESCAPE);
            Frames(2);
            EXPECT_TRUE(ModalMessageBoxes().empty());
            EXPECT_TRUE(IsRunning(g_uiCharCreateFrameWorkId));
        } else {
            AnswerModalBox();
        }
        EXPECT_STREQ(Info()->GetNameText(), "");
        EXPECT_TRUE(Info()->GetNameBox()->HasFocus());
        EXPECT_TRUE(Panel()->GetOkButton()->IsEnable());
        EXPECT_TRUE(Panel()->GetCancelButton()->IsEnable());
        EXPECT_TRUE(Panel()->GetResetButton()->IsEnable());
        EXPECT_EQ(Creation()->GetCardState(), CharCreateFrameWork::kStateConfirmed);
    }

    // A good name: the character is made in the first free slot.
    TypeName("Maker_6");
    ClickWin(Panel()->GetOkButton());
    ASSERT_TRUE(RunUntilServerLine(kCreatedLine));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
    Frames(3);
    EXPECT_EQ(CountServerLines(kRequestLine), iRefusals + 1);
    EXPECT_EQ(Creation()->GetSlot(), 1);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 2);
    EXPECT_EQ(EntryName(1), "Maker_6");
    EXPECT_EQ(PlayerData::Get().FindCharBySlot(1)->GetAppearance()[0] >> 2 & 0x1F, 21);
    EXPECT_NE(Select()->GetPreviewChar(1), nullptr);
}

// ---- Five characters ----------------------------------------------------------------------------

TEST_F(CharCreateRoadTest, EndToEndWithFiveCharactersOkInStateTwoSendsNothingAndThePanelStays) {
    ASSERT_TRUE(StartServerWithData(DefaultServerData() + "account FULL0 full\n" +
                                    CharacterLine(0, "Fulla") + CharacterLine(1, "Fullb") +
                                    CharacterLine(2, "Fullc") + CharacterLine(4, "Fulle")));
    StartRoad("FULL0");
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(PlayerData::Get().GetCharCount(), 4);
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    PickAndConfirm(2);
    if (HasFatalFailure()) {
        return;
    }
    ExpectNamingShown();

    // The turn buttons: TurnL starts the turning to the left, TurnR stops it and turns the
    // next start to the right.
    EXPECT_FALSE(Creation()->IsTurning());
    ClickWin(Turn()->GetTurnLeftButton());
    EXPECT_TRUE(Creation()->IsTurning());
    EXPECT_TRUE(Creation()->IsTurnLeft());
    ClickWin(Turn()->GetTurnRightButton());
    EXPECT_FALSE(Creation()->IsTurning());
    EXPECT_FALSE(Creation()->IsTurnLeft());
    TypeName("Fulld");

    // Character select lets no one create with five characters, so the fifth comes into the
    // player's list while the screen runs (as the server's list would name it).
    std::uint8_t aucEntry[CharListEntry::kSize] = {};
    std::memcpy(aucEntry + CharListEntry::kNameOffset, "Other", 5);
    aucEntry[CharListEntry::kSlotOffset] = 3;
    ASSERT_TRUE(PlayerData::Get().AddCharEntry(CharListEntry::FromBytes(aucEntry)));
    ASSERT_EQ(PlayerData::Get().GetCharCount(), 5);

    // OK twice: each time the box, nothing sent, the panel usable.
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        ClickWin(Panel()->GetOkButton());
        EXPECT_EQ(WaitForBox(), (std::vector<std::string>{Box(LoginText::kAllSlotsUsed)}));
        AnswerModalBox();
        Frames(5);
        EXPECT_EQ(CountServerLines(kRequestLine), 0);
        EXPECT_TRUE(Panel()->GetOkButton()->IsEnable());
        EXPECT_TRUE(Panel()->GetCancelButton()->IsEnable());
        EXPECT_TRUE(Panel()->GetResetButton()->IsEnable());
        EXPECT_STREQ(Info()->GetNameText(), "Fulld");
        EXPECT_EQ(Creation()->GetCardState(), CharCreateFrameWork::kStateConfirmed);
        EXPECT_EQ(Creation()->GetSlot(), -1);
    }

    // Escape in state 2, the name box focused, goes back to character select.
    PlayerData::Get().RemoveCharBySlot(3);
    ClickWin(Info()->GetNameBox());
    ASSERT_TRUE(Info()->GetNameBox()->HasFocus());
    PressKey(DIK_ESCAPE);
    EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }, 10));
    EXPECT_FALSE(IsRunning(g_uiCharCreateFrameWorkId));
    EXPECT_EQ(CountServerLines(kRequestLine), 0);
}

// ---- The models of the previews ----------------------------------------------------------------

TEST_F(CharCreateRoadTest, EndToEndThePreviewsHoldTheChosenClassModelWhichGreetsThenIdles) {
    // The creation actors with the greeting and the idle the screen plays.
    std::string kError;
    ASSERT_TRUE(WritePoseActors(m_kFolder.Path(), "ResMenu\\CharCreate\\CharCreateAni\\",
                                CreationPoses, kError))
        << kError;
    ASSERT_TRUE(StartServer());
    StartRoad(kToken);
    if (HasFatalFailure()) {
        return;
    }
    OpenCreation();
    if (HasFatalFailure()) {
        return;
    }
    CharCreateFrameWork* pkCreate = Creation();
    EXPECT_TRUE(HoldsAssembledModel(pkCreate->GetBodyPreview())) << "the start look";
    WaitForCards();
    // A card picks the class, another card the other gender: each rebuilds the previews.
    const struct {
        unsigned uiCard;
        std::uint8_t ucClass;
        std::uint8_t ucGender;
    } kSteps[] = {{2, 11, 1}, {3, 11, 0}};
    for (const auto& kStep : kSteps) {
        SCOPED_TRACE("card " + std::to_string(kStep.uiCard));
        ClickCard(kStep.uiCard);
        WaitForCards();
        EXPECT_TRUE(HoldsAssembledModel(pkCreate->GetBodyPreview()));
        EXPECT_TRUE(HoldsAssembledModel(pkCreate->GetFacePreview()));
        EXPECT_EQ(pkCreate->GetBodyPreview()->GetClassId(), kStep.ucClass);
        EXPECT_EQ(pkCreate->GetBodyPreview()->GetGender(), kStep.ucGender);
    }
    // OK: the body greets; once the confirm animation has played the previews are updated every
    // frame, and the greeting, at its end, gives way to the idle.
    PreviewChar* pkBody = pkCreate->GetBodyPreview();
    ASSERT_NE(pkBody, nullptr);
    ClickWin(Panel()->GetOkButton());
    EXPECT_EQ(pkBody->GetActorManager()->GetCurCode(), 102020u);
    EXPECT_GT(PoseBoneHeight(pkBody), 25.0f) << "the greeting rose to its end";
    WaitForCards();
    ASSERT_TRUE(RunUntil([&] { return pkBody->GetActorManager()->GetCurCode() == 102010u; }, 120));
    Frames(20);
    EXPECT_GE(PoseBoneHeight(pkBody), kCreationIdleLow - 1e-3f);
    EXPECT_LE(PoseBoneHeight(pkBody), kCreationIdleHigh + 1e-3f);
}

} // namespace
