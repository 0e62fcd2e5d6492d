/*
 * Collects buffered mouse events into button states and per-update movement, and reports them
 * through the mapped actions. NiInputDI8Mouse::UpdateDevice drains the DirectInput buffer, sends
 * button events to PressButton and ReleaseButton and sums axis events. UpdateActionMap then
 * compares current with previous values to choose what to report. A button's previous state is
 * saved by its own events or, without any, at the end of the update, and the pressed and released
 * tests rest on that.
 */
#include "engine/app/NiInputMouse.h"

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputSystem.h"
#include "engine/app/NiInputTrace.h"

void NiInputMouse::PressButton(std::uint32_t uiButton) {
    if (uiButton >= BUTTON_COUNT) {
        return;
    }
    NiInputButton& kButton = m_akButtons[uiButton];
    kButton.SavePrevious();
    // Taken before the button's own bit is added, so it holds the buttons already down: pressing
    // button 1 while only button 0 is held records 0x1, and the mouse's word then becomes 0x3.
    kButton.m_uiModifiers = m_uiModifiers;
    kButton.m_ucValue = 0xFF;
    kButton.m_bPressed = true;
    m_uiModifiers |= 1u << uiButton;
}

void NiInputMouse::ReleaseButton(std::uint32_t uiButton) {
    if (uiButton >= BUTTON_COUNT) {
        return;
    }
    NiInputButton& kButton = m_akButtons[uiButton];
    kButton.SavePrevious();
    kButton.m_ucValue = 0;
    kButton.m_bPressed = false;
    kButton.m_uiModifiers = 0;
    m_uiModifiers &= ~(1u << uiButton);
    // Counts each release event, so a click that starts and ends within one update still shows
    // here, though ButtonWasPressed misses it.
    m_auiReleases[uiButton]++;
}

bool NiInputMouse::ButtonIsDown(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_akButtons[uiButton].m_bPressed;
}

bool NiInputMouse::ButtonWasPressed(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_akButtons[uiButton].m_bPressed &&
           !m_akButtons[uiButton].m_bPreviousPressed;
}

bool NiInputMouse::ButtonWasReleased(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && !m_akButtons[uiButton].m_bPressed &&
           m_akButtons[uiButton].m_bPreviousPressed;
}

const NiInputButton* NiInputMouse::GetButton(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT ? &m_akButtons[uiButton] : nullptr;
}

const NiInputAxis* NiInputMouse::GetAxis(std::uint32_t uiAxis) const {
    return uiAxis < AXIS_COUNT ? &m_akAxes[uiAxis] : nullptr;
}

std::int32_t NiInputMouse::GetPositionDelta(std::uint32_t uiAxis) const {
    return uiAxis < AXIS_COUNT ? m_akAxes[uiAxis].m_iValue : 0;
}

std::uint32_t NiInputMouse::GetReleaseCount(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT ? m_auiReleases[uiButton] : 0;
}

void NiInputMouse::SavePreviousState() {
    for (NiInputAxis& kAxis : m_akAxes) {
        kAxis.m_iPreviousRaw = kAxis.m_iRaw;
        kAxis.m_iPreviousValue = kAxis.m_iValue;
    }
    for (NiInputButton& kButton : m_akButtons) {
        kButton.SavePrevious();
    }
}

std::uint32_t NiInputMouse::UpdateActionMap(NiInputSystem* pkSystem) {
    const std::uint32_t uiResult = UpdateDevice();
    if (uiResult != 0 || GetMappingCount() == 0 || pkSystem == nullptr) {
        return uiResult;
    }
    // Both reports run before their results are joined, so a false from the buttons does not hold
    // back the axes.
    const bool bButtons = ReportButtonActions(pkSystem);
    const bool bAxes = ReportAxisActions(pkSystem);
    return bButtons && bAxes ? 0u : std::uint32_t{NiInputSystem::NIIERR_REPORTFAILED};
}

bool NiInputMouse::IsControlMapped(std::uint32_t uiControl, std::uint32_t uiSemantic,
                                   bool bUseModifiers, std::uint32_t uiModifiers, bool,
                                   std::int32_t, std::int32_t) {
    if (!m_pkMappings) {
        return false;
    }
    for (const NiInputAction* pkAction : *m_pkMappings) {
        if (pkAction->m_uiControl != uiControl ||
            (pkAction->m_uiSemantic & ~0xFFFu) != (uiSemantic & ~0xFFFu)) {
            continue;
        }
        const bool bActionModifiers = (pkAction->m_uiFlags & NiInputAction::USE_MODIFIERS) != 0;
        // A query with modifiers matches an action that uses modifiers and has the same word; one
        // without matches an action that uses none.
        if (bUseModifiers ? bActionModifiers && pkAction->m_uiMouseModifiers == uiModifiers
                          : !bActionModifiers) {
            return true;
        }
    }
    return false;
}

