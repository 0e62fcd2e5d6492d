/*
 * Drives a stat point requester through requests and server answers, checking what is sent, how
 * the player's counts move and what the listeners hear. A request is checked against the scripted
 * player, goes out through the zone send hook under department 4 and stays pending until an
 * accepted answer or a reset frees the requester. Sends are recorded as text, and both listeners
 * write to one log, so their order is checked along with the content. The send hook, the player
 * and the stored requester are global, so a test that replaces one puts it back or empties it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/services/StatPointHooks.h"
#include "client/services/StatPointRequester.h"
#include "client/services/ZoneSend.h"
#include "client/services/tests/ScriptedStatPlayer.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// A requester with a scripted player, a recording send and both listeners.
class StatPointRequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous hook is kept for TearDown. The new one captures this, so leaving it
        // installed would let a later send write into a destroyed fixture.
        m_kPreviousSend =
            SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                   const void* pvBody, std::uint32_t uiLength) {
                // Department, command, then each body byte in decimal: command 92 with the single
                // byte 2 becomes "4/92 2".
                std::string kSent = std::to_string(usDepartment) + "/" + std::to_string(usCommand);
                const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
                for (std::uint32_t i = 0; i < uiLength; i++) {
                    kSent += " " + std::to_string(pucBody[i]);
                }
                m_akSent.push_back(kSent);
            });
        // Both listeners share one string. The further listener is told first, which is why
        // "window" comes before "framework" in every expected log.
        m_kWindow.m_pkLog = &m_kEvents;
        m_kFramework.m_pkLog = &m_kEvents;
        m_kRequester.SetFurtherListener(&m_kWindow);
        m_kRequester.SetListener(&m_kFramework);
    }

    void TearDown() override { SetZoneSendHook(std::move(m_kPreviousSend)); }

    bool Answer(std::uint16_t usCommand, std::vector<std::uint8_t> aucBody) {
        // Answers go in under department 4. An empty body gives length 0, and its data pointer may
        // then be null.
        return m_kRequester.OnNetMessage(4, usCommand, static_cast<std::uint32_t>(aucBody.size()),
                                         aucBody.data());
    }

    ScriptedStatPlayer m_kPlayer;
    RecordingStatListener m_kWindow{"window"};
    RecordingStatListener m_kFramework{"framework"};
    StatPointRequester m_kRequester;
    std::vector<std::string> m_akSent;
    std::string m_kEvents;

private:
    ZoneSendHook m_kPreviousSend;
};

TEST_F(StatPointRequesterTest, TwoQuickClicksSendOneRequestUntilTheAnswer) {
    m_kPlayer.m_iFree = 3;
    EXPECT_TRUE(m_kRequester.RequestIncrease(2));
    // Still refused with two free points to spare, because the first request has not been
    // answered.
    EXPECT_FALSE(m_kRequester.RequestIncrease(2));
    EXPECT_FALSE(m_kRequester.RequestDecrease(2));
    EXPECT_EQ(m_akSent, std::vector<std::string>{"4/92 2"});
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kIncreasePending);

    EXPECT_TRUE(Answer(95, {2}));
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kNonePending);
    EXPECT_EQ(m_kEvents, "window:28:2;framework:28:2;");
    // The text lists the five stats, their total and the free points. The counts move only with
    // the answer: stat 2 goes from 0 to 1, the total from 0 to 1 and the free points from 3 to 2.
    EXPECT_EQ(m_kPlayer.Counts(), "0,0,1,0,0,1,2");
    EXPECT_TRUE(m_kRequester.RequestIncrease(2));
    EXPECT_EQ(m_akSent.size(), 2u);
}

TEST_F(StatPointRequesterTest, AnIncreaseNeedsAFreePointAndAStatOfFiveAtMost) {
    m_kPlayer.m_iFree = 0;
    EXPECT_FALSE(m_kRequester.RequestIncrease(0));
    // The free count is signed, and a negative one must be refused just like zero.
    m_kPlayer.m_iFree = -1;
    EXPECT_FALSE(m_kRequester.RequestIncrease(0));
    m_kPlayer.m_iFree = 1;
    // Stats are numbered 0 to 4, so 5 is the first number refused, and 4 below is the last one
    // taken.
    EXPECT_FALSE(m_kRequester.RequestIncrease(5));
    EXPECT_FALSE(m_kRequester.RequestIncrease(255));
    EXPECT_TRUE(m_akSent.empty());
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kNonePending);
    EXPECT_TRUE(m_kRequester.RequestIncrease(4));
    EXPECT_EQ(m_akSent, std::vector<std::string>{"4/92 4"});
}

TEST_F(StatPointRequesterTest, ADecreaseNeedsTheReloadItemAndAnAllocatedPoint) {
    // Two points on stat 1, with the total set to match. Each refusal below lacks one condition,
    // and none of them may send anything or leave a request pending.
    m_kPlayer.m_aucStats[1] = 2;
    m_kPlayer.m_ucTotal = 2;
    EXPECT_FALSE(m_kRequester.RequestDecrease(1)); // no item in the bag
    m_kPlayer.m_uiReloadItems = 1;
    EXPECT_FALSE(m_kRequester.RequestDecrease(0)); // no point on stat 0
    EXPECT_FALSE(m_kRequester.RequestDecrease(5));
    EXPECT_TRUE(m_akSent.empty());
    EXPECT_TRUE(m_kRequester.RequestDecrease(1));
    EXPECT_EQ(m_akSent, std::vector<std::string>{"4/98 1"});
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kDecreasePending);

    EXPECT_TRUE(Answer(101, {1}));
    EXPECT_EQ(m_kEvents, "window:28:1;framework:28:1;");
    // The mirror of an increase: stat 1 goes from 2 to 1, the total from 2 to 1 and the free
    // points from 0 to 1.
    EXPECT_EQ(m_kPlayer.Counts(), "0,1,0,0,0,1,1");
}

TEST_F(StatPointRequesterTest, ARefusalChangesNoCountAndFreesTheRequester) {
    // 97 refuses an increase and 103 a decrease. The state is set anew in each round, so both
    // start from the same counts.
    for (const std::uint16_t usRefusal : {std::uint16_t{97}, std::uint16_t{103}}) {
        m_kEvents.clear();
        m_kPlayer.m_iFree = 2;
        m_kPlayer.m_aucStats[0] = 1;
        m_kPlayer.m_ucTotal = 1;
        m_kPlayer.m_uiReloadItems = 1;
        ASSERT_TRUE(usRefusal == 97 ? m_kRequester.RequestIncrease(0)
                                    : m_kRequester.RequestDecrease(0));
        const std::string kBefore = m_kPlayer.Counts();
        // The error code is two bytes, low byte first: 0x34, 0x12 is 0x1234, or 4660 in the log.
        EXPECT_TRUE(Answer(usRefusal, {0x34, 0x12}));
        EXPECT_EQ(m_kPlayer.Counts(), kBefore);
        EXPECT_EQ(m_kEvents, "window:24:4660:err: 4660;framework:24:4660:err: 4660;");
        EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kNonePending);
    }
    EXPECT_TRUE(m_kRequester.RequestIncrease(0));
}

TEST_F(StatPointRequesterTest, AnswersNamingNoStatOrCutShortChangeNothing) {
    m_kPlayer.m_iFree = 1;
    ASSERT_TRUE(m_kRequester.RequestIncrease(0));
    const std::string kBefore = m_kPlayer.Counts();
    EXPECT_FALSE(Answer(95, {5}));
    EXPECT_FALSE(Answer(101, {200}));
    EXPECT_FALSE(Answer(95, {}));
    // One byte is too short for the two-byte error code, so even a refusal does not free the
    // requester here.
    EXPECT_FALSE(Answer(97, {1}));
    EXPECT_FALSE(m_kRequester.OnNetMessage(4, 95, 0, nullptr));
    EXPECT_EQ(m_kPlayer.Counts(), kBefore);
    EXPECT_EQ(m_kEvents, "");
    // An answer that is not accepted leaves the request pending, so a later valid one can still
    // complete it.
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kIncreasePending);
}

TEST_F(StatPointRequesterTest, ADecreaseStopsAtZero) {
    m_kPlayer.m_iFree = 4;
    // No request is pending, yet the answer is accepted. Stat 3 is already at 0, so no free point
    // is handed out either, and the 4 stays, but the listeners are still told.
    EXPECT_TRUE(Answer(101, {3}));
    EXPECT_EQ(m_kPlayer.Counts(), "0,0,0,0,0,0,4");
    EXPECT_EQ(m_kEvents, "window:28:3;framework:28:3;");
}

TEST_F(StatPointRequesterTest, OnlyTheFourAnswersOfDepartmentFourAreTaken) {
    EXPECT_FALSE(m_kRequester.OnNetMessage(5, 95, 1, "\x01"));
    // 92 is the request's own command, and 96 and 102 lie between accepted ones. Only 95, 97, 101
    // and 103 are answers.
    EXPECT_FALSE(Answer(92, {1}));
    EXPECT_FALSE(Answer(96, {1}));
    EXPECT_FALSE(Answer(102, {1}));
    EXPECT_EQ(m_kEvents, "");
}

TEST_F(StatPointRequesterTest, WithoutASendOrAPlayerNothingIsRequested) {
    m_kPlayer.m_iFree = 1;
    // An empty hook stands for no connection. The fixture's hook is kept here and put back below,
    // so the later checks still record sends.
    const ZoneSendHook kSend = SetZoneSendHook({});
    {
        DebugOutputCapture kCapture;
        EXPECT_FALSE(m_kRequester.RequestIncrease(0));
        EXPECT_NE(kCapture.Text().find("no send hook"), std::string::npos);
    }
    // A request that could not be sent must not stay pending, since no answer would ever come to
    // free it.
    EXPECT_EQ(m_kRequester.GetPendingState(), StatPointRequester::kNonePending);
    SetZoneSendHook(kSend);
    StatPointPlayer* pkPlayer = SetStatPointPlayer(nullptr);
    EXPECT_FALSE(m_kRequester.RequestIncrease(0));
    EXPECT_TRUE(Answer(95, {0})); // the answer is still taken
    SetStatPointPlayer(pkPlayer);
    EXPECT_TRUE(m_akSent.empty());
}

TEST_F(StatPointRequesterTest, TheGlobalRequesterIsResetWhenStoredAndOnRequest) {
    m_kPlayer.m_iFree = 2;
    auto spkFirst = std::make_shared<StatPointRequester>();
    ASSERT_TRUE(spkFirst->RequestIncrease(0));
    SetStatPointRequester(spkFirst);
    EXPECT_EQ(GetStatPointRequester(), spkFirst);
    EXPECT_EQ(spkFirst->GetPendingState(), StatPointRequester::kNonePending);
    // One reference is the test's and the other belongs to the global slot.
    EXPECT_EQ(spkFirst.use_count(), 2);

    ASSERT_TRUE(spkFirst->RequestIncrease(0));
    ResetStatPointRequest();
    EXPECT_EQ(spkFirst->GetPendingState(), StatPointRequester::kNonePending);

    SetStatPointRequester(std::make_shared<StatPointRequester>());
    EXPECT_EQ(spkFirst.use_count(), 1); // the previous one released
    // An empty slot is allowed, and a reset must then do nothing. It also leaves no requester
    // behind for later tests.
    SetStatPointRequester(nullptr);
    ResetStatPointRequest();
    EXPECT_EQ(GetStatPointRequester(), nullptr);
}

} // namespace
