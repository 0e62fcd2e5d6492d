/*
 * Exercises the base network connection: its idle state, stored host and port, frame timing,
 * dispatching, message building, and the ways a connection ends. Incoming frames either come from
 * a scripted loopback peer or are put straight into the socket's receive buffer, and dispatching
 * splits them into messages for a recording listener. Outgoing messages are gathered in a staging
 * buffer by appends, sent as one frame by the final send, and flushed by CheckSend, which also
 * drops anything unfinished. Most tests share a fixture that is already connected.
 */
#include "client/shell/KtNetConnection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/tests/NetConnectionTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// Stores frames in the socket's receive buffer as a recv would.
void Buffer(KtNetConnection& kConnection, const Bytes& kBytes) {
    // All bytes must fit, or a test would run on a cut frame. A fatal failure here ends this
    // helper only, not the test that called it.
    ASSERT_EQ(kConnection.GetSocket().StoreReceived(kBytes.data(),
                                                    static_cast<std::uint32_t>(kBytes.size())),
              kBytes.size());
}

// A connection connected to a scripted peer that has taken it.
class ConnectedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kPeer.IsListening());
        // The script has to accept before the client connects, as the tests start from an
        // established connection.
        m_kPeer.Accept();
        ASSERT_TRUE(ConnectLoopback(*m_spConnection, m_kPeer.GetPort()));
    }
    // The peer closes first, so that the connection's close does not wait for its answer.
    void TearDown() override { m_kPeer.Finish(); }

    SocketLayer m_kSocketLayer;
    ScriptedPeer m_kPeer{ScrambleTable()};
    // This is a game connection, so it takes 2/4 itself. Tests that need the base behaviour make a
    // plain connection of their own.
    NiRefPtr<CountingConnection> m_spConnection = new CountingConnection;
    RecordingFrameWork m_kListener;
};

TEST(KtNetConnectionTest, IsAnEngineObjectThatStartsIdle) {
    // Compared as a difference, because other engine objects may be alive when the test starts.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiRefPtr<KtNetConnection> spConnection = new KtNetConnection;
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 1);
        EXPECT_FALSE(spConnection->IsConnected());
        EXPECT_FALSE(spConnection->IsDisconnected());
        EXPECT_TRUE(spConnection->IsDispatchEnabled());
        EXPECT_TRUE(spConnection->IsSendingEnabled());
        EXPECT_STREQ(spConnection->GetHost(), "");
        EXPECT_EQ(spConnection->GetSocket().GetSocket(), winsock::INVALID_SOCKET);
        // Nothing goes out and nothing comes in before a connect.
        spConnection->AppendData("\x01\x20", 2);
        // An append without a connection is dropped, so no stale bytes can lead the first message
        // after a connect.
        EXPECT_EQ(spConnection->GetStagingLength(), 0u);
        EXPECT_FALSE(spConnection->SendData(nullptr, 0));
        // CheckSend reports only flush errors. Having no connection is not one, so it returns true
        // although the send before it was refused.
        EXPECT_TRUE(spConnection->CheckSend());
        RecordingFrameWork kListener;
        spConnection->Dispatch(&kListener, 100);
        EXPECT_TRUE(kListener.m_kHeard.empty());
        EXPECT_FALSE(spConnection->IsDisconnected());
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST(KtNetConnectionTest, TheHostKeepsItsFirst31CharactersAndMustBeAnAddress) {
    // The host is kept as given, up to its length limit, and judged only when connecting. It must
    // be four numbers of at most 255 with nothing after them, so a missing part, a 256 and a
    // trailing space all fail.
    const struct {
        std::string kHost;
        std::uint32_t uiPort;
        std::string kKept;
    } akCases[] = {
        {std::string(40, '7'), 9010, std::string(31, '7')},
        {"127.0.0.1", 70000, "127.0.0.1"}, // a port above 65,535 is no port
        {"localhost", 9010, "localhost"},  // host names are not resolved
        {"127.0.0", 9010, "127.0.0"},
        {"256.0.0.1", 9010, "256.0.0.1"},
        {"127.0.0.1 ", 9010, "127.0.0.1 "},
        {"", 9010, ""},
    };
    for (const auto& kCase : akCases) {
        NiRefPtr<KtNetConnection> spConnection = new KtNetConnection;
        spConnection->SetHost(kCase.kHost.c_str());
        spConnection->SetPort(kCase.uiPort);
        EXPECT_EQ(spConnection->GetHost(), kCase.kKept);
        EXPECT_FALSE(spConnection->ConnectStored()) << kCase.kHost;
        EXPECT_FALSE(spConnection->IsConnected());
    }
    NiRefPtr<KtNetConnection> spConnection = new KtNetConnection;
    spConnection->SetHost("1.2.3.4");
    // A null host clears the earlier address instead of keeping it.
    spConnection->SetHost(nullptr);
    EXPECT_STREQ(spConnection->GetHost(), "");
}

