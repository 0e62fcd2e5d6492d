/*
 * Exercises KtSocket over loopback connections against a scripted peer and, without any
 * connection, by feeding bytes through StoreReceived and ExtractFrame. Outgoing payloads go from
 * SendFrame into a send queue that Flush empties, scrambled with a table index that advances by
 * one for each payload byte, so both ends must start from the same index. Incoming bytes collect
 * in a receive buffer until a frame is complete, and are compared unscrambled. A receive gives the
 * payload length, 0 when there is no payload to hand over, and -1 when the connection is gone or
 * broken. Because 0 is an ordinary answer, the helpers poll against deadlines. The connect tests
 * swap the performance counter's source, which must be put back afterwards.
 */
#include "client/shell/KtSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/shell/ScrambleOutgoing.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/LoopbackPorts.h"
#include "testkit/ScriptedPeer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The peer gets the same table the socket scrambles with, so a payload compares equal only while
// both ends stand at the same table index.
std::span<const std::uint8_t> Table() {
    return {GetScrambleTable(), SCRAMBLE_TABLE_SIZE};
}

// The bytes step by 31 modulo 256, so Payload(3, 6) is 6, 37, 68. As 31 is odd, 256 bytes in a row
// are all different, and a lost, doubled or shifted byte shows up in a comparison. Different seeds
// keep payloads of one test apart.
Bytes Payload(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; i++) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
    }
    return bytes;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Polls Receive until it gives something other than 0 or 5 s have passed.
int ReceiveWithin(KtSocket& kSocket, Bytes& payload) {
    // Receive is told it has MAX_PAYLOAD_LENGTH bytes of room, so the vector must really be that
    // large before the first call, whatever size the caller passed in.
    payload.assign(KtSocket::MAX_PAYLOAD_LENGTH, 0);
    int iResult = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (iResult == 0 && Clock::now() < deadline) {
        iResult = kSocket.Receive(payload.data(), KtSocket::MAX_PAYLOAD_LENGTH);
    }
    // Cuts the vector to what arrived, so callers can compare it directly with the expected
    // payload. After -1 or a timeout, which returns 0, it is empty.
    payload.resize(iResult > 0 ? static_cast<std::size_t>(iResult) : 0);
    return iResult;
}

// Polls Receive, which must keep answering 0, until the buffer holds uiLength bytes.
bool BufferReaches(KtSocket& kSocket, std::uint32_t uiLength) {
    Bytes payload(KtSocket::MAX_PAYLOAD_LENGTH);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (kSocket.GetReceiveLength() < uiLength && Clock::now() < deadline) {
        // Any other answer means that a frame was handed over or the connection failed before the
        // expected bytes had gathered, so the split under test did not happen.
        if (kSocket.Receive(payload.data(), KtSocket::MAX_PAYLOAD_LENGTH) != 0) {
            return false;
        }
    }
    // Equality, not at least: a buffer that overshot holds bytes the peer was not yet supposed to
    // have sent.
    return kSocket.GetReceiveLength() == uiLength;
}

// Sends, retrying while a full queue refuses the frame.
bool SendWithin(KtSocket& kSocket, const Bytes& payload) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (kSocket.SendFrame(payload.data(), static_cast<std::uint32_t>(payload.size()))) {
            return true;
        }
        // A refusal leaves the frame unqueued, so the same payload can be offered again once
        // flushing has made room. The result of Flush does not matter here, since the next
        // SendFrame decides.
        kSocket.Flush();
    }
    return false;
}

// Flushes until the queue is empty; false when it does not empty in 10 s.
bool DrainQueue(KtSocket& kSocket) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (kSocket.GetSendQueueLength() > 0 && Clock::now() < deadline) {
        // A nonzero result means bytes are still queued. Waiting up to 10 ms (10,000 microseconds)
        // for the socket to become writable keeps the loop from spinning while the peer catches
        // up. The set is built anew each time because select overwrites it, and Winsock ignores
        // select's first argument.
        if (kSocket.Flush() != 0) {
            winsock::fd_set kWrite;
            winsock::FD_ZERO(&kWrite);
            winsock::FD_SET(kSocket.GetSocket(), &kWrite);
            const winsock::timeval kWait{0, 10000};
            winsock::select(0, nullptr, &kWrite, nullptr, &kWait);
        }
    }
    return kSocket.GetSendQueueLength() == 0;
}

// ScriptedPeer picks the port, so tests take it from there instead of relying on a fixed number.
bool ConnectToPeer(KtSocket& kSocket, const ScriptedPeer& peer) {
    return kSocket.Connect(127, 0, 0, 1, peer.GetPort());
}

