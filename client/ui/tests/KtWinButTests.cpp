// The push button and the close button under the scripted mouse: the looks and their frames,
// the two click modes, checked and disabled buttons, the click sound, the counting of the left
// events, stacked buttons and the factories.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/InterfaceSounds.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/tests/ButtonTestSupport.h"

namespace {

using namespace buttontest;

// A button that logs the states its hook is told of (with the state stored at that moment) and
// counts its bring-to-front calls.
class HookBut : public KtWinBut {
public:
    void BringToFront() override {
        m_uiFronts++;
        KtWinBut::BringToFront();
    }
    // Reads GetState inside the hook, which is how a test can tell whether the new state was
    // stored before or after the call.
    void OnStateChanged(std::uint32_t uiNewState) override {
        m_kHooked.push_back({uiNewState, GetState()});
    }
    struct Hooked {
        std::uint32_t m_uiNew;
        std::uint32_t m_uiStored;
    };
    std::vector<Hooked> m_kHooked;
    std::uint32_t m_uiFronts = 0;
};

class ButTest : public ButtonTest {
protected:
    // Makes a button under the dialog from a set of uiFrames frames. Every button lands on the
    // same spot, so two of them made in one test are stacked.
    KtWinBut* Button(std::uint32_t uiFrames, std::uint32_t uiCommand = 7) {
        NiRefPtr<KtImageSet> spSet = MakeSet(uiFrames);
        KtWinBut* pkButton =
            KtWinBut::CreateButton(kButtonX, kButtonY, spSet, m_pkDialog, uiCommand, "OK", 3);
        // ASSERT_NE needs a function returning void, so a failure is only noted here and each
        // caller asserts on the result before using it.
        EXPECT_NE(pkButton, nullptr);
        return pkButton;
    }
};

TEST_F(ButTest, ANewButtonHasTheDefaultsAndItsOwnRecordUnderTheWindowRecord) {
    EXPECT_EQ(KtWinBut::GetStaticTypeRecord()->GetParent(), KtWin::GetStaticTypeRecord());
    // Never passed through a create call, so these are the constructor's values alone, with no
    // frames at all.
    NiRefPtr<KtWinBut> spButton = new KtWinBut;
    EXPECT_EQ(spButton->GetCommandId(), 0u);
    EXPECT_EQ(spButton->GetCommandParam(), 0u);
    EXPECT_EQ(spButton->GetClickMode(), KtWinBut::CLICK_AT_RELEASE);
    EXPECT_EQ(spButton->GetState(), KtWinBut::STATE_NORMAL);
    EXPECT_FALSE(spButton->IsPressed());
    EXPECT_EQ(spButton->GetFrameCount(), 0u);
    EXPECT_TRUE(spButton->IsClickSound());
    EXPECT_FALSE(spButton->IsChecked());

    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetFrameCount(), 4u);
    EXPECT_EQ(pkButton->GetFrameIndex(), 0);
    EXPECT_EQ(pkButton->GetCommandId(), 7u);
    EXPECT_STREQ(pkButton->GetName(), "OK");
    EXPECT_EQ(pkButton->GetId(), 3);
    EXPECT_EQ(pkButton->GetParentWin(), m_pkDialog);
    // No width was passed in; the button takes it from the frames of its image set.
    EXPECT_EQ(pkButton->GetWidth(), static_cast<std::uint32_t>(kFrameWidth));
}

