/*
 * Checks timed actions alone, then in a sequence, then through the player, with times handed in by
 * the tests instead of a real clock. Each action is bound to a recorder that notes the argument
 * and the time of the current update, so a test compares the complete list of calls and sees wrong
 * order, extra firings and missing ones alike. The recorder does not see the time passed to
 * Update, so its own time must be set before the update. An action's first update after a start
 * only takes the time, which is why most runs begin with an update that serves as the zero point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "client/world/fx/ActionSequence.h"
#include "client/world/fx/ActionSequencePlayer.h"
#include "client/world/fx/TimedAction.h"

namespace {

// One call of a bound operation: the argument it was handed and the time of the update that
// fired it.
struct Call {
    std::string kArgument;
    float fTime;

    // Lets whole call lists be compared. The times are compared exactly, which works because the
    // recorded value is a copy of the one the test set, not a computed one.
    bool operator==(const Call&) const = default;
};

// GoogleTest prints a value through this operator when a comparison fails; without it the calls
// would show as raw bytes.
std::ostream& operator<<(std::ostream& kOut, const Call& kCall) {
    return kOut << '"' << kCall.kArgument << "\" at " << kCall.fTime;
}

// Records every call with the time the test set before the update.
struct Recorder {
    TimedAction::Callback Bind() {
        // The callback holds the recorder's address, so the recorder must stay in place and
        // outlive every update of the actions bound to it.
        return [this](const char* pcArgument) { m_kCalls.push_back({pcArgument, m_fNow}); };
    }

    std::vector<Call> m_kCalls;
    float m_fNow = 0.0f;
};

TimedActionPtr MakeAction(float fInterval, const char* pcArgument, Recorder& kRecorder,
                          std::uint32_t uiRepeatCount = 1) {
    TimedActionPtr spAction = new TimedAction;
    // Also sets the timer and leaves no firing pending, so the action does nothing until Start
    // loads the repeat count set below.
    spAction->SetInterval(fInterval);
    spAction->SetArgument(pcArgument);
    spAction->SetCallback(kRecorder.Bind());
    spAction->m_uiRepeatCount = uiRepeatCount;
    return spAction;
}

// Subtracting from a timer that is not a number leaves it so, and its comparison with 0 is false:
// the action stays active without firing.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// --- TimedAction ---

TEST(ActionSequenceTimedAction, FiresOnceItsIntervalHasPassedSinceTheFirstUpdate) {
    // kTimes and kFired run in parallel: entry i of kFired is the result expected from the update
    // at entry i of kTimes.
    struct Case {
        const char* pcName;
        float fInterval;
        std::uint32_t uiRepeatCount;
        std::vector<float> kTimes;
        std::vector<bool> kFired;
        bool bActiveAfter;
    };
    // In the case with three firings, the update at 1.0 takes the time and leaves the timer at 1.
    // Those at 2.0, 3.0 and 4.0 each bring it to 0, fire and add the interval back, and the last
    // one makes the action inactive. The count 0xFFFFFFFF becomes -1 as a signed number, which
    // Tick keeps at -1.
    const Case akCases[] = {
        {"interval 0 fires on the first update", 0.0f, 1, {5.0f, 6.0f}, {true, false}, false},
        {"the first update measures no time",
         2.0f,
         1,
         {100.0f, 101.5f, 102.0f, 103.0f},
         {false, false, true, false},
         false},
        {"three firings per start",
         1.0f,
         3,
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f},
         {false, true, true, true, false, false},
         false},
        {"a repeat count above the signed range fires without end",
         1.0f,
         0xFFFFFFFFu,
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f},
         {false, true, true, true, true, true},
         true},
        {"a repeat count of 0 never fires", 0.0f, 0, {1.0f, 2.0f}, {false, false}, false},
        {"a timer that is not a number never fires", kNaN, 1, {1.0f, 100.0f}, {false, false}, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Recorder kRecorder;
        const TimedActionPtr spAction =
            MakeAction(kCase.fInterval, "step", kRecorder, kCase.uiRepeatCount);
        spAction->Start(true);
        std::vector<bool> kFired;
        std::vector<Call> kExpected;
        for (std::size_t i = 0; i < kCase.kTimes.size(); ++i) {
            kRecorder.m_fNow = kCase.kTimes[i];
            kFired.push_back(spAction->Update(kCase.kTimes[i]));
            if (kCase.kFired[i]) {
                kExpected.push_back({"step", kCase.kTimes[i]});
            }
        }
        EXPECT_EQ(kFired, kCase.kFired);
        EXPECT_EQ(kRecorder.m_kCalls, kExpected);
        EXPECT_EQ(spAction->IsActive(), kCase.bActiveAfter);
    }
}

// The repeat count is loaded only by a start that succeeds, so both the refused start and the stop
// leave the 0 from SetInterval in m_iRemaining.
TEST(ActionSequenceTimedAction, StartAnswersWhetherTheActionRuns) {
    struct Case {
        bool bOn;
        std::uint32_t uiRepeatCount;
        bool bActive;
        std::int32_t iRemaining; // after the start; SetInterval left 0
    };
    const Case akCases[] = {
        {true, 1, true, 1},
        {true, 4, true, 4},
        {true, 0, false, 0},
        {false, 1, false, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message()
                     << "on " << kCase.bOn << ", repeat count " << kCase.uiRepeatCount);
        Recorder kRecorder;
        const TimedActionPtr spAction = MakeAction(0.0f, "step", kRecorder, kCase.uiRepeatCount);
        EXPECT_EQ(spAction->Start(kCase.bOn), kCase.bActive);
        EXPECT_EQ(spAction->IsActive(), kCase.bActive);
        EXPECT_EQ(spAction->m_iRemaining, kCase.iRemaining);
        // With interval 0 an active action fires on its first update, so the result has to equal
        // the active state.
        EXPECT_EQ(spAction->Update(1.0f), kCase.bActive);
    }
}

TEST(ActionSequenceTimedAction, ReplayCountsDownFromTheOvershoot) {
    Recorder kRecorder;
    const TimedActionPtr spAction = MakeAction(2.0f, "step", kRecorder);
    ASSERT_TRUE(spAction->Start(true));
    EXPECT_FALSE(spAction->Update(10.0f));
    // The timer goes from 2.0 to -0.5 and gets the interval back, which leaves 1.5.
    EXPECT_TRUE(spAction->Update(12.5f)); // 0.5 s late
    EXPECT_FALSE(spAction->IsActive());
    EXPECT_FLOAT_EQ(spAction->m_fTimer, 1.5f);

    // The timer is kept across the start: the second firing comes 1.5 s after the first update.
    ASSERT_TRUE(spAction->Start(true));
    EXPECT_FALSE(spAction->Update(20.0f));
    EXPECT_FALSE(spAction->Update(21.4f));
    EXPECT_TRUE(spAction->Update(21.5f));
    EXPECT_EQ(kRecorder.m_kCalls.size(), 2u);
}

TEST(ActionSequenceTimedAction, StoppedNotStartedOrUnboundActions) {
    Recorder kRecorder;
    // Interval 0 would fire on this first update if the action were active, so a false result can
    // only come from the missing start.
    const TimedActionPtr spNeverStarted = MakeAction(0.0f, "step", kRecorder);
    EXPECT_FALSE(spNeverStarted->Update(1.0f));

    const TimedActionPtr spStopped = MakeAction(1.0f, "step", kRecorder);
    spStopped->Start(true);
    // Takes the time with 1.0 left on the timer. The update at 5.0 would be 4 s later and would
    // fire, had the action not been stopped.
    spStopped->Update(1.0f);
    EXPECT_FALSE(spStopped->Start(false));
    EXPECT_FALSE(spStopped->Update(5.0f));
    EXPECT_TRUE(kRecorder.m_kCalls.empty());

    // Without a callback the action still fires and uses up its firing.
    TimedActionPtr spUnbound = new TimedAction;
    spUnbound->SetInterval(0.0f);
    ASSERT_TRUE(spUnbound->Start(true));
    EXPECT_TRUE(spUnbound->Update(1.0f));
    EXPECT_FALSE(spUnbound->IsActive());
}

// --- ActionSequence ---

TEST(ActionSequenceTest, StartAllStartsEveryActionThatCanStart) {
    // The middle action has repeat count 0: it is listed and keeps its place, but StartAll cannot
    // make it active. The null is refused, so the size stays 3 and "c" is at index 2.
    Recorder kRecorder;
    ActionSequencePtr spSequence = new ActionSequence;
    EXPECT_TRUE(spSequence->Add(MakeAction(0.0f, "a", kRecorder)));
    EXPECT_TRUE(spSequence->Add(MakeAction(0.0f, "b", kRecorder, 0)));
    EXPECT_TRUE(spSequence->Add(MakeAction(1.0f, "c", kRecorder)));
    EXPECT_FALSE(spSequence->Add(nullptr));
    ASSERT_EQ(spSequence->GetActions().size(), 3u);
    EXPECT_EQ(spSequence->GetActions()[2]->m_kArgument, "c");
    EXPECT_FALSE(spSequence->AnyActive());

    spSequence->StartAll();
    std::vector<bool> kActive;
    for (const TimedActionPtr& spAction : spSequence->GetActions()) {
        kActive.push_back(spAction->IsActive());
    }
    EXPECT_EQ(kActive, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(spSequence->AnyActive());
}

// --- ActionSequencePlayer ---

class ActionSequencePlayerTest : public testing::Test {
protected:
    // Both sequences have the same shape: a step with interval 0 that fires on the first update
    // and a step that fires 2 s after it. Different arguments tell in the recorded calls which
    // sequence played.
    void SetUp() override {
        m_spPlayer = new ActionSequencePlayer;
        m_spMetamorphosis = new ActionSequence;
        m_spMetamorphosis->Add(MakeAction(0.0f, "Metamorphosis", m_kRecorder));
        m_spMetamorphosis->Add(MakeAction(2.0f, "bird_idle", m_kRecorder));
        ASSERT_TRUE(m_spPlayer->AddSequence("Metamorphosis", m_spMetamorphosis));
        ActionSequencePtr spBack = new ActionSequence;
        spBack->Add(MakeAction(0.0f, "UnMetamorphosis", m_kRecorder));
        spBack->Add(MakeAction(2.0f, "dummy", m_kRecorder));
        ASSERT_TRUE(m_spPlayer->AddSequence("UnMetamorphosis", spBack));
    }

    void UpdateAt(float fTime) {
        // Set before the update, because the callbacks run inside it and copy this time.
        m_kRecorder.m_fNow = fTime;
        m_spPlayer->Update(fTime);
    }

    // Declared first and so destroyed last, after the player and the sequence whose callbacks
    // point to it.
    Recorder m_kRecorder;
    ActionSequencePlayerPtr m_spPlayer;
    ActionSequencePtr m_spMetamorphosis;
};

TEST_F(ActionSequencePlayerTest, PlaysMetamorphosisInTwoSteps) {
    struct Step {
        float fTime;
        std::vector<Call> kCalls; // all calls so far
        bool bPlaying;
    };
    // The update at 10.0 fires the first step and starts the clock of the second, whose timer is
    // 1.5 after 10.5 and 0 at 12.0. That firing leaves no action active, so the player is idle
    // within the same update. The update at 12.1 shows that an idle player adds no call.
    const Step akSteps[] = {
        {10.0f, {{"Metamorphosis", 10.0f}}, true},
        {10.5f, {{"Metamorphosis", 10.0f}}, true},
        {12.0f, {{"Metamorphosis", 10.0f}, {"bird_idle", 12.0f}}, false},
        {12.1f, {{"Metamorphosis", 10.0f}, {"bird_idle", 12.0f}}, false},
    };
    ASSERT_TRUE(m_spPlayer->Play("Metamorphosis"));
    EXPECT_TRUE(m_spPlayer->IsPlaying());
    EXPECT_EQ(m_spPlayer->GetCurrent(), m_spMetamorphosis);
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(testing::Message() << "update at " << kStep.fTime);
        UpdateAt(kStep.fTime);
        EXPECT_EQ(m_kRecorder.m_kCalls, kStep.kCalls);
        EXPECT_EQ(m_spPlayer->IsPlaying(), kStep.bPlaying);
    }
}

// At 10.5 the second step has 1.5 s left. Both refused calls must leave that alone, so that it
// fires at 12.0 as if they had not been made.
TEST_F(ActionSequencePlayerTest, PlayWhilePlayingIsRefusedAndKeepsTheTimers) {
    ASSERT_TRUE(m_spPlayer->Play("Metamorphosis"));
    UpdateAt(10.0f);
    UpdateAt(10.5f);
    EXPECT_FALSE(m_spPlayer->Play("Metamorphosis"));
    EXPECT_FALSE(m_spPlayer->Play("UnMetamorphosis"));
    EXPECT_EQ(m_spPlayer->GetCurrent(), m_spMetamorphosis);

    // A restart would have made this the first update again, measuring nothing.
    UpdateAt(12.0f);
    EXPECT_EQ(m_kRecorder.m_kCalls,
              (std::vector<Call>{{"Metamorphosis", 10.0f}, {"bird_idle", 12.0f}}));
    EXPECT_FALSE(m_spPlayer->IsPlaying());
}

// Names have to match exactly: a different case or a trailing space already makes another name. A
// refused Play leaves the player idle, so the update that follows has nothing to fire.
TEST_F(ActionSequencePlayerTest, AnUnknownNameIsRefused) {
    for (const char* pcName : {"", "Nothing", "metamorphosis", "Metamorphosis "}) {
        SCOPED_TRACE(pcName);
        EXPECT_FALSE(m_spPlayer->Play(pcName));
        EXPECT_FALSE(m_spPlayer->IsPlaying());
        EXPECT_EQ(m_spPlayer->GetSequence(pcName), nullptr);
    }
    UpdateAt(1.0f);
    EXPECT_TRUE(m_kRecorder.m_kCalls.empty());
}

TEST_F(ActionSequencePlayerTest, ADuplicateNameKeepsTheFirst) {
    ActionSequencePtr spSecond = new ActionSequence;
    spSecond->Add(MakeAction(0.0f, "second", m_kRecorder));
    EXPECT_FALSE(m_spPlayer->AddSequence("Metamorphosis", spSecond));
    // AddSequence takes the pointer by value; its copy ends with the call, leaving only the test's
    // own reference.
    EXPECT_EQ(spSecond->GetRefCount(), 1u); // the player let its reference go
    EXPECT_FALSE(m_spPlayer->AddSequence("Empty", nullptr));
    EXPECT_EQ(m_spPlayer->GetSequences().size(), 2u);
    EXPECT_EQ(m_spPlayer->GetSequence("Metamorphosis"), m_spMetamorphosis);

    ASSERT_TRUE(m_spPlayer->Play("Metamorphosis"));
    UpdateAt(10.0f);
    // The call carries the first sequence's argument, not "second", so the map entry was not
    // replaced.
    EXPECT_EQ(m_kRecorder.m_kCalls, (std::vector<Call>{{"Metamorphosis", 10.0f}}));
}

// Play does not look at whether an action could start: it makes the sequence current and returns
// true. Only Update checks for active actions, so a sequence in which nothing starts ends there.
TEST_F(ActionSequencePlayerTest, ARepeatCountOfZeroNeverFires) {
    ActionSequencePtr spStill = new ActionSequence;
    spStill->Add(MakeAction(0.0f, "still", m_kRecorder, 0));
    ASSERT_TRUE(m_spPlayer->AddSequence("Still", spStill));
    ActionSequencePtr spMixed = new ActionSequence;
    spMixed->Add(MakeAction(0.0f, "never", m_kRecorder, 0));
    spMixed->Add(MakeAction(1.0f, "later", m_kRecorder));
    ASSERT_TRUE(m_spPlayer->AddSequence("Mixed", spMixed));

    // Nothing of the sequence starts, yet it plays until the next update finds it idle.
    EXPECT_TRUE(m_spPlayer->Play("Still"));
    EXPECT_TRUE(m_spPlayer->IsPlaying());
    UpdateAt(1.0f);
    EXPECT_FALSE(m_spPlayer->IsPlaying());

    ASSERT_TRUE(m_spPlayer->Play("Mixed"));
    // Takes the time for "later", which then fires 1 s on, at 3.0. "never" has interval 0 and
    // would have been recorded here if it had started.
    UpdateAt(2.0f);
    UpdateAt(3.0f);
    EXPECT_EQ(m_kRecorder.m_kCalls, (std::vector<Call>{{"later", 3.0f}}));
    EXPECT_FALSE(m_spPlayer->IsPlaying());
}

// The second step fires 0.5 s late at 12.5 and keeps 1.5 on its timer, so in the replay it comes
// 1.5 s after the update at 20.0 and not 2 s. The first step has interval 0 and fires at the first
// update both times.
TEST_F(ActionSequencePlayerTest, AReplayCountsDownFromTheOvershoot) {
    ASSERT_TRUE(m_spPlayer->Play("Metamorphosis"));
    UpdateAt(10.0f);
    UpdateAt(12.5f);
    ASSERT_FALSE(m_spPlayer->IsPlaying());

    ASSERT_TRUE(m_spPlayer->Play("Metamorphosis"));
    UpdateAt(20.0f);
    UpdateAt(21.4f);
    EXPECT_TRUE(m_spPlayer->IsPlaying());
    UpdateAt(21.5f);
    EXPECT_EQ(m_kRecorder.m_kCalls, (std::vector<Call>{{"Metamorphosis", 10.0f},
                                                       {"bird_idle", 12.5f},
                                                       {"Metamorphosis", 20.0f},
                                                       {"bird_idle", 21.5f}}));
    EXPECT_FALSE(m_spPlayer->IsPlaying());
}

TEST(ActionSequencePlayerLifetime, ThePlayerReleasesItsSequencesAndActions) {
    // Compared with the count at the end instead of 0, so objects alive before the test do not
    // matter.
    const std::uint32_t uiBefore = NiRefObject::GetLiveObjectCount();
    {
        // Declared before the player and so destroyed after it, since the callbacks point to the
        // recorder.
        Recorder kRecorder;
        ActionSequencePlayerPtr spPlayer = new ActionSequencePlayer;
        ActionSequencePtr spSequence = new ActionSequence;
        spSequence->Add(MakeAction(0.0f, "a", kRecorder));
        spSequence->Add(MakeAction(5.0f, "b", kRecorder));
        spPlayer->AddSequence("S", spSequence);
        // Drops the test's own reference, so that only the player keeps the sequence alive,
        // through its map and, once playing, its current pointer.
        spSequence = nullptr;
        ASSERT_TRUE(spPlayer->Play("S"));
        // Fires "a" and leaves "b" with 5 s to go, so the player is destroyed with an action still
        // active.
        spPlayer->Update(1.0f);
        ASSERT_TRUE(spPlayer->IsPlaying()); // destroyed while playing
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiBefore);
}

} // namespace
