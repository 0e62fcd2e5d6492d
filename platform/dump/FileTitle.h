#pragma once

// The file title of a path, as the common dialogs give it.

#include "platform/system/Win32Types.h"

// GetFileTitleA
//   Copies the file name of path (after its last '\' or '/') into buffer and returns 0; when
//   it does not fit, copies as much as fits (terminated) and returns the size the whole name
//   needs, terminator included. -1 for a null path or buffer, a size of 0 or a path that ends
//   with a separator (no file name).
short GetFileTitleA(LPCSTR path, LPSTR buffer, WORD size);
