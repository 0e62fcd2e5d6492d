#pragma once

// SDL's video for the window layer. Started on first use: with a display (DISPLAY or
// WAYLAND_DISPLAY set) SDL's own driver, else SDL's dummy driver; when the real driver fails,
// the dummy one. Only a real display gets SDL windows (OpenGL-capable); under the dummy driver
// windows live in memory alone.

#include <cstdint>
#include <string>

#include "platform/win32/WinTypes.h"

struct SDL_Window;
union SDL_Event;

namespace win32detail {

// EnsureVideo
//   Starts SDL video once; true when it runs (real or dummy driver).
bool EnsureVideo();

// HasRealDisplay
//   True when SDL video runs on a driver other than the dummy one.
bool HasRealDisplay();

// CreateSdlWindow
//   A hidden OpenGL-capable SDL window for a top-level window of that style whose client area
//   lies at (x, y) with that size; null without a real display or when SDL fails.
SDL_Window* CreateSdlWindow(const std::string& title, int x, int y, int width, int height,
                            DWORD style);

// SdlWindowId
//   The SDL id of the window (0 for null).
std::uint32_t SdlWindowId(SDL_Window* window);

// SetSdlTitle
//   Titles the SDL window with the code page 949 text (shown as UTF-8).
void SetSdlTitle(SDL_Window* window, const std::string& text);

// ApplySdlStyle
//   Gives the SDL window a border when the style has a caption, and a sizing frame with
//   WS_THICKFRAME.
void ApplySdlStyle(SDL_Window* window, DWORD style);

// SetSdlGeometry
//   Moves and sizes the SDL window's client area.
void SetSdlGeometry(SDL_Window* window, int x, int y, int width, int height);

// ShowSdlWindow
//   Shows or hides the SDL window; restoring, maximising and minimising as asked (0 show,
//   1 minimise, 2 maximise, 3 restore, -1 hide).
void ShowSdlWindow(SDL_Window* window, int how);

// RaiseSdlWindow
//   Brings the SDL window to the front.
void RaiseSdlWindow(SDL_Window* window);

// RetireSdlWindow
//   Hides the SDL window and keeps it until ReleaseRetiredSdlWindows (a Direct3D device may
//   still hold a GL context on it).
void RetireSdlWindow(SDL_Window* window);

// ReleaseRetiredSdlWindows
//   Destroys the SDL windows retired so far.
void ReleaseRetiredSdlWindows();

// SetDisplayLost
//   Takes the display away (tests) or gives it back: with it taken, the next PumpSdlEvents ends
//   the process as a closing X server does.
void SetDisplayLost(bool lost);

// PumpSdlEvents
//   Turns every waiting SDL event into messages (with a real display; nothing otherwise). With
//   the display taken away it writes "X connection to DISPLAY broken (explicit kill or server
//   shutdown)." to stderr and ends the process with status 1, as Xlib does when its connection
//   breaks.
void PumpSdlEvents();

// TranslateSdlEvent
//   Turns one SDL event into the messages and state changes it means; false for an event the
//   layer does not use.
bool TranslateSdlEvent(const SDL_Event& event);

// ForgetPendingText
//   Drops the link between the last key-down and the text input that may follow it.
void ForgetPendingText();

} // namespace win32detail
