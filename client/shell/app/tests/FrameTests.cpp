#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/characters/Portrait.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/services/DocumentsFolder.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/app/GameCursor.h"
#include "client/shell/app/tests/StartupTestSupport.h"
#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScreenQuad.h"
#include "client/windows/travel/QuestManager.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/win32/Imm.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"
#include "tools/sampledata/GroupedTextWriter.h"

namespace {

// The modal box the not-in-world notice shows (ModalMessageBoxes).
std::string NotInWorldBox() {
    return std::string("1:") + GetTextData2(KtGameApp::kNotInWorldTextId);
}

// One call the account framework saw, with what the frame had done before it.
struct FrameEvent {
    std::string m_kWhat;
    float m_fTime;
    float m_fClock;
    std::uint32_t m_uiNetUpdates;
    std::uint32_t m_uiCursorDraws;
    bool m_bInsideFrame;
};

std::vector<FrameEvent> g_kEvents;

// The documents folder of the tests: their temporary folder, so screenshots stay in it.
std::string g_kDocuments;

void TestDocumentsFolder(char* pcPath) {
    std::strncpy(pcPath, g_kDocuments.c_str(), MAX_PATH - 1);
    pcPath[MAX_PATH - 1] = '\0';
}

// CursorDraws
//   The draws of the device's log (on since the fixture's Start) that showed the software
//   cursor's shape texture.
std::uint32_t CursorDraws() {
    NiDX9Renderer* pkRenderer =
        NiDynamicCast<NiDX9Renderer>(KtGameApp::ms_pkGameApp->GetRenderer());
    KtCursor* pkCursor = GetGameCursor();
    d3d9::DeviceControl* pkControl =
        pkRenderer != nullptr ? d3d9::ControlOf(pkRenderer->GetD3DDevice()) : nullptr;
    if (pkCursor == nullptr || pkControl == nullptr) {
        return 0;
    }
    IDirect3DBaseTexture9* pkTexture = KtScreenQuad::GetDeviceTexture(pkCursor->GetTexture());
    std::uint32_t uiDraws = 0;
    for (const d3d9::DrawRecord& kDraw : pkControl->Draws()) {
        uiDraws += pkTexture != nullptr && kDraw.Texture(0) == pkTexture ? 1u : 0u;
    }
    return uiDraws;
}

FrameEvent Observe(const char* pcWhat, float fTime) {
    NiRenderer* pkRenderer = KtGameApp::ms_pkGameApp->GetRenderer();
    return {pcWhat,
            fTime,
            GetFrameClock().m_fCurrent,
            KtNetManager::GetInstance().GetUpdateCount(),
            CursorDraws(),
            pkRenderer != nullptr &&
                pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME};
}

class RecordingAccountFrameWork : public AccountFrameWork {
public:
    // The frame loop is under test, not the login screen: entering builds nothing and makes no
    // connection (whose failure box would join the boxes these tests count).
    bool Enter(const KtFrameWorkMessage* pkStart) override { return KtFrameWork::Enter(pkStart); }
    void Update(float fTime) override {
        g_kEvents.push_back(Observe("update", fTime));
        AccountFrameWork::Update(fTime);
    }
    void Render() override { g_kEvents.push_back(Observe("render", 0.0f)); }
};

class FrameTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        g_kEvents.clear();
        SetFrameWorkCreator(KtFrameWorkSlot::ACCOUNT, [] { return new RecordingAccountFrameWork; });
        g_kDocuments = m_kFolder.PathOf("Documents");
        std::filesystem::create_directories(g_kDocuments);
        SetDocumentsFolderHook(TestDocumentsFolder);
    }
    void TearDown() override {
        SetDocumentsFolderHook(nullptr);
        SetKeyStateForTesting(VK_RETURN, false);
        SetKeyStateForTesting(VK_MENU, false);
        KtFrameWorkManager::GetInstance().Init();
        StartupTest::TearDown();
    }

    // Start
    //   The started application, its clock at 100 s, and its first idle pass (which only starts
    //   the frame timing) done.
    void Start() {
        SetClock(100.0);
        ASSERT_TRUE(StartApplication());
        // The device keeps its draws with their textures, so that the cursor's can be found.
        NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(App()->GetRenderer());
        ASSERT_NE(pkRenderer, nullptr);
        d3d9::DeviceControl* pkControl = d3d9::ControlOf(pkRenderer->GetD3DDevice());
        ASSERT_NE(pkControl, nullptr);
        pkControl->WatchTexture(0);
        pkControl->SetDrawLogEnabled(true);
        App()->OnIdle();
        g_kEvents.clear();
    }

    // IdleAt
    //   One idle pass at the time.
    void IdleAt(double dTime) {
        SetClock(dTime);
        App()->OnIdle();
    }

    // Message
    //   Hands a window message to the application; whether it was handled.
    bool Message(UINT uiMsg, WPARAM wParam, LPARAM lParam = 0) {
        NiApplication::NiWindowMessage kMessage = {App()->GetAppWindow()->GetWindowReference(),
                                                   uiMsg, wParam, lParam};
        return App()->OnWindowMessage(&kMessage);
    }

    // DestroyPosted
    //   Whether WM_DESTROY waits for the main window (taken if so).
    bool DestroyPosted() {
        MSG kMsg{};
        return PeekMessageA(&kMsg, App()->GetAppWindow()->GetWindowReference(), WM_DESTROY,
                            WM_DESTROY, PM_REMOVE) != FALSE;
    }

    void HoldAltEnter(bool bDown) {
        SetKeyStateForTesting(VK_RETURN, bDown);
        SetKeyStateForTesting(VK_MENU, bDown);
    }

    void WriteHostedSettings() {
        ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", BuildGroupedTextFile({{0, 0, "Partner"}})));
    }
};

} // namespace

