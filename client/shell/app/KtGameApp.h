#pragma once

// The game's application. It opens the window "ZorvikOnline", reads the shell switches of the
// command line and chooses its display mode at construction; Initialize starts every manager in
// a fixed order with one failure text per step, then creates the frameworks, reads the settings
// file "Zorvik.ini" and the game-test switches and activates the account framework; OnIdle runs
// one frame (input, network time, the framework manager, then drawing); Terminate releases
// everything in its order. It also enters, leaves and applies display modes and carries the
// display toggle of hosted mode.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/services/GroupedTextFile.h"
#include "client/services/StartupTableOwner.h"

#include "client/shell/KtFrameClock.h"
#include "client/ui/KtImeHelper.h"
#include "engine-ext/IntervalTimer.h"
#include "engine/app/NiApplication.h"
#include "engine/core/scene/NiFrustum.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/dump/ExceptionHandling.h"
#include "platform/win32/DisplaySettings.h"

class NiDX9AdapterInfo;
class NiDX9DeviceInfo;

// GetDocumentsFolder
//   Fills a MAX_PATH buffer with the user's documents folder (the shell's personal folder); the
//   empty text when it is not known.
void GetDocumentsFolder(char* pcPath);

class KtGameApp : public NiApplication, public StartupTableOwner {
public:
    // The start-up steps of Initialize, in order.
    static constexpr std::uint32_t kStartupStepCount = 28;

    // GetStartupFailureText
    //   The text a failing step shows; null for the steps that fail silently or cannot fail,
    //   and outside 1 to kStartupStepCount.
    static const char* GetStartupFailureText(std::uint32_t uiStep);

    // The single-instance mutex's name, and the icon resource of the main window's class.
    static constexpr const char* kMutexName = "ZorvikOnlineClient";
    static constexpr std::uint32_t kMainIconResource = 5;
    // The hosted-mode display toggle's lock interval, in seconds, and the text shown while the
    // player is not in the world (second text table).
    static constexpr float kToggleInterval = 1.0f;
    static constexpr std::uint32_t kNotInWorldTextId = 386591000;
    // The message the hosted service sends to ask for full screen.
    static constexpr UINT kHostedFullScreenMessage = 0x8001;

    // Create
    //   The game's application, also stored as the game's process-wide application; null when
    //   it cannot be allocated. The engine's program entry calls it once.
    static NiApplication* Create();

    // KtGameApp
    //   "ZorvikOnline", 1024 x 768, no menu, no status panes, windowed; the crash reporter
    //   installed with its message box off; the device dialog and the exclusive mouse off, the
    //   per-frame input update on; the option files read, the desktop display mode saved, the
    //   shell switches read (ParseCommandLine) and the display mode chosen (ChooseDisplayMode).
    KtGameApp();

    // ~KtGameApp
    //   Writes the saved desktop mode back when the display cannot be reset to the registry's
    //   mode, unregisters the web control's class, stops being the game's application and puts
    //   back the exception filter it replaced.
    ~KtGameApp() override;

    // Initialize
    //   The start-up chain: steps 1 to 28 in order (RunStartupStep); a failing step shows its
    //   text with ShowInitError (the mutex and engine steps show nothing) and false returns at
    //   once. Then the finishing steps, which cannot fail; true.
    bool Initialize() override;

    // Terminate
    //   The release chain, from the screen effects to the remaining font resources.
    void Terminate() override;

    // ProcessInput
    //   Reads the cursor position, in the render window's client coordinates unless full
    //   screen, and hands it to the game cursor.
    void ProcessInput() override;

    // OnIdle
    //   One pass of the message pump: the toggle lock, Alt+Enter in hosted mode, a pending
    //   display change; then, when MeasureTime lets a frame through, the frame clock, input,
    //   the game cursor, the frame-rate meter, the network time, the framework manager, the
    //   quest manager, a device reset, the drawing and the quit request.
    void OnIdle() override;

    // MeasureTime
    //   The engine's frame limiter unchanged.
    bool MeasureTime() override;

    // OnDestroyHook
    //   The engine's default (not handled).
    bool OnDestroyHook(WPARAM wParam, LPARAM lParam) override { return OnDestroy(wParam, lParam); }
    bool OnDestroy(WPARAM wParam, LPARAM lParam);

