#pragma once

// What the layer's tests share: a fixture that starts each test from ResetInput with a
// DirectInput object, references that release themselves, devices set up as the client sets
// them up, and the client's 21-action format for game controllers.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/d3d9/ComRef.h"
#include "platform/dinput8/DInput8.h"
#include "platform/dinput8/InputScript.h"

namespace dinput8test {

// A reference to a COM object, released when dropped: the Direct3D 9 layer's holder, which
// serves any COM interface.
template <class T>
using Ref = d3d9::ComRef<T>;

inline HWND TestWindow() {
    static int window = 0;
    return &window;
}

inline HINSTANCE TestInstance() {
    static int instance = 0;
    return &instance;
}

// The 21 actions of the client's controller format, in app-data order.
constexpr std::array<DWORD, 21> kSemantics = {
    0x09024204, 0x09010202, 0x09008201, 0x09018203, 0xFF004201, 0xFF004202, 0xFF004203,
    0xFF004204, 0x09004601, 0xFF004400, 0xFF004401, 0xFF004402, 0xFF004403, 0xFF004404,
    0xFF004405, 0xFF004406, 0xFF004407, 0xFF004408, 0xFF004409, 0xFF00440A, 0xFF00440B};

// An action format as the client builds it: 21 actions, 84 data bytes, buffer 21,
// axes from -100 to 100.
struct ActionFormat {
    std::array<DIACTIONA, 21> Actions{};
    DIACTIONFORMATA Format{};

    ActionFormat() {
        for (std::size_t i = 0; i < Actions.size(); ++i) {
            Actions[i].uAppData = i;
            Actions[i].dwSemantic = kSemantics[i];
            Actions[i].lptszActionName = "action";
        }
        Format.dwSize = sizeof(DIACTIONFORMATA);
        Format.dwActionSize = sizeof(DIACTIONA);
        Format.dwDataSize = 84;
        Format.dwNumActions = 21;
        Format.rgoAction = Actions.data();
        Format.dwGenre = 0x09000000;
        Format.dwBufferSize = 21;
        Format.lAxisMin = -100;
        Format.lAxisMax = 100;
    }
    ActionFormat(const ActionFormat&) = delete;
    ActionFormat& operator=(const ActionFormat&) = delete;
};

inline DIPROPDWORD DwordProperty(DWORD value) {
    DIPROPDWORD property{};
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwObj = 0;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = value;
    return property;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dinput8::ResetInput();
        ASSERT_EQ(DirectInput8Create(TestInstance(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(m_input.Out()), nullptr),
                  DI_OK);
    }

    void TearDown() override { dinput8::ResetInput(); }

    // Device
    //   A new device object of the instance, or a failed test.
    IDirectInputDevice8A* Device(REFGUID instance) {
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(m_input->CreateDevice(instance, &device, nullptr), DI_OK);
        return device;
    }

    // Keyboard, Mouse
    //   The device as the client opens it: data format, foreground non-exclusive level,
    //   the mouse with a buffer of bufferSize records, acquired.
    IDirectInputDevice8A* Keyboard() {
        IDirectInputDevice8A* keyboard = Device(GUID_SysKeyboard);
        EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        EXPECT_EQ(
            keyboard->SetCooperativeLevel(TestWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DI_OK);
        EXPECT_EQ(keyboard->Acquire(), DI_OK);
        return keyboard;
    }

    IDirectInputDevice8A* Mouse(DWORD bufferSize = 64) {
        IDirectInputDevice8A* mouse = Device(GUID_SysMouse);
        EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
        EXPECT_EQ(mouse->SetCooperativeLevel(TestWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        const DIPROPDWORD size = DwordProperty(bufferSize);
        EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
        EXPECT_EQ(mouse->Acquire(), DI_OK);
        return mouse;
    }

    // Pad
    //   A controller's device with the client's action map built and set, its dead zone,
    //   acquired.
    IDirectInputDevice8A* Pad(int pad, ActionFormat& format, DWORD deadZone = 0) {
        IDirectInputDevice8A* device = Device(dinput8::PadInstance(pad));
        if (device == nullptr) {
            return nullptr;
        }
        const DIPROPDWORD zone = DwordProperty(deadZone);
        EXPECT_EQ(device->SetProperty(DIPROP_DEADZONE, &zone.diph), DI_OK);
        EXPECT_EQ(device->BuildActionMap(&format.Format, nullptr, 0), DI_OK);
        EXPECT_EQ(device->SetActionMap(&format.Format, nullptr, 0), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }

    // Drain
    //   Every buffered event, read in blocks of up to count records.
    static std::vector<DIDEVICEOBJECTDATA> Drain(IDirectInputDevice8A* device, DWORD count = 17) {
        std::vector<DIDEVICEOBJECTDATA> all;
        std::vector<DIDEVICEOBJECTDATA> block(count);
        for (;;) {
            DWORD n = count;
            const HRESULT hr =
                device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), block.data(), &n, 0);
            EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
            if (FAILED(hr) || n == 0) {
                return all;
            }
            all.insert(all.end(), block.begin(), block.begin() + n);
        }
    }

    Ref<IDirectInput8A> m_input;
};

} // namespace dinput8test
