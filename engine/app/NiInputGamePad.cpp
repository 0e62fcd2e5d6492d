/*
 * Turns raw pad input into button and axis state and reports it as actions. UpdateActionMap first
 * calls the virtual UpdateDevice, then walks the mappings twice, once for buttons and once for
 * axes. The DirectInput pad drains its event buffer there and passes each event through
 * ProcessEvent to the setters of the base class. Presses and releases are found by comparing
 * current with previous state, so every update must also age the controls that had no event.
 */
#include "engine/app/NiInputGamePad.h"

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputSystem.h"
#include "engine/app/NiInputTrace.h"

void NiInputAxisUpdate(NiInputAxis& kAxis, std::int32_t iRaw, bool bInvert, float fDeadZone) {
    kAxis.m_iPreviousRaw = kAxis.m_iRaw;
    kAxis.m_iPreviousValue = kAxis.m_iValue;
    kAxis.m_iRaw = iRaw;
    // Mirrors within the raw range: with limits 0 and 255, raw 10 becomes 245.
    const std::int32_t iV = bInvert ? kAxis.m_iRawMax + kAxis.m_iRawMin - iRaw : iRaw;
    const std::int32_t iSpan = kAxis.m_iRawMax - kAxis.m_iRawMin;
    // An axis whose raw limits are equal reads as centred instead of dividing by zero.
    const float fT =
        iSpan != 0 ? static_cast<float>(iV - kAxis.m_iRawMin) / static_cast<float>(iSpan) : 0.5f;
    const float fHalf = fDeadZone / 2.0f;
    const float fHigh = 0.5f + fHalf;
    const float fLow = 0.5f - fHalf;
    float fS = 0.5f;
    // Each side is rescaled from the edge of the dead zone, so the value leaves the centre without
    // a jump.
    if (fT > fHigh) {
        fS = 0.5f + 0.5f * (fT - fHigh) / (1.0f - fHigh);
    } else if (fT < fLow) {
        fS = 0.5f * fT / fLow;
    }
    kAxis.m_iValue = kAxis.m_iLow + static_cast<std::int32_t>(
                                        static_cast<float>(kAxis.m_iHigh - kAxis.m_iLow) * fS);
}

NiInputGamePad::NiInputGamePad(NiInputDeviceInfo* pkInfo, std::int32_t iAxisLow,
                               std::int32_t iAxisHigh)
    : NiInputDevice(pkInfo) {
    // Only the output range is set here; the raw limits are left to the derived pad.
    for (NiInputAxis& kAxis : m_akAxes) {
        kAxis.m_iLow = iAxisLow;
        kAxis.m_iHigh = iAxisHigh;
    }
}

void NiInputGamePad::SetButtonState(std::uint32_t uiButton, std::uint8_t ucValue) {
    if (uiButton >= BUTTON_COUNT) {
        return;
    }
    NiInputButton& kButton = m_akButtons[uiButton];
    // Must come before the new value is stored, or the press or release edge would be lost.
    kButton.SavePrevious();
    // Taken before this button's own bit is added, so a fresh press records only what was already
    // held.
    kButton.m_uiModifiers = m_uiModifiers;
    kButton.m_ucValue = ucValue;
    const std::uint32_t uiBit = 1u << uiButton;
    if (ucValue >= BUTTON_THRESHOLD) {
        kButton.m_bPressed = true;
        m_uiModifiers |= uiBit;
        // The pressed mask gets the bit only on the change from up to down; repeated values of a
        // held button do not set it again.
        if (!(m_uiDownMask & uiBit)) {
            m_uiPressedMask |= uiBit;
            m_uiDownMask |= uiBit;
        }
    } else {
        kButton.m_bPressed = false;
        m_uiModifiers &= ~uiBit;
        m_uiDownMask &= ~uiBit;
    }
}

void NiInputGamePad::ClearButton(std::uint32_t uiButton) {
    if (uiButton >= BUTTON_COUNT) {
        return;
    }
    NiInputButton& kButton = m_akButtons[uiButton];
    kButton.SavePrevious();
    kButton.m_ucValue = 0;
    kButton.m_bPressed = false;
    kButton.m_uiModifiers = 0;
    const std::uint32_t uiBit = 1u << uiButton;
    m_uiModifiers &= ~uiBit;
    m_uiDownMask &= ~uiBit;
    // The released button is also struck from the modifiers recorded with the other buttons, so
    // none still counts it as held.
    for (NiInputButton& kOther : m_akButtons) {
        kOther.m_uiModifiers &= ~uiBit;
    }
}

