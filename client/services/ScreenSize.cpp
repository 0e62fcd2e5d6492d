#include "client/services/ScreenSize.h"

#include <utility>

namespace {

ScreenSizeHook& ScreenSizeSource() {
    static ScreenSizeHook s_hook;
    return s_hook;
}

} // namespace

// SetScreenSizeHook
//   Swaps in the new hook; answers the one before.
ScreenSizeHook SetScreenSizeHook(ScreenSizeHook hook) {
    return std::exchange(ScreenSizeSource(), std::move(hook));
}

// GetScreenSize
//   The hook's size, or 0 x 0 without one.
ScreenSize GetScreenSize() {
    const ScreenSizeHook& hook = ScreenSizeSource();
    return hook ? hook() : ScreenSize{0, 0};
}
