/*
 * Translates SDL events into calls on the input hub. StartSdlFeed installs ObserveSdlEvent, which
 * sends key, mouse and focus events straight to the hub. Controller events go through a static
 * list that ties an SDL joystick to a hub pad: an added device enters it, a removed one leaves it,
 * and axis or button events of a joystick not in it are dropped.
 */
#include "platform/dinput8/detail/SdlFeed.h"

#include <SDL.h>

#include <vector>

#include "platform/dinput8/detail/InputHub.h"
#include "platform/dinput8/detail/KeyTable.h"
#include "platform/system/InputEventSink.h"

namespace dinput8 {

namespace {

// One wheel notch in DirectInput's units: two notches towards the user, y = -2, reach the hub as
// -240.
constexpr LONG kWheelNotch = 120;

// An SDL game controller that became one of the hub's controllers.
struct OpenController {
    // SDL's instance id, not the device index; removal, axis and button events carry this id.
    SDL_JoystickID Joystick;
    // Opened in AddController and closed in RemoveController, so the list owns it.
    SDL_GameController* Controller;
    int Pad;
};

std::vector<OpenController>& Controllers() {
    static std::vector<OpenController> controllers;
    return controllers;
}

// The pointer goes stale at the next push_back or erase on the list, so use it at once.
OpenController* FindController(SDL_JoystickID joystick) {
    for (OpenController& open : Controllers()) {
        if (open.Joystick == joystick) {
            return &open;
        }
    }
    return nullptr;
}

// MouseButton
//   The DirectInput button of an SDL button: left 0, right 1, middle 2, then the extra ones;
//   8 or more for none.
unsigned MouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // SDL's extra buttons start at 4, which gives 3. Button 0 is caught because 0 - 1 would
        // not be a button number.
        return button >= 1 ? static_cast<unsigned>(button - 1) : 8;
    }
}

// AddController
//   Opens the controller at a joystick index; one seen before comes back as the same pad.
void AddController(int index) {
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID joystick =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same controller, so this close gives back only the extra one and the
    // listed handle stays open.
    if (FindController(joystick) != nullptr) {
        SDL_GameControllerClose(controller);
        return;
    }
    PadSpec spec;
    const char* name = SDL_GameControllerName(controller);
    if (name != nullptr) {
        spec.ProductName = name;
    }
    spec.Vendor = SDL_GameControllerGetVendor(controller);
    spec.Product = SDL_GameControllerGetProduct(controller);
    InputHub& hub = Hub();
    // 0 stands for "no earlier pad found", so a pad id must not be 0.
    int pad = 0;
    // Only detached pads qualify, so two identical controllers plugged in together get a pad each.
    for (const PadState& state : hub.Pads()) {
        if (!state.Attached && state.Spec.ProductName == spec.ProductName &&
            state.Spec.Vendor == spec.Vendor && state.Spec.Product == spec.Product) {
            pad = state.Id;
            break;
        }
    }
    if (pad != 0) {
        hub.ReplugPad(pad);
    } else {
        pad = hub.AttachPad(spec);
    }
    Controllers().push_back(OpenController{joystick, controller, pad});
}

// RemoveController
//   Unplugs the pad of a joystick and closes it.
void RemoveController(SDL_JoystickID joystick) {
    std::vector<OpenController>& controllers = Controllers();
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        if (it->Joystick == joystick) {
            Hub().UnplugPad(it->Pad);
            SDL_GameControllerClose(it->Controller);
            // The erase invalidates the iterator; the return must follow at once.
            controllers.erase(it);
            return;
        }
    }
}

} // namespace

void ObserveSdlEvent(const SDL_Event& event) {
    InputHub& hub = Hub();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats key-down events while a key is held; only the real change goes on.
        if (event.key.repeat == 0) {
            hub.SetKey(DikFromSdlScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN,
                       event.key.timestamp);
        }
        break;
    case SDL_MOUSEMOTION:
        hub.MoveMouse(event.motion.xrel, event.motion.yrel, event.motion.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        hub.SetMouseButton(MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                           event.button.timestamp);
        break;
    case SDL_MOUSEWHEEL: {
        LONG notches = event.wheel.y;
        // A flipped wheel reports the opposite sign; y = 1 becomes -1 and then -120.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        hub.TurnWheel(notches * kWheelNotch, event.wheel.timestamp);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL gives the device index here; for a removed one, the instance id.
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The number is checked before the cast, and the cast needs PadAxis to follow SDL's axis
        // order.
        if (const OpenController* open = FindController(event.caxis.which);
            open != nullptr && event.caxis.axis < static_cast<Uint8>(PadAxis::Count)) {
            hub.SetPadAxis(open->Pad, static_cast<PadAxis>(event.caxis.axis), event.caxis.value,
                           event.caxis.timestamp);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const OpenController* open = FindController(event.cbutton.which);
            open != nullptr && event.cbutton.button < static_cast<Uint8>(PadButton::Count)) {
            hub.SetPadButton(open->Pad, static_cast<PadButton>(event.cbutton.button),
                             event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.timestamp);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            hub.SetFocus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            hub.SetFocus(false);
        }
        break;
    default:
        break;
    }
}

void StartSdlFeed() {
    // The observer goes in before the subsystem starts, so the added events find it in place.
    SetSdlEventObserver(&ObserveSdlEvent);
    // SDL reports the controllers present at start-up as added devices once its subsystem
    // runs; without the window layer's SDL there is nothing to open.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

} // namespace dinput8
