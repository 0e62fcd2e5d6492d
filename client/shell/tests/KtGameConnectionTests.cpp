/*
 * Exercises the game connection against a scripted peer on the loopback: heartbeat answers,
 * keep-alive timing, the server time and the refusal of malformed messages. Frames sent by the
 * peer are read by dispatching the connection, which takes a few messages itself and hands the
 * others to a recording listener. The server time ends up in the session record, a single shared
 * object that the tests reset, and the frame time the tests publish stands in for the clock. The
 * last test instead writes payload files for the fuzzer when an environment variable names a
 * folder.
 */
#include "client/shell/KtGameConnection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/ScrambleOutgoing.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// What the session record holds of the server time.
struct ServerTime {
    std::uint8_t m_ucHour;
    std::uint8_t m_ucMinute;
    std::uint8_t m_ucSecond;
    // Not part of the message: it is the frame time published when the message was applied, such
    // as 100.0 in the server time test.
    float m_fArrival;
    bool operator==(const ServerTime&) const = default;
};

// Reads the four values together, so a test can compare the whole record before and after, or
// against one expected value.
ServerTime StoredServerTime() {
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    return {kSession.GetServerHour(), kSession.GetServerMinute(), kSession.GetServerSecond(),
            kSession.GetArrivalTime()};
}

// A game connection connected to a scripted peer that has taken it.
class GameConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session record is shared by the whole program, so a server time stored by an earlier
        // test would still be there.
        KtSessionInfo::Get().Reset();
        ASSERT_TRUE(m_kPeer.IsListening());
        m_kPeer.Accept();
        m_spConnection->SetName("WorldMgr");
        ASSERT_TRUE(ConnectLoopback(*m_spConnection, m_kPeer.GetPort()));
    }
    // The peer closes first, so that the connection's close does not wait for its answer.
    void TearDown() override { m_kPeer.Finish(); }

    // Declared first, so it is built before the peer and the connection and destroyed after them.
    SocketLayer m_kSocketLayer;
    ScriptedPeer m_kPeer{ScrambleTable()};
    NiRefPtr<CountingConnection> m_spConnection = new CountingConnection;
    RecordingFrameWork m_kListener;
};

TEST(KtGameConnectionTest, StartsWithoutHeartbeatOrKeepAlive) {
    NiRefPtr<KtGameConnection> spConnection = new KtGameConnection;
    EXPECT_FALSE(spConnection->IsHeartbeatEnabled());
    // Minus one marks that no keep-alive time has been set yet.
    EXPECT_FLOAT_EQ(spConnection->GetLastKeepAliveTime(), -1.0f);
    EXPECT_STREQ(spConnection->GetName(), "");
    spConnection->SetName("Zone3");
    EXPECT_STREQ(spConnection->GetName(), "Zone3");
    spConnection->SetName(std::string(50, 'n').c_str());
    // Longer names are cut, not refused: of 50 characters the first 34 stay.
    EXPECT_EQ(std::string(spConnection->GetName()), std::string(34, 'n'));
}

TEST(KtGameConnectionTest, TakesOnlyItsOwnMessagesOfDepartmentTwo) {
    const struct {
        std::uint32_t uiDepartment;
        std::uint32_t uiCommand;
        std::vector<std::uint8_t> kBody;
        bool bTaken;
    } akCases[] = {
        {2, 4, {}, true},          // the heartbeat request
        {2, 14, {12, 0, 0}, true}, // the server time
        {2, 25, {}, true},         // swallowed, whatever it holds
        {2, 25, {1, 2, 3, 4}, true},
        {2, 7, {0x10, 0x00}, false}, // the seed: the framework's
        {2, 13, {}, false},
        {2, 5, {}, false},
        {3, 4, {}, false},
        {0, 14, {1, 2, 3}, false},
    };
    // Each case gets a new connection, so a message taken in one case cannot affect the next. A
    // true result means the connection used the message up; false leaves it for the listener.
    for (const auto& kCase : akCases) {
        NiRefPtr<CountingConnection> spConnection = new CountingConnection;
        EXPECT_EQ(spConnection->OnPacket(kCase.uiDepartment, kCase.uiCommand,
                                         static_cast<std::uint32_t>(kCase.kBody.size()),
                                         kCase.kBody.data()),
                  kCase.bTaken)
            << kCase.uiDepartment << "/" << kCase.uiCommand;
        // A message that is not taken is no error: handing it on leaves the connection unfailed,
        // unlike a taken message with a wrong body size.
        EXPECT_FALSE(spConnection->IsDisconnected());
    }
}