// Starts the socket layer for the test, and leaves the real clock behind it.
class KtSocketTest : public testing::Test {
protected:
    void SetUp() override {
        // Requests Winsock 1.1. This has to succeed before any test opens a socket, hence the
        // ASSERT ahead of creating the KtSocket.
        winsock::WSADATA kData{};
        ASSERT_EQ(winsock::WSAStartup(0x0101, &kData), 0);
        m_spSocket = std::make_unique<KtSocket>();
    }
    void TearDown() override {
        // The socket goes first, since its handle has to be closed while Winsock is still started.
        // Resetting the counter source here also covers a test that stopped early with its own
        // source installed.
        m_spSocket.reset();
        SetPerformanceCounterSource(nullptr, 0);
        winsock::WSACleanup();
    }

    std::unique_ptr<KtSocket> m_spSocket;
};

} // namespace

TEST_F(KtSocketTest, SendsEveryLengthFramedAndScrambledInOrder) {
    KtSocket& kSocket = *m_spSocket;
    // The index is the seed modulo the table's 499 entries: 1234 - 2 * 499 = 236.
    const std::uint16_t usSeed = 1234; // index 236
    // The sizes sit on both sides of the header switch: 255 is the last length that fits the
    // one-byte form, 256 the first that needs the long one, and 32,765 the largest payload. The
    // small frame at the end shows that the index is still in step after the large one.
    const std::vector<Bytes> payloads = {Payload(1, 1),   Payload(2, 2),     Payload(255, 3),
                                         Payload(256, 4), Payload(32765, 5), Payload(3, 6)};
    ScriptedPeer peer(Table());
    // The peer takes the raw seed too, so both ends reduce it to the same index before the first
    // payload byte.
    peer.Accept().SetScrambleIndex(usSeed);
    for (const Bytes& payload : payloads) {
        peer.ExpectPayload(payload);
    }
    peer.ExpectClosed();

    // The seed is set before connecting, which works because Connect leaves the scramble index
    // alone.
    kSocket.SetSeed(usSeed);
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    EXPECT_EQ(kSocket.GetLastConnectError(), 0u);
    EXPECT_EQ(kSocket.GetLastSelectError(), 0u);
    std::size_t uiTotal = 0;
    for (const Bytes& payload : payloads) {
        ASSERT_TRUE(SendWithin(kSocket, payload)) << payload.size();
        uiTotal += payload.size();
    }
    // The queue must be empty before Close, so that the peer can receive all six payloads ahead of
    // the end of the stream.
    ASSERT_TRUE(DrainQueue(kSocket));
    // Header bytes do not count. The payloads add up to 33,282 bytes, so the index ends at (236 +
    // 33,282) % 499 = 85.
    EXPECT_EQ(kSocket.GetScrambleIndex(), (236 + uiTotal) % SCRAMBLE_TABLE_SIZE);
    kSocket.Close();
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();

    // The length headers go out as they are, in the form the length calls for.
    const std::vector<Bytes> headers = {{1}, {2}, {0xFF}, {0, 0x00, 0x01}, {0, 0xFD, 0x7F}, {3}};
    // Read after Finish, when the script has run to its end. The long form is a zero byte followed
    // by the length, low byte first: 32,765 is 0x7FFD and goes out as 0, 0xFD, 0x7F.
    const std::vector<ScriptedPeer::Frame> frames = peer.GetFrames();
    ASSERT_EQ(frames.size(), headers.size());
    for (std::size_t i = 0; i < frames.size(); i++) {
        EXPECT_EQ(frames[i].Header, headers[i]) << i;
    }
}

