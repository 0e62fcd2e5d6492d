// The calculator on the interface data the writer makes ("Game\Calculator.nif"): its parts,
// the layouts it cannot do without, the keys' arithmetic (worked in 64 bits, held to the
// maximum) and what OK and cancel post.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/CalculatorWin.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinWindow.h"
#include "tools/uilayout/CalculatorLayout.h"

namespace {

// Fixture for driving a real calculator without mouse or keyboard input: Made builds and registers
// the window, Press sends it a button's command id, and the tests read back the amount, the box
// text or the calls logged by testwindows. The font slot and the call log are global state, so
// SetUp prepares both and TearDown empties the slot again.
class CalculatorWinTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the font slot filled next borrows its font
        // from m_kData.
        inputdlgtest::InputDlgTest::SetUp();
        // The digit labels' font slot shows the box font too.
        GetFontState().aspFonts[CalculatorWin::kDigitFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        // The call log is shared by all tests in the process; entries from an earlier test would
        // otherwise be counted as this one's.
        testwindows::Calls().clear();
    }

    void TearDown() override {
        // Teardown runs in the reverse order of set-up: the window manager shuts down while the
        // font slot is still filled, then the borrowed font pointer is dropped, and only then does
        // the base fixture release its own data.
        Manager().Shutdown();
        GetFontState().aspFonts[CalculatorWin::kDigitFontSlot] = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Made
    //   A registered calculator under the parent; null when Create fails.
    static CalculatorWin* Made(KtWin* pkParent = nullptr) { return CreateCalculatorWin(pkParent); }

    // Children
    //   The window's child windows of class T, in child order.
    template <class T>
    static std::vector<T*> Children(KtWin* pkWin) {
        std::vector<T*> kFound;
        std::int32_t iIndex = 0;
        // The loop never changes iIndex itself; FirstChildWin moves it on to the next child and
        // returns null after the last one.
        while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
            // The cast also accepts classes derived from T, so asking for KtWinImage returns the
            // buttons as well.
            if (T* pkOfClass = NiDynamicCast<T>(pkChild)) {
                kFound.push_back(pkOfClass);
            }
        }
        return kFound;
    }

    // Press
    //   The control's command, delivered as a window message.
    static void Press(CalculatorWin* pkWin, std::uint32_t uiCommand) {
        // The message is handled before SendWinMsg returns, so a caller can check the amount on
        // the next line. A failed ASSERT here leaves only Press; the calling test carries on with
        // its own checks.
        ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_COMMAND, uiCommand, 0));
    }

    // Shown
    //   The amount as the input box should show it.
    static std::string Shown(std::uint32_t uiValue) {
        // The largest amount, 4294967295, takes 10 characters and the terminator, so 16 are
        // enough.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%u", uiValue);
        return acText;
    }
};

