#pragma once

// The client's fixed folders, all under the program's own folder. Each text ends with a
// backslash, so a file name joins straight onto it (JoinPath). The table is filled on first use
// and stays the same for the whole run.

#include <cstddef>

class ExecutablePath;

// The room of each directory text, terminator included (Windows' MAX_PATH).
inline constexpr std::size_t kClientDirectorySize = 260;

// InitClientDirectories
//   Fills every directory from the running program's folder; running it again changes nothing.
void InitClientDirectories();

// InitClientDirectories
//   Fills every directory from the folder of executable; a text too long for its 260 bytes is
//   cut at their end.
void InitClientDirectories(const ExecutablePath& executable);

// GetRootDir
//   The program's folder; fills the table first when no fill has run yet.
const char* GetRootDir();

// GetMenuDir
//   Root + "ResMenu\": interface textures and layouts; fills the table first if needed.
const char* GetMenuDir();

// GetMapDir
//   Root + "ResMap\": map files; fills the table first if needed.
const char* GetMapDir();

// GetSoundDir
//   Root + "ResSound\": sounds; fills the table first if needed.
const char* GetSoundDir();

// GetEffectDir
//   Root + "ResEffect\": effect scene files; fills the table first if needed.
const char* GetEffectDir();

// GetItemDir
//   Root + "ResItem\": item models; fills the table first if needed.
const char* GetItemDir();

// GetCharDir
//   Root + "ResChar\": character models; fills the table first if needed.
const char* GetCharDir();

// GetDataDir
//   Root + "ResSystem\": data tables, fonts and settings; fills the table first if needed.
const char* GetDataDir();

// GetCtrlDir
//   Root + "ResCtrl\": controller scene files; fills the table first if needed.
const char* GetCtrlDir();

// GetHouseItemDir
//   Item + "MHItem\": player-house item models; fills the table first if needed.
const char* GetHouseItemDir();

// GetHouseFieldDir
//   Map + "MHField\"; fills the table first if needed.
const char* GetHouseFieldDir();

// GetSkinDir
//   Root + "Skin\": the skin font; fills the table first if needed.
const char* GetSkinDir();
