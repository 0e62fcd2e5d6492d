#pragma once

// The process command line. main hands its arguments to SetProcessCommandLine; GetCommandLineA
// answers them joined by blanks, each argument that holds a blank or a tab, or is empty,
// enclosed in double quotes (quotes inside arguments are kept as they are).

#include <string>

#include "platform/win32/WinTypes.h"

// JoinCommandLine
//   The arguments joined as above; empty for no arguments. Null entries count as empty.
std::string JoinCommandLine(int argc, const char* const* argv);

// SetProcessCommandLine
//   Makes the joined arguments the process command line.
void SetProcessCommandLine(int argc, const char* const* argv);

// GetCommandLineA
//   The process command line; empty until SetProcessCommandLine runs. The text stays valid
//   until the next SetProcessCommandLine.
LPSTR GetCommandLineA();
