#pragma once

// The clipboard's state: the registered format names, the data block of each format, the
// CF_TEXT block read from the desktop while the clipboard is open, and the open flag.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/Clipboard.h"
#include "platform/win32/WinTypes.h"

namespace win32detail {

// One global block: its bytes, a zero after them, and its lock count.
struct ClipboardBlock {
    std::vector<char> Bytes;
    int Locks = 0;
};

struct ClipboardStore {
    std::map<std::string, UINT> FormatIds; // by lowered name, 0xC000 up in order
    std::map<UINT, std::unique_ptr<ClipboardBlock>> Data;
    bool Open = false;
};

// Clipboard
//   The one store of the process.
ClipboardStore& Clipboard();

// MakeClipboardBlock
//   A block holding the bytes followed by a zero.
std::unique_ptr<ClipboardBlock> MakeClipboardBlock(const char* bytes, std::size_t size);

// SetDesktopClipboardText
//   Makes the code page 949 text the desktop's clipboard text (through SDL video) and drops
//   the text block read while the clipboard is open; false without SDL video, for a text longer
//   than kClipboardTextLimit or one that does not convert (nothing changes then).
bool SetDesktopClipboardText(std::string_view text);

// IsRegisteredClipboardFormat
//   True for a format id RegisterClipboardFormatA has handed out.
bool IsRegisteredClipboardFormat(UINT format);

} // namespace win32detail