TEST_F(GameConnectionTest, AHeartbeatIsAnsweredOnlyAfterTheSeed) {
    // Before the seed: taken, not answered, not heard by the framework (the message after it
    // shows it was read).
    m_kPeer.Send(Join({Frame(2, 4), Frame(8, 9)}));
    // Published before the dispatch, so a heartbeat that was wrongly answered would show 3.0 as
    // the last keep-alive time instead of -1.
    PublishFrameTime(3.0f);
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return !m_kListener.m_kHeard.empty(); }));
    ASSERT_EQ(m_kListener.m_kHeard.size(), 1u);
    EXPECT_EQ(m_kListener.m_kHeard[0], (Heard{8, 9, {}}));
    EXPECT_FLOAT_EQ(m_spConnection->GetLastKeepAliveTime(), -1.0f);

    // The seed turns it on: 2/5 goes back, scrambled from the seed's table position.
    const std::uint16_t usSeed = 1234;
    PublishFrameTime(4.0f);
    // One call does three things checked below: it enables the heartbeat, stamps the current frame
    // time as the last keep-alive, and moves the socket's scramble position to the seed modulo the
    // table size.
    m_spConnection->SetSeed(usSeed);
    EXPECT_TRUE(m_spConnection->IsHeartbeatEnabled());
    EXPECT_FLOAT_EQ(m_spConnection->GetLastKeepAliveTime(), 4.0f);
    EXPECT_EQ(m_spConnection->GetSocket().GetScrambleIndex(), usSeed % SCRAMBLE_TABLE_SIZE);
    PublishFrameTime(6.5f);
    // The peer must move to the same table position as the client before the answer arrives, or it
    // could not unscramble it. The expected payload is the opcode, low byte first: department 2
    // times 1024 plus command 5 is 2053, or 0x0805, giving 05 08.
    m_kPeer.SetScrambleIndex(usSeed % SCRAMBLE_TABLE_SIZE)
        .Send(Join({Frame(2, 4), Frame(8, 1)}))
        .ExpectPayload({0x05, 0x08});
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return m_kListener.m_kHeard.size() == 2; }));
    EXPECT_EQ(m_kListener.m_kHeard[1], (Heard{8, 1, {}}));
    // An answered heartbeat also counts as a keep-alive, so the time moves from 4.0 to 6.5.
    EXPECT_FLOAT_EQ(m_spConnection->GetLastKeepAliveTime(), 6.5f);
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 1u) << "the heartbeat before the seed got no answer";
}

TEST_F(GameConnectionTest, AStoredAddressConnectTurnsTheHeartbeatOff) {
    m_spConnection->SetSeed(7);
    ASSERT_TRUE(m_spConnection->IsHeartbeatEnabled());
    // The call returns true without connecting again, yet it still turns the heartbeat off, so a
    // new seed is needed before heartbeats are answered again.
    EXPECT_TRUE(m_spConnection->ConnectStored()) << "already connected";
    EXPECT_FALSE(m_spConnection->IsHeartbeatEnabled());
    // Off: no keep-alive goes out.
    PublishFrameTime(100.0f);
    // Being due depends on the time alone and stays true with the heartbeat off. It is the send
    // that checks the switch and does nothing.
    EXPECT_TRUE(m_spConnection->IsKeepAliveDue());
    m_spConnection->SendKeepAlive();
    m_kPeer.ExpectClosed();
    m_spConnection->Close();
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_TRUE(m_kPeer.GetFrames().empty());
}

