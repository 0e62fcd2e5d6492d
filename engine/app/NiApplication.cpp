/*
 * Runs an application from device set-up through the message loop to shutdown. Initialize builds
 * camera, renderer, input system and scene; MainLoop then calls Process, which handles one queued
 * message or, when the queue is empty, one OnIdle pass. OnIdle lets MeasureTime decide whether a
 * frame is due, then updates, renders and displays it, with the renderer's frame state guarding
 * each stage. Window messages reach the object through the static WndProc and ms_pkApplication.
 * Command-line options act on the renderer only if they are parsed after construction and before
 * Initialize.
 */
#include "engine/app/NiApplication.h"

#include <cmath>

#include "engine/app/NiAppClock.h"
#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/NiDeviceDialog.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiSystem.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/renderer/image/NiFullImageConverter.h"

// Set by the constructor and cleared by the destructor of the same object; WndProc and the window
// code read it.
NiApplication* NiApplication::ms_pkApplication = nullptr;
HINSTANCE NiApplication::ms_hInstance = nullptr;
// Owned: allocated in SetCommandLine and deleted by the application's destructor.
NiCommandLine* NiApplication::ms_pkCommandLine = nullptr;
HACCEL NiApplication::ms_hAccel = nullptr;

namespace {

// The error caption of the input start-up.
constexpr const char* kErrorCaption = "NiApplication Error";

// IsFrameOpen
//   Whether the renderer is inside a frame (or an off-screen frame).
bool IsFrameOpen(const NiRenderer& kRenderer) {
    // Either kind of frame counts, because drawing to a target group is possible in both.
    return kRenderer.GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME ||
           kRenderer.GetOffscreenFrame() == 1;
}

// ShowError
//   The message through the engine's message box, when one is installed.
void ShowError(const char* pcText) {
    if (NiGetMessageBoxFunction() != nullptr) {
        NiMessageBox(pcText, kErrorCaption, nullptr);
    }
}

} // namespace

