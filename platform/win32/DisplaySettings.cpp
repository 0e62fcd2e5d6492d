/*
 * Keeps one process-wide model of the display: its mode list, the desktop mode and the mode in
 * use. Load fills it on first use, from SDL with a real display and from fixed values otherwise,
 * and the entry points that read the model call Load first. EnumDisplaySettingsA copies modes out
 * of it, while ChangeDisplaySettingsA picks a listed mode, stores it as current and then lets
 * ApplyToScreen bring the window into line. ScreenSize gives other code the current size, so it
 * changes with each accepted mode change.
 */
#include "platform/win32/DisplaySettings.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/win32/Win32Testing.h"
#include "platform/win32/detail/DisplayModes.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

namespace {

// Desktop and Current are copies, not references into Modes, so replacing the list leaves them
// intact.
struct DisplayModel {
    bool Loaded = false;
    std::vector<DisplayModeSpec> Modes;
    DisplayModeSpec Desktop{1024, 768, 32, 60};
    DisplayModeSpec Current{1024, 768, 32, 60};
};

DisplayModel& Model() {
    static DisplayModel model;
    return model;
}

// Gives 14 modes, the 16-bit one before the 32-bit one for each size: index 4 is 1024 x 768 x 16
// and index 5 is 1024 x 768 x 32. The order matters, as callers enumerate by index and a mode
// change takes the first match.
std::vector<DisplayModeSpec> BuiltInModes() {
    static constexpr DWORD kSizes[][2] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                          {1280, 1024}, {1600, 900}, {1920, 1080}};
    std::vector<DisplayModeSpec> modes;
    for (const auto& size : kSizes) {
        modes.push_back({size[0], size[1], 16, 60});
        modes.push_back({size[0], size[1], 32, 60});
    }
    return modes;
}

DWORD BitsOf(Uint32 format) {
    const DWORD bits = SDL_BITSPERPIXEL(format);
    return bits == 24 ? 32 : bits; // a 24-bit desktop is reported as 32, as Windows does
}

// The list from SDL's display 0 with a display, else the built-in one.
void Load() {
    DisplayModel& model = Model();
    if (model.Loaded) {
        return;
    }
    // Set before SDL is asked, so a failed query is not repeated on later calls; the built-in
    // values below then stay in force.
    model.Loaded = true;
    model.Modes = BuiltInModes();
    model.Desktop = DisplayModeSpec{1024, 768, 32, 60};
    if (EnsureVideo() && HasRealDisplay()) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            model.Desktop =
                DisplayModeSpec{static_cast<DWORD>(desktop.w), static_cast<DWORD>(desktop.h),
                                BitsOf(desktop.format), static_cast<DWORD>(desktop.refresh_rate)};
            std::vector<DisplayModeSpec> modes;
            const int count = SDL_GetNumDisplayModes(0);
            for (int i = 0; i < count; ++i) {
                SDL_DisplayMode mode{};
                if (SDL_GetDisplayMode(0, i, &mode) == 0) {
                    modes.push_back({static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h),
                                     BitsOf(mode.format), static_cast<DWORD>(mode.refresh_rate)});
                }
            }
            // An empty answer from SDL keeps the built-in list, so there is still something to
            // enumerate and to match against.
            if (!modes.empty()) {
                model.Modes = modes;
            }
        }
    }
    model.Current = model.Desktop;
}

// The caller's dmSize is saved before the record is cleared and put back afterwards; a zero is
// replaced by the full record size.
void Fill(const DisplayModeSpec& mode, DEVMODEA& out) {
    const WORD size = out.dmSize != 0 ? out.dmSize : static_cast<WORD>(sizeof(DEVMODEA));
    std::memset(&out, 0, sizeof(DEVMODEA));
    out.dmSize = size;
    out.dmFields =
        DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
    out.dmBitsPerPel = mode.BitsPerPixel;
    out.dmPelsWidth = mode.Width;
    out.dmPelsHeight = mode.Height;
    out.dmDisplayFrequency = mode.Frequency;
}

// Compares only the fields flagged in dmFields, so a record with no flags matches any mode. A
// frequency of 0 or 1 stands for the hardware default in Windows and is accepted with every
// refresh rate.
bool Matches(const DisplayModeSpec& mode, const DEVMODEA& wanted) {
    if ((wanted.dmFields & DM_PELSWIDTH) != 0 && wanted.dmPelsWidth != mode.Width) {
        return false;
    }
    if ((wanted.dmFields & DM_PELSHEIGHT) != 0 && wanted.dmPelsHeight != mode.Height) {
        return false;
    }
    if ((wanted.dmFields & DM_BITSPERPEL) != 0 && wanted.dmBitsPerPel != mode.BitsPerPixel) {
        return false;
    }
    if ((wanted.dmFields & DM_DISPLAYFREQUENCY) != 0 && wanted.dmDisplayFrequency > 1 &&
        wanted.dmDisplayFrequency != mode.Frequency) {
        return false;
    }
    return true;
}

