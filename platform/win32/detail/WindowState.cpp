/*
 * Keeps the one table of windows and classes and derives geometry, activation and focus from it.
 * Handles are turned into records through a locked lookup, and messages go out through Deliver,
 * which looks the handle up again at each call. Since a window procedure may change or destroy
 * windows, state is stored before a message is sent and checked again afterwards. Sizes and
 * origins come from the window rectangle less the frame insets, and ReportGeometry passes them to
 * the registries outside the table. DestroyAllWindows takes the whole state down without sending
 * messages.
 */
#include "platform/win32/detail/WindowState.h"

#include "platform/system/WindowClientOrigin.h"
#include "platform/system/WindowClientSize.h"
#include "platform/system/WindowSurface.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"

namespace win32detail {

namespace {

constexpr int kBorder = 1;      // SM_CXBORDER
constexpr int kEdge = 2;        // SM_CXEDGE
constexpr int kDialogFrame = 3; // SM_CXDLGFRAME: edge and border
constexpr int kSizeFrame = 4;   // SM_CXFRAME
constexpr int kCaption = 19;    // SM_CYCAPTION
constexpr int kMenu = 19;       // SM_CYMENU

} // namespace

WindowTable& Table() {
    // Built at the first call, which C++ makes thread-safe, so the table exists whichever caller
    // or thread comes first.
    static WindowTable table;
    return table;
}

WindowRecord* FindWindowRecord(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    WindowTable& table = Table();
    // The lock covers the lookup alone. The returned pointer is used after it is released, so it
    // holds only until the record is destroyed; look it up again after any message.
    std::lock_guard<std::mutex> guard(table.Lock);
    const auto it = table.Windows.find(hWnd);
    return it == table.Windows.end() ? nullptr : it->second.get();
}

bool WindowExists(HWND hWnd) {
    return FindWindowRecord(hWnd) != nullptr;
}

std::string LowerAscii(const char* text) {
    std::string lowered = text != nullptr ? text : "";
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

ClassRecord* FindClassRecord(LPCSTR name) {
    // A class may be named by an atom packed into the pointer; reading such a value as text would
    // touch an invalid address, so it is turned away first.
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    WindowTable& table = Table();
    const auto it = table.Classes.find(LowerAscii(name));
    return it == table.Classes.end() ? nullptr : it->second.get();
}

// Example: WS_CAPTION with WS_THICKFRAME and no menu gives frame 4 and top 4 + 19 = 23, thus {4,
// 23, 4, 4}. The frame kinds exclude each other, the thickest first; the client edge adds 2 on
// every side.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu) {
    int frame = 0;
    if ((style & WS_THICKFRAME) != 0) {
        frame = kSizeFrame;
    } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        frame = kDialogFrame;
    } else if ((style & WS_BORDER) != 0) {
        frame = kBorder;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        frame += kEdge;
    }
    int top = frame;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a test for
    // non-zero would give a caption to a window with just a border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        top += kCaption;
    }
    if (menu) {
        top += kMenu;
    }
    return RECT{frame, top, frame, frame};
}

void ClientSize(const WindowRecord& window, int& width, int& height) {
    if (window.Minimized) {
        width = 0;
        height = 0;
        return;
    }
    const RECT insets = FrameInsets(window.Style, window.ExStyle, window.HasMenu);
    width = window.Rect.right - window.Rect.left - insets.left - insets.right;
    height = window.Rect.bottom - window.Rect.top - insets.top - insets.bottom;
    // A rectangle smaller than its frame would give a negative size, so it is held at 0. Example:
    // width 6 with insets of 4 and 4 gives -2, reported as 0.
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
}

POINT ClientOrigin(const WindowRecord& window) {
    const RECT insets = FrameInsets(window.Style, window.ExStyle, window.HasMenu);
    POINT origin{window.Rect.left + insets.left, window.Rect.top + insets.top};
    // A child's rectangle is relative to its parent's client area, so the parents' origins are
    // added up to the top level. Example: a frameless child at (10, 20) in a parent with client
    // origin (104, 123) lies at (114, 143).
    if (window.Parent != nullptr) {
        if (const WindowRecord* parent = FindWindowRecord(window.Parent)) {
            const POINT parentOrigin = ClientOrigin(*parent);
            origin.x += parentOrigin.x;
            origin.y += parentOrigin.y;
        }
    }
    return origin;
}

void RecordClientOrigins(const WindowRecord& window) {
    SetWindowClientOrigin(window.Handle, ClientOrigin(window));
    for (const HWND child : window.Children) {
        if (const WindowRecord* inside = FindWindowRecord(child)) {
            RecordClientOrigins(*inside);
        }
    }
}

WindowRecord* TopLevelOf(WindowRecord* window) {
    while (window != nullptr && window->Parent != nullptr) {
        window = FindWindowRecord(window->Parent);
    }
    return window;
}