TEST_F(GameConnectionTest, AKeepAliveIsDueTenSecondsAfterTheLast) {
    PublishFrameTime(5.0f);
    // Seeding at 5.0 starts the interval, and the limit is inclusive: at 14.9 only 9.9 seconds
    // have passed, at 15.0 exactly ten have, so the keep-alive is due.
    m_spConnection->SetSeed(0);
    const struct {
        float fTime;
        bool bDue;
    } akTimes[] = {{5.0f, false}, {14.9f, false}, {15.0f, true}, {30.0f, true}};
    for (const auto& kTime : akTimes) {
        PublishFrameTime(kTime.fTime);
        EXPECT_EQ(m_spConnection->IsKeepAliveDue(), kTime.bDue) << kTime.fTime;
    }
    // The peer checks payloads in the order they are queued here: first the keep-alive 2/5, then
    // the request 2/13, whose opcode is 0x080D.
    m_kPeer.ExpectPayload({0x05, 0x08}).ExpectPayload({0x0D, 0x08});
    m_spConnection->SendKeepAlive();
    EXPECT_FLOAT_EQ(m_spConnection->GetLastKeepAliveTime(), 30.0f);
    // The send stamped 30.0 as the last time, so the next one is not due before 40.0.
    EXPECT_FALSE(m_spConnection->IsKeepAliveDue());
    EXPECT_TRUE(m_spConnection->SendRequest2_13());
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
}

TEST_F(GameConnectionTest, TheServerTimeGoesToTheSessionRecordUnseen) {
    PublishFrameTime(100.0f);
    // The seed message comes last as a marker. The listener hears it, so once it arrives the two
    // messages before it have been processed.
    m_kPeer.Send(Join({Frame(2, 14, {1, 30, 0}), Frame(2, 25, {9, 9}), Frame(2, 7, {0x34, 0x12})}));
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return !m_kListener.m_kHeard.empty(); }));
    EXPECT_EQ(StoredServerTime(), (ServerTime{1, 30, 0, 100.0f}));
    // The time of day in seconds: 1 * 3600 + 30 * 60 + 0 = 5400.
    EXPECT_FLOAT_EQ(KtSessionInfo::Get().GetServerSeconds(), 5400.0f);
    ASSERT_EQ(m_kListener.m_kHeard.size(), 1u) << "2/14 and 2/25 stay with the connection";
    EXPECT_EQ(m_kListener.m_kHeard[0], (Heard{2, 7, {0x34, 0x12}}));
    EXPECT_TRUE(m_spConnection->IsConnected());
}

// A message the connection cannot read, or a frame that means nothing, fails the connection
// and changes nothing: the server time that follows it in the same write is not applied.
TEST_F(GameConnectionTest, ShortLongAndGarbageMessagesFailTheConnection) {
    const struct {
        const char* pcWhat;
        Bytes kBytes;
        const char* pcLogged; // the reason, or null when the socket refuses the frame
    } akCases[] = {
        {"short server time", Frame(2, 14, {1, 30}),
         "WorldMgr: message 2/14 refused: a body of "
         "3 bytes expected, 2 came"},
        {"long server time", Frame(2, 14, {1, 30, 0, 0}),
         "WorldMgr: message 2/14 refused: a "
         "body of 3 bytes expected, 4 came"},
        {"empty server time", Frame(2, 14), "2/14 refused: a body of 3 bytes expected, 0 came"},
        {"heartbeat with a body", Frame(2, 4, {0}),
         "2/4 refused: a body of 0 bytes expected, "
         "1 came"},
        {"over-long frame", {0x00, 0xFF, 0xFF, 0x0E, 0x08, 1, 2, 3}, nullptr},
        {"garbage", {0x00, 0xF0, 0xFF, 0xDE, 0xAD, 0xBE, 0xEF, 0x01}, nullptr},
    };
    // Two kinds of failure share the loop. The first four frames are well formed but carry a body
    // of the wrong size, which the connection refuses with a logged reason. The last two announce
    // a length the socket does not accept, such as 65,535 bytes, and fail without waiting for
    // those bytes to come.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        KtSessionInfo::Get().Reset();
        // Taken after the reset, so the comparison below would catch even a partly applied time,
        // such as the hour and minute of the short message.
        const ServerTime kBefore = StoredServerTime();
        ScriptedPeer kPeer(ScrambleTable());
        // The valid 5:06:07 and the 8/1 message travel in the same write, so they may already be
        // buffered when the bad message is met, and still must not be applied.
        kPeer.Accept().Send(Join({kCase.kBytes, Frame(2, 14, {5, 6, 7}), Frame(8, 1)}));
        if (kCase.pcLogged != nullptr) {
            kPeer.ExpectClosed(); // an orderly close from the client
        }
        NiRefPtr<CountingConnection> spConnection = new CountingConnection;
        spConnection->SetName("WorldMgr");
        ASSERT_TRUE(ConnectLoopback(*spConnection, kPeer.GetPort()));
        RecordingFrameWork kListener;
        // Started before the dispatch, which is when the refusal is logged.
        DebugOutputCapture kLog;
        PublishFrameTime(50.0f);
        // Waits for the connection to end, since no message is expected to reach the listener.
        ASSERT_TRUE(
            DispatchUntil(*spConnection, &kListener, [&] { return !spConnection->IsConnected(); }));
        EXPECT_TRUE(spConnection->IsDisconnected());
        // The loss is told once per failure, however many bytes are still waiting.
        EXPECT_EQ(spConnection->m_uiDisconnects, 1u);
        EXPECT_TRUE(spConnection->m_bLossSeen);
        EXPECT_TRUE(kListener.m_kHeard.empty());
        EXPECT_EQ(StoredServerTime(), kBefore);
        if (kCase.pcLogged != nullptr) {
            EXPECT_NE(kLog.Text().find(kCase.pcLogged), std::string::npos) << kLog.Text();
        }
        EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
        // Closing clears the failure; nothing more was taken meanwhile.
        spConnection->Dispatch(&kListener, 100);
        EXPECT_TRUE(kListener.m_kHeard.empty());
        spConnection->Close();
        EXPECT_FALSE(spConnection->IsDisconnected());
    }
}

