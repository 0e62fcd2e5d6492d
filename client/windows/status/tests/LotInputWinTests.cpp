// The number input dialogs on the interface data the writer makes ("Game\MessageWin.nif"):
// their parts and the layouts they cannot do without, opening with the maximum selected at the
// mouse, the check against the maximum (ten digits read in 64 bits), what OK, Cancel and the
// edit keys post, and the inert second dialog.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/LotInputWin.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinWindow.h"
#include "tools/uilayout/MessageWinLayout.h"

namespace {

// The system-message lines the dialog writes.
class MessageHooks : public KtGameHooks {
public:
    void AddSystemMessage(const char* pcText) override {
        m_kLines.emplace_back(pcText != nullptr ? pcText : "");
    }
    std::vector<std::string> m_kLines;
};

class LotInputWinTest : public inputdlgtest::InputDlgTest {
protected:
    // The call list is shared between tests, so it starts empty here. The hooks found before are
    // kept for TearDown to put back.
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        testwindows::Calls().clear();
        m_pkHooksBefore = SetGameHooks(&m_kHooks);
    }

    // The windows go first, while m_kHooks is still installed. The earlier hooks must be back
    // before the fixture ends, because m_kHooks is a member and dies with it; the base, set up
    // first, is torn down last.
    void TearDown() override {
        Manager().Shutdown();
        SetGameHooks(m_pkHooksBefore);
        g_kMousePos = {0, 0};
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Press
    //   The control's command, delivered as a window message.
    static void Press(KtWin* pkWin, std::uint32_t uiCommand) {
        // The dialog handles the command at once, but the tests look for what it posts to its
        // target only after Deliver().
        ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_COMMAND, uiCommand, 0));
    }

    // Limit / Selection
    //   The box's edit control's character limit and selection.
    static LRESULT Limit(KtWinInput* pkInput) {
        return SendMessageA(pkInput->GetEditCtrl()->GetWindow(), EM_GETLIMITTEXT, 0, 0);
    }
    // EM_GETSEL writes both positions through the pointers. The end lies behind the last selected
    // character, so a selected "5" gives 0 and 1.
    static std::pair<DWORD, DWORD> Selection(KtWinInput* pkInput) {
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        SendMessageA(pkInput->GetEditCtrl()->GetWindow(), EM_GETSEL,
                     reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return {dwStart, dwEnd};
    }

    static std::string TextOf(KtWinText* pkText) {
        const char* pcText = pkText->GetText();
        return pcText != nullptr ? pcText : "";
    }

    // Posted
    //   The commands delivered to windows since the calls were cleared.
    static std::vector<testwindows::Call> Posted() { return testwindows::CallsNamed("OnCommand"); }

    MessageHooks m_kHooks;
    KtGameHooks* m_pkHooksBefore = nullptr;
};

TEST_F(LotInputWinTest, TheDialogIsBuiltFromTheMessageLayout) {
    LotInputWin* pkWin = CreateLotInputWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "CalculatorWin");
    EXPECT_EQ(pkWin->GetTexture(), GetSlotTexture(LotInputWin::kTextureSlot));
    ASSERT_NE(pkWin->GetInput(), nullptr);
    // ES_NUMBER keeps non-digits from being typed. Ten characters are enough for the largest
    // 32-bit value, 4294967295, but also admit larger numbers, which OK has to catch.
    EXPECT_EQ(pkWin->GetInput()->GetStyle() & ES_NUMBER, static_cast<DWORD>(ES_NUMBER));
    EXPECT_EQ(Limit(pkWin->GetInput()), 10);
    // Subtracting the panel's origin turns the layout's position into one inside the dialog; 2 and
    // 4 are the box's inset.
    EXPECT_EQ(pkWin->GetInput()->GetX(), kMessageWinLotInputRect.x - kMessageWinPanelRect.x + 2);
    EXPECT_EQ(pkWin->GetInput()->GetY(), kMessageWinLotInputRect.y - kMessageWinPanelRect.y + 4);
    ASSERT_NE(pkWin->GetPromptLine(0), nullptr);
    EXPECT_EQ(TextOf(pkWin->GetPromptLine(0)), GetTextData(LotInputWin::kPromptText));
    EXPECT_EQ(pkWin->GetPromptLine(0)->GetX(), 8);
    EXPECT_EQ(pkWin->GetPromptLine(0)->GetWidth(), pkWin->GetWidth() - 16);
    EXPECT_EQ(pkWin->GetPromptLine(2), nullptr);

    StackInputWin* pkStack = CreateStackInputWin(nullptr);
    ASSERT_NE(pkStack, nullptr);
    EXPECT_STREQ(pkStack->GetName(), "CalculatorWin") << "the two share one position entry";
    EXPECT_EQ(pkStack->GetInput()->GetStyle() & ES_NUMBER, 0u);
    EXPECT_EQ(Limit(pkStack->GetInput()), 16);
}

