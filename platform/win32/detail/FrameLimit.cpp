#include "platform/win32/detail/FrameLimit.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/system/FramePresented.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

namespace win32detail {

namespace {

constexpr unsigned long kHeadlessFrames = 100;

struct FrameLimit {
    bool Read = false;
    unsigned long Limit = 0; // 0: never closes
    std::atomic<unsigned long> Presented{0};
    std::atomic<bool> Closed{false};
};

FrameLimit& Limit() {
    static FrameLimit limit;
    return limit;
}

// Counts one presented frame; at the limit the main window is asked to close, as a user would.
void OnFramePresented() {
    FrameLimit& limit = Limit();
    if (limit.Limit == 0 || limit.Closed.load()) {
        return;
    }
    if (limit.Presented.fetch_add(1) + 1 < limit.Limit) {
        return;
    }
    limit.Closed.store(true);
    for (const HWND handle : Table().TopLevels) {
        const WindowRecord* window = FindWindowRecord(handle);
        if (window != nullptr && window->Class != nullptr &&
            window->Class->Name != kDialogClassName) {
            PostMessageA(handle, WM_CLOSE, 0, 0);
            return;
        }
    }
}

} // namespace

void InstallFrameLimit() {
    FrameLimit& limit = Limit();
    if (!limit.Read) {
        limit.Read = true;
        limit.Limit = 0;
        const char* text = std::getenv("ZORVIK_FRAMES");
        if (text != nullptr && text[0] != '\0') {
            char* end = nullptr;
            errno = 0;
            const unsigned long value = std::strtoul(text, &end, 10);
            if (errno == 0 && end != nullptr && *end == '\0' && text[0] != '-') {
                limit.Limit = value;
            }
        }
        if (limit.Limit == 0 && !(EnsureVideo() && HasRealDisplay())) {
            limit.Limit = kHeadlessFrames;
        }
    }
    SetFramePresentedHook(&OnFramePresented);
}

void ResetFrameLimit() {
    FrameLimit& limit = Limit();
    limit.Read = false;
    limit.Limit = 0;
    limit.Presented.store(0);
    limit.Closed.store(false);
}

} // namespace win32detail
