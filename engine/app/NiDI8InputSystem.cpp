#include "engine/app/NiDI8InputSystem.h"

NiInputSystem* NiDI8InputSystem::CreateSystem(CreateParams* pkParams) {
    DI8CreateParams* pkDI8Params = dynamic_cast<DI8CreateParams*>(pkParams);
    if (pkDI8Params == nullptr) {
        return nullptr;
    }
    NiDI8InputSystem* pkSystem = new NiDI8InputSystem;
    pkSystem->m_hInstance = pkDI8Params->m_hInstance;
    pkSystem->m_hWnd = pkDI8Params->m_hWnd;
    if (pkSystem->Initialize(pkDI8Params) != NIIERR_OK) {
        delete pkSystem;
        return nullptr;
    }
    pkSystem->EnumerateDevices();
    return pkSystem;
}

NiInputKeyboard* NiDI8InputSystem::OpenKeyboard() {
    if (!m_spKeyboard) {
        m_spKeyboard = new NiInputKeyboard;
    }
    return m_spKeyboard;
}

NiInputMouse* NiDI8InputSystem::OpenMouse() {
    if (!m_spMouse) {
        m_spMouse = new NiInputMouse;
    }
    return m_spMouse;
}

NiInputGamePad* NiDI8InputSystem::OpenGamePad(std::uint32_t, std::uint32_t) {
    // No game pad is attached.
    m_uiLastError = NIIERR_INVALIDDEVICE;
    return nullptr;
}

std::uint32_t NiDI8InputSystem::CheckEnumerationStatus() {
    return m_uiEnumStatus;
}

std::uint32_t NiDI8InputSystem::EnumerateDevices() {
    m_bEnumerated = true;
    m_uiEnumStatus = NIIERR_ENUM_COMPLETE;
    return NIIERR_OK;
}
