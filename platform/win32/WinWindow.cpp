/*
 * Implements the Win32 window calls over a shared in-memory table of window and class records,
 * with an SDL window behind a top-level non-dialog window when a real display exists. A typical
 * call looks the handle up, changes the record, brings SDL and the recorded client geometry in
 * line, and then tells the window procedure through Deliver. That procedure may destroy windows
 * while it handles a message, so a record pointer is good just until the next delivery and has to
 * be looked up again by handle. Focus, Active and Capture are kept in the same table, which is why
 * destroying, hiding and disabling a window also have to let go of them.
 */
#include "platform/win32/WinWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/system/WindowClientOrigin.h"
#include "platform/system/WindowClientSize.h"
#include "platform/system/WindowSurface.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/Controls.h"
#include "platform/win32/detail/DisplayModes.h"
#include "platform/win32/detail/FrameLimit.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

namespace {

// The outer size, frame included, that a top-level window gets when its width is CW_USEDEFAULT.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Handles come from a counter that is not wound back when a window goes, so a stale handle does
// not come to name a later window.
HWND NewHandle() {
    WindowTable& table = Table();
    table.NextHandle += 4;
    return reinterpret_cast<HWND>(table.NextHandle);
}

// Compares with the class name as registered. Dialog windows get no SDL window of their own, and
// creating, showing or moving one does not activate it from here.
bool IsDialogClass(const WindowRecord& window) {
    return window.Class != nullptr && window.Class->Name == kDialogClassName;
}

// The client position of a window as WM_MOVE reports it: screen coordinates for a top-level
// window, the parent's client coordinates for a child.
LPARAM MovePosition(const WindowRecord& window) {
    // A child whose client area starts at screen (110, 100), in a parent whose client area starts
    // at (100, 80), reports (10, 20).
    POINT origin = ClientOrigin(window);
    if (window.Parent != nullptr) {
        if (const WindowRecord* parent = FindWindowRecord(window.Parent)) {
            const POINT parentOrigin = ClientOrigin(*parent);
            origin.x -= parentOrigin.x;
            origin.y -= parentOrigin.y;
        }
    }
    // The casts keep the low 16 bits, so a negative coordinate travels in two's complement: -5 is
    // packed as 0xFFFB, and the receiver has to sign-extend it to get -5 back.
    return MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y));
}

// Keeps the SDL window of a top-level window on its client area.
void SyncSdlGeometry(const WindowRecord& window) {
    // A minimised window counts as having an empty client area, so pushing its geometry would
    // shrink the SDL window to nothing. ShowWindow calls this again once the window is restored.
    if (window.Sdl == nullptr || window.Minimized) {
        return;
    }
    int width = 0;
    int height = 0;
    ClientSize(window, width, height);
    const POINT origin = ClientOrigin(window);
    SetSdlGeometry(window.Sdl, origin.x, origin.y, width, height);
}

