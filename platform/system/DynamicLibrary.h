#pragma once

// Loading a library by name at run time. Nothing is loaded from disk: the libraries the client
// asks for are built into the program, and each one registers its name and its exported
// functions here (the Direct3D 9 layer registers "D3D9.DLL"). Names compare without regard to
// ASCII case, a folder in front of the name is ignored, and a name without an extension gets
// ".DLL", as Windows does. LoadLibraryA, GetProcAddress and FreeLibrary allocate nothing, so
// that the crash handler can load "DBGHELP.DLL" from inside a signal handler.

#include <initializer_list>

#include "platform/system/Win32Types.h"

// One exported function of a built-in library.
struct BuiltInExport {
    const char* Name;
    FARPROC Address;
};

// RegisterBuiltInModule
//   Makes a library loadable under the name; false for an empty name. A second registration of
//   the name replaces the exports, and handles already given out then see the new ones.
bool RegisterBuiltInModule(const char* name, std::initializer_list<BuiltInExport> exports);

// UnregisterBuiltInModule
//   Takes the library away, as on a machine without it; its handles stop working. False when no
//   library of that name was registered.
bool UnregisterBuiltInModule(const char* name);

// LoadLibraryA
//   The library's handle, one more load counted; null for a null name or one not built in.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);

// GetProcAddress
//   The exported function of that name (case-sensitive); null for an unknown handle or name,
//   an unloaded library, or an ordinal in place of the name.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// FreeLibrary
//   Counts one load off; the handle stops working when the count reaches 0. FALSE for a handle
//   that is not loaded.
BOOL FreeLibrary(HMODULE hLibModule);

// SetLibraryCallsWithoutWaiting
//   For a signal handler, which must not wait on a lock that its own thread may hold: while on,
//   the calling thread's LoadLibraryA, GetProcAddress and FreeLibrary fail (null, FALSE) at once
//   when another call holds the library table instead of waiting for it. Returns the previous
//   setting.
bool SetLibraryCallsWithoutWaiting(bool on);
