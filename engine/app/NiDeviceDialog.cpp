/*
 * Builds the dialog's template in memory, runs it modally and turns the user's choice into
 * renderer creation arguments, asking again after each failed attempt. CreateRenderer loops over
 * Run, Run shows the template with DialogProc, and DialogProc keeps the shared NiDeviceSelection
 * in step with the boxes. The Fill functions must run in the order adapters, modes, multisampling,
 * because each list depends on the selection stored by the one before. The Read functions go the
 * other way, from box to selection, and their result tells whether dependent boxes need
 * rebuilding. List items carry their meaning as item data: adapter and mode pointers, a 0/1 mode
 * flag or a multisample value.
 */
#include "engine/app/NiDeviceDialog.h"

#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/renderer/dx9/NiDX9AdapterInfo.h"
#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "engine/renderer/dx9/NiDX9DeviceInfo.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9ModeInfo.h"
#include "platform/system/LittleEndian.h"

namespace {

// The combo boxes the dialog empties when it closes, in that order.
constexpr int kBoxes[] = {NiDeviceDialog::IDC_MODE, NiDeviceDialog::IDC_ADAPTER,
                          NiDeviceDialog::IDC_RESOLUTION, NiDeviceDialog::IDC_MULTISAMPLE};

// The style of the four combo boxes.
constexpr DWORD kComboStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Writes a template field by field, never past the buffer's end.
class TemplateWriter {
public:
    // Positions are kept as offsets from the buffer start, so a writer opened in the middle of the
    // template still checks its bounds against the whole buffer.
    TemplateWriter(BYTE* pucStart, BYTE* pucPos)
        : m_pucStart(pucStart), m_uiPos(static_cast<std::size_t>(pucPos - pucStart)) {}

    void U16(std::uint16_t usValue) {
        if (Room(2)) {
            LittleEndian::StoreU16(m_pucStart + m_uiPos, usValue);
        }
        // The position advances even when nothing was written. An overflow therefore stays visible
        // to IsValid after any number of further writes, and callers need to check only once at
        // the end.
        m_uiPos += 2;
    }
    void U32(std::uint32_t uiValue) {
        if (Room(4)) {
            LittleEndian::StoreU32(m_pucStart + m_uiPos, uiValue);
        }
        m_uiPos += 4;
    }
    // Text
    //   The ANSI text as UTF-16 with its terminating 0 (a lone 0 for null or empty).
    void Text(const char* pcText) {
        // Room for 127 units and the terminator. A longer text makes the conversion return 0, so
        // it is written as an empty string instead of a truncated one.
        WCHAR awcText[128];
        int iUnits = 0;
        if (pcText != nullptr && pcText[0] != '\0') {
            iUnits = MultiByteToWideChar(CP_ACP, 0, pcText, -1, awcText,
                                         static_cast<int>(std::size(awcText)));
        }
        if (iUnits <= 0) {
            U16(0);
            return;
        }
        // The count includes the terminating 0.
        for (int i = 0; i < iUnits; i++) {
            U16(static_cast<std::uint16_t>(awcText[i]));
        }
    }
    // Rounds up to a multiple of 4: 98 becomes 101 and then 100, while 100 stays 100. The skipped
    // bytes are not written and keep the zeros of the fresh buffer.
    void Align4() { m_uiPos = (m_uiPos + 3) & ~static_cast<std::size_t>(3); }
    // A position equal to TEMPLATE_SIZE is still valid, since it means the buffer is exactly full.
    bool IsValid() const { return m_uiPos <= NiDeviceDialog::TEMPLATE_SIZE; }
    BYTE* Position() const { return m_pucStart + m_uiPos; }

private:
    bool Room(std::size_t uiBytes) const {
        return m_uiPos + uiBytes <= NiDeviceDialog::TEMPLATE_SIZE;
    }

    BYTE* m_pucStart;
    std::size_t m_uiPos;
};

// Box
//   SendDlgItemMessageA to one of the dialog's controls.
LRESULT Box(HWND hDlg, int iID, UINT uiMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(hDlg, iID, uiMsg, wParam, lParam);
}

// AddItem
//   Adds a text with its item data to a box; the item's index, CB_ERR when refused.
LRESULT AddItem(HWND hDlg, int iID, const char* pcText, LPARAM lData) {
    const LRESULT lIndex = Box(hDlg, iID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcText));
    // Both failure codes of CB_ADDSTRING are negative, so the sign test keeps item data from being
    // set on an item that does not exist.
    if (lIndex >= 0) {
        Box(hDlg, iID, CB_SETITEMDATA, static_cast<WPARAM>(lIndex), lData);
    }
    return lIndex;
}

