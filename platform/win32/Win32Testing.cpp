/*
 * Lets tests feed the window layer by hand and put it back to a known state. Input method text is
 * wrapped in an SDL event and handed straight to the layer's event translation, without passing
 * through SDL's own queue. The other functions change state the layer keeps between calls, so a
 * test's changes last until the reset.
 */
#include "platform/win32/Win32Testing.h"

#include <SDL.h>

#include <cstring>

#include "platform/win32/CommandLine.h"
#include "platform/win32/detail/DisplayModes.h"
#include "platform/win32/detail/FrameLimit.h"
#include "platform/win32/detail/ImeComposition.h"
#include "platform/win32/detail/InputState.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

namespace {

// Copies UTF-8 text into an event's buffer of that size, cut before a character that does not
// fit whole, NUL-terminated.
void CopyEventText(char* buffer, std::size_t size, const char* utf8) {
    std::size_t length = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (length > size - 1) {
        length = size - 1;
        // utf8[length] is the first byte dropped; while it is a continuation byte, the cut lies
        // inside a character. With a 32-byte buffer and eleven 3-byte characters, 31 backs up to
        // 30 and ten whole ones stay.
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    if (length > 0) {
        std::memcpy(buffer, utf8, length);
    }
    buffer[length] = '\0';
}

} // namespace

bool InjectImeComposition(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    CopyEventText(event.edit.text, sizeof(event.edit.text), utf8);
    return TranslateSdlEvent(event);
}

bool InjectImeCommit(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    CopyEventText(event.text.text, sizeof(event.text.text), utf8);
    return TranslateSdlEvent(event);
}

void SetKeyStateForTesting(int vKey, bool down) {
    SetKeyDown(vKey, down);
}

void LoseDisplayForTesting() {
    SetDisplayLost(true);
}

void ResetWin32ForTesting() {
    DestroyAllWindows();
    ReleaseRetiredSdlWindows();
    Table().CommonControls = false;
    ResetMessages();
    ResetComposition();
    ResetInput();
    ResetDisplayModes();
    ResetFrameLimit();
    // Undoes LoseDisplayForTesting.
    SetDisplayLost(false);
    SetDialogScript(DialogScript{});
    SetProcessCommandLine(0, nullptr);
}
