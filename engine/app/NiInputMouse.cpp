#include "engine/app/NiInputMouse.h"

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputSystem.h"

void NiInputMouse::PressButton(std::uint32_t uiButton) {
    if (uiButton >= BUTTON_COUNT) {
        return;
    }
    NiInputButton& kButton = m_akButtons[uiButton];
    kButton.SavePrevious();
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

NiInputDI8Mouse::NiInputDI8Mouse(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                                 std::uint32_t uiFlags, HWND hWnd)
    : NiInputMouse(pkInfo), m_pkDevice(pkDevice) {
    if (m_pkDevice == nullptr) {
        return;
    }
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
    Reacquire();
    HRESULT hr = DI_OK;
    for (;;) {
        DIDEVICEOBJECTDATA kEvent = {};
        DWORD dwCount = 1;
        hr = m_pkDevice->GetDeviceData(sizeof(kEvent), &kEvent, &dwCount, 0);
        if (hr != DI_OK || dwCount != 1) {
            break;
        }
        const DWORD dwOfs = kEvent.dwOfs;
        if (dwOfs == DIMOFS_X || dwOfs == DIMOFS_Y || dwOfs == DIMOFS_Z) {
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
        for (NiInputButton& kButton : m_akButtons) {
            kButton.SavePrevious();
            kButton.m_ucValue = 0;
            kButton.m_bPressed = false;
            kButton.m_uiModifiers = 0;
        }
        m_uiModifiers &= ~0xFFu;
        m_pkDevice->Unacquire();
        const bool bLost =
            hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED || hr == DIERR_OTHERAPPHASPRIO;
        m_uiLastError = bLost ? NiInputSystem::NIIERR_DEVICELOST : NiInputSystem::NIIERR_READFAILED;
    }
    for (std::uint32_t i = 0; i < AXIS_COUNT; i++) {
        m_akAxes[i].m_iPreviousValue = m_akAxes[i].m_iValue;
        m_akAxes[i].m_iValue = aiSums[i];
    }
    for (std::uint32_t i = 0; i < BUTTON_COUNT; i++) {
        if (!(m_uiChanged & (1u << i))) {
            m_akButtons[i].SavePrevious();
        }
    }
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
