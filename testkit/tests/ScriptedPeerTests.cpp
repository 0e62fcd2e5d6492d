/*
 * Plays a plain POSIX client against a scripted loopback peer and checks both the bytes the client
 * sees and the peer's own verdict. A peer test queues steps, connects to GetPort(), exchanges
 * bytes and calls Finish(), after which GetFailure() or GetFrames() tells what happened. The
 * script runs alongside the test thread, so replies can be read before Finish(). The last test
 * covers the two port helpers, one that refuses until told to listen and one that leaves a connect
 * pending.
 */
#include "testkit/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "testkit/LoopbackPorts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A blocking POSIX client of the peer; -1 when it cannot connect.
int ConnectTo(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

void Write(int s, const Bytes& bytes) {
    // MSG_NOSIGNAL turns a write to a closed peer into a failed assertion instead of a SIGPIPE
    // that ends the test process. The assertion returns from this helper only, so the calling test
    // goes on.
    ASSERT_EQ(::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

// Reads until size bytes came or the peer ended the connection (then fewer).
Bytes Read(int s, std::size_t size) {
    Bytes bytes(size);
    std::size_t done = 0;
    while (done < size) {
        pollfd polled{s, POLLIN, 0};
        // The limit holds for each wait, not for the whole read; a silent peer gives a short
        // result instead of a hang.
        if (::poll(&polled, 1, 5000) <= 0) {
            break;
        }
        const ssize_t read = ::recv(s, bytes.data() + done, size - done, 0);
        // Zero is an orderly close and -1 an error such as a reset; both keep the bytes read so
        // far.
        if (read <= 0) {
            break;
        }
        done += static_cast<std::size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

TEST(ScriptedPeer, FramesTakeTheHeaderTheClientUses) {
    struct Case {
        std::size_t size;
        Bytes header;
        Bytes longHeader;
    };
    // Sizes 1 and 255 fit the one-byte header. From 256 on, a zero byte announces a 16-bit size,
    // low byte first: 32765 is 0x7FFD, hence 0xFD, 0x7F. The long form uses those three bytes even
    // for size 1.
    const Case cases[] = {
        {1, {0x01}, {0x00, 0x01, 0x00}},
        {255, {0xFF}, {0x00, 0xFF, 0x00}},
        {256, {0x00, 0x00, 0x01}, {0x00, 0x00, 0x01}},
        {32765, {0x00, 0xFD, 0x7F}, {0x00, 0xFD, 0x7F}},
    };
    for (const Case& c : cases) {
        const Bytes payload(c.size, 0xAB);
        const Bytes frame = ScriptedPeer::MakeFrame(payload);
        const Bytes longFrame = ScriptedPeer::MakeLongFrame(payload);
        ASSERT_EQ(frame.size(), c.header.size() + c.size);
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + static_cast<long>(c.header.size())),
                  c.header)
            << c.size;
        EXPECT_EQ(Bytes(longFrame.begin(), longFrame.begin() + 3), c.longHeader) << c.size;
        EXPECT_EQ(frame.back(), 0xAB);
    }
}

TEST(ScriptedPeer, UnscramblesAcrossTheTableEndAndKeepsTheFrames) {
    const std::uint8_t table[] = {0x10, 0x20, 0x30};
    ScriptedPeer peer(table);
    ASSERT_TRUE(peer.IsListening());
    // Only payload bytes advance the index: after four of them it is 8, which is 2 in a table of
    // three, so the second frame starts with 0x30 although a three-byte header lies between.
    peer.Accept().SetScrambleIndex(4).ExpectPayload({1, 2, 3, 4}).ExpectPayload({5, 6});
    peer.Send({2, 9, 9}).ExpectClosed();

    const int s = ConnectTo(peer.GetPort());
    ASSERT_GE(s, 0);
    // Index 4 is 1 in a table of three: 0x20, 0x30, 0x10, 0x20, then 0x30, 0x10.
    Write(s, {4, 1 ^ 0x20, 2 ^ 0x30, 3 ^ 0x10, 4 ^ 0x20, 0, 2, 0, 5 ^ 0x30, 6 ^ 0x10});
    // The reply arrives as given to Send, neither framed nor scrambled.
    EXPECT_EQ(Read(s, 3), (Bytes{2, 9, 9}));
    ::shutdown(s, SHUT_WR);
    EXPECT_EQ(Read(s, 1), Bytes{}); // the peer answers the close with its own
    ::close(s);

    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();
    const std::vector<ScriptedPeer::Frame> frames = peer.GetFrames();
    ASSERT_EQ(frames.size(), 2u);
    // The headers are kept as received, so a test can tell the short form from the long one.
    EXPECT_EQ(frames[0].Header, Bytes{4});
    EXPECT_EQ(frames[1].Header, (Bytes{0, 2, 0}));
    EXPECT_EQ(frames[1].Payload, (Bytes{5, 6}));
}

TEST(ScriptedPeer, ReportsWhatDiffersAndStopsThere) {
    struct Case {
        const char* what;
        Bytes sent;
        Bytes expected;
        const char* failure;
    };
    // Steps count from 1, with Accept first, while payload bytes count from 0: 1, 2, 4 against 1,
    // 2, 3 differs at byte 2. The last case announces five bytes and sends two before the
    // shutdown.
    const Case cases[] = {
        {"byte", {3, 1, 2, 4}, {1, 2, 3}, "step 2 (ExpectPayload): payload byte 2 is 0x04"},
        {"length", {2, 1, 2}, {1, 2, 3}, "step 2 (ExpectPayload): payload of 3 bytes expected"},
        {"cut short", {5, 1, 2}, {1, 2, 3, 4, 5}, "was cut short"},
    };
    for (const Case& c : cases) {
        // With an empty table the payload is compared as sent.
        ScriptedPeer peer({}, 2000);
        peer.Accept().ExpectPayload(c.expected).Send({2, 7, 7});
        const int s = ConnectTo(peer.GetPort());
        ASSERT_GE(s, 0);
        Write(s, c.sent);
        ::shutdown(s, SHUT_WR);
        EXPECT_FALSE(peer.Finish()) << c.what;
        EXPECT_NE(peer.GetFailure().find(c.failure), std::string::npos)
            << c.what << ": " << peer.GetFailure();
        EXPECT_EQ(Read(s, 1), Bytes{}) << c.what; // the send after the failure never ran
        ::close(s);
    }
}

TEST(ScriptedPeer, StepsTimeOutInsteadOfHanging) {
    ScriptedPeer lonely({}, 50);
    lonely.Accept();
    EXPECT_FALSE(lonely.Finish());
    EXPECT_NE(lonely.GetFailure().find("no connection came"), std::string::npos);

    // This client connects but keeps its end open, so ExpectClosed is the step that runs out of
    // time.
    ScriptedPeer quiet({}, 50);
    quiet.Accept().ExpectClosed();
    const int s = ConnectTo(quiet.GetPort());
    EXPECT_FALSE(quiet.Finish());
    EXPECT_NE(quiet.GetFailure().find("did not close"), std::string::npos);
    ::close(s);

    // Send without an earlier Accept has no connection to write to.
    ScriptedPeer early({}, 1000);
    early.Send({1});
    EXPECT_FALSE(early.Finish());
    EXPECT_NE(early.GetFailure().find("no connection"), std::string::npos);
}

TEST(ScriptedPeer, ResetReachesTheClientAsAReset) {
    ScriptedPeer peer;
    peer.Accept().Reset();
    const int s = ConnectTo(peer.GetPort());
    ASSERT_GE(s, 0);
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();
    char byte = 0;
    pollfd polled{s, POLLIN, 0};
    // poll reports errors and hang-ups even when only POLLIN is asked for, so a reset wakes it
    // too.
    ASSERT_EQ(::poll(&polled, 1, 5000), 1);
    // An orderly close would give 0 here; only a reset gives -1 with ECONNRESET.
    EXPECT_EQ(::recv(s, &byte, 1, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    ::close(s);
}

TEST(LoopbackPorts, RefusingUntilListeningAndStalled) {
    RefusingPort refusing;
    ASSERT_NE(refusing.GetPort(), 0);
    EXPECT_EQ(ConnectTo(refusing.GetPort()), -1);
    // Relies on the close in ConnectTo leaving the errno of connect in place.
    EXPECT_EQ(errno, ECONNREFUSED);
    ASSERT_TRUE(refusing.Listen());
    const int s = ConnectTo(refusing.GetPort());
    EXPECT_GE(s, 0);
    ::close(s);

    StalledPort stalled;
    ASSERT_NE(stalled.GetPort(), 0);
    // Non-blocking, because a blocking connect to a stalled port would hold up the test.
    const int pending = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(stalled.GetPort());
    EXPECT_EQ(::connect(pending, reinterpret_cast<sockaddr*>(&address), sizeof(address)), -1);
    EXPECT_EQ(errno, EINPROGRESS);
    pollfd polled{pending, POLLOUT, 0};
    // A connect that succeeded or failed would make the socket writable, so 0 means it is still
    // pending.
    EXPECT_EQ(::poll(&polled, 1, 50), 0);
    ::close(pending);
}