// Minimised is tested first because both flags can be set: ShowWindow leaves Maximized on when it
// minimises a maximised window.
WPARAM SizeKind(const WindowRecord& window) {
    if (window.Minimized) {
        return SIZE_MINIMIZED;
    }
    return window.Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Lets the frame hang over the edges of the screen, or of the parent's client area for a child.
// The top edge is moved out by the bottom inset, not the top one, so that the caption stays in
// view. With a 4-pixel frame on a 640x480 screen the result is (-4, -4) to (644, 484), the 648x488
// that GetSystemMetrics gives for a maximised window.
RECT MaximizedRect(const WindowRecord& window) {
    int width = 0;
    int height = 0;
    if (window.Parent != nullptr) {
        if (const WindowRecord* parent = FindWindowRecord(window.Parent)) {
            ClientSize(*parent, width, height);
        }
    } else {
        ScreenSize(width, height);
    }
    const RECT insets = FrameInsets(window.Style, window.ExStyle, window.HasMenu);
    return RECT{-insets.left, -insets.bottom, width + insets.right, height + insets.bottom};
}

// Switches WS_VISIBLE and sends WM_SHOWWINDOW on a real change; asking for the present state does
// nothing. The style is changed before the message, so a handler that calls IsWindowVisible
// already sees the new bit. The reference passed in may be dead when this returns.
void SetVisible(WindowRecord& window, bool visible) {
    const bool was = (window.Style & WS_VISIBLE) != 0;
    if (was == visible) {
        return;
    }
    if (visible) {
        window.Style |= WS_VISIBLE;
    } else {
        window.Style &= ~WS_VISIBLE;
    }
    const HWND handle = window.Handle;
    Deliver(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the record is fetched afresh
    // before its SDL window is touched.
    WindowRecord* after = FindWindowRecord(handle);
    if (after != nullptr && after->Sdl != nullptr) {
        ShowSdlWindow(after->Sdl, visible ? 0 : -1);
    }
}

// Forgets a destroyed window: registries, parent's list, class count, queue, table entry.
void RemoveWindow(HWND hWnd) {
    WindowTable& table = Table();
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return;
    }
    ForgetWindowClientSize(hWnd);
    ForgetWindowClientOrigin(hWnd);
    ForgetWindowSurface(hWnd);
    if (window->Sdl != nullptr) {
        RetireSdlWindow(window->Sdl);
    }
    if (WindowRecord* parent = FindWindowRecord(window->Parent)) {
        std::erase(parent->Children, hWnd);
    }
    // Finds nothing for a child, which is listed under its parent instead.
    std::erase(table.TopLevels, hWnd);
    if (window->Class != nullptr) {
        // UnregisterClassA refuses a class while this count is above zero, so it has to drop once
        // for each window created.
        --window->Class->WindowCount;
    }
    if (table.Focus == hWnd) {
        table.Focus = nullptr;
    }
    if (table.Active == hWnd) {
        table.Active = nullptr;
    }
    if (table.Capture == hWnd) {
        table.Capture = nullptr;
    }
    Queue().RemoveWindow(hWnd);
    // Declared outside the locked block so that the record is freed after the lock is released;
    // under the lock it is just moved out of the map.
    std::unique_ptr<WindowRecord> gone;
    {
        std::lock_guard<std::mutex> guard(table.Lock);
        const auto it = table.Windows.find(hWnd);
        if (it != table.Windows.end()) {
            gone = std::move(it->second);
            table.Windows.erase(it);
        }
    }
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
    // The predefined classes go in first, so a program that registers one of their names is
    // refused as for any name already taken.
    RegisterPredefinedClasses();
    // An integer in place of the name is refused too, since a new class needs text to be stored
    // and looked up by.
    if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr ||
        lpWndClass->lpszClassName == nullptr || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        lpWndClass->lpszClassName[0] == '\0') {
        return 0;
    }
    WindowTable& table = Table();
    // The lower-case form is the lookup key, while the record keeps the caller's spelling. After
    // "MyWnd" is registered, "MYWND" is refused as a duplicate.
    const std::string key = LowerAscii(lpWndClass->lpszClassName);
    if (table.Classes.count(key) != 0) {
        return 0;
    }
    auto record = std::make_unique<ClassRecord>();
    record->Name = lpWndClass->lpszClassName;
    record->Info = *lpWndClass;
    // The caller's strings may not outlive this call, so the record keeps copies and its Info
    // points at those. An integer menu id is no pointer to text and stays as it is.
    if (lpWndClass->lpszMenuName != nullptr && !IS_INTRESOURCE(lpWndClass->lpszMenuName)) {
        record->MenuName = lpWndClass->lpszMenuName;
        record->Info.lpszMenuName = record->MenuName.c_str();
    }
    // The pointer into Name stays good because the record lives on the heap: moving the unique_ptr
    // into the map does not move the string.
    record->Info.lpszClassName = record->Name.c_str();
    record->Atom = table.NextAtom++;
    // Read out before the record is moved into the map, after which the local pointer is empty.
    const ATOM atom = record->Atom;
    table.Classes.emplace(key, std::move(record));
    return atom;
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
    ClassRecord* record = FindClassRecord(lpClassName);
    // Windows hold a plain pointer to their class record, so erasing a class that still has
    // windows would leave those pointers dangling. Predefined classes stay registered whatever
    // their count.
    if (record == nullptr || record->Predefined || record->WindowCount > 0) {
        return FALSE;
    }
    Table().Classes.erase(LowerAscii(lpClassName));
    return TRUE;
}

// The predefined classes are registered first, so they can be queried before the program has
// registered or created anything. The name pointers in the result refer to the class record's own
// strings and are good until that class is unregistered.
BOOL GetClassInfoA(HINSTANCE, LPCSTR lpClassName, WNDCLASSA* lpWndClass) {
    RegisterPredefinedClasses();
    const ClassRecord* record = FindClassRecord(lpClassName);
    if (record == nullptr || lpWndClass == nullptr) {
        return FALSE;
    }
    *lpWndClass = record->Info;
    return TRUE;
}

