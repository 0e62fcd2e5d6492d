/*
 * Runs the client from process start to exit: start-up in numbered steps, one pass per idle call,
 * window messages, and teardown in a fixed order. Initialize drives RunStartupStep from step 1
 * upward and enters FinishStartup only when no step has failed, so later steps may rely on what
 * earlier ones made. OnIdle then publishes the frame time, updates input, network, frameworks and
 * quests, and draws through RenderGameFrame. Window messages come in beside that loop and share
 * state with it: the active flag, the graphic option block and the input window handle. Terminate
 * releases the game's objects while the engine still stands, and the destructor gives back the
 * display mode, the mutex and the crash filter.
 */
#include "client/shell/app/KtGameApp.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/Portrait.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/CrashFilter.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/HandleKind.h"
#include "client/services/IconTextures.h"
#include "client/services/InitTables.h"
#include "client/services/JoinPath.h"
#include "client/services/JpegScreenshot.h"
#include "client/services/OptionSettings.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/GameCursor.h"
#include "client/shell/app/KtInstance.h"
#include "client/shell/app/KtStartupTexts.h"
#include "client/shell/app/WebCtrlClass.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/MaskShader.h"
#include "client/ui/MenuTextureManager.h"
#include "client/windows/travel/QuestManager.h"
#include "client/world/World.h"
#include "client/world/WorldLayers.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LastError.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Mutex.h"
#include "platform/win32/Imm.h"
#include "platform/win32/ShlObj.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinResources.h"
#include "platform/win32/WinWindow.h"

namespace {

// The walk and run speeds start-up gives every character, world units per second.
constexpr float kStartWalkSpeed = 60.0f;
constexpr float kStartRunSpeed = 115.0f;

// The failure texts of the start-up steps, by step; null where a step fails silently or
// cannot fail.
constexpr const char* kStepTexts[KtGameApp::kStartupStepCount + 1] = {
    nullptr,
    "Text Data Initialize Fail!",                  // 1
    "Text Data2 Initialize Fail!",                 // 2
    nullptr,                                       // 3 the single-instance mutex
    nullptr,                                       // 4 the class icon
    nullptr,                                       // 5 the engine
    nullptr,                                       // 6 the picture paths, 10 %
    nullptr,                                       // 7 the default speeds
    "KtInstance Initialize Fail!",                 // 8
    "AppHandle Initialize Fail!",                  // 9
    "Input Initialize Fail!",                      // 10
    "Font Initialize Fail!",                       // 11
    "Network Initialize Fail!",                    // 12
    nullptr,                                       // 13 20 %
    "Game Data Initialize Fail!",                  // 14
    nullptr,                                       // 15 70 %
    "Character Manager Initialize Fail!",          // 16
    "Character Resource Manager Initialize Fail!", // 17
    nullptr,                                       // 18 90 %
    "Map Object Manager Initialize Fail!",         // 19
    "DropItem Manager Initialize Fail!",           // 20
    "Menu Texture Manager Initialize Fail!",       // 21
    "World Initialize Fail!",                      // 22
    "Engine3D Initialize Fail!",                   // 23
    nullptr,                                       // 24 100 %
    nullptr,                                       // 25 sound
    "Effect Initialize Fail!",                     // 26
    "Speech Initialize Fail!",                     // 27
    "Text Effect Initialize Fail!",                // 28
};

// The option volumes are 0 to 50; the sound manager's are 0 to 1.
constexpr float kVolumeScale = 0.02f;

// The world camera's zoom at start-up.
constexpr float kCameraZoomSpeed = 0.001f;
constexpr float kCameraMinDistance = 40.0f;
constexpr float kCameraMaxDistance = 360.0f;
// The starting distance has to lie between the two limits above: 40 <= 280 <= 360.
constexpr float kCameraDistance = 280.0f;

// The hosted window's size when full screen is left.
constexpr std::uint32_t kHostedWindowWidth = 1024;
constexpr std::uint32_t kHostedWindowHeight = 768;

// IsKeyDown
//   Whether the key is held now (the high bit of GetAsyncKeyState).
bool IsKeyDown(int iKey) {
    // The call returns a signed short, so it is made unsigned before the mask. The low bit, which
    // tells of a press since an earlier call, is left out: only a key that is down at this moment
    // counts.
    return (static_cast<unsigned short>(GetAsyncKeyState(iKey)) & 0x8000u) != 0;
}

// HideSystemCursorShowGame
//   The system cursor hidden, the game cursor shown.
void HideSystemCursorShowGame() {
    SetCursor(nullptr);
    ShowGameCursor(true);
}

} // namespace

