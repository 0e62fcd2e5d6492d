// DirectInput8Create, the DirectInput object's calls, device set-up calls and the failure
// injection of the test seam.

#include <cstring>
#include <string>
#include <vector>

#include "platform/dinput8/tests/DInput8TestSupport.h"

namespace {

using dinput8test::DwordProperty;
using dinput8test::InputTest;
using dinput8test::Ref;
using dinput8test::TestInstance;
using dinput8test::TestWindow;

// One set of arguments for DirectInput8Create and the answer it must give. Each failing case has
// one wrong argument, so the expected code belongs to that argument.
struct CreateCase {
    // Becomes the test's suffix. GoogleTest takes only letters, digits and underscores there, so a
    // name has no spaces and is unique in its list.
    const char* Name;
    bool Instance;
    DWORD Version;
    // Must not be null: the test dereferences it for the call.
    const IID* Iid;
    // True passes a non-null outer object, which asks for COM aggregation.
    bool Outer;
    HRESULT Expected;
};

class DirectInputCreation : public ::testing::TestWithParam<CreateCase> {
protected:
    // These tests make the DirectInput object themselves, so they clear the shared input state
    // here and not through InputTest.
    void SetUp() override { dinput8::ResetInput(); }
};

TEST_P(DirectInputCreation, AnswersAsDirectInputDoes) {
    const CreateCase& c = GetParam();
    // Serves only as a non-null address. No COM object stands behind it, so the call must refuse
    // it without using it.
    int outer = 0;
    // Starts non-null on purpose: a null afterwards shows that the failing call cleared it.
    void* out = &outer;
    const HRESULT hr =
        DirectInput8Create(c.Instance ? TestInstance() : nullptr, c.Version, *c.Iid, &out,
                           c.Outer ? reinterpret_cast<IUnknown*>(&outer) : nullptr);
    EXPECT_EQ(hr, c.Expected);
    if (SUCCEEDED(hr)) {
        ASSERT_NE(out, nullptr);
        // A count of 0 shows that creation handed out exactly one reference.
        EXPECT_EQ(static_cast<IDirectInput8A*>(out)->Release(), 0u);
    } else {
        EXPECT_EQ(out, nullptr);
    }
}

// 0x0800 is the version that is accepted; a lower and a higher one get different errors, so a
// caller can tell which side is too old.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DirectInputCreation,
    ::testing::Values(
        CreateCase{"Version0800", true, 0x0800, &IID_IDirectInput8A, false, DI_OK},
        CreateCase{"OlderVersion", true, 0x0700, &IID_IDirectInput8A, false,
                   DIERR_OLDDIRECTINPUTVERSION},
        CreateCase{"NewerVersion", true, 0x0900, &IID_IDirectInput8A, false,
                   DIERR_BETADIRECTINPUTVERSION},
        CreateCase{"NoInstance", false, 0x0800, &IID_IDirectInput8A, false, DIERR_INVALIDPARAM},
        CreateCase{"DeviceInterfaceId", true, 0x0800, &IID_IDirectInputDevice8A, false,
                   DIERR_NOINTERFACE},
        CreateCase{"OuterObject", true, 0x0800, &IID_IDirectInput8A, true, DIERR_NOAGGREGATION}),
    [](const ::testing::TestParamInfo<CreateCase>& param) {
        return std::string(param.param.Name);
    });