TEST_F(CalculatorWinTest, TheDialogIsBuiltFromItsLayoutAndCentred) {
    KtWin* pkParent = Win(0, 0, 1024, 768);
    CalculatorWin* pkWin = Made(pkParent);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "CalculatorWin");
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    EXPECT_EQ(pkWin->GetTexture(), GetSlotTexture(CalculatorWin::kTextureSlot));
    EXPECT_EQ(pkWin->GetValue(), 0u);
    EXPECT_EQ(pkWin->GetResultWin(), nullptr);
    // A throwaway window of the same size is centred with PlaceByRatio, so the expected position
    // carries the same rounding as the real placement instead of a formula repeated here.
    KtWin* pkCentred = Win(0, 0, pkWin->GetWidth(), pkWin->GetHeight());
    pkCentred->PlaceByRatio(1024, 768, 0.5f, 0.5f);
    EXPECT_EQ(pkWin->GetX(), pkCentred->GetX());
    EXPECT_EQ(pkWin->GetY(), pkCentred->GetY());
    EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(kCalculatorFrameRect.width));

    // Every control once, at its node, with its label (plus and minus have none).
    std::map<std::uint32_t, KtWinBut*> kButtons;
    for (KtWinBut* pkButton : Children<KtWinBut>(pkWin)) {
        // emplace reports false for an id already in the map, so two buttons with the same command
        // fail here rather than one hiding the other.
        EXPECT_TRUE(kButtons.emplace(pkButton->GetCommandId(), pkButton).second)
            << pkButton->GetCommandId();
    }
    // OK and cancel are 0 and 1, the ten digits 2 to 11, then 00, M, C, plus and minus 12 to 16:
    // 17 ids in all.
    ASSERT_EQ(kButtons.size(), 17u);
    // A digit's command is 2 plus the digit, so 4 is command 6 and 9 is command 11. The digits are
    // sampled at both ends and in the middle; an empty kLabel means that the button must have no
    // text child.
    const struct {
        std::uint32_t uiCommand;
        UiLayoutRect kRect;
        std::string kLabel;
        bool bBlack;
    } kControls[] = {
        {0, kCalculatorOkRect, GetTextData(CalculatorWin::kOkText), false},
        {1, kCalculatorCancelRect, GetTextData(CalculatorWin::kCancelText), false},
        {2, kCalculatorDigitRects[0], "0", true},
        {6, kCalculatorDigitRects[4], "4", true},
        {11, kCalculatorDigitRects[9], "9", true},
        {12, kCalculatorZerosRect, "00", true},
        {13, kCalculatorMaxRect, "M", true},
        {14, kCalculatorClearRect, "C", true},
        {15, kCalculatorPlusRect, "", false},
        {16, kCalculatorMinusRect, "", false},
    };
    for (const auto& kControl : kControls) {
        SCOPED_TRACE(kControl.uiCommand);
        // Indexing the map inserts a null pointer for an id that is not there, which the next line
        // turns into a failure.
        KtWinBut* pkButton = kButtons[kControl.uiCommand];
        ASSERT_NE(pkButton, nullptr);
        EXPECT_EQ(pkButton->GetX(), kControl.kRect.x);
        EXPECT_EQ(pkButton->GetY(), kControl.kRect.y);
        EXPECT_EQ(pkButton->GetTexture(), pkWin->GetTexture());
        const std::vector<KtWinText*> kLabels = Children<KtWinText>(pkButton);
        // An empty text from the table for OK or cancel would also take this branch and pass as a
        // button without a label; the checks after the loop that both texts are not empty close
        // that gap.
        if (kControl.kLabel.empty()) {
            EXPECT_TRUE(kLabels.empty());
            continue;
        }
        ASSERT_EQ(kLabels.size(), 1u);
        KtWinText* pkLabel = kLabels[0];
        // The comparison below builds on a std::string, which must not be compared with a null
        // character pointer.
        ASSERT_NE(pkLabel->GetText(), nullptr);
        EXPECT_EQ(pkLabel->GetText(), kControl.kLabel);
        EXPECT_FALSE(pkLabel->IsEnable());
        EXPECT_EQ(pkLabel->GetWidth(), pkButton->GetWidth());
        EXPECT_EQ(pkLabel->GetTextNode()->GetAlignFlags(),
                  static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
        // Starting at -1 means that a GetColor which wrote nothing could not be mistaken for
        // black.
        float afColour[3] = {-1.0f, -1.0f, -1.0f};
        pkLabel->GetTextNode()->GetColor(afColour[0], afColour[1], afColour[2]);
        const bool bBlack = afColour[0] == 0.0f && afColour[1] == 0.0f && afColour[2] == 0.0f;
        EXPECT_EQ(bBlack, kControl.bBlack);
    }
    // The display texts of OK and cancel are the table's own.
    EXPECT_STRNE(GetTextData(CalculatorWin::kOkText), "");
    EXPECT_STRNE(GetTextData(CalculatorWin::kCancelText), "");

    // The caption lines: empty, disabled, a font height and 2 tall, one under the other.
    KtWinText* pkFirst = pkWin->GetCaptionLine(0);
    KtWinText* pkSecond = pkWin->GetCaptionLine(1);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    // Valid line indexes are 0 and 1; anything past them gives null.
    EXPECT_EQ(pkWin->GetCaptionLine(2), nullptr);
    // The box font is 16 high, so each line is 18 tall and the second starts 18 below the first.
    const std::uint32_t uiLineHeight = 16 + 2;
    for (KtWinText* pkLine : {pkFirst, pkSecond}) {
        // A caption never set has a null text, unlike the input box further down, which gives an
        // empty string.
        EXPECT_EQ(pkLine->GetText(), nullptr);
        EXPECT_FALSE(pkLine->IsEnable());
        EXPECT_EQ(pkLine->GetX(), kCalculatorTextRect.x);
        EXPECT_EQ(pkLine->GetWidth(), static_cast<std::uint32_t>(kCalculatorTextRect.width));
        EXPECT_EQ(pkLine->GetHeight(), uiLineHeight);
    }
    EXPECT_EQ(pkFirst->GetY(), kCalculatorTextRect.y);
    EXPECT_EQ(pkSecond->GetY(), kCalculatorTextRect.y + static_cast<std::int32_t>(uiLineHeight));
    EXPECT_EQ(pkFirst->GetTextNode()->GetAlignFlags(),
              static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE));
    // Only the centre bit is tested, so the second line may carry other alignment flags, while the
    // first must have exactly the centre flag.
    EXPECT_EQ(pkSecond->GetTextNode()->GetAlignFlags() &
                  static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE),
              0);
    pkWin->SetCaption(1, "Amount");
    pkWin->SetCaption(2, "nowhere");
    EXPECT_STREQ(pkSecond->GetText(), "Amount");

    // The input box: inside its node, digits only, at most 10 characters, empty.
    KtWinInput* pkInput = pkWin->GetInput();
    ASSERT_NE(pkInput, nullptr);
    EXPECT_EQ(pkInput->GetParentWin(), pkWin);
    // The box is inset by 4 on the left and right, hence the width less 8, and by 1 at the top
    // only: y + 1 plus height - 1 ends on the node's own bottom edge.
    EXPECT_EQ(pkInput->GetX(), kCalculatorInputRect.x + 4);
    EXPECT_EQ(pkInput->GetY(), kCalculatorInputRect.y + 1);
    EXPECT_EQ(pkInput->GetWidth(), static_cast<std::uint32_t>(kCalculatorInputRect.width - 8));
    EXPECT_EQ(pkInput->GetHeight(), static_cast<std::uint32_t>(kCalculatorInputRect.height - 1));
    EXPECT_EQ(pkInput->GetStyle(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | ES_NUMBER));
    ASSERT_NE(pkInput->GetEditCtrl(), nullptr);
    // Ten digits are just enough for 4294967295 but also let 9999999999 be typed, so reading the
    // box has to cope with amounts beyond 32 bits.
    EXPECT_EQ(pkInput->GetEditCtrl()->GetMaxLength(), CalculatorWin::kMaxDigits);
    EXPECT_STREQ(pkInput->GetText(), "");

    // The two panels are pictures besides the buttons.
    std::size_t uiPictures = 0;
    for (KtWinImage* pkImage : Children<KtWinImage>(pkWin)) {
        // Buttons are images too and come back in the same list; they are filtered out so that
        // only plain pictures count.
        uiPictures += NiDynamicCast<KtWinBut>(pkImage) == nullptr ? 1u : 0u;
    }
    EXPECT_EQ(uiPictures, 2u);
}

