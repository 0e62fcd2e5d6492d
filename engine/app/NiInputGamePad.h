#pragma once

// The game pad: sixteen buttons with a threshold, eight axes with a dead zone around the
// centre, and the held, down and pressed-since-update masks; NiInputDI8GamePad reads the
// events DirectInput maps onto the 21 actions of the pad format.

#include <cstdint>

#include "engine/app/NiInputMouse.h"
#include "platform/dinput8/DInput8.h"

// NiInputAxisUpdate
//   Stores a new raw value (inverted when asked) and maps it onto the axis's output range,
//   with the dead zone (a fraction of the raw range) around the centre giving the middle.
void NiInputAxisUpdate(NiInputAxis& kAxis, std::int32_t iRaw, bool bInvert, float fDeadZone);

class NiInputGamePad : public NiInputDevice {
    NiDeclareTypeRecord(NiInputGamePad, NiInputDevice);

public:
    static constexpr std::uint32_t BUTTON_COUNT = 16;
    static constexpr std::uint32_t AXIS_COUNT = 8;
    static constexpr std::uint32_t BUTTON_THRESHOLD = 32;
    static constexpr float DEAD_ZONE = 0.2f;

    enum Button : std::uint32_t {
        BUTTON_LUP = 0,
        BUTTON_LDOWN = 1,
        BUTTON_LLEFT = 2,
        BUTTON_LRIGHT = 3,
        BUTTON_L1 = 4,
        BUTTON_L2 = 5,
        BUTTON_R1 = 6,
        BUTTON_R2 = 7,
        BUTTON_RUP = 8,
        BUTTON_RDOWN = 9,
        BUTTON_RLEFT = 10,
        BUTTON_RRIGHT = 11,
        BUTTON_A = 12,
        BUTTON_B = 13,
        BUTTON_START = 14,
        BUTTON_SELECT = 15,
    };

    // NiInputGamePad
    //   A pad whose axes give values from iAxisLow to iAxisHigh.
    explicit NiInputGamePad(NiInputDeviceInfo* pkInfo = nullptr, std::int32_t iAxisLow = -100,
                            std::int32_t iAxisHigh = 100);

    // SetButtonState
    //   A button's new value: 32 or more presses it (joining the held and down masks, and
    //   the pressed-since-update mask when it was not down), less releases it. Nothing past
    //   the buttons.
    void SetButtonState(std::uint32_t uiButton, std::uint8_t ucValue);

    // ClearButton
    //   Releases a button and removes its bit from every button's recorded modifier word.
    void ClearButton(std::uint32_t uiButton);

    // SetAxis
    //   A new raw value of an axis, through the dead zone; nothing past the axes.
    void SetAxis(std::uint32_t uiAxis, std::int32_t iRaw);

    // ButtonIsDown / ButtonWasPressed / ButtonWasReleased
    //   Pressed now; pressed now and not before; up now and pressed before. False past 15.
    bool ButtonIsDown(std::uint32_t uiButton) const;
    bool ButtonWasPressed(std::uint32_t uiButton) const;
    bool ButtonWasReleased(std::uint32_t uiButton) const;

    // GetAxisValue
    //   An axis's output value; 0 past the axes.
    std::int32_t GetAxisValue(std::uint32_t uiAxis) const;

    const NiInputButton* GetButton(std::uint32_t uiButton) const;
    const NiInputAxis* GetAxis(std::uint32_t uiAxis) const;
    std::uint32_t GetDownMask() const { return m_uiDownMask; }
    std::uint32_t GetPressedMask() const { return m_uiPressedMask; }
    std::uint32_t GetSlot() const { return m_uiSlot; }
    void SetSlot(std::uint32_t uiSlot) { m_uiSlot = uiSlot; }

    // UpdateDevice
    //   Clears the pressed-since-update mask; 0.
    std::uint32_t UpdateDevice() override;

    // SavePreviousState
    //   Every axis's and button's previous values from the current ones.
    void SavePreviousState() override;

    // UpdateActionMap
    //   Updates, then reports the mapped buttons and axes; the update's error, else 0.
    std::uint32_t UpdateActionMap(NiInputSystem* pkSystem) override;

    // ReportButtonActions / ReportAxisActions
    //   Reports the mapped buttons / axes that changed (every update when continuous); true.
    virtual bool ReportButtonActions(NiInputSystem* pkSystem);
    virtual bool ReportAxisActions(NiInputSystem* pkSystem);

protected:
    std::uint32_t m_uiSlot = 0;
    std::uint32_t m_uiDownMask = 0;
    std::uint32_t m_uiPressedMask = 0;
    NiInputButton m_akButtons[BUTTON_COUNT];
    NiInputAxis m_akAxes[AXIS_COUNT];
    std::uint32_t m_uiInvertMask = 0;
};

class NiInputDI8GamePad : public NiInputGamePad {
    NiDeclareTypeRecord(NiInputDI8GamePad, NiInputGamePad);

public:
    static constexpr DWORD EVENT_RECORDS = 17;

    // NiInputDI8GamePad
    //   Takes the action-mapped DirectInput device (its reference): a 25 % dead zone, then
    //   acquisition (0x80000006 when it fails); the axes' raw range is the output range.
    NiInputDI8GamePad(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                      std::int32_t iAxisLow, std::int32_t iAxisHigh);

    // ~NiInputDI8GamePad
    //   Unacquires and releases the DirectInput device.
    ~NiInputDI8GamePad() override;

    // UpdateDevice
    //   Applies the mapped events of this update; 0, 0x80000004 (no device, failed poll),
    //   0x8000000A when unplugged or lost (status 2).
    std::uint32_t UpdateDevice() override;

    std::uint32_t Unacquire() override;
    std::uint32_t Reacquire() override;

    // ProcessEvent
    //   One mapped event: axes 0 to 7, the D-pad's POV angle (8), buttons (9 to 20).
    void ProcessEvent(std::uint32_t uiAction, DWORD dwData);

    IDirectInputDevice8A* GetDIDevice() const { return m_pkDevice; }

private:
    IDirectInputDevice8A* m_pkDevice = nullptr;
    std::uint32_t m_uiChangedButtons = 0;
    std::uint32_t m_uiChangedAxes = 0;
};
