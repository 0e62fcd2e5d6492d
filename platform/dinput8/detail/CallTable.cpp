#include "platform/dinput8/detail/CallTable.h"

#include <array>
#include <cstddef>

namespace dinput8 {

namespace {

constexpr std::size_t kCalls = static_cast<std::size_t>(Call::Count);

constexpr std::array<std::string_view, kCalls> kNames = {
    "DirectInput8Create",
    "IDirectInput8A::CreateDevice",
    "IDirectInput8A::EnumDevices",
    "IDirectInput8A::EnumDevicesBySemantics",
    "IDirectInput8A::ConfigureDevices",
    "IDirectInputDevice8A::SetDataFormat",
    "IDirectInputDevice8A::SetCooperativeLevel",
    "IDirectInputDevice8A::SetProperty",
    "IDirectInputDevice8A::Acquire",
    "IDirectInputDevice8A::Unacquire",
    "IDirectInputDevice8A::Poll",
    "IDirectInputDevice8A::GetDeviceState",
    "IDirectInputDevice8A::GetDeviceData",
    "IDirectInputDevice8A::EnumObjects",
    "IDirectInputDevice8A::BuildActionMap",
    "IDirectInputDevice8A::SetActionMap",
};

struct Injection {
    bool Armed = false;
    bool Always = false;
    unsigned Skip = 0;
    HRESULT Result = S_OK;
};

std::array<unsigned, kCalls> g_counts{};
std::array<Injection, kCalls> g_injections{};

} // namespace

bool BeginCall(Call call, HRESULT& result) {
    const auto index = static_cast<std::size_t>(call);
    ++g_counts[index];
    Injection& injection = g_injections[index];
    if (!injection.Armed) {
        return false;
    }
    if (injection.Skip > 0) {
        --injection.Skip;
        return false;
    }
    result = injection.Result;
    if (!injection.Always) {
        injection.Armed = false;
    }
    return true;
}

Call CallFromName(std::string_view name) {
    for (std::size_t i = 0; i < kCalls; ++i) {
        if (kNames[i] == name) {
            return static_cast<Call>(i);
        }
    }
    return Call::Count;
}

void InjectFailure(Call call, HRESULT result, bool always, unsigned skip) {
    g_injections[static_cast<std::size_t>(call)] = Injection{true, always, skip, result};
}

void ClearCalls() {
    g_counts.fill(0);
}

void ClearFailures() {
    g_injections.fill(Injection{});
}

unsigned CountOf(Call call) {
    return g_counts[static_cast<std::size_t>(call)];
}

} // namespace dinput8