LRESULT Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || window->Proc == nullptr) {
        return 0;
    }
    // The procedure may destroy its own window, so the record is not touched after this call.
    return window->Proc(hWnd, message, wParam, lParam);
}

void ReportGeometry(HWND hWnd, WPARAM kind) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    ClientSize(*window, width, height);
    // A minimised window keeps its last size in the registry, although its WM_SIZE reports 0 x 0.
    if (!window->Minimized) {
        SetWindowClientSize(hWnd, static_cast<UINT>(width), static_cast<UINT>(height));
    }
    // Must come before the size comparison: a plain move changes the origin but not the size, and
    // would otherwise go unrecorded.
    RecordClientOrigins(*window);
    if (width == window->ReportedWidth && height == window->ReportedHeight) {
        return;
    }
    // Stored before sending, so a WM_SIZE handler that leads back here with the same size returns
    // early instead of recursing. The initial -1 lets even a first size of 0 x 0 be reported.
    window->ReportedWidth = width;
    window->ReportedHeight = height;
    Deliver(hWnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

namespace {

// A window counts as inside itself. The walk follows Parent and ends at a top-level window,
// because the lookup of null gives null.
bool IsInside(HWND hWnd, HWND ancestor) {
    for (WindowRecord* window = FindWindowRecord(hWnd); window != nullptr;
         window = FindWindowRecord(window->Parent)) {
        if (window->Handle == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void Activate(HWND hWnd) {
    WindowTable& table = Table();
    WindowRecord* top = TopLevelOf(FindWindowRecord(hWnd));
    const HWND newActive = top != nullptr ? top->Handle : nullptr;
    const HWND oldActive = table.Active;
    if (newActive == oldActive) {
        return;
    }
    // Set before the messages, so handlers see the new state and a nested Activate for the same
    // window returns at once.
    table.Active = newActive;
    if (const WindowRecord* old = FindWindowRecord(oldActive)) {
        Deliver(oldActive, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->Minimized ? 1 : 0),
                reinterpret_cast<LPARAM>(newActive));
    }
    // The WM_ACTIVATE handler of the old window may have activated another one; the new window is
    // then not told it is active.
    if (newActive != nullptr && table.Active == newActive) {
        const WindowRecord* now = FindWindowRecord(newActive);
        Deliver(newActive, WM_ACTIVATE,
                MAKEWPARAM(WA_ACTIVE, now != nullptr && now->Minimized ? 1 : 0),
                reinterpret_cast<LPARAM>(oldActive));
    }
    // The focus follows the activation.
    const HWND focus = table.Focus;
    if (newActive == nullptr) {
        if (focus != nullptr) {
            table.Focus = nullptr;
            Deliver(focus, WM_KILLFOCUS, 0, 0);
        }
    } else if (table.Active == newActive && (focus == nullptr || !IsInside(focus, newActive))) {
        table.Focus = newActive;
        if (focus != nullptr) {
            Deliver(focus, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newActive), 0);
        }
        Deliver(newActive, WM_SETFOCUS, reinterpret_cast<WPARAM>(focus), 0);
    }
}

void DropFocusWithin(HWND hWnd) {
    WindowTable& table = Table();
    const HWND focus = table.Focus;
    if (focus == nullptr || !IsInside(focus, hWnd)) {
        return;
    }
    // Cleared before the message, so the handler already finds that no window has the focus.
    table.Focus = nullptr;
    Deliver(focus, WM_KILLFOCUS, 0, 0);
}

void DestroyAllWindows() {
    WindowTable& table = Table();
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
    {
        std::lock_guard<std::mutex> guard(table.Lock);
        // The map is emptied under the lock but torn down outside it. Other threads find no window
        // from here on, while the records live on in the local map.
        windows.swap(table.Windows);
    }
    for (auto& [handle, window] : windows) {
        ForgetWindowClientSize(handle);
        ForgetWindowClientOrigin(handle);
        ForgetWindowSurface(handle);
        if (window->Sdl != nullptr) {
            // The SDL window is hidden, not destroyed, because a GL context may still be bound to
            // it.
            RetireSdlWindow(window->Sdl);
        }
    }
    // Records go before classes, because each holds a plain pointer to its ClassRecord.
    windows.clear();
    table.TopLevels.clear();
    for (auto it = table.Classes.begin(); it != table.Classes.end();) {
        if (it->second->Predefined) {
            // Predefined classes stay registered; their count restarts at 0, as all their windows
            // are gone.
            it->second->WindowCount = 0;
            ++it;
        } else {
            it = table.Classes.erase(it);
        }
    }
    table.Focus = nullptr;
    table.Active = nullptr;
    table.Capture = nullptr;
    Queue().Clear();
}

} // namespace win32detail
