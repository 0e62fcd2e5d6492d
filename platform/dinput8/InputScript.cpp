#include "platform/dinput8/InputScript.h"

#include "platform/dinput8/detail/CallTable.h"
#include "platform/dinput8/detail/InputHub.h"

namespace dinput8 {

void ResetInput() {
    Hub().Reset();
}

void SetKey(BYTE dik, bool down) {
    Hub().SetKey(dik, down, NowMs());
}

void MoveMouse(LONG dx, LONG dy) {
    Hub().MoveMouse(dx, dy, NowMs());
}

void TurnWheel(LONG dz) {
    Hub().TurnWheel(dz, NowMs());
}

void SetMouseButton(unsigned button, bool down) {
    Hub().SetMouseButton(button, down, NowMs());
}

void SetConfigureScreen(ConfigureScreen screen, void* data) {
    Hub().SetConfigureScreen(screen, data);
}

int AttachPad(const PadSpec& spec) {
    return Hub().AttachPad(spec);
}

bool UnplugPad(int pad) {
    return Hub().UnplugPad(pad);
}

bool ReplugPad(int pad) {
    return Hub().ReplugPad(pad);
}

GUID PadInstance(int pad) {
    const PadState* state = Hub().FindPad(pad);
    return state != nullptr ? state->Instance : GUID_Unknown;
}

void SetPadAxis(int pad, PadAxis axis, int value) {
    Hub().SetPadAxis(pad, axis, value, NowMs());
}

void SetPadButton(int pad, PadButton button, bool down) {
    Hub().SetPadButton(pad, button, down, NowMs());
}

void SetPadHat(int pad, DWORD angle) {
    Hub().SetPadHat(pad, angle, NowMs());
}

void SetFocus(bool focused) {
    Hub().SetFocus(focused);
}

bool HasFocus() {
    return Hub().HasFocus();
}

void LoseAcquisition() {
    Hub().LoseAcquisition();
}

bool FailNext(std::string_view call, HRESULT result, unsigned skip) {
    const Call id = CallFromName(call);
    if (id == Call::Count) {
        return false;
    }
    InjectFailure(id, result, false, skip);
    return true;
}

bool FailAlways(std::string_view call, HRESULT result) {
    const Call id = CallFromName(call);
    if (id == Call::Count) {
        return false;
    }
    InjectFailure(id, result, true, 0);
    return true;
}

void StopAllFailures() {
    ClearFailures();
}

unsigned CallCount(std::string_view call) {
    const Call id = CallFromName(call);
    return id == Call::Count ? 0 : CountOf(id);
}

} // namespace dinput8
