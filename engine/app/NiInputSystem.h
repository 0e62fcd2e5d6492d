#pragma once

// The engine's input system as the application uses it: created from its parameters, asked
// whether the machine's devices were enumerated, the keyboard, the mouse and game pads opened,
// all devices updated once a frame and restored after a loss. The concrete system is
// NiDI8InputSystem; tests replace it through SetCreateFunction.

#include <cstdint>

#include "engine/app/NiInputDevice.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/render/NiRenderer.h"

class NiInputSystem : public NiRefObject {
public:
    // Error codes of the system and its devices; 0 is success.
    enum ErrorCode : std::uint32_t {
        NIIERR_OK = 0,
        NIIERR_NOTIMPLEMENTED = 0x80000001,
        NIIERR_INVALIDPARAMS = 0x80000002,
        NIIERR_INVALIDDEVICE = 0x80000004,
        NIIERR_DEVICELOST = 0x80000006,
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
    public:
        CreateParams() = default;
        virtual ~CreateParams() = default;

        CreateParams(const CreateParams&) = delete;
        CreateParams& operator=(const CreateParams&) = delete;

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
    //   Shuts the system down.
    ~NiInputSystem() override;

    // Initialize
    //   Takes the renderer, cooperation flags and axis range; NIIERR_INVALIDPARAMS for none.
    virtual std::uint32_t Initialize(CreateParams* pkParams);

    // Shutdown
    //   Releases the keyboard, the mouse and every game pad.
    virtual void Shutdown();

    // OpenKeyboard / OpenMouse / OpenGamePad
    //   The device, opened when it was not yet; null (with the last error) when it cannot be.
    virtual NiInputKeyboard* OpenKeyboard();
    virtual NiInputMouse* OpenMouse();
    virtual NiInputGamePad* OpenGamePad(std::uint32_t uiPort, std::uint32_t uiSecondaryId);

    // UpdateAllDevices / UpdateActionMap
    //   Updates every open device; NIIERR_DEVICELOST when one was lost, else 0.
    virtual std::uint32_t UpdateAllDevices();
    virtual std::uint32_t UpdateActionMap();

    // RestoreDevices
    //   Re-acquires lost devices; 0.
    virtual std::uint32_t RestoreDevices();

    // CheckEnumerationStatus
    //   Where the device enumeration stands: complete, not run yet or failed.
    virtual std::uint32_t CheckEnumerationStatus() = 0;

    // ConfigureDevices
    //   Shows the device-configuration screen; 0.
    virtual std::uint32_t ConfigureDevices();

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

protected:
    NiInputSystem() = default;

    std::uint32_t m_uiLastError = NIIERR_OK;
    NiRefPtr<NiRenderer> m_spRenderer;
    std::uint32_t m_eMode = IMMEDIATE;
    std::uint32_t m_uiKeyboardFlags = 0;
    std::uint32_t m_uiMouseFlags = 0;
    std::uint32_t m_uiGamePadFlags = 0;
    std::int32_t m_iAxisRangeLow = -100;
    std::int32_t m_iAxisRangeHigh = 100;
    bool m_bEnumerated = false;
    NiRefPtr<NiInputKeyboard> m_spKeyboard;
    NiRefPtr<NiInputMouse> m_spMouse;
    NiRefPtr<NiInputGamePad> m_aspGamePads[MAX_GAMEPADS];
};
