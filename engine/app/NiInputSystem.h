#pragma once

// The engine's device-independent input layer: the keyboard, the mouse and up to eight game
// pads, the descriptions of the devices found on the machine, the update mode, and the action
// map that turns device changes into queued action reports. The concrete system is
// NiDI8InputSystem; tests replace it through SetCreateFunction.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/app/NiInputAction.h"
#include "engine/app/NiInputDevice.h"
#include "engine/app/NiInputDeviceInfo.h"
#include "engine/app/NiInputGamePad.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputMouse.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/render/NiRenderer.h"

class NiInputSystem : public NiRefObject {
    NiDeclareRootTypeRecord(NiInputSystem);

public:
    // Error codes of the system and its devices; 0 is success.
    enum ErrorCode : std::uint32_t {
        NIIERR_OK = 0,
        NIIERR_REPORTFAILED = 0x80000000,
        NIIERR_NOTIMPLEMENTED = 0x80000001,
        NIIERR_INVALIDPARAMS = 0x80000002,
        NIIERR_DICREATEFAILED = 0x80000003,
        NIIERR_INVALIDDEVICE = 0x80000004,
        NIIERR_DEVICENOTFOUND = 0x80000005,
        NIIERR_DEVICELOST = 0x80000006,
        NIIERR_DEVICECREATEFAILED = 0x80000007,
        NIIERR_DEVICESETUP = 0x80000008,
        NIIERR_READFAILED = 0x80000009,
        NIIERR_UNPLUGGED = 0x8000000A,
        NIIERR_NOFREESLOT = 0x8000000B,
        NIIERR_MAPFAILED = 0x8000000C,
        NIIERR_OUTOFMEMORY = 0x8000000D,
        NIIERR_NOACTIONMAP = 0x8000000F,
        NIIERR_MAPPING = 0x80000010,
        NIIERR_GAMEPADMAPFAILED = 0x80000011,
        NIIERR_KEYBOARDMAPFAILED = 0x80000012,
        NIIERR_MOUSEMAPFAILED = 0x80000013,
        NIIERR_ALREADYMAPPED = 0x80000014,
        NIIERR_ENUM_NOTRUNYET = 0x80000030,
        NIIERR_ENUM_COMPLETE = 0x80000031,
        NIIERR_ENUM_FAILED = 0x80000032,
    };

    // Update modes.
    enum UpdateMode : std::uint32_t {
        IMMEDIATE = 0,
        MAPPED = 1,
    };

    // Cooperation flags.
    enum CooperationFlags : std::uint32_t {
        NONEXCLUSIVE = 0x80000000,
        EXCLUSIVE = 0x40000000,
        BACKGROUND = 0x20000000,
        FOREGROUND = 0x10000000,
    };

    static constexpr std::uint32_t MAX_GAMEPADS = 8;

    // The creation parameters shared by every system.
    class CreateParams {
        NiDeclareNamedRootTypeRecord("NiInputSystem::CreateParams");

    public:
        CreateParams() = default;
        virtual ~CreateParams() = default;

        CreateParams(const CreateParams&) = delete;
        CreateParams& operator=(const CreateParams&) = delete;

        NiRefPtr<NiInputActionMap> m_spActionMap;
        NiRefPtr<NiRenderer> m_spRenderer;
        std::uint32_t m_uiKeyboardFlags = 0;
        std::uint32_t m_uiMouseFlags = 0x8;
        std::uint32_t m_uiGamePadFlags = 0x8;
        std::int32_t m_iAxisRangeLow = -100;
        std::int32_t m_iAxisRangeHigh = 100;
    };

    // The function that makes a system from its parameters; null when it cannot.
    using CreateFunction = NiInputSystem* (*)(CreateParams* pkParams);

    // Create
    //   A new system from the parameters through the installed function (the DirectInput 8
    //   system when none is); null when the parameters do not fit or initialisation fails.
    static NiRefPtr<NiInputSystem> Create(CreateParams* pkParams);