void NiInputGamePad::SetAxis(std::uint32_t uiAxis, std::int32_t iRaw) {
    if (uiAxis < AXIS_COUNT) {
        NiInputAxisUpdate(m_akAxes[uiAxis], iRaw, (m_uiInvertMask >> uiAxis) & 1, DEAD_ZONE);
    }
}

bool NiInputGamePad::ButtonIsDown(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_akButtons[uiButton].m_bPressed;
}

// True until the previous state is next saved, which UpdateDevice of the DirectInput pad does for
// buttons without events.
bool NiInputGamePad::ButtonWasPressed(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_akButtons[uiButton].m_bPressed &&
           !m_akButtons[uiButton].m_bPreviousPressed;
}

bool NiInputGamePad::ButtonWasReleased(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && !m_akButtons[uiButton].m_bPressed &&
           m_akButtons[uiButton].m_bPreviousPressed;
}

std::int32_t NiInputGamePad::GetAxisValue(std::uint32_t uiAxis) const {
    return uiAxis < AXIS_COUNT ? m_akAxes[uiAxis].m_iValue : 0;
}

const NiInputButton* NiInputGamePad::GetButton(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT ? &m_akButtons[uiButton] : nullptr;
}

const NiInputAxis* NiInputGamePad::GetAxis(std::uint32_t uiAxis) const {
    return uiAxis < AXIS_COUNT ? &m_akAxes[uiAxis] : nullptr;
}

std::uint32_t NiInputGamePad::UpdateDevice() {
    // The pressed mask covers one update only, so a derived UpdateDevice calls this before it
    // handles new input.
    m_uiPressedMask = 0;
    return 0;
}

void NiInputGamePad::SavePreviousState() {
    for (NiInputAxis& kAxis : m_akAxes) {
        kAxis.m_iPreviousRaw = kAxis.m_iRaw;
        kAxis.m_iPreviousValue = kAxis.m_iValue;
    }
    for (NiInputButton& kButton : m_akButtons) {
        kButton.SavePrevious();
    }
}

std::uint32_t NiInputGamePad::UpdateActionMap(NiInputSystem* pkSystem) {
    const std::uint32_t uiResult = UpdateDevice();
    // A failed read returns before stale state can be reported. The zero count also protects both
    // report methods, which dereference the mapping list without a test.
    if (uiResult != 0 || GetMappingCount() == 0 || pkSystem == nullptr) {
        return uiResult;
    }
    // Both results are stored first, so a failure among the buttons would not skip the axes.
    const bool bButtons = ReportButtonActions(pkSystem);
    const bool bAxes = ReportAxisActions(pkSystem);
    return bButtons && bAxes ? 0u : std::uint32_t{NiInputSystem::NIIERR_REPORTFAILED};
}

bool NiInputGamePad::ReportButtonActions(NiInputSystem* pkSystem) {
    for (NiInputAction* pkAction : *m_pkMappings) {
        const std::uint32_t uiSemantic = pkAction->m_uiSemantic;
        // Axis semantics are left to ReportAxisActions, which accepts exactly this range, so no
        // mapping is reported by both passes.
        if ((uiSemantic >= 0x10000001 && uiSemantic <= 0x10000008) ||
            !MatchesAction(pkAction, pkAction->m_uiGamePadModifiers)) {
            continue;
        }
        const std::uint32_t uiButton = pkAction->m_uiControl;
        if (uiButton >= BUTTON_COUNT) {
            continue;
        }
        const NiInputButton& kButton = m_akButtons[uiButton];
        const std::uint32_t uiFlags = pkAction->m_uiFlags;
        const bool bContinuous = (uiFlags & NiInputAction::CONTINUOUS) != 0;
        // Continuous actions report on every update. ONLY_CHANGES reports any change of value,
        // such as 100 to 120 on an analogue button; otherwise only a press or a release counts.
        if (!bContinuous) {
            if (uiFlags & NiInputAction::ONLY_CHANGES) {
                if (kButton.m_ucValue == kButton.m_ucPreviousValue) {
                    continue;
                }
            } else if (!ButtonWasPressed(uiButton) && !ButtonWasReleased(uiButton)) {
                continue;
            }
        }
        std::uint32_t uiValue = kButton.m_ucValue;
        // A value outside the range is sent as 0, and a non-continuous action reports only when
        // the range is entered or left. With ONLY_CHANGES and a range of 100 to 200, going 90 to
        // 150 reports 150, 150 to 160 nothing, and 160 to 220 reports 0.
        if (uiFlags & NiInputAction::USE_RANGE) {
            auto kInside = [pkAction](std::int32_t iValue) {
                return iValue >= pkAction->m_iRangeLow && iValue <= pkAction->m_iRangeHigh;
            };
            const bool bInside = kInside(kButton.m_ucValue);
            if (!bInside) {
                uiValue = 0;
            }
            if (!bContinuous && bInside == kInside(kButton.m_ucPreviousValue)) {
                continue;
            }
        }
        // RETURN_BOOLEAN sends the pressed flag, so the value zeroed by the range does not affect
        // it.
        const std::uint32_t uiData =
            (uiFlags & NiInputAction::RETURN_BOOLEAN) ? (kButton.m_bPressed ? 1u : 0u) : uiValue;
        pkSystem->ReportAction(this, pkAction->m_uiAppData, 0, uiData, pkAction->m_uiContext);
    }
    return true;
}