    // OnWindowMessage
    //   The game's handling of activation, close, cursor, PrintScreen, the system keys, the
    //   mouse in full screen, the IME and the hosted service's full-screen request; true when
    //   handled, false to let the engine's window procedure go on.
    bool OnWindowMessage(NiWindowMessage* pkMessage) override;

    // ToggleHostedDisplayMode
    //   Hosted mode only (nothing otherwise): outside the world the message box with text
    //   386591000; in the world full screen becomes a 1024 x 768 window and a window becomes
    //   full screen at the desktop size. Then the toggle timer restarts and the lock is set.
    void ToggleHostedDisplayMode();

    // OnImeMessage
    //   Cancels the composition string and closes the candidate window on the main window's
    //   input context.
    void OnImeMessage();

    // SetWindowHandles
    //   Publishes the input window (the render window when windowed, the main window in full
    //   screen) and the instance handle; always true.
    bool SetWindowHandles();

    // InitInput
    //   Attaches the IME context to the input window, gives the window manager the keyboard and
    //   mouse, hides the system cursor, creates the game cursor and gives it to the window
    //   manager; false when the game cursor cannot be created.
    bool InitInput();

    // ReleaseSubsystems
    //   Quick-slot data, every storage of the inventory, installed fonts, the characters' names
    //   kept from start-up, skill lists.
    void ReleaseSubsystems();

    // The input window and instance handle SetWindowHandles published; null before.
    static HWND ms_hInputWindow;
    static HINSTANCE ms_hAppInstance;

    // DrawLoadingProgress
    //   One loading frame, presented at once outside the frame loop. The loading screen's
    //   pictures are not drawn yet: the frame is the cleared background; nothing happens without
    //   a renderer.
    void DrawLoadingProgress(const char* pcLoadingPicture, const char* pcProgressBar,
                             std::uint32_t uiPercent) override;

    // GetLoadingPicture / GetProgressBarPicture
    //   The menu folder joined with "loading\NowLoading.TGA" and with "loading\ProgressBar.tga"
    //   from the engine's start-up until Initialize finishes; empty texts otherwise.
    const char* GetLoadingPicture() const override { return m_kLoadingPicture.c_str(); }
    const char* GetProgressBarPicture() const override { return m_kProgressBar.c_str(); }

    // ShowStartupError
    //   ShowInitError.
    void ShowStartupError(const char* pcText) override { ShowInitError(pcText); }

    // ShowInitError
    //   A modal box with the text, the caption "Application Initialize Error!" and the stop
    //   icon; returns when it was closed.
    static void ShowInitError(const char* pcText);

    // The texts of the display-mode failure boxes (code page 949), each also its caption.
    static constexpr const char* kDisplayModeErrorText = "\xBF\xA1\xB7\xAF"; // "에러"
    static constexpr const char* kDisplayModeFallbackErrorText = "\xBF\xA1\xB7\xAF"
                                                                 "2";
    // The channel name of the client's own service.
    static constexpr const char* kOriginalChannel = "Original";
    // The longest main-window title "-app" sets, terminator included.
    static constexpr std::size_t kTitleSize = 256;

    // ReadLauncherHandOff
    //   The launcher token from the engine's command line and, when the launcher's hand-off
    //   decodes with it, its login-server address (at most 16 characters) and port in the
    //   session record.
    void ReadLauncherHandOff();

    // ParseCommandLine
    //   The shell switches of the engine's command line (the program in slot 0 skipped); nothing
    //   without a command line.
    void ParseCommandLine();

    // ParseCommandLine
    //   The shell switches of an argument list whose slot 0 is the program, into the session
    //   record: "-f", "-d", "-win", "-w" have no effect; "-vqm_server" with a value replaces the
    //   login-server address (its first 16 characters) and the login host text; "-vqm_store"
    //   the item-mall text; "-p" the login-server port when the value is a number 0 to 65535.
    //   The texts are cut at their buffers. A switch with a value consumes two arguments also
    //   when the value is missing or empty (then ignored); anything else is skipped.
    static void ParseCommandLine(std::uint32_t uiArgCount, const char* const* ppcArgs);

