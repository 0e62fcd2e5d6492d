#pragma once

// The context of a device whose window is on a display: an OpenGL 3.3 core context that SDL2
// makes on the SDL window behind the device window (WindowSurface.h). Frames are drawn into
// the window's own framebuffer and swapped; the window's gamma ramp and cursor are SDL's.
//
// The headless contexts are EGL's, and a thread cannot switch between EGL and GLX contexts, so
// SDL must draw through EGL too: it does on Wayland, on its offscreen driver and on X11 when
// the window layer sets SDL_HINT_VIDEO_X11_FORCE_EGL before it makes its windows. Windows made
// without SDL_WINDOW_OPENGL cannot have a context.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d9/detail/GLContext.h"
#include "platform/system/Win32Types.h"

struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Window;

namespace d3d9 {

// CreateSdlGLContext
//   A new context, current on return, on the SDL window of window; null when there is none
//   (error left empty: the device draws headless) or when SDL cannot make the context on it
//   (the reason in error): no video, the dummy driver, a window without OpenGL, SDL on GLX,
//   or no OpenGL 3.3 core context.
std::unique_ptr<GLContext> CreateSdlGLContext(HWND window, std::string& error);

// WhyNoSdlGL
//   Why SDL cannot give a window an OpenGL context through EGL, on the video driver (null when
//   SDL's video is not started), with SDL_HINT_VIDEO_X11_FORCE_EGL set or not, for a window
//   made with SDL_WINDOW_OPENGL or not; empty when it can (it still may fail to).
std::string WhyNoSdlGL(const char* driver, bool x11ForcesEgl, bool openGLWindow);

// SurfaceDeleter, SurfacePtr, MakeCursorSurface
//   An SDL surface of the width x height A8R8G8B8 image (row by row), as SDL_CreateColorCursor
//   takes it; the pixels are copied. Null for an empty image or when SDL has no memory.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
SurfacePtr MakeCursorSurface(unsigned width, unsigned height, const std::uint32_t* pixels);

// SdlWindowCalls
//   The SDL calls that reach the window's display (the swap, the cursor, the mouse and the
//   gamma ramp), which SDL's offscreen driver does not all have: tests put their own in place.
struct SdlWindowCalls {
    void (*SwapWindow)(SDL_Window* window);
    SDL_Cursor* (*CreateColorCursor)(SDL_Surface* surface, int hotX, int hotY);
    void (*FreeCursor)(SDL_Cursor* cursor);
    void (*SetCursor)(SDL_Cursor* cursor);
    int (*ShowCursor)(int toggle);
    void (*WarpMouseInWindow)(SDL_Window* window, int x, int y);
    int (*SetWindowGammaRamp)(SDL_Window* window, const std::uint16_t* red,
                              const std::uint16_t* green, const std::uint16_t* blue);
};

// SetSdlWindowCallsForTesting
//   The calls every SDL context makes from now on (null: SDL's own); the table must outlive
//   its use.
void SetSdlWindowCallsForTesting(const SdlWindowCalls* calls);

} // namespace d3d9
