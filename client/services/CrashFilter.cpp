#include "client/services/CrashFilter.h"

#include <cstdint>
#include <cstring>

#include "client/services/CrashLog.h"
#include "client/services/ExceptionName.h"
#include "client/services/LogicalAddress.h"
#include "client/services/TempFormat.h"
#include "client/services/WriteMiniDump.h"
#include "platform/dump/DbgHelp.h"
#include "platform/dump/DumpFile.h"
#include "platform/dump/FileTitle.h"
#include "platform/dump/ModuleInfo.h"
#include "platform/dump/ProcessMemory.h"
#include "platform/dump/SafeFormat.h"
#include "platform/system/MessageBox.h"

namespace {

const char* const kRuleLine =
    "=======================================================================\n";

bool g_messageBox = true;
CrashListener* g_crashListener = nullptr;

// The record: static, as the filter allocates nothing; cleared again after the dump.
CrashRecord g_record;

unsigned long long Wide(std::uint64_t value) {
    return static_cast<unsigned long long>(value);
}

// Reads size bytes at address into bytes without faulting; what cannot be read stays 0.
void CopyMemory(std::uint64_t address, std::uint8_t* bytes, std::size_t size) {
    std::memset(bytes, 0, size);
    ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(address), bytes, size,
                      nullptr);
}

// Logs a line of address ("...: " on the stack lines, "...:" on the code line) and 16 bytes,
// a blank before bytes 0, 4, 8 and 12.
void LogBytes(bool stackLine, std::uint64_t address, const std::uint8_t* bytes) {
    char line[128];
    std::size_t length = stackLine
                             ? dump::FormatText(line, sizeof(line), "%016llx: ", Wide(address))
                             : dump::FormatText(line, sizeof(line), "%016llx:", Wide(address));
    for (int i = 0; i < 16; i++) {
        length += dump::FormatText(line + length, sizeof(line) - length, "%s%02x ",
                                   i % 4 == 0 ? " " : "", bytes[i]);
    }
    CrashLog("%s\n", line);
}

void WalkStack(const CONTEXT& context) {
    CONTEXT copy = context;
    STACKFRAME frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.AddrPC.Offset = context.Rip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrStack.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrFrame.Mode = AddrModeFlat;
    // The context is x86-64, so the walk is for that machine.
    while (g_record.FrameCount < kCrashMaxFrames &&
           StackWalk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame,
                     &copy, nullptr, &SymFunctionTableAccess, &SymGetModuleBase,
                     nullptr) != FALSE &&
           frame.AddrFrame.Offset != 0) {
        char modulePath[MAX_PATH];
        DWORD section = 0;
        DWORD offset = 0;
        if (!GetLogicalAddress(reinterpret_cast<const void*>(frame.AddrPC.Offset), modulePath,
                               MAX_PATH, section, offset)) {
            break;
        }
        CrashFrameEntry& entry = g_record.Frames[g_record.FrameCount++];
        entry.InstructionAddress = frame.AddrPC.Offset;
        entry.FrameAddress = frame.AddrFrame.Offset;
        entry.Section = section;
        entry.Offset = offset;
        for (int i = 0; i < 4; i++) {
            entry.Parameters[i] = frame.Params[i];
        }
        GetFileTitleA(modulePath, entry.ModuleTitle, kCrashTitleSize);
        CrashLog("%016llx %016llx (%02x:%08x) (0x%016llx,0x%016llx,0x%016llx,0x%016llx) %s \n",
                 Wide(entry.InstructionAddress), Wide(entry.FrameAddress), entry.Section,
                 entry.Offset, Wide(entry.Parameters[0]), Wide(entry.Parameters[1]),
                 Wide(entry.Parameters[2]), Wide(entry.Parameters[3]), entry.ModuleTitle);
    }
    if (g_record.FrameCount > 0) {
        g_record.FirstFrame = g_record.Frames[0];
    }
}

void FillRegisters(const CONTEXT& context) {
    std::uint64_t* registers = g_record.Registers;
    registers[kCrashRax] = context.Rax;
    registers[kCrashRbx] = context.Rbx;
    registers[kCrashRcx] = context.Rcx;
    registers[kCrashRdx] = context.Rdx;
    registers[kCrashRsi] = context.Rsi;
    registers[kCrashRdi] = context.Rdi;
    registers[kCrashRbp] = context.Rbp;
    registers[kCrashRsp] = context.Rsp;
    registers[kCrashRip] = context.Rip;
    registers[kCrashEFlags] = context.EFlags;
    registers[kCrashCs] = context.SegCs;
    registers[kCrashDs] = context.SegDs;
    registers[kCrashEs] = context.SegEs;
    registers[kCrashSs] = context.SegSs;
    registers[kCrashFs] = context.SegFs;
    registers[kCrashGs] = context.SegGs;
}