// SelectedData
//   The item data of a box's selected item; false without a selection.
bool SelectedData(HWND hDlg, int iID, LRESULT& lData) {
    const LRESULT lIndex = Box(hDlg, iID, CB_GETCURSEL);
    if (lIndex == CB_ERR) {
        return false;
    }
    lData = Box(hDlg, iID, CB_GETITEMDATA, static_cast<WPARAM>(lIndex));
    return true;
}

// EmptyBoxes
//   Empties the four combo boxes.
void EmptyBoxes(HWND hDlg) {
    for (int iID : kBoxes) {
        Box(hDlg, iID, CB_RESETCONTENT);
    }
}

} // namespace

// Each pass starts with fresh flags, pointers and arguments, so nothing from a failed attempt
// leaks into the next. bFullscreen is rewritten by each Run. bNVPerfHUD is written only when it
// becomes true, so the caller must initialise it.
NiRefPtr<NiDX9Renderer> NiDeviceDialog::CreateRenderer(HWND hMainWnd, HWND hRenderWnd,
                                                       bool bStencil, bool bMultiThread,
                                                       bool bRefRast, bool bSWVertex,
                                                       bool& bNVPerfHUD, bool& bFullscreen) {
    RECT kWindow{};
    // Taken once, before the first attempt, so that every retry restores the original placement
    // and not one left behind by a failed creation.
    GetWindowRect(hMainWnd, &kWindow);
    for (;;) {
        std::uint32_t uiFlags = (bStencil ? NiDX9Renderer::USE_STENCIL : 0u) |
                                (bMultiThread ? NiDX9Renderer::USE_MULTITHREADED : 0u);
        bool bDepth2432 = false;
        const NiDX9AdapterInfo* pkAdapter = nullptr;
        const NiDX9DeviceInfo* pkDevice = nullptr;
        const NiDX9ModeInfo* pkMode = nullptr;
        std::uint32_t uiMultisample = 0;
        if (Run(hMainWnd, bFullscreen, bDepth2432, pkAdapter, pkDevice, pkMode, uiMultisample) !=
            0) {
            return nullptr;
        }
        if (!bDepth2432) {
            uiFlags |= NiDX9Renderer::USE_16BITBUFFERS;
        }

        NiRendererCreateArgs kArgs;
        if (bFullscreen) {
            uiFlags |= NiDX9Renderer::USE_FULLSCREEN;
            // A full-screen device needs an explicit size and format, which come from the mode.
            // The mode is null when the resolution box had no selection, which leads to the
            // fallback below.
            if (pkAdapter != nullptr && pkDevice != nullptr && pkMode != nullptr) {
                // The reference device takes precedence over software vertex processing, and the
                // pure device is what remains when neither is asked for.
                std::uint32_t uiDevice = (bRefRast || NiDeviceSelection::IsReferenceType(pkDevice))
                                             ? NiDX9Renderer::DEVDESC_REF
                                         : bSWVertex ? NiDX9Renderer::DEVDESC_HAL_SWVERTEX
                                                     : NiDX9Renderer::DEVDESC_PURE;
                // This adapter overrides the device type chosen just above, so the test has to
                // follow that choice.
                if (NiDeviceSelection::IsNVPerfHUD(pkAdapter)) {
                    bNVPerfHUD = true;
                    uiDevice = (bRefRast || bSWVertex) ? NiDX9Renderer::DEVDESC_REF
                                                       : NiDX9Renderer::DEVDESC_REF_HWVERTEX;
                }
                kArgs.m_uiWidth = pkMode->m_uiWidth;
                kArgs.m_uiHeight = pkMode->m_uiHeight;
                kArgs.m_uiAdapter = pkAdapter->m_uiAdapter;
                kArgs.m_uiDevice = uiDevice;
                kArgs.m_uiFrameBufferFormat = NiDX9FrameBufferFormatFromD3D(pkMode->m_eFormat);
                kArgs.m_uiMultiSample = uiMultisample;
            } else {
                // Nothing selectable: a 640 x 480 device on adapter 0, every retrace.
                kArgs.m_uiWidth = 640;
                kArgs.m_uiHeight = 480;
                kArgs.m_uiPresentationInterval = 1;
            }
            kArgs.m_hDeviceWnd = hMainWnd;
            kArgs.m_hFocusWnd = hMainWnd;
        } else {
            // Windowed creation renders into hRenderWnd while focus stays with the main window.
            // Adapter and device may be null here, so each use is guarded, and width, height and
            // format keep the defaults of the arguments.
            std::uint32_t uiDevice =
                (bRefRast || (pkDevice != nullptr && NiDeviceSelection::IsReferenceType(pkDevice)))
                    ? NiDX9Renderer::DEVDESC_REF
                : bSWVertex ? NiDX9Renderer::DEVDESC_HAL_SWVERTEX
                            : NiDX9Renderer::DEVDESC_PURE;
            if (pkAdapter != nullptr && NiDeviceSelection::IsNVPerfHUD(pkAdapter)) {
                uiDevice = bRefRast    ? NiDX9Renderer::DEVDESC_REF
                           : bSWVertex ? NiDX9Renderer::DEVDESC_REF_MIXEDVERTEX
                                       : NiDX9Renderer::DEVDESC_REF_HWVERTEX;
            }
            kArgs.m_hDeviceWnd = hRenderWnd;
            kArgs.m_hFocusWnd = hMainWnd;
            kArgs.m_uiAdapter = pkAdapter != nullptr ? pkAdapter->m_uiAdapter : 0;
            kArgs.m_uiDevice = uiDevice;
            kArgs.m_uiMultiSample = uiMultisample;
        }
        kArgs.m_uiFlags = uiFlags;
        kArgs.m_uiBackBufferCount = 1;
        kArgs.m_uiRefreshRate = 0;

        NiRefPtr<NiDX9Renderer> spRenderer = NiCreateRenderer(kArgs);
        if (spRenderer) {
            return spRenderer;
        }
        // MoveWindow takes a size, not a second corner: a rectangle from (100, 50) to (900, 650)
        // gives 800 x 600.
        MoveWindow(hMainWnd, kWindow.left, kWindow.top, kWindow.right - kWindow.left,
                   kWindow.bottom - kWindow.top, TRUE);
    }
}