TEST_F(FrameTest, AFrameRunsInputNetworkFrameWorksThenDrawing) {
    Start();
    ASSERT_NE(GetGameCursor(), nullptr);
    ASSERT_FALSE(IsGameCursorHardwareMode()) << "the headless device draws no cursor";
    const std::uint32_t uiNet = KtNetManager::GetInstance().GetUpdateCount();
    const std::uint32_t uiDraws = CursorDraws();
    const std::uint32_t uiFrames = App()->GetRenderer()->GetFrameCounter();
    const std::uint32_t uiClicks = App()->GetNumFrames();
    QuestManager* pkQuests = QuestManager::Get();
    ASSERT_NE(pkQuests, nullptr);

    IdleAt(100.5);
    const KtFrameClock kClock = GetFrameClock();
    EXPECT_FLOAT_EQ(kClock.m_fCurrent, 100.5f);
    ASSERT_EQ(g_kEvents.size(), 2u);
    // The update: after the clock, the cursor and the network time, before any drawing.
    EXPECT_EQ(g_kEvents[0].m_kWhat, "update");
    EXPECT_FLOAT_EQ(g_kEvents[0].m_fTime, 100.5f);
    EXPECT_FLOAT_EQ(g_kEvents[0].m_fClock, 100.5f);
    EXPECT_EQ(g_kEvents[0].m_uiNetUpdates, uiNet + 1);
    EXPECT_EQ(g_kEvents[0].m_uiCursorDraws, uiDraws);
    EXPECT_FALSE(g_kEvents[0].m_bInsideFrame);
    // The render: inside the frame, before the cursor is drawn over it.
    EXPECT_EQ(g_kEvents[1].m_kWhat, "render");
    EXPECT_TRUE(g_kEvents[1].m_bInsideFrame);
    EXPECT_EQ(g_kEvents[1].m_uiCursorDraws, uiDraws);
    EXPECT_EQ(CursorDraws(), uiDraws + 1);
    EXPECT_FLOAT_EQ(KtNetManager::GetInstance().GetLastUpdateTime(), 100.5f);
    EXPECT_EQ(pkQuests->GetUpdateCount(), 1u);
    EXPECT_EQ(App()->GetRenderer()->GetFrameCounter(), uiFrames + 1);
    EXPECT_EQ(App()->GetNumFrames(), uiClicks + 1);

    // The next frame publishes the previous time and the difference.
    IdleAt(100.75);
    EXPECT_FLOAT_EQ(GetFrameClock().m_fPrevious, 100.5f);
    EXPECT_FLOAT_EQ(GetFrameClock().m_fDelta, 0.25f);
    QuestManager::Release();
}

