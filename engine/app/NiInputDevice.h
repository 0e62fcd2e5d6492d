#pragma once

// The base of every input device: its description, status, modifier word and the list of
// actions mapped onto it, with the operations the input system calls each frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/NiInputAction.h"
#include "engine/app/NiInputDeviceInfo.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"

class NiInputSystem;

class NiInputDevice : public NiRefObject {
    NiDeclareRootTypeRecord(NiInputDevice);

public:
    enum Status : std::int32_t { STATUS_UNOPENED = -1, STATUS_READY = 0, STATUS_REMOVED = 2 };

    // NiInputDevice
    //   Binds the device to its description (which becomes in use); none is allowed.
    explicit NiInputDevice(NiInputDeviceInfo* pkInfo = nullptr);

    // ~NiInputDevice
    //   The description is no longer in use.
    ~NiInputDevice() override;

    // UpdateDevice
    //   Reads the device's new state; 0, or an error code (0x80000006 when lost).
    virtual std::uint32_t UpdateDevice();

    // UpdateActionMap
    //   Reads the device and reports its mapped actions to the system; 0 here.
    virtual std::uint32_t UpdateActionMap(NiInputSystem* pkSystem);

    // Unacquire / Reacquire
    //   Lets the device go / takes it again; 0 here.
    virtual std::uint32_t Unacquire();
    virtual std::uint32_t Reacquire();

    // SavePreviousState
    //   Keeps the current state as the previous one; nothing here.
    virtual void SavePreviousState();

    // IsControlMapped
    //   Whether an action already covers the control; false here.
    virtual bool IsControlMapped(std::uint32_t uiControl, std::uint32_t uiSemantic,
                                 bool bUseModifiers, std::uint32_t uiModifiers, bool bUseRange,
                                 std::int32_t iRangeLow, std::int32_t iRangeHigh);

    // AddMapping
    //   Appends the action to the mapping list (made on first use); 0.
    virtual std::uint32_t AddMapping(NiInputAction* pkAction);

    // ClearMappings
    //   Empties the mapping list (the actions stay); 0x80000002 when there is none.
    std::uint32_t ClearMappings();

    // MatchesAction
    //   Whether the action applies now: a device-specific action must name this device, a
    //   modifier action needs the modifier word to equal ((1 << control) | modifiers) or
    //   modifiers.
    bool MatchesAction(const NiInputAction* pkAction, std::uint32_t uiModifiers) const;

    // GetDeviceID
    //   That of the description; 0 without one.
    std::uint32_t GetDeviceID() const;

    NiInputDeviceInfo* GetDeviceInfo() const { return m_spDeviceInfo; }
    std::int32_t GetStatus() const { return m_iStatus; }
    void SetStatus(std::int32_t iStatus) { m_iStatus = iStatus; }
    std::uint32_t GetModifiers() const { return m_uiModifiers; }
    void SetModifiers(std::uint32_t uiModifiers) { m_uiModifiers = uiModifiers; }
    bool IsActionMapped() const { return m_bActionMapped; }
    void SetActionMapped(bool bActionMapped) { m_bActionMapped = bActionMapped; }
    std::uint32_t GetLastError() const { return m_uiLastError; }
    // GetMappingCount
    //   The number of mapped actions; 0 without a list.
    std::uint32_t GetMappingCount() const;

protected:
    NiRefPtr<NiInputDeviceInfo> m_spDeviceInfo;
    std::int32_t m_iStatus = STATUS_UNOPENED;
    std::uint32_t m_uiModifiers = 0;
    bool m_bActionMapped = false;
    std::unique_ptr<std::vector<NiInputAction*>> m_pkMappings;
    std::uint32_t m_uiLastError = 0;
};
