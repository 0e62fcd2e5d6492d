// The right-click button under the scripted mouse: both buttons' clicks and looks, the two
// click modes for the right button, the left button winning a frame with both, the counting
// of the right events, and the factories.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinRClickBut.h"
#include "client/ui/tests/ButtonTestSupport.h"

namespace {

using namespace buttontest;

// Runs the right-click button through scripted frames and checks its look, the capture and the
// commands its parent receives. RunSteps plays a list of steps and returns the commands, while
// Frame and Step play a single one. A press or release is an event with a count in
// g_akMouseButton: the button lowers the count of an event it takes, and windows handled after it
// see what is left. Several tests read those counts from the dialog's mouse-over handler, which
// runs after the button's.
constexpr std::uint32_t kNormal = KtWinBut::STATE_NORMAL;
constexpr std::uint32_t kPressed = KtWinBut::STATE_PRESSED;
constexpr std::uint32_t kOver = KtWinBut::STATE_OVER;

constexpr std::uint32_t kLeftCommand = 21;
// Signed, unlike the left command, because a right command may be negative; the factory test uses
// -4.
constexpr std::int32_t kRightCommand = 22;

class RClickButTest : public ButtonTest {
protected:
    // The left and right parameters differ (5 and 6), so a click that carried the other button's
    // parameter would be caught. A null pkParent gives a button with nobody to send commands to.
    KtWinRClickBut* Button(KtWin* pkParent) {
        NiRefPtr<KtImageSet> spSet = MakeSet(4);
        KtWinRClickBut* pkButton = KtWinRClickBut::CreateFromImageSet(
            kButtonX, kButtonY, spSet, pkParent, kLeftCommand, kRightCommand);
        EXPECT_NE(pkButton, nullptr);
        if (pkButton) {
            pkButton->SetCommandParam(5);
            pkButton->SetRightParam(6);
        }
        return pkButton;
    }
};

TEST_F(RClickButTest, BothButtonsClickWithTheirOwnCommandAndParameter) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiClickMode;
        std::vector<MouseStep> m_kSteps;
        std::vector<std::uintptr_t> m_kCommands; // command id, parameter, ...
    };
    // In the first two cases the button takes the capture at the press and clicks at a release
    // over it. A right release away from the button sends nothing. A right release over it clicks
    // even though the press was elsewhere and no capture was held, so the press is no condition
    // for the click. With CLICK_AT_PRESS the command comes in the first frame, without capture,
    // and the release adds none.
    const Case akCases[] = {
        {"left click",
         KtWinBut::CLICK_AT_RELEASE,
         {{kOverX, kOverY, true, false, kPressed, 1, 0, true},
          {kOverX, kOverY, false, false, kOver, 2, 1, false}},
         {kLeftCommand, 5}},
        {"right click at the release",
         KtWinBut::CLICK_AT_RELEASE,
         {{kOverX, kOverY, false, true, kPressed, 1, 0, true},
          // The pressed flag follows the left button, so holding the right one shows over.
          {kOverX, kOverY, false, true, kOver, 2, 0, true},
          {kOverX, kOverY, false, false, kOver, 2, 1, false}},
         {static_cast<std::uint32_t>(kRightCommand), 6}},
        {"right press dragged off and released elsewhere",
         KtWinBut::CLICK_AT_RELEASE,
         {{kOverX, kOverY, false, true, kPressed, 1, 0, true},
          {kBesideX, kBesideY, false, true, kNormal, 0, 0, true},
          {kBesideX, kBesideY, false, false, kNormal, 0, 0, false}},
         {}},
        {"right release over the button after a press elsewhere",
         KtWinBut::CLICK_AT_RELEASE,
         {{kBesideX, kBesideY, false, true, kNormal, 0, 0, false},
          {kOverX, kOverY, false, true, kOver, 2, 0, false},
          {kOverX, kOverY, false, false, kOver, 2, 1, false}},
         {static_cast<std::uint32_t>(kRightCommand), 6}},
        {"right click at the press",
         KtWinBut::CLICK_AT_PRESS,
         {{kOverX, kOverY, false, true, kOver, 2, 1, false},
          {kOverX, kOverY, false, false, kOver, 2, 0, false}},
         {static_cast<std::uint32_t>(kRightCommand), 6}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        KtWinRClickBut* pkButton = Button(m_pkDialog);
        ASSERT_NE(pkButton, nullptr);
        pkButton->SetClickMode(kCase.m_uiClickMode);
        // Parks the pointer away from the button with nothing held, so that each case starts from
        // the same mouse state whatever the last one left.
        Step(kNowhereX, kNowhereY);
        const std::vector<Call> kCommands = RunSteps(pkButton, kCase.m_kSteps);
        std::vector<std::uintptr_t> kValues;
        for (const Call& kCall : kCommands) {
            EXPECT_EQ(kCall.m_pkWin, m_pkDialog);
            // Flattens each command to its id and parameter: a left click gives {21, 5}, a right
            // click {22, 6}, and a case without a click an empty list. A surplus command would
            // lengthen the list and fail as well.
            kValues.push_back(kCall.m_a);
            kValues.push_back(kCall.m_b);
        }
        EXPECT_EQ(kValues, kCase.m_kCommands);
        Manager().DestroyWindow(pkButton);
    }
}