    // SetCreateFunction
    //   Installs the function Create uses (null: the DirectInput 8 system) and returns the one
    //   replaced.
    static CreateFunction SetCreateFunction(CreateFunction pfnCreate);

    // ~NiInputSystem
    //   Shuts down, returns pending action data and drops the pool, the map and the renderer.
    ~NiInputSystem() override;

    // OpenDevice
    //   Kind 1 the keyboard, 2 the mouse, 3 the game pad; null (0x80000004) for other kinds.
    virtual NiInputDevice* OpenDevice(std::uint32_t uiKind, std::uint32_t uiPort,
                                      std::uint32_t uiSecondaryId);

    // CloseDevice
    //   Releases the keyboard, else the mouse, else every pad slot holding the device; 0.
    virtual std::uint32_t CloseDevice(NiInputDevice* pkDevice);

    // OpenDeviceFromInfo
    //   The game pad of the description's port and secondary id; null for none.
    virtual NiInputDevice* OpenDeviceFromInfo(NiInputDeviceInfo* pkInfo);

    // OpenGamePad / OpenMouse / OpenKeyboard
    //   The device; here null with last error 0x80000001.
    virtual NiInputGamePad* OpenGamePad(std::uint32_t uiPort, std::uint32_t uiSecondaryId);
    virtual NiInputMouse* OpenMouse();
    virtual NiInputKeyboard* OpenKeyboard();

    // UpdateAllDevices / UpdateActionMap
    //   Updates every open device (immediate / action-map mode); 0x80000006 when one was
    //   lost, else 0.
    virtual std::uint32_t UpdateAllDevices();
    virtual std::uint32_t UpdateActionMap();

    virtual NiInputActionMap* GetActionMap() const { return m_spActionMap; }

    // SetActionMap
    //   Sets (and maps) or removes the action map; 0 for the map already set, otherwise the
    //   mapping answer or the last error.
    virtual std::uint32_t SetActionMap(NiInputActionMap* pkMap);

    virtual std::uint32_t GetActionDataCount() const;

    // PopActionData
    //   Removes and returns the first pending entry; null when none. The caller gives it
    //   back through ReturnActionData.
    virtual NiInputActionData* PopActionData();

    // GetFirstActionData / GetNextActionData
    //   Walk the pending entries without removing them; null past the last.
    virtual NiInputActionData* GetFirstActionData();
    virtual NiInputActionData* GetNextActionData();

    // ReleaseActionData
    //   Returns every pending entry to the pool.
    virtual void ReleaseActionData();

    // RestoreDevices
    //   Re-acquires lost devices; 0 here.
    virtual std::uint32_t RestoreDevices();

    // CheckEnumerationStatus
    //   Where the device enumeration stands: complete, not run yet or failed.
    virtual std::uint32_t CheckEnumerationStatus() = 0;

    // ConfigureDevices
    //   Shows the device-configuration screen; 0 here.
    virtual std::uint32_t ConfigureDevices();

    // Initialize
    //   Takes the renderer, cooperation flags, axis range and action map; 0x80000002 for none.
    virtual std::uint32_t Initialize(CreateParams* pkParams);

    // Shutdown
    //   Releases the keyboard, the mouse, every game pad and every device description.
    virtual void Shutdown();

    // AddDeviceInfo
    //   Appends a description; the new count.
    virtual std::uint32_t AddDeviceInfo(NiInputDeviceInfo* pkInfo);

    // RemoveDeviceInfo
    //   Removes the first description of that port and secondary id.
    virtual void RemoveDeviceInfo(std::uint32_t uiPort, std::uint32_t uiSecondaryId);

    virtual std::uint32_t GetDeviceInfoCount() const;

