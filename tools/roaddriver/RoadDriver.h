#pragma once

// Drives the whole client along the login road without a test framework: the loopback test
// server (its road handlers checking the digests of the client's data folder) on a thread,
// the application started against it with "-vqm_server 127.0.0.1 -p PORT -vqm_token TOKEN",
// frames on the replaced clock, keys and clicks through the input layers, and runs until a
// condition holds, bounded in frames and in real time (the server runs on real time).
// Failures come back as results with their reason.
//
//   TestServerThread kServer;  std::unique_ptr<NiApplication> spApp;  double dClock = 100.0;
//   RoadDriver kDriver(kServer, spApp, dClock);
//   kDriver.StartServer(kResSystem, kData);  kDriver.StartClient(kToken);
//   kDriver.RunUntilServerLine("login < 3/4 30");  kDriver.PressKey(DIK_DOWN); ...

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/NiApplication.h"
#include "platform/dinput8/DInput8Types.h"
#include "tools/testserver/TestServerThread.h"

// What a step of the driver came to: done, or not with the reason.
struct DriveResult {
    bool bOk = true;
    std::string kReason;

    explicit operator bool() const { return bOk; }

    // Fail
    //   A result that is not done, for the reason.
    static DriveResult Fail(std::string kWhy) { return DriveResult{false, std::move(kWhy)}; }
};

class RoadDriver {
public:
    // The frame time step: 30 frames a second of the replaced clock.
    static constexpr double kFrameStep = 1.0 / 30.0;

    // Makes the application to start; the program's own by default.
    using AppFactory = std::function<NiApplication*()>;

    // RoadDriver
    //   Drives the server, the application held by spApp and the replaced clock reading
    //   dClock (all the caller's, living longer than the driver); kCreate makes the
    //   application (KtGameApp::Create when empty).
    RoadDriver(TestServerThread& kServer, std::unique_ptr<NiApplication>& spApp, double& dClock,
               AppFactory kCreate = {});

    RoadDriver(const RoadDriver&) = delete;
    RoadDriver& operator=(const RoadDriver&) = delete;

    // ReadTextFile
    //   The whole file's text into kText; not done when it cannot be read or is empty.
    static DriveResult ReadTextFile(const std::string& kPath, std::string& kText);

    // StartServer
    //   Starts the server on the data text (accounts, worlds, refusals, fault lines) with the
    //   extra fault lines and the road's handlers checking the digests of the tables in
    //   kResSystemFolder; not done when the digests or the server cannot be had.
    DriveResult StartServer(const std::string& kResSystemFolder, const std::string& kData,
                            const std::vector<std::string>& kFaults = {});

    // StartClient
    //   Sets the command line for the server's login port and the token, sets the replaced
    //   clock, starts the application (stopping one that runs) and runs its first idle pass;
    //   not done when the start-up fails.
    DriveResult StartClient(const char* pcToken);

    // StopClient
    //   Terminates and deletes the application, if any.
    void StopClient();

    // Frame
    //   Advances the replaced clock by one step, delivers the waiting window messages and runs
    //   the application's idle pass (one frame); its real time goes into the frame figures.
    void Frame();

    // RunUntil
    //   Frames until kDone answers true (checked before each frame); not done when it has not
    //   within iMaxFrames frames or dMaxWallSeconds of real time.
    DriveResult RunUntil(const std::function<bool()>& kDone, int iMaxFrames = 3000,
                         double dMaxWallSeconds = 15.0);

    // RunFrames
    //   Runs iCount frames.
    void RunFrames(int iCount);

    // RunUntilServerLine
    //   RunUntil the server has logged the line ("login < 3/11 1"); the reason names the line
    //   and holds the server's log.
    DriveResult RunUntilServerLine(std::string_view kLine);

    // CountServerLines
    //   How often the server has logged the line.
    int CountServerLines(std::string_view kLine);

    // ServerLog
    //   The server's log, a line each, indented.
    std::string ServerLog();

    // PressKey
    //   The key goes down for one frame and up for the next (both frames run).
    void PressKey(BYTE ucKey);

    // ClickAt
    //   Puts the mouse at the client-area pixel (one frame); the left button goes down for one
    //   frame and up for the next.
    void ClickAt(std::int32_t iX, std::int32_t iY);

    // IsRunning
    //   Whether the framework of the id runs.
    static bool IsRunning(std::uint32_t uiFrameWorkId);

    // FrameCount / LongestFrameSeconds / ResetFrameFigures
    //   The frames run and the real time of the longest since the last reset.
    std::uint64_t FrameCount() const { return m_uiFrames; }
    double LongestFrameSeconds() const { return m_dLongestFrame; }
    void ResetFrameFigures();

private:
    TestServerThread& m_kServer;
    std::unique_ptr<NiApplication>& m_spApp;
    double& m_dClock;
    AppFactory m_kCreate;
    std::uint64_t m_uiFrames = 0;
    double m_dLongestFrame = 0.0;
};