int NiDeviceDialog::Run(HWND hParent, bool& bFullscreen, bool& bDepth2432,
                        const NiDX9AdapterInfo*& pkAdapter, const NiDX9DeviceInfo*& pkDevice,
                        const NiDX9ModeInfo*& pkMode, std::uint32_t& uiMultisample) {
    // Cleared before anything can fail, so a caller sees false after a cancel. The other outputs
    // are written only after OK.
    bFullscreen = false;
    HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongA(hParent, GWL_HINSTANCE));
    BYTE* pucTemplate = BuildTemplate();
    if (pucTemplate == nullptr) {
        return 2;
    }
    const INT_PTR iResult = DialogBoxIndirectParamA(
        hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(pucTemplate), hParent, DialogProc, 0);
    // The call above is modal and returns only after the dialog has ended, so the template is no
    // longer needed. Freeing it before the result is checked covers both outcomes.
    delete[] pucTemplate;
    // 0 is Cancel; -1 means the dialog could not be made, which must not count as OK (the
    // creation loop would retry for ever without asking anyone).
    if (iResult <= 0) {
        return 2;
    }
    const NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    pkAdapter = kSelection.m_pkAdapter;
    pkDevice = kSelection.m_pkDevice;
    bFullscreen = kSelection.m_bFullscreen;
    // A mode matters only in full screen. Passing null otherwise keeps a mode stored by an earlier
    // full-screen choice from reaching the caller.
    pkMode = kSelection.m_bFullscreen ? kSelection.m_pkMode : nullptr;
    bDepth2432 = kSelection.m_bDepth2432;
    uiMultisample = kSelection.m_uiMultisample;
    return 0;
}