TEST_F(CalculatorWinTest, WithoutARequiredPartCreateFailsLeavingNothing) {
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/Calculator.nif");
    for (const char* pcMissing : {"Frame", "CalTex", "CalNumInput"}) {
        SCOPED_TRACE(pcMissing);
        // Each round rewrites the same file from the full node list, so exactly one node is absent
        // at a time and the rounds do not add up.
        ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kCalculatorNodes, pcMissing));
        EXPECT_EQ(Made(), nullptr);
        // A failed Create must also take back its registration; a half-made window left in the
        // manager would show up here.
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    // A key it lacks is left out.
    ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kCalculatorNodes, "CalNum05"));
    CalculatorWin* pkWin = Made();
    ASSERT_NE(pkWin, nullptr);
    std::vector<std::uint32_t> kCommands;
    for (KtWinBut* pkButton : Children<KtWinBut>(pkWin)) {
        kCommands.push_back(pkButton->GetCommandId());
    }
    EXPECT_EQ(kCommands.size(), 16u);
    // CalNum05 is the digit 5, command 2 + 5 = 7, so 16 of the 17 buttons remain and none of them
    // has that id.
    EXPECT_EQ(std::count(kCommands.begin(), kCommands.end(), 7u), 0);
    // The window has to go before the last part, which expects the manager to hold no windows at
    // all.
    Manager().DestroyWindow(pkWin);

    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    EXPECT_EQ(Made(), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(CalculatorWinTest, WithoutTheSharedTextureCreateFails) {
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Game/MainInterface.tga").c_str()), 0);
    // Deleting the file is not enough while a slot may still hold the loaded texture; releasing
    // the slots forces the next Create back to the disk.
    ReleaseAllSlotTextures();
    EXPECT_EQ(Made(), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(CalculatorWinTest, TheKeysWorkOnTheTypedAmountAndHoldToTheMaximum) {
    constexpr std::uint32_t kTop = 4294967295u;
    constexpr std::uint32_t kZeros = CalculatorWin::kZerosCommand;
    constexpr std::uint32_t kMax = CalculatorWin::kMaxCommand;
    constexpr std::uint32_t kClear = CalculatorWin::kClearCommand;
    constexpr std::uint32_t kPlus = CalculatorWin::kPlusCommand;
    constexpr std::uint32_t kMinus = CalculatorWin::kMinusCommand;
    // Each row gives the maximum, the text put in the box, the keys pressed in order and the
    // amount expected after each key.
    const struct {
        const char* pcWhat;
        std::uint32_t uiMaximum;
        const char* pcTyped;
        std::vector<std::uint32_t> kPresses;
        // Digits append: 25 then 9 gives 259, held to 250. With 00, 37 becomes 3700, then 370000,
        // held to 5000. Near the top, 42949672 * 100 = 4294967200 still fits, while 429496729 * 10
        // + 9 = 4294967299 would wrap to 3 in 32 bits and must instead give 4294967295. Typed
        // 9999999999 reads as 4294967295, so minus leaves 4294967294. Minus does not apply the
        // maximum: 500 becomes 499 with a maximum of 10.
        std::vector<std::uint32_t> kValues;
    } kCases[] = {
        {"digits up to the maximum", 250, "", {2 + 2, 2 + 5, 2 + 9}, {2, 25, 250}},
        {"zeros, then held", 5000, "37", {kZeros, kZeros}, {3700, 5000}},
        {"minus at 0", 100, "0", {kMinus}, {0}},
        {"plus at the maximum", 100, "100", {kPlus}, {100}},
        {"plus on an empty box", 100, "", {kPlus}, {1}},
        {"minus on a typed amount", 100, "75", {kMinus}, {74}},
        {"minus above the maximum is not held", 10, "500", {kMinus}, {499}},
        {"M, minus, C, plus", 50, "7", {kMax, kMinus, kClear, kPlus}, {50, 49, 0, 1}},
        {"zeros past 32 bits", kTop, "99999999", {kZeros}, {kTop}},
        {"zeros just inside 32 bits", kTop, "42949672", {kZeros}, {4294967200u}},
        {"a digit past 32 bits", kTop, "429496729", {2 + 9}, {kTop}},
        {"plus at the largest amount", kTop, "4294967295", {kPlus}, {kTop}},
        {"a typed amount past 32 bits", kTop, "9999999999", {kMinus}, {4294967294u}},
        {"a digit on a maximum of 0", 0, "", {2 + 3}, {0}},
    };
    CalculatorWin* pkWin = Made();
    ASSERT_NE(pkWin, nullptr);
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ASSERT_EQ(kCase.kPresses.size(), kCase.kValues.size());
        // One window serves all rows, so both the maximum and the text are set afresh each time.
        // The typed text itself is not cut to the maximum; only the keys do that.
        pkWin->SetMaximum(kCase.uiMaximum);
        pkWin->GetInput()->SetText(kCase.pcTyped);
        for (std::size_t i = 0; i < kCase.kPresses.size(); i++) {
            SCOPED_TRACE(i);
            Press(pkWin, kCase.kPresses[i]);
            EXPECT_EQ(pkWin->GetValue(), kCase.kValues[i]);
            // A key also rewrites the box, so text and amount must agree; after C the box shows 0
            // and is not left empty.
            EXPECT_EQ(pkWin->GetInput()->GetText(), Shown(kCase.kValues[i]));
        }
    }
}

TEST_F(CalculatorWinTest, OkHidesAndPostsTheAmountToTheResultWindowCancelOnlyHides) {
    const struct {
        const char* pcWhat;
        std::uint32_t uiCommand;
        bool bResultWindow;
        bool bPosted;
    } kCases[] = {
        {"OK with a result window", CalculatorWin::kOkCommand, true, true},
        {"OK without a result window", CalculatorWin::kOkCommand, false, false},
        {"cancel with a result window", CalculatorWin::kCancelCommand, true, false},
    };
    CalculatorWin* pkWin = Made();
    ASSERT_NE(pkWin, nullptr);
    testwindows::RecordingWin* pkResult = testwindows::MakeWin(0, 0, 10, 10);
    ASSERT_NE(pkResult, nullptr);
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        testwindows::Calls().clear();
        pkWin->SetMaximum(1000);
        pkWin->SetResultWin(kCase.bResultWindow ? pkResult : nullptr);
        pkWin->SetResultCommand(77);
        // The keys append to what the box holds. Were 42 still there from the round before, the
        // two presses would make 424 and then 4242, held to 1000, instead of 42.
        pkWin->GetInput()->SetText("");
        Press(pkWin, 2 + 4);
        Press(pkWin, 2 + 2);
        // The window must be visible first, or the check that the button hid it would prove
        // nothing.
        ASSERT_TRUE(Manager().ShowWindow(pkWin));
        ASSERT_TRUE(pkWin->IsShow());
        Press(pkWin, kCase.uiCommand);
        // The result is posted, not sent, so it reaches the other window only when the queue is
        // delivered; the log would still be empty before this.
        Deliver();
        EXPECT_FALSE(pkWin->IsShow());
        const std::vector<testwindows::Call> kPosted = testwindows::CallsNamed("OnCommand");
        if (!kCase.bPosted) {
            EXPECT_TRUE(kPosted.empty());
            continue;
        }
        ASSERT_EQ(kPosted.size(), 1u);
        EXPECT_EQ(kPosted[0].m_pkWin, pkResult);
        // The first value is the command set with SetResultCommand, the second the amount keyed in
        // as 4 and 2.
        EXPECT_EQ(kPosted[0].m_a, 77u);
        EXPECT_EQ(kPosted[0].m_b, 42u);
    }
    // The calculator holds a plain pointer to the result window, so it is cleared before that
    // window is destroyed.
    pkWin->SetResultWin(nullptr);
    Manager().DestroyWindow(pkResult);
}

} // namespace
