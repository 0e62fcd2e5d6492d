#pragma once

// How a signal becomes a Windows exception code.

#include <cstdint>

#include "platform/system/Win32Types.h"

namespace dump {

// ExceptionCodeOfSignal
//   The exception code of signal with its si_code; onStackGuard says that a SIGSEGV hit the
//   stack's guard (a stack overflow). A signal the handler does not take gives
//   EXCEPTION_NONCONTINUABLE_EXCEPTION.
DWORD ExceptionCodeOfSignal(int signal, int code, bool onStackGuard);

// IsStackGuardFault
//   True when a fault at faultAddress with the stack pointer at stackPointer is a stack
//   overflow: the address cannot be reached and lies within the guard reach (1 MiB) below the
//   mapping that holds the stack pointer, or, when the stack pointer itself has already left its
//   stack, within that reach of the stack pointer. Reads /proc/self/maps without allocating.
bool IsStackGuardFault(std::uintptr_t faultAddress, std::uintptr_t stackPointer);

// SignalName
//   "SIGSEGV" and the like for the handled signals, else "signal".
const char* SignalName(int signal);

} // namespace dump
