#include "platform/win32/WinResources.h"

#include <map>
#include <memory>
#include <tuple>

namespace {

// What a cursor, icon or brush handle stands for; handles point at these.
struct ResourceToken {
    HINSTANCE Module;
    WORD Id;
    int Kind; // 0 cursor, 1 icon, 2 brush
};

using TokenMap = std::map<std::tuple<int, HINSTANCE, WORD>, std::unique_ptr<ResourceToken>>;

// Tokens live as long as the program, one per (kind, module, id).
TokenMap& Tokens() {
    static TokenMap tokens;
    return tokens;
}

ResourceToken* Token(int kind, HINSTANCE module, WORD id) {
    auto& slot = Tokens()[std::make_tuple(kind, module, id)];
    if (!slot) {
        slot = std::make_unique<ResourceToken>(ResourceToken{module, id, kind});
    }
    return slot.get();
}

bool IsSystemCursor(WORD id) {
    switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32646:
    case 32648:
    case 32649:
        return true;
    default:
        return false;
    }
}

int g_programInstance = 0; // its address is the program's instance handle

} // namespace

namespace win32detail {

// SystemCursorId
//   The IDC_ id a cursor handle stands for; 0 for a module's cursor or null.
WORD SystemCursorId(HCURSOR cursor) {
    if (cursor == nullptr) {
        return 0;
    }
    // Other cursor handles (those of cursor files) are numbers that point nowhere: only a
    // handle that is one of the tokens is read.
    for (const auto& entry : Tokens()) {
        const ResourceToken* token = entry.second.get();
        if (token == cursor) {
            return token->Kind == 0 && token->Module == nullptr ? token->Id : WORD{0};
        }
    }
    return 0;
}

} // namespace win32detail

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    return lpModuleName == nullptr ? static_cast<HMODULE>(&g_programInstance) : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (lpCursorName == nullptr || !IS_INTRESOURCE(lpCursorName)) {
        return nullptr;
    }
    const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
    if (hInstance == nullptr && !IsSystemCursor(id)) {
        return nullptr;
    }
    return Token(0, hInstance, id);
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (lpIconName == nullptr || !IS_INTRESOURCE(lpIconName)) {
        return nullptr;
    }
    const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpIconName));
    return Token(1, hInstance, id);
}

HGDIOBJ GetStockObject(int i) {
    if (i < WHITE_BRUSH || i > NULL_BRUSH) {
        return nullptr;
    }
    return Token(2, nullptr, static_cast<WORD>(i));
}
