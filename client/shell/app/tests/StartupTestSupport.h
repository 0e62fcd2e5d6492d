#pragma once

// What the start-up and frame tests share: the application's test fixture with the start-up
// table steps and the frameworks installed as the program installs them, a game application
// that records its start-up steps and can be made to fail one, and the replaced clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/app/tests/GameAppTestSupport.h"

class StartupTest : public GameAppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // StartApplication
    //   Creates the recording application (m_spApp) and its windows, and runs Initialize; the
    //   result.
    bool StartApplication();

    // StopApplication
    //   Terminates and deletes the application, if any.
    void StopApplication();

    KtGameApp* App() const { return KtGameApp::ms_pkGameApp; }

    // SetClock
    //   The application's clock reads dSeconds from now on.
    static void SetClock(double dSeconds);

    std::unique_ptr<NiApplication> m_spApp;
};

// A game application that records its start-up steps, and fails the one asked for.
class StepRecordingGameApp : public KtGameApp {
public:
    // The step to fail (0: none) and the steps run, in order.
    static std::uint32_t ms_uiFailStep;
    static std::vector<std::uint32_t> ms_kSteps;

    static NiApplication* Create();

protected:
    bool RunStartupStep(std::uint32_t uiStep) override;
};
