// The mouse: summed motion, buttons, the wheel, buffered events one and many at a time, the
// flush, overflow and loss.

#include <vector>

#include "platform/dinput8/tests/DInput8TestSupport.h"

namespace {

using dinput8test::InputTest;
using dinput8test::Ref;

// Reading uses up the motion: the device hands over the sums in lX, lY and lZ and starts again
// from zero, so a second call sees just what moved in between. Buttons are levels and stay. The
// mouse must be acquired, or the check inside fails.
DIMOUSESTATE2 Read(IDirectInputDevice8A* mouse) {
    DIMOUSESTATE2 state{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    return state;
}

// Two moves add up per axis, 3 + 4 = 7 and -2 + 0 = -2, and the wheel goes to lZ. The second read
// finds the axes at 0 but button 0 still down.
TEST_F(InputTest, MouseStateSumsTheMotionSinceTheLastRead) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    dinput8::MoveMouse(3, -2);
    dinput8::MoveMouse(4, 0);
    dinput8::TurnWheel(120);
    dinput8::SetMouseButton(0, true);
    dinput8::SetMouseButton(3, true);
    DIMOUSESTATE2 state = Read(mouse.Get());
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -2);
    EXPECT_EQ(state.lZ, 120);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0);
    EXPECT_EQ(state.rgbButtons[3], 0x80);
    state = Read(mouse.Get());
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[0], 0x80);

    // Motion while not acquired is not counted.
    ASSERT_EQ(mouse->Unacquire(), DI_OK);
    dinput8::MoveMouse(50, 50);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(Read(mouse.Get()).lX, 0);
    // 16 bytes is the size of the smaller DIMOUSESTATE with four buttons. The device was given
    // c_dfDIMouse2, whose state takes 20, so that size is refused.
    EXPECT_EQ(mouse->GetDeviceState(16, &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->Poll(), DI_NOEFFECT);
}

// An axis that did not move makes no record: the first move gives X alone, the second gives X and
// then Y. With two button events, the wheel and button 7 that makes seven records, and button 8
// adds none.
TEST_F(InputTest, MouseEventsComeOneRecordAtATimeInOrder) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    dinput8::MoveMouse(3, 0);
    dinput8::MoveMouse(4, -1);
    dinput8::SetMouseButton(0, true);
    dinput8::SetMouseButton(0, false);
    dinput8::TurnWheel(-240);
    dinput8::SetMouseButton(7, true);
    dinput8::SetMouseButton(8, true); // no such button

    struct Expected {
        DWORD Offset;
        DWORD Data;
    };
    // dwData is unsigned, so negative motion arrives in two's complement: -1 as 0xFFFFFFFF and
    // -240 as 0xFFFFFF10. Readers must cast back to a signed type.
    const Expected expected[] = {
        {DIMOFS_X, 3},          {DIMOFS_X, 4},       {DIMOFS_Y, static_cast<DWORD>(-1)},
        {DIMOFS_BUTTON0, 0x80}, {DIMOFS_BUTTON0, 0}, {DIMOFS_Z, static_cast<DWORD>(-240)},
        {DIMOFS_BUTTON7, 0x80}};
    DWORD lastSequence = 0;
    for (const Expected& e : expected) {
        DIDEVICEOBJECTDATA record{};
        DWORD count = 1;
        ASSERT_EQ(mouse->GetDeviceData(sizeof(record), &record, &count, 0), DI_OK);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(record.dwOfs, e.Offset);
        EXPECT_EQ(record.dwData, e.Data);
        // Not strictly greater, because the X and Y records of the second move carry the same
        // number.
        EXPECT_GE(record.dwSequence, lastSequence);
        lastSequence = record.dwSequence;
    }
    DIDEVICEOBJECTDATA record{};
    DWORD count = 1;
    // An empty buffer is no error: the call succeeds with a count of 0, which is the condition
    // that ends the loop in Drain.
    EXPECT_EQ(mouse->GetDeviceData(sizeof(record), &record, &count, 0), DI_OK);
    EXPECT_EQ(count, 0u);
    // X and Y of one motion share a sequence number.
    dinput8::MoveMouse(1, 1);
    std::vector<DIDEVICEOBJECTDATA> both = Drain(mouse.Get());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].dwSequence, both[1].dwSequence);
}