// Set by Create and emptied by the destructor, which does so only when it still points at the
// object being destroyed.
KtGameApp* KtGameApp::ms_pkGameApp = nullptr;
// Null until start-up step 9. Step 10 attaches the IME helper to this window and the screenshot
// code is given it, so neither may come before that step.
HWND KtGameApp::ms_hInputWindow = nullptr;
HINSTANCE KtGameApp::ms_hAppInstance = nullptr;

// Writes the user's documents path into pcPath, which must have room for MAX_PATH characters. A
// null pointer is ignored; when the folder cannot be found the result is an empty string, so
// callers test the first character.
void GetDocumentsFolder(char* pcPath) {
    if (pcPath == nullptr) {
        return;
    }
    // The last argument asks Windows to create the folder when it does not exist yet.
    if (!SHGetSpecialFolderPathA(nullptr, pcPath, CSIDL_PERSONAL, TRUE)) {
        pcPath[0] = '\0';
    }
}

// The step number is the table index, which is why the table has an unused entry 0. Step 8 gives
// "KtInstance Initialize Fail!"; step 5 gives null, as do 0 and numbers above the last step.
const char* KtGameApp::GetStartupFailureText(std::uint32_t uiStep) {
    return uiStep >= 1 && uiStep <= kStartupStepCount ? kStepTexts[uiStep] : nullptr;
}

// Memory failure gives null instead of an exception, so the caller has to test the result.
NiApplication* KtGameApp::Create() {
    ms_pkGameApp = new (std::nothrow) KtGameApp;
    return ms_pkGameApp;
}

KtGameApp::KtGameApp() : NiApplication("ZorvikOnline", 1024, 768, 0, 0, 0) {
    // The kinds of the objects' handles, before any message arrives.
    InitHandleKinds();
    // The timer only matters once ToggleHostedDisplayMode has started it; until then the lock
    // flag, cleared at the end of this constructor, lets the first Alt+Enter through.
    m_kToggleTimer.Reset();
    // The launcher's token, and the login server its hand-off names.
    ReadLauncherHandOff();
    // Started by the launcher: the single-instance check of start-up always runs.
    KtSessionInfo::Get().SetLauncher(true);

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
    // dmSize must be filled in before this call, as Windows uses it to tell the structure's
    // version. The registry entry is the user's stored desktop mode, not a mode some program has
    // set for the moment.
    EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &m_kSavedDisplayMode);
    ParseCommandLine();
    ChooseDisplayMode();

    // OnIdle compares this with the renderer's reset counter and restores the device's objects
    // when they differ.
    m_uiResetCountSeen = 0;
    RegisterWebCtrlClass();
    m_bToggleLock = false;
}

KtGameApp::~KtGameApp() {
    // A null mode means the one stored in the registry. Only when Windows refuses that is the mode
    // saved by the constructor set, and then also written back to the registry.
    if (ChangeDisplaySettingsA(nullptr, 0) != DISP_CHANGE_SUCCESSFUL) {
        ChangeDisplaySettingsA(&m_kSavedDisplayMode, CDS_UPDATEREGISTRY);
    }
    UnregisterWebCtrlClass();
    if (m_hMutex != nullptr) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    // The handler that was in place before the constructor ran goes back, so a crash after this
    // point no longer reaches ours.
    SetUnhandledExceptionFilter(m_pfnPreviousFilter);
    if (ms_pkGameApp == this) {
        ms_pkGameApp = nullptr;
    }
}

// Runs the steps strictly in order and stops at the first that fails: a failure in step 12 shows
// its text, returns false, and steps 13 onward never run. A step without a text ends start-up with
// no box. What earlier steps made is not undone here.
bool KtGameApp::Initialize() {
    for (std::uint32_t uiStep = 1; uiStep <= kStartupStepCount; uiStep++) {
        if (!RunStartupStep(uiStep)) {
            if (const char* pcText = GetStartupFailureText(uiStep)) {
                ShowInitError(pcText);
            }
            return false;
        }
    }
    FinishStartup();
    return true;
}

