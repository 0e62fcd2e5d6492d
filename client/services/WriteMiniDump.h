#pragma once

// Writing the crash dump through the debug-help library's MiniDumpWriteDump.

struct EXCEPTION_POINTERS;

// WriteMiniDump
//   Loads "DBGHELP.DLL" (beside the executable first, then by the system search), creates the
//   file at path (replacing one that is there) and has MiniDumpWriteDump write the dump of the
//   exception into it. The outcome is one crash log line: "Saved dump file to '...'", or why
//   not ("DBGHELP.DLL not found", "DBGHELP.DLL too old", "Failed to create dump file '...'
//   (error n)", "Failed to save dump file to '...' (error n)"). True when the dump was saved.
bool WriteMiniDump(const char* path, EXCEPTION_POINTERS* pointers);
