// The window message ring and its delivery: growth 1, 2, 4 in posting order, clearing a
// window's entries, refused posts, hide then command, destroy then anything, self-posts in the
// next frame, and every kind reaching its handler.

#include <gtest/gtest.h>

#include <vector>

#include "client/ui/KtWinMsgQueue.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using namespace wmtest;

using Windows = std::vector<const KtWin*>;

// Checks the message ring by itself, then the window manager's use of it from a post to the
// handlers. The ring tests use Fake, which turns a number into a window pointer that serves only
// as an identity, since no window lives at that address. The delivery tests post to real windows
// through KtWin::PostWinMsg or PostCommand and run one Deliver as one frame's delivery. The
// handlers log into Calls, which is cleared just before a delivery so that creation and posting
// leave no entries in it. The manager is one shared instance, so state such as the ring's capacity
// can outlast a test.
KtWin* Fake(std::uintptr_t uiValue) {
    return reinterpret_cast<KtWin*>(uiValue);
}

TEST(KtWinMsgQueueTest, ThreePostsGrowTheRingOneTwoFourInPostingOrder) {
    KtWinMsgQueue kQueue;
    EXPECT_EQ(kQueue.GetCapacity(), 1u);
    EXPECT_TRUE(kQueue.IsEmpty());
    // Capacity is 1 here but the count is 0, so At goes by the count and gives null instead of an
    // unused slot.
    EXPECT_EQ(kQueue.At(0), nullptr);
    std::vector<std::uint32_t> kCapacities;
    for (std::uint32_t ui = 1; ui <= 3; ui++) {
        // Each field gets its own multiple: for ui = 2 the entry is window 32, message 2,
        // parameters 20 and 200. Two swapped fields or entries would therefore show in the reads
        // below.
        kQueue.Push(Fake(ui * 16), ui, ui * 10, ui * 100);
        kCapacities.push_back(kQueue.GetCapacity());
    }
    // The ring doubles only when a push finds it full: the first post uses the one slot there is,
    // the second makes it 2, the third 4.
    EXPECT_EQ(kCapacities, (std::vector<std::uint32_t>{1, 2, 4}));
    EXPECT_EQ(kQueue.GetCount(), 3u);
    // Index 3 is inside the four slots but past the three entries.
    EXPECT_EQ(kQueue.At(3), nullptr);
    for (std::uint32_t ui = 1; ui <= 3; ui++) {
        KtWinMsg kMsg{};
        ASSERT_TRUE(kQueue.Take(kMsg));
        EXPECT_EQ(kMsg.m_pkWin, Fake(ui * 16));
        EXPECT_EQ(kMsg.m_uiMessage, ui);
        EXPECT_EQ(kMsg.m_a, ui * 10);
        EXPECT_EQ(kMsg.m_b, ui * 100);
    }
    EXPECT_TRUE(kQueue.IsEmpty());
    // Taking every entry leaves the capacity where it was, so later posts reuse the room.
    EXPECT_EQ(kQueue.GetCapacity(), 4u);
}

TEST(KtWinMsgQueueTest, ClearingAWindowNullsOnlyItsEntries) {
    KtWinMsgQueue kQueue;
    kQueue.Push(Fake(16), 5, 0, 0);
    kQueue.Push(Fake(32), 5, 0, 0);
    kQueue.Push(Fake(16), 6, 0, 0);
    kQueue.ClearWindow(Fake(16));
    // Two entries already have a null window at this point; clearing null must leave the entry of
    // window 32 as it is.
    kQueue.ClearWindow(nullptr);
    EXPECT_EQ(kQueue.At(0)->m_pkWin, nullptr);
    EXPECT_EQ(kQueue.At(1)->m_pkWin, Fake(32));
    EXPECT_EQ(kQueue.At(2)->m_pkWin, nullptr);
    // A cleared entry keeps its place and its message and loses only its window, so the entries
    // behind it do not shift.
    EXPECT_EQ(kQueue.At(2)->m_uiMessage, 6u);
}

class WinMsgDeliveryTest : public WindowManagerTest {
protected:
    static void Deliver() { KtWindowManager::GetInstance().DispatchPostedMessages(); }
};

TEST_F(WinMsgDeliveryTest, EachKindReachesItsHandlerThenOnMessageInPostingOrder) {
    MgrWin* pkWin = Win(0, 0, 10, 10);
    // The manager's ring never shrinks, so an earlier test of the process may have grown it:
    // from its room now it doubles until the six posts fit (1 to 8 in a fresh process).
    const std::uint32_t uiWaiting = Manager().GetMessageQueue().GetCount();
    std::uint32_t uiCapacity = Manager().GetMessageQueue().GetCapacity();
    while (uiCapacity < uiWaiting + 6) {
        uiCapacity *= 2;
    }
    // Kinds 3 to 7 each have a handler of their own, while 44 has none and ends in OnOtherMessage.
    // OnMessage follows in every case, so six posts give twelve calls.
    const std::uint32_t auiKinds[] = {3, 4, 5, 6, 7, 44};
    for (std::uint32_t uiKind : auiKinds) {
        ASSERT_TRUE(KtWin::PostWinMsg(pkWin, uiKind, uiKind + 1, 0));
    }
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), uiWaiting + 6);
    EXPECT_EQ(Manager().GetMessageQueue().GetCapacity(), uiCapacity);
    Calls().clear();
    Deliver();
    std::vector<std::string> kWhat;
    for (const testwindows::Call& kCall : Calls()) {
        kWhat.push_back(kCall.m_kWhat);
    }
    EXPECT_EQ(kWhat, (std::vector<std::string>{
                         "OnEditChanged", "OnMessage:3", "OnEditKey", "OnMessage:4", "OnCommand",
                         "OnMessage:5", "OnUserMessage", "OnMessage:6", "OnChildMouse",
                         "OnMessage:7", "OnOtherMessage:44", "OnMessage:44"}));
    EXPECT_TRUE(Manager().GetMessageQueue().IsEmpty());
}