TEST_F(FrameTest, ARejectedFrameDoesNoWorkButAltEnterAndADisplayChangeStillRun) {
    WriteHostedSettings();
    Start();
    ASSERT_TRUE(App()->IsHostedMode());
    const std::uint32_t uiNet = KtNetManager::GetInstance().GetUpdateCount();
    const std::uint32_t uiDraws = CursorDraws();
    const std::uint32_t uiFrames = App()->GetRenderer()->GetFrameCounter();
    App()->SetDisplayChanged(false);
    SetPendingDisplayChange(true);
    HoldAltEnter(true);
    MessageBoxCapture kBoxes;

    // The clock has not moved: no frame is due.
    IdleAt(100.0);
    EXPECT_TRUE(g_kEvents.empty());
    EXPECT_EQ(KtNetManager::GetInstance().GetUpdateCount(), uiNet);
    EXPECT_EQ(CursorDraws(), uiDraws);
    EXPECT_EQ(App()->GetRenderer()->GetFrameCounter(), uiFrames);
    // Yet the toggle ran (outside the world: the notice in a modal box) and the display mode
    // was applied.
    EXPECT_TRUE(kBoxes.Calls().empty());
    EXPECT_EQ(ModalMessageBoxes(), std::vector<std::string>{NotInWorldBox()});
    EXPECT_TRUE(App()->GetToggleLock());
    EXPECT_FALSE(GetPendingDisplayChange());
    EXPECT_TRUE(App()->GetDisplayChanged());
}

TEST_F(FrameTest, AltEnterHeldTogglesOncePerSecondInHostedModeOnly) {
    WriteHostedSettings();
    Start();
    IdleAt(100.25);
    HoldAltEnter(true);
    MessageBoxCapture kBoxes;
    // Held for two seconds of frames, a quarter second apart.
    for (double dTime = 100.5; dTime <= 102.5; dTime += 0.25) {
        IdleAt(dTime);
    }
    EXPECT_TRUE(kBoxes.Calls().empty());
    EXPECT_EQ(ModalMessageBoxes(), std::vector<std::string>(3, NotInWorldBox()));
    HoldAltEnter(false);

    // In the world, a window becomes full screen at the desktop size and back.
    SetInWorld(true);
    IdleAt(104.0);
    GetGraphicOptionBlock().SetFullScreen(false);
    DebugOutputCapture kTrace;
    HoldAltEnter(true);
    IdleAt(104.25);
    EXPECT_TRUE(GetGraphicOptionBlock().IsFullScreen());
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth,
              static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
    const std::string kDetach = kTrace.Text();
    EXPECT_LT(kDetach.find("Quillnest:detachWindow()"), kDetach.find("FullScreen Mode"));
    // Still locked a second later by the frame clock: the lock counts from the last frame.
    IdleAt(105.0);
    EXPECT_TRUE(GetGraphicOptionBlock().IsFullScreen());
    IdleAt(105.5);
    EXPECT_FALSE(GetGraphicOptionBlock().IsFullScreen());
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, 1024u);
    EXPECT_NE(kTrace.Text().find("Window Mode"), std::string::npos);
    EXPECT_EQ(ModalMessageBoxes().size(), 3u);
    HoldAltEnter(false);
}

TEST_F(FrameTest, OutsideHostedModeAltEnterDoesNothing) {
    Start();
    HoldAltEnter(true);
    MessageBoxCapture kBoxes;
    IdleAt(100.5);
    IdleAt(102.0);
    EXPECT_TRUE(kBoxes.Calls().empty());
    EXPECT_TRUE(ModalMessageBoxes().empty());
    EXPECT_FALSE(App()->GetToggleLock());
}

