#pragma once

// The OpenGL 3.3 core context a device draws with, behind the things the device needs of it:
// making it current, the framebuffer a frame ends up on, and showing that framebuffer, and of
// the window behind it its gamma ramp and cursor. The headless context (tests, CI, no window)
// is EGL's surfaceless platform on Mesa's llvmpipe; a window's context (SDL2, SdlGLContext.h)
// takes its place without the drawing code knowing.

#include <cstdint>
#include <memory>
#include <string>

namespace d3d9 {

class GLContext {
public:
    GLContext() = default;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;
    virtual ~GLContext() = default;

    // MakeCurrent
    //   Makes the context the thread's current one; false when GL refuses.
    virtual bool MakeCurrent() = 0;

    // DefaultFramebuffer
    //   The GL framebuffer name a presented frame is copied to (0 for a window's own); a
    //   headless context answers 0 and has nothing behind it.
    virtual unsigned DefaultFramebuffer() const = 0;

    // HasDefaultFramebuffer
    //   True when DefaultFramebuffer is something that can be drawn to and shown.
    virtual bool HasDefaultFramebuffer() const = 0;

    // Swap
    //   Shows what the default framebuffer holds (nothing to do headless).
    virtual void Swap() = 0;

    // DefaultFramebufferSize
    //   The default framebuffer's size in pixels (a window's drawable), which a frame is
    //   stretched to; false when the context does not know it, and frames keep their size.
    virtual bool DefaultFramebufferSize(unsigned& width, unsigned& height) const;

    // SetGammaRamp
    //   Gives the window's display the ramp (256 levels a channel); false when there is no
    //   display to give it to (headless).
    virtual bool SetGammaRamp(const std::uint16_t* red, const std::uint16_t* green,
                              const std::uint16_t* blue);

    // HasWindowCursor
    //   True when the context draws into a window whose cursor SetCursorImage sets (an SDL
    //   window); a headless context has no cursor to show.
    virtual bool HasWindowCursor() const;

    // SetCursorImage, ShowCursorImage, MoveCursor
    //   The window's cursor becomes the width x height A8R8G8B8 image (row by row) with its
    //   hot spot; is shown or hidden; and the mouse moves to (x, y) of the window's client
    //   area. SetCursorImage is false when no cursor could be made; headless nothing happens.
    virtual bool SetCursorImage(unsigned width, unsigned height, const std::uint32_t* pixels,
                                unsigned hotSpotX, unsigned hotSpotY);
    virtual void ShowCursorImage(bool visible);
    virtual void MoveCursor(int x, int y);
};

// NoteCurrentGLContext, IsKnownCurrentGLContext, ForgetCurrentGLContext
//   The thread's record of which of the layer's contexts it made current last, so that making
//   the same one current again (once a draw) asks EGL nothing: each EGL call through the
//   dispatch library checks for a fork with a getpid. A context names itself by a serial number
//   from NewGLContextSerial, never given twice (a context made where a freed one lived is not
//   taken for it). The contexts note themselves after each make-current and forget the record
//   when freed while noted or when a make-current fails; whatever makes a context current
//   behind them (SDL making a new context) forgets it too, so that the next make-current asks.
std::uint64_t NewGLContextSerial();
void NoteCurrentGLContext(std::uint64_t serial);
bool IsKnownCurrentGLContext(std::uint64_t serial);
void ForgetCurrentGLContext();

// GLContextMaker
//   Makes the context of a device whose frames go to window (null headless), current on
//   return; null with the reason in error when it cannot.
using GLContextMaker = std::unique_ptr<GLContext> (*)(void* window, std::string& error);

// SetGLContextMaker, MakeGLContext
//   Installs the maker new devices take their context from (null: the layer's own choice);
//   MakeGLContext asks the installed one, else the SDL window behind window
//   (CreateSdlGLContext), else CreateHeadlessGLContext, honouring SetGLDisabledForTesting.
void SetGLContextMaker(GLContextMaker maker);
std::unique_ptr<GLContext> MakeGLContext(void* window, std::string& error);

// CreateHeadlessGLContext
//   A new OpenGL 3.3 core context on the process's one surfaceless EGL display, which is made
//   on first use (with Mesa told to use llvmpipe) and stays for the life of the process; null
//   with the reason in error when EGL or GL cannot be had.
std::unique_ptr<GLContext> CreateHeadlessGLContext(std::string& error);

// SetGLDisabledForTesting, IsGLDisabledForTesting
//   While disabled, CreateHeadlessGLContext fails as a machine without GL would.
void SetGLDisabledForTesting(bool disabled);
bool IsGLDisabledForTesting();

} // namespace d3d9
