// The one-shot timers on the game clock and the delayed framework messages: the fire rule and
// its order, timers scheduled, rescheduled or destroyed around the walk, and the list emptied
// when the in-game framework is left, which deletes the self-owned delayed messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/shell/KtDelayedMessage.h"
#include "client/shell/KtTimer.h"
#include "client/ui/KtFrameWork.h"

namespace {

// One log shared by the timers of all tests, in the order they fire. It outlives the single test,
// so the fixture clears it before and after each one.
std::vector<std::string>& Fired() {
    static std::vector<std::string> s_kFired;
    return s_kFired;
}

// Writes its name to the log before running the hook, so the log shows the firing even when the
// hook reschedules or destroys timers. The name is kept as a pointer and must outlive the timer;
// the tests pass literals.
class NamedTimer : public KtTimer {
public:
    explicit NamedTimer(const char* pcName) : m_pcName(pcName) {}
    void OnTimer() override {
        Fired().push_back(m_pcName);
        if (m_kOnTimer) {
            m_kOnTimer(*this);
        }
    }
    const char* m_pcName;
    // Optional action run inside the timer walk, with the firing timer as its argument. Empty
    // means log only.
    std::function<void(NamedTimer&)> m_kOnTimer;
};

// A framework that records the messages it is delivered.
class MessageFrameWork : public KtFrameWork {
public:
    // Called when the framework's Update delivers a message, not when it is posted, so the record
    // shows delivery order.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override {
        m_kDelivered.push_back({uiMessage, uiParamA, uiParamB});
        return 0;
    }
    std::vector<std::vector<std::uint32_t>> m_kDelivered;
};

// A delayed message that counts its destruction.
class CountedDelayedMessage : public KtDelayedMessage {
public:
    using KtDelayedMessage::KtDelayedMessage;
    ~CountedDelayedMessage() override { ms_iDestroyed++; }
    // Shared by all instances, because a self-deleting message leaves no object to ask afterwards.
    static inline int ms_iDestroyed = 0;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list and the clock are static and carry over between tests. Clearing comes before
        // setting the clock to 0, so that no leftover timer can fire, and the destruction count is
        // zeroed after it, since ClearAll may delete messages.
        KtTimer::ClearAll();
        KtTimer::UpdateAll(0.0f);
        Fired().clear();
        CountedDelayedMessage::ms_iDestroyed = 0;
    }
    void TearDown() override {
        KtTimer::ClearAll();
        KtTimer::UpdateAll(0.0f);
        Fired().clear();
    }
};

using Names = std::vector<std::string>;

TEST_F(TimerTest, ATimerFiresOnceInTheFirstUpdateAtOrAfterItsDueTime) {
    NamedTimer kTimer("a");
    // A timer that has not been scheduled reports -1 as its due time.
    EXPECT_FLOAT_EQ(kTimer.GetDueTime(), -1.0f);
    EXPECT_FALSE(kTimer.IsPending());
    KtTimer::UpdateAll(10.0f);
    // The due time is the clock of the last update plus the delay: 10 + 2 = 12. The update at
    // 11.999 must not fire it, the one at exactly 12 must.
    kTimer.Schedule(2.0f);
    EXPECT_FLOAT_EQ(kTimer.GetDueTime(), 12.0f);
    EXPECT_TRUE(kTimer.IsPending());
    // Frame times, what fired by then.
    const std::pair<float, Names> akFrames[] = {
        {11.0f, {}}, {11.999f, {}}, {12.0f, {"a"}}, {13.0f, {"a"}}, {30.0f, {"a"}}};
    for (const auto& [fTime, kFired] : akFrames) {
        KtTimer::UpdateAll(fTime);
        EXPECT_EQ(Fired(), kFired) << fTime;
    }
    EXPECT_FALSE(kTimer.IsPending());
    EXPECT_FLOAT_EQ(KtTimer::GetClock(), 30.0f);
}

TEST_F(TimerTest, TimersDueInOneUpdateFireInSchedulingOrder) {
    NamedTimer kLate("late"), kEarly("early"), kSame("same"), kLater("later");
    kLate.Schedule(3.0f);
    kEarly.Schedule(1.0f);
    kSame.Schedule(3.0f);
    kLater.Schedule(9.0f);
    KtTimer::UpdateAll(5.0f);
    // The due times are 3, 1 and 3, yet the order is that of the Schedule calls: the walk follows
    // the list and does not sort by due time.
    EXPECT_EQ(Fired(), (Names{"late", "early", "same"}));
    EXPECT_EQ(KtTimer::GetPendingCount(), 1u);
    EXPECT_TRUE(kLater.IsPending());
}

TEST_F(TimerTest, ADelayOfZeroFiresAtTheNextUpdateWithoutTheTimeAdvancing) {
    KtTimer::UpdateAll(4.0f);
    NamedTimer kTimer("zero");
    kTimer.Schedule(0.0f);
    // Schedule itself does not call OnTimer, even for a delay of zero; firing is left to
    // UpdateAll.
    EXPECT_EQ(Fired(), Names{});
    KtTimer::UpdateAll(4.0f);
    EXPECT_EQ(Fired(), (Names{"zero"}));
}

TEST_F(TimerTest, TheDelayCountsFromTheLastUpdate) {
    KtTimer::UpdateAll(100.0f);
    NamedTimer kTimer("t");
    // Scheduled "at" 100.7 by the real clock, but the timer clock still says 100.
    kTimer.Schedule(1.0f);
    EXPECT_FLOAT_EQ(kTimer.GetDueTime(), 101.0f);
    KtTimer::UpdateAll(101.0f);
    EXPECT_EQ(Fired(), (Names{"t"}));
}

