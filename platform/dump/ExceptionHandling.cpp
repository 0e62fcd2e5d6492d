#include "platform/dump/ExceptionHandling.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/dump/detail/SignalMapping.h"
#include "platform/system/DynamicLibrary.h"

#if !defined(__x86_64__)
#error "The exception handler reads x86-64 registers"
#endif

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// The alternate stack: roomy enough for the filter's formatting buffers, with a guard page.
constexpr std::size_t kAlternateStackSize = 256 * 1024;
constexpr std::size_t kGuardSize = 4096;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
std::mutex g_installLock; // SetUnhandledExceptionFilter only; the handler never takes it
bool g_installed = false;
struct sigaction g_previous[kSignalCount];

// The thread inside the handler (0: none).
std::atomic<long> g_handlerThread{0};

// The exception handed to the filter: static, as the handler allocates nothing.
EXCEPTION_RECORD g_record;
CONTEXT g_context;
EXCEPTION_POINTERS g_pointers;

std::size_t IndexOf(int signal) {
    for (std::size_t i = 0; i < kSignalCount; i++) {
        if (kSignals[i] == signal) {
            return i;
        }
    }
    return 0;
}

WORD Selector(const char* which) {
    unsigned short value = 0;
    if (which[0] == 'd') {
        __asm__ volatile("mov %%ds, %0" : "=r"(value));
    } else {
        __asm__ volatile("mov %%es, %0" : "=r"(value));
    }
    return value;
}

void FillContext(const ucontext_t& uc, CONTEXT& context) {
    const greg_t* regs = uc.uc_mcontext.gregs;
    const auto reg = [regs](int index) { return static_cast<DWORD64>(regs[index]); };
    std::memset(&context, 0, sizeof(context));
    context.ContextFlags = CONTEXT_FULL;
    context.Rax = reg(REG_RAX);
    context.Rbx = reg(REG_RBX);
    context.Rcx = reg(REG_RCX);
    context.Rdx = reg(REG_RDX);
    context.Rsi = reg(REG_RSI);
    context.Rdi = reg(REG_RDI);
    context.Rbp = reg(REG_RBP);
    context.Rsp = reg(REG_RSP);
    context.R8 = reg(REG_R8);
    context.R9 = reg(REG_R9);
    context.R10 = reg(REG_R10);
    context.R11 = reg(REG_R11);
    context.R12 = reg(REG_R12);
    context.R13 = reg(REG_R13);
    context.R14 = reg(REG_R14);
    context.R15 = reg(REG_R15);
    context.Rip = reg(REG_RIP);
    context.EFlags = static_cast<DWORD>(reg(REG_EFL));
    // The kernel packs cs, gs, fs and (when UC_SIGCONTEXT_SS is set) ss into one word.
    const DWORD64 selectors = reg(REG_CSGSFS);
    context.SegCs = static_cast<WORD>(selectors & 0xFFFF);
    context.SegGs = static_cast<WORD>((selectors >> 16) & 0xFFFF);
    context.SegFs = static_cast<WORD>((selectors >> 32) & 0xFFFF);
    context.SegSs = (uc.uc_flags & 0x2) != 0 ? static_cast<WORD>(selectors >> 48) : 0;
    context.SegDs = Selector("ds");
    context.SegEs = Selector("es");
}

void FillRecord(int signal, const siginfo_t& info, const ucontext_t& uc, const CONTEXT& context,
                EXCEPTION_RECORD& record) {
    std::memset(&record, 0, sizeof(record));
    const auto faultAddress = reinterpret_cast<std::uintptr_t>(info.si_addr);
    const bool kernelFault = info.si_code > 0;
    const bool onStackGuard =
        signal == SIGSEGV && kernelFault && dump::IsStackGuardFault(faultAddress, context.Rsp);
    record.ExceptionCode = dump::ExceptionCodeOfSignal(signal, info.si_code, onStackGuard);
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip);
    record.Signal = signal;
    record.SignalCode = info.si_code;
    record.SignalAddress = info.si_addr;
    if ((signal == SIGSEGV || signal == SIGBUS) && kernelFault) {
        // The page fault's error code: bit 1 a write, bit 4 an instruction fetch.
        const auto error = static_cast<DWORD64>(uc.uc_mcontext.gregs[REG_ERR]);
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = (error & 0x10) != 0 ? 8 : ((error & 0x2) != 0 ? 1 : 0);
        record.ExceptionInformation[1] = faultAddress;
    }
}

long CurrentThread() {
    return syscall(SYS_gettid);
}

// Sends the signal again to this thread; it stays blocked until the handler returns and is
// then taken with the disposition now in place.
void RaiseAgain(int signal) {
    syscall(SYS_tgkill, getpid(), CurrentThread(), signal);
}

void ResetToDefault(int signal) {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void Handler(int signal, siginfo_t* info, void* ucontext) {
    const long self = CurrentThread();
    long inside = 0;
    if (!g_handlerThread.compare_exchange_strong(inside, self)) {
        if (inside == self) {
            // A fault in the filter itself: end with the default action.
            ResetToDefault(signal);
            RaiseAgain(signal);
            return;
        }
        for (;;) {
            pause(); // another thread reports the crash and ends the process
        }
    }
    const ucontext_t& uc = *static_cast<const ucontext_t*>(ucontext);
    FillContext(uc, g_context);
    FillRecord(signal, *info, uc, g_context, g_record);
    g_pointers.ExceptionRecord = &g_record;
    g_pointers.ContextRecord = &g_context;

    SetLibraryCallsWithoutWaiting(true);
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load();
    const LONG answer = filter != nullptr ? filter(&g_pointers) : EXCEPTION_CONTINUE_SEARCH;
    SetLibraryCallsWithoutWaiting(false);

    if (answer == EXCEPTION_EXECUTE_HANDLER) {
        ResetToDefault(signal);
    } else {
        sigaction(signal, &g_previous[IndexOf(signal)], nullptr);
    }
    // A fault the kernel raised happens again when the instruction runs again; a breakpoint,
    // an abort or a signal sent by someone has to be sent again.
    const bool refaults = info->si_code > 0 && signal != SIGTRAP && signal != SIGABRT;
    if (!refaults) {
        RaiseAgain(signal);
    }
    g_handlerThread.store(0);
}

bool ReserveAlternateStack() {
    void* memory = mmap(nullptr, kAlternateStackSize + kGuardSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) {
        return false;
    }
    mprotect(memory, kGuardSize, PROT_NONE); // the stack grows down onto it
    stack_t stack;
    stack.ss_sp = static_cast<char*>(memory) + kGuardSize;
    stack.ss_size = kAlternateStackSize;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kAlternateStackSize + kGuardSize);
        return false;
    }
    return true;
}

void Install() {
    ReserveAlternateStack();
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t i = 0; i < kSignalCount; i++) {
        sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    std::lock_guard<std::mutex> guard(g_installLock);
    if (!g_installed) {
        Install();
        g_installed = true;
    }
    return g_filter.exchange(filter);
}
