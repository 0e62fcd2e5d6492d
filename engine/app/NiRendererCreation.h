#pragma once

// Renderer creation as the application does it: the one call that makes the Direct3D 9
// renderer from its fourteen arguments (replaceable, so tests can check what each road passes)
// and the road without the device dialog, which turns the colour depth and the full-screen and
// NVPerfHUD switches into those arguments.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/Win32Types.h"

// The fourteen arguments of NiDX9Renderer::Create, in its order.
struct NiRendererCreateArgs {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiFlags = 0;
    HWND m_hDeviceWnd = nullptr;
    HWND m_hFocusWnd = nullptr;
    std::uint32_t m_uiAdapter = 0;
    std::uint32_t m_uiDevice = 0;
    std::uint32_t m_uiFrameBufferFormat = 0;
    std::uint32_t m_uiDepthStencilFormat = 0;
    std::uint32_t m_uiPresentationInterval = 0;
    std::uint32_t m_uiSwapEffect = 0;
    std::uint32_t m_uiMultiSample = 0;
    std::uint32_t m_uiBackBufferCount = 1;
    std::uint32_t m_uiRefreshRate = 0;

    bool operator==(const NiRendererCreateArgs&) const = default;
};

// The function that makes the renderer; null on failure.
using NiRendererCreateFunction = NiRefPtr<NiDX9Renderer> (*)(const NiRendererCreateArgs& kArgs);

// NiCreateRenderer
//   Makes the renderer through the installed function, NiDX9Renderer::Create when none is.
NiRefPtr<NiDX9Renderer> NiCreateRenderer(const NiRendererCreateArgs& kArgs);

// NiSetRendererCreateFunction
//   Installs the function NiCreateRenderer uses (null: NiDX9Renderer::Create) and returns the
//   one replaced.
NiRendererCreateFunction NiSetRendererCreateFunction(NiRendererCreateFunction pfnCreate);

// NiCreateRendererWithoutDialog
//   The road without the device dialog: colour depth 16 or 32 makes a full-screen device of
//   the render size, the full-screen switch one of 640 x 480, otherwise a windowed device on
//   the render window. With the NVPerfHUD switch the first adapter that names the tool is
//   taken. The multisample value is the device selection's. Null when creation fails.
NiRefPtr<NiDX9Renderer> NiCreateRendererWithoutDialog(HWND hMainWnd, HWND hRenderWnd,
                                                      std::uint32_t uiColorDepth,
                                                      std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                      bool bStencil, bool bMultiThread,
                                                      bool bRefRast, bool bSWVertex,
                                                      bool bNVPerfHUD, bool bFullscreen);