TEST(DirectInputCreationFailures, InjectedFailureAndNullOut) {
    dinput8::ResetInput();
    // With no place for the result the call must fail before it writes anything.
    EXPECT_EQ(DirectInput8Create(TestInstance(), 0x0800, IID_IDirectInput8A, nullptr, nullptr),
              DIERR_INVALIDPARAM);
    // Arms one failure for the named call; the call after it succeeds again.
    ASSERT_TRUE(dinput8::FailNext("DirectInput8Create", DIERR_OUTOFMEMORY));
    void* out = nullptr;
    EXPECT_EQ(DirectInput8Create(TestInstance(), 0x0800, IID_IDirectInput8A, &out, nullptr),
              DIERR_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(DirectInput8Create(TestInstance(), 0x0800, IID_IDirectInput8A, &out, nullptr), DI_OK);
    static_cast<IDirectInput8A*>(out)->Release();
    // The null-out call, the injected failure and the success all count, so a refused call is a
    // call too.
    EXPECT_EQ(dinput8::CallCount("DirectInput8Create"), 3u);
    // A name the seam does not know is refused and not silently armed, so a misspelt name shows up
    // in the ASSERT_TRUE around the other FailNext calls. Counting such a name gives 0.
    EXPECT_FALSE(dinput8::FailNext("IDirectInput8A::NoSuchCall", E_FAIL));
    EXPECT_EQ(dinput8::CallCount("NoSuchCall"), 0u);
}

TEST_F(InputTest, QueryInterfaceServesItsOwnIdsOnly) {
    void* out = nullptr;
    EXPECT_EQ(m_input->QueryInterface(IID_IUnknown, &out), S_OK);
    // COM identity: asking for IUnknown gives the object's own pointer, with a reference that the
    // next line gives back.
    EXPECT_EQ(out, m_input.Get());
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(m_input->QueryInterface(IID_IDirectInputDevice8A, &out), E_NOINTERFACE);
    // The pointer still held the earlier result, so null here shows that a refused id clears it.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m_input->QueryInterface(IID_IDirectInput8A, nullptr), E_POINTER);

    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    EXPECT_EQ(keyboard->QueryInterface(IID_IDirectInputDevice8A, &out), S_OK);
    // Counts: 1 from creation, 2 after QueryInterface, 1 after this Release, 2 after AddRef. The
    // Release below leaves the one that the Ref holds.
    EXPECT_EQ(keyboard->Release(), 1u);
    EXPECT_EQ(keyboard->AddRef(), 2u);
    static_cast<IUnknown*>(out)->Release();
}

// What CollectDevice gathers; it travels through the enumeration as the untyped ref pointer.
struct Seen {
    std::vector<DIDEVICEINSTANCEA> Devices;
    // Far above the number of devices in these tests, so by default the enumeration runs to its
    // end.
    std::size_t StopAfter = 1000;
};

BOOL CollectDevice(LPCDIDEVICEINSTANCEA device, LPVOID ref) {
    auto* seen = static_cast<Seen*>(ref);
    // Copies the record, so that the test can read it after the enumeration has returned.
    seen->Devices.push_back(*device);
    // The device is stored before the check, so StopAfter = 1 still yields one device.
    return seen->Devices.size() >= seen->StopAfter ? DIENUM_STOP : DIENUM_CONTINUE;
}

TEST_F(InputTest, EnumDevicesListsMouseKeyboardThenAttachedControllers) {
    dinput8::PadSpec spec;
    spec.ProductName = "Pad One";
    // Attached without an instance name; further down the pad's instance name turns out to be its
    // product name.
    const int first = dinput8::AttachPad(spec);
    spec.ProductName = "Pad Two";
    spec.InstanceName = "Pad Two (port 2)";
    const int second = dinput8::AttachPad(spec);
    // The first pad goes and the second stays, which shows that the attached-only list skips by
    // state and not by position: it has mouse, keyboard and second pad, three in all.
    ASSERT_TRUE(dinput8::UnplugPad(first));

    Seen all;
    ASSERT_EQ(m_input->EnumDevices(DI8DEVCLASS_ALL, &CollectDevice, &all, DIEDFL_ATTACHEDONLY),
              DI_OK);
    ASSERT_EQ(all.Devices.size(), 3u);
    EXPECT_EQ(all.Devices[0].guidInstance, GUID_SysMouse);
    EXPECT_EQ(GET_DIDEVICE_TYPE(all.Devices[0].dwDevType), DI8DEVTYPE_MOUSE);
    EXPECT_EQ(all.Devices[1].guidInstance, GUID_SysKeyboard);
    EXPECT_EQ(GET_DIDEVICE_TYPE(all.Devices[1].dwDevType), DI8DEVTYPE_KEYBOARD);
    EXPECT_EQ(all.Devices[2].guidInstance, dinput8::PadInstance(second));
    EXPECT_EQ(GET_DIDEVICE_TYPE(all.Devices[2].dwDevType), DI8DEVTYPE_GAMEPAD);
    EXPECT_STREQ(all.Devices[2].tszProductName, "Pad Two");
    EXPECT_STREQ(all.Devices[2].tszInstanceName, "Pad Two (port 2)");
    EXPECT_EQ(all.Devices[2].dwSize, sizeof(DIDEVICEINSTANCEA));

    // Without the attached-only flag the unplugged pad is listed too, in its old place before the
    // second pad.
    Seen withUnplugged;
    ASSERT_EQ(m_input->EnumDevices(DI8DEVCLASS_ALL, &CollectDevice, &withUnplugged, 0), DI_OK);
    ASSERT_EQ(withUnplugged.Devices.size(), 4u);
    EXPECT_EQ(withUnplugged.Devices[2].guidInstance, dinput8::PadInstance(first));
    EXPECT_STREQ(withUnplugged.Devices[2].tszInstanceName, "Pad One");

    Seen stopped;
    stopped.StopAfter = 1;
    // A stop asked for by the callback is not an error; the call still answers DI_OK.
    ASSERT_EQ(m_input->EnumDevices(DI8DEVCLASS_ALL, &CollectDevice, &stopped, 0), DI_OK);
    EXPECT_EQ(stopped.Devices.size(), 1u);
}

// The filter is a single number that holds either a device class or a device type, and both kinds
// are tried. A filter that matches nothing, such as the joystick type for a gamepad, still answers
// DI_OK with no callback.
TEST_F(InputTest, EnumDevicesFiltersByClassAndType) {
    dinput8::AttachPad();
    struct Case {
        DWORD Filter;
        std::size_t Count;
    };
    for (const Case c :
         {Case{DI8DEVCLASS_POINTER, 1}, Case{DI8DEVCLASS_KEYBOARD, 1},
          Case{DI8DEVCLASS_GAMECTRL, 1}, Case{DI8DEVCLASS_DEVICE, 0}, Case{DI8DEVTYPE_GAMEPAD, 1},
          Case{DI8DEVTYPE_JOYSTICK, 0}, Case{DI8DEVTYPE_KEYBOARD, 1}}) {
        Seen seen;
        EXPECT_EQ(m_input->EnumDevices(c.Filter, &CollectDevice, &seen, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        EXPECT_EQ(seen.Devices.size(), c.Count) << "filter " << c.Filter;
    }
    Seen seen;
    // 7 lies between the device classes, which end at 4, and the device types, which start at
    // 0x11, so it is neither.
    EXPECT_EQ(m_input->EnumDevices(7, &CollectDevice, &seen, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_input->EnumDevices(DI8DEVCLASS_ALL, nullptr, &seen, 0), DIERR_INVALIDPARAM);
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::EnumDevices", DIERR_GENERIC));
    EXPECT_EQ(m_input->EnumDevices(DI8DEVCLASS_ALL, &CollectDevice, &seen, 0), DIERR_GENERIC);
    // None of the three failing calls above may have reached the callback.
    EXPECT_TRUE(seen.Devices.empty());
}

TEST_F(InputTest, CreateDeviceMakesAttachedDevicesOnly) {
    const int pad = dinput8::AttachPad();
    IDirectInputDevice8A* device = nullptr;
    for (const GUID& instance : {GUID_SysKeyboard, GUID_SysMouse, dinput8::PadInstance(pad)}) {
        ASSERT_EQ(m_input->CreateDevice(instance, &device, nullptr), DI_OK);
        ASSERT_NE(device, nullptr);
        // The new device comes with one reference, and releasing it here lets the next round reuse
        // the variable.
        EXPECT_EQ(device->Release(), 0u);
    }
    int outer = 0;
    // A non-null start value, so the null check below proves that the refusal cleared it.
    device = reinterpret_cast<IDirectInputDevice8A*>(&outer);
    EXPECT_EQ(m_input->CreateDevice(GUID_SysKeyboard, &device, reinterpret_cast<IUnknown*>(&outer)),
              DIERR_NOAGGREGATION);
    EXPECT_EQ(device, nullptr);
    // GUID_Key is a valid GUID but names a kind of object, not a device.
    EXPECT_EQ(m_input->CreateDevice(GUID_Key, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(m_input->CreateDevice(GUID_SysMouse, nullptr, nullptr), DIERR_INVALIDPARAM);
    ASSERT_TRUE(dinput8::UnplugPad(pad));
    // An unplugged pad can still be enumerated, but no new device can be made from it.
    EXPECT_EQ(m_input->CreateDevice(dinput8::PadInstance(pad), &device, nullptr),
              DIERR_DEVICENOTREG);
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::CreateDevice", DIERR_OUTOFMEMORY));
    EXPECT_EQ(m_input->CreateDevice(GUID_SysMouse, &device, nullptr), DIERR_OUTOFMEMORY);
    // Three calls in the loop and five after it, the refused ones included.
    EXPECT_EQ(dinput8::CallCount("IDirectInput8A::CreateDevice"), 8u);
}

TEST_F(InputTest, ConfigureDevicesAnswersOkAndChangesNothing) {
    const int pad = dinput8::AttachPad();
    dinput8test::ActionFormat format;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Pad(pad, format));
    // A copy from after the map was built, to compare with the actions once the call has returned.
    const std::array<DIACTIONA, 21> before = format.Actions;
    DICONFIGUREDEVICESPARAMSA params{};
    params.dwSize = sizeof(params);
    params.dwcUsers = 1;
    params.dwcFormats = 1;
    params.lprgFormats = &format.Format;
    params.hwnd = TestWindow();
    EXPECT_EQ(m_input->ConfigureDevices(nullptr, &params, DICD_EDIT, nullptr), DI_OK);
    // Compares all 21 actions byte for byte, so a change to any field would show.
    EXPECT_EQ(std::memcmp(before.data(), format.Actions.data(), sizeof(before)), 0);
    // S_FALSE says that the device was acquired already; DI_OK would mean that the call had
    // released it.
    EXPECT_EQ(device->Acquire(), S_FALSE); // still acquired
    EXPECT_EQ(dinput8::CallCount("IDirectInput8A::ConfigureDevices"), 1u);
}

// What CollectBySemantics gathers. The first three vectors run in step: entry i of each comes from
// the i-th callback.
struct SemanticSeen {
    std::vector<DIDEVICEINSTANCEA> Devices;
    std::vector<DWORD> Flags;
    std::vector<DWORD> Remaining;
    // Holds a reference to each device in it, so the test must release them all.
    std::vector<IDirectInputDevice8A*> Kept;
};

BOOL CollectBySemantics(LPCDIDEVICEINSTANCEA device, LPDIRECTINPUTDEVICE8A object, DWORD flags,
                        DWORD remaining, LPVOID ref) {
    auto* seen = static_cast<SemanticSeen*>(ref);
    seen->Devices.push_back(*device);
    seen->Flags.push_back(flags);
    seen->Remaining.push_back(remaining);
    if (GET_DIDEVICE_TYPE(device->dwDevType) == DI8DEVTYPE_GAMEPAD) {
        // The enumeration gives up its own reference afterwards, so a device that is to outlive
        // the callback needs one of its own. Keyboard and mouse are not kept and get none.
        object->AddRef();
        seen->Kept.push_back(object);
    }
    return DIENUM_CONTINUE;
}

// The order differs from EnumDevices: here the keyboard comes before the mouse. The unplugged pad
// is left out although the flags are 0.
TEST_F(InputTest, EnumDevicesBySemanticsHandsOutDevicesToKeep) {
    const int first = dinput8::AttachPad();
    const int gone = dinput8::AttachPad();
    const int second = dinput8::AttachPad();
    ASSERT_TRUE(dinput8::UnplugPad(gone));
    dinput8test::ActionFormat format;
    SemanticSeen seen;
    ASSERT_EQ(
        m_input->EnumDevicesBySemantics(nullptr, &format.Format, &CollectBySemantics, &seen, 0),
        DI_OK);
    ASSERT_EQ(seen.Devices.size(), 4u);
    EXPECT_EQ(seen.Devices[0].guidInstance, GUID_SysKeyboard);
    EXPECT_EQ(seen.Devices[1].guidInstance, GUID_SysMouse);
    EXPECT_EQ(seen.Devices[2].guidInstance, dinput8::PadInstance(first));
    EXPECT_EQ(seen.Devices[3].guidInstance, dinput8::PadInstance(second));
    // The number of devices still to come after this one: with four devices the first callback
    // sees 3 and the last 0.
    EXPECT_EQ(seen.Remaining, (std::vector<DWORD>{3, 2, 1, 0}));
    // The format has actions for a controller only, so keyboard and mouse carry no mapping flag
    // and the pads are marked as mapped.
    EXPECT_EQ(seen.Flags, (std::vector<DWORD>{0, 0, DIEDBS_MAPPEDPRI1, DIEDBS_MAPPEDPRI1}));

    // The kept device works once its action map is set.
    ASSERT_EQ(seen.Kept.size(), 2u);
    // Build, set, acquire is the required order: a device cannot be acquired before it has a map
    // or a format.
    IDirectInputDevice8A* kept = seen.Kept[0];
    EXPECT_EQ(kept->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
    EXPECT_EQ(kept->SetActionMap(&format.Format, nullptr, 0), DI_OK);
    EXPECT_EQ(kept->Acquire(), DI_OK);
    for (IDirectInputDevice8A* device : seen.Kept) {
        // 0 shows that the callback's reference was the last one, so the enumeration has kept
        // none, not even for the device acquired above.
        EXPECT_EQ(device->Release(), 0u);
    }

    // Spoils the structure size alone; the rest of the format worked a moment ago.
    format.Format.dwSize = 328;
    EXPECT_EQ(
        m_input->EnumDevicesBySemantics(nullptr, &format.Format, &CollectBySemantics, &seen, 0),
        DIERR_INVALIDPARAM);
}

TEST_F(InputTest, NinePadsAreAllListed) {
    for (int i = 0; i < 9; ++i) {
        dinput8::AttachPad();
    }
    dinput8test::ActionFormat format;
    SemanticSeen seen;
    ASSERT_EQ(
        m_input->EnumDevicesBySemantics(nullptr, &format.Format, &CollectBySemantics, &seen, 0),
        DI_OK);
    // Eleven devices come by, but the callback keeps only gamepads, so nine remain.
    EXPECT_EQ(seen.Kept.size(), 9u);
    for (IDirectInputDevice8A* device : seen.Kept) {
        device->Release();
    }
}

// One device, one format and the answer. Both the matching format and another device's format are
// tried, since each device takes just its own.
struct DataFormatCase {
    const char* Name;
    // GUID_Button here means "a pad": a pad's instance id exists only once it is attached, which
    // is too late for this table.
    GUID Instance;
    const DIDATAFORMAT* Format;
    HRESULT Expected;
};

class DataFormats : public InputTest, public ::testing::WithParamInterface<DataFormatCase> {};

TEST_P(DataFormats, AcceptTheDeviceFormatOnly) {
    const DataFormatCase& c = GetParam();
    GUID instance = c.Instance;
    if (instance == GUID_Button) {
        instance = dinput8::PadInstance(dinput8::AttachPad());
    }
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(instance));
    EXPECT_EQ(device->SetDataFormat(c.Format), c.Expected);
    // A refused format leaves the device without any, and then it cannot be acquired; an accepted
    // one is enough to acquire it.
    EXPECT_EQ(device->Acquire(), SUCCEEDED(c.Expected) ? DI_OK : DIERR_INVALIDPARAM);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DataFormats,
    ::testing::Values(
        DataFormatCase{"KeyboardFormat", GUID_SysKeyboard, &c_dfDIKeyboard, DI_OK},
        DataFormatCase{"KeyboardGivenMouseFormat", GUID_SysKeyboard, &c_dfDIMouse2,
                       DIERR_INVALIDPARAM},
        DataFormatCase{"KeyboardNoFormat", GUID_SysKeyboard, nullptr, DIERR_INVALIDPARAM},
        DataFormatCase{"MouseFormat", GUID_SysMouse, &c_dfDIMouse2, DI_OK},
        DataFormatCase{"MouseGivenKeyboardFormat", GUID_SysMouse, &c_dfDIKeyboard,
                       DIERR_INVALIDPARAM},
        DataFormatCase{"PadGivenMouseFormat", GUID_Button, &c_dfDIMouse2, DIERR_INVALIDPARAM}),
    [](const ::testing::TestParamInfo<DataFormatCase>& param) {
        return std::string(param.param.Name);
    });

TEST(StandardFormats, HaveTheirSizesAndObjects) {
    EXPECT_EQ(c_dfDIKeyboard.dwDataSize, 256u);
    EXPECT_EQ(c_dfDIKeyboard.dwNumObjs, 256u);
    // A key's index, its offset in the state and its DIK code are the same number, so the state
    // array can be read by key code.
    EXPECT_EQ(c_dfDIKeyboard.rgodf[0x1D].dwOfs, 0x1Du);
    EXPECT_EQ(*c_dfDIKeyboard.rgodf[0x1D].pguid, GUID_Key);
    EXPECT_EQ(c_dfDIMouse2.dwDataSize, sizeof(DIMOUSESTATE2));
    // Three axes, then eight buttons: index 2 is the wheel and index 10 the last button, 3 + 7.
    EXPECT_EQ(c_dfDIMouse2.dwNumObjs, 11u);
    EXPECT_EQ(c_dfDIMouse2.dwFlags, DIDF_RELAXIS);
    EXPECT_EQ(c_dfDIMouse2.rgodf[2].dwOfs, DIMOFS_Z);
    EXPECT_EQ(c_dfDIMouse2.rgodf[10].dwOfs, DIMOFS_BUTTON7);
}

// One call of SetCooperativeLevel and its answer.
struct CooperationCase {
    const char* Name;
    GUID Instance;
    // False passes a null window.
    bool Window;
    DWORD Flags;
    HRESULT Expected;
};

class CooperativeLevels : public InputTest,
                          public ::testing::WithParamInterface<CooperationCase> {};

// The flags must hold exactly one of exclusive and non-exclusive, and exactly one of foreground
// and background. None or both of a pair is refused.
TEST_P(CooperativeLevels, TakeOneOfEachPair) {
    const CooperationCase& c = GetParam();
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(c.Instance));
    EXPECT_EQ(device->SetCooperativeLevel(c.Window ? TestWindow() : nullptr, c.Flags), c.Expected);
}

// The foreground level needs a window, to know when it has the focus, while the shared background
// case does without. The exclusive background keyboard has well-formed flags, so it gets
// DIERR_UNSUPPORTED and not the answer for a bad argument.
INSTANTIATE_TEST_SUITE_P(
    Flags, CooperativeLevels,
    ::testing::Values(CooperationCase{"SharedForeground", GUID_SysKeyboard, true,
                                      DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
                      CooperationCase{"ExclusiveForegroundMouse", GUID_SysMouse, true,
                                      DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
                      CooperationCase{"SharedBackgroundNoWindow", GUID_SysMouse, false,
                                      DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
                      CooperationCase{"NoWinKey", GUID_SysKeyboard, true,
                                      DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY,
                                      DI_OK},
                      CooperationCase{"ForegroundNoWindow", GUID_SysKeyboard, false,
                                      DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
                      CooperationCase{"BothExclusivities", GUID_SysKeyboard, true,
                                      DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND,
                                      DIERR_INVALIDPARAM},
                      CooperationCase{"NoExclusivity", GUID_SysKeyboard, true, DISCL_FOREGROUND,
                                      DIERR_INVALIDPARAM},
                      CooperationCase{"BothGrounds", GUID_SysMouse, true,
                                      DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND,
                                      DIERR_INVALIDPARAM},
                      CooperationCase{"UnknownBit", GUID_SysMouse, true,
                                      DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100,
                                      DIERR_INVALIDPARAM},
                      CooperationCase{"ExclusiveBackgroundKeyboard", GUID_SysKeyboard, true,
                                      DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED}),
    [](const ::testing::TestParamInfo<CooperationCase>& param) {
        return std::string(param.param.Name);
    });

TEST_F(InputTest, SetupCallsRefuseAnAcquiredDevice) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Mouse());
    const DIPROPDWORD size = DwordProperty(8);
    // The Mouse helper returns an acquired device, and all three set-up calls must refuse it.
    EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DIERR_ACQUIRED);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DIERR_ACQUIRED);
    EXPECT_EQ(mouse->SetCooperativeLevel(TestWindow(), DISCL_EXCLUSIVE | DISCL_FOREGROUND),
              DIERR_ACQUIRED);
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    // The same property passes now, which shows that only the acquisition stood in the way.
    EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
}

// One SetProperty call: a DWORD property with its header fields spelled out, so that a case can
// spoil any of them.
struct PropertyCase {
    const char* Name;
    // True takes a freshly attached pad, false the mouse.
    bool Pad;
    // Must not be null, as the test dereferences it.
    const GUID* Property;
    DWORD Size;
    DWORD HeaderSize;
    DWORD How;
    // With DIPH_DEVICE this must be 0, since the whole device is meant; the case with 4 is
    // refused.
    DWORD Obj;
    DWORD Value;
    HRESULT Expected;
};

class Properties : public InputTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(Properties, CheckHeadersAndValues) {
    const PropertyCase& c = GetParam();
    const GUID instance = c.Pad ? dinput8::PadInstance(dinput8::AttachPad()) : GUID_SysMouse;
    Ref<IDirectInputDevice8A> device = d3d9::AdoptRef(Device(instance));
    // Starts from the helper's property, then overwrites the whole header with the case's fields.
    DIPROPDWORD property = DwordProperty(c.Value);
    property.diph.dwSize = c.Size;
    property.diph.dwHeaderSize = c.HeaderSize;
    property.diph.dwHow = c.How;
    property.diph.dwObj = c.Obj;
    EXPECT_EQ(device->SetProperty(*c.Property, &property.diph), c.Expected);
}

// The property is its header and one DWORD, so the two sizes differ by 4 and swapping them gives
// the bad-size cases.
constexpr DWORD kDword = sizeof(DIPROPDWORD);
constexpr DWORD kHeader = sizeof(DIPROPHEADER);
// A property that SetProperty does not serve here, for the OtherProperty case.
constexpr GUID kRange = {4, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// A buffer size of 0 is valid, while a huge one is refused. The dead zone counts in
// ten-thousandths of the range: 2500 is a quarter, 10000 is all of it and still allowed, 10001 is
// too much. It applies to pads only; the mouse answers that it is unsupported.
INSTANTIATE_TEST_SUITE_P(
    Values, Properties,
    ::testing::Values(PropertyCase{"BufferSize", false, &DIPROP_BUFFERSIZE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 64, DI_OK},
                      PropertyCase{"BufferSizeZero", false, &DIPROP_BUFFERSIZE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 0, DI_OK},
                      PropertyCase{"BufferSizeHuge", false, &DIPROP_BUFFERSIZE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 0x7FFFFFFF, DIERR_INVALIDPARAM},
                      PropertyCase{"BadSize", false, &DIPROP_BUFFERSIZE, kHeader, kHeader,
                                   DIPH_DEVICE, 0, 64, DIERR_INVALIDPARAM},
                      PropertyCase{"BadHeaderSize", false, &DIPROP_BUFFERSIZE, kDword, kDword,
                                   DIPH_DEVICE, 0, 64, DIERR_INVALIDPARAM},
                      PropertyCase{"ByObject", false, &DIPROP_BUFFERSIZE, kDword, kHeader,
                                   DIPH_BYOFFSET, 0, 64, DIERR_UNSUPPORTED},
                      PropertyCase{"DeviceWithObject", false, &DIPROP_BUFFERSIZE, kDword, kHeader,
                                   DIPH_DEVICE, 4, 64, DIERR_INVALIDPARAM},
                      PropertyCase{"OtherProperty", false, &kRange, kDword, kHeader, DIPH_DEVICE, 0,
                                   64, DIERR_UNSUPPORTED},
                      PropertyCase{"DeadZoneOfMouse", false, &DIPROP_DEADZONE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 2500, DIERR_UNSUPPORTED},
                      PropertyCase{"DeadZoneOfPad", true, &DIPROP_DEADZONE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 2500, DI_OK},
                      PropertyCase{"DeadZoneAll", true, &DIPROP_DEADZONE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 10000, DI_OK},
                      PropertyCase{"DeadZoneTooLarge", true, &DIPROP_DEADZONE, kDword, kHeader,
                                   DIPH_DEVICE, 0, 10001, DIERR_INVALIDPARAM}),
    [](const ::testing::TestParamInfo<PropertyCase>& param) {
        return std::string(param.param.Name);
    });

struct ObjectsSeen {
    std::vector<DIDEVICEOBJECTINSTANCEA> Objects;
};

BOOL CollectObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref) {
    // Copies the record, since the test looks at it after EnumObjects has returned.
    static_cast<ObjectsSeen*>(ref)->Objects.push_back(*object);
    return DIENUM_CONTINUE;
}

// Stores the object and then stops, so an enumeration with it yields one object if there is any.
BOOL StopAtFirstObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref) {
    static_cast<ObjectsSeen*>(ref)->Objects.push_back(*object);
    return DIENUM_STOP;
}

TEST_F(InputTest, EnumObjectsOfTheKeyboardListsKeysWithNames) {
    Ref<IDirectInputDevice8A> keyboard = d3d9::AdoptRef(Device(GUID_SysKeyboard));
    ObjectsSeen seen;
    ASSERT_EQ(keyboard->EnumObjects(&CollectObject, &seen, DIDFT_ALL), DI_OK);
    ASSERT_EQ(seen.Objects.size(), 144u);
    for (const DIDEVICEOBJECTINSTANCEA& key : seen.Objects) {
        EXPECT_EQ(key.guidType, GUID_Key);
        // DIDFT_BUTTON covers push and toggle buttons. Masking with it and comparing with the push
        // bit shows that the key is a push button and not both.
        EXPECT_EQ(key.dwType & DIDFT_BUTTON, DIDFT_PSHBUTTON);
        // The instance number in the type bits and the offset are both the key code, so either one
        // identifies the key.
        EXPECT_EQ(DIDFT_GETINSTANCE(key.dwType), key.dwOfs);
        EXPECT_GT(std::strlen(key.tszName), 0u);
        EXPECT_EQ(key.dwSize, sizeof(DIDEVICEOBJECTINSTANCEA));
    }
    EXPECT_EQ(seen.Objects.front().dwOfs, DIK_ESCAPE);
    EXPECT_STREQ(seen.Objects.front().tszName, "Esc");
    EXPECT_EQ(seen.Objects[106].dwOfs, DIK_RCONTROL); // key code 107 is the 107th key
    EXPECT_EQ(seen.Objects[129].dwOfs, DIK_LWIN);
    EXPECT_EQ(seen.Objects.back().dwOfs, DIK_MEDIASELECT);

    ObjectsSeen axes;
    // A filter without a match is no error: DI_OK, and the callback never runs.
    ASSERT_EQ(keyboard->EnumObjects(&CollectObject, &axes, DIDFT_AXIS), DI_OK);
    EXPECT_TRUE(axes.Objects.empty());
    EXPECT_EQ(keyboard->EnumObjects(nullptr, &axes, DIDFT_ALL), DIERR_INVALIDPARAM);
}

TEST_F(InputTest, EnumObjectsOfTheMouseAndAPad) {
    Ref<IDirectInputDevice8A> mouse = d3d9::AdoptRef(Device(GUID_SysMouse));
    ObjectsSeen seen;
    ASSERT_EQ(mouse->EnumObjects(&CollectObject, &seen, DIDFT_ALL), DI_OK);
    ASSERT_EQ(seen.Objects.size(), 11u);
    EXPECT_EQ(seen.Objects[0].guidType, GUID_XAxis);
    EXPECT_EQ(seen.Objects[2].guidType, GUID_ZAxis);
    // DIDFT_AXIS covers relative and absolute axes; the mouse must have the relative bit alone,
    // the pad below the absolute one.
    EXPECT_EQ(seen.Objects[2].dwType & DIDFT_AXIS, DIDFT_RELAXIS);
    EXPECT_EQ(seen.Objects[3].guidType, GUID_Button);
    EXPECT_EQ(seen.Objects[10].dwOfs, DIMOFS_BUTTON7);

    dinput8::PadSpec spec;
    // Button 0 keeps its default name, also "A". Names need not be unique, so objects must be told
    // apart by their type and instance.
    spec.ButtonNames[1] = "A"; // two buttons of the same name, as some drivers show them
    Ref<IDirectInputDevice8A> pad =
        d3d9::AdoptRef(Device(dinput8::PadInstance(dinput8::AttachPad(spec))));
    ObjectsSeen objects;
    ASSERT_EQ(pad->EnumObjects(&CollectObject, &objects, DIDFT_ALL), DI_OK);
    ASSERT_EQ(objects.Objects.size(), 20u);
    // The order of the pad's objects 0 to 5: left stick, left trigger, right stick, right trigger.
    const GUID axisTypes[] = {GUID_XAxis,  GUID_YAxis,  GUID_ZAxis,
                              GUID_RxAxis, GUID_RyAxis, GUID_Slider};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(objects.Objects[i].guidType, axisTypes[i]);
        EXPECT_EQ(objects.Objects[i].dwType & DIDFT_AXIS, DIDFT_ABSAXIS);
    }
    // Objects 6 to 18 are the buttons, and their instance numbers start again at 0: object 17 is
    // button 11, the left trigger as a button.
    for (std::size_t i = 6; i < 19; ++i) {
        EXPECT_EQ(objects.Objects[i].guidType, GUID_Button);
        EXPECT_EQ(DIDFT_GETINSTANCE(objects.Objects[i].dwType), i - 6);
    }
    EXPECT_STREQ(objects.Objects[6].tszName, "A");
    EXPECT_STREQ(objects.Objects[7].tszName, "A");
    EXPECT_STREQ(objects.Objects[17].tszName, "Left Trigger");
    EXPECT_EQ(objects.Objects[19].guidType, GUID_POV);
    EXPECT_EQ(objects.Objects[19].dwType & DIDFT_POV, DIDFT_POV);

    // A filter for EnumObjects and how many of the pad's 20 objects it must let through.
    struct Filter {
        DWORD Flags;
        std::size_t Count;
    };
    // An object passes if it matches any of the given type bits, so axes and POV together give 6 +
    // 1 = 7. All axes are absolute, so the relative filter finds none.
    for (const Filter f :
         {Filter{DIDFT_AXIS, 6}, Filter{DIDFT_ABSAXIS, 6}, Filter{DIDFT_RELAXIS, 0},
          Filter{DIDFT_BUTTON, 13}, Filter{DIDFT_POV, 1}, Filter{DIDFT_AXIS | DIDFT_POV, 7}}) {
        ObjectsSeen filtered;
        ASSERT_EQ(pad->EnumObjects(&CollectObject, &filtered, f.Flags), DI_OK);
        EXPECT_EQ(filtered.Objects.size(), f.Count) << "flags " << f.Flags;
    }
    ObjectsSeen first;
    // As with devices, stopping early still answers DI_OK.
    ASSERT_EQ(pad->EnumObjects(&StopAtFirstObject, &first, DIDFT_ALL), DI_OK);
    EXPECT_EQ(first.Objects.size(), 1u);
}

} // namespace