    // ParseTestSwitches
    //   The game-test switches of the engine's command line (slot 0 skipped), read at the end of
    //   start-up; "-app" titles the main window. Nothing without a command line.
    void ParseTestSwitches();

    // ParseTestSwitches
    //   The game-test switches of an argument list whose slot 0 is the program, into the
    //   player's record: "-c" class (by name, 0 when not found), "-g" gender (value & 1), "-h"
    //   hair, "-face" face, "-m" map name (12 characters; with a "MapInfo.brn" row also its
    //   start position), "-a" the selected character slot, "-s" sound off, "-app" the title of
    //   hTitleWindow (cut at 255 characters; nothing for a null window); "-t" and "-n" take no
    //   value. Values as for the shell switches; true when "-n" was given.
    static bool ParseTestSwitches(std::uint32_t uiArgCount, const char* const* ppcArgs,
                                  HWND hTitleWindow);

    // LoadIni
    //   The channel becomes "Original" and hosted mode off; then "Zorvik.ini" in the client
    //   root is read through the record-file reader: the group-0 records are visited by index
    //   from 0 to the group's last; an empty text or a leading part of "Original" traces
    //   "Quillnest Off." and is skipped; the first other text becomes the channel, sets the
    //   hosted-mode and hosted-notice flags, is traced with "Quillnest:detachWindow()" and
    //   "Quillnest:attachWindow()", and clears the option block's full-screen flag. A reader
    //   that cannot be made or a missing file leaves "Original".
    void LoadIni();

    // ChooseDisplayMode
    //   The construction's choice from the option block: full screen asked keeps the option's
    //   flag but creates the window windowed (800 x 600 when the size fails the check);
    //   windowed shows "에러" when the size fails, then "에러2" and an 800 x 600 option size when
    //   800 x 600 fails too, and takes 800 x 600 on a desktop below 1,024 x 768. Anti-aliasing
    //   counts as available when the option's flag survived the check.
    void ChooseDisplayMode();

    // CheckDisplayMode
    //   Whether the primary adapter's usable device lists a w x h mode of 32 bits per pixel;
    //   false without one. Chooses the multisample type: the first of 2 to 16 the device
    //   supports for the display format (the matched mode's, or the one matched before) with a
    //   16-bit depth format, in the window mode of the first call's bFullScreen; it becomes the
    //   engine's multisample value only when uiAntiAlias is 1. Without a chosen type the
    //   option's anti-aliasing flag is cleared.
    bool CheckDisplayMode(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiAntiAlias,
                          bool bFullScreen);

    // ApplyDisplayMode
    //   Applies the option block's display fields: windowed (LeaveFullScreen) or full screen
    //   (EnterFullScreen, at the desktop size when the size fails the check), the main window
    //   brought forward, the renderer reset with or without multisampling, text 357008732 when
    //   anti-aliasing was asked for but is not available, the UI screen size and the cursor clip
    //   of the window size, the three screen-space cameras re-laid, the world, the screen
    //   effects and the glow told; the display-changed flag set.
    void ApplyDisplayMode();

    // EnterFullScreen
    //   Changes the display to the option size at 32 bits per pixel (tested first; a refusal
    //   returns its code and leaves the window as it was), takes the caption and the system
    //   menu off the main window, maximises it and sets it to (0, 0) with the option size.
    //   The result of the change.
    LONG EnterFullScreen();

    // LeaveFullScreen
    //   Puts the saved desktop mode back (tested first; a refusal returns its code), restores
    //   the main window's saved style and places it at (0, 0) framed around the option size,
    //   or the desktop size when the desktop is smaller; the option and requested sizes take
    //   it. The result of the change.
    LONG LeaveFullScreen();

    // Minimize
    //   Minimises the main window.
    void Minimize();

    // SaveWindowLayout
    //   Stores the main window's style and the render window's height, once the start-up has
    //   made the windows: LeaveFullScreen restores the style, the screen-space cameras are laid
    //   out from the height.
    void SaveWindowLayout();

    // GetScreenCameraFrustum
    //   The orthographic frustum of the screen-space cameras for a w x h screen when the render
    //   window was uiStartHeight high at start-up: left 0.5, right w + 0.5, top H0 - 0.5,
    //   bottom -(h - H0 + 0.5), near 1, far 10,000.
    static NiFrustum GetScreenCameraFrustum(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                            std::uint32_t uiStartHeight);

