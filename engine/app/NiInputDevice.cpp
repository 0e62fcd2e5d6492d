#include "engine/app/NiInputDevice.h"

#include <cstring>

std::uint32_t NiInputDevice::UpdateDevice() {
    return 0;
}

std::uint32_t NiInputDevice::UpdateActionMappedDevice() {
    return UpdateDevice();
}

bool NiInputKeyboard::KeyIsDown(std::uint32_t uiKey) const {
    return uiKey < KEY_TOTAL_COUNT && m_aucCurrent[uiKey] != 0;
}

bool NiInputKeyboard::KeyWasPressed(std::uint32_t uiKey) const {
    return uiKey < KEY_TOTAL_COUNT && m_aucCurrent[uiKey] != 0 && m_aucPrevious[uiKey] == 0;
}

std::uint32_t NiInputKeyboard::UpdateDevice() {
    // The previous state moves on; nothing feeds the current one yet.
    std::memcpy(m_aucPrevious, m_aucCurrent, sizeof(m_aucCurrent));
    return 0;
}

bool NiInputMouse::ButtonIsDown(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_abDown[uiButton];
}

void NiInputMouse::ReleaseButton(std::uint32_t uiButton) {
    if (uiButton < BUTTON_COUNT) {
        m_abDown[uiButton] = false;
        m_auiReleases[uiButton]++;
    }
}

std::uint32_t NiInputMouse::GetReleaseCount(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT ? m_auiReleases[uiButton] : 0;
}

bool NiInputGamePad::ButtonIsDown(std::uint32_t uiButton) const {
    return uiButton < BUTTON_COUNT && m_abDown[uiButton];
}

void NiInputGamePad::SetButton(std::uint32_t uiButton, bool bDown) {
    if (uiButton < BUTTON_COUNT) {
        m_abDown[uiButton] = bDown;
    }
}
