#pragma once

// The shell's special folders. The user's documents folder is the XDG documents directory
// (XDG_DOCUMENTS_DIR in the user-dirs.dirs file of $XDG_CONFIG_HOME, else of ~/.config), or
// ~/Documents when none is named. A folder handed out is registered as a client root, so the
// client's own file calls accept paths inside it.

#include "platform/win32/WinTypes.h"

// Special folder numbers.
constexpr int CSIDL_PERSONAL = 0x0005; // the user's documents

// SHGetSpecialFolderPathA
//   Copies the folder's absolute path (at most MAX_PATH bytes with the NUL) into pszPath and
//   answers TRUE. A folder that does not exist is made (with the folders above it) when fCreate
//   is TRUE; FALSE otherwise, as for a folder number other than CSIDL_PERSONAL, a null buffer,
//   no home folder or a path too long. hwnd is not used.
BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);
