// BuildActionMap and SetActionMap with the client's 21-action controller format.

#include <cstring>
#include <string>

#include "platform/dinput8/tests/DInput8TestSupport.h"

namespace {

using dinput8test::ActionFormat;
using dinput8test::InputTest;
using dinput8test::Ref;

// Where each of the 21 actions lands: the object type, or 0 for none.
constexpr DWORD Axis(DWORD n) {
    // The instance number sits above the type bits, from bit 8: Axis(3) is 0x2 | 0x300 = 0x302.
    return DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(n);
}
constexpr DWORD Button(DWORD n) {
    return DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(n);
}
constexpr DWORD kPov = DIDFT_POV | DIDFT_MAKEINSTANCE(0);

// The index is the action's number. Actions 6 and 7 expect no object, and 0 is free to say so
// because a real object has a type bit set. Button 10 appears nowhere: no action of this format
// lands on it.
constexpr std::array<DWORD, 21> kObjects = {
    Axis(0),   Axis(1),   Axis(3),   Axis(4),    Axis(2),    Axis(5),   0,
    0,         kPov,      Button(3), Button(0),  Button(2),  Button(1), Button(4),
    Button(5), Button(7), Button(6), Button(11), Button(12), Button(8), Button(9)};

TEST_F(InputTest, BuildActionMapPutsTheActionsOnTheControllersObjects) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(dinput8::PadInstance(pad)));
    ASSERT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    for (std::size_t i = 0; i < format.Actions.size(); ++i) {
        const DIACTIONA& action = format.Actions[i];
        EXPECT_EQ(action.dwObjID, kObjects[i]) << "action " << i;
        if (kObjects[i] != 0) {
            EXPECT_EQ(action.dwHow, DIAH_DEFAULT) << "action " << i;
            EXPECT_EQ(action.guidInstance, dinput8::PadInstance(pad));
        } else {
            EXPECT_EQ(action.dwHow, DIAH_UNMAPPED) << "action " << i;
            EXPECT_EQ(action.guidInstance, GUID{});
        }
        // The build must leave the application's own data alone; here it is the action's index.
        EXPECT_EQ(action.uAppData, i);
    }
    // A second controller's build takes the shared format over.
    const int other = dinput8::AttachPad();
    // The actions now hold the first pad's instance with DIAH_DEFAULT. Such entries are
    // overwritten, unlike the DIAH_APPREQUESTED one in the next test.
    Ref<IDirectInputDevice8A> second = d3d9::AdoptRef(Device(dinput8::PadInstance(other)));
    ASSERT_EQ(second->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    EXPECT_EQ(format.Actions[0].guidInstance, dinput8::PadInstance(other));
}

// Action 0 would land on Axis(0) by default but asks for Axis(1). Action 1, whose place is
// Axis(1), then finds it taken and stays unmapped; it is not moved to the free Axis(0).
TEST_F(InputTest, BuildActionMapKeepsApplicationRequestedMappings) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    format.Actions[0].dwHow = DIAH_APPREQUESTED;
    format.Actions[0].guidInstance = dinput8::PadInstance(pad);
    format.Actions[0].dwObjID = Axis(1);
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(dinput8::PadInstance(pad)));
    ASSERT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    EXPECT_EQ(format.Actions[0].dwObjID, Axis(1));
    EXPECT_EQ(format.Actions[0].dwHow, DIAH_APPREQUESTED);
    // Stick 1 Vert would take Y; the application holds it.
    EXPECT_EQ(format.Actions[1].dwHow, DIAH_UNMAPPED);
}

TEST_F(InputTest, BuildActionMapOnTheKeyboardMapsNothing) {
    ActionFormat format;
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    // DI_NOEFFECT is a success code, so a caller that tests only SUCCEEDED would not notice that
    // nothing was mapped.
    EXPECT_EQ(keyboard->BuildActionMap(&format.Format, nullptr, 0), DI_NOEFFECT);
    for (const DIACTIONA& action : format.Actions) {
        EXPECT_EQ(action.dwHow, DIAH_UNMAPPED);
    }
}

