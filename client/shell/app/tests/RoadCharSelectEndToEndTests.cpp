// Character select end to end: the whole client against the loopback test server, its refusals
// and its windows driven by clicks and typing through the input layers: every select refusal
// code, the delete by name and its refusals, Create with five characters, the rename rules and
// the rename and forced-rename results, the menu at three screen widths with the poses, and a
// zone login refused for a data file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/tests/PoseActorsTestSupport.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/CharNameInputWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "tools/charmodels/CharMotions.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/road/ZoneDigests.h"
#include "tools/uilayout/CharSelectScenes.h"

namespace {

// A display text of either table as the boxes show it.
std::string Text(std::uint32_t uiId) {
    return GetTextData(uiId);
}
std::string Text2(std::uint32_t uiId) {
    return GetTextData2(uiId);
}

std::string Lower(std::string kText) {
    std::transform(kText.begin(), kText.end(), kText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return kText;
}

CharSelectFrameWork* Select() {
    return NiDynamicCast<CharSelectFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharSelectFrameWorkId));
}

// The text of a box's lines run together.
std::string BoxText(const KtMsgBoxWin* pkBox) {
    std::string kText;
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        const char* pcLine = pkBox->GetLine(ui)->GetText();
        kText += pcLine ? pcLine : "";
    }
    return kText;
}

// The shown message boxes that are not modal.
std::vector<KtMsgBoxWin*> ModelessBoxes() {
    std::vector<KtMsgBoxWin*> kBoxes;
    const KtWindowManager& kManager = KtWindowManager::GetInstance();
    for (KtWin* pkWin : kManager.GetShownWindows()) {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(pkWin);
        const std::vector<KtWin*>& kModal = kManager.GetModalStack();
        if (pkBox != nullptr && std::find(kModal.begin(), kModal.end(), pkWin) == kModal.end()) {
            kBoxes.push_back(pkBox);
        }
    }
    return kBoxes;
}

// One character line and its refusal line of a data text.
std::string CharacterLines(int iSlot, const std::string& kName, std::uint16_t usSelect,
                           std::uint16_t usDelete) {
    std::string kLines =
        "character " + std::to_string(iSlot) + " " + kName + " 10 08000000 Village01 0 0\n";
    if (usSelect != 0 || usDelete != 0) {
        kLines += "refusal " + std::to_string(iSlot) + " " + std::to_string(usSelect) + " " +
                  std::to_string(usDelete) + "\n";
    }
    return kLines;
}

class RoadCharSelectTest : public RoadEndToEndTest {
protected:
    // StartRoad
    //   Starts the client for the account of the token and runs the road to character select:
    //   the launcher login, Down and Return on the world list, the world manager's login.
    void StartRoad(const char* pcToken) {
        const int iLists = CountServerLines("login > 3/10 73");
        ASSERT_TRUE(StartClient(pcToken));
        ASSERT_TRUE(RunUntil([&] { return CountServerLines("login > 3/10 73") > iLists; }))
            << ServerLog();
        RunUntil([] { return false; }, 5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntil([&] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
        RunUntil([] { return false; }, 5);
        ASSERT_NE(Select(), nullptr);
        ASSERT_NE(Select()->GetMenuWin(), nullptr);
    }

    // Restart
    //   Ends the client as its process would end, then StartRoad for the token.
    void Restart(const char* pcToken) {
        StopApplication();
        ForgetWorldChoice();
        dinput8::ResetInput();
        KtSessionInfo::Get().Reset();
        PlayerData::Get().Reset();
        StartRoad(pcToken);
    }

    // ForgetWorldChoice
    //   Removes the world choice file the last run left, so that Down checks the first world
    //   again.
    void ForgetWorldChoice() {
        std::error_code kError;
        for (const auto& kEntry :
             std::filesystem::recursive_directory_iterator(m_kFolder.Path(), kError)) {
            if (Lower(kEntry.path().filename().string()) == "wcinfo.hsb") {
                std::filesystem::remove(kEntry.path(), kError);
            }
        }
    }

    std::string ServerLog() {
        std::string kLog = "server log:";
        for (const std::string& kLine : m_kServer.Lines()) {
            kLog += "\n  " + kLine;
        }
        return kLog;
    }

    // Settle
    //   A few frames for posted window and framework messages to be carried out.
    void Settle() {
        RunUntil([] { return false; }, 4);
    }

    void ClickStand(std::uint32_t uiSlot) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        ASSERT_TRUE(StandPixel(uiSlot, iX, iY));
        ClickAt(iX, iY);
        Settle();
    }

    // ClickWin
    //   A click on the middle of the window, then Settle.
    void ClickWin(const KtWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        ASSERT_TRUE(pkWin->IsShownInTree());
        KtWinRect kRect{};
        pkWin->GetScreenRect(kRect);
        ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
        Settle();
    }

    // SelectStand
    //   Selects the slot's character with a click, unless it is selected already (a click on
    //   the selected one starts it).
    void SelectStand(std::uint8_t ucSlot) {
        if (PlayerData::Get().GetSelectedSlot() != ucSlot) {
            ClickStand(ucSlot);
        }
        ASSERT_EQ(PlayerData::Get().GetSelectedSlot(), ucSlot);
    }

    // AnswerModalBox
    //   Clicks the OK button of the modal box shown last.
    void AnswerModalBox() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(KtWindowManager::GetInstance().GetModalWindow());
        ASSERT_NE(pkBox, nullptr);
        ClickWin(FindChildButton(pkBox, 0));
    }