    // GetFirstDeviceInfo / GetNextDeviceInfo
    //   Walk the descriptions; null past the last.
    virtual NiInputDeviceInfo* GetFirstDeviceInfo();
    virtual NiInputDeviceInfo* GetNextDeviceInfo();

    // FindDeviceInfo
    //   The first description of that port and secondary id; null for none.
    virtual NiInputDeviceInfo* FindDeviceInfo(std::uint32_t uiPort, std::uint32_t uiSecondaryId);

    // ReportAction
    //   Queues an action report of the device (sequence 0: the next of the process-wide
    //   counter); 0.
    std::uint32_t ReportAction(NiInputDevice* pkDevice, std::uint32_t uiAppData,
                               std::uint32_t uiSequence, std::uint32_t uiData,
                               std::uint32_t uiContext);

    // ReturnActionData
    //   Gives a popped entry back to the pool.
    void ReturnActionData(NiInputActionData* pkData);

    std::uint32_t GetMode() const { return m_eMode; }
    std::uint32_t GetLastError() const { return m_uiLastError; }
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    // GetGamePad
    //   The pad in slot uiSlot; null for an empty slot or past the eight.
    NiInputGamePad* GetGamePad(std::uint32_t uiSlot) const;
    std::uint32_t GetKeyboardFlags() const { return m_uiKeyboardFlags; }
    std::uint32_t GetMouseFlags() const { return m_uiMouseFlags; }
    std::uint32_t GetGamePadFlags() const { return m_uiGamePadFlags; }
    std::int32_t GetAxisRangeLow() const { return m_iAxisRangeLow; }
    std::int32_t GetAxisRangeHigh() const { return m_iAxisRangeHigh; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }

protected:
    NiInputSystem() = default;

    // SyncModifiers
    //   Copies the keyboard's modifier bits 0 to 8 that changed into bits 8 to 16 of the
    //   mouse's modifier word.
    void SyncModifiers();

    // MapActions
    //   Maps the keyboard, the mouse and every game pad; 0 when every pass succeeded, else the
    //   failing pass's code (keyboard 0x80000012, mouse 0x80000013, game pad 0x80000011).
    std::uint32_t MapActions();

    // MapKeyboardActions / MapMouseActions
    //   Maps the map's actions of that family onto the device; 0 without the device,
    //   0x8000000F without a map, else the last error.
    std::uint32_t MapKeyboardActions();
    std::uint32_t MapMouseActions();

    // MapAllGamePadActions / MapGamePadActions
    //   Maps the game-pad actions onto every pad / one pad; 0x80000002 for no pad,
    //   0x8000000F without a map, else 0.
    std::uint32_t MapAllGamePadActions();
    std::uint32_t MapGamePadActions(NiInputGamePad* pkPad);

    std::uint32_t m_uiLastError = NIIERR_OK;
    NiRefPtr<NiRenderer> m_spRenderer;
    std::uint32_t m_eMode = IMMEDIATE;
    std::uint32_t m_uiKeyboardFlags = 0;
    std::uint32_t m_uiMouseFlags = 0;
    std::uint32_t m_uiGamePadFlags = 0;
    std::int32_t m_iAxisRangeLow = -100;
    std::int32_t m_iAxisRangeHigh = 100;
    bool m_bEnumerated = false;
    std::vector<NiRefPtr<NiInputDeviceInfo>> m_kDeviceInfos;
    std::size_t m_uiDeviceInfoCursor = 0;
    NiRefPtr<NiInputKeyboard> m_spKeyboard;
    NiRefPtr<NiInputMouse> m_spMouse;
    NiRefPtr<NiInputGamePad> m_aspGamePads[MAX_GAMEPADS];
    NiRefPtr<NiInputActionMap> m_spActionMap;
    std::deque<NiInputActionData*> m_kActionData;
    std::size_t m_uiActionDataCursor = 0;
    std::unique_ptr<NiInputActionDataPool> m_pkPool;
    std::uint32_t m_uiLastKeyboardModifiers = 0;
};
