#pragma once

// A test server on a thread of its own with its log kept: started on a data text and fault
// lines, stopped and joined when it goes. Failures come back as results with their reason, so
// tests and benchmarks alike can use it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/testserver/TestServer.h"

class TestServerThread {
public:
    TestServerThread() = default;

    // ~TestServerThread
    //   Stops the server and joins its thread.
    ~TestServerThread();

    TestServerThread(const TestServerThread&) = delete;
    TestServerThread& operator=(const TestServerThread&) = delete;

    // Start
    //   Starts a server on the data text and the fault lines (kAdjust may change the
    //   configuration last) and runs it on a thread; false with the reason in kError when the
    //   data, a fault line or the start fails, or when this one already runs.
    bool Start(std::string_view kData, const std::vector<std::string>& kFaults,
               const std::function<void(TestServerConfig&)>& kAdjust, std::string& kError);

    // Port
    //   The port of a listener (0 before a start).
    std::uint16_t Port(ServerListener eListener) const { return m_kServer.GetPort(eListener); }

    // Server
    //   The server itself, for its calls that are safe from any thread.
    TestServer& Server() { return m_kServer; }

    // Drop
    //   Closes every open connection of the listener on the server's thread, as a server that
    //   goes away would (TestServer::Drop); false before a start.
    bool Drop(ServerListener eListener) { return m_kServer.Drop(eListener); }

    // WaitForLine
    //   True once a log line equal to kLine has been written (waiting up to iTimeoutMs).
    bool WaitForLine(std::string_view kLine, int iTimeoutMs = 3000);

    // Lines
    //   Every log line so far.
    std::vector<std::string> Lines();

    // CountLines
    //   How often the line has been logged.
    int CountLines(std::string_view kLine);

private:
    TestServer m_kServer;
    std::thread m_kThread;
    std::mutex m_kLock;
    std::condition_variable m_kChanged;
    std::vector<std::string> m_kLines;
};
