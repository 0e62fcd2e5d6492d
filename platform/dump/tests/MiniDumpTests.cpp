/*
 * Exercises MiniDumpWriteDump from outside: the tests build exception records and contexts by
 * hand, have the report written to a file in a temporary folder and search the text read back.
 * DumpFromHere prepares a believable access violation, WriteDump handles the file and the call,
 * and Has looks for a fragment. No real fault is raised, so the expected fragments follow from the
 * values filled in and from the test process itself. The last test reaches the same function
 * through the library loader instead of a direct call.
 */
#include "platform/dump/DbgHelp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dump/DbgHelpModule.h"
#include "platform/dump/DumpFile.h"
#include "platform/dump/ProcessMemory.h"
#include "platform/system/CriticalSection.h"
#include "platform/system/DynamicLibrary.h"
#include "testkit/TempFolder.h"

namespace {

// Nothing here calls it; its address plays the faulting instruction, which the report must resolve
// to this executable's code section.
__attribute__((noinline)) int SomeCode(int value) {
    return value + 1;
}

// Writes a dump of exception (null: none) into the folder's "dump.txt" and reads it back.
bool WriteDump(const TempFolder& folder, EXCEPTION_POINTERS* exception, std::string& text) {
    const std::string path = folder.PathOf("dump.txt");
    HANDLE file = dump::CreateFileA(path.c_str(), dump::GENERIC_WRITE, 0, nullptr,
                                    dump::CREATE_ALWAYS, dump::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == dump::INVALID_HANDLE_VALUE) {
        return false;
    }
    // FALSE says the exception pointers are addresses in the calling process. The structure is
    // filled even for a null exception, but then it is not passed on.
    MINIDUMP_EXCEPTION_INFORMATION information{GetCurrentThreadId(), exception, FALSE};
    const BOOL written =
        MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                          exception != nullptr ? &information : nullptr, nullptr, nullptr);
    // The handle is closed whether or not the dump succeeded, and before the file is read back.
    dump::CloseHandle(file);
    return written != FALSE && folder.ReadFile("dump.txt", text);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Dumps an access violation at SomeCode with this function's own frame as the frame pointer,
// so that the walk goes on into the caller.
__attribute__((noinline)) bool DumpFromHere(const TempFolder& folder, std::string& text) {
    EXCEPTION_RECORD record;
    std::memset(&record, 0, sizeof(record));
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<PVOID>(&SomeCode);
    record.NumberParameters = 2;
    // For an access violation the first parameter is the kind of access, 1 for a write, and the
    // second is the address touched.
    record.ExceptionInformation[0] = 1;
    record.ExceptionInformation[1] = 0x10;
    record.Signal = SIGSEGV;
    record.SignalCode = SEGV_MAPERR;
    record.SignalAddress = reinterpret_cast<PVOID>(0x10);
    CONTEXT context;
    std::memset(&context, 0, sizeof(context));
    context.Rip = reinterpret_cast<DWORD64>(&SomeCode);
    // On x86-64 the caller's saved frame pointer lies at this address and the return address 8
    // bytes above it, which is what frame #1 is read from. Inlining this function would take that
    // frame away.
    context.Rbp = reinterpret_cast<DWORD64>(__builtin_frame_address(0));
    // An address on this thread's live stack, so the stack part of the report has real memory to
    // show.
    context.Rsp = context.Rbp - 64;
    // Sixteen different hex digits, so a lost or swapped half of the register would show in the
    // report.
    context.Rax = 0x1234567890ABCDEFull;
    EXCEPTION_POINTERS pointers{&record, &context};
    return WriteDump(folder, &pointers, text);
}

TEST(MiniDump, WritesTheTextReportOfAnException) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string text;
    ASSERT_TRUE(DumpFromHere(folder, text));
    EXPECT_TRUE(Has(text, "not a Windows minidump"));
    // On Linux SIGSEGV is 11 and SEGV_MAPERR is 1.
    EXPECT_TRUE(Has(text, "Signal: 11 (SIGSEGV), code 1"));
    EXPECT_TRUE(Has(text, "Exception code: C0000005"));
    EXPECT_TRUE(Has(text, "Fault address: 0x0000000000000010"));
    EXPECT_TRUE(Has(text, "Access: write to 0x0000000000000010"));
    // Depends on the test executable being called platform_dump_tests.
    EXPECT_TRUE(Has(text, "platform_dump_tests section")) << text;
    EXPECT_TRUE(Has(text, "(.text)"));
    EXPECT_TRUE(Has(text, "RAX 0x1234567890abcdef"));
    EXPECT_TRUE(Has(text, "Frames:\n#0 "));
    EXPECT_TRUE(Has(text, "#1 ")) << text;
    EXPECT_TRUE(Has(text, "Stack (1024 bytes from"));
    EXPECT_TRUE(Has(text, "Code (32 bytes from"));
    EXPECT_TRUE(Has(text, "Modules:\n"));
    EXPECT_TRUE(Has(text, "libc.so"));
}

