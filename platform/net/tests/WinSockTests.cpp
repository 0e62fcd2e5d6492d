/*
 * Checks the winsock layer against real loopback connections, with scripted, refusing and stalled
 * ports at the other end. The helpers make a non-blocking socket, wait for it through the layer's
 * own select and gather bytes until a deadline, so most tests exercise several calls at once.
 * Tests that open sockets mostly run on a fixture holding one startup; the startup tests do
 * without it because they count startups themselves. Codes are read right after the failing call,
 * since the layer keeps only the last one per thread.
 */
#include "platform/net/WinSock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "testkit/LoopbackPorts.h"
#include "testkit/ScriptedPeer.h"

// Inside the namespace, so that its select, fd_set and timeval win over the C library's.
namespace winsock {

namespace {

using Clock = std::chrono::steady_clock;

// The two middle bytes keep the 0 of the initialiser, which makes the address 127.0.0.1.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.S_un.S_un_b.s_b1 = 127;
    address.sin_addr.S_un.S_un_b.s_b4 = 1;
    return address;
}

// Hands back connect's own result. On a non-blocking socket SOCKET_ERROR is the usual answer even
// when all goes well, so callers look at the error or wait with select.
int ConnectTo(SOCKET s, std::uint16_t port) {
    const sockaddr_in address = Loopback(port);
    return connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

SOCKET NonBlockingSocket() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long on = 1;
    // The socket is closed when it cannot be made non-blocking; otherwise the caller, seeing only
    // INVALID_SOCKET, could not release it.
    if (s != INVALID_SOCKET && ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Waits for s to show in the chosen sets; which of them it showed in comes back.
struct Shown {
    bool Read = false;
    bool Write = false;
    bool Except = false;
};

// A timeout and a failed select look the same to the caller: all three flags stay false.
Shown WaitShown(SOCKET s, bool read, bool write, bool except, int timeoutMs) {
    fd_set readSet;
    fd_set writeSet;
    fd_set exceptSet;
    // All three sets are emptied, even those not handed to select, because FD_ISSET reads the
    // count of each one afterwards.
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptSet);
    if (read) {
        FD_SET(s, &readSet);
    }
    if (write) {
        FD_SET(s, &writeSet);
    }
    if (except) {
        FD_SET(s, &exceptSet);
    }
    // Splits milliseconds into seconds and microseconds: 5000 becomes {5, 0} and 50 becomes {0,
    // 50000}.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    Shown shown;
    if (select(0, read ? &readSet : nullptr, write ? &writeSet : nullptr,
               except ? &exceptSet : nullptr, &timeout) > 0) {
        shown.Read = FD_ISSET(s, &readSet) != 0;
        shown.Write = FD_ISSET(s, &writeSet) != 0;
        shown.Except = FD_ISSET(s, &exceptSet) != 0;
    }
    return shown;
}

// A non-blocking socket connected to the peer's port; INVALID_SOCKET when that fails.
SOCKET ConnectedSocket(std::uint16_t port) {
    SOCKET s = NonBlockingSocket();
    if (s == INVALID_SOCKET) {
        return s;
    }
    // The result is ignored because "under way" is an expected failure here; turning writable is
    // what proves the connection.
    ConnectTo(s, port);
    if (!WaitShown(s, false, true, false, 5000).Write) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Reads until size bytes have come, the peer closes (0) or fails (the error); polls up to 5 s.
int ReadSome(SOCKET s, char* data, int size, int& error) {
    int done = 0;
    error = 0;
    // Running out of time leaves error at 0 as well, so a short count without an error means
    // either a close or five seconds without enough data.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (done < size && Clock::now() < deadline) {
        const int read = recv(s, data + done, size - done, 0);
        if (read > 0) {
            done += read;
            // TCP keeps no message bounds, so one frame may arrive in several pieces; reading goes
            // on behind what has already come.
            continue;
        }
        if (read == 0) {
            return done;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            error = WSAGetLastError();
            return done;
        }
        // Sleeps until data comes, for at most 50 ms, instead of spinning. What select reports is
        // not needed, as the next recv finds out for itself.
        WaitShown(s, true, false, false, 50);
    }
    return done;
}

// Starts the layer for the test and ends it afterwards.
class WinSockTest : public testing::Test {
protected:
    // Adds exactly one startup, without which socket would refuse with WSANOTINITIALISED.
    void SetUp() override {
        WSADATA data{};
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    }
    // Expecting 0 also catches a test that ended one startup too many, since none would then be
    // left to end here.
    void TearDown() override { EXPECT_EQ(WSACleanup(), 0); }
};

} // namespace

TEST(WinSockStartup, GrantsTheVersionAskedUpToTwoTwo) {
    struct Case {
        WORD asked;
        int result;
        WORD granted;
    };
    // The low byte is the major version: 0x0001 asks for 1.0, 0x0302 for 2.3 and 0x0003 for 3.0,
    // while 0x0100 is 0.1 and too old.
    const Case cases[] = {
        {0x0101, 0, 0x0101}, {0x0001, 0, 0x0001}, {0x0202, 0, 0x0202},
        {0x0302, 0, 0x0202}, {0x0003, 0, 0x0202}, {0x0100, WSAVERNOTSUPPORTED, 0xBEEF},
    };
    for (const Case& c : cases) {
        // The filler shows whether the structure was written: after the refused request wVersion
        // must still be 0xBEEF.
        WSADATA data{0xBEEF, 0xBEEF};
        EXPECT_EQ(WSAStartup(c.asked, &data), c.result) << std::hex << c.asked;
        EXPECT_EQ(data.wVersion, c.granted) << std::hex << c.asked;
        // A refused startup is not counted, so a cleanup for it would fail.
        if (c.result == 0) {
            EXPECT_EQ(data.wHighVersion, 0x0202);
            EXPECT_EQ(WSACleanup(), 0);
        }
    }
    // The code comes back as the result itself; it is not stored as the thread's last error.
    EXPECT_EQ(WSAStartup(0x0101, nullptr), WSAEFAULT);
}

TEST(WinSockStartup, SocketsNeedAStartupAndEachCleanupEndsOne) {
    // Needs a startup count of 0 on entry, so this test cannot use the fixture and relies on other
    // tests balancing theirs.
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

    WSADATA data{};
    // From here the count goes 0, 1, 2 with the two startups, then 1 and 0 with the cleanups;
    // sockets can be made only while it is above 0.
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    ASSERT_EQ(WSAStartup(0x0202, &data), 0);
    EXPECT_EQ(WSACleanup(), 0);
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0); // one startup is still there
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(closesocket(s), 0); // sockets outlive the cleanup
}