bool KtGameApp::CreateSingleInstanceMutex() {
    // Windows hands back a valid handle even when the name already exists, and only the last error
    // tells the two cases apart. It must therefore be read before any other call can change it.
    // Ownership is not asked for: the mere existence of the name is the signal.
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, kMutexName);
    if (hMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (hMutex != nullptr) {
            // This extra handle would keep the name alive after the first client has gone, so it
            // is closed before giving up.
            CloseHandle(hMutex);
        }
        return false;
    }
    // Held for the application's life: a second client started meanwhile stops here.
    m_hMutex = hMutex;
    return true;
}

// Runs one step and tells whether start-up may go on. The case numbers are also the indexes of
// kStepTexts, so a step that is inserted or moved must be moved in both places. A number without a
// case counts as a failure.
bool KtGameApp::RunStartupStep(std::uint32_t uiStep) {
    switch (uiStep) {
    case 1:
        return LoadTextData(JoinPath(GetDataDir(), TextDataHolder::kFileName));
    case 2:
        return LoadTextData2(JoinPath(GetDataDir(), TextData2Holder::kFileName));
    case 3:
        // Without the launcher flag the test succeeds at once and no mutex is made.
        return !KtSessionInfo::Get().IsLauncher() || CreateSingleInstanceMutex();
    case 4:
        // This changes the window class, so every window of that class gets the icon.
        SetClassLongA(m_pkAppWindow->GetWindowReference(), GCL_HICON,
                      reinterpret_cast<LONG_PTR>(
                          LoadIconA(ms_hInstance, MAKEINTRESOURCEA(kMainIconResource))));
        return true;
    case 5:
        // The later steps use the renderer, the input system and the camera, all of which belong
        // to the engine, so this step has to stay ahead of them.
        return NiApplication::Initialize();
    case 6:
        // Both paths must be stored before the first progress frame. They are kept for the frames
        // at 20, 70, 90 and 100 % and emptied at the end of FinishStartup.
        m_kLoadingPicture = JoinPath(GetMenuDir(), "loading\\NowLoading.TGA");
        m_kProgressBar = JoinPath(GetMenuDir(), "loading\\ProgressBar.tga");
        DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 10);
        return true;
    case 7:
        SetDefaultWalkSpeed(kStartWalkSpeed);
        SetDefaultRunSpeed(kStartRunSpeed);
        return true;
    case 8:
        return KtInstance::Initialize();
    case 9:
        // Has to precede InitInput, which reads the window handle stored here.
        return SetWindowHandles();
    case 10:
        return InitInput();
    case 11:
        return InitFonts();
    case 12:
        return KtNetManager::GetInstance().CreateConnections();
    case 13:
        DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 20);
        return true;
    case 14:
        return InitTables(*this);
    case 15:
        DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 70);
        return true;
    case 16:
        return CharManager::GetInstance().CreateMainChar();
    case 17:
        return ModelPartCache::GetInstance().PreloadBaseActors();
    case 18:
        DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 90);
        return true;
    case 19:
        return MapObjectManager::Init();
    case 20:
        return g_kGroundItems.Init();
    case 21:
        return MenuTextureManager::Init();
    case 22:
        return World::GetInstance().Build(static_cast<float>(m_pkAppWindow->GetWidth()),
                                          static_cast<float>(m_pkAppWindow->GetHeight()));
    case 23:
        return InitShaders(m_spCamera);
    case 24:
        DrawLoadingProgress(GetLoadingPicture(), GetProgressBarPicture(), 100);
        return true;
    case 25: {
        SoundManager& kSound = SoundManager::GetInstance();
        kSound.Startup();
        // The stored volumes are whole numbers: 50 x 0.02 gives 1.0, full volume, and 25 gives
        // 0.5. With no option block the sound manager keeps the volumes it has. The step reports
        // success either way, so sound cannot stop start-up.
        const SoundOptionBlock* pkVolumes = GetOptionBlock();
        if (pkVolumes != nullptr) {
            kSound.SetMasterVolume(static_cast<float>(pkVolumes->m_uiMasterVolume) * kVolumeScale);
            kSound.SetBgmVolume(static_cast<float>(pkVolumes->m_uiBgmVolume) * kVolumeScale);
            kSound.SetEffectVolume(static_cast<float>(pkVolumes->m_uiEffectVolume) * kVolumeScale);
            kSound.SetEnvironmentVolume(static_cast<float>(pkVolumes->m_uiEnvironmentVolume) *
                                        kVolumeScale);
        }
        return true;
    }
    case 26:
        return EffectManager::Init();
    case 27:
        return HeadUpTextManager::GetInstance().Build();
    case 28:
        return DamageNumbers::Init();
    default:
        return false;
    }
}

