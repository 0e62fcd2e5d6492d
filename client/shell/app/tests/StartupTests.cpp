/*
 * Starts the client under different conditions and checks how far start-up gets, which boxes it
 * shows and what it leaves behind. The recording application notes each step's number as it
 * begins, and the tests compare that list with StepsUpTo and the boxes with StartupBoxes. Start-up
 * is stopped by a step told to fail, by refused cursor files and by a mutex already held; the last
 * test lets it finish and looks at the state while the account framework is made, when it is
 * entered, and after termination. Observations travel through globals and static members, which
 * have to be reset before a start that is to be judged by them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharUiHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameUiHooks.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/app/GameCursor.h"
#include "client/shell/app/tests/StartupTestSupport.h"
#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/MaskShader.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectUiHooks.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/CBaseObject.h"
#include "engine-ext/Property.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/PropertySet.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/system/Mutex.h"
#include "testkit/MessageBoxCapture.h"
#include "tools/curwriter/SampleCursors.h"
#include "tools/sampledata/GroupedTextWriter.h"
#include "tools/sampledata/SampleGlowShaders.h"
#include "tools/sampledata/SampleSkinningShaders.h"

namespace {

// What exists of the managers the steps make, read when a step fails.
struct Made {
    bool m_bWindowManager;
    bool m_bCursor;
    bool m_bConnections;
    bool m_bMainChar;
    bool m_bHeadUpCamera;
    bool m_bDamageNumbers;
};

// Filled only when the failing step is reached. The test clears it before each start, so values
// from the case before can't pass for new ones.
Made g_kMadeAtFailure;

// Records what exists when the failing step is reached.
class SnapshotGameApp : public StepRecordingGameApp {
protected:
    // The snapshot is taken before the base class records and fails the step, so it shows the work
    // of the earlier steps only. With step 11 failing, the cursor made by step 10 is already
    // there; with step 10 failing, it is not.
    bool RunStartupStep(std::uint32_t uiStep) override {
        if (uiStep == ms_uiFailStep) {
            g_kMadeAtFailure = {KtWindowManager::GetInstance().IsInitialized(),
                                GetGameCursor() != nullptr,
                                KtNetManager::GetInstance().HasConnections(),
                                g_PKMAINCHAR != nullptr,
                                HeadUpTextManager::GetInstance().GetCamera() != nullptr,
                                DamageNumbers::GetScreenCamera() != nullptr};
        }
        return StepRecordingGameApp::RunStartupStep(uiStep);
    }
};

// StartupBoxes
//   The boxes shown; the shader step shows none, both shader libraries loading the sample
//   folder's shaders.
std::vector<MessageBoxCall> StartupBoxes(const MessageBoxCapture& kBoxes) {
    std::vector<MessageBoxCall> kCalls;
    std::uint32_t uiShaderBoxes = 0;
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        // Shader boxes are counted apart and reported here, so that a missing shader does not also
        // upset the callers' count of the other boxes.
        if (kCall.Text == "Shader Loading Error" && kCall.Caption == "Error") {
            uiShaderBoxes++;
            continue;
        }
        kCalls.push_back(kCall);
    }
    EXPECT_EQ(uiShaderBoxes, 0u);
    return kCalls;
}

// Steps are numbered from 1 and run without gaps: StepsUpTo(3) is {1, 2, 3}. Comparing the whole
// list catches a skipped, repeated or misplaced step as well as one run after the failure.
std::vector<std::uint32_t> StepsUpTo(std::uint32_t uiLast) {
    std::vector<std::uint32_t> kSteps;
    for (std::uint32_t i = 1; i <= uiLast; i++) {
        kSteps.push_back(i);
    }
    return kSteps;
}

} // namespace

TEST_F(StartupTest, EachFailingStepShowsItsTextAndStartsNothingAfterIt) {
    struct Case {
        std::uint32_t m_uiStep;
        const char* m_pcText; // null: silent
    };
    // Steps without a row, such as 4, 6 and 7, are not made to fail here, but they still have to
    // appear in the recorded list: the row for step 8 expects all of 1 to 8.
    const Case akCases[] = {
        {1, "Text Data Initialize Fail!"},
        {2, "Text Data2 Initialize Fail!"},
        {3, nullptr},
        {5, nullptr},
        {8, "KtInstance Initialize Fail!"},
        {9, "AppHandle Initialize Fail!"},
        {10, "Input Initialize Fail!"},
        {11, "Font Initialize Fail!"},
        {12, "Network Initialize Fail!"},
        {14, "Game Data Initialize Fail!"},
        {16, "Character Manager Initialize Fail!"},
        {17, "Character Resource Manager Initialize Fail!"},
        {19, "Map Object Manager Initialize Fail!"},
        {20, "DropItem Manager Initialize Fail!"},
        {21, "Menu Texture Manager Initialize Fail!"},
        {22, "World Initialize Fail!"},
        {23, "Engine3D Initialize Fail!"},
        {26, "Effect Initialize Fail!"},
        {27, "Speech Initialize Fail!"},
        {28, "Text Effect Initialize Fail!"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiStep);
        // The table's null has to agree with the application's own table: a silent step is one for
        // which GetStartupFailureText returns null.
        EXPECT_EQ(KtGameApp::GetStartupFailureText(kCase.m_uiStep) == nullptr,
                  kCase.m_pcText == nullptr);
        StepRecordingGameApp::ms_uiFailStep = kCase.m_uiStep;
        StepRecordingGameApp::ms_kSteps.clear();
        g_kMadeAtFailure = {};
        MessageBoxCapture kBoxes;
        // StartApplication would create a plain StepRecordingGameApp, which takes no snapshot, so
        // the application is built by hand. ms_pkGameApp then has to be set here, as Create does
        // it; m_spApp keeps the ownership.
        m_spApp.reset(new SnapshotGameApp);
        KtGameApp::ms_pkGameApp = static_cast<KtGameApp*>(m_spApp.get());
        ASSERT_NE(CreateWindows(m_spApp.get()), nullptr);
        EXPECT_FALSE(m_spApp->Initialize());
        EXPECT_EQ(StepRecordingGameApp::ms_kSteps, StepsUpTo(kCase.m_uiStep));
        const std::vector<MessageBoxCall> kCalls = StartupBoxes(kBoxes);
        if (kCase.m_pcText == nullptr) {
            EXPECT_TRUE(kCalls.empty());
        } else {
            ASSERT_EQ(kCalls.size(), 1u);
            EXPECT_EQ(kCalls[0].Text, kCase.m_pcText);
            EXPECT_EQ(kCalls[0].Caption, "Application Initialize Error!");
            EXPECT_EQ(kCalls[0].Type, static_cast<UINT>(MB_ICONHAND));
            EXPECT_EQ(kCalls[0].Owner, nullptr);
        }
        // Only what the steps before made exists.
        EXPECT_EQ(g_kMadeAtFailure.m_bWindowManager, kCase.m_uiStep > 8);
        // Each bound is the step that makes the thing: the cursor comes with step 10, so it is
        // missing in the row for step 10 and present from the row for step 11 on.
        EXPECT_EQ(g_kMadeAtFailure.m_bCursor, kCase.m_uiStep > 10);
        EXPECT_EQ(g_kMadeAtFailure.m_bConnections, kCase.m_uiStep > 12);
        EXPECT_EQ(g_kMadeAtFailure.m_bMainChar, kCase.m_uiStep > 16);
        EXPECT_EQ(g_kMadeAtFailure.m_bHeadUpCamera, kCase.m_uiStep > 27);
        // False in every row, even the one for step 28: the damage numbers' camera does not exist
        // yet when that step begins.
        EXPECT_FALSE(g_kMadeAtFailure.m_bDamageNumbers);
        // The finishing steps never ran.
        EXPECT_EQ(KtFrameWorkManager::GetInstance().GetFrameWorkCount(), 0u);
        EXPECT_FALSE(HaveMaskShaders());
        // Resetting m_spApp in the next round would only delete the application; stopping it here
        // terminates it first. TearDown reaches only the last one.
        StopApplication();
    }
}

TEST_F(StartupTest, ACursorFileThatIsRefusedFailsTheInputStep) {
    struct Case {
        const char* m_pcName;
        const char* m_pcFile;
        // A std::string, since the bytes may hold nulls. The first case passes its length, 6,
        // because the literal starts with a null and would otherwise give an empty text.
        std::string m_kBytes;
    };
    // A directory that names one image whose bytes the file does not hold, and no file at all.
    const Case akCases[] = {
        {"cut after its directory", "cursor/AtkCursor.cur", std::string("\0\0\2\0\1\0", 6)},
        {"not a cursor file", "cursor/PutOnClear.cur", "not a cursor"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ASSERT_TRUE(m_kFolder.WriteFile(kCase.m_pcFile, kCase.m_kBytes));
        // The list is static and only grows; without this the second round would compare the steps
        // of both starts.
        StepRecordingGameApp::ms_kSteps.clear();
        MessageBoxCapture kBoxes;
        EXPECT_FALSE(StartApplication());
        // No step is told to fail here, as ms_uiFailStep is still 0: step 10 fails by itself on
        // the cursor file.
        EXPECT_EQ(StepRecordingGameApp::ms_kSteps, StepsUpTo(10));
        const std::vector<MessageBoxCall> kCalls = StartupBoxes(kBoxes);
        ASSERT_EQ(kCalls.size(), 1u);
        EXPECT_EQ(kCalls[0].Text, "Input Initialize Fail!");
        EXPECT_EQ(GetGameCursor(), nullptr);
        StopApplication();
        std::string kError;
        // Puts the whole cursors back, so that the second case fails through its own file and not
        // through the one cut short in the first.
        ASSERT_TRUE(WriteSampleCursors(m_kFolder.Path(), kError)) << kError;
    }
}

// The braced statement runs in a child process, so the crash does not end the test run. The
// application has to be alive at the fault, which is why it is held in a local. The pointer and
// its value are volatile to keep the compiler from dropping the write to address 16. The pattern
// also fixes the order of the report: the exception, the fault address, the call stack, then the
// registers.
TEST_F(StartupTest, ACrashWhileTheApplicationLivesPrintsItsReportOnTheTestsOutput) {
    // The application's crash reporter ends the process before the sanitizers see the fault:
    // its report names the fault and the frames on the output a failing test shows.
    EXPECT_DEATH(
        {
            std::unique_ptr<NiApplication> spApp(StepRecordingGameApp::Create());
            volatile std::uintptr_t uiWild = 16;
            *reinterpret_cast<volatile int*>(uiWild) = 0;
        },
        "UNHANDLED EXCEPTION.*Exception: Access Violation.*Fault Address: .*CALL STACK DUMP.*"
        "client_shell_ap.*REGISTER DUMP");
}

TEST_F(StartupTest, ASecondClientStopsSilentlyAtTheMutex) {
    // A named mutex is shared through its name, so a handle held by the test itself looks to the
    // application like another running client.
    HANDLE hOther = CreateMutexA(nullptr, FALSE, KtGameApp::kMutexName);
    ASSERT_NE(hOther, nullptr);
    MessageBoxCapture kBoxes;
    EXPECT_FALSE(StartApplication());
    // Step 3 is the mutex check, one of the steps whose failure has no text; the list ends with
    // it.
    EXPECT_EQ(StepRecordingGameApp::ms_kSteps, StepsUpTo(3));
    EXPECT_TRUE(kBoxes.Calls().empty());
    StopApplication();
    // The name lasts as long as a handle to it is open. This has to be closed before the second
    // start, or that start would stop at step 3 too.
    CloseHandle(hOther);

    // Once the other client is gone the check passes, and the running client holds the name.
    EXPECT_TRUE(StartApplication());
    HANDLE hSecond = CreateMutexA(nullptr, FALSE, KtGameApp::kMutexName);
    // CreateMutexA succeeds for a name that exists and returns a handle to the same mutex; only
    // the last error tells the two cases apart, so it is read before any other call can change it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(hSecond);
}

// A registered object with one Boolean property "Enable", set from "Default.conf".
class SwitchObject : public CBaseObject {
public:
    // The same name as the section "[StartupSwitch]" that the test writes to "Default.conf".
    SwitchObject() { m_strName = "StartupSwitch"; }
    const PropertySet* GetPropertySet() const override { return &Set(); }
    // Built at the first call and shared by all instances. Declare adds the object's own property
    // to a set that has the base object's set as its parent.
    static const PropertySet& Set() {
        static const PropertySet s_kSet("class SwitchObject", &GetBasePropertySet(), &Declare);
        return s_kSet;
    }
    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool bEnable) { m_bEnable = bEnable; }

private:
    static void Declare(PropertySet& kSet) {
        // The property works through the getter and setter, so a value applied from the file can
        // be seen with GetEnable.
        kSet.Add(new MemberProperty<SwitchObject, bool>("Enable", &kSet, &SwitchObject::GetEnable,
                                                        &SwitchObject::SetEnable));
    }
    bool m_bEnable = false;
};
// Lives as long as the program, because the registry is given its address and the framework reads
// it during start-up.
SwitchObject g_kSwitch;

// A framework that reads the start-up's state when it is made and when it is entered.
struct FinishObservations {
    bool m_bCreatedBeforeSettings = false;
    bool m_bEnteredAfterSettings = false;
    bool m_bEnteredAfterSwitches = false;
    bool m_bEnteredAfterEffects = false;
    bool m_bEnteredBeforePortraits = false;
    bool m_bAllRegisteredAtEntry = false;
    // Counts the entries, since a second one would overwrite the observations of the first
    // unnoticed.
    int m_iEntries = 0;
    std::string m_kChannelAtEntry;
};
// Global because the creator given to SetFrameWorkCreator captures nothing and so could not pass
// the test's own object on.
FinishObservations g_kFinish;

// Stands in for the account framework during start-up. The constructor and Enter note the state
// they find, and the base class then does the real work, so start-up goes on as usual.
class ObservingAccountFrameWork : public AccountFrameWork {
public:
    ObservingAccountFrameWork() {
        // The test's settings file names "Partner", which turns hosted mode on. Finding it still
        // off here means that the file has not been read yet.
        g_kFinish.m_bCreatedBeforeSettings = !KtGameApp::ms_pkGameApp->IsHostedMode();
    }
    bool Enter(const KtFrameWorkMessage* pkStart) override {
        KtGameApp* pkApp = KtGameApp::ms_pkGameApp;
        g_kFinish.m_bEnteredAfterSettings = pkApp->IsHostedMode();
        // Set by the "-n" the test puts on the command line.
        g_kFinish.m_bEnteredAfterSwitches = pkApp->GetStartInGame();
        // Two signs in one: the effect manager has been made, and "Default.conf" has been applied,
        // as the switch starts out false.
        g_kFinish.m_bEnteredAfterEffects = ScreenEffectManager::Exists() && g_kSwitch.GetEnable();
        // The mask shaders exist once start-up is over, so their absence here places this entry
        // before the step that makes them.
        g_kFinish.m_bEnteredBeforePortraits = !HaveMaskShaders();
        g_kFinish.m_bAllRegisteredAtEntry =
            KtFrameWorkManager::GetInstance().GetFrameWorkCount() == 9;
        g_kFinish.m_iEntries++;
        g_kFinish.m_kChannelAtEntry = GetChannelName();
        return AccountFrameWork::Enter(pkStart);
    }
};

TEST_F(StartupTest, StartUpFinishesInItsOrderWithTheAccountFrameWorkCurrent) {
    g_kFinish = {};
    // The creator, both files, the command line, the switch and the volumes all have to be in
    // place before StartApplication, which reads them on the way.
    SetFrameWorkCreator(KtFrameWorkSlot::ACCOUNT, [] { return new ObservingAccountFrameWork; });
    ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", BuildGroupedTextFile({{0, 0, "Partner"}})));
    SetEngineCommandLine("-n");
    ASSERT_TRUE(m_kFolder.WriteFile("Default.conf", "[StartupSwitch]\nEnable=TRUE\n"));
    g_kSwitch.SetEnable(false);
    ASSERT_TRUE(PropertyRegistry::Get().Register(&g_kSwitch));
    // The sound manager's volumes are these values divided by 50: 50 gives 1.0, 25 gives 0.5, 10
    // gives 0.2 and 0 stays 0. Four different values also show up a mix-up between the channels.
    SoundOptionBlock& kVolumes = *GetOptionBlock();
    kVolumes.m_uiMasterVolume = 50;
    kVolumes.m_uiBgmVolume = 25;
    kVolumes.m_uiEffectVolume = 10;
    kVolumes.m_uiEnvironmentVolume = 0;
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(StartApplication());
    // Reported one by one, so that a failure names the text of each unexpected box.
    for (const MessageBoxCall& kCall : StartupBoxes(kBoxes)) {
        ADD_FAILURE() << kCall.Caption << ": " << kCall.Text;
    }
    EXPECT_EQ(StepRecordingGameApp::ms_kSteps, StepsUpTo(KtGameApp::kStartupStepCount));

    // The frameworks were made before the settings and switches, entered after them.
    EXPECT_TRUE(g_kFinish.m_bCreatedBeforeSettings);
    EXPECT_TRUE(g_kFinish.m_bEnteredAfterSettings);
    EXPECT_TRUE(g_kFinish.m_bEnteredAfterSwitches);
    EXPECT_TRUE(g_kFinish.m_bEnteredAfterEffects);
    EXPECT_TRUE(g_kFinish.m_bEnteredBeforePortraits);
    EXPECT_TRUE(g_kFinish.m_bAllRegisteredAtEntry);
    EXPECT_EQ(g_kFinish.m_iEntries, 1);
    // The settings file's channel is the one the login screen sends.
    EXPECT_EQ(g_kFinish.m_kChannelAtEntry, "Partner");
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    ASSERT_NE(g_uiAccountFrameWorkId, 0u);
    EXPECT_TRUE(kManager.IsRunning(g_uiAccountFrameWorkId));
    // Nine frameworks are registered by now, but the account framework alone is running.
    EXPECT_EQ(kManager.GetRunningList().GetSize(), 1u);
    EXPECT_TRUE(HaveMaskShaders());

    // The sample folder's twelve named shaders (the characters' skinning shaders and the
    // glow's filters) are all in the factory.
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    ASSERT_NE(pkFactory, nullptr);
    std::vector<const char*> kNamed(std::begin(kSampleSkinningShaderNames),
                                    std::end(kSampleSkinningShaderNames));
    kNamed.insert(kNamed.end(), std::begin(kSampleGlowShaderNames),
                  std::end(kSampleGlowShaderNames));
    // Guards the name lists themselves: with a shorter list the loop below would pass while
    // checking less.
    EXPECT_EQ(kNamed.size(), 12u);
    for (const char* pcName : kNamed) {
        EXPECT_NE(pkFactory->RetrieveShader(pcName, 0xFFFFFFFF, true), nullptr) << pcName;
    }

    // The rest of the finishing steps.
    NiRenderer* pkRenderer = App()->GetRenderer();
    ASSERT_NE(pkRenderer, nullptr);
    EXPECT_NE(NiDynamicCast<NiAlphaAccumulator>(pkRenderer->GetAccumulator()), nullptr);
    const KtOrbitCamera& kCamera = World::GetInstance().GetOrbitCamera();
    EXPECT_FLOAT_EQ(kCamera.GetZoomFactor(), 0.001f);
    EXPECT_FLOAT_EQ(kCamera.GetMinDistance(), 40.0f);
    EXPECT_FLOAT_EQ(kCamera.GetMaxDistance(), 360.0f);
    EXPECT_FLOAT_EQ(kCamera.GetDistance(), 280.0f);
    // The distance and the wanted distance agree, at 280 within the limits of 40 and 360.
    EXPECT_FLOAT_EQ(kCamera.GetWantedDistance(), 280.0f);
    auto* pkConverter = dynamic_cast<NiFullImageConverter*>(NiImageConverter::GetInstance());
    ASSERT_NE(pkConverter, nullptr);
    NiImageFileReader* pkFirstReader = pkConverter->GetReaderList().GetHead();
    ASSERT_NE(pkFirstReader, nullptr);
    // Looks at the head of the list only; a PNG reader further down would not satisfy this.
    EXPECT_TRUE(pkFirstReader->CanRead(".png"));
    EXPECT_STREQ(App()->GetLoadingPicture(), "");
    EXPECT_STREQ(App()->GetProgressBarPicture(), "");
    EXPECT_EQ(App()->GetRenderWindowHeight(), App()->GetAppWindow()->GetHeight());

    // The steps' own settings.
    EXPECT_FLOAT_EQ(GetDefaultWalkSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(GetDefaultRunSpeed(), 115.0f);
    EXPECT_NE(g_PKMAINCHAR, nullptr);
    EXPECT_FLOAT_EQ(World::GetInstance().GetScreenWidth(),
                    static_cast<float>(App()->GetAppWindow()->GetWidth()));
    SoundManager& kSound = SoundManager::GetInstance();
    EXPECT_TRUE(kSound.HasBgmPlayer());
    EXPECT_TRUE(kSound.IsEnabled());
    EXPECT_FLOAT_EQ(kSound.GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(kSound.GetBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(kSound.GetEffectVolume(), 0.2f);
    EXPECT_FLOAT_EQ(kSound.GetEnvironmentVolume(), 0.0f);
    // Input is bound to the render window, and the IME helper has to use that same window.
    EXPECT_EQ(KtGameApp::ms_hInputWindow, App()->GetAppWindow()->GetRenderWindowReference());
    EXPECT_EQ(App()->GetImeHelper().GetWindow(), KtGameApp::ms_hInputWindow);
    EXPECT_EQ(KtWindowManager::GetInstance().GetCursor(), GetGameCursor());
    // Headless, the device draws no cursor: the software cursor, shown three times over.
    ASSERT_NE(GetGameCursor(), nullptr);
    EXPECT_FALSE(IsGameCursorHardwareMode());
    EXPECT_EQ(GetGameCursor()->GetShowCount(), 3);
    EXPECT_EQ(GetGameCursorShape(), 0);
    EXPECT_EQ(KtWindowManager::GetInstance().GetMouse(), App()->GetInputSystem()->GetMouse());
    EXPECT_NE(dynamic_cast<KtUiLayoutFactory*>(GetLayoutFactory()), nullptr);
    EXPECT_NE(dynamic_cast<KtUiWinAccess*>(GetWinAccess()), nullptr)
        << "the layout placer dresses its texts through the window access";
    // The casts take the address of what the getters return: with a pointer, hooks of another type
    // give null and a failed check, where a reference cast would throw.
    EXPECT_NE(dynamic_cast<ItemWinHooks*>(&GetItemWinHooks()), nullptr);
    EXPECT_NE(dynamic_cast<SkillWinHooks*>(&GetSkillWinHooks()), nullptr);
    EXPECT_NE(dynamic_cast<GameUiHooks*>(&GetGameHooks()), nullptr);
    EXPECT_NE(dynamic_cast<CharUiHooks*>(&GetCharHooks()), nullptr);
    EXPECT_NE(dynamic_cast<EffectUiHooks*>(&GetEffectHooks()), nullptr);
    EXPECT_NE(HeadUpTextManager::GetInstance().GetCamera(), nullptr);
    // The damage numbers' screen camera and everything Init loads from the sample data.
    ASSERT_NE(DamageNumbers::GetScreenCamera(), nullptr);
    EXPECT_EQ(DamageNumbers::GetScreenRoot(), DamageNumbers::GetScreenCamera()->GetUiRoot());
    // One digit and one word stand for the sets they belong to; the fade and the flash are checked
    // on their own.
    EXPECT_NE(DamageNumbers::GetDigit(5, 9).m_spElement, nullptr);
    EXPECT_NE(DamageNumbers::GetWord(DamageNumbers::kImmune).m_spElement, nullptr);
    EXPECT_NE(DamageNumbers::GetCriticalFade(), nullptr);
    EXPECT_NE(DamageNumbers::GetFlash(), nullptr);

    // The switch outlives this test, so the registry would go on holding it and later starts could
    // set it again.
    PropertyRegistry::Get().Unregister(&g_kSwitch);

    // Termination releases what start-up made.
    StopApplication();
    // App() is no longer usable, since the application is deleted; the checks from here on read
    // globals and singletons. TearDown stops the application once more, which is allowed when
    // there is none.
    EXPECT_EQ(GetGameCursor(), nullptr);
    EXPECT_FALSE(KtNetManager::GetInstance().HasConnections());
    EXPECT_EQ(g_PKMAINCHAR, nullptr);
    EXPECT_EQ(KtFrameWorkManager::GetInstance().GetFrameWorkCount(), 0u);
    EXPECT_FALSE(KtWindowManager::GetInstance().IsInitialized());
    // The hooks are the start-up wiring's: they stay until the program ends (the sandbox's
    // Close), not with the application.
    EXPECT_NE(dynamic_cast<ItemWinHooks*>(&GetItemWinHooks()), nullptr);
    EXPECT_NE(dynamic_cast<GameUiHooks*>(&GetGameHooks()), nullptr);
    EXPECT_FALSE(HaveMaskShaders());
    EXPECT_FALSE(ScreenEffectManager::Exists());
    EXPECT_EQ(HeadUpTextManager::GetInstance().GetCamera(), nullptr);
    EXPECT_EQ(DamageNumbers::GetScreenCamera(), nullptr);
    EXPECT_EQ(DamageNumbers::GetFlash(), nullptr);
    EXPECT_FALSE(SoundManager::GetInstance().HasBgmPlayer());
}