TEST_F(WinSockTest, OnlyIPv4StreamSocketsAreMade) {
    struct Case {
        int af;
        int type;
        int protocol;
        int error;
    };
    const Case cases[] = {
        {23, SOCK_STREAM, 0, WSAEAFNOSUPPORT},          // IPv6
        {AF_INET, 2, 0, WSAESOCKTNOSUPPORT},            // datagram
        {AF_INET, SOCK_STREAM, 17, WSAEPROTONOSUPPORT}, // UDP
    };
    // Each row is wrong in one argument only, so the code shows which of the three checks refused
    // it.
    for (const Case& c : cases) {
        EXPECT_EQ(socket(c.af, c.type, c.protocol), INVALID_SOCKET) << c.error;
        EXPECT_EQ(WSAGetLastError(), c.error);
    }
    // Protocol 0 and an explicit IPPROTO_TCP must both be taken.
    for (int protocol : {0, IPPROTO_TCP}) {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, protocol);
        EXPECT_NE(s, INVALID_SOCKET);
        closesocket(s);
    }
}

TEST_F(WinSockTest, EveryCallRefusesWhatIsNoSocket) {
    const SOCKET closed = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(closed, INVALID_SOCKET);
    ASSERT_EQ(closesocket(closed), 0);

    // The values fail at different depths. INVALID_SOCKET and 0x80000000, the first number beyond
    // an int, are refused before any system call; the closed one is a plausible descriptor that
    // only the system can refuse. No socket is opened inside the loop, as it could be given the
    // closed number again.
    for (SOCKET bad : {INVALID_SOCKET, closed, SOCKET{0x7FFFFFFF} + 1}) {
        const sockaddr_in address = Loopback(1);
        int value = 1;
        int length = sizeof(value);
        u_long on = 1;
        char byte = 0;
        fd_set set;
        FD_ZERO(&set);
        // FD_SET takes the bad value without complaint, which leaves the refusal to select.
        FD_SET(bad, &set);
        const timeval now{0, 0};
        // Everything but the socket is valid, so WSAENOTSOCK can have no other cause. The lambdas
        // refer to locals of this round and are called before it ends.
        const std::pair<const char*, std::function<int()>> calls[] = {
            {"ioctlsocket", [&] { return ioctlsocket(bad, FIONBIO, &on); }},
            {"setsockopt",
             [&] {
                 return setsockopt(bad, IPPROTO_TCP, TCP_NODELAY,
                                   reinterpret_cast<const char*>(&value), sizeof(value));
             }},
            {"getsockopt",
             [&] {
                 return getsockopt(bad, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&value),
                                   &length);
             }},
            {"connect",
             [&] {
                 return connect(bad, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
             }},
            {"send", [&] { return send(bad, &byte, 1, 0); }},
            {"recv", [&] { return recv(bad, &byte, 1, 0); }},
            {"shutdown", [&] { return shutdown(bad, SD_BOTH); }},
            {"select", [&] { return select(0, &set, nullptr, nullptr, &now); }},
            {"closesocket", [&] { return closesocket(bad); }},
        };
        for (const auto& [name, call] : calls) {
            EXPECT_EQ(call(), SOCKET_ERROR) << name << " " << bad;
            EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK) << name << " " << bad;
        }
    }
}