TEST_F(FrameTest, TheQuitFlagPostsDestroyAfterADueFrame) {
    Start();
    KtFrameWorkManager::GetInstance().RequestQuit(0);
    IdleAt(100.0);
    EXPECT_FALSE(DestroyPosted()) << "no frame was due";
    IdleAt(100.5);
    EXPECT_TRUE(DestroyPosted());
}

TEST_F(FrameTest, ADeviceResetReappliesTheCursorAndReleasesThePortraits) {
    Start();
    NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(App()->GetRenderer());
    ASSERT_NE(pkRenderer, nullptr);
    IdleAt(100.5);
    // In hardware mode the device is given the current shape again after its reset.
    SetHardwareMode(true);
    ASSERT_EQ(GetGameCursorShape(), 0);
    const std::size_t uiReapplies = d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties");
    const unsigned uiReleases = Portrait::GetReleaseCount();
    const std::uint32_t uiResets = pkRenderer->GetResetCounter();
    App()->ApplyDisplayMode();
    ASSERT_NE(pkRenderer->GetResetCounter(), uiResets);
    IdleAt(101.0);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"), uiReapplies + 1);
    EXPECT_EQ(Portrait::GetReleaseCount(), uiReleases + 1);
    EXPECT_EQ(App()->GetResetCountSeen(), pkRenderer->GetResetCounter());
    IdleAt(101.5);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"), uiReapplies + 1);
    EXPECT_EQ(Portrait::GetReleaseCount(), uiReleases + 1);
}

TEST_F(FrameTest, WindowMessagesAreHandledAsTheTableSays) {
    Start();
    struct Case {
        const char* m_pcName;
        UINT m_uiMsg;
        WPARAM m_wParam;
        bool m_bHandled;
        std::uint32_t m_uiImeNotifications;
    };
    const Case akCases[] = {
        {"set cursor", WM_SETCURSOR, 0, true, 0},
        {"PrintScreen released", WM_KEYUP, static_cast<WPARAM>(VK_SNAPSHOT), true, 0},
        {"another key released", WM_KEYUP, static_cast<WPARAM>(VK_RETURN), false, 0},
        {"PrintScreen pressed", WM_KEYDOWN, static_cast<WPARAM>(VK_SNAPSHOT), false, 0},
        {"F10", WM_SYSKEYDOWN, static_cast<WPARAM>(VK_F10), true, 0},
        {"Alt", WM_SYSKEYDOWN, static_cast<WPARAM>(VK_MENU), true, 0},
        {"another system key", WM_SYSKEYDOWN, static_cast<WPARAM>(VK_RETURN), false, 0},
        {"mouse move", WM_MOUSEMOVE, 0, false, 0},
        {"composition starts", WM_IME_STARTCOMPOSITION, 0, true, 2},
        {"conversion mode", WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, true, 2},
        {"open status", WM_IME_NOTIFY, IMN_SETOPENSTATUS, true, 2},
        {"another IME notice", WM_IME_NOTIFY, 5, false, 0},
        {"composition ends", 0x010E, 0, false, 0},
        {"IME char", 0x0286, 0, false, 0},
        {"close before the game", WM_CLOSE, 0, false, 0},
        {"full screen outside hosted mode", KtGameApp::kHostedFullScreenMessage, 0, false, 0},
        {"anything else", 0x0400, 0, false, 0},
    };
    for (const Case& kCase : akCases) {
        ClearImmNotifications();
        EXPECT_EQ(Message(kCase.m_uiMsg, kCase.m_wParam), kCase.m_bHandled) << kCase.m_pcName;
        ASSERT_EQ(GetImmNotificationCount(), kCase.m_uiImeNotifications) << kCase.m_pcName;
        if (kCase.m_uiImeNotifications == 2) {
            EXPECT_EQ(GetImmNotification(0).dwAction, NI_COMPOSITIONSTR);
            EXPECT_EQ(GetImmNotification(0).dwIndex, CPS_CANCEL);
            EXPECT_EQ(GetImmNotification(1).dwAction, NI_CLOSECANDIDATE);
            EXPECT_EQ(GetImmNotification(0).hIMC,
                      ImmGetContext(App()->GetAppWindow()->GetWindowReference()));
        }
    }
    // Every activation and cursor message showed the software cursor once more.
    EXPECT_TRUE(IsGameCursorShown());
    EXPECT_GT(GetGameCursor()->GetShowCount(), 3);
    // PrintScreen wrote one picture of the frame, at the key's release only.
    std::size_t uiPictures = 0;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(g_kDocuments)) {
        uiPictures += kEntry.path().extension() == ".jpg" ? 1u : 0u;
    }
    EXPECT_EQ(uiPictures, 1u);
}

