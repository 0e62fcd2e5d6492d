#include "platform/win32/Clipboard.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/system/CodePage949.h"
#include "platform/win32/detail/ClipboardStore.h"

using namespace win32detail;

namespace {

// LowerAscii
//   The name with its ASCII letters lowered: format names match regardless of case.
std::string LowerAscii(const char* name) {
    std::string lowered = name;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// ReadDesktopText
//   The desktop's text in code page 949 as a block; null without SDL video, for an empty text
//   or one that does not convert.
std::unique_ptr<ClipboardBlock> ReadDesktopText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) {
        return nullptr;
    }
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) {
        return nullptr;
    }
    std::string text;
    const bool converted = Utf8ToCp949(utf8, text);
    SDL_free(utf8);
    if (!converted || text.empty()) {
        return nullptr;
    }
    return MakeClipboardBlock(text.data(), text.size());
}

// FindBlock
//   The block behind the handle among the stored ones; null for any other handle.
ClipboardBlock* FindBlock(HGLOBAL handle) {
    for (auto& [format, block] : Clipboard().Data) {
        if (block.get() == handle && handle != nullptr) {
            return block.get();
        }
    }
    return nullptr;
}

} // namespace

UINT RegisterClipboardFormatA(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    std::map<std::string, UINT>& ids = Clipboard().FormatIds;
    const std::string lowered = LowerAscii(name);
    const auto found = ids.find(lowered);
    if (found != ids.end()) {
        return found->second;
    }
    if (ids.size() > kLastRegisteredClipboardFormat - kFirstRegisteredClipboardFormat) {
        return 0;
    }
    const UINT id = kFirstRegisteredClipboardFormat + static_cast<UINT>(ids.size());
    ids.emplace(lowered, id);
    return id;
}

BOOL OpenClipboard(HWND /*owner*/) {
    ClipboardStore& store = Clipboard();
    if (store.Open) {
        return FALSE;
    }
    store.Open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardStore& store = Clipboard();
    if (!store.Open) {
        return FALSE;
    }
    store.Open = false;
    store.Data.erase(CF_TEXT);
    return TRUE;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardStore& store = Clipboard();
    if (!store.Open) {
        return nullptr;
    }
    if (format == CF_TEXT && store.Data.find(CF_TEXT) == store.Data.end()) {
        std::unique_ptr<ClipboardBlock> text = ReadDesktopText();
        if (text == nullptr) {
            return nullptr;
        }
        store.Data[CF_TEXT] = std::move(text);
    }
    const auto found = store.Data.find(format);
    return found != store.Data.end() ? found->second.get() : nullptr;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardStore& store = Clipboard();
    if (!store.Open || data != nullptr) {
        return nullptr;
    }
    store.Data.erase(format);
    if (format == CF_TEXT && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetClipboardText("");
    }
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL block) {
    ClipboardBlock* found = FindBlock(block);
    if (found == nullptr) {
        return nullptr;
    }
    found->Locks++;
    return found->Bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    ClipboardBlock* found = FindBlock(block);
    if (found == nullptr || found->Locks == 0) {
        return FALSE;
    }
    found->Locks--;
    return found->Locks != 0 ? TRUE : FALSE;
}
