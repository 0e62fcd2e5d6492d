/*
 * Gives the running process its pseudo handles and id, and copies its own memory through the
 * kernel. ReadProcessMemory takes only the handle that GetCurrentProcess returns; another handle,
 * or a null buffer, leaves the copied count at zero.
 */
#include "platform/dump/ProcessMemory.h"

#include <cstdint>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The pseudo handles Windows gives: -1 for the process, -2 for the thread.
HANDLE PseudoHandle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

constexpr std::uintptr_t kPageSize = 4096;

} // namespace

HANDLE GetCurrentProcess() {
    return PseudoHandle(-1);
}

HANDLE GetCurrentThread() {
    return PseudoHandle(-2);
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID address, LPVOID buffer, SIZE_T size,
                       SIZE_T* bytesRead) {
    SIZE_T copied = 0;
    if (hProcess == GetCurrentProcess() && buffer != nullptr) {
        const pid_t self = getpid();
        auto from = reinterpret_cast<std::uintptr_t>(address);
        auto* to = static_cast<char*>(buffer);
        while (copied < size) {
            // One page at a time, so that a readable start is copied before an unreadable end.
            const std::uintptr_t pageLeft = kPageSize - (from % kPageSize);
            // The chunk ends at the page boundary or at the bytes still wanted, whichever comes
            // first. With from 4090 bytes into a page and size 10, pageLeft is 6, so the passes
            // copy 6 and then 4 bytes.
            const SIZE_T chunk = size - copied < pageLeft ? size - copied : pageLeft;
            iovec local{to + copied, chunk};
            iovec remote{reinterpret_cast<void*>(from), chunk};
            const ssize_t got = process_vm_readv(self, &local, 1, &remote, 1, 0);
            if (got <= 0) {
                break;
            }
            copied += static_cast<SIZE_T>(got);
            from += static_cast<std::uintptr_t>(got);
            if (static_cast<SIZE_T>(got) < chunk) {
                break;
            }
        }
    }
    if (bytesRead != nullptr) {
        *bytesRead = copied;
    }
    // A partial copy gives FALSE, though the bytes before the stop are already in buffer.
    return copied == size && buffer != nullptr ? TRUE : FALSE;
}