    // WaitForBox
    //   Frames until a modal box with buttons (kind not 0) is shown; its "kind:text" lines.
    std::vector<std::string> WaitForBox() {
        RunUntil([] {
            for (const std::string& kBox : ModalMessageBoxes()) {
                if (kBox.rfind("0:", 0) != 0) {
                    return true;
                }
            }
            return false;
        });
        return ModalMessageBoxes();
    }

    // WaitForMore
    //   Frames until the server has logged the line more often than iBefore.
    bool WaitForMore(const char* pcLine, int iBefore) {
        return RunUntil([&] { return CountServerLines(pcLine) > iBefore; });
    }

    // Type
    //   Clicks the name window's input box, empties it with Backspace presses, then types the
    //   UTF-8 text as the desktop's text input delivers it.
    void Type(const char* pcUtf8) {
        ClickWin(NameWin()->GetInput());
        for (int i = 0; i < 20; i++) {
            const HWND hFocus = GetFocus();
            ASSERT_NE(hFocus, nullptr);
            PostMessageA(hFocus, WM_KEYDOWN, VK_BACK, 1);
            PostMessageA(hFocus, WM_KEYUP, VK_BACK, 0xC0000001);
        }
        Frame();
        if (pcUtf8[0] != '\0') {
            ASSERT_TRUE(InjectImeCommit(pcUtf8));
        }
        Frame();
    }

    static CharSelectMenuWin* Menu() { return Select()->GetMenuWin(); }
    static CharNameInputWin* NameWin() { return Select()->GetNameInputWin(); }

    static std::string EntryName(std::uint8_t ucSlot) {
        const CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
        if (pkEntry == nullptr) {
            return "<none>";
        }
        char acName[CharListEntry::kNameSize + 1];
        pkEntry->GetName(acName);
        return acName;
    }

    static bool StartAndDeleteEnabled() {
        return Menu()->GetStartButton()->IsEnable() && Menu()->GetDeleteButton()->IsEnable();
    }
};

// ---- Select and delete refusals, Create with five characters --------------------------------

