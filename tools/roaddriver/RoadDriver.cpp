/*
 * Runs the client one frame at a time on a clock that moves only when told, while the test server
 * answers in real time. StartServer comes before StartClient, which reads the server's login port
 * for the command line. After that Frame does the work: RunUntil, RunFrames, PressKey and ClickAt
 * are all built from it, so each of them also moves the caller's clock and the frame figures.
 * Conditions are usually read from the server's log, which ties the two sides together.
 */
#include "tools/roaddriver/RoadDriver.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "client/shell/app/KtGameApp.h"
#include "client/ui/KtFrameWorkManager.h"
#include "engine/app/NiAppWindow.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/Windows.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/road/ZoneDigests.h"

RoadDriver::RoadDriver(TestServerThread& kServer, std::unique_ptr<NiApplication>& spApp,
                       double& dClock, AppFactory kCreate)
    : m_kServer(kServer), m_spApp(spApp), m_dClock(dClock), m_kCreate(std::move(kCreate)) {
    if (!m_kCreate) {
        m_kCreate = [] { return KtGameApp::Create(); };
    }
}

DriveResult RoadDriver::ReadTextFile(const std::string& kPath, std::string& kText) {
    std::ifstream kIn(kPath, std::ios::binary);
    std::ostringstream kRead;
    kRead << kIn.rdbuf();
    kText = kRead.str();
    // A file that did not open also ends here, since nothing was read from it; kText has been
    // overwritten by then, so a failure leaves it empty.
    if (kText.empty()) {
        return DriveResult::Fail("cannot read " + kPath);
    }
    return {};
}

DriveResult RoadDriver::StartServer(const std::string& kResSystemFolder, const std::string& kData,
                                    const std::vector<std::string>& kFaults) {
    ZoneDigestSet kDigests;
    std::string kError;
    if (!LoadZoneDigests(kResSystemFolder, kDigests, kError)) {
        return DriveResult::Fail(kError);
    }
    // The digests are loaded first because the handlers installed by this callback check against
    // them; a failed load returns before the server is started.
    if (!m_kServer.Start(
            kData, kFaults,
            [&kDigests](TestServerConfig& kConfig) { InstallRoadHandlers(kConfig, kDigests); },
            kError)) {
        return DriveResult::Fail(kError);
    }
    return {};
}

DriveResult RoadDriver::StartClient(const char* pcToken) {
    const std::string kCommandLine = "-vqm_server 127.0.0.1 -p " +
                                     std::to_string(m_kServer.Port(ServerListener::Login)) +
                                     " -vqm_token " + pcToken;
    ClientSandbox::SetEngineCommandLine(kCommandLine.c_str());
    ClientSandbox::SetClock(m_dClock);
    if (!ClientSandbox::StartApplication(m_spApp, m_kCreate)) {
        return DriveResult::Fail("the application did not start on \"" + kCommandLine + "\"");
    }
    KtGameApp::ms_pkGameApp->OnIdle();
    return {};
}

void RoadDriver::StopClient() {
    ClientSandbox::StopApplication(m_spApp);
}

// The clock moves before messages and the idle pass, so both see the new time. 30 calls make one
// second of client time, however long they really take.
void RoadDriver::Frame() {
    const auto kStart = std::chrono::steady_clock::now();
    m_dClock += kFrameStep;
    ClientSandbox::SetClock(m_dClock);
    MSG kMsg{};
    // Empties the whole queue, so input posted since the last frame is handled before the idle
    // pass.
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }
    if (KtGameApp::ms_pkGameApp != nullptr) {
        KtGameApp::ms_pkGameApp->OnIdle();
    }
    const double dTaken =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    m_uiFrames++;
    if (dTaken > m_dLongestFrame) {
        m_dLongestFrame = dTaken;
    }
}

// The condition is tested before the deadline, so one that holds is a success even when the time
// is up. With iMaxFrames 2 it is tested before frame 1, before frame 2 and once after; with 0 it
// is tested once and no frame runs. The default 3000 frames are 100 seconds of client time. Real
// time is looked at only between frames, so a slow frame can overrun the limit.
DriveResult RoadDriver::RunUntil(const std::function<bool()>& kDone, int iMaxFrames,
                                 double dMaxWallSeconds) {
    const auto kEnd =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dMaxWallSeconds);
    for (int i = 0; i < iMaxFrames; i++) {
        if (kDone()) {
            return {};
        }
        if (std::chrono::steady_clock::now() >= kEnd) {
            return DriveResult::Fail("not within " + std::to_string(dMaxWallSeconds) +
                                     " s of real time (" + std::to_string(i) + " frames)");
        }
        Frame();
    }
    if (kDone()) {
        return {};
    }
    return DriveResult::Fail("not within " + std::to_string(iMaxFrames) + " frames");
}

void RoadDriver::RunFrames(int iCount) {
    for (int i = 0; i < iCount; i++) {
        Frame();
    }
}

DriveResult RoadDriver::RunUntilServerLine(std::string_view kLine) {
    // A line logged earlier counts too and ends the wait without a frame. To wait for a repeat,
    // compare CountServerLines with a count taken beforehand.
    if (RunUntil([&] { return CountServerLines(kLine) > 0; })) {
        return {};
    }
    return DriveResult::Fail("the server never logged \"" + std::string(kLine) +
                             "\"; its log:" + ServerLog());
}

int RoadDriver::CountServerLines(std::string_view kLine) {
    return m_kServer.CountLines(kLine);
}

std::string RoadDriver::ServerLog() {
    std::string kLog;
    for (const std::string& kHave : m_kServer.Lines()) {
        kLog += "\n  " + kHave;
    }
    return kLog;
}

void RoadDriver::PressKey(BYTE ucKey) {
    dinput8::SetKey(ucKey, true);
    // Without a frame between the two calls the key would be up again before an idle pass had run.
    Frame();
    dinput8::SetKey(ucKey, false);
    Frame();
}

void RoadDriver::ClickAt(std::int32_t iX, std::int32_t iY) {
    POINT kPoint = {iX, iY};
    if (KtGameApp::ms_pkGameApp != nullptr) {
        // SetCursorPos takes screen coordinates, so the client-area pixel is converted first.
        ClientToScreen(KtGameApp::ms_pkGameApp->GetAppWindow()->GetRenderWindowReference(),
                       &kPoint);
    }
    SetCursorPos(kPoint.x, kPoint.y);
    // Lets the client see the mouse at its new place before the button goes down.
    Frame();
    dinput8::SetMouseButton(0, true);
    Frame();
    dinput8::SetMouseButton(0, false);
    Frame();
}

bool RoadDriver::IsRunning(std::uint32_t uiFrameWorkId) {
    return KtFrameWorkManager::GetInstance().IsRunning(uiFrameWorkId);
}

void RoadDriver::ResetFrameFigures() {
    m_uiFrames = 0;
    m_dLongestFrame = 0.0;
}
