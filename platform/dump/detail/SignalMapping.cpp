#include "platform/dump/detail/SignalMapping.h"

#include <csignal>

#include "platform/dump/ExceptionHandling.h"
#include "platform/dump/detail/ProcMaps.h"

namespace dump {

namespace {

// How far below its stack a fault still counts as a stack overflow: the kernel's guard gap
// below the main stack is 256 pages, a thread's guard page lies right below its stack.
constexpr std::uintptr_t kGuardReach = 1024 * 1024;

} // namespace

DWORD ExceptionCodeOfSignal(int signal, int code, bool onStackGuard) {
    switch (signal) {
    case SIGSEGV:
        return onStackGuard ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: // FPE_FLTINV, and a SIGFPE sent by another process
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                        : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    case SIGABRT:
        return STATUS_FATAL_APP_EXIT;
    default:
        return EXCEPTION_NONCONTINUABLE_EXCEPTION;
    }
}

bool IsStackGuardFault(std::uintptr_t faultAddress, std::uintptr_t stackPointer) {
    MapEntry entry;
    if (FindMapping(faultAddress, entry) && (entry.Readable || entry.Writable)) {
        return false; // reachable memory: a protection fault, not the guard
    }
    if (FindMapping(stackPointer, entry) && entry.Readable && entry.Writable) {
        return faultAddress < entry.Start && entry.Start - faultAddress <= kGuardReach;
    }
    // The stack pointer has already moved into the guard.
    const std::uintptr_t distance =
        faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
    return distance <= kGuardReach;
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

} // namespace dump