TEST_F(ButTest, EachStateShowsItsFrameOrFrameZeroWhenTheSetLacksIt) {
    struct Case {
        std::uint32_t m_uiFrames;
        // With three frames, for example, states 0 to 2 show frames 0 to 2, and state 3 falls back
        // to frame 0.
        std::int32_t m_aiFrame[4]; // by state 0..3
    };
    const Case akCases[] = {
        {1, {0, 0, 0, 0}},
        {2, {0, 1, 0, 0}},
        {3, {0, 1, 2, 0}},
        {4, {0, 1, 2, 3}},
    };
    for (const Case& kCase : akCases) {
        KtWinBut* pkButton = Button(kCase.m_uiFrames);
        ASSERT_NE(pkButton, nullptr);
        // Up and down again, so that each state is entered from another one.
        for (std::uint32_t uiState : {1u, 2u, 3u, 0u, 3u, 2u, 1u}) {
            // The run starts at 1 because a new button is already in state 0, and setting the
            // current state again does nothing.
            pkButton->SetState(uiState);
            EXPECT_EQ(pkButton->GetState(), uiState);
            EXPECT_EQ(pkButton->GetFrameIndex(), kCase.m_aiFrame[uiState])
                << kCase.m_uiFrames << " frames, state " << uiState;
        }
        // Removed so that the next case's button does not share its place with this one.
        Manager().DestroyWindow(pkButton);
    }
}

TEST_F(ButTest, AStateAboveThreeIsStoredAndHookedButKeepsTheFrame) {
    HookBut* pkButton = KtCreateWin<HookBut>([&](HookBut& kWin) {
        return kWin.Create(kButtonX, kButtonY, MakeSet(4), m_pkDialog, 1, nullptr, 0);
    });
    ASSERT_NE(pkButton, nullptr);
    // Starting from frame 2 tells keeping the frame apart from falling back to frame 0, which is
    // what a missing frame for states 0 to 3 does.
    pkButton->SetState(KtWinBut::STATE_OVER);
    // Drops the entry logged by the change to the over state.
    pkButton->m_kHooked.clear();

    pkButton->SetState(7);
    EXPECT_EQ(pkButton->GetState(), 7u);
    EXPECT_EQ(pkButton->GetFrameIndex(), 2);
    ASSERT_EQ(pkButton->m_kHooked.size(), 1u);
    // The hook runs before the new state is stored.
    EXPECT_EQ(pkButton->m_kHooked[0].m_uiNew, 7u);
    EXPECT_EQ(pkButton->m_kHooked[0].m_uiStored, KtWinBut::STATE_OVER);

    // The same state again changes nothing and calls no hook.
    pkButton->SetState(7);
    EXPECT_EQ(pkButton->m_kHooked.size(), 1u);
    pkButton->SetState(KtWinBut::STATE_NORMAL);
    EXPECT_EQ(pkButton->GetFrameIndex(), 0);
}

// The scripted-mouse steps: left button only.
constexpr std::uint32_t kNormal = KtWinBut::STATE_NORMAL;
// With a set of four frames the state's value is also its frame index, so the steps below pair
// kPressed with 1, kOver with 2 and kDisabled with 3.
constexpr std::uint32_t kPressed = KtWinBut::STATE_PRESSED;
constexpr std::uint32_t kOver = KtWinBut::STATE_OVER;
constexpr std::uint32_t kDisabled = KtWinBut::STATE_DISABLED;

class ButMouseTest : public ButTest {
protected:
    // A step gives the mouse position and buttons, then what must hold after it: state, frame, the
    // number of commands delivered during that step, and whether the button holds the press.
    void Run(KtWinBut* pkButton, const std::vector<MouseStep>& kSteps) {
        RunSteps(pkButton, kSteps);
    }
};

TEST_F(ButMouseTest, TheLooksFollowTheMouseAndAReleaseOverTheButtonClicksOnce) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    // The parameter does not affect the looks; the test for the posted command checks that it
    // arrives.
    pkButton->SetCommandParam(42);
    Run(pkButton, {
                      {kBesideX, kBesideY, false, false, kNormal, 0, 0, false},
                      {kOverX, kOverY, false, false, kOver, 2, 0, false},
                      {kOverX, kOverY, true, false, kPressed, 1, 0, true},
                      {kOverX, kOverY, true, false, kPressed, 1, 0, true},
                      // Moving off while held shows the over look; back shows pressed.
                      {kBesideX, kBesideY, true, false, kOver, 2, 0, true},
                      {kOverX, kOverY, true, false, kPressed, 1, 0, true},
                      {kOverX, kOverY, false, false, kOver, 2, 1, false},
                      {kOverX, kOverY, false, false, kOver, 2, 0, false},
                      {kBesideX, kBesideY, false, false, kNormal, 0, 0, false},
                  });
    // One sound for the whole run: neither the press, the repeated held step nor the return to the
    // button adds another.
    EXPECT_EQ(m_kSounds, std::vector<std::uint32_t>{kButtonSoundEntry});
}

