/*
 * Exercises the crash reporting inside the test process without a real fault: exception names, the
 * crash log, the lookup of a code address, the writing of a dump, and the filter called with a
 * hand-made record. CrashLog passes its lines to a file and a listener, and the dump test reads
 * the reason for each outcome from that listener. The log settings, the DBGHELP.DLL registration,
 * the message box switch and the crash listener belong to the whole process, so their state has to
 * be taken care of between tests.
 */
#include "client/services/CrashFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <gnu/libc-version.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/services/CrashLog.h"
#include "client/services/ExceptionName.h"
#include "client/services/LogicalAddress.h"
#include "client/services/WriteMiniDump.h"
#include "platform/dump/DbgHelpModule.h"
#include "platform/system/DynamicLibrary.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"

namespace {

TEST(CrashReporter, ExceptionNames) {
    struct Case {
        DWORD Code;
        const char* Name;
    };
    // A code without a name of its own gives "Unknown" and not null, so the result can be put into
    // a report unchecked. The last three rows cover this.
    const Case cases[] = {
        {0x80000001, "Guard Page"},
        {0x80000002, "DataType Misalignment"},
        {0x80000003, "BreakPoint"},
        {0x80000004, "Single Step"},
        {0xC0000005, "Access Violation"},
        {0xC0000006, "In Page Error"},
        {0xC0000008, "Invalid Handle"},
        {0xC000001D, "Illegal Instruction"},
        {0xC0000025, "Noncontinuable Exception"},
        {0xC0000026, "Invalid Disposition"},
        {0xC000008C, "Array Bounds Exceeded"},
        {0xC000008D, "FLT Denormal Operand"},
        {0xC000008E, "FLT Divide by Zero"},
        {0xC000008F, "FLT Inexact Result"},
        {0xC0000090, "FLT Invalid Operation"},
        {0xC0000091, "FLT Overflow"},
        {0xC0000092, "FLT Stack Check"},
        {0xC0000093, "FLT Underflow"},
        {0xC0000094, "INT Divide by Zero"},
        {0xC0000095, "INT Overflow"},
        {0xC0000096, "PRIV Instruction"},
        {0xC00000FD, "Stack Overflow"},
        {0xE06D7363, "Unknown"},
        {0x40000015, "Unknown"},
        {0, "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetExceptionName(c.Code), c.Name) << std::hex << c.Code;
    }
}

class LineRecorder : public CrashLogListener {
public:
    // Copies the line, so the record does not depend on how long the caller's buffer lasts.
    void OnCrashLogLine(const char* line) override { Lines.emplace_back(line); }
    std::vector<std::string> Lines;
};

// Clears the crash log settings around each test.
class CrashLogTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes the test body be skipped, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }
    void TearDown() override {
        SetCrashLogFile(nullptr);
        // The listener is a member of the fixture; left registered, the next CrashLog would call a
        // destroyed object.
        SetCrashLogListener(nullptr);
    }
    TempFolder m_folder;
    LineRecorder m_lines;
};

