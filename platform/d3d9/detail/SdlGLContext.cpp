#include "platform/d3d9/detail/SdlGLContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/system/WindowSurface.h"

namespace d3d9 {

namespace {

const SdlWindowCalls kSdlCalls = {
    SDL_GL_SwapWindow, SDL_CreateColorCursor, SDL_FreeCursor,        SDL_SetCursor,
    SDL_ShowCursor,    SDL_WarpMouseInWindow, SDL_SetWindowGammaRamp};

const SdlWindowCalls*& InstalledCalls() {
    static const SdlWindowCalls* calls = nullptr;
    return calls;
}

const SdlWindowCalls& Calls() {
    const SdlWindowCalls* installed = InstalledCalls();
    return installed != nullptr ? *installed : kSdlCalls;
}

class SdlGLContext final : public GLContext {
public:
    SdlGLContext(SDL_Window* window, SDL_GLContext context)
        : m_window(window), m_context(context) {}

    ~SdlGLContext() override {
        if (m_cursor != nullptr) {
            Calls().FreeCursor(m_cursor);
        }
        if (IsKnownCurrentGLContext(m_serial)) {
            ForgetCurrentGLContext();
        }
        if (IsCurrent()) {
            SDL_GL_MakeCurrent(m_window, nullptr);
        }
        SDL_GL_DeleteContext(m_context);
    }

    bool MakeCurrent() override {
        if (IsKnownCurrentGLContext(m_serial)) {
            return true;
        }
        if (!IsCurrent()) {
            // SDL remembers the context it made current last and does nothing when asked for
            // it again, also after a headless context took the thread in between: it lets go
            // first.
            if (SDL_GL_GetCurrentContext() == m_context) {
                SDL_GL_MakeCurrent(m_window, nullptr);
            }
            if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
                ForgetCurrentGLContext();
                return false;
            }
        }
        NoteCurrentGLContext(m_serial);
        return true;
    }

    unsigned DefaultFramebuffer() const override { return 0; }
    bool HasDefaultFramebuffer() const override { return true; }
    bool HasWindowCursor() const override { return true; }
    void Swap() override { Calls().SwapWindow(m_window); }

    bool DefaultFramebufferSize(unsigned& width, unsigned& height) const override {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        if (w <= 0 || h <= 0) {
            return false;
        }
        width = static_cast<unsigned>(w);
        height = static_cast<unsigned>(h);
        return true;
    }

    bool SetGammaRamp(const std::uint16_t* red, const std::uint16_t* green,
                      const std::uint16_t* blue) override {
        return Calls().SetWindowGammaRamp(m_window, red, green, blue) == 0;
    }

    bool SetCursorImage(unsigned width, unsigned height, const std::uint32_t* pixels,
                        unsigned hotSpotX, unsigned hotSpotY) override {
        const SurfacePtr surface = MakeCursorSurface(width, height, pixels);
        if (surface == nullptr) {
            return false;
        }
        SDL_Cursor* made = Calls().CreateColorCursor(surface.get(), static_cast<int>(hotSpotX),
                                                     static_cast<int>(hotSpotY));
        if (made == nullptr) {
            return false;
        }
        // The new cursor takes over before the old one goes: freeing the cursor in use puts
        // SDL's default one up for a moment.
        if (m_visible) {
            Calls().SetCursor(made);
        }
        if (m_cursor != nullptr) {
            Calls().FreeCursor(m_cursor);
        }
        m_cursor = made;
        return true;
    }

    void ShowCursorImage(bool visible) override {
        m_visible = visible;
        if (visible && m_cursor != nullptr) {
            Calls().SetCursor(m_cursor);
        }
        Calls().ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    void MoveCursor(int x, int y) override { Calls().WarpMouseInWindow(m_window, x, y); }

private:
    // IsCurrent
    //   True when GL draws with this context now; SDL's own record is not asked, as it does
    //   not see the headless contexts come and go.
    bool IsCurrent() const { return eglGetCurrentContext() == static_cast<EGLContext>(m_context); }

    SDL_Window* m_window;
    SDL_GLContext m_context;
    SDL_Cursor* m_cursor = nullptr; // made from the last cursor image, freed with the context
    bool m_visible = false;
    std::uint64_t m_serial = NewGLContextSerial();
};

} // namespace

std::string WhyNoSdlGL(const char* driver, bool x11ForcesEgl, bool openGLWindow) {
    if (driver == nullptr) {
        return "SDL's video is not started";
    }
    if (std::strcmp(driver, "dummy") == 0) {
        return "SDL's video driver has no OpenGL";
    }
    if (std::strcmp(driver, "x11") == 0 && !x11ForcesEgl) {
        return "SDL draws through GLX on X11 (SDL_HINT_VIDEO_X11_FORCE_EGL is not set)";
    }
    if (!openGLWindow) {
        return "the SDL window was made without SDL_WINDOW_OPENGL";
    }
    return {};
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

SurfacePtr MakeCursorSurface(unsigned width, unsigned height, const std::uint32_t* pixels) {
    if (width == 0 || height == 0 || pixels == nullptr || width > 0x4000u || height > 0x4000u) {
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface == nullptr) {
        return nullptr;
    }
    // SDL's ARGB8888 is Direct3D's A8R8G8B8: one 32-bit value a pixel, alpha in the top byte.
    auto* rows = static_cast<std::uint8_t*>(surface->pixels);
    for (unsigned y = 0; y < height; ++y) {
        std::memcpy(rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                    pixels + static_cast<std::size_t>(y) * width, width * sizeof(std::uint32_t));
    }
    return surface;
}

std::unique_ptr<GLContext> CreateSdlGLContext(HWND window, std::string& error) {
    SDL_Window* sdlWindow = FindWindowSurface(window);
    if (sdlWindow == nullptr) {
        return nullptr;
    }
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool forcesEgl = SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) != SDL_FALSE;
    const bool openGLWindow = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) != 0;
    if (std::string why = WhyNoSdlGL(driver, forcesEgl, openGLWindow); !why.empty()) {
        error = why;
        return nullptr;
    }
    // SDL's GL library stays loaded for the life of the process, as the headless display does:
    // SDL unloads it with its last GL window, and Mesa's driver with it, whose own allocations
    // then look like leaks.
    static const bool pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!pinned) {
        error = std::string("SDL cannot load OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL makes the new context current behind the thread's record.
    const SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    ForgetCurrentGLContext();
    if (context == nullptr) {
        error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return nullptr;
    }
    auto made = std::make_unique<SdlGLContext>(sdlWindow, context);
    if (eglGetCurrentContext() != static_cast<EGLContext>(context)) {
        error = "SDL's context is not an EGL one";
        return nullptr;
    }
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if (epoxy_gl_version() < 33 || (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0) {
        error = "SDL's context is not OpenGL 3.3 core";
        return nullptr;
    }
    return made;
}

void SetSdlWindowCallsForTesting(const SdlWindowCalls* calls) {
    InstalledCalls() = calls;
}

} // namespace d3d9
