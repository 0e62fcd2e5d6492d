#include "platform/system/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct MessageBoxState {
    std::mutex Lock;
    MessageBoxHook Hook;
};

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
    {
        std::lock_guard<std::mutex> guard(state.Lock);
        hook = state.Hook;
    }
    if (hook) {
        return hook(owner, text, caption, type);
    }
    return DefaultMessageBox(text, caption);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    return std::exchange(state.Hook, std::move(hook));
}
