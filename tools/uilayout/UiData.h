#pragma once

// The interface data of the message box, the message window and the name-input dialog in a
// client folder: the layouts (MessageWinLayout.h, AddFriendListLayout.h), the slot highlights
// (ItemPickLayout.h) and the slot textures (UiSlotTextures.h).

#include <string>

// WriteUiData
//   WriteMessageWinLayout, WriteAddFriendListLayout, WriteItemPickLayout, then
//   WriteUiSlotTextures, into clientRoot; true when all are written, false with the first
//   failure's error.
bool WriteUiData(const std::string& clientRoot, std::string& error);