void LogRegisters() {
    const std::uint64_t* r = g_record.Registers;
    CrashLog("%s", kRuleLine);
    CrashLog("REGISTER DUMP\n");
    CrashLog("%s", kRuleLine);
    CrashLog("RAX : 0x%016llx  RBX : 0x%016llx  RCX : 0x%016llx  RDX : 0x%016llx\n",
             Wide(r[kCrashRax]), Wide(r[kCrashRbx]), Wide(r[kCrashRcx]), Wide(r[kCrashRdx]));
    CrashLog("RSI : 0x%016llx  RDI : 0x%016llx  RBP : 0x%016llx  RSP : 0x%016llx\n",
             Wide(r[kCrashRsi]), Wide(r[kCrashRdi]), Wide(r[kCrashRbp]), Wide(r[kCrashRsp]));
    CrashLog("RIP : 0x%016llx  FLG : 0x%08llx   CS : 0x%08llx   DS : 0x%08llx\n",
             Wide(r[kCrashRip]), Wide(r[kCrashEFlags]), Wide(r[kCrashCs]), Wide(r[kCrashDs]));
    CrashLog(" ES : 0x%08llx   SS : 0x%08llx   FS : 0x%08llx   GS : 0x%08llx\n", Wide(r[kCrashEs]),
             Wide(r[kCrashSs]), Wide(r[kCrashFs]), Wide(r[kCrashGs]));
    CrashLog("\n");
}

// The dump path: the executable's folder, "\Dump", made here, and "\MiniDump.dmp".
void MakeDumpPath(char (&dumpPath)[MAX_PATH]) {
    if (GetModuleFileNameA(nullptr, dumpPath, MAX_PATH) == 0) {
        dump::FormatText(dumpPath, MAX_PATH, "./"); // unknown: the working folder
    }
    std::size_t end = 0;
    for (std::size_t i = 0; dumpPath[i] != '\0'; i++) {
        if (dumpPath[i] == '\\' || dumpPath[i] == '/') {
            end = i;
        }
    }
    dumpPath[end] = '\0';
    std::size_t length = end;
    length += dump::FormatText(dumpPath + length, MAX_PATH - length, "\\Dump");
    dump::CreateDirectoryA(dumpPath, nullptr);
    dump::FormatText(dumpPath + length, MAX_PATH - length, "\\MiniDump.dmp");
}

} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER InstallCrashHandler(CrashListener* listener) {
    if (listener != nullptr) {
        g_crashListener = listener;
    }
    return SetUnhandledExceptionFilter(&CrashFilter);
}

void SetCrashMessageBox(bool enabled) {
    g_messageBox = enabled;
}

LONG CrashFilter(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD& exception = *pointers->ExceptionRecord;
    const CONTEXT& context = *pointers->ContextRecord;

    char modulePath[MAX_PATH];
    DWORD section = 0;
    DWORD offset = 0;
    if (!GetLogicalAddress(exception.ExceptionAddress, modulePath, MAX_PATH, section, offset)) {
        modulePath[0] = '\0';
    }
    char header[MAX_PATH + 160];
    dump::FormatText(header, sizeof(header),
                     "!!UNHANDLED EXCEPTION!!\n\nModule: %s\nException: %s(%08X)\nFault "
                     "Address: %016llX %02X:%08X\n\n",
                     modulePath, GetExceptionName(exception.ExceptionCode), exception.ExceptionCode,
                     Wide(reinterpret_cast<std::uintptr_t>(exception.ExceptionAddress)), section,
                     offset);

    CrashLog("%s", kRuleLine);
    CrashLog("%s", header);
    CrashLog("%s", kRuleLine);
    CrashLog("%s", kRuleLine);
    CrashLog("CALL STACK DUMP\n");
    CrashLog("%s", kRuleLine);
    CrashLog("Address | Frame | (section:offset) | (              parameters             )     "
             "  | module \n");

    std::memset(&g_record, 0, sizeof(g_record));
    g_record.Kind = 1;
    WalkStack(context);
    CrashLog("\n");
    FillRegisters(context);
    g_record.ExceptionCode = exception.ExceptionCode;
    LogRegisters();

    CrashLog("%s", kRuleLine);
    CrashLog("STACK DUMP\n");
    CrashLog("%s", kRuleLine);
    const std::uint64_t stackStart = context.Rsp & ~static_cast<std::uint64_t>(31);
    CopyMemory(stackStart, g_record.StackBytes, sizeof(g_record.StackBytes));
    for (std::size_t line = 0; line < sizeof(g_record.StackBytes) / 16; line++) {
        LogBytes(true, stackStart + line * 16, g_record.StackBytes + line * 16);
    }
    CrashLog("\n");

    CrashLog("%s", kRuleLine);
    CrashLog("CODE DUMP\n");
    CrashLog("%s", kRuleLine);
    CopyMemory(context.Rip, g_record.CodeBytes, sizeof(g_record.CodeBytes));
    LogBytes(false, context.Rip, g_record.CodeBytes);
    CrashLog("\n");
    CrashLog("\n");

    if (g_crashListener != nullptr) {
        g_crashListener->OnCrash(g_record);
    }

    char dumpPath[MAX_PATH];
    MakeDumpPath(dumpPath);
    WriteMiniDump(dumpPath, pointers);
    std::memset(&g_record, 0, sizeof(g_record));

    if (!g_messageBox) {
        return EXCEPTION_EXECUTE_HANDLER;
    }
    const char* text = TempFormat("%sPlease report the dump file to developer.\nDump file saved "
                                  "to: %s\n\nPress Yes to debug.",
                                  header, dumpPath);
    const int answer =
        MessageBoxA(nullptr, text, "Unhandled Exception", MB_YESNO | MB_ICONSTOP | MB_SYSTEMMODAL);
    return answer == IDYES ? EXCEPTION_CONTINUE_SEARCH : EXCEPTION_EXECUTE_HANDLER;
}