TEST_F(WinMsgDeliveryTest, ShutdownDropsWhatWasPostedToItsWindows) {
    MgrWin* pkWin = Win(0, 0, 10, 10);
    ASSERT_TRUE(KtWin::PostCommand(pkWin, 1, 0));
    ASSERT_TRUE(KtWin::PostWinMsg(pkWin, KtWin::MSG_HIDE, 0, 0));
    Manager().Shutdown();
    // No Deliver runs in this test, so it is Shutdown itself that empties the queue.
    EXPECT_TRUE(Manager().GetMessageQueue().IsEmpty());
}

TEST_F(WinMsgDeliveryTest, PostingToAWindowThatIsNotRegisteredIsRefused) {
    // The reference keeps the window alive, so the refusal comes from its missing registration and
    // not from a dead object.
    NiRefPtr<MgrWin> spLoose = new MgrWin;
    EXPECT_FALSE(KtWin::PostWinMsg(spLoose, KtWin::MSG_COMMAND, 1, 0));
    EXPECT_FALSE(KtWin::PostCommand(nullptr, 1, 0));
    EXPECT_TRUE(Manager().GetMessageQueue().IsEmpty());
}

TEST_F(WinMsgDeliveryTest, AHiddenWindowStillReceivesTheCommandPostedAfterTheHide) {
    MgrWin* pkWin = Shown(0, 0, 10, 10);
    ASSERT_TRUE(KtWin::PostWinMsg(pkWin, KtWin::MSG_HIDE, 0, 0));
    ASSERT_TRUE(KtWin::PostCommand(pkWin, 9, 1));
    Calls().clear();
    Deliver();
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_TRUE(Manager().GetShownWindows().empty());
    const std::vector<testwindows::Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, 9u);
    EXPECT_EQ(WindowsOf("OnHide"), Windows{pkWin});
}

TEST_F(WinMsgDeliveryTest, NothingPostedToADestroyedWindowIsDelivered) {
    MgrWin* pkByMessage = Shown(0, 0, 10, 10);
    MgrWin* pkByCall = Win(0, 0, 10, 10);
    MgrWin* pkWitness = Win(0, 0, 10, 10);
    // The two victims die at different times: pkByMessage during the delivery, by the entry ahead
    // of its command, and pkByCall before the delivery, with its command already waiting.
    ASSERT_TRUE(KtWin::PostWinMsg(pkByMessage, KtWin::MSG_DESTROY, 0, 0));
    ASSERT_TRUE(KtWin::PostCommand(pkByMessage, 1, 0));
    ASSERT_TRUE(KtWin::PostCommand(pkByCall, 2, 0));
    ASSERT_TRUE(KtWin::PostCommand(pkWitness, 3, 0));
    Manager().DestroyWindow(pkByCall);
    EXPECT_FALSE(KtWin::PostCommand(pkByCall, 4, 0));
    Calls().clear();
    Deliver();
    // The witness was posted last, so its command also proves that the delivery carries on past
    // the dropped entries.
    EXPECT_EQ(WindowsOf("OnCommand"), Windows{pkWitness});
    EXPECT_FALSE(Manager().IsWindowAlive(pkByMessage));
    EXPECT_TRUE(Manager().GetShownWindows().empty());
}

TEST_F(WinMsgDeliveryTest, AWindowPostingToItselfReceivesItInTheNextFrame) {
    MgrWin* pkWin = Win(0, 0, 10, 10);
    // The handler posts again while the delivery is running. A delivery that ran until the ring
    // was empty would never end here, so it has to stop at what was waiting when it began.
    pkWin->m_kOnCommand = [pkWin] { KtWin::PostCommand(pkWin, 7, 0); };
    ASSERT_TRUE(KtWin::PostCommand(pkWin, 7, 0));
    for (std::size_t uiFrame = 1; uiFrame <= 3; uiFrame++) {
        Calls().clear();
        Deliver();
        EXPECT_EQ(CallsNamed("OnCommand").size(), 1u) << uiFrame;
        // The one entry left is the post made by this frame's handler, and it feeds the next
        // round.
        EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 1u);
    }
}

TEST_F(WinMsgDeliveryTest, AHandlerDestroyingItsOwnWindowEndsItsDeliveryCleanly) {
    MgrWin* pkWin = Shown(0, 0, 10, 10);
    pkWin->m_kOnCommand = [pkWin] { KtWindowManager::GetInstance().DestroyWindow(pkWin); };
    ASSERT_TRUE(KtWin::PostCommand(pkWin, 1, 0));
    ASSERT_TRUE(KtWin::PostCommand(pkWin, 2, 0));
    Calls().clear();
    Deliver();
    EXPECT_EQ(CallsNamed("OnCommand").size(), 1u);
    // The first command still gets its OnMessage after OnCommand has destroyed the window; the
    // second command gets neither call.
    EXPECT_EQ(CallsNamed("OnMessage:5").size(), 1u);
    EXPECT_FALSE(Manager().IsWindowAlive(pkWin));
}

} // namespace
