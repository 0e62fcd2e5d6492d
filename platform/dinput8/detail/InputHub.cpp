/*
 * Keeps the current keyboard, mouse button, focus and controller state and pushes changes to the
 * registered device objects. The key, button and axis setters share one path: drop input that is
 * invalid or changes nothing, store the new state, take a sequence number, then notify the devices
 * of the matching kind. Mouse motion and wheel turns are not stored here; they pass through as
 * relative amounts. Controller changes are announced by object index alone, so the state has to be
 * stored before the notification goes out.
 */
#include "platform/dinput8/detail/InputHub.h"

#include <algorithm>
#include <chrono>

#include "platform/dinput8/detail/CallTable.h"
#include "platform/dinput8/detail/DeviceImpl.h"

namespace dinput8 {

namespace {

constexpr int kStickMin = -32768;
constexpr int kAxisMax = 32767;
// Just above half of kAxisMax (32767 / 2 = 16383.5), so 16383 is still released and 16384 counts
// as pressed.
constexpr int kTriggerPressed = 16384;

constexpr std::size_t Index(PadAxis axis) {
    return static_cast<std::size_t>(axis);
}
constexpr std::size_t Index(PadButton button) {
    return static_cast<std::size_t>(button);
}

// The button objects of SDL's buttons (the D-pad is the POV: -1).
constexpr std::array<int, static_cast<std::size_t>(PadButton::Count)> kButtonObject = {
    0, 1, 2, 3, 6, 10, 7, 8, 9, 4, 5, -1, -1, -1, -1};

} // namespace

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Compare two stamps by
// unsigned subtraction, not by which one is larger.
DWORD NowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Pads are unplugged before the list is cleared so that their devices still get OnUnplugged.
// Registered devices, the sequence counter and the next pad id survive, so ids and instance GUIDs
// from before a reset do not come back.
void InputHub::Reset() {
    for (PadState& pad : m_pads) {
        if (pad.Attached) {
            UnplugPad(pad.Id);
        }
    }
    m_pads.clear();
    m_keys.fill(false);
    m_mouseButtons.fill(false);
    m_focus = true;
    m_configureScreen = nullptr;
    m_configureData = nullptr;
    ClearCalls();
    ClearFailures();
}

void InputHub::SetKey(BYTE dik, bool down, DWORD time) {
    // 0 is what DikFromSdlScancode returns for a code without a key. The comparison also swallows
    // auto-repeat: a second "down" for a held key produces no event.
    if (dik == 0 || m_keys[dik] == down) {
        return;
    }
    m_keys[dik] = down;
    const DWORD sequence = NextSequence();
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() == DeviceKind::Keyboard) {
            device->OnKey(dik, down, time, sequence);
        }
    }
}

void InputHub::MoveMouse(LONG dx, LONG dy, DWORD time) {
    if (dx == 0 && dy == 0) {
        return;
    }
    // Both axes of one movement share a sequence number: a move of (3, -2) gives X 3 and then Y -2
    // under the same number, which marks them as one event.
    const DWORD sequence = NextSequence();
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() != DeviceKind::Mouse) {
            continue;
        }
        if (dx != 0) {
            device->OnMouseAxis(DIMOFS_X, dx, time, sequence);
        }
        if (dy != 0) {
            device->OnMouseAxis(DIMOFS_Y, dy, time, sequence);
        }
    }
}

void InputHub::TurnWheel(LONG dz, DWORD time) {
    if (dz == 0) {
        return;
    }
    const DWORD sequence = NextSequence();
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() == DeviceKind::Mouse) {
            device->OnMouseAxis(DIMOFS_Z, dz, time, sequence);
        }
    }
}

void InputHub::SetMouseButton(unsigned button, bool down, DWORD time) {
    // The range test has to come first, as it guards the array index.
    if (button >= m_mouseButtons.size() || m_mouseButtons[button] == down) {
        return;
    }
    m_mouseButtons[button] = down;
    const DWORD sequence = NextSequence();
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() == DeviceKind::Mouse) {
            device->OnMouseButton(button, down, time, sequence);
        }
    }
}