TEST_F(KtSocketTest, ReceivesAFrameOnlyWhenComplete_SplitAtEveryPlace) {
    KtSocket& kSocket = *m_spSocket;
    const std::vector<Bytes> payloads = {Payload(2, 9), Payload(5, 7), Payload(300, 8),
                                         Payload(3, 6)};
    // The last payload has three bytes and would fit the short form, but is sent with the long
    // header, which the receiver must accept for small lengths as well.
    const std::vector<Bytes> frames = {
        ScriptedPeer::MakeFrame(payloads[0]), ScriptedPeer::MakeFrame(payloads[1]),
        ScriptedPeer::MakeFrame(payloads[2]), ScriptedPeer::MakeLongFrame(payloads[3])};
    ScriptedPeer peer(Table());
    peer.Accept();
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));

    for (std::size_t f = 0; f < frames.size(); f++) {
        const Bytes& frame = frames[f];
        // The cut runs from 1 to one less than the frame size, so neither part is empty. The
        // three-byte frame is cut in 2 places and the 303-byte one in 302, the cuts inside the
        // headers included.
        for (std::size_t uiCut = 1; uiCut < frame.size(); uiCut++) {
            peer.Send(Bytes(frame.begin(), frame.begin() + static_cast<long>(uiCut)));
            // The second part is sent only after the first is seen in the buffer. Without this
            // wait TCP could deliver both parts in one read, and the cut would test nothing.
            ASSERT_TRUE(BufferReaches(kSocket, static_cast<std::uint32_t>(uiCut)))
                << "frame " << f << " cut " << uiCut;
            peer.Send(Bytes(frame.begin() + static_cast<long>(uiCut), frame.end()));
            Bytes payload;
            ASSERT_EQ(ReceiveWithin(kSocket, payload), static_cast<int>(payloads[f].size()))
                << "frame " << f << " cut " << uiCut;
            ASSERT_EQ(payload, payloads[f]) << "frame " << f << " cut " << uiCut;
            // Nothing may be left over, because the next round counts its buffered bytes from
            // zero.
            ASSERT_EQ(kSocket.GetReceiveLength(), 0u);
        }
    }

    // One byte at a time, each in a read of its own.
    const Bytes& frame = frames[2];
    // Stops before the last byte: that one completes the frame, so Receive would answer 300 and
    // BufferReaches would report failure.
    for (std::size_t i = 0; i + 1 < frame.size(); i++) {
        peer.Send({frame[i]});
        ASSERT_TRUE(BufferReaches(kSocket, static_cast<std::uint32_t>(i + 1))) << i;
    }
    peer.Send({frame.back()});
    Bytes payload;
    EXPECT_EQ(ReceiveWithin(kSocket, payload), 300);
    EXPECT_EQ(payload, payloads[2]);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST_F(KtSocketTest, FramesOfOneWriteComeOneByOneAndThenTheClose) {
    KtSocket& kSocket = *m_spSocket;
    std::vector<Bytes> payloads;
    std::vector<Bytes> frames;
    // Sizes run from 2 to 587 in steps of 15. From i = 17, with 257 bytes, the long header is
    // needed anyway; below that, each third frame uses it by choice, so both forms alternate
    // within one stream.
    for (int i = 0; i < 40; i++) {
        payloads.push_back(
            Payload(static_cast<std::size_t>(2 + i * 15), static_cast<std::uint8_t>(i)));
        frames.push_back(i % 3 == 0 ? ScriptedPeer::MakeLongFrame(payloads.back())
                                    : ScriptedPeer::MakeFrame(payloads.back()));
    }
    ScriptedPeer peer(Table());
    peer.Accept().Send(Join(frames)).Close();
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure(); // all written and closed before we read

    // The whole stream is under 12,000 bytes and fits the receive buffer at once. Each Receive
    // must still give a single frame, and the close may not be reported while frames are waiting.
    for (std::size_t i = 0; i < payloads.size(); i++) {
        Bytes payload;
        ASSERT_EQ(ReceiveWithin(kSocket, payload), static_cast<int>(payloads[i].size())) << i;
        ASSERT_EQ(payload, payloads[i]) << i;
    }
    Bytes payload;
    EXPECT_EQ(ReceiveWithin(kSocket, payload), -1);
    EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);
    // After the failure the socket is already closed, and a further Receive keeps answering -1
    // instead of 0, so a polling caller cannot wait on a dead connection.
    EXPECT_EQ(ReceiveWithin(kSocket, payload), -1);
}

TEST_F(KtSocketTest, PeerCloseAndResetGiveMinusOne) {
    // An orderly close and a reset reach the receiver in different ways, as the end of the stream
    // and as a socket error, but callers see the same result: -1 and a closed socket.
    for (bool bReset : {false, true}) {
        KtSocket kSocket;
        ScriptedPeer peer(Table());
        peer.Accept();
        if (bReset) {
            peer.Reset();
        } else {
            peer.Close();
        }
        ASSERT_TRUE(ConnectToPeer(kSocket, peer));
        Bytes payload;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(ReceiveWithin(kSocket, payload), -1) << bReset;
        // Well below the 5 s deadline in ReceiveWithin, so the result has to come from the peer's
        // action and not from a wait running out.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << bReset;
        EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET) << bReset;
        EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
    }
}

TEST_F(KtSocketTest, BadFrameHeadersFailTheConnectionAtOnce) {
    const std::vector<Bytes> headers = {
        {0x00, 0xFE, 0x7F}, // 32,766: more than a frame may hold
        {0x00, 0xFF, 0xFF}, // 65,535
    };
    for (const Bytes& header : headers) {
        KtSocket kSocket;
        ScriptedPeer peer(Table());
        // The peer sends the three header bytes and neither payload nor close, so the -1 can come
        // from the length alone. 0x7FFE is 32,766, one above the limit.
        peer.Accept().Send(header);
        ASSERT_TRUE(ConnectToPeer(kSocket, peer));
        Bytes payload;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(ReceiveWithin(kSocket, payload), -1) << int{header[1]};
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);
        // The rejected header is dropped with the connection. Without knowing where the next frame
        // starts, the rest of the stream could not be read anyway.
        EXPECT_EQ(kSocket.GetReceiveLength(), 0u);
        EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
    }
}

