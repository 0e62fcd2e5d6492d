/*
 * Holds the fixed list of keyboard keys and translates SDL scan codes into DirectInput key
 * numbers. The list is the single source: a reverse table indexed by scan code is filled from it
 * at compile time, so a lookup is one range check and one array read. Nothing here changes at run
 * time and no setup call is needed. A result of 0 means "no key", and InputHub::SetKey ignores
 * that number.
 */
#include "platform/dinput8/detail/KeyTable.h"

#include <SDL_scancode.h>

#include "platform/dinput8/DInput8Keys.h"

namespace dinput8 {

namespace {

// Every key of the keyboard in ascending DirectInput order: its number, the SDL scan code that
// produces it (SDL_SCANCODE_UNKNOWN for keys SDL has no code for) and its object name.
constexpr KeyEntry kKeys[kKeyCount] = {
    {DIK_ESCAPE, SDL_SCANCODE_ESCAPE, "Esc"},
    {DIK_1, SDL_SCANCODE_1, "1"},
    {DIK_2, SDL_SCANCODE_2, "2"},
    {DIK_3, SDL_SCANCODE_3, "3"},
    {DIK_4, SDL_SCANCODE_4, "4"},
    {DIK_5, SDL_SCANCODE_5, "5"},
    {DIK_6, SDL_SCANCODE_6, "6"},
    {DIK_7, SDL_SCANCODE_7, "7"},
    {DIK_8, SDL_SCANCODE_8, "8"},
    {DIK_9, SDL_SCANCODE_9, "9"},
    {DIK_0, SDL_SCANCODE_0, "0"},
    {DIK_MINUS, SDL_SCANCODE_MINUS, "-"},
    {DIK_EQUALS, SDL_SCANCODE_EQUALS, "="},
    {DIK_BACK, SDL_SCANCODE_BACKSPACE, "Backspace"},
    {DIK_TAB, SDL_SCANCODE_TAB, "Tab"},
    {DIK_Q, SDL_SCANCODE_Q, "Q"},
    {DIK_W, SDL_SCANCODE_W, "W"},
    {DIK_E, SDL_SCANCODE_E, "E"},
    {DIK_R, SDL_SCANCODE_R, "R"},
    {DIK_T, SDL_SCANCODE_T, "T"},
    {DIK_Y, SDL_SCANCODE_Y, "Y"},
    {DIK_U, SDL_SCANCODE_U, "U"},
    {DIK_I, SDL_SCANCODE_I, "I"},
    {DIK_O, SDL_SCANCODE_O, "O"},
    {DIK_P, SDL_SCANCODE_P, "P"},
    {DIK_LBRACKET, SDL_SCANCODE_LEFTBRACKET, "["},
    {DIK_RBRACKET, SDL_SCANCODE_RIGHTBRACKET, "]"},
    {DIK_RETURN, SDL_SCANCODE_RETURN, "Enter"},
    {DIK_LCONTROL, SDL_SCANCODE_LCTRL, "Ctrl"},
    {DIK_A, SDL_SCANCODE_A, "A"},
    {DIK_S, SDL_SCANCODE_S, "S"},
    {DIK_D, SDL_SCANCODE_D, "D"},
    {DIK_F, SDL_SCANCODE_F, "F"},
    {DIK_G, SDL_SCANCODE_G, "G"},
    {DIK_H, SDL_SCANCODE_H, "H"},
    {DIK_J, SDL_SCANCODE_J, "J"},
    {DIK_K, SDL_SCANCODE_K, "K"},
    {DIK_L, SDL_SCANCODE_L, "L"},
    {DIK_SEMICOLON, SDL_SCANCODE_SEMICOLON, ";"},
    {DIK_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, "'"},
    {DIK_GRAVE, SDL_SCANCODE_GRAVE, "`"},
    {DIK_LSHIFT, SDL_SCANCODE_LSHIFT, "Shift"},
    {DIK_BACKSLASH, SDL_SCANCODE_BACKSLASH, "\\"},
    {DIK_Z, SDL_SCANCODE_Z, "Z"},
    {DIK_X, SDL_SCANCODE_X, "X"},
    {DIK_C, SDL_SCANCODE_C, "C"},
    {DIK_V, SDL_SCANCODE_V, "V"},
    {DIK_B, SDL_SCANCODE_B, "B"},
    {DIK_N, SDL_SCANCODE_N, "N"},
    {DIK_M, SDL_SCANCODE_M, "M"},
    {DIK_COMMA, SDL_SCANCODE_COMMA, ","},
    {DIK_PERIOD, SDL_SCANCODE_PERIOD, "."},
    {DIK_SLASH, SDL_SCANCODE_SLASH, "/"},
    {DIK_RSHIFT, SDL_SCANCODE_RSHIFT, "Right Shift"},
    {DIK_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, "Num *"},
    {DIK_LMENU, SDL_SCANCODE_LALT, "Alt"},
    {DIK_SPACE, SDL_SCANCODE_SPACE, "Space"},
    {DIK_CAPITAL, SDL_SCANCODE_CAPSLOCK, "Caps Lock"},
    {DIK_F1, SDL_SCANCODE_F1, "F1"},
    {DIK_F2, SDL_SCANCODE_F2, "F2"},
    {DIK_F3, SDL_SCANCODE_F3, "F3"},
    {DIK_F4, SDL_SCANCODE_F4, "F4"},
    {DIK_F5, SDL_SCANCODE_F5, "F5"},
    {DIK_F6, SDL_SCANCODE_F6, "F6"},
    {DIK_F7, SDL_SCANCODE_F7, "F7"},
    {DIK_F8, SDL_SCANCODE_F8, "F8"},
    {DIK_F9, SDL_SCANCODE_F9, "F9"},
    {DIK_F10, SDL_SCANCODE_F10, "F10"},
    {DIK_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR, "Num Lock"},
    {DIK_SCROLL, SDL_SCANCODE_SCROLLLOCK, "Scroll Lock"},
    {DIK_NUMPAD7, SDL_SCANCODE_KP_7, "Num 7"},
    {DIK_NUMPAD8, SDL_SCANCODE_KP_8, "Num 8"},
    {DIK_NUMPAD9, SDL_SCANCODE_KP_9, "Num 9"},
    {DIK_SUBTRACT, SDL_SCANCODE_KP_MINUS, "Num -"},
    {DIK_NUMPAD4, SDL_SCANCODE_KP_4, "Num 4"},
    {DIK_NUMPAD5, SDL_SCANCODE_KP_5, "Num 5"},
    {DIK_NUMPAD6, SDL_SCANCODE_KP_6, "Num 6"},
    {DIK_ADD, SDL_SCANCODE_KP_PLUS, "Num +"},
    {DIK_NUMPAD1, SDL_SCANCODE_KP_1, "Num 1"},
    {DIK_NUMPAD2, SDL_SCANCODE_KP_2, "Num 2"},
    {DIK_NUMPAD3, SDL_SCANCODE_KP_3, "Num 3"},
    {DIK_NUMPAD0, SDL_SCANCODE_KP_0, "Num 0"},
    {DIK_DECIMAL, SDL_SCANCODE_KP_PERIOD, "Num Del"},
    {DIK_OEM_102, SDL_SCANCODE_NONUSBACKSLASH, "<"},
    {DIK_F11, SDL_SCANCODE_F11, "F11"},
    {DIK_F12, SDL_SCANCODE_F12, "F12"},
    {DIK_F13, SDL_SCANCODE_F13, "F13"},
    {DIK_F14, SDL_SCANCODE_F14, "F14"},
    {DIK_F15, SDL_SCANCODE_F15, "F15"},
    {DIK_KANA, SDL_SCANCODE_INTERNATIONAL2, "Kana"},
    {DIK_ABNT_C1, SDL_SCANCODE_INTERNATIONAL1, "ABNT C1"},
    {DIK_CONVERT, SDL_SCANCODE_INTERNATIONAL4, "Convert"},
    {DIK_NOCONVERT, SDL_SCANCODE_INTERNATIONAL5, "No Convert"},
    {DIK_YEN, SDL_SCANCODE_INTERNATIONAL3, "Yen"},
    {DIK_ABNT_C2, SDL_SCANCODE_UNKNOWN, "ABNT C2"},
    {DIK_NUMPADEQUALS, SDL_SCANCODE_KP_EQUALS, "Num ="},
    {DIK_PREVTRACK, SDL_SCANCODE_AUDIOPREV, "Prev Track"},
    {DIK_AT, SDL_SCANCODE_UNKNOWN, "@"},
    {DIK_COLON, SDL_SCANCODE_UNKNOWN, ":"},
    {DIK_UNDERLINE, SDL_SCANCODE_UNKNOWN, "_"},
    {DIK_KANJI, SDL_SCANCODE_LANG2, "Kanji"},
    {DIK_STOP, SDL_SCANCODE_STOP, "Stop"},
    {DIK_AX, SDL_SCANCODE_UNKNOWN, "AX"},
    {DIK_UNLABELED, SDL_SCANCODE_UNKNOWN, "Unlabeled"},
    {DIK_NEXTTRACK, SDL_SCANCODE_AUDIONEXT, "Next Track"},
    {DIK_NUMPADENTER, SDL_SCANCODE_KP_ENTER, "Num Enter"},
    {DIK_RCONTROL, SDL_SCANCODE_RCTRL, "Right Ctrl"},
    {DIK_MUTE, SDL_SCANCODE_AUDIOMUTE, "Mute"},
    {DIK_CALCULATOR, SDL_SCANCODE_CALCULATOR, "Calculator"},
    {DIK_PLAYPAUSE, SDL_SCANCODE_AUDIOPLAY, "Play/Pause"},
    {DIK_MEDIASTOP, SDL_SCANCODE_AUDIOSTOP, "Media Stop"},
    {DIK_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, "Volume -"},
    {DIK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, "Volume +"},
    {DIK_WEBHOME, SDL_SCANCODE_AC_HOME, "Web Home"},
    {DIK_NUMPADCOMMA, SDL_SCANCODE_KP_COMMA, "Num ,"},
    {DIK_DIVIDE, SDL_SCANCODE_KP_DIVIDE, "Num /"},
    {DIK_SYSRQ, SDL_SCANCODE_PRINTSCREEN, "Prnt Scrn"},
    {DIK_RMENU, SDL_SCANCODE_RALT, "Right Alt"},
    {DIK_PAUSE, SDL_SCANCODE_PAUSE, "Pause"},
    {DIK_HOME, SDL_SCANCODE_HOME, "Home"},
    {DIK_UP, SDL_SCANCODE_UP, "Up"},
    {DIK_PRIOR, SDL_SCANCODE_PAGEUP, "Page Up"},
    {DIK_LEFT, SDL_SCANCODE_LEFT, "Left"},
    {DIK_RIGHT, SDL_SCANCODE_RIGHT, "Right"},
    {DIK_END, SDL_SCANCODE_END, "End"},
    {DIK_DOWN, SDL_SCANCODE_DOWN, "Down"},
    {DIK_NEXT, SDL_SCANCODE_PAGEDOWN, "Page Down"},
    {DIK_INSERT, SDL_SCANCODE_INSERT, "Insert"},
    {DIK_DELETE, SDL_SCANCODE_DELETE, "Delete"},
    {DIK_LWIN, SDL_SCANCODE_LGUI, "Left Windows"},
    {DIK_RWIN, SDL_SCANCODE_RGUI, "Right Windows"},
    {DIK_APPS, SDL_SCANCODE_APPLICATION, "Application"},
    {DIK_POWER, SDL_SCANCODE_POWER, "Power"},
    {DIK_SLEEP, SDL_SCANCODE_SLEEP, "Sleep"},
    {DIK_WAKE, SDL_SCANCODE_UNKNOWN, "Wake"},
    {DIK_WEBSEARCH, SDL_SCANCODE_AC_SEARCH, "Web Search"},
    {DIK_WEBFAVORITES, SDL_SCANCODE_AC_BOOKMARKS, "Web Favorites"},
    {DIK_WEBREFRESH, SDL_SCANCODE_AC_REFRESH, "Web Refresh"},
    {DIK_WEBSTOP, SDL_SCANCODE_AC_STOP, "Web Stop"},
    {DIK_WEBFORWARD, SDL_SCANCODE_AC_FORWARD, "Web Forward"},
    {DIK_WEBBACK, SDL_SCANCODE_AC_BACK, "Web Back"},
    {DIK_MYCOMPUTER, SDL_SCANCODE_COMPUTER, "My Computer"},
    {DIK_MAIL, SDL_SCANCODE_MAIL, "Mail"},
    {DIK_MEDIASELECT, SDL_SCANCODE_MEDIASELECT, "Media Select"},
};

// The reverse table, indexed by SDL scan code.
struct SdlTable {
    // One slot for each scan code SDL defines. The initialiser sets them all to 0, so a code that
    // no row of kKeys mentions reads as "no key" without further handling.
    BYTE Dik[SDL_NUM_SCANCODES] = {};

