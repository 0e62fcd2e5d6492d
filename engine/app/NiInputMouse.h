#pragma once

// The mouse: relative motion summed over one update on X, Y and the wheel, and eight buttons
// whose bits make the modifier word; NiInputDI8Mouse reads DirectInput's buffered mouse events.

#include <cstdint>

#include "engine/app/NiInputDevice.h"
#include "platform/dinput8/DInput8.h"

// One axis of a device: raw and output values now and one update earlier.
struct NiInputAxis {
    std::int32_t m_iRaw = 0;
    std::int32_t m_iValue = 0;
    std::int32_t m_iPreviousRaw = 0;
    std::int32_t m_iPreviousValue = 0;
    std::int32_t m_iRawMin = 0;
    std::int32_t m_iRawMax = 255;
    std::int32_t m_iLow = -1;
    std::int32_t m_iHigh = 1;
};

// One button of a device: its value and pressed flag now and before, and the device's
// modifier word at its last change.
struct NiInputButton {
    std::uint8_t m_ucValue = 0;
    bool m_bPressed = false;
    std::uint8_t m_ucPreviousValue = 0;
    bool m_bPreviousPressed = false;
    std::uint32_t m_uiModifiers = 0;
    std::uint32_t m_uiPreviousModifiers = 0;

    // SavePrevious
    //   Previous values from the current ones.
    void SavePrevious() {
        m_ucPreviousValue = m_ucValue;
        m_bPreviousPressed = m_bPressed;
        m_uiPreviousModifiers = m_uiModifiers;
    }
};

// NiInputReportAxis
//   Reports an axis action of a device when its rules let it (changed value, or range
//   crossing with the range flag; every update when continuous); whether it reported.
bool NiInputReportAxis(NiInputSystem* pkSystem, NiInputDevice* pkDevice,
                       const NiInputAction* pkAction, const NiInputAxis& kAxis);

class NiInputMouse : public NiInputDevice {
    NiDeclareTypeRecord(NiInputMouse, NiInputDevice);

public:
    static constexpr std::uint32_t BUTTON_COUNT = 8;
    enum Axis : std::uint32_t { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2, AXIS_COUNT = 3 };

    using NiInputDevice::NiInputDevice;

    // PressButton / ReleaseButton
    //   A button (0 to 7) going down (value 0xFF, its bit in the modifier word) or up;
    //   other numbers change nothing. ReleaseButton also counts its calls per button.
    void PressButton(std::uint32_t uiButton);
    void ReleaseButton(std::uint32_t uiButton);

    // ButtonIsDown / ButtonWasPressed / ButtonWasReleased
    //   Pressed now; pressed now and not before; up now and pressed before. False past 7.
    bool ButtonIsDown(std::uint32_t uiButton) const;
    bool ButtonWasPressed(std::uint32_t uiButton) const;
    bool ButtonWasReleased(std::uint32_t uiButton) const;

    // GetButton / GetAxis
    //   The record of a button or axis; null past the count.
    const NiInputButton* GetButton(std::uint32_t uiButton) const;
    const NiInputAxis* GetAxis(std::uint32_t uiAxis) const;

    // GetPositionDelta
    //   The motion of this update on an axis; 0 past the axes.
    std::int32_t GetPositionDelta(std::uint32_t uiAxis) const;

    // Each button's count of ReleaseButton calls, for whoever watches the window's activation.
    std::uint32_t GetReleaseCount(std::uint32_t uiButton) const;

    // SavePreviousState
    //   Every axis's and button's previous values from the current ones.
    void SavePreviousState() override;

    // UpdateActionMap
    //   Updates, then reports the mapped buttons and axes; the update's error, else 0.
    std::uint32_t UpdateActionMap(NiInputSystem* pkSystem) override;

    // IsControlMapped
    //   Whether a mapped action with the control and semantic family conflicts: with
    //   bUseModifiers, one using modifiers with equal mouse modifiers; without, one not
    //   using modifiers.
    bool IsControlMapped(std::uint32_t uiControl, std::uint32_t uiSemantic, bool bUseModifiers,
                         std::uint32_t uiModifiers, bool bUseRange, std::int32_t iRangeLow,
                         std::int32_t iRangeHigh) override;

    // ReportButtonActions / ReportAxisActions
    //   Reports the mapped buttons that changed (every update when continuous) / the mapped
    //   axes whose value changed; true.
    virtual bool ReportButtonActions(NiInputSystem* pkSystem);
    virtual bool ReportAxisActions(NiInputSystem* pkSystem);

protected:
    NiInputAxis m_akAxes[AXIS_COUNT];
    NiInputButton m_akButtons[BUTTON_COUNT];
    std::uint32_t m_auiReleases[BUTTON_COUNT] = {};
};

class NiInputDI8Mouse : public NiInputMouse {
    NiDeclareTypeRecord(NiInputDI8Mouse, NiInputMouse);

public:
    static constexpr DWORD BUFFER_SIZE = 64;

    // NiInputDI8Mouse
    //   Takes the DirectInput mouse (its reference) and sets it up: extended mouse format,
    //   cooperative level from the engine flags on hWnd, a 64-event buffer, acquisition. A
    //   failed step leaves last error 0x80000008 (0x80000006 when only Acquire failed).
    NiInputDI8Mouse(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                    std::uint32_t uiFlags, HWND hWnd);

    // ~NiInputDI8Mouse
    //   Unacquires and releases the DirectInput device.
    ~NiInputDI8Mouse() override;

    // UpdateDevice
    //   Sums the buffered motion and applies the button events; 0, 0x80000004 without a
    //   device, 0x80000006 after a loss, 0x80000009 after an overflow or another failure
    //   (every button then released).
    std::uint32_t UpdateDevice() override;

    std::uint32_t Unacquire() override;
    std::uint32_t Reacquire() override;

    std::uint32_t GetChangedButtons() const { return m_uiChanged; }

private:
    IDirectInputDevice8A* m_pkDevice = nullptr;
    std::uint32_t m_uiChanged = 0;
};
