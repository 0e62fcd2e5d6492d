// The faulting child of the crash tests, built without the sanitizers: installs the crash
// handler as the client does (message box off), optionally with a crash log file "crash.log"
// beside itself, then faults the way its first argument says. Its crash listener writes one
// line about the record to stderr. It never ends normally: exit 3 means the fault did not
// happen, 2 a wrong argument.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "client/services/CrashFilter.h"
#include "client/services/CrashLog.h"
#include "platform/dump/ModuleInfo.h"
#include "platform/dump/SafeFormat.h"

namespace {

class RecordPrinter : public CrashListener {
public:
    void OnCrash(const CrashRecord& record) override {
        char line[256];
        const std::size_t length = dump::FormatText(
            line, sizeof(line), "record kind=%u code=%08X frames=%u first=%s rip=%llx\n",
            record.Kind, record.ExceptionCode, record.FrameCount, record.FirstFrame.ModuleTitle,
            static_cast<unsigned long long>(record.Registers[kCrashRip]));
        [[maybe_unused]] const ssize_t written = write(2, line, length);
    }
};

RecordPrinter g_printer;

volatile int g_zero = 0;
volatile int g_numerator = 7;
volatile int g_sink = 0;
volatile bool g_keepGoing = true;

__attribute__((noinline)) void WriteThroughNull() {
    int* volatile target = nullptr;
    *target = 1;
}

__attribute__((noinline)) void DivideByZero() {
    g_sink = g_numerator / g_zero;
}

__attribute__((noinline)) void Breakpoint() {
    __asm__ volatile("int3");
}

__attribute__((noinline)) int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (g_keepGoing) {
        g_sink = Recurse(depth + 1);
    }
    return frame[0];
}

__attribute__((noinline)) void StrlenOfNull() {
    const char* volatile text = nullptr;
    g_sink = static_cast<int>(std::strlen(text));
}

__attribute__((noinline)) void MemcpyToNull() {
    static char source[4096];
    void* volatile target = nullptr;
    volatile std::size_t size = sizeof(source);
    std::memcpy(target, source, size);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    // No core files from the children.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    if (argc > 2 && std::strcmp(argv[2], "log") == 0) {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            return 2;
        }
        char* slash = std::strrchr(path, '/');
        if (slash == nullptr) {
            return 2;
        }
        dump::FormatText(slash + 1, static_cast<std::size_t>(path + MAX_PATH - slash - 1),
                         "crash.log");
        SetCrashLogFile(path);
    }
    SetCrashMessageBox(false);
    InstallCrashHandler(&g_printer);

    const char* fault = argv[1];
    if (std::strcmp(fault, "null-write") == 0) {
        WriteThroughNull();
    } else if (std::strcmp(fault, "divide-by-zero") == 0) {
        DivideByZero();
    } else if (std::strcmp(fault, "stack-overflow") == 0) {
        g_sink = Recurse(0);
    } else if (std::strcmp(fault, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(fault, "strlen-null") == 0) {
        StrlenOfNull();
    } else if (std::strcmp(fault, "memcpy-null") == 0) {
        MemcpyToNull();
    } else if (std::strcmp(fault, "breakpoint") == 0) {
        Breakpoint();
    } else {
        return 2;
    }
    return 3;
}
