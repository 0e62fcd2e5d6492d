#pragma once

// What a test (or a tool without SDL) may do to the input layer beyond DirectInput: script the
// keyboard, the mouse and game controllers as SDL events would, plug and unplug controllers,
// move the window focus, take acquisition away, and make any DirectInput call answer a chosen
// failure, counting the calls made. A running client never calls these; its state comes
// from the SDL events of the window layer.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dinput8/DInput8Types.h"

namespace dinput8 {

// A game controller's axes and buttons, in SDL's game-controller order. Sticks run from
// -32768 to 32767 (down and right positive), triggers from 0 to 32767.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The button objects a controller shows (the D-pad is its POV): the face buttons, shoulders,
// Back, Start, stick presses, Guide, and the two triggers as buttons pressed past half way.
constexpr std::size_t kPadButtonObjects = 13;

// What a scripted controller looks like to EnumDevices and EnumObjects.
struct PadSpec {
    std::string ProductName = "Game Controller";
    std::string InstanceName; // empty: the product name
    WORD Vendor = 0;
    WORD Product = 0;
    std::array<std::string, kPadButtonObjects> ButtonNames = {
        "A",     "B",          "X",           "Y",     "Left Shoulder", "Right Shoulder", "Back",
        "Start", "Left Stick", "Right Stick", "Guide", "Left Trigger",  "Right Trigger"};
};

// ResetInput
//   The start state: no key or mouse button down, no controller, the window focused, no
//   injected failure, call counts 0. Device objects alive keep their settings.
void ResetInput();

// SetKey
//   Presses or releases a key by its DirectInput number (repeats change nothing).
void SetKey(BYTE dik, bool down);

// MoveMouse, TurnWheel, SetMouseButton
//   Relative mouse motion, wheel motion (WHEEL_DELTA a notch), and button 0 to 7 going down
//   or up (other buttons are ignored).
void MoveMouse(LONG dx, LONG dy);
void TurnWheel(LONG dz);
void SetMouseButton(unsigned button, bool down);

// AttachPad
//   Plugs in a new controller, listed after those before it; answers its number.
int AttachPad(const PadSpec& spec = PadSpec{});

// UnplugPad, ReplugPad
//   Takes a controller away (its device objects answer DIERR_UNPLUGGED) and brings it back
//   with the same instance; false for an unknown number or no change.
bool UnplugPad(int pad);
bool ReplugPad(int pad);

// PadInstance
//   The instance GUID of a controller; GUID_Unknown for an unknown number.
GUID PadInstance(int pad);

// SetPadAxis, SetPadButton
//   A controller's axis moving (clamped to its range) and a button going down or up; nothing
//   for an unknown controller.
void SetPadAxis(int pad, PadAxis axis, int value);
void SetPadButton(int pad, PadButton button, bool down);

// SetPadHat
//   A hat that reports any angle (hundredths of a degree, DIPOV_CENTERED for none) in place of
//   the D-pad's eight directions, until a D-pad button changes; nothing for an unknown
//   controller.
void SetPadHat(int pad, DWORD angle);

// SetFocus
//   The window gaining or losing the focus: losing it takes the acquisition of every
//   foreground device (DIERR_INPUTLOST until acquired again).
void SetFocus(bool focused);
bool HasFocus();

// LoseAcquisition
//   Takes the acquisition of every acquired device, foreground or background, as another
//   program's exclusive use would.
void LoseAcquisition();

// SetConfigureScreen
//   A function that stands for the configuration screen: IDirectInput8A::ConfigureDevices
//   calls it with its parameters while the screen would be open (null: none). ResetInput
//   forgets it.
using ConfigureScreen = void (*)(const DICONFIGUREDEVICESPARAMSA& params, void* data);
void SetConfigureScreen(ConfigureScreen screen, void* data);

// FailNext, FailAlways, StopAllFailures
//   The named call ("DirectInput8Create", "IDirectInput8A::CreateDevice",
//   "IDirectInputDevice8A::BuildActionMap" ...) answers result once after letting skip calls
//   through, or until stopped; false for a name that is no call of the layer.
bool FailNext(std::string_view call, HRESULT result, unsigned skip = 0);
bool FailAlways(std::string_view call, HRESULT result);
void StopAllFailures();

// CallCount
//   How often the named call was made since ResetInput; 0 for an unknown name.
unsigned CallCount(std::string_view call);

} // namespace dinput8