TEST_F(RClickButTest, ALeftEventInTheSameFrameWinsAndLeavesTheRightOnesForTheWindowsBehind) {
    KtWinRClickBut* pkButton = Button(m_pkDialog);
    ASSERT_NE(pkButton, nullptr);
    // The dialog runs after its button and sees the right events it left.
    std::vector<std::int32_t> kSeen;
    m_pkDialog->m_kOnMouseOver = [&] {
        kSeen = {g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount,
                 g_akMouseButton[KT_MOUSE_RIGHT_RELEASED].m_iCount};
    };
    // Both buttons go down, then up, in the same frames: only the left click fires.
    std::vector<Call> kCommands =
        RunSteps(pkButton, {{kOverX, kOverY, true, true, kPressed, 1, 0, true}});
    // The right press still counts 1 when the dialog runs, so the button took only the left event
    // and left this one alone.
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{1, 0}));
    kCommands = RunSteps(pkButton, {{kOverX, kOverY, false, false, kOver, 2, 1, false}});
    // The same holds in the release frame: the right release is passed over, and the single
    // command is the left one.
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, kLeftCommand);
}

TEST_F(RClickButTest, TheRightEventsTheButtonHandlesAreConsumedOnceTheOthersAreLeft) {
    KtWinRClickBut* pkButton = Button(m_pkDialog);
    ASSERT_NE(pkButton, nullptr);
    std::vector<std::int32_t> kSeen;
    m_pkDialog->m_kOnMouseOver = [&] {
        kSeen = {g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount,
                 g_akMouseButton[KT_MOUSE_RIGHT_RELEASED].m_iCount};
    };
    Frame(kOverX, kOverY, false, true);
    // Both counts are 0 by the time the dialog runs, so a right press handled by the button does
    // not reach the window behind it as well.
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{0, 0}));
    Frame(kOverX, kOverY, false, false);
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{0, 0}));
    // Beside the button (no capture held) nothing is taken.
    Frame(kBesideX, kBesideY, false, true);
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{1, 0}));
    Frame(kBesideX, kBesideY, false, false);
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{0, 1}));

    // A right release off the button while it holds the capture is taken once.
    g_kMousePos = {kBesideX, kBesideY};
    // This part sets the input state by hand and calls ProcessMouse directly, because a scripted
    // frame would not give two releases at once.
    g_pkCapturedWin = pkButton;
    // The count starts at 2 so that taking one event can be told from clearing them all: 1 must
    // remain.
    g_akMouseButton[KT_MOUSE_RIGHT_RELEASED] = {0, 2};
    // Goes in as true, so the false expected below has to come from ProcessMouse.
    bool bHit = true;
    pkButton->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_RIGHT_RELEASED].m_iCount, 1);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_RIGHT_RELEASED].m_ucHandled, 0);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_EQ(pkButton->GetState(), kNormal);
}

