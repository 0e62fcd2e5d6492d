/*
 * Keeps one process-wide record of keys, mouse buttons and cursor. Buttons share the 256-entry
 * table with the keys, so MouseKeyFlags needs only IsKeyDown, and an event must be recorded with
 * SetKeyDown before the flags are read.
 */
#include "platform/win32/detail/InputState.h"

#include <SDL.h>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/SdlVideo.h"

namespace win32detail {

namespace {

// Kept outside InputState because it mirrors what SDL was last told; ResetInput leaves it alone.
int g_appliedVisibility = -1; // -1 never applied, else 0 hidden / 1 shown

} // namespace

InputState& Input() {
    static InputState state;
    return state;
}

bool SetKeyDown(int vKey, bool down) {
    if (vKey < 0 || vKey > 255) {
        return false;
    }
    BYTE& key = Input().Keys[vKey];
    const bool was = (key & 0x80) != 0;
    if (down) {
        // A repeated press of a held key must not flip the toggle. From 0x00, press, release,
        // press, release give 0x81, 0x01, 0x80, 0x00.
        if (!was) {
            key = static_cast<BYTE>(key ^ 0x01);
        }
        key = static_cast<BYTE>(key | 0x80);
    } else {
        key = static_cast<BYTE>(key & 0x7F);
    }
    return was;
}

bool IsKeyDown(int vKey) {
    return vKey >= 0 && vKey <= 255 && (Input().Keys[vKey] & 0x80) != 0;
}

WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (IsKeyDown(VK_LBUTTON)) {
        flags |= MK_LBUTTON;
    }
    if (IsKeyDown(VK_RBUTTON)) {
        flags |= MK_RBUTTON;
    }
    if (IsKeyDown(VK_MBUTTON)) {
        flags |= MK_MBUTTON;
    }
    if (IsKeyDown(VK_XBUTTON1)) {
        flags |= MK_XBUTTON1;
    }
    if (IsKeyDown(VK_XBUTTON2)) {
        flags |= MK_XBUTTON2;
    }
    if (IsKeyDown(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    if (IsKeyDown(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    return flags;
}

void ApplyCursorVisibility() {
    if (!HasRealDisplay()) {
        return;
    }
    const InputState& input = Input();
    // A null shape hides the cursor only after one was set; before that, null means no choice yet.
    const bool hidden = input.CursorShapeSet && input.CursorShape == nullptr;
    const int visible = (!hidden && input.ShowCount >= 0) ? 1 : 0;
    // Only changes are passed on, so that a cursor the Direct3D layer shows stays shown.
    if (visible != g_appliedVisibility) {
        g_appliedVisibility = visible;
        SDL_ShowCursor(visible != 0 ? SDL_ENABLE : SDL_DISABLE);
    }
}

void ResetInput() {
    Input() = InputState{};
}

} // namespace win32detail