    // The game's process-wide application; null outside its life.
    static KtGameApp* ms_pkGameApp;

    bool GetToggleLock() const { return m_bToggleLock; }
    const IntervalTimer& GetToggleTimer() const { return m_kToggleTimer; }
    std::uint32_t GetResetCountSeen() const { return m_uiResetCountSeen; }
    const KtImeHelper& GetImeHelper() const { return m_kImeHelper; }

    const char* GetChannelName() const { return m_acChannelName; }
    bool IsHostedMode() const { return m_bHostedMode; }
    bool IsHostedNotice() const { return m_bHostedNotice; }
    void ClearHostedNotice() { m_bHostedNotice = false; }
    bool IsAntiAliasAvailable() const { return m_bAntiAliasAvailable; }
    bool GetDisplayChanged() const { return m_bDisplayChanged; }
    void SetDisplayChanged(bool bChanged) { m_bDisplayChanged = bChanged; }
    std::uint32_t GetRequestedWidth() const { return m_uiRequestedWidth; }
    std::uint32_t GetRequestedHeight() const { return m_uiRequestedHeight; }
    const DEVMODEA& GetSavedDisplayMode() const { return m_kSavedDisplayMode; }
    std::uint32_t GetRenderWindowHeight() const { return m_uiRenderWindowHeight; }
    // "-n": the in-game framework was asked for as the start framework (start-up activates the
    // account framework all the same).
    bool GetStartInGame() const { return m_bStartInGame; }

    bool GetUpdateInputSystem() const { return m_bUpdateInputSystem; }
    const POINT& GetCursorPosition() const { return m_kCursor; }

protected:
    // RunStartupStep
    //   The work of one start-up step (1 to kStartupStepCount); false when it failed.
    virtual bool RunStartupStep(std::uint32_t uiStep);

    // FinishStartup
    //   The finishing steps after the last step that can fail, in their order.
    virtual void FinishStartup();

    // RenderGameFrame
    //   The drawing of one frame: background, begin, the frameworks, the cursor, end, present.
    void RenderGameFrame();

private:
    // CreateSingleInstanceMutex
    //   Step 3: false when another client holds the mutex or it cannot be made.
    bool CreateSingleInstanceMutex();

    IntervalTimer m_kToggleTimer;
    bool m_bToggleLock = false;
    std::uint32_t m_uiResetCountSeen = 0;
    KtImeHelper m_kImeHelper;
    HANDLE m_hMutex = nullptr;
    // Whether the client counts as active (its window activated); activation restores the
    // sound a deactivation muted.
    bool m_bActive = true;
    LPTOP_LEVEL_EXCEPTION_FILTER m_pfnPreviousFilter = nullptr;
    DEVMODEA m_kSavedDisplayMode = {};
    std::uint32_t m_uiMainWindowStyle = 0;
    std::uint32_t m_uiRenderWindowHeight = 768;
    bool m_bAntiAliasAvailable = false;
    // The display check: whether it ran, its first call's full-screen argument, the adapter and
    // device of the last check (valid while the renderer's description lives), and the format
    // and size of the last mode matched.
    bool m_bDisplayCheckStarted = false;
    bool m_bDisplayCheckFullScreen = false;
    const NiDX9AdapterInfo* m_pkDisplayAdapter = nullptr;
    const NiDX9DeviceInfo* m_pkDisplayDevice = nullptr;
    D3DFORMAT m_eDisplayFormat = D3DFMT_UNKNOWN;
    std::uint32_t m_uiDisplayModeWidth = 0;
    std::uint32_t m_uiDisplayModeHeight = 0;
    std::uint32_t m_uiRequestedWidth = 1024;
    std::uint32_t m_uiRequestedHeight = 768;
    char m_acChannelName[GroupedTextFile::kTextSize] = "Original";
    bool m_bHostedMode = false;
    bool m_bHostedNotice = false;
    bool m_bDisplayChanged = false;
    bool m_bStartInGame = false;
    bool m_bUpdateInputSystem = false;
    POINT m_kCursor = {0, 0};
    std::string m_kLoadingPicture;
    std::string m_kProgressBar;
};
