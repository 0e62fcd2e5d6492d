#pragma once

// The keyboard table: each SDL scancode's virtual-key code, its PC scan code and whether it is
// an extended key (bit 24 of a key message's lParam).

#include "platform/win32/WinTypes.h"

namespace win32detail {

struct KeyCode {
    BYTE VirtualKey; // 0 for a key without one
    BYTE ScanCode;
    bool Extended;
};

// KeyFromScancode
//   The key of an SDL scancode; all zero for one that is not in the table.
KeyCode KeyFromScancode(int scancode);

} // namespace win32detail