TEST_F(GameConnectionTest, ARefusedMessageDoesNotWaitForASilentServer) {
    // The server sends a bad message and then says nothing more, not even goodbye: the
    // connection fails at once instead of waiting for an answer to its close.
    m_kPeer.Send(Frame(2, 14, {1}));
    const auto kStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return !m_spConnection->IsConnected(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - kStart, std::chrono::seconds(2));
    EXPECT_TRUE(m_spConnection->IsDisconnected());
    // A failure leaves no socket behind, while an ordinary close puts a fresh one in place.
    EXPECT_EQ(m_spConnection->GetSocket().GetSocket(), winsock::INVALID_SOCKET);
}

TEST_F(GameConnectionTest, AnEmptyFrameIsDroppedAndWhatFollowsApplies) {
    PublishFrameTime(60.0f);
    // Three zero bytes are a frame with an empty payload. It has no opcode to read, so it is
    // skipped without failing the connection.
    m_kPeer.Send(Join({{0x00, 0x00, 0x00}, Frame(2, 14, {23, 59, 59})}));
    // The listener never hears 2/14, so the wait watches the session record instead.
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return KtSessionInfo::Get().GetServerHour() == 23; }));
    EXPECT_EQ(StoredServerTime(), (ServerTime{23, 59, 59, 60.0f}));
    EXPECT_TRUE(m_spConnection->IsConnected());
    EXPECT_EQ(m_spConnection->m_uiDisconnects, 0u);
}

// The seeds of fuzz_server_messages (each a payload: the opcode, then the body), written into
// $SERVER_MESSAGE_FUZZ_SEEDS/server_messages when it is set (fuzz/seeds holds what this wrote).
TEST(ServerMessagesSeeds, WritesTheFuzzSeedsWhenAsked) {
    // Without the variable the test skips itself, so an ordinary run writes no files.
    const char* pcFolder = std::getenv("SERVER_MESSAGE_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "SERVER_MESSAGE_FUZZ_SEEDS is not set";
    }
    const struct {
        const char* pcName;
        Bytes kBytes;
    } akSeeds[] = {
        {"heartbeat-2-4", Payload(2, 4)},
        {"seed-2-7", Payload(2, 7, {0x34, 0x12})},
        {"time-2-14", Payload(2, 14, {1, 30, 0})},
        {"short-time-2-14", Payload(2, 14, {1, 30})},
        {"long-time-2-14", Payload(2, 14, {1, 30, 0, 0})},
        {"swallowed-2-25", Payload(2, 25, {9, 9})},
        {"heartbeat-body-2-4", Payload(2, 4, {0})},
        {"other-8-1", Payload(8, 1, {1, 2, 3})},
        {"one-byte", {0x0E}},
    };
    const std::string kDir = std::string(pcFolder) + "/server_messages";
    // The result is not needed: a folder that already exists is fine, and one that could not be
    // made shows up when the first file fails to open.
    mkdir(kDir.c_str(), 0755);
    for (const auto& kSeed : akSeeds) {
        // Opened for binary writing, which replaces the seed of the same name from an earlier run.
        std::FILE* pkFile = std::fopen((kDir + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