TEST_F(WinSockTest, OptionsAreSetAndReadBack) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    struct Case {
        int level;
        int name;
        int value;
    };
    // One switch and two sizes: the switch is compared as on or off, the sizes only from below.
    const Case cases[] = {
        {IPPROTO_TCP, TCP_NODELAY, 1},
        {SOL_SOCKET, SO_SNDBUF, 8192},
        {SOL_SOCKET, SO_RCVBUF, 32768},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(setsockopt(s, c.level, c.name, reinterpret_cast<const char*>(&c.value),
                             sizeof(c.value)),
                  0)
            << c.name;
        int read = 0;
        int length = sizeof(read);
        ASSERT_EQ(getsockopt(s, c.level, c.name, reinterpret_cast<char*>(&read), &length), 0);
        EXPECT_EQ(length, 4);
        // Any value but 0 means on, so the exact number is not checked.
        if (c.name == TCP_NODELAY) {
            EXPECT_NE(read, 0);
        } else {
            EXPECT_GE(read, c.value) << c.name; // Linux doubles buffer sizes
        }
    }
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int pending = -1;
    int length = sizeof(pending);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length), 0);
    EXPECT_EQ(pending, 0);
    closesocket(s);
}

TEST_F(WinSockTest, BadArgumentsGiveTheirErrors) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    int value = 1;
    // Two bytes of room, where the option value needs four.
    int shortLength = 2;
    char byte = 0;
    sockaddr_in address = Loopback(1);
    sockaddr_in ipv6 = Loopback(1);
    // Only the family differs from a good address, and the row passes the full 16 bytes, so the
    // length check cannot be what refuses it.
    ipv6.sin_family = 23;
    const auto* name = reinterpret_cast<const sockaddr*>(&address);
    const auto* text = reinterpret_cast<const char*>(&value);
    struct Case {
        const char* what;
        std::function<int()> call;
        int error;
    };
    // The socket is open but never connected, which the two "unconnected" rows need. Some rows
    // also fix the order of checks: "other ioctl" passes a null pointer yet must give WSAEINVAL,
    // because the command is looked at first. "connect short" is one byte under the 16 of a
    // sockaddr_in.
    const Case cases[] = {
        {"unknown option", [&] { return setsockopt(s, SOL_SOCKET, 0x0004, text, 4); },
         WSAENOPROTOOPT},
        {"linux level", [&] { return setsockopt(s, 1, SO_SNDBUF, text, 4); }, WSAENOPROTOOPT},
        {"set SO_ERROR", [&] { return setsockopt(s, SOL_SOCKET, SO_ERROR, text, 4); },
         WSAENOPROTOOPT},
        {"short value", [&] { return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, text, 2); },
         WSAEFAULT},
        {"null value", [&] { return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, nullptr, 4); },
         WSAEFAULT},
        {"short room",
         [&] {
             return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&value),
                               &shortLength);
         },
         WSAEFAULT},
        {"null length",
         [&] {
             return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&value), nullptr);
         },
         WSAEFAULT},
        {"other ioctl", [&] { return ioctlsocket(s, 0x4004667F, nullptr); }, WSAEINVAL},
        {"null ioctl argument", [&] { return ioctlsocket(s, FIONBIO, nullptr); }, WSAEFAULT},
        {"send flags", [&] { return send(s, &byte, 1, 1); }, WSAEOPNOTSUPP},
        {"recv flags", [&] { return recv(s, &byte, 1, 2); }, WSAEOPNOTSUPP},
        {"negative send", [&] { return send(s, &byte, -1, 0); }, WSAEFAULT},
        {"null recv", [&] { return recv(s, nullptr, 1, 0); }, WSAEFAULT},
        {"shutdown how", [&] { return shutdown(s, 3); }, WSAEINVAL},
        {"shutdown unconnected", [&] { return shutdown(s, SD_SEND); }, WSAENOTCONN},
        {"recv unconnected", [&] { return recv(s, &byte, 1, 0); }, WSAENOTCONN},
        {"connect null", [&] { return connect(s, nullptr, 16); }, WSAEFAULT},
        {"connect short", [&] { return connect(s, name, 15); }, WSAEFAULT},
        {"connect ipv6", [&] { return connect(s, reinterpret_cast<const sockaddr*>(&ipv6), 16); },
         WSAEAFNOSUPPORT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), SOCKET_ERROR) << c.what;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.what;
    }
    closesocket(s);
}

