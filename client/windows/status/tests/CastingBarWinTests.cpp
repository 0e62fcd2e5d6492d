// The casting and production bar on the interface data the writer makes: its making from both
// layouts and the failures without the layout or its frame; the fill over 1000 ms (full and the
// end cap lit at 950 ms, the fill at 1000 ms, then the fade-at-end bar fading and the other
// waiting full); a 0 ms start going straight to the fade; the player's becoming busy ending a
// bar once; Stop before any start; the fade in steps of 0.25 s; ClearProgress.

#include "client/windows/status/CastingBarWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

// Fixture that gives the bar its three surroundings: layout files on disk, a player of the test's
// own behind the global player pointer, and a frame clock set by hand. No real time passes; a bar
// moves on only when Frame publishes a time and updates it.
class CastingBarWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kUiData.emplace();
        ASSERT_TRUE(m_kUiData->IsReady());
        // The global pointer is saved before it is replaced, so TearDown can put back what was
        // there; the bar looks at the player through it on each update.
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // Tests that publish no time of their own start their bars at 10 s, which is why their
        // first frames lie at 10.25 or 10.5.
        PublishFrameTime(10.0f);
    }

    void TearDown() override {
        g_PKMAINCHAR = m_pkPlayerBefore;
        m_kUiData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Frame
    //   A frame at fTime: the clock published, then the bar's update.
    static void Frame(CastingBarWin* pkBar, float fTime) {
        // Start takes its start time from the published clock, so the clock and the time given to
        // Update have to agree.
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }

    // A missing cap counts as not shown, so a check for an unlit cap does not prove that the cap
    // exists; the layout test does that.
    static bool CapShown(const KtWinGauge* pkCap) { return pkCap != nullptr && pkCap->IsShow(); }

    std::optional<MsgBoxDataScope> m_kUiData;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(CastingBarWinTest, BothLayoutsMakeAHiddenBarWithItsGauges) {
    for (const bool bProduction : {false, true}) {
        CastingBarWin* pkBar = CreateCastingBarWin(nullptr, bProduction);
        ASSERT_NE(pkBar, nullptr) << bProduction;
        EXPECT_FALSE(pkBar->IsShow());
        EXPECT_FALSE(pkBar->IsEnable()) << "the bar takes no input";
        EXPECT_FALSE(pkBar->IsPlaySound());
        ASSERT_NE(pkBar->GetFillGauge(), nullptr);
        ASSERT_NE(pkBar->GetStartCap(), nullptr);
        ASSERT_NE(pkBar->GetEndCap(), nullptr);
        EXPECT_EQ(pkBar->GetFillGauge()->GetDirection(), KtWinGauge::DIRECTION_FROM_LEFT);
        EXPECT_EQ(pkBar->GetStartTime(), TimedBarWin::kNoStart);
        EXPECT_EQ(pkBar->GetDuration(), 0.0f);
        EXPECT_EQ(pkBar->GetFade(), 0.0f);
        // Centred, four fifths down the screen.
        const KtScreenSize& kScreen = KtGetScreenSize();
        // Halving whole pixels can lose one, hence the tolerance of 2. On a screen 768 high, the
        // vertical centre must lie within 2 of 614.4.
        EXPECT_NEAR(pkBar->GetX() + static_cast<std::int32_t>(pkBar->GetWidth() / 2),
                    kScreen.m_uiWidth / 2.0, 2.0);
        EXPECT_NEAR(pkBar->GetY() + static_cast<std::int32_t>(pkBar->GetHeight() / 2),
                    kScreen.m_uiHeight * 0.8, 2.0);
    }
}

TEST_F(CastingBarWinTest, WithoutItsLayoutOrItsFrameNoBarIsMade) {
    const std::string kFile = m_kUiData->Folder().PathOf("ResMenu/Game/CastingBar.nif");
    ASSERT_TRUE(std::filesystem::remove(kFile));
    // The count is taken after the file is gone and compared after the failed call, so a window
    // registered and then abandoned would be noticed.
    const std::size_t uiWindows = KtWindowManager::GetInstance().GetRegisteredWindows().size();
    EXPECT_EQ(CreateCastingBarWin(nullptr, false), nullptr);
    EXPECT_EQ(KtWindowManager::GetInstance().GetRegisteredWindows().size(), uiWindows);
    // The production layout is another file.
    EXPECT_NE(CreateCastingBarWin(nullptr, true), nullptr);
}

TEST_F(CastingBarWinTest, ASecondFillsOverNinetyFivePercentThenFadesOrWaits) {
    for (const std::uint8_t ucFadeAtEnd : {std::uint8_t{0}, std::uint8_t{1}}) {
        CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
        ASSERT_NE(pkBar, nullptr);
        // The first round leaves the clock at 30 s; setting it back to 20 gives both rounds the
        // same start.
        PublishFrameTime(20.0f);
        pkBar->Start(1000, ucFadeAtEnd);
        EXPECT_EQ(pkBar->GetStartTime(), 20.0f);
        // Start takes milliseconds and the bar keeps seconds: 1000 becomes 1.0.
        EXPECT_FLOAT_EQ(pkBar->GetDuration(), 1.0f);
        EXPECT_TRUE(pkBar->IsShow());
        EXPECT_EQ(pkBar->GetAlpha(), 1.0f);
        // Until the first update the gauge stands at 0 of 1 with both caps dark; the running
        // maximum is set by Update.
        EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), 0.0f);
        EXPECT_EQ(pkBar->GetFillGauge()->GetMaximum(), 1.0f);
        EXPECT_FALSE(CapShown(pkBar->GetStartCap()));
        EXPECT_FALSE(CapShown(pkBar->GetEndCap()));

        Frame(pkBar, 20.5f);
        EXPECT_FLOAT_EQ(pkBar->GetFillGauge()->GetValue(), 0.5f);
        // The value is the elapsed time and the maximum 95 % of the duration, so at half time the
        // gauge shows 0.5 of 0.95, about 53 %, and looks full 50 ms before the end.
        EXPECT_FLOAT_EQ(pkBar->GetFillGauge()->GetMaximum(), 0.95f);
        EXPECT_TRUE(CapShown(pkBar->GetStartCap()));
        EXPECT_FALSE(CapShown(pkBar->GetEndCap()));

        Frame(pkBar, 20.96f);
        EXPECT_TRUE(CapShown(pkBar->GetEndCap())) << "lit from 95 % on";

        // Exactly at the end the fill still runs.
        Frame(pkBar, 21.0f);
        // The value runs past the maximum here, 1.0 against 0.95, and is not cut. The end is
        // reached only when the elapsed time exceeds the duration, and 20 and 21 are exact as
        // floats, so this frame is exactly on the limit.
        EXPECT_FLOAT_EQ(pkBar->GetFillGauge()->GetValue(), 1.0f);
        EXPECT_FLOAT_EQ(pkBar->GetFillGauge()->GetMaximum(), 0.95f);
        EXPECT_GT(pkBar->GetDuration(), 0.0f);

        Frame(pkBar, 21.1f);
        if (ucFadeAtEnd != 0) {
            // A duration of 0 is how the bar marks that nothing is running and the fade may
            // proceed.
            EXPECT_EQ(pkBar->GetDuration(), 0.0f) << "the fade begins";
            EXPECT_LT(pkBar->GetFade(), 1.0f);
            EXPECT_LT(pkBar->GetAlpha(), 1.0f);
        } else {
            EXPECT_GT(pkBar->GetDuration(), 0.0f) << "waits, full";
            // The waiting bar is set to 1 of 1 and keeps its duration, which holds off the fade:
            // nine seconds later it is still opaque.
            EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), 1.0f);
            EXPECT_EQ(pkBar->GetFillGauge()->GetMaximum(), 1.0f);
            EXPECT_TRUE(CapShown(pkBar->GetStartCap()));
            EXPECT_TRUE(CapShown(pkBar->GetEndCap()));
            Frame(pkBar, 30.0f);
            EXPECT_TRUE(pkBar->IsShow());
            EXPECT_EQ(pkBar->GetAlpha(), 1.0f);
            pkBar->ClearProgress();
            EXPECT_EQ(pkBar->GetDuration(), 0.0f);
            // ClearProgress only arms the fade at 1.0; later updates lower it.
            EXPECT_EQ(pkBar->GetFade(), 1.0f);
        }
    }
}

