#include "platform/d3d9/detail/GLContext.h"

#include <atomic>

#include "platform/d3d9/detail/SdlGLContext.h"
#include "platform/system/DebugOutput.h"

namespace d3d9 {

namespace {

GLContextMaker& InstalledMaker() {
    static GLContextMaker maker = nullptr;
    return maker;
}

std::atomic<std::uint64_t> g_lastSerial{0};
thread_local std::uint64_t t_currentSerial = 0; // 0: not known

} // namespace

std::uint64_t NewGLContextSerial() {
    return g_lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
}

void NoteCurrentGLContext(std::uint64_t serial) {
    t_currentSerial = serial;
}

bool IsKnownCurrentGLContext(std::uint64_t serial) {
    return serial != 0 && t_currentSerial == serial;
}

void ForgetCurrentGLContext() {
    t_currentSerial = 0;
}

bool GLContext::DefaultFramebufferSize(unsigned& /*width*/, unsigned& /*height*/) const {
    return false;
}

bool GLContext::SetGammaRamp(const std::uint16_t* /*red*/, const std::uint16_t* /*green*/,
                             const std::uint16_t* /*blue*/) {
    return false;
}

bool GLContext::HasWindowCursor() const {
    return false;
}

bool GLContext::SetCursorImage(unsigned /*width*/, unsigned /*height*/,
                               const std::uint32_t* /*pixels*/, unsigned /*hotSpotX*/,
                               unsigned /*hotSpotY*/) {
    return false;
}

void GLContext::ShowCursorImage(bool /*visible*/) {}

void GLContext::MoveCursor(int /*x*/, int /*y*/) {}

void SetGLContextMaker(GLContextMaker maker) {
    InstalledMaker() = maker;
}

std::unique_ptr<GLContext> MakeGLContext(void* window, std::string& error) {
    if (IsGLDisabledForTesting()) {
        error = "OpenGL is switched off for this test";
        return nullptr;
    }
    if (InstalledMaker() != nullptr) {
        return InstalledMaker()(window, error);
    }
    // A window on a display draws there; without one, or when SDL cannot give it a context,
    // the device draws headless as on a machine without a display.
    std::string why;
    if (std::unique_ptr<GLContext> windowed = CreateSdlGLContext(window, why)) {
        return windowed;
    }
    if (!why.empty()) {
        const std::string text = "Direct3D9: drawing without the window: " + why + "\n";
        OutputDebugStringA(text.c_str());
    }
    return CreateHeadlessGLContext(error);
}

} // namespace d3d9