TEST(KtNetConnectionTest, UpdateKeepsTheTimeAndTheDelta) {
    NiRefPtr<KtNetConnection> spConnection = new KtNetConnection;
    spConnection->Update(2.0f);
    // The previous time starts at zero, so the first delta is the whole time, 2.0 - 0. The next is
    // 2.25 - 2.0 = 0.25.
    EXPECT_FLOAT_EQ(spConnection->GetFrameDelta(), 2.0f);
    spConnection->Update(2.25f);
    EXPECT_FLOAT_EQ(spConnection->GetFrameDelta(), 0.25f);
    EXPECT_FLOAT_EQ(spConnection->GetLastUpdateTime(), 2.25f);
}

TEST_F(ConnectedTest, ADispatchMakesAtMostItsCountOfReceiveAttempts) {
    std::vector<Bytes> kFrames;
    // Each frame has its own command number and body byte, so the checks can tell exactly which
    // message came at which place.
    for (std::uint16_t i = 0; i < 150; i++) {
        kFrames.push_back(Frame(8, i, {static_cast<std::uint8_t>(i)}));
    }
    Buffer(*m_spConnection, Join(kFrames));
    // A count of zero takes nothing, even with messages already buffered.
    m_spConnection->Dispatch(&m_kListener, 0);
    EXPECT_TRUE(m_kListener.m_kHeard.empty());
    m_spConnection->Dispatch(&m_kListener, 100);
    // Each buffered message uses up one attempt, so 100 of the 150 are delivered, numbers 0 to 99.
    ASSERT_EQ(m_kListener.m_kHeard.size(), 100u);
    EXPECT_EQ(m_kListener.m_kHeard[99], (Heard{8, 99, {99}}));
    // The rest waits for the next call, which runs on past the empty socket.
    m_spConnection->Dispatch(&m_kListener, 100);
    // The 50 left over use half of the attempts. The others find an empty socket, which must not
    // be taken for a lost connection.
    ASSERT_EQ(m_kListener.m_kHeard.size(), 150u);
    EXPECT_EQ(m_kListener.m_kHeard[149], (Heard{8, 149, {149}}));
    EXPECT_TRUE(m_spConnection->IsConnected());
    EXPECT_FALSE(m_spConnection->IsDisconnected());
}

TEST_F(ConnectedTest, MessagesFromTheServerAreSplitAndHandedOnInPlace) {
    // Longer than 255 bytes, so its length does not fit the single length byte that short frames
    // use.
    const Bytes kLong(300, 0x5A);
    m_kPeer.Send(Join({Frame(2, 4), Frame(63, 1023, {1, 2}), Frame(8, 1, kLong)}));
    // The base connection takes nothing itself: every message reaches the listener.
    NiRefPtr<KtNetConnection> spPlain = new KtNetConnection;
    ScriptedPeer kPlainPeer(ScrambleTable());
    kPlainPeer.Accept().Send(Join({Frame(2, 4), Frame(63, 1023, {1, 2}), Frame(8, 1, kLong)}));
    ASSERT_TRUE(ConnectLoopback(*spPlain, kPlainPeer.GetPort()));
    RecordingFrameWork kPlainListener;
    ASSERT_TRUE(DispatchUntil(*spPlain, &kPlainListener,
                              [&] { return kPlainListener.m_kHeard.size() == 3; }));
    EXPECT_EQ(kPlainListener.m_kHeard[0], (Heard{2, 4, {}}));
    // The highest opcode there is: 63 * 1024 + 1023 = 65,535, which fills both bytes.
    EXPECT_EQ(kPlainListener.m_kHeard[1], (Heard{63, 1023, {1, 2}}));
    EXPECT_EQ(kPlainListener.m_kHeard[2], (Heard{8, 1, kLong}));
    // The game connection answers 2/4 itself (its heartbeat is off: nothing is sent).
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return m_kListener.m_kHeard.size() == 2; }));
    EXPECT_EQ(m_kListener.m_kHeard[0], (Heard{63, 1023, {1, 2}}));
    EXPECT_EQ(m_kListener.m_kHeard[1], (Heard{8, 1, kLong}));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_TRUE(kPlainPeer.Finish()) << kPlainPeer.GetFailure();
    // The heartbeat was taken but not answered, since no seed has been set on this connection.
    EXPECT_TRUE(m_kPeer.GetFrames().empty());
}