TEST_F(CastingBarWinTest, AStartOfNoTimeGoesStraightToTheFade) {
    CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
    ASSERT_NE(pkBar, nullptr);
    // The second argument is 0, so the fade comes from the zero duration and not from the
    // fade-at-end flag.
    pkBar->Start(0, 0);
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
    Frame(pkBar, 10.25f);
    // The fade falls by elapsed time over 0.5 s: 0.25 s after the start it has gone from 1.0 to
    // 0.5.
    EXPECT_FLOAT_EQ(pkBar->GetFade(), 0.5f);
    EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), 0.0f) << "it never fills";
}

TEST_F(CastingBarWinTest, TheFadeTakesHalfASecondAndEasesOut) {
    CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
    ASSERT_NE(pkBar, nullptr);
    pkBar->Start(5000, 0);
    // Ending a 5 s bar at once shows that the fade does not wait for the remaining time.
    pkBar->ClearProgress();
    Frame(pkBar, 10.25f);
    EXPECT_FLOAT_EQ(pkBar->GetFade(), 0.5f);
    // Alpha is the sine of the fade times a quarter turn, so a fade of 0.5 gives about 0.707: the
    // bar stays fairly opaque at first and drops faster towards the end.
    EXPECT_FLOAT_EQ(pkBar->GetAlpha(), std::sin(3.14159265f / 4.0f));
    EXPECT_TRUE(pkBar->IsShow());
    Frame(pkBar, 10.5f);
    EXPECT_EQ(pkBar->GetFade(), 0.0f);
    EXPECT_EQ(pkBar->GetAlpha(), 0.0f);
    // The update that brings the fade to 0 does not hide the bar; the one that finds it already at
    // 0 does. The times are multiples of 0.25, exact as floats, so the fade can be compared with 0
    // directly.
    EXPECT_TRUE(pkBar->IsShow()) << "hidden on the next update";
    Frame(pkBar, 10.75f);
    EXPECT_FALSE(pkBar->IsShow());
}

