#include "client/shell/app/tests/StartupTestSupport.h"

#include "client/characters/CharacterTableHooks.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/WordFilters.h"
#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/windows/travel/SkillTables.h"
#include "engine/app/NiAppClock.h"

namespace {

double s_dClock = 0.0;

double ReadClock() {
    return s_dClock;
}

} // namespace

std::uint32_t StepRecordingGameApp::ms_uiFailStep = 0;
std::vector<std::uint32_t> StepRecordingGameApp::ms_kSteps;

NiApplication* StepRecordingGameApp::Create() {
    StepRecordingGameApp* pkApp = new StepRecordingGameApp;
    KtGameApp::ms_pkGameApp = pkApp;
    return pkApp;
}

bool StepRecordingGameApp::RunStartupStep(std::uint32_t uiStep) {
    ms_kSteps.push_back(uiStep);
    if (uiStep == ms_uiFailStep) {
        return false;
    }
    return KtGameApp::RunStartupStep(uiStep);
}

void StartupTest::SetUp() {
    GameAppTest::SetUp();
    InstallCharacterTableHooks();
    InstallSkillTableHooks();
    InstallShellFrameWorkCreators();
    InstallGameFrameWorkCreator();
    ResetFontState();
    StepRecordingGameApp::ms_uiFailStep = 0;
    StepRecordingGameApp::ms_kSteps.clear();
    s_dClock = 100.0;
    NiSetAppClock(ReadClock);
    static int s_iInstance = 0;
    NiApplication::ms_hInstance = &s_iInstance;
}

void StartupTest::TearDown() {
    StopApplication();
    NiSetAppClock(nullptr);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT); i++) {
        SetFrameWorkCreator(static_cast<KtFrameWorkSlot>(i), nullptr);
    }
    SetInWorld(false);
    SetPendingDisplayChange(false);
    SetItemNameIndexHook(nullptr);
    SetPlayerActionFilesHook(nullptr);
    SetSkillTablesHook(nullptr);
    ResetWordFilters();
    ReleaseAllDataTableHolders();
    GameAppTest::TearDown();
}

bool StartupTest::StartApplication() {
    StopApplication();
    m_spApp.reset(StepRecordingGameApp::Create());
    if (CreateWindows(m_spApp.get()) == nullptr) {
        return false;
    }
    return m_spApp->Initialize();
}

void StartupTest::StopApplication() {
    if (m_spApp) {
        m_spApp->Terminate();
        m_spApp.reset();
    }
}

void StartupTest::SetClock(double dSeconds) {
    s_dClock = dSeconds;
}
