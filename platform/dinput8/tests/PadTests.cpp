// Game controllers through the action map: axes with the dead zone, the D-pad as POV angle,
// buttons, buffered events with their actions, unplugging.

#include <string>
#include <vector>

#include "platform/dinput8/tests/DInput8TestSupport.h"

namespace {

using dinput8::PadAxis;
using dinput8::PadButton;
using dinput8test::ActionFormat;
using dinput8test::InputTest;
using dinput8test::Ref;

using PadState = std::array<DWORD, 21>;

// Polls first, since DirectInput refreshes devices that need it on Poll, and a pad answers DI_OK
// where keyboard and mouse answer DI_NOEFFECT. The 84 bytes are the format's 21 actions of 4
// bytes, so state[i] belongs to action i. Needs an acquired pad with its action map set.
PadState Read(IDirectInputDevice8A* pad) {
    PadState state{};
    EXPECT_EQ(pad->Poll(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(84, state.data()), DI_OK);
    return state;
}

// Axis values lie in the state as DWORDs, where -100 reads as 4294967196; this turns them back
// before they are compared.
LONG Signed(DWORD value) {
    return static_cast<LONG>(value);
}

// DeadZone is in DirectInput's units of 1/10000 of the axis range, Raw is the scripted stick
// position, and Expected is the value in the format's range of -100 to 100.
struct AxisCase {
    DWORD DeadZone;
    int Raw;
    LONG Expected;
};

class PadAxes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

// Gives two axes the same raw value, actions 0 and 3, so that the dead zone is seen to hold for
// the whole device. The untouched axis of action 1 has to stay at its centre, 0.
TEST_P(PadAxes, ScaleToTheFormatsRangeAfterTheDeadZone) {
    const AxisCase& c = GetParam();
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format, c.DeadZone));
    dinput8::SetPadAxis(pad, PadAxis::LeftX, c.Raw);
    dinput8::SetPadAxis(pad, PadAxis::RightY, c.Raw);
    const PadState state = Read(device.Get());
    EXPECT_EQ(Signed(state[0]), c.Expected);
    EXPECT_EQ(Signed(state[3]), c.Expected);
    EXPECT_EQ(Signed(state[1]), 0);
}

// A zone of 2500 covers 25% of the travel, about 8192 raw units, and the rest is stretched over
// the full range: 16384 gives (16384 - 8192) / (32767 - 8192) = 0.333, so 33. Without a zone 6553
// gives 19.998 and is rounded to 20. A raw 40000 is held at 100, and a zone of 10000 leaves no
// travel at all.
INSTANTIATE_TEST_SUITE_P(DeadZones, PadAxes,
                         ::testing::Values(AxisCase{0, 0, 0}, AxisCase{0, 32767, 100},
                                           AxisCase{0, -32768, -100}, AxisCase{0, 16384, 50},
                                           AxisCase{0, 6553, 20}, AxisCase{2500, 6553, 0},
                                           AxisCase{2500, -8000, 0}, AxisCase{2500, 16384, 33},
                                           AxisCase{2500, 32767, 100}, AxisCase{2500, -32768, -100},
                                           AxisCase{2500, 40000, 100}, AxisCase{10000, 32767, 0}));

// Angle is in hundredths of a degree, clockwise from up, as DirectInput reports a POV.
struct PovCase {
    bool Up;
    bool Down;
    bool Left;
    bool Right;
    DWORD Angle;
};

class DpadAngles : public InputTest, public ::testing::WithParamInterface<PovCase> {};

// All four directions are set before the one read, so the angles passed through on the way do not
// matter here; they would show up as buffered events.
TEST_P(DpadAngles, FollowTheHeldDirections) {
    const PovCase& c = GetParam();
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    dinput8::SetPadButton(pad, PadButton::DpadUp, c.Up);
    dinput8::SetPadButton(pad, PadButton::DpadDown, c.Down);
    dinput8::SetPadButton(pad, PadButton::DpadLeft, c.Left);
    dinput8::SetPadButton(pad, PadButton::DpadRight, c.Right);
    EXPECT_EQ(Read(device.Get())[8], c.Angle);
}

