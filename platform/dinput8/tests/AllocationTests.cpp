// Its own program: it links the allocation counter, which replaces the global operator new,
// and the other tests of the layer should not run under that. A frame's reads of the keyboard, the
// mouse with 64 events and one pad take nothing from the heap.

#include <cstdint>

#include "platform/dinput8/tests/DInput8TestSupport.h"
#include "testkit/AllocationCounter.h"

namespace {

using dinput8test::InputTest;
using dinput8test::Ref;

TEST_F(InputTest, FrameReadsTakeNothingFromTheHeap) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Keyboard());
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse(64));
    const int padId = dinput8::AttachPad();
    dinput8test::ActionFormat format;
    Ref<IDirectInputDevice8A> pad = d3d9::AdoptRef(Pad(padId, format, 2500));
    std::array<BYTE, 256> keys{};
    std::array<DWORD, 21> padState{};
    DIDEVICEOBJECTDATA record{};

    const std::uint64_t before = AllocationCounter::GetAllocationCount();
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
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - before, 0u);
}

} // namespace