TEST_F(WinSockTest, NonBlockingConnectSendsAndReceives) {
    ScriptedPeer peer;
    ASSERT_TRUE(peer.IsListening());
    // The peer waits for the payload before it answers, which fixes who speaks first and makes the
    // early recv below predictable.
    peer.Accept().ExpectPayload({'a', 'b', 'c'}).Send({2, 'x', 'y'}).Close();

    const SOCKET s = NonBlockingSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    // A loopback connect may also finish at once and return 0, so the error is checked only when
    // there is one.
    if (ConnectTo(s, peer.GetPort()) == SOCKET_ERROR) {
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK); // under way, the Windows way
    }
    ASSERT_TRUE(WaitShown(s, false, true, true, 5000).Write);

    char byte = 0;
    // Nothing can have arrived, as the peer has not had its payload yet; an empty non-blocking
    // read must be an error and not 0, which would mean a close.
    EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR); // the peer waits for us first
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    // The first byte, 3, counts the bytes behind it; the peer's script names only those three.
    const char frame[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(send(s, frame, sizeof(frame), 0), 4);
    char answer[8] = {};
    int error = 0;
    EXPECT_EQ(ReadSome(s, answer, 3, error), 3);
    // The lengths are given so that all three bytes are compared, the leading 2 included.
    EXPECT_EQ(std::string(answer, 3), std::string("\x02xy", 3));
    // Asks for one byte more than was sent, so only the end of the stream can give 0 with no
    // error.
    EXPECT_EQ(ReadSome(s, answer, 1, error), 0); // the peer has closed
    EXPECT_EQ(error, 0);
    EXPECT_EQ(recv(s, answer, 0, 0), 0);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
    EXPECT_EQ(closesocket(s), 0);
}

