#pragma once

// What tests use to put data on the clipboard without another program: the bytes of a format
// as a launcher leaves them, and a reset between tests.

#include <string_view>

#include "platform/win32/WinTypes.h"

// SetClipboardDataForTesting
//   Makes bytes the data of format: a registered format keeps them in the store, CF_TEXT gives
//   them (code page 949) to the desktop's text clipboard. False for another format, for
//   CF_TEXT without SDL video or text that does not convert.
bool SetClipboardDataForTesting(UINT format, std::string_view bytes);

// ResetClipboardForTesting
//   Closes the clipboard, forgets every registered format and its data.
void ResetClipboardForTesting();
