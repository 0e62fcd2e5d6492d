/*
 * Writes a readable crash report, line by line, from the exception record and register context the
 * caller passes in. MiniDumpWriteDump drives it: a header, the exception details, registers, stack
 * frames, raw stack and code bytes, then the mapped modules. The exception parts appear when both
 * a record and a context are given; the header and module list do not depend on them. One
 * DumpWriter is handed through all the helpers and carries the file handle and the failure flag
 * that decides the result. Addresses become module, section and offset through the queries of
 * ModuleInfo.
 */
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "platform/dump/DbgHelp.h"
#include "platform/dump/DumpFile.h"
#include "platform/dump/ModuleInfo.h"
#include "platform/dump/ProcessMemory.h"
#include "platform/dump/SafeFormat.h"
#include "platform/dump/detail/ProcMaps.h"
#include "platform/dump/detail/SignalMapping.h"

namespace {

constexpr DWORD kMaxFrames = 64;
constexpr DWORD kMaxSections = 64;
// Also the size of the local buffer in WriteBytes, so no caller there may ask for more than this.
constexpr std::size_t kStackBytes = 1024;
// Half of the 32 code bytes come before the instruction pointer, so the report shows both what led
// up to it and what it points at.
constexpr std::size_t kCodeBefore = 16;
constexpr std::size_t kCodeBytes = 32;

// Lines written one at a time into the dump file; the first failed write is remembered.
struct DumpWriter {
    HANDLE File;
    // Stays set once it is set: later lines are still formatted but no longer written, so nothing
    // follows a failed line in the file.
    bool Failed;

    // The attribute counts the implicit this as parameter 1, hence 2 for the format and 3 for the
    // first argument. It lets the compiler check each call, which is why the 64-bit values are
    // cast to unsigned long long for %llx.
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list arguments;
        va_start(arguments, format);
        const std::size_t length = dump::FormatTextV(line, sizeof(line), format, arguments);
        va_end(arguments);
        if (!Failed &&
            dump::WriteFile(File, line, static_cast<DWORD>(length), nullptr, nullptr) == FALSE) {
            Failed = true;
        }
    }
};

// Where address lies: its module's path, the loaded section's number (1 up), name and the
// offset in it. False when no module's section holds it.
struct Location {
    char Path[dump::kMapPathSize];
    DWORD Section;
    char SectionName[IMAGE_SIZEOF_SHORT_NAME + 1];
    DWORD64 Offset;
};

// Has three outcomes, which WriteLocation tells apart. True means a section was found and Offset
// counts from its start. False with a path means the module is known but no section matched, and
// Offset counts from the module's handle. False with an empty path means no module, which is why
// the fields are cleared before the first query can fail.
bool Locate(DWORD64 address, Location& location) {
    location.Path[0] = '\0';
    location.Section = 0;
    location.SectionName[0] = '\0';
    location.Offset = 0;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof(info)) == 0 ||
        GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), location.Path,
                           sizeof(location.Path)) == 0) {
        return false;
    }
    IMAGE_SECTION_HEADER sections[kMaxSections];
    // At most kMaxSections headers are examined; an address in a later section is reported by its
    // module offset instead.
    const DWORD count =
        GetModuleSectionHeaders(static_cast<HMODULE>(info.AllocationBase), sections, kMaxSections);
    const DWORD64 relative = address - reinterpret_cast<DWORD64>(info.AllocationBase);
    for (DWORD i = 0; i < count; i++) {
        // A section without file contents has a raw size of 0, so the larger size is the one that
        // covers it. With the handle at 0x400000, address 0x401234 is 0x1234 relative; a section
        // at 0x1000 of size 0x500 holds it, at offset 0x234.
        const DWORD64 size = sections[i].VirtualSize > sections[i].SizeOfRawData
                                 ? sections[i].VirtualSize
                                 : sections[i].SizeOfRawData;
        if (relative >= sections[i].VirtualAddress &&
            relative < sections[i].VirtualAddress + size) {
            location.Section = i + 1;
            std::memcpy(location.SectionName, sections[i].Name, IMAGE_SIZEOF_SHORT_NAME);
            // A name of 8 characters fills the header's field with no terminator, so the extra
            // byte supplies it for %s.
            location.SectionName[IMAGE_SIZEOF_SHORT_NAME] = '\0';
            location.Offset = relative - sections[i].VirtualAddress;
            return true;
        }
    }
    location.Offset = relative;
    return false;
}

