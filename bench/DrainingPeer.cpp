/*
 * Listens on a loopback socket and runs a thread that accepts one client and discards its bytes
 * until the stream ends. The thread and the destructor share the connection's descriptor through
 * an atomic: whichever swaps it for -1 first has to close it, so it is closed once.
 */
#include "bench/DrainingPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

DrainingPeer::DrainingPeer() {
    m_iListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one, and getsockname writes the chosen number back
    // into this struct.
    sockaddr_in kAddress{};
    kAddress.sin_family = AF_INET;
    kAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t uiLength = sizeof(kAddress);
    if (m_iListener < 0 ||
        ::bind(m_iListener, reinterpret_cast<sockaddr*>(&kAddress), sizeof(kAddress)) != 0 ||
        ::listen(m_iListener, 1) != 0 ||
        ::getsockname(m_iListener, reinterpret_cast<sockaddr*>(&kAddress), &uiLength) != 0) {
        return;
    }
    m_usPort = ntohs(kAddress.sin_port);
    m_kThread = std::thread([this] {
        const int iConnection = ::accept(m_iListener, nullptr, nullptr);
        if (iConnection < 0) {
            return;
        }
        m_iConnection = iConnection;
        // Static, so the thread takes nothing from the heap the benchmarks count; one peer
        // drains at a time.
        static std::uint8_t s_aucDrop[65536];
        while (::recv(iConnection, s_aucDrop, sizeof(s_aucDrop), 0) > 0) {
        }
        // The client's close waits for ours.
        if (m_iConnection.exchange(-1) >= 0) {
            ::close(iConnection);
        }
    });
}

DrainingPeer::~DrainingPeer() {
    if (m_iListener >= 0) {
        ::shutdown(m_iListener, SHUT_RDWR);
    }
    // Shutdown ends a blocked recv but keeps the descriptor open. The close waits until after the
    // join, so the number can't be reused while the thread still reads from it.
    const int iConnection = m_iConnection.exchange(-1);
    if (iConnection >= 0) {
        ::shutdown(iConnection, SHUT_RDWR);
    }
    if (m_kThread.joinable()) {
        m_kThread.join();
    }
    if (iConnection >= 0) {
        ::close(iConnection);
    }
    if (m_iListener >= 0) {
        ::close(m_iListener);
    }
}
