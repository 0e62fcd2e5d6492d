#include "client/shell/app/tests/RoadEndToEndTestSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "client/ui/KtFrameWorkManager.h"
#include "engine/app/NiAppWindow.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/Windows.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/road/ZoneDigests.h"

namespace {

// ReadFile
//   The whole file's text; empty when it cannot be read.
std::string ReadFile(const char* pcPath) {
    std::ifstream kIn(pcPath, std::ios::binary);
    std::ostringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

} // namespace

void RoadEndToEndTest::SetUp() {
    StartupTest::SetUp();
    dinput8::ResetInput();
    m_dClock = 100.0;
}

void RoadEndToEndTest::TearDown() {
    StopApplication();
    dinput8::ResetInput();
    StartupTest::TearDown();
}

std::string RoadEndToEndTest::DefaultServerData() {
    std::string kData = ReadFile(ZORVIK_TESTSERVER_DATA_FILE);
    if (kData.empty()) {
        ADD_FAILURE() << "cannot read " << ZORVIK_TESTSERVER_DATA_FILE;
    }
    return kData;
}

bool RoadEndToEndTest::StartServer(const std::vector<std::string>& kFaults) {
    const std::string kData = DefaultServerData();
    return !kData.empty() && StartServerWithData(kData, kFaults);
}

bool RoadEndToEndTest::StartServerWithData(const std::string& kData,
                                           const std::vector<std::string>& kFaults) {
    ZoneDigestSet kDigests;
    std::string kError;
    if (!LoadZoneDigests(m_kFolder.PathOf("ResSystem"), kDigests, kError)) {
        ADD_FAILURE() << kError;
        return false;
    }
    return m_kServer.Start(kData, kFaults, [&kDigests](TestServerConfig& kConfig) {
        InstallRoadHandlers(kConfig, kDigests);
    });
}

bool RoadEndToEndTest::StartClient(const char* pcToken) {
    const std::string kCommandLine = "-vqm_server 127.0.0.1 -p " +
                                     std::to_string(m_kServer.Port(ServerListener::Login)) +
                                     " -vqm_token " + pcToken;
    SetEngineCommandLine(kCommandLine.c_str());
    SetClock(m_dClock);
    if (!StartApplication()) {
        return false;
    }
    App()->OnIdle();
    return true;
}

void RoadEndToEndTest::Frame() {
    m_dClock += kFrameStep;
    SetClock(m_dClock);
    MSG kMsg{};
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }
    App()->OnIdle();
}

bool RoadEndToEndTest::RunUntil(const std::function<bool()>& kDone, int iMaxFrames,
                                double dMaxWallSeconds) {
    const auto kEnd =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dMaxWallSeconds);
    for (int i = 0; i < iMaxFrames; i++) {
        if (kDone()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= kEnd) {
            return false;
        }
        Frame();
    }
    return kDone();
}

bool RoadEndToEndTest::RunUntilServerLine(std::string_view kLine) {
    if (RunUntil([&] { return CountServerLines(kLine) > 0; })) {
        return true;
    }
    std::string kLog;
    for (const std::string& kHave : m_kServer.Lines()) {
        kLog += "\n  " + kHave;
    }
    ADD_FAILURE() << "the server never logged \"" << kLine << "\"; its log:" << kLog;
    return false;
}

int RoadEndToEndTest::CountServerLines(std::string_view kLine) {
    const std::vector<std::string> kLines = m_kServer.Lines();
    return static_cast<int>(std::count(kLines.begin(), kLines.end(), kLine));
}

void RoadEndToEndTest::PressKey(BYTE ucKey) {
    dinput8::SetKey(ucKey, true);
    Frame();
    dinput8::SetKey(ucKey, false);
    Frame();
}

void RoadEndToEndTest::ClickAt(std::int32_t iX, std::int32_t iY) {
    POINT kPoint = {iX, iY};
    ClientToScreen(App()->GetAppWindow()->GetRenderWindowReference(), &kPoint);
    SetCursorPos(kPoint.x, kPoint.y);
    Frame();
    dinput8::SetMouseButton(0, true);
    Frame();
    dinput8::SetMouseButton(0, false);
    Frame();
}

bool RoadEndToEndTest::IsRunning(std::uint32_t uiFrameWorkId) {
    return KtFrameWorkManager::GetInstance().IsRunning(uiFrameWorkId);
}