TEST_F(RoadCharSelectTest, EndToEndEverySelectRefusalShowsItsTextAndTheOkFreesTheMenu) {
    struct Code {
        std::uint16_t usCode;
        std::uint32_t uiText;
    };
    const Code akCodes[] = {
        {321, 239413302},   {322, 844857999},   {323, 844857999},   {324, 726568865},
        {328, 2155575422},  {1410, 3767433035}, {1411, 916022610},  {1412, 1016253352},
        {1413, 547208352},  {1414, 1033203029}, {1415, 1134324063}, {1416, 731674969},
        {1417, 848194976},  {1418, 1083799451}, {1419, 697658719},  {1420, 680879780},
        {1421, 3997792335}, {1422, 546793820},  {1423, 849373601},  {1424, 91254085},
        {1425, 3885394270}, {1426, 2129243814}, {1427, 932542547},  {1428, 965374299},
        {1429, 2991581986}, {1430, 2155575422}, {9999, 2155575422},
    };
    constexpr std::size_t kCodeCount = sizeof(akCodes) / sizeof(akCodes[0]);
    // Five characters an account, each refused with one code; the first account's characters
    // are also refused deletion with 199 and another code, but the last of them.
    const std::uint16_t ausDelete[] = {199, 4242, 0, 0, 0};
    std::string kData = DefaultServerData();
    std::vector<std::string> kTokens;
    for (std::size_t uiFirst = 0; uiFirst < kCodeCount; uiFirst += 5) {
        const std::string kAccount = "SELECT" + std::to_string(uiFirst / 5);
        kTokens.push_back(kAccount);
        kData += "account " + kAccount + " sel" + std::to_string(uiFirst / 5) + "\n";
        for (std::size_t ui = uiFirst; ui < std::min(uiFirst + 5, kCodeCount); ui++) {
            const int iSlot = static_cast<int>(ui - uiFirst);
            kData += CharacterLines(iSlot, "Sel" + std::to_string(ui), akCodes[ui].usCode,
                                    uiFirst == 0 ? ausDelete[iSlot] : 0);
        }
    }
    ASSERT_TRUE(StartServerWithData(kData));

    for (std::size_t uiAccount = 0; uiAccount < kTokens.size(); uiAccount++) {
        SCOPED_TRACE(kTokens[uiAccount]);
        if (uiAccount == 0) {
            StartRoad(kTokens[0].c_str());
        } else {
            Restart(kTokens[uiAccount].c_str());
        }
        if (HasFatalFailure()) {
            return;
        }
        if (uiAccount == 0) {
            // All five slots are used: Create shows its text and stays.
            ASSERT_EQ(PlayerData::Get().GetCharCount(), 5);
            ClickWin(FindChildButton(Menu(), CharSelectMenuWin::kCreateCommand));
            EXPECT_EQ(WaitForBox(), (std::vector<std::string>{"1:" + Text(2173753031)}));
            AnswerModalBox();
            EXPECT_TRUE(ModalMessageBoxes().empty());
            EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
            EXPECT_FALSE(IsRunning(g_uiCharCreateFrameWorkId));
        }
        for (std::uint8_t ucSlot = 0; ucSlot < 5; ucSlot++) {
            const std::size_t uiCode = uiAccount * 5 + ucSlot;
            if (uiCode >= kCodeCount) {
                break;
            }
            SCOPED_TRACE(akCodes[uiCode].usCode);
            const int iSelects = CountServerLines("worldmgr < 4/1 1");
            const int iRefusals = CountServerLines("worldmgr > 4/2 2");
            // Selected by its stand, started by the Start button (a second click on the stand
            // starts too, but its release can land on the box that the fast loopback answer
            // already shows, and a release over a button clicks it).
            SelectStand(ucSlot);
            ClickWin(Menu()->GetStartButton());
            ASSERT_TRUE(WaitForMore("worldmgr > 4/2 2", iRefusals)) << ServerLog();
            EXPECT_EQ(CountServerLines("worldmgr < 4/1 1"), iSelects + 1);
            EXPECT_EQ(WaitForBox(),
                      (std::vector<std::string>{"1:" + Text(akCodes[uiCode].uiText)}));
            EXPECT_EQ(Select()->GetWaitBox(), nullptr);
            EXPECT_TRUE(Select()->IsStartPending());
            AnswerModalBox();
            EXPECT_TRUE(ModalMessageBoxes().empty());
            EXPECT_FALSE(Select()->IsStartPending());
            EXPECT_TRUE(StartAndDeleteEnabled());
            EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
            EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
        }
    }
}

