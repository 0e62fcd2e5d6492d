#include "engine/app/NiInputSystem.h"

#include <utility>

#include "engine/app/NiDI8InputSystem.h"

namespace {

NiInputSystem::CreateFunction g_pfnCreate = nullptr;

} // namespace

NiRefPtr<NiInputSystem> NiInputSystem::Create(CreateParams* pkParams) {
    CreateFunction pfnCreate =
        g_pfnCreate != nullptr ? g_pfnCreate : NiDI8InputSystem::CreateSystem;
    return NiRefPtr<NiInputSystem>(pfnCreate(pkParams));
}

NiInputSystem::CreateFunction NiInputSystem::SetCreateFunction(CreateFunction pfnCreate) {
    return std::exchange(g_pfnCreate, pfnCreate);
}

NiInputSystem::~NiInputSystem() {
    Shutdown();
    m_spRenderer = nullptr;
}

std::uint32_t NiInputSystem::Initialize(CreateParams* pkParams) {
    if (pkParams == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return m_uiLastError;
    }
    m_spRenderer = pkParams->m_spRenderer;
    m_uiKeyboardFlags = pkParams->m_uiKeyboardFlags;
    m_uiMouseFlags = pkParams->m_uiMouseFlags;
    m_uiGamePadFlags = pkParams->m_uiGamePadFlags;
    m_iAxisRangeLow = pkParams->m_iAxisRangeLow;
    m_iAxisRangeHigh = pkParams->m_iAxisRangeHigh;
    return m_uiLastError;
}

void NiInputSystem::Shutdown() {
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        spPad = nullptr;
    }
}

NiInputKeyboard* NiInputSystem::OpenKeyboard() {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputMouse* NiInputSystem::OpenMouse() {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputGamePad* NiInputSystem::OpenGamePad(std::uint32_t, std::uint32_t) {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

std::uint32_t NiInputSystem::UpdateAllDevices() {
    m_uiLastError = NIIERR_OK;
    bool bLost = false;
    if (m_spKeyboard && m_spKeyboard->UpdateDevice() == NIIERR_DEVICELOST) {
        bLost = true;
    }
    if (m_spMouse && m_spMouse->UpdateDevice() == NIIERR_DEVICELOST) {
        bLost = true;
    }
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad && spPad->UpdateDevice() == NIIERR_DEVICELOST) {
            bLost = true;
        }
    }
    if (bLost) {
        m_uiLastError = NIIERR_DEVICELOST;
    }
    return m_uiLastError;
}

std::uint32_t NiInputSystem::UpdateActionMap() {
    m_uiLastError = NIIERR_OK;
    bool bLost = false;
    if (m_spKeyboard && m_spKeyboard->UpdateActionMappedDevice() == NIIERR_DEVICELOST) {
        bLost = true;
    }
    if (m_spMouse && m_spMouse->UpdateActionMappedDevice() == NIIERR_DEVICELOST) {
        bLost = true;
    }
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad && spPad->UpdateActionMappedDevice() == NIIERR_DEVICELOST) {
            bLost = true;
        }
    }
    if (bLost) {
        m_uiLastError = NIIERR_DEVICELOST;
    }
    return m_uiLastError;
}

std::uint32_t NiInputSystem::RestoreDevices() {
    return NIIERR_OK;
}

std::uint32_t NiInputSystem::ConfigureDevices() {
    return NIIERR_OK;
}

NiInputGamePad* NiInputSystem::GetGamePad(std::uint32_t uiSlot) const {
    return uiSlot < MAX_GAMEPADS ? static_cast<NiInputGamePad*>(m_aspGamePads[uiSlot]) : nullptr;
}