int InputHub::AttachPad(const PadSpec& spec) {
    PadState pad;
    pad.Id = m_nextPadId++;
    pad.Spec = spec;
    if (pad.Spec.InstanceName.empty()) {
        pad.Spec.InstanceName = pad.Spec.ProductName;
    }
    // A GUID of our own per controller, never reused within the process.
    pad.Instance = GUID{0x5A0D1000u + static_cast<DWORD>(pad.Id),
                        0xD18E,
                        0x4B1F,
                        {0x9A, 0x0F, 0x5D, 0x49, 0x38, 0x00, 0x00, 0x00}};
    pad.Axes[Index(PadAxis::TriggerLeft)] = 0;
    pad.Axes[Index(PadAxis::TriggerRight)] = 0;
    // Growing the vector can move its elements, so pointers obtained from FindPad or Pads do not
    // outlive this call.
    m_pads.push_back(pad);
    return pad.Id;
}

// The record stays in the list with its id and GUID so that ReplugPad can revive it. Its inputs
// are cleared without an event for each object; devices hear only OnUnplugged.
bool InputHub::UnplugPad(int id) {
    PadState* pad = Pad(id);
    if (pad == nullptr || !pad->Attached) {
        return false;
    }
    pad->Attached = false;
    pad->Axes.fill(0);
    pad->Buttons.fill(false);
    pad->TriggerButtons.fill(false);
    pad->HatSet = false;
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() == DeviceKind::Pad && device->PadId() == id) {
            device->OnUnplugged();
        }
    }
    return true;
}

bool InputHub::ReplugPad(int id) {
    PadState* pad = Pad(id);
    if (pad == nullptr || pad->Attached) {
        return false;
    }
    // Inputs are still neutral here, because UnplugPad cleared them and the setters ignore a
    // detached pad.
    pad->Attached = true;
    return true;
}

void InputHub::SetPadAxis(int id, PadAxis axis, int value, DWORD time) {
    PadState* pad = Pad(id);
    if (pad == nullptr || !pad->Attached || axis >= PadAxis::Count) {
        return;
    }
    const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    // Clamping comes before the comparison, so a stick going from 40000 to 50000 is 32767 both
    // times and raises no second event. A trigger given -500 becomes 0.
    value = std::clamp(value, trigger ? 0 : kStickMin, kAxisMax);
    int& slot = pad->Axes[Index(axis)];
    if (slot == value) {
        return;
    }
    slot = value;
    const DWORD sequence = NextSequence();
    std::size_t object = 0;
    // Axis rows precede the button rows in the pad table, which matters because button Source
    // numbers overlap the axis numbers. The loop has no end test: each axis below Count needs a
    // row.
    while (PadObjectAt(object).Source != static_cast<int>(axis)) {
        ++object;
    }
    NotifyPad(id, object, time, sequence);
    if (trigger) {
        const std::size_t side = axis == PadAxis::TriggerLeft ? 0 : 1;
        const bool pressed = value >= kTriggerPressed;
        // The trigger's button is reported only when the threshold is crossed, after the axis and
        // with its sequence number. Going from 10000 to 20000 sends both; 20000 to 30000 sends the
        // axis alone.
        if (pad->TriggerButtons[side] != pressed) {
            pad->TriggerButtons[side] = pressed;
            NotifyPad(id, kPadFirstButtonObject + 11 + side, time, sequence);
        }
    }
}

