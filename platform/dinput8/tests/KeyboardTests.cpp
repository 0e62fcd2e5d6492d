// The keyboard: key bytes, acquisition, focus loss, buffered key events and the key table.

#include <SDL_scancode.h>

#include <array>

#include "platform/dinput8/detail/KeyTable.h"
#include "platform/dinput8/tests/DInput8TestSupport.h"

namespace {

using dinput8test::InputTest;
using dinput8test::Ref;
using dinput8test::TestWindow;

using KeyState = std::array<BYTE, 256>;

// Fills the buffer with 0x55 before the call, a value that is neither 0 nor 0x80, so a byte
// GetDeviceState leaves unwritten fails a comparison with either. With an expected error the
// result is checked but the returned bytes mean nothing, so callers drop them.
KeyState Read(IDirectInputDevice8A* keyboard, HRESULT expected = DI_OK) {
    KeyState state;
    state.fill(0x55);
    EXPECT_EQ(keyboard->GetDeviceState(static_cast<DWORD>(state.size()), state.data()), expected);
    return state;
}

// The loop checks all 256 bytes, so a key that lands on a wrong index fails as surely as one that
// is missing. Left and right shift have bytes of their own, and releasing one must leave the other
// down.
TEST_F(InputTest, KeyboardStateHas0x80ForEachKeyDown) {
    // Keyboard() returns a raw pointer that carries the reference from CreateDevice; the holder
    // takes it over and releases it when the test ends.
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Keyboard());
    dinput8::SetKey(DIK_LSHIFT, true);
    dinput8::SetKey(DIK_RSHIFT, true);
    dinput8::SetKey(DIK_Q, true);
    KeyState state = Read(keyboard.Get());
    for (std::size_t key = 0; key < state.size(); ++key) {
        const bool down = key == DIK_LSHIFT || key == DIK_RSHIFT || key == DIK_Q;
        EXPECT_EQ(state[key], down ? 0x80 : 0) << "key " << key;
    }
    dinput8::SetKey(DIK_LSHIFT, false);
    state = Read(keyboard.Get());
    EXPECT_EQ(state[DIK_LSHIFT], 0);
    EXPECT_EQ(state[DIK_RSHIFT], 0x80);

    // Scan codes without a key (0x54) and key 0 change nothing.
    dinput8::SetKey(0x54, true);
    dinput8::SetKey(0, true);
    state = Read(keyboard.Get());
    // Byte 0x54 does follow SetKey, although the key table goes from 0x53 straight to DIK_OEM_102
    // (0x56). Key 0 is the one that is dropped here.
    EXPECT_EQ(state[0x54], 0x80);
    EXPECT_EQ(state[0], 0);

    // The size must match the 256 bytes of the keyboard data format, so one byte less is refused,
    // as is a null buffer.
    EXPECT_EQ(keyboard->GetDeviceState(255, state.data()), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->Poll(), DI_NOEFFECT);
}

// Walks one device through its states in order, each step relying on the state the last one left.
// It uses Device() and not Keyboard(), because the latter sets the format and acquires at once.
TEST_F(InputTest, KeyboardAcquisitionAnswers) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    Read(keyboard.Get(), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // A second Acquire is a success that changes nothing, and acquisitions do not add up: the
    // single Unacquire below is enough to make reads answer DIERR_NOTACQUIRED.
    EXPECT_EQ(keyboard->Acquire(), S_FALSE);
    Read(keyboard.Get());
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    Read(keyboard.Get(), DIERR_NOTACQUIRED);
    // FailNext spends itself on one call. The Acquire after it gives DI_OK and not S_FALSE, which
    // shows that the failed call left the device unacquired.
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::Acquire", DIERR_OTHERAPPHASPRIO));
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // FailAlways lasts until StopAllFailures. The injected DIERR_INPUTLOST does not touch the real
    // acquisition, so the last Read succeeds without another Acquire.
    ASSERT_TRUE(dinput8::FailAlways("IDirectInputDevice8A::GetDeviceState", DIERR_INPUTLOST));
    Read(keyboard.Get(), DIERR_INPUTLOST);
    Read(keyboard.Get(), DIERR_INPUTLOST);
    dinput8::StopAllFailures();
    Read(keyboard.Get());
    // Failed calls count as well: two reads while unacquired, two injected losses and two good
    // reads make 6. Another Read in this test changes the number.
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::GetDeviceState"), 6u);
}

