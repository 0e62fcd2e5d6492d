/*
 * Fixture code that plays the login road with a real client and a loopback server, plus free
 * helpers that find a button and read or cut frame pixels. Most fixture methods forward to the
 * road driver and turn its DriveResult into a bool. The server must be started before the client,
 * and after that time moves only as frames are run. ReachGame chains these steps by waiting for
 * server log lines and for frameworks to run.
 */
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"

#include <cstdlib>
#include <string_view>

#include "client/shell/login/CharSelectFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "tools/uilayout/CharSelectScenes.h"

// The loop never changes iIndex itself, so the walk relies on FirstChildWin moving it on. Only
// direct children are looked at, and the first match wins.
KtWinBut* FindChildButton(const KtWin* pkWin, std::uint32_t uiCommand) {
    if (pkWin == nullptr) {
        return nullptr;
    }
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        auto* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton != nullptr && pkButton->GetCommandId() == uiCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

void RoadEndToEndTest::SetUp() {
    // Without a display the window layer closes the main window after ZORVIK_FRAMES presented
    // frames (100 unset), which the road passes: the render window would go and the pointer
    // be read in screen coordinates from then on.
    const char* pcSaved = std::getenv("ZORVIK_FRAMES");
    m_bFramesSaved = pcSaved != nullptr;
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    m_kSavedFrames = pcSaved != nullptr ? pcSaved : "";
    setenv("ZORVIK_FRAMES", "1000000", 1);
    StartupTest::SetUp();
    dinput8::ResetInput();
    m_dClock = 100.0;
}

void RoadEndToEndTest::TearDown() {
    StopApplication();
    dinput8::ResetInput();
    StartupTest::TearDown();
    // The flag keeps a variable that was unset apart from one that was set but empty, so each is
    // put back as it was.
    if (m_bFramesSaved) {
        setenv("ZORVIK_FRAMES", m_kSavedFrames.c_str(), 1);
    } else {
        unsetenv("ZORVIK_FRAMES");
    }
}

std::string RoadEndToEndTest::DefaultServerData() {
    std::string kData;
    const DriveResult kRead = RoadDriver::ReadTextFile(ZORVIK_TESTSERVER_DATA_FILE, kData);
    if (!kRead) {
        ADD_FAILURE() << kRead.kReason;
    }
    return kData;
}

bool RoadEndToEndTest::StartServer(const std::vector<std::string>& kFaults) {
    const std::string kData = DefaultServerData();
    // Empty data stops here, before the server is launched.
    return !kData.empty() && StartServerWithData(kData, kFaults);
}

bool RoadEndToEndTest::StartServerWithData(const std::string& kData,
                                           const std::vector<std::string>& kFaults) {
    const DriveResult kStarted =
        m_kDriver.StartServer(m_kFolder.PathOf("ResSystem"), kData, kFaults);
    if (!kStarted) {
        ADD_FAILURE() << kStarted.kReason;
    }
    return static_cast<bool>(kStarted);
}

// Unlike the server starts, a failure here adds no test failure, so callers must check the result.
// RunUntil behaves the same way.
bool RoadEndToEndTest::StartClient(const char* pcToken) {
    return static_cast<bool>(m_kDriver.StartClient(pcToken));
}

void RoadEndToEndTest::Frame() {
    m_kDriver.Frame();
}

bool RoadEndToEndTest::RunUntil(const std::function<bool()>& kDone, int iMaxFrames,
                                double dMaxWallSeconds) {
    return static_cast<bool>(m_kDriver.RunUntil(kDone, iMaxFrames, dMaxWallSeconds));
}

bool RoadEndToEndTest::RunUntilServerLine(std::string_view kLine) {
    const DriveResult kLogged = m_kDriver.RunUntilServerLine(kLine);
    if (!kLogged) {
        ADD_FAILURE() << kLogged.kReason;
    }
    return static_cast<bool>(kLogged);
}

int RoadEndToEndTest::CountServerLines(std::string_view kLine) {
    return m_kDriver.CountServerLines(kLine);
}

void RoadEndToEndTest::PressKey(BYTE ucKey) {
    m_kDriver.PressKey(ucKey);
}

void RoadEndToEndTest::ClickAt(std::int32_t iX, std::int32_t iY) {
    m_kDriver.ClickAt(iX, iY);
}

// A failed ASSERT returns only from this method, so a caller has to check HasFatalFailure before
// going on.
void RoadEndToEndTest::ReachGame(const std::vector<std::string>& kFaults, const char* pcToken) {
    ASSERT_TRUE(StartServer(kFaults));
    ASSERT_TRUE(StartClient(pcToken));
    ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));
    // The condition is never true, so this simply runs five frames within the time limit, and the
    // false result is expected.
    RunUntil([] { return false; }, 5);
    PressKey(DIK_DOWN);
    PressKey(DIK_RETURN);
    // Compares the text, not the pointers. The awaited line carries a body length, which depends
    // on the account's characters, so other tokens skip this wait.
    if (std::string_view(pcToken) == kToken) {
        // The first account's character list.
        ASSERT_TRUE(RunUntilServerLine("worldmgr > 3/20 245"));
    }
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
    RunUntil([] { return false; }, 5);
    ASSERT_TRUE(DoubleClickStand(0));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 6/2 238"));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); }));
}

