// One frame's input reads through the DirectInput 8 layer, as the engine's devices make them:
// the keyboard's state, the mouse's buffered events (64 of them, one record a call, then the
// flush) and one game pad's Poll and action-map state. Allocations per frame are counted too.

#include <benchmark/benchmark.h>

#include <array>

#include "testkit/AllocationCounter.h"
#include "platform/dinput8/DInput8.h"
#include "platform/dinput8/InputScript.h"

namespace {

// The index of a value here is the action's index in m_actions and so its slot in the pad state.
// The count of 21 is repeated in m_actions, m_padState, dwNumActions and, times four, in the
// 84-byte state size, so all of these have to change together.
constexpr std::array<DWORD, 21> kSemantics = {
    0x09024204, 0x09010202, 0x09008201, 0x09018203, 0xFF004201, 0xFF004202, 0xFF004203,
    0xFF004204, 0x09004601, 0xFF004400, 0xFF004401, 0xFF004402, 0xFF004403, 0xFF004404,
    0xFF004405, 0xFF004406, 0xFF004407, 0xFF004408, 0xFF004409, 0xFF00440A, 0xFF00440B};

// Builds a property for the device as a whole. The braces leave dwObj at zero, which DirectInput
// requires with DIPH_DEVICE. Callers pass the address of diph, and dwSize tells the device that
// dwData follows that header.
DIPROPDWORD DwordProperty(DWORD value) {
    DIPROPDWORD property{};
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = value;
    return property;
}

// The devices of an application: keyboard and mouse opened as the engine opens them, one
// action-mapped pad.
class Devices {
public:
    // Builds everything in the order DirectInput needs: the data format or action map and the
    // properties go in first, Acquire comes last, because they can't be changed on an acquired
    // device. An early return leaves m_ready false and the device pointers null.
    Devices() {
        // The reset comes before anything is created and again after everything is released in the
        // destructor, so it never runs while this object holds an interface.
        dinput8::ResetInput();
        // Only the addresses of these two integers matter: they stand for the instance and window
        // handles, and being static they stay valid for the whole run.
        static int instance = 0;
        static int window = 0;
        void* out = nullptr;
        if (DirectInput8Create(&instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr) !=
            DI_OK) {
            return;
        }
        m_input = static_cast<IDirectInput8A*>(out);
        m_input->CreateDevice(GUID_SysKeyboard, &m_keyboard, nullptr);
        m_keyboard->SetDataFormat(&c_dfDIKeyboard);
        m_keyboard->SetCooperativeLevel(&window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        m_keyboard->Acquire();
        m_input->CreateDevice(GUID_SysMouse, &m_mouse, nullptr);
        m_mouse->SetDataFormat(&c_dfDIMouse2);
        m_mouse->SetCooperativeLevel(&window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        // DirectInput buffers nothing until a size is set, so without this GetDeviceData would
        // have no events to return. The 64 matches the 64 motions that ReadMouse makes.
        const DIPROPDWORD size = DwordProperty(64);
        m_mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
        m_mouse->Acquire();

        m_padId = dinput8::AttachPad();
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            m_actions[i].uAppData = i;
            m_actions[i].dwSemantic = kSemantics[i];
        }
        m_format.dwSize = sizeof(DIACTIONFORMATA);
        m_format.dwActionSize = sizeof(DIACTIONA);
        // One DWORD an action: 21 actions times 4 bytes is 84, the same size that ReadPad asks
        // for.
        m_format.dwDataSize = 84;
        m_format.dwNumActions = 21;
        m_format.rgoAction = m_actions.data();
        m_format.dwBufferSize = 21;
        m_format.lAxisMin = -100;
        m_format.lAxisMax = 100;
        m_input->CreateDevice(dinput8::PadInstance(m_padId), &m_pad, nullptr);
        // Dead zones run from 0 to 10000, so 2500 makes the first quarter of an axis's travel from
        // its centre read as centred.
        const DIPROPDWORD zone = DwordProperty(2500);
        m_pad->SetProperty(DIPROP_DEADZONE, &zone.diph);
        // BuildActionMap fills the device and object of the actions in m_format, and SetActionMap
        // then applies that same structure, so the two calls can't be swapped.
        m_pad->BuildActionMap(&m_format, nullptr, 0);
        m_pad->SetActionMap(&m_format, nullptr, 0);
        m_ready = m_pad->Acquire() == DI_OK;
    }

    // Releases the devices before the interface that created them. The null checks cover a
    // constructor that returned early.
    ~Devices() {
        for (IDirectInputDevice8A* device : {m_keyboard, m_mouse, m_pad}) {
            if (device != nullptr) {
                device->Release();
            }
        }
        if (m_input != nullptr) {
            m_input->Release();
        }
        dinput8::ResetInput();
    }

    // A copy would release the same interfaces a second time.
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // The c_dfDIKeyboard format gives one byte a key, 256 in all, which is the size of m_keys.
    void ReadKeyboard() { m_keyboard->GetDeviceState(256, m_keys.data()); }

    // ReadMouse
    //   The events of a frame with 64 motions, read one record a call with the engine's
    //   re-acquire after each, then the flush.
    int ReadMouse() {
        // The motions are made inside the timed loop, so their cost is part of the mouse figure.
        for (LONG i = 0; i < 64; ++i) {
            dinput8::MoveMouse(1, 0);
        }
        DIDEVICEOBJECTDATA record{};
        // The count goes in as the records wanted and comes out as the records read. An empty
        // buffer still gives DI_OK but sets it to 0, which ends the loop; otherwise it stays 1 and
        // needs no reset.
        DWORD count = 1;
        int read = 0;
        while (m_mouse->GetDeviceData(sizeof(record), &record, &count, 0) == DI_OK && count == 1) {
            ++read;
            m_mouse->Acquire();
        }
        // A null record pointer with INFINITE discards whatever is still buffered without copying
        // it.
        count = INFINITE;
        m_mouse->GetDeviceData(sizeof(record), nullptr, &count, 0);
        return read;
    }

    void ReadPad() {
        // Poll has to come first, since on a polled device GetDeviceState returns what the last
        // Poll fetched.
        m_pad->Poll();
        m_pad->GetDeviceState(84, m_padState.data());
    }

    // Callers check this before any Read method, because those use the device pointers without a
    // null check.
    bool m_ready = false;

private:
    IDirectInput8A* m_input = nullptr;
    IDirectInputDevice8A* m_keyboard = nullptr;
    IDirectInputDevice8A* m_mouse = nullptr;
    IDirectInputDevice8A* m_pad = nullptr;
    int m_padId = 0;
    std::array<DIACTIONA, 21> m_actions{};
    DIACTIONFORMATA m_format{};
    std::array<BYTE, 256> m_keys{};
    std::array<DWORD, 21> m_padState{};
};

// Finish
//   Reports the allocations made per iteration.
void Finish(benchmark::State& state, std::uint64_t allocationsBefore) {
    // A run with no iterations divides by 1 instead of 0. For example, 50 allocations over 100
    // iterations report 0.5.
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - allocationsBefore) /
        (iterations > 0 ? iterations : 1.0);
}

void BM_KeyboardState(benchmark::State& state) {
    Devices devices;
    if (!devices.m_ready) {
        state.SkipWithError("no devices");
        return;
    }
    // Read after the devices are built, so their own allocations stay out of the result.
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        devices.ReadKeyboard();
    }
    Finish(state, before);
}
BENCHMARK(BM_KeyboardState);

void BM_Mouse64Events(benchmark::State& state) {
    Devices devices;
    if (!devices.m_ready) {
        state.SkipWithError("no devices");
        return;
    }
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        // Using the returned count keeps the compiler from dropping it as an unused result.
        benchmark::DoNotOptimize(devices.ReadMouse());
    }
    Finish(state, before);
}
BENCHMARK(BM_Mouse64Events);

void BM_PadPollState(benchmark::State& state) {
    Devices devices;
    if (!devices.m_ready) {
        state.SkipWithError("no devices");
        return;
    }
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        devices.ReadPad();
    }
    Finish(state, before);
}
BENCHMARK(BM_PadPollState);

// The whole frame: the budget is 10 microseconds with no allocation.
void BM_InputFrame(benchmark::State& state) {
    Devices devices;
    if (!devices.m_ready) {
        state.SkipWithError("no devices");
        return;
    }
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        devices.ReadKeyboard();
        benchmark::DoNotOptimize(devices.ReadMouse());
        devices.ReadPad();
    }
    Finish(state, before);
}
BENCHMARK(BM_InputFrame);

} // namespace