TEST_F(FrameTest, CloseDuringTheGamePostsMessage24ToIt) {
    Start();
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // The player stands on the world's map: the game enters without a map load.
    PlayerData::Get().SetMapName(World::GetInstance().GetCurrentMapName());
    ASSERT_TRUE(kManager.ActivateNow(g_uiGameFrameWorkId, nullptr));
    EXPECT_TRUE(Message(WM_CLOSE, 0));
    kManager.RunCommands();
    KtFrameWork* pkGame = kManager.FindFrameWork(g_uiGameFrameWorkId);
    ASSERT_NE(pkGame, nullptr);
    ASSERT_EQ(pkGame->GetMessageRing().GetCount(), 1u);
    EXPECT_EQ(pkGame->GetMessageRing().At(0)->m_uiMessage, GameFrameWork::kCloseRequestMessage);
    EXPECT_EQ(pkGame->GetMessageRing().At(0)->m_uiParamA, 0u);
    EXPECT_EQ(pkGame->GetMessageRing().At(0)->m_uiParamB, 0u);
}

TEST_F(FrameTest, DeactivationMutesAndActivationRestoresTheSound) {
    SoundOptionBlock& kVolumes = *GetOptionBlock();
    kVolumes.m_uiMasterVolume = 40;
    kVolumes.m_uiEffectVolume = 30;
    kVolumes.m_uiEnvironmentVolume = 20;
    Start();
    SoundManager& kSound = SoundManager::GetInstance();
    kSound.SetSoundEnabled(true);
    EXPECT_TRUE(Message(WM_ACTIVATE, WA_INACTIVE));
    EXPECT_FLOAT_EQ(kSound.GetMasterVolume(), 0.0f);
    kSound.SetEffectVolume(0.0f);
    EXPECT_TRUE(Message(WM_ACTIVATE, WA_CLICKACTIVE));
    EXPECT_FLOAT_EQ(kSound.GetMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(kSound.GetEffectVolume(), 0.6f);
    EXPECT_FLOAT_EQ(kSound.GetEnvironmentVolume(), 0.4f);
    // A second activation while active changes nothing.
    kSound.SetMasterVolume(0.3f);
    kSound.SetEffectVolume(0.1f);
    EXPECT_TRUE(Message(WM_ACTIVATE, WA_ACTIVE));
    EXPECT_FLOAT_EQ(kSound.GetMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(kSound.GetEffectVolume(), 0.1f);
}

TEST_F(FrameTest, TheHostedFullScreenRequestOutsideTheWorldStaysWindowed) {
    WriteHostedSettings();
    Start();
    GetGraphicOptionBlock().SetFullScreen(true);
    MessageBoxCapture kBoxes;
    DebugOutputCapture kTrace;
    EXPECT_TRUE(Message(KtGameApp::kHostedFullScreenMessage, 0));
    EXPECT_FALSE(GetGraphicOptionBlock().IsFullScreen());
    EXPECT_TRUE(kBoxes.Calls().empty());
    EXPECT_EQ(ModalMessageBoxes(), std::vector<std::string>{NotInWorldBox()});
    EXPECT_LT(kTrace.Text().find("WM_APP_FULLSCREEN"),
              kTrace.Text().find("Quillnest:attachWindow()"));
    // In the world it goes full screen and lets the default go on.
    SetInWorld(true);
    EXPECT_FALSE(Message(KtGameApp::kHostedFullScreenMessage, 0));
    EXPECT_TRUE(GetGraphicOptionBlock().IsFullScreen());
}
