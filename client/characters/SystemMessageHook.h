#pragma once

// The game framework's system-message line, which the characters' windows write to: the game
// framework lives above the characters and installs the hook at start-up. Until then a line
// goes nowhere.

// SystemMessageHook
//   GameFrameWork::AddSystemMessage: adds the text as a line of the system-message display.
using SystemMessageHook = void (*)(const char* pcText);

// SetSystemMessageHook
//   Installs the hook (null removes it) and returns the one before.
SystemMessageHook SetSystemMessageHook(SystemMessageHook pfnHook);

// AddSystemMessage
//   The installed hook with the text; nothing without one.
void AddSystemMessage(const char* pcText);
