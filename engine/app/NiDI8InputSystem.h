#pragma once

// The input system the application creates. It enumerates a keyboard and a mouse and opens
// them; no game pad is attached. The devices' states stay empty until they read DirectInput 8.

#include <cstdint>

#include "engine/app/NiInputSystem.h"
#include "platform/system/Win32Types.h"

class NiDI8InputSystem : public NiInputSystem {
public:
    static constexpr std::uint32_t ACTION_NAMES = 21;

    // The parameters of this system: the program instance and main window beside the shared
    // ones, and the names of the 21 game-pad actions (null: the default name).
    class DI8CreateParams : public NiInputSystem::CreateParams {
    public:
        DI8CreateParams() = default;

        HMODULE m_hInstance = nullptr;
        HWND m_hWnd = nullptr;
        const char* m_apcActionNames[ACTION_NAMES] = {};
    };

    // CreateSystem
    //   The system for DI8CreateParams (or derived) parameters; null for any others or when
    //   initialisation fails. NiInputSystem::Create's default function.
    static NiInputSystem* CreateSystem(CreateParams* pkParams);

    NiInputKeyboard* OpenKeyboard() override;
    NiInputMouse* OpenMouse() override;
    NiInputGamePad* OpenGamePad(std::uint32_t uiPort, std::uint32_t uiSecondaryId) override;
    std::uint32_t CheckEnumerationStatus() override;

    HMODULE GetInstance() const { return m_hInstance; }
    HWND GetWindow() const { return m_hWnd; }

private:
    NiDI8InputSystem() = default;

    // EnumerateDevices
    //   Finds the keyboard and the mouse; 0.
    std::uint32_t EnumerateDevices();

    HMODULE m_hInstance = nullptr;
    HWND m_hWnd = nullptr;
    std::uint32_t m_uiEnumStatus = NIIERR_ENUM_NOTRUNYET;
};
