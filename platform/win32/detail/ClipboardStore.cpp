/*
 * Keeps the process's single clipboard store and hands code page 949 text to the desktop as UTF-8.
 */
#include "platform/win32/detail/ClipboardStore.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/system/CodePage949.h"

namespace win32detail {

ClipboardStore& Clipboard() {
    static ClipboardStore s_store;
    return s_store;
}

std::unique_ptr<ClipboardBlock> MakeClipboardBlock(const char* bytes, std::size_t size) {
    auto block = std::make_unique<ClipboardBlock>();
    block->Bytes.assign(size + 1, '\0');
    if (size != 0) {
        std::memcpy(block->Bytes.data(), bytes, size);
    }
    return block;
}

bool SetDesktopClipboardText(std::string_view text) {
    std::string utf8;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || text.size() > kClipboardTextLimit ||
        !Cp949ToUtf8(text, utf8)) {
        return false;
    }
    // Runs after the checks, so a refused text leaves the cached block alone.
    Clipboard().Data.erase(CF_TEXT);
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool IsRegisteredClipboardFormat(UINT format) {
    // Ids run without gaps: with three names stored, 0xC002 passes and 0xC003 does not.
    return format >= kFirstRegisteredClipboardFormat &&
           format - kFirstRegisteredClipboardFormat < Clipboard().FormatIds.size();
}

} // namespace win32detail
