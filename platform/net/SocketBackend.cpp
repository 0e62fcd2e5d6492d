#include "platform/net/SocketBackend.h"

#include "platform/net/TcpHistory.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace socket_backend {

namespace {

bool OptionName(Option option, int& level, int& name) {
    switch (option) {
    case Option::SendBuffer:
        level = SOL_SOCKET;
        name = SO_SNDBUF;
        return true;
    case Option::ReceiveBuffer:
        level = SOL_SOCKET;
        name = SO_RCVBUF;
        return true;
    case Option::NoDelay:
        level = IPPROTO_TCP;
        name = TCP_NODELAY;
        return true;
    case Option::PendingError:
        level = SOL_SOCKET;
        name = SO_ERROR;
        return true;
    }
    return false;
}

// Whether the socket has a peer; false once a connect has failed, or before any.
bool HasPeer(int descriptor) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    return getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

// Sorts one polled socket into what the caller may see. Windows never reports a failed connect
// as writable, only under except; Linux marks it writable and hung up.
void Classify(WaitEntry& entry, short events) {
    // A connection the peer reset before this wait has no peer either, but its connect did
    // succeed: Windows shows it writable (and readable, the reset waiting), never failed.
    bool peer = true;
    if ((events & (POLLOUT | POLLERR | POLLHUP)) != 0) {
        peer = HasPeer(entry.Descriptor) || HadConnection(entry.Descriptor);
    }
    const bool failed = (events & (POLLERR | POLLHUP)) != 0 && !peer;
    entry.Readable = entry.WantRead && (events & (POLLIN | POLLERR)) != 0;
    entry.Writable = entry.WantWrite && (events & POLLOUT) != 0 && peer;
    entry.Failed = entry.WantExcept && ((events & POLLPRI) != 0 || failed);
}

} // namespace

int OpenStream() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
}

int SetNonBlocking(int descriptor, bool on) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        return -1;
    }
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags ? 0 : fcntl(descriptor, F_SETFL, wanted);
}

int SetOption(int descriptor, Option option, int value) {
    int level = 0;
    int name = 0;
    if (option == Option::PendingError || !OptionName(option, level, name)) {
        errno = EINVAL;
        return -1;
    }
    return ::setsockopt(descriptor, level, name, &value, sizeof(value));
}

int GetOption(int descriptor, Option option, int& value) {
    int level = 0;
    int name = 0;
    if (!OptionName(option, level, name)) {
        errno = EINVAL;
        return -1;
    }
    int read = 0;
    socklen_t length = sizeof(read);
    if (::getsockopt(descriptor, level, name, &read, &length) != 0) {
        return -1;
    }
    value = read;
    return 0;
}

int ConnectIPv4(int descriptor, const std::uint8_t address[4], const std::uint8_t port[2]) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    std::memcpy(&target.sin_port, port, 2);
    std::memcpy(&target.sin_addr.s_addr, address, 4);
    const int result =
        ::connect(descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    // An interrupted connect goes on in the background, as an EINPROGRESS one does; a retry
    // would only be told EALREADY.
    if (result != 0 && errno == EINTR) {
        errno = EINPROGRESS;
    }
    return result;
}

long Send(int descriptor, const void* data, std::size_t size) {
    ssize_t sent = 0;
    do {
        sent = ::send(descriptor, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return static_cast<long>(sent);
}

long Receive(int descriptor, void* data, std::size_t size) {
    ssize_t read = 0;
    do {
        read = ::recv(descriptor, data, size, 0);
    } while (read < 0 && errno == EINTR);
    return static_cast<long>(read);
}

int Shutdown(int descriptor, Direction direction) {
    int how = SHUT_RDWR;
    if (direction == Direction::Receive) {
        how = SHUT_RD;
    } else if (direction == Direction::Send) {
        how = SHUT_WR;
    }
    return ::shutdown(descriptor, how);
}

int Close(int descriptor) {
    // Linux releases the descriptor even when close is interrupted; a retry could close another.
    const int result = ::close(descriptor);
    if (result != 0 && errno == EINTR) {
        return 0;
    }
    return result;
}

int Wait(WaitEntry* entries, std::size_t count, int timeoutMs) {
    std::vector<pollfd> polled(count);
    for (std::size_t i = 0; i < count; ++i) {
        WaitEntry& entry = entries[i];
        entry.Readable = false;
        entry.Writable = false;
        entry.Failed = false;
        short events = 0;
        if (entry.WantRead) {
            events = static_cast<short>(events | POLLIN);
        }
        if (entry.WantWrite) {
            events = static_cast<short>(events | POLLOUT);
        }
        if (entry.WantExcept) {
            events = static_cast<short>(events | POLLPRI);
        }
        polled[i].fd = entry.Descriptor;
        polled[i].events = events;
        polled[i].revents = 0;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int wait = timeoutMs;
    for (;;) {
        const int result = ::poll(polled.data(), static_cast<nfds_t>(polled.size()), wait);
        if (result < 0 && errno != EINTR) {
            return -1;
        }
        int ready = 0;
        for (std::size_t i = 0; result > 0 && i < count; ++i) {
            const short events = polled[i].revents;
            if (events == 0) {
                continue;
            }
            if ((events & POLLNVAL) != 0) {
                errno = EBADF;
                return -1;
            }
            WaitEntry& entry = entries[i];
            Classify(entry, events);
            if (entry.Readable || entry.Writable || entry.Failed) {
                ++ready;
            } else {
                // Hung up or failed, but not in a way the caller asked about: that state is
                // final, so the socket leaves this wait instead of waking it again and again.
                polled[i].fd = -1;
            }
        }
        if (ready > 0) {
            return ready;
        }
        if (timeoutMs < 0) {
            continue;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return 0;
        }
        wait = left > INT_MAX ? INT_MAX : static_cast<int>(left);
    }
}

} // namespace socket_backend
