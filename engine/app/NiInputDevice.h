#pragma once

// The input devices the application opens: keyboard, mouse and game pad. Until they read
// DirectInput 8 devices their states stay empty: no key or button is ever down, and an
// update always succeeds.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"

class NiInputDevice : public NiRefObject {
public:
    // UpdateDevice
    //   Reads the device's new state; 0, or 0x80000006 when the device was lost.
    virtual std::uint32_t UpdateDevice();

    // UpdateActionMappedDevice
    //   The same in action-map mode.
    virtual std::uint32_t UpdateActionMappedDevice();
};

class NiInputKeyboard : public NiInputDevice {
public:
    // Key codes the application tests (DirectInput scan codes).
    enum KeyCode : std::uint32_t {
        KEY_ESCAPE = 0x01,
        KEY_TAB = 0x0F,
        KEY_Q = 0x10,
        KEY_TOTAL_COUNT = 0x100,
    };

    // KeyIsDown
    //   Whether the key is down now; false past the key table.
    bool KeyIsDown(std::uint32_t uiKey) const;

    // KeyWasPressed
    //   Whether the key went down this frame (down now, not in the previous state).
    bool KeyWasPressed(std::uint32_t uiKey) const;

    std::uint32_t UpdateDevice() override;

private:
    std::uint8_t m_aucCurrent[KEY_TOTAL_COUNT] = {};
    std::uint8_t m_aucPrevious[KEY_TOTAL_COUNT] = {};
};

class NiInputMouse : public NiInputDevice {
public:
    static constexpr std::uint32_t BUTTON_COUNT = 8;

    // ButtonIsDown
    //   Whether button uiButton (0 to 7) is down; false past the buttons.
    bool ButtonIsDown(std::uint32_t uiButton) const;

    // ReleaseButton
    //   Marks button uiButton up (the game calls it when its window is activated).
    void ReleaseButton(std::uint32_t uiButton);

    // Each button's count of ReleaseButton calls, for whoever watches the window's activation.
    std::uint32_t GetReleaseCount(std::uint32_t uiButton) const;

private:
    bool m_abDown[BUTTON_COUNT] = {};
    std::uint32_t m_auiReleases[BUTTON_COUNT] = {};
};

class NiInputGamePad : public NiInputDevice {
public:
    static constexpr std::uint32_t BUTTON_COUNT = 16;
    static constexpr std::uint32_t BUTTON_START = 14;
    static constexpr std::uint32_t BUTTON_SELECT = 15;

    // ButtonIsDown
    //   Whether button uiButton (0 to 15) is down; false past the buttons.
    bool ButtonIsDown(std::uint32_t uiButton) const;

    // SetButton
    //   Sets a button's state (the device that reads real pads writes them).
    void SetButton(std::uint32_t uiButton, bool bDown);

private:
    bool m_abDown[BUTTON_COUNT] = {};
};
