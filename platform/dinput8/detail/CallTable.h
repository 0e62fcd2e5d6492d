#pragma once

// The layer's calls by number: how often each was made, and the failures a test injected.
// Fixed tables, so that counting a call never allocates.

#include <string_view>

#include "platform/system/ComBase.h"

namespace dinput8 {

enum class Call {
    DirectInput8Create,
    CreateDevice,
    EnumDevices,
    EnumDevicesBySemantics,
    ConfigureDevices,
    SetDataFormat,
    SetCooperativeLevel,
    SetProperty,
    Acquire,
    Unacquire,
    Poll,
    GetDeviceState,
    GetDeviceData,
    EnumObjects,
    BuildActionMap,
    SetActionMap,
    Count
};

// BeginCall
//   Counts the call; true with the injected failure in result when one is due.
bool BeginCall(Call call, HRESULT& result);

// CallFromName
//   The call of a name ("IDirectInputDevice8A::Acquire"); Call::Count for no call.
Call CallFromName(std::string_view name);

// InjectFailure, ClearCalls, ClearFailures, CountOf
//   A failure once after skip calls or always; forgetting the counts; forgetting the
//   failures; the count of a call.
void InjectFailure(Call call, HRESULT result, bool always, unsigned skip);
void ClearCalls();
void ClearFailures();
unsigned CountOf(Call call);

} // namespace dinput8
