#pragma once

// The Win32 reader of INI-style profile files, as the client's ".conf" settings files use it.
// The path goes through the client path mapping. The rules the files rely on:
// - a section starts with a line "[name]"; a key line is "key=value"; lines end at CR or LF;
// - section and key names match without regard to ASCII letter case, blanks around them
//   ignored; the first section of the name is the one read, and in it the first such key;
// - blanks (space, tab, vertical tab, form feed) around the value are dropped, then one pair
//   of matching quotes (' or ") around it; nothing else is special: a ';' inside the value is
//   part of it, and a line that starts with ';' is a key of its own name;
// - a missing file, section or key gives the default text (its trailing blanks dropped; the
//   empty text for null), and so do a null section or key name, whose listings the client
//   never asks for.

#include "platform/system/Win32Types.h"

// GetPrivateProfileStringA
//   Copies the value, cut to nSize - 1 bytes, into lpReturnedString with a terminating NUL and
//   returns the bytes copied without it; 0, nothing written, for nSize 0 or a null buffer.
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