// The part of start-up that reports no failure. It runs once, after the last step has succeeded,
// and leaves the account framework current for the first idle pass.
void KtGameApp::FinishStartup() {
    // 1, 2: the window layout kept for leaving full screen; full screen when asked for.
    SaveWindowLayout();
    if (GetGraphicOptionBlock().IsFullScreen()) {
        // Must follow SaveWindowLayout; the other way round, the layout kept for leaving full
        // screen would be the full-screen one.
        ApplyDisplayMode();
    }
    // 3: later random draws come from the C library's generator.
    const auto kNow = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low bits of the millisecond count. Those change fastest, so two starts a
    // few milliseconds apart still get different seeds.
    std::srand(
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(kNow).count()));
    // 4, 5: a magenta background until the world gives its colour; back-to-front alpha.
    if (m_spRenderer) {
        // RenderGameFrame sets the world's colour before each frame, so this one lasts only until
        // the first of them.
        m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 1.0f));
        // The accumulator is reference counted and the renderer holds the reference, so nothing
        // here deletes it.
        m_spRenderer->SetAccumulator(new NiAlphaAccumulator);
    }
    // 6, 7: the frameworks, the settings file and the game-test switches.
    KtFrameWorkManager::GetInstance().CreateFrameWorks();
    // Must come before the account framework is handed the channel name below, which is read from
    // the settings file.
    LoadIni();
    ParseTestSwitches();
    // The login screen sends the settings file's channel with the launcher token, and in
    // hosted mode offers the sign-up windows (the notice once, when the settings ask for it).
    if (auto* pkAccount = dynamic_cast<AccountFrameWork*>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiAccountFrameWorkId))) {
        pkAccount->SetChannelName(m_acChannelName);
        pkAccount->SetHostedMode(IsHostedMode(), IsHostedNotice());
    }
    // 8: PNG pictures (the loading screens prefer them) through the engine's converter, when it
    // is the one that takes readers.
    if (auto* pkConverter = dynamic_cast<NiFullImageConverter*>(NiImageConverter::GetInstance())) {
        // The converter takes ownership of the reader. If the cast gives null, start-up simply
        // goes on without PNG support.
        pkConverter->AddReader(std::make_unique<NiPngImageReader>());
    }
    // 9: the world camera's zoom.
    World& kWorld = World::GetInstance();
    kWorld.SetCameraZoomSpeed(kCameraZoomSpeed);
    kWorld.SetCameraMinDistance(kCameraMinDistance);
    kWorld.SetCameraMaxDistance(kCameraMaxDistance);
    kWorld.SetCameraDistance(kCameraDistance);
    // 10: the screen effects, and the registered objects' settings from "Default.conf".
    ScreenEffectManager::Get();
    PropertyRegistry::Get().LoadFromIni(JoinPath(GetRootDir(), "Default.conf"));
    // 11: the account framework is current before the first frame.
    KtFrameWorkManager::GetInstance().ActivateNow(g_uiAccountFrameWorkId, nullptr);
    // 12: the portraits' shared shaders.
    GetMaskShader();
    GetMaskShaderNoAlphaBlend();
    // 13: the loading screen is over.
    m_kLoadingPicture.clear();
    m_kProgressBar.clear();
}

// Chooses the window that input belongs to: the main window in full screen, the render window
// inside it otherwise. Both handles come from the engine, so it may run only once the application
// window exists.
bool KtGameApp::SetWindowHandles() {
    ms_hInputWindow = GetFullscreen() ? m_pkAppWindow->GetWindowReference()
                                      : m_pkAppWindow->GetRenderWindowReference();
    ms_hAppInstance = ms_hInstance;
    return true;
}

