#include "platform/d3d9/LayerSettings.h"

#include <utility>

#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9Module.h"
#include "platform/d3d9/detail/GLContext.h"

namespace d3d9 {

namespace {

struct Settings {
    std::shared_ptr<const SystemDescription> System =
        std::make_shared<const SystemDescription>(DefaultSystemDescription());
    UINT PitchPadding = 0;
    bool HeadlessCursorCaps = false;
};

Settings& State() {
    static Settings settings;
    return settings;
}

} // namespace

void SetSystemDescription(SystemDescription description) {
    State().System = std::make_shared<const SystemDescription>(std::move(description));
}

std::shared_ptr<const SystemDescription> CurrentSystemDescription() {
    return State().System;
}

void SetPitchPadding(UINT bytes) {
    State().PitchPadding = bytes;
}

UINT PitchPadding() {
    return State().PitchPadding;
}

void SetHeadlessCursorCaps(bool keep) {
    State().HeadlessCursorCaps = keep;
}

bool HeadlessCursorCaps() {
    return State().HeadlessCursorCaps;
}

void ResetLayer() {
    SetSystemDescription(DefaultSystemDescription());
    SetPitchPadding(0);
    SetHeadlessCursorCaps(false);
    Calls().Clear();
    Calls().StopAllFailures();
    Calls().SetRecording(false);
    SetGLDisabledForTesting(false);
    RegisterDirect3D9Module();
}

} // namespace d3d9
