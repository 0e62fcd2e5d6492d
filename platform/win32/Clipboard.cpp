#include "platform/win32/Clipboard.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <string_view>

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

// Utf8Head
//   The start of utf8 that can hold the first kClipboardTextLimit bytes of its code page 949
//   form (no character takes fewer bytes there), cut before a character; all of a shorter text.
std::string_view Utf8Head(const char* utf8) {
    constexpr std::size_t kHead = 2 * kClipboardTextLimit;
    std::size_t length = strnlen(utf8, kHead + 1);
    if (length > kHead) {
        length = kHead;
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    return std::string_view(utf8, length);
}

// FittingLength
//   The length of text's first whole characters that fit kClipboardTextLimit bytes.
std::size_t FittingLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t step =
            length + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[length])) ? 2 : 1;
        if (length + step > kClipboardTextLimit) {
            break;
        }
        length += step;
    }
    return length;
}

// ReadDesktopText
//   The desktop's text in code page 949 as a block, as much of it as fits kClipboardTextLimit;
//   null without SDL video, for an empty text or one that does not convert.
std::unique_ptr<ClipboardBlock> ReadDesktopText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) {
        return nullptr;
    }
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) {
        return nullptr;
    }
    // Only the head converts, however long a text another program left there.
    std::string text;
    const bool converted = Utf8ToCp949(Utf8Head(utf8), text);
    SDL_free(utf8);
    if (!converted || text.empty()) {
        return nullptr;
    }
    return MakeClipboardBlock(text.data(), FittingLength(text));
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
