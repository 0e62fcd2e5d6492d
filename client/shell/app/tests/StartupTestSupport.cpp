/*
 * Records the start-up steps of a test application and hands its start, stop and clock to
 * ClientSandbox. The recorder's state is static, so SetUp clears it for each test.
 */
#include "client/shell/app/tests/StartupTestSupport.h"

#include "tools/roaddriver/ClientSandbox.h"

std::uint32_t StepRecordingGameApp::ms_uiFailStep = 0;
std::vector<std::uint32_t> StepRecordingGameApp::ms_kSteps;

NiApplication* StepRecordingGameApp::Create() {
    StepRecordingGameApp* pkApp = new StepRecordingGameApp;
    KtGameApp::ms_pkGameApp = pkApp;
    return pkApp;
}

bool StepRecordingGameApp::RunStartupStep(std::uint32_t uiStep) {
    ms_kSteps.push_back(uiStep);
    // The step is recorded before this check, so a failed step is the last entry in ms_kSteps.
    if (uiStep == ms_uiFailStep) {
        return false;
    }
    return KtGameApp::RunStartupStep(uiStep);
}

void StartupTest::SetUp() {
    GameAppTest::SetUp();
    ClientSandbox::InstallStartupHooks();
    StepRecordingGameApp::ms_uiFailStep = 0;
    StepRecordingGameApp::ms_kSteps.clear();
}

void StartupTest::TearDown() {
    // The application ends while the start-up hooks are still installed.
    StopApplication();
    ClientSandbox::RemoveStartupHooks();
    GameAppTest::TearDown();
}

bool StartupTest::StartApplication() {
    return ClientSandbox::StartApplication(m_spApp, &StepRecordingGameApp::Create);
}

void StartupTest::StopApplication() {
    ClientSandbox::StopApplication(m_spApp);
}

void StartupTest::SetClock(double dSeconds) {
    ClientSandbox::SetClock(dSeconds);
}
