// SDL events as window messages: keys, text input and composition, the mouse and the SDL
// window's own events.

#include <SDL.h>

#include <string>

#include "platform/system/CodePage949.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/ImeComposition.h"
#include "platform/win32/detail/InputState.h"
#include "platform/win32/detail/KeyTable.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

namespace win32detail {

namespace {

// The serial of the key-down posted last in this pump; the text input SDL sends after a key
// press belongs to it.
std::uint64_t g_pendingKeySerial = 0;

// The top-level window of an SDL window id. Id 0 (events made by tests, where windows have no
// SDL window) stands for the active window, else the first top-level window.
WindowRecord* WindowOfSdlId(std::uint32_t id) {
    WindowTable& table = Table();
    if (id == 0) {
        // An active handle without a record falls through to the first top-level window.
        if (WindowRecord* active = FindWindowRecord(table.Active)) {
            return active;
        }
        return table.TopLevels.empty() ? nullptr : FindWindowRecord(table.TopLevels.front());
    }
    for (const HWND handle : table.TopLevels) {
        WindowRecord* window = FindWindowRecord(handle);
        if (window != nullptr && window->Sdl != nullptr && window->SdlId == id) {
            return window;
        }
    }
    return nullptr;
}

// The window that gets keyboard input: the focus, else the active window, else the window of
// the event.
HWND KeyTarget(std::uint32_t sdlId) {
    WindowTable& table = Table();
    if (table.Focus != nullptr) {
        return table.Focus;
    }
    if (table.Active != nullptr) {
        return table.Active;
    }
    if (const WindowRecord* window = WindowOfSdlId(sdlId)) {
        return window->Handle;
    }
    // Reached when nothing has focus or is active and the event's id matches no window.
    return table.TopLevels.empty() ? nullptr : table.TopLevels.front();
}

// The deepest visible child under a point of the window's client area; the point becomes that
// window's client coordinates.
WindowRecord* WindowAt(WindowRecord* window, POINT& point) {
    // Walks the children from last to first, so the later one wins where two overlap.
    for (auto it = window->Children.rbegin(); it != window->Children.rend(); ++it) {
        WindowRecord* child = FindWindowRecord(*it);
        if (child == nullptr || (child->Style & WS_VISIBLE) == 0) {
            continue;
        }
        // Child rectangles are in the parent's client coordinates; the right and bottom edges lie
        // outside.
        if (point.x >= child->Rect.left && point.x < child->Rect.right &&
            point.y >= child->Rect.top && point.y < child->Rect.bottom) {
            const RECT insets = FrameInsets(child->Style, child->ExStyle, false);
            // The rectangle includes the child's frame, so the frame's insets come off as well. A
            // point on the frame itself can become negative.
            point.x -= child->Rect.left + insets.left;
            point.y -= child->Rect.top + insets.top;
            return WindowAt(child, point);
        }
    }
    return window;
}

LPARAM PointParam(POINT point) {
    // The casts keep the low 16 bits, so negative coordinates survive: (-5, 10) packs as 0xFFFB in
    // the low word and 0x000A in the high word.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x)),
                      static_cast<WORD>(static_cast<SHORT>(point.y)));
}

// The window and client point that a mouse event at (x, y) of an SDL window goes to.
HWND MouseTarget(std::uint32_t sdlId, int x, int y, POINT& point) {
    WindowRecord* top = WindowOfSdlId(sdlId);
    if (top == nullptr) {
        return nullptr;
    }
    const POINT origin = ClientOrigin(*top);
    // The cursor is kept in screen coordinates and updated for each event that finds a window,
    // captured or not; the wheel and key messages read it later.
    Input().Cursor = POINT{origin.x + x, origin.y + y};
    WindowTable& table = Table();
    if (WindowRecord* capture = FindWindowRecord(table.Capture)) {
        const POINT captureOrigin = ClientOrigin(*capture);
        // A captured point may lie outside the window: with the cursor at (110, 70) and the
        // capturing window's client origin at (300, 60), it is (-190, 10).
        point = POINT{Input().Cursor.x - captureOrigin.x, Input().Cursor.y - captureOrigin.y};
        return capture->Handle;
    }
    point = POINT{x, y};
    return WindowAt(top, point)->Handle;
}

// Picks the left or right code of a modifier from the scancode; 0 means the key has no sides.
int SideKey(int vk, SDL_Scancode scancode) {
    switch (vk) {
    case VK_SHIFT:
        return scancode == SDL_SCANCODE_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return scancode == SDL_SCANCODE_RCTRL ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return scancode == SDL_SCANCODE_RALT ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

// Records the key first and posts its message second, so the state is right even when no window
// can take the message. True means the key is in the table, not that something was posted.
bool TranslateKey(const SDL_KeyboardEvent& event) {
    const KeyCode key = KeyFromScancode(static_cast<int>(event.keysym.scancode));
    if (key.VirtualKey == 0) {
        return false;
    }
    const int vk = key.VirtualKey;
    const bool down = event.type == SDL_KEYDOWN;
    // Read before the state changes, so that the release of Alt itself still counts as a key with
    // Alt held and becomes WM_SYSKEYUP.
    const bool altBefore = IsKeyDown(VK_MENU);
    bool wasDown = false;
    if (const int side = SideKey(vk, event.keysym.scancode); side != 0) {
        // The repeat bit follows the side key: pressing right Shift while left Shift is held is a
        // first press, not a repeat.
        wasDown = SetKeyDown(side, down);
        const int left = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        const int right = vk == VK_SHIFT ? VK_RSHIFT : vk == VK_CONTROL ? VK_RCONTROL : VK_RMENU;
        // The generic key stays down while either side is held, so releasing one of two held
        // Shifts leaves VK_SHIFT down.
        const bool generic = IsKeyDown(left) || IsKeyDown(right);
        if (generic != IsKeyDown(vk)) {
            SetKeyDown(vk, generic);
        }
    } else {
        wasDown = SetKeyDown(vk, down);
    }
    const bool alt = down ? IsKeyDown(VK_MENU) : altBefore;
    const bool ctrl = IsKeyDown(VK_CONTROL);
    // Ctrl with Alt gives ordinary key messages, while F10 is a system key even without Alt.
    const bool system = (alt && !ctrl) || vk == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1. For scan code 0x1E without Alt, the first press gives
    // 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001.
    DWORD bits = 1u | (static_cast<DWORD>(key.ScanCode) << 16);
    if (key.Extended) {
        bits |= 1u << 24;
    }
    if (alt) {
        bits |= 1u << 29;
    }
    // Bit 30 is the previous state, which a release always reports as down.
    if (wasDown || !down) {
        bits |= 1u << 30;
    }
    if (!down) {
        bits |= 1u << 31;
    }
    const HWND target = KeyTarget(event.windowID);
    if (target == nullptr) {
        return true;
    }
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = static_cast<WPARAM>(vk);
    msg.lParam = static_cast<LPARAM>(bits);
    msg.time = GetTickCount();
    msg.pt = Input().Cursor;
    const std::uint64_t serial = Queue().Post(msg);
    // Serials start at 1, so 0 can stand for no key waiting. A release clears it, and text that
    // follows is then posted on its own.
    g_pendingKeySerial = down ? serial : 0;
    return true;
}

// Committed text: the characters of a composition under way go to its window after its end;
// other text goes with the key-down it came from (TranslateMessage posts it), else at once to
// the window with the keyboard.
bool TranslateText(const SDL_TextInputEvent& event) {
    // Read before FinishComposition, which clears the composition's window.
    const HWND composing = ComposingWindow();
    const HWND target = composing != nullptr ? composing : KeyTarget(event.windowID);
    std::string bytes;
    // Must run even while composing: it disarms a pending cancel and yields the bytes that
    // FinishComposition posts.
    const bool kept = CommittedBytes(target, event.text, bytes);
    if (composing != nullptr) {
        // The key that commits is the input method's too.
        PostImeKey(composing);
        FinishComposition(bytes);
    }
    // Nothing is left to deliver, but the event still counts as handled if it ended a composition.
    if (!kept) {
        g_pendingKeySerial = 0;
        return composing != nullptr;
    }
    // AppendText fails when the key-down has already left the queue or its text is full; the bytes
    // then go out as WM_CHAR below. Clearing the serial after a success sends a second text for
    // the same key that way too.
    if (composing == nullptr && g_pendingKeySerial != 0 &&
        Queue().AppendText(g_pendingKeySerial, bytes.data(), bytes.size())) {
        g_pendingKeySerial = 0;
        return true;
    }
    g_pendingKeySerial = 0;
    // One message for each byte, so a double-byte character arrives as two WM_CHARs, lead byte
    // first.
    for (const char byte : bytes) {
        PostMessageA(target, WM_CHAR, static_cast<WPARAM>(static_cast<BYTE>(byte)), 1);
    }
    return true;
}

bool TranslateButton(const SDL_MouseButtonEvent& event) {
    int vk = 0;
    UINT downMessage = 0;
    WORD extra = 0;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        vk = VK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        vk = VK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        vk = VK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        break;
    case SDL_BUTTON_X1:
        vk = VK_XBUTTON1;
        downMessage = WM_XBUTTONDOWN;
        // The two side buttons share one message; this number in the high word of wParam tells
        // them apart.
        extra = 1;
        break;
    case SDL_BUTTON_X2:
        vk = VK_XBUTTON2;
        downMessage = WM_XBUTTONDOWN;
        extra = 2;
        break;
    default:
        return false;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Recorded before MouseKeyFlags is read, so a press message includes its own button and a
    // release message does not.
    SetKeyDown(vk, down);
    POINT point{};
    const HWND target = MouseTarget(event.windowID, event.x, event.y, point);
    if (target == nullptr) {
        return true;
    }
    // Windows numbers each button's messages in a row: down, up, double-click. For the left button
    // these are 0x201, 0x202 and 0x203.
    UINT message = down ? downMessage : downMessage + 1;
    // The second press replaces the plain down message only for classes that ask for it with
    // CS_DBLCLKS. A third quick press has clicks at 3 and is a plain down again; side buttons get
    // no double-click.
    if (down && event.clicks == 2 && extra == 0) {
        const WindowRecord* window = FindWindowRecord(target);
        if (window != nullptr && window->Class != nullptr &&
            (window->Class->Info.style & CS_DBLCLKS) != 0) {
            message = downMessage + 2;
        }
    }
    const WPARAM flags = MouseKeyFlags();
    PostMessageA(target, message, extra != 0 ? MAKEWPARAM(static_cast<WORD>(flags), extra) : flags,
                 PointParam(point));
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowRecord* window = WindowOfSdlId(event.windowID);
    if (window == nullptr) {
        return false;
    }
    const HWND handle = window->Handle;
    // SDL reports the client area, while Rect is the outer window; the insets convert between the
    // two.
    const RECT insets = FrameInsets(window->Style, window->ExStyle, window->HasMenu);
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size reported while minimized is ignored, so Rect keeps the size from before.
        if (!window->Minimized) {
            // With left at 100, a client width of 800 and insets of 8 on both sides, right becomes
            // 916.
            window->Rect.right = window->Rect.left + event.data1 + insets.left + insets.right;
            window->Rect.bottom = window->Rect.top + event.data2 + insets.top + insets.bottom;
            ReportGeometry(handle, window->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        }
        return true;
    case SDL_WINDOWEVENT_MOVED: {
        // Taken before left and top change, as a move must keep the outer size.
        const int width = window->Rect.right - window->Rect.left;
        const int height = window->Rect.bottom - window->Rect.top;
        window->Rect.left = event.data1 - insets.left;
        window->Rect.top = event.data2 - insets.top;
        window->Rect.right = window->Rect.left + width;
        window->Rect.bottom = window->Rect.top + height;
        RecordClientOrigins(*window);
        // Sent, not posted, so the window procedure has run before the next SDL event is
        // translated. The position is the client origin, without the insets.
        SendMessageA(handle, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(event.data1), static_cast<WORD>(event.data2)));
        return true;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!window->Minimized) {
            // When maximized, Rect is the maximized rectangle and NormalRect already holds the
            // normal one, which must not be overwritten.
            if (!window->Maximized) {
                window->NormalRect = window->Rect;
            }
            window->Minimized = true;
            ReportGeometry(handle, SIZE_MINIMIZED);
        }
        return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // A repeated maximize event must not save the maximized rectangle as the normal one.
        if (!window->Maximized) {
            window->NormalRect = window->Rect;
        }
        window->Minimized = false;
        window->Maximized = true;
        ReportGeometry(handle, SIZE_MAXIMIZED);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        window->Minimized = false;
        window->Maximized = false;
        ReportGeometry(handle, SIZE_RESTORED);
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Activate(handle);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // If another window has become active first, a late focus loss of this one must not
        // deactivate it.
        if (Table().Active == handle) {
            Activate(nullptr);
        }
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        // Only a request: the window stays until its procedure acts on WM_CLOSE.
        PostMessageA(handle, WM_CLOSE, 0, 0);
        return true;
    default:
        return false;
    }
}

} // namespace

// Sends each event to its translator and answers whether it was handled. Input becomes posted
// messages, while window events also change the window's record at once.
bool TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key);
    case SDL_TEXTINPUT:
        return TranslateText(event.text);
    case SDL_TEXTEDITING:
        // The keyboard's window matters only for starting a composition; one under way stays with
        // its own window.
        return UpdateComposition(KeyTarget(event.edit.windowID), event.edit.text);
    case SDL_MOUSEMOTION: {
        POINT point{};
        const HWND target =
            MouseTarget(event.motion.windowID, event.motion.x, event.motion.y, point);
        if (target == nullptr) {
            return false;
        }
        // Posted ahead of the move, so the window can choose its cursor shape first. The high word
        // names the mouse message that caused it.
        PostMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE)));
        PostMessageA(target, WM_MOUSEMOVE, MouseKeyFlags(), PointParam(point));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button);
    case SDL_MOUSEWHEEL: {
        // Two notches up give 240, or -240 when SDL marks the direction as flipped.
        int delta = event.wheel.y * WHEEL_DELTA;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            delta = -delta;
        }
        // A purely horizontal scroll has y at 0 and posts nothing.
        if (delta == 0) {
            return false;
        }
        // The wheel follows the keyboard, not the window under the pointer.
        const HWND target = KeyTarget(event.wheel.windowID);
        if (target == nullptr) {
            return false;
        }
        // Unlike the other mouse messages, the point is in screen coordinates: the cursor as the
        // last motion or button event left it.
        PostMessageA(target, WM_MOUSEWHEEL,
                     MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()),
                                static_cast<WORD>(static_cast<SHORT>(delta))),
                     PointParam(Input().Cursor));
        return true;
    }
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window);
    default:
        return false;
    }
}

void ForgetPendingText() {
    // Text that comes after this is no longer joined to an earlier key-down and is posted as
    // WM_CHAR instead.
    g_pendingKeySerial = 0;
}

} // namespace win32detail