TEST(MiniDump, MemoryThatCannotBeReadIsMarked) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    EXCEPTION_RECORD record;
    std::memset(&record, 0, sizeof(record));
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    CONTEXT context;
    std::memset(&context, 0, sizeof(context));
    context.Rsp = 0x100; // nothing there: no second fault
    EXCEPTION_POINTERS pointers{&record, &context};
    std::string text;
    ASSERT_TRUE(WriteDump(folder, &pointers, text));
    // The zeroed record carries signal 0, which is reported as none.
    EXPECT_TRUE(Has(text, "Signal: none"));
    EXPECT_TRUE(Has(text, "0000000000000100: ?? ?? ??"));
    // The exception address and Rip are both zero, and no module lies there.
    EXPECT_TRUE(Has(text, "(no module)"));
}

TEST(MiniDump, WithoutAnExceptionOnlyTheProcess) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string text;
    ASSERT_TRUE(WriteDump(folder, nullptr, text));
    EXPECT_TRUE(Has(text, "Executable: "));
    // Registers come from the exception's context, so without one that part is left out.
    EXPECT_FALSE(Has(text, "Registers:"));
    EXPECT_TRUE(Has(text, "Modules:"));
}

TEST(MiniDump, RefusesWhatItCannotWrite) {
    MINIDUMP_EXCEPTION_INFORMATION client{GetCurrentThreadId(), nullptr, TRUE};
    EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(),
                                   dump::INVALID_HANDLE_VALUE, MiniDumpNormal, nullptr, nullptr,
                                   nullptr));
    EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId() + 1,
                                   dump::INVALID_HANDLE_VALUE, MiniDumpNormal, nullptr, nullptr,
                                   nullptr));
    EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(),
                                   dump::INVALID_HANDLE_VALUE, MiniDumpNormal, &client, nullptr,
                                   nullptr));
}

TEST(MiniDump, LoadableAsDbgHelp) {
    HMODULE library = LoadLibraryA("dbghelp");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(reinterpret_cast<MINIDUMPWRITEDUMP>(GetProcAddress(library, "MiniDumpWriteDump")),
              &MiniDumpWriteDump);
    EXPECT_TRUE(FreeLibrary(library));
    // The module was loaded as "dbghelp" and is removed as "DBGHELP.DLL": letter case and the
    // extension do not matter to the name.
    ASSERT_TRUE(UnregisterBuiltInModule("DBGHELP.DLL"));
    EXPECT_EQ(LoadLibraryA("DBGHELP.DLL"), nullptr);
    // Registering again also puts the module back for tests that run later in the same process.
    dump::RegisterDbgHelpModule();
    // The folder in the path does not stop the built-in module from being found.
    library = LoadLibraryA("C:\\Game\\DBGHELP.DLL");
    EXPECT_NE(library, nullptr);
    FreeLibrary(library);
}

} // namespace
