/*
 * Tests the unhandled exception filter in forked children, since the signals raised end the
 * process. RunChild installs ReportingFilter in the child and raises a signal; the filter sends a
 * Report through a pipe and returns the answer under test. The parent reads the report, then
 * judges the outcome by the child's wait status.
 */
#include "platform/dump/ExceptionHandling.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pipe the filters of the forked children report through.
int g_reportPipe = -1;
// RunChild sets this in the child after the fork, so the parent's copy keeps its value.
LONG g_answer = EXCEPTION_EXECUTE_HANDLER;

// Sent through the pipe as raw bytes, which works because both ends are the same program with the
// same layout; it must hold no pointers.
struct Report {
    DWORD Code;
    int Signal;
    bool HasContext;
    bool OnAlternateStack;
};

LONG ReportingFilter(EXCEPTION_POINTERS* pointers) {
    stack_t stack;
    // A null first argument only queries the alternate stack. The local below lies on the stack in
    // use now, so its address tells whether the filter runs on the alternate one.
    sigaltstack(nullptr, &stack);
    int here = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&here);
    const auto base = reinterpret_cast<std::uintptr_t>(stack.ss_sp);
    const Report report{pointers->ExceptionRecord->ExceptionCode, pointers->ExceptionRecord->Signal,
                        pointers->ContextRecord->Rsp != 0 && pointers->ContextRecord->Rip != 0,
                        address >= base && address < base + stack.ss_size};
    [[maybe_unused]] const ssize_t written = write(g_reportPipe, &report, sizeof(report));
    return g_answer;
}

LONG OtherFilter(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}

void ExitWith42(int) {
    // The status 42 tells this handler apart from the 0 that the child gives when raise returns.
    _exit(42);
}

// Forks a child that installs the reporting filter (after a handler of its own for SIGABRT
// when previousHandler) and raises signal; returns its wait status and the filter's report.
int RunChild(int signal, LONG answer, bool previousHandler, Report& report, bool& reported) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The child is meant to die by a signal, and the zero limit keeps it from leaving a core
        // file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        close(fds[0]);
        g_reportPipe = fds[1];
        g_answer = answer;
        if (previousHandler) {
            // Must come before the filter is installed, so that the install finds it as the
            // earlier handler.
            std::signal(SIGABRT, &ExitWith42);
        }
        SetUnhandledExceptionFilter(&ReportingFilter);
        raise(signal);
        _exit(0);
    }
    // The parent's write end must be closed before the read. Otherwise a child that ends without
    // reporting would leave the read waiting forever; now it returns 0 and reported becomes false.
    close(fds[1]);
    reported = read(fds[0], &report, sizeof(report)) == static_cast<ssize_t>(sizeof(report));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(ExceptionHandling, AnswerOneEndsTheProcessByItsSignal) {
    struct Case {
        int Signal;
        DWORD Code;
    };
    // A raised SIGTRAP does not carry the code TRAP_TRACE, so ExceptionCodeOfSignal maps it to a
    // breakpoint and not to a single step.
    for (const Case& c :
         {Case{SIGTRAP, EXCEPTION_BREAKPOINT}, Case{SIGABRT, STATUS_FATAL_APP_EXIT}}) {
        Report report{};
        bool reported = false;
        const int status = RunChild(c.Signal, EXCEPTION_EXECUTE_HANDLER, false, report, reported);
        ASSERT_TRUE(reported) << c.Signal;
        EXPECT_EQ(report.Code, c.Code);
        EXPECT_EQ(report.Signal, c.Signal);
        EXPECT_TRUE(report.HasContext);
        EXPECT_TRUE(report.OnAlternateStack);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.Signal);
    }
}

TEST(ExceptionHandling, AnswerZeroLeavesTheSignalToWhatHadItBefore) {
    Report report{};
    bool reported = false;
    // The handler before the install takes it...
    int status = RunChild(SIGABRT, EXCEPTION_CONTINUE_SEARCH, true, report, reported);
    EXPECT_TRUE(reported);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
    // ... while answer 1 ends by the signal even then.
    status = RunChild(SIGABRT, EXCEPTION_EXECUTE_HANDLER, true, report, reported);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    // With no handler before, the default action ends it.
    status = RunChild(SIGTRAP, EXCEPTION_CONTINUE_SEARCH, false, report, reported);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTRAP);
}

TEST(ExceptionHandling, ReturnsThePreviousFilter) {
    const pid_t child = fork();
    // The filter is state of the whole process, so a child changes it and the test program keeps
    // its own. Checks in the child would not reach the parent's test result, so the exit status
    // carries them.
    if (child == 0) {
        const bool first = SetUnhandledExceptionFilter(&ReportingFilter) == nullptr;
        const bool second = SetUnhandledExceptionFilter(&OtherFilter) == &ReportingFilter;
        const bool third = SetUnhandledExceptionFilter(nullptr) == &OtherFilter;
        _exit(first && second && third ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