TEST_F(KtSocketTest, EmptyAndShortFramesKeepTheConnection) {
    KtSocket& kSocket = *m_spSocket;
    // An empty frame is dropped, a one-byte payload handed on, and the frames after both come.
    const Bytes stream = {0x00, 0x00, 0x00, 0x01, 0x44, 0x02, 0x04, 0x08,
                          0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03};
    const std::vector<Bytes> payloads = {{0x44}, {0x04, 0x08}, {0x01, 0x02, 0x03}};
    ScriptedPeer peer(Table());
    peer.Accept().Send(stream);
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    // The stream splits into an empty frame, 01 44, 02 04 08, another empty frame and 03 01 02 03.
    // The empty ones produce 0 from Receive, which ReceiveWithin takes as a reason to ask again,
    // so just three payloads appear.
    for (const Bytes& expected : payloads) {
        Bytes payload;
        ASSERT_EQ(ReceiveWithin(kSocket, payload), static_cast<int>(expected.size()));
        EXPECT_EQ(payload, expected);
    }
    EXPECT_NE(kSocket.GetSocket(), winsock::INVALID_SOCKET);
    EXPECT_EQ(kSocket.GetReceiveLength(), 0u);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST_F(KtSocketTest, AFrameBehindAnEmptyOneComesBeforeTheClose) {
    KtSocket& kSocket = *m_spSocket;
    // A server's last messages, an empty frame between them, then its close: both messages
    // arrive before the close is reported.
    const Bytes stream = {0x02, 0x04, 0x08, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03};
    ScriptedPeer peer(Table());
    peer.Accept().Send(stream).Close();
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure(); // everything, the close too, is on its way
    // After the first message seven bytes remain: the empty frame and 03 01 02 03. The 0 for the
    // empty frame must not be taken for an empty buffer, or the close already waiting on the
    // socket would win over the last message.
    for (const Bytes& expected : {Bytes{0x04, 0x08}, Bytes{0x01, 0x02, 0x03}}) {
        Bytes payload;
        ASSERT_EQ(ReceiveWithin(kSocket, payload), static_cast<int>(expected.size()));
        EXPECT_EQ(payload, expected);
    }
    Bytes payload;
    EXPECT_EQ(ReceiveWithin(kSocket, payload), -1);
    EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);
}

TEST_F(KtSocketTest, RefusedPortFailsFastWithTheErrorKept) {
    KtSocket& kSocket = *m_spSocket;
    RefusingPort port;
    ASSERT_NE(port.GetPort(), 0);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(kSocket.Connect(127, 0, 0, 1, port.GetPort()));
    // Far less than the five seconds a connect may wait, so the refusal itself has to end the
    // attempt.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    const std::uint32_t uiRefused = winsock::WSAECONNREFUSED;
    // The refusal may surface from the connect call or from the wait that follows it, so either of
    // the two stored errors is accepted.
    EXPECT_TRUE(kSocket.GetLastSelectError() == uiRefused ||
                kSocket.GetLastConnectError() == uiRefused)
        << kSocket.GetLastConnectError() << " " << kSocket.GetLastSelectError();
    EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);

    // The next attempt is a fresh socket, and it gets through once the port listens.
    ASSERT_TRUE(port.Listen());
    EXPECT_TRUE(kSocket.Connect(127, 0, 0, 1, port.GetPort()));
    // A successful attempt clears the errors kept from the refused one.
    EXPECT_EQ(kSocket.GetLastConnectError(), 0u);
    EXPECT_EQ(kSocket.GetLastSelectError(), 0u);
}

TEST_F(KtSocketTest, ConnectWaitsWhatIsLeftOfFiveSecondsOfItsClock) {
    StalledPort port;
    ASSERT_NE(port.GetPort(), 0);
    // The clock starts, then reads 4,800 ms later and goes on 100 ms at each reading: 200 ms
    // are left for the wait, which a spinning connect would not take. One start is close to
    // the 32-bit wrap.
    for (std::int64_t iStart : {std::int64_t{1000}, std::int64_t{0xFFFFFFFF} - 2000}) {
        KtSocket kSocket;
        std::int64_t iNow = iStart;
        int iReadings = 0;
        // At 1000 ticks a second one tick is a millisecond. The readings are start, +4800, +4900,
        // +5000, +5100, +5200: the fourth reaches the five-second limit, and the sixth gives the
        // upper bounds checked below.
        ASSERT_TRUE(SetPerformanceCounterSource(
            [&iNow, &iReadings] {
                if (iReadings++ > 0) {
                    iNow += iReadings == 2 ? 4800 : 100;
                }
                return iNow;
            },
            1000));
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(kSocket.Connect(127, 0, 0, 1, port.GetPort())) << iStart;
        // The source holds references to iNow and iReadings, which end with this pass of the loop,
        // so it has to be removed before they do.
        SetPerformanceCounterSource(nullptr, 0);
        const Clock::duration taken = Clock::now() - start;
        // The fake clock leaves 5000 - 4800 = 200 ms, and a steady clock that the fake does not
        // touch shows they were really waited. The 10 ms of slack allows for timer granularity.
        EXPECT_GE(taken, std::chrono::milliseconds(190)) << iStart;
        EXPECT_LT(taken, std::chrono::seconds(2)) << iStart;
        EXPECT_GE(iNow - iStart, 5000) << iStart;
        EXPECT_LE(iNow - iStart, 5200) << iStart;
        EXPECT_LE(iReadings, 6) << iStart;
        // Running out of time is not recorded as a socket error, so a failed Connect with both
        // values at 0 means a timeout.
        EXPECT_EQ(kSocket.GetLastConnectError(), 0u);
        EXPECT_EQ(kSocket.GetLastSelectError(), 0u);
        EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);
    }
}