// Opposite directions cancel: up with down is centred, and with right added the result is plain
// right, 9000. Up is 0, so a centred hat needs its own value, DIPOV_CENTERED, and code must not
// take 0 for "nothing held".
INSTANTIATE_TEST_SUITE_P(Directions, DpadAngles,
                         ::testing::Values(PovCase{false, false, false, false, DIPOV_CENTERED},
                                           PovCase{true, false, false, false, 0},
                                           PovCase{true, false, false, true, 4500},
                                           PovCase{false, false, false, true, 9000},
                                           PovCase{false, true, false, true, 13500},
                                           PovCase{false, true, false, false, 18000},
                                           PovCase{false, true, true, false, 22500},
                                           PovCase{false, false, true, false, 27000},
                                           PovCase{true, false, true, false, 31500},
                                           PovCase{true, true, false, false, DIPOV_CENTERED},
                                           PovCase{true, true, false, true, 9000}));

// 3000 is 30 degrees, an angle the D-pad's eight directions cannot give. Pressing down then
// replaces the scripted angle with 18000 and does not mix the two.
TEST_F(InputTest, ScriptedHatReportsAnyAngleUntilTheDpadMoves) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    dinput8::SetPadHat(pad, 3000);
    EXPECT_EQ(Read(device.Get())[8], 3000u);
    dinput8::SetPadHat(pad, 3000); // unchanged: no second event
    dinput8::SetPadButton(pad, PadButton::DpadDown, true);
    EXPECT_EQ(Read(device.Get())[8], 18000u);
    // The state reads above took nothing from the event buffer, so both changes are still there to
    // drain.
    const std::vector<DIDEVICEOBJECTDATA> events = Drain(device.Get());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dwData, 3000u);
    EXPECT_EQ(events[1].dwData, 18000u);
}

// The triggers serve two kinds of action at once: a button that is down past half way, near 16384
// of 32767, and an axis.
TEST_F(InputTest, PadButtonsReadAs0x80AndTriggersPastHalfWay) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    dinput8::SetPadButton(pad, PadButton::Start, true);
    dinput8::SetPadButton(pad, PadButton::Back, true);
    dinput8::SetPadButton(pad, PadButton::Y, true);
    dinput8::SetPadAxis(pad, PadAxis::TriggerLeft, 20000);
    dinput8::SetPadAxis(pad, PadAxis::TriggerRight, 10000);
    PadState state = Read(device.Get());
    EXPECT_EQ(state[15], 0x80u); // START
    EXPECT_EQ(state[16], 0x80u); // SELECT
    EXPECT_EQ(state[9], 0x80u);  // R UP
    EXPECT_EQ(state[10], 0u);
    EXPECT_EQ(state[17], 0x80u);     // L2
    EXPECT_EQ(state[18], 0u);        // R2 below half way
    // The trigger's travel from 0 to 32767 is spread over -100 to 100: 20000 is 61% of the way,
    // and 2 * 61.04 - 100 = 22.07, so 22.
    EXPECT_EQ(Signed(state[4]), 22); // stick 3 horizontal on the left trigger
    dinput8::SetPadButton(pad, PadButton::Start, false);
    state = Read(device.Get());
    EXPECT_EQ(state[15], 0u);
    EXPECT_EQ(state[16], 0x80u);
}

// Checks that events are made from scaled values, not raw ones, and that each one names its action
// both by application value and by data offset.
TEST_F(InputTest, PadEventsCarryTheirActionsAppData) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    for (std::size_t i = 0; i < format.Actions.size(); ++i) {
        // Moves the application values away from the action indices, so that an event carrying the
        // bare index would fail. It has to happen before Pad(), which hands the format to the
        // device.
        format.Actions[i].uAppData = 100 + i;
    }
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format, 2500));
    dinput8::SetPadAxis(pad, PadAxis::LeftY, 32767);
    // With the dead zone of about 8192, 32000 scales to (32000 - 8192) / 24575 = 96.9, so 97.
    // 32010 rounds to 97 too.
    dinput8::SetPadAxis(pad, PadAxis::LeftY, 32000);
    dinput8::SetPadAxis(pad, PadAxis::LeftY, 32010); // the same value after scaling: no event
    dinput8::SetPadAxis(pad, PadAxis::LeftX, 3000);  // inside the dead zone: no event
    dinput8::SetPadButton(pad, PadButton::DpadUp, true);
    dinput8::SetPadButton(pad, PadButton::DpadRight, true);
    dinput8::SetPadButton(pad, PadButton::DpadUp, false);
    dinput8::SetPadButton(pad, PadButton::A, true);
    dinput8::SetPadButton(pad, PadButton::A, false);
    dinput8::SetPadButton(pad, PadButton::Guide, true); // mapped to no action

    struct Expected {
        std::size_t Action;
        DWORD Data;
    };
    // Holding up, adding right and letting up go makes three events on action 8: 0, 4500 and 9000.
    // The A button is action 10, so its events have application value 110 and offset 40.
    const std::vector<Expected> expected = {{1, 100},  {1, 97},    {8, 0}, {8, 4500},
                                            {8, 9000}, {10, 0x80}, {10, 0}};
    const std::vector<DIDEVICEOBJECTDATA> events = Drain(device.Get());
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].uAppData, 100 + expected[i].Action) << "event " << i;
        EXPECT_EQ(events[i].dwOfs, expected[i].Action * 4) << "event " << i;
        EXPECT_EQ(events[i].dwData, expected[i].Data) << "event " << i;
    }
}