// Two devices on the same keyboard differ in cooperative level alone, so what the focus does to
// one and not to the other comes from DISCL_FOREGROUND.
TEST_F(InputTest, ForegroundKeyboardIsLostWithTheFocusAndReacquiredAfter) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Keyboard());
    Ref<IDirectInputDevice8A> background = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    ASSERT_EQ(background->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(background->SetCooperativeLevel(TestWindow(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DI_OK);
    ASSERT_EQ(background->Acquire(), DI_OK);

    dinput8::SetKey(DIK_A, true);
    dinput8::SetFocus(false);
    Read(keyboard.Get(), DIERR_INPUTLOST);
    Read(keyboard.Get(), DIERR_INPUTLOST);
    // Without the focus a foreground device cannot be taken back, so a caller has to keep trying
    // until the focus returns.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(Read(background.Get())[DIK_A], 0x80);

    // These keys change while the foreground device is lost. After Acquire it must show the keys
    // as they are now, A up and B down, and not as they were when the focus went.
    dinput8::SetKey(DIK_A, false);
    dinput8::SetKey(DIK_B, true);
    dinput8::SetFocus(true);
    Read(keyboard.Get(), DIERR_INPUTLOST); // lost until acquired again
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    const KeyState state = Read(keyboard.Get());
    EXPECT_EQ(state[DIK_A], 0);
    EXPECT_EQ(state[DIK_B], 0x80);

    // Another program taking the devices loses the background one too.
    dinput8::LoseAcquisition();
    Read(background.Get(), DIERR_INPUTLOST);
    // Unacquire on a lost device still answers DI_OK, not DI_NOEFFECT, and turns the later answer
    // from DIERR_INPUTLOST into DIERR_NOTACQUIRED.
    EXPECT_EQ(background->Unacquire(), DI_OK);
    Read(background.Get(), DIERR_NOTACQUIRED);
}

TEST_F(InputTest, KeyboardBuffersKeyEventsWhenAskedTo) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    DWORD count = 1;
    DIDEVICEOBJECTDATA record{};
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // With no buffer size set, buffered reads are refused even on an acquired device.
    EXPECT_EQ(keyboard->GetDeviceData(sizeof(record), &record, &count, 0), DIERR_NOTBUFFERED);
    // DirectInput does not let the buffer size change while a device is acquired, hence the
    // release before SetProperty and the new Acquire after it.
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    const DIPROPDWORD size = dinput8test::DwordProperty(8);
    ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    dinput8::SetKey(DIK_CAPITAL, true);
    dinput8::SetKey(DIK_CAPITAL, true); // a repeat is no event
    dinput8::SetKey(DIK_CAPITAL, false);
    const std::vector<DIDEVICEOBJECTDATA> events = Drain(keyboard.Get());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dwOfs, DIK_CAPITAL);
    EXPECT_EQ(events[0].dwData, 0x80u);
    EXPECT_EQ(events[1].dwData, 0u);
    EXPECT_LT(events[0].dwSequence, events[1].dwSequence);
    // Without an action map an event has no application value, and the field holds all one bits.
    EXPECT_EQ(events[0].uAppData, ~UINT_PTR{0});
}

// Needs no device, so it runs without the fixture. The positions checked below pin the table's
// layout: a key inserted or removed ahead of one of them shifts it and fails the test.
TEST(KeyTable, HoldsTheClientsKeysInOrderWithTheirSdlCodes) {
    const dinput8::KeyEntry* keys = dinput8::Keys();
    for (std::size_t i = 0; i < 83; ++i) {
        EXPECT_EQ(keys[i].Dik, i + 1); // scan codes 0x01 to 0x53 are key codes 1 to 83
    }
    for (std::size_t i = 1; i < dinput8::kKeyCount; ++i) {
        // Strictly rising codes also rule out duplicates, so a key code has at most one entry.
        EXPECT_LT(keys[i - 1].Dik, keys[i].Dik);
    }
    EXPECT_EQ(keys[83].Dik, DIK_OEM_102);
    EXPECT_EQ(keys[106].Dik, DIK_RCONTROL);
    EXPECT_EQ(keys[129].Dik, DIK_LWIN);
    EXPECT_EQ(keys[143].Dik, DIK_MEDIASELECT);

    struct Case {
        int Scancode;
        BYTE Dik;
    };
    // Both mute codes give DIK_MUTE, though the table can hold that key just once. The last four
    // cases give 0, meaning no key: a scan code with no key, one the table lacks, and the numbers
    // just below and just above SDL's range.
    for (const Case c : {Case{SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
                         Case{SDL_SCANCODE_Q, DIK_Q},
                         Case{SDL_SCANCODE_LCTRL, DIK_LCONTROL},
                         Case{SDL_SCANCODE_RCTRL, DIK_RCONTROL},
                         Case{SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
                         Case{SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
                         Case{SDL_SCANCODE_LALT, DIK_LMENU},
                         Case{SDL_SCANCODE_RALT, DIK_RMENU},
                         Case{SDL_SCANCODE_LGUI, DIK_LWIN},
                         Case{SDL_SCANCODE_RGUI, DIK_RWIN},
                         Case{SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
                         Case{SDL_SCANCODE_TAB, DIK_TAB},
                         Case{SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
                         Case{SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
                         Case{SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
                         Case{SDL_SCANCODE_UP, DIK_UP},
                         Case{SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
                         Case{SDL_SCANCODE_F12, DIK_F12},
                         Case{SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
                         Case{SDL_SCANCODE_MUTE, DIK_MUTE},
                         Case{SDL_SCANCODE_AUDIOMUTE, DIK_MUTE},
                         Case{SDL_SCANCODE_UNKNOWN, 0},
                         Case{SDL_SCANCODE_F24, 0},
                         Case{-1, 0},
                         Case{SDL_NUM_SCANCODES, 0}}) {
        EXPECT_EQ(dinput8::DikFromSdlScancode(c.Scancode), c.Dik) << "scan code " << c.Scancode;
    }
    // Every key SDL can press maps back onto itself.
    for (std::size_t i = 0; i < dinput8::kKeyCount; ++i) {
        // Entries without an SDL code are skipped, since SDL_SCANCODE_UNKNOWN maps to 0 and could
        // not lead back to their key.
        if (keys[i].SdlScancode != SDL_SCANCODE_UNKNOWN) {
            EXPECT_EQ(dinput8::DikFromSdlScancode(keys[i].SdlScancode), keys[i].Dik);
        }
    }
}

} // namespace
