#pragma once

// The engine's application base class. It owns the scene root, the camera, the renderer, the
// input system, the screen items drawn over the scene, the main window object and the frame
// timing. The program entry calls Initialize, MainLoop and Terminate; the message pump runs
// OnIdle whenever no window message waits, and OnIdle runs one frame when MeasureTime allows.
// Every step is virtual: the game derives from it and replaces the steps it needs. One
// application exists per process.

#include <cstdint>

#include "engine/app/NiAppWindow.h"
#include "engine/app/NiCommandLine.h"
#include "engine/app/NiFrameRateMeter.h"
#include "engine/app/NiInputSystem.h"
#include "engine/app/NiWin32.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

class NiApplication;

// The game's factory: the application object, or null when it cannot be made.
using NiApplicationFactory = NiApplication* (*)();

class NiApplication {
public:
    // A window message as the message hook receives it.
    struct NiWindowMessage {
        HWND m_hWnd;
        UINT m_uiMsg;
        WPARAM m_wParam;
        LPARAM m_lParam;
    };

    // NiApplication
    //   An application with a window object of that caption and render size, menu and status
    //   panes; colour depth 16 or 32 asks for full screen. Installs the full image converter,
    //   turns default mipmapping on and becomes the process-wide application.
    NiApplication(const char* pcWindowCaption, std::uint32_t uiWidth, std::uint32_t uiHeight,
                  std::uint32_t uiMenuID = 0, std::uint32_t uiNumStatusPanes = 0,
                  std::uint32_t uiBitDepth = 0);

    // ~NiApplication
    //   Puts a plain image converter back, deletes the command line and the window object,
    //   stops being the process-wide application and releases what it holds.
    virtual ~NiApplication();

    NiApplication(const NiApplication&) = delete;
    NiApplication& operator=(const NiApplication&) = delete;

    // The virtual steps, in the order the game's class replaces them.
    virtual void EnableFrameRate(bool bEnable);
    virtual bool Initialize();
    virtual void Terminate();
    virtual void Reserved() {}
    virtual void UpdateInput();
    virtual void ProcessInput();
    virtual void OnIdle();
    virtual void UpdateFrame();
    virtual void BeginFrame();
    virtual void RenderFrame();
    virtual void RenderScreenItems();
    virtual void EndFrame();
    virtual void DisplayFrame();
    virtual bool OnWindowResize(int iWidth, int iHeight, unsigned int uiSizeType, HWND hWnd);
    virtual bool OnDestroyHook(WPARAM wParam, LPARAM lParam);
    virtual bool OnWindowMessage(NiWindowMessage* pkMessage);
    virtual bool CreateScene();
    virtual bool CreateCamera();
    virtual bool CreateRenderer();
    virtual bool CreateInputSystem();
    virtual NiInputSystem::CreateParams* GetInputSystemCreateParams();
    virtual void ConfigureInputDevices();
    virtual bool MeasureTime();
    virtual void UpdateFrameRateText();
    virtual bool Process();

    // MainLoop
    //   Runs Process until it answers false (WM_QUIT).
    void MainLoop();

    // RequestQuit
    //   Posts WM_DESTROY to the main window.
    void RequestQuit();

    // WndProc
    //   The window procedure of the application's windows: WM_DESTROY, WM_SIZE and the message
    //   hook; DefWindowProcA for what the hooks leave and when no application exists.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // SetCommandLine
    //   Makes a command-line object of a non-empty text the process-wide one; nothing for a
    //   null or empty text.
    static void SetCommandLine(const char* pcCommandLine);

    // ParseRendererOptions
    //   Reads the "-full", "-refrast", "-swvertex" and "-nvperf" switches into the
    //   application's flags; nothing without a command line or an application.
    static void ParseRendererOptions();

    // CreateRendererFromOptions
    //   The renderer by the device dialog (when allowed and no colour depth is asked for) or
    //   straight from the options; null when the machine cannot be described or creation fails.
    static NiRefPtr<NiDX9Renderer>
    CreateRendererFromOptions(HWND hMainWnd, HWND hRenderWnd, bool bDialog,
                              std::uint32_t uiBitDepth, std::uint32_t uiWidth,
                              std::uint32_t uiHeight, bool bStencil, bool bMultiThread,
                              bool bRefRast, bool bSWVertex, bool& bNVPerfHUD, bool& bFullscreen);

    // The process-wide values.
    static NiApplication* ms_pkApplication;
    static HINSTANCE ms_hInstance;
    static NiCommandLine* ms_pkCommandLine;
    static HACCEL ms_hAccel;

    NiAppWindow* GetAppWindow() const { return m_pkAppWindow; }
    std::uint32_t GetMenuID() const { return m_uiMenuID; }
    bool GetFullscreen() const { return m_bFullscreen; }
    NiNode* GetScene() const { return m_spScene; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiInputSystem* GetInputSystem() const { return m_spInputSystem; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetAccumTime() const { return m_fAccumTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    std::uint32_t GetNumFrames() const { return m_iClicks; }
    float GetMinFramePeriod() const { return m_fMinFramePeriod; }
    bool GetUseDeviceDialog() const { return m_bUseDeviceDialog; }
    bool GetExclusiveMouse() const { return m_bExclusiveMouse; }
    bool GetRefRast() const { return m_bRefRast; }
    bool GetSWVertex() const { return m_bSWVertex; }
    bool GetNVPerfHUD() const { return m_bNVPerfHUD; }
    bool GetFrameRateEnabled() const { return m_bFrameRateEnabled; }
    NiRefPtrArray<NiScreenElements>& GetScreenElements() { return m_kScreenElements; }
    NiRefPtrArray<NiScreenTexture>& GetScreenTextures() { return m_kScreenTextures; }

protected:
    NiRefPtr<NiNode> m_spScene;
    NiRefPtr<NiCamera> m_spCamera;
    // The frame protocol runs on the renderer interface, so any renderer serves; creation
    // makes the Direct3D 9 one.
    NiRefPtr<NiRenderer> m_spRenderer;
    NiRefPtr<NiInputSystem> m_spInputSystem;
    NiRefPtrArray<NiScreenElements> m_kScreenElements;
    NiRefPtrArray<NiScreenTexture> m_kScreenTextures;
    NiAppWindow* m_pkAppWindow = nullptr;
    std::uint32_t m_uiMenuID = 0;
    bool m_bFullscreen = false;
    bool m_bStencil = false;
    bool m_bUseDeviceDialog = true;
    bool m_bMultiThread = false;
    std::uint32_t m_uiBitDepth = 0;
    NiFrameRateMeter* m_pkFrameRate = nullptr;
    bool m_bFrameRateEnabled = false;
    std::uint32_t m_uiFPSInterval = 30;
    std::uint32_t m_uiFPSCountdown = 1;
    float m_fCurrentTime = 0.0f;
    float m_fLastTime = -1.0f;
    float m_fAccumTime = 0.0f;
    float m_fFrameTime = 0.0f;
    std::uint32_t m_iClicks = 0;
    float m_fFrameRate = 0.0f;
    float m_fLastFrameRateTime = 0.0f;
    std::uint32_t m_iLastFrameRateClicks = 0;
    float m_fMinFramePeriod = 0.01f;
    float m_fLastFrame = 0.0f;
    bool m_bRefRast = false;
    bool m_bSWVertex = false;
    bool m_bNVPerfHUD = false;
    bool m_bExclusiveMouse = false;
    NiVisibleArray m_kVisible;
    NiFrustumPlaneSet m_kCuller;
};