NiApplication::NiApplication(const char* pcWindowCaption, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, std::uint32_t uiMenuID,
                             std::uint32_t uiNumStatusPanes, std::uint32_t uiBitDepth)
    : m_kScreenElements(4, 4), m_kScreenTextures(4, 4), m_uiMenuID(uiMenuID),
      m_bFullscreen(uiBitDepth != 0), m_uiBitDepth(uiBitDepth), m_kVisible(1024, 1024),
      m_kCuller(&m_kVisible) {
    m_pkAppWindow = new NiAppWindow(pcWindowCaption, uiWidth, uiHeight, uiNumStatusPanes,
                                    WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    NiTexture::SetMipmapByDefault(true);
    // From here on WndProc forwards messages to this object, so the window object it relies on is
    // made first.
    ms_pkApplication = this;
}

NiApplication::~NiApplication() {
    // Replaces the full converter installed by the constructor with a plain one.
    NiImageConverter::SetImageConverter(new NiImageConverter);
    delete ms_pkCommandLine;
    ms_pkCommandLine = nullptr;
    delete m_pkAppWindow;
    m_pkAppWindow = nullptr;
    // The test keeps a different application that has registered itself since then in place.
    if (ms_pkApplication == this) {
        ms_pkApplication = nullptr;
    }
    delete m_pkFrameRate;
    m_pkFrameRate = nullptr;
    m_kScreenElements.RemoveAll();
    m_kScreenTextures.RemoveAll();
    m_spInputSystem = nullptr;
    m_spRenderer = nullptr;
    m_spCamera = nullptr;
    m_spScene = nullptr;
}

void NiApplication::EnableFrameRate(bool bEnable) {
    // Returning when the state is unchanged keeps the meter's element from being added to the
    // screen list twice.
    if (m_pkFrameRate == nullptr || bEnable == m_bFrameRateEnabled) {
        return;
    }
    if (bEnable) {
        m_kScreenElements.Add(m_pkFrameRate->GetElement());
    } else {
        m_kScreenElements.Remove(m_pkFrameRate->GetElement());
    }
    m_bFrameRateEnabled = bEnable;
}

bool NiApplication::Initialize() {
    // The order matters: the input system's parameters take the renderer, and the renderer takes
    // the window handles, so the windows must exist already. The first failure skips the remaining
    // steps; what was built stays until Terminate or the destructor releases it.
    if (!CreateCamera() || !CreateRenderer() || !CreateInputSystem() || !CreateScene()) {
        return false;
    }
    // One update at time 0 gives scene and camera valid world data, properties and effects before
    // the first frame draws them.
    m_spScene->Update(0.0f, true);
    m_spScene->UpdateProperties();
    m_spScene->UpdateEffects();
    m_spCamera->Update(0.0f, true);
    return true;
}

// Releases the renderer reference last, after the screen items, input system, scene and camera.
// Pointers are nulled on the way, so a second call or the destructor finds nothing left to
// release.
void NiApplication::Terminate() {
    if (m_pkFrameRate != nullptr) {
        m_pkFrameRate->Shutdown();
        delete m_pkFrameRate;
        m_pkFrameRate = nullptr;
    }
    m_kScreenElements.RemoveAll();
    m_kScreenTextures.RemoveAll();
    m_spInputSystem = nullptr;
    m_spScene = nullptr;
    m_spCamera = nullptr;
    m_spRenderer = nullptr;
}

void NiApplication::UpdateInput() {
    if (!m_spInputSystem) {
        return;
    }
    const std::uint32_t uiResult = m_spInputSystem->GetMode() == NiInputSystem::MAPPED
                                       ? m_spInputSystem->UpdateActionMap()
                                       : m_spInputSystem->UpdateAllDevices();
    // A lost device is only restored here; its input is not read again until the next frame's
    // update.
    if (uiResult == NiInputSystem::NIIERR_DEVICELOST) {
        m_spInputSystem->RestoreDevices();
    }
}

void NiApplication::ProcessInput() {
    if (!m_spInputSystem) {
        return;
    }
    HWND hWnd = m_pkAppWindow->GetWindowReference();
    if (NiInputKeyboard* pkKeyboard = m_spInputSystem->GetKeyboard()) {
        // Q and Escape win over Tab: when both are pressed in one frame, the application quits and
        // no configuration opens.
        if (pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_Q) ||
            pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_ESCAPE)) {
            // Posting only queues the message, so the current frame still runs to its end; WndProc
            // later turns it into WM_QUIT.
            PostMessageA(hWnd, WM_DESTROY, 0, 0);
        } else if (pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_TAB)) {
            ConfigureInputDevices();
        }
    }
    for (std::uint32_t i = 0; i < NiInputSystem::MAX_GAMEPADS; i++) {
        NiInputGamePad* pkPad = m_spInputSystem->GetGamePad(i);
        // Start and Select must be down together on the same pad; one button on each of two pads
        // does nothing.
        if (pkPad != nullptr && pkPad->ButtonIsDown(NiInputGamePad::BUTTON_START) &&
            pkPad->ButtonIsDown(NiInputGamePad::BUTTON_SELECT)) {
            PostMessageA(hWnd, WM_DESTROY, 0, 0);
        }
    }
}

void NiApplication::OnIdle() {
    // When the frame is not due yet, input is not polled either, and the loop returns to the
    // message queue.
    if (!MeasureTime()) {
        return;
    }
    UpdateFrame();
    BeginFrame();
    RenderFrame();
    EndFrame();
    DisplayFrame();
    // Counts rendered frames only, which is what UpdateFrameRateText divides by the elapsed time.
    m_iClicks++;
}

void NiApplication::UpdateFrame() {
    UpdateInput();
    ProcessInput();
    if (m_bFrameRateEnabled && m_pkFrameRate != nullptr) {
        m_pkFrameRate->TakeSample();
        std::uint32_t uiWidth = m_pkAppWindow->GetWidth();
        std::uint32_t uiHeight = m_pkAppWindow->GetHeight();
        // The back buffer's size takes precedence over the window's, as the two can differ; the
        // window's size serves when there is no renderer or back buffer.
        if (m_spRenderer && m_spRenderer->GetDefaultBackBuffer() != nullptr) {
            uiWidth = m_spRenderer->GetDefaultBackBuffer()->GetWidth();
            uiHeight = m_spRenderer->GetDefaultBackBuffer()->GetHeight();
        }
        m_pkFrameRate->UpdateDisplay(uiWidth, uiHeight);
    }
}