TEST_F(ConnectedTest, AHandlerThatPausesDispatchStopsTheLoop) {
    Buffer(*m_spConnection, Join({Frame(8, 1), Frame(8, 2), Frame(8, 3), Frame(8, 4)}));
    // The reaction runs inside the dispatch, while the loop is still going. Pausing on command 2
    // must therefore stop it before command 3, although 98 attempts remain.
    m_kListener.m_kReaction = [&](const Heard& kHeard) {
        if (kHeard.m_uiCommand == 2) {
            m_spConnection->PauseDispatch();
        }
    };
    m_spConnection->Dispatch(&m_kListener, 100);
    ASSERT_EQ(m_kListener.m_kHeard.size(), 2u);
    m_spConnection->Dispatch(&m_kListener, 100);
    EXPECT_EQ(m_kListener.m_kHeard.size(), 2u) << "paused";
    // Two frames are left, each with one length byte and a two-byte opcode: 2 * 3 = 6. Pausing
    // loses nothing.
    EXPECT_EQ(m_spConnection->GetSocket().GetReceiveLength(), 6u) << "the rest waits";
    m_spConnection->ResumeDispatch();
    m_spConnection->Dispatch(&m_kListener, 100);
    ASSERT_EQ(m_kListener.m_kHeard.size(), 4u);
    EXPECT_EQ(m_kListener.m_kHeard[3].m_uiCommand, 4u);
}

// An empty frame carries nothing and is passed over; a 1-byte payload is a message lost on
// the way, so the connection fails as for a refused body and nothing after it is delivered.
TEST_F(ConnectedTest, APayloadShorterThanTheOpcodeFailsTheConnection) {
    DebugOutputCapture kLog;
    // Four frames in one buffer: an empty one, a good 8/4, one whose length byte is 1 and whose
    // payload is a single byte, and a good 8/5 that must not arrive.
    Buffer(*m_spConnection, Join({{0, 0, 0}, Frame(8, 4, {1}), {1, 0xAA}, Frame(8, 5, {7})}));
    m_spConnection->Dispatch(&m_kListener, 100);
    // Only 8/4 is heard: the empty frame before it was skipped, and the failure came before 8/5.
    ASSERT_EQ(m_kListener.m_kHeard.size(), 1u);
    EXPECT_EQ(m_kListener.m_kHeard[0], (Heard{8, 4, {1}}));
    EXPECT_NE(kLog.Text().find("refused a 1-byte message"), std::string::npos) << kLog.Text();
    EXPECT_FALSE(m_spConnection->IsConnected());
    EXPECT_TRUE(m_spConnection->IsDisconnected());
}

TEST_F(ConnectedTest, ASendWithNoBodyAfterTheOpcodeSendsTwoBytes) {
    // The second payload is built from three pieces, two opcode bytes, one appended byte and two
    // given to the send, yet has to arrive as one frame of five bytes.
    m_kPeer.ExpectPayload({0x0D, 0x08}).ExpectPayload({0x01, 0x20, 9, 8, 7});
    m_spConnection->AppendData("\x0D\x08", 2);
    EXPECT_EQ(m_spConnection->GetStagingLength(), 2u);
    EXPECT_TRUE(m_spConnection->SendData(nullptr, 0));
    // The send empties the staging buffer, so the next append starts a new message.
    EXPECT_EQ(m_spConnection->GetStagingLength(), 0u);
    // The rule of every sender: opcode, the fields, then the last field with the send.
    m_spConnection->AppendData("\x01\x20", 2);
    m_spConnection->AppendData("\x09", 1);
    EXPECT_TRUE(m_spConnection->SendData("\x08\x07", 2));
    EXPECT_TRUE(m_spConnection->CheckSend());
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 2u);
}