TEST_F(RClickButTest, ARightClickWithoutAParentWindowPostsNothing) {
    KtWinRClickBut* pkButton = Button(nullptr);
    ASSERT_NE(pkButton, nullptr);
    // Without a parent there is no dialog to bring the button into the mouse handling, so it is
    // shown as a window of its own.
    ASSERT_TRUE(Manager().ShowWindow(pkButton));
    // Puts the button under the point (610, 305) that both frames use.
    pkButton->SetPosition(600, 300);
    Frame(610, 305, false, true);
    Frame(610, 305, false, false);
    // The count is read after the release frame, when a click would have been posted. The button
    // still goes through its looks and ends in the over state.
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 0u);
    EXPECT_EQ(pkButton->GetState(), kOver);
}

TEST_F(RClickButTest, TheFactoriesMakeEmptyAndImageButtonsWithBothCommands) {
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(KtWinRClickBut::CreateFromImageSet(0, 0, nullptr, m_pkDialog, 1, 2), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);

    KtWinRClickBut* pkEmpty = KtWinRClickBut::Create(kButtonX, kButtonY, 32, 32, m_pkDialog, 3, -4);
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(pkEmpty->GetCommandId(), 3u);
    EXPECT_EQ(pkEmpty->GetRightCommand(), -4);
    // The plain factory takes a size in place of images, so the button has no frames and is still
    // clickable, as the steps below show.
    EXPECT_EQ(pkEmpty->GetFrameCount(), 0u);
    EXPECT_EQ(pkEmpty->GetWidth(), 32u);
    EXPECT_EQ(pkEmpty->GetName(), nullptr);
    EXPECT_EQ(pkEmpty->GetId(), 0);
    // A negative right command id travels as its 32-bit word.
    Step(kOverX, kOverY, false, true);
    const std::vector<Call> kCommands = Step(kOverX, kOverY);
    ASSERT_EQ(kCommands.size(), 1u);
    // -4 as a 32-bit word is 2^32 - 4 = 0xFFFFFFFC. The parameter is pointer-sized, so with 64-bit
    // pointers a sign-extended value would have its upper half set and fail here.
    EXPECT_EQ(kCommands[0].m_a, 0xFFFFFFFCu);
    // No right parameter was set on this button, so it sends 0.
    EXPECT_EQ(kCommands[0].m_b, 0u);

    NiRefPtr<KtWinRClickBut> spCut = new KtWinRClickBut;
    // This button is made with new and not by a static factory, so registering it is the caller's
    // step.
    ASSERT_TRUE(Manager().RegisterWindow(spCut));
    // Three groups of four numbers, one for each frame; the third number steps through 0, 20 and
    // 40, and the count passed below is 3 groups, not 12 numbers.
    const std::int32_t aiRects[] = {0, 40, 0, 20, 0, 40, 20, 20, 0, 40, 40, 20};
    ASSERT_TRUE(
        spCut->CreateFromTextureRects(0, 0, m_spTexture, false, aiRects, 3, m_pkDialog, 8, 9));
    EXPECT_EQ(spCut->GetFrameCount(), 3u);
    EXPECT_EQ(spCut->GetCommandId(), 8u);
    EXPECT_EQ(spCut->GetRightCommand(), 9);
    NiRefPtr<KtWinRClickBut> spNone = new KtWinRClickBut;
    // A null texture makes the creation report false even though the rectangles are valid.
    EXPECT_FALSE(spNone->CreateFromTextureRects(0, 0, nullptr, false, aiRects, 3, nullptr, 8, 9));
}

} // namespace
