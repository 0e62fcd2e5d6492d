/*
 * Provides the status bar control. InitCommonControlsEx registers its window class; StatusBarProc
 * then gives each bar a StatusBarModel at WM_NCCREATE and answers the SB_ messages from it. The
 * bar's place follows its parent: WM_CREATE and WM_SIZE both run LayOut, which derives the
 * rectangle from the parent's client size. WM_PAINT draws nothing here.
 */
#include "platform/win32/CommCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/system/WindowClientSize.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/detail/Controls.h"

using namespace win32detail;

namespace {

constexpr WPARAM kSimplePart = 255; // SB_SIMPLEID

// Lays the bar along the bottom of its parent's client area, full width.
void LayOut(HWND hWnd) {
    WindowRecord* bar = FindWindowRecord(hWnd);
    if (bar == nullptr) {
        return;
    }
    const WindowRecord* parent = FindWindowRecord(bar->Parent);
    if (parent == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    ClientSize(*parent, width, height);
    // In a client area of 800 by 600 the bar spans 0 to 800 across and ends at 600, with its top
    // kStatusBarHeight above that.
    bar->Rect = RECT{0, height - kStatusBarHeight, width, height};
    bar->NormalRect = bar->Rect;
    bar->ReportedWidth = width;
    bar->ReportedHeight = kStatusBarHeight;
    SetWindowClientSize(hWnd, static_cast<UINT>(width), static_cast<UINT>(kStatusBarHeight));
    RecordClientOrigins(*bar);
}

int BarWidth(HWND hWnd) {
    RECT client{};
    GetClientRect(hWnd, &client);
    return client.right;
}

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    // The caller must fill in dwSize with the exact structure size; otherwise nothing is
    // registered.
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    RegisterPredefinedClasses();
    // The predefined classes are registered on every valid call, the status bar only when this
    // flag is among those asked for.
    if ((picce->dwICC & ICC_BAR_CLASSES) != 0) {
        RegisterStatusBarClass();
        Table().CommonControls = true;
    }
    return TRUE;
}

namespace win32detail {

LRESULT StatusBarProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        WindowRecord* window = FindWindowRecord(hWnd);
        if (window != nullptr) {
            auto model = std::make_unique<StatusBarModel>();
            // A new bar has one part, so text for part 0 is accepted before any SB_SETPARTS.
            model->Parts.resize(1);
            window->Model = std::move(model);
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    // Without a model, as before WM_NCCREATE has run, there is nothing to answer from and the
    // default procedure takes the message.
    StatusBarModel* bar = ModelOf<StatusBarModel>(hWnd);
    if (bar == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    auto& parts = bar->Parts;
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        LayOut(hWnd);
        return 0;
    case WM_PAINT:
        return 0;
    case SB_SETPARTS: {
        const int* edges = reinterpret_cast<const int*>(lParam);
        if (wParam == 0 || wParam > static_cast<WPARAM>(kStatusBarMaxParts) || edges == nullptr) {
            return FALSE;
        }
        // Parts that remain keep their text and type: going from 3 parts to 2 drops only the last
        // one's. The caller's array must hold wParam edges.
        parts.resize(wParam);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i].Right = edges[i];
        }
        return TRUE;
    }
    case SB_GETPARTS: {
        int* edges = reinterpret_cast<int*>(lParam);
        if (edges != nullptr) {
            // wParam is the room in the caller's array, while the result is the full count: with 4
            // parts and wParam 2, two edges are written and 4 is returned.
            const std::size_t count = std::min<std::size_t>(wParam, parts.size());
            for (std::size_t i = 0; i < count; ++i) {
                edges[i] = parts[i].Right;
            }
        }
        return static_cast<LRESULT>(parts.size());
    }
    case SB_SETTEXTA: {
        // The low byte selects the part and the next byte holds the type: 0x0102 means part 2 with
        // type 0x0100.
        const WPARAM part = wParam & 0xFF;
        const char* text = reinterpret_cast<const char*>(lParam);
        if (part == kSimplePart) {
            bar->SimpleText = text != nullptr ? text : "";
            return TRUE;
        }
        if (part >= parts.size()) {
            return FALSE;
        }
        parts[part].Text = text != nullptr ? text : "";
        parts[part].Type = static_cast<WORD>(wParam & 0xFF00);
        return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
        const WPARAM part = wParam & 0xFF;
        const std::string* text = nullptr;
        WORD type = 0;
        // In simple mode part 0 answers with the simple text; the part's own text stays stored and
        // is read again once the mode is off.
        if (part == kSimplePart || (bar->Simple && part == 0)) {
            text = &bar->SimpleText;
        } else if (part < parts.size()) {
            text = &parts[part].Text;
            type = parts[part].Type;
        } else {
            return 0;
        }
        if (message == SB_GETTEXTA && lParam != 0) {
            std::memcpy(reinterpret_cast<char*>(lParam), text->c_str(), text->size() + 1);
        }
        // Length in the low word, type in the high word: a text of 5 bytes with type 0x0100 gives
        // 0x01000005.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(text->size()), type));
    }
    case SB_GETRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || wParam >= parts.size()) {
            return FALSE;
        }
        const int width = BarWidth(hWnd);
        // Only right edges are stored, so a part begins where the one before it ends, and a
        // negative edge reaches to the end of the bar. With edges 100, 250 and -1 on a bar 400
        // wide, part 1 is 100 to 250 and part 2 is 250 to 400.
        const int left = wParam == 0 ? 0 : parts[wParam - 1].Right;
        const int right = parts[wParam].Right < 0 ? width : parts[wParam].Right;
        *rect = RECT{left, 2, right, kStatusBarHeight};
        return TRUE;
    }
    case SB_GETBORDERS: {
        int* borders = reinterpret_cast<int*>(lParam);
        if (borders == nullptr) {
            return FALSE;
        }
        borders[0] = 0;
        // Matches the top of 2 that SB_GETRECT gives each part; the two must change together.
        borders[1] = 2;
        borders[2] = 2;
        return TRUE;
    }
    case SB_SIMPLE:
        bar->Simple = wParam != 0;
        return 0;
    case SB_SETMINHEIGHT:
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

} // namespace win32detail