TEST_F(CrashLogTest, WithoutALogFileNothingHappens) {
    // An empty name means no log file, and then the listener hears nothing either. This differs
    // from a file that is named but cannot be opened.
    SetCrashLogFile("");
    SetCrashLogListener(&m_lines);
    CrashLog("line %d\n", 1);
    EXPECT_TRUE(m_lines.Lines.empty());
    SetCrashLogListener(nullptr);
    CrashLog("nowhere");
    EXPECT_STREQ(GetCrashLogFile(), "");
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(CrashLogTest, AppendsLinesToTheFileAndTheListener) {
    // The name is joined with a backslash, yet the file turns up in the folder: the log accepts
    // that separator, while GetCrashLogFile returns the text as it was set.
    const std::string path = m_folder.Path() + "\\crash.log";
    SetCrashLogFile(path.c_str());
    EXPECT_EQ(std::string(GetCrashLogFile()), path);
    SetCrashLogListener(&m_lines);
    CrashLog("Module: %s\n", "/game/zorvik");
    // A line feed is added only where the text lacks one. The line before keeps its single one,
    // this one gains one, and the lone line feed after it stays one empty line.
    CrashLog("%08X without a line feed", 0xC0000005u);
    CrashLog("\n");
    std::string text;
    ASSERT_TRUE(m_folder.ReadFile("crash.log", text));
    EXPECT_EQ(text, "Module: /game/zorvik\nC0000005 without a line feed\n\n");
    ASSERT_EQ(m_lines.Lines.size(), 3u);
    EXPECT_EQ(m_lines.Lines[1], "C0000005 without a line feed\n");

    // A line is cut to 1023 characters, its last one giving way to the line feed.
    const std::string longText(2000, 'x');
    CrashLog("%s", longText.c_str());
    ASSERT_EQ(m_lines.Lines.size(), 4u);
    EXPECT_EQ(m_lines.Lines[3], std::string(1022, 'x') + "\n");

    // A file that cannot be opened still gives the listener its line.
    SetCrashLogFile((m_folder.Path() + "/missing/crash.log").c_str());
    CrashLog("still heard");
    EXPECT_EQ(m_lines.Lines.back(), "still heard\n");
}

__attribute__((noinline)) int CodeOfTheTests(int value) {
    // The result does not matter. The tests use the function's address as a place known to lie in
    // this program's code, and compare its first bytes with those in the crash record.
    return value * 7;
}

TEST(CrashReporter, LogicalAddressOfCodeInTheProgramAndTheCLibrary) {
    char path[MAX_PATH];
    DWORD section = 0;
    DWORD offset = 0;
    ASSERT_TRUE(GetLogicalAddress(reinterpret_cast<const void*>(&CodeOfTheTests), path, MAX_PATH,
                                  section, offset));
    EXPECT_NE(std::string(path).find("client_services_tests"), std::string::npos) << path;
    EXPECT_GT(section, 0u);
    DWORD nextSection = 0;
    DWORD nextOffset = 0;
    // Four bytes further on the section stays the same and the offset grows by four, so the offset
    // counts bytes within the section.
    ASSERT_TRUE(GetLogicalAddress(reinterpret_cast<const char*>(&CodeOfTheTests) + 4, path,
                                  MAX_PATH, nextSection, nextOffset));
    EXPECT_EQ(nextSection, section);
    EXPECT_EQ(nextOffset, offset + 4);

    ASSERT_TRUE(GetLogicalAddress(reinterpret_cast<const void*>(&gnu_get_libc_version), path,
                                  MAX_PATH, section, offset));
    EXPECT_NE(std::string(path).find("libc.so"), std::string::npos) << path;

    // The stack belongs to no loaded module, so the lookup must fail for it, as it does for null.
    int onTheStack = 0;
    EXPECT_FALSE(GetLogicalAddress(&onTheStack, path, MAX_PATH, section, offset));
    EXPECT_FALSE(GetLogicalAddress(nullptr, path, MAX_PATH, section, offset));
}

TEST_F(CrashLogTest, WriteMiniDumpSaysWhyItWroteNothing) {
    const std::string path = m_folder.PathOf("MiniDump.dmp");
    SetCrashLogFile(m_folder.PathOf("crash.log").c_str());
    SetCrashLogListener(&m_lines);
    // A zeroed record and context are enough for a dump to be written; what counts here is the log
    // line for each outcome.
    EXCEPTION_RECORD record{};
    CONTEXT context{};
    EXCEPTION_POINTERS pointers{&record, &context};

    EXPECT_TRUE(WriteMiniDump(path.c_str(), &pointers));
    // Must be fatal, as back() on an empty vector is undefined.
    ASSERT_FALSE(m_lines.Lines.empty());
    EXPECT_EQ(m_lines.Lines.back(), "Saved dump file to '" + path + "'\n");

    // WriteMiniDump does not create the missing folder. Error 3 is the Windows code for a path
    // that was not found.
    const std::string noFolder = m_folder.PathOf("none/MiniDump.dmp");
    EXPECT_FALSE(WriteMiniDump(noFolder.c_str(), &pointers));
    EXPECT_EQ(m_lines.Lines.back(), "Failed to create dump file '" + noFolder + "' (error 3)\n");

    // Puts a module without functions under the same name: it can be found, but offers no way to
    // write a dump, which is logged as too old.
    ASSERT_TRUE(RegisterBuiltInModule("DBGHELP.DLL", {}));
    EXPECT_FALSE(WriteMiniDump(path.c_str(), &pointers));
    EXPECT_EQ(m_lines.Lines.back(), "DBGHELP.DLL too old\n");

    // Now the name itself cannot be found, which gives a different message.
    ASSERT_TRUE(UnregisterBuiltInModule("DBGHELP.DLL"));
    EXPECT_FALSE(WriteMiniDump(path.c_str(), &pointers));
    EXPECT_EQ(m_lines.Lines.back(), "DBGHELP.DLL not found\n");
    // Registered again because later tests in this process also write dumps.
    dump::RegisterDbgHelpModule();
}

class RecordKeeper : public CrashListener {
public:
    // Copies what the checks need while the call lasts. Calls adds up over all crashes, while the
    // other fields hold the latest one.
    void OnCrash(const CrashRecord& record) override {
        Calls++;
        Kind = record.Kind;
        Code = record.ExceptionCode;
        Rip = record.Registers[kCrashRip];
        Rax = record.Registers[kCrashRax];
        std::memcpy(CodeBytes, record.CodeBytes, sizeof(CodeBytes));
    }
    int Calls = 0;
    std::uint32_t Kind = 0;
    std::uint32_t Code = 0;
    std::uint64_t Rip = 0;
    std::uint64_t Rax = 0;
    std::uint8_t CodeBytes[16] = {};
};

// The filter called as the handler would call it, with the box on. It writes its dump beside
// this test program; the test removes it again.
TEST(CrashReporter, TheMessageBoxOffersToDebug) {
    char program[MAX_PATH];
    // readlink writes no terminator, so one byte is held back for the one set below.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    ASSERT_GT(length, 0);
    program[length] = '\0';
    const std::filesystem::path dumpFolder = std::filesystem::path(program).parent_path() / "Dump";
    // Remembered so that the cleanup removes the folder only if this test caused it to be made.
    const bool folderWasThere = std::filesystem::exists(dumpFolder);

    // The listener stays stored for the rest of the program, so it lives as long; a run
    // before this one in the process counted its own calls.
    static RecordKeeper keeper;
    keeper.Calls = 0;
    EXPECT_EQ(InstallCrashHandler(&keeper), nullptr);
    // Installed: the filter is taken away again, as this process is not meant to crash.
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), &CrashFilter);

    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
    record.ExceptionAddress = reinterpret_cast<PVOID>(&CodeOfTheTests);
    CONTEXT context{};
    context.Rip = reinterpret_cast<DWORD64>(&CodeOfTheTests);
    context.Rsp = 0x40; // unreadable: read without a second fault
    context.Rax = 77;
    EXCEPTION_POINTERS pointers{&record, &context};

    SetCrashMessageBox(true);
    // Yes passes the fault on, so that a debugger can take it; No has the handler end the program.
    for (const int answer : {IDYES, IDNO}) {
        MessageBoxCapture capture(answer);
        EXPECT_EQ(CrashFilter(&pointers),
                  answer == IDYES ? EXCEPTION_CONTINUE_SEARCH : EXCEPTION_EXECUTE_HANDLER);
        ASSERT_EQ(capture.Calls().size(), 1u);
        const MessageBoxCall& box = capture.Calls()[0];
        EXPECT_EQ(box.Caption, "Unhandled Exception");
        EXPECT_EQ(box.Type, MB_YESNO | MB_ICONSTOP | MB_SYSTEMMODAL);
        EXPECT_EQ(box.Owner, nullptr);
        // rfind from position 0 can match only at the start, so 0 means the text begins this way.
        // The fault address after it varies between runs, so the end is checked separately.
        EXPECT_EQ(box.Text.rfind("!!UNHANDLED EXCEPTION!!\n\nModule: " + std::string(program) +
                                     "\nException: INT Divide by Zero(C0000094)\nFault Address: ",
                                 0),
                  0u)
            << box.Text;
        const std::string tail = "Please report the dump file to developer.\nDump file saved to: " +
                                 dumpFolder.parent_path().string() +
                                 "\\Dump\\MiniDump.dmp\n\nPress Yes to debug.";
        // With a shorter text the unsigned subtraction below would wrap around and substr would
        // throw.
        ASSERT_GE(box.Text.size(), tail.size());
        EXPECT_EQ(box.Text.substr(box.Text.size() - tail.size()), tail);
    }
    SetCrashMessageBox(false);
    {
        // The capture would answer Yes, but with the box off nobody is asked and the result is the
        // same as for No.
        MessageBoxCapture capture(IDYES);
        EXPECT_EQ(CrashFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
        EXPECT_TRUE(capture.Calls().empty());
    }
    SetCrashMessageBox(true);

    // Two calls with the box, for Yes and No, and one without it: the listener is told either way.
    EXPECT_EQ(keeper.Calls, 3);
    EXPECT_EQ(keeper.Kind, 1u);
    EXPECT_EQ(keeper.Code, EXCEPTION_INT_DIVIDE_BY_ZERO);
    EXPECT_EQ(keeper.Rip, context.Rip);
    EXPECT_EQ(keeper.Rax, 77u);
    // The recorded code bytes start at Rip itself, so they match the function as it lies in
    // memory.
    EXPECT_EQ(std::memcmp(keeper.CodeBytes, reinterpret_cast<const void*>(&CodeOfTheTests), 16), 0);

    EXPECT_TRUE(std::filesystem::exists(dumpFolder / "MiniDump.dmp"));
    // The file goes first, since remove deletes a folder only when it is empty.
    std::filesystem::remove(dumpFolder / "MiniDump.dmp");
    if (!folderWasThere) {
        std::filesystem::remove(dumpFolder);
    }
}

} // namespace