bool NiInputMouse::ReportButtonActions(NiInputSystem* pkSystem) {
    for (NiInputAction* pkAction : *m_pkMappings) {
        const std::uint32_t uiSemantic = pkAction->m_uiSemantic;
        // Buttons and axes are both numbered from 0, so the control alone cannot tell them apart.
        // Actions with these semantics are left to ReportAxisActions, which in turn skips
        // 0x40001000 to 0x40001007.
        if ((uiSemantic >= 0x40000001 && uiSemantic <= 0x40000003) ||
            (uiSemantic >= 0x40010001 && uiSemantic <= 0x40010003) ||
            !MatchesAction(pkAction, pkAction->m_uiMouseModifiers)) {
            continue;
        }
        const std::uint32_t uiButton = pkAction->m_uiControl;
        if (uiButton >= BUTTON_COUNT) {
            continue;
        }
        if (!(pkAction->m_uiFlags & NiInputAction::CONTINUOUS) && !ButtonWasPressed(uiButton) &&
            !ButtonWasReleased(uiButton)) {
            continue;
        }
        const NiInputButton& kButton = m_akButtons[uiButton];
        const std::uint32_t uiData = (pkAction->m_uiFlags & NiInputAction::RETURN_BOOLEAN)
                                         ? (kButton.m_bPressed ? 1u : 0u)
                                         : kButton.m_ucValue;
        pkSystem->ReportAction(this, pkAction->m_uiAppData, 0, uiData, pkAction->m_uiContext);
    }
    return true;
}

bool NiInputReportAxis(NiInputSystem* pkSystem, NiInputDevice* pkDevice,
                       const NiInputAction* pkAction, const NiInputAxis& kAxis) {
    const std::uint32_t uiFlags = pkAction->m_uiFlags;
    const bool bContinuous = (uiFlags & NiInputAction::CONTINUOUS) != 0;
    const bool bBoolean = (uiFlags & NiInputAction::RETURN_BOOLEAN) != 0;
    if (!bContinuous && kAxis.m_iValue == kAxis.m_iPreviousValue) {
        return false;
    }
    std::uint32_t uiData = static_cast<std::uint32_t>(kAxis.m_iValue);
    if (uiFlags & NiInputAction::USE_RANGE) {
        auto kInside = [pkAction](std::int32_t iValue) {
            return iValue >= pkAction->m_iRangeLow && iValue <= pkAction->m_iRangeHigh;
        };
        const bool bInside = kInside(kAxis.m_iValue);
        // With a range, crossing its edge counts, not movement inside it. For 10 to 50, a change
        // from 5 to 20 is reported as 20 (1 when boolean), 20 to 30 is not, and 30 to 60 is
        // reported as 60 (0 when boolean).
        if (!bContinuous && bInside == kInside(kAxis.m_iPreviousValue)) {
            return false;
        }
        if (bBoolean) {
            uiData = bInside ? 1u : 0u;
        }
    } else if (bBoolean && kAxis.m_iValue != 0) {
        // Zero needs no case, as uiData already holds it; a value of -3 gives 1 here.
        uiData = 1;
    }
    pkSystem->ReportAction(pkDevice, pkAction->m_uiAppData, 0, uiData, pkAction->m_uiContext);
    return true;
}

bool NiInputMouse::ReportAxisActions(NiInputSystem* pkSystem) {
    for (NiInputAction* pkAction : *m_pkMappings) {
        const std::uint32_t uiSemantic = pkAction->m_uiSemantic;
        if ((uiSemantic >= 0x40001000 && uiSemantic <= 0x40001007) ||
            !MatchesAction(pkAction, pkAction->m_uiMouseModifiers) ||
            pkAction->m_uiControl >= AXIS_COUNT) {
            continue;
        }
        NiInputReportAxis(pkSystem, this, pkAction, m_akAxes[pkAction->m_uiControl]);
    }
    return true;
}

NiInputDI8Mouse::NiInputDI8Mouse(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                                 std::uint32_t uiFlags, HWND hWnd)
    : NiInputMouse(pkInfo), m_pkDevice(pkDevice) {
    if (m_pkDevice == nullptr) {
        return;
    }
    // GetDeviceData needs an event buffer, whose default size is 0, and DirectInput lets the size
    // be set only while the device is not acquired.
    DIPROPDWORD kSize = {};
    kSize.diph.dwSize = sizeof(DIPROPDWORD);
    kSize.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    kSize.diph.dwHow = DIPH_DEVICE;
    kSize.dwData = BUFFER_SIZE;
    if (FAILED(m_pkDevice->SetDataFormat(&c_dfDIMouse2)) ||
        FAILED(m_pkDevice->SetCooperativeLevel(hWnd,
                                               NiInputDI8Keyboard::DICooperativeLevel(uiFlags))) ||
        FAILED(m_pkDevice->SetProperty(DIPROP_BUFFERSIZE, &kSize.diph))) {
        m_uiLastError = NiInputSystem::NIIERR_DEVICESETUP;
        return;
    }
    if (FAILED(m_pkDevice->Acquire())) {
        m_uiLastError = NiInputSystem::NIIERR_DEVICELOST;
    }
}