TEST_F(RoadCharSelectTest, EndToEndDeleteTakesTheSelectedCharactersNameAndShowsItsRefusals) {
    std::string kData = DefaultServerData() + "account DELETE0 del\n" +
                        CharacterLines(0, "Dara", 0, 199) + CharacterLines(1, "Dorn", 0, 4242) +
                        CharacterLines(3, "Dusty", 0, 0);
    ASSERT_TRUE(StartServerWithData(kData));
    StartRoad("DELETE0");
    if (HasFatalFailure()) {
        return;
    }
    // Delete without a selection says so.
    ClickWin(Menu()->GetDeleteButton());
    EXPECT_EQ(WaitForBox(), (std::vector<std::string>{"1:" + Text(1836485343)}));
    // Escape answers the box, and only the box.
    PressKey(DIK_ESCAPE);
    Settle();
    EXPECT_TRUE(ModalMessageBoxes().empty());
    EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
    ASSERT_TRUE(KtNetManager::GetInstance().GetWorldConnection()->IsConnected());
    EXPECT_FALSE(NameWin()->IsShow());

    const struct {
        std::uint8_t ucSlot;
        const char* pcWrong; // another character's name, then the right one
        const char* pcName;
        const char* pcReply;
        std::string kBox; // empty: deleted
    } akCases[] = {
        {0, "Dorn", "Dara", "worldmgr > 5/10 2", "1:" + Text(2256242384)},
        {1, "dorn", "Dorn", "worldmgr > 5/10 2", "1:" + Text(1076860256)},
        {3, "Dara", "Dusty", "worldmgr > 5/12 1", ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SelectStand(kCase.ucSlot);
        ClickWin(Menu()->GetDeleteButton());
        ASSERT_TRUE(NameWin()->IsShow());
        EXPECT_EQ(NameWin()->GetMode(), CharNameInputWin::kModeDelete);
        EXPECT_FALSE(StartAndDeleteEnabled());

        // A name that is not the selected character's is refused here.
        const int iDeletes = CountServerLines("worldmgr < 5/7 1");
        Type(kCase.pcWrong);
        ClickWin(NameWin()->GetDeleteOkButton());
        EXPECT_EQ(WaitForBox(), (std::vector<std::string>{"1:" + Text2(1018741961)}));
        AnswerModalBox();
        EXPECT_STREQ(NameWin()->GetInput()->GetText(), "");
        EXPECT_EQ(Select()->GetPendingDeleteSlot(), -1);

        const int iReplies = CountServerLines(kCase.pcReply);
        Type(kCase.pcName);
        ClickWin(NameWin()->GetDeleteOkButton());
        ASSERT_TRUE(WaitForMore(kCase.pcReply, iReplies)) << ServerLog();
        EXPECT_EQ(CountServerLines("worldmgr < 5/7 1"), iDeletes + 1);
        Settle();
        if (kCase.kBox.empty()) {
            EXPECT_TRUE(ModalMessageBoxes().empty());
            EXPECT_EQ(EntryName(kCase.ucSlot), "<none>");
            EXPECT_EQ(Select()->GetPreviewChar(kCase.ucSlot), nullptr);
            EXPECT_FALSE(NameWin()->IsShow());
        } else {
            EXPECT_EQ(WaitForBox(), (std::vector<std::string>{kCase.kBox}));
            AnswerModalBox();
            EXPECT_EQ(EntryName(kCase.ucSlot), kCase.pcName);
            EXPECT_NE(Select()->GetPreviewChar(kCase.ucSlot), nullptr);
            // The window stays open; Cancel closes it.
            EXPECT_TRUE(NameWin()->IsShow());
            ClickWin(FindChildButton(NameWin(), CharNameInputWin::kCancelCommand));
            EXPECT_FALSE(NameWin()->IsShow());
        }
        EXPECT_EQ(Select()->GetPendingDeleteSlot(), -1);
        EXPECT_TRUE(StartAndDeleteEnabled());
        EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
    }
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 2);
}

// ---- Rename rules and results ----------------------------------------------------------------

