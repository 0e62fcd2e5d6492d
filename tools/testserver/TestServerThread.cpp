/*
 * Runs a TestServer on its own thread and collects its log lines under m_kLock, so that other
 * threads can wait for, copy or count them. Start builds the configuration and starts the server
 * on the calling thread; only Run moves to the new one, so a failed start is reported directly.
 */
#include "tools/testserver/TestServerThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

// Stop must come first, as join waits for Run to return; destroying a thread that is still
// joinable would end the program.
TestServerThread::~TestServerThread() {
    m_kServer.Stop();
    if (m_kThread.joinable()) {
        m_kThread.join();
    }
}

bool TestServerThread::Start(std::string_view kData, const std::vector<std::string>& kFaults,
                             const std::function<void(TestServerConfig&)>& kAdjust,
                             std::string& kError) {
    if (m_kThread.joinable()) {
        kError = "the test server already runs";
        return false;
    }
    TestServerConfig kConfig;
    if (!kConfig.kAccounts.Parse(kData, kError) ||
        !kConfig.kFaults.AddDataFileLines(kData, kError)) {
        return false;
    }
    for (const std::string& kFault : kFaults) {
        if (!kConfig.kFaults.AddLine(kFault, kError)) {
            return false;
        }
    }
    kConfig.kLog = [this](std::string_view kLine) {
        std::lock_guard<std::mutex> kLock(m_kLock);
        m_kLines.emplace_back(kLine);
        m_kChanged.notify_all();
    };
    // Runs after the log sink is set, so a kAdjust that replaces kLog keeps lines out of m_kLines.
    if (kAdjust) {
        kAdjust(kConfig);
    }
    if (!m_kServer.Start(std::move(kConfig), kError)) {
        return false;
    }
    m_kThread = std::thread([this] { m_kServer.Run(); });
    return true;
}

// Searches the whole log, so a line written before the call counts at once.
bool TestServerThread::WaitForLine(std::string_view kLine, int iTimeoutMs) {
    std::unique_lock<std::mutex> kLock(m_kLock);
    return m_kChanged.wait_for(kLock, std::chrono::milliseconds(iTimeoutMs), [&] {
        return std::find(m_kLines.begin(), m_kLines.end(), kLine) != m_kLines.end();
    });
}

std::vector<std::string> TestServerThread::Lines() {
    std::lock_guard<std::mutex> kLock(m_kLock);
    return m_kLines;
}

int TestServerThread::CountLines(std::string_view kLine) {
    std::lock_guard<std::mutex> kLock(m_kLock);
    return static_cast<int>(std::count(m_kLines.begin(), m_kLines.end(), kLine));
}