TEST_F(KtSocketTest, ConnectToAStalledPortWaitsFiveSecondsWithoutSpinning) {
    StalledPort port;
    ASSERT_NE(port.GetPort(), 0);
    // The real clock, counted: a connect that polls would read it thousands of times.
    int iReadings = 0;
    const Clock::time_point origin = Clock::now();
    // A nanosecond counter fed from the same steady clock the test measures with: the connect sees
    // true time while each reading is counted.
    ASSERT_TRUE(SetPerformanceCounterSource(
        [&iReadings, origin] {
            iReadings++;
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin)
                    .count());
        },
        1000000000));
    EXPECT_FALSE(m_spSocket->Connect(127, 0, 0, 1, port.GetPort()));
    SetPerformanceCounterSource(nullptr, 0);
    const Clock::duration taken = Clock::now() - origin;
    // The lower bound allows 10 ms of rounding in the wait, the upper one leaves room for a busy
    // machine.
    EXPECT_GE(taken, std::chrono::milliseconds(4990));
    EXPECT_LT(taken, std::chrono::milliseconds(6500));
    EXPECT_LE(iReadings, 10);
    EXPECT_EQ(m_spSocket->GetSocket(), winsock::INVALID_SOCKET);
}

TEST_F(KtSocketTest, AddressTextIsFourNumbersWithinSixteenBytes) {
    KtSocket& kSocket = *m_spSocket;
    // Each of the four fields takes one to three digits with a value up to 255, with single dots
    // between them and nothing before or after. Signs, spaces, hex, names and a trailing newline
    // are refused instead of being skipped.
    const char* const apcBad[] = {
        "",           "127.0.0",     "127.0.0.1.",   "127.0.0.1.5",
        "256.0.0.1",  "127.0.0.256", "127.0.0.1000", "-1.0.0.1",
        "+1.0.0.1",   " 127.0.0.1",  "127.0.0.1 ",   "127..0.1",
        "a.b.c.d",    "0x7f.0.0.1",  "1277.0.0.1",   "localhost",
        ".127.0.0.1", "127.0.0.1\n",
    };
    ScriptedPeer peer(Table());
    for (const char* pcText : apcBad) {
        EXPECT_FALSE(kSocket.ConnectText(pcText, peer.GetPort())) << '"' << pcText << '"';
        EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET) << pcText; // never tried
    }
    EXPECT_FALSE(kSocket.ConnectText(nullptr, peer.GetPort()));

    // A field of 16 bytes with no terminator is never read past.
    auto spField = std::make_unique<char[]>(KtSocket::ADDRESS_TEXT_SIZE);
    // The text is exactly 16 characters, so memcpy leaves the literal's terminator behind. The
    // heap block has the same size, which puts a read of a 17th byte outside the allocation.
    std::memcpy(spField.get(), "127.000.000.0011", KtSocket::ADDRESS_TEXT_SIZE);
    EXPECT_FALSE(kSocket.ConnectText(spField.get(), peer.GetPort()));

    // Zero padding ends the text, whatever follows it.
    peer.Accept().ExpectClosed().Accept();
    const char acPadded[KtSocket::ADDRESS_TEXT_SIZE] = {'1', '2', '7', '.', '0', '.', '0', '.',
                                                        '1', 0,   '9', '9', '.', 'x', 'x', 'x'};
    EXPECT_TRUE(kSocket.ConnectText(acPadded, peer.GetPort()));
    kSocket.Close();
    // With three digits in each field this is the longest valid text: 15 characters, which with
    // the terminator fill the 16 bytes.
    EXPECT_TRUE(kSocket.ConnectText("127.000.000.001", peer.GetPort()));
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST_F(KtSocketTest, SeedPicksTheTablePosition) {
    // Pairs of seed and expected index, around the wrap at 499 and at the top of the 16-bit range:
    // 65,535 - 131 * 499 = 166.
    const std::uint16_t seeds[][2] = {{0, 0}, {1, 1}, {498, 498}, {499, 0}, {500, 1}, {65535, 166}};
    for (const auto& seed : seeds) {
        m_spSocket->SetSeed(seed[0]);
        EXPECT_EQ(m_spSocket->GetScrambleIndex(), seed[1]) << seed[0];
    }
}

