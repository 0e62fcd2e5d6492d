// The relay window: the commands and edit keys of its children reach its parent once, nothing
// goes out without a parent window, and its two factories.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinRelay.h"
#include "client/ui/tests/ButtonTestSupport.h"

namespace {

using namespace buttontest;

// Checks that a relay window hands commands and edit keys from below it on to its own parent with
// both values unchanged. The relay does not call the parent but posts a new message, so every
// relay on the way costs one more DispatchPostedMessages. The tests therefore look at the log
// after each delivery: empty after the first, filled after the second. The last two tests cover a
// relay without a parent and the placing done by the factories.
class RelayTest : public ButtonTest {};

TEST_F(RelayTest, AButtonUnderARelayReachesTheRelaysParentOnce) {
    KtWinRelay* pkRelay = KtWinRelay::CreateRelay(m_pkDialog);
    ASSERT_NE(pkRelay, nullptr);
    NiRefPtr<KtImageSet> spSet = MakeSet(4);
    // The button's parent is the relay, so the dialog can get the command only if the relay passes
    // it on.
    KtWinBut* pkButton = KtWinBut::CreateButton(kButtonX, kButtonY, spSet, pkRelay, 17, nullptr, 0);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetCommandParam(4);

    Step(kOverX, kOverY, true);
    // The release posts to the relay; its delivery posts on to the dialog.
    EXPECT_TRUE(Step(kOverX, kOverY).empty());
    // Delivers what the relay posted during the last step; only now does the dialog's OnCommand
    // run.
    Manager().DispatchPostedMessages();
    std::vector<Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, m_pkDialog);
    EXPECT_EQ(kCommands[0].m_a, 17u);
    EXPECT_EQ(kCommands[0].m_b, 4u);
    // With the log cleared, one more delivery must bring nothing, which rules out a second copy of
    // the command.
    Calls().clear();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 0u);
}

TEST_F(RelayTest, EditKeysAndCommandsPassOnWithTheirValues) {
    KtWinRelay* pkRelay = KtWinRelay::CreateRelayAt(5, 6, 70, 80, m_pkDialog);
    ASSERT_NE(pkRelay, nullptr);
    struct Case {
        std::uint32_t m_uiMessage;
        const char* m_pcHandler;
    };
    const Case akCases[] = {
        {KtWin::MSG_EDIT_KEY, "OnEditKey"},
        {KtWin::MSG_COMMAND, "OnCommand"},
    };
    // A pointer serves as the second value, so with 64-bit pointers a relay that cut its
    // parameters to 32 bits could be caught.
    const KtWinMsgParam uiSource = reinterpret_cast<KtWinMsgParam>(pkRelay);
    for (const Case& kCase : akCases) {
        Calls().clear();
        ASSERT_TRUE(KtWin::PostWinMsg(pkRelay, kCase.m_uiMessage, 4, uiSource));
        Manager().DispatchPostedMessages();
        // The first delivery reaches only the relay, which leaves no entry in the log; the
        // dialog's copy is still waiting in the queue.
        EXPECT_TRUE(Calls().empty()) << kCase.m_pcHandler;
        Manager().DispatchPostedMessages();
        ASSERT_EQ(Calls().size(), 2u) << kCase.m_pcHandler; // the handler, then OnMessage
        EXPECT_EQ(Calls()[0].m_kWhat, kCase.m_pcHandler);
        EXPECT_EQ(Calls()[0].m_pkWin, m_pkDialog);
        EXPECT_EQ(Calls()[0].m_a, 4u);
        EXPECT_EQ(Calls()[0].m_b, uiSource);
    }
}

TEST_F(RelayTest, ARelayWithoutAParentWindowPassesNothing) {
    KtWinRelay* pkRelay = KtWinRelay::CreateRelay(nullptr);
    ASSERT_NE(pkRelay, nullptr);
    EXPECT_EQ(pkRelay->GetParentWin(), nullptr);
    // SendWinMsg runs the relay's handler at once and returns true even though nothing is passed
    // on, so the queue count below is what shows that no message went out.
    EXPECT_TRUE(KtWin::SendWinMsg(pkRelay, KtWin::MSG_COMMAND, 1, 2));
    EXPECT_TRUE(KtWin::SendWinMsg(pkRelay, KtWin::MSG_EDIT_KEY, 1, 2));
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 0u);
}

TEST_F(RelayTest, TheFactoriesPlaceTheRelay) {
    KtWinRelay* pkRelay = KtWinRelay::CreateRelay(m_pkDialog);
    ASSERT_NE(pkRelay, nullptr);
    EXPECT_EQ(pkRelay->GetParentWin(), m_pkDialog);
    EXPECT_EQ(pkRelay->GetX(), 0);
    EXPECT_EQ(pkRelay->GetY(), 0);
    // CreateRelay takes no place or size and settles for one unit square at the origin.
    EXPECT_EQ(pkRelay->GetWidth(), 1u);
    EXPECT_EQ(pkRelay->GetHeight(), 1u);
    EXPECT_EQ(pkRelay->GetName(), nullptr);
    EXPECT_EQ(pkRelay->GetId(), 0);
    EXPECT_TRUE(Manager().IsWindowAlive(pkRelay));

    KtWinRelay* pkAt = KtWinRelay::CreateRelayAt(5, 6, 70, 80, m_pkDialog);
    ASSERT_NE(pkAt, nullptr);
    EXPECT_EQ(pkAt->GetX(), 5);
    EXPECT_EQ(pkAt->GetY(), 6);
    EXPECT_EQ(pkAt->GetWidth(), 70u);
    EXPECT_EQ(pkAt->GetHeight(), 80u);
    // The relay is shown and enabled straight from the factory, with no separate call to show it.
    EXPECT_TRUE(pkAt->IsShow());
    EXPECT_TRUE(pkAt->IsEnable());
}

} // namespace