// Builds the record, enters it in the table, and only then sends messages, because a window
// procedure may use its handle with the other calls as early as WM_NCCREATE. The handle is
// returned if the window is still there when the last message has been handled.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    RegisterPredefinedClasses();
    ClassRecord* windowClass = FindClassRecord(lpClassName);
    if (windowClass == nullptr) {
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    WindowRecord* parent = FindWindowRecord(hWndParent);
    // A handle given as parent has to exist even for a top-level window, where it names the owner.
    // A child cannot do without one.
    if ((hWndParent != nullptr && parent == nullptr) || (child && parent == nullptr)) {
        return nullptr;
    }
    // A default X decides for both coordinates: whatever was passed as Y is dropped.
    if (X == CW_USEDEFAULT) {
        X = 0;
        Y = 0;
    }
    // The width likewise decides for the height. A child with default size starts as 0 by 0 and
    // has to be sized later.
    if (nWidth == CW_USEDEFAULT) {
        nWidth = child ? 0 : kDefaultWidth;
        nHeight = child ? 0 : kDefaultHeight;
    }
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);

    WindowTable& table = Table();
    auto record = std::make_unique<WindowRecord>();
    WindowRecord& window = *record;
    window.Handle = NewHandle();
    window.Class = windowClass;
    window.Proc = windowClass->Info.lpfnWndProc;
    // WS_VISIBLE is held back here and put in at the end through SetVisible, which would otherwise
    // see no change and send no WM_SHOWWINDOW.
    window.Style = dwStyle & ~WS_VISIBLE;
    window.ExStyle = dwExStyle;
    window.Instance = hInstance;
    window.Text = lpWindowName != nullptr ? lpWindowName : "";
    window.Rect = RECT{X, Y, X + nWidth, Y + nHeight};
    // The rectangle to go back to when the window is restored from minimised or maximised.
    window.NormalRect = window.Rect;
    // The same two arguments mean different things by style. For a child, hWndParent is the parent
    // and hMenu carries the control id; for a top-level window they are the owner and the menu. A
    // menu named by the class also counts, as it takes room from the client area.
    if (child) {
        window.Parent = hWndParent;
        window.Id = reinterpret_cast<LONG_PTR>(hMenu);
    } else {
        window.Owner = hWndParent;
        window.HasMenu = hMenu != nullptr || windowClass->Info.lpszMenuName != nullptr;
    }
    // The record is about to be moved into the table. The reference to it stays good, as the
    // object itself does not move, but just until the first message below.
    const HWND handle = window.Handle;
    {
        std::lock_guard<std::mutex> guard(table.Lock);
        table.Windows.emplace(handle, std::move(record));
    }
    ++windowClass->WindowCount;
    if (child) {
        // The parent pointer from the start is still usable, since no message has been delivered
        // in between.
        parent->Children.push_back(handle);
    } else {
        table.TopLevels.push_back(handle);
        InstallFrameLimit();
    }

    // The SDL window: one per top-level window with a display; children share it.
    if (!child && !IsDialogClass(window) && EnsureVideo() && HasRealDisplay()) {
        int width = 0;
        int height = 0;
        ClientSize(window, width, height);
        const POINT origin = ClientOrigin(window);
        window.Sdl = CreateSdlWindow(window.Text, origin.x, origin.y, width, height, dwStyle);
        window.SdlId = SdlWindowId(window.Sdl);
    }
    // A child finds the SDL window of its top-level ancestor here. Without a display, or under a
    // dialog that has no SDL window, no surface is recorded.
    if (WindowRecord* top = TopLevelOf(&window); top != nullptr && top->Sdl != nullptr) {
        SetWindowSurface(handle, top->Sdl);
    }
    {
        int width = 0;
        int height = 0;
        // Recorded before the first message, so that code run from WM_NCCREATE or WM_CREATE can
        // already ask for the client size and origin.
        ClientSize(window, width, height);
        SetWindowClientSize(handle, static_cast<UINT>(width), static_cast<UINT>(height));
        SetWindowClientOrigin(handle, ClientOrigin(window));
    }

    // Carries the position and size after defaults and clamping, but the style as the caller gave
    // it, WS_VISIBLE included. The name pointers are the caller's own.
    CREATESTRUCTA create{};
    create.lpCreateParams = lpParam;
    create.hInstance = hInstance;
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cy = nHeight;
    create.cx = nWidth;
    create.y = Y;
    create.x = X;
    create.style = static_cast<LONG>(dwStyle);
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;
    // WM_NCCREATE refuses with 0 and WM_CREATE with -1. After a refused WM_NCCREATE the second
    // message is not sent, yet the window still goes through DestroyWindow, so its procedure can
    // see WM_DESTROY without having seen WM_CREATE.
    if (Deliver(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0 ||
        Deliver(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    WindowRecord* created = FindWindowRecord(handle);
    // The procedure may have destroyed its own window while still answering success.
    if (created == nullptr) {
        return nullptr;
    }
    ReportGeometry(handle, SIZE_RESTORED);
    if ((created = FindWindowRecord(handle)) == nullptr) {
        return nullptr;
    }
    Deliver(handle, WM_MOVE, 0, MovePosition(*created));
    // Tests the argument, not the record, from which the bit was removed above.
    if ((dwStyle & WS_VISIBLE) != 0) {
        if ((created = FindWindowRecord(handle)) != nullptr) {
            SetVisible(*created, true);
            if (!child && !IsDialogClass(*created)) {
                Activate(handle);
            }
        }
    }
    // Showing and activating run the window procedure too, so the handle is checked a last time.
    return IsWindow(handle) ? handle : nullptr;
}

HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                   int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent,
                           hMenu, hInstance, lpParam);
}

