#pragma once

// The mouse cursor as the game framework sets it. The cursor lives in the program's shell,
// above the game, so the client's start-up wiring installs the shell's cursor setter here and
// the game calls it.

#include <cstdint>

// The step that sets the cursor to a shape; true when it was set.
using GameCursorFn = bool (*)(std::int32_t iShape);

// SetGameCursorHook
//   Installs the cursor step (null removes it) and returns the one it replaces.
GameCursorFn SetGameCursorHook(GameCursorFn pfnSetCursor);

// SetGameCursor
//   Runs the installed cursor step with the shape (0 is the normal cursor); false without one.
bool SetGameCursor(std::int32_t iShape);

// The step that shows (1) or hides (0) the cursor and records that state.
using GameCursorShowFn = void (*)(std::uint8_t ucShow);

// SetGameCursorShowHook
//   Installs the show step (null removes it) and returns the one it replaces.
GameCursorShowFn SetGameCursorShowHook(GameCursorShowFn pfnShow);

// ShowMouseCursor
//   Runs the installed show step; nothing without one.
void ShowMouseCursor(std::uint8_t ucShow);