// A busy player and a player playing a sequence of family 500000 both end a running bar, once.
TEST_F(CastingBarWinTest, TheBusyOrInterruptedPlayerEndsABarOnce) {
    const std::int32_t iSequenceBefore = m_kPlayer.m_iSequenceId;
    // Each row raises one signal and leaves the other at rest, so either must be enough to end the
    // bar by itself.
    const struct {
        const char* pcCase;
        std::uint8_t ucBusy;
        std::int32_t iSequence;
    } kCases[] = {
        {"busy", 1, iSequenceBefore},
        {"sequence family 500000", 0, 500010},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
        ASSERT_NE(pkBar, nullptr);
        pkBar->Start(2000, 0);
        Frame(pkBar, 10.5f);
        EXPECT_FALSE(pkBar->IsInterrupted());
        const float fShown = pkBar->GetFillGauge()->GetValue();
        m_kPlayer.m_ucBusy = kCase.ucBusy;
        m_kPlayer.m_iSequenceId = kCase.iSequence;
        Frame(pkBar, 10.6f);
        EXPECT_TRUE(pkBar->IsInterrupted());
        EXPECT_EQ(pkBar->GetDuration(), 0.0f);
        // An interruption freezes the gauge at its last value, unlike Stop, which fills it.
        EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), fShown) << "it fades with its fill";
        // The fade starts in the same update that sees the interruption: 0.1 s of 0.5 s is gone,
        // leaving 0.8. The tolerance is there because 10.5 to 10.6 is not exactly 0.1 in floats.
        EXPECT_NEAR(pkBar->GetFade(), 0.8f, 1e-5f);
        // Later frames of the same state do not start the fade again.
        Frame(pkBar, 10.7f);
        // A fade begun anew on this frame would stand at 0.8 again; 0.6 shows that it simply went
        // on.
        EXPECT_NEAR(pkBar->GetFade(), 0.6f, 1e-5f);
        // The next start clears the interruption; the same state ends it at its first frame.
        pkBar->Start(2000, 0);
        EXPECT_FALSE(pkBar->IsInterrupted());
        // The player is still in the interrupting state, so the new bar ends at once; the flag
        // does not have to see the state change.
        Frame(pkBar, 10.8f);
        EXPECT_TRUE(pkBar->IsInterrupted());
        // Both signals go back to rest, or the next bar would be ended at its first frame, where
        // it is expected to be running.
        m_kPlayer.m_ucBusy = 0;
        m_kPlayer.m_iSequenceId = iSequenceBefore;
    }

    // Another family leaves the bar running.
    CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
    ASSERT_NE(pkBar, nullptr);
    pkBar->Start(2000, 0);
    m_kPlayer.m_iSequenceId = 200010;
    Frame(pkBar, 10.5f);
    EXPECT_FALSE(pkBar->IsInterrupted());
    m_kPlayer.m_iSequenceId = iSequenceBefore;
}

TEST_F(CastingBarWinTest, StopBeforeAnyStartShowsAFullBarAndFades) {
    CastingBarWin* pkBar = CreateCastingBarWin(nullptr, false);
    ASSERT_NE(pkBar, nullptr);
    // No start time has been set yet, so Stop must not depend on one: it fills the gauge to 1 of
    // 1, lights both caps and arms the fade at 1.0.
    pkBar->Stop();
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
    EXPECT_EQ(pkBar->GetFade(), 1.0f);
    EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), 1.0f);
    EXPECT_EQ(pkBar->GetFillGauge()->GetMaximum(), 1.0f);
    EXPECT_TRUE(CapShown(pkBar->GetStartCap()));
    EXPECT_TRUE(CapShown(pkBar->GetEndCap()));
    // From there the usual fade applies: 0.25 s of 0.5 s leaves 0.5.
    Frame(pkBar, 10.25f);
    EXPECT_FLOAT_EQ(pkBar->GetFade(), 0.5f);
}

} // namespace
