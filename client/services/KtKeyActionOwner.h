#pragma once

// What a key action map needs from the framework that owns it: the input devices to read, the
// text-box focus and a way to post an action. Frameworks implement it; the map never sees them.

#include <cstdint>

class NiInputKeyboard;
class NiInputMouse;

class KtKeyActionOwner {
public:
    virtual ~KtKeyActionOwner() = default;

    // PostAction
    //   Posts the framework message (action id, 0, 0).
    virtual void PostAction(std::uint32_t uiAction) = 0;

    // IsTextBoxFocused
    //   True while a text input box holds the keyboard focus.
    virtual bool IsTextBoxFocused() const = 0;

    // GetKeyboard / GetMouse
    //   The devices as the frame's input step left them; null when there is none.
    virtual NiInputKeyboard* GetKeyboard() const = 0;
    virtual NiInputMouse* GetMouse() const = 0;
};
