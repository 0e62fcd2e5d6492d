#pragma once

// The debug-help library's stack walk and minidump writer. The stack is walked by frame
// pointers (each frame's saved frame pointer and return address), reading memory without
// faulting; the program is x86-64, so the walk takes IMAGE_FILE_MACHINE_AMD64 and its frame
// addresses are 64 bits wide. The minidump is not the Windows format: MiniDumpWriteDump
// writes a text report of our own (see MiniDumpWriteDump). The library is also loadable as
// "DBGHELP.DLL" through LoadLibraryA, exporting "MiniDumpWriteDump" (DbgHelpModule.h).

#include "platform/dump/ExceptionHandling.h"

constexpr DWORD IMAGE_FILE_MACHINE_I386 = 0x014C;
constexpr DWORD IMAGE_FILE_MACHINE_AMD64 = 0x8664;

enum ADDRESS_MODE { AddrMode1616, AddrMode1632, AddrModeReal, AddrModeFlat };

struct ADDRESS {
    DWORD64 Offset;
    WORD Segment;
    ADDRESS_MODE Mode;
};

// One frame of the walk. Params are the four machine words above the return address.
// Reserved carries the walk's own state between calls: keep it zero in a new frame.
struct STACKFRAME {
    ADDRESS AddrPC;
    ADDRESS AddrReturn;
    ADDRESS AddrFrame;
    ADDRESS AddrStack;
    PVOID FuncTableEntry;
    DWORD64 Params[4];
    BOOL Far;
    BOOL Virtual;
    DWORD64 Reserved[3];
};

using PREAD_PROCESS_MEMORY_ROUTINE = BOOL (*)(HANDLE hProcess, DWORD64 baseAddress, PVOID buffer,
                                              DWORD size, DWORD* bytesRead);
using PFUNCTION_TABLE_ACCESS_ROUTINE = PVOID (*)(HANDLE hProcess, DWORD64 addressBase);
using PGET_MODULE_BASE_ROUTINE = DWORD64 (*)(HANDLE hProcess, DWORD64 address);
using PTRANSLATE_ADDRESS_ROUTINE = DWORD64 (*)(HANDLE hProcess, HANDLE hThread, ADDRESS* address);

// StackWalk
//   The next frame of the walk in frame. The first call (frame's Reserved zero) gives the
//   frame of AddrPC and AddrFrame as they were set; each later call moves to the caller. FALSE
//   for another machine than IMAGE_FILE_MACHINE_AMD64, a null frame, another process, a frame
//   pointer that cannot be read or does not move up the stack, or a return address of 0.
//   Memory is read with readMemory when given, else with ReadProcessMemory. The function-table
//   and translation routines are not needed by a frame-pointer walk and are not called;
//   getModuleBase, when given, must answer non-zero for each return address.
BOOL StackWalk(DWORD machineType, HANDLE hProcess, HANDLE hThread, STACKFRAME* frame,
               PVOID contextRecord, PREAD_PROCESS_MEMORY_ROUTINE readMemory,
               PFUNCTION_TABLE_ACCESS_ROUTINE functionTableAccess,
               PGET_MODULE_BASE_ROUTINE getModuleBase, PTRANSLATE_ADDRESS_ROUTINE translateAddress);

// SymFunctionTableAccess
//   Null: ELF modules carry no function tables the walk reads.
PVOID SymFunctionTableAccess(HANDLE hProcess, DWORD64 addressBase);

// SymGetModuleBase
//   The handle of the module holding address, as a number; 0 when no module holds it.
DWORD64 SymGetModuleBase(HANDLE hProcess, DWORD64 address);

enum MINIDUMP_TYPE { MiniDumpNormal = 0 };

struct MINIDUMP_EXCEPTION_INFORMATION {
    DWORD ThreadId;
    EXCEPTION_POINTERS* ExceptionPointers;
    BOOL ClientPointers;
};

// MiniDumpWriteDump
//   Writes the dump of the running process into hFile: a text report (it is not a Windows
//   minidump) with the process and thread, the executable, the signal and exception code, the
//   fault address, the faulting module with its section and offset, the registers, the frames
//   of a stack walk, 1024 stack bytes, the code bytes around the instruction pointer and the
//   loaded modules. Without exception information only the process, the executable and the
//   modules are written. FALSE for another process, exception pointers of another process
//   (ClientPointers), or a file that cannot be written (dump::GetLastError says why). Safe
//   inside a signal handler.
BOOL MiniDumpWriteDump(HANDLE hProcess, DWORD processId, HANDLE hFile, MINIDUMP_TYPE dumpType,
                       MINIDUMP_EXCEPTION_INFORMATION* exceptionParam, PVOID userStreamParam,
                       PVOID callbackParam);

// The type of MiniDumpWriteDump as GetProcAddress hands it out.
using MINIDUMPWRITEDUMP = decltype(&MiniDumpWriteDump);
