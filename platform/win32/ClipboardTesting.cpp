#include "platform/win32/ClipboardTesting.h"

#include <SDL.h>

#include <string>

#include "platform/system/CodePage949.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/detail/ClipboardStore.h"

using namespace win32detail;

bool SetClipboardDataForTesting(UINT format, std::string_view bytes) {
    if (format == CF_TEXT) {
        std::string utf8;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !Cp949ToUtf8(bytes, utf8)) {
            return false;
        }
        Clipboard().Data.erase(CF_TEXT);
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    if (!IsRegisteredClipboardFormat(format)) {
        return false;
    }
    Clipboard().Data[format] = MakeClipboardBlock(bytes.data(), bytes.size());
    return true;
}

void ResetClipboardForTesting() {
    ClipboardStore& store = Clipboard();
    store.Open = false;
    store.Data.clear();
    store.FormatIds.clear();
}
