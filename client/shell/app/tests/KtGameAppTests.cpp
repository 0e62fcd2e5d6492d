#include "client/shell/app/KtGameApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/CrashFilter.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/app/KtStartupTexts.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/app/NiWinMain.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/win32/Win32Testing.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

class KtGameAppTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    }
    void TearDown() override {
        InitClientDirectories();
        NiSetRendererCreateFunction(nullptr);
        ResetWin32ForTesting();
    }

    TempFolder m_kFolder;
};

// RunWholeProgram
//   The program entry with the game's application, as the executable runs it. The renderer
//   library starts afresh, since earlier tests described the adapters before its start-up.
void RunWholeProgram() {
    NiDX9RendererShutdown();
    ResetFontState();
    std::string kLine;
    WinMain(GetModuleHandleA(nullptr), nullptr, kLine.data(), SW_SHOWDEFAULT, KtGameApp::Create);
}

NiRefPtr<NiDX9Renderer> FailCreate(const NiRendererCreateArgs&) {
    return nullptr;
}

} // namespace

TEST_F(KtGameAppTest, CreateMakesTheGamesWindowedApplication) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    ASSERT_NE(spApp, nullptr);
    EXPECT_EQ(KtGameApp::ms_pkGameApp, spApp.get());
    EXPECT_EQ(NiApplication::ms_pkApplication, spApp.get());
    NiAppWindow* pkWindow = spApp->GetAppWindow();
    EXPECT_STREQ(pkWindow->GetWindowCaption(), "ZorvikOnline");
    EXPECT_EQ(pkWindow->GetWidth(), 1024u);
    EXPECT_EQ(pkWindow->GetHeight(), 768u);
    EXPECT_EQ(pkWindow->GetNumStatusPanes(), 0u);
    EXPECT_EQ(spApp->GetMenuID(), 0u);
    EXPECT_FALSE(spApp->GetFullscreen());
    EXPECT_FALSE(spApp->GetUseDeviceDialog());
    EXPECT_FALSE(spApp->GetExclusiveMouse());
    EXPECT_TRUE(KtGameApp::ms_pkGameApp->GetUpdateInputSystem());
    spApp.reset();
    EXPECT_EQ(KtGameApp::ms_pkGameApp, nullptr);
}

TEST_F(KtGameAppTest, MissingTextTablesStopStartUpWithTheirTexts) {
    struct Case {
        const char* m_pcRemove;
        const char* m_pcText;
    };
    const Case akCases[] = {
        {"ResSystem/TextData2.brn", "Text Data2 Initialize Fail!"},
        {"ResSystem/TextData.brn", "Text Data Initialize Fail!"},
    };
    for (const Case& kCase : akCases) {
        std::filesystem::remove(m_kFolder.PathOf(kCase.m_pcRemove));
        MessageBoxCapture kBoxes;
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        EXPECT_FALSE(spApp->Initialize());
        ASSERT_EQ(kBoxes.Calls().size(), 1u) << kCase.m_pcText;
        EXPECT_EQ(kBoxes.Calls()[0].Text, kCase.m_pcText);
        EXPECT_EQ(kBoxes.Calls()[0].Caption, "Application Initialize Error!");
        EXPECT_EQ(kBoxes.Calls()[0].Type, static_cast<UINT>(MB_ICONHAND));
        EXPECT_EQ(kBoxes.Calls()[0].Owner, nullptr);
        // The engine's start-up did not run.
        EXPECT_EQ(spApp->GetCamera(), nullptr);
        spApp->Terminate();
    }
}

TEST_F(KtGameAppTest, EngineStartUpFailureIsSilent) {
    NiSetRendererCreateFunction(FailCreate);
    MessageBoxCapture kBoxes;
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    EXPECT_TRUE(LoadTextData(JoinPath(GetDataDir(), "TextData.brn")));
    EXPECT_FALSE(spApp->Initialize());
    EXPECT_TRUE(kBoxes.Calls().empty());
    // The text steps ran; the engine got as far as the camera.
    EXPECT_NE(spApp->GetCamera(), nullptr);
    spApp->Terminate();
}