// Ties the IME, the input devices and the cursor to the window system. The order matters at the
// end: the window manager can be given the software cursor only after InitGameCursor has made it.
// A false result ends start-up.
bool KtGameApp::InitInput() {
    m_kImeHelper.Attach(ms_hInputWindow);
    // Without an input system both device pointers are null, and the window manager is told so
    // rather than left with old ones.
    NiInputKeyboard* pkKeyboard = m_spInputSystem ? m_spInputSystem->GetKeyboard() : nullptr;
    NiInputMouse* pkMouse = m_spInputSystem ? m_spInputSystem->GetMouse() : nullptr;
    KtWindowManager::GetInstance().SetInputDevices(pkKeyboard, pkMouse);
    SetCursor(nullptr);
    if (!InitGameCursor()) {
        return false;
    }
    KtWindowManager::GetInstance().SetCursor(GetGameCursor());
    return true;
}

// Draws one complete loading frame. The two textures are asked for on each call and let go on
// return, so no member keeps them between steps. A null path gives a null texture. At 20 % the bar
// is 20 x 0.005 = 0.1 of the screen wide, at 100 % half of it.
void KtGameApp::DrawLoadingProgress(const char* pcLoadingPicture, const char* pcProgressBar,
                                    std::uint32_t uiPercent) {
    if (!m_spRenderer) {
        return;
    }
    const NiTexture::FormatPrefs& kPrefs = NiSourceTexture::GetDefaultFormatPrefs();
    NiRefPtr<NiSourceTexture> spPicture =
        pcLoadingPicture != nullptr ? NiSourceTexture::Create(pcLoadingPicture, kPrefs) : nullptr;
    NiRefPtr<NiSourceTexture> spBar =
        pcProgressBar != nullptr ? NiSourceTexture::Create(pcProgressBar, kPrefs) : nullptr;
    DrawLoadingFrame(uiPercent, spPicture, spBar);
}

bool KtGameApp::MeasureTime() {
    return NiApplication::MeasureTime();
}

// One pass of the main loop. The display checks come first and run even when no frame is due; the
// rest happens once per due frame, with time, input and updates ahead of drawing so that the
// picture shows this frame's state.
void KtGameApp::OnIdle() {
    // 1-3: the toggle lock, Alt+Enter, a pending display change; they run on every pass.
    if (m_bToggleLock && m_kToggleTimer.Update(GetFrameClock().m_fCurrent) > 0) {
        m_bToggleLock = false;
    }
    // The keys are polled, so holding Alt+Enter is true on pass after pass. The lock set by the
    // toggle keeps that from switching the mode back and forth.
    if (IsKeyDown(VK_RETURN) && IsKeyDown(VK_MENU) && !m_bToggleLock) {
        ToggleHostedDisplayMode();
    }
    // The flag is lowered before the mode is applied, so a request raised while applying it is
    // kept for the next pass.
    if (::GetPendingDisplayChange()) {
        ::SetPendingDisplayChange(false);
        ApplyDisplayMode();
    }
    // 4: a frame that is not due does nothing more.
    if (!MeasureTime()) {
        return;
    }
    // 5: the frame clock before any other work of the frame.
    PublishFrameTime(m_fCurrentTime);
    const float fTime = GetFrameClock().m_fCurrent;
    // 6-8: input, the cursor, the frame-rate meter.
    if (m_bUpdateInputSystem) {
        UpdateInput();
    }
    ProcessInput();
    UpdateDragCursor();
    if (m_bFrameRateEnabled && m_pkFrameRate != nullptr) {
        m_pkFrameRate->TakeSample();
        UpdateFrameRateText();
    }
    // 9-11: the network time, the frameworks, the quests.
    KtNetManager::GetInstance().Update(fTime);
    KtFrameWorkManager::GetInstance().Update(fTime);
    // Tested each frame because the quest manager need not exist; Get is used only when it does.
    if (QuestManager::Exists()) {
        QuestManager::Get()->Update(fTime);
    }
    // 12: after a device reset the hardware cursor and the portraits are made again.
    if (NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(m_spRenderer)) {
        // Several resets between two frames cost one rebuild: with 2 seen and the counter at 4,
        // the objects are restored once and 4 is stored. This stands before RenderGameFrame so
        // that the next picture already has them.
        if (pkRenderer->GetResetCounter() != m_uiResetCountSeen) {
            ReapplyHardwareCursor();
            Portrait::ReleaseAll();
            m_uiResetCountSeen = pkRenderer->GetResetCounter();
        }
    }
    // 13: the frame is drawn whenever it is due.
    RenderGameFrame();
    // 14: the framework manager asked to quit.
    if (KtFrameWorkManager::GetInstance().GetQuit()) {
        // Posted rather than sent, so this pass ends before the message is handled.
        PostMessageA(m_pkAppWindow->GetWindowReference(), WM_DESTROY, 0, 0);
    }
}