TEST_F(ButMouseTest, TheClickPostsTheCommandIdAndParameterToTheParent) {
    KtWinBut* pkButton = Button(4, 11);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetCommandParam(0x1234);
    // Step also delivers the posted messages, while Frame only runs the mouse. The release below
    // uses Frame so that the command can be seen still waiting in the queue.
    Step(kOverX, kOverY, true);
    // Posted at the release, delivered at the next delivery.
    Frame(kOverX, kOverY, false);
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    Manager().DispatchPostedMessages();
    const std::vector<Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, m_pkDialog);
    EXPECT_EQ(kCommands[0].m_a, 11u);
    EXPECT_EQ(kCommands[0].m_b, 0x1234u);
}

TEST_F(ButMouseTest, APressDraggedOffAndReleasedElsewhereDoesNotClick) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    // The press is still held while the mouse is away, as the last flag shows. The release there
    // ends it without a command, and the extra step shows that none follows late.
    Run(pkButton, {
                      {kOverX, kOverY, true, false, kPressed, 1, 0, true},
                      {kBesideX, kBesideY, true, false, kOver, 2, 0, true},
                      {kBesideX, kBesideY, false, false, kNormal, 0, 0, false},
                      {kBesideX, kBesideY, false, false, kNormal, 0, 0, false},
                  });
    EXPECT_TRUE(m_kSounds.empty());
}

TEST_F(ButMouseTest, AReleaseOverTheButtonAfterAPressElsewhereClicks) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    // The button never took this press, so it shows the over look and not the pressed one while
    // the mouse is held over it. The release alone still counts as a click.
    Run(pkButton, {
                      {kBesideX, kBesideY, true, false, kNormal, 0, 0, false},
                      {kOverX, kOverY, true, false, kOver, 2, 0, false},
                      {kOverX, kOverY, false, false, kOver, 2, 1, false},
                  });
}

TEST_F(ButMouseTest, ClickModeZeroClicksAtThePressAndNotAtTheRelease) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetClickMode(KtWinBut::CLICK_AT_PRESS);
    // The command arrives in the press step itself. The button neither takes the press nor shows
    // the pressed look, so holding and releasing add nothing.
    Run(pkButton, {
                      {kOverX, kOverY, true, false, kOver, 2, 1, false},
                      {kOverX, kOverY, true, false, kOver, 2, 0, false},
                      {kOverX, kOverY, false, false, kOver, 2, 0, false},
                  });
    EXPECT_FALSE(pkButton->IsPressed());
    EXPECT_EQ(m_kSounds, std::vector<std::uint32_t>{kButtonSoundEntry});
}

TEST_F(ButMouseTest, ACheckedButtonShowsItsPressedFrameAnywhereAndStillClicks) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetChecked(true);
    EXPECT_TRUE(pkButton->IsChecked());
    // Being checked affects only the look: the frame is 1 even beside the button, yet the last
    // flag is true only during the real press.
    Run(pkButton, {
                      {kBesideX, kBesideY, false, false, kPressed, 1, 0, false},
                      {kOverX, kOverY, false, false, kPressed, 1, 0, false},
                      {kOverX, kOverY, true, false, kPressed, 1, 0, true},
                      {kOverX, kOverY, false, false, kPressed, 1, 1, false},
                  });
    // SetStuckDown clears the same flag that SetChecked set.
    pkButton->SetStuckDown(false);
    EXPECT_FALSE(pkButton->IsChecked());
    // A mouse step is run before the state is read, since that is where the look is worked out
    // again.
    Step(kBesideX, kBesideY);
    EXPECT_EQ(pkButton->GetState(), KtWinBut::STATE_NORMAL);
}

