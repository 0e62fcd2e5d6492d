#pragma once

// The layer as the library "DBGHELP.DLL": LoadLibraryA("DBGHELP.DLL") and
// GetProcAddress(h, "MiniDumpWriteDump") find MiniDumpWriteDump. Linking platform_dump
// registers it before main runs; tests that unregister it call this to put it back.

namespace dump {

// RegisterDbgHelpModule
//   Registers "DBGHELP.DLL" with its export "MiniDumpWriteDump"; calling it again does no harm.
void RegisterDbgHelpModule();

} // namespace dump