void NiApplication::BeginFrame() {
    // Does nothing if a frame is already open or an off-screen frame is running, so an overriding
    // caller's frame is not begun twice.
    if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME &&
        m_spRenderer->GetOffscreenFrame() == 0) {
        m_spRenderer->BeginFrame();
    }
}

void NiApplication::RenderFrame() {
    if (!m_spRenderer) {
        return;
    }
    // A target group that is already active is kept, along with its contents; otherwise the
    // default group is begun and all its buffers are cleared.
    if (IsFrameOpen(*m_spRenderer) && !m_spRenderer->IsTargetGroupActive()) {
        m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    NiDrawScene(m_spCamera, m_spScene, m_kCuller, nullptr);
    // Screen items must be drawn before the target group ends below.
    RenderScreenItems();
    m_spRenderer->EndUsingRenderTargetGroup();
}

void NiApplication::RenderScreenItems() {
    if (!m_spRenderer) {
        return;
    }
    // Screen-space camera data can be set only inside an open frame with an active target group.
    if (IsFrameOpen(*m_spRenderer) && m_spRenderer->IsTargetGroupActive()) {
        m_spRenderer->SetScreenSpaceCameraData(nullptr);
    }
    // Removed items can leave empty slots, hence the null test. Elements are drawn first and
    // textures after them.
    for (std::uint32_t i = 0; i < m_kScreenElements.GetSize(); i++) {
        if (NiScreenElements* pkElement = m_kScreenElements.GetAt(i)) {
            pkElement->Draw(m_spRenderer);
        }
    }
    for (std::uint32_t i = 0; i < m_kScreenTextures.GetSize(); i++) {
        if (NiScreenTexture* pkTexture = m_kScreenTextures.GetAt(i)) {
            pkTexture->Draw(m_spRenderer);
        }
    }
}

void NiApplication::EndFrame() {
    // Closes only a frame that is open on screen; DisplayFrame then acts on the waiting state that
    // follows.
    if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        m_spRenderer->GetOffscreenFrame() == 0) {
        m_spRenderer->EndFrame();
    }
}

void NiApplication::DisplayFrame() {
    if (m_spRenderer &&
        m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY &&
        m_spRenderer->GetOffscreenFrame() == 0) {
        m_spRenderer->DisplayFrame();
    }
}

bool NiApplication::OnWindowResize(int iWidth, int iHeight, unsigned int uiSizeType, HWND) {
    // The parent size is the main window's new client size; the render child's own size is stored
    // further down, after the layout.
    m_pkAppWindow->SetParentWidth(static_cast<std::uint32_t>(iWidth));
    m_pkAppWindow->SetParentHeight(static_cast<std::uint32_t>(iHeight));

    HWND hWnd = m_pkAppWindow->GetWindowReference();
    HWND hStatusWnd = m_pkAppWindow->GetStatusWindowReference();
    const std::uint32_t uiPanes = m_pkAppWindow->GetNumStatusPanes();
    const bool bStatusBar = uiPanes != 0 && m_pkAppWindow->GetStatusPanesVisible();
    if (bStatusBar) {
        // Passes the size on so the bar refits itself, packed as WM_SIZE expects: width in the low
        // 16 bits, height in the high 16.
        SendMessageA(hStatusWnd, WM_SIZE, static_cast<WPARAM>(uiSizeType),
                     static_cast<LPARAM>(static_cast<std::uint32_t>(iWidth) & 0xFFFF) |
                         static_cast<LPARAM>((static_cast<std::uint32_t>(iHeight) & 0xFFFF) << 16));
        RECT kClient{};
        GetClientRect(hWnd, &kClient);
        int* piEnds = new int[uiPanes];
        // Each entry is a pane's right edge. Multiplying before dividing limits rounding loss: 3
        // panes over 800 pixels end at 266, 533 and 800. The last edge is set apart, directly from
        // the client width.
        for (std::uint32_t i = 0; i + 1 < uiPanes; i++) {
            piEnds[i] =
                static_cast<int>((i + 1) * static_cast<std::uint32_t>(kClient.right) / uiPanes);
        }
        piEnds[uiPanes - 1] = kClient.right;
        SendMessageA(hStatusWnd, SB_SETPARTS, static_cast<WPARAM>(uiPanes),
                     reinterpret_cast<LPARAM>(piEnds));
        SendMessageA(hStatusWnd, WM_PAINT, 0, 0);
        delete[] piEnds;
    }

    HWND hRenderWnd = m_pkAppWindow->GetRenderWindowReference();
    // Null while Create is still building the windows, when a resize can already arrive.
    if (hRenderWnd != nullptr) {
        RECT kClient{};
        GetClientRect(hWnd, &kClient);
        LONG iRenderHeight = kClient.bottom - kClient.top;
        if (bStatusBar) {
            RECT kBar{};
            GetWindowRect(hStatusWnd, &kBar);
            // The bar takes its height from the bottom of the client area: 600 pixels with a 20
            // pixel bar leave 580 for rendering.
            iRenderHeight -= kBar.bottom - kBar.top;
        }
        MoveWindow(hRenderWnd, 0, 0, kClient.right - kClient.left, iRenderHeight, FALSE);
        if (bStatusBar) {
            SendMessageA(hStatusWnd, WM_PAINT, 0, 0);
        }
        // Reads the size back from the window instead of reusing the request, so the stored width
        // and height are what the render child really has.
        RECT kRender{};
        GetClientRect(hRenderWnd, &kRender);
        m_pkAppWindow->SetWidth(static_cast<std::uint32_t>(kRender.right - kRender.left));
        m_pkAppWindow->SetHeight(static_cast<std::uint32_t>(kRender.bottom - kRender.top));
    }
    return true;
}