TEST_F(KtSocketTest, SendFrameRefusesWhatDoesNotFit) {
    KtSocket& kSocket = *m_spSocket; // no socket: nothing leaves the queue
    kSocket.SetSeed(7);
    const Bytes big = Payload(KtSocket::MAX_PAYLOAD_LENGTH + 1, 1);
    EXPECT_FALSE(kSocket.SendFrame(big.data(), static_cast<std::uint32_t>(big.size())));
    // A limit check made after adding the header could wrap here: 0xFFFFFFFF + 3 is 2 in 32 bits.
    // The length itself has to be compared.
    EXPECT_FALSE(kSocket.SendFrame(big.data(), 0xFFFFFFFF));
    EXPECT_FALSE(kSocket.SendFrame(nullptr, 5));
    // A length of zero succeeds without queuing anything, not even a header, and a null pointer is
    // accepted because there is nothing to read.
    EXPECT_TRUE(kSocket.SendFrame(nullptr, 0));
    EXPECT_EQ(kSocket.GetSendQueueLength(), 0u);
    EXPECT_EQ(kSocket.GetScrambleIndex(), 7);

    // The largest payload fills the queue exactly; the send fails but the bytes stay queued.
    EXPECT_TRUE(kSocket.SendFrame(big.data(), KtSocket::MAX_PAYLOAD_LENGTH));
    EXPECT_EQ(kSocket.GetSendQueueLength(), KtSocket::BUFFER_SIZE);
    const std::uint16_t usIndex = kSocket.GetScrambleIndex();
    // (7 + 32,765) % 499 = 337.
    EXPECT_EQ(usIndex, (7 + KtSocket::MAX_PAYLOAD_LENGTH) % SCRAMBLE_TABLE_SIZE);
    EXPECT_FALSE(kSocket.SendFrame(big.data(), 2)); // the flush for room fails
    EXPECT_EQ(kSocket.GetSendQueueLength(), KtSocket::BUFFER_SIZE);
    // A refused frame must not move the index. If it did, each later payload would be scrambled
    // from a position the peer does not share.
    EXPECT_EQ(kSocket.GetScrambleIndex(), usIndex);
    EXPECT_EQ(kSocket.Flush(), 1);
}

