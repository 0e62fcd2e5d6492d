#pragma once

// The first start-up steps of the game: the two display-text tables, and the message box that
// tells the player why start-up stopped.

// LoadTextData
//   Loads "TextData.brn" at path through its holder (made on first use; version 385) and builds
//   its id index; false when the file is missing or wrong.
bool LoadTextData(const char* pcPath);

// LoadTextData2
//   The same for "TextData2.brn" (version 339).
bool LoadTextData2(const char* pcPath);

// The caption of the start-up failure box.
inline constexpr const char* kInitErrorCaption = "Application Initialize Error!";
