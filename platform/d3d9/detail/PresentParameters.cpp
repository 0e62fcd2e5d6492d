/*
 * Turns the presentation parameters a caller asks for into a complete set, or refuses them.
 * ResolvePresentParameters fills gaps and checks on a private copy, in an order where later checks
 * rely on values settled earlier, and hands the copy out only once everything has passed. Windowed
 * and full-screen requests part ways in the middle: the first are measured against the desktop's
 * format, the second against the adapter's list of modes. DisplayModeOf then works from such a
 * resolved set. No state is kept between calls.
 */
#include "platform/d3d9/detail/PresentParameters.h"

#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/SystemQueries.h"
#include "platform/system/WindowClientSize.h"

namespace d3d9 {

namespace {

// These stand when FindWindowClientSize does not replace them.
constexpr UINT kDefaultClientWidth = 1024;
constexpr UINT kDefaultClientHeight = 768;
constexpr UINT kLargestBackBuffer = 16384;
constexpr DWORD kKnownFlags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER |
                              D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_DEVICECLIP |
                              D3DPRESENTFLAG_VIDEO;

// A refresh of 0 accepts a mode at any rate. The format must be a display format, so callers pass
// a back-buffer format through DisplayFormatOf first.
bool HasMode(const AdapterDescription& adapter, UINT width, UINT height, D3DFORMAT format,
             UINT refresh) {
    for (const D3DDISPLAYMODE& mode : adapter.Modes) {
        if (mode.Width == width && mode.Height == height && mode.Format == format &&
            (refresh == 0 || mode.RefreshRate == refresh)) {
            return true;
        }
    }
    return false;
}

// Compares whole values because the intervals are bit flags: ONE | TWO would pass a plain test
// against the caps if either bit were supported. DEFAULT is not accepted here and is handled by
// the caller.
bool IsSingleInterval(UINT interval) {
    return interval == D3DPRESENT_INTERVAL_ONE || interval == D3DPRESENT_INTERVAL_TWO ||
           interval == D3DPRESENT_INTERVAL_THREE || interval == D3DPRESENT_INTERVAL_FOUR ||
           interval == D3DPRESENT_INTERVAL_IMMEDIATE;
}

} // namespace

D3DFORMAT DisplayFormatOf(D3DFORMAT backBufferFormat) {
    switch (backBufferFormat) {
    case D3DFMT_A8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case D3DFMT_A1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case D3DFMT_A4R4G4B4:
        return D3DFMT_X4R4G4B4;
    default:
        return backBufferFormat;
    }
}

D3DDISPLAYMODE DisplayModeOf(const AdapterDescription& adapter,
                             const D3DPRESENT_PARAMETERS& resolved) {
    if (resolved.Windowed) {
        return adapter.DesktopMode;
    }
    const D3DFORMAT format = DisplayFormatOf(resolved.BackBufferFormat);
    UINT refresh = resolved.FullScreen_RefreshRateInHz;
    if (refresh == 0) {
        // The first match in list order wins, which need not be the fastest. Without a match the
        // rate stays 0.
        for (const D3DDISPLAYMODE& mode : adapter.Modes) {
            if (mode.Width == resolved.BackBufferWidth &&
                mode.Height == resolved.BackBufferHeight && mode.Format == format) {
                refresh = mode.RefreshRate;
                break;
            }
        }
    }
    return {resolved.BackBufferWidth, resolved.BackBufferHeight, refresh, format};
}

HRESULT ResolvePresentParameters(const AdapterDescription& adapter, const DeviceDescription& device,
                                 HWND focusWindow, const D3DPRESENT_PARAMETERS& asked,
                                 D3DPRESENT_PARAMETERS& resolved, UINT& countAllowed) {
    // Working on a copy leaves resolved untouched on failure, and lets asked and resolved be the
    // same object.
    D3DPRESENT_PARAMETERS pp = asked;
    // Set before the first check, so that every return leaves a count the caller can write back.
    countAllowed = pp.BackBufferCount == 0 ? 1 : pp.BackBufferCount;

    // The swap effects are consecutive values from DISCARD to COPY, so a range test suffices, and
    // a zeroed structure fails it.
    if (pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY ||
        (pp.Flags & ~kKnownFlags) != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (pp.BackBufferCount == 0) {
        pp.BackBufferCount = 1;
    }
    // Asking for 4 buffers with DISCARD fails with countAllowed 3; asking for 2 with COPY fails
    // with 1.
    const UINT countLimit = pp.SwapEffect == D3DSWAPEFFECT_COPY ? 1 : D3DPRESENT_BACK_BUFFERS_MAX;
    if (pp.BackBufferCount > countLimit) {
        countAllowed = countLimit;
        return D3DERR_INVALIDCALL;
    }
    // The window has to be settled before the client size is looked up below.
    if (pp.hDeviceWindow == nullptr) {
        pp.hDeviceWindow = focusWindow;
    }
    if (pp.hDeviceWindow == nullptr) {
        return D3DERR_INVALIDCALL;
    }

    // The display format of either branch, needed again for the depth-stencil checks further down.
    D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
    if (pp.Windowed) {
        // Each side is filled on its own: 640 x 0 keeps its width and takes just the height from
        // the window.
        if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) {
            UINT width = kDefaultClientWidth;
            UINT height = kDefaultClientHeight;
            FindWindowClientSize(pp.hDeviceWindow, width, height);
            pp.BackBufferWidth = pp.BackBufferWidth == 0 ? width : pp.BackBufferWidth;
            pp.BackBufferHeight = pp.BackBufferHeight == 0 ? height : pp.BackBufferHeight;
        }
        adapterFormat = adapter.DesktopMode.Format;
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) {
            pp.BackBufferFormat = adapterFormat;
        }
        // Runs after an unknown format has been replaced, so the check sees a real one. A window
        // cannot choose a refresh rate, and of the intervals it may use only default, one and
        // immediate.
        if (FAILED(CheckType(adapter, device, adapterFormat, pp.BackBufferFormat, true)) ||
            pp.FullScreen_RefreshRateInHz != 0 ||
            (pp.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
             pp.PresentationInterval != D3DPRESENT_INTERVAL_ONE &&
             pp.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE)) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        // Nothing is filled in for full screen: an unknown format is refused, and the size must be
        // that of a listed mode. An A8R8G8B8 back buffer is looked up among the X8R8G8B8 modes.
        adapterFormat = DisplayFormatOf(pp.BackBufferFormat);
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN ||
            FAILED(CheckType(adapter, device, adapterFormat, pp.BackBufferFormat, false)) ||
            !HasMode(adapter, pp.BackBufferWidth, pp.BackBufferHeight, adapterFormat,
                     pp.FullScreen_RefreshRateInHz)) {
            return D3DERR_INVALIDCALL;
        }
        if (pp.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
            (!IsSingleInterval(pp.PresentationInterval) ||
             (device.Caps.PresentationIntervals & pp.PresentationInterval) == 0)) {
            return D3DERR_INVALIDCALL;
        }
    }
    // Comes after the filling, so it also catches a size of 0 taken from the window.
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0 ||
        pp.BackBufferWidth > kLargestBackBuffer || pp.BackBufferHeight > kLargestBackBuffer) {
        return D3DERR_INVALIDCALL;
    }

    if (pp.MultiSampleType > D3DMULTISAMPLE_16_SAMPLES) {
        return D3DERR_INVALIDCALL;
    }
    // The quality is an index below the number of levels: with 1 level only quality 0 passes. The
    // count is compared only if the call succeeded.
    DWORD levels = 0;
    if (FAILED(CheckMultiSample(device, pp.BackBufferFormat, pp.Windowed != FALSE,
                                pp.MultiSampleType, &levels)) ||
        pp.MultiSampleQuality >= levels) {
        return D3DERR_INVALIDCALL;
    }
    // A multisampled back buffer needs the DISCARD effect and cannot be lockable.
    if (pp.MultiSampleType != D3DMULTISAMPLE_NONE &&
        (pp.SwapEffect != D3DSWAPEFFECT_DISCARD ||
         (pp.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0)) {
        return D3DERR_INVALIDCALL;
    }

    // The format must be a depth format, usable as a depth-stencil surface under this display
    // format, and compatible with the back buffer. When the automatic surface is off,
    // AutoDepthStencilFormat is not looked at.
    if (pp.EnableAutoDepthStencil) {
        const D3DFORMAT depth = pp.AutoDepthStencilFormat;
        if (!IsDepthFormat(depth) ||
            FAILED(CheckFormat(adapter, device, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                               D3DRTYPE_SURFACE, depth)) ||
            FAILED(CheckDepthMatch(adapter, device, adapterFormat, pp.BackBufferFormat, depth))) {
            return D3DERR_INVALIDCALL;
        }
        // The depth surface is used with the same samples as the back buffer, but may offer fewer
        // levels: quality 2 fails if the depth format has 2, even where the colour format has 4.
        DWORD depthLevels = 0;
        if (pp.MultiSampleType != D3DMULTISAMPLE_NONE &&
            (FAILED(CheckMultiSample(device, depth, pp.Windowed != FALSE, pp.MultiSampleType,
                                     &depthLevels)) ||
             pp.MultiSampleQuality >= depthLevels)) {
            return D3DERR_INVALIDCALL;
        }
    } else if ((pp.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) != 0) {
        // Without an automatic depth surface the discard flag has nothing to apply to, so the
        // combination is refused.
        return D3DERR_INVALIDCALL;
    }

    resolved = pp;
    return D3D_OK;
}

} // namespace d3d9
