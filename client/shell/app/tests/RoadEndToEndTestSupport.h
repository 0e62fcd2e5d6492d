#pragma once

// What the end-to-end tests of the login road share: the whole client (the application with
// its start-up, frameworks and windows, on SDL's dummy drivers) started against the loopback
// test server on system-picked ports, with the test server's own data file and the digests of
// the client's data folder, a frame loop on the replaced clock, and scripted keys and clicks
// through the input layers; the road driver does the work.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/app/tests/StartupTestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/dinput8/DInput8Types.h"
#include "tools/roaddriver/RoadDriver.h"
#include "tools/testserver/tests/TestServerFixture.h"

class KtWin;
class KtWinBut;

// ReadBackBuffer
//   The last drawn frame's pixels; false without the renderer or its back buffer.
bool ReadBackBuffer(d3d9test::RgbaImage& kImage);

// A part of a frame: left, top, width, height.
struct Area {
    UINT m_uiLeft;
    UINT m_uiTop;
    UINT m_uiWidth;
    UINT m_uiHeight;
};
// The part of the 1024 x 768 game frame around the player standing on its arrival point.
constexpr Area kPlayerArea = {400, 272, 240, 208};

// Crop
//   The area of the image; empty when it does not lie inside it.
d3d9test::RgbaImage Crop(const d3d9test::RgbaImage& kImage, const Area& kArea);

// FindChildButton
//   The button child window of pkWin with the command id; null when it has none or pkWin is
//   null.
KtWinBut* FindChildButton(const KtWin* pkWin, std::uint32_t uiCommand);

class RoadEndToEndTest : public StartupTest {
protected:
    // The frame time step of the loop: 30 frames a second of the replaced clock.
    static constexpr double kFrameStep = 1.0 / 30.0;
    // The launcher token of the data file's first account.
    static constexpr const char* kToken = "TESTTOKEN0001";

    void SetUp() override;
    void TearDown() override;

    // StartServer
    //   Starts the test server on its data file (tools/testserver/accounts.txt) with the extra
    //   fault lines and the digests of the client's data folder; false (a test failure added)
    //   when it cannot start.
    bool StartServer(const std::vector<std::string>& kFaults = {});

    // StartServerWithData
    //   StartServer on another data text (accounts, worlds, refusals, fault lines) in place of
    //   the data file's; false (a test failure added) when it cannot start.
    bool StartServerWithData(const std::string& kData,
                             const std::vector<std::string>& kFaults = {});

    // DefaultServerData
    //   The text of the test server's data file (tools/testserver/accounts.txt); empty (a test
    //   failure added) when it cannot be read.
    static std::string DefaultServerData();

    // StartClient
    //   Starts the application with "-vqm_server 127.0.0.1 -p PORT -vqm_token TOKEN" (the
    //   server's login port) and runs its first idle pass; false when the start-up fails.
    bool StartClient(const char* pcToken = kToken);

    // Frame
    //   Advances the replaced clock by one step, delivers the waiting window messages and runs
    //   the application's idle pass (one frame).
    void Frame();

    // RunUntil
    //   Frames until kDone answers true (checked before each frame); false when it has not
    //   within iMaxFrames frames or dMaxWallSeconds of real time (the server runs on real time).
    bool RunUntil(const std::function<bool()>& kDone, int iMaxFrames = 3000,
                  double dMaxWallSeconds = 15.0);

    // RunUntilServerLine
    //   RunUntil the server has logged the line ("login < 3/11 1").
    bool RunUntilServerLine(std::string_view kLine);

    // CountServerLines
    //   How often the server has logged the line.
    int CountServerLines(std::string_view kLine);

    // PressKey
    //   The key goes down for one frame and up for the next (both frames run).
    void PressKey(BYTE ucKey);

    // ClickAt
    //   Puts the mouse at the client-area pixel; the left button goes down for one frame and up
    //   for the next.
    void ClickAt(std::int32_t iX, std::int32_t iY);

    // StandPixel
    //   The client-area pixel of a point on a slot's stand in character select, through its
    //   scene camera (towards the screen's middle: the outer stands reach past its edges);
    //   false (a test failure added) when character select has no scene or the point is off
    //   the screen.
    static bool StandPixel(std::uint32_t uiSlot, std::int32_t& iX, std::int32_t& iY);

    // DoubleClickStand
    //   Two clicks on the slot's stand (choosing its character, then entering with it); false
    //   (a test failure added, nothing clicked) when StandPixel finds no point.
    bool DoubleClickStand(std::uint32_t uiSlot);

    // ReachGame
    //   On the default data (with the extra fault lines), as the account of the token: the
    //   launcher login, the world list, Down and Return, the world manager's login, the
    //   character of slot 0 (the first account's Aldric) clicked twice, the zone
    //   login, until the game framework runs. Test failures (fatal) where a step does not come.
    void ReachGame(const std::vector<std::string>& kFaults = {}, const char* pcToken = kToken);

    // IsRunning
    //   Whether the framework of the id runs.
    static bool IsRunning(std::uint32_t uiFrameWorkId);

    // FrameTime
    //   The replaced clock's reading.
    double FrameTime() const { return m_dClock; }

    // Driver
    //   The road driver the test runs on (for the game road's helpers).
    RoadDriver& Driver() { return m_kDriver; }

    RunningServer m_kServer;
    double m_dClock = 100.0;

private:
    RoadDriver m_kDriver{m_kServer, m_spApp, m_dClock, &StepRecordingGameApp::Create};
    // ZORVIK_FRAMES as it was before SetUp raised it.
    bool m_bFramesSaved = false;
    std::string m_kSavedFrames;
};
