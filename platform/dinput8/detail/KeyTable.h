#pragma once

// The keyboard's keys: DirectInput numbers, the SDL scan codes that press them, and the names
// EnumObjects gives them.

#include <cstddef>

#include "platform/system/Win32Types.h"

namespace dinput8 {

struct KeyEntry {
    BYTE Dik;
    int SdlScancode; // SDL_SCANCODE_UNKNOWN (0) when SDL has no code for the key
    const char* Name;
};

constexpr std::size_t kKeyCount = 144;

// Keys
//   The keyboard's keys in ascending DirectInput order.
const KeyEntry* Keys();

// DikFromSdlScancode
//   The DirectInput key of an SDL scan code; 0 for a code outside the table or without a key.
BYTE DikFromSdlScancode(int scancode);

} // namespace dinput8
