#include "client/shell/app/tests/RoadEndToEndTestSupport.h"

#include "client/ui/KtFrameWorkManager.h"
#include "platform/dinput8/InputScript.h"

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
    std::string kData;
    const DriveResult kRead = RoadDriver::ReadTextFile(ZORVIK_TESTSERVER_DATA_FILE, kData);
    if (!kRead) {
        ADD_FAILURE() << kRead.kReason;
    }
    return kData;
}

bool RoadEndToEndTest::StartServer(const std::vector<std::string>& kFaults) {
    const std::string kData = DefaultServerData();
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

bool RoadEndToEndTest::IsRunning(std::uint32_t uiFrameWorkId) {
    return RoadDriver::IsRunning(uiFrameWorkId);
}