// Follows 20 events through a peek, a read of 17 and a flush of the remaining 3.
TEST_F(InputTest, MouseGivesSeventeenRecordsPeeksAndFlushes) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    for (LONG i = 1; i <= 20; ++i) {
        dinput8::MoveMouse(i, 0);
    }
    std::vector<DIDEVICEOBJECTDATA> records(17);
    DWORD count = 17;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, DIGDD_PEEK),
              DI_OK);
    EXPECT_EQ(count, 17u);
    // The count goes in as capacity and comes out as the number of records, so it is set again
    // before each call.
    count = 17;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0), DI_OK);
    ASSERT_EQ(count, 17u);
    for (DWORD i = 0; i < 17; ++i) {
        // The values start at 1 again, so the peek before took nothing out of the buffer.
        EXPECT_EQ(records[i].dwData, i + 1);
    }
    // The flush: no buffer and an unlimited count drops the rest and counts it.
    count = INFINITE;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0), DI_OK);
    EXPECT_EQ(count, 3u);
    count = INFINITE;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0), DI_OK);
    EXPECT_EQ(count, 0u);

    // A record takes 24 bytes where pointers have 8, and 20 where they have 4. The size passed
    // must equal sizeof, so this refusal holds in a 64-bit build.
    EXPECT_EQ(mouse->GetDeviceData(20, records.data(), &count, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), nullptr, 0),
              DIERR_INVALIDPARAM);
    // 2 is not DIGDD_PEEK, the one flag these reads use, and is refused.
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 2),
              DIERR_INVALIDPARAM);
}

TEST_F(InputTest, FullMouseBufferKeepsTheOldestAndReportsTheOverflowOnce) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse(64));
    for (LONG i = 1; i <= 64; ++i) {
        dinput8::MoveMouse(i, 0);
    }
    // With DIGDD_PEEK the null buffer and unlimited count merely count the records; without the
    // flag the same call would empty the buffer.
    DWORD count = INFINITE;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, DIGDD_PEEK),
              DI_OK); // exactly full is no overflow
    EXPECT_EQ(count, 64u);
    // Six more events meet a full buffer and are dropped, so the values 1 to 64 remain. The state
    // sums apart from the buffer and still reaches 1 + 2 + ... + 70 = 2485.
    for (LONG i = 65; i <= 70; ++i) {
        dinput8::MoveMouse(i, 0);
    }
    std::vector<DIDEVICEOBJECTDATA> records(100);
    count = 100;
    // DI_BUFFEROVERFLOW is a success code: the 64 records delivered with it are valid. A caller
    // that compares with DI_OK would throw them away.
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0),
              DI_BUFFEROVERFLOW);
    ASSERT_EQ(count, 64u);
    EXPECT_EQ(records.front().dwData, 1u);
    EXPECT_EQ(records[63].dwData, 64u);
    count = 100;
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0), DI_OK);
    EXPECT_EQ(count, 0u);
    // The summed state still saw every motion.
    EXPECT_EQ(Read(mouse.Get()).lX, 70 * 71 / 2);

    // Overflow is also reported by the engine's one-record reads and by the flush.
    for (LONG i = 0; i < 65; ++i) {
        // 65 events are one too many for 64 places, enough to set the overflow.
        dinput8::MoveMouse(1, 0);
    }
    DIDEVICEOBJECTDATA record{};
    count = 1;
    EXPECT_EQ(mouse->GetDeviceData(sizeof(record), &record, &count, 0), DI_BUFFEROVERFLOW);
    EXPECT_EQ(count, 1u);
    count = 1;
    EXPECT_EQ(mouse->GetDeviceData(sizeof(record), &record, &count, 0), DI_OK);
    // The two single reads left 62 records, so two of these 70 events fit and 68 are lost. The
    // flush then reports the overflow and 64 dropped records.
    for (LONG i = 0; i < 70; ++i) {
        dinput8::MoveMouse(1, 0);
    }
    count = INFINITE;
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0),
              DI_BUFFEROVERFLOW);
    EXPECT_EQ(count, 64u);
}

TEST_F(InputTest, AcquiringEmptiesTheBufferAndLossStopsReads) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    dinput8::MoveMouse(5, 5);
    ASSERT_EQ(mouse->Unacquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // The motion from before Unacquire was never read, yet it is gone: a new acquisition starts
    // with an empty buffer.
    EXPECT_TRUE(Drain(mouse.Get()).empty());

    dinput8::MoveMouse(5, 0);
    dinput8::SetFocus(false);
    DWORD count = 1;
    DIDEVICEOBJECTDATA record{};
    // The event buffered just before the focus went cannot be fetched any more, and it does not
    // come back after the next Acquire either.
    EXPECT_EQ(mouse->GetDeviceData(sizeof(record), &record, &count, 0), DIERR_INPUTLOST);
    DIMOUSESTATE2 state{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(mouse->Poll(), DIERR_INPUTLOST);
    dinput8::SetFocus(true);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_TRUE(Drain(mouse.Get()).empty());

    Ref<IDirectInputDevice8A> unbuffered = d3d9::AdoptRef(Mouse(0));
    EXPECT_EQ(unbuffered->GetDeviceData(sizeof(record), &record, &count, 0), DIERR_NOTBUFFERED);
}

} // namespace