NiInputDI8Mouse::~NiInputDI8Mouse() {
    if (m_pkDevice != nullptr) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

std::uint32_t NiInputDI8Mouse::UpdateDevice() {
    if (m_pkDevice == nullptr) {
        m_uiLastError = NiInputSystem::NIIERR_INVALIDDEVICE;
        return m_uiLastError;
    }
    std::int32_t aiSums[AXIS_COUNT] = {};
    m_uiChanged = 0;
    // The result is dropped: a failed acquire shows up again in GetDeviceData, and the last error
    // is set anew after the loop.
    Reacquire();
    HRESULT hr = DI_OK;
    for (;;) {
        DIDEVICEOBJECTDATA kEvent = {};
        DWORD dwCount = 1;
        hr = m_pkDevice->GetDeviceData(sizeof(kEvent), &kEvent, &dwCount, 0);
        // DI_BUFFEROVERFLOW is a success code, so the test is against DI_OK and not FAILED. An
        // empty buffer ends the loop with DI_OK and a count of 0.
        if (hr != DI_OK || dwCount != 1) {
            break;
        }
        const DWORD dwOfs = kEvent.dwOfs;
        if (dwOfs == DIMOFS_X || dwOfs == DIMOFS_Y || dwOfs == DIMOFS_Z) {
            // X, Y and Z lie at offsets 0, 4 and 8, giving indexes 0 to 2. The data is signed
            // relative movement, so X events of 5 and -2 add up to 3.
            aiSums[dwOfs / 4] += static_cast<std::int32_t>(kEvent.dwData);
        } else if (dwOfs >= DIMOFS_BUTTON0 && dwOfs <= DIMOFS_BUTTON7) {
            const std::uint32_t uiButton = dwOfs - DIMOFS_BUTTON0;
            m_uiChanged |= 1u << uiButton;
            if (kEvent.dwData & 0x80) {
                PressButton(uiButton);
            } else {
                ReleaseButton(uiButton);
            }
        }
        Reacquire();
    }
    if (hr == DI_OK) {
        m_uiLastError = 0;
    } else {
        // After an overflow or a failed read, release events may be lost, so the buttons are set
        // to up rather than left stuck down. The release counts stay as they are.
        for (NiInputButton& kButton : m_akButtons) {
            kButton.SavePrevious();
            kButton.m_ucValue = 0;
            kButton.m_bPressed = false;
            kButton.m_uiModifiers = 0;
        }
        m_uiModifiers &= ~0xFFu;
        m_pkDevice->Unacquire();
        if (hr == DI_BUFFEROVERFLOW) {
            NiInputTrace("Mouse> BUFFER OVERFLOW!\n");
        }
        const bool bLost =
            hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED || hr == DIERR_OTHERAPPHASPRIO;
        m_uiLastError = bLost ? NiInputSystem::NIIERR_DEVICELOST : NiInputSystem::NIIERR_READFAILED;
    }
    // The value is this update's movement, not a position, and falls back to 0 when the mouse
    // rests. Sums gathered before a failure are kept.
    for (std::uint32_t i = 0; i < AXIS_COUNT; i++) {
        m_akAxes[i].m_iPreviousValue = m_akAxes[i].m_iValue;
        m_akAxes[i].m_iValue = aiSums[i];
    }
    for (std::uint32_t i = 0; i < BUTTON_COUNT; i++) {
        // Buttons with events have saved their previous state already; a second save would copy a
        // fresh press into it and turn ButtonWasPressed false. For the others, the save ends the
        // last update's edge.
        if (!(m_uiChanged & (1u << i))) {
            m_akButtons[i].SavePrevious();
        }
    }
    // A null array with a count of 0xFFFFFFFF makes DirectInput discard what is still buffered, so
    // it does not reach the next update. The result is ignored, and m_uiLastError keeps the
    // outcome of the loop.
    DWORD dwAll = 0xFFFFFFFF;
    m_pkDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &dwAll, 0);
    return m_uiLastError;
}

std::uint32_t NiInputDI8Mouse::Unacquire() {
    if (m_pkDevice != nullptr) {
        m_pkDevice->Unacquire();
    }
    return 0;
}

std::uint32_t NiInputDI8Mouse::Reacquire() {
    m_uiLastError = NiInputDI8Keyboard::ReacquireDevice(m_pkDevice);
    return m_uiLastError;
}
