#pragma once

// The machine's input as the layer sees it, one per process: which keys and mouse buttons
// are down, the game controllers with their axes and buttons, and whether the window has the
// focus. Changes come from the SDL feed or from the scripted sources; each change is handed to
// the device objects alive for that device, which buffer it while acquired.

#include <array>
#include <vector>

#include "platform/dinput8/InputScript.h"
#include "platform/dinput8/detail/PadLayout.h"

namespace dinput8 {

class DeviceImpl;

struct PadState {
    int Id = 0;
    PadSpec Spec;
    GUID Instance{};
    bool Attached = true;
    std::array<int, static_cast<std::size_t>(PadAxis::Count)> Axes{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> Buttons{};
    std::array<bool, 2> TriggerButtons{}; // left and right trigger past half way
    bool HatSet = false;                  // a scripted hat angle replaces the D-pad's
    DWORD Hat = DIPOV_CENTERED;
};

// NowMs
//   Milliseconds of the monotonic clock, the time stamp of scripted events.
DWORD NowMs();

class InputHub {
public:
    // Reset
    //   Nothing down, no controller, focus, and the call counts and failures forgotten.
    void Reset();

    // SetKey, MoveMouse, TurnWheel, SetMouseButton
    //   The keyboard and mouse changing at time (ms).
    void SetKey(BYTE dik, bool down, DWORD time);
    void MoveMouse(LONG dx, LONG dy, DWORD time);
    void TurnWheel(LONG dz, DWORD time);
    void SetMouseButton(unsigned button, bool down, DWORD time);

    // AttachPad, UnplugPad, ReplugPad
    //   A new controller (its id), a controller going away and coming back (false for an
    //   unknown id or no change).
    int AttachPad(const PadSpec& spec);
    bool UnplugPad(int id);
    bool ReplugPad(int id);

    // SetPadAxis, SetPadButton
    //   A controller's axis (clamped) or button changing at time (ms).
    void SetPadAxis(int id, PadAxis axis, int value, DWORD time);
    void SetPadButton(int id, PadButton button, bool down, DWORD time);
    void SetPadHat(int id, DWORD angle, DWORD time);

    // SetFocus, HasFocus, LoseAcquisition
    //   The window's focus (losing it takes foreground devices' acquisition), and taking every
    //   device's acquisition.
    void SetFocus(bool focused);
    bool HasFocus() const { return m_focus; }
    void LoseAcquisition();

    // SetConfigureScreen, ShowConfigureScreen
    //   The function standing for the configuration screen, and calling it (nothing without).
    void SetConfigureScreen(ConfigureScreen screen, void* data) {
        m_configureScreen = screen;
        m_configureData = data;
    }
    void ShowConfigureScreen(const DICONFIGUREDEVICESPARAMSA& params) const {
        if (m_configureScreen != nullptr) {
            m_configureScreen(params, m_configureData);
        }
    }

    // KeyDown, MouseButtonDown
    //   Whether the key (by DirectInput number) or the mouse button is down.
    bool KeyDown(BYTE dik) const { return m_keys[dik]; }
    bool MouseButtonDown(unsigned button) const { return button < 8 && m_mouseButtons[button]; }

    // FindPad, FindPadByInstance, Pads
    //   The controller of an id or an instance GUID (null for none), and all of them in order.
    const PadState* FindPad(int id) const;
    const PadState* FindPadByInstance(REFGUID instance) const;
    const std::vector<PadState>& Pads() const { return m_pads; }

    // PovAngle
    //   The D-pad as a POV angle in hundredths of a degree (up 0, right 9000 ...); DIPOV_CENTERED
    //   when no direction (or two opposite ones only) is held; a scripted hat's angle instead.
    static DWORD PovAngle(const PadState& pad);

    // Register, Unregister
    //   A device object starting and ending its life.
    void Register(DeviceImpl* device);
    void Unregister(DeviceImpl* device);

private:
    PadState* Pad(int id);
    DWORD NextSequence() { return ++m_sequence; }
    void NotifyPad(int id, std::size_t object, DWORD time, DWORD sequence);

    std::array<bool, 256> m_keys{};
    std::array<bool, 8> m_mouseButtons{};
    bool m_focus = true;
    DWORD m_sequence = 0;
    int m_nextPadId = 1;
    std::vector<PadState> m_pads;
    std::vector<DeviceImpl*> m_devices;
    ConfigureScreen m_configureScreen = nullptr;
    void* m_configureData = nullptr;
};

// Hub
//   The process's input.
InputHub& Hub();

} // namespace dinput8