BOOL DestroyWindow(HWND hWnd) {
    WindowRecord* window = FindWindowRecord(hWnd);
    // The Destroying flag stops recursion: a WM_DESTROY handler that calls DestroyWindow on its
    // own window gets FALSE and the teardown under way carries on.
    if (window == nullptr || window->Destroying) {
        return FALSE;
    }
    window->Destroying = true;
    WindowTable& table = Table();
    if (table.Capture == hWnd) {
        table.Capture = nullptr;
    }
    // Hidden at once, so the window is off the screen while its procedure cleans up. The SDL
    // window itself is given up later, in RemoveWindow.
    if (window->Sdl != nullptr) {
        ShowSdlWindow(window->Sdl, -1);
    }
    // Windows owned by this one (dialogs over it) go first.
    const std::vector<HWND> topLevels = table.TopLevels;
    // Walks a copy, since a nested DestroyWindow erases from the table's own list. The copy holds
    // handles, and one may already be gone when its turn comes, hence the lookup.
    for (const HWND other : topLevels) {
        const WindowRecord* owned = FindWindowRecord(other);
        if (owned != nullptr && owned->Owner == hWnd) {
            DestroyWindow(other);
        }
    }
    // An active owned window that goes hands the activation, and with it the keyboard, back to
    // its owner when that is shown and enabled (a popup over the game's window closing gives
    // the game the keys again); otherwise the focus leaves it and none has it then.
    if (table.Active == hWnd) {
        // Looked up again because destroying the owned windows has run window procedures.
        const WindowRecord* gone = FindWindowRecord(hWnd);
        const WindowRecord* owner = gone != nullptr ? FindWindowRecord(gone->Owner) : nullptr;
        // An owner that is itself being destroyed is passed over. Closing a game window also
        // closes its dialogs through the loop above, and they must not activate the window that is
        // going.
        if (owner != nullptr && !owner->Destroying && (owner->Style & WS_VISIBLE) != 0 &&
            (owner->Style & WS_DISABLED) == 0) {
            Activate(owner->Handle);
        }
    }
    DropFocusWithin(hWnd);
    Deliver(hWnd, WM_DESTROY, 0, 0);
    if ((window = FindWindowRecord(hWnd)) == nullptr) {
        return TRUE;
    }
    // A copy again, as a child takes itself out of this list in RemoveWindow. The children go
    // after the parent's WM_DESTROY, so that handler can still read their state.
    const std::vector<HWND> children = window->Children;
    for (const HWND child : children) {
        DestroyWindow(child);
    }
    // The last message, sent when the children are gone but while the handle still finds its
    // record, so the procedure can free what it keeps in the window's user data.
    Deliver(hWnd, WM_NCDESTROY, 0, 0);
    RemoveWindow(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    return WindowExists(hWnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    // Needed apart from the loop, which would answer TRUE for an unknown handle by not running at
    // all.
    if (window == nullptr) {
        return FALSE;
    }
    // Climbs through parents, not owners, so a dialog can count as visible while its owner is
    // hidden.
    for (; window != nullptr; window = FindWindowRecord(window->Parent)) {
        if ((window->Style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL IsIconic(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    return window != nullptr && window->Minimized ? TRUE : FALSE;
}

// A window minimised from the maximised state keeps both flags, so IsIconic and IsZoomed both
// answer TRUE for it.
BOOL IsZoomed(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    return window != nullptr && window->Maximized ? TRUE : FALSE;
}

HWND GetParent(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return nullptr;
    }
    // A top-level window has no parent, so its owner is answered instead, which is null when it
    // has none.
    return window->Parent != nullptr ? window->Parent : window->Owner;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    // Climbs from hWnd towards the top. A window is not its own child, and one that is merely
    // owned by hWndParent does not count.
    const WindowRecord* window = FindWindowRecord(hWnd);
    while (window != nullptr && window->Parent != nullptr) {
        if (window->Parent == hWndParent) {
            return TRUE;
        }
        window = FindWindowRecord(window->Parent);
    }
    return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (window->Style & WS_DISABLED) != 0;
    if (bEnable != FALSE) {
        window->Style &= ~WS_DISABLED;
    } else {
        window->Style |= WS_DISABLED;
    }
    // True on a real change alone. Enabling a disabled window compares true with false and sends
    // WM_ENABLE; disabling it once more compares true with true and sends nothing.
    if (wasDisabled != (bEnable == FALSE)) {
        if (bEnable == FALSE) {
            // A disabled window must not keep the keyboard, so the focus leaves it and its
            // descendants before WM_ENABLE is sent.
            DropFocusWithin(hWnd);
        }
        Deliver(hWnd, WM_ENABLE, bEnable != FALSE ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

// Works in two stages: the switch updates flags, rectangle and visibility and notes what is left
// to do, then the code after it brings SDL in line, reports the size and moves the activation. The
// second stage looks the record up again because SetVisible has sent a message.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = (window->Style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    // Worked out now, while the record is known to exist.
    const bool topLevel = window->Parent == nullptr && !IsDialogClass(*window);
    bool activate = false;
    bool deactivate = false;
    // The code for ShowSdlWindow: 1 minimises, 2 maximises, 3 restores. Here 0 means that the
    // state did not change, so no geometry has to be reported.
    int sdlHow = 0;
    switch (nCmdShow) {
    case SW_HIDE:
        SetVisible(*window, false);
        deactivate = true;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        // Both flags are cleared together, so a window minimised from maximised goes straight back
        // to its normal rectangle and not to the maximised one.
        if (window->Minimized || window->Maximized) {
            window->Minimized = false;
            window->Maximized = false;
            window->Rect = window->NormalRect;
            sdlHow = 3;
        }
        SetVisible(*window, true);
        activate = nCmdShow != SW_SHOWNOACTIVATE;
        break;
    case SW_SHOW:
        SetVisible(*window, true);
        activate = true;
        break;
    case SW_SHOWNA:
        SetVisible(*window, true);
        break;
    case SW_SHOWMAXIMIZED:
        if (!window->Maximized) {
            // Rect is saved just when it is the normal rectangle. For a minimised window that was
            // done when it was minimised.
            if (!window->Minimized) {
                window->NormalRect = window->Rect;
            }
            window->Minimized = false;
            window->Maximized = true;
            window->Rect = MaximizedRect(*window);
            sdlHow = 2;
        }
        SetVisible(*window, true);
        activate = true;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // Rect is left as it is, and GetWindowRect makes it look empty. If the window is
        // maximised, NormalRect already holds the rectangle to restore, and saving Rect here would
        // overwrite it with the full-screen one.
        if (!window->Minimized) {
            if (!window->Maximized) {
                window->NormalRect = window->Rect;
            }
            window->Minimized = true;
            sdlHow = 1;
        }
        SetVisible(*window, true);
        // Of the minimising commands, SW_SHOWMINIMIZED alone activates the window; the others take
        // the activation away if the window has it.
        activate = nCmdShow == SW_SHOWMINIMIZED;
        deactivate = !activate;
        break;
    // An unknown command changes nothing.
    default:
        return wasVisible;
    }
    if ((window = FindWindowRecord(hWnd)) == nullptr) {
        return wasVisible;
    }
    if (window->Sdl != nullptr && sdlHow != 0) {
        ShowSdlWindow(window->Sdl, sdlHow);
    }
    // Reported after flags and rectangle are final, so that a WM_SIZE handler that asks for the
    // client area gets the new one.
    if (sdlHow != 0) {
        SyncSdlGeometry(*window);
        ReportGeometry(hWnd, SizeKind(*window));
    }
    // Hiding or minimising a window that is not the active one leaves the activation alone.
    // Children and dialogs are not activated here; hiding one just takes the focus out of it.
    if (topLevel && activate) {
        Activate(hWnd);
    } else if (topLevel && deactivate && Table().Active == hWnd) {
        Activate(nullptr);
    } else if (!topLevel && nCmdShow == SW_HIDE) {
        DropFocusWithin(hWnd);
    }
    return wasVisible;
}

// Paints whenever it is called, as no invalid region is kept. Just the window's own WS_VISIBLE bit
// is tested, so a child under a hidden parent is still sent WM_PAINT.
BOOL UpdateWindow(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    if ((window->Style & WS_VISIBLE) != 0) {
        Deliver(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Records nothing, so it does not cause a later WM_PAINT. A null handle is accepted as well.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
    return hWnd == nullptr || WindowExists(hWnd) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongA(HWND hWnd, int nIndex) {
    return GetWindowLongPtrA(hWnd, nIndex);
}

LONG_PTR SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowLongPtrA(hWnd, nIndex, dwNewLong);
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (nIndex) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->Proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->Instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->Parent != nullptr ? window->Parent
                                                                    : window->Owner);
    case GWL_ID:
        return window->Id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->Style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->ExStyle);
    case GWL_USERDATA:
        return window->UserData;
    default:
        break;
    }
    // An index not handled above may belong to a dialog. The null pointer asks DialogLong for a
    // read; SetWindowLongPtrA passes the new value there. The answer stays 0 if nothing fills it
    // in.
    LONG_PTR value = 0;
    DialogLong(*window, nIndex, nullptr, value);
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return 0;
    }
    LONG_PTR previous = 0;
    switch (nIndex) {
    case GWL_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->Proc);
        // A null procedure is ignored, so the window keeps one that messages can go to. The
        // current procedure is answered either way.
        if (dwNewLong != 0) {
            window->Proc = reinterpret_cast<WNDPROC>(dwNewLong);
        }
        return previous;
    case GWL_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(window->Instance);
        window->Instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return previous;
    case GWL_ID:
        previous = window->Id;
        window->Id = dwNewLong;
        return previous;
    case GWL_STYLE: {
        previous = static_cast<LONG_PTR>(window->Style);
        // Stored whole and not through SetVisible or EnableWindow, so a changed WS_VISIBLE or
        // WS_DISABLED bit sends no WM_SHOWWINDOW or WM_ENABLE from here.
        window->Style = static_cast<DWORD>(dwNewLong);
        if (window->Sdl != nullptr) {
            ApplySdlStyle(window->Sdl, window->Style);
        }
        int width = 0;
        int height = 0;
        // The style decides how thick the frame is, so the same outer rectangle can now have
        // another client size and origin. Both are recorded anew for code that reads them without
        // asking the window.
        ClientSize(*window, width, height);
        SetWindowClientSize(hWnd, static_cast<UINT>(width), static_cast<UINT>(height));
        RecordClientOrigins(*window);
        return previous;
    }
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(window->ExStyle);
        window->ExStyle = static_cast<DWORD>(dwNewLong);
        RecordClientOrigins(*window);
        return previous;
    case GWL_USERDATA:
        previous = window->UserData;
        window->UserData = dwNewLong;
        return previous;
    default:
        break;
    }
    DialogLong(*window, nIndex, &dwNewLong, previous);
    return previous;
}

ULONG_PTR GetClassLongA(HWND hWnd, int nIndex) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || window->Class == nullptr) {
        return 0;
    }
    const WNDCLASSA& info = window->Class->Info;
    switch (nIndex) {
    // There is one icon per class, so the large and the small index read and, in SetClassLongA,
    // replace the same handle.
    case GCL_HICON:
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(info.hIcon);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(info.hCursor);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(info.hbrBackground);
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(info.lpfnWndProc);
    case GCL_STYLE:
        return info.style;
    case GCL_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(info.lpszMenuName);
    default:
        return 0;
    }
}

// Changes the class record shared by every window of that class, not just the one whose handle is
// given.
ULONG_PTR SetClassLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || window->Class == nullptr) {
        return 0;
    }
    // Read before the switch overwrites the field.
    const ULONG_PTR previous = GetClassLongA(hWnd, nIndex);
    WNDCLASSA& info = window->Class->Info;
    switch (nIndex) {
    case GCL_HICON:
    case GCL_HICONSM:
        info.hIcon = reinterpret_cast<HICON>(dwNewLong);
        break;
    case GCL_HCURSOR:
        info.hCursor = reinterpret_cast<HCURSOR>(dwNewLong);
        break;
    case GCL_HBRBACKGROUND:
        info.hbrBackground = reinterpret_cast<HBRUSH>(dwNewLong);
        break;
    case GCL_WNDPROC:
        // Affects windows created later. Existing ones took their own copy of the procedure at
        // creation and keep it. Null is ignored.
        if (dwNewLong != 0) {
            info.lpfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong);
        }
        break;
    case GCL_STYLE:
        info.style = static_cast<UINT>(dwNewLong);
        break;
    // GCL_MENUNAME ends here as well: it can be read but not replaced.
    default:
        return 0;
    }
    return previous;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    RECT rect = window->Rect;
    if (window->Minimized) {
        // Nothing of a minimised window shows on the screen: an empty rectangle at its place.
        rect.right = rect.left;
        rect.bottom = rect.top;
    }
    // A child's Rect is in its parent's client coordinates. With the parent's client area at
    // screen (104, 123), a child at (10, 20) to (60, 50) is answered as (114, 143) to (164, 173).
    if (const WindowRecord* parent = FindWindowRecord(window->Parent)) {
        const POINT origin = ClientOrigin(*parent);
        rect.left += origin.x;
        rect.right += origin.x;
        rect.top += origin.y;
        rect.bottom += origin.y;
    }
    *lpRect = rect;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    int width = 0;
    int height = 0;
    ClientSize(*window, width, height);
    *lpRect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (lpRect == nullptr) {
        return FALSE;
    }
    // The insets are thicknesses per side, not a rectangle. With 4, 23, 4 and 4 for left, top,
    // right and bottom, a client rectangle (0, 0) to (640, 480) grows to (-4, -23) to (644, 484).
    const RECT insets = FrameInsets(dwStyle, dwExStyle, bMenu != FALSE);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

