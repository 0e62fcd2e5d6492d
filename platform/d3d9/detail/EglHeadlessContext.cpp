/*
 * Creates off-screen OpenGL 3.3 core contexts through EGL on Mesa's surfaceless platform.
 * CreateHeadlessGLContext first checks the test switch, then takes the shared display, creates a
 * context on it, makes that current and checks what it got; a failing step fills the error string
 * and returns null. The display is set up on first use and shared by later contexts, while each
 * context object owns its own EGLContext and destroys it.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/d3d9/detail/GLContext.h"

namespace d3d9 {

namespace {

// A function-local static gives both the creation path and the test functions the same flag.
bool& GLDisabled() {
    static bool disabled = false;
    return disabled;
}

// The process's one EGL display and its config. It is initialised once and never terminated:
// terminating it unloads Mesa's driver, whose own allocations then look like leaks.
struct HeadlessDisplay {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLConfig Config = nullptr;
    std::string Error; // why the display could not be had, empty when it was
};

const HeadlessDisplay& TheDisplay() {
    static const HeadlessDisplay display = [] {
        HeadlessDisplay made;
        // Software rendering on every machine, so that pictures match everywhere.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // Both variables are set before the first EGL call, so the driver sees them when it loads;
        // the final 1 overwrites a value already in the environment.
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        // EGL_NO_DISPLAY asks for client extensions, which can be queried before a display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            made.Error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return made;
        }
        made.Display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (made.Display == EGL_NO_DISPLAY || eglInitialize(made.Display, &major, &minor) == 0) {
            made.Display = EGL_NO_DISPLAY;
            made.Error = "eglInitialize failed on the surfaceless display";
            return made;
        }
        if (eglBindAPI(EGL_OPENGL_API) == 0) {
            made.Error = "EGL cannot bind the OpenGL API";
            return made;
        }
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (eglChooseConfig(made.Display, attributes, &made.Config, 1, &count) == 0 || count == 0) {
            // Surfaceless contexts need no surface type; take any OpenGL config.
            const EGLint anyGL[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            if (eglChooseConfig(made.Display, anyGL, &made.Config, 1, &count) == 0 || count == 0) {
                // A null config is not an error here: it goes on to eglCreateContext, and a
                // refusal is reported there.
                made.Config = nullptr;
            }
        }
        return made;
    }();
    return display;
}

class EglHeadlessContext final : public GLContext {
public:
    EglHeadlessContext(EGLDisplay display, EGLContext context)
        : m_display(display), m_context(context) {}

    ~EglHeadlessContext() override {
        if (IsKnownCurrentGLContext(m_serial)) {
            ForgetCurrentGLContext();
        }
        // EGL only defers the destruction of a context that is still current, so it is released
        // first.
        if (eglGetCurrentContext() == m_context) {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(m_display, m_context);
    }

    bool MakeCurrent() override {
        // Fast path: when the bookkeeping already names this context, EGL is not called at all.
        if (IsKnownCurrentGLContext(m_serial)) {
            return true;
        }
        // EGL is asked before switching, so a context that is already current only needs its
        // serial noted.
        if (eglGetCurrentContext() != m_context &&
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == 0) {
            ForgetCurrentGLContext();
            return false;
        }
        NoteCurrentGLContext(m_serial);
        return true;
    }

    unsigned DefaultFramebuffer() const override { return 0; }
    bool HasDefaultFramebuffer() const override { return false; }
    void Swap() override {}

private:
    EGLDisplay m_display;
    EGLContext m_context;
    std::uint64_t m_serial = NewGLContextSerial();
};

} // namespace

std::unique_ptr<GLContext> CreateHeadlessGLContext(std::string& error) {
    if (GLDisabled()) {
        error = "OpenGL is switched off for this test";
        return nullptr;
    }
    const HeadlessDisplay& display = TheDisplay();
    // Both tests matter: a failed eglBindAPI leaves a valid display with an error text.
    if (display.Display == EGL_NO_DISPLAY || !display.Error.empty()) {
        error = display.Error;
        return nullptr;
    }
    if (!epoxy_has_egl_extension(display.Display, "EGL_KHR_surfaceless_context")) {
        error = "EGL cannot make a context current without a surface";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    const EGLContext context =
        eglCreateContext(display.Display, display.Config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "eglCreateContext refused an OpenGL 3.3 core context";
        return nullptr;
    }
    auto made = std::make_unique<EglHeadlessContext>(display.Display, context);
    // glGetString and the version query below need a current context. From here on, an early
    // return destroys the context through the unique_ptr.
    if (!made->MakeCurrent()) {
        error = "eglMakeCurrent failed for the new context";
        return nullptr;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Epoxy reports the version as major * 10 + minor, so 33 means 3.3.
    if (renderer == nullptr || epoxy_gl_version() < 33) {
        error = "the context is not OpenGL 3.3";
        return nullptr;
    }
    return made;
}

// Only later creations are affected; contexts that already exist keep working.
void SetGLDisabledForTesting(bool disabled) {
    GLDisabled() = disabled;
}

bool IsGLDisabledForTesting() {
    return GLDisabled();
}

} // namespace d3d9