void WriteLocation(DumpWriter& out, const char* label, DWORD64 address) {
    Location location;
    if (Locate(address, location)) {
        out.Line("%s0x%016llx %s section %u (%s) + 0x%llx\n", label,
                 static_cast<unsigned long long>(address), location.Path, location.Section,
                 location.SectionName, static_cast<unsigned long long>(location.Offset));
    } else if (location.Path[0] != '\0') {
        out.Line("%s0x%016llx %s + 0x%llx\n", label, static_cast<unsigned long long>(address),
                 location.Path, static_cast<unsigned long long>(location.Offset));
    } else {
        out.Line("%s0x%016llx (no module)\n", label, static_cast<unsigned long long>(address));
    }
}

void WriteRegisters(DumpWriter& out, const CONTEXT& context) {
    out.Line("\nRegisters:\n");
    out.Line(
        "RAX 0x%016llx  RBX 0x%016llx  RCX 0x%016llx  RDX 0x%016llx\n",
        static_cast<unsigned long long>(context.Rax), static_cast<unsigned long long>(context.Rbx),
        static_cast<unsigned long long>(context.Rcx), static_cast<unsigned long long>(context.Rdx));
    out.Line(
        "RSI 0x%016llx  RDI 0x%016llx  RBP 0x%016llx  RSP 0x%016llx\n",
        static_cast<unsigned long long>(context.Rsi), static_cast<unsigned long long>(context.Rdi),
        static_cast<unsigned long long>(context.Rbp), static_cast<unsigned long long>(context.Rsp));
    out.Line(
        "R8  0x%016llx  R9  0x%016llx  R10 0x%016llx  R11 0x%016llx\n",
        static_cast<unsigned long long>(context.R8), static_cast<unsigned long long>(context.R9),
        static_cast<unsigned long long>(context.R10), static_cast<unsigned long long>(context.R11));
    out.Line(
        "R12 0x%016llx  R13 0x%016llx  R14 0x%016llx  R15 0x%016llx\n",
        static_cast<unsigned long long>(context.R12), static_cast<unsigned long long>(context.R13),
        static_cast<unsigned long long>(context.R14), static_cast<unsigned long long>(context.R15));
    out.Line("RIP 0x%016llx  EFLAGS 0x%08x\n", static_cast<unsigned long long>(context.Rip),
             context.EFlags);
    out.Line("CS 0x%04x  DS 0x%04x  ES 0x%04x  FS 0x%04x  GS 0x%04x  SS 0x%04x\n", context.SegCs,
             context.SegDs, context.SegEs, context.SegFs, context.SegGs, context.SegSs);
}

void WriteFrames(DumpWriter& out, const CONTEXT& context) {
    out.Line("\nFrames:\n");
    STACKFRAME frame;
    std::memset(&frame, 0, sizeof(frame));
    // The walk starts from the interrupted registers, not from this function's own, so the first
    // frames are those of the faulting code rather than of the report.
    frame.AddrPC.Offset = context.Rip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrStack.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrFrame.Mode = AddrModeFlat;
    // StackWalk takes a context it may write to. The copy keeps the caller's registers unchanged
    // for the stack and code bytes written afterwards.
    CONTEXT copy = context;
    // The limit ends the report of a very deep recursion, or of a damaged frame chain that loops,
    // after 64 frames.
    for (DWORD i = 0; i < kMaxFrames; i++) {
        if (StackWalk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame,
                      &copy, nullptr, &SymFunctionTableAccess, &SymGetModuleBase,
                      nullptr) == FALSE) {
            break;
        }
        char label[64];
        dump::FormatText(label, sizeof(label), "#%-2u frame 0x%016llx pc ", i,
                         static_cast<unsigned long long>(frame.AddrFrame.Offset));
        WriteLocation(out, label, frame.AddrPC.Offset);
    }
}

// Writes size bytes from address in lines of 16, with the bytes that cannot be read as "??".
void WriteBytes(DumpWriter& out, DWORD64 address, std::size_t size) {
    unsigned char bytes[kStackBytes];
    SIZE_T readable = 0;
    std::memset(bytes, 0, sizeof(bytes));
    ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(address), bytes, size,
                      &readable);
    for (std::size_t line = 0; line < size; line += 16) {
        char text[128];
        std::size_t length = dump::FormatText(
            text, sizeof(text), "%016llx:", static_cast<unsigned long long>(address + line));
        // The second bound shortens the last line when size is no multiple of 16. A full line
        // takes 17 characters for the address and 3 for each byte, 65 in all, which fits text.
        for (std::size_t i = line; i < line + 16 && i < size; i++) {
            length += i < readable ? dump::FormatText(text + length, sizeof(text) - length, " %02x",
                                                      bytes[i])
                                   : dump::FormatText(text + length, sizeof(text) - length, " ??");
        }
        out.Line("%s\n", text);
    }
}

