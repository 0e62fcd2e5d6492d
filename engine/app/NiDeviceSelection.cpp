/*
 * Keeps one process-wide record of renderer choices and answers small questions about adapters and
 * devices. The queries read only their argument, not the record, and each takes null as a plain
 * "no".
 */
#include "engine/app/NiDeviceSelection.h"

#include <cstring>

#include "engine/renderer/dx9/NiDX9AdapterInfo.h"
#include "engine/renderer/dx9/NiDX9DeviceInfo.h"

NiDeviceSelection& NiDeviceSelection::Get() {
    static NiDeviceSelection s_kSelection;
    return s_kSelection;
}

void NiDeviceSelection::Reset() {
    // Assigns into the existing object, so references taken from Get() earlier stay valid and see
    // the defaults.
    Get() = NiDeviceSelection();
}

const NiDX9DeviceInfo* NiDeviceSelection::UsableDevice(const NiDX9AdapterInfo* pkAdapter) {
    if (pkAdapter == nullptr || !IsUsable(pkAdapter->m_pkHALDeviceInfo)) {
        return nullptr;
    }
    return pkAdapter->m_pkHALDeviceInfo;
}

bool NiDeviceSelection::IsUsable(const NiDX9DeviceInfo* pkDevice) {
    // No real Direct3D device type is zero, so a zero here marks caps that were not filled.
    return pkDevice != nullptr && static_cast<std::uint32_t>(pkDevice->m_kD3DCaps9.DeviceType) != 0;
}

bool NiDeviceSelection::IsReferenceType(const NiDX9DeviceInfo* pkDevice) {
    return pkDevice != nullptr && pkDevice->m_eDeviceType == D3DDEVTYPE_REF;
}

bool NiDeviceSelection::IsNVPerfHUD(const NiDX9AdapterInfo* pkAdapter) {
    if (pkAdapter == nullptr) {
        return false;
    }
    // The description field is a fixed array; it is searched only up to its own end.
    const char* pcDescription = pkAdapter->m_kAdapterIdentifier.Description;
    const std::size_t uiSize = sizeof(pkAdapter->m_kAdapterIdentifier.Description);
    const std::size_t uiLength = strnlen(pcDescription, uiSize);
    const char acName[] = "NVPerfHUD";
    const std::size_t uiName = sizeof(acName) - 1;
    // Written as a sum, the bound cannot wrap: with a 4-character description, 0 + 9 <= 4 fails at
    // once.
    for (std::size_t i = 0; i + uiName <= uiLength; i++) {
        if (std::memcmp(pcDescription + i, acName, uiName) == 0) {
            return true;
        }
    }
    return false;
}
