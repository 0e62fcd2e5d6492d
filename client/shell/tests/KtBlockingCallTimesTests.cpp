/*
 * Checks which blocking calls are told to the installed observer, and that their durations are
 * never negative. The fixture installs a recording function before each test, and that function
 * appends to two file-level vectors which the tests then read back. One test drives a loopback
 * connection through connect and close, the other builds timers directly with the observer removed
 * and then put back.
 */
#include "client/shell/KtBlockingCallTimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/shell/KtNetConnection.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

std::vector<KtBlockingCall> s_kCalls;
std::vector<std::int64_t> s_kTimes;

// The observer is a plain function pointer with no fixture to write to, so its results go to
// file-level vectors.
void Record(KtBlockingCall eCall, std::int64_t iNanoseconds) {
    s_kCalls.push_back(eCall);
    s_kTimes.push_back(iNanoseconds);
}

class BlockingCallTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vectors outlive each fixture, so calls left by an earlier test would otherwise be
        // counted in this one.
        s_kCalls.clear();
        s_kTimes.clear();
        m_pfnPrevious = SetBlockingCallObserver(&Record);
    }
    void TearDown() override { SetBlockingCallObserver(m_pfnPrevious); }

    KtBlockingCallObserver m_pfnPrevious = nullptr;
};

TEST_F(BlockingCallTimesTest, AConnectAndACloseAreToldWithTheirTimes) {
    SocketLayer kSocketLayer;
    ScriptedPeer kPeer{ScrambleTable()};
    ASSERT_TRUE(kPeer.IsListening());
    kPeer.Accept();
    NiRefPtr<KtNetConnection> spConnection = new KtNetConnection;
    ASSERT_TRUE(ConnectLoopback(*spConnection, kPeer.GetPort()));
    // Connected already: nothing blocks, nothing is told.
    EXPECT_TRUE(spConnection->ConnectStored());
    // The peer ends first, so the timed close has no answer to wait for.
    kPeer.Finish();
    spConnection->Close();
    // Closed already: nothing is told either.
    spConnection->Close();
    // Exactly two entries in this order: a report from the second connect or the second close
    // would make the vector longer and fail here.
    EXPECT_EQ(s_kCalls,
              (std::vector<KtBlockingCall>{KtBlockingCall::Connect, KtBlockingCall::Close}));
    for (std::int64_t iTime : s_kTimes) {
        EXPECT_GE(iTime, 0);
    }
}

TEST_F(BlockingCallTimesTest, NothingIsToldWithoutAnObserver) {
    SetBlockingCallObserver(nullptr);
    { const KtBlockingCallTimer kTimer(KtBlockingCall::Logout); }
    SetBlockingCallObserver(&Record);
    { const KtBlockingCallTimer kTimer(KtBlockingCall::Logout); }
    EXPECT_EQ(s_kCalls, std::vector<KtBlockingCall>{KtBlockingCall::Logout});
    // Installing hands back the one replaced.
    EXPECT_EQ(SetBlockingCallObserver(nullptr), &Record);
}

} // namespace
