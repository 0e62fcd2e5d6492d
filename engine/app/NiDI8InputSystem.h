#pragma once

// The input system on DirectInput 8: it creates the DirectInput interface, lists the attached
// devices as device descriptions, finds game pads through action mapping with a fixed 21-action
// format, opens the keyboard and the mouse on demand and restores lost devices.

#include <cstdint>
#include <string>

#include "engine/app/NiInputSystem.h"
#include "platform/d3d9/D3D9Structures.h"
#include "platform/dinput8/DInput8.h"
#include "platform/system/Win32Types.h"

// A device description with its DirectInput instance.
class NiDI8InputDeviceInfo : public NiInputDeviceInfo {
public:
    NiDI8InputDeviceInfo() : NiInputDeviceInfo(OTHER, 0, 0, nullptr, nullptr) {}

    GUID m_kInstance = {};
};

class NiDI8InputSystem : public NiInputSystem {
    NiDeclareTypeRecord(NiDI8InputSystem, NiInputSystem);

public:
    static constexpr std::uint32_t ACTION_NAMES = 21;

    // The parameters of this system: the program instance and main window beside the shared
    // ones, and the names of the 21 game-pad actions (null: the default name).
    class DI8CreateParams : public NiInputSystem::CreateParams {
        NiDeclareNamedTypeRecord("NiDI8InputSystem::DI8CreateParams", NiInputSystem::CreateParams);

    public:
        DI8CreateParams() = default;

        HMODULE m_hInstance = nullptr;
        HWND m_hWnd = nullptr;
        const char* m_apcActionNames[ACTION_NAMES] = {};
    };

    // CreateSystem
    //   The system for DI8CreateParams (or derived) parameters, initialised and enumerated;
    //   null for any others or when initialisation fails. NiInputSystem::Create's default.
    static NiInputSystem* CreateSystem(CreateParams* pkParams);

    ~NiDI8InputSystem() override;

    // Initialize
    //   The base initialisation, then DirectInput; the last error (0x80000002 without the
    //   instance or window, 0x80000003 when DirectInput cannot be made).
    std::uint32_t Initialize(CreateParams* pkParams) override;

    // Shutdown
    //   The base shut-down, then DirectInput is released.
    void Shutdown() override;

    // OpenKeyboard / OpenMouse
    //   The device of the first description of its kind, made on the first call; null with
    //   0x80000002 (no DirectInput), 0x80000005 (no description) or 0x80000007 (creation).
    NiInputKeyboard* OpenKeyboard() override;
    NiInputMouse* OpenMouse() override;

    // OpenGamePad
    //   Port below 8: the pad of that slot when its description has that port; port 8 or
    //   more: the first pad; null otherwise (0x80000002 without DirectInput). Pads come from
    //   enumeration only.
    NiInputGamePad* OpenGamePad(std::uint32_t uiPort, std::uint32_t uiSecondaryId) override;

    // RestoreDevices
    //   Re-acquires every device; 0x80000006 when one is still lost, else 0.
    std::uint32_t RestoreDevices() override;

    // CheckEnumerationStatus
    //   0 once after a successful enumeration (the flag is cleared), else 0x80000030.
    std::uint32_t CheckEnumerationStatus() override;

    // ConfigureDevices
    //   DirectInput's configuration screen for the action format, with a full-screen renderer
    //   made a 640 x 480 window while it shows; after it, the pads' action maps are set again
    //   and every device restored and updated. 0.
    std::uint32_t ConfigureDevices() override;

    // GetOnscreenPresentParams
    //   The presentation parameters of the renderer's default on-screen buffer; null without a
    //   Direct3D 9 renderer.
    D3DPRESENT_PARAMETERS* GetOnscreenPresentParams() const;

    // EnumerateDeviceObjects
    //   Lists the device's objects as controls of the description; 0, or 0x80000002 without
    //   DirectInput or a device.
    virtual std::uint32_t EnumerateDeviceObjects(NiInputDeviceInfo* pkInfo,
                                                 IDirectInputDevice8A* pkDevice);

    // EnumerateDevices
    //   Finds the action-mapped game pads, then the keyboard and mouse descriptions;
    //   0, 0x80000002 (no DirectInput), 0x80000031 (done before) or 0x80000003 (failed).
    std::uint32_t EnumerateDevices();

    // SetActionName
    //   Copies the name of action uiIndex (null: the default); false past the 21.
    bool SetActionName(std::uint32_t uiIndex, const char* pcName);

    // GetActionFormat
    //   The action format of the game pads (built by the enumeration).
    const DIACTIONFORMATA& GetActionFormat() const { return m_kActionFormat; }

    // GetDirectInput
    //   The DirectInput interface; null before Initialize or after Shutdown.
    IDirectInput8A* GetDirectInput() const { return m_pkDirectInput; }

    // GetProcessInstance / GetProcessWindow
    //   The process-wide instance and window every device uses.
    static HMODULE GetProcessInstance();
    static HWND GetProcessWindow();

    HMODULE GetInstance() const { return GetProcessInstance(); }
    HWND GetWindow() const { return GetProcessWindow(); }

private:
    NiDI8InputSystem() = default;

    bool CreateDirectInput();
    void BuildActionFormat();
    void FillDeviceInfo(const DIDEVICEINSTANCEA* pkInstance, NiDI8InputDeviceInfo* pkInfo);
    void AddDefaultActionMappedDevice(const DIDEVICEINSTANCEA* pkInstance,
                                      IDirectInputDevice8A* pkDevice);
    std::uint32_t BuildAndSetActionMap(IDirectInputDevice8A* pkDevice);
    // CreateDescribedDevice
    //   The DirectInput device of the first description of a kind, with that description in
    //   pkInfo; null with last error 0x80000005 (no description) or 0x80000007 (not made).
    IDirectInputDevice8A* CreateDescribedDevice(std::uint32_t uiKind,
                                                NiDI8InputDeviceInfo*& pkInfo);

    // FindDescription
    //   The first description of a kind; null for none.
    NiDI8InputDeviceInfo* FindDescription(std::uint32_t uiKind);

    static BOOL EnumDevicesBySemanticsCallback(const DIDEVICEINSTANCEA* pkInstance,
                                               IDirectInputDevice8A* pkDevice, DWORD dwFlags,
                                               DWORD dwRemaining, void* pvRef);
    static BOOL EnumDevicesCallback(const DIDEVICEINSTANCEA* pkInstance, void* pvRef);
    static BOOL EnumObjectsCallback(const DIDEVICEOBJECTINSTANCEA* pkObject, void* pvRef);

    IDirectInput8A* m_pkDirectInput = nullptr;
    DIACTIONA m_akActions[ACTION_NAMES] = {};
    DIACTIONFORMATA m_kActionFormat = {};
    std::string m_akActionNames[ACTION_NAMES];
    bool m_abActionNamed[ACTION_NAMES] = {};
};
