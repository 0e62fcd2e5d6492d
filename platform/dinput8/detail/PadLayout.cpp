#include "platform/dinput8/detail/PadLayout.h"

#include <array>

#include "platform/dinput8/InputScript.h"

namespace dinput8 {

namespace {

constexpr DWORD kButtonOffset = 48;

constexpr PadObject Axis(const GUID* type, DWORD offset, DWORD instance, PadAxis source,
                         const char* name) {
    return {PadObjectKind::Axis,      type, offset, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(instance),
            static_cast<int>(source), name};
}

constexpr PadObject Button(DWORD n) {
    return {PadObjectKind::Button, &GUID_Button,
            kButtonOffset + n,     DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(n),
            static_cast<int>(n),   nullptr};
}

constexpr std::array<PadObject, kPadObjectCount> kObjects = {
    Axis(&GUID_XAxis, 0, 0, PadAxis::LeftX, "X Axis"),
    Axis(&GUID_YAxis, 4, 1, PadAxis::LeftY, "Y Axis"),
    Axis(&GUID_ZAxis, 8, 2, PadAxis::TriggerLeft, "Z Axis"),
    Axis(&GUID_RxAxis, 12, 3, PadAxis::RightX, "X Rotation"),
    Axis(&GUID_RyAxis, 16, 4, PadAxis::RightY, "Y Rotation"),
    Axis(&GUID_Slider, 24, 5, PadAxis::TriggerRight, "Slider"),
    Button(0),
    Button(1),
    Button(2),
    Button(3),
    Button(4),
    Button(5),
    Button(6),
    Button(7),
    Button(8),
    Button(9),
    Button(10),
    Button(11),
    Button(12),
    PadObject{PadObjectKind::Pov, &GUID_POV, 32, DIDFT_POV | DIDFT_MAKEINSTANCE(0), 0,
              "Hat Switch"},
};

struct SemanticSlot {
    DWORD Semantic;
    int Object;
};

// Button objects by their number in PadSpec::ButtonNames.
constexpr int ButtonObject(int n) {
    return static_cast<int>(kPadFirstButtonObject) + n;
}

// The client's action format: the sticks, the D-pad, the right-hand face buttons as R UP /
// DOWN / LEFT / RIGHT, shoulders and triggers as L1, R1, L2, R2, Back and Start as SELECT and
// START, the stick presses as A and B. Stick 3 lies on the triggers' axes; stick 4 has none.
constexpr std::array<SemanticSlot, 21> kSemantics = {{
    {0x09024204, 0},
    {0x09010202, 1},
    {0x09008201, 3},
    {0x09018203, 4},
    {0xFF004201, 2},
    {0xFF004202, 5},
    {0xFF004203, -1},
    {0xFF004204, -1},
    {0x09004601, static_cast<int>(kPadPovObject)},
    {0xFF004400, ButtonObject(3)},
    {0xFF004401, ButtonObject(0)},
    {0xFF004402, ButtonObject(2)},
    {0xFF004403, ButtonObject(1)},
    {0xFF004404, ButtonObject(4)},
    {0xFF004405, ButtonObject(5)},
    {0xFF004406, ButtonObject(7)},
    {0xFF004407, ButtonObject(6)},
    {0xFF004408, ButtonObject(11)},
    {0xFF004409, ButtonObject(12)},
    {0xFF00440A, ButtonObject(8)},
    {0xFF00440B, ButtonObject(9)},
}};

} // namespace

const PadObject& PadObjectAt(std::size_t i) {
    return kObjects[i];
}

int PadObjectForSemantic(DWORD semantic) {
    for (const SemanticSlot& slot : kSemantics) {
        if (slot.Semantic == semantic) {
            return slot.Object;
        }
    }
    return -1;
}

int PadObjectForType(DWORD objectType) {
    constexpr DWORD kMask = DIDFT_ANYINSTANCE | 0xFFu;
    for (std::size_t i = 0; i < kObjects.size(); ++i) {
        if ((kObjects[i].ObjectType & kMask) == (objectType & kMask)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dinput8
