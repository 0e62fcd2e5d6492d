// Its own program: it links the allocation counter, which replaces the global operator new,
// and the other tests of the layer should not run under that.

#include <cstdint>

#include "platform/win32/tests/Win32TestSupport.h"
#include "testkit/AllocationCounter.h"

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

    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount(), before) << "an idle peek allocates";

    for (int i = 0; i < 1000; ++i) {
        PostMessageA(render, WM_USER, static_cast<WPARAM>(i), 0);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(AllocationCounter::GetAllocationCount(), before)
        << "a steady post, peek and dispatch allocates";
}

} // namespace
