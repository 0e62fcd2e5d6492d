#pragma once

// The crash reporter: the unhandled-exception filter that writes the crash report lines (see
// CrashLog.h), hands the crash record to the crash listener, writes "MiniDump.dmp" into the
// "Dump" folder beside the executable and ends the process, or, with its message box on,
// offers to debug. The folder is beside the executable even when the fault lies in a shared
// library, whose system folder is not writable. Addresses are 64 bits wide in the report and
// the record (the client is built for x86-64). The filter runs inside the signal handler and,
// with the message box off, allocates nothing and takes no lock; the box itself cannot keep to
// that, as a box on Windows could not either.

#include "client/services/CrashRecord.h"
#include "platform/dump/ExceptionHandling.h"

// InstallCrashHandler
//   Stores listener when it is not null and installs CrashFilter as the unhandled-exception
//   filter; returns the filter it replaces.
LPTOP_LEVEL_EXCEPTION_FILTER InstallCrashHandler(CrashListener* listener);

// SetCrashMessageBox
//   Turns the "Unhandled Exception" box on or off (on at start).
void SetCrashMessageBox(bool enabled);

// CrashFilter
//   Reports the exception and writes the dump; 1 (EXCEPTION_EXECUTE_HANDLER: the process ends)
//   with the box off or answered No, 0 (EXCEPTION_CONTINUE_SEARCH: a debugger may take over)
//   when the box is answered Yes.
LONG CrashFilter(EXCEPTION_POINTERS* pointers);
