#pragma once

// The system debugger output. Texts go to the installed sink when there is one (tests capture
// them), otherwise to stderr unless that is switched off.

#include <functional>

#include "platform/system/Win32Types.h"

using DebugOutputSink = std::function<void(const char*)>;

// OutputDebugStringA
//   Passes the text to the sink, or writes it to stderr when no sink is set; null is ignored.
void OutputDebugStringA(LPCSTR text);

// SetDebugOutputSink
//   Installs a sink and returns the one it replaces; an empty sink restores stderr.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

// SetDebugOutputEnabled
//   Switches the stderr output on or off; a sink receives texts either way.
void SetDebugOutputEnabled(bool enabled);

// IsDebugOutputEnabled
//   True while the stderr output is on (the default).
bool IsDebugOutputEnabled();