TEST_F(InputTest, FailingBuildActionMapChangesNothing) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(dinput8::PadInstance(pad)));
    // The armed failure serves one call: the next build below succeeds. The failed call still
    // counts, which makes two at the end.
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::BuildActionMap", DIERR_INVALIDPARAM));
    EXPECT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DIERR_INVALIDPARAM);
    for (const DIACTIONA& action : format.Actions) {
        EXPECT_EQ(action.dwHow, DIAH_UNMAPPED);
        EXPECT_EQ(action.dwObjID, 0u);
    }
    EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM); // no map, no format
    EXPECT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::BuildActionMap"), 2u);
}

// Each case spoils one field of an otherwise valid format, so a refusal can be traced to that
// field.
struct BadFormatCase {
    const char* Name;
    DWORD Size;
    DWORD ActionSize;
    // 21 actions of 4 bytes each need 84; 80 is one action short.
    DWORD DataSize;
    // False passes a null action array.
    bool Actions;
};

class BadActionFormats : public InputTest, public ::testing::WithParamInterface<BadFormatCase> {};

// Building and setting a map must apply the same checks to the format.
TEST_P(BadActionFormats, AreRefusedByBothCalls) {
    const BadFormatCase& c = GetParam();
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    format.Format.dwSize = c.Size;
    format.Format.dwActionSize = c.ActionSize;
    format.Format.dwDataSize = c.DataSize;
    if (!c.Actions) {
        format.Format.rgoAction = nullptr;
    }
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(dinput8::PadInstance(pad)));
    EXPECT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(device->SetActionMap(&format.Format, nullptr, 0), DIERR_INVALIDPARAM);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BadActionFormats,
    ::testing::Values(
        BadFormatCase{"ThirtyTwoBitSize", 328, sizeof(DIACTIONA), 84, true},
        BadFormatCase{"ThirtyTwoBitActionSize", sizeof(DIACTIONFORMATA), 40, 84, true},
        BadFormatCase{"DataTooSmall", sizeof(DIACTIONFORMATA), sizeof(DIACTIONA), 80, true},
        BadFormatCase{"NoActions", sizeof(DIACTIONFORMATA), sizeof(DIACTIONA), 84, false}),
    [](const ::testing::TestParamInfo<BadFormatCase>& param) {
        return std::string(param.param.Name);
    });

TEST_F(InputTest, SetActionMapRefusesAcquiredDevicesAndForeignObjects) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    // The Pad helper hands out a device that is already acquired, so the map cannot be changed
    // yet.
    EXPECT_EQ(device->SetActionMap(&format.Format, nullptr, 0), DIERR_ACQUIRED);
    ASSERT_EQ(device->Unacquire(), DI_OK);
    // The pad has buttons 0 to 12, so instance 40 names no object of it.
    format.Actions[3].dwObjID = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(40);
    EXPECT_EQ(device->SetActionMap(&format.Format, nullptr, 0), DIERR_INVALIDPARAM);
    // Neither this refusal nor the one before may drop the map the device already has.
    EXPECT_EQ(device->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(device->Acquire(), DI_OK); // the earlier map still holds
    // Two calls are made here and the third is the Pad helper's; refused calls count too.
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::SetActionMap"), 3u);
}

TEST_F(InputTest, SetActionMapGivesTheFormatsStateSize) {
    const int pad = dinput8::AttachPad();
    ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    std::array<DWORD, 21> state{};
    // The size must match the format's 84 bytes; 80 would cut off action 20.
    EXPECT_EQ(device->GetDeviceState(80, state.data()), DIERR_INVALIDPARAM);
    ASSERT_EQ(device->GetDeviceState(84, state.data()), DI_OK);
    // The state holds one DWORD per action in action order, so the index is the action's number: 8
    // is the POV.
    EXPECT_EQ(state[8], DIPOV_CENTERED);
    EXPECT_EQ(static_cast<LONG>(state[0]), 0);    // stick centred
    // Axis values are signed but travel in DWORDs, hence the cast: -100 is stored as 0xFFFFFF9C.
    EXPECT_EQ(static_cast<LONG>(state[4]), -100); // trigger at rest: the low end
    EXPECT_EQ(state[6], 0u);                      // unmapped
}

} // namespace
