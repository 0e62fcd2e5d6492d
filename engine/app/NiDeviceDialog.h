#pragma once

// The modal device-selection dialog, built in memory: the user picks windowed or full screen,
// the adapter, the resolution, a 24/32-bit depth buffer and the multisampling. Its choices
// live in NiDeviceSelection. Renderer creation through it shows it again after a failed
// creation, until a renderer is made or the user cancels.

#include <cstdint>

#include "engine/app/NiWin32.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

class NiDX9AdapterInfo;
class NiDX9DeviceInfo;
class NiDX9ModeInfo;

class NiDeviceDialog {
public:
    // The control ids.
    enum ControlID : int {
        IDC_ADAPTER = 1000,
        IDC_MODE = 1001,
        IDC_RESOLUTION = 1002,
        IDC_ZBUFFER = 1003,
        IDC_MULTISAMPLE = 1004,
        IDC_LABEL = 0xFFFF,
    };

    // The size of the template buffer.
    static constexpr std::uint32_t TEMPLATE_SIZE = 900;

    // CreateRenderer
    //   Runs the dialog and makes the renderer it describes; shows it again (with the main
    //   window put back where it was) while creation fails. Null when the user cancels.
    static NiRefPtr<NiDX9Renderer> CreateRenderer(HWND hMainWnd, HWND hRenderWnd, bool bStencil,
                                                  bool bMultiThread, bool bRefRast, bool bSWVertex,
                                                  bool& bNVPerfHUD, bool& bFullscreen);

    // Run
    //   Shows the dialog over the parent; 0 after OK (the outputs filled from the selection),
    //   2 after Cancel, when no template could be built or when the dialog could not be made.
    static int Run(HWND hParent, bool& bFullscreen, bool& bDepth2432,
                   const NiDX9AdapterInfo*& pkAdapter, const NiDX9DeviceInfo*& pkDevice,
                   const NiDX9ModeInfo*& pkMode, std::uint32_t& uiMultisample);

    // DialogProc
    //   The dialog's procedure: WM_INITDIALOG fills the boxes, WM_COMMAND follows the
    //   controls; TRUE for what it handled.
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // BuildTemplate
    //   A new zero-filled TEMPLATE_SIZE-byte template of the dialog (caller frees it with
    //   delete[]); null when it cannot be allocated.
    static BYTE* BuildTemplate();

    // AddControl
    //   Writes one item at the next 4-byte boundary from pucPos and answers the position past
    //   its creation-data word.
    static BYTE* AddControl(BYTE* pucTemplate, BYTE* pucPos, DWORD uiStyle, SHORT sX, SHORT sY,
                            SHORT sCx, SHORT sCy, WORD usID, const char* pcClass,
                            const char* pcTitle);

    // FillAdapters / FillModes / FillMultisample
    //   Rebuild the adapter, resolution and multisample boxes from the selection.
    static void FillAdapters(HWND hDlg);
    static void FillModes(HWND hDlg);
    static void FillMultisample(HWND hDlg);

    // ReadAdapter / ReadMode / ReadMultisample
    //   Take the box's selected item into the selection; whether the stored value changed
    //   (true without a selection, when none or 0 is stored).
    static bool ReadAdapter(HWND hDlg);
    static bool ReadMode(HWND hDlg);
    static bool ReadMultisample(HWND hDlg);
};
