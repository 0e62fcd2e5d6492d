#include "client/shell/app/KtGameApp.h"

#include <new>

#include "client/services/ClientDirectories.h"
#include "client/services/CrashFilter.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/InitTables.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionSettings.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/app/KtStartupTexts.h"
#include "platform/system/MessageBox.h"

KtGameApp* KtGameApp::ms_pkGameApp = nullptr;

NiApplication* KtGameApp::Create() {
    ms_pkGameApp = new (std::nothrow) KtGameApp;
    return ms_pkGameApp;
}

KtGameApp::KtGameApp() : NiApplication("ZorvikOnline", 1024, 768, 0, 0, 0) {
    // A crash from here on writes its dump and ends the process without a box.
    m_pfnPreviousFilter = InstallCrashHandler(nullptr);
    SetCrashMessageBox(false);

    m_bUseDeviceDialog = false;
    m_bExclusiveMouse = false;
    m_bUpdateInputSystem = true;

    // The display mode is chosen from the graphic option block, so the option files are read
    // first; they are written back at termination.
    LoadOptionFiles();

    // The desktop mode is what leaving full screen goes back to.
    m_kSavedDisplayMode.dmSize = static_cast<WORD>(sizeof(DEVMODEA));
    EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &m_kSavedDisplayMode);
    ParseCommandLine();
    ChooseDisplayMode();
}

KtGameApp::~KtGameApp() {
    SetUnhandledExceptionFilter(m_pfnPreviousFilter);
    if (ms_pkGameApp == this) {
        ms_pkGameApp = nullptr;
    }
}

bool KtGameApp::Initialize() {
    if (!LoadTextData(JoinPath(GetDataDir(), TextDataHolder::kFileName))) {
        ShowInitError("Text Data Initialize Fail!");
        return false;
    }
    if (!LoadTextData2(JoinPath(GetDataDir(), TextData2Holder::kFileName))) {
        ShowInitError("Text Data2 Initialize Fail!");
        return false;
    }
    if (!NiApplication::Initialize()) {
        return false;
    }
    m_kLoadingPicture = JoinPath(GetMenuDir(), "loading\\NowLoading.TGA");
    m_kProgressBar = JoinPath(GetMenuDir(), "loading\\ProgressBar.tga");
    if (!InitFonts()) {
        ShowInitError("Font Initialize Fail!");
        return false;
    }
    DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 20);
    if (!InitTables(*this)) {
        ShowInitError("Game Data Initialize Fail!");
        return false;
    }
    // The loading screen is over once start-up has finished.
    m_kLoadingPicture.clear();
    m_kProgressBar.clear();
    return true;
}

void KtGameApp::DrawLoadingProgress(const char*, const char*, std::uint32_t) {
    if (!m_spRenderer) {
        return;
    }
    BeginFrame();
    if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        m_spRenderer->EndUsingRenderTargetGroup();
    }
    EndFrame();
    DisplayFrame();
}

void KtGameApp::Terminate() {
    ReleaseShaders();
    ClearIconCache();
    ReleaseAllSlotTextures();
    ReleaseFonts();
    SaveOptionFiles();
    NiApplication::Terminate();
}

void KtGameApp::ProcessInput() {
    POINT kPoint = {0, 0};
    GetCursorPos(&kPoint);
    if (!GetFullscreen()) {
        ScreenToClient(m_pkAppWindow->GetRenderWindowReference(), &kPoint);
    }
    m_kCursor = kPoint;
}

bool KtGameApp::OnWindowMessage(NiWindowMessage* pkMessage) {
    if (pkMessage == nullptr || pkMessage->m_uiMsg != WM_ACTIVATE) {
        return NiApplication::OnWindowMessage(pkMessage);
    }
    if (m_spInputSystem) {
        m_spInputSystem->UpdateAllDevices();
    }
    const WORD usState = LOWORD(pkMessage->m_wParam);
    if (usState == WA_ACTIVE || usState == WA_CLICKACTIVE) {
        if (m_spInputSystem && m_spInputSystem->GetMouse() != nullptr) {
            m_spInputSystem->GetMouse()->ReleaseButton(0);
            m_spInputSystem->GetMouse()->ReleaseButton(1);
        }
    }
    return true;
}

void KtGameApp::ShowInitError(const char* pcText) {
    MessageBoxA(nullptr, pcText, kInitErrorCaption, MB_ICONHAND);
}
