#pragma once

// The clipboard calls of the client. Formats registered by name keep their data in a store of
// this process (tests fill it through ClipboardTesting.h; no program on Linux leaves data there
// otherwise). CF_TEXT is the desktop's text clipboard through SDL, converted between UTF-8 and
// code page 949; without SDL video running it holds no data. The data of a format is one
// global block whose bytes are always followed by a zero, so a text in it always ends.
//
// CF_TEXT carries at most kClipboardTextLimit bytes of code page 949, so that what a session
// copies and pastes cannot build up: a longer text is not put on the desktop's clipboard (a copy
// of it changes nothing, and a cut keeps its text), and the desktop's own longer text reads as
// its first whole characters that fit. Every box of the game holds under 512 bytes.

#include <cstddef>

#include "platform/win32/WinTypes.h"

using HGLOBAL = HANDLE;

// The text format of the desktop clipboard, and the most bytes its text has.
constexpr UINT CF_TEXT = 1;
constexpr std::size_t kClipboardTextLimit = 4096;

// The range of the formats RegisterClipboardFormatA hands out.
constexpr UINT kFirstRegisteredClipboardFormat = 0xC000;
constexpr UINT kLastRegisteredClipboardFormat = 0xFFFF;

// RegisterClipboardFormatA
//   The format id of the name (0xC000 to 0xFFFF), the same for every registration of a name
//   regardless of letter case; 0 for a null or empty name or when every id is taken.
UINT RegisterClipboardFormatA(LPCSTR name);

// OpenClipboard
//   Opens the clipboard for owner (null: no owner window); FALSE while it is open already.
BOOL OpenClipboard(HWND owner);

// CloseClipboard
//   Closes the clipboard and lets go of the CF_TEXT data read while it was open; FALSE when it
//   was not open.
BOOL CloseClipboard();

// GetClipboardData
//   The block of the format's data, valid until the clipboard closes or the format is
//   emptied; null when the clipboard is not open or the format holds no data.
HANDLE GetClipboardData(UINT format);

// SetClipboardData
//   With null data (the only form the client uses) empties the format: its block goes and
//   CF_TEXT clears the desktop's text. Returns null; data other than null is refused (null).
HANDLE SetClipboardData(UINT format, HANDLE data);

// GlobalLock
//   The first byte of the block and one more lock on it; null for a handle that is no block.
LPVOID GlobalLock(HGLOBAL block);

// GlobalUnlock
//   Takes one lock off the block: TRUE while it stays locked, FALSE once it is unlocked or for
//   a handle that is no block.
BOOL GlobalUnlock(HGLOBAL block);
