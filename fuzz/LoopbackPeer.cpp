/*
 * Binds a listening TCP socket on loopback once and reuses it for one accepted connection after
 * another. The constructor leaves either a listening socket and its port or neither; Accept must
 * succeed before Send or Receive has a connection to work on. The waits on client sockets touch no
 * object state: they work on the descriptor passed in, so they run in the same process as the
 * client.
 */
#include "fuzz/LoopbackPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;

// PollIn
//   poll for input on one descriptor for up to waitMs, taken again with the time left when a
//   signal cuts it short (libFuzzer's timeout alarm rings every second): 1 ready, 0 none,
//   -1 an error.
int PollIn(int descriptor, int waitMs) {
    // The deadline is fixed once, so repeated signals shorten the next poll instead of restarting
    // the full wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        pollfd wait{descriptor, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Clamped because a negative timeout makes poll wait forever; at 0 it still checks once
        // and returns.
        const int ready = ::poll(&wait, 1, std::max(0, static_cast<int>(left.count())));
        if (ready >= 0 || errno != EINTR) {
            return ready;
        }
    }
}

} // namespace

LoopbackPeer::LoopbackPeer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        return;
    }
    // The zeroed port asks the system for a free one, which getsockname reads back after the bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    CloseConnection();
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}

bool LoopbackPeer::Accept() {
    CloseConnection();
    if (m_listener < 0) {
        return false;
    }
    // The listener is a blocking socket, so polling first keeps accept4 from hanging when no
    // client came.
    if (PollIn(m_listener, kWaitMs) != 1) {
        return false;
    }
    do {
        m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    } while (m_connection < 0 && errno == EINTR);
    return m_connection >= 0;
}

bool LoopbackPeer::Send(const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would end the
        // process.
        const ssize_t sent = ::send(m_connection, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // A send may take only part: with 10 bytes given and 4 taken, the next round sends the
        // remaining 6.
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

long LoopbackPeer::Receive(std::uint8_t* bytes, std::size_t length, int waitMs) {
    if (m_connection < 0) {
        return -1;
    }
    const int ready = PollIn(m_connection, waitMs);
    if (ready < 0) {
        return -1;
    }
    if (ready == 0) {
        return 0;
    }
    ssize_t got = 0;
    do {
        got = ::recv(m_connection, bytes, length, 0);
    } while (got < 0 && errno == EINTR);
    // recv gives 0 at the end of the stream, reported as -1 because 0 already means the wait ran
    // out.
    return got > 0 ? static_cast<long>(got) : -1;
}

void LoopbackPeer::CloseConnection() {
    if (m_connection >= 0) {
        ::close(m_connection);
        // Resetting makes a second close harmless, as when the destructor follows an explicit
        // call.
        m_connection = -1;
    }
}

long LoopbackPeer::Unread(std::uintptr_t client) {
    int unread = 0;
    if (::ioctl(static_cast<int>(client), FIONREAD, &unread) != 0) {
        return -1;
    }
    return unread;
}

bool LoopbackPeer::WaitUnread(std::uintptr_t client, std::size_t length) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        const long unread = Unread(client);
        if (unread < 0) {
            return false;
        }
        // The cast is sound only after the negative check: -1 would become a huge count and pass.
        if (static_cast<std::size_t>(unread) >= length) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        PollIn(static_cast<int>(client), 1);
    }
}

bool LoopbackPeer::WaitReadable(std::uintptr_t client) {
    // poll also counts a hang-up or socket error as ready, so those give true too.
    return PollIn(static_cast<int>(client), kWaitMs) == 1;
}
