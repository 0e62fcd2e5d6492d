// Its own program: it replaces the global operator new to count allocations, which the other
// tests of the layer should not run under. A frame's reads of the keyboard, the mouse with 64
// events and one pad take nothing from the heap.

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/dinput8/tests/DInput8TestSupport.h"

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

using dinput8test::InputTest;
using dinput8test::Ref;

TEST_F(InputTest, FrameReadsTakeNothingFromTheHeap) {
    Ref<IDirectInputDevice8A> keyboard(Keyboard());
    Ref<IDirectInputDevice8A> mouse(Mouse(64));
    const int padId = dinput8::AttachPad();
    dinput8test::ActionFormat format;
    Ref<IDirectInputDevice8A> pad(Pad(padId, format, 2500));
    std::array<BYTE, 256> keys{};
    std::array<DWORD, 21> padState{};
    DIDEVICEOBJECTDATA record{};

    const unsigned long before = g_allocations.load();
    for (int frame = 0; frame < 10; ++frame) {
        dinput8::SetKey(DIK_W, frame % 2 == 0);
        for (LONG i = 0; i < 64; ++i) {
            dinput8::MoveMouse(1, 0);
        }
        dinput8::SetPadAxis(padId, dinput8::PadAxis::LeftX, frame * 3000);
        dinput8::SetPadButton(padId, dinput8::PadButton::A, frame % 2 == 0);

        ASSERT_EQ(keyboard->GetDeviceState(256, keys.data()), DI_OK);
        DWORD count = 1;
        int read = 0;
        while (mouse->GetDeviceData(sizeof(record), &record, &count, 0) == DI_OK && count == 1) {
            ++read;
            EXPECT_EQ(mouse->Acquire(), S_FALSE);
        }
        EXPECT_EQ(read, 64);
        count = INFINITE;
        ASSERT_EQ(mouse->GetDeviceData(sizeof(record), nullptr, &count, 0), DI_OK);
        ASSERT_EQ(pad->Poll(), DI_OK);
        ASSERT_EQ(pad->GetDeviceState(84, padState.data()), DI_OK);
    }
    EXPECT_EQ(g_allocations.load() - before, 0u);
}

} // namespace