TEST_F(KtSocketTest, FullSendQueueFlushesOnceThePeerReads) {
    KtSocket& kSocket = *m_spSocket;
    ScriptedPeer peer(Table());
    peer.Accept().SetScrambleIndex(321);
    kSocket.SetSeed(321);
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));

    // The peer reads nothing yet: the system's buffers fill, then the queue.
    std::vector<Bytes> sent;
    bool bRefused = false;
    // The limit of 20,000 frames, about 20 MB, ends the loop if the queue never refuses, and the
    // ASSERT after it then fails.
    while (!bRefused && sent.size() < 20000) {
        Bytes payload = Payload(1000, static_cast<std::uint8_t>(sent.size()));
        if (kSocket.SendFrame(payload.data(), 1000)) {
            // Only accepted payloads are kept for the peer to expect; the refused one must not
            // reach it.
            sent.push_back(std::move(payload));
        } else {
            bRefused = true;
        }
        ASSERT_LE(kSocket.GetSendQueueLength(), KtSocket::BUFFER_SIZE);
    }
    ASSERT_TRUE(bRefused);
    // A 1000-byte payload takes 1003 bytes with its long header, so it is refused only when more
    // than 32,768 - 1003 = 31,765 are queued.
    EXPECT_GT(kSocket.GetSendQueueLength(), KtSocket::BUFFER_SIZE - 1003);
    EXPECT_EQ(kSocket.Flush(), 1); // would block, and says so

    // Only now is the peer told to read, which frees the system's buffers and lets the queue
    // drain.
    for (const Bytes& payload : sent) {
        peer.ExpectPayload(payload);
    }
    ASSERT_TRUE(DrainQueue(kSocket));
    // Sent after the refusal to show that the refused frame left neither bytes in the queue nor a
    // shift in the index: the peer could not decode this one otherwise.
    const Bytes last = Payload(40, 40);
    ASSERT_TRUE(kSocket.SendFrame(last.data(), 40));
    peer.ExpectPayload(last);
    ASSERT_TRUE(DrainQueue(kSocket));
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST_F(KtSocketTest, CloseEndsSendingAndWaitsOnlyForThePeersAnswer) {
    KtSocket& kSocket = *m_spSocket;
    ScriptedPeer peer(Table());
    peer.Accept().ExpectPayload({0x04, 0x08}).ExpectClosed();
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    const std::uint8_t aucOpcode[] = {0x04, 0x08};
    ASSERT_TRUE(kSocket.SendFrame(aucOpcode, 2));
    ASSERT_TRUE(DrainQueue(kSocket));
    const Clock::time_point start = Clock::now();
    kSocket.Close();
    // Close may wait for the peer to end its side, but once the peer has answered it has to return
    // without sitting out a timeout.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(kSocket.GetSocket(), winsock::INVALID_SOCKET);
    kSocket.Close(); // nothing left to close
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST_F(KtSocketTest, ConnectEmptiesQueueAndBufferButKeepsTheIndex) {
    KtSocket& kSocket = *m_spSocket;
    kSocket.SetSeed(10);
    const std::uint8_t aucJunk[] = {0x05, 1, 2};
    // The first byte announces five payload bytes and only two follow, so this is the start of a
    // frame that would spoil the next connection's stream if it stayed in the buffer.
    ASSERT_EQ(kSocket.StoreReceived(aucJunk, 3), 3u);
    ASSERT_TRUE(kSocket.SendFrame(aucJunk, 3));
    // One header byte and three payload bytes are queued, while the index moves by the three
    // payload bytes alone, from 10 to 13.
    ASSERT_EQ(kSocket.GetSendQueueLength(), 4u);
    ASSERT_EQ(kSocket.GetScrambleIndex(), 13);

    ScriptedPeer peer(Table());
    // The script expects the close right after accepting, so queued bytes that survived Connect
    // would reach a peer that is not waiting for a payload.
    peer.Accept().ExpectClosed();
    ASSERT_TRUE(ConnectToPeer(kSocket, peer));
    EXPECT_EQ(kSocket.GetSendQueueLength(), 0u);
    EXPECT_EQ(kSocket.GetReceiveLength(), 0u);
    EXPECT_EQ(kSocket.GetScrambleIndex(), 13);

    // Options of the socket it made: no delay for small requests.
    int iNoDelay = 0;
    int iLength = sizeof(iNoDelay);
    ASSERT_EQ(winsock::getsockopt(kSocket.GetSocket(), winsock::IPPROTO_TCP, winsock::TCP_NODELAY,
                                  reinterpret_cast<char*>(&iNoDelay), &iLength),
              0);
    EXPECT_NE(iNoDelay, 0);
    kSocket.Close();
    EXPECT_EQ(kSocket.GetScrambleIndex(), 13);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST(KtSocketFrames, ExtractionTakesCompleteFramesOnly) {
    struct Case {
        const char* what;
        Bytes received;
        std::vector<int> results; // of successive extractions
        std::uint32_t left;       // bytes still buffered after them
    };
    // A result of 0 has two meanings: no frame can be taken yet, or an empty frame was removed.
    // The buffered length tells them apart. Six zero bytes followed by 02 07 08 give 0 with six
    // bytes left, 0 with three left, then 2 with none left. A result of -1 empties the buffer,
    // bytes behind the bad header included.
    const Case cases[] = {
        {"nothing", {}, {0}, 0},
        {"opcode only, three bytes", {0x02, 0x04, 0x08}, {2, 0}, 0},
        {"two of three", {0x02, 0x04}, {0}, 2},
        {"three bytes of four", {0x03, 1, 2}, {0}, 3},
        {"short frame", {0x03, 1, 2, 3}, {3, 0}, 0},
        {"long header alone", {0x00, 0x02}, {0}, 2},
        {"long header, no payload", {0x00, 0x02, 0x00}, {0}, 3},
        {"long header, half", {0x00, 0x02, 0x00, 1}, {0}, 4},
        {"long frame", {0x00, 0x02, 0x00, 1, 2}, {2, 0}, 0},
        {"two frames", {0x02, 1, 2, 0x00, 0x03, 0x00, 4, 5, 6, 0x02}, {2, 3, 0}, 1},
        {"largest, waiting", {0x00, 0xFD, 0x7F, 1, 2, 3}, {0}, 6},
        {"over the limit", {0x00, 0xFE, 0x7F}, {-1}, 0},
        {"far over", {0x00, 0xFF, 0xFF, 1, 2, 3, 4}, {-1}, 0},
        // An empty frame is taken and gives 0; a payload under the opcode's two bytes is
        // handed on; the frames after either are kept. Under four bytes, only 02 xx yy goes.
        {"empty frame alone waits", {0x00, 0x00, 0x00}, {0}, 3},
        {"empty frame, then opcode only", {0x00, 0x00, 0x00, 0x02, 1, 2}, {0, 2, 0}, 0},
        {"empty frame, then a frame", {0x00, 0x00, 0x00, 0x03, 4, 5, 6}, {0, 3, 0}, 0},
        {"empty frames in a row",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 7, 8},
         {0, 0, 2, 0},
         0},
        {"empty frame, then one byte of the next", {0x00, 0x00, 0x00, 0x05}, {0, 0}, 1},
        {"one-byte payload, then opcode only", {0x01, 0x44, 0x02, 0x08, 0x09}, {1, 2, 0}, 0},
        {"one-byte payload, then a long frame",
         {0x01, 0x44, 0x00, 0x03, 0x00, 1, 2, 3},
         {1, 3, 0},
         0},
        {"one-byte payload alone waits", {0x01, 0x44}, {0}, 2},
        {"one-byte payload and a byte wait", {0x01, 0x44, 0x45}, {0}, 3},
        {"long one-byte payload waits", {0x00, 0x01, 0x00}, {0}, 3},
        {"long one-byte payload", {0x00, 0x01, 0x00, 0x41}, {1, 0}, 0},
        {"one-byte payload after a good frame waits", {0x02, 1, 2, 0x01, 7}, {2, 0}, 2},
    };
    for (const Case& c : cases) {
        // A new socket for each case, so that leftovers of one cannot complete a frame in the
        // next.
        auto spSocket = std::make_unique<KtSocket>();
        ASSERT_EQ(spSocket->StoreReceived(c.received.data(),
                                          static_cast<std::uint32_t>(c.received.size())),
                  c.received.size())
            << c.what;
        Bytes buffer(KtSocket::MAX_PAYLOAD_LENGTH);
        // The trailing 0 in many result lists asks once more after the last frame, to show that
        // nothing is handed over twice.
        for (std::size_t i = 0; i < c.results.size(); i++) {
            EXPECT_EQ(spSocket->ExtractFrame(buffer.data(), KtSocket::MAX_PAYLOAD_LENGTH),
                      c.results[i])
                << c.what << ", extraction " << i;
        }
        EXPECT_EQ(spSocket->GetReceiveLength(), c.left) << c.what;
    }
}

TEST(KtSocketFrames, PayloadsAreCopiedWholeAndTheRestMovesUp) {
    auto spSocket = std::make_unique<KtSocket>();
    const Bytes first = Payload(300, 1);
    const Bytes second = Payload(2, 2);
    // The stream is 303 + 3 + 1 bytes. The first extraction leaves 4 bytes and the second 1, so
    // the second payload comes out right only if the remainder was moved to the front of the
    // buffer.
    const Bytes stream =
        Join({ScriptedPeer::MakeFrame(first), ScriptedPeer::MakeFrame(second), {0x00}});
    spSocket->StoreReceived(stream.data(), static_cast<std::uint32_t>(stream.size()));
    // Filled with 0xEE so that a write beyond the 300 payload bytes would be visible at index 300.
    Bytes buffer(KtSocket::MAX_PAYLOAD_LENGTH, 0xEE);
    ASSERT_EQ(spSocket->ExtractFrame(buffer.data(), KtSocket::MAX_PAYLOAD_LENGTH), 300);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 300), first);
    EXPECT_EQ(buffer[300], 0xEE); // nothing written past the payload
    ASSERT_EQ(spSocket->ExtractFrame(buffer.data(), KtSocket::MAX_PAYLOAD_LENGTH), 2);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 2), second);
    EXPECT_EQ(spSocket->GetReceiveLength(), 1u);
}

