#include "client/game/GameCursorHook.h"

namespace {

GameCursorFn s_pfnSetCursor = nullptr;

} // namespace

GameCursorFn SetGameCursorHook(GameCursorFn pfnSetCursor) {
    const GameCursorFn pfnOld = s_pfnSetCursor;
    s_pfnSetCursor = pfnSetCursor;
    return pfnOld;
}

bool SetGameCursor(std::int32_t iShape) {
    return s_pfnSetCursor != nullptr && s_pfnSetCursor(iShape);
}
