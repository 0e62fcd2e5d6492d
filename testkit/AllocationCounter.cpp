/*
 * Replaces the global operator new and delete with versions built on malloc and free that keep
 * three running totals. The forms of new defined here all go through Take and the forms of delete
 * through Give, so Give finds the size that Take stored in front of the block. The totals are
 * separate atomics: threads may allocate at once, but two totals read one after the other need not
 * belong to the same moment.
 */
#include "testkit/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in a header of the strictest fundamental alignment, so delete
// knows what it gives back.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

std::atomic<std::size_t> g_uiLiveBytes{0};
std::atomic<std::size_t> g_uiPeakBytes{0};
std::atomic<std::uint64_t> g_uiAllocations{0};

void* Take(std::size_t uiSize) {
    void* pvBlock = std::malloc(uiSize + kHeaderSize);
    if (pvBlock == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(pvBlock) = uiSize;
    // fetch_add answers the old total, so the size is added again. Only the requested bytes count:
    // asking for 24 adds 24, without the header.
    const std::size_t uiLive = g_uiLiveBytes.fetch_add(uiSize) + uiSize;
    std::size_t uiPeak = g_uiPeakBytes.load();
    // A failed exchange reloads uiPeak, so the loop ends once the peak is at least uiLive,
    // whichever thread raised it.
    while (uiLive > uiPeak && !g_uiPeakBytes.compare_exchange_weak(uiPeak, uiLive)) {
    }
    g_uiAllocations.fetch_add(1);
    return static_cast<char*>(pvBlock) + kHeaderSize;
}

void Give(void* pvMemory) {
    if (pvMemory == nullptr) {
        return;
    }
    char* pcBlock = static_cast<char*>(pvMemory) - kHeaderSize;
    g_uiLiveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(pcBlock));
    std::free(pcBlock);
}

} // namespace

void* operator new(std::size_t uiSize) {
    return Take(uiSize);
}
void* operator new[](std::size_t uiSize) {
    return Take(uiSize);
}
void* operator new(std::size_t uiSize, const std::nothrow_t&) noexcept {
    try {
        return Take(uiSize);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t uiSize, const std::nothrow_t&) noexcept {
    try {
        return Take(uiSize);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pvMemory) noexcept {
    Give(pvMemory);
}
void operator delete[](void* pvMemory) noexcept {
    Give(pvMemory);
}
void operator delete(void* pvMemory, std::size_t) noexcept {
    Give(pvMemory);
}
void operator delete[](void* pvMemory, std::size_t) noexcept {
    Give(pvMemory);
}
void operator delete(void* pvMemory, const std::nothrow_t&) noexcept {
    Give(pvMemory);
}
void operator delete[](void* pvMemory, const std::nothrow_t&) noexcept {
    Give(pvMemory);
}

namespace AllocationCounter {

std::size_t GetLiveBytes() {
    return g_uiLiveBytes.load();
}

std::size_t GetPeakBytes() {
    return g_uiPeakBytes.load();
}

void ResetPeak() {
    g_uiPeakBytes.store(g_uiLiveBytes.load());
}

std::uint64_t GetAllocationCount() {
    return g_uiAllocations.load();
}

} // namespace AllocationCounter