TEST_F(ButMouseTest, ADisabledButtonKeepsItsFrameIsNotClickedAndNotBroughtToTheFront) {
    HookBut* pkButton = KtCreateWin<HookBut>([&](HookBut& kWin) {
        return kWin.Create(kButtonX, kButtonY, MakeSet(4), m_pkDialog, 1, nullptr, 0);
    });
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetEnable(false);
    // Disabling changes the state at once, without waiting for a mouse step.
    EXPECT_EQ(pkButton->GetState(), kDisabled);
    EXPECT_EQ(pkButton->GetFrameIndex(), 3);
    Run(pkButton, {
                      {kOverX, kOverY, false, false, kDisabled, 3, 0, false},
                      {kOverX, kOverY, true, false, kDisabled, 3, 0, false},
                      {kOverX, kOverY, true, false, kDisabled, 3, 0, false},
                      {kOverX, kOverY, false, false, kDisabled, 3, 0, false},
                  });
    // A press normally brings the button forward, so a count of zero shows that the disabled
    // button ignored it entirely.
    EXPECT_EQ(pkButton->m_uiFronts, 0u);
    EXPECT_FALSE(pkButton->IsPressed());
    EXPECT_TRUE(m_kSounds.empty());

    // Enabling changes no state; the next mouse step does, and a press now brings it forward.
    pkButton->SetEnable(true);
    EXPECT_EQ(pkButton->GetState(), kDisabled);
    Step(kOverX, kOverY);
    EXPECT_EQ(pkButton->GetState(), kOver);
    Step(kOverX, kOverY, true);
    // Only that the count has grown matters here, not how often one press calls it.
    EXPECT_GT(pkButton->m_uiFronts, 0u);
    // Ends the press first, so that the dialog disables a button that is not being held.
    Step(kOverX, kOverY, false);

    // A dialog disabling its buttons gives them the disabled look.
    m_pkDialog->SetEnableButtons(false);
    EXPECT_EQ(pkButton->GetState(), kDisabled);
    EXPECT_EQ(pkButton->GetFrameIndex(), 3);
}

TEST_F(ButMouseTest, TheClickSoundPlaysEntryFourOncePerClickWhileItIsOn) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    Step(kOverX, kOverY, true);
    Step(kOverX, kOverY, false);
    EXPECT_EQ(m_kSounds, std::vector<std::uint32_t>{kButtonSoundEntry});

    pkButton->SetClickSound(false);
    Step(kOverX, kOverY, true);
    // The click still delivers its one command; the sound count stays at the 1 left by the first
    // click.
    EXPECT_EQ(Step(kOverX, kOverY, false).size(), 1u);
    EXPECT_EQ(m_kSounds.size(), 1u);
}

TEST_F(ButMouseTest, AButtonWithoutAParentPostsNothingButStillPlaysItsSound) {
    NiRefPtr<KtImageSet> spSet = MakeSet(4);
    KtWinBut* pkButton = KtWinBut::CreateButton(600, 300, spSet, nullptr, 9, nullptr, 0);
    ASSERT_NE(pkButton, nullptr);
    // Nothing above this button shows it, so it has to be shown as a top window before it can meet
    // the mouse.
    ASSERT_TRUE(Manager().ShowWindow(pkButton));
    Frame(610, 305, true);
    // Empties the queue after the press, so the count of 0 below speaks for the release alone.
    Manager().DispatchPostedMessages();
    Frame(610, 305, false);
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 0u);
    // The release is handled in full even though there is no parent to tell.
    EXPECT_EQ(pkButton->GetState(), KtWinBut::STATE_OVER);
    EXPECT_EQ(m_kSounds, std::vector<std::uint32_t>{kButtonSoundEntry});
}

