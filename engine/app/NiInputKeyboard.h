#pragma once

// The keyboard: the key state as two 256-bit sets (now and one update earlier) indexed by the
// engine's key codes, the modifier word and Caps Lock; NiInputDI8Keyboard fills them from
// DirectInput's keyboard state. Game code tests the key bits directly.

#include <cstdint>

#include "engine/app/NiInputDevice.h"
#include "platform/dinput8/DInput8.h"

class NiInputKeyboard : public NiInputDevice {
    NiDeclareTypeRecord(NiInputKeyboard, NiInputDevice);

public:
    // Engine key codes: 1 to 0x53 are DirectInput's scan codes, 84 to 144 the scan codes from
    // DIK_OEM_102 up to DIK_MEDIASELECT in ascending order.
    enum KeyCode : std::uint32_t {
        KEY_NOKEY = 0,
        KEY_ESCAPE = 0x01,
        KEY_BACK = 0x0E,
        KEY_TAB = 0x0F,
        KEY_Q = 0x10,
        KEY_LCONTROL = 29,
        KEY_LSHIFT = 42,
        KEY_RSHIFT = 54,
        KEY_LMENU = 56,
        KEY_CAPITAL = 58,
        KEY_OEM_102 = 84,
        KEY_RCONTROL = 107,
        KEY_RMENU = 118,
        KEY_UP = 121,
        KEY_DOWN = 126,
        KEY_LWIN = 130,
        KEY_RWIN = 131,
        KEY_MEDIASELECT = 144,
        KEY_TOTAL_COUNT = 145,
    };

    // Modifier bits by key.
    enum Modifier : std::uint32_t {
        MOD_LCONTROL = 0x1,
        MOD_RCONTROL = 0x2,
        MOD_LMENU = 0x4,
        MOD_RMENU = 0x8,
        MOD_LWIN = 0x10,
        MOD_RWIN = 0x20,
        MOD_LSHIFT = 0x40,
        MOD_RSHIFT = 0x80,
        MOD_CAPS_LOCK = 0x100,
    };

    using NiInputDevice::NiInputDevice;

    // GetModifierBit
    //   The modifier bit of a key code; 0 for any other key.
    static std::uint32_t GetModifierBit(std::uint32_t uiKey);

    // PressKey / ReleaseKey
    //   Marks a key down (its modifier bit set, Caps Lock toggled on its way down) or up; a key
    //   already in that state, and key 0 on release, change nothing.
    void PressKey(std::uint32_t uiKey);
    void ReleaseKey(std::uint32_t uiKey);

    // KeyIsDown / KeyWasPressed / KeyWasReleased
    //   Down now; down now and not before; up now and down before. False for key 0 and past
    //   the key codes.
    bool KeyIsDown(std::uint32_t uiKey) const;
    bool KeyWasPressed(std::uint32_t uiKey) const;
    bool KeyWasReleased(std::uint32_t uiKey) const;

    // AnyKeyIsDown
    //   Whether any key (1 and above) is down now.
    bool AnyKeyIsDown() const;

    bool GetCapsLock() const { return m_bCapsLock; }
    const std::uint8_t* GetCurrentKeys() const { return m_aucCurrent; }
    const std::uint8_t* GetPreviousKeys() const { return m_aucPrevious; }

    // UpdateDevice
    //   Saves the previous state; 0.
    std::uint32_t UpdateDevice() override;

    // UpdateActionMap
    //   Updates, then reports each matching mapped key that changed (every update for
    //   continuous actions); the update's error, else 0.
    std::uint32_t UpdateActionMap(NiInputSystem* pkSystem) override;

    // SavePreviousState
    //   Previous set = current set.
    void SavePreviousState() override;

    // IsControlMapped
    //   Whether a mapped action has the control and a semantic differing only in its low 12
    //   bits; the modifier arguments do not count.
    bool IsControlMapped(std::uint32_t uiControl, std::uint32_t uiSemantic, bool bUseModifiers,
                         std::uint32_t uiModifiers, bool bUseRange, std::int32_t iRangeLow,
                         std::int32_t iRangeHigh) override;

private:
    static bool TestBit(const std::uint8_t* pucSet, std::uint32_t uiKey) {
        return (pucSet[uiKey >> 3] >> (uiKey & 7)) & 1;
    }

    bool m_bCapsLock = false;
    std::uint8_t m_aucCurrent[32] = {};
    std::uint8_t m_aucPrevious[32] = {};
};

class NiInputDI8Keyboard : public NiInputKeyboard {
    NiDeclareTypeRecord(NiInputDI8Keyboard, NiInputKeyboard);

public:
    // NiInputDI8Keyboard
    //   Takes the DirectInput keyboard (its reference) and sets it up: key table, data format,
    //   cooperative level from the engine flags on hWnd, acquisition. A failed step leaves
    //   last error 0x80000008 (0x80000006 when only Acquire failed).
    NiInputDI8Keyboard(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                       std::uint32_t uiFlags, HWND hWnd);

    // ~NiInputDI8Keyboard
    //   Unacquires and releases the DirectInput device.
    ~NiInputDI8Keyboard() override;

    // BuildKeyTable
    //   The engine key code of each DirectInput scan code (0 for none).
    static void BuildKeyTable(std::uint8_t (&aucTable)[256]);

    // UpdateDevice
    //   Saves the previous state and reads the key bytes; 0x80000004 without a device,
    //   0x80000006 after a loss (with a re-acquire), 0 otherwise (a failed read changes nothing).
    std::uint32_t UpdateDevice() override;

    // Unacquire
    //   Lets the DirectInput device go; 0.
    std::uint32_t Unacquire() override;

    // Reacquire
    //   Acquires again: 0, 0x80000006 while lost, 0x80000009 for other failures.
    std::uint32_t Reacquire() override;

    IDirectInputDevice8A* GetDIDevice() const { return m_pkDevice; }

    // DICooperativeLevel
    //   DirectInput's DISCL_ flags for the engine's cooperation flags.
    static DWORD DICooperativeLevel(std::uint32_t uiFlags);

    // ReacquireDevice
    //   The re-acquire shared by the DirectInput devices.
    static std::uint32_t ReacquireDevice(IDirectInputDevice8A* pkDevice);

private:
    IDirectInputDevice8A* m_pkDevice = nullptr;
    std::uint8_t m_aucState[256] = {};
    std::uint8_t m_aucKeyTable[256] = {};
};
