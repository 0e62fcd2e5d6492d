/*
 * Holds two replaceable callbacks, one for logging out and one for showing a failure, and falls
 * back to debugger output while a callback is empty.
 */
#include "client/ui/KtFrameWorkHooks.h"

#include <string>
#include <utility>

#include "platform/system/DebugOutput.h"

namespace {

// The hook is built on first use, so it can be installed at any point of start-up.
FrameWorkLogoutHook& Logout() {
    static FrameWorkLogoutHook s_kHook;
    return s_kHook;
}

FrameWorkFailureHook& Failure() {
    static FrameWorkFailureHook s_kHook;
    return s_kHook;
}

} // namespace

FrameWorkLogoutHook SetFrameWorkLogoutHook(FrameWorkLogoutHook kHook) {
    return std::exchange(Logout(), std::move(kHook));
}

FrameWorkFailureHook SetFrameWorkFailureHook(FrameWorkFailureHook kHook) {
    return std::exchange(Failure(), std::move(kHook));
}

void LogoutEverywhere() {
    if (!Logout()) {
        OutputDebugStringA("FrameWork: no logout hook is installed; nothing is logged out.\n");
        return;
    }
    Logout()();
}

void ShowFrameWorkFailure(const char* pcText) {
    if (!Failure()) {
        std::string kLine = "FrameWork: no failure box is installed: ";
        // Null becomes empty text here, because appending a null pointer to a string is undefined.
        kLine += pcText ? pcText : "";
        kLine += "\n";
        OutputDebugStringA(kLine.c_str());
        return;
    }
    Failure()(pcText);
}