TEST_F(ConnectedTest, CheckSendDropsAnUnfinishedMessage) {
    m_kPeer.ExpectPayload({0x0D, 0x08});
    // Four bytes are staged with no send to finish them. If they stayed, they would run into the
    // next message and corrupt it.
    m_spConnection->AppendData("\x01\x20\x05\x06", 4);
    // Dropping a partial message is not reported as an error. An append and its send must
    // therefore have no CheckSend between them.
    EXPECT_TRUE(m_spConnection->CheckSend());
    EXPECT_EQ(m_spConnection->GetStagingLength(), 0u);
    m_spConnection->AppendData("\x0D\x08", 2);
    EXPECT_TRUE(m_spConnection->SendData(nullptr, 0));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 1u) << "only the finished message went";
}

TEST_F(ConnectedTest, SendingDisabledDropsAppendsAndSends) {
    m_kPeer.ExpectPayload({0x0D, 0x08});
    m_spConnection->SetSending(false);
    m_spConnection->AppendData("\x01\x20", 2);
    // Nothing is staged while sending is off, so no half message goes out once it is on again.
    EXPECT_EQ(m_spConnection->GetStagingLength(), 0u);
    EXPECT_FALSE(m_spConnection->SendData("\x01", 1));
    // As with an idle connection, sending nothing because it is switched off does not count as a
    // failure.
    EXPECT_TRUE(m_spConnection->CheckSend());
    m_spConnection->SetSending(true);
    m_spConnection->AppendData("\x0D\x08", 2);
    EXPECT_TRUE(m_spConnection->SendData(nullptr, 0));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 1u);
}

TEST_F(ConnectedTest, AMessagePastTheStagingBufferFailsUntilCheckSendDropsIt) {
    // Two limits are tested on both sides: the longest payload a frame can carry, and the larger
    // size of the staging buffer. A message between them can be staged in full but is still
    // refused by the send.
    const struct {
        std::uint32_t uiBody; // after the 2-byte opcode, in two appends and the send
        bool bSent;
    } akCases[] = {
        {KtSocket::MAX_PAYLOAD_LENGTH - 2, true},  // the longest frame
        {KtSocket::MAX_PAYLOAD_LENGTH - 1, false}, // fits the buffer, not a frame
        {KtNetConnection::BUFFER_SIZE - 2, false}, // fills the buffer exactly
        {KtNetConnection::BUFFER_SIZE - 1, false}, // one byte past it: the message fails
        {KtNetConnection::BUFFER_SIZE + 100, false},
    };
    // As long as the largest body, so every append in the loop reads inside it.
    const Bytes kFill(KtNetConnection::BUFFER_SIZE + 100, 0x33);
    DebugOutputCapture kLog;
    for (const auto& kCase : akCases) {
        if (kCase.bSent) {
            m_kPeer.ExpectPayload(Join({{0x01, 0x20}, Bytes(kCase.uiBody, 0x33)}));
        }
        // Splits the body into a half, the rest less one byte, and one byte for the send. A body
        // of 10 becomes 5 + 4 + 1.
        const std::uint32_t uiHalf = kCase.uiBody / 2;
        m_spConnection->AppendData("\x01\x20", 2);
        m_spConnection->AppendData(kFill.data(), uiHalf);
        m_spConnection->AppendData(kFill.data(), kCase.uiBody - uiHalf - 1);
        // The opcode counts too: a body of BUFFER_SIZE - 2 fills the buffer exactly and does not
        // overrun, while BUFFER_SIZE - 1 goes one byte past it.
        const bool bOverrun = kCase.uiBody + 2 > KtNetConnection::BUFFER_SIZE;
        EXPECT_EQ(m_spConnection->SendData(kFill.data(), 1), kCase.bSent) << kCase.uiBody;
        if (bOverrun) {
            // Still failed: the next appends and sends do nothing, until CheckSend.
            EXPECT_TRUE(m_spConnection->IsStagingFailed());
            m_spConnection->AppendData("\x0D\x08", 2);
            EXPECT_FALSE(m_spConnection->SendData(nullptr, 0));
        }
        // The longest frame may not leave in a single flush, so the queue is drained before the
        // next case.
        ASSERT_TRUE(FlushAll(*m_spConnection));
        EXPECT_TRUE(m_spConnection->CheckSend());
        // CheckSend is what clears the failed state. Without it, every later message on this
        // connection would be dropped.
        EXPECT_FALSE(m_spConnection->IsStagingFailed());
        EXPECT_EQ(m_spConnection->GetStagingLength(), 0u);
    }
    EXPECT_NE(kLog.Text().find("failed"), std::string::npos) << kLog.Text();
    // The connection is fine afterwards.
    m_kPeer.ExpectPayload({0x0D, 0x08});
    m_spConnection->AppendData("\x0D\x08", 2);
    EXPECT_TRUE(m_spConnection->SendData(nullptr, 0));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    // The one case that fits a frame, and the short message after the loop.
    EXPECT_EQ(m_kPeer.GetFrames().size(), 2u);
}