// Passes SWP_NOACTIVATE, so moving a window this way does not make it the active one.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint != FALSE ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const RECT before = window->Rect;
    RECT rect = before;
    if ((uFlags & SWP_NOMOVE) == 0) {
        // Right and bottom are worked out first, while left and top still hold the old values.
        // Moving (10, 10) to (110, 60) to X = 50 gives right = 50 + 100 = 150; setting left first
        // would lose the width.
        rect.right = X + (rect.right - rect.left);
        rect.bottom = Y + (rect.bottom - rect.top);
        rect.left = X;
        rect.top = Y;
    }
    // Measured from the corner that the move has just set, so one call can move and size. Negative
    // sizes become 0.
    if ((uFlags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    window->Rect = rect;
    // The restore rectangle follows the window just in its normal state; a move while it is
    // minimised or maximised does not change where it returns to.
    if (!window->Minimized && !window->Maximized) {
        window->NormalRect = rect;
    }
    // Showing wins if both flags are given.
    if ((uFlags & SWP_SHOWWINDOW) != 0) {
        SetVisible(*window, true);
    } else if ((uFlags & SWP_HIDEWINDOW) != 0) {
        SetVisible(*window, false);
    }
    if ((window = FindWindowRecord(hWnd)) == nullptr) {
        return TRUE;
    }
    SyncSdlGeometry(*window);
    // Sent when the top left corner really changed; a pure resize sends no WM_MOVE.
    if (rect.left != before.left || rect.top != before.top) {
        Deliver(hWnd, WM_MOVE, 0, MovePosition(*window));
    }
    if ((window = FindWindowRecord(hWnd)) == nullptr) {
        return TRUE;
    }
    ReportGeometry(hWnd, SizeKind(*window));
    if ((window = FindWindowRecord(hWnd)) != nullptr && window->Parent == nullptr &&
        !IsDialogClass(*window) && (uFlags & SWP_NOACTIVATE) == 0 &&
        (window->Style & WS_VISIBLE) != 0) {
        Activate(hWnd);
    }
    return TRUE;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!WindowExists(hWnd)) {
        return FALSE;
    }
    Deliver(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString));
    return TRUE;
}

