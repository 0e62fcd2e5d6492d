#pragma once

// Loopback ports that do not answer a connect the usual way, for the failure paths of a client.

#include <cstdint>
#include <vector>

// A port on 127.0.0.1 that is bound but not listening: every connect to it is refused until
// Listen turns it into an ordinary listening port (whose connections are never accepted).
class RefusingPort {
public:
    // RefusingPort
    //   Binds a port the system picks; GetPort is 0 when that failed.
    RefusingPort();

    // ~RefusingPort
    //   Releases the port.
    ~RefusingPort();

    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // GetPort
    //   The port (host order), 0 when none is bound.
    std::uint16_t GetPort() const { return m_port; }

    // Listen
    //   Starts listening; connects succeed from then on (the system completes them). False
    //   when the system refuses.
    bool Listen();

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

// A port on 127.0.0.1 whose listen queue is full: a connect to it stays under way, its SYN
// unanswered, until the client gives up.
class StalledPort {
public:
    // StalledPort
    //   Listens with the shortest queue and fills it itself; GetPort is 0 when that failed.
    StalledPort();

    // ~StalledPort
    //   Releases the port and the connects that fill its queue.
    ~StalledPort();

    StalledPort(const StalledPort&) = delete;
    StalledPort& operator=(const StalledPort&) = delete;

    // GetPort
    //   The port (host order), 0 when it could not be set up.
    std::uint16_t GetPort() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    std::uint16_t m_port = 0;
};