bool NiInputGamePad::ReportAxisActions(NiInputSystem* pkSystem) {
    for (NiInputAction* pkAction : *m_pkMappings) {
        const std::uint32_t uiSemantic = pkAction->m_uiSemantic;
        if (uiSemantic < 0x10000001 || uiSemantic > 0x10000008 ||
            !MatchesAction(pkAction, pkAction->m_uiGamePadModifiers)) {
            continue;
        }
        // AXIS_COUNT stands for no axis: an unknown control code leaves it in place and nothing is
        // reported.
        std::uint32_t uiAxis = AXIS_COUNT;
        switch (pkAction->m_uiControl) {
        case 0x10001:
            uiAxis = 0;
            break;
        case 0x10002:
            uiAxis = 1;
            break;
        case 0x20001:
            uiAxis = 2;
            break;
        case 0x20002:
            uiAxis = 3;
            break;
        case 0x40001:
            uiAxis = 4;
            break;
        case 0x40002:
            uiAxis = 5;
            break;
        case 0x80001:
            uiAxis = 6;
            break;
        case 0x80002:
            uiAxis = 7;
            break;
        default:
            break;
        }
        if (uiAxis < AXIS_COUNT) {
            NiInputReportAxis(pkSystem, this, pkAction, m_akAxes[uiAxis]);
        }
    }
    return true;
}

NiInputDI8GamePad::NiInputDI8GamePad(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                                     std::int32_t iAxisLow, std::int32_t iAxisHigh)
    : NiInputGamePad(pkInfo, iAxisLow, iAxisHigh), m_pkDevice(pkDevice) {
    // A null device is accepted here; UpdateDevice then answers NIIERR_INVALIDDEVICE.
    if (m_pkDevice == nullptr) {
        return;
    }
    DIPROPDWORD kDeadZone = {};
    kDeadZone.diph.dwSize = sizeof(DIPROPDWORD);
    kDeadZone.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    kDeadZone.diph.dwHow = DIPH_DEVICE;
    // DirectInput measures the dead zone in ten-thousandths, so this is a quarter. It acts before
    // the DEAD_ZONE that SetAxis applies.
    kDeadZone.dwData = 2500;
    // The property has to be set before Acquire, because DirectInput refuses such changes on an
    // acquired device. If it fails, acquiring is left to the first UpdateDevice.
    if (FAILED(m_pkDevice->SetProperty(DIPROP_DEADZONE, &kDeadZone.diph))) {
        NiInputTrace("DI8GamePad> Warning - Set DeadZone failed!\n");
    } else if (FAILED(m_pkDevice->Acquire())) {
        m_uiLastError = NiInputSystem::NIIERR_DEVICELOST;
    }
    // Raw limits equal the output range, so the device must already deliver its axes between
    // iAxisLow and iAxisHigh.
    for (NiInputAxis& kAxis : m_akAxes) {
        kAxis.m_iRawMin = iAxisLow;
        kAxis.m_iRawMax = iAxisHigh;
    }
}

