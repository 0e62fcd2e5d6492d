#pragma once

// The interface data of the message box and the message window in a client folder: the
// layout (MessageWinLayout.h) and the slot textures (UiSlotTextures.h).

#include <string>

// WriteUiData
//   WriteMessageWinLayout, then WriteUiSlotTextures, into clientRoot; true when both are
//   written, false with the first failure's error.
bool WriteUiData(const std::string& clientRoot, std::string& error);
