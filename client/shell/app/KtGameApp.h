#pragma once

// The game's application. So far it opens the 1024 x 768 window "ZorvikOnline", loads the two
// display-text tables, runs the engine's start-up, the fonts and every start-up data table, and
// the engine's frame; the later start-up steps, the game's own frame and its window handling
// join it as the shell grows.

#include <cstdint>
#include <string>

#include "client/services/StartupTableOwner.h"

#include "engine/app/NiApplication.h"
#include "platform/dump/ExceptionHandling.h"

class KtGameApp : public NiApplication, public StartupTableOwner {
public:
    // Create
    //   The game's application, also stored as the game's process-wide application; null when
    //   it cannot be allocated. The engine's program entry calls it once.
    static NiApplication* Create();

    // KtGameApp
    //   "ZorvikOnline", 1024 x 768, no menu, no status panes, windowed; the crash reporter
    //   installed with its message box off; the device dialog and the exclusive mouse off, the
    //   per-frame input update on; the option files read.
    KtGameApp();

    // ~KtGameApp
    //   Stops being the game's application and puts back the exception filter it replaced.
    ~KtGameApp() override;

    // Initialize
    //   Loads "TextData.brn" and "TextData2.brn" from the data folder (each failure shown with
    //   ShowInitError), then the engine's start-up (silent on failure), then the fonts ("Font
    //   Initialize Fail!"), then a loading frame at 20 % and every start-up data table
    //   (InitTables, which shows its own failure text first; then "Game Data Initialize
    //   Fail!"); false stops the program.
    bool Initialize() override;

    // Terminate
    //   The release chain: shaders, the icon cache and interface sheets, the installed fonts,
    //   the option files written, then the engine's release steps.
    void Terminate() override;

    // ProcessInput
    //   Reads the cursor position, in the render window's client coordinates unless full screen.
    void ProcessInput() override;

    // OnWindowMessage
    //   WM_ACTIVATE: one immediate input update, and on activation mouse buttons 0 and 1
    //   released; handled. Everything else is left to the default.
    bool OnWindowMessage(NiWindowMessage* pkMessage) override;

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

    // The game's process-wide application; null outside its life.
    static KtGameApp* ms_pkGameApp;

    bool GetUpdateInputSystem() const { return m_bUpdateInputSystem; }
    const POINT& GetCursorPosition() const { return m_kCursor; }

private:
    LPTOP_LEVEL_EXCEPTION_FILTER m_pfnPreviousFilter = nullptr;
    bool m_bUpdateInputSystem = false;
    POINT m_kCursor = {0, 0};
    std::string m_kLoadingPicture;
    std::string m_kProgressBar;
};
