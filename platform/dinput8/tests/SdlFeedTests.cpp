// Real SDL events, pushed under SDL's dummy video driver and handed on as the window layer's
// pump does, reaching the key bytes, the mouse, the focus and game controllers.

#include <SDL.h>

#include <array>

#include "platform/dinput8/tests/DInput8TestSupport.h"
#include "platform/system/InputEventSink.h"

namespace {

using dinput8test::InputTest;
using dinput8test::Ref;

// Fixture shared by the tests below: each one pushes synthetic events, calls Pump, then checks
// what the input devices report. Nothing reaches the layer before Pump runs, so a state read
// without it would still be the old one.
class SdlFeed : public InputTest {
protected:
    // SDL is started once for the whole suite, before the first test's own fixture is set up, and
    // stopped after the last. Starting video also starts SDL's event queue.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Pump
    //   Hands every queued SDL event on, as the window layer's pump does.
    static void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            NoteSdlEvent(event);
        }
    }

    static void PushKey(Uint32 type, SDL_Scancode scancode) {
        SDL_Event event{};
        // SDL_Event is a union whose members all begin with the type, so this one write also sets
        // event.key.type.
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error, so only 1 will do.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(SdlFeed, PushedKeysReachTheKeyBytes) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Keyboard());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_INTERNATIONAL3);
    Pump();
    std::array<BYTE, 256> state{};
    ASSERT_EQ(keyboard->GetDeviceState(256, state.data()), DI_OK);
    EXPECT_EQ(state[DIK_RCONTROL], 0x80);
    EXPECT_EQ(state[DIK_Q], 0x80);
    EXPECT_EQ(state[DIK_YEN], 0x80);
    // The right Control key must not show up as the left one too.
    EXPECT_EQ(state[DIK_LCONTROL], 0);

    // Only Q is released. Right Control got no key-up event, so its byte must stay 0x80 across the
    // second Pump.
    PushKey(SDL_KEYUP, SDL_SCANCODE_Q);
    Pump();
    ASSERT_EQ(keyboard->GetDeviceState(256, state.data()), DI_OK);
    EXPECT_EQ(state[DIK_Q], 0);
    EXPECT_EQ(state[DIK_RCONTROL], 0x80);
}

TEST_F(SdlFeed, PushedMouseEventsReachTheMouse) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = 5;
    event.motion.yrel = -3;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // Start from a zeroed event again, as the union would otherwise keep bytes of the motion event
    // under the button's fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -1;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    DIMOUSESTATE2 state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -3);
    // One wheel notch counts 120 in DirectInput, so y = -1 arrives as -120.
    EXPECT_EQ(state.lZ, -120);
    EXPECT_EQ(state.rgbButtons[1], 0x80); // right is button 1
    EXPECT_EQ(state.rgbButtons[2], 0);
}

TEST_F(SdlFeed, WindowFocusEventsLoseAndRestoreForegroundDevices) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Keyboard());
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    std::array<BYTE, 256> state{};
    EXPECT_EQ(keyboard->GetDeviceState(256, state.data()), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    // The type is still SDL_WINDOWEVENT from above; only the window event changes. The queue took
    // a copy, so reusing the variable is fine.
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(256, state.data()), DI_OK);
}

// Enumeration callback: ref points at the caller's int, and DIENUM_CONTINUE keeps the enumeration
// going so that it counts all devices offered.
BOOL CountPads(LPCDIDEVICEINSTANCEA, LPVOID ref) {
    ++*static_cast<int*>(ref);
    return DIENUM_CONTINUE;
}

TEST_F(SdlFeed, VirtualControllerBecomesAnActionMappedPad) {
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u); // opened by DirectInput8Create
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Sized by the controller enums, so the SDL_CONTROLLER_* values can serve directly as axis and
    // button indices further down.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Hands on the events of the attachment before the devices are enumerated.
    Pump();
    int pads = 0;
    ASSERT_EQ(m_input->EnumDevices(DI8DEVCLASS_GAMECTRL, &CountPads, &pads, DIEDFL_ATTACHEDONLY),
              DI_OK);
    ASSERT_EQ(pads, 1);

    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    dinput8test::ActionFormat format;
    // The pad's instance is the one EnumDevicesBySemantics hands out.
    struct Found {
        IDirectInputDevice8A* Pad = nullptr;
    } found;
    ASSERT_EQ(m_input->EnumDevicesBySemantics(
                  nullptr, &format.Format,
                  [](LPCDIDEVICEINSTANCEA device, LPDIRECTINPUTDEVICE8A object, DWORD, DWORD,
                     LPVOID ref) -> BOOL {
                      if (GET_DIDEVICE_TYPE(device->dwDevType) == DI8DEVTYPE_GAMEPAD) {
                          // The callback only borrows the object; this reference keeps it alive
                          // after the enumeration, and AdoptRef below takes it over.
                          object->AddRef();
                          static_cast<Found*>(ref)->Pad = object;
                      }
                      return DIENUM_CONTINUE;
                  },
                  &found, 0),
              DI_OK);
    ASSERT_NE(found.Pad, nullptr);
    Ref<IDirectInputDevice8A> pad = d3d9::AdoptRef(found.Pad);
    ASSERT_EQ(pad->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    // The action map has to be set before Acquire, since DirectInput refuses to change it on an
    // acquired device.
    ASSERT_EQ(pad->SetActionMap(&format.Format, nullptr, 0), DI_OK);
    ASSERT_EQ(pad->Acquire(), DI_OK);

    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    // Virtual button and axis values take effect at the next joystick update, which queues the
    // events that Pump then hands on.
    SDL_JoystickUpdate();
    Pump();
    std::array<DWORD, 21> state{};
    ASSERT_EQ(pad->Poll(), DI_OK);
    // 84 bytes are the 21 DWORDs of state.
    ASSERT_EQ(pad->GetDeviceState(84, state.data()), DI_OK);
    EXPECT_EQ(state[15], 0x80u);
    // A hat reports hundredths of a degree clockwise from up, so left is 270 * 100 = 27000.
    EXPECT_EQ(state[8], 27000u);
    // Axis values are signed, hence the cast; full deflection, 32767, arrives as 100.
    EXPECT_EQ(static_cast<LONG>(state[0]), 100);

    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump();
    // The object outlives its controller: the reference is still valid, but acquiring it now
    // reports the missing device.
    EXPECT_EQ(pad->Acquire(), DIERR_UNPLUGGED);
}

} // namespace