TEST_F(ConnectedTest, TheServerClosingEndsTheConnectionUntilItIsClosed) {
    // The frame and the close can reach the client together, so the dispatch has to hand out what
    // it received before it acts on the close.
    m_kPeer.Send(Frame(8, 1)).Close();
    ASSERT_TRUE(DispatchUntil(*m_spConnection, &m_kListener,
                              [&] { return !m_spConnection->IsConnected(); }));
    EXPECT_EQ(m_kListener.m_kHeard.size(), 1u) << "what came before the close is delivered";
    EXPECT_TRUE(m_spConnection->IsDisconnected());
    EXPECT_EQ(m_spConnection->m_uiDisconnects, 1u);
    EXPECT_TRUE(m_spConnection->m_bLossSeen);
    // Dispatching again after the loss must not tell it a second time.
    m_spConnection->Dispatch(&m_kListener, 100);
    EXPECT_EQ(m_spConnection->m_uiDisconnects, 1u) << "nothing more until a new connect";
    EXPECT_TRUE(m_spConnection->CheckSend()) << "not connected";
    m_spConnection->Close();
    // The disconnected state lasts until the caller closes. Closing clears it and makes the
    // connection ready for another connect.
    EXPECT_FALSE(m_spConnection->IsDisconnected());
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();

    // A closed connection connects again.
    ScriptedPeer kPeer(ScrambleTable());
    kPeer.Accept().ExpectPayload({0x0D, 0x08});
    ASSERT_TRUE(ConnectLoopback(*m_spConnection, kPeer.GetPort()));
    m_spConnection->AppendData("\x0D\x08", 2);
    EXPECT_TRUE(m_spConnection->SendData(nullptr, 0));
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
}

TEST_F(ConnectedTest, AFlushErrorClosesWithoutOnDisconnect) {
    m_kPeer.Reset();
    // The peer has to be done with its reset before the client sends, or the flush could still
    // succeed.
    ASSERT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    // The send itself reports nothing; the flush of the queued bytes fails.
    m_spConnection->AppendData("\x0D\x08", 2);
    m_spConnection->SendData(nullptr, 0);
    // This result is how a caller learns of the failure, because the disconnect callback does not
    // run on this path, as the zero count below shows.
    EXPECT_FALSE(m_spConnection->CheckSend());
    EXPECT_FALSE(m_spConnection->IsConnected());
    EXPECT_TRUE(m_spConnection->IsDisconnected());
    EXPECT_EQ(m_spConnection->m_uiDisconnects, 0u);
    EXPECT_EQ(m_spConnection->GetSocket().GetSocket(), winsock::INVALID_SOCKET);
}

TEST_F(ConnectedTest, CloseMakesAFreshSocketAndConnectIsAtOnceWhenConnected) {
    // The script expects an orderly close, so the peer also notices if the second connect
    // disturbed the existing connection.
    m_kPeer.ExpectClosed();
    // The address given is never tried: the connection keeps its peer, and the result only says
    // that it is connected.
    EXPECT_TRUE(m_spConnection->Connect(10, 0, 0, 1, 1)) << "already connected: at once";
    m_spConnection->Close();
    EXPECT_FALSE(m_spConnection->IsConnected());
    // The new socket is there for the next connect. After a failure the handle is invalid instead.
    EXPECT_NE(m_spConnection->GetSocket().GetSocket(), winsock::INVALID_SOCKET);
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
}

} // namespace
