/*
 * Holds two replaceable function pointers through which the game sets the cursor's shape and shows
 * or hides it. Both start as null, and until one is installed its call does nothing, with
 * SetGameCursor answering false.
 */
#include "client/game/GameCursorHook.h"

namespace {

GameCursorFn s_pfnSetCursor = nullptr;
GameCursorShowFn s_pfnShowCursor = nullptr;

} // namespace

GameCursorFn SetGameCursorHook(GameCursorFn pfnSetCursor) {
    const GameCursorFn pfnOld = s_pfnSetCursor;
    s_pfnSetCursor = pfnSetCursor;
    return pfnOld;
}

bool SetGameCursor(std::int32_t iShape) {
    return s_pfnSetCursor != nullptr && s_pfnSetCursor(iShape);
}

GameCursorShowFn SetGameCursorShowHook(GameCursorShowFn pfnShow) {
    const GameCursorShowFn pfnOld = s_pfnShowCursor;
    s_pfnShowCursor = pfnShow;
    return pfnOld;
}

void ShowMouseCursor(std::uint8_t ucShow) {
    if (s_pfnShowCursor != nullptr) {
        s_pfnShowCursor(ucShow);
    }
}