TEST_F(InputTest, PadBufferHoldsTheFormatsBufferSize) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    for (int i = 0; i < 30; ++i) {
        // Starts with a press and alternates, so each of the 30 calls is a real change and makes
        // an event.
        dinput8::SetPadButton(pad, PadButton::B, i % 2 == 0);
    }
    std::vector<DIDEVICEOBJECTDATA> records(17);
    DWORD count = 17;
    // The buffer takes its 21 places from the action format, without a DIPROP_BUFFERSIZE call. Of
    // 30 events 9 are lost; this read reports that and takes 17, and the next returns DI_OK with
    // the other 4.
    ASSERT_EQ(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0),
              DI_BUFFEROVERFLOW);
    EXPECT_EQ(count, 17u);
    count = 17;
    ASSERT_EQ(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0), DI_OK);
    EXPECT_EQ(count, 4u); // 21 kept
}

TEST_F(InputTest, UnpluggedPadAnswersUnpluggedUntilItComesBack) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    dinput8::SetPadButton(pad, PadButton::Start, true);
    ASSERT_TRUE(dinput8::UnplugPad(pad));
    // Unplugging a pad that is already gone gives false, as does replugging one that is present.
    EXPECT_FALSE(dinput8::UnplugPad(pad));
    EXPECT_EQ(device->Acquire(), DIERR_UNPLUGGED);
    EXPECT_EQ(device->Poll(), DIERR_UNPLUGGED);
    PadState state{};
    EXPECT_EQ(device->GetDeviceState(84, state.data()), DIERR_UNPLUGGED);
    DWORD count = 17;
    std::vector<DIDEVICEOBJECTDATA> records(17);
    EXPECT_EQ(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0),
              DIERR_UNPLUGGED);

    ASSERT_TRUE(dinput8::ReplugPad(pad));
    EXPECT_FALSE(dinput8::ReplugPad(pad));
    // Coming back does not restore the acquisition: the answer changes from DIERR_UNPLUGGED to
    // DIERR_NOTACQUIRED, and the caller must acquire again. The device object and its action map
    // are still good, as the Read below shows.
    EXPECT_EQ(device->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(device->Acquire(), DI_OK);
    EXPECT_EQ(Read(device.Get())[15], 0u); // released while away
    EXPECT_FALSE(dinput8::UnplugPad(12345));
    // A number that no pad has is answered with GUID_Unknown.
    EXPECT_EQ(dinput8::PadInstance(12345), GUID_Unknown);
}

TEST_F(InputTest, PadIsLostWithTheFocusWhenForeground) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    // Set up by hand because Pad() acquires before it returns, and the cooperative level has to be
    // chosen before that.
    Ref<IDirectInputDevice8A> foreground = d3d9::AdoptRef(Device(dinput8::PadInstance(pad)));
    ASSERT_EQ(foreground->SetCooperativeLevel(dinput8test::TestWindow(),
                                              DISCL_EXCLUSIVE | DISCL_FOREGROUND),
              DI_OK);
    ASSERT_EQ(foreground->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    ASSERT_EQ(foreground->SetActionMap(&format.Format, nullptr, 0), DI_OK);
    ASSERT_EQ(foreground->Acquire(), DI_OK);
    // A second device on the same pad, acquired while the first holds it exclusively in the
    // foreground. Both are live when the focus goes, so the differing Poll results come from their
    // levels.
    Ref<IDirectInputDevice8A> background =
        d3d9::AdoptRef(Pad(pad, format)); // the default background level
    dinput8::SetFocus(false);
    EXPECT_EQ(foreground->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(background->Poll(), DI_OK);
}

} // namespace