NiInputDI8GamePad::~NiInputDI8GamePad() {
    // The constructor adds no reference, so the one passed in belongs to this object and is
    // released here.
    if (m_pkDevice != nullptr) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

std::uint32_t NiInputDI8GamePad::UpdateDevice() {
    m_uiLastError = 0;
    NiInputGamePad::UpdateDevice();
    if (m_pkDevice == nullptr) {
        m_uiLastError = NiInputSystem::NIIERR_INVALIDDEVICE;
        return m_uiLastError;
    }
    // Acquiring on every update wins the device back after a loss; S_FALSE only means it was
    // already acquired.
    HRESULT hr = m_pkDevice->Acquire();
    if (hr != DI_OK && hr != S_FALSE) {
        if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED || hr == DIERR_UNPLUGGED) {
            m_uiLastError = NiInputSystem::NIIERR_UNPLUGGED;
            m_iStatus = STATUS_REMOVED;
        } else {
            m_uiLastError = NiInputSystem::NIIERR_INVALIDDEVICE;
        }
        return m_uiLastError;
    }
    m_iStatus = STATUS_READY;
    hr = m_pkDevice->Poll();
    if (hr != DI_OK && hr != S_FALSE) {
        m_uiLastError = NiInputSystem::NIIERR_INVALIDDEVICE;
        return m_uiLastError;
    }
    DIDEVICEOBJECTDATA akEvents[EVENT_RECORDS] = {};
    // In and out: the room in the array on the way in, the number of events read on the way out.
    DWORD dwCount = EVENT_RECORDS;
    if (FAILED(m_pkDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), akEvents, &dwCount, 0))) {
        return m_uiLastError;
    }
    // Without events the current state becomes the previous one, so last update's presses are not
    // seen as new again.
    if (dwCount == 0) {
        SavePreviousState();
        return m_uiLastError;
    }
    m_uiChangedButtons = 0;
    m_uiChangedAxes = 0;
    for (DWORD i = 0; i < dwCount && i < EVENT_RECORDS; i++) {
        ProcessEvent(static_cast<std::uint32_t>(akEvents[i].uAppData), akEvents[i].dwData);
    }
    // Buttons with an event already saved their previous state in the setter; saving again would
    // erase the new edge. If a press and a release arrive in one batch, only the release remains
    // as an edge, while m_uiPressedMask still holds the press.
    for (std::uint32_t i = 0; i < BUTTON_COUNT; i++) {
        if (!(m_uiChangedButtons & (1u << i))) {
            m_akButtons[i].SavePrevious();
        }
    }
    for (std::uint32_t i = 0; i < AXIS_COUNT; i++) {
        if (!(m_uiChangedAxes & (1u << i))) {
            m_akAxes[i].m_iPreviousRaw = m_akAxes[i].m_iRaw;
            m_akAxes[i].m_iPreviousValue = m_akAxes[i].m_iValue;
        }
    }
    return m_uiLastError;
}

void NiInputDI8GamePad::ProcessEvent(std::uint32_t uiAction, DWORD dwData) {
    // Event numbers 0 to 7 are axes, 8 is the D-pad and 9 to 20 are buttons; higher ones are
    // ignored.
    if (uiAction < 8) {
        SetAxis(uiAction, static_cast<std::int32_t>(dwData));
        m_uiChangedAxes |= 1u << uiAction;
        return;
    }
    if (uiAction == 8) {
        // The D-pad's angle: the directions it presses (up, down, left, right bits).
        struct Angle {
            DWORD m_dwAngle;
            std::uint32_t m_uiDirections;
        };
        // Angles are in hundredths of a degree clockwise from up: 4500 is up and right, 0x1 | 0x8
        // = 0x9. An angle not listed leaves the four buttons as they were.
        static constexpr Angle s_akAngles[] = {{0, 0x1},     {4500, 0x9},  {9000, 0x8},
                                               {13500, 0xA}, {18000, 0x2}, {22500, 0x6},
                                               {27000, 0x4}, {31500, 0x5}, {DIPOV_CENTERED, 0}};
        for (const Angle& kAngle : s_akAngles) {
            if (kAngle.m_dwAngle == dwData) {
                // All four directions are written, so moving from 0 to 4500 keeps up pressed and
                // adds right, and centring releases everything.
                for (std::uint32_t b = 0; b < 4; b++) {
                    if (kAngle.m_uiDirections & (1u << b)) {
                        SetButtonState(b, 0xFF);
                    } else {
                        ClearButton(b);
                    }
                }
            }
        }
        m_uiChangedButtons |= 0xF;
        return;
    }
    static constexpr std::uint32_t s_auiButtons[] = {8, 9, 10, 11, 4, 6, 14, 15, 5, 7, 12, 13};
    if (uiAction <= 20) {
        // Numbers up to 8 have returned above, so the subtraction cannot wrap: 9 gives button 8,
        // 13 gives button 4 and 20 gives button 13.
        const std::uint32_t uiButton = s_auiButtons[uiAction - 9];
        if (dwData != 0) {
            SetButtonState(uiButton, 0xFF);
        } else {
            ClearButton(uiButton);
        }
        m_uiChangedButtons |= 1u << uiButton;
    }
}

std::uint32_t NiInputDI8GamePad::Unacquire() {
    if (m_pkDevice != nullptr) {
        // The pointer is kept, and the next UpdateDevice would acquire the device again by itself.
        m_pkDevice->Unacquire();
    }
    return 0;
}

std::uint32_t NiInputDI8GamePad::Reacquire() {
    // The result is stored as well as returned, so GetLastError agrees with the answer.
    m_uiLastError = NiInputDI8Keyboard::ReacquireDevice(m_pkDevice);
    return m_uiLastError;
}