bool RoadEndToEndTest::DoubleClickStand(std::uint32_t uiSlot) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    if (!StandPixel(uiSlot, iX, iY)) {
        return false;
    }
    // Both clicks use the pixel worked out once above, although frames run in between.
    ClickAt(iX, iY);
    ClickAt(iX, iY);
    return true;
}

bool RoadEndToEndTest::StandPixel(std::uint32_t uiSlot, std::int32_t& iX, std::int32_t& iY) {
    auto* pkSelect = NiDynamicCast<CharSelectFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharSelectFrameWorkId));
    if (pkSelect == nullptr || pkSelect->GetSceneCamera() == nullptr) {
        ADD_FAILURE() << "no character select scene";
        return false;
    }
    NiPoint3 kPoint = CharSelectStandPosition(uiSlot);
    // Slots 0 to 2 shift towards positive x and the others towards negative x, by a quarter of the
    // half width.
    kPoint.x += uiSlot < 3 ? kStandHalfWidth / 4.0f : -kStandHalfWidth / 4.0f;
    kPoint.z = kStandHeight / 3.0f;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkSelect->GetSceneCamera()->WorldPointToScreen(kPoint, fX, fY)) {
        ADD_FAILURE() << "stand " << uiSlot << " is off the screen";
        return false;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    iX = static_cast<std::int32_t>(fX * static_cast<float>(kScreen.m_uiWidth));
    // The camera's y counts up from the bottom while pixels count down from the top, hence the
    // flip: on a 768-high screen, fY 0.75 gives 0.25 * 768 = 192.
    iY = static_cast<std::int32_t>((1.0f - fY) * static_cast<float>(kScreen.m_uiHeight));
    return true;
}

bool RoadEndToEndTest::IsRunning(std::uint32_t uiFrameWorkId) {
    return RoadDriver::IsRunning(uiFrameWorkId);
}

bool ReadBackBuffer(d3d9test::RgbaImage& kImage) {
    auto* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    if (pkRenderer == nullptr) {
        return false;
    }
    NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(pkRenderer->GetDefaultBackBuffer());
    return pkData != nullptr &&
           d3d9test::ReadTarget(pkRenderer->GetD3DDevice(), pkData->GetSurface(), kImage);
}

d3d9test::RgbaImage Crop(const d3d9test::RgbaImage& kImage, const Area& kArea) {
    d3d9test::RgbaImage kOut;
    // An area that ends exactly on the image's edge still passes.
    if (kArea.m_uiLeft + kArea.m_uiWidth > kImage.Width ||
        kArea.m_uiTop + kArea.m_uiHeight > kImage.Height) {
        return kOut;
    }
    kOut.Width = kArea.m_uiWidth;
    kOut.Height = kArea.m_uiHeight;
    for (UINT y = 0; y < kArea.m_uiHeight; y++) {
        const std::uint8_t* pucRow = kImage.At(kArea.m_uiLeft, kArea.m_uiTop + y);
        // Four bytes a pixel, rows packed without padding: kPlayerArea appends 960 bytes for each
        // of its 208 rows.
        kOut.Pixels.insert(kOut.Pixels.end(), pucRow, pucRow + 4 * kArea.m_uiWidth);
    }
    return kOut;
}
