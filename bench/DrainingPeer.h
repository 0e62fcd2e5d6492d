#pragma once

// A loopback listener for the network benchmarks: it takes one connection on 127.0.0.1, at a
// port the system picks, and reads and drops everything that comes on it on a thread of its
// own. It closes when the client ends sending, so the client's close does not wait.

#include <atomic>
#include <cstdint>
#include <thread>

class DrainingPeer {
public:
    // DrainingPeer
    //   Listens and starts the draining thread; GetPort is 0 when it cannot listen.
    DrainingPeer();

    // ~DrainingPeer
    //   Stops the thread and closes the sockets.
    ~DrainingPeer();

    DrainingPeer(const DrainingPeer&) = delete;
    DrainingPeer& operator=(const DrainingPeer&) = delete;

    // GetPort
    //   The listening port (host order); 0 when not listening.
    std::uint16_t GetPort() const { return m_usPort; }

private:
    int m_iListener = -1;
    std::atomic<int> m_iConnection{-1};
    std::uint16_t m_usPort = 0;
    std::thread m_kThread;
};