    // Being constexpr, this runs in the compiler when kSdlTable is defined. A scan code in kKeys
    // that lies outside the array would therefore stop the build instead of writing out of bounds
    // at run time.
    constexpr SdlTable() {
        // Apart from SDL_SCANCODE_UNKNOWN, each scan code appears in just one row. Keep it so when
        // adding keys: with a repeated code the later row would silently replace the earlier one.
        for (const KeyEntry& key : kKeys) {
            // Rows such as "ABNT C2", "@" and "Wake" have no SDL code. Without this test they
            // would all write to slot 0, leaving the last of them there as the key for "unknown".
            // They remain in the list Keys returns, but no scan code leads to them.
            if (key.SdlScancode != SDL_SCANCODE_UNKNOWN) {
                // For example, the "A" row has SDL scan code 4 and DirectInput number 0x1E, so
                // Dik[4] becomes 0x1E.
                Dik[key.SdlScancode] = key.Dik;
            }
        }
        // SDL names the mute key twice.
        Dik[SDL_SCANCODE_MUTE] = DIK_MUTE;
    }
};

// Must stay below kKeys, which its constructor reads. As a compile-time constant it is ready
// before any dynamic initialisation, so static objects in other source files can already look keys
// up while they are being constructed.
constexpr SdlTable kSdlTable;

} // namespace

// Points at the first of kKeyCount entries in static storage; there is no end marker, so callers
// must stop at that count, and nothing is to be freed. When adding a key, raise kKeyCount with it:
// too many rows do not compile, while a count that is too high compiles and leaves zeroed entries
// at the end, with key number 0 and a null name.
const KeyEntry* Keys() {
    return kKeys;
}

// Several codes may share a key: SDL_SCANCODE_MUTE and SDL_SCANCODE_AUDIOMUTE both give DIK_MUTE.
// The way back through KeyEntry::SdlScancode yields only the second.
BYTE DikFromSdlScancode(int scancode) {
    // Takes any int. Negative codes and those from SDL_NUM_SCANCODES upwards would index outside
    // the table; 0 is SDL_SCANCODE_UNKNOWN and never a key.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    // A code inside the range can still give 0: SDL_SCANCODE_F16, for instance, has no row, as the
    // function keys in the list end at F15.
    return kSdlTable.Dik[scancode];
}

} // namespace dinput8