TEST(KtSocketFrames, TheLargestFrameFillsTheBufferExactly) {
    auto spSocket = std::make_unique<KtSocket>();
    const Bytes payload = Payload(KtSocket::MAX_PAYLOAD_LENGTH, 3);
    const Bytes frame = ScriptedPeer::MakeFrame(payload);
    ASSERT_EQ(frame.size(), KtSocket::BUFFER_SIZE);
    // Three bytes more than the buffer holds. StoreReceived takes the part that fits and returns
    // its count, so the caller has to look at the result to know what was left out.
    const Bytes more = Join({frame, {0x02, 1, 2}});
    EXPECT_EQ(spSocket->StoreReceived(more.data(), static_cast<std::uint32_t>(more.size())),
              KtSocket::BUFFER_SIZE); // a full buffer takes no more
    Bytes buffer(KtSocket::MAX_PAYLOAD_LENGTH);
    EXPECT_EQ(spSocket->ExtractFrame(buffer.data(), KtSocket::MAX_PAYLOAD_LENGTH),
              static_cast<int>(KtSocket::MAX_PAYLOAD_LENGTH));
    EXPECT_EQ(buffer, payload);
    EXPECT_EQ(spSocket->GetReceiveLength(), 0u);
    EXPECT_EQ(spSocket->StoreReceived(nullptr, 5), 0u);
}

TEST(KtSocketFrames, AFrameLargerThanTheCallersBufferFails) {
    auto spSocket = std::make_unique<KtSocket>();
    const std::uint8_t aucFrame[] = {0x04, 1, 2, 3, 4};
    spSocket->StoreReceived(aucFrame, sizeof(aucFrame));
    std::uint8_t aucSmall[3] = {};
    // The frame is complete and well formed but carries four bytes for a three-byte buffer. It is
    // not cut short: the call fails and the buffered bytes are discarded.
    EXPECT_EQ(spSocket->ExtractFrame(aucSmall, sizeof(aucSmall)), -1);
    EXPECT_EQ(spSocket->GetReceiveLength(), 0u);

    spSocket->StoreReceived(aucFrame, sizeof(aucFrame));
    // A null buffer fails even when the length given with it would be large enough.
    EXPECT_EQ(spSocket->ExtractFrame(nullptr, 100), -1);
    spSocket->StoreReceived(aucFrame, sizeof(aucFrame));
    EXPECT_EQ(spSocket->Receive(aucSmall, sizeof(aucSmall)), -1);
    EXPECT_EQ(spSocket->GetReceiveLength(), 0u);
}
