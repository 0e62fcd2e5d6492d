#pragma once

// The key and cursor state the SDL events keep up to date.

#include "platform/win32/WinTypes.h"

namespace win32detail {

struct InputState {
    BYTE Keys[256] = {}; // 0x80 down, 0x01 toggled
    POINT Cursor{};
    HCURSOR CursorShape = nullptr;
    bool CursorShapeSet = false; // SetCursor has run (else the arrow of the class)
    int ShowCount = 0;
};

InputState& Input();

// SetKeyDown
//   Records a key going down or up (a press flips its toggle bit); answers whether it was down.
bool SetKeyDown(int vKey, bool down);

// IsKeyDown
//   True while the key is down.
bool IsKeyDown(int vKey);

// MouseKeyFlags
//   The MK_ flags of the buttons and Shift / Ctrl held now.
WPARAM MouseKeyFlags();

// ApplyCursorVisibility
//   Shows or hides the SDL cursor from the cursor shape and the show count (with a display).
void ApplyCursorVisibility();

// ResetInput
//   Everything up, cursor at (0, 0), no shape set, count 0.
void ResetInput();

} // namespace win32detail