// Draws and presents one frame. The background colour is set first because clearing the target
// uses it.
void KtGameApp::RenderGameFrame() {
    if (m_spRenderer) {
        m_spRenderer->SetBackgroundColor(World::GetInstance().GetBackgroundColor());
    }
    BeginFrame();
    // Remembers whether the target was really opened. BeginFrame can leave the renderer outside a
    // frame, for instance with a lost device, and ending a target group that was never begun would
    // be an error.
    const bool bTarget = m_spRenderer &&
                         m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
                         m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    KtFrameWorkManager::GetInstance().Render();
    // Last into the target, so that the software cursor lies over all windows.
    DrawGameCursor();
    if (bTarget) {
        m_spRenderer->EndUsingRenderTargetGroup();
    }
    EndFrame();
    DisplayFrame();
    m_iClicks++;
}

// Switches a hosted client between window and full screen, which is allowed only in the world.
// Outside hosted mode it returns without taking the lock. In the other three cases, the refusal
// included, the lock is taken, so keys still held do not bring the message box or the switch
// straight back.
void KtGameApp::ToggleHostedDisplayMode() {
    if (!IsHostedMode()) {
        return;
    }
    OptionBlock& kOption = GetGraphicOptionBlock();
    if (!GetInWorld()) {
        KtMsgBoxWin::ShowModal(1, GetTextData2(kNotInWorldTextId));
    } else if (kOption.IsFullScreen()) {
        OutputDebugStringA("Window Mode");
        // The window and the option block get the same size before ApplyDisplayMode, so that the
        // two agree when the mode changes.
        m_pkAppWindow->SetWidth(kHostedWindowWidth);
        m_pkAppWindow->SetHeight(kHostedWindowHeight);
        kOption.m_uiScreenWidth = kHostedWindowWidth;
        kOption.m_uiScreenHeight = kHostedWindowHeight;
        kOption.SetFullScreen(false);
        ApplyDisplayMode();
        OutputDebugStringA("Quillnest:attachWindow()");
    } else {
        OutputDebugStringA("Quillnest:detachWindow()");
        // The size of the primary screen is taken, so full screen keeps the desktop's resolution.
        kOption.m_uiScreenWidth = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
        kOption.m_uiScreenHeight = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
        kOption.SetFullScreen(true);
        ApplyDisplayMode();
        OutputDebugStringA("FullScreen Mode");
    }
    // The interval must be set before Start. OnIdle opens the lock when the timer reports that it
    // has run out.
    m_kToggleTimer.m_fInterval = kToggleInterval;
    m_kToggleTimer.Start(GetFrameClock().m_fCurrent);
    m_bToggleLock = true;
}