TEST_F(WinSockTest, RefusedConnectShowsUnderExceptNeverWrite) {
    RefusingPort port;
    ASSERT_NE(port.GetPort(), 0);
    const SOCKET s = NonBlockingSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    int connectError = 0;
    // The refusal may come back from connect itself or only later through select, and both are
    // accepted.
    if (ConnectTo(s, port.GetPort()) == SOCKET_ERROR) {
        connectError = WSAGetLastError();
    }
    EXPECT_TRUE(connectError == WSAEWOULDBLOCK || connectError == WSAECONNREFUSED) << connectError;

    // Watches both sets at once, so a wrong mark as writable would show beside the right one.
    const Shown shown = WaitShown(s, false, true, true, 5000);
    EXPECT_TRUE(shown.Except);
    EXPECT_FALSE(shown.Write);
    int pending = 0;
    int length = sizeof(pending);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length), 0);
    // If connect already reported the refusal, the pending error may have been used up, so the
    // value read here is then left open.
    EXPECT_TRUE(pending == WSAECONNREFUSED || connectError == WSAECONNREFUSED) << pending;

    // Once its error is read the socket is still a failed one, and still not writable.
    const Shown again = WaitShown(s, false, true, true, 0);
    // The timeout is 0 this time, so the state must be there at once and not depend on a new
    // event.
    EXPECT_TRUE(again.Except);
    EXPECT_FALSE(again.Write);
    closesocket(s);

    // A blocking socket has no "under way": connect waits and gives the refusal itself.
    const SOCKET blocking = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(ConnectTo(blocking, port.GetPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(blocking);
}

TEST_F(WinSockTest, ConnectUnderWayIsNeitherWritableNorFailed) {
    StalledPort port;
    ASSERT_NE(port.GetPort(), 0);
    const SOCKET s = NonBlockingSocket();
    // The connection must neither come up nor be refused while the test runs, so here "would
    // block" is the only right answer.
    ASSERT_EQ(ConnectTo(s, port.GetPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    fd_set writeSet;
    fd_set exceptSet;
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptSet);
    FD_SET(s, &writeSet);
    FD_SET(s, &exceptSet);
    // 30000 microseconds are 30 ms. The clock check below fails if the wait were rounded down or
    // ended early.
    const timeval timeout{0, 30000};
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(select(0, nullptr, &writeSet, &exceptSet, &timeout), 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
    // A timeout empties the sets, so both must be filled again before another select.
    EXPECT_EQ(writeSet.fd_count, 0u);
    EXPECT_EQ(exceptSet.fd_count, 0u);

    // A second connect on the same socket is told apart from the first: WSAEALREADY, not
    // WSAEWOULDBLOCK.
    ASSERT_EQ(ConnectTo(s, port.GetPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEALREADY);
    closesocket(s);
}

TEST_F(WinSockTest, PeerResetIsWSAECONNRESETAndSendsRaiseNoSignal) {
    ScriptedPeer peer;
    peer.Accept().ExpectPayload({'h', 'i'}).Reset();
    const SOCKET s = ConnectedSocket(peer.GetPort());
    ASSERT_NE(s, INVALID_SOCKET);
    const char frame[] = {2, 'h', 'i'};
    ASSERT_EQ(send(s, frame, sizeof(frame), 0), 3);
    // Waits for the peer's script to end, so the reset has been issued before the read below.
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();

    char byte = 0;
    int error = 0;
    // No byte is delivered, and the nonzero error sets this apart from an orderly close, which
    // also gives 0 here.
    EXPECT_EQ(ReadSome(s, &byte, 1, error), 0);
    EXPECT_EQ(error, WSAECONNRESET);
    // A process that got SIGPIPE here would end with this test.
    for (int i = 0; i < 3; ++i) {
        // Repeated because the failure must last: no later send may succeed or raise the signal.
        // Only a nonzero code is asked for.
        EXPECT_EQ(send(s, frame, sizeof(frame), 0), SOCKET_ERROR);
        EXPECT_NE(WSAGetLastError(), 0);
    }
    closesocket(s);
}

// The reset can come before the caller first looks: the connect did succeed, and the socket
// must show so, with the reset kept for the receive.
TEST_F(WinSockTest, ConnectionResetBeforeTheFirstSelectStillShowsConnected) {
    ScriptedPeer peer;
    peer.Accept().Reset();
    const SOCKET s = NonBlockingSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    // The result is ignored; whether the connect is finished or under way at this point does not
    // matter to the test.
    ConnectTo(s, peer.GetPort());
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();
    // Loopback delivers the reset at once; a little slack keeps slow machines honest.
    usleep(20000);

    const Shown shown = WaitShown(s, false, true, true, 5000);
    // A refused connect gives the opposite pair, Except without Write. Neither socket has a peer
    // any more, but this one had.
    EXPECT_TRUE(shown.Write);
    EXPECT_FALSE(shown.Except);
    char byte = 0;
    int error = 0;
    EXPECT_EQ(ReadSome(s, &byte, 1, error), 0);
    // Looking at the socket with select must not use up the reset: the first receive still has to
    // find it.
    EXPECT_EQ(error, WSAECONNRESET);
    closesocket(s);
}

TEST_F(WinSockTest, SendsToAClosedPeerFailWithoutSignal) {
    ScriptedPeer peer;
    peer.Accept().Close();
    const SOCKET s = ConnectedSocket(peer.GetPort());
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();
    char byte = 0;
    int error = 0;
    // The peer's close reads as 0 bytes without an error, unlike a reset.
    EXPECT_EQ(ReadSome(s, &byte, 1, error), 0);
    EXPECT_EQ(error, 0);

    // The first send still leaves; the peer's answer is a reset, and later sends fail.
    const char frame[] = {2, 'h', 'i'};
    bool failed = false;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (!failed && Clock::now() < deadline) {
        failed = send(s, frame, sizeof(frame), 0) == SOCKET_ERROR;
        // Gives the peer's answer up to 10 ms to arrive before the next send; the outcome is not
        // used.
        WaitShown(s, true, false, false, 10);
    }
    EXPECT_TRUE(failed);
    // A select has run since the failed send, but calls that succeed leave the last error alone.
    // The code depends on whether the send met the reset itself or a sending side already shut,
    // which errno calls EPIPE.
    const int sendError = WSAGetLastError();
    EXPECT_TRUE(sendError == WSAECONNRESET || sendError == WSAESHUTDOWN) << sendError;
    closesocket(s);
}

TEST_F(WinSockTest, SelectChecksItsArguments) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    fd_set set;
    FD_ZERO(&set);
    const timeval now{0, 0};
    // Null sets and empty ones are the same mistake: no socket to wait for.
    EXPECT_EQ(select(0, nullptr, nullptr, nullptr, &now), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(select(0, &set, &set, &set, &now), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

    // The set needs a real socket from here on, or the empty-set check would give the same code
    // and hide the timeout check.
    FD_SET(s, &set);
    const timeval negative[] = {{-1, 0}, {0, -1}};
    // The set is used again without refilling, as a refused select leaves it untouched.
    for (const timeval& timeout : negative) {
        EXPECT_EQ(select(0, &set, nullptr, nullptr, &timeout), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    }
    // A count of 65 for an array of 64. Only the count is wrong, so the refusal must come before
    // the sockets are looked at.
    set.fd_count = FD_SETSIZE + 1; // never read past the array
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &now), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);
}

TEST_F(WinSockTest, SelectLeavesOnlyWhatIsReadyAndCountsIt) {
    ScriptedPeer peer;
    peer.Accept().Send({2, 'o', 'k'});
    const SOCKET s = ConnectedSocket(peer.GetPort());
    ASSERT_NE(s, INVALID_SOCKET);
    // Never connected; it serves as the socket that must drop out of the read set.
    const SOCKET idle = socket(AF_INET, SOCK_STREAM, 0);

    // Connected and nothing to read: writable only.
    fd_set readSet;
    fd_set writeSet;
    fd_set exceptSet;
    // Select cuts the sets down to what was ready, so they are filled anew before each round.
    const auto fill = [&] {
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        for (fd_set* set : {&readSet, &writeSet, &exceptSet}) {
            FD_SET(s, set);
        }
    };
    ASSERT_TRUE(peer.Finish()) << peer.GetFailure();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    int ready = 0;
    // The socket is writable from the start, so select returns 1 at once until the peer's bytes
    // arrive. The loop goes on until the read set keeps its entry too.
    do {
        fill();
        const timeval timeout{0, 20000};
        ready = select(0, &readSet, &writeSet, &exceptSet, &timeout);
    } while (readSet.fd_count == 0 && Clock::now() < deadline);
    EXPECT_EQ(ready, 2); // readable and writable: one entry in each of two sets
    EXPECT_EQ(FD_ISSET(s, &readSet), 1);
    EXPECT_EQ(FD_ISSET(s, &writeSet), 1);
    EXPECT_EQ(exceptSet.fd_count, 0u);

    // A socket never connected is not in any set after the wait.
    FD_ZERO(&readSet);
    // idle goes in ahead of s, so dropping it has to move s from index 1 to index 0, which the
    // last check looks at.
    FD_SET(idle, &readSet);
    FD_SET(s, &readSet);
    const timeval timeout{0, 0};
    EXPECT_EQ(select(0, &readSet, nullptr, nullptr, &timeout), 1);
    EXPECT_EQ(readSet.fd_count, 1u);
    EXPECT_EQ(readSet.fd_array[0], s);
    closesocket(idle);
    closesocket(s);
}

TEST_F(WinSockTest, SelectWaitsItsTimeoutWhenNothingIsReady) {
    ScriptedPeer peer;
    // The peer accepts and sends nothing, so the socket is connected but has nothing to read.
    peer.Accept();
    const SOCKET s = ConnectedSocket(peer.GetPort());
    ASSERT_NE(s, INVALID_SOCKET);
    fd_set readSet;
    FD_ZERO(&readSet);
    FD_SET(s, &readSet);
    // 40000 microseconds, the 40 ms the clock check asks for. The start is taken just before
    // select, so the time spent connecting does not count.
    const timeval timeout{0, 40000};
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(select(0, &readSet, nullptr, nullptr, &timeout), 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(readSet.fd_count, 0u);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
    closesocket(s);
}

TEST_F(WinSockTest, DescriptorsAboveThePosixSetSizeWork) {
    // A POSIX fd_set holds descriptors below 1024 only; ours are not bits.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // A process may raise its soft limit as far as the hard one. Descriptor 2000 needs a limit of
    // at least 2001, hence the strict comparisons. The higher limit stays for the rest of the test
    // process.
    if (limit.rlim_cur <= 2000 && limit.rlim_max > 2000) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read back because setrlimit may have failed; the check below then skips the test instead
        // of failing it.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur <= 2000) {
        GTEST_SKIP() << "no descriptor 2000 allowed";
    }
    ScriptedPeer peer;
    peer.Accept();
    const SOCKET s = ConnectedSocket(peer.GetPort());
    ASSERT_NE(s, INVALID_SOCKET);
    // Makes 2000 a second name for the same connection, so closing s below does not end it.
    ASSERT_EQ(dup2(static_cast<int>(s), 2000), 2000);
    closesocket(s);
    const SOCKET high = 2000;
    // The number lies past what a bit set of 1024 could hold, yet it goes through all three sets
    // here.
    EXPECT_TRUE(WaitShown(high, true, true, true, 1000).Write);
    EXPECT_EQ(closesocket(high), 0);
    EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
}

TEST(WinSockSets, EachSocketOnceAndAtMostSixtyFour) {
    fd_set set;
    FD_ZERO(&set);
    EXPECT_EQ(FD_ISSET(5, &set), 0);
    FD_SET(5, &set);
    FD_SET(5, &set);
    EXPECT_EQ(set.fd_count, 1u);
    EXPECT_EQ(FD_ISSET(5, &set), 1);
    // 5 already holds one of the 64 places, so 63 are left: 100 to 162 go in, and 163 is the first
    // to be dropped.
    for (SOCKET s = 100; s < 200; ++s) {
        FD_SET(s, &set);
    }
    EXPECT_EQ(set.fd_count, FD_SETSIZE);
    EXPECT_EQ(FD_ISSET(162, &set), 1);
    EXPECT_EQ(FD_ISSET(163, &set), 0);
    FD_ZERO(&set);
    EXPECT_EQ(set.fd_count, 0u);
    EXPECT_EQ(FD_ISSET(5, nullptr), 0);
}

TEST(WinSockShapes, AddressesAndValuesAreTheWindowsOnes) {
    // The swapped value is what a little-endian machine gives; a big-endian one would return
    // 0x1234 unchanged.
    EXPECT_EQ(htons(0x1234), 0x3412);
    // Callers pass these structures as raw bytes, so sizes and offsets are part of the contract.
    // The 15 and 16 byte lengths in the connect tests rest on this size.
    EXPECT_EQ(sizeof(sockaddr_in), 16u);
    EXPECT_EQ(offsetof(sockaddr_in, sin_port), 2u);
    EXPECT_EQ(offsetof(sockaddr_in, sin_addr), 4u);
    EXPECT_EQ(sizeof(in_addr), 4u);
    EXPECT_EQ(sizeof(timeval), 8u);
    // Two different port bytes, 0x1F and 0x90, make a swapped order visible in the copy.
    sockaddr_in address = Loopback(0x1F90);
    unsigned char bytes[16];
    std::memcpy(bytes, &address, sizeof(bytes));
    EXPECT_EQ(bytes[2], 0x1F); // port, network order
    EXPECT_EQ(bytes[3], 0x90);
    EXPECT_EQ(bytes[4], 127); // a.b.c.d in order
    EXPECT_EQ(bytes[7], 1);
    EXPECT_EQ(WSAEWOULDBLOCK, 10035);
    EXPECT_EQ(WSAECONNRESET, 10054);
    EXPECT_EQ(WSAECONNREFUSED, 10061);
    // The constant is a signed 32-bit number and negative as such, so it is cast back before
    // comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(FIONBIO), 0x8004667Eu);
}

} // namespace winsock