struct ModuleListState {
    // Carries the writer through the untyped context pointer of the mapping walk.
    DumpWriter* Out;
};

bool VisitModule(const dump::MapEntry& entry, void* context) {
    // A module is usually mapped in several pieces. Taking the one at file offset 0 avoids a line
    // for every piece and prints the address that serves as the module's handle.
    if (dump::IsFileBacked(entry) && entry.Offset == 0) {
        static_cast<ModuleListState*>(context)->Out->Line(
            "0x%016llx %s\n", static_cast<unsigned long long>(entry.Start), entry.Path);
    }
    return true;
}

} // namespace

BOOL MiniDumpWriteDump(HANDLE hProcess, DWORD processId, HANDLE hFile, MINIDUMP_TYPE /*dumpType*/,
                       MINIDUMP_EXCEPTION_INFORMATION* exceptionParam, PVOID /*userStreamParam*/,
                       PVOID /*callbackParam*/) {
    // Memory and registers are read directly from this process, so another process, or pointers
    // that belong to a client's address space, are refused before anything is written.
    if (hProcess != GetCurrentProcess() || processId != GetCurrentProcessId() ||
        (exceptionParam != nullptr && exceptionParam->ClientPointers != FALSE)) {
        return FALSE;
    }
    DumpWriter out{hFile, false};
    char executable[dump::kMapPathSize];
    if (GetModuleFileNameA(nullptr, executable, sizeof(executable)) == 0) {
        // A failed lookup leaves an empty name, and the report goes on without it.
        executable[0] = '\0';
    }
    out.Line("ZorvikOnline crash dump (a text report, not a Windows minidump)\n\n");
    out.Line("Process: %u\n", processId);
    out.Line("Executable: %s\n", executable);
    const EXCEPTION_POINTERS* pointers =
        exceptionParam != nullptr ? exceptionParam->ExceptionPointers : nullptr;
    if (pointers != nullptr && pointers->ExceptionRecord != nullptr &&
        pointers->ContextRecord != nullptr) {
        const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
        const CONTEXT& context = *pointers->ContextRecord;
        out.Line("Thread: %u\n", exceptionParam->ThreadId);
        if (record.Signal != 0) {
            out.Line("Signal: %d (%s), code %d\n", record.Signal, dump::SignalName(record.Signal),
                     record.SignalCode);
        } else {
            out.Line("Signal: none\n");
        }
        out.Line("Exception code: %08X\n", record.ExceptionCode);
        out.Line("Fault address: 0x%016llx\n",
                 static_cast<unsigned long long>(
                     reinterpret_cast<std::uintptr_t>(record.SignalAddress)));
        // Both entries are read below, so a record with fewer parameters gets no access line.
        // Kinds other than 1 and 8 are printed as a read.
        if (record.NumberParameters >= 2) {
            out.Line("Access: %s 0x%016llx\n",
                     record.ExceptionInformation[0] == 1
                         ? "write to"
                         : (record.ExceptionInformation[0] == 8 ? "execute at" : "read of"),
                     static_cast<unsigned long long>(record.ExceptionInformation[1]));
        }
        WriteLocation(
            out, "Exception address: ", reinterpret_cast<std::uintptr_t>(record.ExceptionAddress));
        WriteRegisters(out, context);
        WriteFrames(out, context);
        // Rounds down to a multiple of 32, so RSP 0x7ffc1238 starts the dump at 0x7ffc1220. Up to
        // 31 bytes below the stack pointer are therefore included.
        const DWORD64 stackStart = context.Rsp & ~static_cast<DWORD64>(31);
        out.Line("\nStack (%u bytes from 0x%016llx):\n", static_cast<unsigned>(kStackBytes),
                 static_cast<unsigned long long>(stackStart));
        WriteBytes(out, stackStart, kStackBytes);
        // After a call through a null pointer RIP is 0, and the subtraction would wrap to the top
        // of the address space; such small values start at 0.
        const DWORD64 codeStart = context.Rip >= kCodeBefore ? context.Rip - kCodeBefore : 0;
        out.Line("\nCode (%u bytes from 0x%016llx, the instruction pointer 0x%016llx):\n",
                 static_cast<unsigned>(kCodeBytes), static_cast<unsigned long long>(codeStart),
                 static_cast<unsigned long long>(context.Rip));
        WriteBytes(out, codeStart, kCodeBytes);
    }
    out.Line("\nModules:\n");
    ModuleListState state{&out};
    if (!dump::ForEachMapping(&VisitModule, &state)) {
        out.Line("(the mappings cannot be read)\n");
    }
    // Only failed writes count here. Unreadable memory or mappings are noted in the text and do
    // not by themselves make the dump fail.
    return out.Failed ? FALSE : TRUE;
}