// Throws away a composition in progress and closes the candidate list, so the system's own IME
// windows do not stay over the game. The context has to be released with the same window it was
// fetched for.
void KtGameApp::OnImeMessage() {
    HWND hMain = m_pkAppWindow->GetWindowReference();
    HIMC hContext = ImmGetContext(hMain);
    ImmNotifyIME(hContext, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    ImmNotifyIME(hContext, NI_CLOSECANDIDATE, 0, 0);
    ImmReleaseContext(hMain, hContext);
}

bool KtGameApp::OnDestroy(WPARAM wParam, LPARAM lParam) {
    return NiApplication::OnDestroyHook(wParam, lParam);
}

// Takes the game down in dependency order: effects and texts, then the world, then shared models
// and characters, then network and cursor. Objects that hold engine resources must go before
// NiApplication::Terminate; moved after it, they would release them into an engine that is gone.
void KtGameApp::Terminate() {
    ScreenEffectManager::Destroy();
    DamageNumbers::Clear();
    HeadUpTextManager::GetInstance().Shutdown();
    EffectManager::Clear();
    ReleaseShaders();
    World::GetInstance().Shutdown();
    ClearIconCache();
    ReleaseAllSlotTextures();
    g_kGroundItems.ReleaseAll();
    ModelPartCache::GetInstance().ReleaseAll();
    CharManager::GetInstance().Shutdown();
    // The action files go after the characters, whose event players point into them.
    FreeActionFiles();
    KtNetManager::GetInstance().Shutdown();
    // Frees a render target, surfaces and textures, which needs the device to be there still.
    ShutdownGameCursor();
    KtInstance::Shutdown();
    ReleaseSubsystems();
    SaveOptionFiles();
    ReleaseMaskShaders();
    // The UI camera belongs to the engine's objects: released before the engine goes.
    KtSetUiCamera(nullptr);
    NiApplication::Terminate();
    // Comes last, when the world, the characters and the effects have already been shut down.
    SoundManager::GetInstance().Shutdown();
}

void KtGameApp::ReleaseSubsystems() {
    QuestManager::Release();
    // ClearAll keeps storage 16, which only the house clears: at exit every storage goes.
    g_kInventory.ClearAll();
    g_kInventory.ClearStore12();
    g_kInventory.ClearHouseItems();
    ReleaseFonts();
}

// Reads the mouse position once per frame and stores it in the coordinates the windows use. With
// the render window's client area at (100, 50), a pointer at (400, 300) becomes (300, 250). Left
// of or above the window the values are negative. In full screen the screen position is used as it
// is.
void KtGameApp::ProcessInput() {
    POINT kPoint = {0, 0};
    GetCursorPos(&kPoint);
    if (!GetFullscreen()) {
        ScreenToClient(m_pkAppWindow->GetRenderWindowReference(), &kPoint);
    }
    m_kCursor = kPoint;
    SetGameCursorPosition(kPoint.x, kPoint.y);
}

// Handles the messages the game cares about. True returned directly means that the message ends
// here; everything else goes to the engine's handler, whose answer is returned.
bool KtGameApp::OnWindowMessage(NiWindowMessage* pkMessage) {
    if (pkMessage == nullptr) {
        return NiApplication::OnWindowMessage(pkMessage);
    }
    SoundManager& kSound = SoundManager::GetInstance();
    switch (pkMessage->m_uiMsg) {
    case WM_ACTIVATE: {
        if (m_spInputSystem) {
            m_spInputSystem->UpdateAllDevices();
        }
        // The low word is the activation state; the high word, which tells whether the window is
        // minimised, is not used.
        const WORD usState = LOWORD(pkMessage->m_wParam);
        if (usState == WA_ACTIVE || usState == WA_CLICKACTIVE) {
            if (m_spInputSystem && m_spInputSystem->GetMouse() != nullptr) {
                // A button that was down when the focus changed would otherwise go on counting as
                // held, since its release may have gone to another window.
                m_spInputSystem->GetMouse()->ReleaseButton(0);
                m_spInputSystem->GetMouse()->ReleaseButton(1);
            }
            RestoreFocusedInputBox();
            // Windows can report activation again while the client is already active. The flag
            // limits the sound work to a real change, and the inactive branch below uses it the
            // same way.
            if (!m_bActive) {
                m_bActive = true;
                kSound.SetMuted(false);
                if (kSound.IsSoundEnabled()) {
                    if (const SoundOptionBlock* pkVolumes = GetOptionBlock()) {
                        kSound.SetEffectVolume(static_cast<float>(pkVolumes->m_uiEffectVolume) *
                                               kVolumeScale);
                        kSound.SetEnvironmentVolume(
                            static_cast<float>(pkVolumes->m_uiEnvironmentVolume) * kVolumeScale);
                    }
                    // Follows the environment volume, so that the ambience takes up the value just
                    // set.
                    kSound.ReapplyAmbienceVolume();
                }
            }
        } else if (usState == WA_INACTIVE && m_bActive) {
            m_bActive = false;
            kSound.SetMuted(true);
        }
        HideSystemCursorShowGame();
        return true;
    }
    case WM_CLOSE:
        // In the game a close request becomes a message to the game framework, and returning true
        // keeps the default handling from destroying the window. With that framework not running,
        // for example at the login screen, the window closes the usual way.
        if (KtFrameWorkManager::GetInstance().IsRunning(g_uiGameFrameWorkId)) {
            const KtFrameWorkMessage kClose = {g_uiGameFrameWorkId, 0,
                                               GameFrameWork::kCloseRequestMessage, 0, 0};
            KtFrameWorkManager::GetInstance().PostTo(g_uiGameFrameWorkId, &kClose);
            return true;
        }
        return NiApplication::OnWindowMessage(pkMessage);
    case WM_SETCURSOR:
        HideSystemCursorShowGame();
        // Returning true matters: default handling would put the window class's cursor back.
        return true;
    case WM_KEYUP:
        // Windows sends no key-down message for Print Screen, so the key can only be caught on
        // release.
        if (pkMessage->m_wParam == static_cast<WPARAM>(VK_SNAPSHOT)) {
            TakeScreenshot(NiDynamicCast<NiDX9Renderer>(m_spRenderer), ms_hInputWindow, nullptr, 0);
            return true;
        }
        return NiApplication::OnWindowMessage(pkMessage);
    case WM_SYSKEYDOWN:
        // By default Windows answers F10 and Alt alone by activating the window menu, which would
        // take the keyboard from the game. Combinations such as Alt+F4 arrive with another key
        // code and still reach the engine.
        if (pkMessage->m_wParam == static_cast<WPARAM>(VK_F10) ||
            pkMessage->m_wParam == static_cast<WPARAM>(VK_MENU)) {
            return true;
        }
        return NiApplication::OnWindowMessage(pkMessage);
    case WM_MOUSEMOVE:
        if (GetFullscreen()) {
            // The message carries client coordinates while the device's cursor is placed in screen
            // pixels, hence the conversion. The macros keep the sign, so positions left of or
            // above the window on a second monitor stay correct.
            POINT kPoint = {GET_X_LPARAM(pkMessage->m_lParam), GET_Y_LPARAM(pkMessage->m_lParam)};
            ClientToScreen(pkMessage->m_hWnd, &kPoint);
            SetHardwareCursorPosition(kPoint.x, kPoint.y);
        }
        return NiApplication::OnWindowMessage(pkMessage);
    case WM_IME_STARTCOMPOSITION:
        OnImeMessage();
        return true;
    case WM_IME_NOTIFY:
        // Only a change of conversion mode or of the open state drops the composition; other IME
        // notices take the normal way.
        if (pkMessage->m_wParam == IMN_SETCONVERSIONMODE ||
            pkMessage->m_wParam == IMN_SETOPENSTATUS) {
            OnImeMessage();
            return true;
        }
        return NiApplication::OnWindowMessage(pkMessage);
    case kHostedFullScreenMessage:
        if (!IsHostedMode()) {
            return NiApplication::OnWindowMessage(pkMessage);
        }
        OutputDebugStringA("WM_APP_FULLSCREEN");
        // The same rule as for Alt+Enter: no full screen outside the world. The option is cleared
        // so that it does not claim a mode that was refused.
        if (!GetInWorld()) {
            GetGraphicOptionBlock().SetFullScreen(false);
            OutputDebugStringA("Quillnest:attachWindow()");
            KtMsgBoxWin::ShowModal(1, GetTextData2(kNotInWorldTextId));
            return true;
        } else {
            OptionBlock& kOption = GetGraphicOptionBlock();
            kOption.m_uiScreenWidth = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
            kOption.m_uiScreenHeight = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
            kOption.SetFullScreen(true);
            ApplyDisplayMode();
        }
        return NiApplication::OnWindowMessage(pkMessage);
    default:
        return NiApplication::OnWindowMessage(pkMessage);
    }
}

void KtGameApp::ShowInitError(const char* pcText) {
    // The box has no owner window and blocks until it is closed, so Initialize returns false only
    // after the user has seen the text.
    MessageBoxA(nullptr, pcText, kInitErrorCaption, MB_ICONHAND);
}