// Changes are stored in the selection as they happen, even if the user cancels later; Run simply
// does not copy them out in that case. The window title set here replaces the one in the template.
INT_PTR CALLBACK NiDeviceDialog::DialogProc(HWND hDlg, UINT uiMsg, WPARAM wParam, LPARAM) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    if (uiMsg == WM_INITDIALOG) {
        SetWindowTextA(hDlg, "Select DX9 Display Device");
        Box(hDlg, IDC_MODE, CB_RESETCONTENT);
        const LRESULT lWindowed = AddItem(hDlg, IDC_MODE, "Windowed", 0);
        Box(hDlg, IDC_MODE, CB_SETCURSEL, static_cast<WPARAM>(lWindowed));
        AddItem(hDlg, IDC_MODE, "Fullscreen", 1);
        kSelection.m_bFullscreen = false;
        // The box notifications below are ignored until this flag is set. The mode flag is stored
        // first because the Fill functions read it.
        kSelection.m_bDialogReady = true;
        FillAdapters(hDlg);
        FillModes(hDlg);
        FillMultisample(hDlg);
        CheckDlgButton(hDlg, IDC_ZBUFFER, BST_CHECKED);
        return TRUE;
    }
    if (uiMsg != WM_COMMAND) {
        return FALSE;
    }
    // The low word is the control id. The notification code in the high word is not examined, so
    // focus or drop-down notifications arrive here too; the change tests keep them from rebuilding
    // the lists when the selected item is the same.
    switch (LOWORD(wParam)) {
    case IDOK:
        // The boxes are read once more so that the selection matches what is on screen.
        // Multisampling has no case of its own in this switch and is taken over only here.
        ReadAdapter(hDlg);
        ReadMode(hDlg);
        ReadMultisample(hDlg);
        // Cleared before the boxes are emptied, so that a notification raised by the emptying
        // cannot overwrite the choice just read. The boxes must be read before this point, while
        // they still have items.
        kSelection.m_bDialogReady = false;
        kSelection.m_bDepth2432 = (Box(hDlg, IDC_ZBUFFER, BM_GETCHECK) & 1) != 0;
        EmptyBoxes(hDlg);
        EndDialog(hDlg, 1);
        return TRUE;
    // Escape and the close button of the caption also arrive as IDCANCEL through the default
    // dialog handling.
    case IDCANCEL:
        kSelection.m_bDialogReady = false;
        EmptyBoxes(hDlg);
        EndDialog(hDlg, 0);
        return TRUE;
    case IDC_ADAPTER:
        if (kSelection.m_bDialogReady && ReadAdapter(hDlg)) {
            FillModes(hDlg);
            FillMultisample(hDlg);
        }
        return TRUE;
    case IDC_MODE: {
        LRESULT lData = 0;
        if (kSelection.m_bDialogReady && SelectedData(hDlg, IDC_MODE, lData)) {
            const bool bFullscreen = lData != 0;
            // The mode decides which adapters may be listed, so a real change rebuilds all three
            // lists. Picking the same entry again leaves the user's other choices alone.
            if (bFullscreen != kSelection.m_bFullscreen) {
                kSelection.m_bFullscreen = bFullscreen;
                FillAdapters(hDlg);
                FillModes(hDlg);
                FillMultisample(hDlg);
            }
        }
        return TRUE;
    }
    case IDC_RESOLUTION:
        if (kSelection.m_bDialogReady && ReadMode(hDlg)) {
            FillMultisample(hDlg);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The result is null also when the template does not fit the buffer; the partly written buffer is
// freed first. With the present texts, the header ends at byte 98, the first control starts at 100
// and the last one ends at 672 of 900.
BYTE* NiDeviceDialog::BuildTemplate() {
    BYTE* pucTemplate = new (std::nothrow) BYTE[TEMPLATE_SIZE]();
    if (pucTemplate == nullptr) {
        return nullptr;
    }
    TemplateWriter kWriter(pucTemplate, pucTemplate);
    kWriter.U32(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                DS_CENTER | DS_3DLOOK | DS_SETFOREGROUND | DS_NOIDLEMSG);
    kWriter.U32(0);
    // The number of items, which must equal the number of entries in akItems below. Adding or
    // removing a control means changing both.
    kWriter.U16(11);
    // Position 0, 0 is only nominal, because DS_CENTER centres the dialog. The size that follows
    // is in dialog units, not pixels.
    kWriter.U16(0);
    kWriter.U16(0);
    kWriter.U16(200);
    kWriter.U16(140);
    kWriter.U16(0); // no menu
    kWriter.U16(0); // the default class
    kWriter.Text("Select Desired DirectX9 Device");
    // Point size and typeface are present because the style has DS_SETFONT; without that flag
    // these two fields must go as well.
    kWriter.U16(8);
    kWriter.Text("Arial");

    struct Item {
        DWORD m_uiStyle;
        SHORT m_sX, m_sY, m_sCx, m_sCy;
        WORD m_usID;
        const char* m_pcClass;
        const char* m_pcTitle;
    };
    // The order of the entries is also the tab order. For the combo boxes, the height of 45
    // includes the opened list, which is why they overlap the rows beneath them.
    const Item akItems[] = {
        {kComboStyle, 55, 5, 133, 45, IDC_MODE, "COMBOBOX", ""},
        {0, 5, 5, 41, 13, IDC_LABEL, "STATIC", "Mode:"},
        {kComboStyle, 55, 27, 133, 45, IDC_ADAPTER, "COMBOBOX", ""},
        {0, 5, 27, 41, 13, IDC_LABEL, "STATIC", "Adapter:"},
        {kComboStyle, 55, 49, 133, 45, IDC_RESOLUTION, "COMBOBOX", ""},
        {0, 5, 49, 41, 13, IDC_LABEL, "STATIC", "Resolution:"},
        {BS_AUTOCHECKBOX | WS_TABSTOP, 40, 66, 120, 14, IDC_ZBUFFER, "BUTTON",
         "Use 24/32-bit ZBuffer if available"},
        {kComboStyle, 55, 88, 133, 45, IDC_MULTISAMPLE, "COMBOBOX", ""},
        {0, 5, 88, 41, 13, IDC_LABEL, "STATIC", "MultiSample:"},
        {BS_PUSHBUTTON | WS_TABSTOP, 123, 110, 51, 14, IDCANCEL, "BUTTON", "CANCEL"},
        {BS_PUSHBUTTON | WS_TABSTOP, 40, 110, 51, 14, IDOK, "BUTTON", "OK"},
    };
    BYTE* pucPos = kWriter.Position();
    for (const Item& kItem : akItems) {
        // The check before the first control catches a header that has already overflowed; later
        // overflows come back as null from AddControl.
        pucPos = kWriter.IsValid() ? AddControl(pucTemplate, pucPos, kItem.m_uiStyle, kItem.m_sX,
                                                kItem.m_sY, kItem.m_sCx, kItem.m_sCy, kItem.m_usID,
                                                kItem.m_pcClass, kItem.m_pcTitle)
                                   : nullptr;
        if (pucPos == nullptr) {
            delete[] pucTemplate;
            return nullptr;
        }
    }
    return pucTemplate;
}

BYTE* NiDeviceDialog::AddControl(BYTE* pucTemplate, BYTE* pucPos, DWORD uiStyle, SHORT sX, SHORT sY,
                                 SHORT sCx, SHORT sCy, WORD usID, const char* pcClass,
                                 const char* pcTitle) {
    TemplateWriter kWriter(pucTemplate, pucPos);
    // Item headers must start on a 4-byte boundary, and the texts of the previous item can end on
    // any even offset.
    kWriter.Align4();
    kWriter.U32(uiStyle | WS_CHILD | WS_VISIBLE);
    kWriter.U32(0);
    // The casts keep the bit pattern, so a negative coordinate would be stored correctly as a
    // 16-bit value.
    kWriter.U16(static_cast<std::uint16_t>(sX));
    kWriter.U16(static_cast<std::uint16_t>(sY));
    kWriter.U16(static_cast<std::uint16_t>(sCx));
    kWriter.U16(static_cast<std::uint16_t>(sCy));
    kWriter.U16(usID);
    kWriter.Text(pcClass);
    kWriter.Text(pcTitle);
    kWriter.U16(0); // no creation data
    return kWriter.IsValid() ? kWriter.Position() : nullptr;
}

// Rebuilding selects the first listed adapter; an earlier choice is not kept. The hardware device
// decides whether an adapter is listed, while UsableDevice picks the device that is stored.
void NiDeviceDialog::FillAdapters(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    Box(hDlg, IDC_ADAPTER, CB_RESETCONTENT);
    std::uint32_t uiListed = 0;
    const NiDX9AdapterSet* pkSystem = kSelection.m_pkSystemDesc;
    const std::uint32_t uiAdapters = pkSystem != nullptr ? pkSystem->m_uiNumAdapters : 0;
    for (std::uint32_t i = 0; i < uiAdapters; i++) {
        const NiDX9AdapterInfo* pkAdapter = pkSystem->GetAdapter(i);
        if (pkAdapter == nullptr) {
            continue;
        }
        const NiDX9DeviceInfo* pkDevice = pkAdapter->m_pkHALDeviceInfo;
        // Windowed mode needs a device that can render in a window on the current desktop; full
        // screen drops that condition. The usability test comes first because the second one
        // dereferences the device.
        if (NiDeviceSelection::IsUsable(pkDevice) &&
            (kSelection.m_bFullscreen || pkDevice->m_bWindowedOnDesktop)) {
            if (AddItem(hDlg, IDC_ADAPTER, pkAdapter->m_kAdapterIdentifier.Description,
                        reinterpret_cast<LPARAM>(pkAdapter)) >= 0) {
                uiListed++;
            }
        }
    }
    Box(hDlg, IDC_ADAPTER, CB_SETCURSEL, 0);
    if (uiListed != 0) {
        // Setting the current item from code raises no selection notification, so the selection is
        // updated by hand. The pointer is read back from item 0 because list and adapter indices
        // can differ: if adapter 0 was skipped, item 0 is adapter 1.
        kSelection.m_pkAdapter =
            reinterpret_cast<const NiDX9AdapterInfo*>(Box(hDlg, IDC_ADAPTER, CB_GETITEMDATA, 0));
        kSelection.m_pkDevice = NiDeviceSelection::UsableDevice(kSelection.m_pkAdapter);
    } else {
        kSelection.m_pkAdapter = nullptr;
        kSelection.m_pkDevice = nullptr;
    }
}

void NiDeviceDialog::FillModes(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    Box(hDlg, IDC_RESOLUTION, CB_RESETCONTENT);
    // The box stays empty in windowed mode. The stored mode is not cleared here, so its users
    // check m_bFullscreen first, as FillMultisample and Run do.
    if (!kSelection.m_bFullscreen || kSelection.m_pkAdapter == nullptr) {
        return;
    }
    const NiDX9AdapterInfo* pkAdapter = kSelection.m_pkAdapter;
    LRESULT l32 = CB_ERR;
    LRESULT l16 = CB_ERR;
    std::uint32_t uiListed = 0;
    for (std::uint32_t i = 0; i < pkAdapter->m_kModes.GetSize(); i++) {
        const NiDX9ModeInfo* pkMode = pkAdapter->m_kModes.GetAt(i);
        if (pkMode == nullptr) {
            continue;
        }
        char acText[256];
        BoundedSprintf(acText, sizeof(acText), "%u x %u x %u bpp", pkMode->m_uiWidth,
                       pkMode->m_uiHeight, pkMode->m_uiBPP);
        // The boxes are not sorted, so new items go to the end and the indices remembered below
        // stay correct while more modes are added.
        const LRESULT lIndex =
            AddItem(hDlg, IDC_RESOLUTION, acText, reinterpret_cast<LPARAM>(pkMode));
        if (lIndex < 0) {
            continue;
        }
        uiListed++;
        if (pkMode->m_uiWidth == 640 && pkMode->m_uiHeight == 480) {
            if (pkMode->m_uiBPP == 32) {
                l32 = lIndex;
            } else if (pkMode->m_uiBPP == 16) {
                l16 = lIndex;
            }
        }
    }
    // Prefers 640 x 480 at 32 bits, then at 16 bits; among equal entries the last one wins.
    // Without either, nothing is selected, the stored mode becomes null, and OK without a pick
    // leads CreateRenderer to its fixed 640 x 480 fallback.
    const LRESULT lSelect = l32 != CB_ERR ? l32 : l16;
    if (lSelect != CB_ERR) {
        Box(hDlg, IDC_RESOLUTION, CB_SETCURSEL, static_cast<WPARAM>(lSelect));
    }
    LRESULT lData = 0;
    kSelection.m_pkMode = uiListed != 0 && SelectedData(hDlg, IDC_RESOLUTION, lData)
                              ? reinterpret_cast<const NiDX9ModeInfo*>(lData)
                              : nullptr;
}

void NiDeviceDialog::FillMultisample(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    Box(hDlg, IDC_MULTISAMPLE, CB_RESETCONTENT);
    const NiDX9DeviceInfo* pkDevice = kSelection.m_pkDevice;
    if (pkDevice == nullptr) {
        return;
    }
    const bool bWindowed = !kSelection.m_bFullscreen;
    const std::uint32_t uiBits = kSelection.m_bDepth2432 ? 32 : 16;
    // Support depends on the colour format: the chosen mode's in full screen, otherwise the one
    // the device offers for this window mode and depth.
    const D3DFORMAT eFormat =
        kSelection.m_bFullscreen && kSelection.m_pkMode != nullptr
            ? kSelection.m_pkMode->m_eFormat
            : NiDX9FrameBufferFormatToD3D(pkDevice->FindRenderFormat(bWindowed, uiBits));
    const NiDX9DisplayFormatInfo* pkInfo = pkDevice->GetDisplayFormatInfo(eFormat);

    AddItem(hDlg, IDC_MULTISAMPLE, "No Multisampling", 0);
    if (pkInfo != nullptr) {
        const D3DFORMAT eDepth = pkInfo->FindDepthStencilFormat(bWindowed, uiBits, 0);
        const std::uint32_t uiLevels =
            pkInfo->GetNonmaskableQualityLevels(bWindowed, eFormat, eDepth);
        char acText[64];
        // Levels count from 0, so 3 levels give the entries 0, 1 and 2. The NONMASKABLE bits in
        // the item data tell them apart from the plain sample counts below.
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            BoundedSprintf(acText, sizeof(acText), "Nonmaskable Level %d",
                           static_cast<int>(uiLevel));
            AddItem(hDlg, IDC_MULTISAMPLE, acText,
                    static_cast<LPARAM>(NiDeviceSelection::NONMASKABLE | uiLevel));
        }
        for (std::uint32_t uiCount = 2; uiCount <= 16; uiCount++) {
            if (pkInfo->IsMultisampleSupported(bWindowed, uiCount, eFormat, eDepth)) {
                BoundedSprintf(acText, sizeof(acText), "%d Multisamples",
                               static_cast<int>(uiCount));
                AddItem(hDlg, IDC_MULTISAMPLE, acText, static_cast<LPARAM>(uiCount));
            }
        }
    }
    Box(hDlg, IDC_MULTISAMPLE, CB_SETCURSEL, 0);
    // Each rebuild returns to no multisampling, since an earlier value may not be supported with
    // the new adapter or format.
    kSelection.m_uiMultisample = 0;
}

bool NiDeviceDialog::ReadAdapter(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    LRESULT lData = 0;
    if (!SelectedData(hDlg, IDC_ADAPTER, lData)) {
        kSelection.m_pkDevice = nullptr;
        return true;
    }
    const NiDX9AdapterInfo* pkAdapter = reinterpret_cast<const NiDX9AdapterInfo*>(lData);
    const bool bChanged = pkAdapter != kSelection.m_pkAdapter;
    kSelection.m_pkAdapter = pkAdapter;
    // The device is derived anew from the adapter, so that the two stored pointers belong
    // together.
    kSelection.m_pkDevice = NiDeviceSelection::UsableDevice(pkAdapter);
    return bChanged;
}

bool NiDeviceDialog::ReadMode(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    LRESULT lData = 0;
    if (!SelectedData(hDlg, IDC_RESOLUTION, lData)) {
        kSelection.m_pkMode = nullptr;
        // Reporting a change makes the caller rebuild the multisample list, which depends on the
        // mode.
        return true;
    }
    const NiDX9ModeInfo* pkMode = reinterpret_cast<const NiDX9ModeInfo*>(lData);
    const bool bChanged = pkMode != kSelection.m_pkMode;
    kSelection.m_pkMode = pkMode;
    return bChanged;
}

bool NiDeviceDialog::ReadMultisample(HWND hDlg) {
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    LRESULT lData = 0;
    if (!SelectedData(hDlg, IDC_MULTISAMPLE, lData)) {
        kSelection.m_uiMultisample = 0;
        return true;
    }
    // The same encoding as in FillMultisample: 0 for none, a count from 2 to 16, or NONMASKABLE
    // combined with a level.
    const std::uint32_t uiValue = static_cast<std::uint32_t>(lData);
    const bool bChanged = uiValue != kSelection.m_uiMultisample;
    kSelection.m_uiMultisample = uiValue;
    return bChanged;
}