TEST_F(RoadCharSelectTest, EndToEndTheRenameRulesAndTheServersRenameResults) {
    std::string kData = DefaultServerData() + "account RENAME0 ren\n" +
                        "character 0 Bra-vo 10 08000000 Village01 0 0\n" +
                        "character 1 Forced1 10 08000000 Village01 1 1\n" +
                        "character 2 Forced2 10 08000000 Village01 1 1\n" +
                        "forcedrename 2 8401\n" +
                        "character 3 Forced3 10 08000000 Village01 1 1\n" + "forcedrename 3 8400\n";
    ASSERT_TRUE(StartServerWithData(kData));
    StartRoad("RENAME0");
    if (HasFatalFailure()) {
        return;
    }

    // A name with '-' opens the rename window with the name on the first click.
    ClickStand(0);
    ASSERT_TRUE(NameWin()->IsShow());
    ASSERT_EQ(NameWin()->GetMode(), CharNameInputWin::kModeRename);
    EXPECT_STREQ(NameWin()->GetInput()->GetText(), "Bra-vo");
    EXPECT_FALSE(StartAndDeleteEnabled());

    // The rules the player meets before anything is sent.
    const struct {
        const char* pcTyped; // UTF-8
        std::string kBox;    // empty: none
    } akRules[] = {
        {"", ""},
        {"Bob", "1:" + Text(4207150896)},
        {"Bo-b1", "1:" + Text(849182339)},
        {"Bo b1", "1:" + Text(849182339)},
        {"Bob!1", "1:" + Text(849182339)},
        {"Admin", "1:" + Text(849182339)},
        {"Bigmax", "1:" + Text(849182339)},
        {"\xEA\xB0\x80\xEA\xB0\x81\xEA\xB0\x84", "1:" + Text(849182339)},
    };
    for (const auto& kCase : akRules) {
        SCOPED_TRACE(kCase.pcTyped);
        Type(kCase.pcTyped);
        ClickWin(NameWin()->GetRenameOkButton());
        if (kCase.kBox.empty()) {
            EXPECT_TRUE(ModalMessageBoxes().empty());
        } else {
            EXPECT_EQ(WaitForBox(), (std::vector<std::string>{kCase.kBox}));
            AnswerModalBox();
        }
        EXPECT_TRUE(NameWin()->IsShow());
        EXPECT_EQ(NameWin()->GetMode(), CharNameInputWin::kModeRename);
    }
    EXPECT_EQ(CountServerLines("worldmgr < 5/15 17"), 0);

    // A good name another character has: sent, refused with 209 in a box that is not modal;
    // the window stays open.
    Type("Aldric");
    ClickWin(NameWin()->GetRenameOkButton());
    ASSERT_TRUE(WaitForMore("worldmgr > 5/16 19", 0)) << ServerLog();
    Settle();
    EXPECT_TRUE(ModalMessageBoxes().empty());
    std::vector<KtMsgBoxWin*> kModeless = ModelessBoxes();
    ASSERT_EQ(kModeless.size(), 1u);
    EXPECT_EQ(BoxText(kModeless[0]), Text(815092362));
    ClickWin(FindChildButton(kModeless[0], 0));
    EXPECT_TRUE(ModelessBoxes().empty());
    EXPECT_EQ(EntryName(0), "Bra-vo");
    // The accepted request closed the window; the stand opens it again.
    EXPECT_FALSE(NameWin()->IsShow());
    ClickStand(0);
    ASSERT_TRUE(NameWin()->IsShow());

    // A good free name: 208, the entry takes it, the window closes.
    Type("Bravo_1");
    ClickWin(NameWin()->GetRenameOkButton());
    ASSERT_TRUE(WaitForMore("worldmgr > 5/16 19", 1)) << ServerLog();
    Settle();
    EXPECT_TRUE(ModalMessageBoxes().empty());
    EXPECT_EQ(EntryName(0), "Bravo_1");
    EXPECT_FALSE(NameWin()->IsShow());
    EXPECT_TRUE(StartAndDeleteEnabled());
    EXPECT_EQ(CountServerLines("worldmgr < 5/15 17"), 2);

    // The forced renames.
    const struct {
        std::uint8_t ucSlot;
        const char* pcTyped;
        std::string kBox;
        bool bSent;
        const char* pcName; // the entry's name after
    } akForced[] = {
        {1, "Forced1", "1:" + Text2(2756118236), false, "Forced1"},
        {1, "Aldric", "1:" + Text2(170205213), true, "Forced1"},
        {1, "Fixed_1", "1:" + Text2(3605400335), true, "Fixed_1"},
        {2, "Fixed_2", "1:" + Text(2847923909), true, "Forced2"},
        {3, "Fixed_3", "", true, "Forced3"},
    };
    for (const auto& kCase : akForced) {
        SCOPED_TRACE(std::string(kCase.pcTyped) + " for " + std::to_string(kCase.ucSlot));
        // The first click on the stand opens the forced rename, a click on the selected one too.
        ClickStand(kCase.ucSlot);
        ASSERT_TRUE(NameWin()->IsShow());
        ASSERT_EQ(NameWin()->GetMode(), CharNameInputWin::kModeForcedRename);
        EXPECT_FALSE(StartAndDeleteEnabled());
        const int iSent = CountServerLines("worldmgr < 45/9 17");
        const int iResults = CountServerLines("worldmgr > 45/12 19");
        Type(kCase.pcTyped);
        ClickWin(NameWin()->GetRenameOkButton());
        if (kCase.bSent) {
            ASSERT_TRUE(WaitForMore("worldmgr > 45/12 19", iResults)) << ServerLog();
        }
        const std::vector<std::string> kBoxes = WaitForBox();
        if (kCase.kBox.empty()) {
            // Any other result: its code in the second table's text.
            ASSERT_EQ(kBoxes.size(), 1u);
            EXPECT_NE(kBoxes[0].find("8400"), std::string::npos) << kBoxes[0];
        } else {
            EXPECT_EQ(kBoxes, (std::vector<std::string>{kCase.kBox}));
        }
        EXPECT_EQ(CountServerLines("worldmgr < 45/9 17"), iSent + (kCase.bSent ? 1 : 0));
        EXPECT_FALSE(NameWin()->IsShow());
        AnswerModalBox();
        EXPECT_TRUE(ModalMessageBoxes().empty());
        EXPECT_EQ(EntryName(kCase.ucSlot), kCase.pcName);
        EXPECT_TRUE(IsRunning(g_uiCharSelectFrameWorkId));
    }
    // The renamed character plays: its flags are cleared.
    const CharListEntry* pkFixed = PlayerData::Get().FindCharBySlot(1);
    ASSERT_NE(pkFixed, nullptr);
    EXPECT_EQ(pkFixed->GetRenameRequired(), 0);
    EXPECT_EQ(pkFixed->GetSecondRenameFlag(), 0);
}

