#pragma once

// The interface data of a client folder: the layouts, scenes, pictures and slot textures of the
// message box and window, the login road's screens, character creation, the hair shop, the
// sign-up windows and the item repair window (one writer per header of tools/uilayout).

#include <string>

// WriteUiData
//   Every writer of tools/uilayout into clientRoot, in turn; true when all are written, false
//   with the first failure's error.
bool WriteUiData(const std::string& clientRoot, std::string& error);
