/*
 * Checks the pure functions that turn a POSIX signal into Windows terms: the exception code for a
 * signal and its code, whether a fault address counts as running off the stack, and the signal's
 * printable name. No signal is raised; the tests pass in plain numbers. The stack decision feeds
 * the mapping as a flag, which is why it is tested apart from the table.
 */
#include "platform/dump/detail/SignalMapping.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sys/mman.h>

#include "platform/dump/ExceptionHandling.h"

namespace {

TEST(SignalMapping, SignalsAndCodesGiveTheExceptionCodes) {
    struct Case {
        int Signal;
        int Code;
        // Whether the fault was judged a stack guard hit; it alone turns SIGSEGV with SEGV_MAPERR
        // from an access violation into a stack overflow.
        bool Guard;
        DWORD Expected;
    };
    // Rows with SI_USER cover codes that name no hardware cause: SIGFPE falls back to an invalid
    // operation. SI_KERNEL is what Linux reports for the x86 breakpoint instruction, so it counts
    // as a breakpoint like TRAP_BRKPT.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_MAPERR, true, EXCEPTION_STACK_OVERFLOW},
        {SIGBUS, BUS_ADRALN, false, EXCEPTION_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGBUS, BUS_OBJERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGFPE, FPE_INTDIV, false, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, false, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, false, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTOVF, false, EXCEPTION_FLT_OVERFLOW},
        {SIGFPE, FPE_FLTUND, false, EXCEPTION_FLT_UNDERFLOW},
        {SIGFPE, FPE_FLTRES, false, EXCEPTION_FLT_INEXACT_RESULT},
        {SIGFPE, FPE_FLTINV, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGFPE, FPE_FLTSUB, false, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
        {SIGFPE, SI_USER, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGILL, ILL_ILLOPC, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGILL, ILL_PRVREG, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGTRAP, TRAP_BRKPT, false, EXCEPTION_BREAKPOINT},
        {SIGTRAP, SI_KERNEL, false, EXCEPTION_BREAKPOINT},
        {SIGTRAP, TRAP_TRACE, false, EXCEPTION_SINGLE_STEP},
        {SIGABRT, SI_TKILL, false, STATUS_FATAL_APP_EXIT},
        {SIGUSR1, SI_USER, false, EXCEPTION_NONCONTINUABLE_EXCEPTION},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dump::ExceptionCodeOfSignal(c.Signal, c.Code, c.Guard), c.Expected)
            << "signal " << c.Signal << " code " << c.Code;
    }
}

TEST(SignalMapping, OnlyAFaultJustBelowTheStackIsAStackOverflow) {
    // A stack of our own with a no-access guard page below it, as a thread's stack has.
    const std::size_t page = 4096;
    auto* memory = static_cast<char*>(
        mmap(nullptr, 8 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    ASSERT_EQ(mprotect(memory, page, PROT_NONE), 0);
    const auto guard = reinterpret_cast<std::uintptr_t>(memory);
    // The guard is the first page, so the stack pointer sits 64 bytes into the third page, with
    // one usable page between them.
    const std::uintptr_t stackPointer = guard + 2 * page + 64;

    // With 4096-byte pages this fault lies 4168 bytes below the stack pointer, and the next one
    // 8240 bytes below, near the guard's far end.
    EXPECT_TRUE(dump::IsStackGuardFault(guard + page - 8, stackPointer));
    EXPECT_TRUE(dump::IsStackGuardFault(guard + 16, stackPointer));
    // Reachable memory, a null address and a far address are not the guard.
    EXPECT_FALSE(dump::IsStackGuardFault(guard + 3 * page, stackPointer));
    // Null is a plain bad pointer and must stay an access violation.
    EXPECT_FALSE(dump::IsStackGuardFault(0, stackPointer));
    // 64 MiB below the guard is too far to come from the stack growing.
    EXPECT_FALSE(dump::IsStackGuardFault(guard - 64 * 1024 * 1024, stackPointer));
    // A stack pointer already in the guard: the fault beside it is the overflow.
    EXPECT_TRUE(dump::IsStackGuardFault(guard + 8, guard + 64));
    munmap(memory, 8 * page);
}

TEST(SignalMapping, NamesTheHandledSignals) {
    EXPECT_STREQ(dump::SignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(dump::SignalName(SIGABRT), "SIGABRT");
    EXPECT_STREQ(dump::SignalName(SIGTRAP), "SIGTRAP");
    // A signal without an entry gets a general word instead of null, so the result can be printed
    // as it is.
    EXPECT_STREQ(dump::SignalName(SIGUSR2), "signal");
}

} // namespace