void InputHub::SetPadButton(int id, PadButton button, bool down, DWORD time) {
    PadState* pad = Pad(id);
    if (pad == nullptr || !pad->Attached || button >= PadButton::Count) {
        return;
    }
    bool& slot = pad->Buttons[Index(button)];
    if (slot == down) {
        return;
    }
    slot = down;
    const int object = kButtonObject[Index(button)];
    // A real D-pad change ends a scripted hat angle, so PovAngle goes back to the four direction
    // buttons. These have no button object and are reported through the POV.
    if (object < 0) {
        pad->HatSet = false;
    }
    const DWORD sequence = NextSequence();
    NotifyPad(id,
              object < 0 ? kPadPovObject : kPadFirstButtonObject + static_cast<std::size_t>(object),
              time, sequence);
}

void InputHub::SetPadHat(int id, DWORD angle, DWORD time) {
    PadState* pad = Pad(id);
    if (pad == nullptr || !pad->Attached) {
        return;
    }
    // The angle is stored as given and announced even if unchanged. It overrides the D-pad until a
    // direction button changes or the pad is unplugged.
    pad->HatSet = true;
    pad->Hat = angle;
    NotifyPad(id, kPadPovObject, time, NextSequence());
}

void InputHub::SetFocus(bool focused) {
    if (m_focus == focused) {
        return;
    }
    m_focus = focused;
    // Only losing the focus is announced; gaining it just updates the flag.
    if (!focused) {
        for (DeviceImpl* device : m_devices) {
            device->OnFocusLost();
        }
    }
}

void InputHub::LoseAcquisition() {
    for (DeviceImpl* device : m_devices) {
        device->OnAcquisitionTaken();
    }
}

// Unplugged pads are found too, so callers that need a live one must check Attached.
const PadState* InputHub::FindPad(int id) const {
    for (const PadState& pad : m_pads) {
        if (pad.Id == id) {
            return &pad;
        }
    }
    return nullptr;
}

PadState* InputHub::Pad(int id) {
    return const_cast<PadState*>(static_cast<const InputHub*>(this)->FindPad(id));
}

const PadState* InputHub::FindPadByInstance(REFGUID instance) const {
    for (const PadState& pad : m_pads) {
        if (pad.Instance == instance) {
            return &pad;
        }
    }
    return nullptr;
}

// Opposite directions cancel out before the lookup. Up and right give vertical 1 and horizontal 1,
// hence kAngles[2][2] = 4500; up, down and left give 0 and -1, hence kAngles[1][0] = 27000.
DWORD InputHub::PovAngle(const PadState& pad) {
    if (pad.HatSet) {
        return pad.Hat;
    }
    const bool up = pad.Buttons[Index(PadButton::DpadUp)];
    const bool down = pad.Buttons[Index(PadButton::DpadDown)];
    const bool left = pad.Buttons[Index(PadButton::DpadLeft)];
    const bool right = pad.Buttons[Index(PadButton::DpadRight)];
    const int vertical = (up ? 1 : 0) - (down ? 1 : 0);
    const int horizontal = (right ? 1 : 0) - (left ? 1 : 0);
    // Angles clockwise from up, indexed by vertical + 1 and horizontal + 1.
    constexpr DWORD kAngles[3][3] = {
        {22500, 18000, 13500}, {27000, DIPOV_CENTERED, 9000}, {31500, 0, 4500}};
    return kAngles[vertical + 1][horizontal + 1];
}

// The hub does not own the pointer, so a device must unregister before it is destroyed. Device
// callbacks run while this list is being iterated and must not register or unregister devices.
void InputHub::Register(DeviceImpl* device) {
    m_devices.push_back(device);
}

void InputHub::Unregister(DeviceImpl* device) {
    m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), device), m_devices.end());
}

void InputHub::NotifyPad(int id, std::size_t object, DWORD time, DWORD sequence) {
    for (DeviceImpl* device : m_devices) {
        if (device->Kind() == DeviceKind::Pad && device->PadId() == id) {
            device->OnPadObject(object, time, sequence);
        }
    }
}

// Built on the first call. The language guards only that construction; the hub's methods take no
// lock.
InputHub& Hub() {
    static InputHub hub;
    return hub;
}

} // namespace dinput8
