/*
 * Passes a message box down a chain of hook, display and stderr, stopping at the first that
 * answers. Hook and display sit in one state behind a mutex, which the setters swap and
 * MessageBoxA copies from.
 */
#include "platform/system/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct MessageBoxState {
    std::mutex Lock;
    MessageBoxHook Hook;
    MessageBoxDisplay Display = nullptr;
};

// Built on first use, so static initialisers elsewhere may already call in.
MessageBoxState& State() {
    static MessageBoxState state;
    return state;
}

int DefaultMessageBox(LPCSTR text, LPCSTR caption) {
    std::fprintf(stderr, "[%s] %s\n", caption != nullptr ? caption : "",
                 text != nullptr ? text : "");
    return 0;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxState& state = State();
    MessageBoxHook hook;
    MessageBoxDisplay display = nullptr;
    {
        // Copied under the lock but called after it is released: a box may stay open long, and a
        // hook may itself install another without deadlock.
        std::lock_guard<std::mutex> guard(state.Lock);
        hook = state.Hook;
        display = state.Display;
    }
    if (hook) {
        return hook(owner, text, caption, type);
    }
    if (display != nullptr) {
        const int answer = display(owner, text, caption, type);
        // 0 means not shown, so the text still reaches stderr.
        if (answer != 0) {
            return answer;
        }
    }
    return DefaultMessageBox(text, caption);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    return std::exchange(state.Hook, std::move(hook));
}

MessageBoxDisplay SetMessageBoxDisplay(MessageBoxDisplay display) {
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    return std::exchange(state.Display, display);
}
