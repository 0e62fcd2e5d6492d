// The offset button: the frame and move of each state by frame count, the scripted mouse
// (hover, press, drag out with the watch on, release over it, leave) with its moves, click
// at press, and the factory's failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinOffsetBut.h"
#include "client/ui/tests/ButtonTestSupport.h"

namespace {

using buttontest::kBesideX;
using buttontest::kBesideY;
using buttontest::kButtonX;
using buttontest::kButtonY;
using buttontest::kNowhereX;
using buttontest::kNowhereY;
using buttontest::kOverX;
using buttontest::kOverY;

// Drives an offset button in a dialog and checks the frame it shows, the place it stands at and
// the commands it sends. Some tests set the state directly, others go through Step, which feeds
// one mouse position and left button state and returns the commands that came of it. The button
// moves by the offset from a stored base position, so each check compares with kButtonX and
// kButtonY plus either the whole offset or nothing. The two offsets differ, so a mix-up of the
// axes would show.
constexpr std::int32_t kOffsetX = 2;
constexpr std::int32_t kOffsetY = 3;

class WinOffsetButTest : public buttontest::ButtonTest {
protected:
    // Button
    //   An offset button of uiFrames frames in the dialog, command 21, offset on from its
    //   creation place by (2, 3).
    KtWinOffsetBut* Button(std::uint32_t uiFrames) {
        KtWinOffsetBut* pkButton = KtWinOffsetBut::CreateOffsetButton(
            kButtonX, kButtonY, MakeSet(uiFrames), m_pkDialog, 21, "Offset", 6);
        // A failed creation is handed back as null, so that the caller's ASSERT_NE reports it
        // before anything uses the pointer.
        if (pkButton) {
            pkButton->SetBasePosition(kButtonX, kButtonY);
            pkButton->SetOffset(kOffsetX, kOffsetY);
            pkButton->SetOffsetOn(true);
        }
        return pkButton;
    }
};

TEST_F(WinOffsetButTest, EachStateShowsItsFrameAndMovesByTheOffset) {
    struct Case {
        std::uint32_t uiFrames;
        std::uint32_t uiState;
        std::int32_t iFrame;
        bool bMoved;
    };
    // State 1 moves the button for every frame count, state 2 only from three frames on, and state
    // 3 never. The frame does not decide the move: {1, 1, 0, true} moves on frame 0, and {4, 3, 3,
    // false} stays put on frame 3.
    const Case akCases[] = {
        {1, 1, 0, true},  {1, 2, 0, false}, {1, 3, 0, false}, {2, 1, 1, true},
        {2, 2, 0, false}, {2, 3, 0, false}, {3, 1, 2, true},  {3, 2, 2, true},
        {3, 3, 0, false}, {4, 1, 2, true},  {4, 2, 2, true},  {4, 3, 3, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.uiFrames << " frames, state " << kCase.uiState);
        KtWinOffsetBut* pkButton = Button(kCase.uiFrames);
        ASSERT_NE(pkButton, nullptr);
        pkButton->SetState(kCase.uiState);
        EXPECT_EQ(pkButton->GetState(), kCase.uiState);
        EXPECT_EQ(pkButton->GetFrameIndex(), kCase.iFrame);
        EXPECT_EQ(pkButton->GetX(), kButtonX + (kCase.bMoved ? kOffsetX : 0));
        EXPECT_EQ(pkButton->GetY(), kButtonY + (kCase.bMoved ? kOffsetY : 0));
        // Going back to state 0 must land exactly on the base position, which shows that the
        // offset is taken off again and does not add up over state changes.
        pkButton->SetState(0);
        EXPECT_EQ(pkButton->GetFrameIndex(), 0);
        EXPECT_EQ(pkButton->GetX(), kButtonX);
        EXPECT_EQ(pkButton->GetY(), kButtonY);
        // The next case creates its button at the same place in the same dialog, so this one has
        // to go first.
        Manager().DestroyWindow(pkButton);
    }
}

TEST_F(WinOffsetButTest, WithTheOffsetOffTheButtonStays) {
    KtWinOffsetBut* pkButton = Button(3);
    ASSERT_NE(pkButton, nullptr);
    // Button turns the offset on, so it is switched off here before the first state change.
    pkButton->SetOffsetOn(false);
    pkButton->SetState(1);
    EXPECT_EQ(pkButton->GetX(), kButtonX);
    pkButton->SetState(0);
    EXPECT_EQ(pkButton->GetX(), kButtonX);
}

TEST_F(WinOffsetButTest, FollowsTheScriptedMouseWithItsMoves) {
    struct Script {
        std::int32_t iX, iY;
        bool bLeft;
        std::uint32_t uiState;
        std::int32_t iFrame;
        bool bMoved;
        std::size_t uiCommands;
        bool bCaptured;
        bool bDraggedOut;
    };
    // The capture keeps the pressed look and the offset while the pointer is away. The dragged-out
    // flag, once set, stays on when the pointer comes back and clears only at the release. That
    // release still clicks, so a drag out and back does not cancel the command.
    const Script akSteps[] = {
        {kOverX, kOverY, false, 2, 2, true, 0, false, false},      // hover
        {kOverX, kOverY, true, 1, 2, true, 0, true, false},        // press: capture
        {kNowhereX, kNowhereY, true, 1, 2, true, 0, true, true},   // dragged out
        {kOverX, kOverY, true, 1, 2, true, 0, true, true},         // back over, held
        {kOverX, kOverY, false, 2, 2, true, 1, false, false},      // release over: click
        {kBesideX, kBesideY, false, 0, 0, false, 0, false, false}, // leave
    };
    KtWinOffsetBut* pkButton = Button(3);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetDragOutWatch(true);
    std::size_t uiStep = 0;
    for (const Script& kStep : akSteps) {
        SCOPED_TRACE(testing::Message() << "step " << uiStep++);
        const std::vector<buttontest::Call> kCommands = Step(kStep.iX, kStep.iY, kStep.bLeft);
        EXPECT_EQ(pkButton->GetState(), kStep.uiState);
        EXPECT_EQ(pkButton->GetFrameIndex(), kStep.iFrame);
        EXPECT_EQ(pkButton->GetX(), kButtonX + (kStep.bMoved ? kOffsetX : 0));
        EXPECT_EQ(pkButton->GetY(), kButtonY + (kStep.bMoved ? kOffsetY : 0));
        EXPECT_EQ(kCommands.size(), kStep.uiCommands);
        // Comparing the equality with the flag checks both directions: the capture must be held in
        // steps 1 to 3 and must be gone in the others.
        EXPECT_EQ(g_pkCapturedWin == pkButton, kStep.bCaptured);
        EXPECT_EQ(pkButton->IsDraggedOut(), kStep.bDraggedOut);
    }
    // The button plays no click sound of its own.
    EXPECT_TRUE(m_kSounds.empty());
}

TEST_F(WinOffsetButTest, ClickModeZeroClicksAtThePressWithoutCapture) {
    KtWinOffsetBut* pkButton = Button(3);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetClickMode(KtWinBut::CLICK_AT_PRESS);
    // The command comes with the press itself. The button then shows state 2, not the pressed
    // state, and the release below must not send a second command.
    EXPECT_EQ(Step(kOverX, kOverY, true).size(), 1u);
    EXPECT_NE(g_pkCapturedWin, pkButton);
    EXPECT_FALSE(pkButton->IsPressed());
    EXPECT_EQ(pkButton->GetState(), 2u);
    EXPECT_EQ(Step(kOverX, kOverY, false).size(), 0u);
}

TEST_F(WinOffsetButTest, FactoryWithoutASetMakesNothing) {
    const std::size_t uiBefore = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(KtWinOffsetBut::CreateOffsetButton(0, 0, nullptr, m_pkDialog, 1, nullptr, 0),
              nullptr);
    // An equal count shows that the refused creation left no window behind in the manager.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiBefore);
}

TEST(WinOffsetButFields, OwnerValuesIgnoreIndicesPastThem) {
    KtWinOffsetBut kButton;
    EXPECT_FALSE(kButton.IsOffsetOn());
    EXPECT_FALSE(kButton.IsDragOutWatch());
    EXPECT_FALSE(kButton.GetOwnerFlag());
    kButton.SetOwnerValue(3, 9);
    // kOwnerValueCount is the first index past the end: the write is dropped and the read gives 0.
    // Value 0 is checked as well, so a write that wrapped round to the start would be noticed.
    kButton.SetOwnerValue(KtWinOffsetBut::kOwnerValueCount, 5);
    EXPECT_EQ(kButton.GetOwnerValue(3), 9u);
    EXPECT_EQ(kButton.GetOwnerValue(0), 0u);
    EXPECT_EQ(kButton.GetOwnerValue(KtWinOffsetBut::kOwnerValueCount), 0u);
}

} // namespace
