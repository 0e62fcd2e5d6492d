#include "platform/win32/detail/SdlVideo.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/CodePage949.h"
#include "platform/system/InputEventSink.h"
#include "platform/system/MessageBox.h"
#include "platform/win32/WinWindow.h"

namespace win32detail {

namespace {

struct VideoState {
    bool Tried = false;
    bool Running = false;
    bool Real = false;
    std::vector<SDL_Window*> Retired;
    // A test has taken the display away; the next pump ends the process.
    std::atomic<bool> LoseDisplay{false};
};

VideoState& Video() {
    static VideoState state;
    return state;
}

bool EnvironmentHasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

std::string ToUtf8(const std::string& text) {
    std::string utf8;
    if (!Cp949ToUtf8(text, utf8)) {
        return text;
    }
    return utf8;
}

// The on-screen message box: an SDL box with the buttons the type asks for.
int ShowSdlMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    if (!EnsureVideo() || !Video().Real) {
        return 0;
    }
    const std::string message = ToUtf8(text != nullptr ? text : "");
    const std::string title = ToUtf8(caption != nullptr ? caption : "");
    struct Choice {
        const char* Label;
        int Id;
    };
    std::vector<Choice> choices;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{"Yes", IDYES}, {"No", IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        break;
    default:
        choices = {{"OK", IDOK}};
        break;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        Uint32 flags = 0;
        if (i == 0) {
            flags |= static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        }
        if (choices[i].Id == IDCANCEL || choices.size() == 1) {
            flags |= static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        }
        button.flags = flags;
        button.buttonid = choices[i].Id;
        button.text = choices[i].Label;
        buttons.push_back(button);
    }
    SDL_MessageBoxData data{};
    const UINT icon = type & MB_ICONMASK;
    data.flags = icon == MB_ICONHAND      ? SDL_MESSAGEBOX_ERROR
                 : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                          : SDL_MESSAGEBOX_INFORMATION;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed <= 0) {
        return 0;
    }
    return pressed;
}

// EndAsTheDisplayCloses
//   What happens under SDL on X11 when the X server goes: SDL keeps Xlib's own handler for a
//   broken connection, which writes its report to stderr and ends the process with status 1
//   from inside the event pump, while the application and its windows still live. Xlib cannot
//   go on after that (its later requests fail with null), so the program does not try to;
//   what runs then are the process's exit handlers and static destructors.
[[noreturn]] void EndAsTheDisplayCloses() {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "X connection to %s broken (explicit kill or server shutdown).\n",
                 name != nullptr ? name : "");
    std::exit(1);
}

// The on-screen box is there from the start, so that a failure before the first window is
// shown too; headless it answers 0 and the text goes to stderr.
const bool g_messageBoxInstalled = (SetMessageBoxDisplay(&ShowSdlMessageBox), true);

} // namespace

bool EnsureVideo() {
    VideoState& video = Video();
    if (video.Tried) {
        return video.Running;
    }
    video.Tried = true;
    const bool display = EnvironmentHasDisplay();
    if (!display) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    // On X11 the windows' GL contexts come through EGL, as the headless context does: a GLX
    // context made current on a thread that has had an EGL context current fails.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && display) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    video.Running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (video.Running) {
        const char* driver = SDL_GetCurrentVideoDriver();
        video.Real = driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                     std::strcmp(driver, "offscreen") != 0;
    }
    if (video.Real) {
        SDL_StartTextInput();
    }
    return video.Running;
}

bool HasRealDisplay() {
    return Video().Real;
}

SDL_Window* CreateSdlWindow(const std::string& title, int x, int y, int width, int height,
                            DWORD style) {
    if (!Video().Real) {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((style & WS_THICKFRAME) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    return SDL_CreateWindow(ToUtf8(title).c_str(), x, y, width > 0 ? width : 1,
                            height > 0 ? height : 1, flags);
}

std::uint32_t SdlWindowId(SDL_Window* window) {
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void SetSdlTitle(SDL_Window* window, const std::string& text) {
    if (window != nullptr) {
        SDL_SetWindowTitle(window, ToUtf8(text).c_str());
    }
}

void ApplySdlStyle(SDL_Window* window, DWORD style) {
    if (window == nullptr) {
        return;
    }
    SDL_SetWindowBordered(window, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window, (style & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
}

void SetSdlGeometry(SDL_Window* window, int x, int y, int width, int height) {
    if (window == nullptr) {
        return;
    }
    int currentWidth = 0;
    int currentHeight = 0;
    SDL_GetWindowSize(window, &currentWidth, &currentHeight);
    if (width > 0 && height > 0 && (width != currentWidth || height != currentHeight)) {
        SDL_SetWindowSize(window, width, height);
    }
    int currentX = 0;
    int currentY = 0;
    SDL_GetWindowPosition(window, &currentX, &currentY);
    if (x != currentX || y != currentY) {
        SDL_SetWindowPosition(window, x, y);
    }
}

void ShowSdlWindow(SDL_Window* window, int how) {
    if (window == nullptr) {
        return;
    }
    switch (how) {
    case -1:
        SDL_HideWindow(window);
        break;
    case 1:
        SDL_MinimizeWindow(window);
        break;
    case 2:
        SDL_ShowWindow(window);
        SDL_MaximizeWindow(window);
        break;
    case 3:
        SDL_RestoreWindow(window);
        SDL_ShowWindow(window);
        break;
    default:
        SDL_ShowWindow(window);
        break;
    }
}

void RaiseSdlWindow(SDL_Window* window) {
    if (window != nullptr) {
        SDL_RaiseWindow(window);
    }
}

void RetireSdlWindow(SDL_Window* window) {
    if (window == nullptr) {
        return;
    }
    SDL_HideWindow(window);
    Video().Retired.push_back(window);
}

void ReleaseRetiredSdlWindows() {
    for (SDL_Window* window : Video().Retired) {
        SDL_DestroyWindow(window);
    }
    Video().Retired.clear();
}

void SetDisplayLost(bool lost) {
    Video().LoseDisplay.store(lost);
}

void PumpSdlEvents() {
    if (Video().LoseDisplay.load()) {
        EndAsTheDisplayCloses();
    }
    // Under the dummy driver only pushed events arrive; they are taken as a display's are.
    if (!Video().Running) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        NoteSdlEvent(event); // the input layer's view of the same event
        TranslateSdlEvent(event);
    }
}

} // namespace win32detail