// ---- The menu at three screen widths, the poses ----------------------------------------------

TEST_F(RoadCharSelectTest, EndToEndTheMenuSitsAtTheBottomOfEachScreenWidthAndTheStandsPick) {
    // A line-1 character of gender 0 in slot 2.
    ASSERT_TRUE(StartServerWithData(DefaultServerData() + "account POSE0 pose\n" +
                                    CharacterLines(0, "Posa", 0, 0) +
                                    CharacterLines(2, "Poser", 0, 0)));
    SetDisplayModesForTesting({1920, 1080, 32, 60}, {});
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::int32_t iMenuX;
    } akWidths[] = {{800, 600, -274}, {1024, 768, -64}, {1280, 1024, 0}};
    bool bStarted = false;
    for (const auto& kCase : akWidths) {
        SCOPED_TRACE(kCase.uiWidth);
        // The resolution setting of the option file, as the option window leaves it.
        OptionBlock& kOption = GetGraphicOptionBlock();
        kOption = OptionBlock();
        kOption.SetFullScreen(false);
        kOption.m_uiScreenWidth = kCase.uiWidth;
        kOption.m_uiScreenHeight = kCase.uiHeight;
        SaveOptions();
        if (bStarted) {
            Restart("POSE0");
        } else {
            StartRoad("POSE0");
            bStarted = true;
        }
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(KtGetScreenSize().m_uiWidth, kCase.uiWidth);
        ASSERT_EQ(KtGetScreenSize().m_uiHeight, kCase.uiHeight);
        EXPECT_EQ(Menu()->GetX(), kCase.iMenuX);
        EXPECT_EQ(Menu()->GetY() + static_cast<std::int32_t>(Menu()->GetHeight()),
                  static_cast<std::int32_t>(kCase.uiHeight));

        Char* pkPoser = Select()->GetPreviewChar(2);
        ASSERT_NE(pkPoser, nullptr);
        ClickStand(2);
        EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 2);
        // The after-selected pose (10202030) follows when the selected pose's sequence has
        // played to its end; the previews have no actors yet, so it is not looked for here.
        ClickStand(0);
        EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 0);

        // The menu's buttons take clicks at every width.
        ClickWin(Menu()->GetDeleteButton());
        EXPECT_TRUE(NameWin()->IsShow());
        ClickWin(FindChildButton(NameWin(), CharNameInputWin::kCancelCommand));
        EXPECT_FALSE(NameWin()->IsShow());
    }
}

