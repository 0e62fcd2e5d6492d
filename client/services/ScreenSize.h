#pragma once

// The current screen size in pixels, as the UI or the shell knows it. The services cannot ask
// the window layer above them, so that layer installs a hook at start-up; tests install their
// own. Until one is installed the size is 0 x 0 (unknown).

#include <cstdint>
#include <functional>

struct ScreenSize {
    std::uint32_t uiWidth;
    std::uint32_t uiHeight;
};

// ScreenSizeHook
//   The current screen width and height in pixels.
using ScreenSizeHook = std::function<ScreenSize()>;

// SetScreenSizeHook
//   Installs the size source and returns the one it replaces; an empty hook uninstalls it.
ScreenSizeHook SetScreenSizeHook(ScreenSizeHook hook);

// GetScreenSize
//   The size the hook gives; 0 x 0 without a hook.
ScreenSize GetScreenSize();