// The window procedure supplies the text and the count, so a procedure that handles WM_GETTEXT
// itself decides what is returned.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!WindowExists(hWnd) || lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    return static_cast<int>(Deliver(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                    reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    if (!WindowExists(hWnd)) {
        return 0;
    }
    return static_cast<int>(Deliver(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND SetFocus(HWND hWnd) {
    WindowTable& table = Table();
    const HWND previous = table.Focus;
    if (hWnd == nullptr) {
        // Cleared before the message, so a WM_KILLFOCUS handler that calls GetFocus already gets
        // null.
        table.Focus = nullptr;
        if (previous != nullptr) {
            Deliver(previous, WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return nullptr;
    }
    // Activating the top-level window can itself move the focus and run handlers. For this reason
    // the focus is read again below, while the value from before the activation is what the caller
    // gets.
    if (WindowRecord* top = TopLevelOf(window); top != nullptr && !IsDialogClass(*top)) {
        Activate(top->Handle);
    }
    const HWND before = table.Focus;
    // The activation may already have put the focus on this window, and a second WM_SETFOCUS would
    // be one too many.
    if (before == hWnd) {
        return previous;
    }
    // Set before both messages so that handlers see the new owner of the focus. WM_KILLFOCUS names
    // the window that gains it, WM_SETFOCUS the one that lost it.
    table.Focus = hWnd;
    if (before != nullptr) {
        Deliver(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    Deliver(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
    return previous;
}

HWND GetFocus() {
    return Table().Focus;
}

BOOL SetForegroundWindow(HWND hWnd) {
    WindowRecord* top = TopLevelOf(FindWindowRecord(hWnd));
    if (top == nullptr) {
        return FALSE;
    }
    if (top->Sdl != nullptr) {
        RaiseSdlWindow(top->Sdl);
    }
    // Comes last because its messages may free the record that top points at.
    Activate(top->Handle);
    return TRUE;
}

// The layer keeps one active window for both questions, so this and GetActiveWindow give the same
// answer.
HWND GetForegroundWindow() {
    return Table().Active;
}

HWND GetActiveWindow() {
    return Table().Active;
}

int GetSystemMetrics(int nIndex) {
    int width = 0;
    int height = 0;
    // Asked on each call, so a change of display mode shows in the next answer.
    ScreenSize(width, height);
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return height;
    case SM_CYFULLSCREEN:
        // The screen less one caption of SM_CYCAPTION height: 480 gives 461.
        return height - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVSCROLL:
        return 17;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXMAXIMIZED:
        // The sizing frame hangs over on both sides, as MaximizedRect lays it out: a width of 640
        // gives 648.
        return width + 2 * 4;
    case SM_CYMAXIMIZED:
        return height + 2 * 4;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    // With the client area at screen (104, 123), the screen point (110, 130) becomes (6, 7).
    // ClientToScreen adds the same origin back.
    const POINT origin = ClientOrigin(*window);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    const POINT origin = ClientOrigin(*window);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpString == nullptr) {
        return FALSE;
    }
    // The name is folded to lower case here just as in GetPropA and RemovePropA; the three have to
    // agree or a stored value could not be found.
    window->Props[LowerAscii(lpString)] = hData;
    return TRUE;
}

HANDLE GetPropA(HWND hWnd, LPCSTR lpString) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpString == nullptr) {
        return nullptr;
    }
    const auto found = window->Props.find(LowerAscii(lpString));
    // A property stored with a null value gives the same answer as a missing one.
    return found != window->Props.end() ? found->second : nullptr;
}

HANDLE RemovePropA(HWND hWnd, LPCSTR lpString) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr || lpString == nullptr) {
        return nullptr;
    }
    const auto found = window->Props.find(LowerAscii(lpString));
    if (found == window->Props.end()) {
        return nullptr;
    }
    // Copied out first, because erasing the entry makes the iterator invalid.
    HANDLE value = found->second;
    window->Props.erase(found);
    return value;
}

bool IsDisplayAvailable() {
    // Starts the video layer if need be before asking about the display. CreateWindowExA uses the
    // same test to decide whether a top-level window gets an SDL window.
    return EnsureVideo() && HasRealDisplay();
}