// ---- A zone login refused for a data file ----------------------------------------------------

TEST_F(RoadCharSelectTest, EndToEndAZoneLoginRefusedForADataFileNamesItAndGoesToTheLoginScreen) {
    // The zone server expects another ItemInfo.brn than the client's.
    ZoneDigestSet kDigests;
    std::string kError;
    ASSERT_TRUE(LoadZoneDigests(m_kFolder.PathOf("ResSystem"), kDigests, kError)) << kError;
    TableDigestText& kItemInfo = kDigests.digests[8];
    kItemInfo[0] = kItemInfo[0] == '0' ? '1' : '0';
    ASSERT_TRUE(m_kServer.Start(DefaultServerData(), {}, [&kDigests](TestServerConfig& kConfig) {
        InstallRoadHandlers(kConfig, kDigests);
    }));
    StartRoad(kToken);
    if (HasFatalFailure()) {
        return;
    }
    // Aldric stands on slot 0: a click selects him, a second starts.
    ClickStand(0);
    ClickStand(0);
    ASSERT_TRUE(RunUntilServerLine("worldmgr > 4/3 18"));
    ASSERT_TRUE(RunUntilServerLine("zone0 < 6/1 914"));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 6/4 3"));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiAccountFrameWorkId); })) << ServerLog();
    EXPECT_FALSE(IsRunning(g_uiCharSelectFrameWorkId));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
    Settle();
    // The box names the table, whose registry name is kept lower-cased.
    const std::vector<std::string> kBoxes = ModalMessageBoxes();
    ASSERT_FALSE(kBoxes.empty());
    EXPECT_NE(Lower(kBoxes.back()).find("iteminfo.brn"), std::string::npos) << kBoxes.back();
    EXPECT_EQ(kBoxes.back().rfind("1:", 0), 0u) << kBoxes.back();
    // Both connections of character select are closed.
    EXPECT_FALSE(KtNetManager::GetInstance().GetWorldConnection()->IsConnected());
    EXPECT_EQ(CountServerLines("worldmgr < 28/2 0"), 0);
}

// ---- The models on the stands ----------------------------------------------------------------

// The pelvis motion each pose plays (the pelvis rests at 20): the idle sways between 21 and
// 22, the selected pose rises from 21 to 27 over a second and stops, the after-selected pose
// holds 24.
PoseMotion StandMotion(std::uint32_t uiPose) {
    switch (uiPose) {
    case CharSelectFrameWork::kSelectedPose:
        return {NiTimeController::CLAMP, {21.0f, 24.0f, 27.0f}};
    case CharSelectFrameWork::kAfterSelectedPose:
        return {NiTimeController::LOOP, {24.0f, 24.0f, 24.0f}};
    default:
        return {NiTimeController::LOOP, {21.0f, 22.0f, 21.0f}};
    }
}

// StandPoses
//   Every slot's three poses of the base class and gender, by the model writer's numbering.
std::vector<PoseEntry> StandPoses(std::uint8_t ucBase, std::uint8_t ucGender) {
    std::vector<PoseEntry> kPoses;
    const std::uint32_t uiLine = (ucBase - 1u) / 5u;
    for (const std::uint32_t uiId : CharSelectPoseIds(uiLine, ucGender)) {
        kPoses.push_back({uiId, StandMotion(uiId % 100)});
    }
    return kPoses;
}

// One stand's character of the models test: its slot, name and appearance bytes.
struct StandChar {
    std::uint32_t uiSlot;
    const char* pcName;
    const char* pcLook; // the data file's hex appearance
    std::uint8_t ucClass;
    std::uint8_t ucGender;
};
// One character of each class line on the five stands.
constexpr StandChar kStandChars[5] = {
    {0, "Ivo", "84000000", 1, 1},    {1, "Cora", "18000000", 6, 0},
    {2, "Arlen", "ac000000", 11, 1}, {3, "Maeve", "40000000", 16, 0},
    {4, "Jory", "d4000000", 21, 1},
};

