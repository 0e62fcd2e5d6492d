#pragma once

// The renderer choices of the process: the machine's description, the adapter, device and
// display mode picked in the device dialog, its window mode, depth-buffer and multisample
// choices. It outlasts the dialog: a later dialog starts from it, and both roads of renderer
// creation read its multisample value, which the game's display-mode code writes too.

#include <cstdint>

class NiDX9AdapterSet;
class NiDX9AdapterInfo;
class NiDX9DeviceInfo;
class NiDX9ModeInfo;

struct NiDeviceSelection {
    // The multisample value's flag of a non-maskable level (low bits: the quality level).
    static constexpr std::uint32_t NONMASKABLE = 0x80000000;

    const NiDX9AdapterSet* m_pkSystemDesc = nullptr;
    const NiDX9AdapterInfo* m_pkAdapter = nullptr;
    const NiDX9DeviceInfo* m_pkDevice = nullptr;
    const NiDX9ModeInfo* m_pkMode = nullptr;
    bool m_bFullscreen = false;
    bool m_bDepth2432 = false;
    // 0 none; 2 to 16 samples; NONMASKABLE | level.
    std::uint32_t m_uiMultisample = 0;
    // True while the dialog is initialised and not closing.
    bool m_bDialogReady = false;

    // Get
    //   The process-wide record.
    static NiDeviceSelection& Get();

    // Reset
    //   Every field back to zero (tests start from the process's first state).
    static void Reset();

    // UsableDevice
    //   The adapter's HAL device when it exists and is usable; null otherwise.
    static const NiDX9DeviceInfo* UsableDevice(const NiDX9AdapterInfo* pkAdapter);

    // IsUsable
    //   Whether the device can be used (its caps were read).
    static bool IsUsable(const NiDX9DeviceInfo* pkDevice);

    // IsReferenceType
    //   Whether the device is the reference rasteriser.
    static bool IsReferenceType(const NiDX9DeviceInfo* pkDevice);

    // IsNVPerfHUD
    //   Whether the adapter's description names the NVPerfHUD tool.
    static bool IsNVPerfHUD(const NiDX9AdapterInfo* pkAdapter);
};
