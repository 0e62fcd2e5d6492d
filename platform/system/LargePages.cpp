/*
 * Shrinks the buffer to its whole large pages and passes that range to madvise.
 */
#include "platform/system/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

bool AdviseLargePages(void* pvBuffer, std::size_t uiBytes) {
    if (!pvBuffer) {
        return false;
    }
    const auto uiStart = reinterpret_cast<std::uintptr_t>(pvBuffer);
    if (uiBytes > UINTPTR_MAX - uiStart) {
        return false;
    }
    // Start rounds up, end rounds down: 5 MiB at address 1 MiB gives 2 to 6 MiB, two pages.
    const std::uintptr_t uiFirst = (uiStart + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const std::uintptr_t uiEnd = (uiStart + uiBytes) & ~(kLargePageBytes - 1);
    if (uiFirst < uiStart || uiEnd <= uiFirst) {
        return false;
    }
    return madvise(reinterpret_cast<void*>(uiFirst), uiEnd - uiFirst, MADV_HUGEPAGE) == 0;
}
