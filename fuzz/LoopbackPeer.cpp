#include "fuzz/LoopbackPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;

} // namespace

LoopbackPeer::LoopbackPeer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        return;
    }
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
    pollfd wait{m_listener, POLLIN, 0};
    if (::poll(&wait, 1, kWaitMs) != 1) {
        return false;
    }
    m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_connection >= 0;
}

bool LoopbackPeer::Send(const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t sent = ::send(m_connection, bytes, length, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

long LoopbackPeer::Receive(std::uint8_t* bytes, std::size_t length, int waitMs) {
    if (m_connection < 0) {
        return -1;
    }
    pollfd wait{m_connection, POLLIN, 0};
    const int ready = ::poll(&wait, 1, waitMs);
    if (ready < 0) {
        return -1;
    }
    if (ready == 0) {
        return 0;
    }
    const ssize_t got = ::recv(m_connection, bytes, length, 0);
    return got > 0 ? static_cast<long>(got) : -1;
}

void LoopbackPeer::CloseConnection() {
    if (m_connection >= 0) {
        ::close(m_connection);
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
        if (static_cast<std::size_t>(unread) >= length) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        pollfd wait{static_cast<int>(client), POLLIN, 0};
        ::poll(&wait, 1, 1);
    }
}

bool LoopbackPeer::WaitReadable(std::uintptr_t client) {
    pollfd wait{static_cast<int>(client), POLLIN, 0};
    return ::poll(&wait, 1, kWaitMs) == 1;
}
