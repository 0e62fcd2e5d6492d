/*
 * Keeps the layer's settings in one static object that the setters change and the getters read.
 * Descriptions are replaced whole and never edited, so objects holding an earlier one are
 * unaffected.
 */
#include "platform/d3d9/LayerSettings.h"

#include <cstring>
#include <utility>

#include <SDL.h>

#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9Module.h"
#include "platform/d3d9/detail/GLContext.h"

namespace d3d9 {

namespace {

struct Settings {
    std::shared_ptr<const SystemDescription> System =
        std::make_shared<const SystemDescription>(DefaultSystemDescription());
    UINT PitchPadding = 0;
    bool HeadlessCursorCaps = false;
    // While true, CurrentSystemDescription returns the description exactly as it was set, without
    // the display's mode.
    bool SetByTest = false;
};

Settings& State() {
    static Settings settings;
    return settings;
}

// DisplayDesktopMode
//   The desktop mode of SDL's display 0 when SDL's video runs on a real display (neither the
//   dummy nor the offscreen driver); false otherwise or when its depth has no format.
bool DisplayDesktopMode(D3DDISPLAYMODE& mode) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0) {
        return false;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        return false;
    }
    const D3DFORMAT format = DesktopFormatOfDepth(SDL_BITSPERPIXEL(desktop.format));
    if (format == D3DFMT_UNKNOWN) {
        return false;
    }
    // A refresh rate of 0, which SDL gives when it is unknown, becomes 60.
    mode = {static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
            static_cast<UINT>(desktop.refresh_rate > 0 ? desktop.refresh_rate : 60), format};
    return true;
}

} // namespace

void SetSystemDescription(SystemDescription description) {
    State().System = std::make_shared<const SystemDescription>(std::move(description));
    State().SetByTest = true;
}

std::shared_ptr<const SystemDescription> CurrentSystemDescription() {
    Settings& settings = State();
    D3DDISPLAYMODE desktop{};
    // The test for no adapters also protects the access to Adapters[0] below.
    if (settings.SetByTest || settings.System->Adapters.empty() || !DisplayDesktopMode(desktop)) {
        return settings.System;
    }
    // The stored description is shared and const, so the display's mode goes into a copy. Only the
    // first adapter changes, and each call on a real display makes a new copy.
    SystemDescription onDisplay = *settings.System;
    onDisplay.Adapters[0].DesktopMode = desktop;
    return std::make_shared<const SystemDescription>(std::move(onDisplay));
}

void SetPitchPadding(UINT bytes) {
    State().PitchPadding = bytes;
}

UINT PitchPadding() {
    return State().PitchPadding;
}

void SetHeadlessCursorCaps(bool keep) {
    State().HeadlessCursorCaps = keep;
}

bool HeadlessCursorCaps() {
    return State().HeadlessCursorCaps;
}

void ResetLayer() {
    SetSystemDescription(DefaultSystemDescription());
    // Must follow SetSystemDescription, which sets the flag to true; in the other order the
    // default would count as a test's description and ignore the display.
    State().SetByTest = false;
    SetPitchPadding(0);
    SetHeadlessCursorCaps(false);
    Calls().Clear();
    Calls().StopAllFailures();
    Calls().SetRecording(false);
    SetGLDisabledForTesting(false);
    RegisterDirect3D9Module();
}

} // namespace d3d9