TEST_F(KtGameAppTest, ActivationUpdatesInputAndReleasesTwoButtons) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    // DirectInput needs the program instance and the main window.
    static int s_iInstance = 0;
    NiApplication::ms_hInstance = &s_iInstance;
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    ASSERT_NE(spApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr), nullptr);
    ASSERT_TRUE(spApp->CreateInputSystem());
    NiInputMouse* pkMouse = spApp->GetInputSystem()->GetMouse();
    ASSERT_NE(pkMouse, nullptr);
    struct Case {
        WORD m_usState;
        std::uint32_t m_uiReleases;
    };
    const Case akCases[] = {{WA_ACTIVE, 1}, {WA_CLICKACTIVE, 2}, {WA_INACTIVE, 2}};
    for (const Case& kCase : akCases) {
        NiApplication::NiWindowMessage kMessage = {nullptr, WM_ACTIVATE,
                                                   static_cast<WPARAM>(kCase.m_usState), 0};
        EXPECT_TRUE(spApp->OnWindowMessage(&kMessage));
        EXPECT_EQ(pkMouse->GetReleaseCount(0), kCase.m_uiReleases);
        EXPECT_EQ(pkMouse->GetReleaseCount(1), kCase.m_uiReleases);
        EXPECT_EQ(pkMouse->GetReleaseCount(2), 0u);
    }
    NiApplication::NiWindowMessage kOther = {nullptr, WM_CLOSE, 0, 0};
    EXPECT_FALSE(spApp->OnWindowMessage(&kOther));
    spApp->Terminate();
}

TEST_F(KtGameAppTest, InputReadsTheCursorInRenderWindowCoordinates) {
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    ASSERT_NE(spApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr), nullptr);
    HWND hRender = spApp->GetAppWindow()->GetRenderWindowReference();
    POINT kOrigin = {0, 0};
    ClientToScreen(hRender, &kOrigin);
    SetCursorPos(kOrigin.x + 30, kOrigin.y + 40);
    spApp->ProcessInput();
    EXPECT_EQ(KtGameApp::ms_pkGameApp->GetCursorPosition().x, 30);
    EXPECT_EQ(KtGameApp::ms_pkGameApp->GetCursorPosition().y, 40);
}

TEST_F(KtGameAppTest, AWholeRunPassesTheFontStepAndKeepsTheOptionFiles) {
    // The option files are read at construction and written back at termination.
    OptionBlock kStored;
    kStored.m_fGamma = 1.75f;
    kStored.m_uiScreenWidth = 800;
    std::uint8_t aucBytes[OptionBlock::kSize];
    kStored.Write(aucBytes);
    ASSERT_TRUE(m_kFolder.WriteFile(
        "ResSystem/Option.mco",
        std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes))));

    MessageBoxCapture kBoxes;
    RunWholeProgram();
    EXPECT_TRUE(NiGetWinMainOutcome().m_bInitialized);
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        EXPECT_NE(kCall.Text, "Font Initialize Fail!");
    }
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 1.75f);
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, 800u);
    std::string kSaved;
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/OptionSound.mco", kSaved));
    EXPECT_EQ(kSaved.size(), SoundOptionBlock::kSize);
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/Option.mco", kSaved));
    EXPECT_EQ(kSaved, std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes)));
    GetGraphicOptionBlock() = OptionBlock();
}

TEST_F(KtGameAppTest, WithoutFontIniStartUpStopsAtTheFontStep) {
    std::filesystem::remove(m_kFolder.PathOf("ResSystem/font.ini"));
    MessageBoxCapture kBoxes;
    RunWholeProgram();
    EXPECT_FALSE(NiGetWinMainOutcome().m_bInitialized);
    ASSERT_FALSE(kBoxes.Calls().empty());
    EXPECT_EQ(kBoxes.Calls().back().Text, "Font Initialize Fail!");
    EXPECT_EQ(kBoxes.Calls().back().Caption, "Application Initialize Error!");
}

TEST_F(KtGameAppTest, TheApplicationInstallsTheCrashReporterForItsLife) {
    const LPTOP_LEVEL_EXCEPTION_FILTER pfnBefore = SetUnhandledExceptionFilter(nullptr);
    {
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        const LPTOP_LEVEL_EXCEPTION_FILTER pfnNow = SetUnhandledExceptionFilter(CrashFilter);
        EXPECT_EQ(pfnNow, CrashFilter);
    }
    EXPECT_EQ(SetUnhandledExceptionFilter(pfnBefore), nullptr);
}
