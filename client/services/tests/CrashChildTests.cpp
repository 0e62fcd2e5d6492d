// The crash handler in real faults: each case runs the faulting child program (built without
// the sanitizers) from a copy in a temporary folder, so that its "Dump" folder lands there.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "testkit/TempFolder.h"

extern char** environ;

namespace {

struct ChildRun {
    int Status = 0;
    std::string Dump;     // Dump/MiniDump.dmp beside the child; empty when missing
    std::string CrashLog; // crash.log beside the child, when asked for
    std::string Errors;   // what the child wrote to stderr
};

const char* const kChildName = "crash_child";

// Copies the child into folder and runs it with the fault (and "log" when log); false when
// it could not be started.
bool RunChild(const TempFolder& folder, const char* fault, bool log, ChildRun& run) {
    const std::string child = folder.PathOf(kChildName);
    std::error_code error;
    if (!std::filesystem::copy_file(ZORVIK_CRASH_CHILD, child,
                                    std::filesystem::copy_options::overwrite_existing, error)) {
        return false;
    }
    const std::string errors = folder.PathOf("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string faultArgument = fault;
    std::string logArgument = "log";
    char* argv[] = {const_cast<char*>(child.c_str()), faultArgument.data(),
                    log ? logArgument.data() : nullptr, nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0 || waitpid(pid, &run.Status, 0) != pid) {
        return false;
    }
    folder.ReadFile("Dump/MiniDump.dmp", run.Dump);
    folder.ReadFile("crash.log", run.CrashLog);
    folder.ReadFile("stderr.txt", run.Errors);
    return true;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct FaultCase {
    const char* Fault;
    int Signal;
    const char* Code;       // in the dump
    const char* Name;       // in the report's header
    const char* Module;     // the faulting module's file title
    const char* FrameTitle; // the first frame's module title
    bool Callers;           // the walk reaches the callers (frame pointers all the way)
};

class CrashChild : public testing::TestWithParam<FaultCase> {};

TEST_P(CrashChild, LeavesTheDumpBesideTheProgramAndEndsByItsSignal) {
    const FaultCase& c = GetParam();
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // An earlier dump is replaced.
    ASSERT_TRUE(folder.WriteFile("Dump/MiniDump.dmp", "an earlier dump"));
    ChildRun run;
    ASSERT_TRUE(RunChild(folder, c.Fault, true, run));

    ASSERT_TRUE(WIFSIGNALED(run.Status)) << "status " << run.Status << "\n" << run.Errors;
    EXPECT_EQ(WTERMSIG(run.Status), c.Signal);

    const std::string& dump = run.Dump;
    ASSERT_FALSE(dump.empty()) << run.Errors << run.CrashLog;
    EXPECT_FALSE(Has(dump, "an earlier dump"));
    EXPECT_TRUE(Has(dump, "Executable: " + folder.PathOf(kChildName) + "\n"));
    EXPECT_TRUE(Has(dump, std::string("Exception code: ") + c.Code)) << dump;
    EXPECT_TRUE(Has(dump, "Signal: " + std::to_string(c.Signal) + " ("));
    EXPECT_TRUE(Has(dump, "Exception address: 0x")) << dump;
    EXPECT_TRUE(Has(dump, c.Module)) << dump;
    EXPECT_TRUE(Has(dump, "\nRegisters:\nRAX 0x"));
    EXPECT_TRUE(Has(dump, "RIP 0x"));
    EXPECT_TRUE(Has(dump, "\nFrames:\n#0 "));
    // The C library keeps no frame pointers: from inside abort the walk ends at its first frame.
    EXPECT_EQ(Has(dump, "#1 "), c.Callers) << dump;
    EXPECT_TRUE(Has(dump, "\nStack (1024 bytes from 0x"));
    EXPECT_TRUE(Has(dump, "\nCode (32 bytes from 0x"));
    const std::size_t modules = dump.find("\nModules:\n0x");
    ASSERT_NE(modules, std::string::npos) << dump;
    EXPECT_TRUE(Has(dump.substr(modules), " " + folder.PathOf(kChildName) + "\n"));
    EXPECT_TRUE(Has(dump.substr(modules), "/libc.so.6\n"));

    // The report lines, written as the client does not (it sets no crash log file).
    const std::string& log = run.CrashLog;
    const std::string rule(71, '=');
    EXPECT_EQ(log.rfind(rule + "\n!!UNHANDLED EXCEPTION!!\n\nModule: ", 0), 0u) << log;
    EXPECT_TRUE(Has(log, std::string("\nException: ") + c.Name + "(" + c.Code + ")\n")) << log;
    EXPECT_TRUE(Has(log, rule + "\nCALL STACK DUMP\n" + rule + "\nAddress | Frame |"));
    EXPECT_TRUE(Has(log, std::string(") ") + c.FrameTitle + " \n")) << log;
    EXPECT_TRUE(Has(log, rule + "\nREGISTER DUMP\n" + rule + "\nRAX : 0x"));
    EXPECT_TRUE(Has(log, rule + "\nSTACK DUMP\n"));
    EXPECT_TRUE(Has(log, rule + "\nCODE DUMP\n"));
    EXPECT_TRUE(Has(log, "Saved dump file to '" + folder.Path() + "\\Dump\\MiniDump.dmp'\n"));

    // The listener had the record; no box was shown.
    EXPECT_TRUE(Has(run.Errors, std::string("record kind=1 code=") + c.Code)) << run.Errors;
    EXPECT_FALSE(Has(run.Errors, "Unhandled Exception"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashChild,
    testing::Values(FaultCase{"null-write", SIGSEGV, "C0000005", "Access Violation", "crash_child",
                              "crash_child", true},
                    FaultCase{"divide-by-zero", SIGFPE, "C0000094", "INT Divide by Zero",
                              "crash_child", "crash_child", true},
                    FaultCase{"stack-overflow", SIGSEGV, "C00000FD", "Stack Overflow",
                              "crash_child", "crash_child", true},
                    FaultCase{"abort", SIGABRT, "40000015", "Unknown", "libc.so", "libc.so.6",
                              false},
                    FaultCase{"strlen-null", SIGSEGV, "C0000005", "Access Violation", "libc.so",
                              "libc.so.6", true},
                    FaultCase{"memcpy-null", SIGSEGV, "C0000005", "Access Violation", "libc.so",
                              "libc.so.6", true},
                    FaultCase{"breakpoint", SIGTRAP, "80000003", "BreakPoint", "crash_child",
                              "crash_child", true}),
    [](const testing::TestParamInfo<FaultCase>& param) {
        std::string name = param.param.Fault;
        for (char& c : name) {
            if (c == '-') {
                c = '_';
            }
        }
        return name;
    });

// A fault inside the C library: the report names the library, the dump is still beside the
// program and not beside the library.
TEST(CrashChildInLibrary, TheDumpFolderIsBesideTheProgram) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ChildRun run;
    ASSERT_TRUE(RunChild(folder, "strlen-null", true, run));
    EXPECT_TRUE(Has(run.CrashLog, "\nModule: /")) << run.CrashLog;
    EXPECT_TRUE(Has(run.CrashLog, "libc.so.6\nException: Access Violation(C0000005)"));
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("Dump/MiniDump.dmp")));
}

// Without a crash log file nothing but the dump is left.
TEST(CrashChildWithoutLog, OnlyTheDumpRemains) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ChildRun run;
    ASSERT_TRUE(RunChild(folder, "null-write", false, run));
    ASSERT_TRUE(WIFSIGNALED(run.Status));
    EXPECT_EQ(WTERMSIG(run.Status), SIGSEGV);
    EXPECT_FALSE(run.Dump.empty());
    EXPECT_TRUE(run.CrashLog.empty());
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        entries += entry.path().filename() == "Dump" ? 0u : 1u;
    }
    EXPECT_EQ(entries, 2u); // the child and its stderr
}

} // namespace