// Both dialogs need the same layout file, so both must fail without either node. The empty window
// list shows that a failed create leaves no half-built dialog registered.
TEST_F(LotInputWinTest, WithoutTheTextureTheLayoutOrARequiredNodeCreateFails) {
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/MessageWin.nif");
    for (const char* pcMissing : {"Panel01", "LotInput"}) {
        SCOPED_TRACE(pcMissing);
        ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kMessageWinNodes, pcMissing));
        EXPECT_EQ(CreateLotInputWin(nullptr), nullptr);
        EXPECT_EQ(CreateStackInputWin(nullptr), nullptr);
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    EXPECT_EQ(CreateLotInputWin(nullptr), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(LotInputWinTest, WithoutTheSharedTextureCreateFails) {
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Game/MainInterface.tga").c_str()), 0);
    // A texture still held from an earlier load would hide the missing file, so the slots are
    // emptied and the next create has to go to disk.
    ReleaseAllSlotTextures();
    EXPECT_EQ(CreateLotInputWin(nullptr), nullptr);
    EXPECT_EQ(CreateStackInputWin(nullptr), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(LotInputWinTest, OpenShowsTheMaximumSelectedWithItsCentreAtTheMouse) {
    LotInputWin* pkWin = CreateLotInputWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    testwindows::RecordingWin* pkTarget = testwindows::MakeWin(0, 0, 10, 10);
    ASSERT_NE(pkTarget, nullptr);
    // The mouse is placed before Open, which centres the dialog on it. The checks below halve the
    // size in whole numbers, so a width of 201 would put the centre 100 from the left edge.
    g_kMousePos = {400, 300};
    // Open takes the target, the id sent back as the first parameter, the maximum and the prompt.
    // The maximum is also the starting value and is selected, so typing replaces it.
    pkWin->Open(pkTarget, 7, 5, "How many?");
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_STREQ(pkWin->GetInput()->GetText(), "5");
    EXPECT_EQ(Selection(pkWin->GetInput()), (std::pair<DWORD, DWORD>{0, 1}));
    EXPECT_TRUE(pkWin->GetInput()->HasFocus());
    EXPECT_STREQ(pkWin->GetPromptLine(0)->GetText(), "How many?");
    EXPECT_EQ(pkWin->GetValue(), 5u);
    EXPECT_EQ(pkWin->GetX() + static_cast<std::int32_t>(pkWin->GetWidth() / 2), 400);
    EXPECT_EQ(pkWin->GetY() + static_cast<std::int32_t>(pkWin->GetHeight() / 2), 300);
    pkWin->SetValue(0);
    EXPECT_STREQ(pkWin->GetInput()->GetText(), "0");
    Manager().DestroyWindow(pkTarget);
}

// The maximum is 5. In 32 bits 4294967296 would wrap to 0 and 9999999999 to 1410065407; both must
// read as 4294967295 instead and be refused as too large. An empty box reads as 0, which is
// refused although it is below the maximum.
TEST_F(LotInputWinTest, OkPostsANumberWithinTheMaximumAndRefusesAnyOther) {
    const struct {
        const char* pcTyped;
        bool bPosted;
        std::uint32_t uiValue;
    } kCases[] = {
        {"5", true, 5},
        {"1", true, 1},
        {"6", false, 6},
        {"0", false, 0},
        {"", false, 0},
        {"9999999999", false, 4294967295u},
        {"4294967296", false, 4294967295u},
    };
    LotInputWin* pkWin = CreateLotInputWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    testwindows::RecordingWin* pkTarget = testwindows::MakeWin(0, 0, 10, 10);
    ASSERT_NE(pkTarget, nullptr);
    char acRefusal[256];
    std::snprintf(acRefusal, sizeof(acRefusal), "%s", GetTextData(LotInputWin::kRefusalText));
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcTyped);
        // Reopening resets the dialog, since an accepted number hid it and a refused one left it
        // open. Delivering and then clearing drops whatever opening caused, so the counts below
        // belong to OK alone.
        pkWin->Open(pkTarget, 7, 5, nullptr);
        Deliver();
        testwindows::Calls().clear();
        m_kHooks.m_kLines.clear();
        // Set after Open, which would overwrite the text with the maximum.
        pkWin->GetInput()->SetText(kCase.pcTyped);
        Press(pkWin, LotInputWin::kOkCommand);
        Deliver();
        // The value read is kept even when it is refused: 6 stays 6.
        EXPECT_EQ(pkWin->GetValue(), kCase.uiValue);
        const std::vector<testwindows::Call> kPosted = Posted();
        if (kCase.bPosted) {
            EXPECT_FALSE(pkWin->IsShow());
            ASSERT_EQ(kPosted.size(), 1u);
            EXPECT_EQ(kPosted[0].m_pkWin, pkTarget);
            EXPECT_EQ(kPosted[0].m_a, 7u);
            EXPECT_EQ(kPosted[0].m_b, kCase.uiValue);
            EXPECT_TRUE(m_kHooks.m_kLines.empty());
        } else {
            EXPECT_TRUE(pkWin->IsShow()) << "the dialog stays open";
            EXPECT_TRUE(kPosted.empty());
            EXPECT_EQ(m_kHooks.m_kLines.size(), 1u) << "the refusal with the maximum";
        }
    }
    Manager().DestroyWindow(pkTarget);
}

// OK refuses 0, so a target that gets 0 with its id can take it as Cancel.
TEST_F(LotInputWinTest, CancelPostsZeroAndAnEditKeyConfirms) {
    LotInputWin* pkWin = CreateLotInputWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    testwindows::RecordingWin* pkTarget = testwindows::MakeWin(0, 0, 10, 10);
    ASSERT_NE(pkTarget, nullptr);
    pkWin->Open(pkTarget, 9, 20, nullptr);
    Deliver();
    testwindows::Calls().clear();
    Press(pkWin, LotInputWin::kCancelCommand);
    Deliver();
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetValue(), 0u);
    std::vector<testwindows::Call> kPosted = Posted();
    ASSERT_EQ(kPosted.size(), 1u);
    EXPECT_EQ(kPosted[0].m_a, 9u);
    EXPECT_EQ(kPosted[0].m_b, 0u);

    // Enter (or Tab or Esc) from the box confirms what it holds.
    pkWin->Open(pkTarget, 9, 20, nullptr);
    Deliver();
    testwindows::Calls().clear();
    pkWin->GetInput()->SetText("12");
    // The second parameter names the box the key came from. 12 is within the maximum of 20, so it
    // is posted just as with OK.
    ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_EDIT_KEY, VK_RETURN,
                                  reinterpret_cast<KtWinMsgParam>(pkWin->GetInput())));
    Deliver();
    kPosted = Posted();
    ASSERT_EQ(kPosted.size(), 1u);
    EXPECT_EQ(kPosted[0].m_b, 12u);

    // Without a target OK only reads the box.
    pkWin->Open(nullptr, 9, 20, nullptr);
    Deliver();
    testwindows::Calls().clear();
    pkWin->GetInput()->SetText("3");
    Press(pkWin, LotInputWin::kOkCommand);
    Deliver();
    // The value is still read and, being within 20, causes no refusal line; with no target there
    // is nothing to post to.
    EXPECT_EQ(pkWin->GetValue(), 3u);
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(m_kHooks.m_kLines.empty());
    Manager().DestroyWindow(pkTarget);
}

// This dialog is shown through the manager and gets no target, so neither command has anyone to
// report to. It is shown again in each pass because the one before hid it.
TEST_F(LotInputWinTest, TheSecondDialogOnlyHides) {
    StackInputWin* pkWin = CreateStackInputWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    for (const std::uint32_t uiCommand : {LotInputWin::kOkCommand, LotInputWin::kCancelCommand}) {
        SCOPED_TRACE(uiCommand);
        ASSERT_TRUE(Manager().ShowWindow(pkWin));
        testwindows::Calls().clear();
        Press(pkWin, uiCommand);
        Deliver();
        EXPECT_FALSE(pkWin->IsShow());
        EXPECT_TRUE(Posted().empty()) << "it has no target";
    }
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    // Here the key comes with no box, and the dialog must hide all the same.
    ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_EDIT_KEY, VK_RETURN, 0));
    Deliver();
    EXPECT_FALSE(pkWin->IsShow());
}

} // namespace
