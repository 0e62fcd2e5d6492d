/*
 * Describes one input device by its names, its controls and a tally per control kind. The tallies
 * are raised as controls are added, so they need not be recounted from the list.
 */
#include "engine/app/NiInputDeviceInfo.h"

#include <utility>

// Null names become empty strings, since a std::string must not be built from null.
NiInputDeviceInfo::NiInputDeviceInfo(std::uint32_t uiKind, std::uint32_t uiPort,
                                     std::uint32_t uiSecondaryId, const char* pcProductName,
                                     const char* pcInstanceName)
    : m_uiKind(uiKind), m_uiPort(uiPort), m_uiSecondaryId(uiSecondaryId),
      m_kProductName(pcProductName != nullptr ? pcProductName : ""),
      m_kInstanceName(pcInstanceName != nullptr ? pcInstanceName : "") {}

// Ownership passes in either way: a refused control is destroyed on return. The answer is a count,
// so the first control gives 1 but sits at index 0.
std::int32_t NiInputDeviceInfo::AddControl(std::unique_ptr<NiInputControlInfo> pkControl) {
    if (!pkControl) {
        return -1;
    }
    for (const std::unique_ptr<NiInputControlInfo>& pkOld : m_kControls) {
        if (pkOld->m_kName == pkControl->m_kName && pkOld->m_uiKind == pkControl->m_uiKind &&
            pkOld->m_uiFlags == pkControl->m_uiFlags) {
            return -1;
        }
    }
    // A control of another kind is listed without being tallied.
    switch (pkControl->m_uiKind) {
    case NiInputControlInfo::BUTTON:
        m_uiButtons++;
        break;
    case NiInputControlInfo::AXIS:
        m_uiAxes++;
        break;
    case NiInputControlInfo::POV:
        m_uiPOVs++;
        break;
    default:
        break;
    }
    m_kControls.push_back(std::move(pkControl));
    return static_cast<std::int32_t>(m_kControls.size());
}

const NiInputControlInfo* NiInputDeviceInfo::GetControl(std::uint32_t uiIndex) const {
    return uiIndex < m_kControls.size() ? m_kControls[uiIndex].get() : nullptr;
}

// Port and secondary id stay, so the device ID does not change.
void NiInputDeviceInfo::SetNames(std::uint32_t uiKind, const char* pcProductName,
                                 const char* pcInstanceName) {
    m_uiKind = uiKind;
    m_kProductName = pcProductName != nullptr ? pcProductName : "";
    m_kInstanceName = pcInstanceName != nullptr ? pcInstanceName : "";
}
