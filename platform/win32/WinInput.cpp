#include "platform/win32/WinInput.h"

#include <SDL.h>

#include <cstring>

#include "platform/win32/detail/InputState.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

namespace win32detail {
// SystemCursorId (WinResources.cpp)
//   The IDC_ id a cursor handle stands for; 0 for a module's cursor or null.
WORD SystemCursorId(HCURSOR cursor);
} // namespace win32detail

namespace {

// The caret's blink time of the desktop's default setting.
constexpr UINT kCaretBlinkTime = 500;

SDL_Cursor* SdlCursorFor(HCURSOR cursor) {
    SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
    switch (SystemCursorId(cursor)) {
    case 32513:
        shape = SDL_SYSTEM_CURSOR_IBEAM;
        break;
    case 32514:
        shape = SDL_SYSTEM_CURSOR_WAIT;
        break;
    case 32515:
        shape = SDL_SYSTEM_CURSOR_CROSSHAIR;
        break;
    case 32646:
        shape = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
    case 32648:
        shape = SDL_SYSTEM_CURSOR_NO;
        break;
    case 32649:
        shape = SDL_SYSTEM_CURSOR_HAND;
        break;
    default:
        break;
    }
    static SDL_Cursor* cursors[SDL_NUM_SYSTEM_CURSORS] = {};
    SDL_Cursor*& made = cursors[shape];
    if (made == nullptr) {
        made = SDL_CreateSystemCursor(shape);
    }
    return made;
}

} // namespace

SHORT GetAsyncKeyState(int vKey) {
    if (vKey < 0 || vKey > 255) {
        return 0;
    }
    return IsKeyDown(vKey) ? static_cast<SHORT>(0x8000) : SHORT{0};
}

SHORT GetKeyState(int vKey) {
    if (vKey < 0 || vKey > 255) {
        return 0;
    }
    const BYTE key = Input().Keys[vKey];
    int value = 0;
    if ((key & 0x80) != 0) {
        value |= 0x8000;
    }
    if ((key & 0x01) != 0) {
        value |= 0x0001;
    }
    return static_cast<SHORT>(value);
}

BOOL GetKeyboardState(BYTE* lpKeyState) {
    if (lpKeyState == nullptr) {
        return FALSE;
    }
    std::memcpy(lpKeyState, Input().Keys, sizeof(Input().Keys));
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint == nullptr) {
        return FALSE;
    }
    if (HasRealDisplay()) {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        Input().Cursor = POINT{x, y};
    }
    *lpPoint = Input().Cursor;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
    Input().Cursor = POINT{X, Y};
    if (HasRealDisplay()) {
        SDL_WarpMouseGlobal(X, Y);
    }
    return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    InputState& input = Input();
    const HCURSOR previous = input.CursorShape;
    input.CursorShape = hCursor;
    input.CursorShapeSet = true;
    if (hCursor != nullptr && hCursor != previous && HasRealDisplay()) {
        if (SDL_Cursor* cursor = SdlCursorFor(hCursor)) {
            SDL_SetCursor(cursor);
        }
    }
    ApplyCursorVisibility();
    return previous;
}

HCURSOR GetCursor() {
    return Input().CursorShape;
}

int ShowCursor(BOOL bShow) {
    InputState& input = Input();
    input.ShowCount += bShow != FALSE ? 1 : -1;
    ApplyCursorVisibility();
    return input.ShowCount;
}

UINT GetCaretBlinkTime() {
    return kCaretBlinkTime;
}

HWND SetCapture(HWND hWnd) {
    WindowTable& table = Table();
    const HWND previous = table.Capture;
    table.Capture = WindowExists(hWnd) ? hWnd : nullptr;
    if (HasRealDisplay()) {
        SDL_CaptureMouse(table.Capture != nullptr ? SDL_TRUE : SDL_FALSE);
    }
    return previous;
}

BOOL ReleaseCapture() {
    SetCapture(nullptr);
    return TRUE;
}

HWND GetCapture() {
    return Table().Capture;
}