class RoadCharSelectModelsTest : public RoadCharSelectTest {
protected:
    // StartStands
    //   The select actors with their stand poses written, the server started with an account
    //   of the five characters, the road run to character select and a second of frames.
    // StartStands
    //   bStill holds every pose (for the picture, which must not depend on the frame times).
    void StartStands(bool bStill = false) {
        std::string kError;
        ASSERT_TRUE(WritePoseActors(m_kFolder.Path(), "ResMenu\\CharSelect\\CharSelectAni\\",
                                    StandPoses, kError, bStill))
            << kError;
        std::string kData = DefaultServerData() + "account MODELS0 models\n";
        for (const StandChar& kChar : kStandChars) {
            kData += "character " + std::to_string(kChar.uiSlot) + " " + kChar.pcName + " 10 " +
                     kChar.pcLook + " Village01 0 0\n";
        }
        ASSERT_TRUE(StartServerWithData(kData));
        StartRoad("MODELS0");
        if (HasFatalFailure()) {
            return;
        }
        RunUntil([] { return false; }, 30);
    }

    static std::uint32_t Pose(const StandChar& kChar, std::uint32_t uiPose) {
        return CharSelectFrameWork::PoseSequenceId(kChar.ucClass, kChar.ucGender, kChar.uiSlot,
                                                   uiPose);
    }
};

TEST_F(RoadCharSelectModelsTest, EndToEndTheStandsHoldAssembledModelsPlayingTheSlotsPoses) {
    StartStands();
    if (HasFatalFailure()) {
        return;
    }
    for (const StandChar& kChar : kStandChars) {
        SCOPED_TRACE(kChar.pcName);
        Char* pkChar = Select()->GetPreviewChar(kChar.uiSlot);
        ASSERT_NE(pkChar, nullptr);
        EXPECT_EQ(pkChar->GetClassId(), kChar.ucClass);
        EXPECT_EQ(pkChar->GetGender(), kChar.ucGender);
        // The assembled model: the class body's meshes under the model node, on the stand.
        ASSERT_TRUE(HoldsAssembledModel(pkChar));
        EXPECT_EQ(pkChar->GetRootNode()->GetParent(), Select()->GetAvatarNode(kChar.uiSlot));
        // The slot's idle pose plays: the pelvis sways between 21 and 22.
        EXPECT_EQ(pkChar->m_iSequenceId, static_cast<std::int32_t>(Pose(kChar, 10)));
        const float fPelvis = PoseBoneHeight(pkChar);
        EXPECT_GE(fPelvis, 21.0f - 1e-3f);
        EXPECT_LE(fPelvis, 22.0f + 1e-3f);
    }

    // Choosing a stand plays its selected pose, and the after-selected pose when that ends;
    // the stand chosen before goes back to its idle.
    const StandChar& kArcher = kStandChars[2];
    const StandChar& kMage = kStandChars[3];
    ClickStand(kArcher.uiSlot);
    ASSERT_EQ(PlayerData::Get().GetSelectedSlot(), kArcher.uiSlot);
    Char* pkArcher = Select()->GetPreviewChar(kArcher.uiSlot);
    EXPECT_EQ(pkArcher->m_iSequenceId, static_cast<std::int32_t>(Pose(kArcher, 20)));
    ASSERT_TRUE(RunUntil(
        [&] { return pkArcher->m_iSequenceId == static_cast<std::int32_t>(Pose(kArcher, 30)); }));
    EXPECT_GT(PoseBoneHeight(pkArcher), 25.0f) << "the selected pose rose to its end";
    RunUntil([] { return false; }, 15);
    EXPECT_NEAR(PoseBoneHeight(pkArcher), 24.0f, 1e-3f) << "the after-selected pose holds";
    ClickStand(kMage.uiSlot);
    EXPECT_EQ(pkArcher->m_iSequenceId, static_cast<std::int32_t>(Pose(kArcher, 10)));
    EXPECT_EQ(Select()->GetPreviewChar(kMage.uiSlot)->m_iSequenceId,
              static_cast<std::int32_t>(Pose(kMage, 20)));
}

TEST_F(RoadCharSelectModelsTest, EndToEndAPictureOfTheStandsMatchesItsReference) {
    StartStands(true);
    if (HasFatalFailure()) {
        return;
    }
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(ReadBackBuffer(kImage));
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "CharSelectFiveClassLinesOnTheirStands"));
}

} // namespace
