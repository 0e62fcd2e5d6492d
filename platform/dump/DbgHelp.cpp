#include "platform/dump/DbgHelp.h"

#include "platform/dump/ModuleInfo.h"
#include "platform/dump/ProcessMemory.h"

namespace {

// Reserved[0]: 1 once the first frame was given; Reserved[1]: the caller's frame pointer.
constexpr DWORD64 kWalkStarted = 1;

bool ReadWord(HANDLE hProcess, PREAD_PROCESS_MEMORY_ROUTINE readMemory, DWORD64 address,
              DWORD64& value) {
    value = 0;
    if (readMemory != nullptr) {
        DWORD got = 0;
        return readMemory(hProcess, address, &value, sizeof(value), &got) != FALSE &&
               got == sizeof(value);
    }
    return ReadProcessMemory(hProcess, reinterpret_cast<LPCVOID>(address), &value, sizeof(value),
                             nullptr) != FALSE;
}

// Reads the saved frame pointer, the return address and the parameters of the frame at
// frame.AddrFrame; false when the first two cannot be read.
bool ReadFrame(HANDLE hProcess, PREAD_PROCESS_MEMORY_ROUTINE readMemory, STACKFRAME& frame) {
    const DWORD64 base = frame.AddrFrame.Offset;
    DWORD64 callerFrame = 0;
    DWORD64 returnAddress = 0;
    if (!ReadWord(hProcess, readMemory, base, callerFrame) ||
        !ReadWord(hProcess, readMemory, base + 8, returnAddress)) {
        return false;
    }
    for (int i = 0; i < 4; i++) {
        ReadWord(hProcess, readMemory, base + 16 + 8 * static_cast<DWORD64>(i), frame.Params[i]);
    }
    frame.Reserved[1] = callerFrame;
    frame.AddrReturn.Offset = returnAddress;
    frame.AddrReturn.Mode = AddrModeFlat;
    return true;
}

} // namespace

BOOL StackWalk(DWORD machineType, HANDLE hProcess, HANDLE /*hThread*/, STACKFRAME* frame,
               PVOID /*contextRecord*/, PREAD_PROCESS_MEMORY_ROUTINE readMemory,
               PFUNCTION_TABLE_ACCESS_ROUTINE /*functionTableAccess*/,
               PGET_MODULE_BASE_ROUTINE getModuleBase,
               PTRANSLATE_ADDRESS_ROUTINE /*translateAddress*/) {
    if (machineType != IMAGE_FILE_MACHINE_AMD64 || frame == nullptr ||
        hProcess != GetCurrentProcess()) {
        return FALSE;
    }
    if (frame->Reserved[0] != kWalkStarted) {
        frame->Reserved[0] = kWalkStarted;
        if (!ReadFrame(hProcess, readMemory, *frame)) {
            // The frame pointer cannot be read: the first frame stands alone.
            frame->AddrReturn.Offset = 0;
            frame->Reserved[1] = 0;
        }
        return frame->AddrPC.Offset != 0 ? TRUE : FALSE;
    }
    const DWORD64 returnAddress = frame->AddrReturn.Offset;
    const DWORD64 callerFrame = frame->Reserved[1];
    const DWORD64 frameAddress = frame->AddrFrame.Offset;
    // A caller's frame lies above its callee's on the stack, 8-byte aligned.
    if (returnAddress == 0 || callerFrame <= frameAddress || (callerFrame & 7) != 0) {
        return FALSE;
    }
    if (getModuleBase != nullptr && getModuleBase(hProcess, returnAddress) == 0) {
        return FALSE;
    }
    frame->AddrPC.Offset = returnAddress;
    frame->AddrPC.Mode = AddrModeFlat;
    frame->AddrStack.Offset = frameAddress + 16;
    frame->AddrStack.Mode = AddrModeFlat;
    frame->AddrFrame.Offset = callerFrame;
    frame->AddrFrame.Mode = AddrModeFlat;
    for (DWORD64& parameter : frame->Params) {
        parameter = 0;
    }
    if (!ReadFrame(hProcess, readMemory, *frame)) {
        // The caller's frame cannot be read: this frame is the last.
        frame->AddrReturn.Offset = 0;
        frame->Reserved[1] = 0;
    }
    return TRUE;
}

PVOID SymFunctionTableAccess(HANDLE /*hProcess*/, DWORD64 /*addressBase*/) {
    return nullptr;
}

DWORD64 SymGetModuleBase(HANDLE /*hProcess*/, DWORD64 address) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof(info)) == 0 ||
        info.Type != MEM_IMAGE) {
        return 0;
    }
    return reinterpret_cast<DWORD64>(info.AllocationBase);
}