// The first top-level SDL window follows the mode in use: full screen in a mode other than
// the desktop's, windowed in the desktop's.
void ApplyToScreen() {
    if (!HasRealDisplay()) {
        return;
    }
    const DisplayModel& model = Model();
    for (const HWND handle : Table().TopLevels) {
        const WindowRecord* window = FindWindowRecord(handle);
        if (window == nullptr || window->Sdl == nullptr) {
            continue;
        }
        const bool desktop = model.Current.Width == model.Desktop.Width &&
                             model.Current.Height == model.Desktop.Height &&
                             model.Current.BitsPerPixel == model.Desktop.BitsPerPixel;
        if (desktop) {
            SDL_SetWindowFullscreen(window->Sdl, 0);
        } else {
            // The format stays 0, which lets SDL use the desktop's pixel format. The display mode
            // has to be set before the switch to full screen, since SDL applies the window's
            // stored mode at that point.
            SDL_DisplayMode mode{};
            mode.w = static_cast<int>(model.Current.Width);
            mode.h = static_cast<int>(model.Current.Height);
            mode.refresh_rate = static_cast<int>(model.Current.Frequency);
            SDL_DisplayMode closest{};
            if (SDL_GetClosestDisplayMode(0, &mode, &closest) != nullptr) {
                SDL_SetWindowDisplayMode(window->Sdl, &closest);
            }
            SDL_SetWindowFullscreen(window->Sdl, SDL_WINDOW_FULLSCREEN);
        }
        // Stops after the first top-level window that has an SDL window; records without one were
        // passed over above.
        return;
    }
}

} // namespace

namespace win32detail {

void ScreenSize(int& width, int& height) {
    Load();
    width = static_cast<int>(Model().Current.Width);
    height = static_cast<int>(Model().Current.Height);
}

// Clears Loaded along with the rest, so the next Load builds the model anew.
void ResetDisplayModes() {
    Model() = DisplayModel{};
}

} // namespace win32detail

BOOL EnumDisplaySettingsA(LPCSTR, DWORD iModeNum, DEVMODEA* lpDevMode) {
    if (lpDevMode == nullptr) {
        return FALSE;
    }
    Load();
    const DisplayModel& model = Model();
    // The two special values are the highest DWORDs and must be handled before the range check,
    // which would refuse them as indexes past the end.
    if (iModeNum == ENUM_CURRENT_SETTINGS) {
        Fill(model.Current, *lpDevMode);
        return TRUE;
    }
    if (iModeNum == ENUM_REGISTRY_SETTINGS) {
        Fill(model.Desktop, *lpDevMode);
        return TRUE;
    }
    if (iModeNum >= model.Modes.size()) {
        return FALSE;
    }
    Fill(model.Modes[iModeNum], *lpDevMode);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags) {
    Load();
    DisplayModel& model = Model();
    if ((dwFlags & CDS_TEST) != 0 && (dwFlags & CDS_UPDATEREGISTRY) != 0) {
        return DISP_CHANGE_BADFLAGS;
    }
    if (lpDevMode == nullptr) {
        if ((dwFlags & CDS_TEST) == 0) {
            model.Current = model.Desktop;
            ApplyToScreen();
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    const DisplayModeSpec* found = nullptr;
    // The first match in list order wins: with the built-in list, a request naming only width 1280
    // gets 1280 x 720 x 16.
    for (const DisplayModeSpec& mode : model.Modes) {
        if (Matches(mode, *lpDevMode)) {
            found = &mode;
            break;
        }
    }
    if (found == nullptr) {
        return DISP_CHANGE_BADMODE;
    }
    // A test ends here, after the lookup but before the model or the window is touched.
    if ((dwFlags & CDS_TEST) != 0) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    model.Current = *found;
    if ((dwFlags & CDS_UPDATEREGISTRY) != 0) {
        model.Desktop = *found;
    }
    ApplyToScreen();
    return DISP_CHANGE_SUCCESSFUL;
}

void SetDisplayModesForTesting(const DisplayModeSpec& desktop,
                               const std::vector<DisplayModeSpec>& modes) {
    DisplayModel& model = Model();
    // Marks the model as loaded so that a later Load does not overwrite the given modes.
    model.Loaded = true;
    model.Desktop = desktop;
    model.Current = desktop;
    model.Modes = modes.empty() ? std::vector<DisplayModeSpec>{desktop} : modes;
}