TEST_F(ButMouseTest, TheButtonLeavesLeftHeldAndConsumesItsPressAndReleaseOnce) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    // The dialog runs after its button; it sees what the button left.
    std::vector<std::int32_t> kSeen;
    // Records the three counts at the moment the dialog's turn comes, within the same frame.
    m_pkDialog->m_kOnMouseOver = [&] {
        kSeen = {g_akMouseButton[KT_MOUSE_LEFT_HELD].m_iCount,
                 g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount,
                 g_akMouseButton[KT_MOUSE_LEFT_RELEASED].m_iCount};
    };
    Frame(kOverX, kOverY, true);
    // Held stays at 1 for the windows behind, while the press count has already been taken down to
    // 0.
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{1, 0, 0}));
    Frame(kOverX, kOverY, false);
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{0, 0, 0}));
    // Beside the button nothing is consumed by it.
    kSeen.clear();
    Frame(kBesideX, kBesideY, true);
    // Here the press count is still 1, so the dialog can react to a press that missed the button.
    EXPECT_EQ(kSeen, (std::vector<std::int32_t>{1, 1, 0}));
}

TEST_F(ButMouseTest, AReleaseOffTheButtonWhileItHoldsTheCaptureIsConsumedOnce) {
    KtWinBut* pkButton = Button(4);
    ASSERT_NE(pkButton, nullptr);
    // The state is set by hand and ProcessMouse called directly, because the scripted frames would
    // not give two releases at once.
    g_kMousePos = {kBesideX, kBesideY};
    g_pkCapturedWin = pkButton;
    g_akMouseButton[KT_MOUSE_LEFT_RELEASED] = {0, 2};
    // Starts as true so that the button has to clear it, the mouse being beside it.
    bool bHit = true;
    pkButton->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    // Two releases went in and one is left: the button takes only the one that ends its capture
    // and leaves the other to the windows behind.
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_RELEASED].m_iCount, 1);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
}

TEST_F(ButMouseTest, OfTwoStackedButtonsOnlyTheFrontOneTakesThePress) {
    KtWinBut* pkBack = Button(4, 1);
    // Made later on the same spot, so it lies in front of the first.
    KtWinBut* pkFront = Button(4, 2);
    ASSERT_NE(pkBack, nullptr);
    ASSERT_NE(pkFront, nullptr);
    Step(kOverX, kOverY, true);
    EXPECT_EQ(pkFront->GetState(), KtWinBut::STATE_PRESSED);
    EXPECT_EQ(g_pkCapturedWin, pkFront);
    // The front button uses up the press, so the one behind finds none to react to.
    EXPECT_FALSE(pkBack->IsPressed());
    const std::vector<Call> kCommands = Step(kOverX, kOverY, false);
    ASSERT_EQ(kCommands.size(), 1u);
    // The command id tells the buttons apart: 2 is the front one's, and the single entry shows
    // that the other did not click too.
    EXPECT_EQ(kCommands[0].m_a, 2u);
}

TEST_F(ButMouseTest, TheCloseButtonHidesItsParentAtTheNextDelivery) {
    NiRefPtr<KtImageSet> spSet = MakeSet(3);
    KtWinCloseBut* pkClose =
        KtWinCloseBut::CreateCloseButton(kButtonX, kButtonY, spSet, m_pkDialog);
    ASSERT_NE(pkClose, nullptr);
    EXPECT_EQ(pkClose->GetCommandId(), 0u);
    EXPECT_EQ(pkClose->GetName(), nullptr);
    EXPECT_EQ(pkClose->GetId(), 0);
    EXPECT_EQ(pkClose->GetFrameCount(), 3u);
    Step(kOverX, kOverY, true);
    // Frame leaves the message in the queue, so the dialog is still shown right after the release.
    // Hiding it only at delivery keeps it from vanishing in the middle of its own mouse walk.
    Frame(kOverX, kOverY, false);
    EXPECT_TRUE(m_pkDialog->IsShow());
    Manager().DispatchPostedMessages();
    EXPECT_FALSE(m_pkDialog->IsShow());
    // Closing does not go through the command path: the parent is hidden directly and gets no
    // command, not even one with id 0.
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    EXPECT_EQ(CallsNamed("OnHide").size(), 1u);
    EXPECT_EQ(m_kSounds, std::vector<std::uint32_t>{kButtonSoundEntry});
}

