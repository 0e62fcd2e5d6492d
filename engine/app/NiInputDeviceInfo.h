#pragma once

// The description of an input device found on the machine: its kind, its port in the
// system's list, its names, whether a device object uses it, and its controls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiRefObject.h"

// One control (button, axis or POV) of a device description.
class NiInputControlInfo {
public:
    enum Kind : std::uint32_t { BUTTON = 0, AXIS = 1, POV = 2 };

    std::uint32_t m_uiIndex = 0;
    std::string m_kName;
    std::uint32_t m_uiKind = BUTTON;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiDIType = 0;
};

class NiInputDeviceInfo : public NiRefObject {
public:
    enum Kind : std::uint32_t { OTHER = 0, KEYBOARD = 1, MOUSE = 2, GAMEPAD = 3 };

    // NiInputDeviceInfo
    //   A description; an empty instance name is kept as none (empty).
    NiInputDeviceInfo(std::uint32_t uiKind, std::uint32_t uiPort, std::uint32_t uiSecondaryId,
                      const char* pcProductName, const char* pcInstanceName);

    // AddControl
    //   Appends a control and counts it by kind; the new control count, or -1 (the control is
    //   not taken) when one with the same name, kind and flags is already listed.
    std::int32_t AddControl(std::unique_ptr<NiInputControlInfo> pkControl);

    // GetDeviceID
    //   Secondary id << 16 | port.
    std::uint32_t GetDeviceID() const { return m_uiSecondaryId << 16 | m_uiPort; }

    // SetNames
    //   Sets the kind and both names (an empty instance name is kept as none).
    void SetNames(std::uint32_t uiKind, const char* pcProductName, const char* pcInstanceName);

    // CountKey
    //   Counts a key of a keyboard as a button without a control record.
    void CountKey() { m_uiButtons++; }

    std::uint32_t GetKind() const { return m_uiKind; }
    std::uint32_t GetPort() const { return m_uiPort; }
    void SetPort(std::uint32_t uiPort) { m_uiPort = uiPort; }
    std::uint32_t GetSecondaryId() const { return m_uiSecondaryId; }
    const std::string& GetProductName() const { return m_kProductName; }
    const std::string& GetInstanceName() const { return m_kInstanceName; }
    bool IsInUse() const { return m_bInUse; }
    void SetInUse(bool bInUse) { m_bInUse = bInUse; }
    std::uint32_t GetControlCount() const { return static_cast<std::uint32_t>(m_kControls.size()); }
    // GetControl
    //   The control at an index; null past the count.
    const NiInputControlInfo* GetControl(std::uint32_t uiIndex) const;
    std::uint32_t GetButtonCount() const { return m_uiButtons; }
    std::uint32_t GetAxisCount() const { return m_uiAxes; }
    std::uint32_t GetPOVCount() const { return m_uiPOVs; }

private:
    std::uint32_t m_uiKind;
    std::uint32_t m_uiPort;
    std::uint32_t m_uiSecondaryId;
    std::string m_kProductName;
    std::string m_kInstanceName;
    bool m_bInUse = false;
    std::vector<std::unique_ptr<NiInputControlInfo>> m_kControls;
    std::uint32_t m_uiButtons = 0;
    std::uint32_t m_uiAxes = 0;
    std::uint32_t m_uiPOVs = 0;
};
