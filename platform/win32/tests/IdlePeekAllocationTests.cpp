// Its own program: it replaces the global operator new to count allocations, which the other
// tests of the layer should not run under.

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/win32/tests/Win32TestSupport.h"

namespace {

std::atomic<unsigned long> g_allocations{0};

void* Take(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using namespace win32test;

class IdlePeekAllocations : public LayerTest {};

TEST_F(IdlePeekAllocations, AnIdlePeekAndASteadyPumpAllocateNothing) {
    RegisterRecordingClass();
    const HWND main = CreateMain(640, 480);
    const HWND render = CreateChild(main, 0, 0, 640, 480);
    ASSERT_NE(render, nullptr);
    Log().reserve(4096);
    // Warm the queue so that its ring has its storage.
    MSG msg{};
    for (int i = 0; i < 8; ++i) {
        PostMessageA(render, WM_USER, 0, 0);
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }

    const unsigned long before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(g_allocations.load(), before) << "an idle peek allocates";

    for (int i = 0; i < 1000; ++i) {
        PostMessageA(render, WM_USER, static_cast<WPARAM>(i), 0);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(g_allocations.load(), before) << "a steady post, peek and dispatch allocates";
}

} // namespace
