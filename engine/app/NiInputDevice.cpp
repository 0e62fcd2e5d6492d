/*
 * Gives input devices their default behaviour: the per-frame hooks do nothing and answer 0 or
 * false, while the mapping list and the modifier test are shared by derived devices. The
 * description is marked in use for exactly the lifetime of the device object.
 */
#include "engine/app/NiInputDevice.h"

NiInputDevice::NiInputDevice(NiInputDeviceInfo* pkInfo) : m_spDeviceInfo(pkInfo) {
    if (m_spDeviceInfo) {
        m_spDeviceInfo->SetInUse(true);
    }
}

NiInputDevice::~NiInputDevice() {
    if (m_spDeviceInfo) {
        m_spDeviceInfo->SetInUse(false);
    }
}

std::uint32_t NiInputDevice::UpdateDevice() {
    return 0;
}

std::uint32_t NiInputDevice::UpdateActionMap(NiInputSystem*) {
    return 0;
}

std::uint32_t NiInputDevice::Unacquire() {
    return 0;
}

std::uint32_t NiInputDevice::Reacquire() {
    return 0;
}

void NiInputDevice::SavePreviousState() {}

bool NiInputDevice::IsControlMapped(std::uint32_t, std::uint32_t, bool, std::uint32_t, bool,
                                    std::int32_t, std::int32_t) {
    return false;
}

std::uint32_t NiInputDevice::AddMapping(NiInputAction* pkAction) {
    if (!m_pkMappings) {
        m_pkMappings = std::make_unique<std::vector<NiInputAction*>>();
    }
    // The list does not own the action, which must be non-null and outlive its entry, because the
    // report loops read through it.
    m_pkMappings->push_back(pkAction);
    return 0;
}

std::uint32_t NiInputDevice::ClearMappings() {
    if (!m_pkMappings) {
        m_uiLastError = 0x80000002;
        return m_uiLastError;
    }
    m_pkMappings->clear();
    return 0;
}

bool NiInputDevice::MatchesAction(const NiInputAction* pkAction, std::uint32_t uiModifiers) const {
    if (pkAction == nullptr) {
        return false;
    }
    if ((pkAction->m_uiFlags & NiInputAction::DEVICE_SPECIFIC) &&
        pkAction->m_uiDeviceID != GetDeviceID()) {
        return false;
    }
    if (pkAction->m_uiFlags & NiInputAction::USE_MODIFIERS) {
        const std::uint32_t uiShift = pkAction->m_uiControl & 31;
        // The own bit may be set or clear, so both press and release match. With control 3 and
        // modifiers 0x10, the words 0x18 and 0x10 pass; another held button, as in 0x38, fails.
        return m_uiModifiers == ((1u << uiShift) | uiModifiers) || m_uiModifiers == uiModifiers;
    }
    return true;
}

std::uint32_t NiInputDevice::GetDeviceID() const {
    return m_spDeviceInfo ? m_spDeviceInfo->GetDeviceID() : 0;
}

std::uint32_t NiInputDevice::GetMappingCount() const {
    return m_pkMappings ? static_cast<std::uint32_t>(m_pkMappings->size()) : 0;
}