TEST_F(TimerTest, ADestroyedTimerLeavesTheListAndNeverFires) {
    NamedTimer kKept("kept");
    kKept.Schedule(1.0f);
    {
        NamedTimer kGone("gone");
        kGone.Schedule(1.0f);
        // Scheduling a pending timer adds a second entry instead of replacing the first, hence
        // three pending entries for two timers. The destructor has to remove both, or the list
        // would keep a pointer to a dead object.
        kGone.Schedule(2.0f);
        EXPECT_EQ(KtTimer::GetPendingCount(), 3u);
    }
    EXPECT_EQ(KtTimer::GetPendingCount(), 1u);
    KtTimer::UpdateAll(5.0f);
    EXPECT_EQ(Fired(), (Names{"kept"}));
}

TEST_F(TimerTest, OnTimerMayRescheduleOrDestroyTimersDuringTheWalk) {
    NamedTimer kFirst("first");
    NamedTimer* pkSecond = new NamedTimer("second");
    NamedTimer kThird("third");
    // The first reschedules itself (positive delay: not in this walk) and destroys the second,
    // which the walk was about to visit.
    kFirst.m_kOnTimer = [&pkSecond](NamedTimer& kSelf) {
        kSelf.Schedule(1.0f);
        delete pkSecond;
        pkSecond = nullptr;
    };
    kFirst.Schedule(0.0f);
    pkSecond->Schedule(0.0f);
    kThird.Schedule(0.0f);
    KtTimer::UpdateAll(1.0f);
    // The third still fires although the entry before it vanished during the walk, and the first
    // appears once because its new entry is left for a later update.
    EXPECT_EQ(Fired(), (Names{"first", "third"}));
    EXPECT_TRUE(kFirst.IsPending());
    // Without the hook the next firing does not schedule the timer again.
    kFirst.m_kOnTimer = nullptr;
    KtTimer::UpdateAll(2.0f);
    EXPECT_EQ(Fired(), (Names{"first", "third", "first"}));
}

TEST_F(TimerTest, ADelayedMessagePostsToItsFrameWorkAndDeletesItself) {
    MessageFrameWork kFrameWork;
    KtTimer::UpdateAll(20.0f);
    // Nobody keeps these pointers: a delayed message lists itself on construction and is deleted
    // after firing. With the clock at 20 they are due at 35, 21 and 21.
    new CountedDelayedMessage(15.0f, 127, &kFrameWork);
    new CountedDelayedMessage(1.0f, 5, &kFrameWork);
    new CountedDelayedMessage(1.0f, 6, nullptr);
    EXPECT_EQ(KtTimer::GetPendingCount(), 3u);
    KtTimer::UpdateAll(21.0f);
    // The message without a framework is destroyed on time like the other one but posts nothing,
    // so two are gone and the ring holds one.
    EXPECT_EQ(CountedDelayedMessage::ms_iDestroyed, 2);
    EXPECT_EQ(kFrameWork.GetMessageRing().GetCount(), 1u);
    KtTimer::UpdateAll(34.9f);
    EXPECT_EQ(CountedDelayedMessage::ms_iDestroyed, 2);
    KtTimer::UpdateAll(35.0f);
    EXPECT_EQ(CountedDelayedMessage::ms_iDestroyed, 3);
    EXPECT_EQ(KtTimer::GetPendingCount(), 0u);
    // Delivered at the framework's next update, both parameters 0.
    EXPECT_TRUE(kFrameWork.m_kDelivered.empty());
    // Posting only fills the ring; Update empties it in posting order, so 5 comes before 127
    // although 127 was created first.
    kFrameWork.Update(35.0f);
    EXPECT_EQ(kFrameWork.m_kDelivered,
              (std::vector<std::vector<std::uint32_t>>{{5, 0, 0}, {127, 0, 0}}));
}

TEST_F(TimerTest, ClearAllDeletesThePendingDelayedMessagesAndForgetsTheOtherTimers) {
    MessageFrameWork kFrameWork;
    NamedTimer kOwned("owned");
    kOwned.Schedule(1.0f);
    auto* pkTwice = new CountedDelayedMessage(1.0f, 1, &kFrameWork);
    pkTwice->Schedule(2.0f); // listed twice: deleted once
    new CountedDelayedMessage(3.0f, 2, &kFrameWork);
    // Four entries for three objects: one for kOwned, two for pkTwice and one for the last
    // message.
    EXPECT_EQ(KtTimer::GetPendingCount(), 4u);
    KtTimer::ClearAll();
    EXPECT_EQ(KtTimer::GetPendingCount(), 0u);
    // ClearAll has to delete the message listed twice just once and leave kOwned, which lives on
    // the stack, undeleted.
    EXPECT_EQ(CountedDelayedMessage::ms_iDestroyed, 2);
    EXPECT_FALSE(kOwned.IsPending());
    KtTimer::UpdateAll(10.0f);
    EXPECT_EQ(Fired(), Names{});
    // The deleted messages were dropped without being posted.
    EXPECT_EQ(kFrameWork.GetMessageRing().GetCount(), 0u);
    // The owner's timer can be scheduled again.
    kOwned.Schedule(0.0f);
    KtTimer::UpdateAll(10.0f);
    EXPECT_EQ(Fired(), (Names{"owned"}));
}

} // namespace