TEST_F(ButTest, TheFactoriesRegisterWhatTheyMakeAndNothingOnFailure) {
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(KtWinBut::CreateButton(0, 0, nullptr, m_pkDialog, 1, nullptr, 0), nullptr);
    EXPECT_EQ(KtWinCloseBut::CreateCloseButton(0, 0, nullptr, m_pkDialog), nullptr);
    // A failed creation must leave no trace, neither an entry in the manager nor a child under the
    // dialog.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    EXPECT_EQ(m_pkDialog->GetChildCount(), 0u);

    KtWinBut* pkArea = KtWinBut::CreateButtonNoImage(5, 6, 30, 12, m_pkDialog, 4, "Area", 8);
    ASSERT_NE(pkArea, nullptr);
    EXPECT_TRUE(Manager().IsWindowAlive(pkArea));
    EXPECT_EQ(pkArea->GetFrameCount(), 0u);
    // With no frames the index is -1, not 0, and the size comes from the arguments.
    EXPECT_EQ(pkArea->GetFrameIndex(), -1);
    EXPECT_EQ(pkArea->GetWidth(), 30u);
    EXPECT_EQ(pkArea->GetCommandId(), 4u);
    EXPECT_EQ(pkArea->GetId(), 8);
    // Without frames the looks change nothing on screen.
    pkArea->SetState(KtWinBut::STATE_OVER);
    EXPECT_EQ(pkArea->GetFrameIndex(), -1);
    // Exactly one more than at the start: the failed calls added nothing and the successful one a
    // single entry.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered + 1);
}

TEST_F(ButTest, AnImagelessButtonClicksOverItsRectangle) {
    // With no image to measure, the 40 x 20 passed here is the whole area that reacts to the
    // mouse.
    KtWinBut* pkArea =
        KtWinBut::CreateButtonNoImage(kButtonX, kButtonY, 40, 20, m_pkDialog, 4, nullptr, 0);
    ASSERT_NE(pkArea, nullptr);
    Step(kOverX, kOverY, true);
    EXPECT_EQ(pkArea->GetState(), KtWinBut::STATE_PRESSED);
    EXPECT_EQ(Step(kOverX, kOverY, false).size(), 1u);
}

TEST_F(ButTest, CreateFromTextureRectsCutsOneFramePerRectangle) {
    // Four numbers per rectangle, so these eight make two frames; they differ only in the third
    // number, 0 against 20.
    const std::int32_t aiRects[] = {0, 40, 0, 20, 0, 40, 20, 20};
    NiRefPtr<KtWinBut> spButton = new KtWinBut;
    // The button is made with plain new and not by a factory, so the test registers it itself
    // before creating it.
    ASSERT_TRUE(Manager().RegisterWindow(spButton));
    ASSERT_TRUE(spButton->CreateFromTextureRects(kButtonX, kButtonY, m_spTexture, false, aiRects, 2,
                                                 m_pkDialog, 5));
    EXPECT_EQ(spButton->GetFrameCount(), 2u);
    EXPECT_EQ(spButton->GetCommandId(), 5u);
    EXPECT_EQ(spButton->GetName(), nullptr);
    spButton->SetState(KtWinBut::STATE_PRESSED);
    // The second rectangle became frame 1, the one for the pressed state.
    EXPECT_EQ(spButton->GetFrameIndex(), 1);

    NiRefPtr<KtWinBut> spNone = new KtWinBut;
    // A missing texture and an empty list of rectangles are each refused on their own.
    EXPECT_FALSE(spNone->CreateFromTextureRects(0, 0, nullptr, false, aiRects, 2, nullptr, 5));
    EXPECT_FALSE(spNone->CreateFromTextureRects(0, 0, m_spTexture, false, aiRects, 0, nullptr, 5));
}

} // namespace
