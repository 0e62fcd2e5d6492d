/*
 * Holds loopback ports in two awkward states by owning the sockets behind them. Both classes take
 * their port from BindLoopback; one leaves the socket without a listen call, the other saturates
 * its own queue with connects nobody accepts. The descriptors stay open until destruction, since
 * closing them would end the state.
 */
#include "testkit/LoopbackPorts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound to 127.0.0.1 at a port the system picks; -1 when that fails.
int BindLoopback(std::uint16_t& port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address still has port 0 here, which asks the system to choose; getsockname then reads
    // the choice back.
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(descriptor);
        return -1;
    }
    port = ntohs(address.sin_port);
    return descriptor;
}

} // namespace

RefusingPort::RefusingPort() {
    m_socket = BindLoopback(m_port);
}

RefusingPort::~RefusingPort() {
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool RefusingPort::Listen() {
    return m_socket >= 0 && ::listen(m_socket, 8) == 0;
}

StalledPort::StalledPort() {
    std::uint16_t port = 0;
    m_listener = BindLoopback(port);
    if (m_listener < 0 || ::listen(m_listener, 0) != 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // Connect until one stays under way: the queue is full from then on.
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, so a connect that the full queue leaves unanswered returns at once instead
        // of holding up the constructor.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (filler < 0) {
            return;
        }
        m_fillers.push_back(filler);
        if (::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            continue;
        }
        pollfd polled{filler, POLLOUT, 0};
        // Writable within 200 ms means this connect was settled and another filler is needed; a
        // timeout shows the queue is full, and only then is m_port set.
        if (::poll(&polled, 1, 200) == 0) {
            m_port = port;
            return;
        }
    }
}

StalledPort::~StalledPort() {
    for (int filler : m_fillers) {
        ::close(filler);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}