// Called just before the quit message is posted. WndProc ignores the result, so an override cannot
// stop the quit by returning true.
bool NiApplication::OnDestroyHook(WPARAM, LPARAM) {
    return false;
}

// False sends the message on to DefWindowProcA; an override returns true to make WndProc answer 0
// instead.
bool NiApplication::OnWindowMessage(NiWindowMessage*) {
    return false;
}

bool NiApplication::CreateScene() {
    m_spScene = new NiNode(0);
    return true;
}

bool NiApplication::CreateCamera() {
    m_spCamera = new NiCamera;
    // The arctangent of 1 is a quarter of pi. Pi/18 is 10 degrees, so fTop is about 0.176 and the
    // vertical view angle is 20 degrees; fRight, about 0.235, gives a 4:3 picture. The near plane
    // is at 1 and the far plane at 1000.
    const float fPi = 4.0f * std::atan(1.0f);
    const float fTop = std::tan(fPi / 18.0f);
    const float fRight = fTop * 4.0f / 3.0f;
    m_spCamera->SetViewFrustum(NiFrustum(-fRight, fRight, fTop, -fTop, 1.0f, 1000.0f, false));
    m_spCamera->SetViewPort(NiViewportRect(0.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

bool NiApplication::CreateRenderer() {
    // The last two arguments are taken by reference, so the creation path can change m_bNVPerfHUD
    // and m_bFullscreen to match what was chosen.
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRendererFromOptions(
        m_pkAppWindow->GetWindowReference(), m_pkAppWindow->GetRenderWindowReference(),
        m_bUseDeviceDialog, m_uiBitDepth, m_pkAppWindow->GetWidth(), m_pkAppWindow->GetHeight(),
        m_bStencil, m_bMultiThread, m_bRefRast, m_bSWVertex, m_bNVPerfHUD, m_bFullscreen);
    m_spRenderer = static_cast<NiDX9Renderer*>(spRenderer);
    if (!m_spRenderer) {
        return false;
    }
    m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    return true;
}

// The caller owns the returned object; CreateInputSystem deletes it once the input system has been
// created. An override can return other settings.
NiInputSystem::CreateParams* NiApplication::GetInputSystemCreateParams() {
    NiDI8InputSystem::DI8CreateParams* pkParams = new NiDI8InputSystem::DI8CreateParams;
    pkParams->m_spRenderer = m_spRenderer;
    pkParams->m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
    pkParams->m_uiMouseFlags =
        (m_bExclusiveMouse ? NiInputSystem::EXCLUSIVE : NiInputSystem::NONEXCLUSIVE) |
        NiInputSystem::FOREGROUND;
    pkParams->m_uiGamePadFlags = 2;
    pkParams->m_iAxisRangeLow = -100;
    pkParams->m_iAxisRangeHigh = 100;
    pkParams->m_hInstance = ms_hInstance;
    pkParams->m_hWnd = m_pkAppWindow->GetWindowReference();
    return pkParams;
}

bool NiApplication::CreateInputSystem() {
    NiInputSystem::CreateParams* pkParams = GetInputSystemCreateParams();
    m_spInputSystem = NiInputSystem::Create(pkParams);
    delete pkParams;
    if (!m_spInputSystem) {
        ShowError("CreateInputSystem: Creation failed.");
        return false;
    }
    const std::uint32_t uiStatus = m_spInputSystem->CheckEnumerationStatus();
    // Devices can be opened only after a successful enumeration. This failure shows no message,
    // unlike the other two.
    if (uiStatus == NiInputSystem::NIIERR_ENUM_NOTRUNYET ||
        uiStatus == NiInputSystem::NIIERR_ENUM_FAILED) {
        return false;
    }
    // Both devices are required, and the keyboard is not tried when the mouse fails.
    if (m_spInputSystem->OpenMouse() == nullptr || m_spInputSystem->OpenKeyboard() == nullptr) {
        ShowError("CreateInputSystem: Mouse or keyboard failed to open.");
        return false;
    }
    // The result is ignored, so the application also starts without a game pad.
    m_spInputSystem->OpenGamePad(0, 0);
    return true;
}

void NiApplication::ConfigureInputDevices() {
    if (m_spInputSystem) {
        m_spInputSystem->ConfigureDevices();
    }
}

bool NiApplication::MeasureTime() {
    // -1 marks a clock not read yet; the first call starts from the present reading, so time
    // before it is not counted.
    if (m_fLastTime == -1.0f) {
        m_fLastTime = static_cast<float>(NiAppSeconds());
        m_fAccumTime = 0.0f;
        m_iClicks = 0;
    }
    const float fNow = static_cast<float>(NiAppSeconds());
    m_fCurrentTime = fNow;
    double dDelta = static_cast<double>(fNow) - static_cast<double>(m_fLastTime);
    // With this option on, a standing clock still yields frames; m_fFrameTime keeps its previous
    // value.
    if (m_bNVPerfHUD && dDelta == 0.0) {
        return true;
    }
    // A clock that steps back adds no time. From 10.0 to 9.5 the delta is 0, and since 9.5 becomes
    // the last reading, 9.6 next adds 0.1.
    if (dDelta < 0.0) {
        dDelta = 0.0;
    }
    const double dAccum = static_cast<double>(m_fAccumTime) + dDelta;
    m_fAccumTime = static_cast<float>(dAccum);
    m_fLastTime = fNow;
    // Time from calls that are too early stays in the total. With the last frame at 2.0 and a
    // minimum period of 0.01, a total of 2.006 returns false; 2.012 returns true with a frame time
    // of 0.012.
    if (dAccum < static_cast<double>(m_fLastFrame) + static_cast<double>(m_fMinFramePeriod)) {
        return false;
    }
    m_fFrameTime = static_cast<float>(dAccum - static_cast<double>(m_fLastFrame));
    m_fLastFrame = m_fAccumTime;
    return true;
}

void NiApplication::UpdateFrameRateText() {
    // Only the call that brings the countdown to 0 refreshes the text; the interval then reloads
    // it.
    if (--m_uiFPSCountdown != 0) {
        return;
    }
    if (m_fAccumTime <= 0.0f) {
        m_fFrameRate = 0.0f;
    } else if (m_fAccumTime > m_fLastFrameRateTime) {
        // Averages over the time since the last refresh: 20 frames between 4.0 and 4.5 seconds
        // give 40. If no time has passed, the old rate stays, which also avoids a division by
        // zero.
        m_fFrameRate = static_cast<float>(m_iClicks - m_iLastFrameRateClicks) /
                       (m_fAccumTime - m_fLastFrameRateTime);
    }
    char acText[32];
    BoundedSprintf(acText, sizeof(acText), "fps: %.1f", static_cast<double>(m_fFrameRate));
    m_pkAppWindow->SetStatusText(0, acText);
    m_uiFPSCountdown = m_uiFPSInterval;
    m_fLastFrameRateTime = m_fAccumTime;
    m_iLastFrameRateClicks = m_iClicks;
}

bool NiApplication::Process() {
    MSG kMessage;
    // Takes one message of any window of this thread without waiting; a frame runs only when none
    // is queued.
    if (PeekMessageA(&kMessage, nullptr, 0, 0, PM_REMOVE)) {
        if (kMessage.message == WM_QUIT) {
            return false;
        }
        // A message consumed as an accelerator must not be dispatched as well, or the key would
        // act twice.
        if (!TranslateAcceleratorA(m_pkAppWindow->GetWindowReference(), ms_hAccel, &kMessage)) {
            TranslateMessage(&kMessage);
            DispatchMessageA(&kMessage);
        }
        return true;
    }
    OnIdle();
    return true;
}

void NiApplication::MainLoop() {
    while (Process()) {
    }
}

void NiApplication::RequestQuit() {
    // The message is posted, not sent, and the window is not destroyed by it; WndProc answers by
    // posting WM_QUIT, which ends MainLoop.
    PostMessageA(m_pkAppWindow->GetWindowReference(), WM_DESTROY, 0, 0);
}

LRESULT CALLBACK NiApplication::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    NiApplication* pkApp = ms_pkApplication;
    // Windows can receive messages while no application is registered, such as after its
    // destructor; these get default handling.
    if (pkApp == nullptr) {
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    }
    bool bHandled;
    switch (uiMsg) {
    case WM_DESTROY:
        pkApp->OnDestroyHook(0, 0);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        bHandled = pkApp->OnWindowResize(static_cast<int>(LOWORD(lParam)),
                                         static_cast<int>(HIWORD(lParam)),
                                         static_cast<unsigned int>(wParam), nullptr);
        break;
    default: {
        NiWindowMessage kMessage = {hWnd, uiMsg, wParam, lParam};
        bHandled = pkApp->OnWindowMessage(&kMessage);
        break;
    }
    }
    return bHandled ? 0 : DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

void NiApplication::SetCommandLine(const char* pcCommandLine) {
    // Null or empty text leaves the stored command line as it was.
    if (pcCommandLine == nullptr || pcCommandLine[0] == '\0') {
        return;
    }
    ms_pkCommandLine = new (std::nothrow) NiCommandLine(pcCommandLine);
}

void NiApplication::ParseRendererOptions() {
    NiApplication* pkApp = ms_pkApplication;
    if (ms_pkCommandLine == nullptr || pkApp == nullptr) {
        return;
    }
    // Turning the dialog off sends CreateRendererFromOptions down the direct path even with a bit
    // depth of 0.
    if (ms_pkCommandLine->HasSwitch("full") != 0) {
        pkApp->m_bFullscreen = true;
        pkApp->m_bUseDeviceDialog = false;
    }
    // The reference rasterizer wins when both switches are given; swvertex is then not looked at.
    if (ms_pkCommandLine->HasSwitch("refrast") != 0) {
        pkApp->m_bRefRast = true;
    } else if (ms_pkCommandLine->HasSwitch("swvertex") != 0) {
        pkApp->m_bSWVertex = true;
    }
    if (ms_pkCommandLine->HasSwitch("nvperf") != 0) {
        pkApp->m_bNVPerfHUD = true;
    }
}

NiRefPtr<NiDX9Renderer> NiApplication::CreateRendererFromOptions(
    HWND hMainWnd, HWND hRenderWnd, bool bDialog, std::uint32_t uiBitDepth, std::uint32_t uiWidth,
    std::uint32_t uiHeight, bool bStencil, bool bMultiThread, bool bRefRast, bool bSWVertex,
    bool& bNVPerfHUD, bool& bFullscreen) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    // Stored in the shared selection before either path runs; without a system description no
    // renderer is attempted.
    kSelection.m_pkSystemDesc = NiDX9Renderer::GetSystemDesc();
    if (kSelection.m_pkSystemDesc == nullptr) {
        return nullptr;
    }
    // The dialog needs both the flag and a bit depth of 0, so an application constructed with a
    // bit depth of 32 skips it.
    if (bDialog && uiBitDepth == 0) {
        return NiDeviceDialog::CreateRenderer(hMainWnd, hRenderWnd, bStencil, bMultiThread,
                                              bRefRast, bSWVertex, bNVPerfHUD, bFullscreen);
    }
    return NiCreateRendererWithoutDialog(hMainWnd, hRenderWnd, uiBitDepth, uiWidth, uiHeight,
                                         bStencil, bMultiThread, bRefRast, bSWVertex, bNVPerfHUD,
                                         bFullscreen);
}
